// The transform type-in on its real template and real nodes: what the
// fields show for each selection and mode, the target part, refreshes at
// paint time, the remembered place; and what a typed value or a spinner
// drag does to the nodes or the sub-objects, as one undo step.
#include <modes/TransformMouseProc.h>
#include <modes/TransformTypeIn.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace typeintest {

constexpr float kEps = 1e-3f;
constexpr float kDeg = 0.017453292f;

void ExpectNear(const Point3& got, const Point3& want, float eps = kEps)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

void ExpectSameMatrix(const Matrix3& got, const Matrix3& want)
{
    for (int r = 0; r < 4; ++r)
        ExpectNear(got.GetRow(r), want.GetRow(r));
}

// The stack's top, the time, the coordinate system and the axis cache:
// each node's own axes (no scale) at its position, or one given axis for
// the sub-object level.
class TypeInModes : public FixedTimeModeServices {
  public:
    explicit TypeInModes(ListSelectServices& selection) : m_selection(selection) {}
    CommandMode* ModeStackGetTop() override { return &mode; }
    int XformGetRefCoordSys(int) override { return 2; }
    int LockTransformAxes(int lock) override
    {
        locks.push_back(lock);
        locked = lock;
        return 1;
    }
    int AreTransformAxesLocked() override { return locked; }
    Matrix3 GetNodeTransformAxis(int index, int, int* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = 1;
        Matrix3 axis;
        if (INode* node = m_selection.NodeSelGetNode(nullptr, index)) {
            axis = node->GetNodeTM(0);
            axis.NoScale();
        }
        return axis;
    }
    int CountTransformAxes() override { return axisCount; }
    void GetTransformAxisByIndex(Matrix3& tm, int) override { tm = subAxis; }
    void AddTimeChangeCallback(TimeChangeCallback* callback) override { timeListener = callback; }
    void RemoveTimeChangeCallback(TimeChangeCallback* callback) override
    {
        if (timeListener == callback)
            timeListener = nullptr;
    }
    modetest::TestMode mode{"transform", 0, 2};
    std::vector<int> locks;
    int locked = 0;
    int axisCount = 0;
    Matrix3 subAxis;
    TimeChangeCallback* timeListener = nullptr;

  private:
    ListSelectServices& m_selection;
};

// The command panel's current task at a sub-object level: its notices and
// the transforms it was asked for, in order.
class TypeInPanel : public NeutralCmdPanelServices {
  public:
    int TaskGetSubObjectLevel() override { return level; }
    void TaskMoveSubObjects(TimeValue, Matrix3&, Point3&) override { log.push_back("move"); }
    void TaskRotateSubObjects(TimeValue, Matrix3&, AngAxis&) override { log.push_back("rotate"); }
    void TaskScaleSubObjects(TimeValue, Matrix3&, Point3& v) override
    {
        log.push_back("scale");
        lastScale = v;
    }
    void TaskTransformBegin(TimeValue) override { log.push_back("start"); }
    void TaskTransformHeld(TimeValue) override { log.push_back("holding start"); }
    void TaskTransformEnd(TimeValue) override { log.push_back("holding finish"); }
    void TaskTransformEnded(TimeValue) override { log.push_back("finish"); }
    void TaskTransformCancel(TimeValue) override { log.push_back("cancel"); }
    int level = 0;
    std::vector<std::string> log;
    Point3 lastScale;
};

std::string Text(HWND window, int id = 0)
{
    char text[128] = {};
    GetWindowTextA(id ? GetDlgItem(window, id) : window, text, sizeof text);
    return text;
}

class TransformTypeInTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        m_savedIni = getCfgMgr()->getIniFile();
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"typein.ini")).c_str());
        SetCOREInterface(&m_core);
        InstallCmdPanelServices(&m_panel);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetAffectChildren(1);
        SetPivotMode(0);
        ForgetTypeInWindowPlace();
    }
    void TearDown() override
    {
        CloseTypeInWindow();
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallCmdPanelServices(nullptr);
        SetCOREInterface(nullptr);
        getCfgMgr()->setIniFile(m_savedIni.c_str());
    }

    Node* NewNode(const char* name, const Matrix3& tm, BaseNode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        (parent ? parent : m_root)->AddChild(node, -1);
        node->SetNodeTransform(0, tm);
        return node;
    }
    Node* NewNodeAt(const char* name, const Point3& pos, BaseNode* parent = nullptr)
    {
        return NewNode(name, TransMatrix(pos), parent);
    }

    HWND Open()
    {
        ShowTypeInWindow();
        TransformTypeInDialog* dialog = TheTransformTypeIn();
        return dialog ? dialog->window : nullptr;
    }
    // Paints the window, which refreshes the fields that wait for it.
    static void Paint(HWND window)
    {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
    // A refresh asked for and painted.
    static void Refill(HWND window)
    {
        MarkTypeInForRefresh();
        Paint(window);
    }
    static ISpinnerControl* Spin(HWND window, int id) { return GetISpinner(GetDlgItem(window, id)); }
    // A value typed into the spinner's edit.
    static void Type(HWND window, int id, float value) { Spin(window, id)->SetValue(value, TRUE); }
    // A spinner drag through `values`, released (or right-clicked away).
    static void Drag(HWND window, int id, const std::vector<float>& values, bool cancel = false)
    {
        HWND spinner = GetDlgItem(window, id);
        SendMessageA(window, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(spinner));
        for (float v : values)
            Spin(window, id)->SetValue(v, TRUE);
        SendMessageA(window, CC_SPINNER_BUTTONUP, MAKEWPARAM(id, cancel ? 0 : 1), reinterpret_cast<LPARAM>(spinner));
    }
    static Point3 Pos(INode* node) { return node->GetNodeTM(0).GetTrans(); }

    lumotest::TempDir m_dir;
    std::string m_savedIni;
    modetest::WindowCore m_core;
    ListSelectServices m_selection;
    TypeInModes m_modes{m_selection};
    TypeInPanel m_panel;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// One table over selection and mode: the title, the group titles, and the
// state and value of the absolute and offset fields.
TEST_F(TransformTypeInTest, TheFieldsFollowTheSelectionAndTheMode)
{
    Matrix3 turned = RotateZMatrix(30.0f * kDeg);
    turned.SetTrans(Point3(1, 2, 3));
    Matrix3 stretched = ScaleMatrix(Point3(2.0f, 1.0f, 0.5f));
    stretched.SetTrans(Point3(4, 0, 0));
    Node* a = NewNodeAt("a", Point3(5, 6, 7));
    Node* b = NewNodeAt("b", Point3(-1, 0, 0));
    Node* c = NewNode("turned", turned);
    Node* d = NewNode("stretched", stretched);
    struct Case {
        const char* name;
        std::vector<INode*> nodes;
        int modeClass;
        const char* title;
        const char* absoluteGroup;
        bool enabled;       // absolute and offset
        bool absoluteBlank; // indeterminate
        Point3 absolute;
        float offset;
    };
    const Case cases[] = {
        {"two nodes in move mode", {a, b}, 2, "Move Transform Type-In", "Absolute:World", true, true, {}, 0.0f},
        {"one node in move mode", {a}, 2, "Move Transform Type-In", "Absolute:World", true, false, {5, 6, 7}, 0.0f},
        {"one node in rotate mode",
         {c},
         3,
         "Rotate Transform Type-In",
         "Absolute:World",
         true,
         false,
         {0, 0, 30},
         0.0f},
        {"scale through the scale controller",
         {d},
         4,
         "Scale Transform Type-In",
         "Absolute:Local",
         true,
         false,
         {200, 100, 50},
         100.0f},
        {"no transform mode", {a}, 1, "Transform Type-In", "Absolute:World", false, true, {}, 0.0f},
        {"an empty selection", {}, 2, "Move Transform Type-In", "Absolute:World", false, true, {}, 0.0f},
    };
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m_selection.nodes = k.nodes;
        m_modes.mode.SetClass(k.modeClass);
        Refill(window);
        EXPECT_EQ(Text(window), k.title);
        EXPECT_EQ(Text(window, kTypeInAbsoluteGroup), k.absoluteGroup);
        EXPECT_EQ(Text(window, kTypeInOffsetGroup), "Offset:World");
        for (int i = 0; i < 3; ++i) {
            ISpinnerControl* abs = Spin(window, kTypeInAbsoluteSpinners[i]);
            ISpinnerControl* off = Spin(window, kTypeInOffsetSpinners[i]);
            EXPECT_EQ(abs->IsEnabled() != FALSE, k.enabled) << i;
            EXPECT_EQ(abs->IsIndeterminate() != FALSE, k.absoluteBlank) << i;
            if (!k.absoluteBlank) {
                EXPECT_NEAR(abs->GetFVal(), k.absolute[i], kEps) << i;
            }
            EXPECT_EQ(off->IsEnabled() != FALSE, k.enabled) << i;
            EXPECT_EQ(off->IsIndeterminate() != FALSE, !k.enabled) << i;
            EXPECT_NEAR(off->GetFVal(), k.offset, kEps) << i;
        }
    }
    // Uniform scale keeps only the first offset field, as a percentage.
    m_selection.nodes = {a};
    m_modes.mode.SetClass(5);
    Refill(window);
    EXPECT_EQ(Text(window, kTypeInOffsetLabels[0]), "%:");
    for (int id : {1176, 1177, 1166, 1168, 1167, 1169})
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, id))) << id;
    m_modes.mode.SetClass(4);
    Refill(window);
    EXPECT_EQ(Text(window, kTypeInOffsetLabels[0]), "X:");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 1167)));
}

