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
#include <orvane/testing/RecordingLog.h>

#include <memory>
#include <string>

namespace {

constexpr SClass_ID kHolderSuperClass = 0x10;
const Class_ID kHolderClass(0x7E570201, 0x1);
constexpr int kHolderSlots = 4;

// The walk from a root node does not reach its children, so the test's
// root is an object that refers to the nodes.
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

} // namespace

TEST(NodeRoundTrip, HierarchyNamesAndTransformsComeBack)
{
    DllDir dir;
    dir.AddBuiltinClasses();
    dir.ClassDir().AddClass(GetNodeClassDesc(), BUILTIN_DLL_INDEX, 0);
    HolderDesc holderDesc;
    dir.ClassDir().AddClass(&holderDesc, BUILTIN_DLL_INDEX, 1);
    RegisterDllDirWithCore(&dir);
    RecordingLog log;
    SetCoreLog(&log);

    Scene written;
    RootNode* writtenRoot = new RootNode;
    written.rootNode = writtenRoot;
    SetCurrentScene(&written);
    Node* box = NewNode("Box", writtenRoot);
    Node* lid = NewNode("Lid", box);
    Node* floor = NewNode("Floor", writtenRoot);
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

    MemoryStorage storage;
    {
        ProfileScope plain(true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(&holder, L"Scene", 0x2000, 0));
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    }

    Scene read;
    RootNode* root = new RootNode;
    read.rootNode = root;
    SetCurrentScene(&read);
    {
        ProfileScope plain(true, false);
        // The nodes have no object: each gets a stand-in object and a box.
        for (int i = 0; i < 3; ++i)
            Modal::QueueAnswer(IDOK);
        SceneLoader loader(storage.Get(), kSceneFileKind, root);
        ASSERT_EQ(0, loader.ReadDirectories());
        ASSERT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
        loader.RunPostLoadCallbacks();
    }
    EXPECT_EQ(3u, Modal::TakeTranscript().size());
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
    for (const RecordedEntry& entry : log.entries)
        EXPECT_NE(std::string::npos, entry.text.find("load root")) << entry.text;

    SetCurrentScene(nullptr);
    SetCoreLog(nullptr);
    RegisterDllDirWithCore(nullptr);
}
