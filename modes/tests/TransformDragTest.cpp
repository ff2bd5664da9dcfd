// The transform drag on real nodes: one hold per drag, restored and
// re-applied at each move, accepted under the mode's name or cancelled;
// the skip rules, the global switches, interactive IK and the macro lines.
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/builtin/IKSystem.h>
#include <orvane/interact/testing/FakeView.h>

#include <quenta/MacroRecorder.h>

#include <baskel/Assert.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

// The axis cache (each node's own position, world axes), the current mode
// and the time.
class ModesDouble : public FixedTimeModeServices {
  public:
    explicit ModesDouble(ListSelectServices& selection) : m_selection(selection) {}
    Matrix3 GetNodeTransformAxis(int index, int, BOOL* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = FALSE;
        Matrix3 axis;
        if (INode* node = m_selection.NodeSelGetNode(nullptr, index))
            axis.SetTrans(node->GetNodeTM(0).GetTrans());
        return axis;
    }
    int InvalidateTransformAxes() override { return ++invalidations; }
    int ModeStackGetTopID() override { return modeId; }
    int invalidations = 0;
    int modeId = 1;

  private:
    ListSelectServices& m_selection;
};

class DragPanelDouble : public NeutralCmdPanelServices {
  public:
    BOOL HierarchyGetInteractiveIK() override { return ik; }
    BOOL ik = FALSE;
};

class ShellDouble : public NeutralAppShellServices {
  public:
    int SwapAppAnimateMode(int on) override
    {
        swaps.push_back(on);
        const int previous = animate;
        animate = on;
        return previous;
    }
    int animate = 0;
    std::vector<int> swaps;
};

// The transform procedures measured in a flat view (one world unit per
// pixel, screen y down) with the constraint pinned.
template <class Proc> class InView : public Proc {
  public:
    explicit InView(int constraint) { static_cast<Transformer*>(this->GetTransformer())->SetConstraint(constraint); }

  protected:
    ViewExp* DragView(ViewExp*) override { return &m_view; }

  private:
    FakeView m_view;
};

class TransformDragTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallCmdPanelServices(&m_panel);
        InstallAppShellServices(&m_shell);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetAffectChildren(1);
        SetPivotMode(0);
    }
    void TearDown() override
    {
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallAppShellServices(nullptr);
        InstallCmdPanelServices(nullptr);
    }

    Node* NewNode(const char* name, const Point3& pos, BaseNode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        (parent ? parent : m_root)->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(pos);
        node->SetNodeTransform(0, tm);
        return node;
    }

    static Point3 Pos(INode* node) { return node->GetNodeTM(0).GetTrans(); }

    // Press at `from`, move through `moves`, then release or abort.
    static void Drag(MouseCallBack& proc, IPoint2 from, const std::vector<IPoint2>& moves, bool abort = false,
                     int releaseFlags = 0)
    {
        proc.proc(nullptr, MOUSE_POINT, 0, 0, from);
        for (const IPoint2& m : moves)
            proc.proc(nullptr, MOUSE_MOVE, 1, 0, m);
        const IPoint2 end = moves.empty() ? from : moves.back();
        if (abort)
            proc.proc(nullptr, MOUSE_ABORT, 1, 0, end);
        else
            proc.proc(nullptr, MOUSE_POINT, 1, releaseFlags, end);
    }

    ListSelectServices m_selection;
    ModesDouble m_modes{m_selection};
    DragPanelDouble m_panel;
    ShellDouble m_shell;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// One table of drags on real nodes: where each node ends, and the undo
