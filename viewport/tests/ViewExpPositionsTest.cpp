// What the viewports answer the ViewExp adapter: the stored grid spacing
// (shown by the status panel for the active viewport) and the default view.
#include <viewport/DefaultViews.h>
#include <viewport/ViewExpPositions.h>

#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>

#include <gtest/gtest.h>

namespace {

struct CountingStatus : NeutralStatusServices {
    int refreshes = 0;
    void UpdateGridSpacingField() override { ++refreshes; }
};

TEST(ViewExpPositions, GridSpacingIsStoredAndTheActiveViewportsShown)
{
    CountingStatus status;
    InstallStatusServices(&status);
    Viewport vp;
    SetViewportGridSpacing(vp, 10.0f);
    EXPECT_FLOAT_EQ(vp.gridSpacing, 10.0f);
    EXPECT_EQ(status.refreshes, 0);
    vp.active = 1;
    SetViewportGridSpacing(vp, 2.5f);
    EXPECT_FLOAT_EQ(vp.gridSpacing, 2.5f);
    EXPECT_EQ(status.refreshes, 1);
    InstallStatusServices(nullptr);
}

TEST(ViewExpPositions, ResetGivesTheTiltedViewInEitherProjection)
{
    Viewport vp;
    vp.SetViewportPosition(0, 0, 300, 200);
    SetFixedView(vp, kViewTop, 0);
    vp.zoom = 3.0f;

    ViewportResetView(vp, 0);
    EXPECT_EQ(vp.viewType, kViewUser);
    EXPECT_EQ(vp.perspective, 0);
    EXPECT_FLOAT_EQ(vp.zoom, 1.0f);
    EXPECT_FLOAT_EQ(vp.focalDist, 250.0f);
    EXPECT_EQ(vp.worldToView, GetDefaultPerspectiveTM());
    EXPECT_FLOAT_EQ(vp.projWords[0], 300.0f);

    ViewportResetView(vp, 1);
    EXPECT_EQ(vp.viewType, kViewPerspective);
    EXPECT_EQ(vp.perspective, 1);
    EXPECT_FLOAT_EQ(vp.projWords[2], 0.7853982f);
    EXPECT_FLOAT_EQ(vp.focalDist, 250.0f);
    // 250 units back from the origin, looking down at it from 75 degrees.
    EXPECT_NEAR(Length(vp.viewToWorld.GetTrans()), 250.0f, 1e-3f);
    EXPECT_GT(vp.viewToWorld.GetTrans().z, 0.0f);
}

} // namespace
