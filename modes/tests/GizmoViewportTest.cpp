// The transform gizmo in a real (headless) graphics window: what a hover
// and a press over its handles do, and which tripods it draws.
#include <modes/ModeSubsystem.h>
#include <modes/TransformGizmo.h>
#include <modes/XformState.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/ModeServices.h>
#include <services/testing/ListSelectServices.h>
#include <services/Viewport.h>
#include <services/testing/OrthoViewport.h>
#include <services/neutral/NeutralStatusServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/INode.h>

#include <gtest/gtest.h>

#include <map>

using namespace modetest;

namespace {

constexpr int kW = 200;
constexpr int kH = 150;
// The gizmo's 40 units cover 0.005 x 40 of the view's smaller side.
constexpr int kTipPixels = 30;
constexpr int kHover = 0x40;
constexpr int kPress = 0x80;

class PlacedNode : public INode {
  public:
    explicit PlacedNode(const Point3& at) { tm.SetTrans(at); }
    void MaybeAutoDelete() override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    Matrix3 GetNodeTMCached(TimeValue) override { return tm; }
    Matrix3 tm;
};

class GizmoViewportSelectionDouble : public ListSelectServices {
  public:
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes.at(static_cast<size_t>(i)); }
    BOOL IsAncestorSelected(NodeSelection*, INode* node) override { return node == child; }
    INode* child = nullptr;
};

class FlyoutToolbar : public NeutralStatusServices {
  public:
    int MainToolbarGetFlyout(int id) override { return flyout[id]; }
    BOOL MainToolbarSetFlyout(int id, int entry) override
    {
        flyout[id] = entry;
        return TRUE;
    }
    std::map<int, int> flyout;
};

int GizmoViewportPump()
{
    return 1;
}
void GizmoViewportWrap(BYTE) {}
MouseManager* NoMouse()
{
    return nullptr;
}

// A top view of kW x kH pixels, one world unit per pixel, the world
// origin in the middle; one node selected at the origin, the move mode on,
// the centre handle shown.
class GizmoViewport : public ModeFixture {
  public:
    GizmoViewport()
    {
        GetXformState().ResetForTest();
        GetTransformGizmo().ResetForTest();
        InstallModeSubsystem({GizmoViewportPump, GizmoViewportWrap, NoMouse});
        GetCommandModeStack().SetMouseManager(&mouse);
        InstallStatusServices(&toolbar);
        SetTopOrthoView(vp, kW, kH);
        GWinSetup setup;
        setup.type = kGWDriverNull;
        setup.w = kW;
        setup.h = kH;
        vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
        selection.nodes = {&node};
        GetCommandModeStack().Set(&move);
        GetXformState().SetAxisConstraint(kAxisButtonZ, 1);
        GetTransformGizmo().SetCentreHandle(1);
        GetTransformGizmo().GizmoRebuild();
    }
    ~GizmoViewport()
    {
        GetTransformGizmo().ResetForTest();
        GetXformState().ResetForTest();
        UninstallModeSubsystem();
    }
    BOOL At(int x, int y, int flags)
    {
        IPoint2 point(kW / 2 + x, kH / 2 - y);
        return GetTransformGizmo().HitTestAxes(&point, &vp, flags);
    }
    int Highlight() { return GetTransformGizmo().GetHighlight(); }

    Viewport vp;
    PlacedNode node{Point3(0, 0, 0)};
    GizmoViewportSelectionDouble selection;
    FlyoutToolbar toolbar;
    TestMode move{"move", 1, MOVE_COMMAND};
    TestMode rotate{"rotate", 2, ROTATE_COMMAND};
};

} // namespace

// A hover over an axis highlights it; moving off every handle clears it,
// and so does a hover over the centre handle.
TEST(GizmoViewportTest, HoverHighlightsTheAxisUnderTheCursor)
{
    GizmoViewport fx;
    EXPECT_TRUE(fx.At(kTipPixels / 2, 0, kHover));
    EXPECT_EQ(kGizmoAxisX, fx.Highlight());
    EXPECT_TRUE(fx.At(0, kTipPixels / 2, kHover));
    EXPECT_EQ(kGizmoAxisY, fx.Highlight());
    EXPECT_FALSE(fx.At(-kTipPixels, -kTipPixels, kHover));
    EXPECT_EQ(kGizmoNone, fx.Highlight());
    fx.At(kTipPixels / 2, 0, kHover);
    EXPECT_TRUE(fx.At(0, 0, kHover)) << "the centre handle is hit";
    EXPECT_EQ(kGizmoNone, fx.Highlight());
    EXPECT_EQ(kAxisButtonZ, GetXformState().GetAxisConstraint()) << "a hover sets no constraint";
}

// A press constrains the transform to the handle's axis or plane.
TEST(GizmoViewportTest, PressConstrainsToTheHandle)
{
    GizmoViewport fx;
    EXPECT_TRUE(fx.At(0, kTipPixels / 2, kPress));
    EXPECT_EQ(kAxisButtonY, GetXformState().GetAxisConstraint());
    EXPECT_EQ(kGizmoNone, fx.Highlight());
    fx.At(0, 0, kPress);
    EXPECT_EQ(kAxisButtonY, GetXformState().GetAxisConstraint()) << "the centre handle constrains nothing";
}

// With an empty selection, or hidden, nothing is hit; outside the move mode
// the centre handle is not there to hit.
TEST(GizmoViewportTest, NothingToHitWithoutSelectionOrCentreOutsideMove)
{
    GizmoViewport fx;
    fx.selection.nodes.clear();
    GetTransformGizmo().GizmoRebuild();
    EXPECT_FALSE(fx.At(kTipPixels / 2, 0, kPress));
    RECT rect;
    GetTransformGizmo().GetScreenRect(fx.vp, rect);
    EXPECT_TRUE(IsRectEmpty(&rect));

    fx.selection.nodes = {&fx.node};
    GetTransformGizmo().GizmoRebuild();
    GetTransformGizmo().SetHidden(1);
    EXPECT_FALSE(fx.At(kTipPixels / 2, 0, kPress));
    GetTransformGizmo().SetHidden(0);

    GetCommandModeStack().Set(&fx.rotate);
    fx.At(kTipPixels / 2, 0, kHover);
    EXPECT_TRUE(fx.At(0, 0, kHover) == FALSE || fx.Highlight() != kGizmoNone)
        << "over the centre only an axis can be hit";
}

// At object level a selected child of a selected parent gets no tripod of
// its own: the gizmo's area covers the parent's tripod only.
TEST(GizmoViewportTest, SelectedChildOfSelectedParentHasNoTripod)
{
    GizmoViewport fx;
    PlacedNode child(Point3(-60, -40, 0));
    fx.selection.nodes = {&fx.node, &child};
    GetTransformGizmo().GizmoRebuild();
    RECT both;
    GetTransformGizmo().GetScreenRect(fx.vp, both);
    fx.selection.child = &child;
    GetTransformGizmo().GizmoRebuild();
    RECT parentOnly;
    GetTransformGizmo().GetScreenRect(fx.vp, parentOnly);
    const POINT childAt = {kW / 2 - 60, kH / 2 + 40};
    EXPECT_TRUE(PtInRect(&both, childAt));
    EXPECT_FALSE(PtInRect(&parentOnly, childAt));
    const POINT parentAt = {kW / 2, kH / 2};
    EXPECT_TRUE(PtInRect(&parentOnly, parentAt));
}
