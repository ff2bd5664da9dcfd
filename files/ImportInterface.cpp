/*
 * Answers an importer plug-in's requests while it builds a scene. Cameras, lights and other
 * objects come from the class directory, and environment and animation settings go straight
 * through to the program. Nodes handed to AddNodeToScene and names given through SetName are
 * gathered in two lists, which the import command reads later; on a cancel, DiscardCreatedNodes
 * empties the node list and deletes what it held. NewScene clears the current scene under the
 * loading flag and notes that it did so.
 */
#include <files/ImportInterface.h>

#include <files/FileOptions.h>
#include <files/LoadingState.h>
#include <files/SaveCommands.h>

#include <scene/Layers.h>
#include <services/AppShellServices.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/ids.h>
#include <orvane/services/Layer.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

#include <set>

namespace SceneFiles {
namespace {

constexpr ULONG kFreeCameraClass = 0x1001;
constexpr ULONG kTargetCameraClass = 0x1002;
constexpr int kTargetCameraType = 1;
constexpr ULONG kImportObjectClass = 0x1020;
constexpr ULONG kFirstLightClass = 0x1011;
constexpr int kImportRedrawMode = 2;
constexpr int kImportLayoutViewports = 4;

// Gives null when there is no class directory or it has no such class. The result is untyped and
// NewCamera, NewObject and NewLight cast it straight to Object*, so they must pass a superclass
// whose classes create objects.
void* CreateImportClass(SClass_ID superClass, Class_ID classId)
{
    DllDir* dir = GetCoreDllDir();
    ClassDesc* cd = dir ? dir->ClassDir().FindClass(superClass, classId) : nullptr;
    return cd ? cd->Create(FALSE) : nullptr;
}

// ImportNode and Node are separate bases of ProgramImportNode, so the cast goes down to the whole
// handle and up again, which adjusts the address; a direct reinterpretation would point at the
// wrong part. It holds only for handles made by NewNode.
Node* ImportedNodeOf(ImportNode* node)
{
    return node ? static_cast<Node*>(static_cast<ProgramImportNode*>(node)) : nullptr;
}

// The two flags File New sets on the layout's viewports.
void MarkViewportsNew()
{
    for (int i = 0; i < kImportLayoutViewports; ++i) {
        if (Viewport* vp = GetLayoutViewport(i)) {
            vp->enabled = 1;
            vp->configApplied = 1;
        }
    }
}

} // namespace

// ---- the node handle ----

void ProgramImportNode::SetObject(Object* object)
{
    SetNodeObjectRef(object);
}

void ProgramImportNode::SetTransform(TimeValue t, const Matrix3& tm)
{
    SetNodeTransform(t, tm);
}

void ProgramImportNode::SetName(const char* name)
{
    // A null name counts as an empty one, both in the record and on the node.
    m_owner.RecordName(this, name ? name : "");
    SetNodeName(name ? name : "");
}

void ProgramImportNode::SetObjectOffsetPosition(const Point3& position)
{
    SetObjOffsetPos(position);
}

// ---- the interface ----

ImportNode* ProgramImportInterface::NewNode()
{
    auto* node = new ProgramImportNode(*this);
    node->NodeInitTransform(FALSE);
    node->SetWireColour(GetNewObjectColor());
    LayerManagerInterface* layers = GetLayerManager();
    // With no layer manager or no current layer, the node is still returned, attached to no layer.
    if (LayerInterface* layer = layers ? layers->CurrentLayer() : nullptr)
        layer->AttachNode(node);
    return node;
}

void ProgramImportInterface::RedrawViews()
{
    ::RedrawViews(CmdGetTime(), kImportRedrawMode);
}

Object* ProgramImportInterface::NewCamera(int type)
{
    // Type 1 gives the target camera; every other value gives the free one.
    const ULONG id = type == kTargetCameraType ? kTargetCameraClass : kFreeCameraClass;
    return static_cast<Object*>(CreateImportClass(CAMERA_CLASS_ID, Class_ID(id, 0)));
}

Object* ProgramImportInterface::NewObject()
{
    return static_cast<Object*>(CreateImportClass(GEOMOBJECT_CLASS_ID, Class_ID(kImportObjectClass, 0)));
}

Object* ProgramImportInterface::NewLight(int type)
{
    // The type is an offset from the first light's id: 0 asks for 0x1011, 2 for 0x1013. A sum with
    // no class behind it gives null.
    return static_cast<Object*>(CreateImportClass(LIGHT_CLASS_ID, Class_ID(kFirstLightClass + type, 0)));
}

void* ProgramImportInterface::Create(SClass_ID superClass, Class_ID classId)
{
    return CreateImportClass(superClass, classId);
}

// Gives the look-at node a look-at controller as its transform controller and points that at the
// target. The result is 1 on every path, so it doesn't tell whether a binding was made.
int ProgramImportInterface::BindToTarget(ImportNode* lookAtNode, ImportNode* targetNode)
{
    Node* lookAt = ImportedNodeOf(lookAtNode);
    Node* target = ImportedNodeOf(targetNode);
    Control* control = CreateLookatControl();
    DbgAssert(control != nullptr);
    if (!control || !lookAt || !target)
        return 1;
    lookAt->SetNodeTMController(control);
    control->SetTarget(target);
    // Or'ed in, so the target's other flags stay as they were.
    target->m_flags |= NODE_LOOKAT_TARGET;
    return 1;
}

// A node added twice is listed twice; DiscardCreatedNodes allows for that.
int ProgramImportInterface::AddNodeToScene(ImportNode* node)
{
    if (!node)
        return 0;
    m_created.push_back(ImportedNodeOf(node));
    return 1;
}

void ProgramImportInterface::SetAnimRange(Interval& range)
{
    CmdSetAnimRange(range);
}

Interval ProgramImportInterface::GetAnimRange()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetAnimRange() : NEVER;
}

