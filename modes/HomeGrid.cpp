/*
 * Draws an adaptive reference grid into a viewport and holds its process-wide parameters. A
 * drawing goes from the display callback to DrawHomeGrid, which measures the visible part of the
 * grid plane as a frame, settles a major spacing from the frame's pixel size, snaps the frame to
 * it, then draws minor, major and origin lines in that order. The frame functions also set the
 * window's transform, so they must run before lines are drawn. The setters write s_grid and the
 * drawing reads it. The snapped extents stay in the viewport, where HomeGridViewportRect later
 * reads them.
 */
#include <modes/HomeGrid.h>

#include <modes/GridManager.h>
#include <modes/Playback.h>

#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <scene/Redraw.h>

#include <orvane/services/SceneDisplay.h>

#include <baskel/DebugPrint.h>
#include <drawsy/UIColors.h>

#include <tessal/IPoint2.h>
#include <tessal/IPoint3.h>
#include <tessal/Ray.h>

#include <algorithm>
#include <cmath>

namespace {

// Beyond these the spacing has run away: nothing is drawn at all.
constexpr double kMaxSpacing = 1e7;
constexpr double kMinSpacing = 1e-7;
// Extents narrower than this, or reaching beyond kMaxExtent, draw no lines.
constexpr double kMinExtent = 0.001;
constexpr double kMaxExtent = 1e6;
// Lines are never closer than this many pixels.
constexpr int kMinLinePixels = 5;
// The screen distance (pixels) whose world size gives the pixel size of
// orthographic views.
constexpr int kPixelProbe = 100;
// A perspective view whose side rays miss the plane shows this square.
constexpr float kFallbackHalfExtent = 500.0f;
// A ray grazing the plane flatter than this counts as a miss.
constexpr float kMinRayElevation = 0.1f;
// Depth-buffered lines are cut into pieces so that they sink into the
// surfaces they cross without long lines vanishing.
constexpr int kDepthLinePieces = 6;
constexpr DWORD kRndModeDepth = 0x20;
// Major lines take three quarters of the base brightness. Minor lines start at the full base and
// approach this same shade as they spread, so a minor line that turns into a major one at the next
// spacing step does not jump in colour.
constexpr float kMajorShade = 0.75f;
constexpr float kWhiteOriginGrey = 0.8f;
// No sweep draws more lines than this, whatever the extents say.
constexpr int kMaxLinesPerSweep = 100000;
constexpr int kBoxLevel = 7;

struct HomeGridSettings {
    float spacing = kHomeGridDefaultSpacing;
    int majorLines = kHomeGridDefaultMajorLines;
    // While nonzero, the grid is never drawn finer than `spacing`; zooming out still coarsens it.
    int inhibit = 1;
    float intensity = kHomeGridDefaultIntensity;
    int whiteOrigin = 0;
    int useGridColor = 0;
};
HomeGridSettings s_grid;

BOOL IsViewPlaneGrid(const Viewport& vp)
{
    return !vp.perspective && vp.viewType != kViewUser && vp.viewType != kViewCamera;
}

// Dropping the translation makes the plane pass through the world origin however the view is
// panned.
Matrix3 RotationOf(const Matrix3& tm)
{
    Matrix3 rotation = tm;
    rotation.NoTrans();
    return rotation;
}

// Mirrors the intensity (and the white-origin switch as its sign) into
// UI colour 4.
void MirrorIntensity()
{
    const float sign = s_grid.whiteOrigin ? -1.0f : 1.0f;
    Point3 mirror(sign * s_grid.intensity, sign * s_grid.intensity, sign * s_grid.intensity);
    SetUIColor(kUIColorGridIntensity, mirror);
}

enum class GridView { ViewPlane, UserOrtho, Perspective };

// The perspective flag outranks the view type: a camera view with the flag set is Perspective, the
// same view without it is UserOrtho. Types not named here fall to ViewPlane.
GridView KindOfView(const Viewport& vp)
{
    if (vp.perspective)
        return GridView::Perspective;
    switch (vp.viewType) {
    case kViewPerspective:
        return GridView::Perspective;
    case kViewUser:
    case kViewCamera:
    case kViewSpot:
        return GridView::UserOrtho;
    default:
        return GridView::ViewPlane;
    }
}

struct GridFrame {
    double x0, x1, y0, y1;
    double pixel; // world units per pixel
};

// Works in the axes of the view plane, which the transform set here also gives to the lines.
// Subtracting the view position of the world origin makes 0 fall on that origin. Screen y grows
// downwards, so the bottom right corner supplies the low y and the top left the high one. The
// pixel size is measured across 100 pixels: if they span 250 units, one pixel is 2.5 units.
GridFrame ViewPlaneFrame(Viewport& vp)
{
    vp.gw->setTransform(RotationOf(vp.viewToWorld));
    const Point3 a = vp.MapScreenToView(IPoint2(0, 0), 0.0f);
    const Point3 b = vp.MapScreenToView(IPoint2(kPixelProbe, 0), 0.0f);
    const Point3 trans = vp.worldToView.GetTrans();
    const Point3 topLeft = vp.MapScreenToView(IPoint2(0, 0), 0.0f) - trans;
    const Point3 bottomRight = vp.MapScreenToView(IPoint2(vp.width, vp.height), 0.0f) - trans;
    return {topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, (b - a).Length() / kPixelProbe};
}

// A turned view cuts the plane in a slanted shape, so the frame is the box around the points found
// for the four screen corners.
GridFrame ConstructionPlaneFrame(Viewport& vp)
{
    vp.gw->setTransform(Matrix3());
    const IPoint2 corners[4] = {IPoint2(0, 0), IPoint2(vp.width, 0), IPoint2(0, vp.height),
                                IPoint2(vp.width, vp.height)};
    Point3 a;
    Point3 b;
    GetPointOnConstructionPlane(&vp, IPoint2(0, 0), &a);
    GetPointOnConstructionPlane(&vp, IPoint2(kPixelProbe, 0), &b);
    GridFrame frame{0.0, 0.0, 0.0, 0.0, (b - a).Length() / kPixelProbe};
    for (int i = 0; i < 4; ++i) {
        Point3 p;
        GetPointOnConstructionPlane(&vp, corners[i], &p);
        // The first corner seeds the bounds; the zeros the frame starts with would otherwise
        // stretch it to the origin.
        frame.x0 = i ? std::min(frame.x0, double(p.x)) : p.x;
        frame.x1 = i ? std::max(frame.x1, double(p.x)) : p.x;
        frame.y0 = i ? std::min(frame.y0, double(p.y)) : p.y;
        frame.y1 = i ? std::max(frame.y1, double(p.y)) : p.y;
    }
    return frame;
}

// Builds a square around the centre hit, its side being the distance between the hits at the
// middle of the left and right edges. Hits 800 units apart in a window 400 pixels wide give a half
// side of 400 and 2 units per pixel. With the display switch off or one of the rays missing, the
// fallback square is centred on the start of the central ray instead.
GridFrame PerspectiveFrame(Viewport& vp)
{
    vp.gw->setTransform(Matrix3());
    const float w = static_cast<float>(vp.width);
    const float h = static_cast<float>(vp.height);
    Point3 left;
    Point3 right;
    Point3 centre;
    if (GridMgrGetDisplaySwitch() && HomeGridRayHit(vp, 0.0f, h / 2.0f, left) &&
        HomeGridRayHit(vp, w, h / 2.0f, right) && HomeGridRayHit(vp, w / 2.0f, h / 2.0f, centre)) {
        const double d = (right - left).Length();
        return {centre.x - d / 2.0, centre.x + d / 2.0, centre.y - d / 2.0, centre.y + d / 2.0, d / w};
    }
    Ray ray;
    vp.MapScreenToViewRay(w / 2.0f, h / 2.0f, ray);
    const Point3 origin = ray.p * Inverse(GetHomeGridPlaneTM(vp));
    return {origin.x - kFallbackHalfExtent, origin.x + kFallbackHalfExtent, origin.y - kFallbackHalfExtent,
            origin.y + kFallbackHalfExtent, 2.0 * kFallbackHalfExtent / w};
}

// Settles the major spacing so that T <= S < T x L; false when it runs away.
bool AdaptSpacing(double pixel, double& major)
{
    const int lines = s_grid.majorLines;
    // The target is the size of a major cell whose minor lines are just 5 pixels apart. With 10
    // lines and 1 unit per pixel it is 50, so a home spacing of 10 grows to 100. At 0.01 units per
    // pixel it is 0.5, and 10 shrinks to 1, where it stops because 1 is below 0.5 x 10.
    const double target = double(kMinLinePixels) * lines * pixel;
    major = s_grid.spacing;
    if (target > major) {
        // A pass changes the spacing only because `lines` is at least 2, as the default and
        // ApplyHomeGridParams ensure; with 1 the loop would not end.
        while (major < target) {
            major *= lines;
            if (major > kMaxSpacing)
                return false;
        }
    } else if (target < major) {
        while (major >= target * lines) {
            major /= lines;
            if (major < kMinSpacing)
                return false;
        }
    }
    return true;
}

// Truncation goes towards zero, so one more step is taken to land at or below v for either sign:
// with step 10, 25 gives 10 and -25 gives -30. The result is less than two steps away.
double SnapDown(double v, double step)
{
    return (std::trunc(v / step) - 1.0) * step;
}

// The mirror case, at or above v: with step 10, 25 gives 30 and -25 gives -10.
double SnapUp(double v, double step)
{
    return (std::trunc(v / step) + 1.0) * step;
}

void DrawLine(GraphicsWindow& gw, bool depth, const Point3& a, const Point3& b)
{
    if (!depth) {
        Point3 pts[2] = {a, b};
        gw.polyline(2, pts, nullptr, 0, nullptr);
        return;
    }
    Point3 pts[kDepthLinePieces + 1];
    for (int k = 0; k <= kDepthLinePieces; ++k)
        pts[k] = a + (static_cast<float>(k) / kDepthLinePieces) * (b - a);
    gw.polyline(kDepthLinePieces + 1, pts, nullptr, 0, nullptr);
}

// Vertical lines x0, x0 + step, ... up to x1, then horizontal ones.
void DrawLines(GraphicsWindow& gw, bool depth, const GridFrame& f, double step)
{
    // Positions come from the index rather than from repeated adding, so rounding errors do not
    // pile up over a long sweep.
    for (int i = 0; i < kMaxLinesPerSweep; ++i) {
        const double x = f.x0 + i * step;
        if (x > f.x1)
            break;
        DrawLine(gw, depth, Point3(float(x), float(f.y0), 0.0f), Point3(float(x), float(f.y1), 0.0f));
    }
    for (int i = 0; i < kMaxLinesPerSweep; ++i) {
        const double y = f.y0 + i * step;
        if (y > f.y1)
            break;
        DrawLine(gw, depth, Point3(float(f.x0), float(y), 0.0f), Point3(float(f.x1), float(y), 0.0f));
    }
}

void SetLineColor(GraphicsWindow& gw, const Point3& c)
{
    gw.setColor(kGWColorLine, c.x, c.y, c.z);
}

// Applied to the snapped extents. Failing it costs the minor and major lines, while DrawHomeGrid
// still goes on to the origin lines.
bool DegenerateExtents(const GridFrame& f)
{
    const double limit = kMaxExtent;
    return f.x1 - f.x0 < kMinExtent || f.y1 - f.y0 < kMinExtent || std::fabs(f.x0) > limit || std::fabs(f.x1) > limit ||
           std::fabs(f.y0) > limit || std::fabs(f.y1) > limit;
}

// Passes the scene's callbacks on to the free functions. A ViewExp with no Viewport behind it
// draws nothing and reports an empty rectangle.
class HomeGridDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue t, ViewExp* vpt, int flags) override
    {
        if (Viewport* vp = ViewportOfViewExp(vpt))
            DrawHomeGrid(t, *vp, flags);
        return 0;
    }
    void CallbackGetRect(TimeValue t, ViewExp* vpt, RECT* rect) override
    {
        if (!rect)
            return;
        SetRectEmpty(rect);
        if (Viewport* vp = ViewportOfViewExp(vpt))
            HomeGridViewportRect(t, *vp, *rect);
    }
};
// Registered by address, so it needs static lifetime.
HomeGridDisplay s_display;

} // namespace

