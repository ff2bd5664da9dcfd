// The rollup area of a task: one rollup control per column, offered as one
// rollup window.  A global page index counts the pages of every column
// before the page's own; operations on one page go to the column that
// holds it with the index within that column.
#include <cmdpanel/RollupContainer.h>

#include <cmdpanel/CmdPanelScript.h>
#include <cmdpanel/CommandPanelTask.h>
#include <cmdpanel/intern/RollupFrameLinks.h>

#include <lexari/ResourceManager.h>
#include <orvane/BaseObject.h>
#include <orvane/controls/ControlIds.h>

#include <algorithm>

namespace {

const int kIdsResetRollupOrder = 63313;
// The size counts the terminating null, so at most 255 characters of a title are read.
const int kMaxTitle = 256;
// Superclasses of the two kinds of modifier.
const SClass_ID kModifierSuperClass = 0x810;
const SClass_ID kWorldSpaceModifierSuperClass = 0x820;
// Pages of the Create task before this one (its category and type pages)
// never move.
const int kCreateFixedPages = 2;
const int kFirstCategory = 1;
// Renumbering from 3 leaves categories 1 and 2 unused, so every renumbered page sorts after pages
// that carry them.
const int kFirstCategoryBelowObject = 3;

// Shared by every container: a forced layout of one makes the next layout
// of whichever container runs first re-sort its pages.
bool s_resortRequested = false;

// The right-click entry that puts the page order back. It only forwards to the container, which
// owns it and hands it to every column, so it must outlive the column windows.
class ResetOrderItem final : public IRollupRCMenuItem {
  public:
    explicit ResetOrderItem(RollupContainer* container) : m_container(container) {}
    const char* RRCMMenuText() override { return getResMgr()->getString(kIdsResetRollupOrder); }
    void RRCMExecute() override { m_container->ResetRollupOrder(); }
    bool RRCMShowChecked() override { return false; }
    bool RRCMHasSeparator() override { return false; }
    bool RRCMIsEnabled() override { return true; }

  private:
    RollupContainer* m_container;
};

} // namespace

RollupContainer::RollupContainer(PanelTaskInterface* owner, HWND parent, HINSTANCE instance)
    : m_owner(owner), m_parent(parent), m_instance(instance)
{
    // The reset item is the one menu item the container owns. Items registered from outside are
    // kept as plain pointers and not deleted here.
    m_resetItem = new ResetOrderItem(this);
    RegisterRollupMenuItem(m_resetItem);
    CreateColumn();
    LoadRollupThreshold();
}

RollupContainer::~RollupContainer()
{
    for (HWND window : m_columnWindows) {
        // Windows destroys child windows together with their parent, so a column window may
        // already be gone by now.
        if (IsWindow(window))
            DestroyWindow(window);
    }
    // Deleted after the windows, because the columns were given this pointer. The cast makes the
    // delete run on the concrete type, whatever destructor the interface has.
    delete static_cast<ResetOrderItem*>(m_resetItem);
}

// Adds one column at the end, or leaves everything as it was if the control can't be made. Callers
// learn of a failure only from an unchanged column count.
void RollupContainer::CreateColumn()
{
    // Created with no size; the column gets its rectangle from a later MoveColumns.
    HWND window = CreateWindowExA(0, ROLLUPWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_parent, nullptr,
                                  m_instance, nullptr);
    IRollupWindow* column = GetIRollup(window);
    if (!column) {
        if (window)
            DestroyWindow(window);
        return;
    }
    column->RegisterRollupCallback(this);
    // Items registered before this column existed are passed on here, so that every column offers
    // the same menu.
    for (IRollupRCMenuItem* item : m_menuItems)
        column->RegisterRCMenuItem(item);
    // The two vectors run in parallel: index i names the same column in both, so they must grow
    // and shrink together.
    m_columns.push_back(column);
    m_columnWindows.push_back(window);
}

