// The cloning engine on small scenes: the names the clones take, what
// travels with the given nodes (groups, hierarchies, look-at partners),
// where the clones hang and stand, and the one undo step with its records.
#include "SelectFixture.h"

#include <select/CloneNodes.h>

#include <scene/NodeClone.h>
#include <scene/NodeLiveCount.h>
#include <scene/SceneStrings.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds small node trees in the fixture's scene, clones chosen nodes with DoCloneNodes and
// compares the two tables it fills: the sources it took and the clones it made, which the cases
// read as paired by index. The table of sources can be longer than the one given, since the engine
// adds nodes that belong with them. The naming cases call the engine directly because each needs a
// scene of its own, and the record case drives a CloneNodeRestore by hand; the others go through
// the Clone helper. Undo steps collect in the fixture's steps, in the order they were made.
constexpr DWORD kCloneHead = NODE_GROUP_HEAD;
constexpr DWORD kCloneOpenHead = NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
constexpr DWORD kCloneMember = NODE_GROUP_MEMBER;
constexpr DWORD kCloneOpenMember = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;

class CloneNodesTest : public seltest::SelectFixture {
  protected:
    // Keeps the table's order, so a comparison with the result checks the order of the nodes as
    // well as which ones are there.
    static std::vector<std::string> Names(const INodeTab& nodes)
    {
        std::vector<std::string> names;
        for (int i = 0; i < nodes.Count(); ++i)
            names.push_back(nodes[i]->GetNodeName());
        return names;
    }

    static INodeTab TabOf(std::initializer_list<INode*> nodes)
    {
        INodeTab tab;
        for (INode* node : nodes)
            tab.Append(1, &node);
        return tab;
    }

    static void PlaceAt(INode* node, const Point3& at)
    {
        Matrix3 tm;
        tm.SetTrans(at);
        node->SetNodeTM(0, tm);
    }

    // Tells three states apart: "-" for a node that hangs nowhere, "root" for one directly under
    // the scene's root, else the parent's name. The null test comes first because IsRootNode is
    // called through the pointer.
    static std::string ParentName(INode* node)
    {
        INode* parent = node->GetParentNode();
        return !parent ? "-" : parent->IsRootNode() ? "root" : parent->GetNodeName();
    }

    // Clones and answers (sources, clones).
    std::pair<INodeTab, INodeTab> Clone(std::initializer_list<INode*> given, BOOL expand = FALSE,
                                        Point3 offset = Point3(0.0f, 0.0f, 0.0f), int type = kCloneCopy)
    {
        INodeTab nodes = TabOf(given);
        INodeTab actual;
        INodeTab made;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a failure the tables still go back, perhaps empty, so callers assert the count
        // before they index the clones.
        EXPECT_TRUE(Cloning::DoCloneNodes(nodes, offset, expand, type, &actual, &made));
        return {actual, made};
    }

    Node* NewCamera(const char* name, Node** target)
    {
        *target = NewTestNode((std::string(name) + GetSceneString(IDS_NODE_TARGET_SUFFIX)).c_str());
        (*target)->SetLookatTarget(TRUE);
        // The target has to exist before the camera's look-at controller, which is built on it.
        Node* camera = NewTestNode(name);
        camera->ReplaceReference(NODE_REF_TM, new seltest::CloningLookat(*target));
        return camera;
    }
};

