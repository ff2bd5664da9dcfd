// The Group menu's commands on a small hierarchy: what each does to the
// group bits, the links and the heads, that each is one undo step, and
// what leaves the scene alone.
#include "SelectFixture.h"

#include <select/GroupCommands.h>

#include <scene/NodeGroups.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/TriObject.h>

#include <functional>
#include <string>

namespace {

// Tests compare a node's whole group code with these by equality, so a stray bit fails as surely
// as a missing one. Closed has no bit of its own: it is the open bit being absent. A nested head
// joins two of them, as kHead | kOpenMember for a closed group inside an open one.
constexpr DWORD kHead = NODE_GROUP_HEAD;
constexpr DWORD kOpenHead = NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
constexpr DWORD kMember = NODE_GROUP_MEMBER;
constexpr DWORD kOpenMember = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;

class GroupCommandsTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        Build();
    }

    // The hierarchy (again, for each case of a table: the earlier case's
    // nodes stay in the scene, untouched).
    void Build()
    {
        // The undo table expects exactly one step after its command, so steps of the case before
        // must go first. Nothing below may record a step either, or the count would be off.
        steps.clear();
        stepNames.clear();
        // Nodes of an earlier case stay in the scene and could still be selected. The close case
        // counts three selected nodes, so it has to start from none.
        Selection::ClearSelection(0, 1, 0);
        a = NewTestNode("A");
        b = NewTestNode("B");
        parent = NewTestNode("P");
        c = NewTestNode("C", parent);
        // A closed group G holding m1 and the closed group H of m3.
        g = NewHead("G", nullptr, kHead);
        m1 = Member("m1", g, kMember);
        // H is head and member at once. Ungrouping G must take away the member half and keep the
        // head half, which a plain head could not show.
        h = NewHead("H", g, kHead | kMember);
        m3 = Member("m3", h, kMember);
        // An open group O of o1 and o2.
        o = NewHead("O", nullptr, kOpenHead);
        o1 = Member("o1", o, kOpenMember);
        o2 = Member("o2", o, kOpenMember);
    }

    Node* NewHead(const char* name, BaseNode* under, DWORD bits)
    {
        Node* head = NewTestNode(name, under, false);
        head->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
        SetGroupBits(head, bits);
        return head;
    }
    // The bits are set as given, with no check against the parent, so the caller has to match the
    // state of the head above. The stray test uses this to make an open member that has no head.
    Node* Member(const char* name, BaseNode* under, DWORD bits)
    {
        Node* member = NewTestNode(name, under);
        SetGroupBits(member, bits);
        return member;
    }

    static void MoveTo(Node* node, float x)
    {
        Matrix3 tm;
        tm.SetTrans(Point3(x, 0.0f, 0.0f));
        node->SetNodeTM(0, tm);
    }

    // Gives the complete group code, not a test of one bit, so expected values must name the head
    // and the member half together.
    static DWORD Bits(INode* node) { return GetGroupCode(AsBaseNode(node)); }
    // Answers "-" for a node that hangs nowhere and "root" for one directly under the root. Names
    // repeat with each Build, so a name alone does not tell which build's node the parent is.
    static std::string Parent(INode* node)
    {
        INode* up = node->GetParentNode();
        return !up ? "-" : up->IsRootNode() ? "root" : up->GetNodeName();
    }
    // Being in the scene is read as having a parent. The node is dereferenced, so it must still
    // exist after a command has taken it out.
    bool InScene(INode* node) const { return node->GetParentNode() != nullptr; }

    void Select(std::initializer_list<INode*> nodes)
    {
        Selection::ClearSelection(0, 1, 0);
        Tab<INode*> tab = TabOf(nodes);
        Selection::SelectNodes(tab, 0, 1, 0, 0);
    }

    // Runs the name dialog with `name` typed, or cancelled when null.
    static void AnswerName(const char* name)
    {
        // The dialog is modal, so its answer has to be queued before the command that opens it.
        // The lambda keeps the pointer and not the text, so the name must live until the dialog
        // has run; the literals used here do.
        ModalAnswer answer;
        answer.drive = [name](HWND dialog) {
            if (name)
                SetDlgItemTextA(dialog, Selection::GroupNameDialog::kNameEdit, name);
            SendMessageA(dialog, WM_COMMAND, name ? IDOK : IDCANCEL, 0);
        };
        Modal::QueueAnswer(answer);
    }

    Node* a = nullptr;
    Node* b = nullptr;
    Node* parent = nullptr;
    Node* c = nullptr;
    Node* g = nullptr;
    Node* m1 = nullptr;
    Node* h = nullptr;
    Node* m3 = nullptr;
    Node* o = nullptr;
    Node* o1 = nullptr;
    Node* o2 = nullptr;
};

