// The application interface over a scene of nodes: name makers over the
// nodes' names, a node bound to a target, named selection sets and the
// files the scene uses.
#include <scene/tests/SceneFixture.h>

#include <app/ApplicationInterface.h>

#include <select/NamedSelSets.h>

#include <baskel/Assert.h>
#include <orvane/INodeTab.h>
#include <orvane/ids.h>
#include <orvane/services/NameMaker.h>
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

} // namespace
} // namespace ainames
