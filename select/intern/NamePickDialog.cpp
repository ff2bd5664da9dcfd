/*
 * Small helpers for dialogs that pick nodes by name, covering button state, Enter in an edit field
 * and a combo of named selection sets. The combo carries only names, so a choice is turned back
 * into nodes by looking up its text.
 */
#include <select/intern/NamePickDialog.h>

#include <select/NamedSelSets.h>

#include <orvane/controls/CustCtrl.h>

#include <string>

namespace NamePickDialog {

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Enable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

void EditWantsEnter(HWND dialog, int id)
{
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, id))) {
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
    }
}

void FillNamedSetCombo(HWND combo)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const int count = Selection::GetNamedSelSetCount();
    for (int i = 0; i < count; ++i) {
        CStr name;
        if (Selection::GetNamedSelSetName(i, name))
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.data()));
    }
}

// True means that a name was chosen, even if the lookup adds no nodes; on false, nodes is left
// untouched.
bool ChosenNamedSetNodes(HWND combo, Tab<INode*>& nodes)
{
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return false;
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return false;
    // One extra character takes the terminator and is cut off again: "Box" needs four, then
    // shrinks to three.
    std::string name(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&name[0]));
    name.resize(static_cast<size_t>(length));
    Selection::GetNamedSelSetNodesByName(name.c_str(), nodes);
    return true;
}

} // namespace NamePickDialog
