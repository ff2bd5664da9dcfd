// Group membership: widening tables to groups, the queries, the heads'
// boxes and linking under an open head.
#include <select/SelectServicesImpl.h>
#include <select/tests/SelectFixture.h>

#include <scene/NodeGroups.h>

#include <orvane/TriObject.h>

#include <set>

namespace {

using seltest::SelectFixture;

// root
// +- outer (closed head)        +- open (open head)
//    +- m1 (closed member)         +- o1, o2 (open members)
//    +- inner (closed head, member of outer)
//       +- m2 (closed member)
// +- loose (no group)
class GroupsTest : public SelectFixture {
  protected:
    // Parents come before their children, as a node is created under its parent. m1 and m2 get a
    // PlacedBoxObject because the head-box test reckons its figures from their boxes.
    void SetUp() override
    {
        SelectFixture::SetUp();
        outer = NewHead("outer", nullptr, NODE_GROUP_HEAD);
        m1 = NewMember("m1", outer);
        SetGroupBits(m1, NODE_GROUP_MEMBER);
        inner = NewHead("inner", outer, NODE_GROUP_HEAD | NODE_GROUP_MEMBER);
        m2 = NewMember("m2", inner);
        SetGroupBits(m2, NODE_GROUP_MEMBER);
        open = NewHead("open", nullptr, NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN);
        o1 = NewTestNode("o1", open);
        o2 = NewTestNode("o2", open);
        SetGroupBits(o1, NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN);
        SetGroupBits(o2, NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN);
        loose = NewTestNode("loose");
    }

    Node* NewHead(const char* name, BaseNode* parent, DWORD bits)
    {
        Node* head = NewTestNode(name, parent, false);
        head->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
        SetGroupBits(head, bits);
        return head;
    }

    // Leaves the group bits unset; the caller sets them, so a node from here belongs to no group
    // until then.
    Node* NewMember(const char* name, BaseNode* parent)
    {
        Node* member = NewTestNode(name, parent, false);
        member->ReplaceReference(NODE_REF_OBJECT, new seltest::PlacedBoxObject);
        return member;
    }

    // Meant for heads from NewHead, which hold a DummyObject. For another kind of object the cast
    // gives null, and the callers use the result without asking.
    static DummyObject* DummyOf(Node* head) { return dynamic_cast<DummyObject*>(head->m_object); }

    static void MoveTo(Node* node, float x)
    {
        Matrix3 tm;
        tm.SetTrans(Point3(x, 0.0f, 0.0f));
        node->SetNodeTransform(0, tm);
    }

    // A set loses order and repeats, so a test that cares about a node being listed twice has to
    // compare the table's count as well.
    static std::set<INode*> SetOf(const Tab<INode*>& tab)
    {
        std::set<INode*> nodes;
        for (int i = 0; i < tab.Count(); ++i)
            nodes.insert(tab[i]);
        return nodes;
    }

