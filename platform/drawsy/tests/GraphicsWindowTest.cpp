/*
 * Runs real graphics windows through projection, drawing, picking, buffer copies, stored state and
 * creation, and compares the results with values worked out here. Most tests make a parentless
 * batch window, set a camera, draw, and read the colour buffer back as top-down words. PixelCamera
 * and Px let those tests give positions directly in pixels. Picking goes through the same drawing
 * calls, but with pick mode and a hit region set beforehand, and answers with a hit code and
 * distance instead of pixels. Support overrides, the creation failure switch and the assertion
 * hook belong to the whole process, so each test that changes one restores it.
 */
#include "DrawsyTestSupport.h"

#include <baskel/Assert.h>

#include <gtest/gtest.h>

#include <thread>

using namespace drawsytest;

namespace {

constexpr int kW = 128;
constexpr int kH = 96;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kBlue = 0x0000FF;

// Shared by the hook function and WindowReports, which zeroes it on construction. Create a
// WindowReports just before the calls whose reports are to be counted.
int s_windowReports = 0;
void CountWindowReport(int, const char*)
{
    ++s_windowReports;
}

class WindowReports {
  public:
    WindowReports() : m_previous(SetAssertHook(CountWindowReport)) { s_windowReports = 0; }
    ~WindowReports() { SetAssertHook(m_previous); }
    int Count() const { return s_windowReports; }

  private:
    AssertHook m_previous;
};

// The viewport's view-to-screen mapping, written as the viewport does it.
void MapViewToScreen(const Point3& v, bool perspective, float fovOrZoom, float& sx, float& sy)
{
    const float w = static_cast<float>(kW);
    const float h = static_cast<float>(kH);
    if (perspective) {
        // Visible points have negative z, so the minus sign makes q positive. For (3, -2, -10) and
        // fov 1, q is 64 / 5.463 = 11.72, which puts the point at x 99.1 and y 71.4, thus pixel
        // (99, 71). A z of 0 takes q as 0 to avoid the division.
        const float q = v.z == 0.0f ? 0.0f : -(w / 2.0f) / (v.z * std::tan(fovOrZoom / 2.0f));
        sx = w / 2.0f + v.x * q;
        sy = h / 2.0f - v.y * q;
    } else {
        // Zoom 0.5 shows 200 units across and, at 128 x 96, 150 units down. The point (37, -21)
        // then lands at x 0.685 x 128 = 87.7 and y 0.64 x 96 = 61.4.
        const float s = 400.0f * fovOrZoom;
        sx = (v.x / s + 0.5f) * w;
        sy = (0.5f - v.y / (s * h / w)) * h;
    }
}

TEST(GraphicsWindowProjection, ProjectedPointsAreTheViewportsScreenPointsWithClipFlags)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    ASSERT_TRUE(gw);
    const float fov = 1.0f;
    const float zoom = 0.5f;
    // The clipped rows each leave the view by one side or depth plane. In the orthographic view
    // the half width is 100 and the half height 75, so (-99, 74) is just inside and x 101 just
    // outside.
    struct Case {
        bool perspective;
        Point3 p;
        DWORD clip;
    } cases[] = {
        {true, Point3(0.0f, 0.0f, -10.0f), 0},
        {true, Point3(3.0f, -2.0f, -10.0f), 0},
        {true, Point3(-4.5f, 2.7f, -20.0f), 0},
        {true, Point3(50.0f, 0.0f, -10.0f), kGWClipped},  // beside the window
        {true, Point3(0.0f, 0.0f, -0.5f), kGWClipped},    // before the near plane
        {true, Point3(0.0f, 0.0f, -2000.0f), kGWClipped}, // beyond the far plane
        {false, Point3(0.0f, 0.0f, 0.0f), 0},
        {false, Point3(37.0f, -21.0f, 5.0f), 0},
        {false, Point3(-99.0f, 74.0f, -300.0f), 0},
        {false, Point3(101.0f, 0.0f, 0.0f), kGWClipped},
        {false, Point3(0.0f, 0.0f, 1500.0f), kGWClipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.perspective ? "persp " : "ortho ") << c.p.x << "," << c.p.y << ","
                                        << c.p.z);
        UseCamera(*gw, c.perspective ? PerspectiveCamera(fov, kW, kH) : OrthoCamera(zoom, kW, kH));
        IPoint3 out;
        Point3 p = c.p;
        EXPECT_EQ(c.clip, gw->hTransPoint(&p, &out));
        float sx = 0.0f;
        float sy = 0.0f;
        MapViewToScreen(c.p, c.perspective, c.perspective ? fov : zoom, sx, sy);
        // Coordinates are compared for clipped points too: they are reported as projected, not
        // limited to the window. The point at x 50 and z -10, for instance, must come out near x
        // 649.
        EXPECT_EQ(static_cast<int>(std::floor(sx)), out.x);
        EXPECT_EQ(static_cast<int>(std::floor(sy)), out.y);
    }
}