float GetHomeGridSpacing()
{
    return s_grid.spacing;
}

int GetHomeGridMajorLines()
{
    return s_grid.majorLines;
}

int GetHomeGridInhibit()
{
    return s_grid.inhibit;
}

void ApplyHomeGridParams(float spacing, int majorLines, int inhibit, int allViews, int fastRedraw, int force)
{
    // The negated comparison refuses NaN as well, since NaN compares false with everything;
    // isfinite then catches infinity.
    if (majorLines < 2 || !(spacing > 0.0f) || !std::isfinite(spacing)) {
        DebugPrint("home grid: refused spacing %g with %d lines per major line\n", spacing, majorLines);
        return;
    }
    // allViews and fastRedraw do not count as changes: repeating the same values with allViews
    // newly set redraws nothing without force.
    if (spacing == s_grid.spacing && majorLines == s_grid.majorLines && inhibit == s_grid.inhibit && !force)
        return;
    s_grid.spacing = spacing;
    s_grid.majorLines = majorLines;
    s_grid.inhibit = inhibit;

    StartRedrawTimer(0);
    while (Viewport* vp = NextViewportToRedraw()) {
        if (!allViews && !vp->active)
            continue;
        // The level is saved for each viewport and put back after its redraw, so the coarse
        // display lasts for this one drawing only.
        const int level = vp->displayLevel;
        if (fastRedraw) {
            vp->displayLevel = vp->currentLevel = kBoxLevel;
            vp->ResetDegradeTimes();
        }
        InvalidateViewport(vp, 0);
        SceneRedrawViewport(vp, GetTimeAndPlayback().GetTime(), kRedrawKindForced);
        if (fastRedraw) {
            vp->displayLevel = vp->currentLevel = level;
            vp->ResetDegradeTimes();
        }
    }
    EndRedrawTimer(0);
    // UpdateWindow paints the panel's pending area at once instead of leaving it to the message
    // loop.
    if (HWND panel = GetViewPanelWindow())
        UpdateWindow(panel);
}