TEST_F(CloneNodesTest, ClonesTakeTheNextNumberOfTheirBaseName)
{
    struct Case {
        std::vector<const char*> scene;
        std::vector<int> given; // indexes into scene
        std::vector<std::string> expected;
    };
    // Numbering goes on from the highest number in use and leaves gaps alone: with 01, 02 and 05
    // present, the clone is Box06, not Box03. Two clones in one call take 06 and 07. A name
    // without a number starts at 01, and Cone7 counts as 7, so the clone of Cone is Cone08 with
    // two digits.
    const Case cases[] = {
        {{"Box01", "Box02", "Box05"}, {0}, {"Box06"}},
        {{"Box01", "Box05"}, {0, 1}, {"Box06", "Box07"}},
        {{"Sphere"}, {0}, {"Sphere01"}},
        {{"Cone7", "Cone"}, {1}, {"Cone08"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        // A scene of the case's own (left for the process to end).
        Scene* scene = new Scene;
        RootNode* root = new RootNode;
        scene->rootNode = root;
        // The numbers depend on the names already in the current scene, so nodes from another case
        // would shift the results.
        SetCurrentScene(scene);
        std::vector<Node*> nodes;
        for (const char* name : c.scene)
            nodes.push_back(NewTestNode(name, root));
        INodeTab given;
        for (int i : c.given) {
            // Append reads through the address of an INode*, while the vector holds Node*, hence
            // the local copy.
            INode* node = nodes[i];
            given.Append(1, &node);
        }
        INodeTab made;
        Cloning::DoCloneNodes(given, Point3(0.0f, 0.0f, 0.0f), FALSE, kCloneCopy, nullptr, &made);
        EXPECT_EQ(c.expected, Names(made));
        // Put back in each round, so that the fixture never ends on a case's scene. The loop has
        // no ASSERT that could return before this line.
        SetCurrentScene(&m_scene);
    }
}

TEST_F(CloneNodesTest, GroupsHierarchiesAndRepeatsWidenTheSetOnce)
{
    Node* group = NewTestNode("G", nullptr, false);
    SetGroupBits(group, kCloneHead);
    Node* m1 = NewTestNode("m1", group);
    Node* m2 = NewTestNode("m2", group);
    SetGroupBits(m1, kCloneMember);
    SetGroupBits(m2, kCloneMember);
    Node* open = NewTestNode("O", nullptr, false);
    SetGroupBits(open, kCloneOpenHead);
    Node* o1 = NewTestNode("o1", open);
    SetGroupBits(o1, kCloneOpenMember);
    Node* parent = NewTestNode("P");
    Node* child = NewTestNode("C", parent);
    // The grandchild shows that the hierarchy is followed to its full depth; it is only checked by
    // name.
    NewTestNode("D", child);

    // A closed group's member brings its group; the given node keeps its
    // place and the rest follows children first.
    EXPECT_EQ((std::vector<std::string>{"m1", "m2", "G"}), Names(Clone({m1}).first));
    // An open group's member comes alone.
    EXPECT_EQ((std::vector<std::string>{"o1"}), Names(Clone({o1}).first));
    // With the hierarchy, the whole subtree.
    EXPECT_EQ((std::vector<std::string>{"P", "D", "C"}), Names(Clone({parent}, TRUE).first));
    // Twice given, once cloned.
    auto twice = Clone({child, child});
    EXPECT_EQ((std::vector<std::string>{"C"}), Names(twice.first));
    EXPECT_EQ(1, twice.second.Count());
}

TEST_F(CloneNodesTest, ClonesHangUnderTheirParentsCloneOrBesideTheirSource)
{
    Node* parent = NewTestNode("Parent");
    Node* child = NewTestNode("Kid", parent);

    auto both = Clone({parent, child});
    ASSERT_EQ(2, both.second.Count());
    EXPECT_EQ("root", ParentName(both.second[0]));
    EXPECT_EQ(both.second[0], both.second[1]->GetParentNode());

    auto alone = Clone({child});
    ASSERT_EQ(1, alone.second.Count());
    EXPECT_EQ("Parent", ParentName(alone.second[0]));
    // The source and its lone clone. The Kid cloned in the first call does not count here, as it
    // hangs under the clone of Parent.
    EXPECT_EQ(2, parent->NumberOfChildren());
}

TEST_F(CloneNodesTest, ACamerasTargetTravelsAndIsNamedAfterTheNewCamera)
{
    Node* target = nullptr;
    Node* camera = NewCamera("Camera01", &target);

    // Only the camera is given, and without the hierarchy, yet two nodes come back.
    auto made = Clone({camera});
    ASSERT_EQ(2, made.second.Count());
    EXPECT_EQ((std::vector<std::string>{"Camera01", "Camera01.Target"}), Names(made.first));
    INode* newCamera = made.second[0];
    INode* newTarget = made.second[1];
    EXPECT_EQ("Camera02", std::string(newCamera->GetNodeName()));
    // The new camera must look at the new target; sharing the old one would tie both cameras to a
    // single node.
    EXPECT_EQ(newTarget, newCamera->GetTarget());
    EXPECT_EQ("Camera02.Target", std::string(newTarget->GetNodeName()));
    // The sources are left as they were.
    EXPECT_EQ(static_cast<INode*>(target), camera->GetTarget());
    EXPECT_EQ("Camera01.Target", std::string(target->GetNodeName()));
}

TEST_F(CloneNodesTest, TheOffsetMovesEachCloneOnceAndTheRedrawFlagComesBack)
{
    Node* parent = NewTestNode("P");
    Node* child = NewTestNode("C", parent);
    PlaceAt(parent, Point3(1.0f, 0.0f, 0.0f));
    PlaceAt(child, Point3(1.0f, 5.0f, 0.0f));
    // Set to 1 so that a flag left at 0 by the clone pass shows up below.
    m_scene.sceneActive = 1;

    auto made = Clone({parent, child}, FALSE, Point3(10.0f, 0.0f, 0.0f));
    ASSERT_EQ(2, made.second.Count());
    EXPECT_EQ(Point3(11.0f, 0.0f, 0.0f), made.second[0]->GetNodeTM(0).GetTrans());
    // The child's clone hangs under the parent's clone and moves with it. An offset applied to
    // both would put it at x = 21 instead of 11.
    EXPECT_EQ(Point3(11.0f, 5.0f, 0.0f), made.second[1]->GetNodeTM(0).GetTrans());
    EXPECT_EQ(Point3(1.0f, 5.0f, 0.0f), child->GetNodeTM(0).GetTrans());
    EXPECT_EQ(1, m_scene.sceneActive);

    // The flag comes back when a pass is left by an exception too.
    try {
        // The guard needs a name: an unnamed temporary would end with this statement and restore
        // the flag before the next check.
        Cloning::SceneRedrawOff off;
        EXPECT_EQ(0, m_scene.sceneActive);
        throw std::runtime_error("a clone operation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(1, m_scene.sceneActive);
}

TEST_F(CloneNodesTest, OneUndoStepRemovesTheClonesAndRedoBringsThemBack)
{
    Node* first = NewTestNode("Box01");
    Node* middle = NewTestNode("Box02");
    Node* last = NewTestNode("Box03");
    // Drops whatever building the scene recorded, so that steps[0] is the clone's step.
    steps.clear();
    stepNames.clear();
    auto made = Clone({first, last});
    ASSERT_EQ(2, made.second.Count());
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10009", stepNames[0]);
    const auto children = [&] {
        std::vector<INode*> list;
        for (int i = 0; i < m_root->NumberOfChildren(); ++i)
            list.push_back(m_root->GetChildNode(i));
        return list;
    };
    const std::vector<INode*> originals{first, middle, last};
    const std::vector<INode*> all{first, middle, last, made.second[0], made.second[1]};
    EXPECT_EQ(all, children());

    // The originals keep their order; the clones come back where they were.
    steps[0]->Undo();
    EXPECT_EQ(originals, children());
    // The undone clones are only marked and taken out of the scene. The step keeps them alive, so
    // these pointers stay valid and redo brings back the same nodes, not new ones.
    EXPECT_TRUE(made.second[0]->TestAFlag(A_IS_DELETED));
    EXPECT_TRUE(made.second[1]->TestAFlag(A_IS_DELETED));
    steps[0]->Redo();
    EXPECT_EQ(all, children());
    EXPECT_FALSE(made.second[1]->TestAFlag(A_IS_DELETED));
    // A second round shows that redo leaves the records ready to be undone again.
    steps[0]->Undo();
    EXPECT_EQ(originals, children());
    steps[0]->Redo();
    EXPECT_EQ(all, children());

    // An empty table still makes its step, without records or harm.
    INodeTab none;
    EXPECT_TRUE(Cloning::DoCloneNodes(none, Point3(0.0f, 0.0f, 0.0f), FALSE, kCloneCopy, nullptr, nullptr));
    EXPECT_EQ(all, children());
}

TEST_F(CloneNodesTest, TheCreateRecordUndoesRedoesDescribesAndDeletesWhatItHolds)
{
    Node* parent = NewTestNode("Holder");
    Node* made = NewTestNode("Made01", parent);
    CloneNodeRestore record(made, parent);
    CStr text;
    record.Description(text);
    EXPECT_STREQ("CreateNodeRestore: Made01", text.data());

    // Restore takes the node out of the scene and makes the record its owner through m_held.
    record.Restore(1);
    EXPECT_EQ(0, parent->NumberOfChildren());
    EXPECT_EQ(static_cast<BaseNode*>(made), record.m_held);
    // Out of the scene the node is the record's: a panel that showed it and
    // lets go does not free it.
    const int alive = NodeLiveCount();
    {
        RecordingRefMaker panel(made);
    }
    // An ASSERT, because Redo would otherwise work on a freed node.
    ASSERT_EQ(alive, NodeLiveCount());
    record.Redo();
    EXPECT_EQ(1, parent->NumberOfChildren());
    // Back in the scene, the node is no longer the record's, so the record's end must not delete
    // it.
    EXPECT_EQ(nullptr, record.m_held);

    CloneNodeRestore empty(nullptr, nullptr);
    empty.Description(text);
    EXPECT_STREQ("CreateNodeRestore: NULL PTR", text.data());

    // Left holding its node, the record deletes it: a dependent hears so.
    Node* doomed = NewTestNode("Doomed", parent);
    // Declared outside the block below, so that it outlives the record and can hear of the
    // deletion.
    RecordingRefMaker watch(doomed);
    {
        CloneNodeRestore holding(doomed, parent);
        holding.Restore(1);
    }
    EXPECT_TRUE(watch.Got(REFMSG_TARGET_DELETED));
    EXPECT_EQ(nullptr, watch.GetReference(0));
}

} // namespace
