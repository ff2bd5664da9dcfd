/*
 * Turns mouse messages in a viewport into move, rotate and scale steps on the selected nodes, as
 * one undoable drag. A press opens the hold and tells the controllers that a mouse cycle starts,
 * each mouse move evaluates the transformer and applies a step, and a release accepts the hold
 * while an abort cancels it. The three step methods share the choice of nodes and the macro
 * recording. When interactive IK is active, the press also builds an IK system; move and rotate
 * steps then set goals on it and have it solved. Two file-wide switches, affect children and pivot
 * mode, decide which nodes are passed over and whether IK may run.
 */
#include <modes/TransformMouseProc.h>

#include <modes/AnimPrefs.h>
#include <modes/Playback.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/IKSystem.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/ids.h>

#include <quenta/MacroRecorder.h>

#include <baskel/Assert.h>

namespace {

// Starts at 1. Only the value 1 makes the code pass over nodes that follow a selected ancestor,
// and IK needs it too.
int s_affectChildren = 1;
// 0 is the ordinary transform. Any other value keeps IK off and suspends animate mode while a
// message is handled.
int s_pivotMode = 0;

// Redraw kinds of RedrawViews: a step redraws what changed, the end of a
// drag redraws everything once more.
constexpr int kRedrawStep = 0;
constexpr int kRedrawEnd = 8;

// The type-in's kind for world units (ShowTypeInValues).
constexpr int kTypeInWorldUnits = 1;

// Modes that may drive interactive IK.
constexpr int kModeMove = 1;
constexpr int kModeRotate = 2;
constexpr int kModeLink = 100;
// The pivot mode of Affect Pivot Only.
constexpr int kPivotModePivotOnly = 1;

// The node-flag bits that bind an IK entry, and the mark of the collection
// walk.
constexpr DWORD kIKBindPosition = 0x40;
constexpr DWORD kIKBindOrientation = 0x80;
// Set on a parent, this bit ends the upward climb of the collection walk just below that parent.
constexpr DWORD kIKTerminator = 0x20;
constexpr DWORD kCollectMark = 0x10000000;

// The whole time range, as the mouse-cycle notices go to the dependents.
constexpr PartID kMouseCyclePart = 0;

// Steps leave these nodes out, while the notices at the start and end of the mouse cycle still
// reach them.
bool IsClosedGroupMember(INode* node)
{
    return node->IsInGroup() && !node->IsInOpenGroup();
}

// Passes over a node that moves with a selected ancestor anyway.
bool FollowsASelectedAncestor(NodeSelection* selection, INode* node)
{
    // Transforming such a node as well would apply the step twice, once through its ancestor and
    // once directly. A node whose controller does not inherit the parent transform is not carried
    // along, so it stays in.
    Control* control = node->GetTMController();
    return GetAffectChildren() == 1 && control && control->InheritsParentTransform() &&
           IsAncestorSelected(selection, node);
}

// Restores the animate mode on leaving the procedure.
class AnimateModeScope {
  public:
    explicit AnimateModeScope(bool suspend) : m_active(suspend)
    {
        // The previous mode is kept only when the scope is active; the destructor tests the same
        // flag, so an inactive scope leaves the mode alone.
        if (m_active)
            m_previous = SwapAppAnimateMode(0);
    }
    ~AnimateModeScope()
    {
        if (m_active)
            SwapAppAnimateMode(m_previous);
    }
    // A copy would restore the mode a second time, so copying is ruled out.
    AnimateModeScope(const AnimateModeScope&) = delete;
    AnimateModeScope& operator=(const AnimateModeScope&) = delete;

