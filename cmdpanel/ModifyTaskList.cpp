// The Modify task's stack list: its rows made from the stack table, the
// refill from the existing rows, the rows' icons and heights, and the rows
// of the current level selected again after each.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackListItems.h>

#include <baskel/DebugPrint.h>
#include <orvane/Animatable.h>
#include <orvane/BaseObject.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/IconLoad.h>

#include <algorithm>

using namespace modify_ids;

namespace {

// One list build at a time, over every task.
bool s_buildingStackList = false;

// Row heights.
constexpr int kRefObjRowHeight = 8;
constexpr int kStackRowHeight = 16;

// Whether a listed object's sub-object rows are shown: one byte of app
// data, saved with the scene.
const Class_ID kStackLevelOpenChunk(0x48a057d2, 0x44f70d8a);

// The object's open byte; the chunk is made with 0 the first time.
BYTE ReadOrCreateOpenChunk(Animatable* object)
{
    // Reading makes the chunk because WriteStackLevelOpenChunk changes only one that exists;
    // without it an opened item could not be remembered. A null object, or a chunk without bytes,
    // reads as closed.
    if (!object)
        return 0;
    AppDataChunk* chunk = object->GetAppDataChunk(kStackLevelOpenChunk, kAppDataSuperClass, kAppDataSubId);
    if (!chunk) {
        const BYTE closed = 0;
        object->AddAppDataChunk(kStackLevelOpenChunk, kAppDataSuperClass, kAppDataSubId, sizeof closed, &closed);
        return closed;
    }
    return chunk->data.empty() ? 0 : chunk->data[0];
}

// Ends a build's running flag and its notification however it leaves.
class StackListBuildGuard {
  public:
    StackListBuildGuard() { s_buildingStackList = true; }
    ~StackListBuildGuard()
    {
        // The flag falls before the notification goes out, so a receiver that asks for a list
        // build is not turned away.
        s_buildingStackList = false;
        BroadcastNotification(NOTIFY_POST_EDIT_OBJ_CHANGE);
    }
    StackListBuildGuard(const StackListBuildGuard&) = delete;
    StackListBuildGuard& operator=(const StackListBuildGuard&) = delete;
};

void AddStackRow(HWND list, StackListItem* item)
{
    // A failed add returns a negative number and gets no item data. The row holds a bare pointer:
    // the item stays owned by m_listItems or, for a sub-object row, by its parent item.
    const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->name.data()));
    if (row >= 0)
        SendMessageA(list, LB_SETITEMDATA, row, reinterpret_cast<LPARAM>(item));
}

// The item and, when it is open, its sub-object rows after it.
void AddItemRows(HWND list, StackObjectItem* item)
{
    AddStackRow(list, item);
    if (!item->IsOpen())
        return;
    for (auto& row : item->subObjectRows)
        AddStackRow(list, row.get());
}

} // namespace

void WriteStackLevelOpenChunk(Animatable* object, BYTE open)
{
    AppDataChunk* chunk =
        object ? object->GetAppDataChunk(kStackLevelOpenChunk, kAppDataSuperClass, kAppDataSubId) : nullptr;
    if (!chunk)
        return;
    // A file may hold the chunk without its byte: it gets one, or the level
    // could never be kept open.
    if (chunk->data.empty())
        chunk->data.resize(1);
    chunk->data[0] = open;
}

HWND ModifyTask::StackListWindow()
{
    return m_stackRollup ? GetDlgItem(m_stackRollup, kStackList) : nullptr;
}

void ModifyTask::DestroyStackListItems()
{
    // The rows go first, because they hold bare pointers to the items destroyed below.
    if (HWND list = StackListWindow())
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
    while (!m_listItems.empty())
        m_listItems.pop_back();
}

// Makes all items anew from the table, so item pointers taken earlier are dead afterwards. A
// deferred request is remembered in m_rebuildPending, while one made during a running build is
// dropped.
void ModifyTask::BuildStackList()
{
    if (m_listUpdatesDeferred) {
        m_rebuildPending = 1;
        return;
    }
    if (s_buildingStackList)
        return;
    m_rebuildPending = 0;
    BroadcastNotification(NOTIFY_PRE_EDIT_OBJ_CHANGE);
    StackListBuildGuard running;
    RedrawViews();
    DestroyStackListItems();
    HWND list = StackListWindow();
    for (int level = 1; level < m_table.ShownLevels() && level < m_table.NumLevels(); ++level)
        AddLevelItem(list, level);
    AssignStackListIcons();
    // This clears the selection and picks the current level's row; SelectCurrentRows then adds the
    // rows of other levels with the same object.
    SelectOwnRowOfCurrentLevel(list);
    if (list)
        UpdateWindow(list);
    SelectCurrentRows(list);
    m_refillPending = 0;
    UpdateStackToolbar(list);
}