// The pages of the last column go, in order, to the end of the one before.
void RollupContainer::RemoveColumn(int column)
{
    // Only the last column can go, which keeps the indices of the others, and column 0 is refused.
    if (column < 1 || column != GetColumnCount() - 1)
        return;
    IRollupWindow* removed = m_columns[column];
    // Taking page 0 each time and adding it at the end keeps the order. A refused move ends the
    // loop, since page 0 would still be there and the loop would not finish.
    while (removed->GetNumPanels() > 0)
        if (!m_columns[column - 1]->MoveRollupPanelFrom(removed, removed->GetPanelDlg(0), FALSE))
            break;
    // The handle is copied out before the vectors shrink, because the window is destroyed last,
    // after its interface has been released.
    HWND window = m_columnWindows[column];
    m_columns.pop_back();
    m_columnWindows.pop_back();
    ReleaseIRollup(removed);
    DestroyWindow(window);
}

void RollupContainer::SetColumnCount(int count)
{
    // A container always keeps one column.
    count = std::max(count, 1);
    // CreateColumn reports no error, so an unchanged count is taken as failure; without that test
    // the loop would run forever.
    while (GetColumnCount() < count) {
        int before = GetColumnCount();
        CreateColumn();
        if (GetColumnCount() == before)
            return;
    }
    while (GetColumnCount() > count)
        RemoveColumn(GetColumnCount() - 1);
}

// While the panel is docked at the left the columns are laid out mirrored,
// so that column 0 (which holds the first pages) stays next to the
// viewports.
int RollupContainer::MoveColumns(int x, int y, int width, int height, int column, BOOL repaint)
{
    int count = GetColumnCount();
    if (count == 0)
        return 1;
    // Mirroring changes only where a column stands, not its index. With three columns, column 0
    // takes slot 2 and column 2 takes slot 0, while page numbering stays the same.
    bool mirrored = GetRollupFrameLinks().IsDockedLeft(m_parent);
    // For a single column the rectangle is used as given, and the number is a position on screen:
    // while mirrored with three columns, 0 addresses the window of column 2. A number past the
    // last column is ignored.
    if (column >= 0) {
        if (column < count)
            MoveWindow(m_columnWindows[mirrored ? count - 1 - column : column], x, y, width, height, repaint);
        return 1;
    }
    int columnWidth = width / count;
    // Columns start one pixel less than the frame's column width apart. With a column width of 200
    // and x at 0 they start at 0, 199 and 398. The step comes from the frame, the window width
    // from the `width` passed in.
    int step = GetRollupFrameLinks().ColumnWidth(m_parent) - 1;
    RECT client = {};
    GetClientRect(m_parent, &client);
    for (int i = 0; i < count; ++i) {
        int slot = mirrored ? count - 1 - i : i;
        // Only column 0 keeps the caller's y and height. The other columns run from the top of the
        // parent's client area to its bottom.
        if (i == 0)
            MoveWindow(m_columnWindows[i], x + slot * step, y, columnWidth, height, repaint);
        else
            MoveWindow(m_columnWindows[i], x + slot * step, 0, columnWidth, client.bottom, repaint);
    }
    return 1;
}

namespace {

// The rectangle of a child window in its parent's client coordinates.
RECT ChildRect(HWND window)
{
    RECT rc = {};
    GetWindowRect(window, &rc);
    // GetWindowRect answers in screen coordinates, but MoveWindow expects a child's position in
    // its parent's client area. The rectangle is mapped as two points, its top left and bottom
    // right corners.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

// Shifts one column, or every column for -1, by dy pixels and keeps the size.
void RollupContainer::OffsetColumns(float dy, int column, BOOL repaint)
{
    // The cast cuts toward zero: 2.9 moves by 2 and -0.5 does not move at all, so fractions are
    // lost on each call rather than added up.
    int offset = static_cast<int>(dy);
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (column != -1 && column != i)
            continue;
        RECT rc = ChildRect(m_columnWindows[i]);
        MoveWindow(m_columnWindows[i], rc.left, rc.top + offset, rc.right - rc.left, rc.bottom - rc.top, repaint);
    }
}

// Changes the height by dh, cut to whole pixels as in OffsetColumns; the top edge stays and a
// negative value shrinks the column.
void RollupContainer::GrowColumns(float dh, int column, BOOL repaint)
{
    int growth = static_cast<int>(dh);
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (column != -1 && column != i)
            continue;
        RECT rc = ChildRect(m_columnWindows[i]);
        MoveWindow(m_columnWindows[i], rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top + growth, repaint);
    }
}

