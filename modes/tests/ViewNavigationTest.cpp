// The view navigation drags and steps on real viewport records: what each
// drag does to the view, that it is one view undo step, what an abort puts
// back, the mode choice between view and camera modes, the rotate view's
// zones and snap, the pointer wrap at the screen edges, the single steps
// and the wheel, and the navigation preferences' keys.
#include <modes/ModeStack.h>
#include <modes/StdModes.h>
#include <modes/ViewNavDrags.h>
#include <modes/ViewNavSteps.h>
#include <modes/ViewNavigation.h>

#include "ModeTestSupport.h"
#include "NavTestViews.h"

#include <services/neutral/NeutralFileServices.h>

#include <orvane/INode.h>
#include <orvane/interact/MouseManager.h>

#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using navtest::NavViews;

constexpr float kNavEps = 1e-3f;
constexpr float kDegree = 0.017453292f;

class CameraNode : public INode {
  public:
    void MaybeAutoDelete() override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A pointer that stays where the test puts it.
class TestPointer : public NavigationPointer {
  public:
    POINT GetPosition() override { return position; }
    void SetPosition(int x, int y) override
    {
        position = POINT{x, y};
        ++moves;
    }
    SIZE GetScreenSize() override { return SIZE{1024, 768}; }
    POINT ClientToScreenPoint(HWND, POINT client) override { return POINT{client.x + origin.x, client.y + origin.y}; }
    POINT position = {0, 0};
    POINT origin = {100, 100};
    int moves = 0;
};

// Where a world point lands on the screen of a viewport.
Point3 ScreenOf(const Viewport& vp, const Point3& world)
{
    return vp.MapViewToScreen(world * vp.worldToView);
}

class NavFixture : public ::testing::Test, public modetest::ModeFixture {
  protected:
    void SetUp() override
    {
        SetNavigationPointer(&pointer);
        GetNavigationPreferences() = NavigationPreferences();
    }
    void TearDown() override
    {
        AbortViewNavigationDragsNow();
        SetNavigationPointer(nullptr);
        GetNavigationPreferences() = NavigationPreferences();
    }
    // A drag of one procedure: press, the moves, release.
    void Drag(MouseCallBack* proc, int window, IPoint2 from, std::initializer_list<IPoint2> moves, int flags = 0,
              bool release = true)
    {
        HWND hwnd = views.WindowOf(window);
        proc->proc(hwnd, MOUSE_POINT, 0, flags, from);
        for (const IPoint2& m : moves)
            proc->proc(hwnd, MOUSE_MOVE, 1, flags, m);
        if (release)
            proc->proc(hwnd, MOUSE_POINT, 1, flags, *(moves.end() - 1));
    }

