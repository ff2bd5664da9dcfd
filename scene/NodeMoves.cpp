// The node's move, rotate and scale: every interactive or scripted
// transform of a node ends here.  The node's transform changes only through
// its transform controller (a set-value packet); the transform locks of
// flag word B hold the change to the node's free axes; with affectKids 0
// the children are turned back so that they keep their world placement.
//
// The pivot modes: 0 moves node and object together; 1 (pivot only)
// changes the node and turns the object offset the opposite way, so that
// the object keeps its world placement; 2 (object only) changes the object
// offset alone; 3 (hierarchy only) carries the node's pivot position along
// and leaves its orientation and scale, and each child follows in turn.
//
// The object offset is a rotation R then a translation T below the node
// (the object's frame is R T N for a node transform N, its scale aside).
// A rigid change C of that frame (R T C) is again a rotation and a
// translation: R' = R Rc and the position carried through C.
//
// A bone moves and turns as a whole: pivot-only becomes a change of node
// and object that leaves the children in place, object-only does nothing
// and hierarchy-only is the plain change.
//
// FIXME: the parent bone turning to follow a moved bone and the children
// kept in their stored poses wait for the bone operations.
#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/NodeMoves.h>
#include <scene/SceneHooks.h>

#include <orvane/Control.h>

#include <tessal/Decomp.h>

#include <cmath>

namespace {

constexpr int kPivotNodeAndObject = 0;
constexpr int kPivotOnly = 1;
constexpr int kPivotObjectOnly = 2;
constexpr int kPivotHierarchyOnly = 3;

// Set while a change moves children on behalf of their parent (pivot-only
// moves, hierarchy-only rotations and scales).
bool s_boneFollowSuspended = false;

class BoneFollowSuspension {
  public:
    explicit BoneFollowSuspension(bool on) : m_previous(s_boneFollowSuspended)
    {
        if (on)
            s_boneFollowSuspended = true;
    }
    ~BoneFollowSuspension() { s_boneFollowSuspended = m_previous; }
    BoneFollowSuspension(const BoneFollowSuspension&) = delete;
    BoneFollowSuspension& operator=(const BoneFollowSuspension&) = delete;

  private:
    bool m_previous;
};

// The three lock bits of one kind, in bits 0-2.
int LockBitsOf(DWORD flags2, DWORD shift)
{
    return static_cast<int>((flags2 >> shift) & kLockAxisBits);
}

// Hands the node's controller a packet and commits it.
void SetControllerValue(Control* control, TimeValue t, SetXFormPacket& packet)
{
    if (control)
        control->SetValue(t, &packet, 1, CTRL_ABSOLUTE);
}

void MoveByController(BaseNode* node, TimeValue t, const Matrix3& axisTM, const Point3& v)
{
    SetXFormPacket packet;
    packet.command = XFORM_MOVE;
    packet.tmParent = node->GetParentTransform(t);
    packet.tmAxis = axisTM;
    packet.p = v;
    packet.localOrigin = FALSE;
    SetControllerValue(node->m_tmControl, t, packet);
}

void RotateByController(BaseNode* node, TimeValue t, const Matrix3& axisTM, const AngAxis& turn, BOOL localOrigin)
{
    SetXFormPacket packet;
    packet.command = XFORM_ROTATE;
    packet.tmParent = node->GetParentTransform(t);
    packet.tmAxis = axisTM;
    packet.aa = turn;
    packet.q = Quat(turn);
    packet.localOrigin = localOrigin;
    SetControllerValue(node->m_tmControl, t, packet);
}

// A world-space change about the origin of axisTM, in its axes.
Matrix3 AboutAxisOrigin(const Matrix3& axisTM, const Matrix3& change)
{
    return Inverse(axisTM) * change * axisTM;
}

// Applies the rigid change `change` to the frame of the node's object
// offset (see the head of the file).
void ChangeObjectOffset(BaseNode* node, const Matrix3& change)
{
    Matrix3 rotation = change;
    rotation.NoTrans();
    const Point3 position = node->GetObjOffsetPos() * change;
    const Quat turned(RotateMatrix(node->GetObjOffsetRot()) * rotation);
    node->SetObjOffsetPos(position);
    node->SetObjOffsetRot(turned);
}

// Hierarchy only: moves the node's pivot by `change` about the origin of
// axisTM, leaving its orientation and scale, and keeps the children where
// they are for their own turn.
void CarryPivot(BaseNode* node, TimeValue t, const Matrix3& worldChange)
{
    const Point3 pivot = node->GetNodeTMCachedValid(t, nullptr).GetTrans();
    const Point3 diff = pivot * worldChange - pivot;
    const Matrix3 world;
    MoveByController(node, t, world, diff);
    node->InvalidateSubtreeTransforms();
    BoneFollowSuspension suspended(true);
    Tab<BaseNode*> children = node->m_children;
    for (int i = 0; i < children.Count(); ++i)
        children[i]->Move(t, world, -diff, FALSE, TRUE, kPivotNodeAndObject, TRUE);
}

Point3 Reciprocal(const Point3& s)
{
    return Point3(s.x != 0.0f ? 1.0f / s.x : 1.0f, s.y != 0.0f ? 1.0f / s.y : 1.0f, s.z != 0.0f ? 1.0f / s.z : 1.0f);
}

// Object only: scales the object about the origin of axisTM (the node
// moves with its object's origin) and puts the scale into the offset.
void ScaleObjectOnly(BaseNode* node, TimeValue t, const Matrix3& axisTM, const Point3& s, BOOL localOrigin)
{
    ScaleValue offset = node->GetObjOffsetScale();
    if (!localOrigin) {
        const Point3 pivot = node->GetNodeTMCachedValid(t, nullptr).GetTrans();
        const Point3 moved = pivot * AboutAxisOrigin(axisTM, ScaleMatrix(s));
        MoveByController(node, t, Matrix3(), moved - pivot);
        AffineParts parts;
        decomp_affine(axisTM * Inverse(RotateMatrix(node->GetObjOffsetRot()) * node->GetParentTransform(t)), &parts);
        const Quat axes = parts.q;
        if (!(axes == offset.q)) {
            Matrix3 both;
            ApplyScaling(both, ScaleValue(offset.s));
            ApplyScaling(both, ScaleValue(s, axes));
            SpectralDecomp(both, offset.s, offset.q);
            node->SetObjOffsetScale(offset);
            return;
        }
    }
    offset.s = Point3(offset.s.x * s.x, offset.s.y * s.y, offset.s.z * s.z);
    node->SetObjOffsetScale(offset);
}

// The pivot mode a bone takes instead (-1: no change at all), clearing
// affectKids where pivot-only becomes a change of node and object.
int BonePivotMode(BaseNode* node, int pivotMode, BOOL& affectKids)
{
    if (!HasBoneData(node))
        return pivotMode;
    switch (pivotMode) {
    case kPivotOnly:
        affectKids = FALSE;
        return kPivotNodeAndObject;
    case kPivotObjectOnly:
        return -1;
    case kPivotHierarchyOnly:
        return kPivotNodeAndObject;
    default:
        return pivotMode;
    }
}

} // namespace

