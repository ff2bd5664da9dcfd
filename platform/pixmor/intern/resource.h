// Resource ids of Pixmor's own dialogs.
#pragma once

#define IDD_PIXMOR_DEVICE_CHOICE 100
#define IDC_PIXMOR_DEVICE_LIST 1001
#define IDC_PIXMOR_NO_DEVICE 1002
