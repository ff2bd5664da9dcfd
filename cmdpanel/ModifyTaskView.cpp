// The stack list as the user works it: the mouse over its rows (selection,
// the on/off and open boxes, the press that starts a drag), what choosing
// one row does to the current level and sub-object level, and the tooltip
// of a name the row cuts.
#include <cmdpanel/intern/ModifyTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackListItems.h>

#include <baskel/DebugPrint.h>
#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>

#include <windowsx.h>

#include <algorithm>
#include <cstring>

using namespace modify_ids;

namespace {

// The list's procedure before the task's subclass, kept on the list.
constexpr char kPreviousProcProp[] = "LumoStackListProc";
// One timer id per list: setting it again restarts the wait, so the tip appears only after the
// mouse has rested for kTipDelay milliseconds.
constexpr UINT_PTR kTipTimer = 37;
constexpr UINT kTipDelay = 500;
// A press becomes a drag once the mouse is this far from it.
constexpr int kDragDistanceSquared = 64;
// Added to the measured text to get the tip's window size, border included. A name 100 pixels wide
// gives a window of 106.
constexpr int kTipPadX = 6;
constexpr int kTipPadY = 3;
// The tip's own colours: the fill and the text.
constexpr DWORD kTipBrushColor = 24;
constexpr DWORD kTipTextColor = 23;
// The painting buffer's size. A longer name is drawn cut at 255 characters.
constexpr int kTipTitleLength = 256;

// The selection handler runs once at a time over every task: the list's
// selection changes while it rebuilds the list.
bool s_inSelectionChange = false;

// The flag is not counted: the end of an inner guard clears it for the outer one too.
// OnStackSelectionChanged therefore tests it before making its own.
class SelectionChangeGuard {
  public:
    SelectionChangeGuard() { s_inSelectionChange = true; }
    ~SelectionChangeGuard() { s_inSelectionChange = false; }
    SelectionChangeGuard(const SelectionChangeGuard&) = delete;
    SelectionChangeGuard& operator=(const SelectionChangeGuard&) = delete;
};

// List updates are put off for as long as this lives. OnStackSelectionChanged looks at the pending
// flags only after the scope has closed.
class DeferredListUpdates {
  public:
    explicit DeferredListUpdates(ModifyTask& task) : m_task(task) { m_task.SetListUpdatesDeferred(TRUE); }
    ~DeferredListUpdates() { m_task.SetListUpdatesDeferred(FALSE); }
    DeferredListUpdates(const DeferredListUpdates&) = delete;
    DeferredListUpdates& operator=(const DeferredListUpdates&) = delete;

  private:
    ModifyTask& m_task;
};

// The task is found through the user data of the list's parent dialog, so null is a normal answer
// while the dialog holds no task.
ModifyTask* TaskOfList(HWND list)
{
    HWND dialog = list ? GetParent(list) : nullptr;
    return dialog ? reinterpret_cast<ModifyTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)) : nullptr;
}

// Finds the list's former procedure and its task, then lets the task decide. Without a task the
// list behaves as a plain list box.
LRESULT CALLBACK StackListWndProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(list, kPreviousProcProp));
    if (!previous)
        return DefWindowProcA(list, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The last message the list gets. Its own procedure and the property are put back in order
        // before the message goes on; previous is a local copy, so it can still be called.
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(list, kPreviousProcProp);
        return CallWindowProcA(previous, list, message, wParam, lParam);
    }
    ModifyTask* task = TaskOfList(list);
    if (!task)
        return CallWindowProcA(previous, list, message, wParam, lParam);
    // No exception may travel through the system's window procedure call, so a failed message is
    // reported and answered with 0.
    try {
        return task->OnStackListMessage(list, message, wParam, lParam, previous);
    } catch (...) {
        DebugPrint("Modify task: the stack list's message %u failed\n", message);
        return 0;
    }
}

// The row under a point of the list and its rectangle; -1 when the point is
// past the last row.
int RowAt(HWND list, POINT at, RECT& rect)
{
    // The list box answers with the nearest row, even for a point in the blank space below the
    // last one. With three short rows such a point gives row 2, and the rectangle test then turns
    // it into -1.
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
    const int row = LOWORD(hit);
    if (HIWORD(hit) || SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR ||
        !PtInRect(&rect, at))
        return -1;
    return row;
}

// LB_ERR would otherwise pass for a pointer of all set bits, so it becomes null here.
StackListItem* ItemOfRow(HWND list, int row)
{
    const LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<StackListItem*>(data);
}

} // namespace