  private:
    bool m_active;
    int m_previous = 0;
};

void MarkSubtree(INode* node)
{
    node->SetAFlag(kCollectMark);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        MarkSubtree(node->GetChildNode(i));
}

void ClearMarks(INode* node)
{
    node->ClearAFlag(kCollectMark);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        ClearMarks(node->GetChildNode(i));
}

// Tests the children and never the node passed in, so the scene root itself is not appended. It
// descends through unmarked nodes too, because a marked subtree can start at any depth.
void AppendMarked(INode* node, Tab<INode*>& nodes, BOOL skipSelected)
{
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        const bool bound = child->TestAFlag(kIKBindPosition) || child->TestAFlag(kIKBindOrientation);
        if (child->TestAFlag(kCollectMark) && bound && !(skipSelected && child->Selected())) {
            // The caller's table may already hold entries, so each candidate is looked up before
            // it is appended.
            bool known = false;
            for (int k = 0; k < nodes.Count() && !known; ++k)
                known = nodes[k] == child;
            if (!known)
                nodes.Append(1, &child);
        }
        AppendMarked(child, nodes, skipSelected);
    }
}

// Answers null for a null node. It also stops at a node without a parent, even if that node is not
// flagged as the root.
INode* SceneRootOf(INode* node)
{
    while (node && !node->IsRootNode() && node->GetParentNode())
        node = node->GetParentNode();
    return node;
}

} // namespace

// ---- the global transform switches ----

int SetAffectChildren(int on)
{
    // The old value is handed back so that a caller can put it back later.
    const int previous = s_affectChildren;
    s_affectChildren = on;
    return previous;
}

int GetAffectChildren()
{
    return s_affectChildren;
}

int SetPivotMode(int mode)
{
    const int previous = s_pivotMode;
    s_pivotMode = mode;
    return previous;
}

int GetPivotMode()
{
    return s_pivotMode;
}

// Needs the hierarchy switch on, a top mode of move, rotate or link, affect children at 1 and
// pivot mode 0. Press asks this once per drag; after that the steps go by whether m_ik exists.
BOOL IsInteractiveIKActive()
{
    if (!HierarchyGetInteractiveIK())
        return FALSE;
    const int mode = ModeStackGetTopID();
    if (mode != kModeMove && mode != kModeRotate && mode != kModeLink)
        return FALSE;
    return s_affectChildren == 1 && s_pivotMode == 0;
}

BOOL PivotOnlyTransformApplies()
{
    if (s_pivotMode != kPivotModePivotOnly)
        return FALSE;
    const int mode = ModeStackGetTopID();
    return mode == kModeMove || mode == kModeRotate || mode == kModeLink ? TRUE : FALSE;
}

// Collects the nodes with an IK binding that share a chain with the selection. It marks the
// subtree around each selected node, then gathers the marked nodes in one walk from the root, so
// overlapping subtrees give no duplicates.
void CollectAffectedHierarchyNodes(Tab<INode*>& nodes, BOOL skipSelected)
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    // The root is found from the first selected node alone and serves for the whole selection. An
    // empty selection leaves the table untouched.
    INode* root = count > 0 ? SceneRootOf(NodeSelGetNode(selection, 0)) : nullptr;
    if (!root)
        return;
    // The marks stay on the nodes after a call, so those of an earlier selection must go before
    // new ones are set.
    ClearMarks(root);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (!node)
            continue;
        // Climbs to the topmost node below the scene root or below a terminator. With root > A > B
        // > C > D, B a terminator and D selected, the climb ends at C, so only C and D are marked.
        while (node->GetParentNode() && !node->GetParentNode()->IsRootNode() &&
               !node->GetParentNode()->TestAFlag(kIKTerminator))
            node = node->GetParentNode();
        MarkSubtree(node);
    }
    AppendMarked(root, nodes, skipSelected);
}

// ---- the procedure ----

TransformMouseProc::~TransformMouseProc()
{
    if (m_ik)
        m_ik->DeleteThis();
}

