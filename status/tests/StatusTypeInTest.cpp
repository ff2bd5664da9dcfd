// The transform type-in on real nodes through the panel's real fields:
// values are typed into the X/Y/Z edits and confirmed with Enter, or
// dragged on a spinner, as the user does.
#include <status/StatusPanel.h>
#include <status/StatusTypeIn.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/ListSelectServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/controls/CustCtrl.h>

#include <tessal/Decomp.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace statusids;

constexpr float kTypeInEps = 1e-3f;

void TypeInExpectNear(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, kTypeInEps);
    EXPECT_NEAR(got.y, want.y, kTypeInEps);
    EXPECT_NEAR(got.z, want.z, kTypeInEps);
}

class TypeInMode : public CommandMode {
  public:
    int Class() override { return modeClass; }
    int ID() override { return 1; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        return nullptr;
    }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}
    int modeClass = MOVE_COMMAND;
};

// The mode on top, the time, each node's transform axis (its position;
// world axes unless `turned` gives one) and the sub-object axes.
class TypeInModes : public FixedTimeModeServices {
  public:
    explicit TypeInModes(ListSelectServices& selection) : m_selection(selection) {}
    CommandMode* ModeStackGetTop() override { return &mode; }
    int GetAffectChildren() override { return 1; }
    int GetPivotMode() override { return 0; }
    Matrix3 GetNodeTransformAxis(int index, int, int* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = 0;
        Matrix3 axis;
        INode* node = m_selection.NodeSelGetNode(nullptr, index);
        // The quarter turn goes in before the position, and SetTrans then writes just the
        // position. After it the local Y axis (0, 1, 0) points along the world's (-1, 0, 0), so an
        // offset of 5 on Y takes a node from x 20 to x 15.
        if (node && node == turned)
            axis.RotateZ(1.5707964f);
        if (node)
            axis.SetTrans(node->GetNodeTM(0).GetTrans());
        return axis;
    }
    int CountTransformAxes() override { return subObjectAxes; }
    void GetTransformAxisByIndex(Matrix3& tm, int) override { tm.IdentityMatrix(); }
    int LockTransformAxes(int lock) override
    {
        locked = lock;
        return 1;
    }
    int AreTransformAxesLocked() override { return locked; }
    TypeInMode mode;
    INode* turned = nullptr;
    int subObjectAxes = 1;
    int locked = 0;

  private:
    ListSelectServices& m_selection;
};

// Records what the type-in tells the panel: the scale factors, and the transform notices in the
// order they come. A `level` other than 0 is what sends a change to the sub-objects instead of the
// nodes.
class TypeInPanel : public NeutralCmdPanelServices {
  public:
    int TaskGetSubObjectLevel() override { return level; }
    void TaskScaleSubObjects(TimeValue, Matrix3&, Point3& factors) override { scales.push_back(factors); }
    void TaskTransformBegin(TimeValue) override { notices.push_back("begin"); }
    void TaskTransformHeld(TimeValue) override { notices.push_back("held"); }
    void TaskTransformEnd(TimeValue) override { notices.push_back("end"); }
    void TaskTransformEnded(TimeValue) override { notices.push_back("ended"); }
    void TaskTransformCancel(TimeValue) override { notices.push_back("cancel"); }
    int level = 0;
    std::vector<Point3> scales;
    std::vector<std::string> notices;
};

// The two vectors grow together, so names[i] belongs to steps[i]. The steps are owned here and go
// when the fixture is destroyed, which is after TearDown has removed the sink.
struct TypeInSteps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

// The sink given to theHold; `context` must be the TypeInSteps it was registered with. It takes
// over the step, so a test can still undo it later. A std::string can't be built from a null name,
// hence the empty text.
void CollectTypeInStep(HoldStep* step, const char* name, void* context)
{
    auto* s = static_cast<TypeInSteps*>(context);
    s->steps.emplace_back(step);
    s->names.push_back(name ? name : "");
}

