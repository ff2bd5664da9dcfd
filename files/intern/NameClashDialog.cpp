/*
 * Runs one modal dialog described by a NameClashQuestion and brings the user's decision back in a
 * NameClashAnswer. AskNameClash ties both to a ClashDialogState on its stack, which reaches the
 * dialog procedure through WM_INITDIALOG and is found again in DWLP_USER by later messages.
 * Commands then go through OnClashCommand, which either passes an edit to the caller's followEdit,
 * cancels, or lets TakeChoice fill the answer and end the dialog.
 */
#include <files/intern/NameClashDialog.h>

#include <files/intern/FileStrings.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

namespace SceneFiles {
namespace {

constexpr int kClashModule = 1;
constexpr int kTypedNameLimit = 256;

struct ClashDialogState {
    const NameClashQuestion* question;
    NameClashAnswer* answer;
};

std::string TypedName(HWND dialog)
{
    // Holds 255 characters and the terminator; a longer name is cut.
    char text[kTypedNameLimit] = {};
    GetDlgItemTextA(dialog, kClashNameEdit, text, sizeof text);
    return text;
}

void FollowTypedName(HWND dialog, const NameClashQuestion& question)
{
    if (question.followEdit)
        question.followEdit(dialog, TypedName(dialog));
}

void InitClashDialog(HWND dialog, const NameClashQuestion& question)
{
    if (question.centred)
        CenterWindow(dialog, GetParent(dialog));
    if (question.helpId)
        SetWindowContextHelpId(dialog, question.helpId);
    if (question.messageControl)
        SetDlgItemTextA(dialog, question.messageControl, question.message.c_str());
    SetDlgItemTextA(dialog, kClashNameEdit, question.name.c_str());
    for (int control : question.disabledAtStart)
        EnableWindow(GetDlgItem(dialog, control), FALSE);
    // Runs after the disabling above, so followEdit can enable such a control again if the
    // starting name allows it.
    if (question.followAtStart)
        FollowTypedName(dialog, question);
}

// True when `control` is one of the buttons: it ends the dialog.
bool TakeChoice(HWND dialog, const ClashDialogState& state, int control)
{
    for (const NameClashQuestion::Button& button : state.question->buttons) {
        if (button.control != control)
            continue;
        // The controls are read before EndDialog, and the answer is written only on this path, so
        // cancelling leaves it untouched.
        state.answer->typed = TypedName(dialog);
        state.answer->applyToAll = IsDlgButtonChecked(dialog, kClashApplyAllBox) == BST_CHECKED;
        state.answer->choice = button.choice;
        EndDialog(dialog, IDOK);
        return true;
    }
    return false;
}

INT_PTR OnClashCommand(HWND dialog, const ClashDialogState* state, int control, int code)
{
    if (control == kClashNameEdit) {
        if (code == EN_CHANGE && state)
            FollowTypedName(dialog, *state->question);
        return TRUE;
    }
    // Tested ahead of the question's buttons, so a button with the id IDCANCEL cancels and never
    // yields its choice.
    if (control == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return state && TakeChoice(dialog, *state, control) ? TRUE : FALSE;
}

INT_PTR CALLBACK NameClashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<ClashDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before InitClashDialog, because filling the name field there can send EN_CHANGE
        // back into this procedure, which needs the state to follow it.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitClashDialog(dialog, *reinterpret_cast<ClashDialogState*>(lParam)->question);
        return TRUE;
    case WM_COMMAND:
        return OnClashCommand(dialog, state, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP:
        if (!state || !state->question->answersHelpKey)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, state->question->helpId);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool AskNameClash(const NameClashQuestion& question, NameClashAnswer* answer)
{
    ClashDialogState state{&question, answer};
    // IDOK here means that one of the question's buttons was pressed, and answer->choice tells
    // which; a cancel ends with 0 and gives false.
    return ModalDialogBox(getResMgr()->getHInst(kClashModule), MAKEINTRESOURCEW(question.dialog), FilesMainWindow(),
                          NameClashDlgProc, reinterpret_cast<LPARAM>(&state)) == IDOK;
}

void BlockWhileTyped(HWND dialog, bool blocked, int control)
{
    // The box is not checked again when the block ends.
    if (blocked)
        CheckDlgButton(dialog, kClashApplyAllBox, BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, control), !blocked);
}

} // namespace SceneFiles