// The rectangle is read in each column's own client coordinates, so with -1 the same area is
// redrawn in every column. A null rectangle means the whole client area.
void RollupContainer::InvalidateColumns(const RECT* rect, int column, BOOL erase)
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (column == -1 || column == i)
            InvalidateRect(m_columnWindows[i], rect, erase);
    }
}

HWND RollupContainer::GetColumnWindow(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columnWindows[column] : nullptr;
}

IRollupWindow* RollupContainer::GetColumn(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[column] : nullptr;
}

// Adds up the pages of the columns before this one. With 3, 2 and 4 pages, column 2 starts at 5. A
// column past the last gives the total page count.
int RollupContainer::FirstPageIndex(int column)
{
    int first = 0;
    for (int i = 0; i < column && i < GetColumnCount(); ++i)
        first += m_columns[i]->GetNumPanels();
    return first;
}

// Turns a global index into a column and local index by taking off each column's page count in
// turn. With 3, 2 and 4 pages, index 4 leaves 1 after column 0 and is page 1 of column 1; index 9
// is past the end. Empty columns are passed over. On false the outputs are left untouched.
bool RollupContainer::FindPage(int index, int& column, int& local)
{
    if (index < 0)
        return false;
    int remaining = index;
    for (int i = 0; i < GetColumnCount(); ++i) {
        int count = m_columns[i]->GetNumPanels();
        if (remaining < count) {
            column = i;
            local = remaining;
            return true;
        }
        remaining -= count;
    }
    return false;
}

IRollupPanel* RollupContainer::PanelAt(int index)
{
    int column = 0;
    int local = 0;
    if (!FindPage(index, column, local))
        return nullptr;
    // A column looks up its panels by dialog window, so the local index is first turned into one.
    return m_columns[column]->GetPanel(m_columns[column]->GetPanelDlg(local));
}

// Answers -1 for a null window or one that no column holds.
int RollupContainer::ColumnHolding(HWND hDlg)
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (hDlg && m_columns[i]->GetPanelIndex(hDlg) != ROLLUP_NO_PAGE)
            return i;
    }
    return -1;
}

void RollupContainer::MovePage(IRollupWindow* from, HWND dlg, int toColumn, bool top)
{
    // A move into the column the page already stands in does nothing. To reorder pages within one
    // column, they must first leave it, as ResortPages does.
    if (from != m_columns[toColumn])
        m_columns[toColumn]->MoveRollupPanelFrom(from, dlg, top ? TRUE : FALSE);
}

void RollupContainer::RegisterRollupMenuItem(IRollupRCMenuItem* item)
{
    // A second registration is ignored, so an item appears once per column. Present columns get
    // the item here, later ones in CreateColumn.
    if (!item || std::find(m_menuItems.begin(), m_menuItems.end(), item) != m_menuItems.end())
        return;
    m_menuItems.push_back(item);
    for (IRollupWindow* column : m_columns)
        column->RegisterRCMenuItem(item);
}

// ---- layout ----