void ProgramImportInterface::SetEnvironmentMap(Texmap* map)
{
    ::SetEnvironmentMap(map);
}

void ProgramImportInterface::SetAmbientColor(TimeValue t, const Point3& colour)
{
    SetEnvironmentAmbient(t, colour);
}

void ProgramImportInterface::SetBackgroundColor(TimeValue t, const Point3& colour)
{
    SetEnvironmentBackground(t, colour);
}

void ProgramImportInterface::UseEnvironmentMap(BOOL on)
{
    SetUseEnvironmentMap(on);
}

void ProgramImportInterface::AddAtmospheric(Atmospheric* atmospheric)
{
    AddEnvironmentAtmospheric(atmospheric);
}

int ProgramImportInterface::NewScene()
{
    Interface* ip = GetCOREInterface();
    // Asked before anything is touched: on a refusal the scene, the undo records and m_newScene
    // all stay as they are.
    if (ip && !ip->CheckForSave())
        return 0;
    // IsSceneLoading answers nonzero from here to the matching call at the end, so a return added
    // in between must clear the flag too.
    SetLoadingFlag(1);
    if (UndoManager* undo = getUndoMgr())
        undo->reset(1, 0);
    ResetSceneGlobals(0);
    CloseEnvironmentAndEffectsDialogs();
    // The file name and the save mark are cleared after the scene is reset, so the new scene
    // starts untitled and with nothing to save.
    SetObsoleteFileMark(false);
    ClearCurrentFileName();
    SetSaveRequiredFlag(0);
    SetAppAnimateMode(0);
    MarkViewportsNew();
    m_newScene = true;
    SetLoadingFlag(0);
    return 1;
}

// Entries are matched by node, not by name. Naming A, then B, then A again leaves two entries,
// with A still first and carrying its latest name.
void ProgramImportInterface::RecordName(INode* node, const char* name)
{
    for (ImportedName& pair : m_names) {
        if (pair.node == node) {
            pair.name = name;
            return;
        }
    }
    m_names.push_back({node, CStr(name)});
}

void ProgramImportInterface::DiscardCreatedNodes()
{
    // All nodes are detached before any is deleted, so this loop never reads a parent pointer to a
    // node already gone.
    for (INode* node : m_created) {
        auto* base = static_cast<BaseNode*>(node);
        if (base && base->m_parent)
            base->m_parent->DetachChild(base);
    }
    std::set<INode*> deleted;
    for (INode* node : m_created) {
        // The set compares addresses only and never looks into a deleted node. For A, null, A, the
        // first entry deletes A, the null is skipped and the second A fails to insert.
        if (node && deleted.insert(node).second)
            static_cast<BaseNode*>(node)->DeleteThis();
    }
    m_created.clear();
}

} // namespace SceneFiles
