// Points on the construction plane under the mouse in parallel and
// perspective views, a ray that never meets the plane, the unsnapped snap
// point, and the displacement a one-axis drag measures, reached through the
// viewport services as the command modes and the view adapter reach them.
#include <viewport/ConstructionPlanePoints.h>
#include <viewport/ViewportSubsystem.h>

#include <services/FileServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kW = 200;
constexpr int kH = 150;
constexpr float kQuarterTurn = 1.5707964f;

// The construction plane the files would answer, and who asked.
class PlaneOfFiles : public FileServices {
  public:
    Matrix3 plane;
    Viewport* asked = nullptr;
    void GetConstructionPlaneTM(Viewport* vp, Matrix3& out) override
    {
        asked = vp;
        out = plane;
    }
};

void ExpectNear(const Point3& want, const Point3& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, 1e-3f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-3f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-3f) << what;
}

class ConstructionPlanePointsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallViewportSubsystem();
        InstallFileServices(&files);
        vp.width = kW;
        vp.height = kH;
    }
    void TearDown() override
    {
        InstallFileServices(nullptr);
        InstallViewportServices(nullptr);
    }
    // An orthographic view of `unit` world units per pixel through `tm`.
    void SetOrtho(const Matrix3& tm, float unit)
    {
        vp.perspective = 0;
        vp.viewType = kViewTop;
        vp.projWords[0] = float(kW);
        vp.projWords[1] = float(kH);
        vp.zoom = unit * float(kW) / kOrthoUnitsPerZoom;
        vp.SetViewportClipRange(-1000.0f, 1000.0f);
        vp.SetViewportTM(tm);
    }
    // A perspective view of 90 degrees through `tm`: at depth d one pixel
    // covers 2 d / kW world units.
    void SetPerspective(const Matrix3& tm)
    {
        vp.perspective = 1;
        vp.viewType = kViewPerspective;
        vp.projWords[1] = float(kW) / float(kH);
        vp.projWords[2] = kQuarterTurn;
        vp.SetViewportTM(tm);
    }

    PlaneOfFiles files;
    Viewport vp;
};

TEST_F(ConstructionPlanePointsTest, PixelsMapOntoThePlaneInParallelAndPerspectiveViews)
{
    // A top view, 2 units per pixel: the pixel right of and above the
    // centre, through its centre.
    SetOrtho(Matrix3(), 2.0f);
    Point3 p;
    GetPointOnConstructionPlane(&vp, IPoint2(kW / 2 + 10, kH / 2 - 5), &p);
    EXPECT_EQ(&vp, files.asked);
    ExpectNear(Point3(21.0f, 9.0f, 0.0f), p, "top view, home plane");

    // The same view on a plane lifted by 50 and turned a quarter about Z:
    // answers come in the plane's own coordinates.
    files.plane.IdentityMatrix();
    files.plane.RotateZ(kQuarterTurn);
    files.plane.SetTrans(Point3(0.0f, 0.0f, 50.0f));
    const float centre[2] = {float(kW / 2 + 10), float(kH / 2)};
    GetPointOnPlane(&vp, p, centre, files.plane);
    // The view's vertical ray through (20, 0) meets the plane at height 50.
    const Point3 onPlane = Point3(20.0f, 0.0f, 50.0f) * Inverse(files.plane);
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, onPlane.z), "the hit lies on the plane");
    ExpectNear(onPlane, p, "top view, turned plane");
    EXPECT_NEAR(20.0f, Length(p), 1e-3f);

    // Perspective, looking straight down from 100 above the plane.
    files.plane.IdentityMatrix();
    Matrix3 down;
    down.SetTrans(Point3(0.0f, 0.0f, -100.0f));
    SetPerspective(down);
    const float right[2] = {float(kW / 2 + 20), float(kH / 2)};
    GetPointOnPlane(&vp, p, right, files.plane);
    ExpectNear(Point3(20.0f * 2.0f * 100.0f / kW, 0.0f, 0.0f), p, "perspective from above");

    // Tilted 60 degrees, still aimed at the origin: the centre hits it.
    Matrix3 tilted;
    tilted.RotateX(-1.0471976f);
    tilted.Translate(Point3(0.0f, 0.0f, -100.0f));
    SetPerspective(tilted);
    const float middle[2] = {kW / 2.0f, kH / 2.0f};
    GetPointOnPlane(&vp, p, middle, files.plane);
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), p, "tilted perspective, centre");
}

