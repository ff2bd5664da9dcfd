// Axis tripods and the gizmo's axes: what a tripod draws in a real batch
// graphics window and that its screen rectangle holds every pixel of it,
// which parts the gizmo leaves out in a parallel view and in which order it
// draws near and far parts, and the hit-test form.
#include <scene/AxisTripod.h>

#include <services/neutral/NeutralModeServices.h>
#include <services/Viewport.h>
#include <services/testing/OrthoViewport.h>

#include <drawsy/UIColors.h>
#include <drawsy/testing/RecordingGW.h>

#include <orvane/interact/CommandMode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kW = 200;
constexpr int kH = 150;
constexpr float kLength = 25.0f;
// 25 units of tripod cover 0.005 x 25 of the view's smaller side.
constexpr float kTipPixels = 0.005f * kLength * kH;

constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;

void SetColor(int id, Point3 color)
{
    SetUIColor(id, color);
}

void RestoreColor(int id)
{
    Point3 color = GetDefaultUIColor(id);
    SetUIColor(id, color);
}

// A mode of a given class on top of the stack, and the gizmo options.
class FixedMode : public CommandMode {
  public:
    explicit FixedMode(int modeClass) : m_class(modeClass) {}
    int Class() override { return m_class; }
    int ID() override { return 0; }
    MouseCallBack* MouseProc(int*) override { return nullptr; }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    int m_class;
};

class GizmoOptions : public NeutralModeServices {
  public:
    CommandMode* top = nullptr;
    BOOL labels = FALSE;
    BOOL centre = TRUE;
    BOOL planes = TRUE;
    CommandMode* ModeStackGetTop() override { return top; }
    BOOL GetTransformGizmoLabels() override { return labels; }
    BOOL GetTransformGizmoCenter() override { return centre; }
    BOOL GetTransformGizmoPlanes() override { return planes; }
};

// An orthographic view of kW x kH pixels, one world unit per pixel,
// through the view transform `tm`.
class AxisTripodTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallModeServices(&options);
        SetColor(kUIColorActiveAxis, Point3(1.0f, 0.0f, 0.0f));
        SetColor(kUIColorInactiveAxis, Point3(0.0f, 1.0f, 0.0f));
    }
    void TearDown() override
    {
        for (int id : {int(kUIColorActiveAxis), int(kUIColorInactiveAxis)})
            RestoreColor(id);
        InstallModeServices(nullptr);
        vp.gw = nullptr;
        if (batch)
            batch->DeleteThis();
    }
    // A real batch window, cleared to black.
    void UseBatchWindow()
    {
        GWinSetup setup;
        setup.type = kGWDriverNull;
        setup.w = kW;
        setup.h = kH;
        batch = createGW(nullptr, setup);
        ASSERT_NE(nullptr, batch);
        vp.SetViewportGraphicsWindow(batch);
        batch->setColor(kGWColorBackground, 0.0f, 0.0f, 0.0f);
        batch->clearScreen(nullptr, 0);
    }
    DWORD Pixel(const std::vector<DWORD>& pixels, int x, int y) const { return pixels[y * kW + x] & 0xFFFFFF; }
    std::vector<DWORD> ReadPixels()
    {
        int size = 0;
        EXPECT_TRUE(batch->getBufferSize(kGWColorBuffer, &size));
        std::vector<DWORD> pixels(size / 4);
        batch->getBuffer(kGWColorBuffer, size, pixels.data());
        return pixels;
    }

    GizmoOptions options;
    Viewport vp;
    GraphicsWindow* batch = nullptr;
};

TEST_F(AxisTripodTest, PlainTripodDrawsItsAxesInTheirColoursInsideItsScreenRectangle)
{
    SetTopOrthoView(vp, kW, kH);
    UseBatchWindow();
    Matrix3 at;
    at.SetTrans(Point3(-19.5f, 9.5f, 0.0f)); // pixel centres
    // X active, Y and Z not; the gizmo's bits change nothing without 0x400.
    DrawAxisTripodLabeled(&vp, at, kTripodActiveX | kTripodHandleXY | kTripodHandleCentre, kLength);
    const std::vector<DWORD> pixels = ReadPixels();
    ASSERT_EQ(size_t(kW * kH), pixels.size());

    const int cx = kW / 2 - 20;
    const int cy = kH / 2 - 10;
    EXPECT_EQ(kRed, Pixel(pixels, cx + int(kTipPixels / 2), cy)) << "the X axis runs right, active";
    EXPECT_EQ(kGreen, Pixel(pixels, cx, cy - int(kTipPixels / 2))) << "the Y axis runs up, inactive";
    EXPECT_EQ(0u, Pixel(pixels, cx - int(kTipPixels / 2), cy)) << "nothing left of the origin";

    RECT rect;
    GetGizmoScreenRect(&vp, at, kLength, rect);
    EXPECT_LE(rect.left, cx - 8);
    EXPECT_GE(rect.right, cx + int(kTipPixels));
    int lit = 0;
    int litNearXTip = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!Pixel(pixels, x, y))
                continue;
            ++lit;
            EXPECT_TRUE(x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
                << "pixel " << x << "," << y << " outside " << rect.left << "," << rect.top << "-" << rect.right << ","
                << rect.bottom;
            // The letter "x" beyond the tip, past the arrowhead's reach.
            litNearXTip += x > cx + int(kTipPixels) + 1 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, int(2 * kTipPixels));
    EXPECT_GT(litNearXTip, 0) << "the X axis is labelled";
}

