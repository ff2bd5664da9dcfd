// The IK sub-panel with real pages over real nodes: the Apply IK range
// taken once, the Bind mode, page 212's view of the selection, precedence
// by depth, refused bindings, joint copy and paste; and Apply IK's runs
// against a recording IK system and once on the core's own solver.
#include "HierarchyFixture.h"

#include <cmdpanel/intern/HierarchyIKBind.h>
#include <cmdpanel/intern/TaskHeader.h>

#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/IKSystem.h>
#include <orvane/controls/ControlIds.h>

#include <algorithm>

namespace displaytest {
namespace {

// Joint parameters of one controller, and the controller keeping them.
class TestJoints : public JointParams {
  public:
    // Keeps the kind it was copied for, so the object handed out says which copy made it.
    explicit TestJoints(int v) : value(v) {}
    int value;
};

class JointControl : public PageControl {
  public:
    // Only rotational joints are offered, which lets a test see the sliding buttons disabled
    // beside enabled rotational ones.
    BOOL HasJointParams(int kind) override { return kind == JOINT_PARAMS_ROTATIONAL; }
    JointParams* CopyJointParams(int kind) override
    {
        calls.push_back("copy " + std::to_string(kind));
        return new TestJoints(kind);
    }
    // Judges by the kind alone and ignores the parameters, so a paste button that is disabled for
    // the rotational kind is not disabled by this answer.
    BOOL CanPasteJointParams(int kind, JointParams*) override { return kind == JOINT_PARAMS_ROTATIONAL; }
    void PasteJointParams(int kind, JointParams*) override { calls.push_back("paste " + std::to_string(kind)); }
    void MirrorJointParams(int kind, int axis) override
    {
        calls.push_back("mirror " + std::to_string(kind) + " " + std::to_string(axis));
    }
    // Setting `accepts` to FALSE makes the controller refuse whatever follow object is offered.
    BOOL AcceptsFollowObject(INode*) override { return accepts; }
    void NodeIKParamsChanged() override { ++ikChanges; }
    // Hands out the keys exactly as stored, ignoring the interval and keeping order and
    // duplicates, so sorting, merging and limiting to a range are left to the caller.
    BOOL GetKeyTimes(Tab<TimeValue>& times, Interval, DWORD) override
    {
        for (TimeValue t : keys)
            times.Append(1, &t);
        return TRUE;
    }
    BOOL accepts = TRUE;
    int ikChanges = 0;
    std::vector<TimeValue> keys;
};

class HierarchyIKTest : public HierarchyTaskTest {
  protected:
    void OpenIK() { ClickHeader(hierarchy_ids::kIKButton); }
    std::string FollowText()
    {
        // The buffer takes 63 characters and starts empty, so a missing control reads as "", the
        // same as the text for differing follow objects.
        char text[64] = {};
        GetDlgItemTextA(IK()->ParamsPage(), ik_ids::kFollowText, text, sizeof text);
        return text;
    }
    // Ids repeat between the IK page and page 212: click on the page named.
    void ClickOn(HWND page, int id)
    {
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    // Returns the three-state value, BST_INDETERMINATE included, so compare it with a BST_
    // constant and not as a bool.
    UINT Box(int id) { return IsDlgButtonChecked(IK()->ParamsPage(), id); }
    // A check button's click: it changes itself, then tells its page.
    void Press(int id)
    {
        ICustButton* button = GetICustButton(GetDlgItem(PageOf(id), id));
        ASSERT_TRUE(button != nullptr) << id;
        // The check must change before Click, because Click only sends the page the command and
        // leaves the button as it is.
        button->SetCheck(!button->IsChecked());
        ReleaseICustButton(button);
        Click(id);
    }
    // The caller must give the result back with ReleaseISpinner, as SpinnerValue does.
    ISpinnerControl* Spinner(HWND page, int id) { return GetISpinner(GetDlgItem(page, id)); }
    int SpinnerValue(HWND page, int id)
    {
        ISpinnerControl* spinner = Spinner(page, id);
        // A missing spinner reads as -1, a value none of these tests expects from a real one.
        const int value = spinner ? spinner->GetIVal() : -1;
        ReleaseISpinner(spinner);
        return value;
    }
    void ClearSelection()
    {
        // A node is selected in two places, its own bit and the fixture's list. The bits go first
        // because the list is what leads to the nodes; emptying it alone would leave them marked
        // as selected.
        for (INode* node : selection.order)
            AsBaseNode(node)->ClearNodeSelectedBit();
        selection.order.clear();
    }
};

TEST_F(HierarchyIKTest, PagesTakeTheAnimationRangeOnceAndBindReturnsToTheStandardMode)
{
    // The range has to be set before OpenIK, since the spinners take it when the sub-panel first
    // opens.
    modes.animStart = 0;
    modes.animEnd = 1600;
    m_task->TaskShow();
    OpenIK();
    ASSERT_TRUE(IK()->IKPage() && IK()->ParamsPage() && IK()->TerminationPage());
    EXPECT_EQ(m_task->Rollups()->GetNumPanels(), 3);
    EXPECT_FALSE(m_task->Rollups()->IsPanelOpen(2)) << "auto termination starts closed";
    EXPECT_EQ(SpinnerValue(IK()->IKPage(), ik_ids::kStartSpinner), 0);
    EXPECT_EQ(SpinnerValue(IK()->IKPage(), ik_ids::kEndSpinner), 1600);

    // The sub-panel is left and opened again with a longer range, yet the end spinner must still
    // say 1600: reopening must not overwrite what the user may have typed.
    modes.animEnd = 3200;
    ClickHeader(hierarchy_ids::kPivotButton);
    OpenIK();
    EXPECT_EQ(SpinnerValue(IK()->IKPage(), ik_ids::kEndSpinner), 1600) << "the range is taken once";

    // The first click puts the Bind mode on top, the second takes it off and records one return to
    // the standard mode. A third click starts it again so that leaving for the Pivot sub-panel,
    // with no further click, has to make the second return.
    Click(ik_ids::kBindButton);
    EXPECT_EQ(modes.top, IK()->BindMode());
    Click(ik_ids::kBindButton);
    EXPECT_EQ(modes.top, nullptr);
    EXPECT_EQ(modes.standardModes, (std::vector<int>{1}));
    Click(ik_ids::kBindButton);
    ClickHeader(hierarchy_ids::kPivotButton);
    EXPECT_EQ(modes.standardModes, (std::vector<int>{1, 1})) << "leaving the sub-panel ends the Bind mode";

    // Reset forgets that the range was taken, so this opening reads the current end, 3200, set
    // above.
    IK()->Reset();
    OpenIK();
    EXPECT_EQ(SpinnerValue(IK()->IKPage(), ik_ids::kEndSpinner), 3200) << "a reset takes the range again";
    m_task->TaskHide();
}

TEST_F(HierarchyIKTest, ObjectParametersShowWhatTheSelectionShares)
{
    Node* f = NewNode("f");
    f->SetNodeTM(0, TransMatrix(Point3(1.0f, 2.0f, 3.0f)));
    Node* g = NewNode("g");
    m_task->TaskShow();
    OpenIK();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(IK()->ParamsPage(), ik_ids::kUnbindButton))) << "nothing selected";

