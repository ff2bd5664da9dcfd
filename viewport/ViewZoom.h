// Zooming a viewport: the orthographic zoom setter (clamped) and the zoom
// by a factor that widens or narrows an orthographic zoom or a perspective
// field of view.
#pragma once

class Viewport;

constexpr float kMinViewportZoom = 0.00005f;
constexpr float kMaxViewportZoom = 10000.0f;

// Orthographic viewports only (a perspective one is an assertion report and
// keeps its view).  `rescale` not null: the background offsets follow the
// zoom.
void SetViewportZoom(Viewport& vp, float zoom, const void* rescale);
// Factor above 1 widens the view (zooms out), below 1 narrows it.
void ZoomViewport(Viewport& vp, float factor);