void RollupContainer::Layout(bool resort)
{
    // The request is noted before the suspension test. A re-sort asked for while suspended is
    // therefore kept and done by a later Layout, even one called with false.
    if (resort)
        s_resortRequested = true;
    if (m_layoutSuspended)
        return;
    if (s_resortRequested) {
        ResortPages();
        s_resortRequested = false;
    }
    int threshold = GetRollupThreshold();
    // With a threshold of zero or less no page is moved for its height, so after a re-sort of
    // several columns all pages stay in column 0.
    if (threshold > 0) {
        PullBackPages(threshold);
        PushOnPages(threshold);
    }
    for (IRollupWindow* column : m_columns)
        column->UpdateLayout();
}

// Pages of later columns come back while they fit into an earlier one,
// allowing it to run `threshold` pixels past its visible height.
void RollupContainer::PullBackPages(int threshold)
{
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        // The index can simply go up after a move: the first page of column c + 1 becomes the last
        // page of column c and keeps its global index, so j + 1 is the next candidate.
        for (int j = FirstPageIndex(c + 1); j < GetNumPanels(); ++j) {
            int height = GetPanelHeight(j);
            // With a threshold of 600 and a column at 450, a page of 120 fits (570), but one of
            // 150 reaches 600 and stops the pass. Stopping at the first page that doesn't fit,
            // rather than trying smaller ones behind it, keeps the page order.
            if (height + m_columns[c]->GetScrollHeight() >= threshold)
                break;
            int column = 0;
            int local = 0;
            FindPage(j, column, local);
            MovePage(m_columns[column], m_columns[column]->GetPanelDlg(local), c, false);
        }
    }
}

// A column that runs more than `threshold` past its height hands its last
// pages on, keeping at least one.
void RollupContainer::PushOnPages(int threshold)
{
    // Columns are handled from first to last, so what one hands on is counted when the next is
    // tested. The last column has none after it and keeps whatever reaches it.
    for (int e = 0; e + 1 < GetColumnCount(); ++e) {
        IRollupWindow* column = m_columns[e];
        // The last page goes to the top of the next column, which leaves the global order as it
        // was. A single page taller than the threshold stays where it is.
        while (column->GetScrollHeight() > threshold && column->GetNumPanels() >= 2)
            MovePage(column, column->GetPanelDlg(column->GetNumPanels() - 1), e + 1, true);
    }
}

// Gathers every page in column 0 in category order (stable); the push pass
// then spreads them over the columns.
void RollupContainer::ResortPages()
{
    if (GetColumnCount() == 0)
        return;
    // With one column there is nothing to gather, so it is left to the column's own layout, and
    // the categories are recorded all the same.
    if (GetColumnCount() == 1) {
        m_columns[0]->UpdateLayout();
        StoreRollupOrder();
        return;
    }
    // The panels are collected before anything moves, because the moves below change what a global
    // index refers to.
    std::vector<IRollupPanel*> panels;
    for (int i = 0; i < GetNumPanels(); ++i) {
        if (IRollupPanel* panel = PanelAt(i))
            panels.push_back(panel);
    }
    // Stability keeps pages of equal category in their present order: categories 3, 1, 3 become 1
    // and then the two 3s as they stood.
    std::stable_sort(panels.begin(), panels.end(),
                     [](IRollupPanel* a, IRollupPanel* b) { return a->GetCategory() < b->GetCategory(); });
    // Column 0 is emptied first, since MovePage can't reorder pages within one column. Going from
    // the last page to the first and inserting at the top keeps their order: A, B, C arrive in
    // column 1 as A, B, C.
    IRollupWindow* first = m_columns[0];
    for (int i = first->GetNumPanels() - 1; i >= 0; --i)
        MovePage(first, first->GetPanelDlg(i), 1, true);
    // Each page is added at the end of column 0, so the sorted list becomes the page order. The
    // column is looked up anew for each page, as it can be any of them.
    for (IRollupPanel* panel : panels) {
        int column = ColumnHolding(panel->GetHWnd());
        if (column >= 0)
            MovePage(m_columns[column], panel->GetHWnd(), 0, false);
    }
    StoreRollupOrder();
}

