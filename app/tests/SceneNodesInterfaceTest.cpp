// The application interface over a scene of nodes: name makers over the
// nodes' names, a node bound to a target, named selection sets and the
// files the scene uses, an exclusion list from node names.
#include <scene/tests/SceneFixture.h>

#include <app/ApplicationInterface.h>

#include <scene/NodeLiveCount.h>
#include <select/NamedSelSets.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>

#include <baskel/Assert.h>
#include <drawsy/UIColors.h>
#include <orvane/ExclList.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/INodeTab.h>
#include <orvane/ids.h>
#include <orvane/services/NameMaker.h>
#include <orvane/testing/RecordingRefMaker.h>
#include <pixmor/BitmapInfo.h>

#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace ainames {
namespace {

class SceneNodesTest : public scenetest::SceneFixture {
  protected:
    void TearDown() override
    {
        while (m_root->NumberOfChildren() > 0)
            static_cast<BaseNode*>(m_root->GetChildNode(0))->DeleteNodeTree(0, TRUE, FALSE);
        SceneFixture::TearDown();
    }

    std::string Unique(NameMaker& maker, const char* name)
    {
        CStr text(name);
        maker.MakeUniqueName(text);
        return text.data();
    }
};

// Filled from the scene, a maker counts on from each base's highest number
// and knows a base whatever number it is asked with; empty, it knows only
// the names it was given.
TEST_F(SceneNodesTest, AMakerCountsOnFromTheNamesItKnows)
{
    for (const char* name : {"Box01", "Box03", "Sphere02"})
        NewTestNode(name, nullptr, false);
    Interface& ip = GetApplicationInterface();
    std::unique_ptr<NameMaker> filled(ip.CreateNameMaker(TRUE));
    std::unique_ptr<NameMaker> empty(ip.CreateNameMaker(FALSE));

    EXPECT_EQ("Box04", Unique(*filled, "Box"));
    EXPECT_EQ("Box05", Unique(*filled, "Box01"));
    EXPECT_EQ("Sphere03", Unique(*filled, "Sphere"));
    EXPECT_TRUE(filled->NameExists("Box"));
    EXPECT_TRUE(filled->NameExists("Box17"));
    EXPECT_FALSE(filled->NameExists("Cone"));

    EXPECT_FALSE(empty->NameExists("Box"));
    empty->AddName("Cone07");
    EXPECT_TRUE(empty->NameExists("Cone"));
    EXPECT_EQ("Cone08", Unique(*empty, "Cone"));
    EXPECT_EQ("Box01", Unique(*empty, "Box"));
}

// Names match exactly, the first node of a name wins and names without a
// node are left out; the list takes the low sixteen bits of the table's
// flags and keeps its own above them.
TEST_F(SceneNodesTest, AnExclusionListIsFilledFromNodeNamesAndTheTablesFlags)
{
    Node* upper = NewTestNode("Lamp", nullptr, false);
    Node* lower = NewTestNode("lamp", nullptr, false);
    Node* first = NewTestNode("Box01", nullptr, false);
    NewTestNode("Box01", nullptr, false);
    ExclList list;
    list.AddNode(upper);
    list.SetFlags(0x30006);
    NameTab names;
    for (const char* name : {"lamp", "Ghost", "Box01"})
        names.AddName(name);
    names.SetFlags(0x40001);

    GetApplicationInterface().ConvertNameTabToExclList(names, list);

    ASSERT_EQ(2, list.Count());
    EXPECT_EQ(lower, list[0]);
    EXPECT_EQ(first, list[1]);
    EXPECT_EQ(0x30001u, list.Flags());
}

// The node's transform aims at the target, which is marked; without a
// node or a target nothing changes, after the assertion.
TEST_F(SceneNodesTest, BindingToATargetGivesTheNodeALookAtControllerAimedAtIt)
{
    Node* camera = NewTestNode("Camera01", nullptr, false);
    Node* target = NewTestNode("Camera01.Target", nullptr, false);
    Interface& ip = GetApplicationInterface();
    Control* before = camera->GetTMController();
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    const int reportsBefore = GetAssertCount();
    EXPECT_FALSE(ip.BindToTarget(camera, nullptr));
    EXPECT_FALSE(ip.BindToTarget(nullptr, target));
    SetAssertHook(previous);
    EXPECT_EQ(reportsBefore + 2, GetAssertCount());
    EXPECT_EQ(before, camera->GetTMController());
    EXPECT_FALSE(target->m_flags & NODE_LOOKAT_TARGET);

    EXPECT_TRUE(ip.BindToTarget(camera, target));
    Control* lookat = camera->GetTMController();
    ASSERT_NE(nullptr, lookat);
    EXPECT_EQ(Class_ID(LOOKAT_CONTROL_CLASS_A, 0), lookat->ClassID());
    EXPECT_EQ(target, lookat->GetTarget());
    EXPECT_TRUE(target->m_flags & NODE_LOOKAT_TARGET);
}

// A plug-in's stand-in for a node: it answers the node it stands for.
class StandInNode : public INode {
  public:
    explicit StandInNode(INode* real) : m_real(real) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    INode* AnswerSelf() override { return m_real; }