// Derived object levels get no item, so positions in m_listItems are not level numbers: a modifier
// at level 1, a derived object at 2 and an object at 3 give items 0 and 1, with levels 1 and 3.
// Items are made even when there is no list window.
void ModifyTask::AddLevelItem(HWND list, int level)
{
    BaseObject* object = m_table.LevelObject(level);
    if (m_table.IsRefObjLevel(level)) {
        m_listItems.push_back(std::make_unique<RefObjItem>(this, object, level));
        if (list)
            AddStackRow(list, m_listItems.back().get());
        return;
    }
    if (m_table.IsDerivedObjectLevel(level) || m_table.IsSpaceWarpDerivedLevel(level))
        return;
    auto item = std::make_unique<ModifierStackItem>(this, m_table.LevelDisplayName(level).data(), object, level);
    item->open = ReadOrCreateOpenChunk(object);
    item->stateIcon = m_table.IsModifierLevel(level) ? StackStateIconOf(object) : kStackStateOn;
    item->levelValue = m_table.LevelValue(level);
    m_table.Level(level)->value = item->levelValue;
    item->levelFlag = m_table.LevelFlag(level) ? 1 : 0;
    // Called whether or not the item is open, and before AddItemRows, which lists the sub-object
    // rows of an open item only.
    item->MakeSubObjectRows();
    if (list)
        AddItemRows(list, item.get());
    // Moving the unique_ptr does not move the item, so the pointer already stored in the window's
    // row stays good.
    m_listItems.push_back(std::move(item));
}

// Refills the window from the existing items with fresh values, flags and state icons; unlike
// BuildStackList it makes no new level items and sends no notification itself. With names set, the
// names and sub-object rows are renewed too.
void ModifyTask::RebuildStackList(BOOL keepSelection, BOOL names)
{
    if (m_listUpdatesDeferred) {
        m_refillPending = 1;
        return;
    }
    RedrawViews();
    HWND list = StackListWindow();
    std::vector<StackListItem*> gathered;
    // Gathered before the reset, which empties the list and its selection with it.
    if (keepSelection)
        gathered = SelectedStackItems(list);
    if (list)
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (auto& item : m_listItems) {
        const int level = item->level;
        item->SetLevelValue(m_table.LevelValue(level));
        if (ModStackLevel* stackLevel = m_table.Level(level))
            stackLevel->value = item->GetLevelValue();
        item->SetLevelFlag(m_table.LevelFlag(level));
        if (item->IsModifier())
            item->SetStateIcon(StackStateIconOf(item->object));
        if (names && level < m_table.NumLevels()) {
            // Other items keep their names: MeasureStackItem knows the low row by its exact text.
            if (dynamic_cast<ModifierStackItem*>(item.get()))
                item->name = m_table.LevelDisplayName(level);
            item->MakeSubObjectRows();
        }
        if (list)
            AddItemRows(list, item.get());
    }
    AssignStackListIcons();
    if (list) {
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
    }
    if (keepSelection)
        SelectGatheredRows(list, gathered);
    else
        SelectCurrentRows(list);
    m_refillPending = 0;
}

// ---- icons ----

void ModifyTask::AssignStackListIcons()
{
    if (m_showAllIcons) {
        for (auto it = m_listItems.rbegin(); it != m_listItems.rend(); ++it) {
            StackObjectItem& item = **it;
            KivBmpFileIcon* icon = nullptr;
            if (item.object)
                icon = new KivBmpFileIcon(item.object->SuperClassID(), item.object->ClassID());
            item.OwnClassIcon(icon);
            item.icon = StackRowIcon{icon, -1};
            for (auto& row : item.subObjectRows)
                row->icon = StackRowIcon{nullptr, SubObjectTypeImage(item.object, row->index)};
        }
        return;
    }
    // The walk runs from the bottom row up, and carried is the image passed on to the rows above.
    // If the lowest item sets image 4, an unflagged item above it shows 4 as well; a flagged one
    // with value 0 shows nothing and ends the run. A row that is off shows nothing but leaves
    // carried alone, so the row above it still gets 4.
    StackRowIcon carried;
    for (auto it = m_listItems.rbegin(); it != m_listItems.rend(); ++it) {
        StackObjectItem& item = **it;
        const int state = item.GetStateIcon();
        if (state == kStackStateOff || state == kStackStateOffInRenderer) {
            item.icon = StackRowIcon{};
            for (auto& row : item.subObjectRows)
                row->icon = StackRowIcon{};
            continue;
        }
        if (!item.GetLevelFlag()) {
            item.icon = carried;
            for (auto& row : item.subObjectRows)
                row->icon = carried;
            continue;
        }
        if (item.GetLevelValue() <= 0) {
            carried = StackRowIcon{};
            item.icon = carried;
            for (auto& row : item.subObjectRows)
                row->icon = StackRowIcon{};
            continue;
        }
        // Without a current sub-object type carried stays as it was, and the row shows the image
        // that came from below.
        if (const int image = CurrentSubObjectImage(item.object); image >= 0)
            carried = StackRowIcon{nullptr, image};
        item.icon = carried;
        for (auto& row : item.subObjectRows)
            row->icon = StackRowIcon{};
        const int active = ActiveSubObjectLevelOf(item);
        // Levels count from 1 and rows from 0, so level 2 marks subObjectRows[1]; level 0, or one
        // past the rows, marks none.
        if (active >= 1 && active <= static_cast<int>(item.subObjectRows.size()))
            item.subObjectRows[active - 1]->icon = carried;
    }
}

