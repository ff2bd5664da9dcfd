/*
 * Fills the slot records of a stored layout, either with the fixed starting views of layout B or
 * with what a live viewport shows. A camera or spot light view is kept as the node's number in the
 * scene's order, not as a pointer.
 */
#include <viewport/StoredSlots.h>

#include <viewport/DefaultViews.h>
#include <viewport/ViewsMenu.h>

#include <orvane/INode.h>

namespace {

constexpr int kStoredLayoutB = 1;
constexpr int kStoredWireframeLevel = 6;
constexpr float kStoredQuarterTurn = 1.5707964f;
constexpr int kStoredFovWord = 2;

// The node's place among the scene's cameras or spot lights, 0 when it is
// none of them.
int StoredNodeNumber(INode* node, INode* (*nth)(int))
{
    int i = 0;
    // Counts from 0 until nth returns null, so the second camera gives 1. A null node ends the
    // loop at once.
    for (INode* n = nth(0); n && node; n = nth(++i)) {
        if (n == node)
            return i;
    }
    return 0;
}

StoredSlotRecord StoredOrthographicSlot(int viewType, const Matrix3& tm)
{
    StoredSlotRecord r;
    r.level = kStoredWireframeLevel;
    r.orthographic = 1;
    r.viewType = viewType;
    r.tm = tm;
    r.fovOrZoom = 1.0f;
    return r;
}

} // namespace

void StoredLayoutSlots::SetLayoutBDefaults(bool lastSlotToo)
{
    StoredSlotRecord* b = records[kStoredLayoutB];
    // Assigning a fresh record first returns the fields not set below to their defaults.
    b[0] = StoredSlotRecord();
    b[0].viewType = kSlotTrackView;
    b[1] = StoredOrthographicSlot(kViewTop, Matrix3());
    b[2] = StoredSlotRecord();
    b[2].level = kStoredWireframeLevel;
    b[2].orthographic = 0;
    b[2].viewType = kViewPerspective;
    b[2].tm = GetDefaultPerspectiveTM();
    b[2].fovOrZoom = kDefaultPerspFOV;
    b[2].focalDistance = kDefaultPerspDistance;
    if (lastSlotToo) {
        Matrix3 left;
        // The order of the two turns matters, since rotations about different axes do not commute.
        left.RotateX(-kStoredQuarterTurn);
        left.RotateY(kStoredQuarterTurn);
        b[3] = StoredOrthographicSlot(kViewLeft, left);
    }
}

void StoredLayoutSlots::Capture(int layout, int slot, const Viewport& vp)
{
    StoredSlotRecord& r = records[layout][slot];
    r.level = vp.displayLevel;
    r.orthographic = vp.perspective ? 0 : 1;
    r.viewType = vp.viewType;
    r.tm = vp.worldToView;
    r.focus = vp.panOffset;
    // One field serves both projections, so it must be read together with the orthographic flag.
    r.fovOrZoom = vp.perspective ? vp.projWords[kStoredFovWord] : vp.zoom;
    r.focalDistance = vp.focalDist;
    hostedNames[layout][slot].clear();
    if (vp.viewType == kViewCamera)
        nodeNumbers[layout][slot] =
            StoredNodeNumber(vp.cameraRef ? vp.cameraRef->GetNode() : nullptr, FindNthViewCamera);
    else if (vp.viewType == kViewSpot)
        nodeNumbers[layout][slot] = StoredNodeNumber(vp.spotRef ? vp.spotRef->GetNode() : nullptr, FindNthViewLight);
    else
        nodeNumbers[layout][slot] = 0;
}