TEST_F(GroupCommandsTest, GroupMakesAHeadOverTheNodesAsOneStepThatUndoes)
{
    a->ReplaceReference(NODE_REF_OBJECT, new seltest::PlacedBoxObject);
    b->ReplaceReference(NODE_REF_OBJECT, new seltest::PlacedBoxObject);
    MoveTo(a, 10.0f);
    MoveTo(b, 30.0f);
    Tab<INode*> nodes = TabOf({a, b});
    AnswerName("Crate");
    INode* head = Selection::GroupNodes(nodes, nullptr, true);
    ASSERT_NE(nullptr, head);
    EXPECT_STREQ("Crate", head->GetNodeName());
    EXPECT_EQ(kHead, Bits(head));
    EXPECT_EQ(kMember, Bits(a));
    EXPECT_EQ("Crate", Parent(a));
    EXPECT_EQ("Crate", Parent(b));
    // The head lands midway between the nodes, (10 + 30) / 2 = 20, while a still reads 10 below:
    // getting a new parent must not move a node in the world.
    EXPECT_FLOAT_EQ(20.0f, head->GetNodeTM(0).GetTrans().x);
    EXPECT_FLOAT_EQ(10.0f, a->GetNodeTM(0).GetTrans().x);
    // Compared as a vector, so the order counts too: the head first, then the nodes as they stood
    // in the table.
    EXPECT_EQ(std::vector<INode*>({head, a, b}), Selected());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ(getResMgr()->getString(10330), stepNames.back());
    steps.back()->Undo();
    EXPECT_FALSE(InScene(head));
    EXPECT_EQ("root", Parent(a));
    EXPECT_EQ(0u, Bits(a));
    steps.back()->Redo();
    EXPECT_TRUE(InScene(head));
    EXPECT_EQ("Crate", Parent(b));
    EXPECT_EQ(kMember, Bits(b));
}

TEST_F(GroupCommandsTest, WhatGroupLeavesAlone)
{
    // Different parents, a cancelled name, only closed members: no step.
    Tab<INode*> apart = TabOf({a, c});
    EXPECT_EQ(nullptr, Selection::GroupNodes(apart, "X", true));
    Tab<INode*> pair = TabOf({a, b});
    // The first test groups this same pair, so the cancel alone is what stops it here. The null
    // name is what makes the command ask; the calls with "X" need no answer queued.
    AnswerName(nullptr);
    EXPECT_EQ(nullptr, Selection::GroupNodes(pair, nullptr, true));
    Tab<INode*> closed = TabOf({m1});
    EXPECT_EQ(nullptr, Selection::GroupNodes(closed, "X", true));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ("root", Parent(a));
}

TEST_F(GroupCommandsTest, GroupingOpenMembersMakesTheHeadAnOpenMember)
{
    Tab<INode*> nodes = TabOf({o1, o2});
    INode* head = Selection::GroupNodes(nodes, "Inner", false);
    ASSERT_NE(nullptr, head);
    // The new head takes the nodes' former place: closed itself, but an open member of O. The
    // nodes below lose their open bit, because the group they now belong to is closed.
    EXPECT_EQ(kHead | kOpenMember, Bits(head));
    EXPECT_EQ("O", Parent(head));
    EXPECT_EQ(kMember, Bits(o1));
    // With false as the last argument nothing ends up selected, where the first test passes true
    // and finds the head and its nodes selected.
    EXPECT_TRUE(Selected().empty());
}

