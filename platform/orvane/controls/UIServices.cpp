/*
 * Keeps two pieces of file-wide state, the accelerator switch and the menu chooser, beside
 * stateless helpers that place windows, set fonts, measure combo boxes and ask questions. The
 * placement helpers end in SetWindowPos with flags that leave z-order and activation alone.
 * TrackControlMenu consults the chooser on each call with a menu, so a change takes effect at the
 * next menu.
 */
#include <orvane/controls/UIServices.h>

#include <modal/CallbackBoundary.h>
#include <modal/ModalQuestion.h>

#include <algorithm>

namespace {

// A plain switch, not a counter: one EnableAccelerators undoes any number of DisableAccelerators
// calls.
BOOL s_acceleratorsEnabled = TRUE;
PopupMenuChooser s_menuChooser = nullptr;

BOOL CALLBACK SetFontOnChild(HWND child, LPARAM font)
{
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

} // namespace

void EnableAccelerators()
{
    s_acceleratorsEnabled = TRUE;
}

void DisableAccelerators()
{
    s_acceleratorsEnabled = FALSE;
}

BOOL AcceleratorsEnabled()
{
    return s_acceleratorsEnabled;
}

void CenterWindow(HWND hwnd, HWND parent)
{
    if (!IsWindow(hwnd))
        return;
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT over = work;
    if (parent && IsWindow(parent))
        GetWindowRect(parent, &over);
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    int w = rc.right - rc.left;
    int h = rc.bottom - rc.top;
    int x = over.left + ((over.right - over.left) - w) / 2;
    int y = over.top + ((over.bottom - over.top) - h) / 2;
    // Keep the whole window on the work area where it fits.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - w));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - h));
    HWND owner = GetParent(hwnd);
    // GetParent also answers the owner of a popup, whose position stays in screen coordinates;
    // only a WS_CHILD window is placed in its parent's client coordinates.
    if (owner && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
        POINT pt = {x, y};
        ScreenToClient(owner, &pt);
        x = pt.x;
        y = pt.y;
    }
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SlideWindow(HWND hwnd, int x, int y)
{
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StretchWindow(HWND hwnd, int w, int h)
{
    SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetDlgFont(HWND hDlg, HFONT font)
{
    if (IsWindow(hDlg))
        EnumChildWindows(hDlg, GuardedEnumProc<SetFontOnChild>, reinterpret_cast<LPARAM>(font));
}

int GetListHieght(HWND hCombo, int rows)
{
    int item = static_cast<int>(SendMessageA(hCombo, CB_GETITEMHEIGHT, 0, 0));
    // Index -1 asks for the height of the selection field instead of a list row.
    int field = static_cast<int>(SendMessageA(hCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    if (item <= 0)
        item = 16;
    if (field <= 0)
        field = item;
    // At least one row is counted. With item and field both 16, rows = 8 and a 2-pixel edge, this
    // gives 16 + 128 + 4 + 2 = 150.
    return field + item * std::max(rows, 1) + 2 * GetSystemMetrics(SM_CYEDGE) + 2;
}

HCURSOR GetPanCursor()
{
    return LoadCursor(nullptr, IDC_SIZEALL);
}

int KivMsgBox(HWND owner, const char* text, const char* caption, UINT icon)
{
    return ModalMessageBoxA(owner, text ? text : "", caption ? caption : "", MB_YESNO | icon);
}

UINT TrackControlMenu(HMENU menu, HWND owner, POINT screen, UINT alignment)
{
    if (!menu)
        return 0;
    if (s_menuChooser)
        return s_menuChooser(menu, owner, screen);
    // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the owner from
    // being notified, so the caller must act on the result itself.
    UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | alignment;
    return static_cast<UINT>(TrackPopupMenu(menu, flags, screen.x, screen.y, 0, owner, nullptr));
}

PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser)
{
    PopupMenuChooser previous = s_menuChooser;
    s_menuChooser = chooser;
    return previous;
}