// Records each page's category under the shown class and the page's title. CategoryForNewPage asks
// with the same keys when a page is added, which is how an order outlasts a rebuild of the pages.
// Nothing is recorded while the owner shows no class.
void RollupContainer::StoreRollupOrder()
{
    DWORD superClassId = 0;
    Class_ID classId;
    if (!GetEditObjClassID(superClassId, classId))
        return;
    IRollupOrderStore* store = GetRollupOrderStore();
    for (int i = 0; i < GetNumPanels(); ++i) {
        IRollupPanel* panel = PanelAt(i);
        if (!panel)
            continue;
        char title[kMaxTitle] = {};
        GetWindowTextA(panel->GetTitleWnd(), title, sizeof title);
        store->Remember(superClassId, classId, title, panel->GetCategory());
    }
}

// ---- the order a user drags pages into ----

BOOL RollupContainer::HandleRollupDrop(IRollupPanel* src, IRollupPanel* target, bool before)
{
    if (!src || !target)
        return TRUE;
    // Both positions are global, so a page can be dropped into a different column from the one it
    // came from.
    int targetIndex = GetPanelIndex(target->GetHWnd());
    int from = GetPanelIndex(src->GetHWnd());
    if (targetIndex == ROLLUP_NO_PAGE || from == ROLLUP_NO_PAGE)
        return TRUE;
    // `to` is the slot in front of which the page goes, counted with the page still in its old
    // place. Dropping page 0 after page 2 gives 3; dropping after the last page gives the page
    // count.
    int to = targetIndex + (before ? 0 : 1);
    if (to == from)
        return TRUE;

    RollupFrameLinks& frame = GetRollupFrameLinks();
    int firstIndex = 0;
    int category = kFirstCategory;
    if (frame.IsCreateTask(m_owner)) {
        // A drop that starts or ends among the fixed pages counts as handled but changes nothing.
        if (to < kCreateFixedPages || from < kCreateFixedPages)
            return TRUE;
        firstIndex = kCreateFixedPages;
        category = kFirstCategoryBelowObject;
    } else if (frame.IsModifyTask(m_owner)) {
        // A modifier's pages are all its own; an object's follow the
        // object's two fixed pages.
        if (BaseObject* edited = m_owner->TaskGetEditedObject()) {
            const SClass_ID superClassId = edited->SuperClassID();
            const bool modifier = superClassId == kModifierSuperClass || superClassId == kWorldSpaceModifierSuperClass;
            category = modifier ? kFirstCategory : kFirstCategoryBelowObject;
        }
    }

    int count = GetNumPanels();
    std::vector<IRollupPanel*> panels;
    for (int i = 0; i < count; ++i)
        panels.push_back(PanelAt(i));
    // Hands out rising categories in the wanted order: the dragged page gets its number on
    // reaching `to` and is passed over at its old place. With pages A, B, C, D, A dropped after C
    // and categories from 1, B gets 1, C 2, A 3 and D 4.
    for (int i = firstIndex; i < count; ++i) {
        if (i == to)
            src->SetCategory(category++);
        if (i != from && panels[i])
            panels[i]->SetCategory(category++);
    }
    // A drop behind the last page has no index in the loop, so the page gets the next free
    // category here.
    if (to == count)
        src->SetCategory(category);
    // Changing categories moves nothing by itself; the re-sort puts the pages in place and records
    // the new categories in the store.
    Layout(true);
    // Saved after the layout, because it is the re-sort that writes the categories into the store.
    GetRollupOrderStore()->Save();
    return TRUE;
}

void RollupContainer::ResetRollupOrder()
{
    IRollupOrderStore* store = GetRollupOrderStore();
    DWORD superClassId = 0;
    Class_ID classId;
    // The kept order must be forgotten before the refresh, as pages added during a rebuild ask the
    // store for their category and would get the old one back.
    if (GetEditObjClassID(superClassId, classId))
        store->Forget(superClassId, classId);
    if (m_owner)
        m_owner->TaskRefresh();
    // Saving last includes whatever the refresh has recorded. It also happens when no class is
    // shown and nothing was forgotten.
    store->Save();
}

