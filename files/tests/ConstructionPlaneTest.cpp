// The construction plane through the scene-file services: a fixed parallel
// view builds on its own view plane through the origin, every other view
// on the world's XY plane, and the active viewport's plane is the same
// query on the panel's active viewport.
#include <files/FileServicesImpl.h>

#include <services/FileServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/INode.h>

#include <gtest/gtest.h>

namespace {

constexpr float kQuarterTurn = 1.5707964f;

class ActiveViewport : public NeutralViewportServices {
  public:
    Viewport* active = nullptr;
    Viewport* GetActiveViewport() override { return active; }
};

void ExpectNear(const Point3& want, const Point3& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
}

// A view of a type through a view transform that also pans away from the
// origin.
void SetView(Viewport& vp, int viewType, int perspective, const Matrix3& rotation)
{
    Matrix3 tm = rotation;
    tm.Translate(Point3(30.0f, -20.0f, -150.0f));
    vp.viewType = viewType;
    vp.perspective = perspective;
    vp.SetViewportTM(tm);
}

class ConstructionPlaneTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallSceneFileServices();
        InstallViewportServices(&panel);
    }
    void TearDown() override
    {
        InstallViewportServices(nullptr);
        InstallFileServices(nullptr);
    }
    ActiveViewport panel;
    Viewport vp;
};

TEST_F(ConstructionPlaneTest, FixedParallelViewsBuildOnTheirViewPlaneThroughTheOrigin)
{
    Matrix3 front;
    front.RotateX(-kQuarterTurn);
    Matrix3 left = front;
    left.RotateY(kQuarterTurn);
    Matrix3 tilted;
    tilted.RotateX(-0.6f);
    tilted.RotateZ(0.4f);
    struct Case {
        const char* what;
        int viewType;
        int perspective;
        Matrix3 rotation;
        bool viewPlane; // else the world's XY plane
    };
    const Case cases[] = {
        {"top", kViewTop, 0, Matrix3(), true},
        {"front", kViewFront, 0, front, true},
        {"left", kViewLeft, 0, left, true},
        {"orthographic user view", kViewUser, 0, tilted, false},
        {"orthographic camera view", kViewCamera, 0, tilted, false},
        {"perspective", kViewPerspective, 1, tilted, false},
        {"a front view seen in perspective", kViewFront, 1, front, false},
    };
    for (const Case& c : cases) {
        SetView(vp, c.viewType, c.perspective, c.rotation);
        Matrix3 plane(Point3(9.0f, 9.0f, 9.0f), Point3(9.0f, 9.0f, 9.0f), Point3(9.0f, 9.0f, 9.0f),
                      Point3(9.0f, 9.0f, 9.0f));
        GetConstructionPlaneTM(&vp, plane);
        ExpectNear(Point3(0.0f, 0.0f, 0.0f), plane.GetTrans(), c.what);
        if (c.viewPlane) {
            // Plane space lines up with the view: x right, y up, z at the viewer.
            const Matrix3 inView = plane * vp.worldToView;
            for (int axis = 0; axis < 3; ++axis) {
                Point3 unit(0.0f, 0.0f, 0.0f);
                unit[axis] = 1.0f;
                ExpectNear(unit, inView.VectorTransform(unit), c.what);
            }
        } else {
            for (int row = 0; row < 3; ++row)
                ExpectNear(Matrix3().GetRow(row), plane.GetRow(row), c.what);
        }
    }
    // The front view's plane stands upright: its y is the world's up.
    SetView(vp, kViewFront, 0, front);
    Matrix3 plane;
    GetConstructionPlaneTM(&vp, plane);
    ExpectNear(Point3(0.0f, 0.0f, 1.0f), plane.VectorTransform(Point3(0.0f, 1.0f, 0.0f)), "front up");
    ExpectNear(Point3(0.0f, -1.0f, 0.0f), plane.VectorTransform(Point3(0.0f, 0.0f, 1.0f)), "front normal");
}

