// The road of one edit, in-process as the program sets it up: the panel and
// its four viewports, the scene with one test box at the origin, the
// command modes with the move mode current and the X constraint, the
// transform gizmo and the selection.  Mouse messages go to the top
// viewport's window: a click selects the box, a drag moves it along X in
// one undo step that undo and redo reverse and repeat, and a right-click
// during a drag puts it back without a step.  A press on a gizmo handle
// away from the box drags it along the handle's axis, and the snap state
// and constraint the press changed come back at the end, released or
// aborted.  Switching from the select mode to the move mode draws the
// gizmo in its own style at once.
#include <app/ApplicationInterface.h>

#include <modes/ModeStack.h>
#include <modes/ModeSubsystem.h>
#include <modes/TransformGizmo.h>
#include <plugins/testplugins/TestBox.h>
#include <plugins/testplugins/TestClasses.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <select/SelectServicesImpl.h>
#include <services/testing/BatchModeShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportSubsystem.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/interact/Transformer.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 600;
constexpr int kDragX = 40;
constexpr int kDragY = 20;
constexpr int kMoves = 5;
constexpr int kMoveModeId = 1;

MouseManager s_mouse;

MouseManager* TheMouseManager()
{
    return &s_mouse;
}

int PumpNothing()
{
    return 1;
}

void NoWrap(BYTE) {}

class Shell : public BatchModeShellServices {
  public:
    Shell() : BatchModeShellServices(FALSE) {}
    MouseManager* GetMouseManager() override { return &s_mouse; }
    // The gizmo style, as a fresh ini file has it.
    int GetTransformGizmoPref() override { return 1; }
};

struct Steps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

void CollectStep(HoldStep* step, const char* name, void* context)
{
    Steps* s = static_cast<Steps*>(context);
    s->steps.emplace_back(step);
    s->names.push_back(name ? name : "");
}

HWND MakeParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RoadOfOneEditParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, kPanelWidth + 40, kPanelHeight + 60,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

