// The home grid: the spacing it settles on at a zoom, the shades of its
// lines, the origin lines, the grid plane and its ray hits, the screen area
// it reports, the parameters' redraw and their refusal of values that would
// never settle, the scripts' "gridPrefs", and its place in the scene's
// pre-scene table.
#include <modes/GridManager.h>
#include <modes/GridPrefs.h>
#include <modes/HomeGrid.h>

#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <scene/Scene.h>

#include <drawsy/UIColors.h>
#include <drawsy/testing/RecordingGW.h>

#include <quenta/Quenta.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kGridW = 400;
constexpr int kGridH = 300;

// The grid spacing each viewport was told, and the panel's redraw walk.
class PanelDouble : public NeutralViewportServices {
  public:
    std::vector<float> spacings;
    std::vector<Viewport*> viewports; // the walk's order
    std::vector<std::string> log;
    size_t next = 0;
    void SetViewportGridSpacing(Viewport*, float spacing) override { spacings.push_back(spacing); }
    void StartRedrawTimer(int kind) override
    {
        next = 0;
        log.push_back("start " + std::to_string(kind));
    }
    Viewport* NextViewportToRedraw() override { return next < viewports.size() ? viewports[next++] : nullptr; }
    void EndRedrawTimer(int kind) override { log.push_back("end " + std::to_string(kind)); }
    void InvalidateViewport(Viewport* vp, int foregroundOnly) override
    {
        log.push_back("invalidate " + std::to_string(vp->serial) + " " + std::to_string(foregroundOnly) + " level " +
                      std::to_string(vp->displayLevel) + "/" + std::to_string(vp->currentLevel));
    }
};

class GridStateDouble : public NeutralModeServices {
  public:
    BOOL homeActive = TRUE;
    BOOL floatingOnly = FALSE;
    BOOL IsHomeGridActive() override { return homeActive; }
    BOOL GridManagerIsFloatingOnly() override { return floatingOnly; }
};

// One colour and the lines drawn in it.
struct Sweep {
    Point3 color;
    std::vector<std::vector<float>> lines; // each: x0 y0 x1 y1 of its ends
    int points = 0;                        // of the last line
};

std::vector<Sweep> Sweeps(const drawsytest::RecordingGW& gw)
{
    std::vector<Sweep> out;
    for (const auto& c : gw.calls) {
        if (c.name == "setColor" && c.values[0] == kGWColorLine) {
            out.push_back({Point3(c.values[1], c.values[2], c.values[3]), {}, 0});
        } else if (c.name == "polyline" && !out.empty()) {
            const int n = int(c.values[0]);
            const std::vector<float>& v = c.values;
            out.back().lines.push_back({v[2], v[3], v[2 + 3 * (n - 1)], v[3 + 3 * (n - 1)]});
            out.back().points = n;
        }
    }
    return out;
}

// The distance between the first two vertical lines of a sweep.
float Step(const Sweep& s)
{
    return s.lines.size() < 2 ? 0.0f : s.lines[1][0] - s.lines[0][0];
}

void ExpectColor(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

class HomeGridTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallViewportServices(&panel);
        InstallModeServices(&modes);
        ApplyHomeGridParams(10.0f, 10, 1, 1, 0, 0);
        panel.log.clear();
        GridSetIntensity(kHomeGridDefaultIntensity);
        GridSetWhiteOrigin(0);
        GridSetUseGridColor(0);
        vp.gw = &gw;
        // A top view: the grid lies in the view plane, one pixel covers
        // `pixel` world units.
        vp.perspective = 0;
        vp.viewType = kViewTop;
        vp.width = kGridW;
        vp.height = kGridH;
        vp.projWords[0] = float(kGridW);
        vp.projWords[1] = float(kGridH);
        SetPixelSize(1.0f);
    }
    void TearDown() override
    {
        vp.gw = nullptr;
        ApplyHomeGridParams(10.0f, 10, 1, 1, 0, 0);
        GridSetIntensity(kHomeGridDefaultIntensity);
        GridSetWhiteOrigin(0);
        GridSetUseGridColor(0);
        Point3 grid = GetDefaultUIColor(kUIColorGrid);
        SetUIColor(kUIColorGrid, grid);
        GridMgrSetDisplaySwitch(1);
        InstallViewportServices(nullptr);
        InstallModeServices(nullptr);
    }
    void SetPixelSize(float pixel) { vp.projWords[2] = pixel * kGridW / kOrthoUnitsPerZoom; }
    void Draw()
    {
        gw.Clear();
        panel.spacings.clear();
        DrawHomeGrid(0, vp, 0);
    }

    PanelDouble panel;
    GridStateDouble modes;
    drawsytest::RecordingGW gw;
    Viewport vp;
};