TEST_F(ConstructionPlaneTest, ActiveConstructionPlaneIsThatOfTheActiveViewportOrTheWorldsWithoutOne)
{
    Matrix3 front;
    front.RotateX(-kQuarterTurn);
    SetView(vp, kViewFront, 0, front);
    Matrix3 plane;
    Matrix3 expected;
    GetConstructionPlaneTM(&vp, expected);

    panel.active = &vp;
    GetActiveConstructionTM(plane);
    for (int row = 0; row < 4; ++row)
        ExpectNear(expected.GetRow(row), plane.GetRow(row), "active front view");

    panel.active = nullptr;
    GetActiveConstructionTM(plane);
    for (int row = 0; row < 4; ++row)
        ExpectNear(Matrix3().GetRow(row), plane.GetRow(row), "no active viewport");
}

// An active construction grid is the plane of every view: its node's
// frame without scale, whatever the view.
TEST_F(ConstructionPlaneTest, AnActiveGridIsThePlaneOfEveryView)
{
    struct GridNode : INode {
        Matrix3 GetNodeTransform(TimeValue, Interval*) override { return tm; }
        RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
        Matrix3 tm;
    } grid;
    grid.tm.RotateX(kQuarterTurn);
    grid.tm.Scale(Point3(3.0f, 3.0f, 3.0f));
    grid.tm.SetTrans(Point3(5.0f, 6.0f, 7.0f));
    struct GridModes : FixedTimeModeServices {
        INode* GridGetActiveNode() override { return node; }
        INode* node = nullptr;
    } modes;
    modes.node = &grid;
    Matrix3 front;
    front.RotateX(-kQuarterTurn);
    for (int type : {kViewFront, kViewPerspective}) {
        SetView(vp, type, type == kViewPerspective, front);
        Matrix3 plane;
        GetConstructionPlaneTM(&vp, plane);
        ExpectNear(Point3(5.0f, 6.0f, 7.0f), plane.GetTrans(), "the grid's place");
        ExpectNear(Point3(0.0f, -1.0f, 0.0f), plane.VectorTransform(Point3(0.0f, 0.0f, 1.0f)), "the grid's normal");
    }
}

// Edge-on: a perspective eye in the plane, or a parallel view along an
// active grid; a top view of the home grid faces it.
TEST_F(ConstructionPlaneTest, ThePlaneIsEdgeOnWhenTheEyeLiesInItOrAParallelViewRunsAlongIt)
{
    struct GridNode : INode {
        Matrix3 GetNodeTransform(TimeValue, Interval*) override { return tm; }
        RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
        Matrix3 tm;
    } upright; // in the world's XZ plane
    upright.tm.RotateX(kQuarterTurn);
    struct GridModes : FixedTimeModeServices {
        INode* GridGetActiveNode() override { return node; }
        INode* node = nullptr;
    } modes;
    panel.active = &vp;
    struct Case {
        const char* what;
        int viewType;
        int perspective;
        float eyeHeight;
        INode* grid;
        int edgeOn;
    };
    const Case cases[] = {
        {"perspective eye in the home grid", kViewPerspective, 1, 0.0f, nullptr, 1},
        {"perspective eye 0.001 above it", kViewPerspective, 1, 0.001f, nullptr, 0},
        {"top view of the home grid", kViewTop, 0, 50.0f, nullptr, 0},
        {"top view of an upright grid", kViewTop, 0, 50.0f, &upright, 1},
    };
    for (const Case& c : cases) {
        modes.node = c.grid;
        Matrix3 worldToView;
        worldToView.SetTrans(Point3(-10.0f, -20.0f, -c.eyeHeight));
        vp.viewType = c.viewType;
        vp.perspective = c.perspective;
        vp.SetViewportTM(worldToView);
        EXPECT_EQ(IsConstructionPlaneEdgeOn(), c.edgeOn) << c.what;
    }
    panel.active = nullptr;
    EXPECT_EQ(IsConstructionPlaneEdgeOn(), 0) << "no active viewport";
}

} // namespace
