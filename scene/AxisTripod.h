// Axis tripods and the transform gizmo's axes, drawn at a transform in a
// viewport at a size that stays the same on screen, and the screen area
// they may cover.
//
// The transform gizmo and the grids draw through DrawAxisTripodLabeled;
// their display callbacks report GetGizmoScreenRect as their damage, so the
// two scale and project the same way.  Both set the graphics window's
// transform and leave it set.
#pragma once

#include <tessal/IPoint3.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class GraphicsWindow;
class Viewport;

// Bits of DrawAxisTripodLabeled's flags.
constexpr DWORD kTripodActiveX = 0x1; // active axes (highlighted)
constexpr DWORD kTripodActiveY = 0x2;
constexpr DWORD kTripodActiveZ = 0x4;
constexpr DWORD kTripodGizmo = 0x400; // draw the gizmo's handles, not the plain tripod
constexpr DWORD kTripodHandleX = 0x800;
constexpr DWORD kTripodHandleY = 0x1000;
constexpr DWORD kTripodHandleZ = 0x2000;
constexpr DWORD kTripodHandleCentre = 0x4000;
constexpr DWORD kTripodHandleXY = 0x8000;
constexpr DWORD kTripodHandleYZ = 0x10000;
constexpr DWORD kTripodHandleZX = 0x20000;

// The seven parts of a tripod, in the order they are hit tested.
enum AxisItemId {
    kAxisItemX = 0,
    kAxisItemY = 1,
    kAxisItemZ = 2,
    kAxisItemCentre = 3,
    kAxisItemXY = 4,
    kAxisItemYZ = 5,
    kAxisItemZX = 6,
};
constexpr int kAxisItemCount = 7;

// One part with its view-space depth; behindCentre is set when it lies
// farther from the viewer than the centre.
struct AxisItem {
    int id;
    float depth;
    int behindCentre;
};

// The seven parts under `toView` (tripod space to view space), farthest
// first.
void SortAxisItems(const Matrix3& toView, AxisItem items[kAxisItemCount]);

// Primitives in the graphics window's current transform.
void DrawAxisArrow(Viewport& vp, const Point3& tip);
void DrawAxisArrowCone(Viewport& vp, int axis, float length, int behind, const Point3& lineColor,
                       const Point3& faceColor);
void DrawAxisPlaneHandle(Viewport& vp, const Point3& corner, const Point3& color1, const Point3& color2);
void DrawAxisCentre(Viewport& vp);

// Draws the tripod (or, with kTripodGizmo, the gizmo) of `length` at `tm`;
// nothing without a viewport or graphics window.
void DrawAxisTripodLabeled(Viewport* vp, const Matrix3& tm, DWORD flags, float length);

// Grows `rect` by one projected point; an unprojectable point (behind the
// eye) leaves it as it is.
void ExtendRectByPoint(RECT& rect, const IPoint3& screen);
// Grows `rect` by the tip of an axis in the window's current transform, its
// letter and its arrowhead.
void GetAxisTripodRect(GraphicsWindow& gw, const Point3& tip, RECT& rect);
// The screen rectangle DrawAxisTripodLabeled may cover with `tm` and
// `length` (left, top, right, bottom, all inclusive); empty without a
// viewport or graphics window.
void GetGizmoScreenRect(Viewport* vp, const Matrix3& tm, float length, RECT& rect);
// The same under the name the command modes use.
inline void AxisTripodScreenRect(Viewport* vp, const Matrix3& tm, float length, RECT& rect)
{
    GetGizmoScreenRect(vp, tm, length, rect);
}
