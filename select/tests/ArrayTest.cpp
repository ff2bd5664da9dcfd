// Array and Clone: the values the dialog derives, the layouts RunArray
// builds from the record (each one undo step), the command's refusals and
// Cancel, and the dialog driven through the modal seam.
#include "SelectFixture.h"

#include <select/ArrayTool.h>
#include <select/CloneNodes.h>
#include <select/SelectCommands.h>
#include <select/testing/SelectionFollower.h>

#include <scene/NodeClone.h>
#include <scene/NodeLiveCount.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Selection::ArrayParams;

// The transform axis of a selected node: world axes through its pivot.
class AxisModes : public seltest::RecordingModes {
  public:
    Matrix3 GetNodeTransformAxis(int node, int, int* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = 0;
        Matrix3 axis;
        if (INode* selected = Selection::NodeSelGetNode(node))
            axis.SetTrans(selected->GetNodeTM(0).GetTrans());
        return axis;
    }
    int XformGetCenterType() override { return 0; }
};

class ArrayTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        InstallModeServices(&axes);
        InitCustomControls(GetModuleHandleA(nullptr));
        params = ArrayParams();
    }

    void Select(std::initializer_list<INode*> nodes)
    {
        Selection::ClearSelection(0, 1, 0);
        Tab<INode*> tab = TabOf(nodes);
        Selection::SelectNodes(tab, 0, 1, 0, 0);
        steps.clear();
        stepNames.clear();
    }

    std::vector<INode*> Made() const
    {
        std::vector<INode*> nodes;
        for (int i = 1; i < m_root->NumberOfChildren(); ++i)
            nodes.push_back(m_root->GetChildNode(i));
        return nodes;
    }

    static Point3 At(INode* node) { return node->GetNodeTM(0).GetTrans(); }
    static float SizeX(INode* node) { return node->GetNodeTM(0).GetRow(0).Length(); }

    AxisModes axes;
    ArrayParams params;
};

void ExpectNear(const Point3& expected, const Point3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-3f) << what;
}

TEST(ArrayValues, IncrementsAndTotalsDeriveEachOtherOverTheFirstCount)
{
    struct Case {
        const char* what;
        int count;
        int mode; // of every kind
        float move, rotate, scale;
        float expectMove, expectRotate, expectScale;
    };
    const Case cases[] = {
        {"totals from increments", 4, 0, 10.0f, 15.0f, 0.5f, 40.0f, 60.0f, 0.0625f},
        {"increments from totals", 5, 1, 100.0f, 90.0f, 2.0f, 20.0f, 18.0f, std::pow(2.0f, 0.2f)},
        {"a total scale of 200 % over two", 2, 1, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 1.41421356f},
    };
    for (const Case& c : cases) {
        ArrayParams p;
        p.count[0] = c.count;
        for (int kind = 0; kind < 3; ++kind)
            p.totalMode[kind] = c.mode;
        float* move = c.mode ? p.totalMove : p.incrMove;
        float* rotate = c.mode ? p.totalRotate : p.incrRotate;
        float* scale = c.mode ? p.totalScale : p.incrScale;
        move[0] = c.move;
        rotate[2] = c.rotate;
        scale[1] = c.scale;
        Selection::DeriveArrayValues(p);
        const float* gotMove = c.mode ? p.incrMove : p.totalMove;
        const float* gotRotate = c.mode ? p.incrRotate : p.totalRotate;
        const float* gotScale = c.mode ? p.incrScale : p.totalScale;
        EXPECT_NEAR(c.expectMove, gotMove[0], 1e-4f) << c.what;
        EXPECT_NEAR(c.expectRotate, gotRotate[2], 1e-4f) << c.what;
        EXPECT_NEAR(c.expectScale, gotScale[1], 1e-4f) << c.what;
        EXPECT_NEAR(1.0f, c.mode ? p.incrScale[0] : p.totalScale[0], 1e-6f) << c.what;
    }
}

TEST_F(ArrayTest, ARowOfFourStandsOneIncrementApartAndUndoesInOneStep)
{
    Node* box = NewTestNode("Box01");
    Select({box});
    params.count[0] = 4;
    params.incrMove[0] = 10.0f;
    Selection::RunArray(params);

    const std::vector<INode*> made = Made();
    ASSERT_EQ(3u, made.size());
    for (int k = 0; k < 3; ++k) {
        ExpectNear(Point3(10.0f * (k + 1), 0.0f, 0.0f), At(made[k]), "copy");
        EXPECT_EQ("Box0" + std::to_string(k + 2), std::string(made[k]->GetNodeName()));
    }
    EXPECT_EQ(std::vector<INode*>{made[2]}, Selected());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:20289", stepNames[0]);
    steps[0]->Undo();
    EXPECT_EQ(1, m_root->NumberOfChildren());
    EXPECT_EQ(std::vector<INode*>{box}, Selected());
    steps[0]->Redo();
    EXPECT_EQ(4, m_root->NumberOfChildren());
}

