#include <orvane/interact/Transformer.h>

#include <algorithm>

void Transformer::BeginDrag(IPoint2 m, const Matrix3& axis)
{
    m_start = m;
    m_current = m;
    m_axis = axis;
    m_dragging = true;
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

void Transformer::FreeMove(ViewExp*, IPoint2 m)
{
    if (!m_dragging)
        m_current = m;
}

Point3 Transformer::ConstraintMask() const
{
    switch (m_constraint) {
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
    return Point3(1, 1, 1);
}

Point3 MoveTransformer::Eval(ViewExp* vpt)
{
    if (!vpt)
        return Point3(0, 0, 0);
    Matrix3 cp;
    vpt->GetConstructionTM(cp);
    const Point3 world = cp.VectorTransform(vpt->GetPointOnCP(m_current) - vpt->GetPointOnCP(m_start));
    // Keep only the components along the free axes of the transform axis.
    Matrix3 axisRot = m_axis;
    axisRot.SetRow(3, Point3(0, 0, 0));
    const Point3 local = Inverse(axisRot).VectorTransform(world);
    const Point3 mask = ConstraintMask();
    return axisRot.VectorTransform(Point3(local.x * mask.x, local.y * mask.y, local.z * mask.z));
}

AngAxis RotateTransformer::Eval(ViewExp*)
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
    const float angle = static_cast<float>(m_start.y - m_current.y) * ROTATE_RADIANS_PER_PIXEL;
    return AngAxis(m_axis.GetRow(axisIndex).Normalize(), angle);
}

Point3 ScaleTransformer::Eval(ViewExp*)
{
    const float f = std::max(SCALE_MIN_FACTOR, 1.0f + static_cast<float>(m_start.y - m_current.y) * SCALE_PER_PIXEL);
    const Point3 mask = ConstraintMask();
    return Point3(mask.x ? f : 1.0f, mask.y ? f : 1.0f, mask.z ? f : 1.0f);
}