int ModifyTask::CurrentSubObjectImage(BaseObject* object)
{
    if (!object)
        return -1;
    // Index -1 asks for the current type. Its real index is then found by comparing pointers,
    // because SubObjectTypeImage needs the index.
    SubObjType* current = object->GetSubObjType(-1);
    if (!current)
        return -1;
    const int count = object->NumSubObjTypes();
    for (int i = 0; i < count; ++i)
        if (object->GetSubObjType(i) == current)
            return SubObjectTypeImage(object, i);
    return -1;
}

// The current level's object is at the task's level; any other at the
// level last activated on it.
int ModifyTask::ActiveSubObjectLevelOf(const StackObjectItem& item)
{
    if (item.level == m_table.CurrentLevel())
        return m_subObjectLevel;
    return ReadSubObjectLevelChunk(item.object, false);
}

// ---- rows ----

int ModifyTask::MeasureStackItem(MEASUREITEMSTRUCT* measure)
{
    if (!measure)
        return FALSE;
    measure->itemHeight = kStackRowHeight;
    HWND list = StackListWindow();
    if (list && static_cast<int>(measure->itemID) >= 0) {
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, measure->itemID, 0);
        char text[sizeof kRefObjRowName] = {};
        // The text is fetched only when its length fits the buffer exactly, so a long name cannot
        // overrun it. The text has to identify the row, since AddStackRow attaches the item only
        // after LB_ADDSTRING returns.
        if (length == static_cast<LRESULT>(sizeof kRefObjRowName - 1)) {
            SendMessageA(list, LB_GETTEXT, measure->itemID, reinterpret_cast<LPARAM>(text));
            if (lstrcmpA(text, kRefObjRowName) == 0)
                measure->itemHeight = kRefObjRowHeight;
        }
    }
    return TRUE;
}

void DrawItemUnderline(HDC dc, const RECT& rect, int width, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    LineTo(dc, rect.right, rect.bottom - 1);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The items come in list order, top row first; DropOnStackList depends on that when it deletes
// from the last position back. No window gives an empty vector.
std::vector<StackListItem*> ModifyTask::SelectedStackItems(HWND list)
{
    std::vector<StackListItem*> items;
    if (!list)
        return items;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (SendMessageA(list, LB_GETSEL, row, 0) > 0)
            items.push_back(reinterpret_cast<StackListItem*>(SendMessageA(list, LB_GETITEMDATA, row, 0)));
    return items;
}

void ModifyTask::SelectGatheredRows(HWND list, const std::vector<StackListItem*>& items)
{
    if (!list)
        return;
    for (StackListItem* item : items) {
        // A negative row must not reach LB_SETSEL, where -1 stands for every row. Rows are added
        // to the selection and none are cleared.
        const int row = item ? item->ListRow(list) : -1;
        if (row >= 0)
            SendMessageA(list, LB_SETSEL, TRUE, row);
    }
}

StackListItem* ModifyTask::OwnRowItem(StackObjectItem& item)
{
    auto* modifierItem = dynamic_cast<ModifierStackItem*>(&item);
    // A closed item has no sub-object rows in the window, so its own row stands for it.
    if (!modifierItem || !modifierItem->IsOpen() || m_subObjectLevel <= 0 || item.subObjectRows.empty())
        return &item;
    // A level beyond the rows is held to the last one: level 5 with 3 rows gives index 2.
    const int index = std::min(m_subObjectLevel, static_cast<int>(item.subObjectRows.size())) - 1;
    return item.subObjectRows[index].get();
}

void ModifyTask::SelectOwnRowOfCurrentLevel(HWND list)
{
    if (!list)
        return;
    for (auto& item : m_listItems) {
        if (item->level != m_table.CurrentLevel())
            continue;
        // Index -1 clears the whole selection. That happens only after the current level's item is
        // found, so without a match the old selection stays.
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        const int row = OwnRowItem(*item)->ListRow(list);
        if (row >= 0)
            SendMessageA(list, LB_SETSEL, TRUE, row);
        return;
    }
}

void ModifyTask::SelectCurrentRows(HWND list)
{
    BaseObject* current = m_table.LevelObject(m_table.CurrentLevel());
    std::vector<StackListItem*> rows;
    // One object can stand at several levels, and comparing objects selects its row at each. The
    // test for a null current keeps items without an object from matching.
    for (auto& item : m_listItems)
        if (current && item->object == current)
            rows.push_back(OwnRowItem(*item));
    SelectGatheredRows(list, rows);
}

void ModifyTask::UpdateStackToolbar(HWND list)
{
    if (!m_removeButton)
        return;
    const std::vector<StackListItem*> selected = SelectedStackItems(list);
    // One selected row of an object level is enough to disable the button, as is an empty
    // selection or a missing list. Sub-object rows are not counted as object levels.
    bool baseObject = false;
    for (StackListItem* item : selected)
        if (item && !item->IsSubObjectRow() && m_table.IsObjectLevel(item->LevelIndex()))
            baseObject = true;
    m_removeButton->Enable(!selected.empty() && !baseObject);
}
