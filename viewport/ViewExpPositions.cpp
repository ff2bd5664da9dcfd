#include <viewport/ViewExpPositions.h>

#include <viewport/DefaultViews.h>

#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

namespace {

constexpr float kResetOrthoZoom = 1.0f;

} // namespace

void SetViewportGridSpacing(Viewport& vp, float spacing)
{
    vp.gridSpacing = spacing;
    if (vp.active)
        UpdateGridSpacingField();
}

void SetOrthoUserView(Viewport& vp, const Matrix3& tm, float zoom, float focalDistance)
{
    // The node views' holders keep no node yet, so there is nothing to let
    // go of before the view stops following one.
    vp.projWords[0] = static_cast<float>(vp.width);
    vp.projWords[1] = static_cast<float>(vp.height);
    vp.focalDist = focalDistance;
    vp.zoom = zoom;
    vp.viewType = kViewUser;
    vp.perspective = 0;
    vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
    vp.SetViewportTM(tm);
    vp.ViewChanged();
    CheckBkgEnvironmentChange(&vp);
}

void ViewportResetView(Viewport& vp, int perspective)
{
    const Matrix3 tm = GetDefaultPerspectiveTM();
    if (perspective)
        SetPerspUserView(vp, tm, kDefaultPerspFOV, kDefaultPerspDistance);
    else
        SetOrthoUserView(vp, tm, kResetOrthoZoom, kDefaultPerspDistance);
}
