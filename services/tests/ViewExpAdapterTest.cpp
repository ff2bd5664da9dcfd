// The ViewExp adapter over a viewport record: the node hit table with its
// cycling and the two hit logs, shared by every adapter of the viewport,
// and the positions it hands on to the viewports, scene files and command
// modes by name.
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <baskel/Assert.h>
#include <drawsy/testing/RecordingGW.h>
#include <orvane/INode.h>
#include <orvane/interact/CommandMode.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node that stands for another (as an xref's proxy stands for the node it
// shows): hit logs must record the actual node.
class ProxyNode : public INode {
  public:
    // Without an actual node the proxy stands for itself, so the same class also serves as an
    // ordinary node.
    explicit ProxyNode(INode* actual = nullptr) : m_actual(actual) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    INode* AnswerSelf() override { return m_actual ? m_actual : this; }

  private:
    INode* m_actual;
};

// The assert hook is a plain function without context, so its count is kept here; a test sets it
// to zero before use.
int s_asserts = 0;
void ViewExpAdapterCountAssert(int, const char*)
{
    ++s_asserts;
}

TEST(ViewExpAdapterHits, CurrentHitSortsThenCyclesByTheViewportsIndex)
{
    Viewport vp;
    ViewExpAdapter view(&vp);
    // An empty table answers null, so the cycle index is not applied to a count of zero.
    EXPECT_EQ(view.GetCurrentNodeHit(), nullptr);

    ProxyNode at30, at10, at20;
    // Logged out of order on purpose, so that sorting by distance can be seen.
    view.AddNodeHit(&at30, 30);
    view.AddNodeHit(&at10, 10);
    view.AddNodeHit(&at20, 20);
    // As logged until the current hit is asked for.
    EXPECT_EQ(view.GetNodeHit(0), &at30);

    // The cycle index wraps at the number of hits: with three hits, 3 gives entry 0 and 4 gives
    // entry 1.
    const struct {
        int cycle;
        INode* expected;
    } cases[] = {{0, &at10}, {1, &at20}, {2, &at30}, {3, &at10}, {4, &at20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        // The index belongs to the viewport record, not to the adapter, so it is set there.
        vp.hitCycleIndex = c.cycle;
        EXPECT_EQ(view.GetCurrentNodeHit(), c.expected);
    }
    // The table stays sorted.
    EXPECT_EQ(view.GetNodeHit(0), &at10);
    EXPECT_EQ(view.GetNodeHit(2), &at30);
    EXPECT_EQ(view.NodeHitCount(), 3);
}

TEST(ViewExpAdapterHits, DistancesCompareUnsignedAndTiesKeepTheirOrder)
{
    Viewport vp;
    ProxyNode distant, first, second;
    // A signed comparison would take this for the smallest distance and put it first.
    vp.AddNodeHit(&distant, 0x80000000u); // negative as a signed word
    // Two equal distances: the sort must keep the order of logging, or cycling through overlapping
    // nodes would not be predictable.
    vp.AddNodeHit(&first, 5);
    vp.AddNodeHit(&second, 5);
    EXPECT_EQ(vp.GetCurrentNodeHit(), &first);
    vp.hitCycleIndex = 1;
    EXPECT_EQ(vp.GetCurrentNodeHit(), &second);
    vp.hitCycleIndex = 2;
    EXPECT_EQ(vp.GetCurrentNodeHit(), &distant);
}

TEST(ViewExpAdapterHits, IndexOutsideTheTableIsReportedAndAnswersNull)
{
    Viewport vp;
    ViewExpAdapter view(&vp);
    ProxyNode node;
    view.AddNodeHit(&node, 1);
    // The counting hook replaces the current one, so the two bad indices can be counted.
    const AssertHook previous = SetAssertHook(ViewExpAdapterCountAssert);
    s_asserts = 0;
    // With one entry, 1 is just past the end and -1 just before the start; each adds one report.
    EXPECT_EQ(view.GetNodeHit(1), nullptr);
    EXPECT_EQ(view.GetNodeHit(-1), nullptr);
    EXPECT_EQ(s_asserts, 2);
    EXPECT_EQ(view.GetNodeHit(0), &node);
    EXPECT_EQ(s_asserts, 2);
    // The hook is process-wide, so the earlier one goes back for the tests that follow.
    SetAssertHook(previous);
}

TEST(ViewExpAdapterHits, AdaptersOfOneViewportShareHitsAndLogs)
{
    Viewport vp;
    ViewExpAdapter one(&vp);
    ViewExpAdapter two(&vp);
    ProxyNode real;
    ProxyNode proxy(&real);
    ProxyNode other;

    one.AddNodeHit(&real, 4);
    // The free function writes to the same table as the method, here through the second adapter.
    LogViewExpNodeHit(&two, &other, 2);
    EXPECT_EQ(two.NodeHitCount(), 2);
    // Distance 2 sorts ahead of distance 4, although it was logged later and through the other
    // adapter.
    EXPECT_EQ(one.GetCurrentNodeHit(), &other);
    two.ClearNodeHits();
    EXPECT_EQ(one.NodeHitCount(), 0);

    // Sub-object hits go to the actual node, in a log both adapters see.
    one.LogHit(&proxy, nullptr, 3, 7, new HitData);
    // A hit without HitData is logged like any other.
    one.LogHit(&other, nullptr, 1, 8, nullptr);
    EXPECT_EQ(two.NumSubObjHits(), 2);
    // Comparing addresses shows one shared list, not two with equal contents.
    EXPECT_EQ(&two.GetSubObjHitList(), &one.GetSubObjHitList());
    // Accepts the real node in either place, so the order of the sub-object log is left open.
    EXPECT_EQ(two.GetSubObjHitList().First()->m_node == &real ||
                  two.GetSubObjHitList().First()->Next()->m_node == &real,
              true);
    two.ClearSubObjHitList();
    EXPECT_EQ(one.NumSubObjHits(), 0);

    // Controller hits are added at the head.
    one.CtrlLogHit(&proxy, 1, 2, 3);
    two.CtrlLogHit(&other, 4, 5, 6);
    CtrlHitRecord* head = one.GetCtrlHitList().First();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_node, &other);
    ASSERT_NE(head->m_next, nullptr);
    // The proxy was logged, but the record holds the node it stands for.
    EXPECT_EQ(head->m_next->m_node, &real);
    // The last argument of CtrlLogHit comes back as m_infoExtra.
    EXPECT_EQ(head->m_next->m_infoExtra, 3u);
    one.ClearCtrlHitList();
    EXPECT_EQ(two.GetCtrlHitList().First(), nullptr);
}

