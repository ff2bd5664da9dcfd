// The row selection of a track list, the nodes it selects in the scene and
// the selection it parks in the animatables across a rebuild.
#include <animation/intern/TrackList.h>

#include <services/SelectServices.h>

#include <baskel/StrUtil.h>
#include <baskel/Tab.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/TreeEntries.h>
#include <orvane/services/TrackView.h>

#include <algorithm>
#include <string>

// Keeps the selected rows of a track list and turns clicks, ranges and name patterns into
// selections of tracks, scene nodes and curves. A selected row is recorded twice, as a flag on the
// row and as a triple in the view's remembered selection, and both change together here, the
// triple being added only once. Selecting goes through SelectTrackRow, which asks the view's
// filter; deselecting asks nobody. PushTrackSelection writes the flags into the animatables and
// PullTrackSelection brings them back to rows. Tracks, nodes and curves each have an anchor for
// range clicks, -1 when there is none.
void TrackList::SetTrackItemSelected(int i, bool on)
{
    TrackItem& row = m_rows[static_cast<size_t>(i)];
    TripleList& remembered = m_view.RememberedSelection();
    const TrackTriple triple{row.anim, row.client, row.subNum};
    if (on) {
        row.flags |= kTrackItemSelected;
        if (std::find(remembered.begin(), remembered.end(), triple) == remembered.end())
            remembered.push_back(triple);
    } else {
        row.flags &= ~kTrackItemSelected;
        remembered.erase(std::remove(remembered.begin(), remembered.end(), triple), remembered.end());
    }
}

// Returns false and leaves the row as it was when the filter refuses it; without a filter every
// row is accepted. Callers check the index beforehand and repaint the row themselves.
bool TrackList::SelectTrackRow(int i)
{
    const TrackItem& row = m_rows[static_cast<size_t>(i)];
    if (m_view.selectFilter && !m_view.selectFilter->SelectTrack(row.anim, row.client, row.subNum))
        return false;
    SetTrackItemSelected(i, true);
    return true;
}

// Also drops the anchor, so a range click has to save it before calling this.
void TrackList::DeselectAllTracks()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (m_rows[static_cast<size_t>(i)].IsSelected()) {
            SetTrackItemSelected(i, false);
            m_view.InvalidateTrackRow(i);
        }
    }
    m_anchor = -1;
}

// In a view with multiple selection a plain select adds the row to those already selected. A range
// replaces the selection with the rows between anchor and click, whatever the select argument
// says.
void TrackList::ClickSelectTrack(int i, bool select, bool range, bool sameLevel)
{
    if (!IsValidRow(i))
        return;
    // With single selection, ranges and level selection are switched off and the earlier row is
    // cleared before the new one is tried.
    if (!m_view.multiSelect) {
        range = false;
        sameLevel = false;
        if (select)
            DeselectAllTracks();
    }
    // Without an anchor a range click is handled as a plain one.
    if (range && m_anchor >= 0) {
        const int anchor = m_anchor;
        DeselectAllTracks();
        // Put back after DeselectAllTracks reset it, so later ranges turn on the same row: with
        // anchor 5, a click on 8 selects 5 to 8, and a following one on 3 selects 3 to 5.
        m_anchor = anchor;
        for (int j = std::min(i, anchor); j <= std::max(i, anchor); ++j) {
            SelectTrackRow(j);
            m_view.InvalidateTrackRow(j);
        }
        return;
    }
    if (select) {
        SelectTrackRow(i);
        if (sameLevel) {
            // A node row counts as one level deeper than its depth, so a node at depth 2 is
            // grouped with other rows at depth 3.
            auto level = [](const TrackItem& r) { return r.depth + (r.IsNode() ? 1 : 0); };
            const int wanted = level(m_rows[static_cast<size_t>(i)]);
            for (int j = 0; j < static_cast<int>(m_rows.size()); ++j) {
                if (level(m_rows[static_cast<size_t>(j)]) == wanted) {
                    SelectTrackRow(j);
                    m_view.InvalidateTrackRow(j);
                }
            }
        }
        m_anchor = i;
    } else {
        SetTrackItemSelected(i, false);
        // An anchor must not stay on a row just deselected; it moves to the first selected row, or
        // to -1 when none is left.
        if (m_anchor == i)
            m_anchor = FirstSelectedTrack();
    }
    m_view.InvalidateTrackRow(i);
}