float LargestComponent(const Point3& p)
{
    float best = p.x;
    if (std::fabs(p.y) > std::fabs(best))
        best = p.y;
    if (std::fabs(p.z) > std::fabs(best))
        best = p.z;
    return best;
}

int ApplyTransformLocks(Point3& value, const Matrix3& axisTM, const Matrix3& nodeTM, int lockBits, float fallback,
                        float lockedValue)
{
    if (!(lockBits & static_cast<int>(kLockAxisBits)))
        return 1;
    Matrix3 toNode = axisTM * Inverse(nodeTM);
    toNode.NoTrans();
    toNode.NoScale();
    Point3 p = toNode.VectorTransform(value);
    for (int axis = 0; axis < 3; ++axis) {
        if (lockBits & (1 << axis))
            p[axis] = lockedValue;
    }
    if (p.Length() == 0.0f) {
        if ((lockBits & static_cast<int>(kLockAxisBits)) == static_cast<int>(kLockAxisBits))
            return 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (!(lockBits & (1 << axis))) {
                p[axis] = fallback;
                break;
            }
        }
    }
    value = Inverse(toNode).VectorTransform(p);
    return 1;
}

BOOL IsBoneFollowSuspended()
{
    return s_boneFollowSuspended;
}

void BaseNode::Move(TimeValue t, const Matrix3& axisTM, const Point3& v, BOOL, BOOL affectKids, int pivotMode,
                    BOOL ignoreLocks)
{
    pivotMode = BonePivotMode(this, pivotMode, affectKids);
    Point3 move = v;
    const Matrix3 nodeTM = GetNodeTMCachedValid(t, nullptr);
    // The offset position changes in the node's own (stretched) space.
    const Matrix3 toNode = axisTM * Inverse(GetStretchTM(t, nullptr) * nodeTM);
    switch (pivotMode) {
    case kPivotNodeAndObject:
    case kPivotHierarchyOnly:
        if (!ignoreLocks && !ApplyTransformLocks(move, axisTM, nodeTM, LockBitsOf(m_flags2, kMoveLockShift),
                                                 LargestComponent(move), 0.0f))
            return;
        MoveByController(this, t, axisTM, move);
        break;
    case kPivotOnly:
        SetObjOffsetPos(GetObjOffsetPos() + toNode.VectorTransform(-move));
        InvalidateNodeTM();
        MoveByController(this, t, axisTM, move);
        break;
    case kPivotObjectOnly:
        SetObjOffsetPos(GetObjOffsetPos() + toNode.VectorTransform(move));
        InvalidateNodeTM();
        return;
    default:
        return;
    }
    InvalidateSubtreeTransforms();
    if (affectKids)
        return;
    BoneFollowSuspension suspended(pivotMode == kPivotOnly);
    // A copy: a child's move may not change the table, but a controller
    // may tell others who do.
    Tab<BaseNode*> children = m_children;
    for (int i = 0; i < children.Count(); ++i)
        children[i]->Move(t, axisTM, -move, FALSE, TRUE, kPivotNodeAndObject, TRUE);
}

