// Hide and freeze by name and by hit over a small scene of real nodes: the
// by-name lists and their procedures, and the pick modes: a group picked
// by a member, a subtree with Ctrl, the end when nothing is left, and the
// one undo step recorded when a mode ends.
#include "DisplayFixture.h"

#include <cmdpanel/intern/DisplayPicks.h>

namespace displaytest {
namespace {

using DisplayPicks::ByHit;
using DisplayPicks::ByName;

class DisplayPicksTest : public DisplayFixture {
  protected:
    // A group head with two members, and a plain node with a child.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        head = NewNode("head");
        // The group is made from these flags and the parent links only. The selection double's own
        // group lists are not filled here, so they add nothing when a member is picked.
        head->m_flags |= NODE_GROUP_HEAD;
        member1 = NewTestNode("member1", head);
        member2 = NewTestNode("member2", head);
        for (Node* member : {member1, member2})
            member->m_flags |= NODE_GROUP_MEMBER;
        parent = NewNode("parent");
        child = NewTestNode("child", parent);
    }

    void TearDown() override
    {
        // A failed ASSERT leaves a test before its ExitMode. The modes are reached by reference
        // and may be used by the next test, so a running one is ended here while the nodes still
        // exist.
        for (ByHit kind : {ByHit::kHide, ByHit::kFreeze, ByHit::kUnfreeze}) {
            if (DisplayPicks::PickModeOf(kind).Running())
                DisplayPicks::PickModeOf(kind).ExitMode(nullptr);
        }
        DisplayFixture::TearDown();
    }

