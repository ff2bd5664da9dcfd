/*
 * Changes what a viewport looks at: focal distance, field of view, pan, rotation and zoom to a
 * rectangle. The pan and zoom entry points with integer arguments convert them and call the float
 * versions, and the rectangle zoom is built from a pan followed by a zoom.
 */
#include <viewport/ViewChanges.h>

#include <viewport/NodeViews.h>

#include <viewport/ViewZoom.h>

#include <services/Viewport.h>

#include <tessal/Quat.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kOrthoPanDepth = 200.0f;
constexpr float kMinPerspPanDepth = 5.0f;
constexpr float kResetZoom = 1.0f;

} // namespace

void SetViewportFocalDistance(Viewport& vp, float distance)
{
    vp.focalDist = distance;
    // A camera view hands the distance to its camera.
    if (vp.viewType == kViewCamera)
        SetCameraViewTargetDistance(vp, distance);
    vp.UpdateViewportProjection();
}

void SetViewportFOV(Viewport& vp, float radians)
{
    vp.projWords[2] = radians;
    if (vp.viewType == kViewCamera)
        SetCameraViewFOV(vp, radians);
    vp.UpdateViewportProjection();
}

void PanViewportBy(Viewport& vp, float dx, float dy)
{
    if (vp.viewType == kViewCamera || vp.viewType == kViewSpot)
        return;
    // In perspective the pan is measured at the focal distance, ignoring its sign and using at
    // least 5: a distance of 2 counts as 5.
    const float depth = vp.IsPerspective() ? std::max(std::fabs(vp.focalDist), kMinPerspPanDepth) : kOrthoPanDepth;
    // Subtracting the mapped screen origin leaves a pure displacement in view space.
    const Point3 d = vp.MapFloatScreenToView(dx, dy, depth) - vp.MapFloatScreenToView(0.0f, 0.0f, depth);
    // Grid and shape views take their transform from their object and the
    // pan offset.
    if (vp.IsPerspective())
        vp.worldToView.Translate(-d);
    else if (vp.viewType != kViewGrid && vp.viewType != kViewShape)
        vp.worldToView.Translate(d);
    vp.panOffset = vp.panOffset + d;
    vp.SetViewportTM(vp.worldToView);
}

void ViewportPanBy(Viewport& vp, int dx, int dy)
{
    PanViewportBy(vp, static_cast<float>(dx), static_cast<float>(dy));
}

void RotateViewByQuat(Viewport& vp, const Quat& q, const Point3& pivotOffset)
{
    // Leaves before the type change below, so a zero rotation does not turn an orthographic view
    // into a user view.
    if (q.IsIdentity())
        return;
    // The pivot is the world origin's place in view space plus the offset. It is moved to the
    // origin, the rotation is applied there, and it is moved back, so the pivot stays where it
    // was.
    const Point3 c = vp.worldToView.GetTrans() + pivotOffset;
    Matrix3 tm = vp.worldToView;
    tm.Translate(-c);
    tm = tm * RotateMatrix(q.Inverse());
    tm.Translate(c);
    vp.worldToView = tm;
    if (!vp.IsPerspective())
        vp.viewType = kViewUser;
    vp.ViewChanged();
}

void ZoomViewportToRect(Viewport& vp, float x0, float y0, float x1, float y1, float margin)
{
    // A rectangle with x0 greater than x1 is a request to reset: the view loses its translation.
    if (x0 > x1) {
        Matrix3 tm = vp.worldToView;
        tm.NoTrans();
        vp.SetViewportTM(tm);
        // A perspective view has no orthographic zoom to reset.
        if (!vp.IsPerspective())
            SetViewportZoom(vp, kResetZoom, nullptr);
        return;
    }
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    PanViewportBy(vp, vp.width * 0.5f - cx, vp.height * 0.5f - cy);
    // The larger ratio wins, so that both sides count: for a 200 x 300 rectangle in an 800 x 600
    // view with margin 1, the ratios are 0.25 and 0.5, and 0.5 is used.
    const float scale =
        std::max(std::fabs((x1 - x0) / (vp.width * margin)), std::fabs((y1 - y0) / (vp.height * margin)));
    ZoomViewport(vp, scale);
}

void ZoomViewportToBox2(Viewport& vp, int left, int top, int right, int bottom, float margin)
{
    ZoomViewportToRect(vp, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                       static_cast<float>(bottom), margin);
}