  private:
    INode* m_real;
};

INodeTab TableOf(std::initializer_list<INode*> nodes)
{
    INodeTab table;
    for (INode* node : nodes)
        table.Append(1, &node);
    return table;
}

std::vector<INode*> Nodes(INodeTab& table)
{
    std::vector<INode*> nodes;
    for (int i = 0; i < table.Count(); ++i)
        nodes.push_back(table[i]);
    return nodes;
}

// Sets are reached by index; the name comes back in one shared text; a
// replaced set moves to the end; an index that names no set answers
// nothing and changes nothing; stand-ins are kept as the nodes they stand
// for.
TEST_F(SceneNodesTest, NamedSelectionSetsAreReachedByIndexAndAReplacedSetMovesToTheEnd)
{
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(0, ip.GetNumNamedSelSets()) << "no list";
    m_scene.MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, new NamedSelSetList);
    Node* a = NewTestNode("A", nullptr, false);
    Node* b = NewTestNode("B", nullptr, false);
    Node* c = NewTestNode("C", nullptr, false);
    StandInNode standIn(b);
    INodeTab front = TableOf({a, &standIn});
    INodeTab back = TableOf({c});
    ip.AddNewNamedSelSet(front, "Front");
    ip.AddNewNamedSelSet(back, "Back");

    ASSERT_EQ(2, ip.GetNumNamedSelSets());
    const char* first = ip.GetNamedSelSetName(0);
    EXPECT_STREQ("Front", first);
    EXPECT_EQ(first, ip.GetNamedSelSetName(1));
    EXPECT_STREQ("Back", first) << "the second call overwrites the first text";
    EXPECT_EQ(2, ip.GetNamedSelSetItemCount(0));
    EXPECT_EQ(b, ip.GetNamedSelSetItem(0, 1));

    INodeTab out = TableOf({c, c, c});
    ip.GetNamedSelSetNodes(out, 0);
    EXPECT_EQ((std::vector<INode*>{a, b}), Nodes(out));

    INodeTab onlyC = TableOf({c});
    ip.ReplaceNamedSelSet(onlyC, 0);
    ip.ReplaceNamedSelSet(onlyC, 7);
    ASSERT_EQ(2, ip.GetNumNamedSelSets());
    EXPECT_STREQ("Back", ip.GetNamedSelSetName(0));
    EXPECT_STREQ("Front", ip.GetNamedSelSetName(1));
    ip.GetNamedSelSetNodes(out, 1);
    EXPECT_EQ((std::vector<INode*>{c}), Nodes(out));

    EXPECT_STREQ("", ip.GetNamedSelSetName(7));
    EXPECT_EQ(0, ip.GetNamedSelSetItemCount(-1));
    EXPECT_EQ(nullptr, ip.GetNamedSelSetItem(7, 0));
    ip.GetNamedSelSetNodes(out, 7);
    EXPECT_EQ(0, out.Count());

    EXPECT_EQ(1, ip.RemoveNamedSelSet("Back"));
    EXPECT_EQ(0, ip.RemoveNamedSelSet("Back"));
    EXPECT_EQ(1, ip.GetNumNamedSelSets());
    m_scene.DeleteReference(SCENE_REF_NAMED_SEL_SETS);
}

// An object of the scene that uses a file.
class FileUser : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return 0x100; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD) override { callback.RecordName("maps\\brick.png"); }
};

class NameList : public NameEnumCallback {
  public:
    void RecordName(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};

// The scene's files reach the plug-in's callback only when it asks for
// them; without an active viewport there is no background to report.
TEST_F(SceneNodesTest, TheScenesFilesReachThePluginsCallbackWhenAskedFor)
{
    m_scene.MakeRefByID(FOREVER, SCENE_REF_RENDER_EFFECTS, new FileUser);
    Interface& ip = GetApplicationInterface();
    NameList background, scene;
    ip.EnumSceneAuxFiles(background, 0x1);
    ip.EnumSceneAuxFiles(scene, 0x4);
    EXPECT_TRUE(background.names.empty());
    EXPECT_EQ(std::vector<std::string>{"maps\\brick.png"}, scene.names);
    m_scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
}

// ---- a new node for a plug-in's object ----

class NewNodeOwners : public NeutralFileServices, public NeutralCmdPanelServices {
  public:
    NewNodeOwners()
    {
        InstallFileServices(this);
        InstallCmdPanelServices(this);
        RegisterNotification(Hear, this, NOTIFY_SCENE_ADDED_NODE);
        RegisterNotification(Hear, this, NOTIFY_NODE_CREATED);
        theHold.SetStepSink(KeepStep, this);
    }
    ~NewNodeOwners() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        UnRegisterNotification(Hear, this);
        InstallFileServices(nullptr);
        InstallCmdPanelServices(nullptr);
        delete step;
    }
    void GetActiveConstructionTM(Matrix3& out) override
    {
        out = Matrix3(1);
        out.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    }
    void SetHideByCategory(int bits, int redraw, int undo, int deselect) override
    {
        hides.push_back({bits, redraw, undo, deselect});
    }
    static void Hear(void* owners, NotifyInfo* info)
    {
        static_cast<NewNodeOwners*>(owners)->heard.push_back(info->intcode);
    }
    static void KeepStep(HoldStep* made, const char*, void* owners)
    {
        static_cast<NewNodeOwners*>(owners)->step = made;
    }

