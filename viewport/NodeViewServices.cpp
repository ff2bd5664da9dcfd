/*
 * Offers the node view functions to callers that hold a viewport pointer. Most methods only check
 * the pointer and pass the viewport on by reference to the free function that does the work; a
 * null viewport makes setters do nothing and queries answer zero, false or null. The two default
 * light setters also store a flag in the viewport and rebuild its lighting.
 */
#include <viewport/intern/NodeViewServices.h>

#include <viewport/DefaultLights.h>
#include <viewport/NodeViews.h>

#include <scene/LightRefs.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>

namespace {

// Default lighting changed: the scene's lights are converted again, then
// the viewport gets its default lights.
void RebuildViewportLights(Viewport* vp)
{
    // The order matters: entries lose their validity before the scene's lights are built, and the
    // viewport's default lights are applied last, on top of that result.
    ResetLightEntryValidity();
    BuildViewportLights(CmdGetTime());
    ApplyViewportDefaultLights(vp);
}

} // namespace

BOOL NodeViewServices::CameraRefUsesNode(Viewport* vp, INode* node)
{
    return vp && CameraViewUsesNode(*vp, node);
}

void NodeViewServices::CameraRefUpdateView(Viewport* vp)
{
    if (vp)
        UpdateCameraView(*vp);
}

void NodeViewServices::SpotRefUpdateView(Viewport* vp)
{
    if (vp)
        UpdateSpotView(*vp);
}

void NodeViewServices::GridViewRefUpdateView(Viewport* vp)
{
    if (vp)
        UpdateGridView(*vp);
}

void NodeViewServices::ShapeViewRefUpdateView(Viewport* vp)
{
    if (vp)
        UpdateShapeView(*vp);
}

void NodeViewServices::CameraRefDrawHorizon(Viewport* vp)
{
    if (vp)
        DrawCameraHorizon(*vp);
}

RefResult NodeViewServices::ViewRefChanged(ViewportRefHolder* holder, RefTargetHandle target, RefMessage message)
{
    return holder ? NodeViewChanged(*holder, target, message) : REF_SUCCEED;
}

// The null check covers only the viewport. GetCameraViewFOV reads vp.cameraRef directly, so the
// viewport must have its camera holder, even if that holder is empty.
float NodeViewServices::CameraRefGetFOV(Viewport* vp)
{
    return vp ? GetCameraViewFOV(*vp) : 0.0f;
}

float NodeViewServices::CameraRefGetTargetDistance(Viewport* vp)
{
    return vp ? GetCameraViewTargetDistance(*vp) : 0.0f;
}

CameraObject* NodeViewServices::GetNodeCameraObject(INode* node)
{
    return NodeCameraObject(node);
}

// What a render of the viewport is lit by when the scene has no lights:
// room for two is the caller's.
void NodeViewServices::GetDefaultLights(DefaultLight* lights, Viewport* vp)
{
    GetRendererDefaultLights(lights, kMaxDefaultLights, 1, vp, 0);
}

// Unlike the field of view query, this also accepts a viewport without a camera holder.
INode* NodeViewServices::GetViewportCameraNode(Viewport* vp)
{
    return vp && vp->cameraRef ? vp->cameraRef->GetNode() : nullptr;
}

INode* NodeViewServices::GetViewportLightNode(Viewport* vp)
{
    return vp && vp->spotRef ? vp->spotRef->GetNode() : nullptr;
}

void NodeViewServices::SetCameraView(Viewport* vp, INode* camera)
{
    // The leading :: is needed, because inside this class the plain name finds the method itself,
    // which takes a pointer, and hides the free function.
    if (vp)
        ::SetCameraView(*vp, camera);
}

void NodeViewServices::SetSpotView(Viewport* vp, INode* light)
{
    if (vp)
        ::SetSpotView(*vp, light);
}

void NodeViewServices::SetGridView(Viewport* vp)
{
    if (vp)
        ::SetGridView(*vp);
}

void NodeViewServices::SetShapeView(Viewport* vp)
{
    if (vp)
        ::SetShapeView(*vp);
}

void NodeViewServices::SetViewSubType(Viewport* vp, int subType)
{
    if (vp)
        vp->SetViewSubType(subType);
}

void NodeViewServices::SetViewportDefaultLights(Viewport* vp, BOOL on)
{
    if (!vp)
        return;
    // The flag is stored before the rebuild, which is handed the same viewport. Switching off only
    // clears the flag and rebuilds nothing.
    vp->useDefaultLights = on ? 1 : 0;
    if (on)
        RebuildViewportLights(vp);
}

void NodeViewServices::SetViewportOneDefaultLight(Viewport* vp, BOOL on)
{
    if (!vp)
        return;
    vp->oneDefaultLight = on ? 1 : 0;
    if (on)
        RebuildViewportLights(vp);
}
