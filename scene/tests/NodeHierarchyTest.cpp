/*
 * Drives nodes through linking, removal, tree deletion and the tree, save and reference walks, and
 * checks parents, child order, broadcasts and deletions. The fixture registers a sink that keeps
 * the latest accepted hold step, so a test can play its Undo and Redo by hand and then free it to
 * flush the records. Deletions are counted in a fixture field that the counting nodes and one of
 * the watchers point to. The walk tests join one-letter node names into a string, so a single
 * comparison covers both which nodes were reached and in what order.
 */
#include "HierarchyTestSupport.h"

#include <scene/NodeRestores.h>
#include <orvane/NodeSaveEnum.h>

#include <services/neutral/NeutralFileServices.h>

#include <orvane/AppServices.h>
#include <orvane/Hold.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <baskel/Assert.h>

#include <cmath>
#include <map>
#include <string>

using scenetest::HierarchySelectServices;
using scenetest::NotificationLog;
using scenetest::SceneFixture;

namespace {

// A node that counts its deletions, to see who deletes it and when.
class CountingNode : public Node {
  public:
    // The counter is borrowed from the fixture and shared by the test's nodes, so it has to
    // outlive them.
    explicit CountingNode(int* deletions) : m_deletions(deletions) {}
    // Counts first, because the object is gone after the delete and its fields can't be read. A
    // node freed by a plain delete would not be counted, so the tests rely on nodes being deleted
    // through this method.
    void DeleteThis() override
    {
        ++*m_deletions;
        delete this;
    }

  private:
    int* m_deletions;
};

// Drops its reference to a node as soon as it hears the node is deleted,
// as a named selection set does, and notes how many deletions had happened
// by then.
class DroppingMaker : public RecordingRefMaker {
  public:
    DroppingMaker(ReferenceTarget* target, const int* deletions) : RecordingRefMaker(target), m_deletions(deletions) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override
    {
        if (message == REFMSG_TARGET_DELETED) {
            // The reference is dropped while the node is still telling its dependents, which may
            // leave it with none. Reading the counter straight afterwards shows whether letting go
            // has already deleted the node.
            DeleteReference(0);
            deletionsWhenTold = *m_deletions;
        }
        return REF_SUCCEED;
    }
    // Stays at -1 if the message never arrives, so a missing notification can't pass for a count
    // of 0.
    int deletionsWhenTold = -1;

  private:
    const int* m_deletions;
};

// Owns the step it holds and frees it with the fixture. A test that deletes the step itself must
// set the pointer to null, or the destructor would delete it again.
struct CapturedStep {
    ~CapturedStep() { delete step; }
    // Keeps the latest step only: a second accepted hold frees the first, and with it the records
    // and the nodes those records own. It is static because the sink is a plain function pointer
    // that gets the object through context.
    static void Take(HoldStep* taken, const char*, void* context)
    {
        CapturedStep* self = static_cast<CapturedStep*>(context);
        delete self->step;
        self->step = taken;
    }
    HoldStep* step = nullptr;
};

std::vector<std::string> ChildNameList(BaseNode* parent)
{
    std::vector<std::string> names;
    for (int i = 0; i < parent->CountChildren(); ++i)
        names.push_back(parent->ChildAt(i)->GetNodeName());
    return names;
}

class NodeHierarchyTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Installed once the base fixture is up. A step from an accepted hold then lands in
        // m_captured, and the pointer there stays null until that happens, which the tests assert
        // before using it.
        theHold.SetStepSink(&CapturedStep::Take, &m_captured);
    }
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        SceneFixture::TearDown();
    }

    // The node is constructed directly, not by the class descriptor, so it is given its transform
    // controller and name here before a parent lists it. Unlike NewTestNode, the parent must be
    // named explicitly.
    CountingNode* NewCountingNode(const char* name, BaseNode* parent)
    {
        CountingNode* node = new CountingNode(&m_deletions);
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        parent->AddChild(node, -1);
        return node;
    }

    HierarchySelectServices m_select;
    CapturedStep m_captured;
    int m_deletions = 0;
};

