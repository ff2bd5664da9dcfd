/*
 * Keeps a viewport that looks through a scene node in step with that node, and zooms the cone of a
 * spot light view. NodeViewChanged receives the reference messages and hands them, by holder kind,
 * to the camera, spot, grid or shape handler. On a deletion the handler lets go of the node, and a
 * camera or light view also falls back to a plain view type. On a change the viewport is
 * invalidated so that it is drawn again. In batch mode the camera and spot handlers only let go of
 * a deleted node and leave view and buttons alone.
 */
#include <viewport/NodeViews.h>

#include <viewport/DefaultViews.h>
#include <viewport/ViewUndo.h>

#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ShapeViewTracker.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/interact/CommandMode.h>

#include <cstdio>

namespace {

// The command modes that navigate a camera view.
constexpr int kCameraNavigationModeClass = 13;
// UpdateViewControlButtons kinds: a plain view, a changed camera, a
// changed light.
constexpr int kButtonsForView = 0;
constexpr int kButtonsForCamera = 1;
constexpr int kButtonsForLight = 2;
constexpr int kRedrawNormal = 2;
constexpr int kConePromptString = 20617;
// Spot zoom flags: bit 0 zooms the falloff; bits 4-7 free the other angle,
// bit 7 moves it along.
constexpr int kSpotZoomFalloff = 0x01;
constexpr int kSpotZoomFree = 0xF0;
constexpr int kSpotZoomFollow = 0x80;

// Last step after a camera or light is lost, run once the viewport already has its new view type.
void EndNodeLoss(Viewport& vp)
{
    InvalidateViewport(&vp, 0);
    ClearViewUndo(vp);
    ResetNodeDisplayCaches();
}

void Relabel(Viewport& vp, INode* node)
{
    const int slot = vp.GetViewportPanelIndex();
    // With a negative panel index no label is set, but the views are still redrawn.
    if (slot >= 0)
        SetViewportLabel(slot, node->GetNodeName());
    InvalidateViewport(&vp, 0);
    RedrawViews(CmdGetTime(), kRedrawNormal);
}

// viewNode is compared while the holder still knows its node. Clearing the holder first would make
// the comparison miss and leave vp.viewNode pointing at the lost node.
void DropHolderNode(Viewport& vp, ViewportRefHolder& holder)
{
    if (vp.viewNode == holder.GetNode())
        vp.viewNode = nullptr;
    holder.DeleteReference(holder.NodeSlot());
    holder.SetNode(nullptr);
}

// The camera was deleted: the viewport keeps looking from where it was.
void LoseCamera(Viewport& vp, CameraRef& holder)
{
    DropHolderNode(vp, holder);
    holder.manualClip = 0;
    // A viewport already in perspective only changes its type and so keeps its present view. One
    // without perspective has no such view to keep and takes the default one.
    if (!vp.perspective)
        SetPerspUserView(vp, GetDefaultPerspectiveTM(), kDefaultPerspFOV, kDefaultPerspDistance);
    else
        vp.viewType = kViewPerspective;
    vp.ViewChanged();
    if (vp.active)
        UpdateViewControlButtons(kButtonsForView, kViewPerspective);
    // The navigation mode has lost the camera it worked on, so it is popped, but only from the top
    // of the stack; one lying deeper stays.
    CommandMode* top = ModeStackGetTop();
    if (top && top->Class() == kCameraNavigationModeClass)
        ModeStackPop();
    EndNodeLoss(vp);
}

RefResult CameraChanged(Viewport& vp, CameraRef& holder, RefTargetHandle target, RefMessage message)
{
    INode* node = holder.GetNode();
    if (IsAppBatchMode()) {
        if (message == REFMSG_TARGET_DELETED && node)
            DropHolderNode(vp, holder);
        return REF_SUCCEED;
    }
    CameraObject* camera = NodeCameraObject(node);
    if (!camera)
        return REF_SUCCEED;
    if (message == REFMSG_TARGET_DELETED) {
        LoseCamera(vp, holder);
    } else if (message == REFMSG_CHANGE) {
        Interval valid = FOREVER;
        CameraState state;
        camera->EvalCameraState(CmdGetTime(), valid, &state);
        // Only manual clipping writes a range to the holder and the viewport; without it both keep
        // the values they have.
        if (state.manualClip) {
            holder.hither = state.hither;
            holder.yon = state.yon;
            vp.SetViewportClipRange(state.hither, state.yon);
            vp.ViewChanged();
        }
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
        // An interval of NEVER covers no time, so the view has to be taken from the camera anew.
        holder.validity = NEVER;
        if (vp.active)
            UpdateViewControlButtons(kButtonsForCamera, 0);
    } else if (message == REFMSG_NODE_NAMECHANGE && target == static_cast<RefTargetHandle>(node)) {
        Relabel(vp, node);
    }
    return REF_SUCCEED;
}

// The light was deleted or is no light any more: a spot view becomes the
// perspective view, a directional view the orthographic user view.
void LoseLight(Viewport& vp, SpotRef& holder)
{
    // The light is evaluated before DropHolderNode because its type decides the new view. If the
    // node no longer gives a light, `state` stays unfilled; testing `light` before `state.type`
    // keeps it from being read, and the result is the user view.
    Interval valid = FOREVER;
    LightState state;
    LightObject* light = dynamic_cast<LightObject*>(holder.GetNode()->EvalWorldState(CmdGetTime()).obj);
    if (light)
        light->EvalLightState(CmdGetTime(), valid, &state);
    const bool spot = light && state.type == SPOT_LIGHT;
    vp.viewType = spot ? kViewPerspective : kViewUser;
    vp.perspective = spot ? 1 : 0;
    CheckBkgEnvironmentChange(&vp);
    vp.ViewChanged();
    if (vp.active)
        UpdateViewControlButtons(kButtonsForView, vp.viewType);
    DropHolderNode(vp, holder);
}

RefResult SpotChanged(Viewport& vp, SpotRef& holder, RefTargetHandle target, RefMessage message)
{
    INode* node = holder.GetNode();
    if (!node)
        return REF_SUCCEED;
    if (IsAppBatchMode()) {
        // A deleted light is still let go, so that no pointer to it stays.
        if (message == REFMSG_TARGET_DELETED)
            DropHolderNode(vp, holder);
        return REF_SUCCEED;
    }
    // A change of light type counts as a loss: the holder lets go of the node even though the node
    // still exists.
    if (message == REFMSG_TARGET_DELETED || message == kRefMsgLightTypeChanged) {
        LoseLight(vp, holder);
        EndNodeLoss(vp);
    } else if (message == REFMSG_CHANGE) {
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
        holder.validity = NEVER;
        if (vp.active)
            UpdateViewControlButtons(kButtonsForLight, 0);
    } else if (message == REFMSG_NODE_NAMECHANGE && target == static_cast<RefTargetHandle>(node)) {
        Relabel(vp, node);
    }
    return REF_SUCCEED;
}

// Losing the grid does not change the view type: the viewport stays a grid view whose holder is
// empty.
RefResult GridChanged(Viewport& vp, GridViewRef& holder, RefMessage message)
{
    if (message == REFMSG_TARGET_DELETED) {
        DropHolderNode(vp, holder);
        ClearViewUndo(vp);
    }
    if (message == REFMSG_TARGET_DELETED || message == REFMSG_CHANGE) {
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
    }
    return REF_SUCCEED;
}

// The shape view hears its node and the tracker; other views stop the
// messages.
RefResult ShapeChanged(Viewport& vp, ShapeViewRef& holder, RefTargetHandle target, RefMessage message)
{
    if (vp.viewType != kViewShape)
        return REF_STOP;
    // The tracker's messages form one range of ids. Those from its start up to
    // kRefMsgShapeViewLastDrop also make the holder let go of its node.
    const bool fromTracker = message >= kRefMsgShapeViewFirst && message <= kRefMsgShapeViewLast;
    const bool dropsNode = message >= kRefMsgShapeViewFirst && message <= kRefMsgShapeViewLastDrop;
    // The test for a null target matters when the holder is empty: null would otherwise equal the
    // null node and count as a match.
    if (message == REFMSG_TARGET_DELETED && target && target == static_cast<RefTargetHandle>(holder.GetNode())) {
        DropHolderNode(vp, holder);
        ClearViewUndo(vp);
    } else if (dropsNode) {
        DropHolderNode(vp, holder);
    }
    if (message == REFMSG_TARGET_DELETED || message == REFMSG_CHANGE || fromTracker) {
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
    }
    return REF_SUCCEED;
}

} // namespace