    struct Row {
        const char* name;
        INode* followA;
        INode* followB;
        DWORD flagsA;
        DWORD flagsB;
        std::string text;
        UINT terminator;
    };
    // Each row gives both nodes a follow object and a terminator flag. Equal values are shown as
    // they are; unequal ones give an empty text and an indeterminate box, while "None" is kept for
    // nodes that agree on having no follow object.
    const Row rows[] = {
        {"no follow objects", nullptr, nullptr, 0, 0, "None", BST_UNCHECKED},
        {"one follow object", f, f, kIKFlagTerminator, kIKFlagTerminator, "f", BST_CHECKED},
        {"different follow objects", f, g, kIKFlagTerminator, 0, "", BST_INDETERMINATE},
    };
    Select({a, b});
    for (const Row& row : rows) {
        SetIKFollowObject(a, row.followA);
        SetIKFollowObject(b, row.followB);
        SetIKFlag(a, kIKFlagTerminator, row.flagsA != 0);
        SetIKFlag(b, kIKFlagTerminator, row.flagsB != 0);
        // The rows write straight to the nodes, so the page has to be told to read them again.
        IK()->UpdateIKObjectParams();
        EXPECT_EQ(FollowText(), row.text) << row.name;
        EXPECT_EQ(Box(ik_ids::kTerminatorBox), row.terminator) << row.name;
    }
    // After the last row a has the flag and b has not. A click on the mixed box must therefore
    // turn it on for both rather than flip each node.
    ClickOn(IK()->ParamsPage(), ik_ids::kTerminatorBox);
    EXPECT_TRUE(GetIKFlag(a, kIKFlagTerminator) && GetIKFlag(b, kIKFlagTerminator)) << "a click sets all";

