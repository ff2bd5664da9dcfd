/*
 * Draws the arc-rotate circle with its handles and tells which part of it lies under a point. One
 * static gizmo object holds the state: the free functions set its enable flag and highlight, while
 * CallbackGetRect works out centre and radius from the active viewport. Drawing, hit testing and
 * the cursor choice all read that geometry, so an area query has to come first; until then centre
 * and radius are 0.
 */
#include <viewport/ArcRotateGizmo.h>

#include <viewport/intern/ScreenDrawing.h>

#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <orvane/services/SceneDisplay.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr DWORD kGizmoZBufferLimit = 0x20;
constexpr int kGizmoLineKind = 0;
constexpr int kCircleColour = kUIColorArcball;
constexpr int kHighlightColour = kUIColorArcballHilite;
constexpr int kHighlightSides = 1;
constexpr int kHighlightTopBottom = 2;
constexpr int kCirclePoints = 32;
// 2 pi / 31: the last point repeats the first, closing the circle.
constexpr float kCircleStep = 0.202683397f;
constexpr int kHandleMarkers[] = {5, 4};
// Pixels added round the circle in the area query, as room for the handle markers centred on its
// edge.
constexpr int kAreaMargin = 6;
// Reach in pixels to each side of a handle's centre, so 6 makes a square of 13 by 13.
constexpr int kHandleReach = 6;
constexpr int kRadiusDivisor = 3;
// View types the gizmo is shown in: the fixed, user and perspective views
// and grid views; not camera, light or shape views.
constexpr int kLastOrdinaryViewType = 7;
constexpr int kGridViewType = 9;

// Cursors by hit code, without and with angle snap.
struct GizmoCursorRow {
    int hit;
    int cursor;
    int snapCursor;
};
// Every code HitTest returns has a row here; a new code needs one too, or ArcRotateGizmoCursor
// returns null for it.
constexpr GizmoCursorRow kGizmoCursors[] = {
    {kArcRotateInside, 202, 1055},
    {kArcRotateSideHandle, 204, 1056},
    {kArcRotateTopHandle, 205, 1057},
    {kArcRotateOutside, 203, 1058},
};

class ArcRotateGizmo : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
        if (!enabled || !vp || !vp->gw || !vp->active)
            return 0;
        // Types 8 and from 10 up stop here, while 9 passes. CallbackGetRect makes no such test, so
        // the geometry is updated for them all the same.
        if (vp->viewType > kLastOrdinaryViewType && vp->viewType != kGridViewType)
            return 0;
        GraphicsWindow* gw = vp->gw;
        gw->setRndLimits(gw->getRndLimits() & ~kGizmoZBufferLimit);
        // Not used by name again; it lives until the function returns and so spans all the drawing
        // below.
        const ScreenDrawing screen(*vp);
        Colour(gw, kCircleColour);
        Point3 circle[kCirclePoints];
        for (int i = 0; i < kCirclePoints; ++i) {
            const float angle = i * kCircleStep;
            // The offset is cut to whole pixels before the centre is added, so the circle meets
            // its handles: with cx 400 and radius 200 the first point has x 600, where the right
            // handle is drawn.
            circle[i] = Point3(static_cast<float>(cx + static_cast<int>(radius * std::cos(angle))),
                               static_cast<float>(cy + static_cast<int>(radius * std::sin(angle))), 0.0f);
        }
        gw->polyline(kCirclePoints, circle, nullptr, 1, nullptr);
        // Switched only after the circle is drawn, so the circle keeps its plain colour.
        if (highlight == kHighlightSides)
            Colour(gw, kHighlightColour);
        Handle(gw, cx - radius, cy);
        Handle(gw, cx + radius, cy);
        // Set in either case, because the side handles may have left the highlight colour in
        // force.
        Colour(gw, highlight == kHighlightTopBottom ? kHighlightColour : kCircleColour);
        Handle(gw, cx, cy - radius);
        Handle(gw, cx, cy + radius);
        return 0;
    }
    // The only place centre and radius change. An inactive viewport gets an empty rectangle and
    // returns before touching them, so querying it leaves the active viewport's geometry intact.
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
        SetRectEmpty(rect);
        if (!vp || !vp->active)
            return;
        cx = vp->width / 2;
        cy = vp->height / 2;
        // A third of the shorter side. A 900 by 600 viewport gives centre (450, 300) and radius
        // 200, and the rectangle runs from (244, 94) to (656, 506).
        radius = (cy < cx ? vp->height : vp->width) / kRadiusDivisor;
        SetRect(rect, cx - radius - kAreaMargin, cy - radius - kAreaMargin, cx + radius + kAreaMargin,
                cy + radius + kAreaMargin);
    }
    int CallbackIsForeground() override { return 1; }

    // Handles are tested before the circle, since each is centred on its edge and would otherwise
    // read as inside or outside.
    int HitTest(int x, int y) const
    {
        const bool onSideRow = std::abs(y - cy) <= kHandleReach;
        if (onSideRow && (std::abs(x - (cx - radius)) <= kHandleReach || std::abs(x - (cx + radius)) <= kHandleReach))
            return kArcRotateSideHandle;
        const bool onMiddleColumn = std::abs(x - cx) <= kHandleReach;
        if (onMiddleColumn &&
            (std::abs(y - (cy - radius)) <= kHandleReach || std::abs(y - (cy + radius)) <= kHandleReach))
            return kArcRotateTopHandle;
        const double dx = x - cx;
        const double dy = y - cy;
        // The distance is truncated, so with radius 200 a point 200.9 away is still inside and one
        // 201 away is outside.
        return static_cast<int>(std::sqrt(dx * dx + dy * dy)) <= radius ? kArcRotateInside : kArcRotateOutside;
    }

    int enabled = 0;
    int highlight = 0;
    int cx = 0;
    int cy = 0;
    int radius = 0;

  private:
    static void Colour(GraphicsWindow* gw, int colour)
    {
        const Point3 c = GetUIColor(colour);
        gw->setColor(kGizmoLineKind, c.x, c.y, c.z);
    }
    // A handle: the markers of both types at one point.
    static void Handle(GraphicsWindow* gw, int x, int y)
    {
        Point3 point(static_cast<float>(x), static_cast<float>(y), 0.0f);
        for (int type : kHandleMarkers)
            gw->marker(&point, type);
    }
};

ArcRotateGizmo s_gizmo;

} // namespace

SceneDisplayCallback* GetArcRotateGizmoDisplay()
{
    return &s_gizmo;
}

void EnableArcRotateGizmoDisplay(int on)
{
    s_gizmo.enabled = on;
}

int IsArcRotateGizmoDisplayEnabled()
{
    return s_gizmo.enabled;
}

// Values other than 1 and 2 highlight nothing.
void SetArcRotateGizmoHighlightPair(int highlight)
{
    s_gizmo.highlight = highlight;
}

int ArcRotateGizmoHitTest(int x, int y)
{
    return s_gizmo.HitTest(x, y);
}

// Goes through the same HitTest as the mouse handling, then takes the snap column while angle snap
// is on.
HCURSOR ArcRotateGizmoCursor(int x, int y)
{
    const int hit = s_gizmo.HitTest(x, y);
    const bool snap = SnapIsAngleOn() != FALSE;
    for (const GizmoCursorRow& row : kGizmoCursors) {
        if (row.hit == hit)
            return getResMgr()->getCursor(snap ? row.snapCursor : row.cursor);
    }
    return nullptr;
}