// step the drag leaves.
TEST_F(TransformDragTest, DragsMoveTheSelectionOnceAndLeaveOneNamedStep)
{
    struct Case {
        const char* name;
        int affectChildren;
        bool selectChild; // the child is selected with its parent
        bool groupMember; // the child is a member of the parent's closed group
        bool abort;
        Point3 wantParent; // moves of the nodes in world space
        Point3 wantChild;
        int wantSteps;
    };
    const Point3 none(0, 0, 0);
    const Point3 drag(20, 5, 0); // the change at the last point, not the sum of the steps
    const Case cases[] = {
        {"the end is the start plus the last change", 1, false, false, false, drag, drag, 1},
        {"an abort puts the nodes back and leaves no step", 1, false, false, true, none, none, 0},
        {"a selected child follows its parent and is not moved twice", 1, true, false, false, drag, drag, 1},
        {"without affect-children each is moved once itself", 0, true, false, false, drag, drag, 1},
        {"without affect-children an unselected child stays", 0, false, false, false, drag, none, 1},
        {"a closed group's member moves only with its head", 1, true, true, false, drag, drag, 1},
        {"a closed group's member is never moved itself", 0, true, true, false, drag, none, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_steps = modetest::HoldSteps();
        Node* parent = NewNode("parent", Point3(10, 0, 0));
        Node* child = NewNode("child", Point3(10, 5, 0), parent);
        if (c.groupMember) {
            parent->SetGroupHeadNode(TRUE);
            child->SetInGroup(TRUE);
        }
        m_selection.nodes = {parent};
        if (c.selectChild)
            m_selection.nodes.push_back(child);
        SetAffectChildren(c.affectChildren);

        InView<MoveMouseProc> move(AXIS_CONSTRAINT_XY);
        Drag(move, IPoint2(100, 100), {IPoint2(110, 100), IPoint2(130, 90), IPoint2(120, 95)}, c.abort);

        ExpectNear(Pos(parent), Point3(10, 0, 0) + c.wantParent);
        ExpectNear(Pos(child), Point3(10, 5, 0) + c.wantChild);
        EXPECT_FALSE(theHold.Holding());
        ASSERT_EQ(static_cast<int>(m_steps.steps.size()), c.wantSteps);
        if (c.wantSteps) {
            EXPECT_EQ(m_steps.names[0], "ResID:10004");
            m_steps.steps[0]->Undo();
            ExpectNear(Pos(parent), Point3(10, 0, 0));
            ExpectNear(Pos(child), Point3(10, 5, 0));
            m_steps.steps[0]->Redo();
            ExpectNear(Pos(parent), Point3(10, 0, 0) + c.wantParent);
        }
    }
}

// Rotate and scale name their steps and act about each node's own axis.
TEST_F(TransformDragTest, RotateAndScaleDragsActAboutEachNodesAxis)
{
    Node* a = NewNode("a", Point3(10, 0, 0));
    Node* b = NewNode("b", Point3(0, 10, 0));
    m_selection.nodes = {a, b};
    InView<RotateMouseProc> rotate(AXIS_CONSTRAINT_Z);
    Drag(rotate, IPoint2(0, 100), {IPoint2(0, 50)});
    InView<ScaleMouseProc> scale(AXIS_CONSTRAINT_XY);
    Drag(scale, IPoint2(0, 100), {IPoint2(0, 90), IPoint2(0, 50)});
    for (Node* n : {a, b}) {
        const Matrix3 tm = n->GetNodeTM(0);
        ExpectNear(tm.GetTrans(), n == a ? Point3(10, 0, 0) : Point3(0, 10, 0)); // each about itself
        EXPECT_NEAR(tm.GetRow(0).Length(), 1.5f, kEps);                          // the last change only
        EXPECT_NEAR(tm.GetRow(2).Length(), 1.0f, kEps);
        EXPECT_LT(tm.GetRow(0).x, 1.4f); // turned about Z
    }
    ASSERT_EQ(m_steps.names.size(), 2u);
    EXPECT_EQ(m_steps.names[0], "ResID:10005");
    EXPECT_EQ(m_steps.names[1], "ResID:10006");
    EXPECT_EQ(m_modes.invalidations, 2); // each release drops the axes
}

// A press without a selection is reported and starts nothing: no hold is
// left open and the moves and release change nothing.
TEST_F(TransformDragTest, APressWithoutSelectionReportsAndOpensNoHold)
{
    Node* node = NewNode("lone", Point3(1, 2, 3));
    ResetAssertCount();
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    InView<MoveMouseProc> move(AXIS_CONSTRAINT_XY);
    move.proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0));
    EXPECT_EQ(GetAssertCount(), 1);
    EXPECT_FALSE(theHold.Holding());
    move.proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2(50, 0));
    move.proc(nullptr, MOUSE_POINT, 1, 0, IPoint2(50, 0));
    SetAssertHook(previous);
    ExpectNear(Pos(node), Point3(1, 2, 3));
    EXPECT_TRUE(m_steps.steps.empty());
}

