// The operations of one track view on its rows that the edit modes, the
// track operations, the label pane and the ITrackView handle share:
// finding a track and scrolling it into view, the time range of rows, key
// cloning and the context menus.
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewWindow.h>

#include <services/ModeServices.h>

#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/TreeEntries.h>
#include <orvane/controls/UIServices.h>

#include <lexari/ResourceManager.h>

#include <algorithm>

namespace {

// Finds rows of the track list for nodes, controllers and selections, and scrolls, measures or
// opens menus on them. When the wanted row sits in a closed branch, the tree helpers open the
// entries on the path, the list is rebuilt and the row search runs again, since the old row
// numbers no longer hold. Key cloning spans several calls: BeginKeyClone leaves an outer hold open
// that EndKeyClone or CancelKeyClone has to close. The menu calls meet in ShowContextMenu, which
// sends the chosen command to the view's window before it returns.
constexpr int kCloneKeysLabel = 30061;
// GetTimeRange options: the track's own keys, with its sub-tracks in
// subtree mode; the ranges of all its tracks for a whole-view range.
constexpr DWORD kRangeOwn = 2;
constexpr DWORD kRangeSubtree = 6;
constexpr DWORD kRangeAll = 10;
// Added with + to kRangeOwn or kRangeSubtree, giving 10 or 14. That works only while neither of
// them contains 8 already, as kRangeAll does.
constexpr DWORD kRangeWithEaseCurves = 8;
constexpr int kZoomLinesAbove = 3;
// These four are zero-based positions for GetSubMenu, so they have to follow the order of the
// popups in the track view menu.
constexpr int kFilterMenu = 0;
constexpr int kControllerMenu = 1;
constexpr int kTrackMenu = 2;
constexpr int kNodeMenu = 3;

INode* RowOpsNode(Animatable* anim)
{
    // The class test has to come first, because static_cast checks nothing itself. A null `anim`
    // gives null, so callers can pass a row's anim unchecked.
    return anim && anim->SuperClassID() == NODE_CLASS_ID ? static_cast<INode*>(anim) : nullptr;
}

// Opens the node tree from `node` down to the first selected node below it.
bool OpenTreeToSelectedNode(INode* node, DWORD entry)
{
    // A selected node ends the search without opening its own entry; only its ancestors are
    // opened.
    if (node->Selected())
        return true;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        if (OpenTreeToSelectedNode(node->GetChildNode(i), entry)) {
            // Entries open while the recursion unwinds, so the deepest parent opens first and
            // branches without a selected node stay as they were.
            OpenTreeEntry(node, 0, entry);
            return true;
        }
    }
    return false;
}

// Opens the entries from `anim` down to `client`, the track's holder.
bool OpenTreeToTrack(Animatable* anim, Animatable* client, DWORD entry)
{
    // Child nodes and sub-anims are passed in unchecked, so null simply ends the branch.
    if (!anim)
        return false;
    if (anim == client) {
        // A holder that bypasses the tree view gets no entry opened, but still counts as found so
        // that its ancestors open.
        if (!client->BypassTreeView()) {
            INode* node = RowOpsNode(client);
            OpenTreeEntry(client, node && node->NumberOfChildren() > 0 ? 0 : 1, entry);
        }
        return true;
    }
    if (INode* node = RowOpsNode(anim)) {
        for (int i = 0; i < node->NumberOfChildren(); ++i) {
            if (OpenTreeToTrack(node->GetChildNode(i), client, entry)) {
                // Kind 0 is used where the path goes through a child node, kind 1 below where it
                // goes through a sub-anim or the custom attributes.
                OpenTreeEntry(anim, 0, entry);
                return true;
            }
        }
    }
    for (int i = 0; i < anim->NumSubs(); ++i) {
        if (OpenTreeToTrack(anim->SubAnim(i), client, entry)) {
            OpenTreeEntry(anim, 1, entry);
            return true;
        }
    }
    if (CustAttribContainer* attribs = anim->GetCustAttribContainer()) {
        if (OpenTreeToTrack(attribs, client, entry)) {
            OpenTreeEntry(anim, 1, entry);
            return true;
        }
    }
    return false;
}

// Widens a range by the times of the first and last key.
Interval WithKeyTimes(Animatable* anim, Interval range)
{
    const int keys = anim->NumKeys();
    if (keys <= 0)
        return range;
    // Only the two end keys are read, so the keys must be in time order. A range of 0 to 100 with
    // keys from -20 to 60 becomes -20 to 100.
    const TimeValue first = anim->GetKeyTime(0);
    const TimeValue last = anim->GetKeyTime(keys - 1);
    // An empty range has no meaningful bounds to compare with, so the keys alone make the result.
    if (range.Empty())
        return Interval(std::min(first, last), std::max(first, last));
    return Interval(std::min(range.Start(), first), std::max(range.End(), last));
}

} // namespace