TEST_F(AxisTripodTest, ScreenRectangleHoldsSixPixelsAroundTheOriginAndATwoPixelMargin)
{
    SetTopOrthoView(vp, kW, kH);
    UseBatchWindow();
    // A tripod of length 0: every tip is the origin, whose letters hang
    // right of and below it (9 x 11 pixels).
    RECT rect;
    GetGizmoScreenRect(&vp, Matrix3(), 0.0f, rect);
    EXPECT_EQ(kW / 2 - 8, rect.left);
    EXPECT_EQ(kH / 2 - 8, rect.top);
    EXPECT_EQ(kW / 2 + 9 + 2, rect.right);
    EXPECT_EQ(kH / 2 + 11 + 2, rect.bottom);

    GetGizmoScreenRect(nullptr, Matrix3(), kLength, rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
}

// The gizmo through a recording window: which handles it draws, in which
// order, and with what.
class GizmoDrawTest : public AxisTripodTest {
  protected:
    void SetUp() override
    {
        AxisTripodTest::SetUp();
        vp.gw = &gw;
    }
    void TearDown() override
    {
        vp.gw = nullptr;
        AxisTripodTest::TearDown();
    }
    drawsytest::RecordingGW gw;
};

constexpr DWORD kAllHandles = kTripodGizmo | kTripodHandleX | kTripodHandleY | kTripodHandleZ | kTripodHandleCentre |
                              kTripodHandleXY | kTripodHandleYZ | kTripodHandleZX;
// A cone and its cap are six triangles each.
constexpr int kArrowTriangles = 12;

TEST_F(GizmoDrawTest, ParallelViewsLeaveOutTheArrowAtTheViewerOutsideRotateAndScale)
{
    struct Case {
        const char* what;
        int perspective;
        int modeClass; // 0: no mode
        int arrows;
        int planeLines; // two per plane handle drawn
    };
    const Case cases[] = {
        {"top view, no mode: Z points at the viewer, YZ and ZX are edge-on", 0, 0, 2, 2},
        {"top view, move", 0, MOVE_COMMAND, 2, 2},
        {"top view, rotate", 0, ROTATE_COMMAND, 3, 2},
        {"top view, scale", 0, SCALE_COMMAND, 3, 2},
        {"top view, squash", 0, SQUASH_COMMAND, 3, 2},
        {"top view, uniform scale keeps the move mode's rule", 0, USCALE_COMMAND, 2, 2},
        {"perspective top view draws everything", 1, MOVE_COMMAND, 3, 6},
    };
    for (const Case& c : cases) {
        SetTopOrthoView(vp, kW, kH);
        vp.perspective = c.perspective;
        FixedMode mode(c.modeClass);
        options.top = c.modeClass ? &mode : nullptr;
        gw.calls.clear();
        DrawAxisTripodLabeled(&vp, Matrix3(), kAllHandles, kLength);
        EXPECT_EQ(c.arrows * kArrowTriangles, gw.Count("triangle")) << c.what;
        // Each arrow's shaft and the plane handles' lines.
        EXPECT_EQ(c.arrows + c.planeLines, gw.Count("polyline")) << c.what;
        EXPECT_EQ(1, gw.Count("marker")) << c.what;
        EXPECT_EQ(0, gw.Count("text")) << c.what << ": labels are off";
    }
}

// The names of the calls that draw, in order, without the state calls.
std::string Drawing(const drawsytest::RecordingGW& gw)
{
    std::string out;
    std::string last;
    for (const auto& c : gw.calls) {
        if (c.name != "triangle" && c.name != "polyline" && c.name != "marker" && c.name != "text")
            continue;
        if (c.name != last)
            out += (out.empty() ? "" : " ") + c.name;
        last = c.name;
    }
    return out;
}

TEST_F(GizmoDrawTest, AnArrowPointingAwayDrawsItsShaftLastSoTheNearPartsCoverIt)
{
    // A front view: the view looks along +Y, so the Y arrow points away
    // from the viewer and the X and Z arrows lie across the view.
    Matrix3 front;
    front.RotateX(-1.5707964f);
    SetTopOrthoView(vp, kW, kH, front);
    AxisItem items[kAxisItemCount];
    SortAxisItems(front, items);
    EXPECT_EQ(kAxisItemY, items[0].id) << "the farthest part comes first";
    EXPECT_EQ(1, items[0].behindCentre);

    options.planes = FALSE;
    options.centre = FALSE;
    DrawAxisTripodLabeled(&vp, Matrix3(), kTripodGizmo | kTripodHandleY, kLength);
    EXPECT_EQ("", Drawing(gw)) << "the Y arrow points straight away in move mode";
    // Y is drawn in a parallel view only in rotate and scale modes.
    FixedMode rotate(ROTATE_COMMAND);
    options.top = &rotate;
    gw.calls.clear();
    DrawAxisTripodLabeled(&vp, Matrix3(), kTripodGizmo | kTripodHandleY, kLength);
    EXPECT_EQ("triangle polyline", Drawing(gw)) << "cone, cap, then the shaft";

    gw.calls.clear();
    DrawAxisTripodLabeled(&vp, Matrix3(), kTripodGizmo | kTripodHandleX, kLength);
    EXPECT_EQ("polyline triangle", Drawing(gw)) << "an arrow across the view: shaft, cap, then the cone";
}

TEST_F(GizmoDrawTest, HitTestingTakesThePartsInOrderAndMarksTheCentreTwice)
{
    SetTopOrthoView(vp, kW, kH);
    vp.perspective = 1;
    options.labels = TRUE;
    gw.rndLimits = kGWPickMode | kGWZBuffer;
    DrawAxisTripodLabeled(&vp, Matrix3(), kAllHandles, kLength);
    // X, Y, Z (each a letter, a shaft and the fans), the centre, three planes.
    EXPECT_EQ("text polyline triangle text polyline triangle text polyline triangle marker polyline", Drawing(gw));
    std::vector<float> markers;
    for (const auto& c : gw.calls)
        if (c.name == "marker")
            markers.push_back(c.values[3]);
    EXPECT_EQ((std::vector<float>{float(kGWMarkerX), float(kGWMarkerBigBox)}), markers);
    EXPECT_EQ(DWORD(kGWPickMode | kGWZBuffer), gw.rndLimits) << "the window's limits come back";
    const auto* first = &*std::find_if(gw.calls.begin(), gw.calls.end(),
                                       [](const drawsytest::RecordingGW::Call& c) { return c.name == "setRndLimits"; });
    EXPECT_EQ(DWORD(kGWPickMode), DWORD(first->values[0])) << "no depth buffer while drawing";
}

TEST_F(GizmoDrawTest, PlaneHandlesTakeTheOtherAxisColourOrTheActiveOneWhenBothAxesAre)
{
    SetColor(kUIColorXTransformGizmo, Point3(1.0f, 0.0f, 0.0f));
    SetColor(kUIColorYTransformGizmo, Point3(0.0f, 1.0f, 0.0f));
    SetColor(kUIColorActiveTransformGizmo, Point3(1.0f, 1.0f, 0.0f));
    struct Case {
        DWORD active;
        Point3 alongX;
        Point3 alongY;
    };
    const Case cases[] = {
        {0, Point3(0.0f, 1.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f)},
        {kTripodActiveX, Point3(0.0f, 1.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f)},
        {kTripodActiveX | kTripodActiveY, Point3(1.0f, 1.0f, 0.0f), Point3(1.0f, 1.0f, 0.0f)},
    };
    SetTopOrthoView(vp, kW, kH);
    for (const Case& c : cases) {
        gw.calls.clear();
        DrawAxisTripodLabeled(&vp, Matrix3(), kTripodGizmo | kTripodHandleXY | c.active, kLength);
        // Two lines from the corner (L, L, 0): to (0.8 L, L, 0), then to (L, 0.8 L, 0).
        std::vector<std::pair<Point3, std::vector<float>>> lines;
        Point3 color;
        for (const auto& call : gw.calls) {
            if (call.name == "setColor" && call.values[0] == kGWColorLine)
                color = Point3(call.values[1], call.values[2], call.values[3]);
            if (call.name == "polyline")
                lines.push_back({color, call.values});
        }
        ASSERT_EQ(2u, lines.size()) << c.active;
        EXPECT_EQ(c.alongX, lines[0].first) << c.active;
        EXPECT_EQ(c.alongY, lines[1].first) << c.active;
        // The points are in tripod space: the first line changes x only,
        // the second y only.
        const std::vector<float>& a = lines[0].second;
        const std::vector<float>& b = lines[1].second;
        EXPECT_NEAR(a[5] / a[2], 0.8f, 1e-4f);
        EXPECT_FLOAT_EQ(a[3], a[6]);
        EXPECT_NEAR(b[6] / b[3], 0.8f, 1e-4f);
        EXPECT_FLOAT_EQ(b[2], b[5]);
    }
    for (int id : {int(kUIColorXTransformGizmo), int(kUIColorYTransformGizmo), int(kUIColorActiveTransformGizmo)})
        RestoreColor(id);
}

} // namespace