TEST_F(NodeHierarchyTest, LinkingUnderADescendantMovesADirectChildUpAndRefusesADeeperOne)
{
    BaseNode* a = NewTestNode("a");
    BaseNode* b = NewTestNode("b", a);
    BaseNode* c = NewTestNode("c", b);

    // The chain is root, a, b, c. Putting a under its grandchild c would close a loop, so the link
    // is refused with a message and nothing moves. Linking a to itself, below, is refused in the
    // same way.
    c->LinkChild(a);
    EXPECT_EQ(m_select.loopMessages, 1);
    EXPECT_EQ(a->GetParentOfNode(), static_cast<INode*>(m_root));
    EXPECT_EQ(c->GetParentOfNode(), static_cast<INode*>(b));

    a->LinkChild(a);
    EXPECT_EQ(m_select.loopMessages, 2);
    EXPECT_EQ(a->GetParentOfNode(), static_cast<INode*>(m_root));

    // Here the new parent is a direct child of a, which can be resolved: b first moves up to a's
    // own parent, the root, and then takes a as its last child after c. No message is shown.
    b->LinkChild(a);
    EXPECT_EQ(m_select.loopMessages, 2);
    EXPECT_EQ(b->GetParentOfNode(), static_cast<INode*>(m_root));
    EXPECT_EQ(a->GetParentOfNode(), static_cast<INode*>(b));
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ChildNameList(b), (std::vector<std::string>{"c", "a"}));
    EXPECT_TRUE(a->IsDescendantOf(m_root));
    // The test is strict: a node doesn't count as its own descendant.
    EXPECT_FALSE(a->IsDescendantOf(a));

    c->LinkChild(m_root);
    EXPECT_EQ(m_root->GetParentOfNode(), nullptr) << "a root is never linked";
    EXPECT_EQ(c->CountChildren(), 0);
}

TEST_F(NodeHierarchyTest, ADependentThatRefusesTheLinkCheckStopsTheLink)
{
    BaseNode* parent = NewTestNode("parent");
    BaseNode* child = NewTestNode("child");
    RecordingRefMaker watcher(child);
    // The watcher depends on the child, not on the parent, and answers the link check with a
    // refusal. The user gets the same message as for a loop, and the child stays under the root.
    watcher.refused = {REFMSG_LINK_CHECK};

    parent->LinkChild(child);
    EXPECT_EQ(m_select.loopMessages, 1);
    EXPECT_EQ(child->GetParentOfNode(), static_cast<INode*>(m_root));
    ASSERT_FALSE(watcher.messages.empty());
    EXPECT_EQ(watcher.messages[0], REFMSG_LINK_CHECK);
    // The pointer travels as a BaseNode*, so a receiver must cast it back to that type. An INode*
    // to the same node may have another address, which is why the cast is spelled out.
    EXPECT_EQ(watcher.parts[0], reinterpret_cast<PartID>(static_cast<BaseNode*>(parent)))
        << "the part carries the new parent";
}

TEST_F(NodeHierarchyTest, ARelinkBroadcastsUnlinkAndLinkAndIsUndoneAndRedone)
{
    BaseNode* a = NewTestNode("a");
    BaseNode* b = NewTestNode("b");
    // Created after the nodes, so the log holds the relink's own broadcasts: first the unlink from
    // the root, then the link to b.
    NotificationLog log;

    theHold.Begin();
    b->LinkChild(a);
    theHold.Accept("link");
    EXPECT_EQ(log.Codes(), (std::vector<int>{NOTIFY_NODE_UNLINKED, NOTIFY_NODE_LINKED}));
    EXPECT_EQ(log.entries[1].second, static_cast<void*>(static_cast<INode*>(a)));
    ASSERT_NE(m_captured.step, nullptr);

    m_captured.step->Undo();
    EXPECT_EQ(a->GetParentOfNode(), static_cast<INode*>(m_root));
    EXPECT_EQ(b->CountChildren(), 0);
    m_captured.step->Redo();
    EXPECT_EQ(a->GetParentOfNode(), static_cast<INode*>(b));
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"b"}));
    // The last group box request names b, so the redo also asks for the new parent's group box to
    // be brought up to date.
    ASSERT_FALSE(m_select.groupBoxes.empty());
    EXPECT_EQ(m_select.groupBoxes.back(), static_cast<INode*>(b));
}