// A pivot mode other than 0 switches animate mode off for each message and
// back on after.
TEST_F(TransformDragTest, APivotModeDragSuspendsAnimateMode)
{
    Node* node = NewNode("n", Point3(0, 0, 0));
    m_selection.nodes = {node};
    m_shell.animate = 1;
    SetPivotMode(2);
    InView<MoveMouseProc> move(AXIS_CONSTRAINT_XY);
    Drag(move, IPoint2(0, 0), {IPoint2(5, 0)});
    EXPECT_EQ(m_shell.animate, 1);
    EXPECT_EQ(m_shell.swaps, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    SetPivotMode(0);
    m_shell.swaps.clear();
    Drag(move, IPoint2(0, 0), {IPoint2(5, 0)});
    EXPECT_TRUE(m_shell.swaps.empty());
}

// The macro lines: a call per step on the selection, replaced by the next
// step and written at the release; Shift at the release drops it; the
// absolute option with one node assigns the position instead.
TEST_F(TransformDragTest, TheDragRecordsOneLineUnlessShiftIsHeld)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();
    Node* a = NewNode("a", Point3(0, 0, 0));
    Node* b = NewNode("b", Point3(5, 0, 0));
    m_selection.nodes = {a, b};
    InView<MoveMouseProc> move(AXIS_CONSTRAINT_XY);
    Drag(move, IPoint2(0, 0), {IPoint2(3, 0), IPoint2(7, -2)});
    const std::string lines = macroRecorder->TakeLines();
    EXPECT_EQ(lines, "move($, [7.0,2.0,0.0])\n");
    // The earlier step was replaced by the last one.
    Drag(move, IPoint2(0, 0), {IPoint2(3, 0)}, false, MOUSE_SHIFT);
    EXPECT_EQ(macroRecorder->TakeLines(), "");
    Drag(move, IPoint2(0, 0), {IPoint2(3, 0)}, true);
    EXPECT_EQ(macroRecorder->TakeLines(), "");
    macroRecorder->SetEnabled(FALSE);
}

// The type-in fields as the interface shows them.
class TypeInCore : public Interface {
  public:
    void ShowTypeInValues(const Point3& values, int kind) override
    {
        shown = values;
        shownKind = kind;
    }
    // Never asked for here.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_unused); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_unused); }
    Point3 shown{0, 0, 0};
    int shownKind = 0;

  private:
    alignas(8) char m_unused[8] = {};
};

// With the panel's IK switch on, a move drag in the move mode builds an IK
// system with the interactive defaults at the press, steps accumulate
// without restoring (the type-in shows their sum in world units), and the
// system goes at the release.
TEST_F(TransformDragTest, InteractiveIKBuildsASystemForTheDrag)
{
    TypeInCore core;
    Interface* previousCore = GetCOREInterface();
    SetCOREInterface(&core);
    Node* node = NewNode("n", Point3(0, 0, 0));
    m_selection.nodes = {node};
    m_panel.ik = TRUE;
    struct Case {
        const char* name;
        int mode;
        int affectChildren;
        int pivotMode;
        bool wantIK;
    };
    const Case cases[] = {
        {"move mode", 1, 1, 0, true},     {"rotate mode", 2, 1, 0, true},
        {"a scale mode", 3, 1, 0, false}, {"affect-children off", 1, 0, 0, false},
        {"a pivot mode", 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_modes.modeId = c.mode;
        SetAffectChildren(c.affectChildren);
        SetPivotMode(c.pivotMode);
        EXPECT_EQ(IsInteractiveIKActive(), c.wantIK ? TRUE : FALSE);
    }
    SetAffectChildren(1);
    SetPivotMode(0);
    m_modes.modeId = 1;
    InView<MoveMouseProc> move(AXIS_CONSTRAINT_XY);
    move.proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0));
    ASSERT_NE(move.GetIKSystem(), nullptr);
    EXPECT_EQ(move.GetIKSystem()->Iterations(), 10);
    EXPECT_EQ(move.GetIKSystem()->NumNodes(), 1);
    move.proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2(4, 0));
    move.proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2(6, 0));
    ExpectNear(move.GetAccumulatedOffset(), Point3(6, 0, 0)); // each step goes on from the last solve
    ExpectNear(core.shown, Point3(6, 0, 0));
    EXPECT_EQ(core.shownKind, 1);
    move.proc(nullptr, MOUSE_POINT, 1, 0, IPoint2(6, 0));
    EXPECT_EQ(move.GetIKSystem(), nullptr);
    EXPECT_EQ(m_steps.names.size(), 1u);
    SetCOREInterface(previousCore);
}

} // namespace
