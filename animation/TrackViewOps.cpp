// Track operations on the selected rows of a view: aligning keys to a time,
// re-coupling edit ranges to keys, visibility tracks, deleting
// sub-animatables and adding note tracks.  The operations that change the
// rows take the rows' triples first: the list is rebuilt while they work.
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>

#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/NoteTrack.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/TimeMap.h>

#include <algorithm>
#include <vector>

namespace {

// String ids that OpsText turns into the undo step names handed to theHold.Accept.
constexpr int kAlignKeysLabel = 30065;
constexpr int kRecoupleLabel = 30237;
constexpr int kAddNoteTracksLabel = 30637;
constexpr int kOpsRedrawNormal = 2;
constexpr DWORD kSelectedKeysOnly = 0x1;
// Track ranges: the time range of everything (GetTimeRange), set as the
// edit range (EditTimeRange).
constexpr DWORD kRangeOfAll = 0x2;
constexpr DWORD kSetEditRange = 0x1;
// The mouse-cycle notice kind that ends a key edit.
constexpr int kEndOfKeyEdit = 1;

// Each track's first selected key lands on the time; its later ones keep
// their distance to it.
class AlignKeysTimeMap final : public TimeMap {
  public:
    explicit AlignKeysTimeMap(TimeValue t) : m_time(t) {}
    // Has to run before each track, because one map object serves them all. Without it the second
    // track would reuse the first one's offset instead of landing on the time itself.
    void Reset() { m_first = true; }
    TimeValue map(TimeValue t) override
    {
        // With m_time 100 and selected keys at 30 and 50, the first call stores the offset 70 and
        // answers 100, and the next answers 120. Which key counts as first depends on the order in
        // which MapKeys calls in.
        if (m_first) {
            m_offset = m_time - t;
            m_first = false;
            return m_time;
        }
        return t + m_offset;
    }

  private:
    TimeValue m_time;
    TimeValue m_offset = 0;
    bool m_first = true;
};

const char* OpsText(int id)
{
    return getResMgr()->getString(id, kTrackViewResourceModule);
}

// A null track counts as no controller, so callers can pass a row's anim untested.
bool IsControllerTrack(Animatable* anim)
{
    return anim && anim->GetInterface(I_CONTROL) != nullptr;
}

// The cast holds only because IsNode is asked first. Rows of another kind give null, so callers
// test one pointer instead of the row kind.
INode* NodeOfRow(const TrackItem& row)
{
    return row.IsNode() ? static_cast<INode*>(row.anim) : nullptr;
}

// A parameter of a block that has no controller yet gets the default
// controller of the kind the block wants, as the row's new track.
Animatable* ControllerForNoteTrack(const TrackTriple& triple, DWORD viewId)
{
    // A null client fails this cast too. The row then keeps the track it has, which may itself be
    // null, so the caller still has to test the answer.
    auto* block = dynamic_cast<ParamBlock*>(triple.client);
    if (!block || triple.subNum < 0 || triple.subNum >= block->NumParams())
        return triple.anim;
    const SClass_ID wanted = block->ParamControllerSuperClass(triple.subNum);
    // A controller is made only when the parameter has none or has one of another super class; a
    // fitting one is kept along with its keys.
    if (triple.anim && triple.anim->SuperClassID() == wanted)
        return triple.anim;
    // No class description for the kind, or a creation that gives nothing, leaves control null and
    // the row's own track is used.
    ClassDesc* desc = GetDefaultController(wanted);
    auto* control = desc ? static_cast<Control*>(static_cast<ReferenceTarget*>(desc->Create(FALSE))) : nullptr;
    if (!control)
        return triple.anim;
    SetSelInTrackView(control, viewId, TRUE);
    // When the block refuses the controller nobody else owns it, so it is deleted here and the
    // note track goes to the row's old track.
    if (!block->SetController(triple.subNum, control, TRUE)) {
        control->DeleteThis();
        return triple.anim;
    }
    return control;
}

} // namespace

// Works on every listed track that has selected keys, whether or not its row is selected, and puts
// all the moves into one undo step.
void TVWindow::AlignKeysToTime(TimeValue t)
{
    TrackList& list = GetTrackList();
    theHold.Begin();
    AlignKeysTimeMap map(t);
    std::vector<Animatable*> done;
    for (int i = 0; i < list.Count(); ++i) {
        // An animatable can stand in more than one row; the done list makes sure its keys are
        // mapped once.
        Animatable* anim = list.GetTrackItem(i).anim;
        if (!anim || anim->NumSelKeys() == 0 || std::find(done.begin(), done.end(), anim) != done.end())
            continue;
        done.push_back(anim);
        map.Reset();
        anim->MapKeys(&map, kSelectedKeysOnly);
    }
    // Sent once, after the last track is mapped and before the hold is accepted, so the tracks
    // hear of the end of the edit while the undo step is still open.
    list.NotifyTracksMouseCycle(kEndOfKeyEdit);
    theHold.Accept(OpsText(kAlignKeysLabel));
    RepaintTrackView();
    RedrawViewsFromTrackView(CmdGetTime(), kOpsRedrawNormal);
}

// The any flag makes an empty selection answer false, where a plain check for a non-controller row
// would answer true.
bool TVWindow::AreAllSelectedControllers()
{
    TrackList& list = GetTrackList();
    bool any = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        if (!IsControllerTrack(row.anim))
            return false;
        any = true;
    }
    return any;
}