TEST(ViewExpAdapterHits, WithoutAViewportEverythingIsEmpty)
{
    ViewExpAdapter view(nullptr);
    ProxyNode node;
    view.AddNodeHit(&node, 1);
    view.LogHit(&node, nullptr, 1, 0, new HitData); // freed, not leaked
    view.CtrlLogHit(&node, 1, 0, 0);
    EXPECT_EQ(view.NodeHitCount(), 0);
    EXPECT_EQ(view.GetCurrentNodeHit(), nullptr);
    EXPECT_EQ(view.NumSubObjHits(), 0);
    // Even without a viewport a list is returned, and it is empty, so callers can walk it without
    // a null check.
    EXPECT_EQ(view.GetCtrlHitList().First(), nullptr);
}

// ---- positions handed on by name ----

struct RecordingViews : NeutralViewportServices {
    std::vector<std::string> calls;
    // Stands for the panel slot the viewport sits in; -1 means none, and the adapter then has no
    // window.
    int panelIndex = -1;
    HWND window = nullptr;
    void GetPointOnConstructionPlane(Viewport*, const IPoint2& p, Point3* out) override
    {
        calls.push_back("GetPointOnConstructionPlane");
        *out = Point3(float(p.x), float(p.y), 0.0f);
    }
    void SetViewportGridSpacing(Viewport* vp, float spacing) override
    {
        calls.push_back("SetViewportGridSpacing");
        // Written to the record as well as logged, because the spacing is read back through
        // GetGridSize.
        vp->gridSpacing = spacing;
    }
    void ViewportSnapPoint(Viewport*, Point3& out, const IPoint2& in, IPoint2& screenOut, const Matrix3*,
                           DWORD flags) override
    {
        // Flags are logged in decimal, so 0x20 appears as 32.
        calls.push_back("ViewportSnapPoint " + std::to_string(flags));
        out = Point3(1.0f, 2.0f, 0.0f);
        // One pixel is added to each coordinate, so a result shows both that the snap ran and
        // which point it was given.
        screenOut = IPoint2(in.x + 1, in.y + 1);
    }
    // Doubling makes the answer differ from the input, so a length passed through unsnapped would
    // be noticed.
    float ViewportSnapLength(Viewport*, float length) override { return length * 2.0f; }
    float ViewExpGetCPDisplacement(Viewport*, const Point3&, const Point3&, const IPoint2& s1, const IPoint2& s2,
                                   BOOL) override
    {
        // The difference of the screen x values shows that both screen points arrive in order: 9 -
        // 2 = 7.
        return float(s2.x - s1.x);
    }
    void SetCameraView(Viewport*, INode*) override { calls.push_back("SetCameraView"); }
    void SetSpotView(Viewport*, INode*) override { calls.push_back("SetSpotView"); }
    void ViewportResetView(Viewport*, int perspective) override
    {
        calls.push_back("ViewportResetView " + std::to_string(perspective));
    }
    void UpdateViewControlButtons(int kind, int mode) override
    {
        calls.push_back("UpdateViewControlButtons " + std::to_string(kind) + " " + std::to_string(mode));
    }
    float GetNonScaleObjSize() override { return 3.5f; }
    BOOL ViewportSetBkgDisplay(Viewport*, BOOL on) override
    {
        calls.push_back("ViewportSetBkgDisplay " + std::to_string(on));
        return TRUE;
    }
    BOOL ViewportGetBkgDisplay(Viewport*) override { return TRUE; }
    int FindViewportIndex(HWND) override { return panelIndex; }
    // Hands out the window for the matching slot alone, so the adapter must pass on the index it
    // just found.
    HWND GetViewportWindow(int index) override { return index == panelIndex ? window : nullptr; }
};

