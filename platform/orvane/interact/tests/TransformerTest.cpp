// Transformers against a flat view, and the view interface's slot order.
#include "FakeView.h"

#include <orvane/RawTable.h>
#include <orvane/interact/Transformer.h>

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Point3& a, const Point3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformerTest, MoveFollowsTheConstraintInTheAxisFrame)
{
    FakeView view;
    struct Case {
        int constraint;
        Point3 expected;
    } cases[] = {
        {AXIS_CONSTRAINT_XY, Point3(10, -5, 0)},
        {AXIS_CONSTRAINT_X, Point3(10, 0, 0)},
        {AXIS_CONSTRAINT_Y, Point3(0, -5, 0)},
        {AXIS_CONSTRAINT_Z, Point3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraint);
        MoveTransformer move;
        move.SetConstraint(c.constraint);
        move.BeginDrag(IPoint2(100, 100), Matrix3());
        move.SetMouse(IPoint2(104, 102), &view);
        move.SetMouse(IPoint2(110, 105), &view); // the whole change since the start
        ExpectNear(move.Eval(&view), c.expected);
    }
}

TEST(TransformerTest, MoveAlongARotatedAxis)
{
    FakeView view;
    Matrix3 axis;
    axis.RotateZ(1.5707963f);          // local X is world Y
    axis.SetRow(3, Point3(50, 50, 0)); // the centre does not matter
    MoveTransformer move;
    move.SetConstraint(AXIS_CONSTRAINT_X);
    move.BeginDrag(IPoint2(0, 0), axis);
    move.SetMouse(IPoint2(7, -3), &view);
    ExpectNear(move.Eval(&view), Point3(0, 3, 0));
    EXPECT_TRUE(move.IsDragging());
    move.EndDrag(IPoint2(7, -3));
    EXPECT_FALSE(move.IsDragging());
    ExpectNear(MoveTransformer().Eval(nullptr), Point3(0, 0, 0));
}

TEST(TransformerTest, RotateAndScaleFromTheVerticalDrag)
{
    RotateTransformer rotate;
    rotate.SetConstraint(AXIS_CONSTRAINT_X);
    rotate.BeginDrag(IPoint2(0, 100), Matrix3());
    rotate.SetMouse(IPoint2(0, 80), nullptr);
    AngAxis aa = rotate.Eval(nullptr);
    ExpectNear(aa.axis, Point3(1, 0, 0));
    EXPECT_NEAR(aa.angle, 20 * ROTATE_RADIANS_PER_PIXEL, 1e-5f);
    rotate.UpdateAfterSolve(); // the drag goes on from the solved state
    EXPECT_NEAR(rotate.Eval(nullptr).angle, 0.0f, 1e-6f);

    ScaleTransformer scale;
    scale.SetConstraint(AXIS_CONSTRAINT_ZX);
    scale.BeginDrag(IPoint2(0, 100), Matrix3());
    scale.SetMouse(IPoint2(0, 50), nullptr);
    ExpectNear(scale.Eval(nullptr), Point3(1.5f, 1, 1.5f));
    scale.SetMouse(IPoint2(0, 100000), nullptr); // never flips or collapses
    ExpectNear(scale.Eval(nullptr), Point3(SCALE_MIN_FACTOR, 1, SCALE_MIN_FACTOR));
}

TEST(ViewExpTest, SlotsKeepTheirPositions)
{
    FakeView view;
    // Listed position n is raw slot n - 1 (no destructor).
    EXPECT_EQ((orvane::CallRaw<int, ViewExp>(&view, 16)), 7);                                 // 17 view type
    EXPECT_EQ((orvane::CallRaw<int, ViewExp>(&view, 27)), -1);                                // 28 grid type
    EXPECT_EQ((orvane::CallRaw<int, ViewExp, int, int, int, int>(&view, 55, 1, 2, 3, 4)), 0); // 56 reserved
    view.LogHit(nullptr, nullptr, 1, 2, nullptr);
    EXPECT_EQ((orvane::CallRaw<int, ViewExp>(&view, 40)), 1); // 41 hit count
}

} // namespace
