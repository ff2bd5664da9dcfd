// The view changes: the orthographic zoom setter and zoom by a factor, pan,
// orbit, region zoom, and the view undo steps around them.
#include <viewport/DefaultViews.h>
#include <viewport/ViewChanges.h>
#include <viewport/SavedViews.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewTypeSwitch.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewExpPositions.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportSubsystem.h>

#include <services/HostedSlotWindow.h>
#include <services/testing/BatchModeShellServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>
#include <services/testing/OrthoViewport.h>

#include <baskel/Assert.h>
#include <revoka/UndoManager.h>
#include <tessal/Quat.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A global because the assertion hook is a plain function without a context argument.
int g_viewAsserts = 0;
// Counts and returns, so the code under test carries on after a failed assertion and its result
// can be checked too.
void CountViewAssert(int, const char*)
{
    ++g_viewAsserts;
}

// Shared by both suites below through aliases. The count starts at 0 in each test, and the former
// hook comes back afterwards, so tests elsewhere keep their own assertion handling.
class AssertCounting : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_previous = SetAssertHook(CountViewAssert);
        g_viewAsserts = 0;
    }
    void TearDown() override { SetAssertHook(m_previous); }
    AssertHook m_previous = nullptr;
};

// Returns the viewport's address, so that a call can stand in a table of cases or be followed by a
// change of viewType.
Viewport* TopView(Viewport& vp)
{
    SetTopOrthoView(vp, 400, 300);
    return &vp;
}

// Sets the size by hand, as SetPerspUserView is not given one. A test passes its own focal
// distance where the expected result depends on it.
Viewport* PerspectiveView(Viewport& vp, float focal = kDefaultPerspDistance)
{
    vp.width = 400;
    vp.height = 300;
    SetPerspUserView(vp, GetDefaultPerspectiveTM(), kDefaultPerspFOV, focal);
    return &vp;
}

using ViewZoomTest = AssertCounting;

TEST_F(ViewZoomTest, OrthographicZoomIsClampedAndPerspectiveRefused)
{
    Viewport vp;
    SetTopOrthoView(vp, 400, 300);
    const struct {
        // The zoom asked for and the one expected after clamping: 0 and 20000 lie outside the
        // range, 3 inside it.
        float zoom, stored;
    } cases[] = {{0.0f, kMinViewportZoom}, {20000.0f, kMaxViewportZoom}, {3.0f, 3.0f}};
    for (const auto& c : cases) {
        SetViewportZoom(vp, c.zoom, nullptr);
        EXPECT_FLOAT_EQ(c.stored, vp.zoom) << c.zoom;
    }
    Viewport persp;
    persp.zoom = 1.0f;
    // A perspective view has no orthographic zoom to set: the call must leave the value alone and
    // raise one assertion.
    SetViewportZoom(persp, 4.0f, nullptr);
    EXPECT_FLOAT_EQ(1.0f, persp.zoom);
    const float fov = persp.projWords[2];
    ZoomViewport(persp, 1.0f);
    EXPECT_FLOAT_EQ(fov, persp.projWords[2]);
    ZoomViewport(persp, 0.5f);
    // Zooming a perspective view scales the tangent of half the field of view, not the angle. With
    // factor 0.5, a field of 90 degrees would become about 53, not 45.
    EXPECT_NEAR(2.0 * std::atan(0.5 * std::tan(fov / 2.0)), persp.projWords[2], 1e-6);
    // Neither the clamped orthographic calls nor ZoomViewport on the perspective view may add to
    // the count.
    EXPECT_EQ(1, g_viewAsserts); // the perspective zoom
}

using ViewChangesTest = AssertCounting;

