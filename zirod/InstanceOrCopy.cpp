/*
 * Asks in a modal dialog whether to use an instance or a copy. The radio buttons write
 * s_useInstance at once, OK turns it into the answer, and the next call starts from it, so a
 * choice followed by Cancel is still kept.
 */
#include <zirod/InstanceOrCopy.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

namespace {

constexpr int kDialogsModule = 1;
constexpr int kInstanceOrCopyDialog = 104;
constexpr int kCopyRadio = 1059;
constexpr int kInstanceRadio = 1060;

// One choice for every caller: 1 instance, 0 copy.
int s_useInstance = 1;

INT_PTR CALLBACK InstanceOrCopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        // Clears the whole id range from kCopyRadio to kInstanceRadio before checking one, so the
        // two ids must stay in ascending order.
        CheckRadioButton(dialog, kCopyRadio, kInstanceRadio, s_useInstance ? kInstanceRadio : kCopyRadio);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kCopyRadio:
            s_useInstance = 0;
            return TRUE;
        case kInstanceRadio:
            s_useInstance = 1;
            return TRUE;
        case IDOK:
            EndDialog(dialog, s_useInstance ? kAnswerInstance : kAnswerCopy);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, kAnswerCancelled);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

int AskInstanceOrCopy(HWND owner)
{
    const INT_PTR answer = ModalDialogBox(getResMgr()->getHInst(kDialogsModule),
                                          MAKEINTRESOURCEW(kInstanceOrCopyDialog), owner, InstanceOrCopyDlgProc, 0);
    // A dialog that could not be made yields 0 or -1, and both end as kAnswerCancelled.
    if (answer == kAnswerInstance || answer == kAnswerCopy)
        return static_cast<int>(answer);
    return kAnswerCancelled;
}
