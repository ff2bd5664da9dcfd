/*
 * Switches a viewport to a camera, spot, grid or shape-independent node view and manages the
 * holders that refer to those nodes. Setting a view first releases the holders of the other kinds,
 * then binds the wanted node, so at most the kept holder still has one. Binding to another node
 * clears the view undo steps. The camera functions at the end read and write the camera object
 * found behind the holder's node, at the current time.
 */
#include <viewport/NodeViews.h>

#include <viewport/ViewChanges.h>
#include <viewport/ViewUndo.h>

#include <scene/BaseNode.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>

#include <algorithm>

namespace {

// The wrapper a camera object may sit in (its first reference).
constexpr SClass_ID kCameraWrapperSuperClass = SYSTEM_CLASS_ID;
const Class_ID kCameraWrapperClass(0x92AAB38C, 0);
// The class of a camera's look-at target object.
const Class_ID kCameraTargetClass(0x1020, 0);

bool NodeShowsSuperClass(INode* node, SClass_ID superClass)
{
    Object* obj = node ? node->EvalWorldState(CmdGetTime()).obj : nullptr;
    return obj && obj->SuperClassID() == superClass;
}

Object* UnwrapCameraObject(Object* obj)
{
    if (obj && obj->SuperClassID() == kCameraWrapperSuperClass && obj->ClassID() == kCameraWrapperClass)
        return dynamic_cast<Object*>(obj->GetReference(0));
    return obj;
}

// Forgets the node the holder refers to, dropping the reference.
void ReleaseHolder(Viewport& vp, ViewportRefHolder* holder)
{
    if (!holder || !holder->GetNode())
        return;
    // The grid holder is left out here; GridViewRefSetGrid clears the undo steps itself when its
    // grid changes.
    if (holder->GetKind() != kViewRefGrid)
        ClearViewUndo(vp);
    if (vp.viewNode == holder->GetNode())
        vp.viewNode = nullptr;
    holder->DeleteReference(holder->NodeSlot());
    holder->SetNode(nullptr);
    if (holder == vp.cameraRef)
        vp.cameraRef->manualClip = 0;
}

// Binds the camera or light holder to a node of the super class; the same
// node again only makes the view be taken anew.
void SetHolderNode(Viewport& vp, ViewportRefHolder& holder, INode* node, SClass_ID superClass)
{
    // Leaving early keeps the existing reference and undo steps; only the validity is reset.
    if (node == holder.GetNode()) {
        holder.validity = NEVER;
        return;
    }
    // ReleaseHolder returns early on an empty holder, so the undo steps are cleared here for that
    // case too.
    ClearViewUndo(vp);
    ReleaseHolder(vp, &holder);
    // The holder learns the node only after the reference is made. A null node, one of another
    // super class or a refused reference leaves it empty.
    if (node && NodeShowsSuperClass(node, superClass) && holder.MakeRefByID(FOREVER, 0, node))
        holder.SetNode(node);
    holder.validity = NEVER;
}

void EndNodeViewSwitch(Viewport& vp)
{
    InvalidateViewport(&vp, 0);
    RefreshViewDependentAxes();
}

void SetLightOrCameraView(Viewport& vp, INode* node, int viewType)
{
    // Without a node the view type and holders stay as they are, and the viewport is only redrawn.
    if (!node) {
        InvalidateViewport(&vp, 0);
        return;
    }
    const bool camera = viewType == kViewCamera;
    ReleaseNodeViews(vp, camera ? kViewRefCamera : kViewRefSpot);
    vp.viewType = viewType;
    CheckBkgEnvironmentChange(&vp);
    if (camera)
        CameraRefSetNode(vp, node);
    else
        SpotRefSetNode(vp, node);
    // Read back from the holder, not taken from `node`, because binding may have been refused;
    // viewNode is then null.
    vp.viewNode = camera ? vp.cameraRef->GetNode() : vp.spotRef->GetNode();
    // Needed even after binding, since setting the same node again returns before it clears
    // anything.
    ClearViewUndo(vp);
    EndNodeViewSwitch(vp);
}

} // namespace

void SetCameraView(Viewport& vp, INode* camera)
{
    SetLightOrCameraView(vp, camera, kViewCamera);
}

void SetSpotView(Viewport& vp, INode* light)
{
    SetLightOrCameraView(vp, light, kViewSpot);
}

void SetGridView(Viewport& vp)
{
    RecordViewUndo(vp, kViewUndoBefore, 0);
    ReleaseNodeViews(vp, kViewRefGrid);
    vp.viewType = kViewGrid;
    vp.perspective = 0;
    // Zoom, pan and focal distance are reset before GridViewRefSetGrid, so that its fit to the
    // grid starts from known values.
    vp.zoom = 1.0f;
    vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
    vp.focalDist = 0.0f;
    GridViewRefSetGrid(vp, GridGetActiveNode());
    // GridViewRefSetGrid updates the view itself when it binds a grid, so only an empty holder
    // still needs it.
    if (!vp.gridViewRef->GetNode())
        UpdateGridView(vp);
    ResetNodeDisplayCaches();
    InvalidateViewport(&vp, 0);
    vp.ViewChanged();
    RecordViewUndo(vp, kViewUndoAfter, 0);
    RefreshViewDependentAxes();
}