// The parent is the nearest earlier row of smaller depth. With depths 0, 1, 2, 2 the parent of row
// 3 is row 1, as row 2 is a sibling. Top rows and invalid rows give -1.
int TVWindow::GetParentRow(int row)
{
    TrackList& list = GetTrackList();
    if (!list.IsValidRow(row))
        return -1;
    const int depth = list.GetTrackItem(row).depth;
    for (int i = row - 1; i >= 0; --i) {
        if (list.GetTrackItem(i).depth < depth)
            return i;
    }
    return -1;
}

// Fills the outputs from the n-th selected row. They are written on failure too, as nulls and 0,
// so no stale values remain.
bool TVWindow::GetSelectedTrack(int n, Animatable*& anim, Animatable*& client, int& subNum)
{
    TrackList& list = GetTrackList();
    const int row = list.SelectedRow(n);
    if (row < 0) {
        anim = client = nullptr;
        subNum = 0;
        return false;
    }
    const TrackItem& item = list.GetTrackItem(row);
    anim = item.anim;
    client = item.client;
    subNum = item.subNum;
    return true;
}

void TVWindow::ToggleTreeEntryAndRepaint(int row, int kind)
{
    GetTrackList().ToggleTrackTreeEntry(row, kind);
    RepaintTrackView();
}

void TVWindow::RefreshForVisibility()
{
    // Hiding or showing an object changes which rows belong in the list only under this filter.
    if (TestTrackFilterFlag(TVF_VISIBLE_OBJECTS, 1))
        m_list->RefreshTrackListIfDirty();
}

// Lines of the rows above `row`.
int TVWindow::LinesAbove(int row)
{
    TrackList& list = GetTrackList();
    int lines = 0;
    for (int i = 0; i < row && i < list.Count(); ++i)
        lines += list.GetTrackItem(i).Lines();
    return lines;
}

void TVWindow::ShowSelectedTrack()
{
    TrackList& list = GetTrackList();
    auto firstSelectedNode = [&list] {
        for (int i = 0; i < list.Count(); ++i) {
            if (list.GetTrackItem(i).IsNodeSelected())
                return i;
        }
        return -1;
    };
    int row = firstSelectedNode();
    if (row < 0) {
        for (int i = 0; i < list.Count(); ++i) {
            INode* node = RowOpsNode(list.GetTrackItem(i).anim);
            if (node && list.GetTrackItem(i).IsNode() && OpenTreeToSelectedNode(node, treeEntryId)) {
                // Opening entries does not itself update the rows, so the list is rebuilt before
                // searching again. The break matters as well, because `i` counted rows of the old
                // list.
                list.RebuildTrackList();
                row = firstSelectedNode();
                break;
            }
        }
    }
    if (row < 0)
        return;
    SetTopRow(LinesAbove(row));
    RepaintTrackView();
}

void TVWindow::ZoomOnTrack(Animatable* client, int subNum)
{
    TrackList& list = GetTrackList();
    auto rowOf = [&list, client, subNum] {
        for (int i = 0; i < list.Count(); ++i) {
            const TrackItem& item = list.GetTrackItem(i);
            // One client can hold several tracks, so the sub number has to match too.
            if (item.client == client && item.subNum == subNum)
                return i;
        }
        return -1;
    };
    int row = rowOf();
    if (row < 0) {
        for (int i = 0; i < list.Count(); ++i) {
            if (OpenTreeToTrack(list.GetTrackItem(i).anim, client, treeEntryId)) {
                list.RebuildTrackList();
                row = rowOf();
                break;
            }
        }
    }
    if (row < 0)
        return;
    // Clearing first leaves the found track as the only selected one.
    list.DeselectAllTracks();
    list.SetTrackItemSelected(row, true);
    InvalidateTrackRow(row);
    // Near the top of the list the argument goes negative: one line above the row gives -2, which
    // is left to SetTopRow.
    SetTopRow(LinesAbove(row) - kZoomLinesAbove);
    RepaintTrackView();
}