TEST_F(ArrayTest, LayoutsTurnScaleAndRepeatRowsAsAsked)
{
    // Scale factors multiply from copy to copy.
    Node* box = NewTestNode("Box01");
    Select({box});
    params.count[0] = 3;
    params.incrScale[0] = params.incrScale[1] = params.incrScale[2] = 0.5f;
    Selection::RunArray(params);
    std::vector<INode*> made = Made();
    ASSERT_EQ(2u, made.size());
    EXPECT_NEAR(0.5f, SizeX(made[0]), 1e-4f);
    EXPECT_NEAR(0.25f, SizeX(made[1]), 1e-4f);

    // A quarter turn about each copy's own pivot, away from the origin.
    Node* arm = NewTestNode("Arm01");
    Matrix3 away;
    away.SetTrans(Point3(5.0f, 0.0f, 0.0f));
    arm->SetNodeTM(0, away);
    Select({arm});
    params = ArrayParams();
    params.count[0] = 3;
    params.incrRotate[2] = 90.0f;
    Selection::RunArray(params);
    made = Made();
    ASSERT_EQ(5u, made.size());
    for (int k : {3, 4}) {
        ExpectNear(Point3(5.0f, 0.0f, 0.0f), At(made[k]), "turned in place");
        EXPECT_NEAR(k == 3 ? 0.0f : -1.0f, made[k]->GetNodeTM(0).GetRow(0).x, 1e-4f) << k;
    }

    // Two rows of three, the second 50 up in Y.
    Node* post = NewTestNode("Post01");
    Select({post});
    params = ArrayParams();
    params.dimension = 2;
    params.count[0] = 3;
    params.count[1] = 2;
    params.incrMove[0] = 10.0f;
    params.rowOffset2D = Point3(0.0f, 50.0f, 0.0f);
    const int before = m_root->NumberOfChildren();
    steps.clear();
    Selection::RunArray(params);
    ASSERT_EQ(before + 5, m_root->NumberOfChildren());
    std::vector<Point3> places;
    for (int i = before; i < m_root->NumberOfChildren(); ++i)
        places.push_back(At(m_root->GetChildNode(i)));
    const std::vector<Point3> expected = {Point3(10, 0, 0), Point3(20, 0, 0), Point3(0, 50, 0), Point3(10, 50, 0),
                                          Point3(20, 50, 0)};
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectNear(expected[i], places[i], "row element");
    EXPECT_EQ(1u, steps.size());

    // Nothing to make: no step at all.
    params.count[1] = 0;
    steps.clear();
    Selection::RunArray(params);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(0, theHold.HoldLevel());
}

TEST_F(ArrayTest, CloneModeMakesAnInstanceNamedAsTyped)
{
    Node* box = NewTestNode("Box01");
    Select({box});
    params.cloneMode = 1;
    params.cloneType = kCloneInstance;
    params.nameSource = box;
    strcpy(params.name, "Crate");
    Selection::RunArray(params);
    const std::vector<INode*> made = Made();
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ("Crate", std::string(made[0]->GetNodeName()));
    EXPECT_EQ(box->GetObjectRef(), made[0]->GetObjectRef());
    EXPECT_EQ(std::vector<INode*>{made[0]}, Selected());
    ASSERT_EQ(1u, stepNames.size());
    EXPECT_EQ("ResID:10009", stepNames[0]);
}

