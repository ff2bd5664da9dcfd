// Resource ids of resource module 1 (LumoRes1.dll): the file and path
// dialogs and the material editor's pick cursors.
#pragma once

#define IDD_UNIT_MISMATCH 206
#define IDD_MISSING_FILES 0x419
#define IDD_OBSOLETE_WARNING 0x41B
// The external-paths dialog and the search-paths dialog share id 0x104 = 260.
#define IDD_SEARCH_PATHS 260
#define IDD_EXTERNAL_PATHS IDD_SEARCH_PATHS
#define IDD_PATH_CONFIG 224
#define IDD_PATH_CONFIG_EDIT 225
#define IDD_PATH_CONFIG_PICK 226

#define IDC_CURSOR_PICK 121
#define IDC_CURSOR_PICK_OK 122

#define IDC_UNIT_RESCALE 1416
#define IDC_UNIT_ADOPT 1417
#define IDC_UNIT_FILE 1418
#define IDC_UNIT_SYSTEM 1419
#define IDC_MISSING_LIST 1179
#define IDC_MISSING_BROWSE 3
#define IDC_OBSOLETE_DONT_SHOW 1446
#define IDC_PATH_LIST 1000
#define IDC_PATH_ADD 1001
#define IDC_PATH_DELETE 1002
#define IDC_PATH_EDIT 1003

// The render box dialog: the box size of a render of the selected objects.
#define IDD_RENDER_BOX 1048
#define IDC_RENDER_BOX_WIDTH 1431
#define IDC_RENDER_BOX_WIDTH_SPIN 1432
#define IDC_RENDER_BOX_HEIGHT 1433
#define IDC_RENDER_BOX_HEIGHT_SPIN 1434
#define IDC_RENDER_BOX_ASPECT 1435
#define IDC_RENDER_BOX_ASPECT_LABEL 1436
#define IDC_RENDER_BOX_LOCK 1437

// The merge's duplicate-name dialog.
#define IDD_MERGE_DUPLICATE_NAME 112
#define IDC_MERGE_DUPLICATE_SKIP 1184
#define IDC_MERGE_DUPLICATE_DELETE_OLD 1185
#define IDC_MERGE_DUPLICATE_NAME 1186
#define IDC_MERGE_DUPLICATE_ALL 1187
#define IDC_MERGE_DUPLICATE_TEXT 1188
