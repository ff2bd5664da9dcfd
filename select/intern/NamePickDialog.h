// What the two dialogs that pick scene nodes by name share (the Select
// Objects dialog and a light's include/exclude list): the window
// procedure's routing, the named selection set picker and the pattern
// field that takes Enter.
#pragma once

#include <baskel/Tab.h>
#include <orvane/controls/ControlIds.h>

#include <windows.h>

class INode;

namespace NamePickDialog {

bool Checked(HWND dialog, int id);
void Enable(HWND dialog, int id, bool on);
// Enter in the custom edit `id` reaches the dialog as CC_EDIT_ENTER.
void EditWantsEnter(HWND dialog, int id);
// The named selection sets' names, in `combo`.
void FillNamedSetCombo(HWND combo);
// The nodes of the set chosen in `combo`; false when none is chosen.
bool ChosenNamedSetNodes(HWND combo, Tab<INode*>& nodes);

// The window procedure of a dialog whose WM_INITDIALOG lParam is its
// `Dialog::State`, kept as the dialog's data from then on.  Dialog's
// OnInit sets the focus; OnCommand answers whether the command was its;
// OnEnter is Enter in the edit `id`; OnClose the close box.
template <class Dialog> INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using State = typename Dialog::State;
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Dialog::OnInit(dialog, *reinterpret_cast<State*>(lParam));
        return FALSE; // the focus is set
    }
    auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!state)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return Dialog::OnCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))
                   ? TRUE
                   : FALSE;
    case CC_EDIT_ENTER:
        Dialog::OnEnter(dialog, *state, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        Dialog::OnClose(dialog, *state);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace NamePickDialog