HWND MakeTypeInMain()
{
    // The class belongs to the process, so in a run of several tests the registration fails from
    // the second on and the window is made from the class already there. The window starts hidden.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TypeInTestMain";
    RegisterClassA(&wc); // fails harmlessly once registered
    return CreateWindowExA(0, "TypeInTestMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 300, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// Dispatches what the fields posted.  The tests send their mouse input;
// mouse messages in the queue come from the display's real pointer, which
// other programs on the display move, and a spinner holding the capture
// would take them for the drag: they are dropped.
void PumpTypeIn()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class StatusTypeInTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallCmdPanelServices(&m_panel);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(CollectTypeInStep, &m_steps);
        m_main = MakeTypeInMain();
        ASSERT_TRUE(m_main);
        // The switch is static and would carry over to other tests, so it is off just for Create
        // and back on before the assertion below can leave SetUp.
        StatusPanel::SetPollThreadEnabled(false);
        m_status = StatusPanel::Create(m_main, WS_CHILD | WS_VISIBLE);
        StatusPanel::SetPollThreadEnabled(true);
        ASSERT_TRUE(m_status);
        m_status->SetRect(0, 0, 900, 51);
        // IsWindowVisible is true for a spinner when its parents are visible too, so the checks
        // for shown fields need the main window on screen.
        ShowWindow(m_main, SW_SHOW);
    }
    void TearDown() override
    {
        // The window goes first, while the scene, the services and the step sink are still in
        // place for anything its panel does on the way out.
        DestroyWindow(m_main);
        PumpTypeIn();
        // A test that stopped in the middle of a drag can leave a hold open, and one Cancel for
        // each level closes it. Afterwards the globals are cleared, as they point into this
        // fixture.
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallCmdPanelServices(nullptr);
    }

    // The node gets a transform controller if it came without one, and joins the tree before its
    // transform is set. Without `parent` it goes under the root.
    Node* NewNode(const char* name, const Point3& pos, INode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        (parent ? static_cast<BaseNode*>(static_cast<Node*>(parent)) : m_root)->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(pos);
        node->SetNodeTransform(0, tm);
        return node;
    }
    static Point3 Pos(INode* node) { return node->GetNodeTM(0).GetTrans(); }

    // The mode (a mode class) becomes current and the fields follow.
    void SetMode(int modeClass)
    {
        m_modes.mode.modeClass = modeClass;
        m_status->TypeIn()->ModeChanged(nullptr, &m_modes.mode);
        PumpTypeIn();
    }
    HWND Edit(int axis) const { return m_status->Toolbar(0)->GetItemHwnd(kTypeInEdits[axis]); }
    HWND Spinner(int axis) const { return m_status->Toolbar(0)->GetItemHwnd(kTypeInSpinners[axis]); }
    // A blank field gives an empty string, and std::stof throws on that, so tests convert just
    // where a number must be shown.
    std::string Text(int axis) const
    {
        char text[64] = {};
        GetWindowTextA(Edit(axis), text, sizeof text);
        return text;
    }
    // Types the text into a field and confirms it with Enter.
    void Type(int axis, const char* text)
    {
        SetWindowTextA(Edit(axis), text);
        SendMessageA(Edit(axis), WM_KEYDOWN, VK_RETURN, 0);
        PumpTypeIn();
    }
    void SetOffsetMode()
    {
        m_status->SetTypeInAbsolute(false);
        PumpTypeIn();
    }

    // Declared before m_modes, whose initialiser takes a reference to it; changing the order would
    // hand over an object not yet built.
    ListSelectServices m_selection;
    TypeInModes m_modes{m_selection};
    TypeInPanel m_panel;
    Scene m_scene;
    RootNode* m_root = nullptr;
    TypeInSteps m_steps;
    HWND m_main = nullptr;
    StatusPanel* m_status = nullptr;
};