// Each entry keeps the node's index in the full selection, not its place in this list, because the
// transform axes are looked up by selection index.
std::vector<TransformMouseProc::KeptNode> TransformMouseProc::KeptNodes(bool forStep)
{
    std::vector<KeptNode> kept;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (!node || FollowsASelectedAncestor(selection, node))
            continue;
        if (forStep && IsClosedGroupMember(node))
            continue;
        kept.push_back(KeptNode{i, node});
    }
    return kept;
}

int TransformMouseProc::proc(HWND, int msg, int point, int flags, IPoint2 m)
{
    Viewport* active = GetActiveViewport();
    ViewExpAdapter adapter(active);
    ViewExp* view = DragView(active ? &adapter : nullptr);
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // Lasts for the whole message, so a press, step or release with a pivot mode set runs with
    // animate mode off, and the earlier mode is back before the next message.
    AnimateModeScope animate(s_pivotMode != 0);
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0)
            Press(view, t, m);
        else
            Release(t, flags, m);
        break;
    case MOUSE_MOVE:
        if (!m_dragging)
            break;
        // Without IK each step starts again from the state at the press, so the changes of the
        // previous move are taken back first. An IK drag goes on from the last solved pose and
        // must not be restored.
        if (!m_ik)
            theHold.Restore();
        // The transformer needs the new mouse point before the step evaluates it.
        GetTransformer()->SetMouse(m, view);
        Step(view, t);
        RedrawViews(t, kRedrawStep);
        break;
    case MOUSE_ABORT:
        Abort(t, m);
        break;
    case MOUSE_FREEMOVE:
        GetTransformer()->FreeMove(view, m, m, 0, 0);
        break;
    default:
        break;
    }
    return 1;
}

// Applies the step again at the transformer's present mouse point. It does not test for a drag,
// restore the hold or redraw, so these are up to the caller.
void TransformMouseProc::RepeatStep()
{
    Viewport* active = GetActiveViewport();
    ViewExpAdapter adapter(active);
    ViewExp* view = DragView(active ? &adapter : nullptr);
    const TimeValue t = GetTimeAndPlayback().GetTime();
    AnimateModeScope animate(s_pivotMode != 0);
    Step(view, t);
}

void TransformMouseProc::Press(ViewExp*, TimeValue t, IPoint2 m)
{
    NodeSelection* selection = GetSelectionSet();
    // The selection processor starts a drag only on selected nodes; a
    // press without any is reported and starts nothing, so no empty hold
    // is left open and no axis is asked of an empty cache.
    const bool anySelected = NodeSelGetCount(selection) > 0;
    DbgAssert(anySelected);
    if (!anySelected)
        return;
    // The drag's axis is taken from the first selected node before anything has moved.
    GetTransformer()->BeginDrag(m, GetNodeTransformAxis(0, -1, nullptr));
    // The hold opens before the controllers are told, so whatever they record at the start of the
    // cycle belongs to this drag.
    theHold.Begin();
    m_dragging = true;
    // Clears the totals of the previous drag before the first step can add to them.
    BeginHook();
    for (const KeptNode& k : KeptNodes(false)) {
        if (Control* control = k.node->GetTMController()) {
            control->MouseCycleStarted(t);
            control->NotifyDependents(FOREVER, kMouseCyclePart, REFMSG_BEGIN_EDIT, NOTIFY_ALL, TRUE);
        }
    }
    if (IsInteractiveIKActive())
        BuildIKSystem(t);
}

void TransformMouseProc::EndCycle(TimeValue t)
{
    if (m_ik) {
        m_ik->Finish(t);
        m_ik->DeleteThis();
        // The null pointer keeps the destructor from deleting the system again and marks the next
        // drag as non-IK until a new one is built.
        m_ik = nullptr;
        return;
    }
    for (const KeptNode& k : KeptNodes(false)) {
        if (Control* control = k.node->GetTMController()) {
            control->MouseCycleCompleted(t);
            control->NotifyDependents(FOREVER, kMouseCyclePart, REFMSG_END_EDIT, NOTIFY_ALL, TRUE);
        }
    }
}

