// Nodes written by the stream writers and read back by the readers: the
// hierarchy, names and transforms come back in a fresh scene.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "ChunkTestSupport.h"

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/DllDir.h>
#include <orvane/Log.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/testing/RecordingLog.h>

#include <memory>
#include <string>

namespace {

constexpr SClass_ID kHolderSuperClass = 0x10;
const Class_ID kHolderClass(0x7E570201, 0x1);
constexpr int kHolderSlots = 4;

// The test's root object refers to nodes, as the scene refers to its root
// node (which a file never holds).
class Holder : public ReferenceTarget {
  public:
    // Nodes are not taken apart at the end: each test runs in a process of
    // its own, and deleting a node wants the whole scene around it.
    SClass_ID SuperClassID() override { return kHolderSuperClass; }
    Class_ID ClassID() override { return kHolderClass; }
    int NumRefs() override { return kHolderSlots; }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle t) override { m_refs[i] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

  private:
    RefTargetHandle m_refs[kHolderSlots] = {};
};

Holder g_readHolder;

// A modifier that changes nothing: what a stack keeps of it is its place
// and its context.
const Class_ID kKeptModifierClass(0x7E570201, 0x2);

class KeptModifier : public Modifier {
  public:
    Class_ID ClassID() override { return kKeptModifierClass; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

class KeptModifierDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new KeptModifier); }
    const char* ClassName() override { return "Kept Modifier"; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    Class_ID ClassID() override { return kKeptModifierClass; }
    const char* Category() override { return ""; }
};

class HolderDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(&g_readHolder); }
    const char* ClassName() override { return "Holder"; }
    SClass_ID SuperClassID() override { return kHolderSuperClass; }
    Class_ID ClassID() override { return kHolderClass; }
    const char* Category() override { return ""; }
};

Node* NewNode(const char* name, BaseNode* parent)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->SetNodeNameRaw(name);
    parent->AddChild(node, -1);
    return node;
}

// The class directory, log and scenes a round trip needs; nodes are written
// from a scene whose root node is not in the file and read under the root
// node of a fresh scene.
class NodeRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_dir.AddBuiltinClasses();
        m_dir.ClassDir().AddClass(GetNodeClassDesc(), BUILTIN_DLL_INDEX, 0);
        m_dir.ClassDir().AddClass(&m_holderDesc, BUILTIN_DLL_INDEX, 1);
        m_dir.ClassDir().AddClass(&m_modifierDesc, BUILTIN_DLL_INDEX, 2);
        RegisterDllDirWithCore(&m_dir);
        SetCoreLog(&m_log);
        m_writtenRoot = new RootNode;
        m_written.rootNode = m_writtenRoot;
        SetCurrentScene(&m_written);
    }
    void TearDown() override
    {
        SetCurrentScene(nullptr);
        SetCoreLog(nullptr);
        RegisterDllDirWithCore(nullptr);
    }

    // Writes the scene stream from `top` and reads it back; each of the
    // `nodes` read without an object asks once about the box it gets
    // instead.
    void RoundTrip(ReferenceTarget* top, int nodes)
    {
        {
            ProfileScope plain(true);
            SceneSaver saver(m_storage.Get(), kSceneFileKind, false);
            ASSERT_EQ(IO_OK, saver.WriteSceneStream(top, L"Scene", 0x2000, 0));
            ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
            ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
        }
        m_readRoot = new RootNode;
        m_read.rootNode = m_readRoot;
        SetCurrentScene(&m_read);
        {
            ProfileScope plain(true, false);
            for (int i = 0; i < nodes; ++i)
                Modal::QueueAnswer(IDOK);
            SceneLoader loader(m_storage.Get(), kSceneFileKind, m_readRoot);
            ASSERT_EQ(0, loader.ReadDirectories());
            ASSERT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
            loader.RunPostLoadCallbacks();
        }
        EXPECT_EQ(static_cast<size_t>(nodes), Modal::TakeTranscript().size());
    }

    DllDir m_dir;
    HolderDesc m_holderDesc;
    KeptModifierDesc m_modifierDesc;
    RecordingLog m_log;
    MemoryStorage m_storage;
    Scene m_written;
    RootNode* m_writtenRoot = nullptr;
    Scene m_read;
    RootNode* m_readRoot = nullptr;
};

// "name<parent" for every node below `node`, depth first.
std::string Tree(INode* node)
{
    std::string lines;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        lines += std::string(child->GetNodeName()) + "<" + node->GetNodeName() + " " + Tree(child);
    }
    return lines;
}

} // namespace

TEST_F(NodeRoundTrip, HierarchyNamesAndTransformsComeBack)
{
    Node* box = NewNode("Box", m_writtenRoot);
    Node* lid = NewNode("Lid", box);
    Node* floor = NewNode("Floor", m_writtenRoot);
    Holder holder;
    holder.ReplaceReference(0, box);
    holder.ReplaceReference(1, floor);
    holder.ReplaceReference(2, lid);
    Matrix3 moved(1);
    moved.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    box->SetNodeTM(0, moved);
    Matrix3 lifted(1);
    lifted.SetTrans(Point3(1.0f, 2.0f, 5.0f));
    lid->SetNodeTM(0, lifted);

    RoundTrip(&holder, 3);

    RootNode* root = m_readRoot;
    ASSERT_EQ(2, root->NumChildren());
    BaseNode* readBox = dynamic_cast<BaseNode*>(root->ChildAt(0));
    BaseNode* readFloor = dynamic_cast<BaseNode*>(root->ChildAt(1));
    ASSERT_NE(nullptr, readBox);
    ASSERT_NE(nullptr, readFloor);
    EXPECT_EQ(std::string("Box"), readBox->GetNodeName());
    EXPECT_EQ(std::string("Floor"), readFloor->GetNodeName());
    ASSERT_EQ(1, readBox->NumChildren());
    BaseNode* readLid = dynamic_cast<BaseNode*>(readBox->ChildAt(0));
    ASSERT_NE(nullptr, readLid);
    EXPECT_EQ(std::string("Lid"), readLid->GetNodeName());
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), readBox->GetNodeTM(0).GetTrans());
    EXPECT_EQ(Point3(1.0f, 2.0f, 5.0f), readLid->GetNodeTM(0).GetTrans());
    EXPECT_EQ(readBox, g_readHolder.GetReference(0));
    EXPECT_EQ(readLid, g_readHolder.GetReference(2));
    // The root node is not in the file: the top nodes say so as they attach
    // to the load root.
    for (const RecordedEntry& entry : m_log.entries)
        EXPECT_NE(std::string::npos, entry.text.find("load root")) << entry.text;
}