TEST_F(HomeGridTest, TheSpacingAdaptsToTheZoomByTheLinesPerMajorLine)
{
    struct Case {
        const char* name;
        float pixel; // world units per pixel
        int inhibit;
        float reported;             // the spacing told to the viewport
        float minorStep, majorStep; // 0: that sweep is not drawn
    };
    const Case cases[] = {
        {"50 pixels cover 37 units", 0.74f, 1, 10.0f, 10.0f, 100.0f},
        {"50 pixels cover 120 units", 2.4f, 1, 100.0f, 100.0f, 1000.0f},
        {"far in, inhibited: the home spacing only", 0.001f, 1, 10.0f, 0.0f, 10.0f},
        {"far in, not inhibited", 0.001f, 0, 0.01f, 0.01f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyHomeGridParams(10.0f, 10, c.inhibit, 1, 0, 0);
        SetPixelSize(c.pixel);
        Draw();
        ASSERT_EQ(panel.spacings.size(), 1u);
        EXPECT_NEAR(panel.spacings[0], c.reported, c.reported * 1e-4f);
        const std::vector<Sweep> sweeps = Sweeps(gw);
        // minor (when drawn), major, origin
        ASSERT_EQ(sweeps.size(), c.minorStep > 0.0f ? 3u : 2u);
        if (c.minorStep > 0.0f) {
            EXPECT_NEAR(Step(sweeps[0]), c.minorStep, c.minorStep * 1e-3f);
        }
        EXPECT_NEAR(Step(sweeps[sweeps.size() - 2]), c.majorStep, c.majorStep * 1e-3f);
        // The extent covers the view, snapped outward to whole cells.
        const float halfWidth = c.pixel * kGridW / 2.0f;
        EXPECT_LE(vp.gridExtent[0], -halfWidth);
        EXPECT_GE(vp.gridExtent[1], halfWidth);
        EXPECT_LT(vp.gridExtent[1], halfWidth + 2.0f * c.majorStep);
        EXPECT_NEAR(std::remainder(vp.gridExtent[0], c.majorStep), 0.0f, c.majorStep * 1e-3f);
    }
}

TEST_F(HomeGridTest, ARunawaySpacingDrawsAndReportsNothing)
{
    ApplyHomeGridParams(10.0f, 10, 0, 1, 0, 0);
    for (float pixel : {1e-10f, 1e7f}) {
        SCOPED_TRACE(pixel);
        SetPixelSize(pixel);
        Draw();
        EXPECT_EQ(gw.Count("polyline"), 0);
        EXPECT_TRUE(panel.spacings.empty());
    }
}

TEST_F(HomeGridTest, ShadesFollowTheIntensityTheWhiteOriginAndTheGridColour)
{
    // At 0.5 units a pixel the major lines (100) are 200 pixels apart: fade
    // 1 - (200 - 50) / (500 - 50) = 2/3; at 0.25 they are 400 apart: 2/9.
    struct Case {
        const char* name;
        float pixel;
        int whiteOrigin, useGridColor;
        Point3 minor, major, origin;
    };
    const float i = kHomeGridDefaultIntensity;
    const float full = 0.75f + 0.25f * (2.0f / 3.0f);
    const float half = 0.75f + 0.25f * (2.0f / 9.0f);
    const Point3 color(0.2f, 0.4f, 0.6f);
    const Point3 base(0.6f, 0.7f, 0.8f);
    const Case cases[] = {
        {"greys", 0.5f, 0, 0, Point3(full * i, full * i, full * i), Point3(0.75f * i, 0.75f * i, 0.75f * i),
         Point3(0, 0, 0)},
        {"greys, faded", 0.25f, 0, 0, Point3(half * i, half * i, half * i), Point3(0.75f * i, 0.75f * i, 0.75f * i),
         Point3(0, 0, 0)},
        {"white origin", 0.5f, 1, 0, Point3(1 - full * i, 1 - full * i, 1 - full * i),
         Point3(1 - 0.75f * i, 1 - 0.75f * i, 1 - 0.75f * i), Point3(0.8f, 0.8f, 0.8f)},
        {"grid colour", 0.5f, 0, 1, full * base, 0.75f * base, color},
        {"grid colour, white origin", 0.5f, 1, 1, full * base, 0.75f * base, color},
    };
    Point3 grid = color;
    SetUIColor(kUIColorGrid, grid);
    ApplyHomeGridParams(10.0f, 10, 0, 1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridSetWhiteOrigin(c.whiteOrigin);
        GridSetUseGridColor(c.useGridColor);
        SetPixelSize(c.pixel);
        Draw();
        const std::vector<Sweep> sweeps = Sweeps(gw);
        ASSERT_EQ(sweeps.size(), 3u);
        ExpectColor(sweeps[0].color, c.minor);
        ExpectColor(sweeps[1].color, c.major);
        ExpectColor(sweeps[2].color, c.origin);
        // The two origin lines, across the whole extent.
        ASSERT_EQ(sweeps[2].lines.size(), 2u);
        EXPECT_EQ(sweeps[2].lines[0], (std::vector<float>{0.0f, vp.gridExtent[2], 0.0f, vp.gridExtent[3]}));
        EXPECT_EQ(sweeps[2].lines[1], (std::vector<float>{vp.gridExtent[0], 0.0f, vp.gridExtent[1], 0.0f}));
    }
}

TEST_F(HomeGridTest, WithAGridNodeActiveOnlyTheOriginLinesShowInTheMajorGrey)
{
    modes.homeActive = FALSE;
    Draw();
    std::vector<Sweep> sweeps = Sweeps(gw);
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0].lines.size(), 2u);
    const float major = 0.75f * kHomeGridDefaultIntensity;
    ExpectColor(sweeps[0].color, Point3(major, major, major));
    EXPECT_TRUE(panel.spacings.empty());

    // Only a floating grid: the lines are drawn, the origin still in grey.
    modes.floatingOnly = TRUE;
    Draw();
    sweeps = Sweeps(gw);
    ASSERT_EQ(sweeps.size(), 3u);
    ExpectColor(sweeps[2].color, Point3(major, major, major));
}