    NavViews views;
    TestPointer pointer;
};

// An orthographic zoom drag compounds its factor per event (100 pixels
// down doubles the visible width, up halves it); about the mouse, the world
// point under the press keeps its place.  A perspective zoom moves from the
// saved view by twice the distance dragged.
TEST_F(NavFixture, ZoomDragsScaleOrthographicViewsAndMovePerspectiveOnes)
{
    Viewport& top = views.AddTopView();
    Viewport& persp = views.AddPerspView();
    MouseCallBack* zoom = GetViewNavigationProc(200);

    GetNavigationPreferences().zoomAboutMouse = 0;
    Drag(zoom, 0, IPoint2(200, 150), {IPoint2(200, 250)});
    EXPECT_NEAR(top.zoom, 2.0f, kNavEps);
    Drag(zoom, 0, IPoint2(200, 150), {IPoint2(200, 50)});
    EXPECT_NEAR(top.zoom, 1.0f, kNavEps);

    GetNavigationPreferences().zoomAboutMouse = 1;
    const IPoint2 press(300, 80);
    const Point3 under = top.MapScreenToView(press, 0.0f) * top.viewToWorld;
    Drag(zoom, 0, press, {IPoint2(300, 130), IPoint2(300, 180)});
    const Point3 after = ScreenOf(top, under);
    EXPECT_NEAR(after.x, 300.0f, 0.5f);
    EXPECT_NEAR(after.y, 80.0f, 0.5f);

    Drag(zoom, 1, IPoint2(200, 150), {IPoint2(200, 140), IPoint2(200, 130)});
    EXPECT_NEAR(persp.worldToView.GetTrans().z, -200.0f + 40.0f, kNavEps);
    EXPECT_NEAR(persp.focalDist, 160.0f, kNavEps);
}

// Zoom all: Ctrl zooms orthographic views ten times faster and leaves the
// perspective views where they were.
TEST_F(NavFixture, ZoomAllWithCtrlSpeedsOrthographicViewsAndLeavesPerspectiveOnes)
{
    Viewport& top = views.AddTopView();
    Viewport& persp = views.AddPerspView();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Drag(GetViewNavigationProc(204), 0, IPoint2(200, 150), {IPoint2(200, 160)}, MOUSE_CTRL);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_NEAR(top.zoom, 2.0f, kNavEps);
    EXPECT_NEAR(persp.worldToView.GetTrans().z, -200.0f, kNavEps);
    EXPECT_TRUE(views.Logged("undo1 20015"));
    EXPECT_EQ(views.suspended, 0);
}

// Pan: Shift keeps the axis the first move chose, Ctrl pans five times as
// far; the drag is one view undo step that undo takes back.
TEST_F(NavFixture, PanLocksTheFirstAxisWithShiftAndIsOneUndoStep)
{
    Viewport& top = views.AddTopView();
    MouseCallBack* pan = GetViewNavigationProc(202);
    const Point3 origin = ScreenOf(top, Point3(0.0f, 0.0f, 0.0f));

    // Mostly vertical first: x stays for the rest of the drag.
    Drag(pan, 0, IPoint2(100, 100), {IPoint2(101, 110), IPoint2(150, 110)}, MOUSE_SHIFT);
    Point3 moved = ScreenOf(top, Point3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(moved.x, origin.x, 0.5f);
    EXPECT_NEAR(moved.y, origin.y + 10.0f, 0.5f);

    Drag(pan, 0, IPoint2(100, 100), {IPoint2(104, 100)}, MOUSE_CTRL);
    const Point3 fast = ScreenOf(top, Point3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(fast.x, moved.x + 20.0f, 0.5f);

    GetViewportServices().ViewportUndoViewChange(&top);
    GetViewportServices().ViewportUndoViewChange(&top);
    const Point3 back = ScreenOf(top, Point3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(back.x, origin.x, 0.5f);
    EXPECT_NEAR(back.y, origin.y, 0.5f);
}

// Escape in a drag puts back the view, the pan offset and the display
// level, records no step and leaves the navigation button alone; the drag
// gives its playback hold back once, however the drag record later ends.
TEST_F(NavFixture, AnAbortRestoresTheViewAndReleasesPlaybackOnce)
{
    Viewport& top = views.AddTopView();
    top.displayLevel = top.currentLevel = 2;
    MouseCallBack* pan = GetViewNavigationProc(202);
    const Matrix3 tm = top.worldToView;
    const Point3 offset = top.panOffset;
    Drag(pan, 0, IPoint2(100, 100), {IPoint2(130, 120)}, 0, false);
    EXPECT_EQ(top.displayLevel, kDisplayLevelBox);
    EXPECT_EQ(views.suspended, 1);
    views.log.clear();

    ++views.suspended; // another drag's hold
    EXPECT_EQ(pan->proc(views.WindowOf(0), MOUSE_ABORT, 1, 0, IPoint2(130, 120)), 0);
    EXPECT_TRUE(top.worldToView.Equals(tm));
    EXPECT_NEAR(Length(top.panOffset - offset), 0.0f, kNavEps);
    EXPECT_EQ(top.displayLevel, 2);
    EXPECT_EQ(top.currentLevel, 2);
    EXPECT_FALSE(views.Logged("undo1 20016"));
    EXPECT_FALSE(views.Logged("button 50017 0"));
    EXPECT_EQ(views.suspended, 1);

    AbortViewNavigationDragsNow();
    EXPECT_EQ(views.suspended, 1);
    EXPECT_FALSE(IsAnyViewNavigationDragActive());
}

// Degradation lowers the level to the box level only while it is on and
// the viewport does not force its depth buffer.
TEST_F(NavFixture, TheDragLevelDropsOnlyWithDegradationAndNoForcedDepth)
{
    struct Row {
        int degradation;
        int forceDepth;
        int during;
    };
    const Row rows[] = {{1, 0, kDisplayLevelBox}, {0, 0, 3}, {1, 1, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.degradation * 10 + r.forceDepth);
        Viewport& top = views.AddTopView();
        HWND hwnd = views.WindowOf(views.Count() - 1);
        top.displayLevel = top.currentLevel = 3;
        top.degradationOn = r.degradation;
        top.forceDepthBuffer = r.forceDepth;
        MouseCallBack* zoom = GetViewNavigationProc(200);
        zoom->proc(hwnd, MOUSE_POINT, 0, 0, IPoint2(10, 10));
        EXPECT_EQ(top.displayLevel, r.during);
        zoom->proc(hwnd, MOUSE_POINT, 1, 0, IPoint2(10, 10));
        EXPECT_EQ(top.displayLevel, 3);
    }
}

// A region smaller than five pixels on a side changes nothing and records
// no step; a perspective region (with "PerspZoomRegion") moves the eye to
// s x 2.4 / tan(fov) from the region's centre.
TEST_F(NavFixture, RegionZoomIgnoresSlivers)
{
    Viewport& top = views.AddTopView();
    Viewport& persp = views.AddPerspView();
    MouseCallBack* region = GetViewNavigationProc(201);
    const Matrix3 tm = top.worldToView;
    Drag(region, 0, IPoint2(100, 100), {IPoint2(104, 200)});
    EXPECT_TRUE(top.worldToView.Equals(tm));
    EXPECT_NEAR(top.zoom, 1.0f, kNavEps);
    EXPECT_EQ(top.viewUndo->canUndo(), 0);
    EXPECT_EQ(views.suspended, 0);

    Drag(region, 0, IPoint2(100, 100), {IPoint2(300, 200)});
    EXPECT_NEAR(top.zoom, 0.5f, kNavEps);
    EXPECT_NE(top.viewUndo->canUndo(), 0);

    GetNavigationPreferences().perspZoomRegion = 1;
    const float f = persp.focalDist;
    Box3 box;
    for (const IPoint2& c : {IPoint2(150, 100), IPoint2(250, 200), IPoint2(150, 200), IPoint2(250, 100)}) {
        box += persp.MapScreenToView(c, f);
        box += persp.MapScreenToView(c, f + 1.0f);
    }
    const float s = box.Width().y * 400 >= box.Width().x * 300 ? box.Width().y : box.Width().x;
    const float q = s * 2.4f / std::tan(persp.projWords[2]);
    Drag(region, 1, IPoint2(150, 100), {IPoint2(250, 200)});
    EXPECT_NEAR(persp.focalDist, q, kNavEps);
}

// Which procedure may go on in which view, and what the choice switches
// to: view modes give way to camera modes in camera and light views
// (region edit stays), camera modes to view modes elsewhere or without a
// node, and the middle button installs the other middle procedure.
TEST_F(NavFixture, TheModeChoiceSwitchesBetweenViewAndCameraModes)
{
    CameraNode camera;
    struct Row {
        int viewType;
        bool node;
        int caller;
        int middleMode; // 0: not the middle button
        int top;
        int answer;
        int topAfter;
    };
    const Row rows[] = {
        {kViewTop, false, 1, 0, 200, 1, 200},    {kViewPerspective, false, 1, 0, 203, 1, 203},
        {kViewCamera, true, 1, 0, 200, 0, 211},  {kViewCamera, true, 1, 0, 201, 0, 210},
        {kViewCamera, true, 1, 0, 202, 0, 213},  {kViewCamera, true, 1, 0, 203, 0, 214},
        {kViewSpot, false, 1, 0, 202, 0, 213},   {kViewCamera, true, 1, 0, 205, 1, 205},
        {kViewCamera, true, 13, 0, 211, 1, 211}, {kViewCamera, false, 13, 0, 211, 0, 200},
        {kViewTop, false, 13, 0, 210, 0, 201},   {kViewTop, false, 13, 0, 213, 0, 202},
        {kViewTop, false, 13, 0, 214, 0, 203},   {kViewTop, false, 1, 1, 200, 1, 200},
        {kViewCamera, true, 1, 1, 200, 0, 200},  {kViewCamera, true, 13, 1, 211, 1, 211},
        {kViewTop, false, 13, 1, 211, 0, 211},   {kViewCamera, true, 1, 2, 202, 0, 213},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.viewType << " node " << r.node << " caller " << r.caller << " middle "
                                        << r.middleMode << " top " << r.top);
        Viewport& vp = views.AddTopView();
        vp.viewType = r.viewType;
        vp.cameraRef->SetNode(r.node ? &camera : nullptr);
        GetCommandModeStack().ResetForTest();
        GetCommandModeStack().SetMouseManager(&mouse);
        GetCommandModeStack().SetMiddleMouseMode(r.middleMode ? r.middleMode : kMiddleMousePan);
        GetCommandModeStack().PushStd(r.top);
        EXPECT_EQ(SelectNavigationModes(&vp, r.caller, r.middleMode ? 1 : 0), r.answer);
        EXPECT_EQ(GetCommandModeStack().GetTopID(), r.topAfter);
        // The middle button's other procedure: the view pan for a camera
        // caller, the camera truck for a view caller.
        if (r.middleMode == 1 && r.answer == 0) {
            EXPECT_EQ(mouse.GetMouseProc(MIDDLE_BUTTON) == GetMiddlePanViewProc(), r.caller != 1);
        }
        vp.cameraRef->SetNode(nullptr);
    }
}

// Region zoom shows the region cursor where it draws a rectangle and the
// field-of-view cursor where it changes the field of view.
TEST_F(NavFixture, RegionZoomShowsTheCursorOfWhatItWillDo)
{
    views.AddTopView();
    views.AddPerspView();
    MouseCallBack* region = GetViewNavigationProc(201);
    struct Row {
        int active;
        int perspZoomRegion;
        const char* cursor;
    };
    for (const Row& r : {Row{0, 0, "cursor 50014"}, Row{1, 0, "cursor 159"}, Row{1, 1, "cursor 50014"}}) {
        SCOPED_TRACE(r.active * 10 + r.perspZoomRegion);
        views.active = r.active;
        GetNavigationPreferences().perspZoomRegion = r.perspZoomRegion;
        views.log.clear();
        region->proc(views.WindowOf(r.active), MOUSE_FREEMOVE, 0, 0, IPoint2(10, 10));
        EXPECT_TRUE(views.Logged(r.cursor));
    }
}

// Entering play mode while playback draws (the scene's display bit 4)
// draws every view again in full; otherwise it leaves them.
TEST_F(NavFixture, PlayModeRedrawsEveryViewWhilePlaybackDraws)
{
    Viewport& top = views.AddTopView();
    Viewport& persp = views.AddPerspView();
    scene.SetSceneDisplayFlags(0x4, FALSE);
    GetStdCommandModeObject(MODE_ID_PLAY)->EnterMode();
    EXPECT_EQ(views.invalidated[&top], 0);
    scene.SetSceneDisplayFlags(0x4, TRUE);
    GetStdCommandModeObject(MODE_ID_PLAY)->EnterMode();
    EXPECT_EQ(views.invalidated[&top], 1);
    EXPECT_EQ(views.invalidated[&persp], 1);
    scene.SetSceneDisplayFlags(0x4, FALSE);
}

class XRefFiles : public NeutralFileServices {
  public:
    BOOL ViewportUsesXRefNode(Viewport* vp) override { return vp->cameraRef->GetNode() != nullptr; }
};

TEST_F(NavFixture, AViewThroughAnXRefCameraCannotBeNavigated)
{
    CameraNode camera;
    XRefFiles files;
    InstallFileServices(&files);
    Viewport& vp = views.AddTopView();
    vp.viewType = kViewCamera;
    vp.cameraRef->SetNode(&camera);
    GetCommandModeStack().PushStd(211);
    EXPECT_EQ(SelectNavigationModes(&vp, 13, 0), 0);
    EXPECT_EQ(GetCommandModeStack().GetTopID(), 211);
    vp.cameraRef->SetNode(nullptr);
    InstallFileServices(nullptr);
}

int HandlesHit(int x, int y)
{
    // The right handle of a 400 x 300 view's circle at (300, 150).
    if (std::abs(x - 300) <= 6 && std::abs(y - 150) <= 6)
        return 3;
    if (std::abs(x - 200) <= 6 && std::abs(y - 50) <= 6)
        return 6;
    return (x - 200) * (x - 200) + (y - 150) * (y - 150) <= 100 * 100 ? 0 : -1;
}

// The angle between the X axes of two view transforms about world Z.
float TurnAboutWorldZ(const Matrix3& before, const Matrix3& after)
{
    const Point3 a = Inverse(before).VectorTransform(Point3(1.0f, 0.0f, 0.0f));
    const Point3 b = Inverse(after).VectorTransform(Point3(1.0f, 0.0f, 0.0f));
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// A drag from a side handle turns about world Z by half a degree per
// pixel, rounded to "VptSnapAngle" while angle snap is on; outside the
// circle the trackball rolls the view; Escape restores a fixed view the
// drag had made a user view.
TEST_F(NavFixture, RotateViewTurnsByZoneAndSnap)
{
    Viewport& top = views.AddTopView();
    views.hitTest = HandlesHit;
    MouseCallBack* rotate = GetViewNavigationProc(203);
    struct Row {
        BOOL snap;
        int pixels;
        float degrees;
    };
    const Row rows[] = {{FALSE, 20, -10.0f}, {TRUE, 20, -15.0f}, {TRUE, 10, 0.0f}};
    GetNavigationPreferences().vptSnapAngle = 15.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pixels);
        views.angleSnap = r.snap;
        Matrix3 start;
        start.RotateX(-0.5f);
        top.SetViewportTM(start);
        top.viewType = kViewUser;
        Drag(rotate, 0, IPoint2(300, 150), {IPoint2(300 + r.pixels, 150)});
        EXPECT_EQ(views.highlight, 0);
        EXPECT_NEAR(TurnAboutWorldZ(start, top.worldToView) / kDegree, r.degrees, 0.05f);
        // World Z seen from the view does not move.
        const Point3 z0 = start.VectorTransform(Point3(0.0f, 0.0f, 1.0f));
        const Point3 z1 = top.worldToView.VectorTransform(Point3(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(Length(z1 - z0), 0.0f, kNavEps);
    }

    views.angleSnap = FALSE;
    SetTopOrthoView(top, 400, 300);
    top.zoom = 1.0f;
    const Matrix3 fixed = top.worldToView;
    Drag(rotate, 0, IPoint2(380, 20), {IPoint2(380, 280)}, 0, false);
    EXPECT_EQ(top.viewType, kViewUser);
    // A roll: the view axis stays where it was.
    EXPECT_NEAR(top.worldToView.GetRow(2).z, 1.0f, kNavEps);
    rotate->proc(views.WindowOf(0), MOUSE_ABORT, 1, 0, IPoint2(380, 280));
    EXPECT_EQ(top.viewType, kViewTop);
    EXPECT_TRUE(top.worldToView.Equals(fixed));
}

// With "RotUseSelSet" 1 and nothing selected a perspective view orbits
// about the point at its focal distance, which keeps its screen place.
TEST_F(NavFixture, APerspectiveOrbitKeepsTheFocalPointInPlace)
{
    Viewport& persp = views.AddPerspView();
    GetNavigationPreferences().rotUseSelSet = 1;
    views.hitTest = [](int, int) { return 0; };
    Drag(GetViewNavigationProc(203), 0, IPoint2(200, 150), {IPoint2(230, 170)});
    const Point3 focal = Point3(0.0f, 0.0f, 0.0f);
    const Point3 view = focal * persp.worldToView;
    EXPECT_NEAR(view.x, 0.0f, kNavEps);
    EXPECT_NEAR(view.y, 0.0f, kNavEps);
    EXPECT_NEAR(view.z, -200.0f, kNavEps);
}

// The middle-button rotation never speeds up with Ctrl and never uses the
// trackball.
TEST(ViewRotationStepTest, TheAnglePerPixelFollowsTheKeysExceptOnTheMiddleButton)
{
    EXPECT_FLOAT_EQ(ViewRotationStep(0, 0), 0.008726646f);
    EXPECT_FLOAT_EQ(ViewRotationStep(MOUSE_CTRL, 0), 0.04363323f);
    EXPECT_FLOAT_EQ(ViewRotationStep(MOUSE_ALT, 0), 0.0008726646f);
    EXPECT_FLOAT_EQ(ViewRotationStep(MOUSE_CTRL | MOUSE_ALT, 1), 0.008726646f);
}

// A drag that reaches a screen edge puts the pointer ten pixels from the
// other side and changes nothing that event; the next one goes on.
TEST_F(NavFixture, ThePointerWrapsAtEachScreenEdge)
{
    struct Row {
        int x;
        int y; // screen coordinates of the move
        LONG toX;
        LONG toY;
    };
    const Row rows[] = {{500, 9, 500, 758}, {500, 759, 500, 10}, {9, 400, 1014, 400}, {1015, 400, 10, 400}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        Viewport& top = views.AddTopView();
        pointer.moves = 0;
        MouseCallBack* pan = GetViewNavigationProc(202);
        HWND hwnd = views.WindowOf(views.Count() - 1);
        pan->proc(hwnd, MOUSE_POINT, 0, 0, IPoint2(300, 300));
        const Matrix3 tm = top.worldToView;
        pan->proc(hwnd, MOUSE_MOVE, 1, 0, IPoint2(r.x - 100, r.y - 100));
        EXPECT_EQ(pointer.moves, 1);
        EXPECT_EQ(pointer.position.x, r.toX);
        EXPECT_EQ(pointer.position.y, r.toY);
        EXPECT_TRUE(top.worldToView.Equals(tm));
        pan->proc(hwnd, MOUSE_POINT, 1, 0, IPoint2(300, 300));
    }
}

// Zoom steps: widen then narrow restores an orthographic zoom; in a
// perspective view narrow then widen brings the eye back when the origin
// lies on the view axis; camera and light views take no step.  The wheel
// zooms only while the middle button pans.
TEST_F(NavFixture, ZoomStepsAndTheWheel)
{
    Viewport& top = views.AddTopView();
    pointer.position = POINT{120, 90};
    ZoomActiveViewStepNow(1);
    EXPECT_NEAR(top.zoom, 1.4142135f, kNavEps);
    ZoomActiveViewStepNow(0);
    EXPECT_NEAR(top.zoom, 1.0f, kNavEps);

    Viewport& persp = views.AddPerspView();
    views.active = 1;
    ZoomActiveViewStepNow(0);
    EXPECT_NEAR(persp.worldToView.GetTrans().z, -200.0f + 100.0f * 0.6666667f, 0.01f);
    ZoomActiveViewStepNow(1);
    EXPECT_NEAR(persp.worldToView.GetTrans().z, -200.0f, 0.01f);

    persp.viewType = kViewCamera;
    const int steps = persp.viewUndo->canUndo();
    const Matrix3 tm = persp.worldToView;
    ZoomActiveViewStepNow(1);
    EXPECT_TRUE(persp.worldToView.Equals(tm));
    EXPECT_EQ(persp.viewUndo->canUndo(), steps);

    views.active = 0;
    GetCommandModeStack().SetMiddleMouseMode(kMiddleMouseStrokes);
    WheelZoomActiveViewNow(-120);
    EXPECT_NEAR(top.zoom, 1.0f, kNavEps);
    GetCommandModeStack().SetMiddleMouseMode(kMiddleMousePan);
    WheelZoomActiveViewNow(-120);
    EXPECT_NEAR(top.zoom, 1.4142135f, kNavEps);
    WheelZoomActiveViewNow(120);
    EXPECT_NEAR(top.zoom, 1.0f, kNavEps);
}

// Rotation steps and arrow keys: 5 or 1 degrees, Ctrl's arrows 10; left
// and right turn about world Z, with Shift about the view axis.
TEST_F(NavFixture, RotationStepsAndArrowKeysTurnByTheirAngles)
{
    Viewport& vp = views.AddTopView();
    struct Row {
        int axis;
        int reverse;
        int big;
        float degrees;
    };
    const Row rows[] = {{2, 0, 1, 5.0f}, {2, 1, 1, -5.0f}, {2, 0, 0, 1.0f}, {2, 1, 0, -1.0f}};
    for (const Row& r : rows) {
        Matrix3 start;
        start.RotateX(-0.5f);
        vp.SetViewportTM(start);
        RotateActiveViewStepNow(r.axis, r.reverse, r.big);
        EXPECT_NEAR(std::fabs(TurnAboutWorldZ(start, vp.worldToView)) / kDegree, std::fabs(r.degrees), 0.01f);
    }
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Matrix3 start;
    start.RotateX(-0.5f);
    vp.SetViewportTM(start);
    NavigateViewByArrowKeyNow(VK_LEFT);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_NEAR(std::fabs(TurnAboutWorldZ(start, vp.worldToView)) / kDegree, 10.0f, 0.01f);
    EXPECT_TRUE(views.Logged("undo1 20017"));
}

// The setters write section "Performance" at once, except the two zoom
// about the mouse switches, whose keys the preferences dialog writes.  Into
// an ini file of the test's own: other test programs rewrite the build
// folder's between a write and its reading back.
TEST_F(NavFixture, TheNavigationSettersWriteTheirKeys)
{
    ConfigManager* config = getCfgMgr();
    lumotest::TempDir dir;
    const std::string saved = config->getIniFile();
    config->setIniFile(lumotest::Narrow(dir.File(L"navigation.ini")).c_str());
    config->setSection("Performance");
    SetRotUseSelSetPreference(2);
    SetVptSnapAnglePreference(7.5f);
    SetDollyModePreference(1);
    SetUseOrbitPreference(FALSE);
    SetExtUseSelSetPreference(TRUE);
    SetZoomAboutMousePreference(0, 0);
    config->setSection("Performance");
    int value = -1;
    float angle = 0.0f;
    EXPECT_TRUE(config->getInt("RotUseSelSet", &value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(config->getFloat("VptSnapAngle", &angle));
    EXPECT_FLOAT_EQ(angle, 7.5f);
    EXPECT_TRUE(config->getInt("DollyMode", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(config->getInt("UseOrbit", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(config->getInt("ExtUseSelSet", &value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(GetNavigationPreferences().zoomAboutMouse, 0);
    config->setIniFile(saved.c_str());
}

// "DollyMode" counts only for a camera with a target.
TEST_F(NavFixture, TheDollyModeIsZeroForACameraWithoutATarget)
{
    CameraNode camera;
    Viewport& vp = views.AddTopView();
    vp.viewType = kViewCamera;
    vp.cameraRef->SetNode(&camera);
    GetNavigationPreferences().dollyMode = 2;
    EXPECT_EQ(GetEffectiveDollyMode(), 0);
    vp.cameraRef->SetNode(nullptr);
}

} // namespace
