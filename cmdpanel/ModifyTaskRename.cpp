// Renaming a modifier in the stack list: an edit over its row takes the new
// name; Enter gives it to the modifier, Escape drops the edit.  The name
// change puts nothing in the undo list and records no script line.
#include <cmdpanel/intern/ModifyTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/intern/StackListItems.h>

#include <baskel/DebugPrint.h>
#include <orvane/BaseObject.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

namespace {

constexpr int kNameEditorId = 1695;
// Taken off both sides: in a row from 0 to 200 the editor starts at 40 and is 120 wide.
constexpr int kNameEditorInset = 40;
// OnStackNameEntered sizes its buffer as this plus one for the closing zero.
constexpr int kNameLimit = 255;
constexpr WPARAM kEscapeChar = 27;
// The editor's procedure before the task's subclass, kept on the editor.
constexpr char kPreviousEditorProcProp[] = "LumoStackNameProc";

LRESULT CALLBACK NameEditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The property is gone once WM_NCDESTROY has been handled; a message without it gets the
    // default handling.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(editor, kPreviousEditorProcProp));
    if (!previous)
        return DefWindowProcA(editor, message, wParam, lParam);
    if (message == WM_CHAR && wParam == kEscapeChar) {
        // The editor is a child of the list, and the list's parent dialog keeps the task in its
        // user data.
        HWND list = GetParent(editor);
        HWND dialog = list ? GetParent(list) : nullptr;
        if (auto* task = dialog ? reinterpret_cast<ModifyTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)) : nullptr) {
            // This destroys the editor before it returns, so the message must not be passed on to
            // the previous procedure afterwards.
            task->EndStackRename();
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        // Unhooks before the last message goes on; the local copy of the previous procedure still
        // serves the call below.
        SetWindowLongPtrA(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(editor, kPreviousEditorProcProp);
    }
    return CallWindowProcA(previous, editor, message, wParam, lParam);
}

} // namespace

void ModifyTask::RenameStackEntry(const std::vector<StackListItem*>& items)
{
    HWND list = StackListWindow();
    // Only a single selected modifier row can be renamed, not a sub-object row.
    if (!list || items.size() != 1 || !items[0] || items[0]->IsSubObjectRow() || !items[0]->IsModifier())
        return;
    // An open editor is closed first, since m_nameEditor is about to be overwritten.
    EndStackRename();
    StackListItem& item = *items[0];
    RECT row = {};
    const int index = item.ListRow(list);
    if (index < 0 || SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row)) == LB_ERR)
        return;
    m_nameEditor = CreateWindowExA(
        0, CUSTEDITWINDOWCLASS, item.name.data(), WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP,
        row.left + kNameEditorInset, row.top, row.right - row.left - 2 * kNameEditorInset, row.bottom - row.top, list,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNameEditorId)), GetModuleHandleA(nullptr), nullptr);
    if (!m_nameEditor) {
        DebugPrint("Modify task: the name editor was not made (%lu)\n", GetLastError());
        return;
    }
    m_renaming = item.GetObject();
    SendMessageA(m_nameEditor, WM_SETFONT, SendMessageA(list, WM_GETFONT, 0, 0), FALSE);
    SendMessageA(m_nameEditor, EM_LIMITTEXT, kNameLimit, 0);
    if (ICustEdit* edit = GetICustEdit(m_nameEditor)) {
        edit->WantReturn(TRUE);
        edit->GiveFocus();
        ReleaseICustEdit(edit);
    }
    // Selects the whole text, so typing replaces the old name.
    SendMessageA(m_nameEditor, EM_SETSEL, 0, -1);
    const LONG_PTR previous = GetWindowLongPtrA(m_nameEditor, GWLP_WNDPROC);
    // Stored before the procedure is swapped, because NameEditorProc can't reach the control's own
    // handling without it.
    SetPropA(m_nameEditor, kPreviousEditorProcProp, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrA(m_nameEditor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<NameEditorProc>));
}

void ModifyTask::OnStackNameEntered(HWND list)
{
    if (!m_nameEditor)
        return;
    // The text is read and applied while the editor and m_renaming still exist; EndStackRename
    // clears both.
    char name[kNameLimit + 1] = {};
    GetWindowTextA(m_nameEditor, name, sizeof name);
    ApplyStackEntryName(list, name);
    EndStackRename();
}

void ModifyTask::ApplyStackEntryName(HWND, const char* name)
{
    // The modifier may have left the stack while its name was edited.
    bool listed = false;
    // Compares pointers only, so m_renaming is not used until a listed item is known to hold it. A
    // null m_renaming matches nothing.
    for (auto& item : m_listItems)
        listed = listed || (m_renaming && item->object == m_renaming);
    if (!listed)
        return;
    SetStackObjectOwnName(m_renaming, name);
    RebuildStackList(TRUE, TRUE);
}

void ModifyTask::EndStackRename()
{
    // Both members are cleared before the window is destroyed, because destroying it can send
    // messages that lead back here. The nested call then finds no editor and does nothing.
    m_renaming = nullptr;
    HWND editor = m_nameEditor;
    m_nameEditor = nullptr;
    if (editor)
        DestroyWindow(editor);
}
