/*
 * Turns the two recorded mouse points of a drag into an offset, a rotation or scale factors.
 * BeginDrag fixes the start point, the transform axis and the constraint, SetMouse moves the
 * current point, and Eval works out the change between the two. Eval stores nothing, so it can be
 * called repeatedly during a drag and gives the total since the start, not a step to add to the
 * last result.
 */
#include <orvane/interact/Transformer.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <algorithm>

namespace {

bool IsSingleAxis(int constraint)
{
    return AxisOfConstraint(constraint) >= 0;
}

// Clears the translation row; the three direction rows keep any scale they carry.
Matrix3 RotationPart(const Matrix3& m)
{
    Matrix3 r = m;
    r.SetRow(3, Point3(0, 0, 0));
    return r;
}

} // namespace

void Transformer::BeginDrag(IPoint2 m, const Matrix3& axis)
{
    m_start = m;
    m_current = m;
    m_axis = axis;
    m_dragging = true;
    Interface* ip = GetCOREInterface();
    // The constraint is read once here, so changing it in the interface during a drag has no
    // effect until the next one.
    if (!m_constraintPinned && ip)
        m_constraint = ip->GetAxisConstraints();
}

void Transformer::SetMouse(IPoint2 m, ViewExp*)
{
    m_current = m;
}

void Transformer::EndDrag(IPoint2 m)
{
    m_current = m;
    m_dragging = false;
}

void Transformer::FreeMove(ViewExp* vpt, IPoint2 m)
{
    FreeMove(vpt, m, m, 0, 0);
}

void Transformer::FreeMove(ViewExp* vpt, IPoint2 m, IPoint2, DWORD flags, int)
{
    // A hover must not overwrite m_current while a drag is using it.
    if (m_dragging)
        return;
    m_current = m;
    if (!vpt)
        return;
    IPoint2 snapped;
    // The call is made for what the view does with the cursor; the snapped point is dropped.
    vpt->SnapCursorPoint(m, snapped, nullptr, flags);
}

int AxisOfConstraint(int constraint)
{
    switch (constraint) {
    case AXIS_CONSTRAINT_X:
        return 0;
    case AXIS_CONSTRAINT_Y:
        return 1;
    case AXIS_CONSTRAINT_Z:
        return 2;
    }
    return -1;
}

Point3 AxisConstraintMask(int constraint)
{
    switch (constraint) {
    case AXIS_CONSTRAINT_X:
        return Point3(1, 0, 0);
    case AXIS_CONSTRAINT_Y:
        return Point3(0, 1, 0);
    case AXIS_CONSTRAINT_Z:
        return Point3(0, 0, 1);
    case AXIS_CONSTRAINT_XY:
        return Point3(1, 1, 0);
    case AXIS_CONSTRAINT_YZ:
        return Point3(0, 1, 1);
    case AXIS_CONSTRAINT_ZX:
        return Point3(1, 0, 1);
    }
    // An unknown constraint leaves all three axes free, while AxisOfConstraint answers -1 for it,
    // so a move treats it as unconstrained.
    return Point3(1, 1, 1);
}

// Both branches answer in construction-plane coordinates, which Eval turns into world directions.
Point3 MoveTransformer::PlanePoint(ViewExp* vpt, IPoint2 m, BOOL snap)
{
    if (!snap)
        return vpt->GetPointOnCP(m);
    IPoint2 snapped;
    return vpt->SnapPoint(m, snapped, nullptr, TRANSFORM_SNAP_FLAGS);
}

Point3 MoveTransformer::Eval(ViewExp* vpt, BOOL status)
{
    if (!vpt)
        return Point3(0, 0, 0);
    Matrix3 cp;
    vpt->GetConstructionTM(cp);
    const Matrix3 axisRot = RotationPart(m_axis);
    if (IsSingleAxis(m_constraint)) {
        // The view measures the drag along the axis as it appears on
        // screen (and snaps the distance when asked).
        const Point3 dir = axisRot.GetRow(AxisOfConstraint(m_constraint)).Normalize();
        const Matrix3 toCP = Inverse(cp);
        const float d = vpt->GetCPDisp(m_axis.GetRow(3) * toCP, toCP.VectorTransform(dir), m_start, m_current, status);
        // Dividing out the axis scale makes the value fit the axis's own units. With a first row
        // of (2,0,0) and d = 5 the result is (2.5,0,0), which the axis turns back into 5 world
        // units.
        return Inverse(axisRot).VectorTransform(dir * d);
    }
    const Point3 world = cp.VectorTransform(PlanePoint(vpt, m_current, status) - PlanePoint(vpt, m_start, status));
    // Keep only the components along the free axes of the transform axis.
    const Point3 local = Inverse(axisRot).VectorTransform(world);
    const Point3 mask = ConstraintMask();
    return Point3(local.x * mask.x, local.y * mask.y, local.z * mask.z);
}

AngAxis RotateTransformer::Eval(ViewExp*, BOOL status)
{
    int axisIndex = 2;
    switch (m_constraint) {
    case AXIS_CONSTRAINT_X:
    case AXIS_CONSTRAINT_YZ:
        axisIndex = 0;
        break;
    case AXIS_CONSTRAINT_Y:
    case AXIS_CONSTRAINT_ZX:
        axisIndex = 1;
        break;
    }
    // Screen y grows downwards, so dragging up is positive: 90 pixels up give about 0.785 radians,
    // or 45 degrees. Horizontal movement does not count.
    float angle = static_cast<float>(m_start.y - m_current.y) * ROTATE_RADIANS_PER_PIXEL;
    Interface* ip = GetCOREInterface();
    // Snapping rounds the whole angle since the start, so rounding errors do not add up from move
    // to move.
    if (status && ip)
        angle = ip->SnapAngleValue(angle, FALSE, FALSE);
    Point3 axis(0, 0, 0);
    axis[axisIndex] = 1.0f;
    return AngAxis(axis, angle);
}

Point3 ScaleTransformer::Eval(ViewExp*, BOOL status)
{
    float f = 1.0f + static_cast<float>(m_start.y - m_current.y) * SCALE_PER_PIXEL;
    Interface* ip = GetCOREInterface();
    if (status && ip)
        f = ip->SnapPercentValue(f);
    // The limit comes after the snap, so a snapped 0 is caught too. 50 pixels up give 1.5 before
    // snapping; 100 pixels down give 0, raised to 0.001, which keeps the scale from collapsing or
    // turning negative.
    f = std::max(SCALE_MIN_FACTOR, f);
    const Point3 mask = ConstraintMask();
    return Point3(mask.x ? f : 1.0f, mask.y ? f : 1.0f, mask.z ? f : 1.0f);
}
