// The views a viewport can be set to without a scene object: the six fixed
// orthographic views, the perspective user view, and the panel's default
// arrangement (top, front, left and a perspective view looking down on the
// origin).  A fixed view records one view undo step when asked to; the
// others change the view without a step.
#pragma once

#include <tessal/Matrix3.h>

class Viewport;

// The default perspective view: tilted 75 degrees down, 250 units back.
constexpr float kDefaultPerspTilt = -1.3089969f;
constexpr float kDefaultPerspDistance = 250.0f;
constexpr float kDefaultPerspFOV = 0.7853982f; // pi / 4

// Fixed view types 0-5; another type keeps the first quarter turn about X.
void SetFixedView(Viewport& vp, int viewType, int recordUndo);
void SetPerspUserView(Viewport& vp, const Matrix3& tm, float fov, float focalDistance);
Matrix3 GetDefaultPerspectiveTM();
// Viewport 0 top, 1 front, 2 left, 3 the default perspective view, for the
// first n (at most 4) of the viewports.
void SetDefaultViewportViews(Viewport* const* viewports, int n);
// The render region and the blow-up region back to 0.1, 0.1, 0.9, 0.9 (top,
// left, bottom, right as fractions of the render frame).
void ResetRenderRegions(Viewport& vp);
