/*
 * Each entry point changes the active viewport between two RecordViewUndo calls with the same undo
 * id, 0 before the change and 1 after it, and also invalidates and redraws the view. Zoom and pan
 * work in window pixels measured from the shared navigation pointer, so they need a viewport with
 * a graphics window. The two rotation entry points need only a viewport: they build a matrix for
 * the requested axis, take a pivot from StepPivot and pass both to RotateViewByQuat.
 */
#include <modes/ViewNavSteps.h>

#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/TransformGizmo.h>
#include <modes/ViewNavDrags.h>
#include <modes/ViewNavigation.h>
#include <modes/intern/NavigationIds.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/interact/MouseManager.h>

#include <tessal/Quat.h>

namespace {

constexpr float kWidenFactor = 1.4142135f;
// The inverse of kWidenFactor, so one step each way brings an orthographic zoom back to where it
// was.
constexpr float kNarrowFactor = 0.70710677f;
// Narrowing takes two thirds of the current half distance, which undoes a widening. From a
// distance of 100, widening adds 50 to give 150; narrowing then has a half of 75 and takes off 50,
// back to 100.
constexpr float kNarrowShare = 0.6666667f;
// Angles are in radians: the big step is five times the small one, 5 degrees against 1.
constexpr float kBigStep = 0.0872665f;
constexpr float kSmallStep = 0.0174533f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kArrowCtrlDegrees = 10.0f;

// The graphics window of a viewport that has a window, else null.
HWND ActiveViewWindow(Viewport* vp)
{
    return vp && vp->gw ? vp->gw->getHWnd() : nullptr;
}

// The pivot of a rotation step in the form RotateViewByQuat takes it.
Point3 StepPivot(Viewport* vp, bool subObject)
{
    Interface* ip = GetCOREInterface();
    const int selected = ip ? ip->GetSelNodeCount() : 0;
    if (GetNavigationPreferences().rotUseSelSet && selected > 0) {
        Point3 centre(0.0f, 0.0f, 0.0f);
        // A sub-object pivot needs exactly one selected node and an open sub-object level;
        // otherwise the selection's centre serves. The arrow keys pass false for subObject and so
        // use the selection's centre at sub-object levels too.
        if (subObject && selected == 1 && TaskGetSubObjectLevel() > 0) {
            centre = GetTransformGizmo().GizmoGetNodeTM(0, -1, nullptr).GetTrans();
        } else {
            ViewExpAdapter adapter(vp);
            GetSelectionCenter(GetTimeAndPlayback().GetTime(), &adapter, centre, 0);
        }
        return vp->worldToView.VectorTransform(centre);
    }
    if (vp->viewType == kViewPerspective) {
        // The point focalDist ahead on the view axis, less the matrix's translation. With a
        // translation of (5, 0, -100) and a focal distance of 100 the pivot is (-5, 0, 0).
        const Point3 t = vp->worldToView.GetTrans();
        return Point3(-t.x, -t.y, -vp->focalDist - t.z);
    }
    return vp->panOffset;
}

} // namespace

void ZoomActiveViewStepNow(int widen)
{
    Viewport* vp = GetActiveViewport();
    // A window here also proves that vp and its gw are not null, which the code below relies on.
    HWND window = ActiveViewWindow(vp);
    if (!window)
        return;
    const int type = vp->viewType;
    if (!(type >= kViewLeft && type <= kViewPerspective) && type != kViewGrid && type != kViewShape)
        return;
    NavigationPointer& pointer = GetNavigationPointer();
    const POINT cursor = pointer.GetPosition();
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    const int cx = cursor.x - rect.left;
    const int cy = cursor.y - rect.top;
    const int width = vp->gw->getWinSizeX();
    const int height = vp->gw->getWinSizeY();
    RecordViewUndo(vp, 0, kNavZoomUndo);
    if (type == kViewPerspective) {
        Matrix3 tm = vp->worldToView;
        // The perspective step scales with the length of the view translation, so it shrinks as
        // that length does. The focal distance moves by the same amount as the view.
        const float h = Length(tm.GetTrans()) * 0.5f;
        if (widen) {
            tm.Translate(Point3(0.0f, 0.0f, -h));
            SetViewportFocalDistance(vp, vp->focalDist + h);
        } else {
            const float narrowed = h * kNarrowShare;
            tm.Translate(Point3(0.0f, 0.0f, narrowed));
            SetViewportFocalDistance(vp, vp->focalDist - narrowed);
        }
        vp->SetViewportTM(tm);
    } else {
        // Bring the point under the cursor to the centre, zoom there, then pan back by the same
        // pixels, so that point stays under the cursor. In an 800 by 600 window with the cursor at
        // (200, 100) the pans are (200, 200) and (-200, -200).
        const int dx = width / 2 - cx;
        const int dy = height / 2 - cy;
        ViewportPanBy(vp, dx, dy);
        ZoomViewport(vp, widen ? kWidenFactor : kNarrowFactor);
        ViewportPanBy(vp, -dx, -dy);
        if (MouseManager* mouse = GetCommandModeStack().Mouse())
            mouse->Pan(IPoint2(0, 0));
    }
    RecordViewUndo(vp, 1, kNavZoomUndo);
    InvalidateViewport(vp, 0);
    RedrawViews(GetTimeAndPlayback().GetTime(), kNavRedrawQuick);
}

