// What a value dragged or typed into the transform type-in does: one hold
// per change, restored and re-applied from the state at the press on every
// new value, accepted under the mode's name or cancelled.
#include <modes/Playback.h>
#include <modes/TransformTypeIn.h>

#include <modes/TransformMouseProc.h>
#include <modes/intern/SelectionWalk.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/controls/CustCtrl.h>
#include <tessal/Decomp.h>

#include <vector>

namespace {

constexpr float kTypeInDegToRad = 0.017453292f;
constexpr float kTypeInFromPercent = 0.01f;
// A factor of 0 would leave a transform that can never be inverted.
constexpr float kTypeInSmallestFactor = 0.00001f;

constexpr int kTypeInUndoMove = 10004;
constexpr int kTypeInUndoRotate = 10005;
constexpr int kTypeInUndoScale = 10006;

constexpr int kTypeInRedrawStep = 0;
constexpr int kTypeInRedrawEnd = 2;

bool AtSubObjectLevel()
{
    return TaskGetSubObjectLevel() > 0;
}

bool UniformScaleMode()
{
    return TypeInModeClass() == kTypeInUniformScaleClass;
}

int UndoName(int mode)
{
    switch (mode) {
    case kTypeInRotate:
        return kTypeInUndoRotate;
    case kTypeInScale:
        return kTypeInUndoScale;
    default:
        // A change accepted while no transform mode is on top gets the move's name too.
        return kTypeInUndoMove;
    }
}

float SafeFactor(float factor)
{
    return factor == 0.0f ? kTypeInSmallestFactor : factor;
}

Matrix3 RotationXYZ(const Point3& degrees)
{
    Matrix3 r;
    r.RotateX(degrees.x * kTypeInDegToRad);
    r.RotateY(degrees.y * kTypeInDegToRad);
    r.RotateZ(degrees.z * kTypeInDegToRad);
    return r;
}

} // namespace

