// Drag and drop of stack rows.  A drag of the selected modifier rows fills
// the modifier clip and hands it to OLE as both data object and drop
// source; the drop lands on the stack list (the modifiers move, or with
// Shift are copied, or with Control instanced, at the row under the point)
// or on a node in a viewport (they go on top of that node's stack and the
// node becomes the selection).  The whole drag is one undo step.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackListItems.h>

#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <tessal/IPoint2.h>

#include <shellapi.h>

#include <algorithm>

// Unity builds put several files in one unit: the helpers' names stay in a
// namespace of this file's own.
namespace stack_drag {

// The program's own text of the drag's undo step.
constexpr int kDragUndoText = 63344;
// The drag image's hot spot, and where it sits beside the mouse.
constexpr int kDragHotSpotX = 16;
constexpr int kDragHotSpotY = 14;
constexpr int kDragImageOffsetX = 10;
// The line across the row a drop would land on.
constexpr COLORREF kFeedbackColour = 0xFF0000;
constexpr int kFeedbackWidth = 2;
// The viewports that take drops of stack rows.
constexpr int kDropViewports = 4;

// One drag image at a time, replaced by each new drag.
HIMAGELIST s_dragImage = nullptr;
// The stack-list row the last drag position was over, or -1.
int s_feedbackRow = -1;

// The code is tested before the cast, so a null or foreign drop type gives null, which DragEnter
// and Drop turn into E_FAIL.
ModStackClip* ClipOf(DropType* type)
{
    return type && type->TypeCode() == MODSTACKCLIP_DROPTYPE ? dynamic_cast<ModStackClip*>(type) : nullptr;
}

// The point is taken by value, so the caller keeps its screen coordinates: the drop methods take
// those and convert them again themselves.
POINT ClientPoint(HWND window, POINT screen)
{
    ScreenToClient(window, &screen);
    return screen;
}

// The list row under a client point: the nearest row, -1 for an empty
// list.
int RowAtPoint(HWND list, POINT client)
{
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0)
        return -1;
    // The low word is the row and the high word tells whether the point was outside the client
    // area. Leaving out the high word is what makes a point below the last row count as that row.
    return LOWORD(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y)));
}

StackListItem* RowItem(HWND list, int row)
{
    if (row < 0)
        return nullptr;
    const LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<StackListItem*>(data);
}

// A sub-object row stands for the level it belongs to.
StackListItem* LevelItemOf(StackListItem* item)
{
    if (auto* sub = dynamic_cast<SubObjectStackItem*>(item))
        return sub->parent;
    return item;
}

void DrawFeedbackLine(HWND list, int row)
{
    RECT rect = {};
    if (SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return;
    HDC dc = GetDC(list);
    HPEN pen = CreatePen(PS_SOLID, kFeedbackWidth, kFeedbackColour);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, rect.left, rect.top + 1, nullptr);
    LineTo(dc, rect.right, rect.top + 1);
    SelectObject(dc, previous);
    DeleteObject(pen);
    ReleaseDC(list, dc);
}

// UpdateWindow forces the paint while the drag image is hidden; a paint left in the queue would
// run under the visible image and could leave traces of it. The early return comes before the
// hide, so hide and show stay paired.
void RepaintRow(HWND list, int row)
{
    RECT rect = {};
    if (SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return;
    ImageList_DragShowNolock(FALSE);
    InvalidateRect(list, &rect, TRUE);
    UpdateWindow(list);
    ImageList_DragShowNolock(TRUE);
}

} // namespace stack_drag

DWORD StackListDropEffect(DWORD keys)
{
    // Move stays in the mask whatever the keys: no key gives 2, Shift 2|1 = 3, Control 2|4 = 6,
    // both 7. The drops read the keys again themselves to decide what happens.
    DWORD effect = DROPEFFECT_MOVE;
    if (keys & MK_SHIFT)
        effect |= DROPEFFECT_COPY;
    if (keys & MK_CONTROL)
        effect |= DROPEFFECT_LINK;
    return effect;
}

// Another node starts from copy: no key gives 1, Shift 1|2 = 3, Control 1|4 = 5. A node of the
// shown stack follows the list's rule, where a plain drag moves. Without a node the keys do not
// count.
DWORD ViewportDropEffect(DWORD keys, bool node, bool ownNode)
{
    if (!node)
        return DROPEFFECT_NONE;
    if (ownNode)
        return StackListDropEffect(keys);
    DWORD effect = DROPEFFECT_COPY;
    if (keys & MK_SHIFT)
        effect |= DROPEFFECT_MOVE;
    if (keys & MK_CONTROL)
        effect |= DROPEFFECT_LINK;
    return effect;
}

