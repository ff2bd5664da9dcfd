/*
 * Holds the selected nodes and carries out changes to them, along with the queries and the undo
 * record that rest on the same table. A select or deselect passes the lock test, may widen its
 * nodes to whole groups, edits the table and announces the result with the hold suspended, then
 * resumes the hold, marks the change flag and puts one undo record. The record replays through the
 * same two functions, so undo follows the path of an ordinary change. A node's deletion arrives
 * from the other side, as a reference message, and edits the table without a record.
 */
#include <select/NodeSelection.h>

#include <select/Groups.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <orvane/Object.h>
#include <orvane/controls/CUIFrame.h>
#include <quenta/MacroRecorder.h>

#include <baskel/Assert.h>
#include <baskel/CStr.h>

namespace {

// The selection-lock button of the status panel.
constexpr int kSelectionLockButton = 59231;

// RedrawViews' kind for a plain redraw of every view.
constexpr int kRedrawAllViews = 2;

// The description shows at most this many node addresses.
constexpr int kDescribedNodes = 6;

NodeSelection* s_selection = nullptr;
NodeSelection* s_secondSelection = nullptr;

// Each pointer is tested by itself; once DestroySelectionSets has nulled both, the next request
// for either makes the pair again.
void EnsureSelectionSets()
{
    if (!s_selection)
        s_selection = new NodeSelection;
    if (!s_secondSelection)
        s_secondSelection = new NodeSelection;
}

NodeSelection& Sel()
{
    return *Selection::GetSelectionSet();
}

void SetLockInterfaceState(BOOL locked)
{
    StatusSetButtonCheck(kSelectionLockButton, locked);
    SetSelectionLockMenuState(locked);
}

void RefreshMacroButtons()
{
    // While scene redraw is disabled the buttons keep their old state; no later update is queued
    // here.
    if (GetSceneRedrawDisableCount() != 0)
        return;
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->SetMacroButtonStates(FALSE);
}

// Step 4 of a select or deselect: tell the dependents and the hook.
void AnnounceChange(bool repaintPanel)
{
    NodeSelection& sel = Sel();
    // With m_notify off, neither the dependents, the hook nor the panel hear of the change, though
    // the caller still updates the table, the bits and the undo record.
    if (!sel.m_notify)
        return;
    sel.AnnounceSelectionChange();
    CallAppSelectionHook();
    if (!repaintPanel)
        return;
    if (HWND panel = GetCommandPanelWindow()) {
        InvalidateRect(panel, nullptr, TRUE);
        // Paints at once instead of waiting for the message loop, so the panel is up to date
        // before the call returns.
        UpdateWindow(panel);
    }
}

void FinishChange(int redraw)
{
    // Both branches mark the change flag invalid; a nonzero redraw also redraws the views, while
    // zero leaves the new selection to show at a later redraw.
    if (redraw)
        Selection::NotifySelectionChanged();
    else
        Sel().m_changeFlag.HandlerInvalidate();
}

// Refuses a change of a locked selection unless the caller ignores the
// lock; empties the named-selection field when asked.
bool Admit(int ignoreLock, int clearNamedField)
{
    if (Sel().m_lockCount > 0 && !ignoreLock)
        return false;
    // Comes after the lock test, so a refused change leaves the field as it was.
    if (clearNamedField)
        MainToolbarClearNamedSelSetField();
    return true;
}

TimeValue ResolveTime(TimeValue t)
{
    return t == Selection::kCurrentTime ? CmdGetTime() : t;
}

// The node whose evaluated object answers for `node`: a look-at target
// whose look-at node is selected answers with that node at the current time.
INode* AnsweringNode(INode* node, TimeValue& t)
{
    if (node->IsLookatTarget()) {
        INode* owner = node->GetLookatOwner();
        if (owner && owner->IsSelectedNode()) {
            // Written back through the reference, so the caller evaluates the owner at this time.
            // On this path the time passed in is dropped, even when it was not kCurrentTime.
            t = CmdGetTime();
            return owner;
        }
    }
    t = ResolveTime(t);
    return node;
}

} // namespace

// ---- the selection object ----

