// The message box with a "do not show again" box: a dialog of the core's
// own resources whose buttons follow the box's type.
#include <orvane/controls/UIServices.h>

#include "intern/ControlWindow.h"
#include "resource.h"

#include <modal/ModalQuestion.h>

#include <string>
#include <vector>

namespace {

struct MsgBoxButton {
    int id;
    const char* text;
};

// Lives on the stack of KivMsgBoxEx, which waits for the modal dialog, so the dialog can keep a
// pointer to it. dontShow carries the state of the check box back.
struct MsgBoxState {
    const char* text;
    const char* caption;
    UINT type;
    DWORD helpTopic;
    bool dontShow = false;
    HWND owner;
};

// Each list is built whole and moved in: copying a list into the empty
// vector makes the optimising compiler warn of a null copy target.
std::vector<MsgBoxButton> ButtonsOf(UINT type)
{
    std::vector<MsgBoxButton> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = std::vector<MsgBoxButton>{{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_YESNOCANCEL:
        buttons = std::vector<MsgBoxButton>{{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_YESNO:
        buttons = std::vector<MsgBoxButton>{{IDYES, "&Yes"}, {IDNO, "&No"}};
        break;
    // Types without a case get a lone OK button, so the list has at least one entry; InitMsgBox
    // takes buttons[0] without a check.
    default:
        buttons = std::vector<MsgBoxButton>{{IDOK, "OK"}};
        break;
    }
    // The dialog has three button slots, so a Yes, No, Cancel box has no room for Help.
    if ((type & MB_HELP) && buttons.size() < 3)
        buttons.push_back({IDHELP, "&Help"});
    return buttons;
}

LPCSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

void InitMsgBox(HWND dialog, MsgBoxState& state)
{
    SetWindowTextA(dialog, state.caption);
    SetDlgItemTextA(dialog, IDC_MB_TEXT, state.text);
    if (LPCSTR icon = IconOf(state.type))
        SendDlgItemMessageA(dialog, IDC_MB_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
    const std::vector<MsgBoxButton> buttons = ButtonsOf(state.type);
    const int slots[] = {IDC_MB_BUTTON1, IDC_MB_BUTTON2, IDC_MB_BUTTON3};
    // The buttons stand to the right, the last slot used rightmost.
    const size_t first = 3 - buttons.size();
    // Two buttons give first = 1: slot 0 is hidden, and slots 1 and 2 take buttons 0 and 1.
    for (size_t slot = 0; slot < 3; ++slot) {
        HWND button = GetDlgItem(dialog, slots[slot]);
        if (slot < first) {
            ShowWindow(button, SW_HIDE);
            // A hidden button gives up its id, so that lookups by id find just the buttons this
            // box offers.
            SetWindowLongPtrA(button, GWLP_ID, 0);
            continue;
        }
        const MsgBoxButton& b = buttons[slot - first];
        SetWindowLongPtrA(button, GWLP_ID, b.id);
        SetWindowTextA(button, b.text);
    }
    // Works together with the FALSE answered to WM_INITDIALOG, which keeps the dialog manager from
    // setting the focus itself.
    if (HWND button = GetDlgItem(dialog, buttons[0].id))
        SetFocus(button);
}

INT_PTR CALLBACK MsgBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it; commands that arrive earlier are left unhandled.
    auto* state = reinterpret_cast<MsgBoxState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitMsgBox(dialog, *reinterpret_cast<MsgBoxState*>(lParam));
        return FALSE;
    case WM_COMMAND: {
        if (!state)
            return FALSE;
        int id = LOWORD(wParam);
        if (id == IDHELP) {
            HELPINFO help = {};
            help.cbSize = sizeof help;
            help.iContextType = HELPINFO_WINDOW;
            help.dwContextId = state->helpTopic;
            // Help goes to the owner and leaves the box open. The structure may stand on the stack
            // because SendMessageA returns after the owner has handled it.
            if (state->owner)
                SendMessageA(state->owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
            return TRUE;
        }
        // Escape or the close box mean the box's last answer that declines.
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL))
            id = GetDlgItem(dialog, IDNO) ? IDNO : IDOK;
        // The check box sends WM_COMMAND too, but only an answer may close the dialog. Escape in a
        // Yes, No box has become IDNO by now, and in a box with OK alone IDOK.
        if (id != IDOK && id != IDCANCEL && id != IDYES && id != IDNO)
            return FALSE;
        // Read for each answer, a declining one included, while the dialog's controls still exist.
        state->dontShow = IsDlgButtonChecked(dialog, IDC_MB_DONTSHOW) == BST_CHECKED;
        EndDialog(dialog, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

// inOut carries two things: the help topic on the way in, and KIVMB_DONTSHOWAGAIN or 0 on the way
// out. Without the option the plain message box runs and inOut is left untouched.
int KivMsgBoxEx(HWND owner, const char* text, const char* caption, UINT type, int options, DWORD* inOut)
{
    if (!(options & KIVMB_DONTSHOWAGAIN))
        return ModalMessageBoxA(owner, text ? text : "", caption ? caption : "", type);
    MsgBoxState state{text ? text : "", caption ? caption : "", type, inOut ? *inOut : 0, false, owner};
    const INT_PTR answer = ModalDialogBoxA(orvane_controls::CoreModule(), MAKEINTRESOURCEA(IDD_ORV_MSGBOX), owner,
                                           MsgBoxProc, reinterpret_cast<LPARAM>(&state));
    if (inOut)
        *inOut = state.dontShow ? KIVMB_DONTSHOWAGAIN : 0;
    return static_cast<int>(answer);
}