TEST_F(NodeHierarchyTest, UndoOfALinkFromNoParentDetachesTheNode)
{
    BaseNode* parent = NewTestNode("parent");
    // Made by the class descriptor and added nowhere, so the record has no old parent to go back
    // to. Its Undo must leave the node without a parent instead of putting it under the root.
    Node* loose = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    loose->SetNodeNameRaw("loose");

    theHold.Begin();
    parent->LinkChild(loose);
    theHold.Accept("link");
    ASSERT_NE(m_captured.step, nullptr);
    EXPECT_EQ(loose->GetParentOfNode(), static_cast<INode*>(parent));

    m_captured.step->Undo();
    EXPECT_EQ(loose->GetParentOfNode(), nullptr);
    EXPECT_EQ(parent->CountChildren(), 0);
    m_captured.step->Redo();
    EXPECT_EQ(loose->GetParentOfNode(), static_cast<INode*>(parent));

    CStr text;
    // The description has to cope with null nodes. Searching backwards from position 0 with rfind
    // is a test for the start of the text; what follows the prefix isn't checked.
    AttachRestore(TRUE, nullptr, nullptr, nullptr).Description(text);
    EXPECT_EQ(std::string(text.data()).rfind("AttachRestore: node=", 0), 0u);
}

TEST_F(NodeHierarchyTest, KeepPositionKeepsTheWorldTransformAndOtherwiseTheLocalOne)
{
    BaseNode* from = NewTestNode("from");
    BaseNode* to = NewTestNode("to");
    BaseNode* kept = NewTestNode("kept", from);
    BaseNode* local = NewTestNode("local", from);
    Matrix3 fromTM = TransMatrix(Point3(10.0f, 0.0f, 0.0f));
    Matrix3 toTM = RotateZMatrix(0.5f);
    toTM.SetTrans(Point3(-3.0f, 4.0f, 2.0f));
    from->SetWorldTransform(0, fromTM);
    to->SetWorldTransform(0, toTM);
    // The child starts at (1, 2, 3) relative to the parent at (10, 0, 0). With keep-position it
    // stays at (11, 2, 3) in the world; without, it keeps (1, 2, 3) and the new parent's turn of
    // 0.5 and shift carry it to about (-3.08, 6.23, 5).
    Matrix3 childTM = TransMatrix(Point3(11.0f, 2.0f, 3.0f));
    kept->SetWorldTransform(0, childTM);
    local->SetWorldTransform(0, childTM);
    // Object offsets must play no part: the link works on node transforms.
    for (BaseNode* node : {from, to, kept})
        node->SetObjOffsetPos(Point3(0.0f, 0.0f, 7.0f));

    to->LinkChild(kept, TRUE);
    to->LinkChild(local, FALSE);

    Matrix3 keptAfter = kept->GetNodeTM(0);
    Matrix3 localAfter = local->GetNodeTM(0);
    Point3 expectLocal = Point3(1.0f, 2.0f, 3.0f) * toTM;
    // The rows are compared in full, because the new parent is turned: a link that kept the
    // position but lost the orientation would pass a test of the translation alone.
    for (int row = 0; row < 4; ++row) {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(keptAfter.GetRow(row)[axis], childTM.GetRow(row)[axis], 1e-5) << row << "," << axis;
    }
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(localAfter.GetTrans()[axis], expectLocal[axis], 1e-5) << axis;
}

// The hierarchy holds its nodes by link: a linked node outlives the last
// reference to it, an unlinked one goes with it.
TEST_F(NodeHierarchyTest, OnlyAnUnlinkedNodeGoesWithItsLastReference)
{
    CountingNode* linked = NewCountingNode("linked", m_root);
    {
        RecordingRefMaker panel(linked);
        // Takes away the one reference made here. The node stays, since the root still lists it,
        // while the unlinked node further down is deleted by the very same call.
        panel.DeleteAllRefsFromMe();
    }
    EXPECT_EQ(m_deletions, 0);
    EXPECT_EQ(linked->GetParentOfNode(), static_cast<INode*>(m_root));

    CountingNode* loose = new CountingNode(&m_deletions);
    RecordingRefMaker holder(loose);
    holder.DeleteAllRefsFromMe();
    EXPECT_EQ(m_deletions, 1);
}

