#include <files/ConstructionPlane.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/INode.h>

namespace {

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
