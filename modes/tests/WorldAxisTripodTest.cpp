// The world axis tripod: where its axes end for a view, what it draws into
// a real graphics window, the area it reports and the preference that
// takes it away.
#include <modes/WorldAxisTripod.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/testing/OrthoViewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ShowWorldAxis : public NeutralAppShellServices {
  public:
    ShowWorldAxis() { InstallAppShellServices(this); }
    ~ShowWorldAxis() override { InstallAppShellServices(nullptr); }
    ShowWorldAxis(const ShowWorldAxis&) = delete;
    ShowWorldAxis& operator=(const ShowWorldAxis&) = delete;
    int GetShowWorldAxisPref() override { return on; }
    int on = 1;
};

// A top view of a real headless graphics window.
struct TripodView {
    TripodView(int w, int h)
    {
        GWinSetup setup;
        setup.type = kGWDriverNull;
        setup.w = w;
        setup.h = h;
        vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
        SetTopOrthoView(vp, w, h);
        vp.gw->setColor(kGWColorBackground, 0.0f, 0.0f, 0.0f);
        vp.gw->clearScreen(nullptr, 0);
    }
    ~TripodView() { vp.SetViewportGraphicsWindow(nullptr); }
    std::vector<DWORD> Pixels()
    {
        int size = 0;
        vp.gw->getBufferSize(kGWColorBuffer, &size);
        std::vector<DWORD> pixels(static_cast<size_t>(size) / 4);
        vp.gw->getBuffer(kGWColorBuffer, size, pixels.data());
        return pixels;
    }
    Viewport vp;
};

DWORD Rgb(const Point3& c)
{
    auto byte = [](float v) { return static_cast<DWORD>(v * 255.0f + 0.5f); };
    return (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
}

// In the untransformed top view X ends 25 pixels right of the origin, Y 25
// above it and Z on it; a turned view turns the ends with it.
TEST(WorldAxisTripodTest, TheAxisEndsFollowTheViewsRotation)
{
    Viewport vp;
    SetTopOrthoView(vp, 200, 100);
    IPoint2 ends[3];
    WorldAxisTripod::AxisEnds(vp, 100, ends);
    EXPECT_EQ(WorldAxisTripod::Origin(100).x, 25);
    EXPECT_EQ(WorldAxisTripod::Origin(100).y, 75);
    EXPECT_EQ(ends[0].x, 50);
    EXPECT_EQ(ends[0].y, 75);
    EXPECT_EQ(ends[1].x, 25);
    EXPECT_EQ(ends[1].y, 50);
    EXPECT_EQ(ends[2].x, 25);
    EXPECT_EQ(ends[2].y, 75);

    // Looking along world +Y (a front view): Z points up the screen.
    Matrix3 front;
    front.RotateX(-1.5707964f);
    SetTopOrthoView(vp, 200, 100, front);
    WorldAxisTripod::AxisEnds(vp, 100, ends);
    EXPECT_EQ(ends[2].x, 25);
    EXPECT_EQ(ends[2].y, 50);
}

// Drawn into a 128 x 96 window the X axis shows in its UI colour, and the
// render limits are given back; the reported area covers the letters.
TEST(WorldAxisTripodTest, TheTripodDrawsItsAxesInTheirColours)
{
    ShowWorldAxis pref;
    TripodView view(128, 96);
    ViewExpAdapter adapter(&view.vp);
    const DWORD limits = view.vp.gw->getRndLimits() | kGWZBuffer;
    view.vp.gw->setRndLimits(limits);
    GetWorldAxisTripod().CallbackDisplay(0, &adapter, 0);
    EXPECT_EQ(view.vp.gw->getRndLimits(), limits);
    const std::vector<DWORD> pixels = view.Pixels();
    const DWORD x = Rgb(GetUIColor(68));
    const DWORD y = Rgb(GetUIColor(69));
    for (int px = 30; px <= 45; ++px)
        EXPECT_EQ(pixels[static_cast<size_t>(71 * 128 + px)] & 0xFFFFFF, x) << px;
    for (int py = 50; py <= 65; ++py)
        EXPECT_EQ(pixels[static_cast<size_t>(py * 128 + 25)] & 0xFFFFFF, y) << py;

    RECT rect = {};
    GetWorldAxisTripod().CallbackGetRect(0, &adapter, &rect);
    EXPECT_EQ(rect.left, 25);
    EXPECT_EQ(rect.bottom, 71);
    EXPECT_EQ(rect.right, 50 + 9);
    EXPECT_EQ(rect.top, 46 - 11);
}

// A window narrower than 50 pixels shows no tripod but reports its area;
// with "ShowWorldAxis" off nothing is drawn and the area is left alone.
TEST(WorldAxisTripodTest, ASmallWindowOrTheSwitchOffDrawsNothing)
{
    ShowWorldAxis pref;
    struct Row {
        int width;
        int on;
        bool reports;
    };
    for (const Row& r : {Row{49, 1, true}, Row{128, 0, false}}) {
        SCOPED_TRACE(r.width);
        pref.on = r.on;
        TripodView view(r.width, 96);
        ViewExpAdapter adapter(&view.vp);
        GetWorldAxisTripod().CallbackDisplay(0, &adapter, 0);
        for (DWORD p : view.Pixels())
            ASSERT_EQ(p & 0xFFFFFF, 0u);
        RECT rect = {1, 2, 3, 4};
        GetWorldAxisTripod().CallbackGetRect(0, &adapter, &rect);
        EXPECT_EQ(rect.left == 1 && rect.top == 2, !r.reports);
    }
}

} // namespace