// Nodes at x -40 and 40 share no position to show, hence the blanks. In absolute mode the typed 10
// replaces x alone, so both end at x 10 and keep their own y and z.
TEST_F(StatusTypeInTest, AbsoluteMoveOfSeveralNodesShowsBlankFieldsAndMovesEachToTheTypedX)
{
    Node* a = NewNode("a", Point3(-40, 0, 0));
    Node* b = NewNode("b", Point3(40, 35, 5));
    m_selection.nodes = {a, b};
    SetMode(MOVE_COMMAND);
    m_status->TypeIn()->Refresh(true);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(Text(axis), "") << axis;

    Type(0, "10");
    TypeInExpectNear(Pos(a), Point3(10, 0, 0));
    TypeInExpectNear(Pos(b), Point3(10, 35, 5));
    EXPECT_EQ(Text(0), "") << "still blank after the step";
    ASSERT_EQ(m_steps.names.size(), 1u);
    EXPECT_EQ(m_steps.names[0], "ResID:10004");
    EXPECT_EQ(m_modes.locked, 0);
    m_steps.steps[0]->Undo();
    TypeInExpectNear(Pos(a), Point3(-40, 0, 0));
    TypeInExpectNear(Pos(b), Point3(40, 35, 5));

    // One node shows its own position.
    m_selection.nodes = {b};
    m_status->TypeIn()->Refresh(true);
    EXPECT_NEAR(std::stof(Text(1)), 35.0f, kTypeInEps);
    EXPECT_NEAR(std::stof(Text(2)), 5.0f, kTypeInEps);
}

// The parent moves from y 0 to 5 and carries the child from 10 to 15. Moving the selected child on
// its own as well would put it at 20, so it must be left out.
TEST_F(StatusTypeInTest, OffsetMovesAlongEachNodesAxisOnceAndTheFieldsReturnToZero)
{
    Node* parent = NewNode("parent", Point3(0, 0, 0));
    Node* child = NewNode("child", Point3(0, 10, 0), parent);
    Node* turned = NewNode("turned", Point3(20, 0, 0));
    m_modes.turned = turned;
    m_selection.nodes = {parent, child, turned};
    SetMode(MOVE_COMMAND);
    SetOffsetMode();
    EXPECT_TRUE(m_status->IsButtonChecked(kTypeInModeButton));

    Type(1, "5");
    TypeInExpectNear(Pos(parent), Point3(0, 5, 0));
    {
        SCOPED_TRACE("the child moves with its parent only");
        TypeInExpectNear(Pos(child), Point3(0, 15, 0));
    }
    {
        SCOPED_TRACE("its Y axis is the world's -X");
        TypeInExpectNear(Pos(turned), Point3(15, 0, 0));
    }
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(std::stof(Text(axis)), 0.0f, kTypeInEps) << axis;
    EXPECT_EQ(m_steps.names.size(), 1u);
}

