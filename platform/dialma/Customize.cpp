/*
 * Keeps at most one modeless customisation dialog and remembers which tab it showed last. The
 * public functions share s_dialog and s_lastPage: opening creates the window if needed, settles
 * the page number, then selects the tab and brings the window forward. The dialog procedure
 * records tab changes by the user and clears s_dialog when the window goes, so the next opening
 * creates a new one.
 */
#include "Dialma.h"

#include "resource.h"

#include <modal/CallbackBoundary.h>

#include <commctrl.h>

namespace {

// Indexed by CustomizePage, so the order must match that enum.
const char* const kPageNames[kCustomizePageCount] = {"Keyboard", "Toolbars", "Quads", "Menus", "Colors"};

HWND s_dialog = nullptr;
int s_lastPage = kPageKeyboard;

HINSTANCE ThisModule()
{
    // Finds the module by the address of one of its own functions, without raising its reference
    // count, so nothing has to be released.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&DoUICustomization), &module);
    return module;
}

void ShowPage(HWND dialog, int page)
{
    // Stored by hand because TabCtrl_SetCurSel sends no TCN_SELCHANGE.
    s_lastPage = page;
    TabCtrl_SetCurSel(GetDlgItem(dialog, IDC_DIALMA_TABS), page);
}

void FillTabs(HWND dialog)
{
    HWND tabs = GetDlgItem(dialog, IDC_DIALMA_TABS);
    for (int i = 0; i < kCustomizePageCount; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(kPageNames[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

INT_PTR CALLBACK CustomizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        FillTabs(dialog);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_DIALMA_TABS && header->code == TCN_SELCHANGE)
            s_lastPage = TabCtrl_GetCurSel(header->hwndFrom);
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
            DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        // Runs for every way the window is destroyed, so s_dialog does not keep a dead handle.
        s_dialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

bool EnsureDialog()
{
    if (s_dialog)
        return true;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    s_dialog =
        ModelessDialogA(ThisModule(), MAKEINTRESOURCEA(IDD_DIALMA_CUSTOMIZE), GetActiveWindow(), CustomizeProc, 0);
    return s_dialog != nullptr;
}

} // namespace

void DoCUICustomizeDialog()
{
    DoUICustomization(kCustomizeLastShown);
}

void DoUICustomization(int page)
{
    if (!EnsureDialog())
        return;
    // Must come before the range check, which would turn -1 into the first page.
    if (page == kCustomizeLastShown)
        page = s_lastPage;
    if (page < 0 || page >= kCustomizePageCount)
        page = kPageKeyboard;
    ShowPage(s_dialog, page);
    ShowWindow(s_dialog, SW_SHOW);
    SetForegroundWindow(s_dialog);
}

void DestroyCustomizationDialog()
{
    if (s_dialog)
        DestroyWindow(s_dialog);
}

HWND GetCustomizationDialog()
{
    return s_dialog;
}