void ModifyTask::SubclassStackList()
{
    HWND list = StackListWindow();
    // The property also marks a list that is already subclassed. A second pass would store the
    // task's own procedure as the previous one and make it call itself.
    if (!list || GetPropA(list, kPreviousProcProp))
        return;
    const LONG_PTR previous = GetWindowLongPtrA(list, GWLP_WNDPROC);
    // Stored before the procedure is swapped, because StackListWndProc needs it from its first
    // message on.
    SetPropA(list, kPreviousProcProp, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<StackListWndProc>));
}

// A return of 0 keeps the message from the list box; a break passes it on. The point is taken from
// lParam for every message but means something only for the mouse ones.
LRESULT ModifyTask::OnStackListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous)
{
    const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_MOUSEMOVE: {
        // Read before the call, which may disarm the press when a drag starts. The move that
        // started the drag must be kept from the list box as well.
        const BOOL armed = m_pressArmed;
        OnStackListMouseMove(list, at, wParam);
        if (armed)
            return 0;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (OnStackListPress(list, at, wParam))
            return 0;
        break;
    case WM_LBUTTONUP:
        // Finishes a deferred choice first, then the list box still gets the release and can end
        // its own tracking.
        OnStackListRelease(list, at, wParam);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        ShowStackContextMenu(list, at);
        return 0;
    case WM_RBUTTONUP:
        // The menu is up already: no second one from the context menu
        // message.
        return 0;
    case CC_EDIT_ENTER:
        OnStackNameEntered(list);
        return 0;
    case WM_TIMER:
        // Timers with other ids belong to the list box and go on to it.
        if (wParam != kTipTimer)
            break;
        if (SendMessageA(list, LB_GETCOUNT, 0, 0) > 0)
            ShowStackTip(list);
        return 0;
    default:
        break;
    }
    return CallWindowProcA(previous, list, message, wParam, lParam);
}

void ModifyTask::OnStackListMouseMove(HWND list, POINT at, WPARAM keys)
{
    // Windows also sends moves with an unchanged position. Ignoring those keeps a resting mouse
    // from closing its tip or restarting the wait.
    if (at.x != m_lastMouse.x || at.y != m_lastMouse.y) {
        DestroyStackTip();
        if (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))
            KillTimer(list, kTipTimer);
        else
            SetTimer(list, kTipTimer, kTipDelay, nullptr);
    }
    m_lastMouse = at;
    if (!m_pressArmed)
        return;
    const int dx = at.x - m_pressPoint.x;
    const int dy = at.y - m_pressPoint.y;
    // Compares squares to avoid a root. From the press point, a move of (8, 0) gives 64 and starts
    // the drag; (5, 6) gives 61 and does not.
    if (dx * dx + dy * dy < kDragDistanceSquared)
        return;
    // Both flags are cleared before the release sent below. That message comes back through
    // OnStackListRelease, which must find no deferred choice to carry out.
    m_pressArmed = 0;
    m_selectionDeferred = 0;
    // The list box tracks the press as well and reports its choice when it
    // lets go, or loses the focus to a page the drop opens: its tracking
    // ends here, and no choice of its counts while the drag runs, since
    // the drop moves the rows under it.
    SelectionChangeGuard guard;
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    DragModifier(list);
}

// TRUE means the press is used up here and the list box must not see it. FALSE lets the list box
// make its usual selection, perhaps with a drag armed.
BOOL ModifyTask::OnStackListPress(HWND list, POINT at, WPARAM keys)
{
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0)
        return TRUE;
    RECT rect = {};
    const int row = RowAt(list, at, rect);
    if (row < 0) {
        // Index -1 clears the selection of the whole list. The list box sends no notice for this,
        // so the toolbar is updated by hand and the current level stays.
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        UpdateStackToolbar(list);
        return TRUE;
    }
    StackListItem* item = ItemOfRow(list, row);
    auto* level = dynamic_cast<ModifierStackItem*>(item);
    // Other kinds of row have no boxes and cannot start a drag, so the list box handles them
    // alone.
    if (!level)
        return FALSE;
    const StackRowLayout layout = LayOutStackRow(*level, rect);
    // Both boxes are tested before the press is armed, so a click on one neither selects the row
    // nor begins a drag.
    if (PtInRect(&layout.openBox, at)) {
        SetStackItemOpen(*level, !level->IsOpen());
        return TRUE;
    }
    if (PtInRect(&layout.onOffBox, at)) {
        ToggleStackItemState(*level);
        return TRUE;
    }
    m_pressArmed = 1;
    m_pressPoint = at;
    // Greater than 0 also rules out LB_ERR, which is -1. A press without Shift or Control goes to
    // the list box at once.
    if (SendMessageA(list, LB_GETSEL, row, 0) > 0 && (keys & (MK_SHIFT | MK_CONTROL))) {
        // The whole selection may be dragged: the click's own choice waits
        // for the release.
        m_selectionDeferred = 1;
        return TRUE;
    }
    return FALSE;
}