void RestoreGridView(Viewport& vp)
{
    // A named object lives until the function returns, so the hold spans both undo records made by
    // SetGridView.
    ViewUndoHold hold(vp);
    SetGridView(vp);
}

void FitNodeView(Viewport& vp, INode* node)
{
    BaseNode* base = dynamic_cast<BaseNode*>(node);
    if (!base)
        return;
    float box[4];
    base->ComputeNodeScreenRect(CmdGetTime(), &vp, box);
    // A box whose minimum lies beyond its maximum is empty, such as 10, 10, 5, 5, and gives
    // nothing to fit.
    if (box[0] > box[2] || box[1] > box[3])
        return;
    ZoomViewportToBox2(vp, static_cast<int>(box[0]), static_cast<int>(box[1]), static_cast<int>(box[2]),
                       static_cast<int>(box[3]), kNodeViewFitMargin);
}

// Passing a kind keeps that holder's node, which lets SetHolderNode recognise the same node when
// it is set again.
void ReleaseNodeViews(Viewport& vp, int keep)
{
    ViewportRefHolder* holders[] = {vp.cameraRef, vp.spotRef, vp.gridViewRef, vp.shapeViewRef};
    for (ViewportRefHolder* holder : holders) {
        if (holder && holder->GetKind() != keep)
            ReleaseHolder(vp, holder);
    }
}

void CameraRefSetNode(Viewport& vp, INode* camera)
{
    // Setting the same camera again keeps its manual clipping; a new or null camera starts without
    // it.
    if (!camera || camera != vp.cameraRef->GetNode())
        vp.cameraRef->manualClip = 0;
    SetHolderNode(vp, *vp.cameraRef, camera, CAMERA_CLASS_ID);
}

void SpotRefSetNode(Viewport& vp, INode* light)
{
    SetHolderNode(vp, *vp.spotRef, light, LIGHT_CLASS_ID);
}

void GridViewRefSetGrid(Viewport& vp, INode* grid)
{
    GridViewRef& holder = *vp.gridViewRef;
    if (grid != holder.GetNode())
        ClearViewUndo(vp);
    // The reference is dropped and made again even for the same grid, so the view is updated and
    // fitted each time.
    holder.DeleteReference(0);
    holder.SetNode(nullptr);
    if (!grid || !holder.MakeRefByID(FOREVER, 0, grid))
        return;
    holder.SetNode(grid);
    UpdateGridView(vp);
    FitNodeView(vp, grid);
}

// Starts from the node's object reference, not its evaluated state, so SetFOV and SetTDist reach
// the base camera. A wrapper is taken off both outside and beneath a derived object; whatever is
// then no camera gives null.
CameraObject* NodeCameraObject(INode* node)
{
    Object* obj = UnwrapCameraObject(node ? node->GetObjectRef() : nullptr);
    if (obj && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID)
        obj = UnwrapCameraObject(obj->FindBaseObject());
    if (!obj || obj->SuperClassID() != CAMERA_CLASS_ID)
        return nullptr;
    return dynamic_cast<CameraObject*>(obj);
}

bool CameraViewUsesNode(Viewport& vp, INode* node)
{
    INode* camera = vp.cameraRef ? vp.cameraRef->GetNode() : nullptr;
    if (!camera || !node)
        return false;
    if (node == camera)
        return true;
    Object* obj = node->GetObjectRef();
    // A target node counts only when its object is of the target class. An ordinary object that
    // the camera happens to aim at answers false.
    return node == camera->GetTarget() && obj && obj->ClassID() == kCameraTargetClass;
}

void SetCameraViewFOV(Viewport& vp, float radians)
{
    // Only the upper end is limited; smaller values go to the camera unchanged.
    if (CameraObject* camera = NodeCameraObject(vp.cameraRef->GetNode()))
        camera->SetFOV(CmdGetTime(), std::min(radians, kMaxCameraViewFOV));
}

float GetCameraViewFOV(Viewport& vp)
{
    CameraObject* camera = NodeCameraObject(vp.cameraRef->GetNode());
    return camera ? camera->GetFOV(CmdGetTime()) : 0.0f;
}

void SetCameraViewTargetDistance(Viewport& vp, float distance)
{
    INode* node = vp.cameraRef->GetNode();
    CameraObject* camera = NodeCameraObject(node);
    // A camera with a target node is left alone; only one without gets its distance set here.
    // `node` cannot be null once `camera` is found.
    if (camera && !node->GetTarget())
        camera->SetTDist(CmdGetTime(), distance);
}

// Zero means no camera or a camera with a target node, so callers cannot tell those cases from a
// stored distance of zero.
float GetCameraViewTargetDistance(Viewport& vp)
{
    INode* node = vp.cameraRef->GetNode();
    CameraObject* camera = NodeCameraObject(node);
    return camera && !node->GetTarget() ? camera->GetTDist(CmdGetTime()) : 0.0f;
}