// Rows the filter refuses stay unselected, so the anchor is looked up afterwards and need not be
// row 0.
void TrackList::SelectAllTracks()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        SelectTrackRow(i);
        m_view.InvalidateTrackRow(i);
    }
    m_anchor = FirstSelectedTrack();
}

// Adds the controller rows to the present selection without clearing it first.
void TrackList::SelectControllerTracks()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        Animatable* anim = m_rows[static_cast<size_t>(i)].anim;
        if (anim && anim->GetInterface(I_CONTROL)) {
            SelectTrackRow(i);
            m_view.InvalidateTrackRow(i);
        }
    }
    m_anchor = FirstSelectedTrack();
}

// A selected row is always released, but an unselected one still needs the filter's consent. Of
// four accepted rows with only row 1 selected, rows 0, 2 and 3 end up selected and the anchor is
// 0.
void TrackList::InvertTrackSelection()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (m_rows[static_cast<size_t>(i)].IsSelected())
            SetTrackItemSelected(i, false);
        else
            SelectTrackRow(i);
        m_view.InvalidateTrackRow(i);
    }
    m_anchor = FirstSelectedTrack();
}

int TrackList::FirstSelectedTrack()
{
    return SelectedRow(0);
}

int TrackList::SelectedRow(int n)
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        // n counts down on selected rows only, because the flag is tested first. With rows 2, 5
        // and 7 selected, n = 1 gives 5 and n = 3 runs out and gives -1.
        if (m_rows[static_cast<size_t>(i)].IsSelected() && n-- == 0)
            return i;
    }
    return -1;
}

int TrackList::CountSelectedTracks()
{
    const int count = Count();
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.begin() + count, [](const TrackItem& r) { return r.IsSelected(); }));
}

bool TrackList::IsTrackRowSelected(int i)
{
    return IsValidRow(i) && m_rows[static_cast<size_t>(i)].IsSelected();
}

// Replaces the selection with the rows whose names match. A node pattern may lead in parentheses:
// "(Box*)Pos" looks for tracks matching "pos*" below nodes matching "Box*". Null text counts as
// empty.
void TrackList::SelectTracksByName(const char* text)
{
    std::string trackPattern = text ? text : "";
    std::string nodePattern;
    // While the view shows selected tracks only, parentheses are ordinary text. They are also left
    // in the track pattern when the closing one is absent.
    if (!m_view.TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0) && trackPattern.size() > 1 && trackPattern[0] == '(') {
        size_t close = trackPattern.find(')');
        if (close != std::string::npos) {
            nodePattern = trackPattern.substr(1, close - 1);
            trackPattern = trackPattern.substr(close + 1);
        }
    }
    // The added star makes the text match as a beginning of the name; an empty pattern gets none.
    if (!trackPattern.empty() && trackPattern.back() != '*')
        trackPattern += '*';
    // Pattern and track name are both lowered, so case does not matter for tracks.
    CStr lowered(trackPattern.c_str());
    lowered.toLower();
    DeselectAllTracks();
    const bool withType = m_view.TestTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
    // Holds the result of the latest node row for the rows after it, up to the next node. With a
    // node pattern, rows before the first node are passed over.
    bool nodeMatches = false;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const TrackItem& row = m_rows[static_cast<size_t>(i)];
        CStr name = row.Name(withType);
        if (!nodePattern.empty()) {
            if (row.IsNode())
                nodeMatches = MatchPattern(name.data(), nodePattern.c_str(), true);
            if (!nodeMatches)
                continue;
        }
        name.toLower();
        if (MatchPattern(name.data(), lowered.data(), true)) {
            SelectTrackRow(i);
            m_view.InvalidateTrackRow(i);
        }
    }
    m_anchor = FirstSelectedTrack();
}

namespace {

// Clears the selection mark of one tree entry id on each animatable the walk visits, and always
// asks the walk to go on.
class ClearTrackSelEnumerator : public AnimEnum {
  public:
    explicit ClearTrackSelEnumerator(DWORD id)
        : AnimEnum(ANIMENUM_SCOPE_SUBANIMS | ANIMENUM_SCOPE_CHILDREN, 0, 0xFFFFFFFF), m_id(id)
    {
    }
    int proc(Animatable* anim, Animatable*, int) override
    {
        SetSelInTrackView(anim, m_id, FALSE);
        return ANIM_ENUM_PROCEED;
    }

  private:
    DWORD m_id;
};

} // namespace