TEST(GraphicsWindowProjection, PointsAtOrBehindTheEyeAreUnprojectableAndTheTransformApplies)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    UseCamera(*gw, PerspectiveCamera(1.0f, kW, kH));
    IPoint3 out;
    Point3 behind(1.0f, 1.0f, 5.0f);
    // Nothing in front of the eye corresponds to this point, so besides the clip flag both
    // coordinates must hold the unprojectable mark instead of a mirrored position.
    EXPECT_EQ(kGWClipped, gw->hTransPoint(&behind, &out));
    EXPECT_EQ(kGWUnprojectable, out.x);
    EXPECT_EQ(kGWUnprojectable, out.y);

    // hTransPoint takes the current transform, wTransPoint world points.
    Matrix3 moved;
    // The transform moves the origin 10 units in front of the eye, so hTransPoint finds the window
    // centre (64, 48). wTransPoint ignores the transform and sees the origin at the eye itself,
    // which is clipped.
    moved.SetTrans(Point3(0.0f, 0.0f, -10.0f));
    gw->setTransform(moved);
    Point3 origin(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(0u, gw->hTransPoint(&origin, &out));
    EXPECT_EQ(kW / 2, out.x);
    EXPECT_EQ(kH / 2, out.y);
    EXPECT_EQ(kGWClipped, gw->wTransPoint(&origin, &out));
}

TEST(GraphicsWindowDrawing, ALineWithOneEndBehindTheEyeIsCutAtTheNearPlane)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    UseCamera(*gw, PerspectiveCamera(1.0f, kW, kH));
    gw->setColor(kGWColorLine, 1.0f, 1.0f, 1.0f);
    // From the right half in front of the eye to a point behind it on the
    // right: only the right half may show anything.
    Point3 line[2] = {Point3(2.0f, 0.0f, -10.0f), Point3(2.0f, 0.0f, 10.0f)};
    // The front end projects to x 87, and the cut at z -1 lies near x 298, so about 40 pixels up
    // to the right border remain. Dividing by the positive z of the uncut end would mirror it into
    // the left half.
    gw->polyline(2, line, nullptr, 0, nullptr);
    const std::vector<DWORD> pixels = ReadPixels(*gw);
    int left = 0;
    int right = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (pixels[y * kW + x] == kWhite)
                ++(x < kW / 2 ? left : right);
    EXPECT_EQ(0, left);
    EXPECT_GT(right, 10);
}

// An orthographic camera that maps world units to pixels: x right, y up
// from the window's bottom-left corner (zoom gives 400 x zoom = kW).
void PixelCamera(GraphicsWindow& gw)
{
    // The zoom is 128 / 400 = 0.32, which makes one world unit one pixel. The shift by (-64, -48)
    // then moves the origin from the window centre to the corner. This replaces the current
    // transform, so set lights that need their own transform beforehand.
    UseCamera(gw, OrthoCamera(static_cast<float>(kW) / 400.0f, kW, kH));
    Matrix3 toCorner;
    toCorner.SetTrans(Point3(-kW / 2.0f, -kH / 2.0f, 0.0f));
    gw.setTransform(toCorner);
}

// A point given in pixels (x right, y down) in PixelCamera's space.
Point3 Px(float x, float y, float z = 0.0f)
{
    // Flips y, as world y grows upwards: Px(10, 10) has world y 86, which the camera shows 10
    // pixels below the top.
    return Point3(x, static_cast<float>(kH) - y, z);
}