NodeSelection::~NodeSelection()
{
    while (m_nodes.Count() > 0) {
        INode* node = m_nodes[m_nodes.Count() - 1];
        // The entry goes first, so the table is already without the node when RemoveDependent
        // runs.
        m_nodes.Delete(m_nodes.Count() - 1, 1);
        if (auto* target = dynamic_cast<ReferenceTarget*>(node))
            target->RemoveDependent(this);
    }
}

void NodeSelection::GetClassName(CStr& name)
{
    name = kNodeSelectionClassName;
}

RefTargetHandle NodeSelection::GetReference(int i)
{
    if (i < 0 || i >= m_nodes.Count()) {
        assert1(__LINE__, __FILE__);
        return nullptr;
    }
    return dynamic_cast<ReferenceTarget*>(m_nodes[i]);
}

void NodeSelection::SetReference(int i, RefTargetHandle target)
{
    // The reference system cannot put a node into the table this way: only a null target with a
    // valid index goes on, and it removes entry i.
    if (target || i < 0 || i >= m_nodes.Count())
        return;
    INode* node = m_nodes[i];
    m_nodes.Delete(i, 1);
    if (auto* gone = dynamic_cast<ReferenceTarget*>(node))
        gone->RemoveDependent(this);
    ClearSelectedFlag(node);
    // NodeSelUnlock works on the scene selection's counter whichever object calls it, so another
    // instance that runs empty must not reach it.
    if (m_nodes.Count() == 0 && m_lockCount > 0 && this == Selection::GetSelectionSet())
        Selection::NodeSelUnlock();
}

RefResult NodeSelection::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (!m_enabled)
        return REF_STOP_QUIET;
    switch (message) {
    case REFMSG_TARGET_DELETED: {
        // A target that is not in the table gives -1 and skips the removal, but the dependents are
        // still told below.
        int index = IndexOf(dynamic_cast<INode*>(target));
        if (index >= 0) {
            m_nodes.Delete(index, 1);
            target->RemoveDependent(this);
            ClearSelectedFlag(dynamic_cast<INode*>(target));
        }
        if (m_nodes.Count() == 0 && m_lockCount > 0)
            Selection::NodeSelUnlock();
        AnnounceSelectionChange();
        return REF_STOP;
    }
    case REFMSG_CHANGE:
        // A selected node changed: the selection itself did not.
        NotifySelectionDependents(REFMSG_SEL_SET_CHANGED);
        return REF_STOP;
    case REFMSG_NODE_NAMECHANGE:
        // A selected node was renamed (a node tells of its new name for all
        // parts): the command panel's tasks show the selection's name.
        AnnounceSelectionChange();
        return REF_STOP;
    case REFMSG_NAME_COLOR_REFRESH:
        return REF_SUCCEED;
    default:
        return REF_STOP;
    }
}

void NodeSelection::ChangeFlag::HandlerSelectForeground(TimeValue t, SceneEnumerator* scene)
{
    if (scene)
        scene->UpdateSelected(t);
}

void NodeSelection::NotifySelectionDependents(RefMessage message)
{
    NotifyDependents(FOREVER, PART_ALL, message, NOTIFY_ALL, TRUE, nullptr);
}

// A node that leaves the scene's selection other than by a deselect (it is
// being deleted, or the reference is dropped) loses its flag quietly: the
// flag answers membership for the ancestor test, and the node is going
// away or already told.
void NodeSelection::ClearSelectedFlag(INode* node)
{
    // The bit speaks for the scene's selection alone, so another instance that loses a node leaves
    // it untouched.
    if (this != Selection::GetSelectionSet())
        return;
    if (BaseNode* base = AsBaseNode(node))
        base->m_flags &= ~NODE_SELECTED;
}

void NodeSelection::AddNode(INode* node)
{
    // Does not look for duplicates; SelectNodes tests IndexOf first. A node entered twice would
    // still be in the table after one RemoveNodeAt, with its bit already cleared.
    m_nodes.Append(1, &node);
    if (BaseNode* base = AsBaseNode(node))
        base->SetNodeSelectedBit();
    if (auto* target = dynamic_cast<ReferenceTarget*>(node))
        target->AddDependent(this);
}