void ModifyTask::OnStackListRelease(HWND list, POINT at, WPARAM keys)
{
    // Taken before the flags are cleared. A release after a drag finds m_pressArmed at 0 and
    // changes no selection.
    const bool deferred = m_pressArmed && m_selectionDeferred;
    m_pressArmed = 0;
    m_selectionDeferred = 0;
    if (!deferred)
        return;
    RECT rect = {};
    const int row = RowAt(list, at, rect);
    // Only a press on a selected row is deferred, so Control on release takes the row out.
    // Otherwise the row under the mouse becomes the sole selection, or none does if the mouse is
    // past the rows.
    if (keys & MK_CONTROL) {
        if (row >= 0)
            SendMessageA(list, LB_SETSEL, FALSE, row);
    } else {
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        if (row >= 0)
            SendMessageA(list, LB_SETSEL, TRUE, row);
    }
    // The list tells nothing of a selection it did not make itself.
    OnStackSelectionChanged(list);
}

// ---- the selection handler ----

void ModifyTask::OnStackSelectionChanged(HWND list)
{
    // Drops the changes that the handler's own work, or a running drag, makes in the list.
    if (s_inSelectionChange || !list)
        return;
    SelectionChangeGuard guard;
    UpdateStackToolbar(list);
    const std::vector<StackListItem*> selected = SelectedStackItems(list);
    // A selection of none or several rows only updates the toolbar; the current level follows a
    // single row.
    if (selected.size() != 1 || !selected[0])
        return;
    // Remembered before the action, because the range of modifiers to update runs from the old
    // level to the new one.
    const int previous = m_table.CurrentLevel();
    {
        DeferredListUpdates deferred(*this);
        RunStackSelectAction(*selected[0]);
    }
    // A list rebuild asked for during the action is done now that the updates are no longer
    // deferred.
    if (m_rebuildPending)
        BuildStackList();
    const int current = m_table.CurrentLevel();
    // The recorder writes nodes only; a stack object has no script form
    // yet, so nothing is recorded for it.
    if (!m_table.GetShowEndResult()) {
        // Going from level 2 to 4 covers 2 to 4. With just four levels shown the end is held to 3,
        // the last valid one.
        const int last = std::min(std::max(previous, current), m_table.ShownLevels() - 1);
        m_table.UpdateModifierEnables(std::min(previous, current), last, false);
    }
    RedrawViews();
    // The refill waits until the modifiers and views are up to date, and the toolbar is updated
    // after it against the rows then in the list.
    if (m_refillPending)
        RebuildStackList(TRUE, FALSE);
    UpdateStackToolbar(list);
}

