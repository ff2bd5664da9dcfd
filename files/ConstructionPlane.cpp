#include <files/ConstructionPlane.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>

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
    if (GridGetActiveNode()) {
        // FIXME: construction grid objects do not answer their plane yet;
        // an active grid gives the world's XY plane until they do.
        static bool s_said = false;
        if (!s_said)
            DebugPrint("FIXME: the active grid's construction plane is neutral\n");
        s_said = true;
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
