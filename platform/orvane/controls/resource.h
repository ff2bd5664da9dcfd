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

// The message box with a "do not show again" box (KivMsgBoxEx).
#define IDD_ORV_MSGBOX 3120
#define IDC_MB_ICON 3121
#define IDC_MB_TEXT 3122
#define IDC_MB_DONTSHOW 3123
#define IDC_MB_BUTTON1 3124
#define IDC_MB_BUTTON2 3125
#define IDC_MB_BUTTON3 3126

// The standard material's parameter page (builtin/StdMtlPage.cpp).
#define IDD_ORV_STDMTL_PAGE 3140
#define IDC_STD_AMBIENT 3141
#define IDC_STD_DIFFUSE 3142
#define IDC_STD_SPECULAR 3143
#define IDC_STD_SHININESS_EDIT 3144
#define IDC_STD_SHININESS_SPIN 3145
#define IDC_STD_STRENGTH_EDIT 3146
#define IDC_STD_STRENGTH_SPIN 3147
#define IDC_STD_OPACITY_EDIT 3148
#define IDC_STD_OPACITY_SPIN 3149