class RoadOfOneEdit : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetCOREInterface(&GetApplicationInterface());
        InstallAppShellServices(&m_shell);
        InstallModeSubsystem({PumpNothing, NoWrap, TheMouseManager});
        InstallViewportSubsystem();
        InstallSelectSubsystem();
        SetCurrentScene(&m_scene);
        m_scene.rootNode = m_root;
        m_parent = MakeParent();
        m_panel = NewViewPanel(m_parent, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(nullptr, m_panel);
        MoveWindow(m_panel->GetWindow(), 0, 0, kPanelWidth, kPanelHeight, FALSE);
        m_panel->ResizeViewPanel(kPanelWidth, kPanelHeight);
        InitCommandModes();
        InitTransformGizmo();

        m_box = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!m_box->GetTransformController())
            m_box->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        m_box->ReplaceReference(NODE_REF_OBJECT, new TestBox);
        m_box->SetNodeNameRaw("Box01");
        m_root->AddChild(m_box, -1);

        GetCommandModeStack().SetStd(kMoveModeId);
        GetCOREInterface()->SetAxisConstraints(AXIS_CONSTRAINT_X);
        for (int i = 0; i < kViewportSlotCount; ++i) {
            if (m_panel->GetViewport(i)->viewType == kViewTop)
                m_top = i;
        }
        ASSERT_GE(m_top, 0);
        theHold.SetStepSink(CollectStep, &m_steps);
    }
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        if (m_panel)
            m_panel->DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallViewportServices(nullptr);
        InstallSelectServices(nullptr);
        UninstallModeSubsystem();
        InstallAppShellServices(nullptr);
        SetCurrentScene(nullptr);
        SetCOREInterface(nullptr);
    }

    Viewport* Top() { return m_panel->GetViewport(m_top); }
    HWND TopWindow() { return m_panel->GetLabelWindow(m_top); }

    // The screen point of a world point in the top viewport, by the
    // viewport's own mapping.
    IPoint2 ScreenOf(const Point3& world)
    {
        GraphicsWindow* gw = Top()->gw;
        gw->setTransform(Matrix3());
        IPoint3 out;
        gw->wTransPoint(&world, &out);
        return IPoint2(out.x, out.y);
    }

    void Send(UINT message, WPARAM keys, IPoint2 p) { SendMessageA(TopWindow(), message, keys, MAKELPARAM(p.x, p.y)); }

    void Drag(IPoint2 from, bool abort)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        for (int i = 1; i <= kMoves; ++i)
            Send(WM_MOUSEMOVE, MK_LBUTTON, IPoint2(from.x + kDragX * i / kMoves, from.y + kDragY * i / kMoves));
        const IPoint2 end(from.x + kDragX, from.y + kDragY);
        if (abort) {
            // The viewport ignores a right press that follows a closed menu
            // too closely, by the time of the last message taken from the
            // queue: take one now, as a running program has.
            PostMessageA(TopWindow(), WM_NULL, 0, 0);
            MSG msg;
            PeekMessageA(&msg, TopWindow(), WM_NULL, WM_NULL, PM_REMOVE);
            Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, end);
        }
        Send(WM_LBUTTONUP, 0, end);
        if (abort)
            Send(WM_RBUTTONUP, 0, end);
    }

    Point3 Pos() { return m_box->GetNodeTM(0).GetTrans(); }

    // The top viewport's colour buffer at a pixel (0x00RRGGBB).
    DWORD PixelAt(IPoint2 p)
    {
        GraphicsWindow* gw = Top()->gw;
        int size = 0;
        if (!gw->getBufferSize(kGWColorBuffer, &size) || size <= 0)
            return 0;
        std::vector<DWORD> pixels(static_cast<size_t>(size) / sizeof(DWORD));
        gw->getBuffer(kGWColorBuffer, size, pixels.data());
        const int width = gw->getWinSizeX();
        const size_t at = static_cast<size_t>(p.y) * width + p.x;
        return at < pixels.size() ? pixels[at] & 0xFFFFFF : 0;
    }

    int SelectedCount() { return NodeSelGetCount(GetSelectionSet()); }

    // A point of the gizmo's handle `axis` in the top viewport outside the
    // box, found by hovering up from the pivot (the Y handle runs up the
    // screen); (-1, -1) when there is none.
    IPoint2 HandlePointOutsideTheBox(int axis)
    {
        const IPoint2 pivot = ScreenOf(Pos());
        const IPoint2 boxTop = ScreenOf(Pos() + Point3(0, kTestBoxDefaultSize / 2, 0));
        // Beyond the reach of a hit on the box's edge.
        for (int y = boxTop.y - kClearOfTheBox; y > pivot.y - kPanelHeight / 2 && y > 0; --y) {
            IPoint2 p(pivot.x, y);
            GizmoHitTestAxes(&p, Top(), kHoverHit);
            if (GetTransformGizmo().GetHighlight() == axis)
                return p;
        }
        return IPoint2(-1, -1);
    }

    static constexpr int kHoverHit = 0x40;
    static constexpr int kYAxisOffset = 8;
    static constexpr int kClearOfTheBox = 8;

    Shell m_shell;
    Scene m_scene;
    RootNode* m_root = new RootNode;
    HWND m_parent = nullptr;
    ViewPanel* m_panel = nullptr;
    Node* m_box = nullptr;
    int m_top = -1;
    Steps m_steps;
};

