// The Hierarchy task with real windows over a small scene of real nodes:
// which sub-panel opens, the pages' open states and the main loop's dialog
// list across switches, the task's chunks, the pivot modes and commands,
// and the Link Info locks and controller pages.
#include "HierarchyFixture.h"

#include <cmdpanel/RollupContainer.h>

#include <orvane/controls/CustCtrl.h>
#include <orvane/testing/MemoryChunks.h>

namespace displaytest {
namespace {

// TaskHide clears the current sub-panel, but the last choice outlives it, so the next TaskShow
// returns to Link Info; TaskReset puts the choice back to the pivot. The page counts tell the
// states apart: two pages for the pivot, one for Link Info, none while hidden.
TEST_F(HierarchyTaskTest, ThePivotOpensFirstThenTheLastSubPanelAndAgainAfterAReset)
{
    m_task->TaskShow();
    EXPECT_EQ(m_task->CurrentSubPanel(), hierarchy_ids::kPivotPanel);
    EXPECT_TRUE(HeaderPressed(hierarchy_ids::kPivotButton));
    EXPECT_EQ(m_task->Rollups()->GetNumPanels(), 2);
    ClickHeader(hierarchy_ids::kLinkInfoButton);
    EXPECT_EQ(m_task->CurrentSubPanel(), hierarchy_ids::kLinkInfoPanel);
    EXPECT_FALSE(HeaderPressed(hierarchy_ids::kPivotButton));
    EXPECT_TRUE(HeaderPressed(hierarchy_ids::kLinkInfoButton));
    EXPECT_EQ(m_task->Rollups()->GetNumPanels(), 1);

    m_task->TaskHide();
    EXPECT_EQ(m_task->CurrentSubPanel(), hierarchy_ids::kNoSubPanel);
    EXPECT_EQ(m_task->Rollups()->GetNumPanels(), 0);
    m_task->TaskShow();
    EXPECT_EQ(m_task->CurrentSubPanel(), hierarchy_ids::kLinkInfoPanel);

    // The reset comes while the task is hidden, so its effect is seen at the next TaskShow, which
    // would otherwise open Link Info again.
    m_task->TaskHide();
    m_task->TaskReset();
    m_task->TaskShow();
    EXPECT_EQ(m_task->CurrentSubPanel(), hierarchy_ids::kPivotPanel);
}

// Deleted pages leave the main loop's dialog list: it holds the shown
// pages only, however often the sub-panels switch.
TEST_F(HierarchyTaskTest, TheDialogListHoldsOnlyTheShownPages)
{
    m_task->TaskShow();
    // Ten switches end on the pivot sub-panel, whose two pages are all the list may hold. A page
    // left behind at a switch would make the count grow.
    for (int i = 0; i < 5; ++i) {
        ClickHeader(hierarchy_ids::kLinkInfoButton);
        ClickHeader(hierarchy_ids::kPivotButton);
    }
    EXPECT_EQ(m_core.dialogs.size(), 2u);
    // A count of two could still hide the handle of a destroyed page, so each handle is also
    // checked to be a live window.
    for (HWND page : m_core.dialogs)
        EXPECT_TRUE(IsWindow(page));
    m_task->TaskHide();
    EXPECT_TRUE(m_core.dialogs.empty());
}

// Open states are kept for each sub-panel: the second pivot page is closed, Link Info opens with
// its own page open, and the return to the pivot finds page 0 open and page 1 closed.
TEST_F(HierarchyTaskTest, ClosedPagesOpenClosedAgainOnlyWithTheSamePageCount)
{
    m_task->TaskShow();
    m_task->Rollups()->SetPanelOpen(1, FALSE);
    ClickHeader(hierarchy_ids::kLinkInfoButton);
    EXPECT_TRUE(m_task->Rollups()->IsPanelOpen(0));
    ClickHeader(hierarchy_ids::kPivotButton);
    EXPECT_TRUE(m_task->Rollups()->IsPanelOpen(0));
    EXPECT_FALSE(m_task->Rollups()->IsPanelOpen(1));

    // The mask has its lowest bit set, yet page 0 stays open, because the memory counts three
    // pages while the container holds two. States taken from another page layout must not be
    // applied by index.
    RollupStateMemory other;
    other.count = 3;
    other.closed = 0x1;
    other.RestoreRollupStates(m_task->Rollups());
    EXPECT_TRUE(m_task->Rollups()->IsPanelOpen(0));
    m_task->Rollups()->SetPanelOpen(1, TRUE); // leaves the kept states as they began
    m_task->TaskHide();
}

// The save side fixes the order of the three top-level chunks. The load side shows that a file
// need not hold all of them and that an unknown chunk does no harm, while a damaged one makes the
// load fail.
TEST_F(HierarchyTaskTest, TheChunksComeInOrderAndALoadTakesWhatIsThere)
{
    MemorySave save;
    ASSERT_EQ(m_task->HierarchySave(&save), IO_OK);
    std::vector<USHORT> ids;
    for (const Chunk& chunk : save.TopChunks())
        ids.push_back(chunk.id);
    EXPECT_EQ(
        ids, (std::vector<USHORT>{hierarchy_ids::kPivotChunk, hierarchy_ids::kLinkInfoChunk, hierarchy_ids::kIKChunk}));

    // Makes a chunk whose data is one 32-bit time, the form in which both ends of the range are
    // stored.
    const auto time = [](USHORT id, int t) { return Chunk{id, Int32Bytes(t)}; };
    struct Row {
        const char* name;
        Chunks file;
        IOResult result;
        TimeValue start;
        TimeValue end;
    };
    // Inside the IK chunk, 0x100 carries the start and 0x200 the end. A time that is absent keeps
    // its reset value: the second row has only 0x200, so the range becomes 0 to 480. The last row
    // gives the start two bytes where four are needed, so the load answers IO_ERROR and the range
    // stays 0 to 0.
    const Row rows[] = {
        {"only the IK chunk",
         {{hierarchy_ids::kIKChunk, ChunkBytes({time(0x100, 100), time(0x200, 2400)})}},
         IO_OK,
         100,
         2400},
        {"other chunks passed over",
         {{0x999, {1, 2}}, {hierarchy_ids::kIKChunk, ChunkBytes({time(0x200, 480)})}},
         IO_OK,
         0,
         480},
        {"a short time", {{hierarchy_ids::kIKChunk, ChunkBytes({{0x100, {1, 2}}})}}, IO_ERROR, 0, 0},
    };
    for (const Row& row : rows) {
        // Each row must begin from the reset range. Otherwise the start of 100 from the first row
        // could still stand in the second, which expects 0.
        IK()->Reset();
        MemoryLoad load(row.file);
        EXPECT_EQ(m_task->HierarchyLoad(&load), row.result) << row.name;
        EXPECT_EQ(IK()->StartTime(), row.start) << row.name;
        EXPECT_EQ(IK()->EndTime(), row.end) << row.name;
    }

    // Failing from write 0 means that not even the first write succeeds, and HierarchySave must
    // pass that error on to its caller.
    MemorySave failing;
    failing.failFromWrite = 0;
    EXPECT_EQ(m_task->HierarchySave(&failing), IO_ERROR);
}

// A scene opened or saved before the task is made reads and writes what a
// task made at start would have; the task made later takes the range read.
TEST_F(HierarchyTaskTest, WithoutATaskTheChunksAreAFreshTasksAndTheNextTaskTakesTheRange)
{
    // The saves are compared byte for byte, so the contents of the chunks have to agree and not
    // just their ids.
    MemorySave fresh;
    ASSERT_EQ(m_task->HierarchySave(&fresh), IO_OK);
    MemorySave withoutTask;
    ASSERT_EQ(SaveHierarchyWithoutTask(&withoutTask), IO_OK);
    EXPECT_EQ(withoutTask.bytes, fresh.bytes);

    const auto time = [](USHORT id, int t) { return Chunk{id, Int32Bytes(t)}; };
    const Chunks file = {{hierarchy_ids::kIKChunk, ChunkBytes({time(0x100, 100), time(0x200, 2400)})}};
    MemoryLoad load(file);
    ASSERT_EQ(LoadHierarchyWithoutTask(&load), IO_OK);
    // What was read without a task must also be written back without one, and must equal what a
    // task writes after it has loaded the same chunks.
    MemorySave kept;
    ASSERT_EQ(SaveHierarchyWithoutTask(&kept), IO_OK);
    MemorySave loaded;
    MemoryLoad again(file);
    ASSERT_EQ(m_task->HierarchyLoad(&again), IO_OK);
    ASSERT_EQ(m_task->HierarchySave(&loaded), IO_OK);
    EXPECT_EQ(kept.bytes, loaded.bytes);

    // The task is replaced by hand because the range is picked up when a task is made, and the
    // fixture's task existed before the load without a task.
    delete m_task;
    m_task = new HierarchyTask(m_parent);
    EXPECT_EQ(IK()->StartTime(), 100);
    EXPECT_EQ(IK()->EndTime(), 2400);
    EXPECT_FALSE(IK()->RangeTaken());
    // Once the new task has the range, the kept data is used up: a save without a task gives the
    // fresh bytes again and not the 100 to 2400 read before.
    MemorySave startedOver;
    ASSERT_EQ(SaveHierarchyWithoutTask(&startedOver), IO_OK);
    EXPECT_EQ(startedOver.bytes, fresh.bytes);
}

TEST_F(HierarchyTaskTest, PivotModesSetTheTransformSwitchesAndASecondPressEndsThem)
{
    m_task->TaskShow();
    struct Row {
        int button;
        int mode;
        BOOL pivotEdit;
        int pivotMode;
        int affectChildren;
        bool alignEnabled;
        const char* centerCaption;
    };
    // The rows are one run of presses, so their order matters. The third presses the button of the
    // second again and falls from mode 3 to mode 0, with pivot edit off, pivotMode 0 and
    // affectChildren back at 1. The others go straight from one mode to the next.
    const Row rows[] = {
        {hierarchy_ids::kAffectPivotOnly, 2, TRUE, 1, 0, true, "Center to Object"},
        {hierarchy_ids::kAffectObjectOnly, 3, TRUE, 2, 0, true, "Center to Pivot"},
        {hierarchy_ids::kAffectObjectOnly, 0, FALSE, 0, 1, false, "Center to Object"},
        {hierarchy_ids::kDontAffectChildren, 1, FALSE, 0, 0, false, "Center to Object"},
        {hierarchy_ids::kAffectHierarchyOnly, 4, FALSE, 3, 1, false, "Center to Object"},
    };
    for (const Row& row : rows) {
        Click(row.button);
        EXPECT_EQ(Pivot()->Mode(), row.mode) << row.button;
        EXPECT_EQ(PivotEditActive(), row.pivotEdit) << row.button;
        EXPECT_EQ(modes.pivotMode, row.pivotMode) << row.button;
        EXPECT_EQ(modes.affectChildren, row.affectChildren) << row.button;
        // The button is enabled in modes 2 and 3 and disabled in 0, 1 and 4. Its caption turns to
        // "Center to Pivot" in mode 3 and has to turn back when that mode ends.
        HWND center = GetDlgItem(PageOf(hierarchy_ids::kCenterButton), hierarchy_ids::kCenterButton);
        EXPECT_EQ(IsWindowEnabled(center) != FALSE, row.alignEnabled) << row.button;
        char caption[64] = {};
        GetWindowTextA(center, caption, sizeof caption);
        EXPECT_STREQ(caption, row.centerCaption) << row.button;
    }
    // The last row left mode 4 without a pivot edit, so one is started here to give the switch of
    // sub-panels something to end.
    Click(hierarchy_ids::kAffectPivotOnly);
    ClickHeader(hierarchy_ids::kLinkInfoButton); // leaving the sub-panel restores plain transforms
    EXPECT_FALSE(PivotEditActive());
    EXPECT_EQ(modes.pivotMode, 0);
    EXPECT_EQ(modes.affectChildren, 1);
}

// Centre moves the pivot to the box centre, or in "Affect Object Only" the
// object to the pivot; a closed group's member is left alone.
TEST_F(HierarchyTaskTest, CenterMovesPivotsOrObjectsAndSkipsClosedGroupMembers)
{
    // A box from 0 to 2 on each axis has its centre at (1, 1, 1), which is the distance every move
    // below has to cover.
    for (Node* node : {a, b})
        TestObjectOf(node)->box = Box3(Point3(0.0f, 0.0f, 0.0f), Point3(2.0f, 2.0f, 2.0f));
    // The member flag without the open flag makes b a member of a closed group.
    b->m_flags |= NODE_GROUP_MEMBER;
    Select({a, b});
    m_task->TaskShow();

    // The node of a goes to (1, 1, 1) and its object offset takes the opposite, (-1, -1, -1), so
    // the object stays in place while the pivot moves. The whole selection makes a single step.
    Click(hierarchy_ids::kCenterButton);
    EXPECT_EQ(Trans(a), Point3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(a->GetObjOffsetPos(), Point3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(Trans(b), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(b->GetObjOffsetPos(), Point3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(steps.size(), 1u);

    Click(hierarchy_ids::kAffectObjectOnly);
    b->m_flags |= NODE_GROUP_MEMBER_OPEN; // an open group's member takes part
    // Now the node of b stays at the origin and its object offset becomes (-1, -1, -1), which
    // brings the box centre onto the pivot.
    Click(hierarchy_ids::kCenterButton);
    EXPECT_EQ(Trans(b), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(b->GetObjOffsetPos(), Point3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(steps.size(), 2u);
}

// A reset leaves a node whose parent is selected to the parent; a group
// head turns to its parent without taking its children along.
TEST_F(HierarchyTaskTest, ResetsLeaveChildrenOfSelectedNodesAndTurnGroupHeadsAlone)
{
    // Parent and child get different offsets, 3 along x and 5 along z, and both are selected.
    // After the reset the first is gone and the second untouched.
    Node* child = NewTestNode("child", a);
    child->SetObjOffsetPos(Point3(0.0f, 0.0f, 5.0f));
    a->SetObjOffsetPos(Point3(3.0f, 0.0f, 0.0f));
    Select({a, child});
    m_task->TaskShow();
    Click(hierarchy_ids::kResetPivotButton);
    EXPECT_EQ(a->GetObjOffsetPos(), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(child->GetObjOffsetPos(), Point3(0.0f, 0.0f, 5.0f));

    b->m_flags |= NODE_GROUP_HEAD;
    Node* member = NewTestNode("member", b);
    const Matrix3 turn = RotateZMatrix(0.5f);
    b->SetNodeTM(0, turn);
    // Read after the head has been turned, so this is the transform the member must still have
    // when the head is turned back.
    const Matrix3 memberBefore = member->GetNodeTMCachedValid(0, nullptr);
    // The list of selected nodes and the selected bit on each node are separate records, so both
    // are cleared before the next selection.
    selection.order.clear();
    a->ClearNodeSelectedBit();
    child->ClearNodeSelectedBit();
    Select({b, member});
    // The member is selected as well, but its parent is too, so it gets no reset of its own. It
    // also must not follow b back to the identity.
    Click(hierarchy_ids::kResetTransformButton);
    EXPECT_TRUE(b->GetNodeTMCachedValid(0, nullptr).Equals(Matrix3(), 1e-4f));
    EXPECT_TRUE(member->GetNodeTMCachedValid(0, nullptr).Equals(memberBefore, 1e-4f));
    // Turning the head alone must not leave the switch for child nodes off once the command is
    // done.
    EXPECT_EQ(modes.affectChildren, 1);
}

TEST_F(HierarchyTaskTest, LockBoxesSummarizeTheSelectionAndAClickLocksAll)
{
    SetNodeTransformLock(a, 0, TRUE);
    Select({a, b});
    m_task->TaskShow();
    ClickHeader(hierarchy_ids::kLinkInfoButton);
    HWND page = PageOf(hierarchy_ids::kFirstLockBox);
    ASSERT_TRUE(page != nullptr);
    // Only a is locked, so the first box shows the mixed state, while the second, locked on
    // neither node, is plainly unchecked.
    EXPECT_EQ(IsDlgButtonChecked(page, hierarchy_ids::kFirstLockBox), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(IsDlgButtonChecked(page, hierarchy_ids::kFirstLockBox + 1), static_cast<UINT>(BST_UNCHECKED));
    // A click on a mixed box locks every selected node: b joins a instead of a being unlocked.
    Click(hierarchy_ids::kFirstLockBox);
    EXPECT_TRUE(GetNodeTransformLock(a, 0));
    EXPECT_TRUE(GetNodeTransformLock(b, 0));
    EXPECT_EQ(IsDlgButtonChecked(page, hierarchy_ids::kFirstLockBox), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(steps.empty()); // not undoable

    a->ClearNodeSelectedBit();
    b->ClearNodeSelectedBit();
    // The page handle from before is used again below, so the page has to be refreshed in place.
    // With nothing selected the boxes are cleared and disabled, though both nodes keep their first
    // lock.
    m_task->OnSelectionChanged();
    for (int j = 0; j < hierarchy_ids::kLockCount; ++j) {
        EXPECT_EQ(IsDlgButtonChecked(page, hierarchy_ids::kFirstLockBox + j), static_cast<UINT>(BST_UNCHECKED)) << j;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, hierarchy_ids::kFirstLockBox + j))) << j;
    }
    m_task->TaskHide();
}

TEST_F(HierarchyTaskTest, ControllersSharingAnInterfaceShowTheFirstNodesPages)
{
    int token = 0;
    int otherToken = 0;
    // The pointers first and second are what the two controllers answer when asked for the
    // interface. With sameObject set, both nodes hold the first controller and second is not used.
    struct Row {
        const char* name;
        void* first;
        void* second;
        bool sameObject;
        bool common;
    };
    // Equal answers count as common only when they are not null; two nulls say nothing about two
    // separate controllers. One controller held by both nodes is common whatever it answers.
    const Row rows[] = {
        {"same non-null answer", &token, &token, false, true},
        {"different answers", &token, &otherToken, false, false},
        {"null answers, two controllers", nullptr, nullptr, false, false},
        {"null answers, one controller", nullptr, nullptr, true, true},
    };
    Select({a, b});
    for (const Row& row : rows) {
        auto* first = new PageControl(row.first);
        a->ReplaceReference(NODE_REF_TM, first);
        b->ReplaceReference(NODE_REF_TM, row.sameObject ? static_cast<Control*>(first) : new PageControl(row.second));
        EXPECT_EQ(GetCommonTMController(), row.common ? first : nullptr) << row.name;
    }

    // Two separate controllers give the same answer, so the pages of the one on a, the first node
    // selected, stand for both.
    auto* shown = new PageControl(&token);
    a->ReplaceReference(NODE_REF_TM, shown);
    b->ReplaceReference(NODE_REF_TM, new PageControl(&token));
    m_task->TaskShow();
    ClickHeader(hierarchy_ids::kLinkInfoButton);
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"begin 8"}));
    a->ClearNodeSelectedBit();
    b->ClearNodeSelectedBit();
    // Losing the selection must end the shown pages at once, exactly one time, and not wait for
    // the task to be hidden.
    m_task->OnSelectionChanged();
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"begin 8", "end 1"}));
    m_task->TaskHide();
}

} // namespace
} // namespace displaytest
