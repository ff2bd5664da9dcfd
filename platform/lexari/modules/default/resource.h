// Resource ids of the default resource module (LumoRes.dll).  The numbers
// are fixed: the program and the scene core load them by id.
#pragma once

#define IDR_MAIN_ACCEL 103
#define IDI_APP_SMALL 34
#define IDI_APP_LARGE 36
#define IDB_VIEWPORT_LAYOUTS 155
#define IDB_ZBROWSE_TOOLBAR 298
#define IDB_ZBROWSE_TOOLBAR_MASK 296
#define IDD_SAVE_EXPLORER 261
#define IDD_SAVE_OLDSTYLE 318

#define IDC_HISTORY_COMBO 1095
#define IDC_PLUS_BUTTON 1285
#define IDC_PREVIEW_FRAME 1649
#define IDC_FOLDER_TEXT 1088