float GridGetIntensity()
{
    return s_grid.intensity;
}

void GridSetIntensity(float intensity)
{
    s_grid.intensity = intensity;
    MirrorIntensity();
}

int GridGetWhiteOrigin()
{
    return s_grid.whiteOrigin;
}

void GridSetWhiteOrigin(int on)
{
    s_grid.whiteOrigin = on;
    // Rebuilt from the stored intensity: the colour table keeps components
    // to 0..1, so the negated mirror reads back as black.
    MirrorIntensity();
}

int GridGetUseGridColor()
{
    return s_grid.useGridColor;
}

void GridSetUseGridColor(int on)
{
    // Only stored; the next drawing picks it up.
    s_grid.useGridColor = on;
}

Matrix3 GetHomeGridPlaneTM(const Viewport& vp)
{
    return IsViewPlaneGrid(vp) ? RotationOf(vp.viewToWorld) : Matrix3();
}

BOOL HomeGridRayHit(const Viewport& vp, float sx, float sy, Point3& out)
{
    Ray ray;
    vp.MapScreenToViewRay(sx, sy, ray);
    const Matrix3 plane = GetHomeGridPlaneTM(vp);
    const Matrix3 toPlane = Inverse(plane);
    // In plane coordinates the grid is z = 0, which reduces the hit to one division: from z = 50
    // with a direction z of -0.5, the factor along the ray is 100.
    const Point3 origin = ray.p * toPlane;
    const Point3 dir = toPlane.VectorTransform(ray.dir);
    // The ray must start off the plane and head towards it, from either side. Equal signs mean
    // that the crossing lies behind the start.
    if (origin.z == 0.0f || std::fabs(dir.z) < kMinRayElevation || (origin.z > 0.0f) == (dir.z > 0.0f))
        return FALSE;
    const Point3 onPlane = origin + (-origin.z / dir.z) * dir;
    // z is set to exactly 0 to drop the rounding left by the step above before returning to world
    // space.
    out = Point3(onPlane.x, onPlane.y, 0.0f) * plane;
    return TRUE;
}

