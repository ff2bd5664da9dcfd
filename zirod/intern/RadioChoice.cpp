/*
 * Runs a modal question on a choice record that the caller owns. The record's address travels
 * through the dialog's start parameter, and clicks are written straight into it.
 */
#include <zirod/intern/RadioChoice.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

namespace {

INT_PTR CALLBACK RadioChoiceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Later messages do not carry the pointer, so it is kept with the dialog. Until this line
        // has run WM_COMMAND reads null, which its test allows for.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const auto* choice = reinterpret_cast<ZirodRadioChoice*>(lParam);
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        CheckRadioButton(dialog, choice->first, choice->second, choice->chosen);
        return TRUE;
    }
    case WM_COMMAND: {
        auto* choice = reinterpret_cast<ZirodRadioChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
        const int id = LOWORD(wParam);
        if (choice && (id == choice->first || id == choice->second)) {
            choice->chosen = id;
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int ZirodAskRadioChoice(int module, int dialog, HWND owner, ZirodRadioChoice& choice)
{
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(module), MAKEINTRESOURCEA(dialog), owner,
                                           RadioChoiceDlgProc, reinterpret_cast<LPARAM>(&choice));
    // Any answer but OK becomes 0, so neither button may have the id 0.
    return answer == IDOK ? choice.chosen : 0;
}
