// Points on the construction plane under the mouse in parallel and
// perspective views, a ray that never meets the plane, the snap point with
// snapping off and through the scene's snap traversal, lengths rounded to
// the grid, and the displacement a one-axis drag measures (also as the snap
// manager measures it), reached through the viewport services as the
// command modes and the view adapter reach them.
#include <viewport/ConstructionPlanePoints.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/neutral/NeutralFileServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/interact/OsnapManager.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kW = 200;
constexpr int kH = 150;
constexpr float kQuarterTurn = 1.5707964f;

// The construction plane the files would answer, and who asked.
class PlaneOfFiles : public NeutralFileServices {
  public:
    Matrix3 plane;
    Matrix3 activePlane;
    Viewport* asked = nullptr;
    void GetConstructionPlaneTM(Viewport* vp, Matrix3& out) override
    {
        asked = vp;
        out = plane;
    }
    void GetActiveConstructionTM(Matrix3& out) override { out = activePlane; }
};

// The snap switches and the home grid as the mode set would answer them.
class SnapModes : public FixedTimeModeServices {
  public:
    BOOL osnapOn = FALSE;
    BOOL settingsApply = FALSE;
    int snapType = 3;
    float gridSpacing = 10.0f;
    int settingsAsked = 0;
    BOOL IsOsnapActive() override { return osnapOn; }
    BOOL SnapGetSettings(SnapInfo* info) override
    {
        ++settingsAsked;
        info->snapType = snapType;
        info->strength = 8;
        return settingsApply;
    }
    float HomeGridGetSpacing() override { return gridSpacing; }
};