    Node* outer = nullptr;
    Node* m1 = nullptr;
    Node* inner = nullptr;
    Node* m2 = nullptr;
    Node* open = nullptr;
    Node* o1 = nullptr;
    Node* o2 = nullptr;
    Node* loose = nullptr;
};

TEST_F(GroupsTest, ExpandWidensToWholeGroupsAndLeavesNoMarks)
{
    struct Case {
        const char* what;
        // The nodes the table holds before widening; expected also includes them. Starting from
        // m2, widening climbs to inner and on to outer, and from there takes in m1.
        std::vector<INode*> start;
        int openMode;
        std::set<INode*> expected;
    };
    const Case cases[] = {
        {"a nested member takes both closed groups", {m2}, 0, {m2, inner, outer, m1}},
        {"the head takes its members", {outer}, 0, {outer, m1, inner, m2}},
        {"closed mode adds nothing to an open member", {o1}, 0, {o1}},
        {"open mode takes the open group", {o1}, 1, {o1, open, o2}},
        {"a node outside groups stays alone", {loose}, 0, {loose}},
        {"two members of one group add it once", {m1, m2}, 0, {m1, m2, inner, outer}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Tab<INode*> tab;
        for (INode* node : k.start)
            tab.Append(1, &node);
        Selection::ExpandTabToGroups(tab, k.openMode);
        EXPECT_EQ(k.expected, SetOf(tab));
        EXPECT_EQ(static_cast<int>(k.expected.size()), tab.Count()); // no node twice
        // The cases share these nodes, so a mark left behind by one expansion would still be there
        // when the next one starts.
        for (BaseNode* node : {static_cast<BaseNode*>(outer), static_cast<BaseNode*>(m1), static_cast<BaseNode*>(inner),
                               static_cast<BaseNode*>(m2), static_cast<BaseNode*>(open), static_cast<BaseNode*>(o1),
                               static_cast<BaseNode*>(o2)})
            EXPECT_EQ(0u, node->m_flags & kNodeWorkMark) << node->GetNodeName();
    }
}

TEST_F(GroupsTest, SelectingOneMemberWithWholeGroupsSelectsTheClosedGroup)
{
    // The last argument asks for whole groups: m2 alone is named, and all four nodes of the closed
    // group end up selected.
    Selection::SelectNode(m2, 0, 0, 1);
    EXPECT_EQ(std::set<INode*>({m2, inner, outer, m1}), SetOf(Selection::GetSelectionSet()->m_nodes));
    // Undo takes the whole widened table away again.
    RecordsOf([&] { Selection::DeselectNode(m1, 0, 0, 1); });
    // Naming m1 empties the selection, because the deselect is widened as well. The one step then
    // brings back all four nodes.
    EXPECT_EQ(0, Selection::NodeSelGetCount());
    steps.back()->Undo();
    EXPECT_EQ(4, Selection::NodeSelGetCount());
}

TEST_F(GroupsTest, QueriesOverTables)
{
    // Starts at a value that is neither answer, so the 1 and the 0 checked below must have been
    // written by the query.
    int fromOpen = -1;
    Node* kid = NewTestNode("kid", loose);
    // kid hangs under loose and outer under the root, so there is no common parent.
    EXPECT_EQ(nullptr, Selection::FindCommonGroupParent(TabOf({kid, outer}), &fromOpen));
    EXPECT_EQ(open, Selection::FindCommonGroupParent(TabOf({o1, o2}), &fromOpen));
    EXPECT_EQ(1, fromOpen);
    // m1 hangs under outer and not under the root, yet the root is the answer: a closed member
    // listed with its head does not spoil the common parent.
    EXPECT_EQ(m_root, Selection::FindCommonGroupParent(TabOf({outer, m1, loose}), &fromOpen));
    EXPECT_EQ(0, fromOpen);
    // An open member beside a node from elsewhere has no common parent.
    EXPECT_EQ(nullptr, Selection::FindCommonGroupParent(TabOf({loose, o1}), &fromOpen));

    EXPECT_TRUE(Selection::AllNodesInOpenGroups(TabOf({o1, o2})));
    EXPECT_FALSE(Selection::AllNodesInOpenGroups(TabOf({o1, m1})));
    // An empty table answers false, although no node in it speaks against the claim.
    EXPECT_FALSE(Selection::AllNodesInOpenGroups(Tab<INode*>()));
    EXPECT_TRUE(Selection::CanAttachToGroup(TabOf({loose})));
    EXPECT_FALSE(Selection::CanAttachToGroup(TabOf({o1})));
    // True while some head of the scene is not in the table: open is missing here, and the next
    // line lists all three. These checks must run before the head "empty" is made, which would be
    // a fourth.
    EXPECT_TRUE(Selection::ExistsOtherGroupHead(TabOf({outer, inner})));
    EXPECT_FALSE(Selection::ExistsOtherGroupHead(TabOf({outer, inner, open})));

    // withChildren looks only at the first closed head of the table.
    Node* empty = NewHead("empty", nullptr, NODE_GROUP_HEAD);
    EXPECT_TRUE(Selection::HasGroupHead(false, TabOf({empty, outer}), false));
    EXPECT_FALSE(Selection::HasGroupHead(false, TabOf({empty, outer}), true));
    EXPECT_TRUE(Selection::HasGroupHead(false, TabOf({outer, empty}), true));
    EXPECT_TRUE(Selection::HasGroupHead(true, TabOf({m1, open}), false));
    // The first argument asks about open groups when true and closed ones when false, so o1 counts
    // here and not in the line below.
    EXPECT_TRUE(Selection::HasGroupMember(true, TabOf({o1})));
    EXPECT_FALSE(Selection::HasGroupMember(false, TabOf({o1, loose})));

    // outer holds all the other nodes of the table, so it is the top head. In the next line loose
    // lies outside it, and the answer is null.
    EXPECT_EQ(outer, Selection::FindTopGroupHead(TabOf({m2, outer, inner, m1})));
    EXPECT_EQ(nullptr, Selection::FindTopGroupHead(TabOf({outer, loose})));
    // A single node is handed back even though it is no head, so a caller cannot take the result
    // for a group without checking.
    EXPECT_EQ(loose, Selection::FindSingleGroupHead(TabOf({loose})));
    EXPECT_EQ(nullptr, Selection::FindSingleGroupHead(Tab<INode*>()));
}

TEST_F(GroupsTest, HeadBoxIsTheUnionOfItsMembersUntilInvalidated)
{
    MoveTo(m1, 10.0f);
    Selection::RecalcGroupHeadBox(0, outer, 0);
    DummyObject* dummy = DummyOf(outer);
    // A member's box reaches 1 to either side of its node. m1 at 10 spans 9 to 11 and m2 at 0,
    // inside inner, spans -1 to 1, so the union runs from -1 to 11.
    EXPECT_FLOAT_EQ(11.0f, dummy->GetBox().pmax.x);
    EXPECT_FLOAT_EQ(-1.0f, dummy->GetBox().pmin.x);
    EXPECT_TRUE(dummy->GetValidity().InInterval(0));

    // Still valid: a moved member changes nothing until the box is invalidated.
    MoveTo(m1, 20.0f);
    Selection::RecalcGroupHeadBox(0, outer, 0);
    EXPECT_FLOAT_EQ(11.0f, dummy->GetBox().pmax.x);

    // Invalidating from a member of the nested group reaches both heads.
    Selection::RecalcGroupHeadBox(0, inner, 0);
    Selection::InvalidateGroupBoxes(m2);
    EXPECT_FALSE(DummyOf(inner)->GetValidity().InInterval(0));
    EXPECT_FALSE(dummy->GetValidity().InInterval(0));
    // The new box sees m1 at 20, so its edge is 20 + 1 = 21. This also makes outer's box valid
    // again, which the last check of the test needs as its start.
    Selection::RecalcGroupHeadBox(0, outer, 0);
    EXPECT_FLOAT_EQ(21.0f, dummy->GetBox().pmax.x);

    // With the switch off (as the transform modes turn it off through the
    // select set) nothing is invalidated.
    SelectServicesImpl select;
    // The installed pointer is to a local object, so it has to be taken out again before the test
    // ends.
    InstallSelectServices(&select);
    SetGroupBoxInvalidation(FALSE);
    Selection::InvalidateGroupBoxes(m1);
    // Turned back on while the services are still installed, so that the switch does not stay off
    // for later tests.
    SetGroupBoxInvalidation(TRUE);
    InstallSelectServices(nullptr);
    EXPECT_TRUE(dummy->GetValidity().InInterval(0));
}

TEST_F(GroupsTest, LinkingToAnOpenHeadMakesAnOpenMemberWithUndo)
{
    Node* head = NewHead("head", nullptr, NODE_GROUP_HEAD);
    RecordsOf([&] { Selection::LinkNodeToParent(head, open); });
    EXPECT_EQ(open, head->GetParentNode());
    // The whole code is compared, so the head bit must be gone too: linking replaces it with the
    // open member bits, and Undo brings the head bit back alone.
    EXPECT_EQ(NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN, GetGroupCode(head));
    steps.back()->Undo();
    EXPECT_EQ(NODE_GROUP_HEAD, GetGroupCode(head));

    // An open member linked elsewhere leaves its group.
    Selection::LinkNodeToParent(o2, loose);
    EXPECT_EQ(0u, GetGroupCode(o2));
    // A closed member is not relinked.
    Selection::LinkNodeToParent(m1, loose);
    EXPECT_EQ(outer, m1->GetParentNode());
}

} // namespace
