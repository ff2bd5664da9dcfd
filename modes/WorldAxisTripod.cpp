/*
 * Draws the tripod from a display callback. AxisEnds turns the view's orientation into end points
 * in window pixels, and PixelToWorld carries those back to world points, because the graphics
 * window is given world coordinates to draw. CallbackGetRect uses the same Origin and AxisEnds as
 * CallbackDisplay, so the reported rectangle follows the drawing. The object holds no state of its
 * own.
 */
#include <modes/WorldAxisTripod.h>

#include <scene/AxisTripod.h>
#include <services/AppShellServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>

#include <tessal/IPoint3.h>
#include <tessal/Matrix3.h>

namespace {

// With the inset equal to the axis length, an axis pointing straight left or down still ends
// inside the window.
constexpr int kTripodInset = 25;
constexpr float kTripodLength = 25.0f;
constexpr int kSmallestWindow = 50;
constexpr int kLetterRight = 9;
constexpr int kLetterUp = 11;
constexpr int kFirstAxisColor = kUIColorXTransformGizmo; // X; Y and Z follow
// The tripod draws just behind the near clip plane, so it stays in front.
constexpr float kNearShare = 0.001f;
constexpr const char* kLetters[3] = {"x", "y", "z"};

WorldAxisTripod s_tripod;

// The world point that the graphics window draws at the centre of window
// pixel (x, y), just inside the near plane.
Point3 PixelToWorld(const Viewport& vp, int x, int y)
{
    const float span = vp.yon - vp.hither;
    // The view looks down negative z. With hither 1 and yon 1001 the depth is -(1 + 1000 * 0.001)
    // = -2.
    const float depth = -(vp.hither + span * kNearShare);
    const Point3 view = vp.MapFloatScreenToView(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, depth);
    return view * vp.viewToWorld;
}

} // namespace

IPoint2 WorldAxisTripod::Origin(int height)
{
    return IPoint2(kTripodInset, height - kTripodInset);
}

void WorldAxisTripod::AxisEnds(const Viewport& vp, int height, IPoint2 ends[3])
{
    Matrix3 turn = vp.worldToView;
    // Only the orientation is kept, so panning or zooming neither moves the tripod nor changes its
    // length.
    turn.NoTrans();
    turn.NoScale();
    const IPoint2 origin = Origin(height);
    for (int axis = 0; axis < 3; ++axis) {
        Point3 unit(0.0f, 0.0f, 0.0f);
        unit[axis] = kTripodLength;
        const Point3 p = turn.VectorTransform(unit);
        // View y grows upwards and window y downwards, hence the subtraction. In a window 600 high
        // the origin is (25, 575), and an axis pointing straight up ends at (25, 550).
        ends[axis] = IPoint2(origin.x + static_cast<int>(p.x + 0.5f), origin.y - static_cast<int>(p.y + 0.5f));
    }
}

int WorldAxisTripod::CallbackDisplay(TimeValue, ViewExp* vpt, int)
{
    if (!GetShowWorldAxisPref())
        return 0;
    Viewport* vp = ViewportOfViewExp(vpt);
    GraphicsWindow* gw = vp ? vp->gw : nullptr;
    if (!gw || gw->getWinSizeX() < kSmallestWindow || gw->getWinSizeY() < kSmallestWindow)
        return 0;
    const DWORD limits = gw->getRndLimits();
    // Without the depth test, scene geometry already drawn cannot hide the lines. The saved limits
    // go back after the loop, since later drawing in this window uses them.
    gw->setRndLimits(limits & ~static_cast<DWORD>(kGWZBuffer));
    const int height = gw->getWinSizeY();
    IPoint2 ends[3];
    AxisEnds(*vp, height, ends);
    const IPoint2 origin = Origin(height);
    // The points are already in world space, so no object transform may apply.
    gw->setTransform(Matrix3());
    for (int axis = 0; axis < 3; ++axis) {
        const Point3 colour = GetUIColor(kFirstAxisColor + axis);
        gw->setColor(kGWColorLine, colour.x, colour.y, colour.z);
        gw->setColor(kGWColorText, colour.x, colour.y, colour.z);
        Point3 line[2] = {PixelToWorld(*vp, origin.x, origin.y), PixelToWorld(*vp, ends[axis].x, ends[axis].y)};
        gw->polyline(2, line, nullptr, 0, nullptr);
        gw->text(&line[1], kLetters[axis]);
    }
    gw->setRndLimits(limits);
    return 0;
}

void WorldAxisTripod::CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect)
{
    if (!rect || !GetShowWorldAxisPref())
        return;
    Viewport* vp = ViewportOfViewExp(vpt);
    if (!vp || !vp->gw)
        return;
    const int height = vp->gw->getWinSizeY();
    const IPoint2 origin = Origin(height);
    // Start from the single origin point and grow the rectangle over each axis end and its letter.
    // The letter reaches right and up from the end, so an end at (25, 550) also takes in (34,
    // 539).
    SetRect(rect, origin.x, origin.y, origin.x, origin.y);
    IPoint2 ends[3];
    AxisEnds(*vp, height, ends);
    for (const IPoint2& end : ends) {
        ExtendRectByPoint(*rect, IPoint3(end.x, end.y, 0));
        ExtendRectByPoint(*rect, IPoint3(end.x + kLetterRight, end.y - kLetterUp, 0));
    }
}

WorldAxisTripod& GetWorldAxisTripod()
{
    return s_tripod;
}