// A node made under the hold and then undone is the record's: a panel
// that showed it and lets go does not free it, redo puts it back, and the
// record deletes it when it goes holding it.
TEST_F(NodeHierarchyTest, AnUndoneNewNodeOutlivesItsLastReferenceUntilItsRecordGoes)
{
    CountingNode* made = NewCountingNode("made", m_root);
    {
        NodeCreateRestore record(made, m_root, 0);
        // Undoes the creation: the node loses its parent and from now on belongs to the record.
        // The panel below comes and goes as a dependent in that state and must not take the node
        // with it.
        record.Restore(1);
        ASSERT_EQ(nullptr, made->GetParentOfNode());
        {
            RecordingRefMaker panel(made);
        }
        EXPECT_EQ(0, m_deletions);
        record.Redo();
        EXPECT_EQ(made->GetParentOfNode(), static_cast<INode*>(m_root));
        // Undone once more so that the record ends its scope owning the node. After the Redo above
        // the node belonged to the hierarchy again, and the record's end would not have been the
        // one to delete it.
        record.Restore(1);
    }
    EXPECT_EQ(1, m_deletions);
}

TEST_F(NodeHierarchyTest, RemovingANodeInAHoldIsUndoneRedoneAndFlushed)
{
    NewTestNode("first");
    CountingNode* removed = NewCountingNode("removed", m_root);
    NewTestNode("last");
    BaseNode* c1 = NewTestNode("c1", removed);
    BaseNode* c2 = NewTestNode("c2", removed);
    NotificationLog log;

    theHold.Begin();
    removed->RemoveNode(0, TRUE);
    theHold.Accept("delete");
    // The children of the removed node move to its parent and are appended there. They arrive as
    // c2, c1, so they are taken from the end of the list.
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"first", "last", "c2", "c1"}));
    EXPECT_EQ(removed->GetParentOfNode(), nullptr);
    EXPECT_EQ(m_deletions, 0) << "the record keeps the node";
    ASSERT_NE(m_captured.step, nullptr);

    // Cleared so that the first entry is the undo's own. The restored node must be announced
    // before whatever the relinking of its children sends.
    log.entries.clear();
    m_captured.step->Undo();
    // Undo puts the node back in its old place between its siblings, not at the end, and gives it
    // its children back in their first order.
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"first", "removed", "last"}));
    EXPECT_EQ(ChildNameList(removed), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(c1->GetParentOfNode(), static_cast<INode*>(removed));
    EXPECT_EQ(log.Codes().front(), NOTIFY_SCENE_ADDED_NODE);
    EXPECT_EQ(log.entries.front().second, static_cast<void*>(static_cast<INode*>(removed)));
    EXPECT_TRUE(removed->m_tmControl != nullptr) << "the node's references come back";

    log.entries.clear();
    m_captured.step->Redo();
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"first", "last", "c2", "c1"}));
    EXPECT_TRUE(removed->TestAFlag(A_IS_DELETED));
    std::vector<int> codes = log.Codes();
    ASSERT_GE(codes.size(), 2u);
    // The last two codes are checked rather than the whole list, as the redo may broadcast other
    // changes before them. The announcement of the deletion must come directly before its
    // completion.
    EXPECT_EQ(codes[codes.size() - 2], NOTIFY_SCENE_PRE_DELETED_NODE);
    EXPECT_EQ(codes.back(), NOTIFY_SCENE_POST_DELETED_NODE);
    EXPECT_EQ(c2->GetParentOfNode(), static_cast<INode*>(m_root));

    delete m_captured.step;
    // The step is gone, so the pointer has to be cleared before the fixture's CapturedStep
    // destructor runs.
    m_captured.step = nullptr;
    EXPECT_EQ(m_deletions, 1) << "flushing the undo list deletes the removed node";
}

TEST_F(NodeHierarchyTest, RemovingANodeWithoutAHoldDeletesItAtOnce)
{
    CountingNode* removed = NewCountingNode("removed", m_root);
    NewTestNode("child", removed);
    removed->RemoveNode(0, FALSE);
    EXPECT_EQ(m_deletions, 1);
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"child"}));
    EXPECT_EQ(m_scene.lightRefs.LightsChanged(), 0);

    CountingNode* light = NewCountingNode("light", m_root);
    // The node has no light object, so the cached superclass is set by hand. That cached value is
    // what the removal goes by: the ordinary node above left the scene's light count at 0.
    light->m_cachedSuperClass = LIGHT_CLASS_ID;
    light->RemoveNode(0, TRUE);
    EXPECT_EQ(m_scene.lightRefs.LightsChanged(), 1) << "the scene's light list is rebuilt without the light";
}

