// The Motion task with real windows over a small scene of real nodes: the
// sub-object button and level list across sub-panels and selection
// changes, the Parameters sub-panel's controller pages and its page's kept
// open state, and the trajectories the Trajectories sub-panel shows.
#include "MotionFixture.h"

#include <cmdpanel/RollupContainer.h>
#include <services/SubObjectAxisCallback.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/controls/CustCtrl.h>

namespace displaytest {
namespace {

// A transform controller that records its page requests.
class MotionPageControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    void BeginEditParams(Interface*, ULONG flags, Animatable* prev) override
    {
        calls.push_back("begin " + std::to_string(flags) + (prev ? " after" : ""));
    }
    void EndEditParams(Interface*, ULONG flags, Animatable* next) override
    {
        calls.push_back("end " + std::to_string(flags) + (next ? " before" : ""));
    }
    std::vector<std::string> calls;
};

// A transform controller with sub-object levels: its level offers one
// move mode; it records what the Parameters sub-panel passes on.
class MotionLevelControl : public MotionPageControl {
  public:
    void ActivateSubobjSel(int level, TransformModeRecord& modes) override
    {
        calls.push_back("level " + std::to_string(level));
        if (level != 0)
            modes.modes[TransformModeRecord::kMove] = moveMode;
    }
    int HitTest(TimeValue, INode* node, int, int, int, IPoint2*, ViewExp*) override
    {
        calls.push_back("hit " + std::string(node->GetNodeName()));
        return 1;
    }
    void GetSubObjectCenters(SubObjectAxisCallback*, TimeValue, INode* node) override
    {
        calls.push_back("centres " + std::string(node->GetNodeName()));
    }
    void GetSubObjectTMs(SubObjectAxisCallback*, TimeValue, INode* node) override
    {
        calls.push_back("tms " + std::string(node->GetNodeName()));
    }
    void SelectAll(int level) override { calls.push_back("all " + std::to_string(level)); }
    void ClearSelection(int level) override { calls.push_back("none " + std::to_string(level)); }
    void InvertSelection(int level) override { calls.push_back("invert " + std::to_string(level)); }

    CommandMode* moveMode = reinterpret_cast<CommandMode*>(&calls);
};

TEST_F(MotionTaskTest, SubObjectModeFollowsTheLevelsTheSubPanelOffers)
{
    Select({a});
    m_task->TaskShow();
    EXPECT_EQ(m_task->CurrentSubPanel(), motion_ids::kParametersPanel);
    EXPECT_TRUE(m_task->HeaderButtonPressed(motion_ids::kParametersButton));
    EXPECT_FALSE(Enabled(motion_ids::kSubObjectButton));
    m_task->TaskToggleSubObjectMode(); // disabled: nothing happens
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 0);
    EXPECT_FALSE(m_task->HeaderButtonPressed(motion_ids::kSubObjectButton));

    ClickHeader(motion_ids::kTrajectoriesButton);
    EXPECT_TRUE(m_task->HeaderButtonPressed(motion_ids::kTrajectoriesButton));
    EXPECT_FALSE(m_task->HeaderButtonPressed(motion_ids::kParametersButton));
    EXPECT_TRUE(Enabled(motion_ids::kSubObjectButton));
    EXPECT_EQ(LevelItems(), 1);
    m_task->TaskToggleSubObjectMode();
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 1);
    EXPECT_TRUE(m_task->HeaderButtonPressed(motion_ids::kSubObjectButton));
    EXPECT_TRUE(Enabled(motion_ids::kLevelList));

    // A selection change drops the level and releases the button; the
    // sub-panel offers its level again.
    Select({b});
    m_task->OnSelectionChanged();
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 0);
    EXPECT_FALSE(m_task->HeaderButtonPressed(motion_ids::kSubObjectButton));
    EXPECT_FALSE(Enabled(motion_ids::kLevelList));
    EXPECT_TRUE(Enabled(motion_ids::kSubObjectButton));
    EXPECT_EQ(m_modes.overrides.back(), false);

    // The second item of the list is level 2.
    const char* names[] = {"first", "second"};
    m_task->TaskRegisterSubObjectTypes(names, 2, 0);
    m_task->TaskToggleSubObjectMode();
    ChooseLevelItem(1);
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 2);

    // Switching the sub-panel drops the level first.
    ClickHeader(motion_ids::kParametersButton);
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 0);
    EXPECT_FALSE(m_task->HeaderButtonPressed(motion_ids::kSubObjectButton));
    EXPECT_FALSE(Enabled(motion_ids::kSubObjectButton));
    EXPECT_EQ(LevelItems(), 0);

    m_task->TaskHide();
    EXPECT_EQ(m_task->CurrentSubPanel(), motion_ids::kNoSubPanel);
}