void HomeGridViewportRect(TimeValue, Viewport& vp, RECT& out)
{
    if (!vp.showGrid) {
        SetRect(&out, 0, 0, 0, 0);
        return;
    }
    if (IsViewPlaneGrid(vp) || !vp.gw) {
        SetRect(&out, 0, 0, vp.width, vp.height);
        return;
    }
    // The extents are those DrawHomeGrid last stored, so the rectangle describes the last grid
    // drawn. The corners are taken as world points, hence the identity transform.
    vp.gw->setTransform(Matrix3());
    const float* e = vp.gridExtent;
    const Point3 corners[4] = {Point3(e[0], e[2], 0.0f), Point3(e[1], e[2], 0.0f), Point3(e[0], e[3], 0.0f),
                               Point3(e[1], e[3], 0.0f)};
    for (int i = 0; i < 4; ++i) {
        IPoint3 p;
        // A clipped corner cannot bound the visible part of the grid, so the whole viewport is
        // reported.
        if (vp.gw->wTransPoint(&corners[i], &p) & kGWClipped) {
            SetRect(&out, 0, 0, vp.width, vp.height);
            return;
        }
        if (i == 0) {
            SetRect(&out, p.x, p.y, p.x, p.y);
            continue;
        }
        out.left = std::min<LONG>(out.left, p.x);
        out.right = std::max<LONG>(out.right, p.x);
        out.top = std::min<LONG>(out.top, p.y);
        out.bottom = std::max<LONG>(out.bottom, p.y);
    }
}