// The static_casts rely on GetKind agreeing with the holder's real class, as nothing checks it at
// run time. A new kind of holder needs its own case here, or its messages are accepted without
// effect.
RefResult NodeViewChanged(ViewportRefHolder& holder, RefTargetHandle target, RefMessage message)
{
    Viewport* vp = holder.GetViewport();
    if (!vp)
        return REF_SUCCEED;
    switch (holder.GetKind()) {
    case kViewRefCamera:
        return CameraChanged(*vp, static_cast<CameraRef&>(holder), target, message);
    case kViewRefSpot:
        return SpotChanged(*vp, static_cast<SpotRef&>(holder), target, message);
    case kViewRefGrid:
        return GridChanged(*vp, static_cast<GridViewRef&>(holder), message);
    case kViewRefShape:
        return ShapeChanged(*vp, static_cast<ShapeViewRef&>(holder), target, message);
    default:
        return REF_SUCCEED;
    }
}

// Scales one angle by `factor` and keeps falloff at least `constraint` above hotspot, unless the
// other angle follows. Take hotspot 40, falloff 50, constraint 2 and factor 0.5 on the falloff,
// which asks for 25. With the hotspot fixed, falloff stops at 42; with it free, falloff becomes 25
// and hotspot is pushed to 23. The answer is 25 in both cases, the angle before any limit.
float ZoomSpotCone(float& hotspot, float& falloff, int flags, float factor, float constraint)
{
    const bool free = (flags & kSpotZoomFree) != 0;
    const bool follow = (flags & kSpotZoomFollow) != 0;
    if (flags & kSpotZoomFalloff) {
        const float delta = falloff * (factor - 1.0f);
        const float zoomed = falloff * factor;
        if (free) {
            falloff = zoomed;
            // Following adds the same delta to both angles, so the gap between them stays as it
            // was and needs no check: 40 and 50 at factor 1.1 become 45 and 55.
            if (follow)
                hotspot += delta;
            else if (zoomed - hotspot < constraint)
                hotspot = zoomed - constraint;
        } else {
            falloff = hotspot + constraint > zoomed ? hotspot + constraint : zoomed;
        }
        return zoomed;
    }
    const float delta = hotspot * (factor - 1.0f);
    const float zoomed = hotspot * factor;
    if (free) {
        hotspot = zoomed;
        if (follow)
            falloff += delta;
        else if (falloff - zoomed < constraint)
            falloff = zoomed + constraint;
    } else {
        // The mirror of the falloff case: hotspot 40 at factor 1.5 asks for 60, but under a fixed
        // falloff of 50 and constraint 2 it stops at 48.
        hotspot = falloff - constraint < zoomed ? falloff - constraint : zoomed;
    }
    return zoomed;
}

// Needs vp.spotRef to be set, though its node may be null or no light, in which case nothing
// happens. Both angles are written back, since ZoomSpotCone may have moved either, and the prompt
// shows the angle it answers.
void ZoomSpotView(Viewport& vp, int flags, float factor)
{
    INode* node = vp.spotRef->GetNode();
    LightObject* light = node ? dynamic_cast<LightObject*>(node->EvalWorldState(CmdGetTime()).obj) : nullptr;
    if (!light)
        return;
    const TimeValue t = CmdGetTime();
    Interval valid = FOREVER;
    LightState state;
    light->EvalLightState(t, valid, &state);
    Interface* core = GetCOREInterface();
    const float constraint = core ? core->GetConeConstraint() : 2.0f;
    float hotspot = state.hotsize;
    float falloff = state.fallsize;
    const float zoomed = ZoomSpotCone(hotspot, falloff, flags, factor, constraint);
    light->SetHotspot(t, hotspot);
    light->SetFallsize(t, falloff);
    char prompt[128];
    const char* label = getResMgr()->getString(kConePromptString);
    snprintf(prompt, sizeof prompt, "%s: %g", label ? label : "", zoomed);
    StatusReplacePrompt(prompt);
}
