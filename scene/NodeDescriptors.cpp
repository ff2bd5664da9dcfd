/*
 * Gives the class directory its descriptors for ordinary and root nodes, and creates nodes for the
 * scene. Ordinary nodes are made by CreateNodeInstance, which AddObjectNodeToScene also uses
 * before it links, layers and announces the node. A root is never made here: its descriptor hands
 * out the current one, taken from a stack of pushed roots or else from the scene.
 */
#include <scene/Layers.h>
#include <scene/NodeDescriptors.h>

#include <scene/Node.h>
#include <scene/NodeRestores.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>

#include <baskel/Tab.h>

#include <new>

namespace {

constexpr DWORD kAllRollupPagesOpen = 0x7FFFFFFF;
constexpr ULONG kNodeClassA = 1;
constexpr ULONG kRootNodeClassA = 2;

// What both node descriptors answer alike: never listed for users, both of
// superclass 1 with an empty category.
class NodeDescBase : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    SClass_ID SuperClassID() override { return NODE_CLASS_ID; }
    const char* Category() override { return ""; }
    BOOL OkToCreate(Interface*) override { return TRUE; }
    DWORD InitialRollupPageState() override { return kAllRollupPagesOpen; }
};

class NodeDesc : public NodeDescBase {
  public:
    void* Create(BOOL loading) override { return CreateNodeInstance(loading); }
    const char* ClassName() override { return "Node"; }
    Class_ID ClassID() override { return Class_ID(kNodeClassA, 0); }
};

class RootNodeDesc : public NodeDescBase {
  public:
    // The caller receives an existing root, or null when there is no scene, and must not treat it
    // as a new object of its own.
    void* Create(BOOL) override { return GetCurrentRootNode(); }
    const char* ClassName() override { return "RootNode"; }
    Class_ID ClassID() override { return Class_ID(kRootNodeClassA, 0); }
};

NodeDesc s_nodeDesc;
RootNodeDesc s_rootNodeDesc;
// Used as a stack: the last entry is the current root.
Tab<RootNode*> s_currentRoots;

} // namespace

ClassDesc* GetNodeClassDesc()
{
    return &s_nodeDesc;
}

ClassDesc* GetRootNodeClassDesc()
{
    return &s_rootNodeDesc;
}

Node* CreateNodeInstance(BOOL loading)
{
    Node* node = new (std::nothrow) Node;
    if (!node)
        return nullptr;
    node->NodeInitTransform(loading);
    return node;
}

Node* AddObjectNodeToScene(Object* object)
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    // Checked before anything is created, so a failure here leaves nothing to undo.
    if (!root || !object)
        return nullptr;
    Node* node = CreateNodeInstance(FALSE);
    if (!node)
        return nullptr;
    // A node needs a transform controller before it joins the scene, so a default one fills the
    // gap if initialisation left none.
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, object);
    root->AddChild(node, -1);
    // A new node joins the current layer (no step of its own).
    if (LayerManagerInterface* layers = GetLayerManager())
        if (LayerInterface* current = layers->CurrentLayer())
            current->AttachNode(node);
    // Recorded after linking, because the restore needs the child's final index, which is the last
    // one under the root.
    if (theHold.Holding())
        theHold.Put(new NodeCreateRestore(node, root, root->NumChildren() - 1));
    BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, node);
    return node;
}

BaseNode* GetCurrentRootNode()
{
    int count = s_currentRoots.Count();
    // A null on top of the stack falls back to the scene's root, not to the entry below it.
    if (count > 0 && s_currentRoots[count - 1])
        return s_currentRoots[count - 1];
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

void PushCurrentRootNode(RootNode* root)
{
    // Each push needs a matching PopCurrentRootNode, or later root creations keep getting this
    // root.
    s_currentRoots.Append(1, &root);
}

void PopCurrentRootNode()
{
    int count = s_currentRoots.Count();
    // Popping an empty stack does nothing.
    if (count > 0)
        s_currentRoots.Delete(count - 1, 1);
}
