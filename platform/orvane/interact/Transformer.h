// Move, rotate and scale transformers: turn a mouse drag in a viewport into
// the whole change since the drag started, in world space, along the axis
// constraint.  The transform modes and the trajectory modes drive them.
#pragma once

#include <orvane/Export.h>
#include <orvane/interact/ViewExp.h>

#include <tessal/Quat.h>

// Axis constraints a transformer honours.
const int AXIS_CONSTRAINT_X = 0;
const int AXIS_CONSTRAINT_Y = 1;
const int AXIS_CONSTRAINT_Z = 2;
const int AXIS_CONSTRAINT_XY = 3;
const int AXIS_CONSTRAINT_YZ = 4;
const int AXIS_CONSTRAINT_ZX = 5;

// Rotation per pixel of vertical drag, and scale change per pixel.
const float ROTATE_RADIANS_PER_PIXEL = 0.0087266462f; // half a degree
const float SCALE_PER_PIXEL = 0.01f;
const float SCALE_MIN_FACTOR = 0.001f;

class ORVANE_API Transformer {
  public:
    Transformer() = default;
    virtual ~Transformer() = default;

    // Starts a drag at `m`; `axis` is the transform axis (rows 0-2 its
    // directions, row 3 the centre) and stays fixed for the drag.
    void BeginDrag(IPoint2 m, const Matrix3& axis);
    void SetMouse(IPoint2 m, ViewExp* vpt);
    void EndDrag(IPoint2 m);
    // Mouse moves without a drag only record the point.
    void FreeMove(ViewExp* vpt, IPoint2 m);
    // Called after an IK solve moved things: the drag goes on from here.
    virtual void UpdateAfterSolve() { m_start = m_current; }

    void SetConstraint(int constraint) { m_constraint = constraint; }
    int GetConstraint() const { return m_constraint; }
    bool IsDragging() const { return m_dragging; }

  protected:
    // Unit mask of the constrained axes: 1 where the axis is free.
    Point3 ConstraintMask() const;

    IPoint2 m_start{0, 0};
    IPoint2 m_current{0, 0};
    Matrix3 m_axis;
    int m_constraint = AXIS_CONSTRAINT_XY;
    bool m_dragging = false;
};

class ORVANE_API MoveTransformer : public Transformer {
  public:
    // The offset in world space since the drag started; zero without a view.
    Point3 Eval(ViewExp* vpt);
};

class ORVANE_API RotateTransformer : public Transformer {
  public:
    // The rotation since the drag started, about the constrained axis (a
    // plane constraint turns about the plane's normal).
    AngAxis Eval(ViewExp* vpt);
};

class ORVANE_API ScaleTransformer : public Transformer {
  public:
    // Scale factors along the axis directions; unconstrained axes stay 1.
    Point3 Eval(ViewExp* vpt);
};