void BaseNode::Rotate(TimeValue t, const Matrix3& axisTM, const Quat& q, BOOL localOrigin, BOOL affectKids,
                      int pivotMode, BOOL ignoreLocks)
{
    RotateAngAxis(t, axisTM, AngAxis(q), localOrigin, affectKids, pivotMode, ignoreLocks);
}

void BaseNode::RotateAngAxis(TimeValue t, const Matrix3& axisTM, const AngAxis& aa, BOOL localOrigin, BOOL affectKids,
                             int pivotMode, BOOL ignoreLocks)
{
    pivotMode = BonePivotMode(this, pivotMode, affectKids);
    AngAxis turn = aa;
    const Matrix3 nodeTM = GetNodeTMCachedValid(t, nullptr);
    switch (pivotMode) {
    case kPivotNodeAndObject:
        if (!ignoreLocks &&
            !ApplyTransformLocks(turn.axis, axisTM, nodeTM, LockBitsOf(m_flags2, kRotateLockShift), 1.0f, 0.0f))
            return;
        RotateByController(this, t, axisTM, turn, localOrigin);
        break;
    case kPivotOnly: {
        // The node turns about the axis origin; the object turns back.
        const Matrix3 frame = GetStretchTM(t, nullptr) * nodeTM;
        const Matrix3 back = AboutAxisOrigin(axisTM, RotateMatrix(Inverse(Quat(turn))));
        ChangeObjectOffset(this, frame * back * Inverse(frame));
        RotateByController(this, t, axisTM, turn, FALSE);
        break;
    }
    case kPivotObjectOnly: {
        const Matrix3 forth = AboutAxisOrigin(axisTM, RotateMatrix(Quat(turn)));
        ChangeObjectOffset(this, nodeTM * forth * Inverse(nodeTM));
        InvalidateNodeTM();
        return;
    }
    case kPivotHierarchyOnly: {
        CarryPivot(this, t, AboutAxisOrigin(axisTM, RotateMatrix(Quat(turn))));
        Tab<BaseNode*> children = m_children;
        for (int i = 0; i < children.Count(); ++i)
            children[i]->RotateAngAxis(t, axisTM, turn, localOrigin, affectKids, kPivotHierarchyOnly, ignoreLocks);
        return;
    }
    default:
        return;
    }
    InvalidateSubtreeTransforms();
    if (affectKids)
        return;
    const Quat back = Inverse(Quat(turn));
    Tab<BaseNode*> children = m_children;
    for (int i = 0; i < children.Count(); ++i)
        children[i]->Rotate(t, axisTM, back, FALSE, TRUE, kPivotNodeAndObject, TRUE);
}

void BaseNode::Scale(TimeValue t, const Matrix3& axisTM, const Point3& s, BOOL localOrigin, BOOL affectKids,
                     int pivotMode, BOOL ignoreLocks)
{
    Point3 factors = s;
    if (!ignoreLocks && !ApplyTransformLocks(factors, axisTM, GetNodeTMCachedValid(t, nullptr),
                                             LockBitsOf(m_flags2, kScaleLockShift), LargestComponent(factors), 1.0f))
        return;
    switch (pivotMode) {
    case kPivotHierarchyOnly: {
        CarryPivot(this, t, AboutAxisOrigin(axisTM, ScaleMatrix(factors)));
        Tab<BaseNode*> children = m_children;
        for (int i = 0; i < children.Count(); ++i)
            children[i]->Scale(t, axisTM, factors, localOrigin, affectKids, kPivotHierarchyOnly, ignoreLocks);
        break;
    }
    case kPivotObjectOnly:
        ScaleObjectOnly(this, t, axisTM, factors, localOrigin);
        break;
    case kPivotNodeAndObject:
    case kPivotOnly: {
        if (!affectKids) {
            Tab<BaseNode*> children = m_children;
            for (int i = 0; i < children.Count(); ++i)
                children[i]->Scale(t, axisTM, Reciprocal(factors), FALSE, TRUE, kPivotNodeAndObject, TRUE);
        }
        SetXFormPacket packet;
        packet.command = XFORM_SCALE;
        packet.tmParent = GetParentTransform(t);
        packet.tmAxis = axisTM;
        packet.p = factors;
        packet.localOrigin = localOrigin;
        SetControllerValue(m_tmControl, t, packet);
        break;
    }
    default:
        return;
    }
    InvalidateSubtreeTransforms();
}