TEST_F(NodeHierarchyTest, DeleteNodeTreeDeletesTheSubtreeAndDetachesItsTop)
{
    BaseNode* keep = NewTestNode("keep");
    CountingNode* top = NewCountingNode("top", keep);
    CountingNode* mid = NewCountingNode("mid", top);
    CountingNode* leaf = NewCountingNode("leaf", mid);
    NewCountingNode("other", top);
    RecordingRefMaker watchesLeaf(leaf);
    RecordingRefMaker watchesTop(top);
    // Four nodes go: top, mid, leaf and other. Their parent keep survives with an empty children
    // table, and the watchers at the top and the bottom of the subtree are both told.
    top->DeleteNodeTree(0, TRUE, TRUE);
    EXPECT_EQ(m_deletions, 4);
    EXPECT_EQ(keep->CountChildren(), 0);
    // What referred to a deleted node was told before its reference went.
    for (RecordingRefMaker* watcher : {&watchesLeaf, &watchesTop}) {
        EXPECT_TRUE(watcher->Got(REFMSG_TARGET_DELETED));
        EXPECT_EQ(watcher->GetReference(0), nullptr);
    }
    EXPECT_FALSE(theHold.Holding());
}

TEST_F(NodeHierarchyTest, ANodeWhoseLastDependentLetsGoAsItHearsIsDeletedOnce)
{
    CountingNode* node = NewCountingNode("held", m_root);
    DroppingMaker set(node, &m_deletions);
    // The watcher's reference is the last one and is dropped in the middle of the notification.
    // The node must survive until that round is over: the count is 0 when the watcher is told and
    // 1 at the end, not 2.
    node->DeleteNodeTree(0, TRUE, FALSE);
    EXPECT_EQ(set.deletionsWhenTold, 0);
    EXPECT_EQ(m_deletions, 1);
    EXPECT_EQ(set.GetReference(0), nullptr);
}

class NamedAnswers : public ITreeEnumProc {
  public:
    // The name is noted before the answer is looked up, so a node that stops the walk still
    // appears in visited. Names without an entry let the walk go on.
    int callback(INode* node) override
    {
        visited += node->GetNodeName();
        auto it = answers.find(node->GetNodeName());
        return it == answers.end() ? TREE_CONTINUE : it->second;
    }
    std::map<std::string, int> answers;
    std::string visited;
};

// The tree is T with children A and E, A with B and C, and C with D. Ignoring the children of C
// drops D but goes on to E, giving TABCE; aborting at C drops E as well and gives TABC.
TEST_F(NodeHierarchyTest, TreeWalkSkipsChildrenOnOneAndStopsEverythingOnTwo)
{
    BaseNode* top = NewTestNode("T");
    BaseNode* a = NewTestNode("A", top);
    NewTestNode("B", a);
    BaseNode* c = NewTestNode("C", a);
    NewTestNode("D", c);
    NewTestNode("E", top);

    struct Row {
        const char* node;
        int answer;
        const char* visited;
        int result;
    };
    const Row rows[] = {
        {"", TREE_CONTINUE, "TABCDE", 0},
        {"A", TREE_IGNORECHILDREN, "TAE", 0},
        {"C", TREE_IGNORECHILDREN, "TABCE", 0},
        {"C", TREE_ABORT, "TABC", 1},
        {"T", TREE_ABORT, "T", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node + std::string("=") + std::to_string(row.answer));
        NamedAnswers proc;
        proc.answers[row.node] = row.answer;
        // Only zero or nonzero is compared: an abort makes the walk return nonzero, while skipping
        // children doesn't.
        EXPECT_EQ(top->EnumNodeTree(&proc) != 0, row.result != 0);
        EXPECT_EQ(proc.visited, row.visited);
    }
}

// Installs itself as the file services for as long as it lives and leaves none behind when it
// goes. It does not bring back an earlier instance, so two of them must not overlap.
class MarkedOnlyFiles : public NeutralFileServices {
  public:
    MarkedOnlyFiles() { InstallFileServices(this); }
    ~MarkedOnlyFiles() override { InstallFileServices(nullptr); }
    BOOL IsSaveMarkedOnly() override { return on; }
    BOOL on = FALSE;
};