TEST(GraphicsWindowDrawing, TwoTrianglesFormingARectangleCoverExactlyItsArea)
{
    // The fractional row tests the centre rule: columns 5 to 60 and rows 7 to 32 have their
    // centres inside, giving 56 x 26 = 1456 pixels. In the last row the diagonal runs through the
    // centre of the single pixel, which must still be drawn exactly once.
    struct Case {
        float left, top, right, bottom;
    } cases[] = {{10, 10, 40, 30}, {0, 0, 128, 96}, {5.5f, 7.25f, 60.75f, 33.5f}, {20, 20, 21, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        GWPtr gw = MakeBatchWindow(kW, kH);
        PixelCamera(*gw);
        // Both triangles counter-clockwise on the screen, sharing a diagonal.
        Point3 first[3] = {Px(c.left, c.top), Px(c.left, c.bottom), Px(c.right, c.bottom)};
        Point3 second[3] = {Px(c.left, c.top), Px(c.right, c.bottom), Px(c.right, c.top)};
        gw->setColor(kGWColorLine, 1.0f, 0.0f, 0.0f);
        gw->triangle(first, nullptr);
        // Each triangle is counted alone, with a clear in between. Drawn together in the same red,
        // a pixel painted twice would look no different from one painted once.
        const int firstCount = CountPixels(ReadPixels(*gw), kRed);
        gw->clearScreen(nullptr, 0);
        gw->triangle(second, nullptr);
        const int secondCount = CountPixels(ReadPixels(*gw), kRed);
        gw->triangle(first, nullptr);
        const std::vector<DWORD> both = ReadPixels(*gw);

        // The pixels whose centres lie inside the rectangle, left and top
        // edges included.
        int expected = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float cx = x + 0.5f;
                const float cy = y + 0.5f;
                const bool inside = cx >= c.left && cx < c.right && cy >= c.top && cy < c.bottom;
                expected += inside ? 1 : 0;
                // Checks the joint picture pixel by pixel, so that a gap and a stray pixel cannot
                // cancel out as they could in a count.
                EXPECT_EQ(inside ? kRed : 0u, both[y * kW + x]) << x << "," << y;
            }
        EXPECT_EQ(expected, firstCount + secondCount) << "a pixel of the diagonal is drawn twice or never";
    }
}

TEST(GraphicsWindowDrawing, OverlappingTrianglesGiveOnePictureInEitherOrder)
{
    auto draw = [](bool redFirst) {
        GWPtr gw = MakeBatchWindow(kW, kH);
        PixelCamera(*gw);
        // Depth testing is what makes the order irrelevant; without it the triangle drawn last
        // would cover the other.
        gw->setRndLimits(kGWZBuffer);
        // Two triangles that pierce each other.
        Point3 red[3] = {Px(10, 10, -50), Px(10, 80, 50), Px(110, 45, -50)};
        Point3 blue[3] = {Px(20, 5, 50), Px(30, 90, -50), Px(100, 50, 50)};
        Point3 redColors[3] = {Point3(1, 0, 0), Point3(1, 0, 0), Point3(1, 0, 0)};
        Point3 blueColors[3] = {Point3(0, 0, 1), Point3(0, 0, 1), Point3(0, 0, 1)};
        if (redFirst) {
            gw->triangle(red, redColors);
            gw->triangle(blue, blueColors);
        } else {
            gw->triangle(blue, blueColors);
            gw->triangle(red, redColors);
        }
        return ReadPixels(*gw);
    };
    const std::vector<DWORD> a = draw(true);
    const std::vector<DWORD> b = draw(false);
    // Both colours must really show; two equal pictures with one triangle wholly hidden would
    // prove little about piercing.
    EXPECT_GT(CountPixels(a, kRed), 100);
    EXPECT_GT(CountPixels(a, kBlue), 100);
    EXPECT_TRUE(a == b);
}

TEST(GraphicsWindowDrawing, BackFacesAreCulledOnlyWhenAskedAndNotWhenTwoSided)
{
    // All rows draw the same clockwise triangle, which is a back face here. Either the two-sided
    // limit or a double-sided material is enough to keep it when culling is on.
    struct Case {
        DWORD limits;
        int dblSided;
        bool drawn;
    } cases[] = {
        {0, 0, true},
        {kGWBackface, 0, false},
        {kGWBackface | kGWTwoSided, 0, true},
        {kGWBackface, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits);
        GWPtr gw = MakeBatchWindow(kW, kH);
        PixelCamera(*gw);
        gw->setRndLimits(c.limits);
        Material m;
        m.dblSided = c.dblSided;
        gw->setMaterial(m);
        gw->setColor(kGWColorLine, 1.0f, 1.0f, 1.0f);
        Point3 clockwise[3] = {Px(10, 10), Px(50, 10), Px(10, 50)};
        gw->triangle(clockwise, nullptr);
        EXPECT_EQ(c.drawn, CountPixels(ReadPixels(*gw), kWhite) > 0);
    }
}

// The colour of the pixel at (64, 48) after a lit triangle facing the
// viewer covers it.
DWORD LitCentre(GraphicsWindow& gw)
{
    // Lights must be set before this call, since the camera replaces the transform that places
    // them.
    PixelCamera(gw);
    gw.setRndLimits(kGWLit | kGWFaceted);
    Point3 tri[3] = {Px(0, 0), Px(0, 96), Px(128, 96)};
    gw.triangle(tri, nullptr);
    // Reads row 48, column 30. The slanted edge crosses that row at x 64, so the pixel lies well
    // inside the triangle.
    return ReadPixels(gw)[48 * kW + 30];
}