void TransformMouseProc::Release(TimeValue t, int flags, IPoint2 m)
{
    // A release without a press, or after an abort, must not accept a hold that this drag does not
    // own.
    if (!m_dragging)
        return;
    m_dragging = false;
    GetTransformer()->EndDrag(m);
    InvalidateTransformAxes();
    // Runs before the hold is accepted, so changes made while the cycle ends join the same undo
    // entry.
    EndCycle(t);
    if (macroRecorder) {
        // With Shift held at the release, the pending script line is dropped instead of written.
        if (flags & MOUSE_SHIFT)
            macroRecorder->Cancel();
        else
            macroRecorder->EmitPending();
    }
    theHold.Accept(UndoNameId());
    RedrawViews(t, kRedrawEnd);
}

void TransformMouseProc::Abort(TimeValue t, IPoint2 m)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The hold is still open here, so whatever ending the cycle records is cancelled with the
    // rest.
    EndCycle(t);
    GetTransformer()->EndDrag(m);
    theHold.Cancel();
    if (macroRecorder)
        macroRecorder->Cancel();
    RedrawViews(t, kRedrawEnd);
}

// Adds the dragged nodes first, then the other bound nodes of their hierarchies, each with its
// present transform as its goal. Prepare comes last, when every node is in.
void TransformMouseProc::BuildIKSystem(TimeValue t)
{
    const AnimationPreferences& prefs = GetAnimationPreferences();
    m_ik = CreateIKSystem(prefs.GetIKInteractiveIterations());
    const bool rotating = ModeStackGetTopID() == kModeRotate;
    for (const KeptNode& k : KeptNodes(false)) {
        // A dragged node always binds its position. Its orientation is bound when its own bit says
        // so, or in rotate mode, where the orientation is what the drag changes.
        const DWORD orient = (k.node->TestAFlag(kIKBindOrientation) || rotating) ? 1 : 0;
        const int at = m_ik->AddNode(k.node, k.node->GetNodeTM(t), TRUE, 1, orient);
        if (prefs.GetIKAutoTerminatorEnabled())
            m_ik->SetAutoTermination(prefs.GetIKAutoTerminatorLevels());
        (void)at;
    }
    Tab<INode*> hierarchy;
    // Selected nodes are skipped, so the dragged ones added above do not get a second entry. The
    // others bind only what their own bits ask for.
    CollectAffectedHierarchyNodes(hierarchy, TRUE);
    for (int i = 0; i < hierarchy.Count(); ++i) {
        INode* node = hierarchy[i];
        m_ik->AddNode(node, node->GetNodeTM(t), TRUE, node->TestAFlag(kIKBindPosition) ? 1 : 0,
                      node->TestAFlag(kIKBindOrientation) ? 1 : 0);
    }
    m_ik->Prepare(t);
}

// Solves towards the goals the step has just set. The in-progress mark covers only the solve and
// is cleared before the transformer updates itself.
void TransformMouseProc::SolveIK(TimeValue t)
{
    SetTransformInProgress();
    const AnimationPreferences& prefs = GetAnimationPreferences();
    m_ik->Solve(t, prefs.GetIKInteractivePosThresh(), prefs.GetIKInteractiveRotThresh(),
                prefs.GetIKUseSecondaryThresh(), 0, -1);
    ClearTransformInProgress();
    GetTransformer()->UpdateAfterSolve();
}

// Writes the relative form of a step, a call on the selection. With absolute transforms on and
// exactly one node selected, RecordAbsolute writes the line instead, so a step is not recorded
// twice.
void TransformMouseProc::RecordStep(const char* fn, int type, const void* value)
{
    if (!macroRecorder)
        return;
    if (macroRecorder->AbsoluteTransforms() && NodeSelGetCount(GetSelectionSet()) == 1)
        return; // the step records its assignment after applying
    macroRecorder->FunctionCall(fn, 2, 0, mr_sel, type, value);
}