    std::vector<int> heard;
    std::vector<std::vector<int>> hides;
    HoldStep* step = nullptr;
};

class GridHelperObject : public HelperObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x8A63C0, 0); }
};

// One step: undo takes the node out and keeps it, redo puts it back last;
// the node stands on the construction plane, told as added then created.
TEST_F(SceneNodesTest, ANewNodeIsOneUndoStepOnTheConstructionPlane)
{
    NewNodeOwners owners;
    Interface& ip = GetApplicationInterface();
    theHold.Begin();
    INode* node = ip.CreateObjectNode(new scenetest::TestObject);
    theHold.Accept("Create");
    ASSERT_NE(nullptr, node);
    EXPECT_EQ((std::vector<int>{NOTIFY_SCENE_ADDED_NODE, NOTIFY_NODE_CREATED}), owners.heard);
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), node->GetNodeTM(0).GetTrans());
    ASSERT_NE(nullptr, owners.step);

    owners.step->Undo();
    EXPECT_EQ(0, m_root->NumberOfChildren());
    // Out of the scene the node is the step's: a panel that showed it and
    // lets go does not free it.
    const int alive = NodeLiveCount();
    {
        RecordingRefMaker panel(node);
    }
    ASSERT_EQ(alive, NodeLiveCount());
    Node* other = NewTestNode("Other", nullptr, false);
    owners.step->Redo();
    ASSERT_EQ(2, m_root->NumberOfChildren());
    EXPECT_EQ(other, m_root->GetChildNode(0));
    EXPECT_EQ(node, m_root->GetChildNode(1));
}

// Cancelling the hold loses the node; a null object makes none.
TEST_F(SceneNodesTest, ACancelledNewNodeIsGoneAndANullObjectMakesNone)
{
    NewNodeOwners owners;
    Interface& ip = GetApplicationInterface();
    theHold.Begin();
    ip.CreateObjectNode(new scenetest::TestObject);
    theHold.Cancel();
    EXPECT_EQ(0, m_root->NumberOfChildren());
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    const int reportsBefore = GetAssertCount();
    EXPECT_EQ(nullptr, ip.CreateObjectNode(nullptr));
    SetAssertHook(previous);
    EXPECT_EQ(reportsBefore + 1, GetAssertCount());
    EXPECT_EQ(0, m_root->NumberOfChildren());
}

// The grid helper takes the grid colour; a node of a hidden category shows
// its category again, undoably, the other hidden categories staying so.
TEST_F(SceneNodesTest, AGridTakesTheGridColourAndAHiddenCategoryIsShown)
{
    NewNodeOwners owners;
    Interface& ip = GetApplicationInterface();
    const Point3 grid = GetUIColor(23);
    const auto byte = [](float v) { return static_cast<DWORD>(static_cast<BYTE>(v * 255.0f + 0.5f)); };
    INode* gridNode = ip.CreateObjectNode(new GridHelperObject);
    ASSERT_NE(nullptr, gridNode);
    EXPECT_EQ(byte(grid.x) | byte(grid.y) << 8 | byte(grid.z) << 16, gridNode->GetWireColour());
    EXPECT_TRUE(owners.hides.empty());

    m_scene.SetHideByCategoryFlags(0x1 | 0x4);
    ASSERT_NE(nullptr, ip.CreateObjectNode(new scenetest::TestObject));
    EXPECT_EQ((std::vector<std::vector<int>>{{0x4, 1, 1, 1}}), owners.hides);
}

// A transform controller that keeps its node from being reset.
class KeepingControl : public scenetest::LookatControl {
  public:
    KeepingControl() : LookatControl(nullptr) {}
    BOOL PreventNodeReset() override { return TRUE; }
};

// A node is evaluated again unless its controller keeps it, which only
// forcing overrides.
TEST_F(SceneNodesTest, ARecomputedNodeIsEvaluatedUnlessItsControllerKeepsIt)
{
    Interface& ip = GetApplicationInterface();
    Node* free = NewTestNode("Free");
    Node* kept = NewTestNode("Kept");
    kept->ReplaceReference(NODE_REF_TM, new KeepingControl);
    const int freeBefore = TestObjectOf(free)->evalCount;
    const int keptBefore = TestObjectOf(kept)->evalCount;
    ip.RecomputeNode(free, 0, FALSE);
    ip.RecomputeNode(kept, 0, FALSE);
    EXPECT_GT(TestObjectOf(free)->evalCount, freeBefore);
    EXPECT_EQ(keptBefore, TestObjectOf(kept)->evalCount);
    ip.RecomputeNode(kept, 0, TRUE);
    EXPECT_GT(TestObjectOf(kept)->evalCount, keptBefore);
    ip.RecomputeNode(nullptr, 0, TRUE);
}

} // namespace
} // namespace ainames
