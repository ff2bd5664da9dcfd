// Resource ids of the scene core's own dialogs (Controls.rc, built into
// Orvane.dll).
#pragma once

#define IDD_ORV_COLORPICKER 3100

#define IDC_CP_SWATCH 3101
#define IDC_CP_RED_EDIT 3102
#define IDC_CP_GREEN_EDIT 3103
#define IDC_CP_BLUE_EDIT 3104
#define IDC_CP_HUE_EDIT 3105
#define IDC_CP_SAT_EDIT 3106
#define IDC_CP_VAL_EDIT 3107
#define IDC_CP_RED_SPIN 3112
#define IDC_CP_GREEN_SPIN 3113
#define IDC_CP_BLUE_SPIN 3114
#define IDC_CP_HUE_SPIN 3115
#define IDC_CP_SAT_SPIN 3116
#define IDC_CP_VAL_SPIN 3117
#define IDC_CP_ADD_COLOR 3118