TEST(GraphicsWindowDrawing, LightsArePlacedByTheTransformCurrentWhenSet)
{
    // Ambient adds 0.2 blue, about 51 or 0x33, in every row, even with the light off. Full light
    // gives red 0xFF and green 0x80; at 60 degrees the cosine 0.5 halves them to 0x80 and 0x40. No
    // row has both a turn and a place, so each is tested by itself.
    struct Case {
        const char* what;
        int type;
        float rotateX;   // the light's transform: a turn about X
        Point3 position; // and its place
        bool on;
        DWORD expected; // material Kd (1, 0.5, 0), ambient 0.2 x Ka (0, 0, 1)
    } cases[] = {
        {"directional along -Z onto the face", kGWLightDirectional, 0.0f, Point3(0, 0, 0), true, 0xFF8033},
        {"directional turned away", kGWLightDirectional, 3.14159265f, Point3(0, 0, 0), true, 0x000033},
        {"directional at 60 degrees", kGWLightDirectional, 1.04719755f, Point3(0, 0, 0), true, 0x804033},
        {"omni in front", kGWLightOmni, 0.0f, Point3(0, 0, 500), true, 0xFF8033},
        {"omni behind", kGWLightOmni, 0.0f, Point3(0, 0, -500), true, 0x000033},
        {"switched off", kGWLightDirectional, 0.0f, Point3(0, 0, 0), false, 0x000033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GWPtr gw = MakeBatchWindow(kW, kH);
        Material m;
        m.Kd = Point3(1.0f, 0.5f, 0.0f);
        m.Ka = Point3(0.0f, 0.0f, 1.0f);
        gw->setMaterial(m);
        Light ambient;
        ambient.color = Point3(0.2f, 0.2f, 0.2f);
        gw->setLight(kGWAmbientLight, &ambient);
        Matrix3 place;
        place.RotateX(c.rotateX);
        place.SetTrans(c.position);
        gw->setTransform(place);
        Light light;
        light.type = c.type;
        gw->setLight(0, &light);
        // A null light switches the slot off again, leaving ambient light alone.
        if (!c.on)
            gw->setLight(0, nullptr);
        // Moving the transform afterwards leaves the light where it is.
        Matrix3 elsewhere;
        elsewhere.RotateY(1.0f);
        gw->setTransform(elsewhere);
        const DWORD centre = LitCentre(*gw);
        for (int shift : {0, 8, 16}) {
            const int actual = static_cast<int>((centre >> shift) & 0xFF);
            const int expected = static_cast<int>((c.expected >> shift) & 0xFF);
            // One step of tolerance per channel covers rounding and the omni light: seen from 500
            // units away, the pixel read is about 34 units off its axis, which lowers full red by
            // roughly 0.6.
            EXPECT_NEAR(expected, actual, 1) << std::hex << centre;
        }
    }
}

TEST(GraphicsWindowDrawing, TheDrawingRectangleCutsPrimitivesAndTextLandsInTheDib)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    PixelCamera(*gw);
    // The arguments are origin and size, not two corners: the rectangle spans x 10 to 39 and y 20
    // to 59. The two triangles cover the whole window, so exactly 1200 white pixels must remain.
    gw->setDrawRect(10, 20, 30, 40);
    gw->setColor(kGWColorLine, 1.0f, 1.0f, 1.0f);
    Point3 tri[3] = {Px(0, 0), Px(0, 96), Px(128, 96)};
    gw->triangle(tri, nullptr);
    Point3 tri2[3] = {Px(0, 0), Px(128, 96), Px(128, 0)};
    gw->triangle(tri2, nullptr);
    EXPECT_EQ(30 * 40, CountPixels(ReadPixels(*gw), kWhite));

    // Opens the drawing rectangle to the full window again, so that it does not cut the text.
    gw->setDrawRect(0, 0, kW, kH);
    gw->clearScreen(nullptr, 0);
    gw->setColor(kGWColorText, 1.0f, 0.0f, 0.0f);
    Point3 at = Px(10, 10);
    gw->text(&at, "Top");
    const std::vector<DWORD> pixels = ReadPixels(*gw);
    int red = 0;
    int misplaced = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (pixels[y * kW + x] != 0) {
                ++red;
                // Red text on black, smoothed or not, keeps green and blue 0.
                const DWORD p = pixels[y * kW + x];
                // A pixel counts as misplaced when it has any green or blue, or lies outside x 10
                // to 60 and y 10 to 40. The box is generous because glyph sizes depend on the
                // font.
                misplaced += (p & 0xFFFF) != 0 || x < 10 || y < 10 || x > 60 || y > 40 ? 1 : 0;
            }
    EXPECT_GT(red, 10);
    EXPECT_EQ(0, misplaced);
}

