// The Choose a View dialog, for the cameras and lights beyond the views
// menu's first ten.
#include <viewport/ViewsMenu.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

namespace {

constexpr int kChooseViewDialogId = 304;
constexpr int kChooseViewList = 1104;
constexpr DWORD kChooseViewHelpId = 9130;

// Outlives the dialog: EndChooser writes it and GetChosenViewIndex reads it later. -1 means
// nothing was chosen.
int s_chosenViewIndex = -1;

// The selection is read before EndDialog, while the list box still exists. OK with nothing
// selected still ends the dialog with 1, but stores -1, which ChooseViewDialog turns into false.
void EndChooser(HWND dialog, bool chosen)
{
    const LRESULT selection = SendDlgItemMessageA(dialog, kChooseViewList, LB_GETCURSEL, 0, 0);
    s_chosenViewIndex = chosen && selection != LB_ERR ? static_cast<int>(selection) : -1;
    EndDialog(dialog, chosen ? 1 : 0);
}

INT_PTR OnChooserCommand(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        EndChooser(dialog, true);
        return TRUE;
    case IDCANCEL:
        EndChooser(dialog, false);
        return TRUE;
    case kChooseViewList:
        // Posting IDOK sends a double click down the same path as the OK button, after this
        // notification has been handled.
        if (HIWORD(wParam) == LBN_DBLCLK)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ChooseViewDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, GetParent(dialog));
        HWND list = GetDlgItem(dialog, kChooseViewList);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        // lParam is the value ChooseViewDialog passed on: 1 for lights, 0 otherwise.
        FillListWithViewNodes(list, lParam != 0);
        SetWindowContextHelpId(dialog, kChooseViewHelpId);
        return TRUE;
    }
    case WM_CLOSE:
        EndChooser(dialog, true);
        return TRUE;
    case WM_COMMAND:
        return OnChooserCommand(dialog, wParam);
    default:
        return FALSE;
    }
}

} // namespace

bool ChooseViewDialog(HWND owner, HINSTANCE instance, bool lights)
{
    // Clears the previous choice, so a dialog that never opens cannot leave an old index behind.
    s_chosenViewIndex = -1;
    if (!instance)
        instance = getResMgr()->getHInst();
    const INT_PTR result =
        ModalDialogBoxA(instance, MAKEINTRESOURCEA(kChooseViewDialogId), owner, ChooseViewDlgProc, lights ? 1 : 0);
    // WM_CLOSE takes the selection too: a closed dialog chose only when an
    // entry was selected.
    return result == 1 && s_chosenViewIndex >= 0;
}

// Gives the position in the list, not a node. It holds until the next ChooseViewDialog call.
int GetChosenViewIndex()
{
    return s_chosenViewIndex;
}