TEST_F(StatusTypeInTest, OffsetRotateTurnsAboutTheFirstNonZeroAxisOnly)
{
    Node* node = NewNode("node", Point3(5, 0, 0));
    m_selection.nodes = {node};
    SetMode(ROTATE_COMMAND);
    SetOffsetMode();
    // The fields hold 0, 30, 45 when Y's value is confirmed.
    ISpinnerControl* z = GetISpinner(Spinner(2));
    ASSERT_TRUE(z);
    z->SetValue(45.0f, FALSE);
    ReleaseISpinner(z);
    Type(1, "30");

    // X is 0 and is passed over, Y is the first value that counts, and Z's 45 is ignored: 30
    // degrees is 0.5235988 radians. The position stays because the turn is about the node's own
    // axis.
    AffineParts parts;
    decomp_affine(node->GetNodeTM(0), &parts);
    float angles[3] = {};
    QuatToEuler(parts.q, angles);
    EXPECT_NEAR(angles[0], 0.0f, kTypeInEps);
    EXPECT_NEAR(angles[1], 0.5235988f, kTypeInEps);
    EXPECT_NEAR(angles[2], 0.0f, kTypeInEps);
    TypeInExpectNear(Pos(node), Point3(5, 0, 0));
    ASSERT_EQ(m_steps.names.size(), 1u);
    EXPECT_EQ(m_steps.names[0], "ResID:10005");

    // Absolute mode shows the turn it made, and the typed angles become the
    // node's whole rotation.
    m_status->SetTypeInAbsolute(true);
    PumpTypeIn();
    EXPECT_NEAR(std::stof(Text(1)), 30.0f, 0.01f);
    EXPECT_FALSE(m_status->IsButtonChecked(kTypeInModeButton));
    // Here the three fields are taken together: Y still shows 30 when Z's 45 is confirmed, and the
    // result holds both, 0.5235988 and 0.7853982 radians.
    Type(2, "45");
    decomp_affine(node->GetNodeTM(0), &parts);
    QuatToEuler(parts.q, angles);
    EXPECT_NEAR(angles[0], 0.0f, kTypeInEps);
    EXPECT_NEAR(angles[1], 0.5235988f, kTypeInEps);
    EXPECT_NEAR(angles[2], 0.7853982f, kTypeInEps);
    EXPECT_NEAR(std::stof(Text(1)), 30.0f, 0.01f);
    EXPECT_NEAR(std::stof(Text(2)), 45.0f, 0.01f);
}

// Scale fields are in percent, so an unscaled node shows 100 and a typed 50 means a factor of 0.5.
// The length of a matrix row is the scale along that axis, hence the check of three rows though
// just X was typed.
TEST_F(StatusTypeInTest, UniformScaleShowsOnlyXAndScalesAllThreeAxes)
{
    Node* node = NewNode("node", Point3(0, 0, 0));
    m_selection.nodes = {node};
    SetMode(USCALE_COMMAND);
    m_status->TypeIn()->Refresh(true);
    EXPECT_TRUE(IsWindowVisible(Spinner(0)));
    EXPECT_FALSE(IsWindowVisible(Spinner(1)));
    EXPECT_FALSE(IsWindowVisible(Spinner(2)));
    EXPECT_NEAR(std::stof(Text(0)), 100.0f, kTypeInEps);

    Type(0, "50");
    const Matrix3 tm = node->GetNodeTM(0);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(tm.GetRow(row).Length(), 0.5f, kTypeInEps) << row;
    ASSERT_EQ(m_steps.names.size(), 1u);
    EXPECT_EQ(m_steps.names[0], "ResID:10006");

    // Outside the transform modes the fields are off.
    SetMode(SELECT_COMMAND);
    EXPECT_FALSE(m_status->TypeIn()->Showing());
    EXPECT_FALSE(IsWindowVisible(Spinner(0)));
}

TEST_F(StatusTypeInTest, SubObjectScaleOfZeroAppliesTheLeastFactorAndAbsoluteScaleHides)
{
    Node* node = NewNode("node", Point3(0, 0, 0));
    m_selection.nodes = {node};
    m_panel.level = 1;
    SetMode(SCALE_COMMAND);
    m_status->TypeIn()->Refresh(true);
    EXPECT_FALSE(IsWindowVisible(Spinner(0))) << "absolute scale of sub-objects is hidden";

    SetOffsetMode();
    EXPECT_TRUE(IsWindowVisible(Spinner(0)));
    // X and Y hold 0 when Z's 0 is confirmed.
    for (int axis = 0; axis < 2; ++axis) {
        ISpinnerControl* spinner = GetISpinner(Spinner(axis));
        ASSERT_TRUE(spinner);
        spinner->SetValue(0.0f, FALSE);
        ReleaseISpinner(spinner);
    }
    Type(2, "0");
    ASSERT_FALSE(m_panel.scales.empty());
    // A factor of 0 would give a matrix that can't be inverted, so 0 percent becomes 0.00001. The
    // two spinners set by hand show that this holds for X and Y as well as for the typed Z.
    TypeInExpectNear(m_panel.scales.back(), Point3(0.00001f, 0.00001f, 0.00001f));
    const std::vector<std::string> notices = {"begin", "held", "end", "ended"};
    EXPECT_EQ(m_panel.notices, notices);
}

