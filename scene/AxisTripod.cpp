#include <scene/AxisTripod.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>

#include <orvane/interact/CommandMode.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A tripod covers this share of the viewport's world size at its origin
// per unit of length, so it keeps its size on screen.
constexpr float kScreenScale = 0.005f;

// Arrowheads: the barbs of the plain arrow end at 0.9 of the tip and stand
// 0.1 of it off the axis; the gizmo's cone sits on a hexagon at 0.725 of
// the length, its shaft starting at 0.2.
constexpr float kBarbBase = 0.9f;
constexpr float kBarbSpread = 0.1f;
constexpr float kConeBase = 0.725f;
constexpr float kShaftStart = 0.2f;
constexpr float kCapShade = 0.4f;
constexpr int kHexagonCorners = 6;
// The hexagon around the X axis (y, z); the other axes turn it.
constexpr float kHexagon[kHexagonCorners][2] = {{-0.05f, 0.0f}, {-0.025f, 0.0433f}, {0.025f, 0.0433f},
                                                {0.05f, 0.0f},  {0.025f, -0.0433f}, {-0.025f, -0.0433f}};
// The plane handles' lines run from the corner to 0.8 of it.
constexpr float kPlaneHandleInner = 0.8f;

// The cone and its cap draw lit and two-sided, without the depth buffer.
constexpr DWORD kConeLimits = kGWLit | kGWTwoSided;

// A view direction closer than this to the depth axis hides a gizmo arrow;
// a plane handle whose diagonal's depth lies this close to 1 is edge-on.
constexpr float kAxisAlongDepth = 1e-6f;
constexpr float kPlaneEdgeOn = 0.00001f;

// The letter of an axis is drawn with its top-left corner at the tip (the
// graphics window's text anchor); this box holds it.
constexpr int kLabelWidth = 9;
constexpr int kLabelHeight = 11;
// The gizmo's area always holds this many pixels around its origin, and
// a margin on every side.
constexpr int kOriginPixels = 6;
constexpr int kRectMargin = 2;

const char* const kAxisLetters[3] = {"x", "y", "z"};
const int kHandleColors[3] = {kUIColorXTransformGizmo, kUIColorYTransformGizmo, kUIColorZTransformGizmo};

// The depth probes of the seven items in tripod space.
const Point3 kItemProbes[kAxisItemCount] = {
    Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, 0.0f),
    Point3(1.0f, 1.0f, 0.0f), Point3(0.0f, 1.0f, 1.0f), Point3(1.0f, 0.0f, 1.0f)};

// Each plane handle: its axes (first, second) and its flag bit.
struct PlaneHandle {
    int first;
    int second;
    DWORD bit;
};
const PlaneHandle kPlanes[3] = {{0, 1, kTripodHandleXY}, {1, 2, kTripodHandleYZ}, {0, 2, kTripodHandleZX}};
const DWORD kActiveBits[3] = {kTripodActiveX, kTripodActiveY, kTripodActiveZ};
const DWORD kHandleBits[3] = {kTripodHandleX, kTripodHandleY, kTripodHandleZ};

Point3 AxisVector(int axis, float length)
{
    Point3 p(0.0f, 0.0f, 0.0f);
    p[axis] = length;
    return p;
}

// The perpendicular the barbs of an arrow to `tip` stand off by.
Point3 BarbOffset(const Point3& tip)
{
    if (tip.x != 0.0f || tip.y != 0.0f)
        return kBarbSpread * Point3(tip.y, -tip.x, tip.z);
    return kBarbSpread * Point3(tip.x, tip.z, -tip.y);
}

void Line(GraphicsWindow& gw, const Point3& a, const Point3& b)
{
    Point3 points[2] = {a, b};
    gw.polyline(2, points, nullptr, 0, nullptr);
}

void SetLineColor(GraphicsWindow& gw, const Point3& c)
{
    gw.setColor(kGWColorLine, c.x, c.y, c.z);
}

