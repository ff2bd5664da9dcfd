/*
 * Gives a floating window its icon and first position.
 */
#include <modes/intern/FloatingWindows.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

void TakeMainWindowIcon(HWND window)
{
    Interface* ip = GetCOREInterface();
    HWND main = ip ? ip->GetMainWindow() : nullptr;
    if (!main)
        return;
    // A null icon is not sent, since WM_SETICON would then remove the window's icon.
    if (const auto icon = static_cast<LPARAM>(GetClassLongPtrA(main, GCLP_HICONSM)))
        SendMessageA(window, WM_SETICON, ICON_SMALL, icon);
}

void CentreOverOwner(HWND window)
{
    RECT own;
    RECT around;
    GetWindowRect(window, &own);
    HWND owner = GetWindow(window, GW_OWNER);
    if (!owner || !GetWindowRect(owner, &around))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    // An owner from 100 to 900 and a window 200 wide give 100 + (800 - 200) / 2 = 400.
    const int x = around.left + (around.right - around.left - (own.right - own.left)) / 2;
    const int y = around.top + (around.bottom - around.top - (own.bottom - own.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