// Nothing refers to the nodes below the top one: the save reaches them
// through the hierarchy alone.
TEST_F(NodeRoundTrip, NodesReachedOnlyThroughTheHierarchyComeBack)
{
    Node* top = NewNode("Top", m_writtenRoot);
    Node* middle = NewNode("Middle", top);
    NewNode("Leaf", middle);
    NewNode("Side", top);
    Holder holder;
    holder.ReplaceReference(0, top);

    RoundTrip(&holder, 4);

    m_readRoot->SetNodeNameRaw("root");
    EXPECT_EQ("Top<root Middle<Top Leaf<Middle Side<Top ", Tree(m_readRoot));
}

// The save's walk writes a derived object before the object and modifiers
// it refers to: its stack is whole once the stream has been read, each
// modifier in its place with its context.
TEST_F(NodeRoundTrip, AModifierStackComesBackWithItsContexts)
{
    Node* node = NewNode("Bent", m_writtenRoot);
    DerivedObject* derived = CreateDerivedObject(CreateNewTriObject());
    derived->AddModifier(new KeptModifier);
    Matrix3 gizmo(1);
    gizmo.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    derived->AddModifier(new KeptModifier, new ModContext(new Matrix3(gizmo), nullptr));
    node->ReplaceReference(NODE_REF_OBJECT, derived);
    Holder holder;
    holder.ReplaceReference(0, node);

    RoundTrip(&holder, 0);

    Node* read = dynamic_cast<Node*>(g_readHolder.GetReference(0));
    ASSERT_NE(nullptr, read);
    DerivedObject* stack = dynamic_cast<DerivedObject*>(read->GetObjectRef());
    ASSERT_NE(nullptr, stack);
    ASSERT_NE(derived, stack);
    ASSERT_NE(nullptr, stack->GetObjRef());
    EXPECT_EQ(triObjectClassID, stack->GetObjRef()->ClassID());
    ASSERT_EQ(2, stack->NumModifiers());
    EXPECT_NE(stack->GetModifier(0), stack->GetModifier(1));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(kKeptModifierClass, stack->GetModifier(i)->ClassID());
    ASSERT_NE(nullptr, stack->GetModContext(0)->tm);
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), stack->GetModContext(0)->tm->GetTrans());
    EXPECT_EQ(nullptr, stack->GetModContext(1)->tm);
}

// A look-at controller's roll comes back with it; a file whose look-at has
// no roll track (an older one) reads with a roll of 0 that can be set.
TEST_F(NodeRoundTrip, ALookAtKeepsItsRollAndOneWithoutARollTrackReadsRollZero)
{
    Node* target = NewNode("Target", m_writtenRoot);
    Node* rolled = NewNode("Rolled", m_writtenRoot);
    Node* older = NewNode("Older", m_writtenRoot);
    Matrix3 ahead(1);
    ahead.SetTrans(Point3(0.0f, 50.0f, 0.0f));
    target->SetNodeTM(0, ahead);
    Holder holder;
    int slot = 0;
    for (Node* node : {target, rolled, older})
        holder.ReplaceReference(slot++, node);
    for (Node* node : {rolled, older}) {
        Control* lookAt = CreateLookatControl();
        node->ReplaceReference(NODE_REF_TM, lookAt);
        ASSERT_TRUE(lookAt->SetTarget(target));
    }
    float angle = 0.5f;
    GetRollController(rolled->GetTMController())->SetValue(0, &angle);
    older->GetTMController()->DeleteReference(1);
    ASSERT_EQ(nullptr, GetRollController(older->GetTMController()));
    const Matrix3 written = rolled->GetNodeTM(0);

    RoundTrip(&holder, 3);

    const struct {
        int slot;
        float roll;
    } cases[] = {{1, 0.5f}, {2, 0.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.slot);
        auto* read = dynamic_cast<Node*>(g_readHolder.GetReference(k.slot));
        ASSERT_NE(nullptr, read);
        Control* roll = GetRollController(read->GetTMController());
        ASSERT_NE(nullptr, roll);
        float back = -1.0f;
        Interval valid = FOREVER;
        roll->GetValue(0, &back, valid, CTRL_ABSOLUTE);
        EXPECT_FLOAT_EQ(k.roll, back);
    }
    const Matrix3 readTM = dynamic_cast<Node*>(g_readHolder.GetReference(1))->GetNodeTM(0);
    for (int row = 0; row < 4; ++row) {
        const Point3 d = readTM.GetRow(row) - written.GetRow(row);
        EXPECT_LT(d.Length(), 1e-4f) << row;
    }
}