TEST(GraphicsWindowDrawing, TheUpdateCopiesOnlyTheDamagedRectangleToTheWindow)
{
    HWND parent =
        CreateWindowExA(0, "STATIC", "parent", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    GWinSetup setup;
    setup.x = 0;
    setup.y = 0;
    setup.w = kW;
    setup.h = kH;
    GWPtr gw(createGW(parent, setup));
    ASSERT_TRUE(gw);
    gw->setColor(kGWColorBackground, 0.0f, 0.0f, 1.0f);
    gw->clearScreen(nullptr, 0);
    // Puts the whole blue picture into the window, so that any place the later update leaves alone
    // can be recognised by its blue.
    gw->endUpdate();
    gw->setColor(kGWColorBackground, 1.0f, 0.0f, 0.0f);
    gw->clearScreen(nullptr, 0);
    // Drops the damage gathered so far; otherwise the update could copy more than the rectangle
    // added next.
    gw->resetUpdateRect();
    RECT damage = {20, 10, 40, 30};
    gw->invalidateRect(&damage);
    gw->update();
    HDC dc = GetDC(gw->getHWnd());
    // (25, 15) is inside the damage and turns red. (50, 15) lies to its right and (25, 40) below
    // it, so both keep the blue although the buffer is red everywhere.
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 25, 15));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 50, 15));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 25, 40));
    ReleaseDC(gw->getHWnd(), dc);
    // The graphics window goes first: destroying the parent also destroys its child windows, and
    // gw would be left with a dead handle.
    gw.reset();
    DestroyWindow(parent);
}

