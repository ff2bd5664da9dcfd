// The pivot tools of the Hierarchy panel: centring and aligning the pivot
// (or the object), resetting the pivot onto the object, and clearing the
// node's rotation and scale into its object offset.  Each keeps the object
// where it is in the world unless it is meant to move it, and those that
// change the node's own transform keep its children where they are.  The
// caller opens the hold; the offset is held once per hold, and the
// transform controllers record their own undo.
//
// Products read left to right (row vectors): A * B applies A first.  The
// object's frame is Offset * N for a node transform N, where Offset is the
// offset's scale (about its axes), then its rotation, then its position.
#include <scene/Node.h>

#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/Object.h>

#include <tessal/Box3.h>
#include <tessal/Decomp.h>

namespace {

constexpr int kPivotToolNodeAndObject = 0;
constexpr int kPivotToolPivotOnly = 1;
constexpr int kPivotToolObjectOnly = 2;

bool IsUnitRotation(const Quat& q)
{
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && (q.w == 1.0f || q.w == -1.0f);
}

bool IsUnitScale(const Point3& s)
{
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

// `local` with the object offset applied before it.
Matrix3 WithOffsetBefore(Matrix3 local, const Point3& position, const Quat& rotation, const ScaleValue& scale)
{
    local.PreTranslate(position);
    if (!IsUnitRotation(rotation))
        local = RotateMatrix(rotation) * local;
    if (!IsUnitScale(scale.s))
        ApplyScaling(local, scale);
    return local;
}

Quat RotationOf(const Matrix3& tm)
{
    AffineParts parts;
    decomp_affine(tm, &parts);
    return parts.q;
}

// Hands a controller a set packet: its value becomes axisTM relative to
// parentTM, committed at t.
void SetByController(Control* control, TimeValue t, const Matrix3& parentTM, const Matrix3& axisTM)
{
    if (!control)
        return;
    SetXFormPacket packet;
    packet.command = XFORM_SET;
    packet.tmParent = parentTM;
    packet.tmAxis = axisTM;
    control->SetValue(t, &packet, 1, CTRL_ABSOLUTE);
}

// Each child keeps its world transform under a parent whose transform
// becomes `parentTM`.
void KeepChildrenUnder(Tab<BaseNode*> children, TimeValue t, const Matrix3& parentTM)
{
    for (int i = 0; i < children.Count(); ++i)
        SetByController(children[i]->m_tmControl, t, parentTM, children[i]->GetNodeTMCachedValid(t, nullptr));
}

Matrix3 IdentityAt(const Point3& position)
{
    return TransMatrix(position);
}

} // namespace

Matrix3 Node::ObjectOffsetTM() const
{
    return WithOffsetBefore(Matrix3(), objectOffsetPosition, objectOffsetRotation, objectOffsetScale);
}

void Node::CenterPivot(TimeValue t, BOOL objectMode)
{
    const ObjectState& os = EvalWorldStateAt(t);
    if (!os.obj)
        return;
    Box3 box;
    os.obj->GetDeformBBox(t, box, nullptr, FALSE);
    if (box.IsEmpty())
        return;
    const Point3 centre = box.Center() * GetObjTransformAfterSpaceWarps(t);
    const Point3 d = centre - GetNodeTMCachedValid(t, nullptr).GetTrans();
    const Matrix3 world;
    if (!objectMode)
        Move(t, world, d, TRUE, FALSE, kPivotToolPivotOnly, FALSE);
    else
        Move(t, world, -d, TRUE, FALSE, kPivotToolObjectOnly, FALSE);
}

void Node::AlignPivot(TimeValue t, BOOL objectMode)
{
    if (objectMode) {
        HoldObjectOffset();
        SetObjOffsetRot(Quat());
        InvalidateNodeTM();
        return;
    }
    Rotate(t, GetNodeTMCachedValid(t, nullptr), objectOffsetRotation, TRUE, FALSE, kPivotToolPivotOnly, FALSE);
}

void Node::WorldAlignPivot(TimeValue t, BOOL objectMode)
{
    const Matrix3 nodeTM = GetNodeTMCachedValid(t, nullptr);
    const Quat q = RotationOf(nodeTM);
    if (objectMode) {
        HoldObjectOffset();
        SetObjOffsetRot(Inverse(q));
        InvalidateNodeTM();
        return;
    }
    Rotate(t, IdentityAt(nodeTM.GetTrans()), Inverse(q), TRUE, FALSE, kPivotToolPivotOnly, FALSE);
}

void Node::AlignToParent(TimeValue t)
{
    const Matrix3 nodeTM = GetNodeTMCachedValid(t, nullptr);
    Matrix3 parentTM = GetParentTransform(t);
    const Quat q = RotationOf(nodeTM * Inverse(parentTM));
    parentTM.SetTrans(nodeTM.GetTrans());
    Rotate(t, parentTM, Inverse(q), TRUE, GetModeServices().GetAffectChildren(), kPivotToolNodeAndObject, FALSE);
}

void Node::AlignToWorld(TimeValue t)
{
    const Matrix3 nodeTM = GetNodeTMCachedValid(t, nullptr);
    Rotate(t, IdentityAt(nodeTM.GetTrans()), Inverse(RotationOf(nodeTM)), TRUE, GetModeServices().GetAffectChildren(),
           kPivotToolNodeAndObject, FALSE);
}

void Node::ResetPivot(TimeValue t)
{
    HoldObjectOffset();
    const Matrix3 parentTM = GetParentTransform(t);
    const Matrix3 local = GetNodeTMCachedValid(t, nullptr) * Inverse(parentTM);
    const Matrix3 object = WithOffsetBefore(local, objectOffsetPosition, objectOffsetRotation, objectOffsetScale);
    SetObjOffsetPos(Point3(0.0f, 0.0f, 0.0f));
    SetObjOffsetRot(Quat());
    SetObjOffsetScale(ScaleValue(Point3(1.0f, 1.0f, 1.0f)));
    KeepChildrenUnder(m_children, t, object * parentTM);
    SetByController(m_tmControl, t, Matrix3(), object);
    InvalidateSubtreeTransforms();
}

void Node::ResetTransform(TimeValue t, BOOL keepRotation)
{
    if (!m_tmControl || m_tmControl->PreventNodeReset())
        return;
    HoldObjectOffset();
    Matrix3 local;
    Interval valid = FOREVER;
    m_tmControl->GetValue(t, &local, valid, CTRL_RELATIVE);
    const Matrix3 parentTM = Inverse(local) * GetNodeTMCachedValid(t, nullptr);
    const Point3 position = local.GetTrans();
    Matrix3 linear = local;
    linear.NoTrans();

    // What goes into the offset: all of the linear part, or its stretch
    // alone when the rotation stays with the node.
    Quat keptRotation;
    Matrix3 moved = linear;
    if (keepRotation) {
        AffineParts parts;
        decomp_affine(linear, &parts);
        keptRotation = parts.q;
        const Matrix3 stretchAxes = RotateMatrix(parts.u);
        moved =
            Inverse(stretchAxes) * ScaleMatrix(parts.k) * stretchAxes * ScaleMatrix(Point3(parts.f, parts.f, parts.f));
    }
    AffineParts offset;
    decomp_affine(ObjectOffsetTM() * moved, &offset);
    SetObjOffsetPos(offset.t);
    SetObjOffsetScale(ScaleValue(offset.f * offset.k, offset.u));
    if (!keepRotation)
        SetObjOffsetRot(offset.q);

    Matrix3 newLocal = RotateMatrix(keptRotation);
    newLocal.SetTrans(position);
    KeepChildrenUnder(m_children, t, newLocal * parentTM);
    SetByController(m_tmControl, t, Matrix3(), newLocal);
    InvalidateSubtreeTransforms();
}