TEST_F(StatusTypeInTest, ARightButtonCancelsASpinnerDragAndLeavesNoStep)
{
    Node* node = NewNode("node", Point3(1, 2, 3));
    m_selection.nodes = {node};
    SetMode(MOVE_COMMAND);
    m_status->TypeIn()->Refresh(true);
    HWND spinner = Spinner(0);
    // The press is at y 4 and the move ends at y -40, 44 pixels higher and outside the spinner.
    // MAKELPARAM keeps the negative y as a signed 16-bit value.
    SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 4));
    SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, -40));
    PumpTypeIn();
    EXPECT_GT(Pos(node).x, 1.5f) << "the drag moves the node";
    EXPECT_EQ(m_modes.locked, 1);
    // The left button is still down, so both flags are set. The cancel has to put the position
    // back, release the axes and close the hold without passing a step to the sink.
    SendMessageA(spinner, WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, MAKELPARAM(2, -40));
    PumpTypeIn();
    TypeInExpectNear(Pos(node), Point3(1, 2, 3));
    EXPECT_TRUE(m_steps.names.empty());
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(m_modes.locked, 0);
}

TEST_F(StatusTypeInTest, TabCyclesTheFieldsAndRefreshRequestsCollapse)
{
    Node* node = NewNode("node", Point3(0, 0, 0));
    m_selection.nodes = {node};
    SetMode(MOVE_COMMAND);
    // Other programs on the display may take the foreground at any moment,
    // and focus only moves inside the active window: each step is judged
    // only when the window stayed in front while it ran.
    const auto focusAfter = [&](HWND start, const std::function<void()>& step) {
        HWND focus = nullptr;
        // The step starts again from `start` on each attempt, so it must be repeatable. After 50
        // attempts without the foreground the last focus is returned and judged anyway.
        for (int attempt = 0; attempt < 50; ++attempt) {
            SetForegroundWindow(m_main);
            SetFocus(start);
            step();
            focus = GetFocus();
            if (GetForegroundWindow() == m_main)
                break;
        }
        return focus;
    };
    EXPECT_EQ(Edit(1), focusAfter(Edit(0), [&] {
                  SendMessageA(Edit(0), WM_KEYDOWN, VK_TAB, 0);
                  PumpTypeIn();
              }));
    // In the tab message wParam 1 means backwards and 0 forwards, and lParam is the edit being
    // left. These two cases go round the ends: X back to Z, then Z forward to X.
    EXPECT_EQ(
        Edit(2),
        focusAfter(Edit(0),
                   [&] { SendMessageA(m_status->Window(), kTypeInTabMessage, 1, reinterpret_cast<LPARAM>(Edit(0))); }))
        << "backwards from X is Z";
    EXPECT_EQ(Edit(0), focusAfter(Edit(2), [&] {
                  SendMessageA(m_status->Window(), kTypeInTabMessage, 0, reinterpret_cast<LPARAM>(Edit(2)));
              }));

    // The queue is emptied first so that an earlier refresh is not counted. Five requests in a row
    // must leave one message; dispatching it inside the loop would also bring out a refresh that
    // posts another.
    PumpTypeIn();
    for (int i = 0; i < 5; ++i)
        m_status->TypeIn()->RequestRefresh();
    int posted = 0;
    MSG msg;
    while (PeekMessageA(&msg, m_status->Window(), kTypeInRefreshMessage, kTypeInRefreshMessage, PM_REMOVE)) {
        ++posted;
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(posted, 1);
}

} // namespace