TEST(GraphicsWindowPick, RecordsTheHitAndTheSmallestPixelDistance)
{
    IPoint2 fence[] = {IPoint2(30, 30), IPoint2(90, 30), IPoint2(90, 70), IPoint2(30, 70), IPoint2(-1, -1)};
    // The line covers pixel column 63, so from x 60 it is 3 away: a hit with epsilon 4, a miss
    // with 2. For the fence, distances start at (30, 30): the line gives 63 - 30 = 33, and the
    // marker at (63, 50) gives the root of 33² + 20², 38.6, reported as 39.
    struct Case {
        const char* what;
        int type;
        int crossing;
        int epsilon;
        IPoint2 points[2];
        // 0 a line at x 63.5 from y 20 to 80, 1 a triangle, 2 a marker at
        // (63.5, 50.5).  Distances of area regions are taken from their
        // centre (rectangle, circle) or first point (fence).
        int primitive;
        int hit;
        DWORD distance;
    } cases[] = {
        {"line 3 px right of a point", kHitRegionPoint, kHitCrossing, 4, {IPoint2(60, 50)}, 0, 1, 3},
        {"line 3 px away, epsilon 2", kHitRegionPoint, kHitCrossing, 2, {IPoint2(60, 50)}, 0, 0, 0},
        {"line through the point", kHitRegionPoint, kHitCrossing, 0, {IPoint2(63, 40)}, 0, 1, 0},
        {"triangle holding the point", kHitRegionPoint, kHitCrossing, 2, {IPoint2(60, 50)}, 1, 1, 0},
        {"triangle 5 px away", kHitRegionPoint, kHitCrossing, 6, {IPoint2(35, 50)}, 1, 1, 5},
        {"marker 2 px away", kHitRegionPoint, kHitCrossing, 3, {IPoint2(61, 50)}, 2, 1, 2},
        {"crossing rect cuts the line", kHitRegionRect, kHitCrossing, 0, {IPoint2(50, 10), IPoint2(70, 30)}, 0, 1, 3},
        {"window rect cuts the line", kHitRegionRect, kHitWindow, 0, {IPoint2(50, 10), IPoint2(70, 30)}, 0, 0, 0},
        {"window rect holds the line", kHitRegionRect, kHitWindow, 0, {IPoint2(50, 10), IPoint2(70, 90)}, 0, 1, 3},
        {"crossing circle", kHitRegionCircle, kHitCrossing, 0, {IPoint2(60, 50), IPoint2(65, 50)}, 0, 1, 3},
        {"circle too small", kHitRegionCircle, kHitCrossing, 0, {IPoint2(60, 50), IPoint2(62, 50)}, 0, 0, 0},
        {"crossing fence", kHitRegionFence, kHitCrossing, 0, {}, 0, 1, 33},
        {"window fence, line pokes out", kHitRegionFence, kHitWindow, 0, {}, 0, 0, 0},
        {"window fence holds the marker", kHitRegionFence, kHitWindow, 0, {}, 2, 1, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GWPtr gw = MakeBatchWindow(kW, kH);
        PixelCamera(*gw);
        const std::vector<DWORD> before = ReadPixels(*gw);
        HitRegion region;
        IPoint2 points[2] = {c.points[0], c.points[1]};
        // A fence region refers to the array passed in, which therefore stays alive until the
        // drawing below is done.
        MakeHitRegion(region, c.type, c.crossing, c.epsilon, c.type == kHitRegionFence ? fence : points);
        gw->setRndLimits(kGWPickMode);
        gw->setHitRegion(&region);
        // Clearing comes after the region is set and before drawing, so that the answer belongs to
        // this primitive alone.
        gw->clearHitCode();
        gw->setColor(kGWColorLine, 1.0f, 1.0f, 1.0f);
        Point3 line[2] = {Px(63.5f, 20), Px(63.5f, 80)};
        Point3 tri[3] = {Px(40, 20), Px(40, 80), Px(100, 50)};
        Point3 mark = Px(63.5f, 50.5f);
        if (c.primitive == 0)
            gw->polyline(2, line, nullptr, 0, nullptr);
        else if (c.primitive == 1)
            gw->triangle(tri, nullptr);
        else
            gw->marker(&mark, kGWMarkerPlus);
        EXPECT_EQ(c.hit, gw->checkHitCode());
        // The distance has a meaning only after a hit; the zeros in the rows without one are never
        // compared.
        if (c.hit) {
            EXPECT_EQ(c.distance, gw->getHitDistance());
        }
        EXPECT_TRUE(before == ReadPixels(*gw)) << "pick mode wrote pixels";
    }
}

TEST(GraphicsWindowPick, KeepsTheSmallestDistanceUntilCleared)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    PixelCamera(*gw);
    HitRegion region;
    IPoint2 at(60, 50);
    MakeHitRegion(region, kHitRegionPoint, kHitCrossing, 10, &at);
    gw->setRndLimits(kGWPickMode);
    gw->setHitRegion(&region);
    gw->clearHitCode();
    // From x 60 the lines are 8 and 2 pixels away, both within epsilon 10. Drawing them in the
    // order 8, 2, 8 shows that a nearer hit replaces the distance and a farther one afterwards
    // does not.
    Point3 distant[2] = {Px(68.5f, 0), Px(68.5f, 90)};
    Point3 nearer[2] = {Px(62.5f, 0), Px(62.5f, 90)};
    gw->polyline(2, distant, nullptr, 0, nullptr);
    gw->polyline(2, nearer, nullptr, 0, nullptr);
    gw->polyline(2, distant, nullptr, 0, nullptr);
    EXPECT_EQ(1, gw->checkHitCode());
    EXPECT_EQ(2u, gw->getHitDistance());
    gw->clearHitCode();
    EXPECT_EQ(0, gw->checkHitCode());
}

TEST(GraphicsWindowBuffers, ARoundTripRestoresOnlyTheGivenRectangle)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    PixelCamera(*gw);
    gw->setColor(kGWColorLine, 1.0f, 0.0f, 0.0f);
    Point3 tri[3] = {Px(0, 0), Px(0, 96), Px(128, 96)};
    gw->triangle(tri, nullptr);
    int size = 0;
    ASSERT_TRUE(gw->getBufferSize(kGWColorBuffer, &size));
    ASSERT_EQ(kW * kH * 4, size);
    std::vector<char> saved(size);
    ASSERT_TRUE(gw->getBuffer(kGWColorBuffer, size, saved.data()));
    const std::vector<DWORD> original = ReadPixels(*gw);

    gw->setColor(kGWColorBackground, 0.0f, 0.0f, 1.0f);
    gw->clearScreen(nullptr, 0);
    RECT part = {10, 20, 50, 60};
    // The saved block always has the size of the whole buffer, 128 x 96 x 4 = 49152 bytes, even
    // when only a part is restored; the rectangle selects the same pixels in block and window.
    ASSERT_TRUE(gw->setBuffer(kGWColorBuffer, size, saved.data(), &part, 0));
    const std::vector<DWORD> now = ReadPixels(*gw);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            POINT p = {x, y};
            // PtInRect leaves out the right and bottom edges, so 40 x 40 pixels return to the
            // saved picture and the rest keep the blue of the clear.
            const DWORD expected = PtInRect(&part, p) ? original[y * kW + x] : kBlue;
            ASSERT_EQ(expected, now[y * kW + x]) << x << "," << y;
        }

    // A block of the wrong size is refused and writes nothing.
    WindowReports reports;
    EXPECT_EQ(0, gw->setBuffer(kGWColorBuffer, size - 4, saved.data(), nullptr, 0));
    EXPECT_EQ(1, reports.Count());
    EXPECT_TRUE(now == ReadPixels(*gw));
    // The depth buffer goes the same way.
    ASSERT_TRUE(gw->getBufferSize(kGWDepthBuffer, &size));
    // The size was asked for again just above, as the depth buffer need not be as large as the
    // colour buffer.
    std::vector<char> depth(size);
    EXPECT_TRUE(gw->getBuffer(kGWDepthBuffer, size, depth.data()));
    EXPECT_TRUE(gw->setBuffer(kGWDepthBuffer, size, depth.data(), nullptr, 0));
}

