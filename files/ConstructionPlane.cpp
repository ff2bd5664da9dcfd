#include <files/ConstructionPlane.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/INode.h>

#include <cmath>

namespace {

constexpr float kEdgeOnLimit = 0.001f;

// A fixed orthographic view draws the home grid in its own view plane; a
// user or camera view, like a perspective one, on the world's XY plane.
bool IsViewPlaneConstruction(const Viewport& vp)
{
    return !vp.perspective && vp.viewType != kViewUser && vp.viewType != kViewCamera;
}

} // namespace

Matrix3 ConstructionPlaneOfViewport(Viewport* vp)
{
    Matrix3 plane;
    // An active grid is the plane in every view: its node's frame, unscaled.
    if (INode* grid = GridGetActiveNode()) {
        plane = grid->GetNodeTM(CmdGetTime());
        plane.NoScale();
        return plane;
    }
    if (vp && IsViewPlaneConstruction(*vp)) {
        plane = vp->viewToWorld;
        plane.NoTrans();
    }
    return plane;
}

Matrix3 ActiveConstructionPlane()
{
    return ConstructionPlaneOfViewport(GetActiveViewport());
}

bool ActiveConstructionPlaneEdgeOn()
{
    Viewport* vp = GetActiveViewport();
    if (!vp)
        return false;
    // Plane space to view space.
    const Matrix3 planeToView = ConstructionPlaneOfViewport(vp) * vp->worldToView;
    // Perspective: the eye's height above the plane; parallel: the depth
    // component of the plane's normal in the view.
    const float x = vp->perspective ? Inverse(planeToView).GetTrans().z : planeToView.GetRow(2).z;
    return std::fabs(x) < kEdgeOnLimit;
}