void ModifyTask::RunStackSelectAction(StackListItem& item)
{
    // Each kind of row acts differently: a sub-object row sets its sub-object level, a RefObjItem
    // just its stack level, and a modifier row the level or, when already current, its sub-object
    // mode.
    const int level = item.LevelIndex();
    if (auto* sub = dynamic_cast<SubObjectStackItem*>(&item)) {
        if (level == m_table.CurrentLevel()) {
            // Row indexes start at 0 and sub-object levels at 1, with 0 for none. Row 1 therefore
            // means level 2, and choosing it while level 2 is active switches back to 0.
            TaskSetSubObjectLevel(m_subObjectLevel == sub->index + 1 ? 0 : sub->index + 1, FALSE);
            return;
        }
        TaskLockSubObjectLevel();
        const bool changed = m_table.SetCurrentStackLevel(level, true, true);
        // Unlocked before the result is tested, so the early return cannot leave the lock behind.
        TaskUnlockSubObjectLevel();
        if (!changed) {
            // The change was refused, so the list's selection no longer matches the current level.
            // The handler sees this flag and rebuilds the list.
            m_rebuildPending = 1;
            return;
        }
        ModifySetSubObjectLevel(sub->index + 1, TRUE, FALSE);
        RebuildStackList(TRUE, FALSE);
        return;
    }
    if (dynamic_cast<RefObjItem*>(&item)) {
        if (level != m_table.CurrentLevel())
            m_table.SetCurrentStackLevel(level, true, true);
        return;
    }
    auto* row = dynamic_cast<ModifierStackItem*>(&item);
    if (!row)
        return;
    if (level == m_table.CurrentLevel()) {
        // Choosing the current row again works as a switch: it leaves an active sub-object level,
        // or enters one if none is active.
        if (m_subObjectLevel > 0) {
            TaskSetSubObjectLevel(0, FALSE);
            return;
        }
        const int types = row->object ? row->object->NumSubObjTypes() : 0;
        const int remembered = ReadOrCreateSubObjectLevelChunk(row->object, true);
        // The remembered level counts only if the object still has it. With 3 types, 2 is taken
        // and 5 falls back to 1; with no types nothing happens.
        if (remembered >= 1 && remembered <= types)
            TaskSetSubObjectLevel(remembered, TRUE);
        else if (types > 0)
            TaskSetSubObjectLevel(1, TRUE);
        return;
    }
    if (!m_table.SetCurrentStackLevel(level, true, true)) {
        m_rebuildPending = 1;
        return;
    }
    // Read before it is overwritten, since the comparison below decides whether the row needs
    // painting again.
    const int stored = ReadOrCreateSubObjectLevelChunk(row->object, false);
    WriteSubObjectLevelChunk(row->object, false, m_subObjectLevel);
    if (stored != m_subObjectLevel) {
        HWND list = StackListWindow();
        RECT rect = {};
        const int listRow = list ? row->ListRow(list) : -1;
        // A row that is not in the list has nothing to repaint; only this row's rectangle is
        // marked.
        if (listRow >= 0 && SendMessageA(list, LB_GETITEMRECT, listRow, reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
            InvalidateRect(list, &rect, TRUE);
    }
}

// ---- the boxes of a row ----

void ModifyTask::ToggleStackItemState(StackObjectItem& item)
{
    // Only a modifier with an object has a state to switch, and a state outside the known range is
    // ignored.
    if (!item.IsModifier() || !item.object)
        return;
    const int state = item.GetStateIcon();
    if (state < kStackStateOn || state > kStackStateOffInViewport)
        return;
    // On becomes off. The other states in the range, off in viewport among them, become on, so a
    // second click does not bring a partial state back.
    SetModifierEntriesState({&item}, state == kStackStateOn ? kStackStateOff : kStackStateOn);
    RedrawViews();
    // The icons are assigned anew before the list is marked for painting, so that it paints the
    // new state.
    AssignStackListIcons();
    if (HWND list = StackListWindow())
        InvalidateRect(list, nullptr, TRUE);
}

void ModifyTask::SetStackItemOpen(StackObjectItem& item, bool open)
{
    auto* level = dynamic_cast<ModifierStackItem*>(&item);
    // A row of another kind, or one already in the wanted state, is left alone. ShowAllSubtrees
    // relies on this to call it for each item.
    if (!level || level->IsOpen() == open)
        return;
    HWND list = StackListWindow();
    bool wasSelected = false;
    if (list) {
        // Asked before any row is removed, because a deleted row takes its selection with it.
        wasSelected = SendMessageA(list, LB_GETSEL, level->ListRow(list), 0) > 0;
        for (auto& sub : level->subObjectRows)
            wasSelected = wasSelected || SendMessageA(list, LB_GETSEL, sub->ListRow(list), 0) > 0;
    }
    level->open = open ? 1 : 0;
    if (list) {
        const int row = level->ListRow(list);
        if (open) {
            // The sub-object rows go directly below their level in their own order: with the level
            // at row 4, three of them land at 5, 6 and 7.
            int at = row + 1;
            for (auto& sub : level->subObjectRows) {
                const LRESULT added =
                    SendMessageA(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(sub->name.data()));
                // The list holds a bare pointer; the item stays owned by subObjectRows and must
                // live as long as its row.
                if (added >= 0)
                    SendMessageA(list, LB_SETITEMDATA, added, reinterpret_cast<LPARAM>(sub.get()));
                ++at;
            }
        } else {
            for (auto& sub : level->subObjectRows) {
                // Looked up anew each time, since every deletion moves the rows below it up by
                // one.
                const int subRow = sub->ListRow(list);
                if (subRow >= 0)
                    SendMessageA(list, LB_DELETESTRING, subRow, 0);
            }
        }
    }
    // If the current level had a row selected, the selection is set again on the row OwnRowItem
    // gives. The list box does not report this, so no level changes.
    if (list && level->level == m_table.CurrentLevel() && wasSelected) {
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        const int row = OwnRowItem(*level)->ListRow(list);
        if (row >= 0)
            SendMessageA(list, LB_SETSEL, TRUE, row);
    }
    // The open state is written through the level's object even when there is no list window.
    WriteStackLevelOpenChunk(m_table.LevelObject(level->level), level->open);
    if (list)
        InvalidateRect(list, nullptr, TRUE);
}

void ModifyTask::ShowAllSubtrees(bool open)
{
    for (auto& item : m_listItems)
        SetStackItemOpen(*item, open);
}

// ---- the tooltip ----

void ModifyTask::DestroyStackTip()
{
    if (m_stackTip)
        DestroyWindow(m_stackTip);
    // Cleared so that a later call cannot destroy the same window twice.
    m_stackTip = nullptr;
}

void ModifyTask::ShowStackTip(HWND list)
{
    RECT rect = {};
    // A timer message carries no position, so the last mouse position seen is used.
    const int row = RowAt(list, m_lastMouse, rect);
    StackListItem* item = row >= 0 ? ItemOfRow(list, row) : nullptr;
    // Returning here leaves the timer running, so the row is looked at again after another 500
    // milliseconds. It is stopped below once a cut name is found.
    if (!item || !item->nameCut)
        return;
    KillTimer(list, kTipTimer);
    DestroyStackTip();
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT listRect = {};
    GetWindowRect(list, &listRect);
    // The list gets no moves once the mouse has left it, so m_lastMouse may be old. The real
    // cursor position decides whether the tip still belongs here.
    if (!PtInRect(&listRect, cursor))
        return;
    const char* name = item->name.data();
    auto font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC dc = GetDC(list);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {};
    // Measured in the font the tip will paint with; another font would make the window too small
    // or too large.
    GetTextExtentPoint32A(dc, name, static_cast<int>(std::strlen(name)), &extent);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    RECT client = {};
    GetClientRect(list, &client);
    POINT at = m_lastMouse;
    // Moves the tip left until it ends at the list's right edge. In a list 200 wide, a name of 150
    // at x 80 would reach 236, so it starts at 44 instead.
    if (at.x + extent.cx + kTipPadX > client.right)
        at.x = client.right - extent.cx - kTipPadX;
    // The tip normally sits one text height above the mouse: y 40 with a height of 13 gives 27. At
    // y 5 that would leave the list, so 13 is added first and the result is 5.
    if (at.y - extent.cy < client.top)
        at.y += extent.cy;
    at.y -= extent.cy;
    Interface* ip = GetCOREInterface();
    HWND main = ip && ip->GetMainWindow() ? ip->GetMainWindow() : GetAncestor(list, GA_ROOT);
    // The tip is a child of the main window, so the list does not clip it, and the point must be
    // converted to that window's coordinates.
    MapWindowPoints(list, main, &at, 1);
    m_stackTip =
        CreateWindowExA(0, kStackTipClass, name, WS_CHILD | WS_VISIBLE | WS_BORDER, at.x, at.y, extent.cx + kTipPadX,
                        extent.cy + kTipPadY, main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!m_stackTip)
        return;
    // The tip draws its title in the list's font.
    SetWindowLongPtrA(m_stackTip, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font));
    // Raised above its sibling windows without being activated, so the keyboard focus stays where
    // it was.
    SetWindowPos(m_stackTip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    InvalidateRect(m_stackTip, nullptr, TRUE);
}

// Paints the tip from its window text and the font kept in its user data; other messages get the
// default handling. The font is borrowed from the list and is not deleted here.
LRESULT CALLBACK StackTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(window, &paint);
    IColorManager* colours = GetColorManager();
    FillRect(dc, &paint.rcPaint, colours->GetBrush(ColorId(kTipBrushColor)));
    char title[kTipTitleLength] = {};
    GetWindowTextA(window, title, sizeof title);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours->GetColor(ColorId(kTipTextColor)));
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Until a font has been stored, the stock font is used. The earlier one is selected back
    // before EndPaint.
    HGDIOBJ previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    // The offset lies within kTipPadX and kTipPadY, so the text keeps clear of the border on the
    // left and top.
    TextOutA(dc, 2, 1, title, static_cast<int>(std::strlen(title)));
    SelectObject(dc, previous);
    EndPaint(window, &paint);
    return 0;
}
