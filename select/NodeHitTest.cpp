/*
 * Finds the scene nodes that lie under a region of a viewport. A window handle becomes a viewport
 * through its layout index, the region and the crossing setting go to the scene walk, and the hits
 * stay in the viewport's own table, from which the one-point test reads its answer.
 */
#include <select/NodeHitTest.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <services/AppShellServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/HitRegion.h>
#include <tessal/IPoint2.h>

namespace {

// Pixels around a point region that still hit.
constexpr int kPointPickEpsilon = 4;

} // namespace

namespace Selection {

Viewport* ViewportOfWindow(HWND window)
{
    const int index = window ? FindViewportIndex(window) : -1;
    return index >= 0 ? GetLayoutViewport(index) : nullptr;
}

BOOL HitTestViewportNodes(Viewport* vp, TimeValue t, int type, int flags, IPoint2* points, HitNodeFilter* filter)
{
    if (!vp)
        return FALSE;
    vp->ClearNodeHits();
    const int crossing = AppCrossingSetting();
    HitRegion region;
    // The tolerance goes to a point region alone: a click gets 4 pixels, every other type gets 0.
    MakeHitRegion(region, type, crossing, type == kHitRegionPoint ? kPointPickEpsilon : 0, points);
    return HitTestSceneNodes(GetScene(), t, type, crossing, &region, flags, nullptr, vp, filter);
}

INode* HitNodeAtPoint(HWND window, TimeValue t, int x, int y, int flags, HitNodeFilter* filter)
{
    Viewport* vp = ViewportOfWindow(window);
    if (!vp)
        return nullptr;
    IPoint2 point(x, y);
    HitTestViewportNodes(vp, t, kHitRegionPoint, flags, &point, filter);
    return vp->GetCurrentNodeHit();
}

} // namespace Selection
