// The changes of what a viewport looks at that the navigation modes, the
// saved views and the adapter make: focal distance and field of view, pan,
// orbit and region zoom.  (Zoom by a factor: ViewZoom.h; view undo:
// ViewUndo.h.)
#pragma once

class Point3;
class Quat;
class Viewport;

// The fraction of a region zoom's rectangle the view then shows.
constexpr float kRegionZoomMargin = 0.85f;

void SetViewportFocalDistance(Viewport& vp, float distance);
void SetViewportFOV(Viewport& vp, float radians);
// Pans by a screen distance: the scene follows the mouse.  Camera and spot
// views do not pan here (their pan moves the node).
void PanViewportBy(Viewport& vp, float dx, float dy);
void ViewportPanBy(Viewport& vp, int dx, int dy);
// Orbits about the view's centre plus the pivot offset; an orthographic view
// becomes the orthographic user view.  The identity does nothing.
void RotateViewByQuat(Viewport& vp, const Quat& q, const Point3& pivotOffset);
// Frames the rectangle (screen pixels) with the margin.  A reversed
// rectangle (x0 > x1) looks at the world origin's line of sight again and,
// in orthographic views, resets the zoom.
void ZoomViewportToRect(Viewport& vp, float x0, float y0, float x1, float y1, float margin);
void ZoomViewportToBox2(Viewport& vp, int left, int top, int right, int bottom, float margin);
