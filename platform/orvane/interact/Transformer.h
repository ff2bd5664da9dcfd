// Move, rotate and scale transformers: turn a mouse drag in a viewport into
// the whole change since the drag started, along the axis constraint, in
// the axes of the drag's transform axis (the frame a node's move, rotate and
// scale take their value in: world = axis.VectorTransform(value)).  The transform modes and the trajectory modes drive
// them.
//
// Snaps: a non-zero status passed to Eval lets snapping apply.  The move
// transformer takes its points from the view's snapped-point queries (grid
// and object snaps are the view's business); rotate and scale round through
// the application interface's angle and percent snaps.  A drag solved by IK
// passes status 0 so its goal follows the mouse exactly.
#pragma once

#include <orvane/Export.h>
#include <orvane/interact/ViewExp.h>

#include <tessal/Quat.h>

// Axis constraints a transformer honours, in the application interface's
// numbering (its GetAxisConstraints answers these; plug-ins read them).
// They are not axis indexes: AxisOfConstraint maps a single-axis one.
const int AXIS_CONSTRAINT_YZ = 0;
const int AXIS_CONSTRAINT_ZX = 1;
const int AXIS_CONSTRAINT_XY = 2;
const int AXIS_CONSTRAINT_X = 3;
const int AXIS_CONSTRAINT_Y = 4;
const int AXIS_CONSTRAINT_Z = 5;

// Rotation per pixel of vertical drag, and scale change per pixel.
const float ROTATE_RADIANS_PER_PIXEL = 0.0087266462f; // half a degree
const float SCALE_PER_PIXEL = 0.01f;
const float SCALE_MIN_FACTOR = 0.001f;

// Flags of the move transformer's snapped-point query.
const DWORD TRANSFORM_SNAP_FLAGS = 0;

// Unit mask of the axes a constraint leaves free: 1 where the axis is free.
ORVANE_API Point3 AxisConstraintMask(int constraint);
// The axis index (0 x, 1 y, 2 z) of a single-axis constraint, else -1.
ORVANE_API int AxisOfConstraint(int constraint);

class ORVANE_API Transformer {
  public:
    Transformer() = default;
    virtual ~Transformer() = default;

    // Starts a drag at `m`; `axis` is the transform axis (rows 0-2 its
    // directions, row 3 the centre) and stays fixed for the drag.
    void BeginDrag(IPoint2 m, const Matrix3& axis);
    void SetMouse(IPoint2 m, ViewExp* vpt);
    void EndDrag(IPoint2 m);
    // Mouse moves without a drag record the point and, with a view, let it
    // show the snap under the cursor (its snapped-cursor query with
    // `flags`).  The second point and the last argument are kept for
    // callers that pass them; they change nothing.
    void FreeMove(ViewExp* vpt, IPoint2 m);
    void FreeMove(ViewExp* vpt, IPoint2 m, IPoint2 m2, DWORD flags, int reserved);
    // Called after an IK solve moved things: the drag goes on from here.
    virtual void UpdateAfterSolve() { m_start = m_current; }

    // Pins the constraint.  Without it each drag starts with the
    // application interface's axis constraint (XY when there is none).
    void SetConstraint(int constraint)
    {
        m_constraint = constraint;
        m_constraintPinned = true;
    }
    int GetConstraint() const { return m_constraint; }
    bool IsDragging() const { return m_dragging; }

  protected:
    Point3 ConstraintMask() const { return AxisConstraintMask(m_constraint); }

    IPoint2 m_start{0, 0};
    IPoint2 m_current{0, 0};
    Matrix3 m_axis;
    int m_constraint = AXIS_CONSTRAINT_XY;
    bool m_constraintPinned = false;
    bool m_dragging = false;
};

class ORVANE_API MoveTransformer : public Transformer {
  public:
    // The offset since the drag started, in the transform axis's axes; zero
    // without a view.
    // A single-axis constraint measures the drag along the axis on screen.
    Point3 Eval(ViewExp* vpt, BOOL status = TRUE);

  private:
    Point3 PlanePoint(ViewExp* vpt, IPoint2 m, BOOL snap);
};

class ORVANE_API RotateTransformer : public Transformer {
  public:
    // The rotation since the drag started, about the constrained axis (a
    // plane constraint turns about the plane's normal).
    AngAxis Eval(ViewExp* vpt, BOOL status = TRUE);
};

class ORVANE_API ScaleTransformer : public Transformer {
  public:
    // Scale factors along the axis directions; unconstrained axes stay 1.
    Point3 Eval(ViewExp* vpt, BOOL status = TRUE);
};
