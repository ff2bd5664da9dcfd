// A viewport record looking down the z axis, for tests and benchmarks that
// draw or hit-test without the viewport panel: width x height pixels, one
// world unit per pixel, clipping at +-1000, seen through `tm`.
#pragma once

#include <services/Viewport.h>

#include <tessal/Matrix3.h>

inline void SetTopOrthoView(Viewport& vp, int width, int height, const Matrix3& tm = Matrix3())
{
    vp.perspective = 0;
    vp.viewType = kViewTop;
    vp.width = width;
    vp.height = height;
    vp.projWords[0] = float(width);
    vp.projWords[1] = float(height);
    vp.zoom = float(width) / kOrthoUnitsPerZoom;
    vp.SetViewportClipRange(-1000.0f, 1000.0f);
    vp.SetViewportTM(tm);
}
