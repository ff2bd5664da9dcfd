// The hide and freeze commands: which nodes they change, what their one
// undo step holds, and what they do to the selection.
#include "DisplayFixture.h"

#include <functional>
#include <string>

namespace {

using displaytest::DisplayFixture;

class DisplayCommandsTest : public DisplayFixture {};

// A selected member of a closed group and a selected camera whose target
// is not selected: the whole group and the camera hide, the target stays.
TEST_F(DisplayCommandsTest, HideSelectedHidesWholeGroupsButNotTheCamerasTarget)
{
    Node* head = NewNode("head");
    Node* member = NewNode("member");
    Node* sibling = NewNode("sibling");
    std::pair<Node*, Node*> camera = NewCamera();
    Node* bystander = NewNode("bystander");
    selection.groups.push_back({head, member, sibling});
    Select({member, camera.first});

    DisplayAttrib::HideSelectedNodes(TRUE);
    for (INode* node : {static_cast<INode*>(head), static_cast<INode*>(member), static_cast<INode*>(sibling),
                        static_cast<INode*>(camera.first)})
        EXPECT_TRUE(Hidden(node)) << node->GetNodeName();
    EXPECT_FALSE(Hidden(camera.second));
    EXPECT_FALSE(Hidden(bystander));
    EXPECT_EQ(selection.calls, (std::vector<std::string>{"expand 1", "deselect 4", "notify"}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(stepNames.back(), "ResID:20079");

    steps.back()->Undo();
    for (INode* node : {static_cast<INode*>(head), static_cast<INode*>(member), static_cast<INode*>(sibling),
                        static_cast<INode*>(camera.first)})
        EXPECT_FALSE(Hidden(node)) << node->GetNodeName();
    EXPECT_TRUE(member->IsSelectedNode() && camera.first->IsSelectedNode());
}

// Freeze Selected unlocks a locked selection, freezes and deselects in one
// step; undo unfreezes and reselects exactly those nodes.
TEST_F(DisplayCommandsTest, FreezeSelectedDeselectsInTheSameStep)
{
    Node* a = NewNode("a");
    Node* b = NewNode("b");
    Node* c = NewNode("c");
    Select({a, b});
    selection.locked = TRUE;
    modes.topId = 710; // a node pick is running

    DisplayAttrib::FreezeSelection();
    EXPECT_EQ(modes.standardModes, std::vector<int>{1});
    EXPECT_EQ(selection.calls, (std::vector<std::string>{"expand 1", "unlock", "deselect 2", "notify"}));
    EXPECT_TRUE(Frozen(a) && Frozen(b));
    EXPECT_FALSE(Frozen(c));
    EXPECT_TRUE(selection.Current().empty());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(stepNames.back(), "ResID:20085");

    steps.back()->Undo();
    EXPECT_FALSE(Frozen(a) || Frozen(b));
    EXPECT_EQ(selection.Current(), (std::vector<INode*>{a, b}));
    steps.back()->Redo();
    EXPECT_TRUE(Frozen(a) && Frozen(b));
    EXPECT_TRUE(selection.Current().empty());
}

// The commands that show or unfreeze: each changes the nodes of its kind,
// and undo puts back exactly those (a visible member of the same group
// stays visible).
TEST_F(DisplayCommandsTest, UnhideAndUnfreezeUndoOnlyTheNodesTheyChanged)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        bool hide;         // the command shows hidden nodes (else unfreezes)
        bool selectedOnly; // only the selected ones
        const char* label;
    };
    const Case cases[] = {
        {"UnhideAll", DisplayAttrib::UnhideAll, true, false, "ResID:20082"},
        {"UnhideSelected", DisplayAttrib::UnhideSelectedNodes, true, true, "ResID:20082"},
        {"UnfreezeAll", DisplayAttrib::UnfreezeAll, false, false, "ResID:20086"},
        {"UnfreezeSelected", DisplayAttrib::UnfreezeSelectedNodes, false, true, "ResID:20086"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* head = NewNode("head");
        Node* member = NewNode("member");
        Node* sibling = NewNode("sibling");
        Node* loose = NewNode("loose");
        selection.groups = {{head, member, sibling}};
        for (Node* node : {member, loose}) {
            if (c.hide)
                node->SetNodeHidden(TRUE);
            else
                node->SetNodeFrozen(TRUE);
        }
        Select({member});
        auto isOn = [&](INode* node) { return c.hide ? Hidden(node) : Frozen(node); };
        const size_t before = steps.size();

        c.run();
        EXPECT_FALSE(isOn(member));
        EXPECT_EQ(isOn(loose), c.selectedOnly);
        ASSERT_EQ(steps.size(), before + 1);
        EXPECT_EQ(stepNames.back(), c.label);
        EXPECT_GT(selection.floaterUpdates, 0);

        steps.back()->Undo();
        EXPECT_TRUE(isOn(member));
        EXPECT_TRUE(isOn(loose));
        EXPECT_FALSE(isOn(head));
        EXPECT_FALSE(isOn(sibling));
        steps.back()->Redo();
        EXPECT_FALSE(isOn(member));

        selection.order.clear();
        AsBaseNode(member)->ClearNodeSelectedBit();
        for (Node* node : {member, loose, head, sibling}) {
            node->SetNodeHidden(TRUE);
            node->SetNodeFrozen(TRUE);
        }
    }
}

// Hide Unselected leaves a selected camera's target; Freeze Unselected
// leaves open group heads and hidden nodes.  With an open group member
// selected Hide Unselected does nothing at all.
TEST_F(DisplayCommandsTest, HideAndFreezeUnselectedSpareWhatBelongsToTheSelection)
{
    std::pair<Node*, Node*> camera = NewCamera();
    Node* other = NewNode("other");
    Node* openHead = NewNode("open head");
    openHead->m_flags |= NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
    Node* hidden = NewNode("hidden");
    hidden->SetNodeHidden(TRUE);
    Select({camera.first});

    DisplayAttrib::FreezeUnselected();
    EXPECT_TRUE(Frozen(other));
    EXPECT_TRUE(Frozen(camera.second));
    EXPECT_FALSE(Frozen(openHead));
    EXPECT_FALSE(Frozen(hidden));
    EXPECT_EQ(stepNames.back(), "ResID:20428");

    DisplayAttrib::HideUnselected();
    EXPECT_TRUE(Hidden(other));
    EXPECT_TRUE(Hidden(openHead));
    EXPECT_FALSE(Hidden(camera.second));
    EXPECT_FALSE(Hidden(camera.first));
    EXPECT_EQ(stepNames.back(), "ResID:20427");

    Node* member = NewNode("open member");
    member->m_flags |= NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;
    Select({member});
    Node* late = NewNode("late");
    const size_t before = steps.size();
    DisplayAttrib::HideUnselected();
    EXPECT_FALSE(Hidden(late));
    EXPECT_EQ(steps.size(), before);
}

} // namespace