    Node* head = nullptr;
    Node* member1 = nullptr;
    Node* member2 = nullptr;
    Node* parent = nullptr;
    Node* child = nullptr;
};

TEST_F(DisplayPicksTest, TheByNameListsHoldWhatEachCommandCanChange)
{
    auto [camera, target] = NewCamera();
    Node* hidden = NewNode("hidden");
    hidden->SetNodeHidden(TRUE);
    Node* frozen = NewNode("frozen");
    frozen->SetNodeFrozen(TRUE);
    // Only the target is hidden by hand. The camera's row below still expects the camera to be
    // missing from the Hide list.
    target->SetNodeHidden(TRUE);
    struct Row {
        ByName command;
        INode* node;
        BOOL listed;
    };
    const Row rows[] = {
        {ByName::kHide, parent, TRUE},    {ByName::kHide, hidden, FALSE},    {ByName::kHide, camera, FALSE},
        {ByName::kUnhide, hidden, TRUE},  {ByName::kUnhide, parent, FALSE},  {ByName::kFreeze, parent, TRUE},
        {ByName::kFreeze, frozen, FALSE}, {ByName::kUnfreeze, frozen, TRUE}, {ByName::kUnfreeze, parent, FALSE},
    };
    for (const Row& row : rows) {
        // The answer is compared for equality with TRUE or FALSE, so the filter has to return
        // exactly 1 or 0 and not just some non-zero value.
        EXPECT_EQ(row.listed, DisplayPicks::ByNameCallbackOf(row.command).Filter(row.node))
            << static_cast<int>(row.command) << " " << row.node->GetNodeName();
    }
    // The Unhide list has hidden nodes as its candidates, so it must ask for them to be shown; the
    // Hide list has no use for them.
    EXPECT_TRUE(DisplayPicks::ByNameCallbackOf(ByName::kUnhide).ShowHidden());
    EXPECT_FALSE(DisplayPicks::ByNameCallbackOf(ByName::kHide).ShowHidden());
}

TEST_F(DisplayPicksTest, HideByNameHidesTheChosenAndDeselectsThemInOneStep)
{
    // The child is selected too, to show that a choice by name covers just the chosen node: the
    // child stays visible and selected while its parent is hidden.
    Select({parent, child});
    Tab<INode*> chosen;
    // Append reads from the address of an INode pointer, so the Node pointer is first converted
    // into a variable of that type.
    INode* node = parent;
    chosen.Append(1, &node);
    DisplayPicks::ByNameCallbackOf(ByName::kHide).Procedure(chosen);
    EXPECT_TRUE(Hidden(parent));
    EXPECT_FALSE(Hidden(child));
    EXPECT_FALSE(parent->IsSelectedNode());
    EXPECT_TRUE(child->IsSelectedNode());
    ASSERT_EQ(1u, steps.size());

    steps.back()->Undo();
    EXPECT_FALSE(Hidden(parent));
    EXPECT_TRUE(parent->IsSelectedNode());

    Tab<INode*> none;
    DisplayPicks::ByNameCallbackOf(ByName::kUnhide).Procedure(none);
    EXPECT_EQ(1u, steps.size()) << "an empty choice does nothing";
}

TEST_F(DisplayPicksTest, HideByHitTakesGroupsWholeAndSubtreesWithCtrlAndRecordsOneStep)
{
    DisplayPicks::HitDisplayPickMode& mode = DisplayPicks::PickModeOf(ByHit::kHide);
    mode.EnterMode(nullptr);
    // False means that the mode goes on, because something is left to pick. Here the group is
    // hidden but the parent and its child are still visible, and after the parent is picked the
    // child remains.
    EXPECT_FALSE(mode.PickNode(member1, false));
    EXPECT_TRUE(Hidden(head) && Hidden(member1) && Hidden(member2));
    EXPECT_FALSE(mode.PickNode(parent, false));
    EXPECT_FALSE(Hidden(child)) << "without Ctrl only the node";
    EXPECT_TRUE(steps.empty()) << "nothing recorded before the mode ends";

    mode.ExitMode(nullptr);
    ASSERT_EQ(1u, steps.size());
    EXPECT_FALSE(mode.Running());
    // One Undo takes back both picks, the whole group and the parent, since the step covers
    // everything done between entering and leaving the mode.
    steps.back()->Undo();
    for (Node* node : {head, member1, member2, parent})
        EXPECT_FALSE(Hidden(node)) << node->GetNodeName();

    // Starts again with all five nodes visible. Picking the parent with Ctrl hides it and its
    // child and returns false, as the group is left; picking the head then hides the last three
    // and returns true.
    mode.EnterMode(nullptr);
    EXPECT_FALSE(mode.PickNode(parent, true));
    EXPECT_TRUE(Hidden(parent) && Hidden(child));
    EXPECT_TRUE(mode.PickNode(head, false)) << "the last visible node ends the mode";
    mode.ExitMode(nullptr);
    // One step for each run of the mode. The first still counts although it was undone.
    EXPECT_EQ(2u, steps.size());
}

TEST_F(DisplayPicksTest, FreezeByHitDeselectsInTheSameStepAndUnfreezeLeavesTheSelection)
{
    Select({parent});
    DisplayPicks::HitDisplayPickMode& freeze = DisplayPicks::PickModeOf(ByHit::kFreeze);
    freeze.EnterMode(nullptr);
    freeze.PickNode(parent, false);
    freeze.ExitMode(nullptr);
    EXPECT_TRUE(Frozen(parent));
    EXPECT_FALSE(parent->IsSelectedNode());
    ASSERT_EQ(1u, steps.size());
    steps.back()->Undo();
    EXPECT_FALSE(Frozen(parent));
    EXPECT_TRUE(parent->IsSelectedNode());
    // Freezes the parent again, so that the unfreeze mode below has exactly one node to work on
    // and its first pick also empties the list.
    steps.back()->Redo();

    DisplayPicks::HitDisplayPickMode& unfreeze = DisplayPicks::PickModeOf(ByHit::kUnfreeze);
    EXPECT_TRUE(unfreeze.Filter(parent));
    unfreeze.EnterMode(nullptr);
    EXPECT_TRUE(unfreeze.PickNode(parent, false)) << "no frozen node is left";
    unfreeze.ExitMode(nullptr);
    EXPECT_FALSE(Frozen(parent));
    EXPECT_EQ(2u, steps.size());
    // The one entry comes from the freeze. Undo and redo set the bits through the record without
    // logging a call, and unfreezing deselects nothing.
    EXPECT_EQ(1u, std::count(selection.calls.begin(), selection.calls.end(), "deselect 1"));
}

} // namespace
} // namespace displaytest
