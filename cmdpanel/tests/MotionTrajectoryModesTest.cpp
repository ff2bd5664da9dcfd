// The trajectory key level of the Motion task over real nodes whose
// position controllers record their key selection: the key modes the
// level installs, clicks and regions over the keys a hit log names, the
// outer hold of a key drag, the Add Key button, and the centres of the
// selected keys.
#include "MotionFixture.h"

#include <cmdpanel/intern/MotionTrajectoryModes.h>
#include <services/SubObjectAxisCallback.h>
#include <services/ViewExpAdapter.h>
#include <scene/NodeTrajectory.h>

#include <orvane/AnimTrack.h>
#include <orvane/Control.h>
#include <orvane/interact/KeyRouters.h>
#include <orvane/interact/RightClickMenu.h>

namespace displaytest {
namespace {

// A position controller that records each key selection as
// "<keys> <flags>" and each key operation.
class KeySelectionControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    void SelectKeys(TrackHitTab& hits, DWORD flags) override
    {
        std::string keys;
        for (int i = 0; i < hits.Count(); ++i)
            keys += std::to_string(hits[i].hit) + ",";
        calls.push_back("[" + keys + "] " + std::to_string(flags));
    }
    void KeyOperation(int op) override { calls.push_back("op " + std::to_string(op)); }
    std::vector<std::string> calls;
};

// A transform controller over one recording position controller.
class KeyedTransform : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    // The node stands at (5, 0, 0), turned about Z.
    void GetValue(TimeValue t, void* value, Interval& valid, int method) override
    {
        Matrix3 own = RotateZMatrix(0.5f);
        own.SetTrans(Point3(5.0f, 0.0f, 0.0f));
        Matrix3& tm = *static_cast<Matrix3*>(value);
        tm = method == CTRL_RELATIVE ? own * tm : own;
        valid &= Interval(t, t);
    }
    void SetValue(TimeValue, void*, int, int) override {}
    Control* GetPositionController() override { return &position; }
    KeySelectionControl position;
};

// The task over two nodes whose position controllers record their key
// selection.
class MotionTrajectoryModesTest : public MotionTaskTest {
  protected:
    void SetUp() override
    {
        MotionTaskTest::SetUp();
        a->ReplaceReference(NODE_REF_TM, aKeys = new KeyedTransform);
        b->ReplaceReference(NODE_REF_TM, bKeys = new KeyedTransform);
    }

    MotionTrajectoriesPanel* Trajectories()
    {
        return static_cast<MotionTrajectoriesPanel*>(m_task->SubPanel(motion_ids::kTrajectoriesPanel));
    }
    void OpenKeyLevel()
    {
        m_task->TaskShow();
        m_task->SelectSubPanel(motion_ids::kTrajectoriesPanel);
        m_task->TaskSetSubObjectLevel(1, FALSE);
    }
    void ClickPage(int id)
    {
        HWND page = Trajectories()->Page();
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }

    KeyedTransform* aKeys = nullptr;
    KeyedTransform* bKeys = nullptr;
};

// The six modes stand in for move, rotate, the three scales and select;
// the scales share one drag and differ in prompt (and cursor).
TEST_F(MotionTrajectoryModesTest, TheSixModesStandInForTheToolbarsTransforms)
{
    struct Row {
        int id;
        int modeClass;
        bool transforms;
    };
    const Row rows[TransformModeRecord::kCount] = {
        {74336, MOVE_COMMAND, true},   {74337, ROTATE_COMMAND, true}, {74338, SCALE_COMMAND, true},
        {74339, USCALE_COMMAND, true}, {74340, SQUASH_COMMAND, true}, {74341, SELECT_COMMAND, false},
    };
    TransformModeRecord& record = TrajectoryKeyModes();
    for (int i = 0; i < TransformModeRecord::kCount; ++i) {
        CommandMode* mode = record.modes[i];
        ASSERT_TRUE(mode != nullptr) << i;
        EXPECT_EQ(mode->ID(), rows[i].id);
        EXPECT_EQ(mode->Class(), rows[i].modeClass);
        EXPECT_EQ(TransformModeProcOf(mode) != nullptr, rows[i].transforms) << rows[i].id;
        int points = 0;
        EXPECT_TRUE(mode->MouseProc(&points) != nullptr);
        EXPECT_EQ(points, 2);
    }
    TransformModeProc* scale = TransformModeProcOf(record.modes[TransformModeRecord::kScale]);
    EXPECT_EQ(TransformModeProcOf(record.modes[TransformModeRecord::kUniformScale]), scale);
    EXPECT_EQ(TransformModeProcOf(record.modes[TransformModeRecord::kSquash]), scale);
    EXPECT_NE(TransformModeProcOf(record.modes[TransformModeRecord::kMove]), scale);
}