    // The offset kept is the follow object's position minus the node's own at time 0, here f's (1,
    // 2, 3) less the position of a. The second press removes it again.
    Press(ik_ids::kPositionRelative);
    Point3 offset;
    ASSERT_TRUE(GetIKPositionOffset(a, &offset));
    EXPECT_EQ(offset, f->GetNodeTM(0).GetTrans() - a->GetNodeTM(0).GetTrans());
    Press(ik_ids::kPositionRelative);
    EXPECT_FALSE(GetIKPositionOffset(a, nullptr)) << "released: no offset";

    // Both nodes lose their follow objects, so the text goes from empty (f and g differ) to "None"
    // (they agree again).
    Click(ik_ids::kUnbindButton);
    EXPECT_EQ(GetIKFollowObject(a), nullptr);
    EXPECT_EQ(FollowText(), "None");
    EXPECT_EQ(modes.flashed, 2);
    m_task->TaskHide();
}

TEST_F(HierarchyIKTest, PrecedenceByDepthCountsAncestorsBelowTheRoot)
{
    Node* child = NewTestNode("child", a);
    Node* grandchild = NewTestNode("grandchild", child);
    m_task->TaskShow();
    OpenIK();
    // Each ancestor below the root counts 10: a has none and gets 0, child has one and gets 10,
    // grandchild has two and gets 20. The parent-to-child button gives the same count negated.
    // Since grandchild already holds 20 by the last row, its -20 also shows that the value is
    // replaced and not added to.
    const struct {
        int button;
        INode* node;
        int precedence;
    } rows[] = {
        {ik_ids::kChildToParent, child, 10},
        {ik_ids::kChildToParent, grandchild, 20},
        {ik_ids::kChildToParent, a, 0},
        {ik_ids::kParentToChild, grandchild, -20},
    };
    for (const auto& row : rows) {
        // One node at a time, so that the spinner shows that node's precedence and not a mix.
        ClearSelection();
        Select({row.node});
        Click(row.button);
        EXPECT_EQ(GetIKPrecedence(row.node), row.precedence) << row.node->GetNodeName();
        EXPECT_EQ(SpinnerValue(IK()->ParamsPage(), ik_ids::kPrecedenceSpinner), row.precedence);
    }
    m_task->TaskHide();
}

TEST_F(HierarchyIKTest, ARefusedBindingAsksOncePerRefusingNodeAndTheOthersStayBound)
{
    // The controllers are put in place before the nodes are selected and the page opens, so the
    // binding meets one that refuses and one that accepts.
    auto* refusing = new JointControl;
    refusing->accepts = FALSE;
    a->ReplaceReference(NODE_REF_TM, refusing);
    auto* accepting = new JointControl;
    b->ReplaceReference(NODE_REF_TM, accepting);
    Node* f = NewNode("f");
    Select({a, b});
    m_task->TaskShow();
    OpenIK();
    // Taking the transcript empties it, so the count below covers this binding only. The answer is
    // queued beforehand because the question is asked inside the call.
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);
    m_task->HierarchyBindFollowObject(f);
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
    EXPECT_EQ(GetIKFollowObject(a), nullptr);
    EXPECT_EQ(GetIKFollowObject(b), f);
    // The text is empty because the selection is now mixed: a has no follow object and b has f.
    EXPECT_EQ(FollowText(), "");
    EXPECT_GT(accepting->ikChanges, 0);

    ClearSelection();
    Select({b});
    // This time the binding comes through the Bind mode's own mouse handling, released over f, and
    // not through the task's call. With only b selected the text can name f.
    IK()->BindMode()->Proc().Release(f);
    EXPECT_EQ(FollowText(), "f");
    EXPECT_EQ(Box(ik_ids::kBindPositionBox), static_cast<UINT>(BST_CHECKED)) << "binding binds position";
    EXPECT_TRUE(GetIKFlag(b, kIKFlagBindPosition));
    m_task->TaskHide();
}

