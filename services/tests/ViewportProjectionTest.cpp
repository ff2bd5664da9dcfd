// The viewport's projection, clip planes and the mapping between screen,
// view and world, in both projections.
#include <services/neutral/NeutralRenderServices.h>
#include <services/Viewport.h>

#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The field of view, in radians, that the safe-frame test expects when nothing widens it: 90
// degrees.
constexpr float kHalfPi = 1.5707964f;

// A placed viewport with a turned and moved view.
void Place(Viewport& vp, int perspective, int w = 400, int h = 300)
{
    vp.perspective = perspective;
    vp.SetViewportPosition(0, 0, w, h);
    Matrix3 tm = RotateXMatrix(-0.6f) * RotateYMatrix(0.4f);
    // The view looks down negative z, so -250 puts the world origin, and the world points tested
    // around it, well in front of the eye.
    tm.SetTrans(Point3(12.0f, -7.0f, -250.0f));
    vp.SetViewportTM(tm);
}

// Reports a 400 x 300 render, whose 4/3 aspect the safe-frame arithmetic rests on.
class WideRender : public NeutralRenderServices {
  public:
    RenderOutputSettings GetCurrentRenderSettings() override
    {
        RenderOutputSettings s;
        s.width = 400;
        s.height = 300;
        return s;
    }
};

TEST(ViewportProjectionTest, ScreenViewAndWorldRoundTripInBothProjections)
{
    for (int perspective : {0, 1}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        Viewport vp;
        Place(vp, perspective);
        for (const Point3 s : {Point3(0.0f, 0.0f, 0.0f), Point3(123.0f, 45.0f, 0.0f), Point3(399.0f, 299.0f, 0.0f)}) {
            // A pixel has no depth of its own, so the view z is passed in; -80 is in front of the
            // eye.
            const Point3 v = vp.MapFloatScreenToView(s.x, s.y, -80.0f);
            EXPECT_FLOAT_EQ(v.z, -80.0f);
            const Point3 back = vp.MapViewToScreen(v);
            EXPECT_NEAR(back.x, s.x, 1e-3f);
            EXPECT_NEAR(back.y, s.y, 1e-3f);

            // Every point of the screen ray maps back to the same pixel.
            Ray ray;
            vp.MapScreenToViewRay(s.x, s.y, ray);
            EXPECT_NEAR(Length(ray.dir), 1.0f, 1e-5f);
            for (float along : {1.0f, 50.0f, 300.0f}) {
                // The ray comes back in world space despite the method's name, so its points need
                // worldToView before they can be mapped to the screen.
                const Point3 onRay = (ray.p + ray.dir * along) * vp.worldToView;
                // A point level with the eye or behind it has no perspective image; an
                // orthographic one maps at any depth.
                if (perspective && onRay.z >= 0.0f)
                    continue;
                const Point3 hit = vp.MapViewToScreen(onRay);
                EXPECT_NEAR(hit.x, s.x, 1e-2f);
                EXPECT_NEAR(hit.y, s.y, 1e-2f);
            }
        }
    }
}

// The matrix handed to the graphics window puts a world point, after the
// divide, where MapViewToScreen puts its view point.
TEST(ViewportProjectionTest, ProjectionMatrixAgreesWithMapViewToScreen)
{
    for (int perspective : {0, 1}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        Viewport vp;
        Place(vp, perspective);
        float m[4][4];
        vp.GetViewportProjectionMatrix(m);
        for (const Point3 world :
             {Point3(0.0f, 0.0f, 0.0f), Point3(30.0f, -20.0f, 10.0f), Point3(-5.0f, 40.0f, 60.0f)}) {
            const float p[4] = {world.x, world.y, world.z, 1.0f};
            float c[4] = {};
            // Points are row vectors here, so each clip coordinate sums over the rows of one
            // column.
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    c[col] += p[row] * m[row][col];
            // After the divide x runs from -1 to 1, so 0 lands on pixel 200 of 400. Screen y grows
            // downwards, hence the flip below: +1 is row 0.
            const float sx = (c[0] / c[3] + 1.0f) / 2.0f * vp.width;
            const float sy = (1.0f - c[1] / c[3]) / 2.0f * vp.height;
            const Point3 expected = vp.MapViewToScreen(world * vp.worldToView);
            EXPECT_NEAR(sx, expected.x, 1e-2f);
            EXPECT_NEAR(sy, expected.y, 1e-2f);
        }
    }
}

TEST(ViewportProjectionTest, OrthographicWidthIsFourHundredUnitsPerZoom)
{
    Viewport vp;
    vp.perspective = 0;
    vp.zoom = 0.5f;
    vp.SetViewportPosition(0, 0, 400, 300);
    // Taking the difference of the two edges leaves the width alone, wherever the view's origin
    // falls: 400 pixels x 0.5 = 200.
    EXPECT_FLOAT_EQ(vp.MapFloatScreenToView(400.0f, 0.0f, 0.0f).x - vp.MapFloatScreenToView(0.0f, 0.0f, 0.0f).x,
                    200.0f);
    // One pixel is half a unit, so the world size at any point is half the
    // smaller side.
    EXPECT_NEAR(vp.ViewportWorldSizeAtPoint(Point3(3.0f, 4.0f, 5.0f)), 150.0f, 1e-3f);
}

