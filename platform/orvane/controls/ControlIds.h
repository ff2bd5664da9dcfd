// Fixed numbers of the custom controls: class names, messages to the parent,
// notification codes and edit types.  Plug-ins depend on them; never
// renumber.
#pragma once

// Window class names.
#define CUSTBUTTONWINDOWCLASS "CustButton"
#define CUSTEDITWINDOWCLASS "CustEdit"
#define CUSTSTATUSEDITWINDOWCLASS "CustStatusEdit"
#define SPINNERWINDOWCLASS "SpinnerControl"
#define SLIDERWINDOWCLASS "SliderControl"
#define CUSTTOOLBARWINDOWCLASS "CustToolbar"
#define VERTTOOLBARWINDOWCLASS "VertToolbar"
#define CUSTSTATUSWINDOWCLASS "CustStatus"
#define CUSTSEPARATORWINDOWCLASS "CustSeparator"
#define ROLLUPWINDOWCLASS "RollupWindow"
#define ROLLUPTITLEWINDOWCLASS "RollupPanelTitle"
#define CUITBTABWINDOWCLASS "CUITBTab"
#define COLORSWATCHWINDOWCLASS "ColorSwatch"
#define GRAYWINDOWCLASS "GRAY"
#define RESIZEHANDLEWINDOWCLASS "STResizeHandle"
#define SEPWINDOWCLASS "SepWindow"

// Spinner messages to the parent: wParam = MAKEWPARAM(control id, x),
// lParam = the spinner window.  Value changed: x = 1 while dragging.
// Button up: x = 0 when the drag was cancelled, 1 when accepted.
#define CC_SPINNER_CHANGE 1624
#define CC_SPINNER_BUTTONDOWN 1625
#define CC_SPINNER_BUTTONUP 1626
// Colour swatch: HIWORD(wParam) != 0 means picking has finished.
#define CC_COLOR_CHANGE 1627
// Custom edit: Enter pressed; wParam = control id, lParam = the edit.
#define CC_EDIT_ENTER 1709
// Control command message for buttons; wParam selects, lParam is the value.
#define CC_COMMAND 1724
#define CC_CMD_SET_TYPE 23
#define CC_CMD_SET_STATE 24
#define CC_CMD_HILITE_COLOR 25

// WM_COMMAND notification codes of buttons and toolbars.
#define BN_BUTTONDOWN 8173
#define BN_BUTTONUP 8174
#define BN_RIGHTCLICK 8183
#define BN_FLYOFF 8187
#define TB_RIGHTCLICK 10337
// Toolbars refresh on this notification.
#define TB_REFRESH_NOTIFY 85

// Edit types of a spinner's linked edit.
#define EDITTYPE_INT 0
#define EDITTYPE_FLOAT 1
#define EDITTYPE_UNIVERSE 2
#define EDITTYPE_POS_UNIVERSE 5
#define EDITTYPE_TIME 6

// Button types.
#define CBT_PUSH 0
#define CBT_CHECK 1

// Fly-off directions.
#define FLY_UP 2
#define FLY_DOWN 3

// Toolbar item kinds.
#define TI_BUTTON 0
#define TI_OTHER 1
#define TI_STATUS 2
#define TI_SEPARATOR 3
#define TI_MACRO 4