TEST_F(ArrayTest, TheCommandWarnsWithoutASelectionAndCancelKeepsTheOldValues)
{
    Selection::ClearSelection(0, 1, 0);
    // Array and Clone each warn in their own words.
    const struct {
        int cloneMode;
        const wchar_t* caption;
        const wchar_t* text;
    } kWarnings[] = {
        {0, L"Array", L"Select the objects to array first."},
        {1, L"Clone", L"Select the objects to clone first."},
    };
    for (const auto& warning : kWarnings) {
        Modal::TakeTranscript();
        Modal::QueueAnswer(IDOK);
        Selection::DoArray(nullptr, warning.cloneMode);
        std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(ModalKind::MessageBox, asked[0].kind);
        EXPECT_EQ(warning.caption, asked[0].caption);
        EXPECT_EQ(warning.text, asked[0].text);
    }

    Node* box = NewTestNode("Box01");
    Select({box});
    ArrayParams& p = Selection::GetArrayParams();
    p.count[0] = 7;
    ModalAnswer answer;
    int shownTotal = 0;
    answer.drive = [&](HWND dialog) {
        shownTotal = static_cast<int>(GetDlgItemInt(dialog, Selection::ArrayDialog::kTotalCount, nullptr, FALSE));
        ISpinnerControl* count = GetISpinner(GetDlgItem(dialog, Selection::ArrayDialog::kCountSpin[0]));
        count->SetValue(3, FALSE);
        ReleaseISpinner(count);
        SendMessageA(dialog, WM_COMMAND, Selection::ArrayDialog::kDimensionRadio + 2, 0);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(answer);
    Selection::DoArray(nullptr, 0);
    EXPECT_EQ(7, shownTotal);
    EXPECT_EQ(7, p.count[0]);
    EXPECT_EQ(1, p.dimension);
    EXPECT_EQ(1, m_root->NumberOfChildren());
    EXPECT_TRUE(steps.empty());
}

TEST_F(ArrayTest, OkInTheDialogBuildsTheArrayWithTheTypedValues)
{
    Node* box = NewTestNode("Box01");
    Select({box});
    ArrayParams& p = Selection::GetArrayParams();
    Selection::ResetArrayParams(p);
    ModalAnswer answer;
    int total = 0;
    answer.drive = [&](HWND dialog) {
        using namespace Selection::ArrayDialog;
        SendMessageA(dialog, WM_COMMAND, kDimensionRadio + 2, 0);
        for (auto [id, value] : {std::pair<int, float>{kCountSpin[0], 10.0f},
                                 {kCountSpin[1], 3.0f},
                                 {kCountSpin[2], 7.0f},
                                 {kIncrSpin[0][0], 5.0f}}) {
            ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
            spinner->SetValue(value, FALSE);
            ReleaseISpinner(spinner);
            SendMessageA(dialog, kSpinnerChange, MAKEWPARAM(id, 0), 0);
        }
        total = static_cast<int>(GetDlgItemInt(dialog, kTotalCount, nullptr, FALSE));
        SendMessageA(dialog, WM_COMMAND, kDimensionRadio + 1, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    Selection::DoArray(nullptr, 0);
    EXPECT_EQ(30, total);
    EXPECT_EQ(10, p.count[0]);
    EXPECT_EQ(5.0f, p.incrMove[0]);
    ASSERT_EQ(10, m_root->NumberOfChildren());
    ExpectNear(Point3(45.0f, 0.0f, 0.0f), At(m_root->GetChildNode(9)), "the last copy");
}

// Nodes that only the undo list keeps are freed once their steps leave
// it, also those a dependent let go of while they were in the scene.
// Select All, Clone and Delete, over and over, with the oldest steps
// dropped as the undo list drops them past its levels: the nodes alive
// stay as many as the kept steps hold.  Clones undone, and then dropped
// with the redo list, go; nodes a Delete's undo brought back stay.  Once
// every step is dropped, only the scene's nodes are alive.
TEST_F(ArrayTest, NodesOnlyDroppedStepsKeptAreFreed)
{
    constexpr int kBoxes = 20;
    constexpr size_t kLevels = 6;
    constexpr int kCycles = 12;
    for (int i = 0; i < kBoxes; ++i)
        NewTestNode(("Box" + std::to_string(i)).c_str());
    const int start = NodeLiveCount();
    params.cloneMode = 1;
    params.cloneType = kCloneCopy;
    auto dropPastLevels = [&] {
        while (steps.size() > kLevels)
            steps.erase(steps.begin());
    };
    // The gizmo lets each clone go as the Delete deselects it, while the
    // clone is still in the scene and referred to by nothing else: the
    // clone is offered for deletion then, and declines.
    SelectionFollower gizmo;
    std::vector<int> live;
    for (int i = 0; i < kCycles; ++i) {
        Selection::SelectAllCommand();
        params.nameSource = Selection::NodeSelGetNode(0);
        Selection::RunArray(params);
        ASSERT_EQ(kBoxes, Selection::NodeSelGetCount()) << "the clones are selected";
        Selection::DeleteSelection(1, 1);
        dropPastLevels();
        live.push_back(NodeLiveCount());
    }
    EXPECT_EQ(kBoxes, m_root->NumberOfChildren());
    // Three steps a cycle: the last two cycles' clones are kept.
    EXPECT_EQ(live[kCycles / 2], live.back());
    EXPECT_EQ(start + 2 * kBoxes, live.back());

    steps.clear();
    EXPECT_EQ(start, NodeLiveCount());

    // Clone, undone, then dropped with the redo list.
    Selection::SelectAllCommand();
    params.nameSource = Selection::NodeSelGetNode(0);
    Selection::RunArray(params);
    steps.back()->Undo();
    steps.pop_back();
    EXPECT_EQ(start, NodeLiveCount());
    // Delete, undone, then dropped: the nodes are the scene's again.
    Selection::DeleteSelection(1, 1);
    steps.back()->Undo();
    steps.clear();
    EXPECT_EQ(kBoxes, m_root->NumberOfChildren());
    EXPECT_EQ(start, NodeLiveCount());
}

} // namespace
