/*
 * Asks the user in a modal dialog whether to go on with a change to the modifier stack. Each
 * public function fills a WarningKind on its own stack and hands it to ShowStackWarning. The
 * dialog procedure keeps that pointer in the dialog's user slot from WM_INITDIALOG on, and
 * painting and the answers read it from there. The answer comes back as the dialog's result, where
 * nonzero means go on.
 */
#include <cmdpanel/TopologyWarning.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

namespace {

constexpr int kErrorIconX = 20;
constexpr int kErrorIconHalf = 16;

// What differs between the warnings: the name shown, the preference the
// box switches off, and how far down the icon sits (a quarter or half of
// the dialog).
struct WarningKind {
    const char* name;
    int nameControl;
    void (*switchOff)(BOOL);
    int iconDivisor;
};

WarningKind* KindOf(HWND dialog)
{
    return reinterpret_cast<WarningKind*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void GoOn(HWND dialog)
{
    WarningKind* kind = KindOf(dialog);
    // The preference is switched off on the way to yes; answering no with the box checked leaves
    // it as it was.
    if (kind && IsDlgButtonChecked(dialog, kTopologyDontShow) == BST_CHECKED)
        kind->switchOff(FALSE);
    EndDialog(dialog, TRUE);
}

void PaintErrorIcon(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client;
    GetClientRect(dialog, &client);
    WarningKind* kind = KindOf(dialog);
    const int divisor = kind ? kind->iconDivisor : 2;
    // Taking off 16 centres a 32-pixel icon on the chosen height: a client height of 200 and a
    // divisor of 4 give 200 / 4 - 16 = 34.
    DrawIcon(dc, kErrorIconX, (client.bottom - client.top) / divisor - kErrorIconHalf, LoadIcon(nullptr, IDI_HAND));
    EndPaint(dialog, &paint);
}

INT_PTR CALLBACK StackWarningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* kind = reinterpret_cast<WarningKind*>(lParam);
        if (kind && kind->nameControl)
            SetDlgItemTextA(dialog, kind->nameControl, kind->name ? kind->name : "");
        return TRUE;
    }
    case WM_PAINT:
        PaintErrorIcon(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kTopologyYes:
            GoOn(dialog);
            return TRUE;
        case kTopologyHoldYes:
            // The hold runs before the dialog closes, and so before the caller learns that it may
            // make the change.
            HoldSceneCommand();
            GoOn(dialog);
            return TRUE;
        case kTopologyNo:
            EndDialog(dialog, FALSE);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

BOOL ShowStackWarning(int dialogId, WarningKind& kind)
{
    Interface* ip = GetCOREInterface();
    HWND owner = ip ? ip->GetMainWindow() : nullptr;
    const INT_PTR answer = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialogId), owner,
                                           StackWarningDlgProc, reinterpret_cast<LPARAM>(&kind));
    // A dialog that could not open does not stop the change.
    return answer != 0 ? TRUE : FALSE;
}

} // namespace

BOOL ShowTopologyWarning(const char* dependentName)
{
    WarningKind kind = {dependentName, kTopologyDependentName, SetTopoMessagePref, 2};
    return ShowStackWarning(kTopologyWarningDialog, kind);
}

BOOL ShowCollapseWarning(const char* modifierName)
{
    // A null name gives control 0, which makes WM_INITDIALOG skip the name text.
    WarningKind kind = {modifierName, modifierName ? kCollapseModifierName : 0, SetCollapseMessagePref, 4};
    return ShowStackWarning(modifierName ? kCollapseToWarningDialog : kCollapseAllWarningDialog, kind);
}
