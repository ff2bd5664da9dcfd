#include <viewport/ConstructionPlanePoints.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/Viewport.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/interact/OsnapManager.h>

#include <tessal/Ray.h>

#include <cmath>

namespace {

// A direction whose screen image is shorter than this (in view units) runs
// along the view's depth: the drag is measured vertically instead.
constexpr float kMinScreenDirection = 0.001f;
// The ray through a pixel passes through its centre.
constexpr float kPixelCentre = 0.5f;

// What the snap record's words hold for the kinds of query.  The scene's
// snap manager takes every snap type at the middle priority; a forced snap
// looks for the grid only.
constexpr int kManagerSnapSwitch = 5;
constexpr int kForcedSnapType = 3;
constexpr int kForcedSnapSwitches[2] = {1, 2};

OsnapManager* SceneSnapManager()
{
    Scene* scene = GetScene();
    return scene ? scene->osnapManager : nullptr;
}

// Where the ray from `origin` along `dir` (world) meets the plane, in the
// plane's coordinates; a ray parallel to it gives its origin's projection.
Point3 MeetPlane(const Point3& origin, const Point3& dir, const Matrix3& plane)
{
    const Matrix3 toPlane = Inverse(plane);
    const Point3 p = origin * toPlane;
    const Point3 d = toPlane.VectorTransform(dir);
    const float t = d.z == 0.0f ? 0.0f : -p.z / d.z;
    return Point3(p.x + t * d.x, p.y + t * d.y, 0.0f);
}

// Fills the query from the snap settings as this kind of query asks; false
// when snapping does not apply to it.
bool FillSnapQuery(SnapInfo& info, bool managerOn, DWORD flags)
{
    const BOOL settingsApply = SnapGetSettings(&info);
    if (managerOn) {
        for (int& word : info.snapSwitch)
            word = kManagerSnapSwitch;
        info.flags = flags;
        return true;
    }
    if (flags & kSnapForce) {
        info.snapType = kForcedSnapType;
        info.snapSwitch[0] = kForcedSnapSwitches[0];
        info.snapSwitch[1] = kForcedSnapSwitches[1];
        return true;
    }
    return settingsApply != FALSE;
}

} // namespace

void GetPointOnPlane(Viewport& vp, Point3& out, const float screen[2], const Matrix3& plane)
{
    Ray ray;
    vp.MapScreenToViewRay(screen[0], screen[1], ray);
    out = MeetPlane(ray.p, ray.dir, plane);
}

void ProjectSnapPointToPlane(Point3& out, Viewport& vp, const float screen[2], const Point3& worldPoint,
                             const Matrix3& plane)
{
    if (vp.perspective) {
        GetPointOnPlane(vp, out, screen, plane);
        return;
    }
    // A parallel view sees the point anywhere along its viewing direction.
    out = MeetPlane(worldPoint, Normalize(vp.viewToWorld.GetRow(2)), plane);
}

void GetPointOnConstructionPlane(Viewport& vp, Point3& out, const IPoint2& screen)
{
    Matrix3 plane;
    GetConstructionPlaneTM(&vp, plane);
    const float at[2] = {float(screen.x) + kPixelCentre, float(screen.y) + kPixelCentre};
    GetPointOnPlane(vp, out, at, plane);
}

void ViewportSnapPoint(Viewport& vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3* plane,
                       DWORD flags)
{
    GetPointOnConstructionPlane(vp, out, screenIn);
    screenOut = screenIn;
    OsnapManager* manager = SceneSnapManager();
    const bool managerOn = manager && manager->getactive();
    if (!(flags & kSnapForce) && !IsOsnapActive() && !managerOn) {
        if (manager)
            manager->SetRefPoint(out, false);
        return;
    }
    SnapInfo info;
    if (!FillSnapQuery(info, managerOn, flags))
        return;
    Matrix3 on;
    if (plane)
        on = *plane;
    else
        GetActiveConstructionTM(on);
    info.worldPoint = out * on;
    info.screenPoint[0] = float(screenIn.x) + kPixelCentre;
    info.screenPoint[1] = float(screenIn.y) + kPixelCentre;
    // Without a scene to walk the answers stay the query's own points.
    info.snapTypeFound = info.snapType;
    info.snappedWorldPoint = info.worldPoint;
    info.snappedScreenPoint[0] = info.screenPoint[0];
    info.snappedScreenPoint[1] = info.screenPoint[1];
    SnapSceneNodes(GetScene(), CmdGetTime(), &vp, &screenIn, &info);
    if (info.snapTypeFound == SNAP_TYPE_PROJECTED)
        ProjectSnapPointToPlane(out, vp, info.snappedScreenPoint, info.snappedWorldPoint, on);
    else
        out = info.snappedWorldPoint * Inverse(on);
    screenOut = IPoint2(int(info.snappedScreenPoint[0]), int(info.snappedScreenPoint[1]));
}

float ViewportSnapLength(float length)
{
    if (!IsOsnapActive())
        return length;
    OsnapManager* manager = SceneSnapManager();
    if (manager && manager->getactive() && manager->TestAFlag(OSNAP_OPT_64))
        return length;
    const float spacing = HomeGridGetSpacing();
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        return length;
    // To the nearest multiple, halves away from zero.
    return std::round(length / spacing) * spacing;
}

namespace {

// The displacement as the snapped point of `screen` on the plane through
// the base, measured along the direction in units of the direction; false
// when the snap manager does not measure it.
bool SnappedDisplacement(Viewport& vp, const Matrix3& plane, const Point3& base, const Point3& direction,
                         const IPoint2& screen, float& result)
{
    OsnapManager* manager = SceneSnapManager();
    if (!manager || !manager->getactive() || !manager->TestAFlag(OSNAP_OPT_256))
        return false;
    const Point3 b = base * plane;
    const Point3 v = plane.VectorTransform(direction);
    Matrix3 through = plane;
    through.SetTrans(b);
    manager->ClearAFlag(OSNAP_OPT_DISPLACEMENT);
    Point3 snapped;
    IPoint2 snappedScreen;
    ViewportSnapPoint(vp, snapped, screen, snappedScreen, &through, kSnapDisplacement);
    const Point3 w = snapped * through;
    const float along = DotProd(v, v);
    if (!manager->TestAFlag(OSNAP_OPT_64) || along == 0.0f)
        return false;
    result = DotProd(w - b, v) / along;
    return true;
}

} // namespace

float ViewExpGetCPDisplacement(Viewport& vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                               const IPoint2& screen2, BOOL snap)
{
    Matrix3 plane;
    GetConstructionPlaneTM(&vp, plane);
    float snapped = 0.0f;
    if (snap && SnappedDisplacement(vp, plane, base, direction, screen2, snapped))
        return snapped;
    const Matrix3 toView = plane * vp.worldToView;
    const Point3 from = base * toView;
    const Point3 d = (base + direction) * toView - from;
    const float length = Length(d);
    const Point3 onScreen(d.x, d.y, 0.0f);
    const float screenLength = Length(onScreen);
    const Point3 moved = vp.MapScreenToView(screen2, from.z) - vp.MapScreenToView(screen1, from.z);
    if (screenLength >= kMinScreenDirection)
        return (onScreen.x * moved.x + onScreen.y * moved.y) * length / screenLength;
    return moved.y;
}
