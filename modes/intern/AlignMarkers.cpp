/*
 * Draws up to two arrows per viewport and remembers the padded rectangle they covered. Changed
 * asks for a redraw and enumerates the viewports, where Proc damages the remembered rectangles.
 * The marker fields are plain data, so Changed has to follow an edit of them.
 */
#include <modes/intern/AlignMarkers.h>

#include <scene/AxisTripod.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <tessal/IPoint3.h>
#include <tessal/Matrix3.h>

namespace {

constexpr BYTE kAlignMarkerRedrawBits = 0xFF;
constexpr float kAlignMarkerScale = 0.005f;
constexpr float kAlignMarkerLength = 20.0f;
constexpr int kAlignMarkerMargin = 2;

void DrawAlignMarker(Viewport& vp, const Point3& point, const Point3& normal, const Point3& colour, RECT& covered)
{
    GraphicsWindow* gw = vp.gw;
    Matrix3 tm;
    tm.SetTrans(point);
    // The scale follows the world size of the view at the point: a size of 400 gives 2, so a unit
    // normal's arrow is 40 long, a tenth of the view.
    tm.PreScale(Point3(1.0f, 1.0f, 1.0f) * (kAlignMarkerScale * vp.ViewportWorldSizeAtPoint(point)));
    gw->setTransform(tm);
    gw->setColor(kGWColorLine, colour.x, colour.y, colour.z);
    const Point3 tip = normal * kAlignMarkerLength;
    DrawAxisArrow(vp, tip);
    const Point3 origin(0.0f, 0.0f, 0.0f);
    IPoint3 screen;
    gw->wTransPoint(&origin, &screen);
    // Extending the initial all-zero rectangle would pull in the corner (0, 0), so the first
    // marker starts it at its own point.
    if (IsRectEmpty(&covered))
        SetRect(&covered, screen.x, screen.y, screen.x, screen.y);
    else
        ExtendRectByPoint(covered, screen);
    GetAxisTripodRect(*gw, tip, covered);
}

} // namespace

int AlignMarkers::CallbackDisplay(TimeValue, ViewExp* vpt, int)
{
    Viewport* vp = ViewportOfViewExp(vpt);
    if (!vp || !vp->gw)
        return 0;
    RECT covered;
    SetRectEmpty(&covered);
    if (sourceValid)
        DrawAlignMarker(*vp, sourcePoint, sourceNormal, Point3(0.0f, 0.0f, 1.0f), covered);
    if (targetValid)
        DrawAlignMarker(*vp, targetPoint, targetNormal, Point3(0.0f, 1.0f, 0.0f), covered);
    // Inflating an empty rectangle would turn it into a real one, from -2 to 2.
    if (!IsRectEmpty(&covered)) {
        InflateRect(&covered, kAlignMarkerMargin, kAlignMarkerMargin);
        vp->gw->invalidateRect(&covered);
    }
    const int slot = vp->GetViewportPanelIndex();
    if (slot >= 0 && slot < kSlots)
        m_drawn[slot] = covered;
    return 0;
}

int AlignMarkers::Proc(Viewport* vp)
{
    const int slot = vp ? vp->GetViewportPanelIndex() : -1;
    if (slot >= 0 && slot < kSlots && !IsRectEmpty(&m_drawn[slot]))
        AddViewportDamageRect(vp, &m_drawn[slot]);
    return 1;
}

void AlignMarkers::Changed()
{
    DisplayCallbackMarkRedraw(kAlignMarkerRedrawBits);
    EnumLayoutViewports(this);
}
