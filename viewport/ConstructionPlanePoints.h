// Points on a viewport's construction plane under the mouse, and how far a
// drag moved along a direction on it.
//
// Everything here works in construction-plane coordinates (the local
// coordinates of GetConstructionPlaneTM, points on the plane have z = 0)
// and takes the viewport by reference; the viewport services' operations
// of the same names take a pointer.  Snapping runs the scene's snap
// traversal (the object snap manager and its snaps) around the plane point.
#pragma once

#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class Viewport;

// ViewportSnapPoint flag: snap even while snapping is switched off.
constexpr DWORD kSnapForce = 0x20;
// ViewportSnapPoint flag of a displacement measured by snapping.
constexpr DWORD kSnapDisplacement = 0x40;

// Where the ray through the float screen point meets the plane, in the
// plane's coordinates; a ray parallel to the plane gives its origin's
// projection onto it.
void GetPointOnPlane(Viewport& vp, Point3& out, const float screen[2], const Matrix3& plane);
// The same through the centre of a pixel, on the viewport's construction
// plane.
void GetPointOnConstructionPlane(Viewport& vp, Point3& out, const IPoint2& screen);
// Where a snapped world point lies on `plane`, in the plane's coordinates:
// a parallel view moves it along its viewing direction onto the plane, a
// perspective view takes the plane point under the float screen point.
void ProjectSnapPointToPlane(Point3& out, Viewport& vp, const float screen[2], const Point3& worldPoint,
                             const Matrix3& plane);
// The construction-plane point under a pixel, snapped when snapping applies
// (`plane`, else the active construction plane, is the plane snapped on);
// `screenOut` receives the snapped pixel.
void ViewportSnapPoint(Viewport& vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane,
                       DWORD flags);
// A length rounded to the nearest multiple of the home grid spacing while
// snapping is on, unless the snap manager asks for lengths as they are.
float ViewportSnapLength(float length);
// How far the mouse moved from `screen1` to `screen2` along `direction`
// at `base` (both in construction-plane coordinates), in world units.  With
// `snap`, a snap manager that measures displacements (options 256 and 64)
// answers the snapped point's parameter along `direction` instead.
float ViewExpGetCPDisplacement(Viewport& vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                               const IPoint2& screen2, BOOL snap);