// ---- adding and replacing pages ----

int RollupContainer::CategoryForNewPage(const char* title, int category)
{
    DWORD superClassId = 0;
    Class_ID classId;
    if (!GetEditObjClassID(superClassId, classId))
        return category;
    return GetRollupOrderStore()->GetCategory(superClassId, classId, title ? title : "", category);
}

int RollupContainer::PlaceNewPage(IRollupWindow* column, int local)
{
    if (local == ROLLUP_NO_PAGE)
        return ROLLUP_NO_PAGE;
    // The dialog window is noted because the layout can move the page to another column; its
    // global index is then found again by that window.
    HWND dlg = column->GetPanelDlg(local);
    Layout(true);
    return GetPanelIndex(dlg);
}

int RollupContainer::AppendRollup(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                                  LPARAM param, DWORD flags, int category)
{
    if (m_columns.empty())
        return ROLLUP_NO_PAGE;
    // New pages go to the end of the last column, the end of the global order. The layout in
    // PlaceNewPage then moves them to where their category belongs, so the returned index need not
    // be the last.
    IRollupWindow* last = m_columns.back();
    category = CategoryForNewPage(title, category);
    return PlaceNewPage(last, last->AppendRollup(hInst, dlgTemplate, proc, title, param, flags, category));
}

int RollupContainer::AppendRollup(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                                  LPARAM param, DWORD flags, int category)
{
    if (m_columns.empty())
        return ROLLUP_NO_PAGE;
    IRollupWindow* last = m_columns.back();
    category = CategoryForNewPage(title, category);
    return PlaceNewPage(last, last->AppendRollup(hInst, dlgTemplate, proc, title, param, flags, category));
}

int RollupContainer::ReplaceRollup(int index, HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                   const char* title, LPARAM param, DWORD flags, int category)
{
    int column = 0;
    int local = 0;
    // The old page is found first: an index without a page adds nothing and answers
    // ROLLUP_NO_PAGE.
    if (!FindPage(index, column, local))
        return ROLLUP_NO_PAGE;
    category = CategoryForNewPage(title, category);
    IRollupWindow* holder = m_columns[column];
    return PlaceNewPage(holder, holder->ReplaceRollup(local, hInst, dlgTemplate, proc, title, param, flags, category));
}

int RollupContainer::ReplaceRollup(int index, HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                                   LPARAM param, DWORD flags, int category)
{
    int column = 0;
    int local = 0;
    if (!FindPage(index, column, local))
        return ROLLUP_NO_PAGE;
    category = CategoryForNewPage(title, category);
    IRollupWindow* holder = m_columns[column];
    return PlaceNewPage(holder, holder->ReplaceRollup(local, hInst, dlgTemplate, proc, title, param, flags, category));
}

// A run of pages may span columns: each page is deleted where it stands.
void RollupContainer::DeleteRollup(int index, int count)
{
    // The index stays the same because later pages slide down into the gap. With 3 and 4 pages,
    // deleting 4 from index 1 takes 2 from column 0; index 1 is then the first page of column 1,
    // where the other 2 go. A count that runs past the last page simply ends there.
    for (int left = count; left > 0;) {
        int column = 0;
        int local = 0;
        if (!FindPage(index, column, local))
            break;
        int here = std::min(left, m_columns[column]->GetNumPanels() - local);
        m_columns[column]->DeleteRollup(local, here);
        left -= here;
    }
    // Not a re-sort: the remaining pages keep their order, but the freed height may let later
    // pages move back.
    Layout(false);
}

// ---- the rollup window, across the columns ----