TEST_F(GroupCommandsTest, UngroupExplodeOpenCloseAndDetach)
{
    // The lambdas reach the nodes through the fixture when they are called, not when the table is
    // filled. So they see the nodes of the Build run just before them, although the table was made
    // earlier.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
        int label;
    };
    const Case cases[] = {
        {"ungroup",
         [&] {
             // Both heads are in the table, yet just the outer group dissolves. H moves up to the
             // root and keeps m3 as its closed member; the explode case passes the same table and
             // loses both heads.
             Tab<INode*> t = TabOf({g, h});
             Selection::UngroupNodes(t);
         },
         [&] {
             EXPECT_FALSE(InScene(g));
             EXPECT_EQ(kHead, Bits(h)); // inner stays a closed group, no member
             EXPECT_EQ("root", Parent(h));
             EXPECT_EQ(0u, Bits(m1));
             EXPECT_EQ(kMember, Bits(m3));
         },
         10023},
        {"explode",
         [&] {
             Tab<INode*> t = TabOf({g, h});
             Selection::ExplodeNodes(t);
         },
         [&] {
             EXPECT_FALSE(InScene(g));
             EXPECT_FALSE(InScene(h));
             EXPECT_EQ(0u, Bits(m3));
             EXPECT_EQ("root", Parent(m3));
         },
         10024},
        {"open",
         [&] {
             Select({g});
             Tab<INode*> t = TabOf({g});
             Selection::OpenGroupNodes(t, true);
         },
         [&] {
             EXPECT_EQ(kOpenHead, Bits(g));
             EXPECT_EQ(kOpenMember, Bits(m1));
             // Opening goes one level deep: H becomes an open member of G but stays closed as a
             // head, so m3 keeps its closed bits.
             EXPECT_EQ(kHead | kOpenMember, Bits(h));
             EXPECT_EQ(kMember, Bits(m3));
             EXPECT_TRUE(Selected().empty());
         },
         10021},
        {"close from a member",
         [&] {
             // One member is enough to close the whole group. The three selected nodes at the end
             // are O, o1 and o2.
             Tab<INode*> t = TabOf({o1});
             Selection::CloseGroupNodes(t, true);
         },
         [&] {
             EXPECT_EQ(kHead, Bits(o));
             EXPECT_EQ(kMember, Bits(o1));
             EXPECT_EQ(kMember, Bits(o2));
             EXPECT_EQ(3u, Selected().size());
         },
         10022},
        {"detach the last members",
         [&] {
             // Taking out both members leaves O with none, and the empty head leaves the scene
             // within the same undo step.
             Select({o1, o2});
             Selection::DetachSelectionFromGroups();
         },
         [&] {
             EXPECT_FALSE(InScene(o));
             EXPECT_EQ("root", Parent(o1));
             EXPECT_EQ(0u, Bits(o2));
         },
         10026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        c.act();
        c.check();
        // Must stop the test on failure, since back() on an empty list in the next line is
        // undefined.
        ASSERT_EQ(1u, steps.size());
        EXPECT_EQ(getResMgr()->getString(c.label), stepNames.back());
    }
}

TEST_F(GroupCommandsTest, CloseFromAMemberWithoutAnOpenHeadWarnsAndChangesNothing)
{
    Node* stray = Member("stray", nullptr, kOpenMember);
    // Answers the warning that the stray member brings up. The later calls queue nothing, as they
    // are expected to ask nothing.
    Modal::QueueAnswer(IDOK);
    Tab<INode*> t = TabOf({stray});
    Selection::CloseGroupNodes(t, true);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(kOpenMember, Bits(stray));
    // Nothing open: nothing happens, no question.
    Tab<INode*> closed = TabOf({g});
    Selection::CloseGroupNodes(closed, true);
    // The table still holds the stray node, which is a member but no head, so there is no group to
    // dissolve and no step.
    Selection::UngroupNodes(t);
    EXPECT_TRUE(steps.empty());
}

} // namespace

namespace {

TEST_F(GroupCommandsTest, AttachMakesTheSelectionMembersOfThePickedGroupUnlessItLoops)
{
    Select({a});
    // The picked node need not be a head: a member of a group will do. The two refused nodes
    // belong to no group, and a is the selected node itself.
    EXPECT_TRUE(Selection::AttachPickAccepts(m1));
    EXPECT_FALSE(Selection::AttachPickAccepts(a));
    EXPECT_FALSE(Selection::AttachPickAccepts(c));
    // A closed member picks its group's head.
    ASSERT_TRUE(Selection::AttachSelectionToGroup(m1));
    EXPECT_EQ("G", Parent(a));
    EXPECT_EQ(kMember, Bits(a));
    EXPECT_TRUE(g->IsSelectedNode());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ(getResMgr()->getString(10025), stepNames.back());
    // Into an open group the node comes as an open member.
    Select({b});
    ASSERT_TRUE(Selection::AttachSelectionToGroup(o));
    EXPECT_EQ(kOpenMember, Bits(b));
    // The parent of a head may not join it.
    Node* k = NewHead("K", parent, kHead);
    Select({parent});
    Modal::QueueAnswer(IDOK);
    EXPECT_FALSE(Selection::AttachSelectionToGroup(k));
    EXPECT_EQ("root", Parent(parent));
    EXPECT_EQ(0u, Bits(parent));
    // The two steps are the attaches to G and O; the refused one adds none.
    EXPECT_EQ(2u, steps.size());
}

} // namespace