// Stores the selection of row i's subtree in the animatables; an index outside the list means the
// whole tree. Old marks are cleared first, or rows deselected since the last push would come back
// selected.
void TrackList::PushTrackSelection(int i)
{
    const bool whole = i < 0 || i >= static_cast<int>(m_rows.size());
    ClearTrackSelEnumerator clear(m_view.treeEntryId);
    if (whole) {
        // The clearing walks the animatables and not the rows, so marks are also removed from
        // tracks that have no row at present.
        if (m_view.root)
            m_view.root->EnumAnimTree(&clear, m_view.rootClient, m_view.rootSubNum);
    } else if (Animatable* anim = m_rows[static_cast<size_t>(i)].anim) {
        anim->EnumAnimTree(&clear, m_rows[static_cast<size_t>(i)].client, m_rows[static_cast<size_t>(i)].subNum);
    }
    int first = 0, end = 0;
    SubtreeRange(whole ? -1 : i, first, end);
    for (int j = first; j < end; ++j) {
        const TrackItem& row = m_rows[static_cast<size_t>(j)];
        // The mark sits on the animatable itself, so a row without one, or for an unassigned
        // parameter, cannot store its selection.
        if (row.IsSelected() && row.anim && !row.IsUnassignedParam())
            SetSelInTrackView(row.anim, m_view.treeEntryId, TRUE);
    }
}

// Selects the rows of the subtree whose animatables carry this view's mark. It only adds: rows
// without a mark keep their state, and the filter can still refuse a marked one. The mark knows no
// client or sub number, so several rows showing one animatable are all selected.
int TrackList::PullTrackSelection(int i)
{
    int first = 0, end = 0;
    SubtreeRange(i, first, end);
    for (int j = first; j < end; ++j) {
        const TrackItem& row = m_rows[static_cast<size_t>(j)];
        if (row.anim && GetSelInTrackView(row.anim, m_view.treeEntryId)) {
            SelectTrackRow(j);
            m_view.InvalidateTrackRow(j);
        }
    }
    m_anchor = FirstSelectedTrack();
    // The first selected row of the whole list, not just of the subtree, or -1.
    return m_anchor;
}

// Replaces the list's contents with the selected rows in row order, unlike the remembered
// selection, which is in the order of selecting.
void TrackList::CollectSelectedTriples(TripleList& list)
{
    list.clear();
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const TrackItem& row = m_rows[static_cast<size_t>(i)];
        if (row.IsSelected())
            list.push_back({row.anim, row.client, row.subNum});
    }
    list.shrink_to_fit();
}

// Tells whether a click may change this row's node: root, frozen and hidden nodes are left alone,
// and so is a node that is already in the state the click would give it.
bool TrackList::SelectableNodeRow(int i, bool wantSelected)
{
    const TrackItem& row = m_rows[static_cast<size_t>(i)];
    if (!row.IsNode())
        return false;
    // The cast relies on the IsNode test above.
    INode* node = static_cast<INode*>(row.anim);
    return !node->IsRootNode() && !node->IsNodeFrozen() && !node->IsNodeHidden() &&
           (node->IsSelectedNode() != FALSE) == wantSelected;
}

// Selects nodes in the scene and leaves the track flags of the rows untouched. The node anchor is
// separate from the track anchor, so the two kinds of range do not disturb each other.
void TrackList::ClickSelectNode(int i, bool select, bool range)
{
    if (!IsValidRow(i))
        return;
    if (range && m_nodeAnchor >= 0) {
        const int anchor = m_nodeAnchor;
        ClearTrackNodeSelection();
        // ClearTrackNodeSelection has just set it to -1; the next range should start from the same
        // row.
        m_nodeAnchor = anchor;
        Tab<INode*> nodes;
        for (int j = std::min(i, anchor); j <= std::max(i, anchor); ++j) {
            // Everything was deselected just before, so asking for unselected nodes lets through
            // each node in the range that may be selected.
            if (SelectableNodeRow(j, false)) {
                INode* node = static_cast<INode*>(m_rows[static_cast<size_t>(j)].anim);
                nodes.Append(1, &node);
            }
        }
        // The nodes are selected in one call, and none is made when the range held no suitable
        // node; the selection then stays empty.
        if (nodes.Count() > 0)
            SelectNodes(nodes, FALSE, FALSE, TRUE, FALSE);
        return;
    }
    if (select) {
        if (SelectableNodeRow(i, false))
            ::SelectNode(static_cast<INode*>(m_rows[static_cast<size_t>(i)].anim), FALSE, FALSE, TRUE);
        m_nodeAnchor = i;
    } else {
        if (SelectableNodeRow(i, true))
            DeselectNode(static_cast<INode*>(m_rows[static_cast<size_t>(i)].anim), FALSE, FALSE, TRUE);
        if (m_nodeAnchor == i)
            m_nodeAnchor = FirstSelectedNodeRow();
    }
}

