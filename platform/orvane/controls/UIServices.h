// Small window services of the core: the accelerator switch that key
// routing consults, and window placement helpers.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// Edit fields switch the program's accelerators off while they have the
// focus, so typed letters reach them.
ORVANE_API void EnableAccelerators();
ORVANE_API void DisableAccelerators();
ORVANE_API BOOL AcceleratorsEnabled();

// Centres a window over `parent` (the work area when null), kept on screen.
ORVANE_API void CenterWindow(HWND hwnd, HWND parent);
// Moves a window to (x, y) without resizing it.
ORVANE_API void SlideWindow(HWND hwnd, int x, int y);
// Resizes a window to w x h without moving it.
ORVANE_API void StretchWindow(HWND hwnd, int w, int h);
// Gives every child of a dialog the font.
ORVANE_API void SetDlgFont(HWND hDlg, HFONT font);
// Height a combo box's drop list needs to show `rows` rows.
ORVANE_API int GetListHieght(HWND hCombo, int rows = 8);
ORVANE_API HCURSOR GetPanCursor();
// Pops a context menu up at a screen point and answers the chosen command
// (0: none).  Every context menu of the controls goes through here so that
// tests can choose an entry without a person; a chooser set with
// SetPopupMenuChooser answers instead of the real menu while it is set.
typedef UINT (*PopupMenuChooser)(HMENU menu, HWND owner, POINT screen);
// `alignment` holds TPM_ alignment flags (left and top by default).
ORVANE_API UINT TrackControlMenu(HMENU menu, HWND owner, POINT screen, UINT alignment = TPM_LEFTALIGN);
// Returns the previous chooser; null restores the real menu.
ORVANE_API PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser);
// A Yes/No question with an icon, through the modal-question seam.
ORVANE_API int KivMsgBox(HWND owner, const char* text, const char* caption, UINT icon = MB_ICONQUESTION);
// KivMsgBoxEx's extra option: a "Do not show this message again" box.
const int KIVMB_DONTSHOWAGAIN = 2;
// A message box of `type` (MB_ buttons, icon and MB_HELP) through the
// modal-question seam.  With KIVMB_DONTSHOWAGAIN among `options` it is a
// dialog with that check box: `inOut` goes in as the help topic the Help
// button hands the owner (WM_HELP) and comes back KIVMB_DONTSHOWAGAIN when
// the box was checked, else 0.  Answers the button's id (IDYES, IDNO ...).
ORVANE_API int KivMsgBoxEx(HWND owner, const char* text, const char* caption, UINT type, int options, DWORD* inOut);