class RecordingSaveEnum : public NodeSaveEnumProc {
  public:
    // A nonzero answer skips this node's Proc and its children but not its siblings. Stopping at B
    // gives RABD begun and RAD done: C is not reached, D still is. A maker that isn't a node shows
    // up as a question mark.
    int BeginNode(ReferenceMaker* maker) override
    {
        INode* node = dynamic_cast<INode*>(maker);
        std::string name = node ? node->GetNodeName() : "?";
        begun += name;
        return name == stopAt;
    }
    void Proc(ReferenceMaker* maker) override
    {
        INode* node = dynamic_cast<INode*>(maker);
        done += node ? node->GetNodeName() : "?";
    }
    std::string begun;
    std::string done;
    std::string stopAt;
};

TEST_F(NodeHierarchyTest, SaveWalkOffersMarkedNodesOnlyWhenAskedAndAlwaysWalksChildren)
{
    MarkedOnlyFiles files;
    m_root->SetNodeNameRaw("R");
    BaseNode* a = NewTestNode("A");
    BaseNode* b = NewTestNode("B", a);
    NewTestNode("C", b);
    BaseNode* d = NewTestNode("D");
    b->m_flags2 |= NODE2_SAVE_MARKED;

    struct Row {
        BOOL markedOnly;
        const char* stopAt;
        const char* begun;
        const char* done;
    };
    const Row rows[] = {
        {FALSE, "", "RABCD", "RABCD"},
        {TRUE, "", "RB", "RB"},
        {FALSE, "B", "RABD", "RAD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.begun);
        files.on = row.markedOnly;
        RecordingSaveEnum proc;
        proc.stopAt = row.stopAt;
        m_root->SaveEnum(&proc, FALSE);
        EXPECT_EQ(proc.begun, row.begun);
        EXPECT_EQ(proc.done, row.done);
    }
    // The last row left the marked-only mode off, so the empty result isn't due to D being
    // unmarked.
    RecordingSaveEnum proc;
    d->SaveEnum(&proc, FALSE);
    EXPECT_EQ(proc.begun, "") << "a node reached other than as a child is not walked";
}

class NodeNames : public RefEnumProc {
  public:
    // Unlike the save recorder, this one passes silently over makers that aren't nodes, since a
    // reference walk can also meet controllers and other objects. It asks to continue each time,
    // so the walk runs to its end.
    int proc(ReferenceMaker* maker) override
    {
        if (INode* node = dynamic_cast<INode*>(maker))
            names += node->GetNodeName();
        return REF_ENUM_CONTINUE;
    }
    std::string names;
};

// The reference walk that decides what a whole-scene save writes reaches
// the nodes through the hierarchy, parents first, and leaves out unmarked
// nodes in save-marked-only mode but not the marked ones below them.
TEST_F(NodeHierarchyTest, ReferenceWalkReachesChildrenAsTheSaveWalkOffersThem)
{
    MarkedOnlyFiles files;
    m_root->SetNodeNameRaw("R");
    BaseNode* a = NewTestNode("A");
    BaseNode* b = NewTestNode("B", a);
    NewTestNode("C", b);
    NewTestNode("D");
    b->m_flags2 |= NODE2_SAVE_MARKED;

    const struct {
        BOOL markedOnly;
        const char* names;
    } rows[] = {{FALSE, "RABCD"}, {TRUE, "RB"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.names);
        files.on = row.markedOnly;
        NodeNames proc;
        EXPECT_TRUE(m_root->EnumRefHierarchy(proc));
        EXPECT_EQ(proc.names, row.names);
    }
    // The last row left the mode on, which would drop the unmarked C from the result. Starting at
    // A then covers its own subtree alone: neither the root nor the sibling D appears.
    files.on = FALSE;
    NodeNames fromMiddle;
    a->EnumRefHierarchy(fromMiddle);
    EXPECT_EQ(fromMiddle.names, "ABC");
}

// Kept outside the test because the assert hook is a plain function without a context to pass a
// counter through. It lasts beyond one test, so the user of the hook sets it to zero first.
int s_asserts = 0;
void CountAssert(int, const char*)
{
    ++s_asserts;
}

// A node some children table lists is looked for in the list whatever its
// parent field says; a node taken out and added again, or moved between
// parents, is listed once, where it was put.
TEST_F(NodeHierarchyTest, AChildIsListedOnceWhateverItsParentFieldSays)
{
    BaseNode* a = NewTestNode("a");
    BaseNode* b = NewTestNode("b");
    // The node is already listed, so asking to append it changes nothing: it isn't moved behind b.
    m_root->AddChild(a, -1);
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"a", "b"}));

    // Makes the parent field disagree with the root's table, which still lists a. AddChild has to
    // find the entry in the table itself; trusting the field would list the node twice. The field
    // is then set back by hand.
    a->m_parent = b;
    m_root->AddChild(a, 0);
    a->m_parent = m_root;
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"a", "b"}));

    // Once detached, the node really is inserted at index 0. The append that follows finds it
    // listed and leaves it in front, so the order is a, b again.
    m_root->DetachChild(a);
    m_root->AddChild(a, 0);
    m_root->AddChild(a, -1);
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"a", "b"}));

    // Repeats a link to the same parent and then goes to the root and back. One entry must remain
    // under b, and none under the root.
    b->LinkChild(a);
    b->LinkChild(a);
    m_root->LinkChild(a);
    b->LinkChild(a);
    EXPECT_EQ(ChildNameList(m_root), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ChildNameList(b), (std::vector<std::string>{"a"}));
    b->AddChild(a, 0);
    EXPECT_EQ(ChildNameList(b), (std::vector<std::string>{"a"}));

    // A flat parent of many, each added once, in order.
    BaseNode* flat = NewTestNode("flat");
    std::vector<BaseNode*> added;
    for (int i = 0; i < 300; ++i)
        added.push_back(NewTestNode(("n" + std::to_string(i)).c_str(), flat));
    // Adding the eighth child again must neither make a 301st entry nor move it to the end; the
    // loop below checks every position.
    flat->AddChild(added[7], -1);
    ASSERT_EQ(flat->CountChildren(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(flat->ChildAt(i), static_cast<INode*>(added[i]));
}

TEST_F(NodeHierarchyTest, ChildAtOutOfRangeReportsAndAnswersNull)
{
    BaseNode* parent = NewTestNode("parent");
    NewTestNode("only", parent);
    // The hook replaces the usual assert handling with a counter, so the two bad indexes, one past
    // the end and one negative, are reported without interrupting the test. The previous hook is
    // put back before the test ends.
    AssertHook previous = SetAssertHook(&CountAssert);
    s_asserts = 0;
    EXPECT_EQ(parent->ChildAt(1), nullptr);
    EXPECT_EQ(parent->ChildAt(-1), nullptr);
    EXPECT_EQ(s_asserts, 2);
    SetAssertHook(previous);
    EXPECT_STREQ(parent->ChildAt(0)->GetNodeName(), "only");
}

TEST_F(NodeHierarchyTest, AncestorsAndTheSceneHearOfAHierarchyChange)
{
    BaseNode* top = NewTestNode("top");
    BaseNode* node = NewTestNode("node", top);
    // Watchers created with this superclass id are the kind that gets told. The last one,
    // filteredOut, keeps the default id and depends on the same node, so its silence shows that
    // the message is filtered by id.
    const SClass_ID kHolder = 0xFFFFFF00;
    // The watchers outlive the test: the scene object is the fixture's and
    // must not be offered for deletion when its last dependent goes.
    RecordingRefMaker& onNode = *new RecordingRefMaker(node, kHolder);
    RecordingRefMaker& onTop = *new RecordingRefMaker(top, kHolder);
    RecordingRefMaker& onRoot = *new RecordingRefMaker(m_root, kHolder);
    RecordingRefMaker& onScene = *new RecordingRefMaker(&m_scene, kHolder);
    RecordingRefMaker& filteredOut = *new RecordingRefMaker(node);

    // The message goes to the node itself, to its parent top and to the scene, once to each. The
    // root is passed over even though it lies between top and the scene.
    node->NotifyAncestors();
    for (RecordingRefMaker* watcher : {&onNode, &onTop, &onScene}) {
        ASSERT_EQ(watcher->messages.size(), 1u);
        EXPECT_EQ(watcher->messages[0], REFMSG_HIERARCHY_CHANGED);
    }
    EXPECT_TRUE(onRoot.messages.empty()) << "the walk stops before the root";
    EXPECT_TRUE(filteredOut.messages.empty()) << "only the system holders hear it";
}

} // namespace
