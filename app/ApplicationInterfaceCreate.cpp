// The application interface's selection as objects are created: the
// selection, the node's place on the construction plane, whether the plane
// is seen edge-on, and the node made without the mouse.
#include <app/ApplicationInterface.h>

#include <app/InterfaceBoundary.h>
#include <modes/SceneOps.h>
#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/Object.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/interact/ViewExp.h>

#include <baskel/Assert.h>
#include <baskel/CStr.h>

#include <cmath>
#include <string>

namespace {

// |cos| of the angle between the plane's normal and the view direction
// below which the plane is seen edge-on.
constexpr float kEdgeOnCosine = 0.001f;

} // namespace

int ApplicationInterface::GetSelNodeCount()
{
    return NodeSelGetCount(GetSelectionSet());
}

INode* ApplicationInterface::GetSelNode(int i)
{
    NodeSelection* selection = GetSelectionSet();
    return i >= 0 && i < NodeSelGetCount(selection) ? NodeSelGetNode(selection, i) : nullptr;
}

void ApplicationInterface::SelectSceneNode(INode* node, BOOL clear)
{
    if (clear)
        ClearSelection(0, 1, 1);
    if (node)
        SelectNode(node, 1, 1, 1);
}

void ApplicationInterface::AddLightToScene(INode* node)
{
    AddLightReference(node);
}

int ApplicationInterface::ClearNodeSelection(BOOL redraw)
{
    return ClearSelection(redraw ? 1 : 0, 1, 1);
}

void ApplicationInterface::SetNodeTMRelConstPlane(INode* node, Matrix3& tm)
{
    ViewExp* vpt = node ? GetActiveViewExp() : nullptr;
    if (!vpt)
        return;
    Matrix3 plane;
    vpt->GetConstructionTM(plane);
    ReleaseViewExp(vpt);
    node->SetNodeTM(CmdGetTime(), tm * plane);
}

BOOL ApplicationInterface::IsCPEdgeOnInView()
{
    ViewExp* vpt = GetActiveViewExp();
    if (!vpt)
        return FALSE;
    Matrix3 plane;
    Matrix3 view;
    vpt->GetConstructionTM(plane);
    vpt->GetAffineTM(view);
    ReleaseViewExp(vpt);
    const Point3 normal = VectorTransform(view, plane.GetRow(2)).Normalize();
    return std::fabs(normal.z) < kEdgeOnCosine ? TRUE : FALSE;
}

Object* ApplicationInterface::NonMouseCreate(Matrix3 tm)
{
    return CreationMgrCreateNode(tm);
}

void ApplicationInterface::NonMouseCreateFinish(Matrix3 tm)
{
    CreationMgrSetCreateTM(tm);
}

INode* ApplicationInterface::GetINodeByName(const char* name)
{
    return FindSceneNodeByName(name);
}

INode* ApplicationInterface::getNodeByHandle(ULONG handle)
{
    return FindSceneNodeByHandle(handle);
}

// The node's transform becomes a look-at controller aimed at the target,
// which is marked as a look-at target.  Without both nodes, or without a
// controller, nothing changes.
BOOL ApplicationInterface::BindToTarget(INode* node, INode* target)
{
    auto* bound = dynamic_cast<BaseNode*>(node);
    auto* aimedAt = dynamic_cast<BaseNode*>(target);
    if (!bound || !aimedAt) {
        DbgAssert(!"a node and its target are needed to bind them");
        return FALSE;
    }
    Control* lookat = CreateLookatControl();
    if (!lookat) {
        DbgAssert(!"no look-at controller could be made");
        return FALSE;
    }
    bound->SetNodeTMController(lookat);
    lookat->SetTarget(aimedAt);
    aimedAt->m_flags |= NODE_LOOKAT_TARGET;
    return TRUE;
}