void WheelZoomActiveViewNow(int wheelDelta)
{
    if (GetCommandModeStack().GetMiddleMouseMode() != kMiddleMousePan)
        return;
    // Only the sign of the delta counts: a negative one widens by one step however large it is.
    ZoomActiveViewStepNow(wheelDelta < 0 ? 1 : 0);
}

void RotateActiveViewStepNow(int axis, int reverse, int big)
{
    Viewport* vp = GetActiveViewport();
    if (!vp)
        return;
    float angle = big ? kBigStep : kSmallStep;
    if (reverse)
        angle = -angle;
    Matrix3 r;
    if (axis == 0)
        r = RotateXMatrix(angle);
    else if (axis == 1)
        r = RotateZMatrix(angle);
    else
        r = AxisRotationMatrix(vp->worldToView, 2, angle);
    const Point3 pivot = StepPivot(vp, true);
    RecordViewUndo(vp, 0, kNavRotateUndo);
    RotateViewByQuat(vp, Quat(r), pivot);
    RecordViewUndo(vp, 1, kNavRotateUndo);
    InvalidateViewport(vp, 0);
    RedrawViews(GetTimeAndPlayback().GetTime(), kNavRedrawQuick);
}

void NavigateViewByArrowKeyNow(int virtualKey)
{
    Viewport* vp = GetActiveViewport();
    if (!vp)
        return;
    RecordViewUndo(vp, 0, kNavRotateUndo);
    const Point3 pivot = StepPivot(vp, false);
    // The high bit of GetKeyState tells that the key is down. Ctrl makes a press turn 10 degrees
    // instead of 1.
    const float step = ((GetKeyState(VK_CONTROL) & 0x8000) ? kArrowCtrlDegrees : 1.0f) * kRadiansPerDegree;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool turn = true;
    Matrix3 r;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT: {
        const float angle = virtualKey == VK_LEFT ? step : -step;
        r = shift ? RotateZMatrix(angle) : AxisRotationMatrix(vp->worldToView, 2, angle);
        break;
    }
    case VK_UP:
        r = RotateXMatrix(step);
        break;
    case VK_DOWN:
        r = RotateXMatrix(-step);
        break;
    default:
        // Any other key leaves the view unturned; the default matrix is not passed on.
        turn = false;
        break;
    }
    if (turn)
        RotateViewByQuat(vp, Quat(r), pivot);
    InvalidateViewport(vp, 0);
    RedrawViews(GetTimeAndPlayback().GetTime(), kNavRedrawFinal);
    RecordViewUndo(vp, 1, kNavRotateUndo);
}

void PanViewToCursorNow()
{
    Viewport* vp = GetActiveViewport();
    HWND window = ActiveViewWindow(vp);
    if (!window)
        return;
    const int type = vp->viewType;
    if (!(type >= kViewLeft && type <= kViewPerspective) && type != kViewGrid)
        return;
    NavigationPointer& pointer = GetNavigationPointer();
    const POINT cursor = pointer.GetPosition();
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    RecordViewUndo(vp, 0, kNavPanUndo);
    // The cursor's offset from the window centre, in screen pixels. With the window's left edge at
    // 100, a width of 800 and the cursor at x 700, dx is 200.
    const int dx = cursor.x - (rect.left + vp->gw->getWinSizeX() / 2);
    const int dy = cursor.y - (rect.top + vp->gw->getWinSizeY() / 2);
    ViewportPanBy(vp, -dx, -dy);
    if (MouseManager* mouse = GetCommandModeStack().Mouse())
        mouse->Pan(IPoint2(dx, dy));
    // The pointer moves with the view so that it stays over the same point, now at the centre: 700
    // - 200 = 500 in the example above.
    pointer.SetPosition(cursor.x - dx, cursor.y - dy);
    RecordViewUndo(vp, 1, kNavPanUndo);
    InvalidateViewport(vp, 0);
    RedrawViews(GetTimeAndPlayback().GetTime(), kNavRedrawQuick);
}