void TransformMouseProc::RecordAbsolute(const char* prop, INode* node, TimeValue t, bool onlyWhileRecording)
{
    if (!macroRecorder || !node || !macroRecorder->AbsoluteTransforms() || NodeSelGetCount(GetSelectionSet()) != 1)
        return;
    if (onlyWhileRecording && !macroRecorder->Recording())
        return;
    const Matrix3 tm = node->GetNodeTM(t);
    // The first letter picks the form: 'p' writes the position, 'r' the rotation as a quaternion,
    // anything else the scale.
    if (prop[0] == 'p') {
        const Point3 pos = tm.GetTrans();
        macroRecorder->PropertyAssignment(mr_target_selection, nullptr, prop, mr_point3, &pos);
        return;
    }
    Matrix3 rot = tm;
    rot.NoTrans();
    // The scale along each axis is the length of that row; a row of (0, 2, 0) gives 2. It must be
    // measured before NoScale below, which would leave every length at 1.
    const Point3 scale(rot.GetRow(0).Length(), rot.GetRow(1).Length(), rot.GetRow(2).Length());
    if (prop[0] == 'r') {
        rot.NoScale();
        const Quat q(rot);
        macroRecorder->PropertyAssignment(mr_target_selection, nullptr, prop, mr_quat, &q);
    } else {
        macroRecorder->PropertyAssignment(mr_target_selection, nullptr, prop, mr_point3, &scale);
    }
}

// ---- the three steps ----

int MoveMouseProc::BeginHook()
{
    m_accumulatedOffset = Point3(0.0f, 0.0f, 0.0f);
    return 0;
}

