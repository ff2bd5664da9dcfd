/*
 * Changes the view type of a viewport by one of two routes, user and perspective views on one side
 * and the remaining types on the other. The first route is bracketed by the two undo phases,
 * unless the viewport showed a node view; in that case the undo history is reset after the switch.
 * Node views are released last, when the framing has already been carried over.
 */
#include <viewport/ViewTypeSwitch.h>

#include <viewport/DefaultViews.h>
#include <viewport/NodeViews.h>
#include <viewport/ViewExpPositions.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>

#include <revoka/UndoManager.h>

#include <cmath>

namespace {

// Orthographic zoom and perspective field of view meet at this factor.
constexpr float kZoomPerFovTangent = 0.0025f;
// The reciprocal of kZoomPerFovTangent (1 / 0.0025 = 400), so turning a zoom into a field of view
// and back gives the same zoom.
constexpr float kUnitsPerZoom = 400.0f;
constexpr float kMinFocalDistance = 1.0f;
constexpr float kDefaultUserZoom = 1.0f;
constexpr int kNoUndoName = 0;

bool IsNodeView(int viewType)
{
    return viewType == kViewCamera || viewType == kViewGrid || viewType == kViewSpot || viewType == kViewShape;
}

bool IsFixedView(int viewType)
{
    // Relies on the fixed view constants being consecutive from kViewLeft to kViewBack.
    return viewType >= kViewLeft && viewType <= kViewBack;
}

void SwitchToUserView(Viewport& vp, int viewType)
{
    if (vp.viewType == kViewTypeTrackViewInViewport) {
        const Matrix3 tm = GetDefaultPerspectiveTM();
        if (viewType == kViewPerspective)
            SetPerspUserView(vp, tm, kDefaultPerspFOV, kDefaultPerspDistance);
        else
            SetOrthoUserView(vp, tm, kDefaultUserZoom, kDefaultPerspDistance);
        return;
    }
    Matrix3 tm = vp.worldToView;
    float d = vp.focalDist;
    const float z = vp.zoom;
    const float f = vp.projWords[2];
    if (viewType == kViewUser) {
        // With d = 200 and tan(f) = 0.5 the zoom becomes 200 * 0.5 * 0.0025 = 0.25. The way back
        // takes atan(0.25 * 400 / 200), which is the same f.
        SetOrthoUserView(vp, tm, vp.IsPerspective() ? d * std::tan(f) * kZoomPerFovTangent : z, d);
        return;
    }
    if (vp.IsPerspective()) {
        SetPerspUserView(vp, tm, f, d);
        return;
    }
    // Too near to look through: pull the view back to the distance its zoom shows.
    if (d < kMinFocalDistance) {
        // For a zoom of 0.25 the distance becomes 100. The tangent below is then 100 / 100 = 1,
        // and the division by a distance near zero is avoided.
        d = z * kUnitsPerZoom;
        tm.Translate(Point3(0.0f, 0.0f, -d));
        vp.SetViewportTM(tm);
    }
    SetPerspUserView(vp, tm, std::atan(z * kUnitsPerZoom / d), d);
}

// Opposite fixed views: the pan axis that points the other way.
int MirroredAxis(int from, int to)
{
    const int low = from < to ? from : to;
    const int high = from < to ? to : from;
    if (low == kViewTop && high == kViewBottom)
        return 1;
    if ((low == kViewLeft && high == kViewRight) || (low == kViewFront && high == kViewBack))
        return 0;
    return -1;
}

void SwitchToFixedView(Viewport& vp, int viewType)
{
    const bool fromFixed = IsFixedView(vp.viewType);
    const float zoom = vp.zoom;
    // Copied before SetFixedView sets up the new view. From left to right, a translation of (30,
    // 5, 0) becomes (-30, 5, 0).
    Point3 trans = vp.worldToView.GetTrans();
    const int mirrored = fromFixed ? MirroredAxis(vp.viewType, viewType) : -1;
    if (mirrored >= 0)
        trans[mirrored] = -trans[mirrored];
    SetFixedView(vp, viewType, 1);
    if (!fromFixed)
        return;
    SetViewportZoom(vp, zoom, nullptr);
    if (mirrored >= 0) {
        Matrix3 tm = vp.worldToView;
        tm.SetTrans(trans);
        vp.SetViewportTM(tm);
    }
}

} // namespace

void SetActiveViewType(Viewport& vp, int viewType)
{
    // Must be read before the switch, which changes the view type.
    const bool nodeView = IsNodeView(vp.viewType);
    if (viewType == kViewUser || viewType == kViewPerspective) {
        if (!nodeView)
            RecordViewUndo(vp, kViewUndoBefore, kNoUndoName);
        SwitchToUserView(vp, viewType);
        if (!nodeView)
            RecordViewUndo(vp, kViewUndoAfter, kNoUndoName);
    } else {
        SwitchToFixedView(vp, viewType);
    }
    if (nodeView && vp.viewUndo)
        vp.viewUndo->reset(1, 0);
    ReleaseNodeViews(vp, 0);
    RefreshViewDependentAxes();
}