// A missing spinner reads as 0. The numbers are in the units of the fields: degrees for a
// rotation, percent for a scale.
Point3 TransformTypeInDialog::Values(ISpinnerControl* const spinners[3]) const
{
    Point3 v(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        v[i] = spinners[i] ? spinners[i]->GetFVal() : 0.0f;
    return v;
}

// Opens one change. The hold records what follows, so SpinnerChanged can roll back to this state;
// EndChange must follow, as it closes the hold and releases the axes.
void TransformTypeInDialog::BeginChange()
{
    if (closing)
        return;
    const TimeValue t = GetTimeAndPlayback().GetTime();
    const bool sub = AtSubObjectLevel();
    if (sub)
        TaskTransformBegin(t);
    theHold.Begin();
    inDrag = 1;
    if (sub)
        TaskTransformHeld(t);
    // With the axes held as they were at the press, an applied value can't shift the frame in
    // which the next one is measured.
    LockTransformAxes(1);
}

// Applies the spinner's present value to the state at the press. Rolling back first keeps the
// values of a drag from adding up: an offset dragged through 5 to 8 moves by 8, not by 13.
void TransformTypeInDialog::SpinnerChanged(int id)
{
    if (closing)
        return;
    if (!inDrag) {
        // A typed value: the change opens and ends within this notice.
        BeginChange();
        // BeginChange has just set this flag; clearing it sends the end of this method into
        // EndChange, which closes the hold within the same notice.
        inDrag = 0;
    }
    theHold.Restore();
    const TimeValue t = GetTimeAndPlayback().GetTime();
    const int mode = GetTypeInMode();
    const bool sub = AtSubObjectLevel();
    for (int i = 0; i < 3; ++i) {
        if (id == kTypeInAbsoluteSpinners[i]) {
            if (sub)
                ApplyAbsoluteToSubObjects(mode, t);
            else
                ApplyAbsoluteToNodes(mode, t);
        } else if (id == kTypeInOffsetSpinners[i]) {
            if (sub)
                ApplyOffsetToSubObjects(mode, t);
            else
                ApplyOffsetToNodes(mode, t);
        }
    }
    if (id == kTypeInDistanceSpinner)
        ApplyTargetDistance(t);
    if (id == kTypeInRollSpinner)
        ApplyRollAngle(t);
    if (inDrag)
        RedrawViews(t, kTypeInRedrawStep);
    else
        EndChange(id, false);
}

// Closes what BeginChange opened. The panel's end or cancel call comes while the hold is still
// open, and TaskTransformEnded once it has been accepted. Both outcomes release the axes and have
// the fields refilled.
void TransformTypeInDialog::EndChange(int, bool cancel)
{
    if (closing)
        return;
    inDrag = 0;
    const TimeValue t = GetTimeAndPlayback().GetTime();
    const bool sub = AtSubObjectLevel();
    if (cancel) {
        if (sub)
            TaskTransformCancel(t);
        theHold.Cancel();
    } else {
        if (sub)
            TaskTransformEnd(t);
        theHold.Accept(UndoName(GetTypeInMode()));
        if (sub)
            TaskTransformEnded(t);
        NodeSelection* selection = GetSelectionSet();
        const int count = NodeSelGetCount(selection);
        for (int i = 0; i < count; ++i) {
            INode* node = NodeSelGetNode(selection, i);
            // Controllers commit after the hold is accepted; a cancelled change skips this loop.
            if (Control* control = node ? node->GetTMController() : nullptr)
                control->CommitValue(t);
        }
    }
    LockTransformAxes(0);
    MarkForRefresh();
    RedrawViews(t, kTypeInRedrawEnd);
}

// Turns the wanted values into relative changes by comparing them with each reached node's present
// transform. The axes are locked for the loop, but a lock that was already there, such as the one
// from BeginChange, is left in place at the end.
void TransformTypeInDialog::ApplyAbsoluteToNodes(int mode, TimeValue t)
{
    const Point3 v = Values(absolute);
    const int affect = GetAffectChildren();
    const int pivot = GetPivotMode();
    const bool wasLocked = AreTransformAxesLocked() != 0;
    if (!wasLocked)
        LockTransformAxes(1);
    const Matrix3 firstParent = FirstTransformableNode() ? FirstTransformableNode()->GetParentTransform(t) : Matrix3();
    for (const ReachedNode& r : NodesTheChangeReaches()) {
        const Matrix3 tm = r.node->GetNodeTM(t);
        if (mode == kTypeInMove) {
            // The identity axis makes this a world move by the difference: a node at x = 10 with
            // 25 in the field moves by 15.
            r.node->Move(t, Matrix3(), v - tm.GetTrans(), FALSE, affect, pivot, FALSE);
        } else if (mode == kTypeInRotate) {
            AffineParts parts;
            decomp_affine(tm, &parts);
            int local = 0;
            Matrix3 axis;
            // The axis gives its position alone, so the turn is made about that point in world
            // directions.
            axis.SetTrans(GetNodeTransformAxis(r.index, -1, &local).GetTrans());
            // Takes the present rotation off and puts the typed one on, so the node ends at the
            // typed angles whatever it had before.
            const Quat turn = Inverse(parts.q) * Quat(RotationXYZ(v));
            r.node->Rotate(t, axis, turn, local, affect, pivot, FALSE);
        } else if (mode == kTypeInScale) {
            const Point3 wanted(SafeFactor(v.x * kTypeInFromPercent), SafeFactor(v.y * kTypeInFromPercent),
                                SafeFactor(v.z * kTypeInFromPercent));
            Control* control = r.node->GetTMController();
            if (Control* scale = control ? control->GetScaleController() : nullptr) {
                ScaleValue value(wanted, Quat());
                scale->SetValue(t, &value, 1, CTRL_ABSOLUTE);
                continue;
            }
            AffineParts parts;
            decomp_affine(tm * Inverse(firstParent), &parts);
            Point3 ratio;
            for (int i = 0; i < 3; ++i) {
                // The sign f belongs to the present factor. From a factor of 2, a wanted 150%
                // gives the ratio 1.5 / 2 = 0.75; a present factor of 0 counts as 1 to avoid a
                // division by zero.
                float current = parts.k[i] * parts.f;
                if (current == 0.0f)
                    current = 1.0f;
                ratio[i] = wanted[i] / current;
            }
            Matrix3 stretch;
            parts.u.MakeMatrix(stretch);
            r.node->Scale(t, stretch * tm, ratio, TRUE, affect, pivot, FALSE);
        }
    }
    if (!wasLocked)
        LockTransformAxes(0);
}

void TransformTypeInDialog::ApplyOffsetToNodes(int mode, TimeValue t)
{
    const Point3 v = Values(offset);
    const int affect = GetAffectChildren();
    const int pivot = GetPivotMode();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    // The axes of the whole selection are read before the first node changes, since a changed node
    // could shift the axis of a later one. The table is indexed by place in the selection set,
    // which r.index must be.
    std::vector<Matrix3> axes(static_cast<size_t>(count > 0 ? count : 0));
    int local = 0;
    for (int i = 0; i < count; ++i)
        axes[static_cast<size_t>(i)] = GetNodeTransformAxis(i, -1, &local);
    for (const ReachedNode& r : NodesTheChangeReaches()) {
        const Matrix3& axis = axes[static_cast<size_t>(r.index)];
        if (mode == kTypeInMove) {
            r.node->Move(t, axis, v, FALSE, affect, pivot, FALSE);
        } else if (mode == kTypeInRotate) {
            AngAxis turn(Point3(1.0f, 0.0f, 0.0f), 0.0f);
            // The first field that is not 0 decides the turn and the others are ignored: (0, 30,
            // 10) turns 30 degrees about Y.
            for (int c = 0; c < 3; ++c) {
                if (v[c] != 0.0f) {
                    Point3 unit(0.0f, 0.0f, 0.0f);
                    unit[c] = 1.0f;
                    turn = AngAxis(unit, v[c] * kTypeInDegToRad);
                    break;
                }
            }
            r.node->RotateAngAxis(t, axis, turn, local, affect, pivot, FALSE);
        } else if (mode == kTypeInScale) {
            // The uniform mode has its one percentage in the first field and uses it for all three
            // axes: 150 gives 1.5 on each.
            const Point3 percent = UniformScaleMode() ? Point3(v.x, v.x, v.x) : v;
            const Point3 factors(SafeFactor(percent.x * kTypeInFromPercent), SafeFactor(percent.y * kTypeInFromPercent),
                                 SafeFactor(percent.z * kTypeInFromPercent));
            r.node->Scale(t, axis, factors, local, affect, pivot, FALSE);
        }
    }
}

// Works in the space of axis 0 through the command panel. There is no branch for scale, so an
// absolute scale leaves the sub-objects as they are.
void TransformTypeInDialog::ApplyAbsoluteToSubObjects(int mode, TimeValue t)
{
    const Point3 v = Values(absolute);
    Matrix3 axis;
    GetTransformAxisByIndex(axis, 0);
    if (mode == kTypeInMove) {
        // In the axis's own space the wanted point is the distance still to go: with an unturned
        // axis at x = 10, a field of 25 gives 15.
        Point3 local = v * Inverse(axis);
        TaskMoveSubObjects(t, axis, local);
    } else if (mode == kTypeInRotate) {
        AngAxis turn(Quat(Inverse(axis) * RotationXYZ(v)));
        TaskRotateSubObjects(t, axis, turn);
    }
}

void TransformTypeInDialog::ApplyOffsetToSubObjects(int mode, TimeValue t)
{
    Point3 v = Values(offset);
    Matrix3 axis;
    GetTransformAxisByIndex(axis, 0);
    if (mode == kTypeInMove) {
        TaskMoveSubObjects(t, axis, v);
    } else if (mode == kTypeInRotate) {
        // Unlike the offset for nodes, this combines all three angles.
        AngAxis turn(Quat(RotationXYZ(v)));
        TaskRotateSubObjects(t, axis, turn);
    } else if (mode == kTypeInScale) {
        Point3 factors = (UniformScaleMode() ? Point3(v.x, v.x, v.x) : v) * kTypeInFromPercent;
        // Three zeros together become the smallest factor; a single 0 beside another value goes
        // through as it is.
        if (factors.x == 0.0f && factors.y == 0.0f && factors.z == 0.0f)
            factors = Point3(kTypeInSmallestFactor, kTypeInSmallestFactor, kTypeInSmallestFactor);
        TaskScaleSubObjects(t, axis, factors);
    }
}

// Moves the node, not its target, along the line that joins them. With the target at the origin
// and the node at z = 10, a value of 25 puts the node at z = 25.
void TransformTypeInDialog::ApplyTargetDistance(TimeValue t)
{
    INode* node = FirstTransformableNode();
    INode* target = node ? node->GetTarget() : nullptr;
    if (!target || !distance)
        return;
    const Point3 from = node->GetNodeTM(t).GetTrans();
    const Point3 at = target->GetNodeTM(t).GetTrans();
    const Point3 away = from - at;
    const float length = Length(away);
    // A node at its target has no direction to keep.
    if (length == 0.0f)
        return;
    const Point3 place = at + away / length * distance->GetFVal();
    node->Move(t, Matrix3(), place - from, FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
}

void TransformTypeInDialog::ApplyRollAngle(TimeValue t)
{
    INode* node = FirstTransformableNode();
    Control* rolled = node ? GetRollController(node->GetTMController()) : nullptr;
    if (!rolled || !roll)
        return;
    // The field holds degrees and the controller takes radians: 90 is stored as about 1.5708.
    float angle = roll->GetFVal() * kTypeInDegToRad;
    rolled->SetValue(t, &angle, TRUE, CTRL_ABSOLUTE);
}