// Without a window the transform must still be stored and inverted. The single setCameraMatrix
// counted later belongs to the second call, so the earlier one was not kept for replay.
TEST(ViewportProjectionTest, ViewSetBeforeAGraphicsWindowHandsNothingOn)
{
    Viewport vp;
    Matrix3 tm;
    tm.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    vp.SetViewportTM(tm);
    EXPECT_EQ(vp.viewToWorld.GetTrans(), Point3(-1.0f, -2.0f, -3.0f));

    drawsytest::RecordingGW gw;
    vp.gw = &gw;
    vp.SetViewportTM(Matrix3());
    ASSERT_EQ(gw.Count("setCameraMatrix"), 1);
    EXPECT_EQ(vp.viewToWorld.GetTrans(), Point3(0.0f, 0.0f, 0.0f));
    // The recorder is destroyed before the viewport, being declared after it, so the pointer must
    // not outlive this line.
    vp.gw = nullptr;
}

TEST(ViewportProjectionTest, PerspectiveHitherIsRaisedToOne)
{
    Viewport vp;
    vp.hither = 0.5f;
    vp.yon = 0.2f;
    // The corrected planes are written back to the fields themselves; a yon below the raised
    // hither moves to 2.
    vp.UpdateViewportProjection();
    EXPECT_FLOAT_EQ(vp.hither, 1.0f);
    EXPECT_FLOAT_EQ(vp.yon, 2.0f);

    vp.perspective = 0;
    vp.hither = 0.5f;
    vp.UpdateViewportProjection();
    EXPECT_FLOAT_EQ(vp.hither, 0.5f);
}

TEST(ViewportProjectionTest, FitsClipPlanesToABox)
{
    struct Case {
        const char* name;
        int perspective;
        Box3 box;
        float hither, yon;
    };
    // The orthographic box is 100 away and gets 3000 on either side: 100 - 3000 = -2900 and 100 +
    // 3000 = 3100. An empty box has no centre to measure from, so fixed ranges are expected.
    const Case cases[] = {
        {"empty, orthographic", 0, Box3(), -4000.0f, 4000.0f},
        {"empty, perspective", 1, Box3(), 0.1f, 4000.0f},
        // Depth 10 at 100 in front: depth 2000, centre 1000, near -2000 is
        // below 0.01 x 1000, so near is 0.003 x 1000.
        {"near box, perspective", 1, Box3(Point3(-1.0f, -1.0f, -105.0f), Point3(1.0f, 1.0f, -95.0f)), 3.0f, 4000.0f},
        {"near box, orthographic", 0, Box3(Point3(-1.0f, -1.0f, -105.0f), Point3(1.0f, 1.0f, -95.0f)), -2900.0f,
         3100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewport vp;
        vp.perspective = c.perspective;
        vp.FitClipPlanesToBox(c.box);
        EXPECT_FLOAT_EQ(vp.hither, c.hither);
        EXPECT_FLOAT_EQ(vp.yon, c.yon);
    }
}

TEST(ViewportProjectionTest, ClippingTakesFractionsOfTheFittedRange)
{
    Viewport vp;
    vp.perspective = 0;
    vp.clippingOn = 1;
    vp.nearClipFraction = 0.25f;
    vp.farClipFraction = 0.5f;
    // The range is 400 long, so near is -100 + 0.25 x 400 = 0 and far is -100 + 0.5 x 400 = 100.
    vp.SetViewportClipRange(-100.0f, 300.0f);
    EXPECT_FLOAT_EQ(vp.hither, 0.0f);
    EXPECT_FLOAT_EQ(vp.yon, 100.0f);

    vp.perspective = 1;
    vp.farClipFraction = 0.25f;
    // Equal fractions put both planes at 0, which perspective cannot use, so they are pushed out
    // to 1 and 2.
    vp.SetViewportClipRange(-100.0f, 300.0f);
    EXPECT_FLOAT_EQ(vp.hither, 1.0f);
    EXPECT_FLOAT_EQ(vp.yon, 2.0f);
}

TEST(ViewportProjectionTest, SafeFrameWidensOnlyAViewWiderThanTheRender)
{
    WideRender render;
    InstallRenderServices(&render);
    struct Case {
        int w, h;
        bool widens;
    };
    // 800 x 300 is wider than 4/3 and widens the angle; 300 x 300 is narrower and keeps it.
    for (const Case c : {Case{800, 300, true}, Case{300, 300, false}}) {
        Viewport vp;
        vp.safeFrameOn = 1;
        vp.SetViewportPosition(0, 0, c.w, c.h);
        if (c.widens) {
            // k = 800 / (300 x 4/3) = 2.
            EXPECT_NEAR(vp.GetEffectiveFOV(), 2.0f * std::atan(2.0f * std::tan(kHalfPi / 2.0f)), 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(vp.GetEffectiveFOV(), kHalfPi);
        }
    }
    // The installed pointer refers to a local, so it is withdrawn before the test returns. EXPECT
    // failures do not leave the function, so this is reached even then.
    InstallRenderServices(nullptr);
}

} // namespace