struct RecordingPlanes : NeutralFileServices {
    void GetConstructionPlaneTM(Viewport*, Matrix3& out) override
    {
        out = Matrix3();
        // A plane lifted by 5 makes the effect of its transform visible in a mapped point.
        out.SetTrans(Point3(0.0f, 0.0f, 5.0f));
    }
};

struct RecordingGrids : NeutralModeServices {
    std::vector<std::string> calls;
    // The adapter that made the last tracking or placing call, kept to compare with the one under
    // test.
    ViewExp* view = nullptr;
    void GridTrackSurface(ViewExp* vpt, const IPoint2&, Matrix3*, ULONG flags) override
    {
        view = vpt;
        calls.push_back("GridTrackSurface " + std::to_string(flags));
    }
    void GridPlaceFloatingGrid(ViewExp* vpt, const IPoint2&, BOOL keep, Matrix3*) override
    {
        view = vpt;
        calls.push_back("GridPlaceFloatingGrid " + std::to_string(keep));
    }
    void GridResetFloatingGrid() override { calls.push_back("GridResetFloatingGrid"); }
};

class ViewExpAdapterPositions : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The sets are installed by address, so they must stay alive until TearDown puts the
        // neutral ones back; as members of the fixture they do.
        InstallViewportServices(&m_views);
        InstallFileServices(&m_planes);
        InstallModeServices(&m_grids);
        m_vp.SetViewportGraphicsWindow(&m_gw);
        // Gives the viewport a size of 200 by 100, the same as the window the pointer test
        // creates.
        m_vp.SetViewportPosition(0, 0, 200, 100);
    }
    void TearDown() override
    {
        InstallViewportServices(nullptr);
        InstallFileServices(nullptr);
        InstallModeServices(nullptr);
    }

    RecordingViews m_views;
    RecordingPlanes m_planes;
    RecordingGrids m_grids;
    drawsytest::RecordingGW m_gw;
    Viewport m_vp;
    // Declared after m_vp, whose address it takes; the adapter is also destroyed before its
    // viewport.
    ViewExpAdapter m_view{&m_vp};
};