TEST_F(HomeGridTest, DepthBufferedLinesAreCutIntoSixPieces)
{
    gw.rndMode = kGWModeShaded | 0x20;
    Draw();
    for (const Sweep& s : Sweeps(gw))
        EXPECT_EQ(s.points, 7);
    gw.rndMode = kGWModeWireframe;
    Draw();
    for (const Sweep& s : Sweeps(gw))
        EXPECT_EQ(s.points, 2);
}

TEST_F(HomeGridTest, TheGridPlaneIsTheViewPlaneOnlyInFixedOrthographicViews)
{
    Matrix3 view;
    view.RotateX(0.5f);
    view.SetTrans(Point3(10.0f, 20.0f, 30.0f));
    struct Case {
        const char* name;
        int perspective, type;
        bool viewPlane;
    };
    const Case cases[] = {
        {"front", 0, kViewFront, true},
        {"user", 0, kViewUser, false},
        {"camera", 0, kViewCamera, false},
        {"perspective", 1, kViewPerspective, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp.perspective = c.perspective;
        vp.viewType = c.type;
        vp.SetViewportTM(view);
        Matrix3 expected;
        if (c.viewPlane) {
            expected = vp.viewToWorld;
            expected.NoTrans();
        }
        EXPECT_TRUE(GetHomeGridPlaneTM(vp).Equals(expected, 1e-5f));
    }
}

TEST_F(HomeGridTest, RaysHitThePlaneOnlyWhenTheyCrossItSteeplyEnough)
{
    // A perspective eye 100 above the origin, pitched by `angle` from
    // looking straight down.
    vp.perspective = 1;
    vp.viewType = kViewPerspective;
    struct Case {
        const char* name;
        float eyeZ, pitch;
        BOOL hit;
    };
    const Case cases[] = {
        {"looking down", 100.0f, 0.0f, TRUE},
        {"looking at the horizon", 100.0f, 1.5707964f, FALSE},
        {"looking up from above", 100.0f, 3.1415927f, FALSE},
        {"looking up from below", -100.0f, 3.1415927f, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix3 viewToWorld;
        viewToWorld.RotateX(c.pitch);
        viewToWorld.SetTrans(Point3(5.0f, 7.0f, c.eyeZ));
        vp.SetViewportTM(Inverse(viewToWorld));
        Point3 out(-1.0f, -1.0f, -1.0f);
        EXPECT_EQ(HomeGridRayHit(vp, kGridW / 2.0f, kGridH / 2.0f, out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(out.x, 5.0f, 1e-3f);
            EXPECT_NEAR(out.y, 7.0f, 1e-3f);
            EXPECT_NEAR(out.z, 0.0f, 1e-3f);
        } else {
            EXPECT_EQ(out.x, -1.0f);
        }
    }
}

TEST_F(HomeGridTest, APerspectiveViewAtTheHorizonShowsTheFixedSquare)
{
    vp.perspective = 1;
    vp.viewType = kViewPerspective;
    Matrix3 viewToWorld;
    viewToWorld.RotateX(1.5707964f);
    viewToWorld.SetTrans(Point3(0.0f, 0.0f, 50.0f));
    vp.SetViewportTM(Inverse(viewToWorld));
    Draw();
    // p = 1000 / 400 pixels: S = 1000 (home grid 10, x10 twice); the square
    // +-500 around the eye snaps outward to whole cells plus one.
    ASSERT_EQ(panel.spacings.size(), 1u);
    EXPECT_FLOAT_EQ(panel.spacings[0], 100.0f);
    EXPECT_FLOAT_EQ(vp.gridExtent[0], -1000.0f);
    EXPECT_FLOAT_EQ(vp.gridExtent[1], 1000.0f);
    EXPECT_FLOAT_EQ(vp.gridExtent[2], -1000.0f);
    EXPECT_FLOAT_EQ(vp.gridExtent[3], 1000.0f);

    // Switching the grid display off also takes the fixed square, even
    // when the view looks down on the plane.
    GridMgrSetDisplaySwitch(0);
    viewToWorld.IdentityMatrix();
    viewToWorld.SetTrans(Point3(0.0f, 0.0f, 50.0f));
    vp.SetViewportTM(Inverse(viewToWorld));
    Draw();
    EXPECT_FLOAT_EQ(vp.gridExtent[1], 1000.0f);
    GridMgrSetDisplaySwitch(1);
    Draw();
    EXPECT_LT(vp.gridExtent[1], 1000.0f);
}

TEST_F(HomeGridTest, TheScreenAreaIsTheProjectedExtentOrTheWholeViewport)
{
    RECT r;
    vp.showGrid = 0;
    HomeGridViewportRect(0, vp, r);
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);

    vp.showGrid = 1;
    HomeGridViewportRect(0, vp, r); // a top view: the grid fills it
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == kGridW && r.bottom == kGridH);

    // A perspective view: the recording window takes world x, y as pixels.
    vp.perspective = 1;
    vp.viewType = kViewPerspective;
    const float extent[4] = {-20.0f, 30.0f, -5.0f, 40.0f};
    std::copy(extent, extent + 4, vp.gridExtent);
    HomeGridViewportRect(0, vp, r);
    EXPECT_TRUE(r.left == -20 && r.top == -5 && r.right == 30 && r.bottom == 40);
    gw.project = [](const Point3& p, IPoint3& out) {
        out = IPoint3(int(p.x), int(p.y), 0);
        return p.y > 35.0f ? kGWClipped : DWORD(0);
    };
    HomeGridViewportRect(0, vp, r);
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == kGridW && r.bottom == kGridH);
}

