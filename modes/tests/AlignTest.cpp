// Align on its real template and real nodes: the reference points as a
// table, positions along the frame's axes only, orientation rows rebuilt
// from one or two target rows, matched scale (an axis scaled to nothing
// keeps its factor), Apply then Cancel, what a second opening keeps, the
// sub-object level, the pick mode and the empty selection's warning.
#include <modes/Align.h>
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/StatusServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/interact/PickMode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace aligntest {

constexpr float kEps = 1e-4f;

// A cube from -1 to 1 of its own space.
class CubeDouble : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57F161, 0); }
    void GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL) override
    {
        const Box3 cube(Point3(-1, -1, -1), Point3(1, 1, 1));
        box = tm ? cube * *tm : cube;
    }
};

// The world as every node's transform axis; the locks are recorded.
class AlignModes : public FixedTimeModeServices {
  public:
    int XformGetRefCoordSys(int) override { return 2; }
    int LockTransformAxes(int lock) override
    {
        locks.push_back(lock);
        return 0;
    }
    Matrix3 GetNodeTransformAxis(int, int, int*) override { return Matrix3(); }
    void GetTransformAxisByIndex(Matrix3& tm, int) override { tm = subObjectAxis; }
    std::vector<int> locks;
    Matrix3 subObjectAxis;
};

class AlignPanel : public NeutralCmdPanelServices {
  public:
    int TaskGetSubObjectLevel() override { return level; }
    void TaskMoveSubObjects(TimeValue, Matrix3&, Point3& offset) override { moved = offset; }
    int level = 0;
    Point3 moved{0, 0, 0};
};

class AlignTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetCOREInterface(&m_core);
        InstallStatusServices(&m_status);
        InstallCmdPanelServices(&m_panel);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetAffectChildren(1);
        SetPivotMode(0);
        ResetAlignState();
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallStatusServices(nullptr);
        SetCOREInterface(nullptr);
    }
    Node* NewCube(const char* name, const Matrix3& tm)
    {
        return modetest::NewSceneNode(m_root, name, tm, new CubeDouble);
    }
    static void Run(INode* target, std::function<void(HWND)> drive)
    {
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
        RunAlignDialog(target);
    }
    static void Click(HWND dialog, int id)
    {
        const bool radio = (id >= kAlignCurrentMin && id <= kAlignTargetMax);
        if (radio)
            CheckRadioButton(dialog, id <= kAlignCurrentMax ? kAlignCurrentMin : kAlignTargetMin,
                             id <= kAlignCurrentMax ? kAlignCurrentMax : kAlignTargetMax, id);
        else if (id != kAlignApply)
            CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    modetest::WindowCore m_core;
    ListSelectServices m_selection;
    modetest::ToolbarChecks m_status;
    AlignModes m_modes;
    AlignPanel m_panel;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// The points of a node turned 45 degrees about Z at (5, 0, 0), measured
// in the world: the box of its turned corners; the pivot ignores an
// object offset; another id is the frame's origin.  In a frame moved to
// (5, 0, 0) the same points come out shifted.
TEST_F(AlignTest, AlignPointsAreTheBoxOfTheTurnedObjectOrThePivot)
{
    Matrix3 tm = RotateZMatrix(0.7853982f);
    tm.SetTrans(Point3(5, 0, 0));
    Node* node = NewCube("n", tm);
    const float r = std::sqrt(2.0f);
    struct Case {
        int choice;
        Point3 want;
    };
    const Case cases[] = {
        {kAlignCurrentMin, {5 - r, -r, -1}}, {kAlignTargetMin, {5 - r, -r, -1}}, {kAlignCurrentCentre, {5, 0, 0}},
        {kAlignTargetMax, {5 + r, r, 1}},    {kAlignCurrentPivot, {5, 0, 0}},    {kAlignFrameLabel, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        modetest::ExpectPointNear(GetAlignPoint(node, c.choice, Matrix3()), c.want);
    }
    Matrix3 moved;
    moved.SetTrans(Point3(5, 0, 0));
    modetest::ExpectPointNear(GetAlignPoint(node, kAlignTargetMax, moved), Point3(r, r, 1));
    modetest::ExpectPointNear(GetAlignPoint(node, kAlignTargetMin, moved), Point3(-r, -r, -1));

    node->SetObjOffsetPos(Point3(3, 0, 0));
    modetest::ExpectPointNear(GetAlignPoint(node, kAlignCurrentPivot, Matrix3()), Point3(5, 0, 0));
    EXPECT_GT(GetAlignPoint(node, kAlignCurrentCentre, Matrix3()).x, 6.0f);
}

// X position alone moves the centre onto the target's along X only; the
// orientation of X and Y takes the target's rows and makes Z = X x Y; Z
// alone rebuilds X and Y from it; matched scale takes the target's axis
// lengths, but an axis scaled to nothing keeps its factor.  OK keeps one
// step under 30252 and the axes were locked while the dialog was open.
TEST_F(AlignTest, PositionOrientationAndScaleFollowTheChecks)
{
    Matrix3 targetTM = ScaleMatrix(Point3(2, 3, 4)) * RotateXMatrix(0.6f);
    targetTM.SetTrans(Point3(10, 5, 3));
    Node* target = NewCube("target", targetTM);
    Node* node = NewCube("n", Matrix3());
    m_selection.nodes = {node};
    Run(target, [&](HWND dialog) {
        Click(dialog, kAlignPosX);
        modetest::ExpectPointNear(node->GetNodeTM(0).GetTrans(), Point3(10, 0, 0));
        Click(dialog, kAlignOrientX);
        Click(dialog, kAlignOrientY);
        Matrix3 now = node->GetNodeTM(0);
        modetest::ExpectPointNear(Normalize(now.GetRow(1)), Normalize(targetTM.GetRow(1)));
        modetest::ExpectPointNear(Normalize(now.GetRow(2)), Normalize(CrossProd(now.GetRow(0), now.GetRow(1))));
        Click(dialog, kAlignOrientX);
        Click(dialog, kAlignOrientY);
        Click(dialog, kAlignOrientZ);
        now = node->GetNodeTM(0);
        modetest::ExpectPointNear(Normalize(now.GetRow(2)), Normalize(targetTM.GetRow(2)));
        EXPECT_NEAR(DotProd(now.GetRow(0), now.GetRow(2)), 0.0f, kEps);
        Click(dialog, kAlignOrientZ);
        Click(dialog, kAlignScaleY);
        EXPECT_NEAR(Length(node->GetNodeTM(0).GetRow(1)), 3.0f, 1e-3f);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"Align"});
    EXPECT_EQ(m_modes.locks, (std::vector<int>{1, 0}));

    Node* flat = NewCube("flat", Matrix3());
    ScaleValue nothingAlongX(Point3(0, 1, 1));
    flat->GetTMController()->GetScaleController()->SetValue(0, &nothingAlongX);
    m_selection.nodes = {flat};
    Run(target, [&](HWND dialog) {
        Click(dialog, kAlignScaleX);
        Click(dialog, kAlignScaleY);
        const Matrix3 now = flat->GetNodeTM(0);
        for (int r = 0; r < 4; ++r)
            EXPECT_FALSE(std::isnan(now.GetRow(r).x)) << r;
        EXPECT_NEAR(Length(now.GetRow(1)), 3.0f, 1e-3f);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

// Apply keeps the alignment so far and clears the position checks; Cancel
// then undoes the applied part and the preview after it, and puts the
// choices back.  An opening after OK keeps the point choices but not the
// checks.
TEST_F(AlignTest, ApplyThenCancelUndoesBothAndReopeningKeepsThePointChoices)
{
    Matrix3 targetTM;
    targetTM.SetTrans(Point3(0, 8, 0));
    Node* target = NewCube("target", targetTM);
    Node* node = NewCube("n", Matrix3());
    m_selection.nodes = {node};
    Run(target, [&](HWND dialog) {
        Click(dialog, kAlignCurrentMax);
        Click(dialog, kAlignTargetMin);
        Click(dialog, kAlignPosY);
        modetest::ExpectPointNear(node->GetNodeTM(0).GetTrans(), Point3(0, 6, 0));
        Click(dialog, kAlignApply);
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, kAlignPosY));
        Click(dialog, kAlignPosX);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    modetest::ExpectPointNear(node->GetNodeTM(0).GetTrans(), Point3(0, 0, 0));
    EXPECT_TRUE(m_steps.names.empty());
    EXPECT_EQ(kAlignCurrentCentre, GetAlignChoices().current);
    Run(target, [&](HWND dialog) {
        Click(dialog, kAlignCurrentMax);
        Click(dialog, kAlignTargetMin);
        Click(dialog, kAlignPosY);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    modetest::ExpectPointNear(node->GetNodeTM(0).GetTrans(), Point3(0, 6, 0));
    Run(target, [&](HWND dialog) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kAlignCurrentMax));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kAlignTargetMin));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, kAlignPosX));
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

// At a sub-object level the current point is the pivot and cannot be
// chosen, scale is unavailable, and the sub-object selection moves by the
// target's point in the axis' frame.
TEST_F(AlignTest, AtASubObjectLevelTheCurrentPointIsThePivot)
{
    Matrix3 targetTM;
    targetTM.SetTrans(Point3(4, 0, 0));
    Node* target = NewCube("target", targetTM);
    m_selection.nodes = {NewCube("n", Matrix3())};
    m_panel.level = 1;
    Run(target, [&](HWND dialog) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kAlignCurrentPivot));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAlignCurrentMin)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAlignScaleX)));
        Click(dialog, kAlignPosX);
        modetest::ExpectPointNear(m_panel.moved, Point3(4, 0, 0));
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

// The pick mode ends on a right-click and names its kind; without a
// selection the command warns (31145, caption 31148) and releases the
// align flyout's button.
TEST_F(AlignTest, ThePickModeAndTheEmptySelectionsWarning)
{
    PickModeCallback* mode = GetAlignPickMode();
    EXPECT_TRUE(mode->RightClick(nullptr, nullptr));
    EXPECT_EQ(17, mode->PickKind());
    Modal::QueueAnswer(IDOK);
    AlignCommandRun();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, L"Align Selection");
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
    EXPECT_EQ(m_status.checks, std::vector<std::string>{"50012=0"});
}

} // namespace aligntest