// A row of 0 or more measures that track; a negative row combines the tracks of the whole view.
// The selected-only and from-animation flags matter only for the whole view.
Interval TVWindow::GetTrackTimeRange(int row, DWORD flags)
{
    TrackList& list = GetTrackList();
    if (row >= 0) {
        if (!list.IsValidRow(row) || !list.GetTrackItem(row).anim)
            return NEVER;
        Animatable* anim = list.GetTrackItem(row).anim;
        DWORD option = InSubtreeMode() ? kRangeSubtree : kRangeOwn;
        if (editMode != kPositionRangesMode)
            option += kRangeWithEaseCurves;
        Interval range = anim->GetTimeRange(option);
        return flags & kTrackRangeWithKeys ? WithKeyTimes(anim, range) : range;
    }
    // The animation range remains the answer when no track contributes a range.
    Interval result(CmdGetAnimStart(), CmdGetAnimEnd());
    bool first = true;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& item = list.GetTrackItem(i);
        if (!item.anim || ((flags & kTrackRangeSelectedOnly) && !item.IsSelected()))
            continue;
        Interval range = item.anim->GetTimeRange(kRangeAll);
        if (flags & kTrackRangeWithKeys)
            range = WithKeyTimes(item.anim, range);
        if (range.Empty())
            continue;
        // The first range replaces the animation range unless the flag keeps it. With animation 0
        // to 100 and tracks 20 to 40 and 30 to 160, the result is 20 to 160, or 0 to 160 with
        // kTrackRangeFromAnimation.
        if (first && !(flags & kTrackRangeFromAnimation))
            result = range;
        else
            result = Interval(std::min(result.Start(), range.Start()), std::max(result.End(), range.End()));
        first = false;
    }
    return result;
}

// The clone is one undo step of its own inside the drag's outer one.
void TVWindow::BeginKeyClone()
{
    // This outer hold is still open on return, so every call needs a matching EndKeyClone or
    // CancelKeyClone.
    theHold.SuperBegin();
    theHold.Begin();
    GetTrackList().CloneSelectedTrackKeys();
    theHold.Accept(getResMgr()->getString(kCloneKeysLabel));
}

void TVWindow::EndKeyClone()
{
    // Sent while the outer hold is open, so that whatever the tracks record in reply belongs to
    // the same undo step.
    GetTrackList().NotifyTracksMouseCycle(1);
    theHold.SuperAccept(getResMgr()->getString(kCloneKeysLabel));
}

void TVWindow::CancelKeyClone()
{
    // Cancels the outer hold and with it the clone that BeginKeyClone already accepted inside it.
    theHold.SuperCancel();
}

void TVWindow::ShowTrackMenu(int x, int y)
{
    ShowContextMenu(kTrackMenu, x, y);
}

void TVWindow::ShowNodeMenu(int x, int y, int row)
{
    // Stored before the menu opens, because the command is sent from within ShowContextMenu.
    m_menuRow = row;
    ShowContextMenu(kNodeMenu, x, y);
}

void TVWindow::ShowControllerMenu(int x, int y, int row)
{
    m_menuRow = row;
    ShowContextMenu(kControllerMenu, x, y);
}

// Below the filter button, its menu of the filter bits.
void TVWindow::ShowFilterMenu()
{
    HWND button = m_mainToolbar ? GetDlgItem(m_mainToolbar, kFilterButton) : nullptr;
    RECT at = {};
    if (button && GetWindowRect(button, &at))
        ShowContextMenu(kFilterMenu, at.left, at.bottom);
}

// The filter menu's entries show the bits they flip.
void TVWindow::CheckTrackFilterMenu(HMENU popup)
{
    struct Entry {
        UINT command;
        DWORD bit;
    };
    // Pairs each menu command with its filter bit; an entry missing here would get no check mark
    // from this loop.
    static constexpr Entry kEntries[] = {
        {40001, TVF_SELECTED_OBJECTS},   {40002, TVF_SELECTED_TRACKS},     {40003, TVF_ANIMATED_TRACKS},
        {40004, TVF_SPACEWARP_BINDINGS}, {40005, TVF_MODIFIED_OBJECTS},    {40006, TVF_TRANSFORMS},
        {40007, TVF_BASE_OBJECTS},       {40022, TVF_CONTROLLER_TYPES},    {40025, TVF_SOUND},
        {40026, TVF_MATERIALS_MAPS},     {40027, TVF_MATERIAL_PARAMETERS},
    };
    for (const Entry& entry : kEntries)
        CheckMenuItem(popup, entry.command,
                      MF_BYCOMMAND | (TestTrackFilterFlag(entry.bit, 0) ? MF_CHECKED : MF_UNCHECKED));
}

// The chosen entry goes to the view's window as its command.
void TVWindow::ShowContextMenu(int index, int x, int y)
{
    HMENU menu = GetTrackViewMenu();
    HMENU popup = menu ? GetSubMenu(menu, index) : nullptr;
    if (!popup)
        return;
    if (index == kFilterMenu)
        CheckTrackFilterMenu(popup);
    // The point is in screen coordinates, as ShowFilterMenu takes it from GetWindowRect. The
    // result is the chosen command, and 0 means nothing to send.
    const UINT chosen = TrackControlMenu(popup, m_window, POINT{x, y}, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    if (chosen)
        SendMessageA(m_window, WM_COMMAND, chosen, 0);
}
