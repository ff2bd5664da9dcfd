// Resource strings and small shared helpers of the scene-file code.
#pragma once

#include <windows.h>

constexpr int IDS_HOLD_FILE_NAME = 8521;
constexpr int IDS_STARTUP_FILE_NAME = 8522;
constexpr int IDS_SCENE_PATTERN = 8543;
constexpr int IDS_SCENE_DESCRIPTION = 8544;
constexpr int IDS_EXCHANGE_PATTERN = 8545;
constexpr int IDS_EXCHANGE_DESCRIPTION = 8546;
constexpr int IDS_ALL_SCENES_DESCRIPTION = 8559;
constexpr int IDS_ALL_SCENES_PATTERN = 8560;
constexpr int IDS_CHUNK_WARNING_CAPTION = 10150;
constexpr int IDS_CHUNK_ERROR_TITLE = 10153;
constexpr int IDS_OBJECT_LOAD_ERROR = 10154;
constexpr int IDS_SCENE_LOAD_ERROR = 10155;
constexpr int IDS_NO_CLASS_DIRECTORY = 10291;
constexpr int IDS_PLAIN_SCENE_DESCRIPTION = 10198;
constexpr int IDS_FILE_WRITE_FAILED = 20281;
constexpr int IDS_NO_FILE_NAME = 21031;
constexpr int IDS_SAVER_NOT_LOADED = 21032;
constexpr int IDS_FILE_OPTIONS_SECTION = 20167;
constexpr int IDS_SAVER_OPTION_KEY = 20423;
constexpr int IDS_UNTITLED = 20527;
constexpr int IDS_ZOOM_ON_IMPORT_SECTION = 40391;
constexpr int IDS_ZOOM_ON_IMPORT_KEY = 40392;
constexpr int IDS_WRITE_COMPRESSED_KEY = 60048;

// The text of a string of the default module ("" when it is missing).
const char* FileString(int id);

// The program's main window, the owner of the scene-file boxes and dialogs
// (null before the core interface exists).
HWND FilesMainWindow();

// The file-name part of a path: what follows its last '\\', '/' or ':'.
const char* FileNamePart(const char* path);