// A snap that finds one point wherever the cursor is.
class PointSnap : public Osnap {
  public:
    bool found = false;
    Point3 world;
    IPoint2 screen;
    void Init() override
    {
        Osnap::Init();
        if (found)
            AddCandidate(world, 0, &screen);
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
        m_previousScene = GetScene();
        SetCurrentScene(&scene);
        scene.rootNode = &m_root;
        manager = NewOsnapManager();
        manager->RegisterSnap(&snap);
        scene.osnapManager = manager;
        vp.width = kW;
        vp.height = kH;
    }
    void TearDown() override
    {
        scene.osnapManager = nullptr;
        DestroyOsnapManager(manager);
        scene.rootNode = nullptr;
        SetCurrentScene(m_previousScene);
        InstallFileServices(nullptr);
        InstallViewportServices(nullptr);
    }
    // Snapping on as the status button switches it: the switch and the
    // scene's snap manager together.
    void SnapOn()
    {
        modes.osnapOn = TRUE;
        manager->setactive(1);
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
    SnapModes modes;
    PointSnap snap;
    Scene scene;
    OsnapManager* manager = nullptr;
    Viewport vp;

  private:
    RootNode m_root;
    Scene* m_previousScene = nullptr;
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

TEST_F(ConstructionPlanePointsTest, ASnappedPointComesBackInThePlanesCoordinatesOrProjectedOntoIt)
{
    Matrix3 lifted;
    lifted.SetTrans(Point3(0.0f, 0.0f, 50.0f));
    Matrix3 above;
    above.SetTrans(Point3(0.0f, 0.0f, -100.0f));
    const IPoint2 in(kW / 2 + 10, kH / 2 - 5);
    struct Case {
        const char* what;
        bool perspective;
        int snapType;
        bool found;
        const Matrix3* plane; // null: the active construction plane
        Point3 want;
        IPoint2 wantScreen;
    };
    const Point3 hit(12.0f, 7.0f, 4.0f);
    const IPoint2 hitScreen(kW / 2 + 20, kH / 2 - 10);
    // The snap found the point at a pixel of its own: perspective from 100
    // above takes the plane point under that pixel (20 right, 10 up, one
    // unit per pixel at the plane's depth), not the point moved down.
    const Point3 underHitPixel(20.0f * 2.0f * 100.0f / kW, 10.0f * 2.0f * 100.0f / kW, 0.0f);
    const Case cases[] = {
        {"a point snap: the found point as it is", false, 3, true, nullptr, hit, hitScreen},
        {"on a given plane, in its coordinates", false, 3, true, &lifted, hit - Point3(0.0f, 0.0f, 50.0f), hitScreen},
        {"snap type 2 in a parallel view: along the view onto the plane", false, 2, true, nullptr,
         Point3(12.0f, 7.0f, 0.0f), hitScreen},
        {"snap type 2 onto a lifted plane", false, 2, true, &lifted, Point3(12.0f, 7.0f, 0.0f), hitScreen},
        {"snap type 2 in perspective: the plane point under the snapped pixel", true, 2, true, nullptr, underHitPixel,
         hitScreen},
        {"nothing found: the plane point and the pixel", false, 3, false, nullptr, Point3(10.5f, 4.5f, 0.0f), in},
    };
    SnapOn();
    for (const Case& c : cases) {
        if (c.perspective)
            SetPerspective(above);
        else
            SetOrtho(Matrix3(), 1.0f);
        files.plane = c.plane ? *c.plane : Matrix3();
        files.activePlane = files.plane;
        modes.snapType = c.snapType;
        snap.found = c.found;
        snap.world = hit;
        snap.screen = hitScreen;
        Point3 out;
        IPoint2 screenOut(-1, -1);
        ViewportSnapPoint(&vp, out, in, screenOut, c.plane, 0);
        ExpectNear(c.want, out, c.what);
        EXPECT_EQ(c.wantScreen.x, screenOut.x) << c.what;
        EXPECT_EQ(c.wantScreen.y, screenOut.y) << c.what;
    }
}

TEST_F(ConstructionPlanePointsTest, SnappingAppliesOnlyWhenSwitchedOnForcedOrAskedOfTheSettings)
{
    SetOrtho(Matrix3(), 1.0f);
    snap.found = true;
    snap.world = Point3(3.0f, 4.0f, 0.0f);
    snap.screen = IPoint2(kW / 2 + 3, kH / 2 - 4);
    const IPoint2 in(kW / 2 + 10, kH / 2 + 10);
    Point3 plain;
    GetPointOnConstructionPlane(&vp, in, &plain);
    struct Case {
        const char* what;
        BOOL osnapOn;
        int managerOn;
        BOOL settingsApply;
        DWORD flags;
        bool snapped;
    };
    const Case cases[] = {
        {"all off", FALSE, 0, TRUE, 0, false},
        {"the switch on, the settings say snapping does not apply", TRUE, 0, FALSE, 0, false},
        {"the snap manager on", FALSE, 1, FALSE, 0, true},
        {"forced while off: the manager is off, so nothing is found", FALSE, 0, FALSE, kSnapForce, false},
        {"the switch and the manager on", TRUE, 1, FALSE, 0, true},
    };
    for (const Case& c : cases) {
        modes.osnapOn = c.osnapOn;
        modes.settingsApply = c.settingsApply;
        manager->setactive(c.managerOn);
        modes.settingsAsked = 0;
        Point3 out;
        IPoint2 screenOut;
        ViewportSnapPoint(&vp, out, in, screenOut, nullptr, c.flags);
        ExpectNear(c.snapped ? snap.world : plain, out, c.what);
        EXPECT_EQ(c.snapped ? snap.screen.x : in.x, screenOut.x) << c.what;
        const bool asks = c.osnapOn || c.managerOn || c.flags;
        EXPECT_EQ(asks ? 1 : 0, modes.settingsAsked) << c.what;
    }
}

TEST_F(ConstructionPlanePointsTest, LengthsRoundToTheHomeGridWhileSnappingIsOn)
{
    struct Case {
        const char* what;
        bool on;
        bool managerAsIs; // the manager's option 64
        float spacing;
        float length;
        float want;
    };
    const Case cases[] = {
        {"off", false, false, 10.0f, 13.0f, 13.0f},
        {"on, 13 to 10", true, false, 10.0f, 13.0f, 10.0f},
        {"on, 16 to 20", true, false, 10.0f, 16.0f, 20.0f},
        {"on, halves away from zero", true, false, 10.0f, -15.0f, -20.0f},
        {"on, the manager takes lengths as they are", true, true, 10.0f, 13.0f, 13.0f},
        {"on, no grid spacing", true, false, 0.0f, 13.0f, 13.0f},
    };
    for (const Case& c : cases) {
        modes.osnapOn = c.on;
        manager->setactive(c.on);
        modes.gridSpacing = c.spacing;
        if (c.managerAsIs)
            manager->SetAFlag(OSNAP_OPT_64);
        else
            manager->ClearAFlag(OSNAP_OPT_64);
        EXPECT_FLOAT_EQ(c.want, ViewportSnapLength(&vp, c.length)) << c.what;
    }
}

TEST_F(ConstructionPlanePointsTest, TheSnapManagerMeasuresADragByTheSnappedPointAlongTheDirection)
{
    SetOrtho(Matrix3(), 3.0f);
    SnapOn();
    snap.found = true;
    snap.world = Point3(30.0f, 0.0f, 0.0f);
    snap.screen = IPoint2(kW / 2 + 10, kH / 2);
    const IPoint2 from(kW / 2, kH / 2);
    const IPoint2 to(kW / 2 + 40, kH / 2 + 20);
    const Point3 base(0.0f, 0.0f, 0.0f);
    const Point3 direction(10.0f, 0.0f, 0.0f);
    struct Case {
        const char* what;
        DWORD options;
        BOOL snap;
        float want;
    };
    // Unsnapped: 40 pixels of 3 units along a direction 10 long.
    const float plain = 40.0f * 3.0f * 10.0f;
    const Case cases[] = {
        {"the snapped point's parameter along the direction", OSNAP_OPT_256 | OSNAP_OPT_64, TRUE, 3.0f},
        {"no snap asked", OSNAP_OPT_256 | OSNAP_OPT_64, FALSE, plain},
        {"the manager does not measure drags", OSNAP_OPT_64, TRUE, plain},
        {"without option 64 the drag is measured unsnapped", OSNAP_OPT_256, TRUE, plain},
    };
    for (const Case& c : cases) {
        manager->ClearAFlag(OSNAP_OPT_256 | OSNAP_OPT_64);
        manager->SetAFlag(c.options | OSNAP_OPT_DISPLACEMENT);
        EXPECT_NEAR(c.want, ViewExpGetCPDisplacement(&vp, base, direction, from, to, c.snap), 1e-3f) << c.what;
        const bool measured = c.snap && (c.options & OSNAP_OPT_256);
        EXPECT_EQ(measured ? FALSE : TRUE, manager->TestAFlag(OSNAP_OPT_DISPLACEMENT)) << c.what;
    }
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