// Corner i of the hexagon of `axis`, scaled by the length.
Point3 HexagonCorner(int axis, int i, float length)
{
    const float a = kHexagon[i % kHexagonCorners][0];
    const float b = kHexagon[i % kHexagonCorners][1];
    switch (axis) {
    case 0:
        return length * Point3(kConeBase, a, b);
    case 1:
        return length * Point3(a, kConeBase, b);
    default:
        return length * Point3(a, b, kConeBase);
    }
}

void Fan(GraphicsWindow& gw, int axis, float length, const Point3& centre, const Point3& color)
{
    for (int i = 0; i < kHexagonCorners; ++i) {
        Point3 points[3] = {centre, HexagonCorner(axis, i, length), HexagonCorner(axis, i + 1, length)};
        Point3 colors[3] = {color, color, color};
        gw.triangle(points, colors);
    }
}

BOOL IsRotatingOrScalingMode()
{
    CommandMode* mode = ModeStackGetTop();
    if (!mode)
        return FALSE;
    const int c = mode->Class();
    return c == ROTATE_COMMAND || c == SCALE_COMMAND || c == SQUASH_COMMAND;
}

// The transform scaled to keep its size on screen, set on the window.
void SetScreenSizedTransform(Viewport& vp, const Matrix3& tm)
{
    const float k = kScreenScale * vp.ViewportWorldSizeAtPoint(tm.GetTrans());
    Matrix3 scaled = tm;
    scaled.PreScale(Point3(k, k, k));
    vp.gw->setTransform(scaled);
}

void DrawPlainAxis(Viewport& vp, int axis, float length, DWORD flags)
{
    GraphicsWindow& gw = *vp.gw;
    const Point3 color = GetUIColor((flags & kActiveBits[axis]) ? kUIColorActiveAxis : kUIColorInactiveAxis);
    Point3 tip = AxisVector(axis, length);
    SetLineColor(gw, color);
    gw.setColor(kGWColorText, color.x, color.y, color.z);
    gw.text(&tip, kAxisLetters[axis]);
    DrawAxisArrow(vp, tip);
}

void DrawGizmoAxis(Viewport& vp, int axis, float length, DWORD flags, const AxisItem& item, const Matrix3& rotation,
                   BOOL parallel, BOOL rotScale)
{
    if (!(flags & kHandleBits[axis]))
        return;
    if (parallel && !rotScale) {
        // An arrow pointing straight at the viewer would be a dot.
        const Point3 v = rotation.VectorTransform(AxisVector(axis, 1.0f));
        if (std::fabs(v.x) <= kAxisAlongDepth && std::fabs(v.y) <= kAxisAlongDepth &&
            std::fabs(std::fabs(v.z) - 1.0f) <= kAxisAlongDepth)
            return;
    }
    GraphicsWindow& gw = *vp.gw;
    const Point3 handle = GetUIColor(kHandleColors[axis]);
    const Point3 color = (flags & kActiveBits[axis]) ? GetUIColor(kUIColorActiveTransformGizmo) : handle;
    if (GetTransformGizmoLabels()) {
        Point3 tip = AxisVector(axis, length);
        gw.setColor(kGWColorText, color.x, color.y, color.z);
        gw.text(&tip, kAxisLetters[axis]);
    }
    DrawAxisArrowCone(vp, axis, length, item.behindCentre, color, handle);
}

void DrawGizmoPlane(Viewport& vp, int plane, float length, DWORD flags, const Matrix3& rotation, BOOL parallel)
{
    const PlaneHandle& h = kPlanes[plane];
    if (!(flags & h.bit))
        return;
    const Point3 corner = AxisVector(h.first, length) + AxisVector(h.second, length);
    if (parallel) {
        const Point3 v = rotation.VectorTransform(AxisVector(h.first, 1.0f) + AxisVector(h.second, 1.0f));
        if (std::fabs(std::fabs(v.z) - 1.0f) <= kPlaneEdgeOn)
            return;
    }
    // Each line takes the colour of the plane's other axis.
    Point3 alongFirst = GetUIColor(kHandleColors[h.second]);
    Point3 alongSecond = GetUIColor(kHandleColors[h.first]);
    if ((flags & kActiveBits[h.first]) && (flags & kActiveBits[h.second]))
        alongFirst = alongSecond = GetUIColor(kUIColorActiveTransformGizmo);
    DrawAxisPlaneHandle(vp, corner, alongSecond, alongFirst);
}

} // namespace

