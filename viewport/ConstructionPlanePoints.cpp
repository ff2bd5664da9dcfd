#include <viewport/ConstructionPlanePoints.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/Viewport.h>

#include <scene/Scene.h>

#include <orvane/interact/OsnapManager.h>

#include <baskel/DebugPrint.h>

#include <tessal/Ray.h>

#include <cmath>

namespace {

// A direction whose screen image is shorter than this (in view units) runs
// along the view's depth: the drag is measured vertically instead.
constexpr float kMinScreenDirection = 0.001f;
// The ray through a pixel passes through its centre.
constexpr float kPixelCentre = 0.5f;

BOOL IsSceneSnapManagerActive()
{
    Scene* scene = GetScene();
    return scene && scene->osnapManager && scene->osnapManager->getactive();
}

void SaySnappingNeutral()
{
    static bool s_said = false;
    if (!s_said)
        DebugPrint("FIXME: viewport snapping is neutral: snap points stay on the construction plane\n");
    s_said = true;
}

} // namespace

void GetPointOnPlane(Viewport& vp, Point3& out, const float screen[2], const Matrix3& plane)
{
    Ray ray;
    vp.MapScreenToViewRay(screen[0], screen[1], ray);
    const Matrix3 toPlane = Inverse(plane);
    const Point3 p = ray.p * toPlane;
    const Point3 d = toPlane.VectorTransform(ray.dir);
    const float t = d.z == 0.0f ? 0.0f : -p.z / d.z;
    out = Point3(p.x + t * d.x, p.y + t * d.y, 0.0f);
}

void GetPointOnConstructionPlane(Viewport& vp, Point3& out, const IPoint2& screen)
{
    Matrix3 plane;
    GetConstructionPlaneTM(&vp, plane);
    const float at[2] = {float(screen.x) + kPixelCentre, float(screen.y) + kPixelCentre};
    GetPointOnPlane(vp, out, at, plane);
}

void ViewportSnapPoint(Viewport& vp, Point3& out, const IPoint2& screenIn, IPoint2& screenOut, const Matrix3*,
                       DWORD flags)
{
    GetPointOnConstructionPlane(vp, out, screenIn);
    screenOut = screenIn;
    const BOOL snapOn = IsOsnapActive();
    const BOOL managerOn = IsSceneSnapManagerActive();
    if (!(flags & kSnapForce) && !snapOn && !managerOn) {
        Scene* scene = GetScene();
        if (scene && scene->osnapManager)
            scene->osnapManager->SetRefPoint(out, false);
        return;
    }
    // FIXME: grid and object snapping are not built; the point stays
    // unsnapped.
    SaySnappingNeutral();
}

float ViewExpGetCPDisplacement(Viewport& vp, const Point3& base, const Point3& direction, const IPoint2& screen1,
                               const IPoint2& screen2, BOOL snap)
{
    if (snap && IsSceneSnapManagerActive())
        SaySnappingNeutral(); // FIXME: the snapped displacement is not built; measured unsnapped
    Matrix3 plane;
    GetConstructionPlaneTM(&vp, plane);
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