StackListDropHandler& TheStackListDropHandler()
{
    // Made at the first call and shared by every task in the process; its task pointer says which
    // one it serves at the moment.
    static StackListDropHandler handler;
    return handler;
}

ViewportDropHandler& TheViewportDropHandler()
{
    static ViewportDropHandler handler;
    return handler;
}

// ---- the stack list's handler ----

HRESULT StackListDropHandler::DragEnter(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect)
{
    ModStackClip* dragged = stack_drag::ClipOf(type);
    if (!dragged || !task)
        return E_FAIL;
    if (effect)
        *effect = StackListDropEffect(keyState);
    const POINT at = stack_drag::ClientPoint(hwnd, pt);
    ImageList_DragEnter(hwnd, at.x + stack_drag::kDragImageOffsetX, at.y);
    // Set only once the drag is accepted: a non-null clip is how DragOver and DragLeave know that
    // a drag is inside the window. Drop takes the clip from its own argument instead.
    clip = dragged;
    return S_OK;
}

HRESULT StackListDropHandler::DragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect)
{
    if (!clip || !task)
        return E_FAIL;
    const POINT at = stack_drag::ClientPoint(hwnd, pt);
    ImageList_DragMove(at.x + stack_drag::kDragImageOffsetX, at.y);
    int row = -1;
    const DWORD answer = task->StackRowDropEffect(hwnd, *clip, keyState, at, row);
    if (effect)
        *effect = answer;
    // Moving to another row repaints the old one to wipe its line; on the same row the line is
    // only drawn again. With -1 there is no line to wipe.
    if (row != stack_drag::s_feedbackRow && stack_drag::s_feedbackRow >= 0)
        stack_drag::RepaintRow(hwnd, stack_drag::s_feedbackRow);
    stack_drag::s_feedbackRow = row;
    if (row >= 0) {
        ImageList_DragShowNolock(FALSE);
        stack_drag::DrawFeedbackLine(hwnd, row);
        ImageList_DragShowNolock(TRUE);
    }
    return S_OK;
}

HRESULT StackListDropHandler::DragLeave(HWND hwnd)
{
    if (!clip)
        return E_FAIL;
    ImageList_DragLeave(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    stack_drag::s_feedbackRow = -1;
    clip = nullptr;
    return S_OK;
}

HRESULT StackListDropHandler::Drop(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect)
{
    ModStackClip* dropped = stack_drag::ClipOf(type);
    if (!dropped || !task)
        return E_FAIL;
    // The drag image is taken away and the window unlocked before the drop refills the list. The
    // hover state that DragLeave would clear is cleared here too, so the next drag starts with no
    // row marked.
    ImageList_DragLeave(hwnd);
    stack_drag::s_feedbackRow = -1;
    clip = nullptr;
    return task->DropOnStackList(hwnd, *dropped, keyState, pt, effect);
}

// ---- the viewports' handler ----

HRESULT ViewportDropHandler::DragEnter(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect)
{
    ModStackClip* dragged = stack_drag::ClipOf(type);
    if (!dragged || !task)
        return E_FAIL;
    // No node has been picked yet, so this answer assumes one outside the shown stack; DragOver
    // replaces it with the answer for the node it finds.
    if (effect)
        *effect = ViewportDropEffect(keyState, true, false);
    const POINT at = stack_drag::ClientPoint(hwnd, pt);
    ImageList_DragEnter(hwnd, at.x + stack_drag::kDragImageOffsetX, at.y);
    clip = dragged;
    return S_OK;
}

HRESULT ViewportDropHandler::DragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect)
{
    if (!clip || !task)
        return E_FAIL;
    const POINT at = stack_drag::ClientPoint(hwnd, pt);
    ImageList_DragMove(at.x + stack_drag::kDragImageOffsetX, at.y);
    bool own = false;
    INode* node = task->ViewportDropNode(hwnd, *clip, pt, own);
    if (effect)
        *effect = ViewportDropEffect(keyState, node != nullptr, own);
    return S_OK;
}

HRESULT ViewportDropHandler::DragLeave(HWND hwnd)
{
    if (!clip)
        return E_FAIL;
    ImageList_DragLeave(hwnd);
    clip = nullptr;
    return S_OK;
}