TEST_F(MotionTaskTest, TheLastSubPanelOpensAgainUntilAReset)
{
    m_task->TaskShow();
    ClickHeader(motion_ids::kTrajectoriesButton);
    m_task->TaskHide();
    m_task->TaskShow();
    EXPECT_EQ(m_task->CurrentSubPanel(), motion_ids::kTrajectoriesPanel);
    m_task->TaskEndEditing();
    EXPECT_EQ(m_task->CurrentSubPanel(), motion_ids::kNoSubPanel);
    m_task->TaskBeginEditing();
    EXPECT_EQ(m_task->CurrentSubPanel(), motion_ids::kTrajectoriesPanel);
    m_task->TaskHide();
    m_task->TaskReset();
    m_task->TaskShow();
    EXPECT_EQ(m_task->CurrentSubPanel(), motion_ids::kParametersPanel);

    // Undo and redo reach the current sub-panel.
    auto* parameters = static_cast<MotionParametersPanel*>(m_task->SubPanel(motion_ids::kParametersPanel));
    m_task->TaskBeforeUndo();
    EXPECT_TRUE(parameters->Frozen());
    m_task->TaskAfterUndo();
    EXPECT_FALSE(parameters->Frozen());
    m_task->TaskBeforeRedo();
    EXPECT_TRUE(parameters->Frozen());
    m_task->TaskAfterRedo();
    EXPECT_FALSE(parameters->Frozen());
    m_task->TaskHide();
}

TEST_F(MotionTaskTest, ParametersShowTheSharedOrTheGroupHeadsController)
{
    auto* shared = new MotionPageControl;
    a->ReplaceReference(NODE_REF_TM, shared);
    b->ReplaceReference(NODE_REF_TM, shared);
    Select({a, b});
    EXPECT_EQ(GetMotionSingleNode(), nullptr);
    EXPECT_EQ(GetMotionController(), shared);
    m_task->TaskShow();
    EXPECT_EQ(shared->calls, (std::vector<std::string>{"begin 2"}));
    auto* parameters = static_cast<MotionParametersPanel*>(m_task->SubPanel(motion_ids::kParametersPanel));
    ASSERT_TRUE(parameters->Page() != nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(parameters->Page(), motion_ids::kAssignButton)));

    // A closed group: its head's controller, though the members differ.
    auto* headControl = new MotionPageControl;
    Node* head = NewNode("head");
    head->ReplaceReference(NODE_REF_TM, headControl);
    head->m_flags |= NODE_GROUP_HEAD;
    a->ReplaceReference(NODE_REF_TM, new MotionPageControl);
    a->m_flags |= NODE_GROUP_MEMBER;
    Deselect({b});
    Select({head});
    m_task->OnSelectionChanged();
    EXPECT_EQ(GetMotionSingleNode(), head);
    EXPECT_EQ(parameters->ShownController(), headControl);
    EXPECT_EQ(headControl->calls, (std::vector<std::string>{"begin 2 after"}));

    // The changed controller's pages go until the page is painted.
    m_task->TaskAnimatableChanged(headControl);
    EXPECT_EQ(parameters->ShownController(), nullptr);
    SendMessageA(parameters->Page(), WM_PAINT, 0, 0);
    EXPECT_EQ(parameters->ShownController(), headControl);
    m_task->TaskHide();
    EXPECT_EQ(headControl->calls.back(), "end 1");
}