TEST(GraphicsWindowBuffers, SizesBelowOneKeepAOnePixelBuffer)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    // Each side is raised to 1 by itself: {0, 10} becomes 1 x 10 with 40 bytes, and {-7, -7} one
    // pixel with 4 bytes. The last row shows that the window still grows normally afterwards.
    const int sizes[][2] = {{0, 10}, {10, -3}, {-7, -7}, {40, 30}};
    for (const auto& s : sizes) {
        gw->setPos(0, 0, s[0], s[1]);
        EXPECT_EQ(std::max(1, s[0]), gw->getWinSizeX());
        EXPECT_EQ(std::max(1, s[1]), gw->getWinSizeY());
        int size = 0;
        EXPECT_TRUE(gw->getBufferSize(kGWColorBuffer, &size));
        EXPECT_EQ(gw->getWinSizeX() * gw->getWinSizeY() * 4, size);
        gw->clearScreen(nullptr, 0);
    }
}

TEST(GraphicsWindowState, IsStoredAndReturnedBitForBit)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    const DWORD words[] = {0, 0x2A, 0x2001 | kGWPickMode, 0xFFFFFFFFu, 0x80000001u};
    for (DWORD w : words) {
        gw->setRndLimits(w);
        // Each value is altered by a different mask, so two settings sharing storage would be
        // noticed. For 0x2A the limits hold 0x2A, the mode 0x2F and the flags 0x3A.
        gw->setRndMode(w ^ 0x5);
        gw->setWindowFlags(w ^ 0x10);
        gw->setTransparencyPass(w ^ 0x60000);
        gw->setStateValue(0, w);
        gw->setStateValue(1, ~w);
        EXPECT_EQ(w, gw->getRndLimits());
        EXPECT_EQ(w ^ 0x5, gw->getRndMode());
        EXPECT_EQ(w ^ 0x10, gw->getWindowFlags());
        EXPECT_EQ(w ^ 0x60000, gw->getTransparencyPass());
        EXPECT_EQ(w, gw->getStateValue(0));
        EXPECT_EQ(~w, gw->getStateValue(1));
    }
    RECT label = {0, 0, 80, 20};
    RECT out = {};
    gw->setLabelArea(&label);
    EXPECT_EQ(1, gw->getLabelArea(&out));
    EXPECT_TRUE(EqualRect(&label, &out));
    gw->setLabelArea(nullptr);
    EXPECT_EQ(0, gw->getLabelArea(&out));
    float f = 0.0f, cx = 0.0f, cy = 0.0f;
    gw->setMagnifier(1, 2.0f, 0.25f, 0.75f);
    EXPECT_EQ(1, gw->getMagnifier(&f, &cx, &cy));
    EXPECT_EQ(2.0f, f);
    EXPECT_EQ(0.75f, cy);

    WindowReports reports;
    // The states checked above are 0 and 1; index 2 is past the end and must be reported.
    gw->setStateValue(2, 7);
    EXPECT_EQ(1, reports.Count());
}

TEST(GraphicsWindowState, ACallFromAnotherThreadIsReportedAndDoesNothing)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    gw->setRndLimits(0x21);
    WindowReports reports;
    std::thread other([&gw] {
        gw->setRndLimits(0x2);
        gw->clearScreen(nullptr, 0);
    });
    // Joining before the count is read keeps two threads from using the plain counter at once. The
    // two calls make two reports, and the limits set by the owning thread remain.
    other.join();
    EXPECT_EQ(2, reports.Count());
    EXPECT_EQ(0x21u, gw->getRndLimits());
}