HRESULT ViewportDropHandler::Drop(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect)
{
    ModStackClip* dropped = stack_drag::ClipOf(type);
    if (!dropped || !task)
        return E_FAIL;
    ImageList_DragLeave(hwnd);
    clip = nullptr;
    return task->DropOnViewport(hwnd, *dropped, keyState, pt, effect);
}

// ---- the drag ----

void ModifyTask::DragModifier(HWND list)
{
    const std::vector<StackListItem*> items = SelectedStackItems(list);
    if (!CanCopyStackSelection(AnalyseStackSelection(items)))
        return;
    BuildDragImage(list, items);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // BuildDragImage may leave no image. The drag then runs without a picture, and the same test
    // further down keeps ImageList_EndDrag paired with this call.
    if (stack_drag::s_dragImage)
        ImageList_BeginDrag(stack_drag::s_dragImage, 0, stack_drag::kDragHotSpotX, stack_drag::kDragHotSpotY);
    CopyModifiers(items);
    RegisterViewportDropTargets();
    // A hold that is already open is joined and left for its owner to close; only one begun here
    // is accepted here.
    const bool ownHold = !theHold.Holding();
    if (ownHold)
        theHold.Begin();
    DWORD effect = DROPEFFECT_NONE;
    // This call returns only when the drag is over: the handlers run inside it, and with them the
    // pastes and deletions of a drop, so the hold has to span it. The effect that comes back is
    // not read, because the drop itself deletes moved modifiers.
    DoDragDrop(static_cast<IDataObject*>(&m_clip), static_cast<IDropSource*>(&m_clip),
               DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    if (ownHold) {
        char text[128] = {};
        LoadStringA(GetModuleHandleA(nullptr), stack_drag::kDragUndoText, text, sizeof text);
        theHold.Accept(text);
    }
    if (stack_drag::s_dragImage)
        ImageList_EndDrag();
    // Messages were handled during the drag and a drop may have changed the scene selection, so
    // the list window is tested before it is used again.
    if (IsWindow(list)) {
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
    }
}

// Draws the selected rows into one bitmap, by calling DrawStackRow as an owner-draw request would,
// and stores it as a single image. With no matching row, or empty bounds, s_dragImage stays null.
void ModifyTask::BuildDragImage(HWND list, const std::vector<StackListItem*>& items)
{
    if (stack_drag::s_dragImage) {
        ImageList_Destroy(stack_drag::s_dragImage);
        stack_drag::s_dragImage = nullptr;
    }
    std::vector<std::pair<int, RECT>> rows;
    RECT all = {};
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        StackListItem* item = stack_drag::RowItem(list, row);
        if (std::find(items.begin(), items.end(), item) == items.end())
            continue;
        RECT rect = {};
        SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        rows.emplace_back(row, rect);
        // UnionRect ignores an empty rectangle, so the first row sets the bounds. Rows at 16..32
        // and 48..64 give 16..64, a height of 48.
        UnionRect(&all, &all, &rect);
    }
    const int width = all.right - all.left;
    const int height = all.bottom - all.top;
    if (rows.empty() || width <= 0 || height <= 0)
        return;
    HDC listDc = GetDC(list);
    HDC pictureDc = CreateCompatibleDC(listDc);
    // Made from the list's device context: a new memory context holds a one-bit bitmap, and a
    // bitmap compatible with that would be monochrome.
    HBITMAP picture = CreateCompatibleBitmap(listDc, width, height);
    HGDIOBJ previous = SelectObject(pictureDc, picture);
    RECT whole = {0, 0, width, height};
    FillRect(pictureDc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (const auto& [row, rect] : rows) {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_LISTBOX;
        draw.CtlID = modify_ids::kStackList;
        draw.itemID = static_cast<UINT>(row);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ODS_SELECTED;
        draw.hwndItem = list;
        draw.hDC = pictureDc;
        // Shifted to the bitmap's own origin: with bounds of 16..64 the row at 48..64 is drawn at
        // 32..48, and the gap of an unselected row between stays white.
        draw.rcItem = {rect.left - all.left, rect.top - all.top, rect.right - all.left, rect.bottom - all.top};
        draw.itemData = reinterpret_cast<ULONG_PTR>(stack_drag::RowItem(list, row));
        DrawStackRow(&draw);
    }
    // The picture leaves the context before it is copied and added, since a bitmap can be selected
    // into only one context at a time.
    SelectObject(pictureDc, previous);
    // The mask is a copy of the picture: the white left around the rows
    // stays clear.
    HBITMAP mask = static_cast<HBITMAP>(CopyImage(picture, IMAGE_BITMAP, 0, 0, 0));
    stack_drag::s_dragImage = ImageList_Create(width, height, ILC_COLORDDB | ILC_MASK, 1, 0);
    if (stack_drag::s_dragImage)
        ImageList_Add(stack_drag::s_dragImage, picture, mask);
    if (mask)
        DeleteObject(mask);
    // ImageList_Add copies its bitmaps, so the picture and the mask are deleted here whether or
    // not the image list was made.
    DeleteObject(picture);
    DeleteDC(pictureDc);
    ReleaseDC(list, listDc);
}

void ModifyTask::RegisterViewportDropTargets()
{
    // Done at the first drag and kept for later ones, until ReleaseDropHandlers clears the flag
    // and turns the viewports off again.
    if (m_dropTargetsRegistered)
        return;
    m_dropTargetsRegistered = 1;
    TheViewportDropHandler().task = this;
    for (int i = 0; i < stack_drag::kDropViewports; ++i) {
        HWND view = GetViewportWindow(i);
        if (!view)
            continue;
        enableDragAndDrop(view, TRUE, &TheViewportDropHandler());
        DragAcceptFiles(view, FALSE);
    }
}

void ModifyTask::TakeStackListDropHandler()
{
    StackListDropHandler& handler = TheStackListDropHandler();
    handler.task = this;
    handler.clip = nullptr;
    if (HWND list = StackListWindow()) {
        enableDragAndDrop(list, TRUE, &handler);
        DragAcceptFiles(list, FALSE);
    }
}

// The handlers are shared, so each is let go only while it still points at this task; a task that
// has taken one over keeps it.
void ModifyTask::ReleaseDropHandlers()
{
    StackListDropHandler& list = TheStackListDropHandler();
    if (list.task == this) {
        list.task = nullptr;
        list.clip = nullptr;
    }
    ViewportDropHandler& views = TheViewportDropHandler();
    if (views.task == this) {
        views.task = nullptr;
        views.clip = nullptr;
    }
    if (!m_dropTargetsRegistered)
        return;
    m_dropTargetsRegistered = 0;
    for (int i = 0; i < stack_drag::kDropViewports; ++i)
        if (HWND view = GetViewportWindow(i))
            enableDragAndDrop(view, FALSE, &views);
}

// ---- the drops ----

DWORD ModifyTask::StackRowDropEffect(HWND list, ModStackClip& clip, DWORD keys, POINT client, int& row)
{
    row = stack_drag::RowAtPoint(list, client);
    StackListItem* item = stack_drag::LevelItemOf(stack_drag::RowItem(list, row));
    // DropOnStackList repeats this test at the drop, so the two must stay alike or the pointer
    // would promise something the drop refuses.
    if (item && item->IsWorldSpaceModifier() && clip.HasModifierKind(FALSE))
        return DROPEFFECT_NONE;
    if (item != stack_drag::RowItem(list, row)) {
        // The parent's own row.
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        // With a level's own row at 2 and the pointer on its sub-object row 4, the mark moves to
        // row 2, the level the drop acts on.
        for (int i = 0; i < count; ++i)
            if (stack_drag::RowItem(list, i) == item)
                row = i;
    }
    return StackListDropEffect(keys);
}

HRESULT ModifyTask::DropOnStackList(HWND list, ModStackClip& clip, DWORD keys, POINT at, DWORD* effect)
{
    if (effect)
        *effect = StackListDropEffect(keys);
    const POINT client = stack_drag::ClientPoint(list, at);
    const std::vector<StackListItem*> dragged = SelectedStackItems(list);
    EndStackEditing();
    // Positions count the items in m_listItems, not the rows of the window: open sub-object rows
    // shift the rows but not these positions.
    auto positionOf = [&](const StackListItem* item) {
        for (size_t i = 0; i < m_listItems.size(); ++i)
            if (m_listItems[i].get() == item)
                return static_cast<int>(i);
        return -1;
    };
    const bool move = !(keys & (MK_SHIFT | MK_CONTROL));
    std::vector<int> positions;
    // Noted before the paste, while the positions still match the table. Rows that are not whole
    // modifiers get -1, which the deletion skips.
    if (move)
        for (StackListItem* item : dragged)
            positions.push_back(item->IsModifier() && !item->IsSubObjectRow() ? positionOf(item) : -1);
    StackListItem* target = stack_drag::LevelItemOf(stack_drag::RowItem(list, stack_drag::RowAtPoint(list, client)));
    if (!target || (target->IsWorldSpaceModifier() && clip.HasModifierKind(FALSE))) {
        if (effect)
            *effect = DROPEFFECT_NONE;
        return E_FAIL;
    }
    int targetPosition = positionOf(target);
    // The rows stay as they were until the end: a refill or a selection
    // made from them meanwhile would act on levels that have moved.
    SetListUpdatesDeferred(TRUE);
    // A plain move passes TRUE just as Control does: it pastes in the same way and then deletes
    // the originals below.
    PasteModifiers({target}, (keys & MK_SHIFT) ? FALSE : TRUE, FALSE, FALSE);
    if (move) {
        EndStackEditing();
        const int draggedCount = static_cast<int>(dragged.size());
        // The paste pushes the target and all below it down by draggedCount. Going from the bottom
        // up, a deletion does not shift the positions still to come. In A B C D E, dropping A on D
        // gives A B C A D E; position 0 is above 3, so the target becomes 2 and B C A D E remains.
        // Dropping D and E on B deletes positions 6 and 5.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            int position = *it;
            if (position < 0)
                continue;
            if (position < targetPosition)
                --targetPosition;
            else
                position += draggedCount;
            // Not made current on the way: entering a level that shares
            // its modifier with the pasted one may move the current level.
            const int level = m_table.VisibleIndexToLevel(position);
            // Level 0 holds the nodes and no modifier, so a result below 1 is left alone.
            if (level >= 1)
                DeleteLevelModifier(level, FALSE, FALSE);
        }
    }
    const int targetLevel = targetPosition >= 0 ? m_table.VisibleIndexToLevel(targetPosition) : -1;
    if (targetLevel >= 1)
        m_table.SetCurrentStackLevel(targetLevel, false, true);
    // Must come before BuildStackList, which would otherwise only note the request and return.
    SetListUpdatesDeferred(FALSE);
    RedrawViews();
    BuildStackList();
    return S_OK;
}