void MoveMouseProc::Step(ViewExp* vpt, TimeValue t)
{
    const Point3 offset = m_transformer.Eval(vpt, EvalStatus());
    // The script line moves in world axes: the offset through the drag's
    // own axis.
    const Point3 world = GetNodeTransformAxis(0, -1, nullptr).VectorTransform(offset);
    RecordStep("move", mr_point3, &world);
    m_accumulatedOffset = m_accumulatedOffset + offset;
    Interface* ip = GetCOREInterface();
    // An IK drag accumulates, so the type-in shows the sum in world units.
    if (m_ik && ip)
        ip->ShowTypeInValues(m_accumulatedOffset, kTypeInWorldUnits);
    OsnapManager* snaps = ip ? ip->GetOsnapManager() : nullptr;
    INode* last = nullptr;
    for (const KeptNode& k : KeptNodes(true)) {
        const Matrix3 axis = GetNodeTransformAxis(k.index, -1, nullptr);
        last = k.node;
        if (!m_ik) {
            const Point3 move = snaps ? snaps->ApplyConstraints(offset, axis) : offset;
            k.node->Move(t, axis, move, FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
            continue;
        }
        // The goal keeps the node's rotation and shifts only its position. A node at (10, 0, 0)
        // with an offset of (0, 0, 5) in a world-aligned axis gets the goal (10, 0, 5).
        Matrix3 goal = k.node->GetNodeTM(t);
        goal.SetTrans(goal.GetTrans() + axis.VectorTransform(offset));
        for (int e = 0; e < m_ik->NumNodes(); ++e) {
            if (m_ik->GetNode(e) == k.node)
                m_ik->SetTarget(e, goal);
        }
        // IK nodes normally move only through the solver. With this preference on, a node directly
        // below the scene root is also moved itself, after its goal was taken.
        INode* parent = k.node->GetParentNode();
        if (GetAnimationPreferences().GetIKDontConstrainKids() && parent && parent->IsRootNode())
            k.node->Move(t, axis, offset, FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
    }
    RecordAbsolute("pos", last, t, false);
    if (m_ik)
        SolveIK(t);
}

int RotateMouseProc::BeginHook()
{
    m_accumulatedRotation = Quat();
    return 0;
}

void RotateMouseProc::Step(ViewExp* vpt, TimeValue t)
{
    const AngAxis rotation = m_transformer.Eval(vpt, EvalStatus());
    // The script line turns about the axis in world axes.
    AngAxis world = rotation;
    // The axis may carry a scale, so the direction is brought back to unit length. The angle stays
    // as evaluated.
    world.axis = GetNodeTransformAxis(0, -1, nullptr).VectorTransform(rotation.axis).Normalize();
    RecordStep("rotate", mr_angaxis, &world);
    const Quat q(rotation);
    Matrix3 turn;
    q.MakeMatrix(turn);
    m_accumulatedRotation = m_accumulatedRotation * q;
    if (m_ik) {
        if (Interface* ip = GetCOREInterface())
            ip->ShowTypeInRotation(AngAxis(m_accumulatedRotation));
    }
    // Every axis is taken before the first node turns.
    const int count = NodeSelGetCount(GetSelectionSet());
    // Sized for the whole selection, since KeptNode::index counts selected nodes. If node 1 of
    // three follows node 0, the kept indexes are 0 and 2, and axes[2] must exist.
    Tab<Matrix3> axes;
    Tab<BOOL> centred;
    axes.SetCount(count);
    centred.SetCount(count);
    for (int i = 0; i < count; ++i)
        axes[i] = GetNodeTransformAxis(i, -1, &centred[i]);
    INode* last = nullptr;
    for (const KeptNode& k : KeptNodes(true)) {
        last = k.node;
        const Matrix3& axis = axes[k.index];
        if (m_ik) {
            // Goes into axis space, turns there and comes back, so the turn is about the axis
            // position. With an unrotated axis at (10, 0, 0) and a half turn about Z, the point
            // (12, 0, 0) becomes (2, 0, 0), then (-2, 0, 0), and ends at (8, 0, 0).
            const Matrix3 goal = Inverse(axis) * turn * axis;
            for (int e = 0; e < m_ik->NumNodes(); ++e) {
                if (m_ik->GetNode(e) == k.node)
                    m_ik->SetTarget(e, k.node->GetNodeTM(t) * goal);
            }
            INode* parent = k.node->GetParentNode();
            // The solver turns the other IK nodes; only children of the scene root go on to the
            // direct rotation, and only with the preference on.
            if (!(GetAnimationPreferences().GetIKDontConstrainKids() && parent && parent->IsRootNode()))
                continue;
        }
        k.node->RotateAngAxis(t, axis, rotation, centred[k.index], GetAffectChildren(), GetPivotMode(), FALSE);
    }
    RecordAbsolute("rotation", last, t, true);
    if (m_ik)
        SolveIK(t);
}

// Applies the factors directly to the nodes, with no IK goals and no running total. As in the
// rotate step, all axes are read before the first node changes, so scaling one node cannot alter
// the axis used for the next.
void ScaleMouseProc::Step(ViewExp* vpt, TimeValue t)
{
    const Point3 scale = m_transformer.Eval(vpt, TRUE);
    RecordStep("scale", mr_point3, &scale);
    const int count = NodeSelGetCount(GetSelectionSet());
    Tab<Matrix3> axes;
    Tab<BOOL> centred;
    axes.SetCount(count);
    centred.SetCount(count);
    for (int i = 0; i < count; ++i)
        axes[i] = GetNodeTransformAxis(i, -1, &centred[i]);
    INode* last = nullptr;
    for (const KeptNode& k : KeptNodes(true)) {
        last = k.node;
        k.node->Scale(t, axes[k.index], scale, centred[k.index], GetAffectChildren(), GetPivotMode(), FALSE);
    }
    // Reads the last kept node after it was scaled, so the line holds the resulting scale and not
    // the step's factor. With no kept node the pointer is null and nothing is written.
    RecordAbsolute("scale", last, t, true);
}
