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
// The files an archive leaves out, in list IDC_MISSING_LIST.
#define IDD_ARCHIVE_MISSING 195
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

// The merge's duplicate-material dialog: a merged material whose name a
// scene material has (1184, 1185, 1186 and 1187 as in the duplicate-name
// dialog).
#define IDD_MERGE_MATERIAL_CLASH 1052
#define IDC_MERGE_MATERIAL_RENAME 1123
#define IDC_MERGE_MATERIAL_USE_SCENE 1184
#define IDC_MERGE_MATERIAL_USE_MERGED 1185

// The materials of a library merge: list 1107, all 1108, none 1109 as in
// the object list.
#define IDD_MERGE_MATERIALS 201
// The render effects of a render-item merge, with the same three controls.
#define IDD_MERGE_EFFECTS 214

// The merge's object list.
#define IDD_MERGE_LIST 124
#define IDC_MERGE_LIST_SORT_NAME 1000
#define IDC_MERGE_LIST_SORT_TYPE 1001
#define IDC_MERGE_LIST_SORT_COLOUR 1002
#define IDC_MERGE_LIST_SORT_NOCASE 1003
#define IDC_MERGE_LIST_CASE 1004
#define IDC_MERGE_LIST_GROUPS 1015
#define IDC_MERGE_LIST_GEOMETRY 1101
#define IDC_MERGE_LIST_SHAPES 1102
#define IDC_MERGE_LIST_LIGHTS 1103
#define IDC_MERGE_LIST_CAMERAS 1104
#define IDC_MERGE_LIST_HELPERS 1105
#define IDC_MERGE_LIST_ITEMS 1107
#define IDC_MERGE_LIST_ALL 1108
#define IDC_MERGE_LIST_NONE 1109
#define IDC_MERGE_LIST_FILTERS_ON 1110
#define IDC_MERGE_LIST_FILTERS_OFF 1111
#define IDC_MERGE_LIST_WARPS 1112
#define IDC_MERGE_LIST_SUBTREE 1113
#define IDC_MERGE_LIST_INVERT 1114
#define IDC_MERGE_LIST_FILTERS_INVERT 1115
#define IDC_MERGE_LIST_INDENT 1120
#define IDC_MERGE_LIST_REPLACE 1155
#define IDC_MERGE_LIST_PATTERN 1227
#define IDC_MERGE_LIST_SELECT_SUBTREE 1385

// The include/exclude list dialog of a light.
#define IDD_EXCLUSION_LIST 110
#define IDC_EXCL_LISTED 1156
#define IDC_EXCL_CANDIDATES 1157
#define IDC_EXCL_EXCLUDE 1158
#define IDC_EXCL_INCLUDE 1159
#define IDC_EXCL_ADD 1160
#define IDC_EXCL_REMOVE 1161
#define IDC_EXCL_CLEAR 1162
#define IDC_EXCL_ILLUMINATION 1178
#define IDC_EXCL_SHADOW_CASTING 1179
#define IDC_EXCL_BOTH 1180
#define IDC_EXCL_DISPLAY_SUBTREE 1189
#define IDC_EXCL_PATTERN 1203
#define IDC_EXCL_CASE_SENSITIVE 1204
#define IDC_EXCL_SETS 1205

// Whether a dropped material is used itself or as a copy.
#define IDD_INSTANCE_OR_COPY 104
#define IDC_IOC_COPY 1059
#define IDC_IOC_INSTANCE 1060
