/*
 * Turns a caller's point list into a hit region and computes the screen box of such a region. The
 * type picks how many points are read and which fields get filled; the bounds function later
 * switches on the same type to read those fields back. A region gets its type only after its data
 * is complete, so a rejected input stays of type none and has inverted, empty bounds.
 */
#include "HitRegion.h"

#include <baskel/Assert.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A fence longer than this is taken as a list whose terminator is missing.
constexpr int kMaxFencePoints = 100000;

POINT ToPoint(const IPoint2& p)
{
    return POINT{p.x, p.y};
}

RECT SpanOf(const IPoint2& a, const IPoint2& b)
{
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Counts the points before the first negative x, or answers -1 at the limit; the limit is tested
// first, so no point beyond it is read. A list that starts with its terminator counts 0 and still
// makes a valid, empty fence.
int CountFencePoints(const IPoint2* points)
{
    int n = 0;
    while (n < kMaxFencePoints && points[n].x >= 0)
        ++n;
    return n < kMaxFencePoints ? n : -1;
}

bool MakeFence(HitRegion& region, const IPoint2* points)
{
    int count = CountFencePoints(points);
    if (count < 0)
        return false;
    region.fence = points;
    region.fenceCount = count;
    return true;
}

RECT FenceBounds(const HitRegion& region)
{
    // Without points there is no fence[0] to start the box from, so answer the inverted box.
    if (region.fenceCount == 0)
        return RECT{1, 1, 0, 0};
    RECT box = SpanOf(region.fence[0], region.fence[0]);
    for (int i = 1; i < region.fenceCount; ++i) {
        box.left = std::min(box.left, static_cast<LONG>(region.fence[i].x));
        box.top = std::min(box.top, static_cast<LONG>(region.fence[i].y));
        box.right = std::max(box.right, static_cast<LONG>(region.fence[i].x));
        box.bottom = std::max(box.bottom, static_cast<LONG>(region.fence[i].y));
    }
    return box;
}

} // namespace

DRAWSY_API void MakeHitRegion(HitRegion& region, int type, int crossing, int epsilon, IPoint2* points)
{
    region = HitRegion();
    if (!points) {
        DbgAssert(!"MakeHitRegion without points");
        return;
    }
    region.crossing = crossing ? kHitCrossing : kHitWindow;
    region.epsilon = epsilon;
    switch (type) {
    case kHitRegionPoint:
        region.point = ToPoint(points[0]);
        break;
    case kHitRegionRect:
        // Reads two points, in any corner order; SpanOf sorts them.
        region.rect = SpanOf(points[0], points[1]);
        break;
    case kHitRegionCircle:
        region.center = ToPoint(points[0]);
        // Not the Euclidean length: centre (10, 10) and edge point (13, 6) give max(3, 4) = 4, not
        // 5.
        region.radius = std::max(std::abs(points[1].x - points[0].x), std::abs(points[1].y - points[0].y));
        break;
    case kHitRegionFence:
        if (!MakeFence(region, points)) {
            DbgAssert(!"fence without a terminating point");
            return;
        }
        break;
    default:
        DbgAssert(!"unknown hit region type");
        return;
    }
    region.type = type;
}

DRAWSY_API RECT HitRegionBounds(const HitRegion& region)
{
    switch (region.type) {
    case kHitRegionPoint:
        // Right and bottom are the last coordinates covered, not one past them: point (10, 20)
        // with epsilon 3 gives 7, 17, 13, 23. With epsilon 0 left equals right, which IsRectEmpty
        // takes as empty.
        return RECT{region.point.x - region.epsilon, region.point.y - region.epsilon, region.point.x + region.epsilon,
                    region.point.y + region.epsilon};
    case kHitRegionRect:
        return region.rect;
    case kHitRegionCircle:
        return RECT{region.center.x - region.radius, region.center.y - region.radius, region.center.x + region.radius,
                    region.center.y + region.radius};
    case kHitRegionFence:
        return FenceBounds(region);
    default:
        return RECT{1, 1, 0, 0};
    }
}