// Gives each selected track the range GetTimeRange reports for everything as its new edit range.
// All the tracks share one undo step.
void TVWindow::RecoupleRangesToKeys()
{
    TripleList selected;
    GetTrackList().CollectSelectedTriples(selected);
    theHold.Begin();
    for (const TrackTriple& triple : selected) {
        // A selected row can have no animatable, and such a row has no range to set.
        if (triple.anim)
            triple.anim->EditTimeRange(triple.anim->GetTimeRange(kRangeOfAll), kSetEditRange);
    }
    theHold.Accept(OpsText(kRecoupleLabel));
    RepaintTrackView();
}

// One selected node without a visibility controller is enough. AddVisibilityTracks passes over the
// selected nodes that already have one, so a mixed selection is fine.
bool TVWindow::CanAddVisibilityTracks()
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        INode* node = row.IsSelected() ? NodeOfRow(row) : nullptr;
        if (node && !node->IsRootNode() && !node->GetVisibilityController())
            return true;
    }
    return false;
}

// Not held, and the root node takes one too: the rule only keeps the
// button from offering it for the root alone.
void TVWindow::AddVisibilityTracks()
{
    TrackList& list = GetTrackList();
    // The nodes are gathered before the first change, so the second loop does not depend on rows
    // that a new controller may cause to be rebuilt.
    std::vector<INode*> nodes;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        INode* node = row.IsSelected() ? NodeOfRow(row) : nullptr;
        if (node && !node->GetVisibilityController())
            nodes.push_back(node);
    }
    // With animate suspended and off, the SetValue below stores a plain value and does not make a
    // key at time 0. ResumeAnimate must follow, or the user's animate state stays changed.
    SuspendAnimate();
    AnimateOff();
    for (INode* node : nodes) {
        Control* visibility = NewDefaultFloatController();
        node->SetVisibilityController(visibility);
        // A visibility of 1 is fully visible, so the new track leaves the look of the node as it
        // was.
        float on = 1.0f;
        visibility->SetValue(0, &on, 1, CTRL_ABSOLUTE);
    }
    ResumeAnimate();
    list.RefreshTrackListIfDirty();
    RepaintTrackView();
}

// Uses the same row test as DeleteVisibilityTracks, so the answer is true exactly when that method
// would find a row to work on.
bool TVWindow::CanDeleteVisibilityTracks()
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (row.IsSelected() && row.IsVisibilityTrack())
            return true;
    }
    return false;
}

void TVWindow::DeleteVisibilityTracks()
{
    TrackList& list = GetTrackList();
    std::vector<INode*> nodes;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        // On a visibility row anim is the controller and client the node that carries it. The node
        // is what has to change, and the cast rests on the IsVisibilityTrack test before it.
        if (row.IsSelected() && row.IsVisibilityTrack())
            nodes.push_back(static_cast<INode*>(row.client));
    }
    for (INode* node : nodes)
        node->SetVisibilityController(nullptr);
    // The removal is not held, so the undo list is emptied rather than left with steps recorded
    // before it.
    ResetUndoKeepSaveFlag();
    list.RefreshTrackListIfDirty();
    RepaintTrackView();
    RedrawViewsFromTrackView(CmdGetTime(), kOpsRedrawNormal);
}

namespace {

// The rule shared by the can-delete query and the deletion itself, so the two cannot drift apart.
// The client decides whether that sub-number may go, and node rows are ruled out whatever it
// answers.
bool DeletableSubAnim(const TrackItem& row)
{
    return row.IsSelected() && row.client && row.anim && !row.IsNode() && row.client->CanDeleteSubAnim(row.subNum);
}

} // namespace

bool TVWindow::CanDeleteSelectedSubAnims()
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        if (DeletableSubAnim(list.GetTrackItem(i)))
            return true;
    }
    return false;
}

// Cannot be undone: the undo list goes, the scene stays changed.
void TVWindow::DeleteSelectedSubAnims()
{
    TrackList& list = GetTrackList();
    // Holds copies of the rows' values, since references into the track list may not outlast the
    // first deletion.
    TripleList pairs;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (DeletableSubAnim(row))
            pairs.push_back({row.anim, row.client, row.subNum});
    }
    for (const TrackTriple& pair : pairs)
        pair.client->DeleteSubAnim(pair.subNum);
    ResetUndoKeepSaveFlag();
    list.RefreshTrackListIfDirty();
    RepaintTrackView();
    RedrawViewsFromTrackView(CmdGetTime(), kOpsRedrawNormal);
}

// Adds one note track to each selected row. A parameter without a fitting controller is given one
// first, because the note track needs an animatable to hang on.
void TVWindow::AddNoteTracks()
{
    TripleList selected;
    GetTrackList().CollectSelectedTriples(selected);
    theHold.Begin();
    for (const TrackTriple& triple : selected) {
        // Recording pauses while ControllerForNoteTrack works, so a controller made there is not
        // part of the undo step. It resumes before AddNoteTrack, which is.
        theHold.Suspend();
        Animatable* track = ControllerForNoteTrack(triple, treeEntryId);
        theHold.Resume();
        if (track)
            track->AddNoteTrack(NewDefaultNoteTrack());
    }
    theHold.Accept(OpsText(kAddNoteTracksLabel));
    GetTrackList().RefreshTrackListIfDirty();
    RepaintTrackView();
}

// Walks from the bottom up, so the lowest selected row alone decides. Without a selection the
// answer is false.
bool TVWindow::IsLastSelectedNoteTrack()
{
    TrackList& list = GetTrackList();
    for (int i = list.Count() - 1; i >= 0; --i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (row.IsSelected())
            return row.IsNoteTrack();
    }
    return false;
}