void NodeSelection::RemoveNodeAt(int i)
{
    // i must already be valid. Later entries move down by one, which is why DeselectNodes looks up
    // each index afresh.
    INode* node = m_nodes[i];
    m_nodes.Delete(i, 1);
    if (auto* target = dynamic_cast<ReferenceTarget*>(node))
        target->RemoveDependent(this);
    if (BaseNode* base = AsBaseNode(node))
        base->ClearNodeSelectedBit();
}

int NodeSelection::IndexOf(INode* node) const
{
    for (int i = 0; i < m_nodes.Count(); ++i) {
        if (m_nodes[i] == node)
            return i;
    }
    return -1;
}

// ---- its undo record ----

SelectRestore::SelectRestore(const Tab<INode*>& nodes, int removeFlag) : m_nodes(nodes), m_removeFlag(removeFlag)
{
    DbgAssert(nodes.Count() > 0);
}

void SelectRestore::Restore(int isUndo)
{
    // With isUndo zero the selection stays as it stands and only the viewports are redrawn.
    if (isUndo) {
        if (m_removeFlag)
            Selection::SelectNodes(m_nodes, 0, 1, 0, 1);
        else
            Selection::DeselectNodes(m_nodes, 0, 1, 0, 1);
    }
    InvalidateAllViewports();
}

void SelectRestore::Redo()
{
    if (m_removeFlag)
        Selection::DeselectNodes(m_nodes, 0, 1, 0, 1);
    else
        Selection::SelectNodes(m_nodes, 0, 1, 0, 1);
    InvalidateAllViewports();
}

void SelectRestore::Description(CStr& text)
{
    const char* kind = m_removeFlag ? "REMOVE" : "ADD";
    const int count = m_nodes.Count();
    if (count == 0) {
        text.printf("Select Restore(%s) n=0", kind);
        return;
    }
    CStr line;
    line.printf("Select Restore(%s) n=%d, addr[0] = %llX", kind, count,
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(m_nodes[0])));
    // Entry 0 is already in the line, so at most five more follow: with 8 nodes it prints entries
    // 1 to 5, while n still says 8.
    for (int i = 1; i < count && i < kDescribedNodes; ++i) {
        CStr next;
        next.printf(",%llX", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(m_nodes[i])));
        line += next;
    }
    text = line;
}

