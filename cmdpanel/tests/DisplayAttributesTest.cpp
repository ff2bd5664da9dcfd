// The display attributes: the properties of the selection, the undo
// records and the scene queries.
#include "DisplayFixture.h"

#include <baskel/CStr.h>

#include <string>

namespace {

using DisplayAttrib::SelectionProperty;
using displaytest::DisplayFixture;

class DisplayAttributesTest : public DisplayFixture {};

// One property as the user sees it: the node's own query, and the undo
// labels of switching it on and off.
struct PropertyCase {
    SelectionProperty property;
    BOOL (INode::*isOn)();
    bool inverted; // the user-facing switch is the query's inverse
    int labelOn;
    int labelOff;
};

const PropertyCase kPropertyCases[] = {
    {SelectionProperty::kBoxMode, &INode::GetDisplayAsBox, false, 20093, 20094},
    {SelectionProperty::kFrozenGray, &INode::GetDisplayFlag19, true, 20094, 20093},
    {SelectionProperty::kBackfaceCull, &INode::GetBackfaceCull, false, 20095, 20096},
    {SelectionProperty::kSeeThrough, &INode::GetSeeThrough, false, 20923, 20924},
    {SelectionProperty::kIgnoreExtents, &INode::IsLeftOutOfExtents, false, 20942, 20943},
    {SelectionProperty::kEdgesOnly, &INode::GetAllEdges, true, 20153, 20152},
    {SelectionProperty::kVertexTicks, &INode::GetVertexTicks, false, 20769, 20770},
    {SelectionProperty::kVertexColors, &INode::GetShowVertexColors, false, 20879, 20880},
    {SelectionProperty::kShadedVertexColors, &INode::GetShadeVertexColors, false, 20881, 20882},
    {SelectionProperty::kLinkReplacesObject, &INode::GetLinkReplacesObject, false, 20330, 20331},
};

// Whether the user-facing property is on for the node.
bool PropertyOn(INode* node, const PropertyCase& c)
{
    return ((node->*c.isOn)() != FALSE) != c.inverted;
}

// Each property, both ways, over two selected nodes (one already in the
// asked state) and an unselected one: only the selected node that differs
// changes and is recorded; undo and redo move it alone.
TEST_F(DisplayAttributesTest, APropertySwitchesAndRecordsOnlyTheSelectedNodesThatDiffer)
{
    for (const PropertyCase& c : kPropertyCases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.property)) + (on ? " on" : " off"));
            Node* already = NewNode("already");
            Node* other = NewNode("other");
            Node* unselected = NewNode("unselected");
            Select({already, other});
            DisplayAttrib::SetSelectionProperty(c.property, on); // both now `on`
            AsBaseNode(other)->ClearNodeSelectedBit();
            DisplayAttrib::SetSelectionProperty(c.property, !on); // `already` back to !on
            AsBaseNode(other)->SetNodeSelectedBit();
            const bool unselectedBefore = PropertyOn(unselected, c);
            const size_t before = steps.size();

            DisplayAttrib::SetSelectionProperty(c.property, !on);
            EXPECT_EQ(steps.size(), before + 1);
            EXPECT_EQ(stepNames.back(), "ResID:" + std::to_string(on ? c.labelOff : c.labelOn));
            EXPECT_EQ(LastRecords(), 1);
            EXPECT_EQ(PropertyOn(already, c), !on);
            EXPECT_EQ(PropertyOn(other, c), !on);
            EXPECT_EQ(PropertyOn(unselected, c), unselectedBefore);

            steps.back()->Undo();
            EXPECT_EQ(PropertyOn(other, c), on);
            EXPECT_EQ(PropertyOn(already, c), !on);
            steps.back()->Redo();
            EXPECT_EQ(PropertyOn(other, c), !on);
            selection.order.clear();
            AsBaseNode(already)->ClearNodeSelectedBit();
            AsBaseNode(other)->ClearNodeSelectedBit();
        }
    }
}

TEST_F(DisplayAttributesTest, AnEmptySelectionPutsNoStep)
{
    NewNode("a");
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kBoxMode, true);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(theHold.Holding());
}

// Display links are a plain flag bit; the global links switch stays out
// of it.
TEST_F(DisplayAttributesTest, DisplayLinksSetsTheNodesOwnBit)
{
    Node* a = NewNode("a");
    Select({a});
    DisplayAttrib::SetSelectionProperty(SelectionProperty::kDisplayLinks, true);
    EXPECT_NE(a->m_flags & NODE_DISPLAY_LINKS, 0u);
    steps.back()->Undo();
    EXPECT_EQ(a->m_flags & NODE_DISPLAY_LINKS, 0u);
}