TEST_F(HierarchyIKTest, JointsPasteMirroredOnlyAboutAChosenAxis)
{
    auto* controller = new JointControl;
    a->ReplaceReference(NODE_REF_TM, controller);
    Select({a});
    m_task->TaskShow();
    OpenIK();
    HWND page = IK()->ParamsPage();
    // Sliding stays disabled because JointControl has no joint parameters of that kind.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, ik_ids::kCopySliding)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, ik_ids::kCopyRotational)));
    // The controller would accept a rotational paste, so what disables the button here is that no
    // copy was made; the next click changes that.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, ik_ids::kPasteRotational))) << "nothing copied yet";
    Click(ik_ids::kCopyRotational);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, ik_ids::kPasteRotational)));
    Click(ik_ids::kPasteRotational);
    Click(ik_ids::kMirrorY);
    Click(ik_ids::kPasteRotational);
    // Kind 2 is the rotational one. The first paste comes before an axis is chosen and stands
    // alone; the second, after the Y button, is followed by a mirror about axis 1. The page is
    // still open, so no "end" entry is there yet.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"begin 4", "copy 2", "paste 2", "paste 2", "mirror 2 1"}));
    m_task->TaskHide();
}

// ---- Apply IK ----

// An IK system that records the calls Apply IK makes.
class RecordingIK : public IKSystem {
  public:
    RecordingIK() : IKSystem(1) {}
    int AddNode(INode*, const Matrix3&, BOOL follow, DWORD, DWORD, INode*) override
    {
        // Ids are handed out from 0 upwards in the order of adding, and only whether the node
        // follows something is noted.
        calls.push_back(std::string("add") + (follow ? " follow" : ""));
        return added++;
    }
    void SetWeight(int, int, float) override {}
    void SetAxes(int, DWORD) override {}
    void SetTarget(int, const Matrix3&) override {}
    void Prepare(TimeValue t) override { calls.push_back("prepare " + std::to_string(t)); }
    void ClearKeys(TimeValue s, TimeValue e) override
    {
        calls.push_back("clear " + std::to_string(s) + " " + std::to_string(e));
    }
    // Each solve succeeds, so a run against this system ends by its range, its key times or the
    // hooks, not by a failed solve. The times are kept apart from `calls` so that a row can
    // compare them directly.
    BOOL Solve(TimeValue t, float, float, BOOL, int, int) override
    {
        solves.push_back(t);
        return TRUE;
    }
    int added = 0;
    std::vector<std::string> calls;
    std::vector<TimeValue> solves;
};

class CountingHooks : public ApplyIKHooks {
  public:
    void Progress(int percent) override { progress.push_back(percent); }
    // The only place where `steps` advances: with cancelAt 3 the first two calls answer false and
    // the third true. The default -1 is never met, because the count starts at 0 and only rises.
    bool TakeCancel() override { return ++steps == cancelAt; }
    void ScrubTo(TimeValue) override {}
    // Compares the count without advancing it; false tells the run that the program is quitting.
    bool Pump() override { return steps != quitAt; }
    int cancelAt = -1;
    int quitAt = -1;
    int steps = 0;
    std::vector<int> progress;
};

