// Align to view on its real template and real nodes in a front view: the
// axes each choice leaves, flips that return exactly, Cancel, children of
// selected parents, the dialog's place, and the empty selection's warning.
#include <modes/AxisAlign.h>
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace axisaligntest {

class AlignPanel : public NeutralViewportServices {
  public:
    Viewport* GetActiveViewport() override { return &view; }
    Viewport view;
};

class AlignModes : public FixedTimeModeServices {
  public:
};

class AxisAlignTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetCOREInterface(&m_core);
        InstallViewportServices(&m_panel);
        InstallStatusServices(&m_status);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetAffectChildren(1);
        SetPivotMode(0);
        // A front view: its X along world X, its Y up (world Z), and its Z
        // towards the viewer (world -Y).
        Matrix3 front;
        front.SetRow(0, Point3(1, 0, 0));
        front.SetRow(1, Point3(0, 0, 1));
        front.SetRow(2, Point3(0, -1, 0));
        m_panel.view.viewToWorld = front;
        ResetAxisAlignState();
        ForgetAxisAlignPlace();
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        ResetAxisAlignState();
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallStatusServices(nullptr);
        InstallViewportServices(nullptr);
        SetCOREInterface(nullptr);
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
    // Runs the command with the driver working the dialog.
    static void Run(std::function<void(HWND)> drive)
    {
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
        AxisAlignCommandRun();
    }
    static void Click(HWND dialog, int id)
    {
        if (id == kAxisAlignFlip)
            CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
        else
            for (int radio : {kAxisAlignX, kAxisAlignY, kAxisAlignZ})
                CheckDlgButton(dialog, radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    modetest::WindowCore m_core;
    ListSelectServices m_selection;
    AlignPanel m_panel;
    modetest::ToolbarChecks m_status;
    AlignModes m_modes;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// Each axis and flip as the dialog previews it: rows X, Y, Z of the node,
// which keeps its place; OK keeps the last one as one step.
TEST_F(AxisAlignTest, EachChoiceTurnsTheNodeAndOkKeepsOneStep)
{
    Matrix3 start = RotateXMatrix(0.5f);
    start.SetTrans(Point3(5, 0, 0));
    Node* node = NewNode("n", start);
    m_selection.nodes = {node};
    struct Case {
        int axis;
        bool flip;
        Point3 x, y, z;
    };
    const Case cases[] = {
        {kAxisAlignZ, false, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {kAxisAlignZ, true, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {kAxisAlignX, false, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {kAxisAlignY, false, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    Run([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.axis) + (c.flip ? " flipped" : ""));
            if (c.flip != (IsDlgButtonChecked(dialog, kAxisAlignFlip) == BST_CHECKED))
                Click(dialog, kAxisAlignFlip);
            Click(dialog, c.axis);
            const Matrix3 tm = node->GetNodeTM(0);
            modetest::ExpectPointNear(tm.GetRow(0), c.x);
            modetest::ExpectPointNear(tm.GetRow(1), c.y);
            modetest::ExpectPointNear(tm.GetRow(2), c.z);
            modetest::ExpectPointNear(tm.GetTrans(), Point3(5, 0, 0));
        }
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"ResID:30718"});
    modetest::ExpectPointNear(node->GetNodeTM(0).GetRow(2), Point3(0, 0, 1));
    EXPECT_EQ(AxisAlignChoice(), kAxisAlignY);
    m_steps.steps[0]->Undo();
    modetest::ExpectPointNear(node->GetNodeTM(0).GetRow(1), start.GetRow(1));
}

// Flipping twice returns exactly to the first preview; Cancel leaves the
// scene as it was and no step.
TEST_F(AxisAlignTest, FlipTwiceReturnsExactlyAndCancelRestores)
{
    Matrix3 start = RotateZMatrix(0.3f) * RotateXMatrix(1.1f);
    start.SetTrans(Point3(1, 2, 3));
    Node* node = NewNode("n", start);
    m_selection.nodes = {node};
    Run([&](HWND dialog) {
        const Matrix3 first = node->GetNodeTM(0);
        Click(dialog, kAxisAlignFlip);
        Click(dialog, kAxisAlignFlip);
        const Matrix3 again = node->GetNodeTM(0);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(first.GetRow(r), again.GetRow(r)) << r;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const Matrix3 after = node->GetNodeTM(0);
    for (int r = 0; r < 4; ++r)
        modetest::ExpectPointNear(after.GetRow(r), start.GetRow(r));
    EXPECT_TRUE(m_steps.names.empty());
}

// A selected child that inherits from a selected parent turns only with
// it: it keeps its place relative to the parent.
TEST_F(AxisAlignTest, ASelectedChildTurnsOnlyThroughItsParent)
{
    Node* parent = NewNode("parent", RotateXMatrix(0.4f));
    Matrix3 childStart = RotateYMatrix(0.7f);
    childStart.SetTrans(Point3(0, 0, 5));
    Node* child = NewNode("child", childStart, parent);
    const Matrix3 relative = child->GetNodeTM(0) * Inverse(parent->GetNodeTM(0));
    m_selection.nodes = {parent, child};
    Run([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); });
    const Matrix3 now = child->GetNodeTM(0) * Inverse(parent->GetNodeTM(0));
    for (int r = 0; r < 4; ++r)
        modetest::ExpectPointNear(now.GetRow(r), relative.GetRow(r));
    modetest::ExpectPointNear(parent->GetNodeTM(0).GetRow(2), Point3(0, -1, 0));
}

// The first opening is centred over the main window, the next where the
// dialog was closed; the choices last between openings.
TEST_F(AxisAlignTest, TheDialogComesBackWhereItClosedWithItsChoices)
{
    Node* node = NewNode("n", Matrix3());
    m_selection.nodes = {node};
    SetWindowPos(m_core.main, nullptr, 100, 100, 640, 480, SWP_NOZORDER);
    Run([&](HWND dialog) {
        RECT own;
        RECT main;
        GetWindowRect(dialog, &own);
        GetWindowRect(m_core.main, &main);
        EXPECT_NEAR((own.left + own.right) / 2, (main.left + main.right) / 2, 2);
        EXPECT_NEAR((own.top + own.bottom) / 2, (main.top + main.bottom) / 2, 2);
        Click(dialog, kAxisAlignX);
        Click(dialog, kAxisAlignFlip);
        SetWindowPos(dialog, nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Run([&](HWND dialog) {
        RECT own;
        GetWindowRect(dialog, &own);
        EXPECT_EQ(own.left, 33);
        EXPECT_EQ(own.top, 44);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kAxisAlignX), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kAxisAlignFlip), BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ResetAxisAlignState();
    EXPECT_EQ(AxisAlignChoice(), kAxisAlignZ);
    EXPECT_FALSE(AxisAlignFlip());
    EXPECT_EQ(AxisAlignLastPlace().left, 33); // a reset keeps the place
}

// With nothing selected the warning shows and the align button is
// released; no dialog opens.
TEST_F(AxisAlignTest, AnEmptySelectionWarnsAndReleasesTheAlignButton)
{
    Modal::QueueAnswer(IDOK);
    AxisAlignCommandRun();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ModalKind::MessageBox);
    EXPECT_EQ(asked[0].caption, L"Align to View");
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
    EXPECT_EQ(m_status.checks, std::vector<std::string>{"50012=0"});
}

} // namespace axisaligntest