// A node with a target alone shows the distance part, 10 pixels below its
// lowest control; a second node collapses it to 8 below the absolute group.
TEST_F(TransformTypeInTest, ATargetAloneGrowsTheWindowAndASecondNodeShrinksIt)
{
    Node* target = NewNodeAt("target", Point3(0, 0, 0));
    Node* camera = NewNodeAt("camera", Point3(0, 0, 0));
    camera->ReplaceReference(NODE_REF_TM, CreateLookatControl());
    ASSERT_TRUE(camera->GetTMController()->SetTarget(target));
    camera->SetNodeTransform(0, TransMatrix(Point3(30, 40, 0)));
    Node* other = NewNodeAt("other", Point3(1, 0, 0));
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    auto bottomBelow = [window](int id) {
        RECT own;
        RECT control;
        GetWindowRect(window, &own);
        GetWindowRect(GetDlgItem(window, id), &control);
        return own.bottom - control.bottom;
    };
    m_selection.nodes = {camera};
    Refill(window);
    EXPECT_EQ(bottomBelow(kTypeInTargetBottom), 10);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kTypeInDistanceEdit)));
    EXPECT_NEAR(Spin(window, kTypeInDistanceSpinner)->GetFVal(), 50.0f, kEps);
    EXPECT_TRUE(Spin(window, kTypeInRollSpinner)->IsEnabled());

    // A typed distance keeps the direction from the target.
    Type(window, kTypeInDistanceSpinner, 100.0f);
    ExpectNear(Pos(camera), Point3(60, 80, 0));
    ASSERT_EQ(m_steps.names.size(), 1u);

    m_selection.nodes = {camera, other};
    Refill(window);
    EXPECT_EQ(bottomBelow(kTypeInAbsoluteGroup), 8);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kTypeInDistanceEdit)));

    // A node sitting on its target has no direction: it stays put.
    m_selection.nodes = {camera};
    camera->SetNodeTransform(0, Matrix3());
    Refill(window);
    Type(window, kTypeInDistanceSpinner, 20.0f);
    ExpectNear(Pos(camera), Point3(0, 0, 0));
    EXPECT_FALSE(std::isnan(Pos(camera).x));
}