HWND RollupContainer::GetHwnd()
{
    return m_columnWindows.empty() ? nullptr : m_columnWindows[0];
}

void RollupContainer::Enable(BOOL onOff)
{
    for (IRollupWindow* column : m_columns)
        column->Enable(onOff);
}

void RollupContainer::Disable()
{
    for (IRollupWindow* column : m_columns)
        column->Disable();
}

// Column 0 answers for all, as Enable and Disable treat every column alike.
BOOL RollupContainer::IsEnabled()
{
    return m_columns.empty() ? FALSE : m_columns[0]->IsEnabled();
}

void RollupContainer::SetEnabledFlag(BOOL onOff)
{
    for (IRollupWindow* column : m_columns)
        column->SetEnabledFlag(onOff);
}

// No command is supported; each one answers 0.
INT_PTR RollupContainer::Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR)
{
    return 0;
}

void RollupContainer::Show(int index)
{
    int column = 0;
    int local = 0;
    if (FindPage(index, column, local))
        m_columns[column]->Show(local);
}

void RollupContainer::Show()
{
    for (IRollupWindow* column : m_columns)
        column->Show();
}

void RollupContainer::Hide(int index)
{
    int column = 0;
    int local = 0;
    if (FindPage(index, column, local))
        m_columns[column]->Hide(local);
}

void RollupContainer::Hide()
{
    for (IRollupWindow* column : m_columns)
        column->Hide();
}

HWND RollupContainer::GetPanelDlg(int index)
{
    int column = 0;
    int local = 0;
    return FindPage(index, column, local) ? m_columns[column]->GetPanelDlg(local) : nullptr;
}

// The reverse of FindPage: the local index plus the pages of the columns before. With 3 pages in
// column 0, the second page of column 1 answers 4.
int RollupContainer::GetPanelIndex(HWND hDlg)
{
    int first = 0;
    for (IRollupWindow* column : m_columns) {
        int local = column->GetPanelIndex(hDlg);
        if (local != ROLLUP_NO_PAGE)
            return first + local;
        first += column->GetNumPanels();
    }
    return ROLLUP_NO_PAGE;
}

void RollupContainer::SetPanelTitle(int index, const char* title)
{
    int column = 0;
    int local = 0;
    if (FindPage(index, column, local))
        m_columns[column]->SetPanelTitle(local, title);
}

void RollupContainer::SetPageDlgHeight(int index, int height)
{
    int column = 0;
    int local = 0;
    if (FindPage(index, column, local))
        m_columns[column]->SetPageDlgHeight(local, height);
    // A taller page may push others on and a shorter one may let them back, so the columns are
    // balanced again.
    Layout(false);
}

void RollupContainer::SaveState(RollupState*) {}

void RollupContainer::RestoreState(RollupState*) {}

void RollupContainer::DlgMouseMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int column = ColumnHolding(hDlg);
    if (column >= 0)
        m_columns[column]->DlgMouseMessage(hDlg, msg, wParam, lParam);
}

int RollupContainer::GetNumPanels()
{
    int count = 0;
    for (IRollupWindow* column : m_columns)
        count += column->GetNumPanels();
    return count;
}

BOOL RollupContainer::IsPanelOpen(int index)
{
    int column = 0;
    int local = 0;
    return FindPage(index, column, local) ? m_columns[column]->IsPanelOpen(local) : FALSE;
}

void RollupContainer::SetPanelOpen(int index, BOOL isOpen, BOOL ignoreFlags)
{
    int column = 0;
    int local = 0;
    if (FindPage(index, column, local))
        m_columns[column]->SetPanelOpen(local, isOpen, ignoreFlags);
}

// Scrolling through this interface concerns column 0 only; other columns are reached through
// GetColumn.
int RollupContainer::GetScrollPos()
{
    return m_columns.empty() ? 0 : m_columns[0]->GetScrollPos();
}

