// Shape views (view type 13): the viewport looks square onto the shape the
// shape-view tracker follows, and follows the tracker's choice.
#include <viewport/NodeViews.h>

#include <viewport/ViewChanges.h>
#include <viewport/ViewUndo.h>

#include <services/ModeServices.h>
#include <services/ShapeViewTracker.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/INode.h>

namespace {

constexpr int kTrackerSlot = 0;

ShapeViewTracker* HeldTracker(Viewport& vp)
{
    // The cast answers null both for an empty slot and for a reference that is not a tracker, so
    // callers need only one test.
    return dynamic_cast<ShapeViewTracker*>(vp.shapeViewRef->GetReference(kTrackerSlot));
}

// The holder refers to the registered tracker from its first shape view on.
ShapeViewTracker* ReferTracker(Viewport& vp)
{
    ShapeViewTracker* tracker = GetShapeViewTracker();
    ShapeViewRef& holder = *vp.shapeViewRef;
    if (tracker && holder.GetReference(kTrackerSlot) != tracker)
        holder.ReplaceReference(kTrackerSlot, tracker);
    // Reading the slot back answers what the holder really refers to; without a registered
    // tracker, one referred to earlier stays in use.
    return HeldTracker(vp);
}

Matrix3 WithoutScale(Matrix3 tm)
{
    tm.NoScale();
    return tm;
}

} // namespace

void SetShapeView(Viewport& vp)
{
    // The before step has to see the old view, so it precedes the first change; the after step
    // waits until the new view is complete.
    RecordViewUndo(vp, kViewUndoBefore, 0);
    ReleaseNodeViews(vp, kViewRefShape);
    vp.viewType = kViewShape;
    vp.perspective = 0;
    vp.zoom = 1.0f;
    vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
    vp.focalDist = 0.0f;
    ShapeViewTracker* tracker = ReferTracker(vp);
    INode* node = tracker ? tracker->ShapeViewTrackerGetNode() : nullptr;
    if (!ShapeViewRefSetNode(vp, node) && node) {
        // The holder kept the node it had: the view is still framed on it.
        UpdateShapeView(vp);
        FitNodeView(vp, node);
    }
    ResetNodeDisplayCaches();
    InvalidateViewport(&vp, 0);
    vp.ViewChanged();
    RecordViewUndo(vp, kViewUndoAfter, 0);
    RefreshViewDependentAxes();
}

void RestoreShapeView(Viewport& vp)
{
    ViewUndoHold hold(vp);
    SetShapeView(vp);
}

bool ShapeViewRefSetNode(Viewport& vp, INode* node)
{
    ShapeViewRef& holder = *vp.shapeViewRef;
    // A different node drops the view undo history. The same node counts as unchanged only while
    // the slot still refers to it; otherwise the reference is made again below.
    if (node != holder.GetNode())
        ClearViewUndo(vp);
    else if (node && holder.GetReference(holder.NodeSlot()) == node)
        return false;
    // The old node goes first, so a refused reference leaves the holder empty and not half
    // switched.
    holder.DeleteReference(holder.NodeSlot());
    holder.SetNode(nullptr);
    if (!node || !holder.MakeRefByID(FOREVER, holder.NodeSlot(), node))
        return false;
    // The node must be set before the update: UpdateShapeView compares it with the tracker's
    // choice and would otherwise call back into this function.
    holder.SetNode(node);
    UpdateShapeView(vp);
    FitNodeView(vp, node);
    return true;
}

void UpdateShapeView(Viewport& vp)
{
    DbgAssert(vp.shapeViewRef && vp.shapeViewRef->GetViewport());
    ShapeViewTracker* tracker = HeldTracker(vp);
    if (vp.viewType != kViewShape || !tracker)
        return;
    ShapeViewRef& holder = *vp.shapeViewRef;
    INode* chosen = tracker->ShapeViewTrackerGetNode();
    if (chosen != holder.GetNode()) {
        if (chosen) {
            vp.zoom = 1.0f;
            vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
        }
        ShapeViewRefSetNode(vp, chosen);
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
        vp.ViewChanged();
    }
    // Read again, since the switch above may have changed or emptied the holder. Without a node
    // the viewport keeps its last transform.
    INode* node = holder.GetNode();
    if (!node)
        return;
    const TimeValue t = CmdGetTime();
    Interval valid = FOREVER;
    const Matrix3 spline = WithoutScale(tracker->ShapeViewTrackerGetSplineTM(t));
    const Matrix3 object = WithoutScale(node->GetObjTransformAfterSpaceWarps(t, &valid));
    // The product leads from the shape's plane to the world, and its inverse leads the world into
    // that plane. Both factors had their scale removed, so the size on screen is left to the zoom.
    Matrix3 view = Inverse(spline * object);
    vp.projWords[0] = static_cast<float>(vp.width);
    vp.projWords[1] = static_cast<float>(vp.height);
    view.Translate(vp.panOffset);
    vp.SetViewportTM(view);
    vp.ViewChanged();
}