TEST_F(HomeGridTest, ApplyingParametersRedrawsTheViewportsOnlyWhenSomethingChanged)
{
    Viewport a;
    Viewport b;
    a.gw = &gw;
    b.gw = &gw;
    b.active = 1;
    panel.viewports = {&a, &b};
    const std::string ia = "invalidate " + std::to_string(a.serial) + " 0 level 6/6";
    const std::string ib = "invalidate " + std::to_string(b.serial) + " 0 level 6/6";
    const std::string ibFast = "invalidate " + std::to_string(b.serial) + " 0 level 7/7";

    ApplyHomeGridParams(10.0f, 10, 1, 1, 0, 0);
    EXPECT_TRUE(panel.log.empty());
    ApplyHomeGridParams(10.0f, 10, 1, 1, 0, 1);
    EXPECT_EQ(panel.log, (std::vector<std::string>{"start 0", ia, ib, "end 0"}));

    panel.log.clear();
    ApplyHomeGridParams(25.0f, 5, 0, 0, 1, 0);
    EXPECT_EQ(panel.log, (std::vector<std::string>{"start 0", ibFast, "end 0"}));
    EXPECT_EQ(b.displayLevel, kDisplayLevelWireframe);
    EXPECT_EQ(b.currentLevel, kDisplayLevelWireframe);
    EXPECT_EQ(GetHomeGridSpacing(), 25.0f);
    EXPECT_EQ(GetHomeGridMajorLines(), 5);
    EXPECT_EQ(GetHomeGridInhibit(), 0);

    // Values that would never settle the spacing are refused.
    panel.log.clear();
    const struct {
        float spacing;
        int lines;
    } refused[] = {{10.0f, 1}, {10.0f, 0}, {0.0f, 10}, {-5.0f, 10}, {NAN, 10}, {INFINITY, 10}};
    for (const auto& r : refused) {
        ApplyHomeGridParams(r.spacing, r.lines, 1, 1, 0, 1);
        EXPECT_EQ(GetHomeGridSpacing(), 25.0f);
        EXPECT_EQ(GetHomeGridMajorLines(), 5);
    }
    EXPECT_TRUE(panel.log.empty());
    a.gw = b.gw = nullptr;
}

