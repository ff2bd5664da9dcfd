#include <viewport/ViewZoom.h>

#include <services/Viewport.h>
#include <services/ViewportBackground.h>

#include <baskel/Assert.h>

#include <algorithm>
#include <cmath>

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
    if (vp.IsPerspective())
        vp.projWords[2] = static_cast<float>(2.0 * std::atan(factor * std::tan(vp.projWords[2] * 0.5)));
    // FIXME: a camera or spot view hands the new angle to its camera or
    // light once those views look through their nodes.
    vp.UpdateViewportProjection();
}
