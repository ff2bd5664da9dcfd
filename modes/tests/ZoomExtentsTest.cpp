// Zoom extents on real viewport records: the empty scene's defaults, the
// views it leaves alone, the perspective framing of a box and the end of a
// sub-object pass that finds nothing.
#include <modes/ZoomExtents.h>

#include "ModeTestSupport.h"
#include "NavTestViews.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using navtest::NavViews;

constexpr float kExtEps = 1e-3f;

class SubObjectPanel : public modetest::PanelDouble {
  public:
    int GetModifyPanelSubObjectLevel() override { return level; }
    int level = 0;
};

class ExtentsFixture : public ::testing::Test, public modetest::ModeFixture {
  protected:
    void SetUp() override { InstallCmdPanelServices(&levels); }

    NavViews views;
    SubObjectPanel levels;
};

// With nothing to frame, a perspective view gets the default view (75
// degrees down, 250 away, a 45-degree field) and an orthographic view the
// origin at zoom 1; a camera view is untouched and records nothing.
TEST_F(ExtentsFixture, AnEmptySceneGivesTheDefaultViewsAndLeavesCameraViews)
{
    Viewport& top = views.AddTopView();
    top.zoom = 3.0f;
    ViewportPanBy(&top, 40, 10);
    Viewport& persp = views.AddPerspView();
    Viewport& camera = views.AddPerspView();
    camera.viewType = kViewCamera;
    const Matrix3 cameraTM = camera.worldToView;

    ZoomExtentsNow(TRUE, FALSE);

    EXPECT_NEAR(top.zoom, 1.0f, kExtEps);
    EXPECT_NEAR(Length(top.worldToView.GetTrans()), 0.0f, kExtEps);
    Matrix3 expected;
    expected.RotateX(-1.3089969f);
    expected.Translate(Point3(0.0f, 0.0f, -250.0f));
    EXPECT_TRUE(persp.worldToView.Equals(expected, kExtEps));
    EXPECT_NEAR(persp.projWords[2], 0.7853982f, kExtEps);
    EXPECT_NEAR(persp.focalDist, 250.0f, kExtEps);
    EXPECT_TRUE(camera.worldToView.Equals(cameraTM));
    EXPECT_EQ(camera.viewUndo->canUndo(), 0);
    EXPECT_NE(top.viewUndo->canUndo(), 0);
    EXPECT_FALSE(GetCurrentExtUseSelSetNow());
}

// Skipping perspective views, the active perspective view keeps its view
// and the pass's selection flag ends at 0.
TEST_F(ExtentsFixture, SkippingPerspectiveLeavesTheActivePerspectiveView)
{
    Viewport& persp = views.AddPerspView();
    const Matrix3 tm = persp.worldToView;
    SetCurrentExtUseSelSetNow(TRUE);
    ZoomExtentsNow(FALSE, TRUE);
    EXPECT_TRUE(persp.worldToView.Equals(tm));
    EXPECT_EQ(persp.viewUndo->canUndo(), 0);
    EXPECT_FALSE(GetCurrentExtUseSelSetNow());
}

// A box twice as wide as the view's shape is framed by its width: the eye
// stands width x 2.4 / tan(fov) from the box's centre.
TEST_F(ExtentsFixture, AWideBoxIsFramedByItsWidth)
{
    Viewport& persp = views.AddPerspView(300, 300);
    const Box3 box(Point3(-40.0f, -10.0f, -5.0f), Point3(40.0f, 10.0f, 5.0f));
    ZoomToBoundsNow(FALSE, box);
    const float d = 80.0f * 2.4f / std::tan(persp.projWords[2]);
    EXPECT_NEAR(persp.focalDist, d, kExtEps);
    const Point3 centre = Point3(0.0f, 0.0f, 0.0f) * persp.worldToView;
    EXPECT_NEAR(centre.x, 0.0f, kExtEps);
    EXPECT_NEAR(centre.y, 0.0f, kExtEps);
    EXPECT_NEAR(centre.z, -d, 0.01f);
}

// At a sub-object level a pass that finds nothing tries once with whole
// boxes, then leaves the view as it was, and ends.
TEST_F(ExtentsFixture, ASubObjectPassThatFindsNothingEndsAndKeepsTheView)
{
    levels.level = 1;
    Viewport& top = views.AddTopView();
    top.zoom = 3.0f;
    top.UpdateViewportProjection();
    Viewport& persp = views.AddPerspView();
    const Matrix3 tm = persp.worldToView;
    ZoomExtentsNow(TRUE, FALSE);
    EXPECT_NEAR(top.zoom, 3.0f, kExtEps);
    EXPECT_TRUE(persp.worldToView.Equals(tm));
}

} // namespace