void RollupContainer::SetScrollPos(int pos)
{
    if (!m_columns.empty())
        m_columns[0]->SetScrollPos(pos);
}

// Refuses to take in pages from another rollup window; pages move only between this container's
// own columns.
BOOL RollupContainer::MoveRollupPanelFrom(IRollupWindow*, HWND, BOOL)
{
    return FALSE;
}

int RollupContainer::GetPanelHeight(int index)
{
    int column = 0;
    int local = 0;
    return FindPage(index, column, local) ? m_columns[column]->GetPanelHeight(local) : ROLLUP_NO_PAGE;
}

// The height of column 0 alone, or -1 when there is no column.
int RollupContainer::GetScrollHeight()
{
    return m_columns.empty() ? -1 : m_columns[0]->GetScrollHeight();
}

// Unlike Layout, this moves no page between columns and runs even while the layout is suspended.
void RollupContainer::UpdateLayout()
{
    for (IRollupWindow* column : m_columns)
        column->UpdateLayout();
}

IRollupPanel* RollupContainer::GetPanel(HWND hDlg)
{
    int column = ColumnHolding(hDlg);
    return column >= 0 ? m_columns[column]->GetPanel(hDlg) : nullptr;
}

// The columns tell the container itself; other callbacks have no place.
void RollupContainer::RegisterRollupCallback(IRollupCallback*) {}

void RollupContainer::UnRegisterRollupCallback(IRollupCallback*) {}

void RollupContainer::RegisterRCMenuItem(IRollupRCMenuItem* item)
{
    RegisterRollupMenuItem(item);
}

void RollupContainer::UnRegisterRCMenuItem(IRollupRCMenuItem* item)
{
    // Dropped from the list as well as from the present columns, so that columns created later
    // don't receive the item.
    m_menuItems.erase(std::remove(m_menuItems.begin(), m_menuItems.end(), item), m_menuItems.end());
    for (IRollupWindow* column : m_columns)
        column->UnRegisterRCMenuItem(item);
}

void RollupContainer::ResetCategories(bool)
{
    ResetRollupOrder();
}

int RollupContainer::GetLastPanel()
{
    return GetNumPanels() > 0 ? GetNumPanels() - 1 : ROLLUP_NO_PAGE;
}

void RollupContainer::SetPanelCategory(int index, int category)
{
    IRollupPanel* panel = PanelAt(index);
    if (!panel)
        return;
    // The re-sort that follows also records the category in the order store, but the store is not
    // saved here.
    panel->SetCategory(category);
    Layout(true);
}

void RollupContainer::SetOwnerCallback(IRollupCallback*) {}

void RollupContainer::SetMenuCallback(IRollupRCMenuItem*) {}

// ---- what the columns ask ----

BOOL RollupContainer::HandleDrop(IRollupPanel* src, IRollupPanel* target, bool before)
{
    return HandleRollupDrop(src, target, before);
}

BOOL RollupContainer::GetEditObjClassID(DWORD& superClassId, Class_ID& classId)
{
    // Without an owner the answer is FALSE, and the callers here then leave the order store's
    // entries alone.
    return m_owner ? m_owner->TaskGetShownClass(superClassId, classId) : FALSE;
}

// Last column and last page first.  Opening honours the pages' flags;
// closing does not.
void RollupContainer::SetEveryPageOpen(bool open)
{
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
        IRollupWindow* column = m_columns[c];
        for (int i = column->GetNumPanels() - 1; i >= 0; --i)
            column->SetPanelOpen(i, open ? TRUE : FALSE, open ? FALSE : TRUE);
    }
}

void RollupContainer::HandleOpenAll()
{
    SetEveryPageOpen(true);
}

void RollupContainer::HandleCloseAll()
{
    SetEveryPageOpen(false);
}

RollupContainer* NewRollupContainer(PanelTaskInterface* owner, HWND parent, HINSTANCE instance)
{
    return new RollupContainer(owner, parent, instance);
}