TEST_F(ConstructionPlanePointsTest, ARayParallelToThePlaneGivesItsOriginProjectedOntoIt)
{
    // An eye 5 above the XY plane at y = -100 looking along +Y: the view
    // rows are exact, so the centre ray's height never changes.
    Matrix3 eye(Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, -1.0f, 0.0f),
                Point3(7.0f, -100.0f, 5.0f));
    vp.perspective = 1;
    vp.viewType = kViewPerspective;
    vp.projWords[1] = float(kW) / float(kH);
    vp.viewToWorld = eye;
    vp.worldToView = Inverse(eye);
    vp.UpdateViewportProjection();
    Point3 p(1.0f, 1.0f, 1.0f);
    const float middle[2] = {kW / 2.0f, kH / 2.0f};
    GetPointOnPlane(&vp, p, middle, Matrix3());
    ExpectNear(Point3(7.0f, -100.0f, 0.0f), p, "grazing ray");
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(ConstructionPlanePointsTest, WithSnappingOffTheSnapPointIsThePlanePointAndThePixelStays)
{
    SetOrtho(Matrix3(), 1.0f);
    const IPoint2 in(kW / 2 + 30, kH / 2 + 40);
    IPoint2 out(-1, -1);
    Point3 snapped;
    ViewportSnapPoint(&vp, snapped, in, out, nullptr, 0);
    Point3 plain;
    GetPointOnConstructionPlane(&vp, in, &plain);
    ExpectNear(plain, snapped, "unsnapped");
    EXPECT_EQ(in.x, out.x);
    EXPECT_EQ(in.y, out.y);
}

TEST_F(ConstructionPlanePointsTest, AOneAxisDragMeasuresTheWorldLengthOfThePixelsAlongIt)
{
    // 40 pixels right and 20 down.
    const IPoint2 from(kW / 2, kH / 2);
    const IPoint2 to(kW / 2 + 40, kH / 2 + 20);
    Matrix3 front;
    front.RotateX(-kQuarterTurn);
    Matrix3 above;
    above.SetTrans(Point3(0.0f, 0.0f, -100.0f));
    struct Case {
        const char* what;
        bool perspective;
        Matrix3 view;
        Matrix3 plane;
        Point3 direction;
        float want;
    };
    const float perspUnit = 2.0f * 100.0f / kW; // at the base's depth
    const Case cases[] = {
        {"top view, X", false, Matrix3(), Matrix3(), Point3(1.0f, 0.0f, 0.0f), 40.0f * 3.0f},
        {"top view, Y runs up the screen", false, Matrix3(), Matrix3(), Point3(0.0f, 1.0f, 0.0f), -20.0f * 3.0f},
        {"top view, a longer direction scales with it", false, Matrix3(), Matrix3(), Point3(2.0f, 0.0f, 0.0f),
         2.0f * 40.0f * 3.0f},
        {"top view, Z runs into the screen: the vertical move", false, Matrix3(), Matrix3(), Point3(0.0f, 0.0f, 1.0f),
         -20.0f * 3.0f},
        {"front view on its own plane, plane X", false, front, Inverse(front), Point3(1.0f, 0.0f, 0.0f), 40.0f * 3.0f},
        {"perspective from above, X", true, above, Matrix3(), Point3(1.0f, 0.0f, 0.0f), 40.0f * perspUnit},
    };
    for (const Case& c : cases) {
        files.plane = c.plane;
        if (c.perspective)
            SetPerspective(c.view);
        else
            SetOrtho(c.view, 3.0f);
        const float d = ViewExpGetCPDisplacement(&vp, Point3(0.0f, 0.0f, 0.0f), c.direction, from, to, FALSE);
        EXPECT_NEAR(c.want, d, 1e-3f) << c.what;
    }
}

} // namespace