// Clears the selection of the scene, not only of the nodes that have a row here.
void TrackList::ClearTrackNodeSelection()
{
    ClearSelection(FALSE, FALSE, FALSE);
    m_nodeAnchor = -1;
}

int TrackList::FirstSelectedNodeRow()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (m_rows[static_cast<size_t>(i)].IsNodeSelected())
            return i;
    }
    return -1;
}

namespace {

// Null both for a row without an animatable and for one that is no controller; callers then turn
// to the row's client.
Control* CurveController(const TrackItem& row)
{
    return row.anim ? static_cast<Control*>(row.anim->GetInterface(I_CONTROL)) : nullptr;
}

// A controller with a curve of its own selects that curve; other rows with
// a client select the client's sub-curve.
void SelectRowCurve(const TrackItem& row, bool on)
{
    if (Control* control = CurveController(row)) {
        // The keys are deselected before their curve, so that no selected keys stay behind on an
        // unselected curve.
        if (!on) {
            TrackHitTab none;
            control->SelectKeys(none, SELKEYS_CLEARKEYS);
        }
        SelectCurve(control, on ? TRUE : FALSE);
    } else if (row.client) {
        SelectSubCurve(row.client, row.subNum, on ? TRUE : FALSE);
    }
}

} // namespace

// Asks in the same order in which SelectRowCurve sets: the controller if there is one, else the
// client's sub-curve.
bool TrackList::IsCurveItemSelected(int i)
{
    if (!IsValidRow(i))
        return false;
    const TrackItem& row = m_rows[static_cast<size_t>(i)];
    if (Control* control = CurveController(row))
        return IsCurveSelected(control) != FALSE;
    return row.client && IsSubCurveSelected(row.client, row.subNum);
}

void TrackList::ClickSelectCurve(int i, bool select, bool range)
{
    if (!IsValidRow(i))
        return;
    const TrackItem& row = m_rows[static_cast<size_t>(i)];
    // A row without a controller only switches its client's sub-curve; it neither starts a range
    // nor becomes the anchor.
    if (!CurveController(row)) {
        if (row.client)
            SelectSubCurve(row.client, row.subNum, select ? TRUE : FALSE);
        return;
    }
    if (range && m_curveAnchor >= 0) {
        const int anchor = m_curveAnchor;
        DeselectAllCurves();
        // Restored because DeselectAllCurves has reset it.
        m_curveAnchor = anchor;
        for (int r = std::min(i, anchor); r <= std::max(i, anchor); ++r) {
            const TrackItem& between = m_rows[static_cast<size_t>(r)];
            Control* control = CurveController(between);
            // A curve range takes only rows that are selected as tracks: between rows 2 and 6 with
            // just 3 and 5 selected, only those two curves can be selected.
            if (!between.IsSelected())
                continue;
            // Unlike a click on a single row, a range leaves out controllers that have no curve of
            // their own.
            if (control && control->HasOwnCurve())
                SelectCurve(control, TRUE);
            else if (!control && between.client)
                SelectSubCurve(between.client, between.subNum, TRUE);
        }
        return;
    }
    SelectRowCurve(row, select);
    if (select)
        m_curveAnchor = i;
    else if (m_curveAnchor == i)
        m_curveAnchor = FirstSelectedCurveRow();
}

// A controller whose own curve is not selected still has its client's sub-curve cleared, so
// neither form of selection is left over.
void TrackList::DeselectAllCurves()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const TrackItem& row = m_rows[static_cast<size_t>(i)];
        Control* control = CurveController(row);
        // A click selects a controller's curve whether or not the curve is
        // its own (a procedural one leaves it to its client), so every
        // selected one is cleared here.
        if (control && IsCurveSelected(control))
            SelectRowCurve(row, false);
        else if (row.client)
            SelectSubCurve(row.client, row.subNum, FALSE);
    }
    m_curveAnchor = -1;
}

// Finds a new anchor among controllers with a curve of their own. A selected sub-curve or
// procedural curve does not count, so the result can be -1 while such a one is still selected.
int TrackList::FirstSelectedCurveRow()
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        Control* control = CurveController(m_rows[static_cast<size_t>(i)]);
        if (control && control->HasOwnCurve() && IsCurveSelected(control))
            return i;
    }
    return -1;
}