namespace Selection {

// ---- the two selections ----

NodeSelection* GetSelectionSet()
{
    EnsureSelectionSets();
    return s_selection;
}

NodeSelection* GetSecondSelectionSet()
{
    EnsureSelectionSets();
    return s_secondSelection;
}

void DestroySelectionSets()
{
    delete s_selection;
    delete s_secondSelection;
    s_selection = nullptr;
    s_secondSelection = nullptr;
}

// ---- queries ----

int NodeSelGetCount()
{
    return Sel().m_nodes.Count();
}

INode* NodeSelGetNode(int i)
{
    NodeSelection& sel = Sel();
    if (i < 0 || i >= sel.m_nodes.Count()) {
        assert1(__LINE__, __FILE__);
        return nullptr;
    }
    return sel.m_nodes[i];
}

int NodeSelIndexOf(INode* node)
{
    return Sel().IndexOf(node);
}

bool IsNodeInSelection(INode* node)
{
    return NodeSelIndexOf(node) >= 0;
}

// A scene node carries its membership in its flags, set and cleared with
// the table: asking it costs nothing, where the table costs its length.
static bool InSelectionByFlag(INode* node)
{
    if (BaseNode* base = AsBaseNode(node))
        return (base->m_flags & NODE_SELECTED) != 0;
    // A node that is no BaseNode has no such bit to read, so the table is searched instead.
    return IsNodeInSelection(node);
}

bool IsAncestorSelected(INode* node)
{
    for (INode* up = node ? node->GetParentNode() : nullptr; up; up = up->GetParentNode()) {
        if (InSelectionByFlag(up))
            return true;
    }
    return false;
}

bool NodeSelIsLocked()
{
    return Sel().m_lockCount > 0;
}

int GetSelectionWorldBox(TimeValue t, Box3& box)
{
    box.Init();
    NodeSelection& sel = Sel();
    for (int i = 0; i < sel.m_nodes.Count(); ++i) {
        INode* node = sel.m_nodes[i];
        const ObjectState& os = node->EvalWorldState(t);
        if (!os.obj)
            continue;
        Matrix3 tm = node->GetObjTMAfterWSM(t);
        Box3 nodeBox;
        os.obj->GetDeformBBox(t, nodeBox, &tm, TRUE);
        box += nodeBox;
    }
    // Nodes without an evaluated object add nothing to the box yet are counted here, so a positive
    // result does not promise a filled box.
    return sel.m_nodes.Count();
}

Point3 GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& center, int worldFlag)
{
    NodeSelection& sel = Sel();
    center = Point3(0.0f, 0.0f, 0.0f);
    // The two modes differ for nodes of unequal size. Take boxes spanning 0 to 2 and 8 to 18 on
    // one axis: with worldFlag the answer is the middle of 0 to 18, which is 9; without it, the
    // mean of 1 and 13, which is 7.
    if (worldFlag) {
        Box3 box;
        box.Init();
        for (int i = 0; i < sel.m_nodes.Count(); ++i) {
            INode* node = sel.m_nodes[i];
            const ObjectState& os = node->EvalWorldState(t);
            if (!os.obj || os.obj->LeaveOutOfCenters())
                continue;
            Matrix3 tm = node->GetObjTMAfterWSM(t);
            Box3 nodeBox;
            os.obj->GetDeformBBox(t, nodeBox, &tm, TRUE);
            box += nodeBox;
        }
        if (!box.IsEmpty())
            center = box.Center();
        return center;
    }
    // The mean of the node boxes' centres; a target counts with its owner.
    int counted = 0;
    for (int i = 0; i < sel.m_nodes.Count(); ++i) {
        INode* node = sel.m_nodes[i];
        if (node->IsLookatTarget() && sel.IndexOf(node->GetLookatOwner()) >= 0)
            continue;
        const ObjectState& os = node->EvalWorldState(t);
        if (os.obj && os.obj->LeaveOutOfCenters())
            continue;
        Box3 box;
        node->GetNodeWorldBox(t, box, vpt);
        // An empty box has no useful centre, so it is left out of both the sum and the divisor.
        if (box.IsEmpty())
            continue;
        center += box.Center();
        ++counted;
    }
    // When every node was passed over there is nothing to divide by, and the origin set at the top
    // is the answer.
    if (counted > 0)
        center /= static_cast<float>(counted);
    return center;
}

ULONG GetNodeSuperClassID(INode* node, TimeValue t)
{
    if (!node)
        return 0;
    // Must run before the evaluation: it takes t by reference and replaces kCurrentTime with the
    // actual time.
    INode* answering = AnsweringNode(node, t);
    const ObjectState& os = answering->EvalWorldState(t);
    return os.obj ? os.obj->SuperClassID() : 0;
}

Class_ID GetNodeClassID(INode* node, TimeValue t)
{
    if (!node)
        return Class_ID(0, 0);
    INode* answering = AnsweringNode(node, t);
    const ObjectState& os = answering->EvalWorldState(t);
    return os.obj ? os.obj->ClassID() : Class_ID(0, 0);
}

// ---- changes ----

int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField)
{
    // Returns before the lock test, so an empty table counts as done even on a locked selection,
    // and the named field is not cleared.
    if (nodes.Count() == 0)
        return 1;
    if (!Admit(ignoreLock, clearNamedField))
        return 0;
    if (wholeGroups)
        ExpandTabToGroups(nodes, 0);
    NodeSelection& sel = Sel();
    Tab<INode*> added;
    // Keeps whatever the listeners and the hook do during the announcement out of the undo record;
    // the single record is put after Resume.
    theHold.Suspend();
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        // Since the table grows as the loop runs, this also catches a node listed twice in the
        // argument: the second time it is found and passed over.
        if (!node || sel.IndexOf(node) >= 0)
            continue;
        added.Append(1, &node);
        sel.AddNode(node);
        if (macroRecorder)
            macroRecorder->Select(node);
    }
    AnnounceChange(redraw != 0);
    theHold.Resume();
    FinishChange(redraw);
    // Only nodes that really went in are recorded. With A selected and A and B passed in, the
    // record holds just B, so undo leaves A selected.
    if (theHold.Holding() && added.Count() > 0)
        theHold.Put(new SelectRestore(added, 0));
    RefreshMacroButtons();
    return 1;
}