INode* ModifyTask::ViewportDropNode(HWND view, ModStackClip& clip, POINT at, bool& own)
{
    own = false;
    Interface* ip = EditInterface();
    const POINT client = stack_drag::ClientPoint(view, at);
    INode* node = ip ? ip->PickNode(view, IPoint2(client.x, client.y), nullptr) : nullptr;
    if (!node || !clip.CanDropOnNode(node))
        return nullptr;
    // Level 0 lists the nodes whose stack is shown; picking one of them makes the drop follow the
    // list's key rules.
    const ModStackLevel* nodes = m_table.Level(0);
    for (int i = 0; nodes && i < nodes->Count(); ++i)
        if (nodes->Entry(i).node == node)
            own = true;
    return node;
}

HRESULT ModifyTask::DropOnViewport(HWND view, ModStackClip& clip, DWORD keys, POINT at, DWORD* effect)
{
    bool own = false;
    INode* node = ViewportDropNode(view, clip, at, own);
    if (effect)
        *effect = ViewportDropEffect(keys, node != nullptr, own);
    if (!node)
        return S_OK;
    HWND list = StackListWindow();
    // Read before the rebuild below: BuildStackList destroys the items these pointers name, so
    // LevelsOf has to use them first.
    const std::vector<StackListItem*> dragged = list ? SelectedStackItems(list) : std::vector<StackListItem*>();
    EndStackEditing();
    // The originals go in two cases: a drop without keys on an own node, and a drop with Shift on
    // another node. In the rest they stay.
    if ((own && !(keys & (MK_SHIFT | MK_CONTROL))) || (!own && (keys & MK_SHIFT)))
        DeleteModifierLevels(LevelsOf(dragged), FALSE);
    if (IsPinStackChecked())
        SetPinStack(FALSE, IsPinStackEnabled());
    if (Interface* ip = EditInterface())
        ip->SelectSceneNode(node, TRUE);
    // The table and the list must show the new node before the target is taken, so that front() is
    // the top row of its stack. An empty list leaves the target empty.
    RebuildTableKeepingLevel(1);
    BuildStackList();
    std::vector<StackListItem*> target;
    if (!m_listItems.empty())
        target.push_back(m_listItems.front().get());
    // Only Control passes TRUE here, unlike in DropOnStackList; the originals of a move are
    // already deleted at this point.
    PasteModifiers(target, (keys & MK_CONTROL) ? TRUE : FALSE, FALSE, TRUE);
    m_table.SetCurrentStackLevel(1, false, true);
    RedrawViews();
    BuildStackList();
    return S_OK;
}
