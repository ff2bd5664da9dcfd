// The application interface's new node for a plug-in's object: named after
// its class and made unique, on the active construction plane, in the
// current layer under the root, undoable as one record, and shown even
// when its category was hidden.
#include <app/ApplicationInterface.h>

#include <app/InterfaceBoundary.h>
#include <scene/BaseNode.h>
#include <scene/Layers.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/Scene.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/ids.h>

#include <baskel/Assert.h>
#include <baskel/CStr.h>
#include <drawsy/UIColors.h>

#include <string>

namespace {

// The grid helper takes the grid colour instead of the new-object colour.
const Class_ID kGridHelperClassId(0x8A63C0, 0);
constexpr int kGridUIColor = 23;

// The hide-by-category bit of each object category.
struct CategoryBit {
    SClass_ID superClass;
    int bit;
};
constexpr CategoryBit kCategoryBits[] = {
    {GEOMOBJECT_CLASS_ID, 0x1}, {SHAPE_CLASS_ID, 0x2},       {LIGHT_CLASS_ID, 0x4},   {CAMERA_CLASS_ID, 0x8},
    {HELPER_CLASS_ID, 0x10},    {WSM_OBJECT_CLASS_ID, 0x20}, {SYSTEM_CLASS_ID, 0x40},
};

int CategoryBitOf(SClass_ID superClass)
{
    for (const CategoryBit& category : kCategoryBits) {
        if (category.superClass == superClass)
            return category.bit;
    }
    return 0;
}

BYTE ChannelByte(float value)
{
    return static_cast<BYTE>(value * 255.0f + 0.5f);
}

DWORD PackedUIColor(int id)
{
    const Point3 colour = GetUIColor(id);
    return ChannelByte(colour.x) | (ChannelByte(colour.y) << 8) | (ChannelByte(colour.z) << 16);
}

// The object's own class name, else its class's in the class directory.
std::string NewNodeBaseName(Object* object, Interface* ip)
{
    CStr className;
    object->GetClassName(className);
    if (className.Length())
        return className.data();
    ClassDesc* desc =
        ip->GetDllDir() ? ip->GetDllDir()->ClassDir().FindClass(object->SuperClassID(), object->ClassID()) : nullptr;
    return desc && desc->ClassName() && *desc->ClassName() ? desc->ClassName() : "Object";
}

// Undo takes the made node out of the scene and keeps it; redo puts it
// back as the last child of its parent.  The record owns the node while
// it is out, and keeps it alive (a hold lock) whoever lets go of it.
class CreateNodeRestore final : public RestoreObj {
  public:
    explicit CreateNodeRestore(BaseNode* node) : m_node(node) {}
    ~CreateNodeRestore() override
    {
        if (!m_removedNode)
            return;
        m_removedNode->DeleteMe();
        m_removedNode->ReleaseHoldLock();
    }
    CreateNodeRestore(const CreateNodeRestore&) = delete;
    CreateNodeRestore& operator=(const CreateNodeRestore&) = delete;

    void Restore(int isUndo) override
    {
        if (!isUndo || !m_node || m_removedNode)
            return;
        m_removedNode = m_node;
        m_removedNode->AddHoldLock();
        m_parent = m_node->m_parent;
        BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, m_node);
        if (m_parent)
            m_parent->DetachChild(m_node);
        m_node->SetAFlag(A_IS_DELETED);
        BroadcastNotification(NOTIFY_SCENE_POST_DELETED_NODE, nullptr);
        m_node->NotifyNodeDeleted();
    }
    void Redo() override
    {
        if (!m_removedNode || !m_parent)
            return;
        m_removedNode->ClearAFlag(A_IS_DELETED);
        m_parent->AddChild(m_removedNode, -1);
        BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, m_removedNode);
        m_removedNode->ReleaseHoldLock();
        m_removedNode = nullptr;
    }
    int Size() override { return 1; }
    void Description(CStr& text) override
    {
        if (!m_removedNode && !m_node) {
            text = "CreateNodeRestore: NULL PTR";
            return;
        }
        text.printf("CreateNodeRestore: %s (%p)", m_node->GetNodeName(), static_cast<void*>(m_node));
    }

  private:
    BaseNode* m_node;
    BaseNode* m_removedNode = nullptr;
    BaseNode* m_parent = nullptr;
};

// Shows the node's category again when the scene hides it, undoably.
void UnhideNewNodeCategory(BaseNode* node, Object* object)
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    const int bits = scene->GetHideByCategoryFlags();
    if (!node->IsNodeHidden(static_cast<DWORD>(bits), FALSE))
        return;
    SetHideByCategory(bits & ~CategoryBitOf(object->SuperClassID()), 1, 1, 1);
}

} // namespace

// The hold records only the finished node, as one step.
INode* ApplicationInterface::CreateObjectNode(Object* object)
{
    if (!object) {
        DbgAssert(!"a new node needs an object");
        return nullptr;
    }
    Scene* scene = ::GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!root)
        return nullptr;
    return InterfaceBoundary<INode*>("CreateObjectNode", nullptr, [&]() -> INode* {
        theHold.Suspend();
        CStr name(NewNodeBaseName(object, this).c_str());
        MakeNameUnique(name);
        Node* node = CreateNodeInstance(FALSE);
        if (!node) {
            theHold.Resume();
            return nullptr;
        }
        node->SetNodeNameRaw(name.data());
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetWireColour(GetNewObjectColor());
        node->SetNodeObjectRef(object);
        if (LayerManagerInterface* layers = GetLayerManager())
            if (LayerInterface* current = layers->CurrentLayer())
                current->AttachNode(node);
        BaseNode::AttachChildNode(root, node, TRUE);
        BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, node);
        Matrix3 construction(1);
        GetActiveConstructionTM(construction);
        node->SetWorldTransform(0, construction);
        node->EvalWorldStateAt(GetTime());
        if (object->SuperClassID() == HELPER_CLASS_ID && object->ClassID() == kGridHelperClassId)
            node->SetWireColour(PackedUIColor(kGridUIColor));
        theHold.Resume();
        if (theHold.Holding())
            theHold.Put(new CreateNodeRestore(node));
        UnhideNewNodeCategory(node, object);
        UpdateObjectCount();
        node->SetNodeForegroundAt(GetTime(), TRUE);
        BroadcastNotification(NOTIFY_NODE_CREATED, node);
        return node;
    });
}