TEST_F(ViewChangesTest, PanMovesTheViewUnlessItLooksThroughANode)
{
    Viewport top, persp, nearPersp, camera, spot;
    TopView(top);
    PerspectiveView(persp);
    // With a focal distance of -3 the pan is expected to work as at depth 5, so a target behind
    // the eye neither stops nor reverses it.
    PerspectiveView(nearPersp, -3.0f);
    // Still an orthographic top view apart from its type, so it is the type alone that must stop
    // the pan.
    TopView(camera)->viewType = kViewCamera;
    TopView(spot)->viewType = kViewSpot;
    const struct {
        Viewport* vp;
        float depth; // 0: does not pan
        float sign;  // orthographic views move the TM by d, perspective ones by -d
    } cases[] = {{&top, 200.0f, 1.0f},
                 {&persp, 250.0f, -1.0f},
                 {&nearPersp, 5.0f, -1.0f},
                 {&camera, 0.0f, 0.0f},
                 {&spot, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const Point3 before = c.vp->worldToView.GetTrans();
        // Worked out before the pan, while the view is unchanged. Subtracting the mapped origin
        // leaves the distance that 30 by -20 pixels cover at this depth. For a view that does not
        // pan, d is zero, and the same checks then prove that nothing moved.
        const Point3 d = c.depth == 0.0f ? Point3(0.0f, 0.0f, 0.0f)
                                         : c.vp->MapFloatScreenToView(30.0f, -20.0f, c.depth) -
                                               c.vp->MapFloatScreenToView(0.0f, 0.0f, c.depth);
        ViewportPanBy(*c.vp, 30, -20);
        const Point3 moved = c.vp->worldToView.GetTrans() - before;
        EXPECT_NEAR(c.sign * d.x, moved.x, 1e-3f);
        EXPECT_NEAR(c.sign * d.y, moved.y, 1e-3f);
        // The pan offset takes d without the sign change that a perspective view's matrix gets.
        EXPECT_NEAR(d.x, c.vp->panOffset.x, 1e-3f);
        if (c.depth != 0.0f) {
            // Guards the checks above: if the mapping gave zero, they would pass for a view that
            // never moved.
            EXPECT_GT(std::fabs(d.x), 0.0f);
        }
    }
}

TEST_F(ViewChangesTest, OrbitTurnsAboutTheCentreAndLeavesTheFixedView)
{
    Viewport top;
    TopView(top);
    // A rotation by nothing must not turn the fixed view into a user view.
    RotateViewByQuat(top, Quat(), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kViewTop, top.viewType);
    // Puts the centre away from the origin. Turning (10, 0, -50) by 0.5 about the y axis through
    // the origin would shift x by more than 20, so a wrong pivot shows up in the checks.
    top.worldToView.Translate(Point3(10.0f, 0.0f, -50.0f));
    const Point3 centre = top.worldToView.GetTrans();
    RotateViewByQuat(top, QFromAngAxis(0.5f, Point3(0.0f, 1.0f, 0.0f)), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kViewUser, top.viewType);
    // The view's centre stays where it was.
    const Point3 after = top.worldToView.GetTrans();
    EXPECT_NEAR(centre.x, after.x, 1e-3f);
    EXPECT_NEAR(centre.z, after.z, 1e-3f);
}

TEST_F(ViewChangesTest, RegionZoomFramesTheRectangleAndAReversedOneResets)
{
    Viewport top;
    TopView(top);
    // Gives the later reset a pan to clear.
    top.worldToView.Translate(Point3(40.0f, 0.0f, 0.0f));
    // The corners span 100 by 75 pixels, a quarter of the 400 x 300 view in both directions, so
    // width and height ask for the same zoom: 0.25 divided by the margin.
    ZoomViewportToRect(top, 100.0f, 75.0f, 200.0f, 150.0f, kRegionZoomMargin);
    EXPECT_NEAR(100.0f / (400.0f * kRegionZoomMargin), top.zoom, 1e-5f);
    // The left edge, 300, lies beyond the right one, 100. Such a rectangle does not zoom: it puts
    // zoom and pan back to their defaults.
    ZoomViewportToBox2(top, 300, 10, 100, 200, kRegionZoomMargin);
    EXPECT_FLOAT_EQ(1.0f, top.zoom);
    EXPECT_TRUE(top.worldToView.GetTrans() == Point3(0.0f, 0.0f, 0.0f));

    // A perspective view has no orthographic zoom: no assertion, its field
    // of view kept.
    Viewport persp;
    PerspectiveView(persp);
    ZoomViewportToRect(persp, 300.0f, 10.0f, 100.0f, 200.0f, kRegionZoomMargin);
    EXPECT_EQ(0, g_viewAsserts);
    EXPECT_FLOAT_EQ(kDefaultPerspFOV, persp.projWords[2]);
    // The reset still clears the translation of a perspective view, although there is no zoom to
    // reset.
    EXPECT_TRUE(persp.worldToView.GetTrans() == Point3(0.0f, 0.0f, 0.0f));
}

// The before snapshot opens a step and the after snapshot completes it, so the zoom and the pan
// made in between are undone together. The orthographic case changes the zoom, the perspective one
// the field of view.
TEST_F(ViewChangesTest, ViewUndoRestoresBeforeAndRedoAfterInOneStep)
{
    Viewport top, persp;
    const struct {
        Viewport* vp;
        float zoomFactor;
    } cases[] = {{TopView(top), 4.0f}, {PerspectiveView(persp), 0.5f}};
    for (const auto& c : cases) {
        Viewport& vp = *c.vp;
        const Matrix3 tmBefore = vp.worldToView;
        const float zoomBefore = vp.zoom, fovBefore = vp.projWords[2];
        RecordViewUndo(vp, kViewUndoBefore, 20015);
        ZoomViewport(vp, c.zoomFactor);
        ViewportPanBy(vp, 12, 7);
        RecordViewUndo(vp, kViewUndoAfter, 20015);
        // Taken after the step is complete, as the state that redo has to bring back.
        const Matrix3 tmAfter = vp.worldToView;
        const float zoomAfter = vp.zoom, fovAfter = vp.projWords[2];
        ASSERT_EQ(1, vp.viewUndo->undoCount());
        EXPECT_EQ(20015, vp.viewUndo->getUndoNameId());
        vp.viewUndo->undo();
        EXPECT_TRUE(tmBefore == vp.worldToView);
        EXPECT_FLOAT_EQ(zoomBefore, vp.zoom);
        EXPECT_FLOAT_EQ(fovBefore, vp.projWords[2]);
        vp.viewUndo->redo();
        EXPECT_TRUE(tmAfter == vp.worldToView);
        EXPECT_FLOAT_EQ(zoomAfter, vp.zoom);
        EXPECT_FLOAT_EQ(fovAfter, vp.projWords[2]);
    }
    // The set's view undo operations act on the viewport's own history.
    InstallViewportSubsystem();
    // The loop left the step redone, so there is one to undo here. Undoing it brings the count to
    // 0.
    ViewportUndoViewChange(&top);
    EXPECT_EQ(0, top.viewUndo->undoCount());
    // TRUE asks for the name of the step to redo, FALSE for that of the step to undo: the same id
    // moves from one side to the other.
    EXPECT_EQ(20015, GetViewUndoNameId(ViewExpOfViewport(&top), TRUE));
    ViewportRedoViewChange(&top);
    EXPECT_EQ(20015, GetViewUndoNameId(ViewExpOfViewport(&top), FALSE));
    InstallViewportServices(nullptr);
    // Without a before snapshot, or another phase: no step.
    RecordViewUndo(top, kViewUndoAfter, 20015);
    // The loop's own after snapshot used up the before snapshot, so the call above has nothing to
    // complete; 2 is neither phase. The count stays at the one step that was redone.
    RecordViewUndo(top, 2, 20015);
    EXPECT_EQ(1, top.viewUndo->undoCount());
}

// One SavedViews object serves both viewports. The perspective view must find nothing at first,
// although the top view has been saved by then, so the slots are kept apart by view type.
TEST_F(ViewChangesTest, ASavedViewComesBackPerViewTypeAsOneViewUndoStep)
{
    Viewport top, persp;
    SavedViews saved;
    for (Viewport* vp : {TopView(top), PerspectiveView(persp, 120.0f)}) {
        SCOPED_TRACE(vp->viewType);
        const Matrix3 tm = vp->worldToView;
        const float zoom = vp->zoom, fov = vp->projWords[2], focal = vp->focalDist;
        EXPECT_FALSE(saved.Restore(*vp)) << "nothing saved yet";
        EXPECT_EQ(0, vp->viewUndo->undoCount());
        saved.Save(*vp);
        ASSERT_TRUE(saved.Has(*vp));
        // These three calls change what a saved view holds: the matrix, the zoom or field of view,
        // and the focal distance. They record no undo step themselves.
        ZoomViewport(*vp, 0.5f);
        ViewportPanBy(*vp, 30, -12);
        SetViewportFocalDistance(*vp, 40.0f);
        ASSERT_TRUE(saved.Restore(*vp));
        EXPECT_TRUE(tm == vp->worldToView);
        EXPECT_FLOAT_EQ(zoom, vp->zoom);
        EXPECT_FLOAT_EQ(fov, vp->projWords[2]);
        EXPECT_FLOAT_EQ(focal, vp->focalDist);
        // The one step comes from Restore, which records it itself; the failed attempt above left
        // none.
        ASSERT_EQ(1, vp->viewUndo->undoCount());
        EXPECT_EQ(20450, vp->viewUndo->getUndoNameId());
    }
    // Each type keeps its own; a camera view is not savable, type 10 saves
    // nothing.
    Viewport front;
    SetFixedView(front, kViewFront, 0);
    EXPECT_FALSE(saved.Has(front));
    Viewport camera;
    camera.viewType = 8;
    EXPECT_FALSE(SavedViews::CanSave(camera));
    camera.viewType = 10;
    EXPECT_TRUE(SavedViews::CanSave(camera));
    // CanSave accepts type 10, but Save stores nothing for it, so Has must be asked before a saved
    // view is relied on.
    saved.Save(camera);
    EXPECT_FALSE(saved.Has(camera));
    saved.Invalidate();
    EXPECT_FALSE(saved.Has(top));
}

TEST_F(ViewChangesTest, UserAndPerspectiveSwitchesTurnZoomIntoFieldOfViewAndBack)
{
    Viewport persp;
    PerspectiveView(persp, 100.0f);
    SetViewportFOV(persp, 0.5f);
    // The zoom is taken from the focal distance and the tangent of the whole field of view, not of
    // half of it: 100 * tan(0.5) * 0.0025. The switch back solves the same formula for the angle,
    // which gives 0.5 again.
    SetActiveViewType(persp, kViewUser);
    EXPECT_EQ(kViewUser, persp.viewType);
    EXPECT_FALSE(persp.IsPerspective());
    EXPECT_NEAR(100.0f * std::tan(0.5f) * 0.0025f, persp.zoom, 1e-6f); // 0.1366
    SetActiveViewType(persp, kViewPerspective);
    EXPECT_NEAR(0.5f, persp.projWords[2], 1e-5f);
    // Both switches leave an undo step of their own.
    EXPECT_EQ(2, persp.viewUndo->undoCount());

    // Too near to look through: pulled back by what the zoom shows.
    Viewport user;
    // A focal distance of 0.5 is replaced by 2 / 0.0025 = 800, and the eye moves back by as much.
    // The formula above then yields a field of view whose tangent is 1, that is 0.7853982.
    SetOrthoUserView(*TopView(user), Matrix3(), 2.0f, 0.5f);
    SetActiveViewType(user, kViewPerspective);
    EXPECT_NEAR(-800.0f, user.worldToView.GetTrans().z, 1e-3f);
    EXPECT_NEAR(0.7853982f, user.projWords[2], 1e-6f);
    EXPECT_FLOAT_EQ(800.0f, user.focalDist);

    // From the track view: the default perspective framing.
    for (int target : {kViewPerspective, kViewUser}) {
        Viewport track;
        // The type is overwritten after the top view is set up, so that view's zoom and matrix are
        // still there and must not carry over to the new view.
        TopView(track)->viewType = kViewTypeTrackViewInViewport;
        SetActiveViewType(track, target);
        EXPECT_EQ(target, track.viewType);
        EXPECT_TRUE(track.worldToView == GetDefaultPerspectiveTM());
        EXPECT_FLOAT_EQ(kDefaultPerspDistance, track.focalDist);
    }
}

// Opposite views see the same plane from two sides, so one axis of the pan changes sign: y between
// top and bottom, x between left and right or back and front. The depth of -5 stays.
TEST_F(ViewChangesTest, FixedViewSwitchesKeepTheZoomAndMirrorThePanOfOppositeViews)
{
    const struct {
        int from, to;
        Point3 trans; // after the switch, from (30, 40, -5) and zoom 3
        float zoom;
        int line;
    } cases[] = {
        {kViewTop, kViewBottom, Point3(30.0f, -40.0f, -5.0f), 3.0f, __LINE__},
        {kViewLeft, kViewRight, Point3(-30.0f, 40.0f, -5.0f), 3.0f, __LINE__},
        {kViewBack, kViewFront, Point3(-30.0f, 40.0f, -5.0f), 3.0f, __LINE__},
        {kViewTop, kViewFront, Point3(0.0f, 0.0f, 0.0f), 3.0f, __LINE__}, // not opposite: pan not kept
        {kViewUser, kViewTop, Point3(0.0f, 0.0f, 0.0f), 1.0f, __LINE__},  // from no fixed view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Viewport vp;
        TopView(vp);
        SetFixedView(vp, c.from, 0);
        // Sets the type again by hand, as the last case starts from kViewUser, which is not a
        // fixed view.
        vp.viewType = c.from;
        Matrix3 tm = vp.worldToView;
        tm.SetTrans(Point3(30.0f, 40.0f, -5.0f));
        // The pan is the translation of the view matrix, so the matrix is set whole, with the
        // rotation of the starting view kept.
        vp.SetViewportTM(tm);
        SetViewportZoom(vp, 3.0f, nullptr);
        SetActiveViewType(vp, c.to);
        EXPECT_EQ(c.to, vp.viewType);
        EXPECT_FLOAT_EQ(c.zoom, vp.zoom);
        const Point3 got = vp.worldToView.GetTrans();
        EXPECT_NEAR(c.trans.x, got.x, 1e-4f);
        EXPECT_NEAR(c.trans.y, got.y, 1e-4f);
        EXPECT_NEAR(c.trans.z, got.z, 1e-4f);
        EXPECT_EQ(1, vp.viewUndo->undoCount()); // the fixed view's step
    }
}

// The step is recorded while the view is still a perspective one, and the type is changed
// afterwards. Leaving the camera view must drop that step, and unlike the switches tested above it
// leaves none of its own.
TEST_F(ViewChangesTest, LeavingANodeViewEmptiesItsViewUndo)
{
    Viewport camera;
    PerspectiveView(camera);
    RecordViewUndo(camera, kViewUndoBefore, 20015);
    RecordViewUndo(camera, kViewUndoAfter, 20015);
    camera.viewType = kViewCamera;
    SetActiveViewType(camera, kViewPerspective);
    EXPECT_EQ(kViewPerspective, camera.viewType);
    EXPECT_EQ(0, camera.viewUndo->undoCount());
}

// A hosted window in slot 0 moves viewport 0's record to the end.
class HostedStub : public HostedSlotWindow {
  public:
    void DrawViewportBorder(HDC) override {}
    void SetViewportPosition(int, int, int, int) override {}
    void ShowViewport() override {}
    void HideViewport() override {}
    BOOL IsViewportVisible() override { return TRUE; }
    // Reports itself as a track view, so the slot holds no ordinary viewport; the other answers
    // are neutral.
    int GetViewType() override { return kViewTypeTrackView; }
    int GetHostedSerial() override { return 0; }
    const char* GetHostedName() override { return ""; }
    void DeactivateHosted() override {}
    BOOL IsHostedActive() override { return FALSE; }
    void SetHostedActive(BOOL) override {}
    HWND GetHostedHwnd() override { return nullptr; }
};

// The undo step has to hold on to the viewport record, not to its index. After the move, index 0
// no longer means this record, so a step that went by index would write the top view's state into
// another viewport.
TEST_F(ViewChangesTest, UndoAfterTheRecordsMovedRestoresTheRecordItWasTakenFrom)
{
    BatchModeShellServices batch;
    InstallViewportSubsystem();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewUndoTestParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(nullptr, NewViewPanel(parent, WS_CHILD));
    ViewPanel* panel = GetViewPanel();
    Viewport* top = panel->GetViewport(0);
    Viewport* front = panel->GetViewport(1);
    const float topZoom = top->zoom, frontZoom = front->zoom;
    RecordViewUndo(*top, kViewUndoBefore, 20015);
    ZoomViewport(*top, 3.0f);
    RecordViewUndo(*top, kViewUndoAfter, 20015);
    panel->SetSlotWindow(0, new HostedStub());
    // The record is the same object at a new index, so the pointers taken before the move are
    // still good for the checks. If it had not moved, the rest would prove nothing.
    ASSERT_EQ(top, panel->GetViewport(3));
    top->viewUndo->undo();
    EXPECT_FLOAT_EQ(topZoom, top->zoom);
    EXPECT_EQ(kViewTop, top->viewType);
    // The front view is the neighbour that an index gone stale could hit; its zoom and type must
    // be untouched.
    EXPECT_FLOAT_EQ(frontZoom, front->zoom);
    EXPECT_EQ(kViewFront, front->viewType);
    // The panel goes before its parent window, and the services are removed after both.
    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
}

} // namespace