void SortAxisItems(const Matrix3& toView, AxisItem items[kAxisItemCount])
{
    for (int i = 0; i < kAxisItemCount; ++i)
        items[i] = {i, (kItemProbes[i] * toView).z, 0};
    const float centre = items[kAxisItemCentre].depth;
    for (int i = 0; i < kAxisItemCount; ++i)
        items[i].behindCentre = items[i].depth < centre ? 1 : 0;
    std::sort(items, items + kAxisItemCount, [](const AxisItem& a, const AxisItem& b) { return a.depth < b.depth; });
}

void DrawAxisArrow(Viewport& vp, const Point3& tip)
{
    GraphicsWindow& gw = *vp.gw;
    const Point3 p = BarbOffset(tip);
    Line(gw, Point3(0.0f, 0.0f, 0.0f), tip);
    Line(gw, tip, kBarbBase * tip + p);
    Line(gw, tip, kBarbBase * tip - p);
}

void DrawAxisArrowCone(Viewport& vp, int axis, float length, int behind, const Point3& lineColor,
                       const Point3& faceColor)
{
    GraphicsWindow& gw = *vp.gw;
    const DWORD limits = gw.getRndLimits();
    const BOOL picking = (limits & kGWPickMode) != 0;
    if (!picking)
        gw.setRndLimits(kConeLimits);
    auto shaft = [&]() {
        SetLineColor(gw, lineColor);
        Line(gw, AxisVector(axis, kShaftStart * length), AxisVector(axis, kConeBase * length));
    };
    if (!behind)
        shaft();
    gw.setMaterial(Material());
    auto cone = [&]() { Fan(gw, axis, length, AxisVector(axis, length), faceColor); };
    auto cap = [&]() { Fan(gw, axis, length, AxisVector(axis, kConeBase * length), kCapShade * faceColor); };
    // The near part of a cone covers the far one: an arrow pointing away
    // draws its cap over its cone, one pointing near its cone over its cap.
    if (behind) {
        cone();
        cap();
        shaft();
    } else {
        cap();
        cone();
    }
    if (!picking)
        gw.setRndLimits(limits);
}

void DrawAxisPlaneHandle(Viewport& vp, const Point3& corner, const Point3& color1, const Point3& color2)
{
    GraphicsWindow& gw = *vp.gw;
    // The first non-zero coordinate is the plane's first axis.
    int first = -1;
    int second = -1;
    for (int i = 0; i < 3; ++i) {
        if (corner[i] == 0.0f)
            continue;
        if (first < 0)
            first = i;
        else
            second = i;
    }
    if (first < 0 || second < 0)
        return;
    Point3 endFirst = corner;
    endFirst[first] *= kPlaneHandleInner;
    Point3 endSecond = corner;
    endSecond[second] *= kPlaneHandleInner;
    SetLineColor(gw, color2);
    Line(gw, corner, endFirst);
    SetLineColor(gw, color1);
    Line(gw, corner, endSecond);
}

void DrawAxisCentre(Viewport& vp)
{
    GraphicsWindow& gw = *vp.gw;
    Point3 origin(0.0f, 0.0f, 0.0f);
    if (gw.getRndLimits() & kGWPickMode)
        gw.marker(&origin, kGWMarkerX);
    gw.marker(&origin, kGWMarkerBigBox);
}

