// Ids of the program's own string table and resources.
#pragma once

#define IDS_MAIN_WINDOW_CLASS 1
#define IDS_LANGUAGE 28
#define IDS_PRODUCT_NAME 458

// The placeholder menu of the main window class.
#define IDR_PLACEHOLDER_MENU 446
#define IDM_PLACEHOLDER 65535

#define IDS_ERROR_CAPTION 60198
#define IDS_ERROR_QUESTION 60199
#define IDS_ERROR_NO_CHANGES 60200
#define IDS_RECOVERY_FAILED 60201
#define IDS_RECOVERY_SAVED 60202
#define IDS_RECOVERY_CORRUPTED 60211
#define IDS_OUT_OF_MEMORY_QUESTION 60215
#define IDS_OUT_OF_MEMORY_NO_CHANGES 60216
#define IDS_OUT_OF_MEMORY_CAPTION 60217
#define IDS_PRODUCT_SHORT_NAME 60218
#define IDS_STARTING 60225
#define IDS_UNTITLED_SCENE 60242
#define IDS_RECOVER_SUFFIX 60243
#define IDS_FILE_NAME_TOO_LONG 60310
// A UI layout file that is there but could not be read.
#define IDS_LAYOUT_NOT_READ 60320
// The unit precision display of the preferences when a value is too long to show.
#define IDS_EXCEEDS_DISPLAY_LIMIT 60190

// The fallback accelerator table of the action manager and its commands.
#define IDR_FALLBACK_ACCEL 451
#define IDM_FALLBACK_BACKSPACE 40233
#define IDM_FALLBACK_ESCAPE 40197