TEST_F(DisplayAttributesTest, TheDescriptionNamesTheVerbCountAndAtMostSixAddresses)
{
    Tab<INode*> nodes;
    for (int i = 0; i < 8; ++i) {
        INode* node = NewNode("n");
        nodes.Append(1, &node);
    }
    CStr text;
    DisplayAttrib::AttribRestore(nodes, DisplayAttrib::kBoxMode, 1).Description(text);
    const std::string described = text.data();
    EXPECT_EQ(described.rfind("Attrib Restore(BoxMode) n=8, addr[0] = ", 0), 0u) << described;
    EXPECT_EQ(std::count(described.begin(), described.end(), ','), 6) << described;

    Tab<INode*> none;
    DisplayAttrib::AttribRestore(none, DisplayAttrib::kAllEdges, 0).Description(text);
    EXPECT_STREQ(text.data(), "Attrib Restore(EdgesOnly) n=0");
}

// A node showing its trajectory from the motion panel only: undo gives
// back exactly that, redo the state after the command.
TEST_F(DisplayAttributesTest, TrajectoryUndoGivesBackBothBitsAsTheyWere)
{
    Node* motionOnly = NewNode("motion");
    Node* plain = NewNode("plain");
    motionOnly->m_flags |= NODE_TRAJECTORY_MOTION;
    Select({motionOnly, plain});

    DisplayAttrib::SetTrajectoryOnSelection(TRUE);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(stepNames.back(), "Show Trajectory");
    EXPECT_EQ(LastRecords(), 2);
    const DWORD bits = NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION;
    EXPECT_EQ(motionOnly->m_flags & bits, bits);

    steps.back()->Undo();
    EXPECT_EQ(motionOnly->m_flags & bits, NODE_TRAJECTORY_MOTION);
    EXPECT_EQ(plain->m_flags & bits, 0u);
    steps.back()->Redo();
    EXPECT_EQ(motionOnly->m_flags & bits, bits);
    EXPECT_EQ(plain->m_flags & bits, NODE_TRAJECTORY_DISPLAY);
}

TEST_F(DisplayAttributesTest, AnyNodeInDisplayStateByKind)
{
    Node* a = NewNode("a");
    NewNode("b");
    struct Case {
        int kind;
        bool fresh;      // two visible, unfrozen, unselected nodes
        bool afterwards; // `a` hidden, frozen and selected
    };
    const Case cases[] = {{0, false, true}, {1, false, true}, {7, true, true},
                          {11, true, true}, {12, true, true}, {5, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(DisplayAttrib::AnyNodeInDisplayState(c.kind) != FALSE, c.fresh) << c.kind;
    a->SetNodeHidden(TRUE);
    a->SetNodeFrozen(TRUE);
    a->SetNodeSelectedBit();
    for (const Case& c : cases)
        EXPECT_EQ(DisplayAttrib::AnyNodeInDisplayState(c.kind) != FALSE, c.afterwards) << c.kind;
}

TEST_F(DisplayAttributesTest, UnhideAndUnfreezeNodesRecordsOnlyInsideAHold)
{
    Node* hidden = NewNode("hidden");
    Node* frozen = NewNode("frozen");
    Node* plain = NewNode("plain");
    hidden->SetNodeHidden(TRUE);
    frozen->SetNodeFrozen(TRUE);
    Tab<INode*> nodes;
    for (INode* node : {static_cast<INode*>(hidden), static_cast<INode*>(frozen), static_cast<INode*>(plain)})
        nodes.Append(1, &node);

    theHold.Begin();
    DisplayAttrib::UnhideAndUnfreezeNodes(nodes);
    theHold.Accept("test");
    EXPECT_FALSE(Hidden(hidden));
    EXPECT_FALSE(Frozen(frozen));
    ASSERT_EQ(LastRecords(), 2);
    steps.back()->Undo();
    EXPECT_TRUE(Hidden(hidden));
    EXPECT_TRUE(Frozen(frozen));
    EXPECT_FALSE(Hidden(plain) || Frozen(plain));

    steps.clear();
    DisplayAttrib::UnhideAndUnfreezeNodes(nodes);
    EXPECT_FALSE(Hidden(hidden) || Frozen(frozen));
    EXPECT_TRUE(steps.empty());
}

// The keyboard toggles: no selected node showing all edges turns all edges
// on for every one; then off again.
TEST_F(DisplayAttributesTest, TheEdgesToggleFollowsWhetherAnySelectedNodeShowsAllEdges)
{
    Node* a = NewNode("a");
    Node* b = NewNode("b");
    Select({a, b});
    DisplayAttrib::ToggleEdgesOnlyOnSelection();
    EXPECT_TRUE(a->GetAllEdges() && b->GetAllEdges());
    a->SetAllEdges(FALSE);
    DisplayAttrib::ToggleEdgesOnlyOnSelection();
    EXPECT_FALSE(a->GetAllEdges() || b->GetAllEdges());
    EXPECT_GT(panel.controlUpdates, 0);
}

} // namespace
