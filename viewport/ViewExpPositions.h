// What the ViewExp adapter asks of the viewports through the viewport
// services: the grid spacing a viewport shows and its default view.  Like
// the redraw steps, these take the viewport by reference; the viewport
// set's forwarding functions of the same names take a pointer.
#pragma once

#include <tessal/Matrix3.h>

class Viewport;

// Stores the spacing; the active viewport's also goes to the status
// panel's grid-spacing readout.
void SetViewportGridSpacing(Viewport& vp, float spacing);

// An orthographic user view of the transform, zoom and focal distance.
void SetOrthoUserView(Viewport& vp, const Matrix3& tm, float zoom, float focalDistance);

// The default view: tilted 75 degrees down and 250 units back, as a
// perspective view of pi / 4 or an orthographic user view of zoom 1.
void ViewportResetView(Viewport& vp, int perspective);