// A click replaces: the clicked key alone stays selected, every other
// node's keys are cleared; a region passes each node its own keys.
TEST_F(MotionTrajectoryModesTest, ClicksAndRegionsSelectTheKeysTheHitLogNames)
{
    Select({a, b});
    Viewport vp;
    ViewExpAdapter view(&vp);
    view.LogHit(b, nullptr, 5, 2, nullptr);

    struct Row {
        const char* name;
        BOOL all;
        DWORD flags;
        std::vector<std::string> aCalls;
        std::vector<std::string> bCalls;
    };
    // The trajectories keep the key selection they were built with: a
    // selection builds them again.
    ASSERT_TRUE(EnsureNodeTrajectory(b) != nullptr);
    const Row rows[] = {
        {"click, replace", FALSE, 5, {"[] 4"}, {"[2,] 5"}},
        {"click, add", FALSE, 1, {}, {"[2,] 1"}},
        {"click, deselect", FALSE, 2, {}, {"[2,] 2"}},
    };
    for (const Row& row : rows) {
        aKeys->position.calls.clear();
        bKeys->position.calls.clear();
        SelectTrajectoryKeys(&view, row.all, row.flags);
        EXPECT_EQ(aKeys->position.calls, row.aCalls) << row.name;
        EXPECT_EQ(bKeys->position.calls, row.bCalls) << row.name;
        EXPECT_FALSE(GetNodeTrajectory(b)->valid) << row.name;
        EnsureNodeTrajectory(b);
    }

    view.LogHit(a, nullptr, 3, 1, nullptr);
    view.LogHit(a, nullptr, 4, 3, nullptr);
    aKeys->position.calls.clear();
    bKeys->position.calls.clear();
    SelectTrajectoryKeys(&view, TRUE, 1);
    ASSERT_EQ(aKeys->position.calls.size(), 1u);
    EXPECT_TRUE(aKeys->position.calls[0] == "[1,3,] 1" || aKeys->position.calls[0] == "[3,1,] 1")
        << aKeys->position.calls[0];
    EXPECT_EQ(bKeys->position.calls, (std::vector<std::string>{"[2,] 1"}));

    aKeys->position.calls.clear();
    ClearTrajectoryKeySelection();
    EXPECT_EQ(aKeys->position.calls, (std::vector<std::string>{"[] 4"}));
}

// The drag's outer hold: the keys are readied for the drag, and a cancel
// gives back everything the drag changed.
TEST_F(MotionTrajectoryModesTest, AKeyDragIsOneOuterStepThatCancelTakesBack)
{
    Select({a});
    BeginTrajectoryKeyDrag();
    EXPECT_TRUE(TrajectoryKeyDragOpen());
    EXPECT_EQ(aKeys->position.calls, (std::vector<std::string>{"op 1"}));
    CancelTrajectoryKeyDrag();
    EXPECT_FALSE(TrajectoryKeyDragOpen());
    EXPECT_FALSE(theHold.Holding());
    EXPECT_TRUE(steps.empty());

    BeginTrajectoryKeyDrag();
    AcceptTrajectoryKeyDrag();
    EXPECT_FALSE(TrajectoryKeyDragOpen());
    EXPECT_FALSE(theHold.Holding());
}

// The level installs the key modes, Delete and the viewport menu's entry;
// level 0 and the end of the sub-panel take them away again.
TEST_F(MotionTrajectoryModesTest, TheKeyLevelInstallsTheKeyModesAndAddKey)
{
    Select({a});
    OpenKeyLevel();
    EXPECT_EQ(m_modes.installed, &TrajectoryKeyModes());
    EXPECT_TRUE(deleteRouter.HasUsers());
    EXPECT_TRUE(GetRightClickMenuManager()->IsRegistered(&Trajectories()->KeyInfoMenu()));
    HWND page = Trajectories()->Page();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, motion_ids::kAddKeyButton)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, motion_ids::kDeleteKeyButton)));

    // Add Key switches its mode on, and back to the standard move.
    ClickPage(motion_ids::kAddKeyButton);
    ASSERT_TRUE(m_modes.ModeStackGetTop() != nullptr);
    EXPECT_EQ(m_modes.ModeStackGetTop(), TrajectoryAddKeyMode());
    ClickPage(motion_ids::kAddKeyButton);
    EXPECT_EQ(m_modes.ModeStackGetTop(), nullptr);
    EXPECT_EQ(m_modes.standardModes.back(), MODE_ID_MOVE);

    m_task->TaskSetSubObjectLevel(0, FALSE);
    EXPECT_EQ(m_modes.installed, nullptr);
    EXPECT_FALSE(GetRightClickMenuManager()->IsRegistered(&Trajectories()->KeyInfoMenu()));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, motion_ids::kAddKeyButton)));

    m_task->TaskSetSubObjectLevel(1, FALSE);
    ClickPage(motion_ids::kAddKeyButton);
    m_task->TaskHide();
    EXPECT_EQ(m_modes.ModeStackGetTop(), nullptr) << "the end of the sub-panel ends Add Key";
    EXPECT_FALSE(deleteRouter.HasUsers());
}

// The axis of the key level is the centre of the node's selected keys,
// with the node's own orientation.
TEST_F(MotionTrajectoryModesTest, TheAxesAreTheCentreOfTheSelectedKeys)
{
    Select({a});
    OpenKeyLevel();
    SubObjectAxisCallback centres(SubObjectAxisCallback::kPerElement);
    m_task->TaskGetSubObjectCenters(&centres, 0);
    m_task->TaskGetSubObjectCenters(&centres, 1); // past the selection
    ASSERT_EQ(centres.centres.size(), 1u);
    EXPECT_EQ(centres.ids, (std::vector<int>{0}));
    SubObjectAxisCallback tms(SubObjectAxisCallback::kPerElement);
    m_task->TaskGetSubObjectTMs(&tms, 0);
    ASSERT_EQ(tms.tms.size(), 1u);
    ASSERT_EQ(tms.centres.size(), 1u);
    EXPECT_EQ(tms.tms[0].GetTrans(), tms.centres[0]) << "at the keys' centre, not the node's (5, 0, 0)";
    EXPECT_EQ(tms.tms[0].GetRow(0), a->GetNodeTM(0).GetRow(0)) << "turned as the node is";
    m_task->TaskHide();
}

} // namespace
} // namespace displaytest