// The task's sub-object operations reach the shown controller, or every
// selected node's controller, through the Parameters sub-panel.
TEST_F(MotionTaskTest, ParametersPassTheSubObjectOperationsToTheControllers)
{
    auto* shared = new MotionLevelControl;
    a->ReplaceReference(NODE_REF_TM, shared);
    b->ReplaceReference(NODE_REF_TM, shared);
    Select({a, b});
    m_task->TaskShow();
    // The controller offers its levels as its pages come up, through the
    // application interface, which passes no names.
    m_task->TaskRegisterSubObjectTypes(nullptr, 1, 0);
    EXPECT_EQ(LevelItems(), 1);
    shared->calls.clear();

    m_task->TaskToggleSubObjectMode();
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 1);
    EXPECT_EQ(shared->calls, (std::vector<std::string>{"level 1"}));
    ASSERT_FALSE(m_modes.moveModes.empty());
    EXPECT_EQ(m_modes.moveModes.back(), shared->moveMode);

    shared->calls.clear();
    EXPECT_EQ(m_task->TaskHitTestSubObjects(0, 0, 0, 0, nullptr, nullptr), 0) << "the hits are in the view's log";
    m_task->TaskGetSubObjectCenters(nullptr, 0);
    SubObjectAxisCallback callback(SubObjectAxisCallback::kPerElement);
    m_task->TaskGetSubObjectCenters(&callback, 1);
    m_task->TaskGetSubObjectTMs(&callback, 0);
    m_task->TaskGetSubObjectTMs(&callback, 2); // past the selection
    // Shared by both nodes, the controller acts once: Invert twice would
    // leave the selection as it was.
    m_task->TaskSelectionOpA();
    m_task->TaskSelectionOpB();
    m_task->TaskSelectionOpC();
    EXPECT_EQ(shared->calls,
              (std::vector<std::string>{"hit a", "hit b", "centres b", "tms a", "all 1", "none 1", "invert 1"}));

    // Level 0: the standard modes first, then the controller hears it.
    shared->calls.clear();
    const size_t installed = m_modes.overrides.size();
    m_task->TaskToggleSubObjectMode();
    EXPECT_EQ(m_task->TaskGetSubObjectLevel(), 0);
    EXPECT_EQ(shared->calls, (std::vector<std::string>{"level 0"}));
    ASSERT_GT(m_modes.overrides.size(), installed);
    EXPECT_FALSE(m_modes.overrides.back());
    m_task->TaskHide();
}

TEST_F(MotionTaskTest, TheAssignPageOpensClosedThenAsTheUserLeftIt)
{
    m_task->TaskShow();
    RollupContainer* rollups = m_task->Rollups();
    ASSERT_EQ(rollups->GetNumPanels(), 1);
    EXPECT_FALSE(rollups->IsPanelOpen(0));
    rollups->SetPanelOpen(0, TRUE);
    m_task->TaskHide();
    m_task->TaskShow();
    EXPECT_TRUE(m_task->Rollups()->IsPanelOpen(0));
    m_task->TaskHide();
}

TEST_F(MotionTaskTest, TrajectoriesShowForTheSelectionWhileTheSubPanelIsOpen)
{
    Select({a});
    m_task->TaskShow();
    EXPECT_FALSE(ShowsTrajectory(a));
    ClickHeader(motion_ids::kTrajectoriesButton);
    EXPECT_TRUE(ShowsTrajectory(a));
    EXPECT_FALSE(ShowsTrajectory(b));
    Deselect({a});
    Select({b});
    m_task->OnSelectionChanged();
    EXPECT_FALSE(ShowsTrajectory(a));
    EXPECT_TRUE(ShowsTrajectory(b));
    m_task->TaskHide();
    EXPECT_FALSE(ShowsTrajectory(b));
}

} // namespace
} // namespace displaytest