TEST_F(RoadOfOneEdit, ClickSelectsDragMovesAlongXUndoRedoAndAbort)
{
    // 1. A click on the box selects it alone.
    const IPoint2 pivot = ScreenOf(Point3(0, 0, 0));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, pivot);
    Send(WM_LBUTTONUP, 0, pivot);
    ASSERT_EQ(SelectedCount(), 1);
    EXPECT_EQ(NodeSelGetNode(GetSelectionSet(), 0), m_box);
    // The gizmo appeared at the pivot.
    RECT gizmo;
    GetTransformGizmo().GetScreenRect(*Top(), gizmo);
    const POINT pivotPoint = {pivot.x, pivot.y};
    EXPECT_TRUE(PtInRect(&gizmo, pivotPoint))
        << gizmo.left << "," << gizmo.top << " " << gizmo.right << "," << gizmo.bottom;
    const size_t stepsBefore = m_steps.steps.size();

    // 2. A drag from inside the box, away from the gizmo's handles (they
    // run along +X and +Y from the pivot), 40 px right and 20 px down.
    const IPoint2 corner = ScreenOf(Point3(-kTestBoxDefaultSize / 3, -kTestBoxDefaultSize / 3, 0));
    Drag(corner, false);
    ViewExpAdapter view(Top());
    IPoint2 a = corner;
    IPoint2 b(corner.x + kDragX, corner.y);
    const float worldPerDrag = view.MapScreenToView(b, 0.0f).x - view.MapScreenToView(a, 0.0f).x;
    const Point3 moved = Pos();
    EXPECT_NEAR(moved.x, worldPerDrag, 0.01f * std::fabs(worldPerDrag) + 1e-3f);
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_FLOAT_EQ(moved.y, 0.0f);
    EXPECT_FLOAT_EQ(moved.z, 0.0f);
    ASSERT_EQ(m_steps.steps.size(), stepsBefore + 1);
    EXPECT_EQ(m_steps.names.back(), "ResID:10004");
    // The box's right edge is drawn where it went (between two grid lines),
    // not where the box's old right edge was.
    const IPoint2 newEdge = ScreenOf(moved + Point3(kTestBoxDefaultSize / 2, kTestBoxDefaultSize / 4, 0));
    const IPoint2 empty = ScreenOf(moved + Point3(kTestBoxDefaultSize, kTestBoxDefaultSize / 4, 0));
    EXPECT_NE(PixelAt(newEdge), PixelAt(empty)) << std::hex << PixelAt(newEdge);

    // 3. Undo puts the box back and leaves it selected; redo moves it again.
    m_steps.steps.back()->Undo();
    EXPECT_NEAR(Pos().x, 0.0f, 1e-4f);
    EXPECT_EQ(SelectedCount(), 1);
    m_steps.steps.back()->Redo();
    EXPECT_NEAR(Pos().x, moved.x, 1e-4f);

    // 4. A right-click during a drag aborts it: the box stays, no step.
    const size_t stepsAfter = m_steps.steps.size();
    Drag(ScreenOf(moved + Point3(-kTestBoxDefaultSize / 3, -kTestBoxDefaultSize / 3, 0)), true);
    EXPECT_NEAR(Pos().x, moved.x, 1e-4f);
    EXPECT_EQ(m_steps.steps.size(), stepsAfter);
}

// The select mode draws the plain tripod, the move mode the gizmo; the
// constraint (X) stays across the switch, so nothing but the mode change
// itself can redraw the tripod.
TEST_F(RoadOfOneEdit, SwitchingToTheMoveModeRedrawsTheTripodAsTheGizmo)
{
    const IPoint2 pivot = ScreenOf(Point3(0, 0, 0));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, pivot);
    Send(WM_LBUTTONUP, 0, pivot);
    ASSERT_EQ(SelectedCount(), 1);
    const auto redrawAll = [this] {
        for (int i = 0; i < kViewportSlotCount; ++i)
            InvalidateViewport(m_panel->GetViewport(i), 0);
        RedrawViews(0, kRedrawKindForced);
    };
    // A point of the Y axis inside the box, between its edges.
    const IPoint2 onY(pivot.x, pivot.y - kYAxisOffset);

    GetCommandModeStack().SetStd(MODE_ID_SELECT);
    redrawAll();
    const DWORD plain = PixelAt(onY);
    GetCommandModeStack().SetStd(kMoveModeId);
    const DWORD switched = PixelAt(onY);
    redrawAll();
    const DWORD gizmo = PixelAt(onY);
    EXPECT_NE(plain, gizmo) << "the two styles differ on the Y axis";
    EXPECT_EQ(switched, gizmo) << std::hex << "after the switch " << switched << ", redrawn " << gizmo;
}