// "gridPrefs" from scripts: a change keeps the inhibit setting, the same
// value still redraws, values that would never settle are errors.
TEST_F(HomeGridTest, ScriptsSetTheGridThroughGridPrefs)
{
    Viewport a;
    a.gw = &gw;
    panel.viewports = {&a};
    ApplyHomeGridParams(10.0f, 10, 0, 1, 0, 1);
    RegisterGridPrefs();
    std::string error;
    panel.log.clear();
    EXPECT_TRUE(quenta::RunScript("gridPrefs.majorLines = 4", "test", error)) << error;
    EXPECT_EQ(4, GetHomeGridMajorLines());
    EXPECT_EQ(0, GetHomeGridInhibit());
    EXPECT_FALSE(panel.log.empty());
    panel.log.clear();
    EXPECT_TRUE(quenta::RunScript("gridPrefs.spacing = 10", "test", error)) << error;
    EXPECT_FALSE(panel.log.empty()) << "the same spacing redraws";
    for (const char* refused : {"gridPrefs.spacing = 0", "gridPrefs.spacing = -2.5", "gridPrefs.majorLines = 1"}) {
        EXPECT_FALSE(quenta::RunScript(refused, "test", error)) << refused;
        EXPECT_NE(std::string::npos, error.find("refused")) << error;
    }
    FPInterfaceDesc& prefs = GetGridPrefsInterface();
    FPValue result;
    EXPECT_EQ(FPS_OK, prefs.DispatchFunction(kGridPrefsGetSpacing, 0, result, nullptr));
    EXPECT_EQ(10.0f, result.AsFloat());
    EXPECT_EQ(FPS_OK, prefs.DispatchFunction(kGridPrefsGetMajorLines, 0, result, nullptr));
    EXPECT_EQ(4, result.AsInt());
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, prefs.DispatchFunction(-1, 0, result, nullptr));
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, prefs.DispatchFunction(kGridPrefsSetSpacing, 0, result, nullptr));
    UnregisterGridPrefs();
    EXPECT_FALSE(quenta::RunScript("gridPrefs.majorLines = 5", "test", error));
    a.gw = nullptr;
}

