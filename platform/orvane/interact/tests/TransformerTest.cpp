// Transformers against a flat view, and the view interface's slot order.
#include <orvane/interact/testing/FakeView.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/RawTable.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/interact/Transformer.h>

#include <cmath>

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
        // The application interface's numbers, as plug-ins read them.
        {0, Point3(0, -5, 0)},  // YZ: what the flat view leaves of it
        {1, Point3(10, 0, 0)},  // ZX
        {2, Point3(10, -5, 0)}, // XY
        {3, Point3(10, 0, 0)},  // X
        {4, Point3(0, -5, 0)},  // Y
        {5, Point3(0, 0, -5)},  // Z: straight up the view, down the screen is down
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
    // Along the axis's own X (world Y), given in the axis's axes.
    const Point3 offset = move.Eval(&view);
    ExpectNear(offset, Point3(3, 0, 0));
    ExpectNear(axis.VectorTransform(offset), Point3(0, 3, 0));
    RotateTransformer rotate; // turns about the axis's own X
    rotate.SetConstraint(AXIS_CONSTRAINT_X);
    rotate.BeginDrag(IPoint2(0, 0), axis);
    ExpectNear(rotate.Eval(&view).axis, Point3(1, 0, 0));
    EXPECT_TRUE(move.IsDragging());
    move.FreeMove(&view, IPoint2(50, 50), IPoint2(50, 50), 0, 0); // ignored during a drag
    EXPECT_EQ(view.m_cursorSnaps, 0);
    move.EndDrag(IPoint2(7, -3));
    EXPECT_FALSE(move.IsDragging());
    move.FreeMove(&view, IPoint2(50, 50), IPoint2(50, 50), 0, 0); // the cursor shows the snap
    EXPECT_EQ(view.m_cursorSnaps, 1);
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

TEST(TransformerTest, MoveSnapsThroughTheViewOnlyWhenAsked)
{
    FakeView view;
    view.m_snapStep = 10;
    struct Case {
        int constraint;
        BOOL status;
        Point3 expected;
    } cases[] = {
        {AXIS_CONSTRAINT_XY, TRUE, Point3(10, 0, 0)}, // (107, -98) snaps to (110, -100)
        {AXIS_CONSTRAINT_XY, FALSE, Point3(7, 2, 0)},
        {AXIS_CONSTRAINT_X, TRUE, Point3(10, 0, 0)},
        {AXIS_CONSTRAINT_X, FALSE, Point3(7, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.constraint << " status " << c.status);
        MoveTransformer move;
        move.SetConstraint(c.constraint);
        move.BeginDrag(IPoint2(100, 100), Matrix3());
        move.SetMouse(IPoint2(107, 98), &view);
        ExpectNear(move.Eval(&view, c.status), c.expected);
    }
}

// An application interface with a Y constraint, 5-degree angle snap and
// 10% percent snap.
class SnappingInterface : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    int GetAxisConstraints() override { return AXIS_CONSTRAINT_Y; }
    float SnapAngleValue(float angle, BOOL, BOOL) override { return Round(angle, kAngleStep); }
    float SnapPercentValue(float value) override { return Round(value, 0.1f); }

    static float Round(float v, float step) { return step * std::round(v / step); }
    static constexpr float kAngleStep = 0.08726646f; // 5 degrees

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

class TransformerInterfaceTest : public testing::Test {
  protected:
    void SetUp() override { SetCOREInterface(&m_ip); }
    void TearDown() override { SetCOREInterface(nullptr); }
    SnappingInterface m_ip;
};

TEST_F(TransformerInterfaceTest, DragsTakeTheInterfaceConstraintUnlessPinned)
{
    FakeView view;
    MoveTransformer free;
    free.BeginDrag(IPoint2(0, 0), Matrix3());
    free.SetMouse(IPoint2(4, -6), &view);
    ExpectNear(free.Eval(&view), Point3(0, 6, 0));

    MoveTransformer pinned;
    pinned.SetConstraint(AXIS_CONSTRAINT_X);
    pinned.BeginDrag(IPoint2(0, 0), Matrix3());
    pinned.SetMouse(IPoint2(4, -6), &view);
    ExpectNear(pinned.Eval(&view), Point3(4, 0, 0));

    // The snap manager's constraint step follows the same constraint.
    OsnapManager snaps;
    ExpectNear(snaps.ApplyConstraints(Point3(3, 4, 5), Matrix3()), Point3(3, 4, 5));
    snaps.SetAFlag(OSNAP_OPT_AXIS_CONSTRAINTS);
    ExpectNear(snaps.ApplyConstraints(Point3(3, 4, 5), Matrix3()), Point3(0, 4, 0));
}

TEST_F(TransformerInterfaceTest, RotateAndScaleRoundThroughTheInterfaceSnaps)
{
    RotateTransformer rotate; // about Y, the interface's constraint
    rotate.BeginDrag(IPoint2(0, 100), Matrix3());
    rotate.SetMouse(IPoint2(0, 84), nullptr); // 8 degrees
    AngAxis snapped = rotate.Eval(nullptr);
    ExpectNear(snapped.axis, Point3(0, 1, 0));
    EXPECT_NEAR(snapped.angle, 2 * SnappingInterface::kAngleStep, 1e-5f);
    EXPECT_NEAR(rotate.Eval(nullptr, FALSE).angle, 16 * ROTATE_RADIANS_PER_PIXEL, 1e-5f);

    ScaleTransformer scale;
    scale.SetConstraint(AXIS_CONSTRAINT_XY);
    scale.BeginDrag(IPoint2(0, 100), Matrix3());
    scale.SetMouse(IPoint2(0, 77), nullptr); // 1.23
    ExpectNear(scale.Eval(nullptr), Point3(1.2f, 1.2f, 1));
    ExpectNear(scale.Eval(nullptr, FALSE), Point3(1.23f, 1.23f, 1));
    scale.SetMouse(IPoint2(0, 196), nullptr); // 0.04 snaps to 0 but never collapses
    ExpectNear(scale.Eval(nullptr), Point3(SCALE_MIN_FACTOR, SCALE_MIN_FACTOR, 1));
}

// An application interface that leaves snapping alone must not stop drags.
class PlainInterface : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

TEST(TransformerDefaultSnapTest, AnInterfaceWithoutSnapsKeepsTheDraggedValues)
{
    PlainInterface ip;
    SetCOREInterface(&ip);
    RotateTransformer rotate;
    rotate.SetConstraint(AXIS_CONSTRAINT_Y);
    rotate.BeginDrag(IPoint2(0, 100), Matrix3());
    rotate.SetMouse(IPoint2(0, 84), nullptr);
    EXPECT_NEAR(rotate.Eval(nullptr).angle, 16 * ROTATE_RADIANS_PER_PIXEL, 1e-5f);

    ScaleTransformer scale;
    scale.SetConstraint(AXIS_CONSTRAINT_XY);
    scale.BeginDrag(IPoint2(0, 100), Matrix3());
    scale.SetMouse(IPoint2(0, 77), nullptr);
    ExpectNear(scale.Eval(nullptr), Point3(1.23f, 1.23f, 1));
    SetCOREInterface(nullptr);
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
