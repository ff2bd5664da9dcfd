// The home grid: a square grid of minor and major lines in a plane through
// the world origin, drawn behind the scene in every viewport that shows it,
// with the two lines through the origin emphasised.
//
// Its spacing adapts to the zoom: the home spacing is multiplied or divided
// by the lines per major line until the major lines are between 5 x L and
// 5 x L x L pixels apart (L the lines per major line); the minor lines fade
// as they thin out, and the spacing in use is told to the viewport.
//
// The parameters are process-wide.  The grid's display callback sits in the
// scene's pre-scene table, so it draws before and under the nodes.
#pragma once

#include <services/Viewport.h>

#include <orvane/Interval.h>

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

constexpr float kHomeGridDefaultSpacing = 10.0f;
constexpr int kHomeGridDefaultMajorLines = 10;
constexpr float kHomeGridDefaultIntensity = 0.62f;

// ---- parameters ----
float GetHomeGridSpacing();
int GetHomeGridMajorLines();
int GetHomeGridInhibit();

// Stores the spacing, the lines per major line and the inhibit switch and
// redraws the viewports (all, or the active one), at the bounding-box level
// with fastRedraw.  Unchanged values redraw nothing unless force is set.
// Fewer than 2 lines per major line, or a spacing that is not positive and
// finite, would never settle the spacing: such values are refused and the
// stored ones kept.
void ApplyHomeGridParams(float spacing, int majorLines, int inhibit, int allViews, int fastRedraw, int force);

// The grid's grey level, 0..1; UI colour 4 mirrors it, negated while the
// origin is white.
float GridGetIntensity();
void GridSetIntensity(float intensity);
// Inverts the greys and draws the origin lines light.
int GridGetWhiteOrigin();
void GridSetWhiteOrigin(int on);
// Takes the grid colours from UI colour 3 in place of greys.
int GridGetUseGridColor();
void GridSetUseGridColor(int on);

// ---- the grid plane ----
// For an orthographic viewport other than user and camera views, the view
// plane through the world origin (the rotation of the view-to-world
// transform); for every other viewport the world XY plane (identity).
Matrix3 GetHomeGridPlaneTM(const Viewport& vp);
// True when the ray through the screen point meets the grid plane from its
// front; `out` is then the world point hit, else it is left alone.
BOOL HomeGridRayHit(const Viewport& vp, float sx, float sy, Point3& out);

// ---- the display callback ----
// The screen area the grid covers: empty without the grid, the whole
// viewport when the grid lies in the view plane or reaches behind the eye.
void HomeGridViewportRect(TimeValue t, Viewport& vp, RECT& out);
void DrawHomeGrid(TimeValue t, Viewport& vp, int flags);
// Puts the grid's callback into the scene's pre-scene table; a second call
// changes nothing.
void RegisterHomeGridDisplay();