void DrawHomeGrid(TimeValue, Viewport& vp, int)
{
    if (!vp.showGrid || !vp.gw)
        return;
    GraphicsWindow& gw = *vp.gw;
    GridFrame f{};
    switch (KindOfView(vp)) {
    case GridView::ViewPlane:
        f = ViewPlaneFrame(vp);
        break;
    case GridView::UserOrtho:
        f = ConstructionPlaneFrame(vp);
        break;
    case GridView::Perspective:
        f = PerspectiveFrame(vp);
        break;
    }
    // A zero or undefined pixel size would settle on no spacing at all.
    if (!(f.pixel > 0.0) || !std::isfinite(f.pixel))
        return;

    double major = 0.0;
    if (!AdaptSpacing(f.pixel, major))
        return;
    const int lines = s_grid.majorLines;
    const double minor = major / lines;
    bool clamped = false;
    // Makes the home spacing the finest one. With a home spacing of 10, a settled major of 100
    // still gets minor lines at 10, while a settled 10 or 1 is drawn as major lines at 10 alone.
    if (s_grid.inhibit && major <= s_grid.spacing) {
        major = s_grid.spacing;
        clamped = true;
    }

    // Starting on a multiple of the major spacing lines the grid up with the origin and lets every
    // L-th minor line fall on a major one, which is drawn later and covers it.
    f.x0 = SnapDown(f.x0, major);
    f.x1 = SnapUp(f.x1, major);
    f.y0 = SnapDown(f.y0, major);
    f.y1 = SnapUp(f.y1, major);
    vp.gridExtent[0] = float(f.x0);
    vp.gridExtent[1] = float(f.x1);
    vp.gridExtent[2] = float(f.y0);
    vp.gridExtent[3] = float(f.y1);

    // The minor lines fade from full at 5 pixels apart towards nothing at
    // 5 x L pixels apart.
    const double nearest = double(kMinLinePixels) * lines;
    // With 10 lines `nearest` is 50 pixels: a major cell of 50 gives fade 1 and shade 1, and one
    // of 275 gives 0.5 and 0.875. A clamped spacing can push the fade outside 0..1, which has no
    // effect because minor lines are then left out.
    const float fade = float(1.0 - (major / f.pixel - nearest) / (nearest * lines - nearest));
    const float minorShade = kMajorShade + (1.0f - kMajorShade) * fade;
    Point3 minorColor;
    Point3 majorColor;
    if (s_grid.useGridColor) {
        const Point3 c = GetUIColor(kUIColorGrid);
        // Lightens the colour halfway to white: a component of 0.5 becomes 0.75.
        const Point3 base((c.x + 1.0f) / 2.0f, (c.y + 1.0f) / 2.0f, (c.z + 1.0f) / 2.0f);
        minorColor = minorShade * base;
        majorColor = kMajorShade * base;
    } else {
        float minorGrey = s_grid.intensity * minorShade;
        float majorGrey = s_grid.intensity * kMajorShade;
        if (s_grid.whiteOrigin) {
            // Inverting also swaps which lines are lighter: at intensity 0.62 and full minor
            // shade, minor 0.62 becomes 0.38 and major 0.465 becomes 0.535.
            minorGrey = 1.0f - minorGrey;
            majorGrey = 1.0f - majorGrey;
        }
        minorColor = Point3(minorGrey, minorGrey, minorGrey);
        majorColor = Point3(majorGrey, majorGrey, majorGrey);
    }
    const bool depth = (gw.getRndMode() & kRndModeDepth) != 0;

    const BOOL homeActive = IsHomeGridActive();
    if (homeActive || GridManagerIsFloatingOnly()) {
        if (DegenerateExtents(f)) {
            SetViewportGridSpacing(&vp, float(major));
        } else {
            if (!clamped) {
                SetLineColor(gw, minorColor);
                DrawLines(gw, depth, f, minor);
            }
            // Reports the finest spacing drawn, which is the major one when minor lines were left
            // out.
            SetViewportGridSpacing(&vp, float(clamped ? major : minor));
            SetLineColor(gw, majorColor);
            DrawLines(gw, depth, f, major);
        }
    }

    // Without an active home grid the origin lines keep the major colour. They stand outside the
    // test above, so they are drawn even when the other lines are not.
    Point3 originColor = majorColor;
    if (homeActive) {
        if (s_grid.useGridColor)
            originColor = GetUIColor(kUIColorGrid);
        else if (s_grid.whiteOrigin)
            originColor = Point3(kWhiteOriginGrey, kWhiteOriginGrey, kWhiteOriginGrey);
        else
            originColor = Point3(0.0f, 0.0f, 0.0f);
    }
    SetLineColor(gw, originColor);
    if (f.x0 <= 0.0 && 0.0 <= f.x1)
        DrawLine(gw, depth, Point3(0.0f, float(f.y0), 0.0f), Point3(0.0f, float(f.y1), 0.0f));
    if (f.y0 <= 0.0 && 0.0 <= f.y1)
        DrawLine(gw, depth, Point3(float(f.x0), 0.0f, 0.0f), Point3(float(f.x1), 0.0f, 0.0f));
}

void RegisterHomeGridDisplay()
{
    AddSceneDisplayCallback(0, &s_display);
}
