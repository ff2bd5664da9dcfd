// Points on a viewport's construction plane under the mouse, and how far a
// drag moved along a direction on it.
//
// Everything here works in construction-plane coordinates (the local
// coordinates of GetConstructionPlaneTM, points on the plane have z = 0)
// and takes the viewport by reference; the viewport services' operations
// of the same names take a pointer.  Snapping to the grid and to scene
// geometry is not built yet: a snap point is the plane point.
#pragma once

#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class Viewport;

// ViewportSnapPoint flag: snap even while snapping is switched off.
constexpr DWORD kSnapForce = 0x20;

// Where the ray through the float screen point meets the plane, in the
// plane's coordinates; a ray parallel to the plane gives its origin's
// projection onto it.
void GetPointOnPlane(Viewport& vp, Point3& out, const float screen[2], const Matrix3& plane);
// The same through the centre of a pixel, on the viewport's construction
// plane.
void GetPointOnConstructionPlane(Viewport& vp, Point3& out, const IPoint2& screen);
// The construction-plane point under a pixel, snapped when snapping applies
// (`plane`, else the active construction plane, is the plane snapped on);
// `screenOut` receives the snapped pixel.
void ViewportSnapPoint(Viewport& vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane,
                       DWORD flags);
// How far the mouse moved from `screen1` to `screen2` along `direction`
// at `base` (both in construction-plane coordinates), in world units.
float ViewExpGetCPDisplacement(Viewport& vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                               const IPoint2& screen2, BOOL snap);
