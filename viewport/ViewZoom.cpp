#include <viewport/ViewZoom.h>

#include <viewport/NodeViews.h>

#include <services/Viewport.h>
#include <services/ViewportBackground.h>

#include <baskel/Assert.h>

#include <algorithm>
#include <cmath>

namespace {

// A parallel camera view's zoom is the half-width of its view at the
// target distance over half this many units.
constexpr double kNodeViewZoomWidth = 400.0;

} // namespace

void SetViewportZoom(Viewport& vp, float zoom, const void* rescale)
{
    DbgAssert(!vp.IsPerspective());
    if (vp.IsPerspective())
        return;
    const float clamped = std::min(std::max(zoom, kMinViewportZoom), kMaxViewportZoom);
    if (rescale && vp.zoom > 0.0f) {
        for (float& offset : vp.background->offsets)
            offset *= clamped / vp.zoom;
    }
    vp.zoom = clamped;
    vp.UpdateViewportProjection();
}

void ZoomViewport(Viewport& vp, float factor)
{
    const bool nodeView = vp.viewType == kViewCamera || vp.viewType == kViewSpot;
    if (!vp.IsPerspective() && !nodeView) {
        SetViewportZoom(vp, vp.zoom * factor, nullptr);
        for (float& offset : vp.background->offsets)
            offset /= factor;
        return;
    }
    // The angle the camera or light looked through takes; a parallel node
    // view keeps its own field of view.
    float angle = vp.projWords[2];
    if (vp.IsPerspective()) {
        vp.projWords[2] = static_cast<float>(2.0 * std::atan(factor * std::tan(vp.projWords[2] * 0.5)));
        angle = vp.projWords[2];
    } else if (vp.focalDist > 0.0f) {
        angle = static_cast<float>(2.0 * std::atan(factor * vp.zoom * kNodeViewZoomWidth / (2.0 * vp.focalDist)));
    }
    if (vp.viewType == kViewCamera && (vp.IsPerspective() || vp.focalDist > 0.0f))
        SetCameraViewFOV(vp, angle);
    if (vp.viewType == kViewSpot)
        ZoomSpotView(vp, vp.spotZoomFlags, factor);
    vp.UpdateViewportProjection();
}
