// Hit testing of the software graphics window: in pick mode each primitive,
// transformed and clipped as for drawing, is tested against the hit region
// in screen pixels instead of being drawn.
#include "SoftGW.h"

#include <baskel/Assert.h>

#include <algorithm>
#include <cmath>

namespace drawsy {

namespace {

// Region pixels are addressed by their corner; a region point stands for
// the pixel's centre.
constexpr float kPixelCentre = 0.5f;

// Adding half a pixel puts the test at the middle of the cell: pixel (3, 7) becomes the point
// (3.5, 7.5).
POINTFLOAT Centre(LONG x, LONG y)
{
    return POINTFLOAT{static_cast<float>(x) + kPixelCentre, static_cast<float>(y) + kPixelCentre};
}

float Distance(const POINTFLOAT& a, const POINTFLOAT& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float SegmentDistance(const POINTFLOAT& p, const POINTFLOAT& a, const POINTFLOAT& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // t is where p projects onto the segment, clamped below to its ends. A zero-length edge, which
    // is how Edges hands over a point, takes t = 0, so the division by zero is avoided and the
    // result is the plain distance to a.
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
    t = std::max(0.0f, std::min(1.0f, t));
    return Distance(p, POINTFLOAT{a.x + dx * t, a.y + dy * t});
}

bool InsidePolygon(const POINTFLOAT& p, const std::vector<POINTFLOAT>& poly)
{
    bool inside = false;
    // Even-odd rule: each edge crossed by a ray from p towards larger x flips the answer. The y
    // test is half open, so a corner shared by two edges is not counted twice, and a horizontal
    // edge fails it before its zero height can be divided by.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const POINTFLOAT& a = poly[i];
        const POINTFLOAT& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float Cross(const POINTFLOAT& o, const POINTFLOAT& a, const POINTFLOAT& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The segments cross when each one's ends lie on different sides of the other's line. A cross
// product of exactly 0 counts with the negative side, so two overlapping segments on one line do
// not cross here; a corner test has to find them.
bool SegmentsCross(const POINTFLOAT& a, const POINTFLOAT& b, const POINTFLOAT& c, const POINTFLOAT& d)
{
    const float d1 = Cross(c, d, a);
    const float d2 = Cross(c, d, b);
    const float d3 = Cross(a, b, c);
    const float d4 = Cross(a, b, d);
    return ((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f));
}

// The edges of a shape: a point is one degenerate edge, a segment one
// edge, a polygon its closed outline.
std::vector<std::pair<POINTFLOAT, POINTFLOAT>> Edges(const std::vector<POINTFLOAT>& shape)
{
    std::vector<std::pair<POINTFLOAT, POINTFLOAT>> edges;
    // One and two points are handled apart, because the closed outline below would walk a segment
    // there and back.
    if (shape.size() == 1)
        edges.emplace_back(shape[0], shape[0]);
    else if (shape.size() == 2)
        edges.emplace_back(shape[0], shape[1]);
    else
        for (size_t i = 0; i < shape.size(); ++i)
            edges.emplace_back(shape[i], shape[(i + 1) % shape.size()]);
    return edges;
}

// The distance between a point and a shape: 0 inside a filled one.
float ShapeDistance(const POINTFLOAT& p, const std::vector<POINTFLOAT>& shape, bool filled)
{
    if (filled && shape.size() >= 3 && InsidePolygon(p, shape))
        return 0.0f;
    // Larger than any screen distance, and what an empty shape, having no edges, returns.
    float best = 1.0e30f;
    for (const auto& e : Edges(shape))
        best = std::min(best, SegmentDistance(p, e.first, e.second));
    return best;
}

// Whether a shape and a polygon region touch: a corner of either inside
// the other, or edges that cross.
bool ShapeTouchesPolygon(const std::vector<POINTFLOAT>& shape, bool filled, const std::vector<POINTFLOAT>& region)
{
    for (const POINTFLOAT& p : shape)
        if (InsidePolygon(p, region))
            return true;
    // One region corner is enough: if no edges cross, the region lies wholly inside the shape or
    // wholly outside it. The region must not be empty; the callers pass four box corners or at
    // least three fence points.
    if (filled && shape.size() >= 3 && InsidePolygon(region[0], shape))
        return true;
    const auto regionEdges = Edges(region);
    for (const auto& e : Edges(shape))
        for (const auto& r : regionEdges)
            if (SegmentsCross(e.first, e.second, r.first, r.second))
                return true;
    return false;
}

} // namespace

void SoftGW::setHitRegion(HitRegion* region)
{
    if (!OnOwnerThread())
        return;
    // A null region stores a default-constructed one, so later primitives are not tested against
    // the previous region.
    m_region = region ? *region : HitRegion();
}

void SoftGW::clearHitCode()
{
    m_hitCode = 0;
    // The largest DWORD, so that the minimum taken in PickShape accepts the first hit whatever its
    // distance. Hits add up over primitives until this is called again.
    m_hitDistance = 0xFFFFFFFFu;
}

int SoftGW::checkHitCode()
{
    return m_hitCode;
}

DWORD SoftGW::getHitDistance()
{
    return m_hitDistance;
}

void SoftGW::PickSegment(const ScreenVertex& a, const ScreenVertex& b)
{
    PickShape({POINTFLOAT{a.x, a.y}, POINTFLOAT{b.x, b.y}}, false);
}

void SoftGW::PickPolygon(const std::vector<ScreenVertex>& poly)
{
    // The corners arrive already clipped and projected, so the shape is the visible part of the
    // triangle and may have more than three corners.
    std::vector<POINTFLOAT> shape;
    for (const ScreenVertex& v : poly)
        shape.push_back(POINTFLOAT{v.x, v.y});
    PickShape(shape, true);
}

void SoftGW::PickPoint(float x, float y)
{
    PickShape({POINTFLOAT{x, y}}, false);
}

void SoftGW::PickShape(const std::vector<POINTFLOAT>& shape, bool filled)
{
    // A window region (crossing 0) takes only primitives wholly inside it,
    // which a primitive cut by the clip planes never is.
    const bool window = m_region.crossing == kHitWindow;
    // m_pickCut describes the primitive now being picked, so the drawing methods set it before
    // they call in here.
    if (window && m_pickCut)
        return;
    float distance = 0.0f;
    bool hit = false;
    switch (m_region.type) {
    case kHitRegionPoint: {
        // The distance is 0 inside a filled shape, so a triangle under the point hits even with an
        // epsilon of 0, while a line must pass within epsilon pixels of the pixel's centre.
        distance = ShapeDistance(Centre(m_region.point.x, m_region.point.y), shape, filled);
        hit = distance <= static_cast<float>(m_region.epsilon);
        break;
    }
    case kHitRegionRect: {
        const RECT& r = m_region.rect;
        const float left = static_cast<float>(r.left);
        const float top = static_cast<float>(r.top);
        // The right and bottom pixels belong to the region, so the box runs to their far edges:
        // left = right = 10 covers x from 10.0 to 11.0.
        const float right = static_cast<float>(r.right) + 1.0f;
        const float bottom = static_cast<float>(r.bottom) + 1.0f;
        const std::vector<POINTFLOAT> box = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        // The box is convex, so when the corners are inside, everything between them is too.
        if (window)
            hit = std::all_of(shape.begin(), shape.end(), [&](const POINTFLOAT& p) {
                return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
            });
        else
            hit = ShapeTouchesPolygon(shape, filled, box);
        // Measured from the middle of the box. It plays no part in whether the shape hits, just in
        // the reported distance.
        distance = ShapeDistance(POINTFLOAT{(left + right) * 0.5f, (top + bottom) * 0.5f}, shape, filled);
        break;
    }
    case kHitRegionCircle: {
        const POINTFLOAT centre = Centre(m_region.center.x, m_region.center.y);
        const float radius = static_cast<float>(m_region.radius);
        distance = ShapeDistance(centre, shape, filled);
        if (window)
            hit = std::all_of(shape.begin(), shape.end(),
                              [&](const POINTFLOAT& p) { return Distance(p, centre) <= radius; });
        else
            hit = distance <= radius;
        break;
    }
    case kHitRegionFence: {
        // Fewer than three points enclose no area, so nothing is hit.
        if (!m_region.fence || m_region.fenceCount < 3)
            return;
        std::vector<POINTFLOAT> fence;
        for (int i = 0; i < m_region.fenceCount; ++i)
            fence.push_back(Centre(m_region.fence[i].x, m_region.fence[i].y));
        if (window)
            hit = std::all_of(shape.begin(), shape.end(), [&](const POINTFLOAT& p) { return InsidePolygon(p, fence); });
        else
            hit = ShapeTouchesPolygon(shape, filled, fence);
        distance = ShapeDistance(fence[0], shape, filled);
        break;
    }
    default:
        return; // no region hits nothing
    }
    if (!hit)
        return;
    m_hitCode = 1;
    // Rounded to the nearest whole pixel, so 2.4 gives 2 and 2.5 gives 3. The minimum keeps the
    // closest hit since clearHitCode.
    const DWORD rounded = static_cast<DWORD>(std::floor(distance + 0.5f));
    m_hitDistance = std::min(m_hitDistance, rounded);
}

} // namespace drawsy
