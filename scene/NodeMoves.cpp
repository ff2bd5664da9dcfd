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
// and hierarchy-only is the plain change.  A bone moved under a parent bone
// that aligns itself turns the parent towards the new place instead (the
// bone keeps its length from the parent's pivot unless that is frozen);
// children whose poses were stored before the change are put back into
// them afterwards.
#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/NodeMoves.h>
#include <services/ModeServices.h>

#include <orvane/Control.h>

#include <tessal/Decomp.h>

#include <cmath>

namespace {

constexpr int kPivotNodeAndObject = 0;
constexpr int kPivotOnly = 1;
constexpr int kPivotObjectOnly = 2;
constexpr int kPivotHierarchyOnly = 3;
constexpr float kPi = 3.1415927f;
// The inverse-kinematics controller: a parent bone it drives does not
// follow its moved child.
const Class_ID kIKControllerClass(0xbe380a31, 0x310dc9e4);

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

// In animate mode the key brackets key the channels they name on the node
// the transform changed.
void KeyBracketsAfterTransform(BaseNode* node)
{
    if (Animating())
        SetKeysForTransform(node);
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

// The turn that brings the angle between the directions a and b to 0 (a
// onto b), by the angle's sine, with the obtuse case told by the cosine.
float AngleBetween(const Point3& a, const Point3& b, const Point3& cross)
{
    float sine = Length(cross) / (Length(b) * Length(a));
    float angle = std::asin(sine > 1.0f ? 1.0f : sine);
    return DotProd(a, b) < 0.0f ? kPi - angle : angle;
}

// Turns a child back to its stored orientation about its own position: a
// child with bone children by the turn about its direction towards them
// that restores it, any other by the whole difference.
void TurnBackToPose(BaseNode* child, TimeValue t, const Quat& stored)
{
    AffineParts parts;
    decomp_affine(child->GetNodeTMCachedValid(t, nullptr), &parts);
    Quat turn = Inverse(parts.q) * stored;
    if (CountBoneChildren(child) > 0) {
        const Point3 towards = BoneChildCentre(child, t) - parts.t;
        if (Length(towards) == 0.0f)
            return;
        turn = RotationBetween(parts.q, stored, Normalize(towards));
    }
    Matrix3 about;
    about.SetTrans(parts.t);
    child->Rotate(t, about, turn, TRUE, FALSE, kPivotNodeAndObject, FALSE);
}

// Puts each child of `node` with a stored pose back into it.
void RestoreChildPoses(BaseNode* node, TimeValue t)
{
    Tab<BaseNode*> children = node->m_children;
    for (int i = 0; i < children.Count(); ++i) {
        Point3 position;
        Quat rotation;
        if (!TakeChildPose(node, i, position, rotation))
            continue;
        BaseNode* child = children[i];
        const Point3 now = child->GetNodeTMCachedValid(t, nullptr).GetTrans();
        child->Move(t, Matrix3(), position - now, FALSE, FALSE, kPivotNodeAndObject, FALSE);
        child->InvalidateNodeTM();
        TurnBackToPose(child, t, rotation);
    }
}

// Whether a selected bone among the parent's children before `node` turns
// the parent already.
bool EarlierSelectedBone(BaseNode* node)
{
    BaseNode* parent = node->m_parent;
    for (int i = 0; i < parent->m_children.Count(); ++i) {
        BaseNode* sibling = parent->m_children[i];
        if (sibling == node)
            return false;
        if (sibling->IsSelectedNode() && HasBoneData(sibling))
            return true;
    }
    return false;
}

// A bone moved while its parent bone aligns itself: the parent turns so
// that it points where the bone was moved, and the bone slides along the
// parent's direction to the new distance.  Answers false when the move is
// an ordinary one after all (the bone or its new place at the parent's
// pivot).
bool FollowWithParentBone(BaseNode* node, TimeValue t, const Matrix3& axisTM, const Point3& v, BOOL affectKids,
                          bool hierarchy)
{
    BaseNode* parent = node->m_parent;
    const bool turnsParent = !EarlierSelectedBone(node);
    if (!affectKids && turnsParent) {
        for (int i = 0; i < parent->m_children.Count(); ++i)
            StoreChildPoses(parent->m_children[i], t);
    }
    const Matrix3 parentTM = parent->GetNodeTMCachedValid(t, nullptr);
    const Point3 a = node->GetNodeTMCachedValid(t, nullptr).GetTrans() - parentTM.GetTrans();
    const Point3 b = a + axisTM.VectorTransform(v);
    if (Length(a) == 0.0f || Length(b) == 0.0f)
        return false;
    Quat turn;
    if (turnsParent) {
        const Point3 cross = CrossProd(a, b);
        if (Length(cross) > 0.0f)
            turn = TransformQuat(Inverse(parentTM), QFromAngAxis(AngleBetween(a, b, cross), Normalize(cross)));
    }
    if (!(parent->GetBoneFreezeLen() && affectKids)) {
        SetXFormPacket packet;
        packet.command = XFORM_MOVE;
        packet.tmParent = parentTM;
        packet.p = a * ((Length(b) - Length(a)) / Length(a));
        SetControllerValue(node->m_tmControl, t, packet);
    }
    if (turnsParent) {
        parent->Rotate(t, parentTM, turn, TRUE, TRUE, kPivotNodeAndObject, FALSE);
        if (!hierarchy) {
            Tab<BaseNode*> children = parent->m_children;
            for (int i = 0; i < children.Count(); ++i)
                children[i]->Rotate(t, parentTM, Inverse(turn), TRUE, TRUE, kPivotNodeAndObject, FALSE);
        }
    }
    if (!affectKids) {
        node->InvalidateNodeTM();
        RestoreChildPoses(node, t);
        if (turnsParent) {
            Tab<BaseNode*> children = parent->m_children;
            for (int i = 0; i < children.Count(); ++i) {
                if (children[i]->IsSelectedNode())
                    continue;
                children[i]->InvalidateNodeTM();
                RestoreChildPoses(children[i], t);
            }
        }
    }
    node->InvalidateNodeTM();
    return true;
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

Quat RotationBetween(const Quat& from, const Quat& to, const Point3& d)
{
    Matrix3 fromTM;
    Matrix3 toTM;
    from.MakeMatrix(fromTM);
    to.MakeMatrix(toTM);
    int best = 0;
    float longest = -1.0f;
    for (int k = 0; k < 3; ++k) {
        const float length = Length(CrossProd(d, toTM.GetRow(k)));
        if (length > longest) {
            longest = length;
            best = k;
        }
    }
    const Point3 b = CrossProd(d, toTM.GetRow(best));
    const Point3 a = CrossProd(d, fromTM.GetRow(best));
    if (Length(a) == 0.0f || Length(b) == 0.0f)
        return Quat();
    const Point3 n1 = Normalize(b);
    const Point3 n2 = Normalize(a);
    const Point3 axis = CrossProd(n2, n1);
    const float sine = Length(axis);
    float angle = std::asin(sine > 1.0f ? 1.0f : sine);
    if (DotProd(n2, n1) < 0.0f)
        angle = kPi - angle;
    if (sine == 0.0f)
        return angle == 0.0f ? Quat() : QFromAngAxis(angle, d);
    return QFromAngAxis(angle, Normalize(axis));
}

void BaseNode::Move(TimeValue t, const Matrix3& axisTM, const Point3& v, BOOL, BOOL affectKids, int pivotMode,
                    BOOL ignoreLocks)
{
    const bool hierarchy = pivotMode != kPivotHierarchyOnly;
    pivotMode = BonePivotMode(this, pivotMode, affectKids);
    if (!s_boneFollowSuspended && pivotMode == kPivotNodeAndObject) {
        BaseNode* parent = m_parent;
        if (parent && HasBoneData(this) && HasBoneData(parent) && parent->GetBoneAutoAlign()) {
            Control* drive = parent->m_tmControl;
            if (!(drive && drive->ClassID() == kIKControllerClass) &&
                FollowWithParentBone(this, t, axisTM, v, affectKids, hierarchy))
                return;
        } else if (!affectKids && HasBoneData(this) && GetBoneAutoAlign()) {
            StoreChildPoses(this, t);
        }
    }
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
    KeyBracketsAfterTransform(this);
    if (affectKids)
        return;
    BoneFollowSuspension suspended(pivotMode == kPivotOnly);
    const bool aligning = HasBoneData(this) && GetBoneAutoAlign() && !s_boneFollowSuspended;
    // A copy: a child's move may not change the table, but a controller
    // may tell others who do.
    Tab<BaseNode*> children = m_children;
    for (int i = 0; i < children.Count(); ++i) {
        children[i]->Move(t, axisTM, -move, FALSE, aligning ? FALSE : TRUE, kPivotNodeAndObject, TRUE);
        Point3 position;
        Quat rotation;
        if (TakeChildPose(this, i, position, rotation)) {
            children[i]->InvalidateNodeTM();
            TurnBackToPose(children[i], t, rotation);
        }
    }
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
    KeyBracketsAfterTransform(this);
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
        KeyBracketsAfterTransform(this);
        break;
    }
    default:
        return;
    }
    InvalidateSubtreeTransforms();
}