void DrawAxisTripodLabeled(Viewport* vp, const Matrix3& tm, DWORD flags, float length)
{
    if (!vp || !vp->gw)
        return;
    GraphicsWindow& gw = *vp->gw;
    const DWORD limits = gw.getRndLimits();
    const BOOL picking = (limits & kGWPickMode) != 0;
    const Matrix3 toView = tm * vp->worldToView;
    AxisItem items[kAxisItemCount];
    if (picking) {
        // Hit testing takes the parts in id order, none behind another.
        for (int i = 0; i < kAxisItemCount; ++i)
            items[i] = {i, 0.0f, 0};
    } else {
        SortAxisItems(toView, items);
    }
    Matrix3 rotation = toView;
    rotation.NoScale();
    rotation.NoTrans();

    SetScreenSizedTransform(*vp, tm);
    gw.setRndLimits(limits & ~DWORD(kGWZBuffer));

    const BOOL parallel = !vp->perspective;
    const BOOL rotScale = IsRotatingOrScalingMode();
    const BOOL gizmo = (flags & kTripodGizmo) != 0;
    for (const AxisItem& item : items) {
        switch (item.id) {
        case kAxisItemX:
        case kAxisItemY:
        case kAxisItemZ:
            if (gizmo)
                DrawGizmoAxis(*vp, item.id, length, flags, item, rotation, parallel, rotScale);
            else
                DrawPlainAxis(*vp, item.id, length, flags);
            break;
        case kAxisItemCentre:
            if (gizmo && (flags & kTripodHandleCentre)) {
                SetLineColor(gw, GetUIColor(kUIColorActiveTransformGizmo));
                if (GetTransformGizmoCenter())
                    DrawAxisCentre(*vp);
            }
            break;
        case kAxisItemXY:
        case kAxisItemYZ:
        case kAxisItemZX:
            if (gizmo && GetTransformGizmoPlanes())
                DrawGizmoPlane(*vp, item.id - kAxisItemXY, length, flags, rotation, parallel);
            break;
        }
    }
    gw.setRndLimits(limits);
}

void ExtendRectByPoint(RECT& rect, const IPoint3& screen)
{
    if (screen.x == kGWUnprojectable || screen.y == kGWUnprojectable)
        return;
    rect.left = std::min<LONG>(rect.left, screen.x);
    rect.top = std::min<LONG>(rect.top, screen.y);
    rect.right = std::max<LONG>(rect.right, screen.x);
    rect.bottom = std::max<LONG>(rect.bottom, screen.y);
}

void GetAxisTripodRect(GraphicsWindow& gw, const Point3& tip, RECT& rect)
{
    IPoint3 s;
    gw.hTransPoint(&tip, &s);
    ExtendRectByPoint(rect, s);
    if (s.x != kGWUnprojectable && s.y != kGWUnprojectable)
        ExtendRectByPoint(rect, IPoint3(s.x + kLabelWidth, s.y + kLabelHeight, s.z));
    const Point3 p = BarbOffset(tip);
    const Point3 barbs[2] = {kBarbBase * tip + p, kBarbBase * tip - p};
    for (const Point3& b : barbs) {
        gw.hTransPoint(&b, &s);
        ExtendRectByPoint(rect, s);
    }
}

void GetGizmoScreenRect(Viewport* vp, const Matrix3& tm, float length, RECT& rect)
{
    SetRectEmpty(&rect);
    if (!vp || !vp->gw)
        return;
    GraphicsWindow& gw = *vp->gw;
    SetScreenSizedTransform(*vp, tm);
    const Point3 zero(0.0f, 0.0f, 0.0f);
    IPoint3 origin;
    gw.hTransPoint(&zero, &origin);
    const BOOL originShown = origin.x != kGWUnprojectable && origin.y != kGWUnprojectable;
    if (originShown)
        rect = {origin.x, origin.y, origin.x, origin.y};
    else
        rect = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    const Point3 tips[6] = {Point3(length, 0.0f, 0.0f),   Point3(0.0f, length, 0.0f),   Point3(0.0f, 0.0f, length),
                            Point3(length, length, 0.0f), Point3(0.0f, length, length), Point3(length, 0.0f, length)};
    for (const Point3& tip : tips)
        GetAxisTripodRect(gw, tip, rect);
    if (originShown) {
        ExtendRectByPoint(rect, IPoint3(origin.x - kOriginPixels, origin.y - kOriginPixels, 0));
        ExtendRectByPoint(rect, IPoint3(origin.x + kOriginPixels, origin.y + kOriginPixels, 0));
    }
    if (rect.left > rect.right || rect.top > rect.bottom) {
        SetRectEmpty(&rect);
        return;
    }
    InflateRect(&rect, kRectMargin, kRectMargin);
}