TEST_F(RoadOfOneEdit, APressOnAHandleAwayFromTheBoxDragsItAndGivesTheSnapsBack)
{
    lumotest::TempDir folder;
    getCfgMgr()->setIniFile(lumotest::Narrow(folder.File(L"lumo.ini")).c_str());
    OsnapManager snaps;
    m_scene.osnapManager = &snaps;
    const IPoint2 pivot = ScreenOf(Point3(0, 0, 0));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, pivot);
    Send(WM_LBUTTONUP, 0, pivot);
    ASSERT_EQ(SelectedCount(), 1);

    struct Case {
        const char* name;
        bool abort;
        int restoreAxis;
        // The constraint after the gesture: the handle's, or X back.
        int constraint;
    } cases[] = {
        {"released", false, 0, AXIS_CONSTRAINT_Y},
        {"released, the axis restored", false, 1, AXIS_CONSTRAINT_X},
        {"aborted by a right-click, the axis restored", true, 1, AXIS_CONSTRAINT_X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetTransformGizmo().SetRestoreAxis(c.restoreAxis);
        GetCOREInterface()->SetAxisConstraints(AXIS_CONSTRAINT_X);
        snaps.setactive(1);
        const IPoint2 handle = HandlePointOutsideTheBox(kGizmoAxisY);
        ASSERT_GE(handle.x, 0) << "no point of the Y handle lies outside the box";
        const Point3 before = Pos();
        const size_t steps = m_steps.steps.size();

        Drag(handle, c.abort);
        EXPECT_EQ(SelectedCount(), 1) << "the press selected or cleared nothing";
        EXPECT_EQ(snaps.getactive(), 1) << "object snaps are back on";
        EXPECT_EQ(GetCOREInterface()->GetAxisConstraints(), c.constraint);
        if (c.abort) {
            EXPECT_NEAR(Pos().y, before.y, 1e-4f);
            EXPECT_EQ(m_steps.steps.size(), steps);
        } else {
            // Along Y alone: the drag went down the screen and to the right.
            EXPECT_LT(Pos().y, before.y - 1e-3f);
            EXPECT_NEAR(Pos().x, before.x, 1e-4f);
            EXPECT_EQ(m_steps.steps.size(), steps + 1);
        }
    }
    m_scene.osnapManager = nullptr;
    getCfgMgr()->setIniFile(nullptr);
}

} // namespace

// Creation of a Test Box in the top viewport: a press, drag and release away
// from the box make a new node there, alone in the selection, in one undo
// step; ending the creation takes its mode off the stack.
class TestBoxClass : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestBox); }
    const char* ClassName() override { return "Box"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return TEST_BOX_CLASS; }
    const char* Category() override { return ""; }
};

TEST_F(RoadOfOneEdit, ACreationDragMakesASelectedBoxWhereItStarted)
{
    TestBoxClass box;
    SetActiveViewportIndex(m_top);
    EXPECT_EQ(1, StartObjectCreation(GetCOREInterface(), &box));
    EXPECT_EQ(MODE_ID_CREATE, ModeStackGetTopID());
    const Point3 at(60.0f, 40.0f, 0.0f);
    Drag(ScreenOf(at), false);
    ASSERT_EQ(2, m_root->NumberOfChildren());
    INode* made = m_root->GetChildNode(1);
    EXPECT_STRNE("Box01", made->GetNodeName()) << "a name of its own";
    EXPECT_STRNE("", made->GetNodeName());
    EXPECT_LT((made->GetNodeTM(0).GetTrans() - at).Length(), 2.0f);
    EXPECT_GT(static_cast<TestBox*>(made->GetObjectRef())->GetSize(), 10.0f);
    ASSERT_EQ(1, SelectedCount());
    EXPECT_EQ(made, NodeSelGetNode(GetSelectionSet(), 0));
    EXPECT_EQ(1u, m_steps.names.size());
    EXPECT_EQ(1, EndObjectCreation(GetCOREInterface(), &box));
    EXPECT_NE(MODE_ID_CREATE, ModeStackGetTopID());
}
