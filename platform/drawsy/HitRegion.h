// Hit regions: the screen area a pick tests primitives against.
#pragma once

#include <drawsy/DrawsyExport.h>

#include <tessal/IPoint2.h>

#include <windows.h>

enum HitRegionType {
    kHitRegionNone = 0,
    kHitRegionPoint = 1,  // points[0], within `epsilon` pixels
    kHitRegionRect = 2,   // the box spanned by points[0] and points[1]
    kHitRegionCircle = 3, // centre points[0], edge point points[1]
    kHitRegionFence = 5,  // a polygon; the list ends at a point with negative x
};

// Which primitives a region takes: 0 only those wholly inside it (window),
// 1 also those that cross its border.
enum HitCrossing { kHitWindow = 0, kHitCrossing = 1 };

struct HitRegion {
    int type = kHitRegionNone;
    int crossing = kHitWindow;
    int epsilon = 0; // pixels around the region that still hit
    POINT point{};   // point regions
    RECT rect{};     // rectangle regions, left <= right and top <= bottom
    POINT center{};  // circle regions
    int radius = 0;  // circle regions: the larger coordinate distance to the edge point
    // Fence regions: the caller's point list (not copied, it must outlive
    // the region) and the number of points before the terminator.
    const IPoint2* fence = nullptr;
    int fenceCount = 0;
};

// Fills `region` from the points as `type` describes them.  An unknown type
// or a null point list is reported as an assertion and leaves an empty
// region (type kHitRegionNone), which hits nothing.
DRAWSY_API void MakeHitRegion(HitRegion& region, int type, int crossing, int epsilon, IPoint2* points);

// The screen box a region covers (its bounding box, widened by epsilon for
// a point); empty (left > right) for an empty region.
DRAWSY_API RECT HitRegionBounds(const HitRegion& region);