TEST_F(HomeGridTest, UIColourFourMirrorsTheIntensity)
{
    GridSetIntensity(0.5f);
    EXPECT_EQ(GridGetIntensity(), 0.5f);
    ExpectColor(GetUIColor(kUIColorGridIntensity), Point3(0.5f, 0.5f, 0.5f));
    // The white origin's negative mirror cannot be stored (colours keep to
    // 0..1); switching it off again still gives back the intensity.
    GridSetWhiteOrigin(1);
    EXPECT_EQ(GridGetWhiteOrigin(), 1);
    GridSetWhiteOrigin(0);
    ExpectColor(GetUIColor(kUIColorGridIntensity), Point3(0.5f, 0.5f, 0.5f));
}

TEST(HomeGridRegistration, TheCallbackSitsOnceInThePreSceneTable)
{
    Scene scene;
    SetCurrentScene(&scene);
    RegisterHomeGridDisplay();
    RegisterHomeGridDisplay();
    EXPECT_EQ(scene.preSceneCallbacks.Count(), 1);
    EXPECT_EQ(scene.postSceneCallbacks.Count(), 0);
    SetCurrentScene(nullptr);
}

} // namespace

namespace {

// The software window itself: a top view shows grey grid lines darker than
// the viewport's background and the black origin lines through its centre.
TEST(HomeGridDrawsy, ATopViewShowsTheGridAndTheBlackOriginLines)
{
    constexpr int w = 128;
    constexpr int h = 96;
    constexpr float backgroundGrey = 0.69f;
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = w;
    setup.h = h;
    Viewport vp;
    vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
    ASSERT_NE(vp.gw, nullptr);
    vp.perspective = 0;
    vp.viewType = kViewTop;
    vp.width = w;
    vp.height = h;
    vp.projWords[0] = float(w);
    vp.projWords[1] = float(h);
    // The eye 500 units above the plane, between the clip planes.
    Matrix3 view;
    view.SetTrans(Point3(0.0f, 0.0f, -500.0f));
    vp.SetViewportTM(view);
    vp.UpdateViewportProjection();
    vp.gw->setColor(kGWColorBackground, backgroundGrey, backgroundGrey, backgroundGrey);
    vp.gw->clearScreen(nullptr, 0);

    DrawHomeGrid(0, vp, 0);

    int size = 0;
    ASSERT_TRUE(vp.gw->getBufferSize(kGWColorBuffer, &size));
    std::vector<DWORD> pixels(size / 4);
    ASSERT_TRUE(vp.gw->getBuffer(kGWColorBuffer, size, pixels.data()));
    const DWORD background = DWORD(backgroundGrey * 255.0f + 0.5f);
    int black = 0;
    int darker = 0;
    std::vector<int> blackInColumn(w, 0);
    std::vector<int> blackInRow(h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD p = pixels[y * w + x];
            const DWORD red = (p >> 16) & 0xFF;
            if (p == 0) {
                ++black;
                ++blackInColumn[x];
                ++blackInRow[y];
            } else if (red + 8 < background) {
                ++darker;
            }
        }
    // One column and one row near the centre are black from end to end.
    EXPECT_EQ(*std::max_element(blackInColumn.begin() + w / 2 - 1, blackInColumn.begin() + w / 2 + 1), h);
    EXPECT_EQ(*std::max_element(blackInRow.begin() + h / 2 - 1, blackInRow.begin() + h / 2 + 1), w);
    EXPECT_LT(black, 2 * (w + h));
    // Grid lines: more than the two origin lines' worth of darker grey.
    EXPECT_GT(darker, w + h);
}

} // namespace