// The roll spinner shows and sets the look-at's roll in degrees: a typed
// value or a drag is one step that turns the node about its aim, a
// right-click puts it back; a controller without a roll leaves it disabled.
TEST_F(TransformTypeInTest, TheRollSpinnerRollsANodeWithATargetAboutItsAim)
{
    Node* target = NewNodeAt("target", Point3(0, 50, 0));
    Node* camera = NewNodeAt("camera", Point3(0, 0, 0));
    camera->ReplaceReference(NODE_REF_TM, CreateLookatControl());
    ASSERT_TRUE(camera->GetTMController()->SetTarget(target));
    const Matrix3 aimed = camera->GetNodeTM(0);
    m_selection.nodes = {camera};
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    Refill(window);
    ISpinnerControl* roll = Spin(window, kTypeInRollSpinner);
    ASSERT_TRUE(roll->IsEnabled());
    EXPECT_NEAR(roll->GetFVal(), 0.0f, kEps);

    Type(window, kTypeInRollSpinner, 90.0f);
    ASSERT_EQ(m_steps.names.size(), 1u);
    Matrix3 tm = camera->GetNodeTM(0);
    ExpectNear(tm.GetRow(0), aimed.GetRow(1));
    ExpectNear(tm.GetRow(2), aimed.GetRow(2));
    ExpectNear(tm.GetTrans(), aimed.GetTrans());
    Refill(window);
    EXPECT_NEAR(roll->GetFVal(), 90.0f, kEps);

    // A drag sets the last value, not the sum of its steps, in one step.
    Drag(window, kTypeInRollSpinner, {100.0f, 120.0f, 180.0f});
    ASSERT_EQ(m_steps.names.size(), 2u);
    ExpectNear(camera->GetNodeTM(0).GetRow(0), -aimed.GetRow(0));
    Drag(window, kTypeInRollSpinner, {10.0f}, true);
    EXPECT_EQ(m_steps.names.size(), 2u);
    ExpectNear(camera->GetNodeTM(0).GetRow(0), -aimed.GetRow(0));
    m_steps.steps.back()->Undo();
    ExpectNear(camera->GetNodeTM(0).GetRow(0), aimed.GetRow(1));

    camera->GetTMController()->DeleteReference(1);
    Refill(window);
    EXPECT_FALSE(roll->IsEnabled());
}

// Notices mark the fields for the next paint; they refill once there, not
// while a drag runs, and notices to a closing window change nothing.
TEST_F(TransformTypeInTest, RefreshesWaitForThePaintAndSkipADrag)
{
    Node* node = NewNodeAt("n", Point3(1, 0, 0));
    m_selection.nodes = {node};
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    TransformTypeInDialog* dialog = TheTransformTypeIn();
    ASSERT_NE(nullptr, m_modes.timeListener);
    EXPECT_EQ(dialog->valuesShown, 1);

    node->SetNodeTransform(0, TransMatrix(Point3(2, 0, 0)));
    m_modes.timeListener->TimeChanged(0);
    PartID part = PART_ALL;
    dialog->NotifyRefChanged(FOREVER, nullptr, part, REFMSG_CHANGE);
    MarkTypeInForRefresh();
    EXPECT_EQ(dialog->valuesShown, 0);
    EXPECT_NEAR(Spin(window, kTypeInAbsoluteSpinners[0])->GetFVal(), 1.0f, kEps); // not yet
    Paint(window);
    EXPECT_EQ(dialog->valuesShown, 1);
    EXPECT_NEAR(Spin(window, kTypeInAbsoluteSpinners[0])->GetFVal(), 2.0f, kEps);

    // During a drag the fields stay as the user moves them.
    HWND spinner = GetDlgItem(window, kTypeInOffsetSpinners[0]);
    SendMessageA(window, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(kTypeInOffsetSpinners[0], 0),
                 reinterpret_cast<LPARAM>(spinner));
    Refill(window);
    EXPECT_EQ(dialog->valuesShown, 0);
    SendMessageA(window, CC_SPINNER_BUTTONUP, MAKEWPARAM(kTypeInOffsetSpinners[0], 1),
                 reinterpret_cast<LPARAM>(spinner));
    Paint(window);
    EXPECT_EQ(dialog->valuesShown, 1);

    dialog->closing = 1;
    Type(window, kTypeInAbsoluteSpinners[0], 9.0f);
    ExpectNear(Pos(node), Point3(2, 0, 0));
    EXPECT_EQ(theHold.HoldLevel(), 0);
    dialog->closing = 0;
}