TEST_F(HierarchyIKTest, ApplyIKSolvesEachFrameOrKeyTimeUntilCancelOrQuit)
{
    const TimeValue f = GetTicksPerFrame();
    auto* followControl = new JointControl;
    // Out of order and with 2f twice on purpose: the expected solves are f and 2f, once each and
    // rising.
    followControl->keys = {2 * f, f, 2 * f};
    Node* follow = NewNode("follow");
    follow->ReplaceReference(NODE_REF_TM, followControl);
    // Only b is bound, to the node with the keys. A run by key times over a thus finds no times to
    // solve at.
    SetIKFollowObject(b, follow);
    SetIKFlag(b, kIKFlagBindPosition, TRUE);
    struct Row {
        const char* name;
        ApplyIKSettings settings;
        INode* node;
        int cancelAt;
        int quitAt;
        std::vector<TimeValue> solves;
        bool cleared;
    };
    // The range includes both ends and is put in order first: 2f to 0 solves at 0, f and 2f. Half
    // a frame still solves its start. With no key times nothing is solved, yet the keys are
    // cleared when asked for. The step during which the cancel comes counts as solved, so cancelAt
    // 3 leaves three solves.
    const Row rows[] = {
        {"reversed range", {2 * f, 0, FALSE, FALSE, FALSE}, a, -1, -1, {0, f, 2 * f}, false},
        {"shorter than a frame", {0, f / 2, FALSE, FALSE, FALSE}, a, -1, -1, {0}, false},
        {"key times merged", {0, 3 * f, TRUE, FALSE, FALSE}, b, -1, -1, {f, 2 * f}, false},
        {"keys with none bound", {0, 3 * f, TRUE, FALSE, TRUE}, a, -1, -1, {}, true},
        {"cancel after the third", {0, 9 * f, FALSE, FALSE, FALSE}, a, 3, -1, {0, f, 2 * f}, false},
        {"the program quits", {0, 9 * f, FALSE, FALSE, FALSE}, a, -1, 2, {0, f}, false},
    };
    for (const Row& row : rows) {
        // A new system and new hooks for each row, since both pile up what they record.
        RecordingIK ik;
        CountingHooks hooks;
        hooks.cancelAt = row.cancelAt;
        hooks.quitAt = row.quitAt;
        Tab<INode*> nodes;
        INode* node = row.node;
        nodes.Append(1, &node);
        // The result is the number of times solved, also when the run was cut short.
        EXPECT_EQ(RunApplyIK(row.settings, nodes, ik, hooks), static_cast<int>(row.solves.size())) << row.name;
        EXPECT_EQ(ik.solves, row.solves) << row.name;
        // A clear must name the range in rising order, whichever way round the settings give it:
        // for the row that clears, "clear 0" followed by 3f.
        const bool cleared =
            std::find(ik.calls.begin(), ik.calls.end(),
                      "clear " + std::to_string(std::min(row.settings.start, row.settings.end)) + " " +
                          std::to_string(std::max(row.settings.start, row.settings.end))) != ik.calls.end();
        EXPECT_EQ(cleared, row.cleared) << row.name;
    }
}

// The core's own solver: the nodes answer their axis bits (all on until
// set), so the parent turns until the bound child sits on its follow
// object at every frame of the run, in one undo step.
TEST_F(HierarchyIKTest, ApplyIKOnTheCoreSolverBringsTheChainToItsGoalAndNothingSelectedAsks)
{
    // With nothing selected the call asks one question and returns without an undo step; the
    // answer must be waiting before the call.
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);
    ApplyIKToSelection(ApplyIKSettings());
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
    EXPECT_TRUE(steps.empty());

    Node* child = NewTestNode("child", a);
    // Child and goal both lie 10 units from the origin, on x and on y, so a quarter turn about z
    // carries the one onto the other without stretching the chain.
    child->SetNodeTM(0, TransMatrix(Point3(10.0f, 0.0f, 0.0f)));
    Node* goal = NewNode("goal");
    goal->SetNodeTM(0, TransMatrix(Point3(0.0f, 10.0f, 0.0f)));
    SetIKFollowObject(child, goal);
    SetIKFlag(child, kIKFlagBindPosition, TRUE);
    Select({child});
    // Only the child is selected, but its parent is the node that has to turn, so the collection
    // must bring in a as well, ahead of the child.
    const Tab<INode*> affected = CollectAffectedHierarchyNodes(TaskHeader::SelectedNodes());
    ASSERT_EQ(affected.Count(), 2);
    EXPECT_EQ(affected[0], a) << "the top first";
    ApplyIKSettings range;
    range.end = 4 * GetTicksPerFrame();
    ApplyIKToSelection(range);
    // One undo step for the whole range and not one per frame; the earlier call with nothing
    // selected added none.
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_FALSE(theHold.Holding()) << "the step is closed";
    // Within the solver's position threshold.
    const float kReach = TheIKPreferences().posThreshold;
    // Looks at the first and the last frame of the range. The solver stops once it is near enough,
    // so the comparison allows its own threshold instead of asking for exact values.
    for (TimeValue t : {TimeValue(0), range.end}) {
        const Point3 reached = child->GetNodeTM(t).GetTrans();
        EXPECT_NEAR(reached.x, 0.0f, kReach) << t;
        EXPECT_NEAR(reached.y, 10.0f, kReach) << t;
        EXPECT_NEAR(reached.z, 0.0f, kReach) << t;
    }
}

} // namespace
} // namespace displaytest