int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamedField)
{
    if (nodes.Count() == 0)
        return 1;
    if (!Admit(ignoreLock, clearNamedField))
        return 0;
    if (wholeGroups)
        ExpandTabToGroups(nodes, 0);
    NodeSelection& sel = Sel();
    theHold.Suspend();
    for (int i = 0; i < nodes.Count(); ++i) {
        int index = sel.IndexOf(nodes[i]);
        if (index < 0)
            continue;
        sel.RemoveNodeAt(index);
        if (macroRecorder)
            macroRecorder->Deselect(nodes[i]);
    }
    if (sel.m_nodes.Count() == 0) {
        // Zeroing first makes one unlock final at any depth: from 3 the count goes to 0,
        // NodeSelUnlock takes it to -1, resets it to 0 and unchecks the button. Without this line
        // it would fall to 2 and the empty selection would stay locked.
        sel.m_lockCount = 0;
        NodeSelUnlock();
    }
    AnnounceChange(redraw != 0);
    theHold.Resume();
    FinishChange(redraw);
    if (theHold.Holding())
        theHold.Put(new SelectRestore(nodes, 1));
    RefreshMacroButtons();
    return 1;
}

int SelectNode(INode* node, int redraw, int ignoreLock, int wholeGroups)
{
    Tab<INode*> nodes;
    nodes.Append(1, &node);
    return Selection::SelectNodes(nodes, redraw, ignoreLock, wholeGroups, 1);
}

int DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups)
{
    // Returns before the lock is looked at, so a null node counts as done even on a locked
    // selection.
    if (!node)
        return 1;
    Tab<INode*> nodes;
    nodes.Append(1, &node);
    return Selection::DeselectNodes(nodes, redraw, ignoreLock, wholeGroups, 1);
}

int ClearSelection(int redraw, int ignoreLock, int clearNamedField)
{
    if (!Admit(ignoreLock, clearNamedField))
        return 0;
    NodeSelection& sel = Sel();
    // The record takes its nodes from the live table, so it must be made before the loop empties
    // it.
    if (theHold.Holding() && sel.m_nodes.Count() > 0)
        theHold.Put(new SelectRestore(sel.m_nodes, 1));
    theHold.Suspend();
    for (int i = sel.m_nodes.Count() - 1; i >= 0; --i)
        sel.RemoveNodeAt(i);
    sel.m_lockCount = 0;
    NodeSelUnlock();
    // False here means the command panel is not repainted, whatever redraw says; the dependents
    // and the hook are still told when m_notify is on.
    AnnounceChange(false);
    theHold.Resume();
    FinishChange(redraw);
    RefreshMacroButtons();
    return 1;
}

int SelectRelatedNodes(int, int redraw)
{
    // The node-system interface of transform controllers lists the related
    // nodes; no controller of this program offers it, so the list is empty.
    Tab<INode*> related;
    // SelectNodes returns 1 at once for an empty table, so this reports success without changing
    // or redrawing anything.
    return Selection::SelectNodes(related, redraw, 1, 0, 1);
}

void NodeSelLock()
{
    NodeSelection& sel = Sel();
    // An empty selection cannot be locked.
    if (sel.m_nodes.Count() == 0)
        return;
    // Locks nest: after two calls it takes two unlocks to free the selection.
    ++sel.m_lockCount;
    SetLockInterfaceState(TRUE);
}

void NodeSelUnlock()
{
    NodeSelection& sel = Sel();
    // From 2 the count drops to 1 and the button stays checked. An unlock at 0 gives -1, which is
    // reset below, so spare unlocks do not cancel a later lock.
    if (--sel.m_lockCount >= 1)
        return;
    sel.m_lockCount = 0;
    SetLockInterfaceState(FALSE);
}

void SetSelectionNotify(BOOL on)
{
    // Stays in force for later changes; no operation here turns it back on, so a caller that
    // switches it off must restore it.
    Sel().m_notify = on;
}

void NotifySelectionChanged()
{
    // The flag goes down before the redraw is requested, so that redraw already finds the handler
    // invalid.
    Sel().m_changeFlag.HandlerInvalidate();
    RedrawViews(CmdGetTime(), kRedrawAllViews);
}

} // namespace Selection