// The window joins the modeless list while open; closing writes its place,
// and the next window opens there, also when only the ini file knows it.
TEST_F(TransformTypeInTest, ThePlaceIsWrittenOnCloseAndUsedByTheNextWindow)
{
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(m_core.listed, std::vector<HWND>{window});
    SetWindowPos(window, nullptr, 123, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CloseTypeInWindow();
    EXPECT_EQ(TheTransformTypeIn(), nullptr);
    EXPECT_TRUE(m_core.listed.empty());
    getCfgMgr()->setSection("WindowState");
    int place[2] = {};
    int count = 2;
    ASSERT_TRUE(getCfgMgr()->getIntArray("XfmTypeInPos", place, &count));
    EXPECT_EQ(place[0], 123);
    EXPECT_EQ(place[1], 45);

    ForgetTypeInWindowPlace();
    window = Open();
    RECT own;
    GetWindowRect(window, &own);
    EXPECT_EQ(own.left, 123);
    EXPECT_EQ(own.top, 45);
    // A second show brings the same window forward.
    ShowTypeInWindow();
    EXPECT_EQ(TheTransformTypeIn()->window, window);
    HideTypeInWindow(TRUE);
    EXPECT_FALSE(IsWindowVisible(window));
    HideTypeInWindow(FALSE);
    EXPECT_TRUE(IsWindowVisible(window));
}

// Typed values at object level: each leaves the nodes where the table says
// and one step under the mode's name.
TEST_F(TransformTypeInTest, TypedValuesTransformTheNodesAsOneStep)
{
    HWND window = Open();
    ASSERT_NE(nullptr, window);

    // Rotate offset: X turns each node about its own X; then Y alone.
    Node* a = NewNodeAt("a", Point3(10, 0, 0));
    Node* b = NewNodeAt("b", Point3(0, 10, 0));
    m_selection.nodes = {a, b};
    m_modes.mode.SetClass(3);
    Refill(window);
    Type(window, kTypeInOffsetSpinners[0], 90.0f);
    for (Node* n : {a, b}) {
        Matrix3 want = RotateXMatrix(90.0f * kDeg);
        want.SetTrans(Pos(n));
        ExpectSameMatrix(n->GetNodeTM(0), want);
    }
    m_selection.nodes = {a};
    Refill(window);
    EXPECT_NEAR(Spin(window, kTypeInAbsoluteSpinners[0])->GetFVal(), 90.0f, 0.01f);
    Type(window, kTypeInOffsetSpinners[1], 90.0f); // X shows 0 again after the paint
    EXPECT_EQ(m_steps.names.back(), "ResID:10005");
    {
        // About its own Y, which the first turn laid along world Z.
        Matrix3 want = RotateYMatrix(90.0f * kDeg) * RotateXMatrix(90.0f * kDeg);
        want.SetTrans(Point3(10, 0, 0));
        ExpectSameMatrix(a->GetNodeTM(0), want);
    }
    // Rotate absolute: the world rotation becomes the typed angles.
    Refill(window);
    Type(window, kTypeInAbsoluteSpinners[0], 0.0f);
    Type(window, kTypeInAbsoluteSpinners[1], 0.0f);
    Type(window, kTypeInAbsoluteSpinners[2], 45.0f);
    {
        Matrix3 want = RotateZMatrix(45.0f * kDeg);
        want.SetTrans(Point3(10, 0, 0));
        ExpectSameMatrix(a->GetNodeTM(0), want);
    }

    // Move absolute with two nodes puts both at the point.
    m_selection.nodes = {a, b};
    m_modes.mode.SetClass(2);
    Refill(window);
    Type(window, kTypeInAbsoluteSpinners[1], 7.0f);
    ExpectNear(Pos(a), Point3(0, 7, 0));
    ExpectNear(Pos(b), Point3(0, 7, 0));
    EXPECT_EQ(m_steps.names.back(), "ResID:10004");

    // A selected child of a selected parent moves once, with its parent.
    Node* parent = NewNodeAt("parent", Point3(0, 0, 0));
    Node* child = NewNodeAt("child", Point3(0, 5, 0), parent);
    m_selection.nodes = {parent, child};
    Refill(window);
    Type(window, kTypeInOffsetSpinners[0], 3.0f);
    ExpectNear(Pos(parent), Point3(3, 0, 0));
    ExpectNear(Pos(child), Point3(3, 5, 0));

    // Scale: a typed 0 per cent leaves a tiny factor, never a singular one.
    m_selection.nodes = {b};
    m_modes.mode.SetClass(4);
    Refill(window);
    Type(window, kTypeInOffsetSpinners[0], 0.0f);
    EXPECT_GT(b->GetNodeTM(0).GetRow(0).Length(), 0.0f);
    EXPECT_NEAR(b->GetNodeTM(0).GetRow(0).Length(), 0.00001f, 1e-6f);
    Refill(window);
    Type(window, kTypeInAbsoluteSpinners[2], 0.0f);
    EXPECT_GT(b->GetNodeTM(0).GetRow(2).Length(), 0.0f);
    Type(window, kTypeInAbsoluteSpinners[2], 300.0f);
    EXPECT_NEAR(b->GetNodeTM(0).GetRow(2).Length(), 3.0f, kEps);
    EXPECT_EQ(m_steps.names.back(), "ResID:10006");

    // Every change ran with the axes locked and unlocked them at its end.
    ASSERT_FALSE(m_modes.locks.empty());
    EXPECT_EQ(m_modes.locks.front(), 1);
    EXPECT_EQ(m_modes.locks.back(), 0);
    EXPECT_EQ(m_modes.locked, 0);
}

// A drag re-applies its whole change from the press at every value: one
// step for the drag; a right-click release puts everything back.
TEST_F(TransformTypeInTest, ADragIsOneStepFromItsStartAndARightClickLeavesNone)
{
    Node* node = NewNodeAt("n", Point3(1, 1, 1));
    m_selection.nodes = {node};
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    Drag(window, kTypeInOffsetSpinners[0], {2.0f, 5.0f, 10.0f});
    ExpectNear(Pos(node), Point3(11, 1, 1));
    ASSERT_EQ(m_steps.names, std::vector<std::string>{"ResID:10004"});
    m_steps.steps[0]->Undo();
    ExpectNear(Pos(node), Point3(1, 1, 1));
    m_steps.steps[0]->Redo();
    ExpectNear(Pos(node), Point3(11, 1, 1));

    Drag(window, kTypeInOffsetSpinners[1], {4.0f, 8.0f}, true);
    ExpectNear(Pos(node), Point3(11, 1, 1));
    EXPECT_EQ(m_steps.names.size(), 1u);
    EXPECT_EQ(theHold.HoldLevel(), 0);
}

// At a sub-object level the current task does the work and hears the
// notices in order; a typed 0 per cent scale reaches it as 0.00001.
TEST_F(TransformTypeInTest, SubObjectChangesReachTheTaskWithItsNotices)
{
    Node* node = NewNodeAt("n", Point3(0, 0, 0));
    m_selection.nodes = {node};
    m_panel.level = 1;
    m_modes.axisCount = 1;
    m_modes.subAxis = TransMatrix(Point3(4, 5, 6));
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    ExpectNear(Point3(Spin(window, kTypeInAbsoluteSpinners[0])->GetFVal(),
                      Spin(window, kTypeInAbsoluteSpinners[1])->GetFVal(),
                      Spin(window, kTypeInAbsoluteSpinners[2])->GetFVal()),
               Point3(4, 5, 6));
    EXPECT_TRUE(Spin(window, kTypeInAbsoluteSpinners[0])->IsEnabled());

    Type(window, kTypeInOffsetSpinners[0], 3.0f);
    EXPECT_EQ(m_panel.log, (std::vector<std::string>{"start", "holding start", "move", "holding finish", "finish"}));
    m_panel.log.clear();
    Drag(window, kTypeInOffsetSpinners[0], {1.0f}, true);
    EXPECT_EQ(m_panel.log, (std::vector<std::string>{"start", "holding start", "move", "cancel"}));
    ExpectNear(Pos(node), Point3(0, 0, 0));

    m_modes.mode.SetClass(5);
    Refill(window);
    EXPECT_FALSE(Spin(window, kTypeInAbsoluteSpinners[0])->IsEnabled()); // no absolute scale of sub-objects
    Type(window, kTypeInOffsetSpinners[0], 0.0f);
    ExpectNear(m_panel.lastScale, Point3(0.00001f, 0.00001f, 0.00001f), 1e-7f);
}

} // namespace typeintest