TEST(GraphicsWindowSupport, AnswersTheBuiltInCapabilitiesUnlessOverridden)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    const struct {
        int capability;
        int answer;
    } builtIn[] = {{0, 1}, {1, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}, {8, 0}, {9, 0}, {10, 1}, {15, 1}};
    for (const auto& c : builtIn) {
        SCOPED_TRACE(c.capability);
        EXPECT_EQ(c.answer, gw->querySupport(c.capability));
        // Overriding with the opposite answer proves that the override wins over the built-in one.
        // The -1 afterwards removes it; left in place, it would change the answers in later tests.
        SetGWSupportOverride(c.capability, !c.answer);
        EXPECT_EQ(!c.answer, gw->querySupport(c.capability));
        SetGWSupportOverride(c.capability, -1);
        EXPECT_EQ(c.answer, gw->querySupport(c.capability));
    }
}

// Textures take the power of two nearest the bitmap's side, not the next
// one up: a 300 x 100 bitmap becomes 256 x 128.
TEST(GraphicsWindowSupport, TheClosestPowerOfTwoIsTheNearestOneTheLargerOnATie)
{
    GWPtr gw = MakeBatchWindow(kW, kH);
    // 300 is 44 from 256 but 212 from 512, so it goes down. 384 is 128 from both and takes the
    // larger. The largest int stops at 1 << 30, because the next power does not fit an int.
    const struct {
        int size;
        int power;
    } cases[] = {
        {-5, 1}, {0, 1}, {1, 1}, {3, 4}, {100, 128}, {256, 256}, {300, 256}, {384, 512}, {0x7FFFFFFF, 1 << 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(c.power, gw->getClosestPowerOf2(c.size));
    }
}

// Owns a hidden top-level window. Declare it before any graphics window made in it, so that the
// child is destroyed first.
class ParentWindow {
  public:
    ParentWindow()
        : m_hwnd(CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                 nullptr))
    {
    }
    ~ParentWindow() { DestroyWindow(m_hwnd); }
    HWND Handle() const { return m_hwnd; }

  private:
    HWND m_hwnd;
};

TEST(GraphicsWindowCreation, EveryKnownTypeGivesAChildWindowAndAnUnknownTypeNull)
{
    ParentWindow parent;
    ASSERT_TRUE(parent.Handle());
    for (int type = 0; type < kGWDriverTypeCount; ++type) {
        SCOPED_TRACE(type);
        GWinSetup setup;
        setup.type = type;
        setup.w = 64;
        setup.h = 48;
        std::strcpy(setup.renderer, "Z:\\no\\such\\driver.tvx"); // missing files are no error
        GWPtr gw(createGW(parent.Handle(), setup));
        ASSERT_TRUE(gw);
        ASSERT_TRUE(gw->getHWnd());
        EXPECT_EQ(parent.Handle(), GetParent(gw->getHWnd()));
        // Exactly the setup's style: no clip-siblings, which would let the
        // input window above clip the picture away.
        EXPECT_EQ(static_cast<LONG>(setup.winStyle), GetWindowLongA(gw->getHWnd(), GWL_STYLE) & 0xFFFF0000);
        // With this answer Windows passes mouse input on to the window beneath in the same thread,
        // so the picture never catches the mouse itself.
        EXPECT_EQ(HTTRANSPARENT, SendMessageA(gw->getHWnd(), WM_NCHITTEST, 0, 0));
        EXPECT_EQ(64, gw->getWinSizeX());
        gw->endUpdate();
    }
    // Covers both ends of the valid range, -1 and the first number past the last type, and one far
    // beyond it.
    for (int type : {-1, kGWDriverTypeCount, 99}) {
        GWinSetup setup;
        setup.type = type;
        EXPECT_EQ(nullptr, createGW(parent.Handle(), setup)) << type;
    }
}

TEST(GraphicsWindowCreation, OnlyTheBatchTypeWorksWithoutAParentAndTheHookFailsAll)
{
    GWinSetup setup;
    setup.type = kGWDriverSoftwareZ;
    EXPECT_EQ(nullptr, createGW(nullptr, setup));
    setup.type = kGWDriverNull;
    GWPtr batch(createGW(nullptr, setup));
    EXPECT_TRUE(batch);
    batch->update(); // blits nothing, and does not fail

    SetCreateGWFailure(1);
    // The same setup has just worked, so the null can come only from the failure switch. The
    // switch stays on until set back to 0, which must happen before any other test creates a
    // window.
    EXPECT_EQ(nullptr, createGW(nullptr, setup));
    SetCreateGWFailure(0);
    GWPtr again(createGW(nullptr, setup));
    EXPECT_TRUE(again);
}

} // namespace
