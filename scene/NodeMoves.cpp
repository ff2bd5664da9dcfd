// The node's move, rotate and scale: every interactive or scripted
// transform of a node ends here.  The node's transform changes only through
// its transform controller (a set-value packet); the transform locks of
// flag word B hold the change to the node's free axes; with affectKids 0
// the children are turned back so that they keep their world placement.
//
// FIXME: only pivot mode 0 (node and object together) is built, and mode
// 3 of a move (the same as 0 for the node itself); pivot-only, object-only
// and hierarchy-only changes and the bone behaviours do nothing yet.
#include <scene/BaseNode.h>
#include <scene/NodeMoves.h>

#include <orvane/Control.h>

#include <cmath>

namespace {

constexpr int kPivotNodeAndObject = 0;
constexpr int kPivotHierarchyOnly = 3;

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

void BaseNode::Move(TimeValue t, const Matrix3& axisTM, const Point3& v, BOOL, BOOL affectKids, int pivotMode,
                    BOOL ignoreLocks)
{
    if (pivotMode != kPivotNodeAndObject && pivotMode != kPivotHierarchyOnly)
        return;
    const Matrix3 parentTM = GetParentTransform(t);
    Point3 move = v;
    if (!ignoreLocks && !ApplyTransformLocks(move, axisTM, GetNodeTMCachedValid(t, nullptr),
                                             LockBitsOf(m_flags2, kMoveLockShift), LargestComponent(move), 0.0f))
        return;
    SetXFormPacket packet;
    packet.command = XFORM_MOVE;
    packet.tmParent = parentTM;
    packet.tmAxis = axisTM;
    packet.p = move;
    packet.localOrigin = FALSE;
    SetControllerValue(m_tmControl, t, packet);
    InvalidateSubtreeTransforms();
    if (affectKids)
        return;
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
    if (pivotMode != kPivotNodeAndObject)
        return;
    const Matrix3 parentTM = GetParentTransform(t);
    AngAxis turn = aa;
    if (!ignoreLocks && !ApplyTransformLocks(turn.axis, axisTM, GetNodeTMCachedValid(t, nullptr),
                                             LockBitsOf(m_flags2, kRotateLockShift), 1.0f, 0.0f))
        return;
    const Quat q(turn);
    SetXFormPacket packet;
    packet.command = XFORM_ROTATE;
    packet.tmParent = parentTM;
    packet.tmAxis = axisTM;
    packet.aa = turn;
    packet.q = q;
    packet.localOrigin = localOrigin;
    SetControllerValue(m_tmControl, t, packet);
    InvalidateSubtreeTransforms();
    if (affectKids)
        return;
    const Quat back = Inverse(q);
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
    if (pivotMode != kPivotNodeAndObject)
        return;
    const Matrix3 parentTM = GetParentTransform(t);
    if (!affectKids) {
        const Point3 back(factors.x != 0.0f ? 1.0f / factors.x : 1.0f, factors.y != 0.0f ? 1.0f / factors.y : 1.0f,
                          factors.z != 0.0f ? 1.0f / factors.z : 1.0f);
        Tab<BaseNode*> children = m_children;
        for (int i = 0; i < children.Count(); ++i)
            children[i]->Scale(t, axisTM, back, FALSE, TRUE, kPivotNodeAndObject, TRUE);
    }
    SetXFormPacket packet;
    packet.command = XFORM_SCALE;
    packet.tmParent = parentTM;
    packet.tmAxis = axisTM;
    packet.p = factors;
    packet.localOrigin = localOrigin;
    SetControllerValue(m_tmControl, t, packet);
    InvalidateSubtreeTransforms();
}