TEST_F(ViewExpAdapterPositions, ConstructionPlaneSnapsAndGridGoToTheirOwners)
{
    EXPECT_EQ(m_view.GetPointOnCP(IPoint2(3, 4)), Point3(3.0f, 4.0f, 0.0f));
    IPoint2 out;
    EXPECT_EQ(m_view.SnapPoint(IPoint2(3, 4), out, nullptr, 0x20), Point3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(out, IPoint2(4, 5));
    EXPECT_FLOAT_EQ(m_view.SnapLength(6.0f), 12.0f);
    EXPECT_FLOAT_EQ(m_view.GetCPDisp(Point3(), Point3(1.0f, 0.0f, 0.0f), IPoint2(2, 0), IPoint2(9, 0), FALSE), 7.0f);
    Matrix3 cp;
    m_view.GetConstructionTM(cp);
    EXPECT_EQ(cp.GetTrans(), Point3(0.0f, 0.0f, 5.0f));
    // The plane's transform adds its height of 5: (1, 2, 0) becomes (1, 2, 5).
    EXPECT_EQ(m_view.MapCPToWorld(Point3(1.0f, 2.0f, 0.0f)), Point3(1.0f, 2.0f, 5.0f));
    m_view.SetGridSize(25.0f);
    EXPECT_FLOAT_EQ(m_view.GetGridSize(), 25.0f);
    EXPECT_FLOAT_EQ(m_view.NonScalingObjectSize(), 3.5f);
    m_view.SetBkgDisplay(1);
    EXPECT_TRUE(m_view.GetBkgDisplay());
    // Four entries in call order; the snapped length, displacement, object size and background
    // query are answered without being logged.
    EXPECT_EQ(m_views.calls, (std::vector<std::string>{"GetPointOnConstructionPlane", "ViewportSnapPoint 32",
                                                       "SetViewportGridSpacing", "ViewportSetBkgDisplay 1"}));
}

TEST_F(ViewExpAdapterPositions, NodeViewsRefreshTheButtonsOnlyForTheActiveViewport)
{
    ProxyNode camera;
    // The viewport is not active yet, so these two calls log no button update.
    m_view.SetViewCamera(&camera);
    m_view.SetViewSpot(&camera);
    m_vp.active = 1;
    m_view.SetViewCamera(&camera);
    m_view.SetViewSpot(&camera);
    // Inactive again, yet the reset below still updates the buttons: unlike the node views, it
    // does not depend on the active flag.
    m_vp.active = 0;
    m_view.ResetView(0);
    EXPECT_EQ(m_views.calls,
              (std::vector<std::string>{"SetCameraView", "SetSpotView", "SetCameraView", "UpdateViewControlButtons 1 0",
                                        "SetSpotView", "UpdateViewControlButtons 1 0", "ViewportResetView 0",
                                        "UpdateViewControlButtons 0 0"}));

    // What the view looks through, by its type.
    m_vp.viewNode = &camera;
    // The view node stays the same throughout; the view type alone decides which of the two
    // getters returns it.
    m_vp.viewType = kViewCamera;
    EXPECT_EQ(m_view.GetViewCamera(), &camera);
    EXPECT_EQ(m_view.GetViewSpot(), nullptr);
    m_vp.viewType = kViewSpot;
    EXPECT_EQ(m_view.GetViewCamera(), nullptr);
    EXPECT_EQ(m_view.GetViewSpot(), &camera);
}

TEST_F(ViewExpAdapterPositions, ViewQueriesAnswerFromTheRecord)
{
    // An orthographic view answers its effective zoom as field of view.
    m_vp.perspective = 0;
    m_vp.zoom = 0.5f;
    // Called after perspective and zoom are changed, so the projection is worked out from the new
    // values.
    m_vp.UpdateViewportProjection();
    EXPECT_FLOAT_EQ(m_view.GetFOV(), m_vp.GetEffectiveZoom());
    EXPECT_FALSE(m_view.IsPerspView());
    // No grid plane but for a grid view holding a grid.
    EXPECT_EQ(m_view.GetGridType(), -1);
    m_vp.viewType = kViewGrid;
    m_vp.viewSubType = 3;
    EXPECT_EQ(m_view.GetGridType(), -1); // its holder has no grid
}

TEST_F(ViewExpAdapterPositions, FloatingGridCallsCarryThisAdapter)
{
    m_view.TrackImplicitGrid(IPoint2(1, 2), nullptr, 17);
    // Shift arrives as keep = 0 and Alt, in the next call, as keep = 1.
    m_view.CommitImplicitGrid(IPoint2(1, 2), MOUSE_SHIFT, nullptr);
    m_view.CommitImplicitGrid(IPoint2(1, 2), MOUSE_ALT, nullptr);
    m_view.ReleaseImplicitGrid();
    // The grid services receive the adapter itself, not the viewport record behind it.
    EXPECT_EQ(m_grids.view, &m_view);
    EXPECT_EQ(m_grids.calls, (std::vector<std::string>{"GridTrackSurface 17", "GridPlaceFloatingGrid 0",
                                                       "GridPlaceFloatingGrid 1", "GridResetFloatingGrid"}));
}

// Moves the display's one pointer: runs while nothing else runs.
class ViewExpAdapterPointer : public ViewExpAdapterPositions {};

TEST_F(ViewExpAdapterPointer, CursorSnapsOnlyStrictlyInsideTheViewportsWindow)
{
    // Without a panel slot there is no window and nothing snaps.
    IPoint2 in(10, 10);
    IPoint2 out(-7, -7);
    // The slot is still -1, so out must keep its marker value of -7.
    m_view.SnapCursorPoint(in, out, nullptr, 0);
    EXPECT_EQ(m_view.GetHWnd(), nullptr);
    EXPECT_EQ(out, IPoint2(-7, -7));

    // A popup without a border has a client area as large as the window, so 200 by 100 are also
    // the limits for the pointer.
    HWND window =
        CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // From here on the services name a slot and a window for it, which is all the adapter needs to
    // find its window.
    m_views.panelIndex = 2;
    m_views.window = window;
    EXPECT_EQ(m_view.GetHWnd(), window);

    // Cursor positions are screen coordinates, so each case is offset by where the client area
    // really starts.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const struct {
        int x, y;
        // Zero is already outside while 199 is inside and 200 is not: x must be greater than 0 and
        // less than the width.
        bool snaps;
    } cases[] = {{50, 50, true}, {0, 50, false}, {50, 0, false}, {199, 50, true}, {200, 50, false}, {-30, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ASSERT_TRUE(SetCursorPos(origin.x + c.x, origin.y + c.y));
        m_views.calls.clear();
        // Set back to the marker for each case, or an earlier snap would hide a later one that did
        // nothing.
        out = IPoint2(-7, -7);
        m_view.SnapCursorPoint(in, out, nullptr, 4);
        EXPECT_EQ(!m_views.calls.empty(), c.snaps);
        // A snap turns in, (10, 10), into (11, 11). The pointer's place decides whether to snap
        // but is not the point snapped.
        EXPECT_EQ(out, c.snaps ? IPoint2(11, 11) : IPoint2(-7, -7));
    }
    DestroyWindow(window);
}

} // namespace
