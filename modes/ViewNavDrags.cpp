/*
 * Turns mouse messages into pan, zoom, rotate, zoom all and region zoom drags on the viewports.
 * Pan, zoom and rotate share the frame in ViewDragProc: a start checks the mode, opens a view undo
 * record, saves the view, lowers the display level and suspends playback; the end undoes the last
 * two and closes the record. Each of these three has one object for the mode's button and one for
 * the middle button, and a drag can take over from another in mid-course, which is why the level
 * before lowering is shared. Zoom all and region zoom keep their own state and follow the same
 * order.
 */
#include <modes/ViewNavDrags.h>

#include <modes/CameraNavDrags.h>
#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/ViewNavigation.h>
#include <modes/intern/NavigationIds.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/SubObjectAxisCallback.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/interact/ViewExp.h>

#include <tessal/Quat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kZoomButton = 50013;
constexpr int kRegionButton = 50014;
constexpr int kFOVButton = 159;
constexpr int kPanButton = 50017;
constexpr int kRotateButton = 50018;
constexpr int kZoomAllButton = 1;

// The modes from 210 on are the counterparts for views through a camera or a spot light;
// CameraModeFor and StandardModeFor hold the pairs.
constexpr int kZoomModeId = 200;
constexpr int kRegionModeId = 201;
constexpr int kPanModeId = 202;
constexpr int kRotateModeId = 203;
constexpr int kZoomAllModeId = 204;
constexpr int kRegionEditModeId = 205;
constexpr int kFOVModeId = 210;
constexpr int kDollyModeId = 211;
constexpr int kTruckModeId = 213;
constexpr int kOrbitModeId = 214;

constexpr int kStandardCaller = 1;
constexpr int kCentreTypeViewDependent = 2;
constexpr int kEscape = 27;
constexpr int kWrapMargin = 10;
constexpr int kPanCtrlSpeed = 5;
// Ten pixels make a change of 0.1, which NavigationZoomFactor turns into a factor of 1.1.
constexpr float kZoomPerPixel = 0.01f;
constexpr float kCtrlZoomSpeed = 10.0f;
constexpr int kMinRegionSide = 5;
constexpr float kRegionMargin = 1.0f;
constexpr float kMinPerspZoomDepth = 5.0f;
constexpr float kPerspSlidePerPixel = 0.02f;
constexpr int kMiddlePoints = 2;
// These are cursor resources; the mode ids with the same numbers are unrelated.
constexpr int kZoneCursorHorizontal = 204;
constexpr int kZoneCursorVertical = 205;
constexpr int kHitOutside = -1;
constexpr int kHitHorizontalHandles = 3;
constexpr int kHitVerticalHandles = 6;

// The level the first of the pan, zoom and rotate drags lowered the viewport
// from; a drag taken over restores this one.
int s_sharedSavedLevel = 0;
// Whether the region drag under way zooms a perspective view to a region.
bool s_perspectiveRegion = false;

// Adds nothing to NavigationPointer, whose own bodies below make the Win32 calls. It serves until
// SetNavigationPointer puts another object in its place.
class RealPointer : public NavigationPointer {};
RealPointer s_realPointer;
NavigationPointer* s_pointer = &s_realPointer;

TimeValue Now()
{
    return GetTimeAndPlayback().GetTime();
}

bool IsViewThroughNode(const Viewport* vp)
{
    return vp->viewType == kViewCamera || vp->viewType == kViewSpot;
}

// Null for a view that doesn't look through a node, and for one whose camera or spot reference is
// missing.
INode* NodeOfView(const Viewport* vp)
{
    if (vp->viewType == kViewCamera)
        return vp->cameraRef ? vp->cameraRef->GetNode() : nullptr;
    if (vp->viewType == kViewSpot)
        return vp->spotRef ? vp->spotRef->GetNode() : nullptr;
    return nullptr;
}

// A mode that is already a camera mode maps to itself. Zoom all and region edit have no
// counterpart and give 0, which makes SwitchMode push nothing.
int CameraModeFor(int standardMode)
{
    switch (standardMode) {
    case kZoomModeId:
    case kDollyModeId:
        return kDollyModeId;
    case kRegionModeId:
    case kFOVModeId:
        return kFOVModeId;
    case kPanModeId:
    case kTruckModeId:
        return kTruckModeId;
    case kRotateModeId:
    case kOrbitModeId:
        return kOrbitModeId;
    default:
        return 0;
    }
}

int StandardModeFor(int mode)
{
    switch (mode) {
    case kZoomModeId:
    case kDollyModeId:
        return kZoomModeId;
    case kRegionModeId:
    case kFOVModeId:
        return kRegionModeId;
    case kPanModeId:
    case kTruckModeId:
        return kPanModeId;
    case kRotateModeId:
    case kOrbitModeId:
        return kRotateModeId;
    default:
        return 0;
    }
}

// Replaces the top mode by its counterpart. The id is read before the pop, since afterwards the
// top is another mode; a mode without a counterpart is just closed.
void SwitchMode(int (*map)(int))
{
    CommandModeStack& stack = GetCommandModeStack();
    const int popped = stack.GetTop() ? stack.GetTopID() : 0;
    stack.Pop();
    if (const int next = map(popped))
        stack.PushStd(next);
}

void InstallMiddleProc(MouseCallBack* proc)
{
    if (MouseManager* mouse = GetCommandModeStack().Mouse())
        mouse->SetMouseProc(proc, MIDDLE_BUTTON, kMiddlePoints);
}

void ShowNavigationCursor(int button)
{
    if (HCURSOR cursor = GetNavigationCursor(button))
        SetCursor(cursor);
}

// Viewports without degradation, or with a forced depth buffer, keep their full display during a
// drag.
bool LowersLevel(const Viewport* vp)
{
    return vp->degradationOn && !vp->forceDepthBuffer;
}

void LowerLevel(Viewport* vp)
{
    if (!LowersLevel(vp))
        return;
    vp->displayLevel = kDisplayLevelBox;
    vp->currentLevel = kDisplayLevelBox;
    ResetDegradeTimes(vp);
}

// The caches and the viewport are invalidated before the redraw that depends on them. Axes are
// refreshed on request, or when the transform centre depends on the view; with other centres a pan
// or zoom skips that work.
void RedrawAfterChange(Viewport* vp, bool axesAlways)
{
    ResetNodeDisplayCaches();
    InvalidateViewport(vp, 0);
    if (axesAlways || XformGetCenterType() == kCentreTypeViewDependent)
        RefreshViewDependentAxes();
    RedrawViews(Now(), kNavRedrawInteractive);
}

void SnapQuatAngle(Quat& q)
{
    // An identity rotation has no axis to keep, so it is left as it is. For others the axis stays
    // and the angle alone is rounded.
    if (!SnapIsAngleOn() || q.IsIdentity())
        return;
    AngAxis aa(q);
    aa.angle = SnapRoundAngle(aa.angle, FALSE, FALSE);
    q = Quat(aa);
}

PanViewMouseProc s_pan(false);
PanViewMouseProc s_middlePan(true);
ZoomViewMouseProc s_zoom(false);
ZoomViewMouseProc s_middleZoom(true);
RotateViewMouseProc s_rotate(false);
RotateViewMouseProc s_middleRotate(true);
ZoomAllViewsMouseProc s_zoomAll;
RegionZoomMouseProc s_region;

} // namespace

// ---- shared by the navigation procedures ----

Viewport* NavigationViewportOfWindow(HWND hwnd)
{
    // A window that belongs to no layout viewport falls back to the active one, so the result can
    // still be null when there is none.
    const int index = FindViewportIndex(hwnd);
    Viewport* vp = index >= 0 ? GetLayoutViewport(index) : nullptr;
    return vp ? vp : GetActiveViewport();
}

float NavigationZoomFactor(float e)
{
    // Opposite steps cancel out: 0.1 gives 1.1 and -0.1 gives 1 / 1.1, about 0.909. The result
    // stays above 0 however far the pointer travels, so a zoom can't flip or collapse the view.
    return e >= 0.0f ? 1.0f + e : -1.0f / (e - 1.0f);
}

// Lets a drag go on past the screen's edge by moving the pointer to the opposite side. On a screen
// 1080 high, a pointer at y = 5 jumps by 1065 to 1070; that is exactly on the margin, so it
// doesn't jump straight back. On true the caller drops the move, as the pointer is no longer at m.
bool WrapPointerAtScreenEdge(HWND hwnd, IPoint2 m, IPoint2& last, int* startY)
{
    NavigationPointer& pointer = GetNavigationPointer();
    const POINT s = pointer.ClientToScreenPoint(hwnd, POINT{m.x, m.y});
    const SIZE screen = pointer.GetScreenSize();
    int dy = 0;
    int dx = 0;
    if (s.y < kWrapMargin)
        dy = screen.cy - kWrapMargin - s.y;
    else if (s.y > screen.cy - kWrapMargin)
        dy = kWrapMargin - s.y;
    else if (s.x < kWrapMargin)
        dx = screen.cx - kWrapMargin - s.x;
    else if (s.x > screen.cx - kWrapMargin)
        dx = kWrapMargin - s.x;
    if (!dx && !dy)
        return false;
    pointer.SetPosition(s.x + dx, s.y + dy);
    // The reference points jump along with the pointer, so the next move still measures the same
    // travel. Drags that measure from the press pass startY for this.
    last.x += dx;
    last.y += dy;
    if (startY)
        *startY += dy;
    return true;
}

// ---- the pointer seam ----

POINT NavigationPointer::GetPosition()
{
    POINT p = {0, 0};
    GetCursorPos(&p);
    return p;
}

void NavigationPointer::SetPosition(int x, int y)
{
    SetCursorPos(x, y);
}

SIZE NavigationPointer::GetScreenSize()
{
    return SIZE{GetScreenWidth(), GetScreenHeight()};
}

POINT NavigationPointer::ClientToScreenPoint(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    return client;
}

NavigationPointer& GetNavigationPointer()
{
    return *s_pointer;
}

void SetNavigationPointer(NavigationPointer* pointer)
{
    // Null brings the real pointer back. The object is kept by address, so it must live until it
    // is replaced.
    s_pointer = pointer ? pointer : &s_realPointer;
}

// ---- the mode choice ----

int SelectNavigationModes(Viewport* vp, int callerClass, int middle)
{
    // Answers whether the calling procedure may drive this viewport. On 0 the caller must give up:
    // either the viewport can't be navigated, or the mode or middle button procedure has just been
    // exchanged for the one that suits the view.
    if (!vp || ViewportUsesXRefNode(vp))
        return 0;
    const bool standard = callerClass == kStandardCaller;
    const bool nodeView = IsViewThroughNode(vp);
    const bool withNode = nodeView && NodeOfView(vp);
    // Middle button navigation works beside the current mode, so the button's procedure is
    // exchanged and the mode stack stays untouched.
    if (middle && GetCommandModeStack().GetMiddleMouseMode() == kMiddleMousePan) {
        if (standard) {
            if (!nodeView)
                return 1;
            InstallMiddleProc(GetMiddleTruckProc());
            return 0;
        }
        if (withNode)
            return 1;
        InstallMiddleProc(&s_middlePan);
        return 0;
    }
    if (standard) {
        if (!nodeView)
            return 1;
        // Region edit mode may stay on a camera or spot view; the other standard modes give way to
        // their camera counterparts.
        if (GetCommandModeStack().GetTop() && GetCommandModeStack().GetTopID() == kRegionEditModeId)
            return 1;
        SwitchMode(CameraModeFor);
        return 0;
    }
    if (withNode)
        return 1;
    SwitchMode(StandardModeFor);
    return 0;
}

// Radians for each pixel: half a degree normally, 2.5 degrees with Ctrl and 0.05 with Alt; Ctrl
// wins over Alt. The middle button ignores both keys, because there they choose the kind of drag.
float ViewRotationStep(int flags, int middle)
{
    constexpr float kNormal = 0.008726646f;
    constexpr float kFast = 0.04363323f;
    constexpr float kSlow = 0.0008726646f;
    if (middle)
        return kNormal;
    if (flags & MOUSE_CTRL)
        return kFast;
    if (flags & MOUSE_ALT)
        return kSlow;
    return kNormal;
}

float SnapViewAngle(float a)
{
    if (!SnapIsAngleOn())
        return a;
    constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
    const float step = GetNavigationPreferences().vptSnapAngle * kDegreesToRadians;
    if (step <= 0.0f)
        return a;
    // Rounds to the nearest multiple, alike on both sides of 0. With a step of 5 degrees, 7 gives
    // 5, 8 gives 10 and -7 gives -5. A step of 0 has been turned away above, before it could
    // divide.
    if (a >= 0.0f)
        return step * std::floor((a + step / 2.0f) / step);
    return -(step * std::floor((step / 2.0f - a) / step));
}

Matrix3 AxisRotationMatrix(const Matrix3& viewTM, int kind, float angle)
{
    switch (kind) {
    case 0:
        return RotateXMatrix(angle);
    case 1:
        return RotateYMatrix(angle);
    default:
        // Goes from view space back to the world, turns about the world's Z axis and returns,
        // which gives that turn in view space. Kinds 0 and 1 turn about the view's own X and Y.
        return Inverse(viewTM) * RotateZMatrix(angle) * viewTM;
    }
}

// ---- the drag frame ----

bool ViewDragProc::Begin(HWND hwnd, IPoint2 m, bool handOver)
{
    // A takeover first closes the other drags, so their undo records and holds on playback are
    // given back before this drag opens its own.
    if (handOver) {
        DbgAssert(!m_inDrag);
        AbandonOthers();
    }
    SetActiveViewportByWindow(hwnd, 1);
    Viewport* vp = NavigationViewportOfWindow(hwnd);
    if (!vp || !SelectNavigationModes(vp, kStandardCaller, m_middle ? 1 : 0))
        return false;
    // A drag whose record an abort left behind gives up its place.
    ResumeTicks();
    m_viewport = vp;
    RecordViewUndo(vp, 0, m_undoName);
    // SaveView reads m_viewport, so it comes after the assignment; it also comes before any change
    // to the view, as Abort returns to what it saves.
    SaveView(m);
    // In a takeover the viewport may already be down to boxes. Reading its level now would make
    // that the level to restore, so the one saved by the first drag is used and nothing is lowered
    // again.
    if (handOver) {
        m_savedLevel = s_sharedSavedLevel;
    } else {
        m_savedLevel = vp->displayLevel;
        s_sharedSavedLevel = m_savedLevel;
        LowerLevel(vp);
    }
    SuspendTicks();
    m_inDrag = TRUE;
    return true;
}

bool ViewDragProc::NormalStart(HWND hwnd, IPoint2 m)
{
    return Begin(hwnd, m, false);
}

bool ViewDragProc::HandOverStart(HWND hwnd, IPoint2 m)
{
    return Begin(hwnd, m, true);
}

// The flag pairs one suspension with one resumption, so the end, abort and takeover paths can call
// ResumeTicks without counting.
void ViewDragProc::SuspendTicks()
{
    if (m_holdsTicks)
        return;
    SuspendPlaybackTicks();
    m_holdsTicks = true;
}

void ViewDragProc::ResumeTicks()
{
    if (!m_holdsTicks)
        return;
    m_holdsTicks = false;
    ResumePlaybackTicks();
}

void ViewDragProc::RestoreLevels()
{
    if (!m_viewport)
        return;
    m_viewport->displayLevel = m_savedLevel;
    m_viewport->currentLevel = m_savedLevel;
    ResetDegradeTimes(m_viewport);
}

// Ends a drag and keeps the view it reached. The levels return before the final redraw, which
// therefore shows full detail, and m_viewport must last until the undo record is closed.
void ViewDragProc::EndDrag()
{
    if (!m_inDrag)
        return;
    DbgAssert(m_viewport != nullptr);
    RestoreLevels();
    OnEnd();
    InvalidateViewport(m_viewport, 0);
    RedrawViews(Now(), kNavRedrawFinal);
    RecordViewUndo(m_viewport, 1, m_undoName);
    m_viewport = nullptr;
    ResumeTicks();
    m_inDrag = FALSE;
}

// Closes the drag's record and leaves the view where it is. It neither redraws nor raises the
// display level: a drag that takes over goes on at the lowered level and restores the shared one
// itself.
void ViewDragProc::AbandonDrag()
{
    if (!m_inDrag)
        return;
    OnEnd();
    RecordViewUndo(m_viewport, 1, m_undoName);
    m_viewport = nullptr;
    ResumeTicks();
    m_inDrag = FALSE;
}

// Runs after the caller has put the saved view back. The drag stays marked as under way and keeps
// its viewport, so the button's release still reaches EndDrag, which closes the undo record.
int ViewDragProc::AbortCommon()
{
    RedrawAfterChange(m_viewport, true);
    RedrawViews(Now(), kNavRedrawFinal);
    ResumeTicks();
    return 0;
}

// Hovering with no button down also checks the mode, so the mode is exchanged as soon as the
// pointer moves while a view that needs another one is active.
int ViewDragProc::FreeMove()
{
    if (!SelectNavigationModes(GetActiveViewport(), kStandardCaller, m_middle ? 1 : 0))
        return 0;
    ShowCursor();
    return 1;
}

void ViewDragProc::ShowCursor()
{
    if (!m_cursor)
        m_cursor = GetNavigationCursor(m_button);
    if (m_cursor)
        SetCursor(m_cursor);
}

// ---- pan ----

PanViewMouseProc::PanViewMouseProc(bool middle) : ViewDragProc(kNavPanUndo, kPanButton, middle) {}

void PanViewMouseProc::SaveView(IPoint2 m)
{
    m_last = m;
    m_axisLock = 0;
    m_savedTM = m_viewport->worldToView;
    m_savedPan = m_viewport->panOffset;
}

void PanViewMouseProc::AbandonOthers()
{
    (m_middle ? s_middleRotate : s_rotate).AbandonDrag();
    (m_middle ? s_middleZoom : s_zoom).AbandonDrag();
    // The mode's own drags are closed whichever button this object serves. AbandonDrag returns at
    // once for a drag that isn't under way, so the repeated call has no effect.
    s_rotate.AbandonDrag();
    s_zoom.AbandonDrag();
}

int PanViewMouseProc::Abort()
{
    if (!m_inDrag)
        return 0;
    RestoreLevels();
    m_viewport->SetViewportTM(m_savedTM);
    m_viewport->panOffset = m_savedPan;
    return AbortCommon();
}

int PanViewMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    // Alt turns the pan into the middle button's rotation, Alt and Ctrl into
    // its zoom; they take the drag over.
    if (msg != MOUSE_KEYBOARD && (flags & MOUSE_ALT))
        return ((flags & MOUSE_CTRL) ? static_cast<MouseCallBack&>(s_middleZoom)
                                     : static_cast<MouseCallBack&>(s_middleRotate))
            .proc(hwnd, msg, point, flags, m);
    switch (msg) {
    case MOUSE_ABORT:
        return Abort();
    case MOUSE_POINT:
        // Point 0 is the press, a later point the release. A start that is refused leaves m_inDrag
        // as it was, and that value tells the mouse manager whether to go on.
        if (point == 0) {
            if (m_inDrag)
                DebugPrint("In PanViewMouseProc::NormalStart(), previous proc abandoned?\n");
            NormalStart(hwnd, m);
            if (m_inDrag && !m_middle)
                SetViewControlButtonState(m_button, 1);
            return m_inDrag;
        }
        if (!m_inDrag && !HandOverStart(hwnd, m))
            return 0;
        EndDrag();
        return 1;
    case MOUSE_MOVE: {
        // A move without a drag of its own means another drag was under way, as when Alt is let go
        // during a rotation; the pan then takes over from this position.
        if (!m_inDrag && !HandOverStart(hwnd, m))
            return 0;
        if (WrapPointerAtScreenEdge(hwnd, m, m_last, nullptr))
            return 1;
        ShowCursor();
        IPoint2 p = m;
        // Shift holds the pan to one axis, chosen by the larger travel of the first move made with
        // it; a tie goes to the horizontal. The choice lasts until SaveView resets it at the next
        // start, even if Shift is let go between.
        if (flags & MOUSE_SHIFT) {
            if (m_axisLock == 0)
                m_axisLock = std::abs(m.x - m_last.x) < std::abs(m.y - m_last.y) ? 1 : 2;
            if (m_axisLock == 1)
                p.x = m_last.x;
            else
                p.y = m_last.y;
        }
        int dx = p.x - m_last.x;
        int dy = p.y - m_last.y;
        if (flags & MOUSE_CTRL) {
            dx *= kPanCtrlSpeed;
            dy *= kPanCtrlSpeed;
        }
        ViewportPanBy(m_viewport, dx, dy);
        RedrawAfterChange(m_viewport, false);
        // The whole position is kept, including travel that the axis lock dropped, so that travel
        // doesn't come back as a jump when Shift is released.
        m_last = m;
        return 1;
    }
    case MOUSE_FREEMOVE:
        return FreeMove();
    case MOUSE_KEYBOARD:
        // For a keyboard message, flags holds the key instead of the modifier bits.
        if (flags == kEscape && point >= 0)
            return Abort();
        return 1;
    default:
        return m_inDrag;
    }
}

// ---- zoom ----

ZoomViewMouseProc::ZoomViewMouseProc(bool middle) : ViewDragProc(kNavZoomUndo, kZoomButton, middle) {}

void ZoomViewMouseProc::SaveView(IPoint2 m)
{
    m_start = m;
    m_last = m;
    // The distance of the press from the centre of the view, which Move uses to zoom about the
    // mouse.
    m_startOffset = IPoint2(m.x - m_viewport->width / 2, m.y - m_viewport->height / 2);
    if (!m_viewport->IsPerspective())
        m_savedZoom = m_viewport->zoom;
    m_savedTM = m_viewport->worldToView;
    m_savedFocal = m_viewport->focalDist;
}

void ZoomViewMouseProc::AbandonOthers()
{
    s_rotate.AbandonDrag();
    s_middleRotate.AbandonDrag();
    s_pan.AbandonDrag();
    s_middlePan.AbandonDrag();
}

// Orthographic views zoom by steps from the last move, perspective ones are placed afresh from the
// saved transform and the whole travel since the press. That is why both m_last and m_start are
// kept.
void ZoomViewMouseProc::Move(IPoint2 m, int flags)
{
    Viewport* vp = m_viewport;
    // The middle zoom is reached by holding Ctrl with Alt, so there Ctrl can't also mean speed.
    const bool fast = (flags & MOUSE_CTRL) && !m_middle;
    if (!vp->IsPerspective()) {
        float e = static_cast<float>(m.y - m_last.y) * kZoomPerPixel;
        if (fast)
            e *= kCtrlZoomSpeed;
        const float factor = NavigationZoomFactor(e);
        if (GetNavigationPreferences().zoomAboutMouse) {
            // Brings the pressed point to the centre, zooms about the centre and moves it back, so
            // that point stays under the mouse.
            ViewportPanBy(vp, -m_startOffset.x, -m_startOffset.y);
            ZoomViewport(vp, factor);
            ViewportPanBy(vp, m_startOffset.x, m_startOffset.y);
        } else {
            ZoomViewport(vp, factor);
        }
    } else {
        // Two units for each pixel, positive upwards: 10 pixels up give 20.
        float d = 2.0f * static_cast<float>(m_start.y - m.y);
        if (fast)
            d *= kCtrlZoomSpeed;
        Matrix3 tm = m_savedTM;
        if (!GetNavigationPreferences().zoomAboutMousePersp) {
            tm.Translate(Point3(0.0f, 0.0f, d));
        } else {
            // The lower bound keeps the two points below from being mapped at a depth of 0, where
            // they would coincide.
            const float depth = std::max(std::fabs(vp->focalDist + d), kMinPerspZoomDepth);
            const Point3 c = vp->MapFloatScreenToView(vp->width / 2.0f, vp->height / 2.0f, depth);
            const Point3 s = vp->MapScreenToView(m_start, depth);
            // The sideways slide grows with upward travel: 25 pixels give 0.5, and from 50 on it
            // is complete. Downward travel gives 0, a straight move back.
            const float w = std::min(std::max(static_cast<float>(m_start.y - m.y) * kPerspSlidePerPixel, 0.0f), 1.0f);
            tm.Translate(Point3(w * (s.x - c.x), w * (s.y - c.y), d));
        }
        vp->SetViewportTM(tm);
        // The focal distance shrinks by as much as the scene comes nearer, so the focal point
        // stays on the same place in the scene.
        SetViewportFocalDistance(vp, m_savedFocal - d);
    }
    RedrawAfterChange(vp, false);
    m_last = m;
}

int ZoomViewMouseProc::Abort()
{
    if (!m_inDrag)
        return 0;
    Viewport* vp = m_viewport;
    if (!vp->IsPerspective())
        SetViewportZoom(vp, m_savedZoom, TRUE);
    vp->SetViewportTM(m_savedTM);
    SetViewportFocalDistance(vp, m_savedFocal);
    RestoreLevels();
    return AbortCommon();
}

int ZoomViewMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_ABORT:
        return Abort();
    case MOUSE_POINT:
        if (point == 0) {
            NormalStart(hwnd, m);
            if (m_inDrag && !m_middle)
                SetViewControlButtonState(m_button, 1);
            return m_inDrag;
        }
        if (!m_inDrag && !HandOverStart(hwnd, m))
            return 0;
        EndDrag();
        return 1;
    case MOUSE_MOVE:
        if (!m_inDrag && !HandOverStart(hwnd, m))
            return 0;
        // The press height is shifted too, because the perspective zoom measures from it.
        if (WrapPointerAtScreenEdge(hwnd, m, m_last, &m_start.y))
            return 1;
        ShowCursor();
        Move(m, flags);
        return 1;
    case MOUSE_FREEMOVE:
        return FreeMove();
    case MOUSE_KEYBOARD:
        if (flags == kEscape && point >= 0)
            return Abort();
        return 1;
    default:
        return m_inDrag;
    }
}

// ---- rotate view ----

RotateViewMouseProc::RotateViewMouseProc(bool middle)
    : ViewDragProc(kNavRotateUndo, kRotateButton, middle), m_noTrackball(middle)
{
}

// Gives the point to turn about in the view's directions, but without the view's translation. It
// is the selection's centre if the preference asks for that and something is selected, else the
// focal point in a perspective view, or the pan offset in others.
Point3 RotateViewMouseProc::PivotOffset() const
{
    Viewport* vp = m_viewport;
    const int useSelection = GetNavigationPreferences().rotUseSelSet;
    Interface* ip = GetCOREInterface();
    const int selected = ip ? ip->GetSelNodeCount() : 0;
    if (useSelection && selected > 0) {
        ViewExpAdapter adapter(vp);
        Point3 centre(0.0f, 0.0f, 0.0f);
        GetSelectionCenter(Now(), &adapter, centre, 0);
        // A preference above 1 also looks inside a single selected object: at a sub-object level
        // the mean of the sub-object centres replaces the node's centre. If there are none, the
        // node's centre stays.
        if (useSelection > 1 && selected == 1 && TaskGetSubObjectLevel() > 0) {
            SubObjectAxisCallback centres(XformGetCenterType() == 0 ? SubObjectAxisCallback::kPerElement
                                                                    : SubObjectAxisCallback::kCommon);
            TaskGetSubObjectCenters(0, &centres);
            if (!centres.centres.empty()) {
                Point3 sum(0.0f, 0.0f, 0.0f);
                for (const Point3& p : centres.centres)
                    sum = sum + p;
                centre = sum / static_cast<float>(centres.centres.size());
            }
        }
        return m_savedTM.VectorTransform(centre);
    }
    if (vp->viewType == kViewPerspective) {
        const Point3 t = m_savedTM.GetTrans();
        // The focal point is (0, 0, -focalDist) in view space, and the translation is subtracted
        // to match the selection case. With a translation of (0, 0, -100) and a focal distance of
        // 100 the pivot is the world's origin.
        return Point3(-t.x, -t.y, -vp->focalDist - t.z);
    }
    return vp->panOffset;
}

void RotateViewMouseProc::SaveView(IPoint2 m)
{
    Viewport* vp = m_viewport;
    m_start = m;
    m_savedTM = vp->worldToView;
    // PivotOffset reads m_savedTM, so the transform has to be saved first.
    m_pivot = PivotOffset();
    m_savedViewType = vp->viewType;
    // Window y runs down and the arcball's runs up, so both centre and points take a negated y. A
    // view of 800 by 600 gets its centre at (400, -300) and a radius of 200.
    m_arcball.centre = Point3(vp->width / 2.0f, -vp->height / 2.0f, 0.0f);
    m_arcball.radius = static_cast<float>(std::min(vp->width, vp->height) / 3);
    m_arcball.ArcballSetPoint(m.x, -m.y);
    m_arcball.ArcballBeginDrag();
    // With Shift the gizmo's handles don't count; the direction of the first move picks the axis
    // in Move.
    if (m_startFlags & MOUSE_SHIFT) {
        m_zone = 0;
        return;
    }
    const int hit = HitTestArcRotateGizmo(m.x, m.y);
    m_zone = hit == kHitHorizontalHandles ? 1 : (hit == kHitVerticalHandles ? 2 : 0);
    SetArcRotateGizmoHighlight(m_zone);
}

void RotateViewMouseProc::AbandonOthers()
{
    s_pan.AbandonDrag();
    s_middlePan.AbandonDrag();
    s_zoom.AbandonDrag();
    s_middleZoom.AbandonDrag();
}

void RotateViewMouseProc::OnEnd()
{
    m_zone = 0;
    SetArcRotateGizmoHighlight(0);
}

// Starts from the saved transform on each move and applies the total angle since the press.
// Snapping therefore rounds the total, and small moves aren't lost to rounding one by one.
void RotateViewMouseProc::Move(IPoint2 m, int flags)
{
    Viewport* vp = m_viewport;
    vp->SetViewportTM(m_savedTM);
    const float step = ViewRotationStep(flags, m_middle ? 1 : 0);
    const bool outside =
        HitTestArcRotateGizmo(m.x, m.y) == kHitOutside && HitTestArcRotateGizmo(m_start.x, m_start.y) == kHitOutside;
    // The free trackball needs Ctrl, or both the press and the pointer outside the gizmo. The
    // middle button's object has it switched off, since Ctrl there belongs to the choice of drag.
    if (!m_noTrackball && ((flags & MOUSE_CTRL) || outside)) {
        m_arcball.ArcballSetPoint(m.x, -m.y);
        Quat q;
        m_arcball.ArcballGetRotation(q);
        SnapQuatAngle(q);
        RotateViewByQuat(vp, q, m_pivot);
    } else if ((flags & MOUSE_SHIFT) || m_zone) {
        if (m_zone == 0) {
            m_zone = std::abs(m.x - m_start.x) >= std::abs(m.y - m_start.y) ? 1 : 2;
            SetArcRotateGizmoHighlight(m_zone);
        }
        float angle = 0.0f;
        int kind = 0;
        if (m_zone == 1) {
            angle = SnapViewAngle(-step * static_cast<float>(m.x - m_start.x));
            // With an identity view the world's Z axis points along the line of sight, and a turn
            // about it would only spin the picture. The view's Y axis is used there instead.
            kind = m_savedTM.GetIdentFlags() == MAT_IDENT ? 1 : 2;
        } else {
            angle = SnapViewAngle(-step * static_cast<float>(m.y - m_start.y));
        }
        RotateViewByQuat(vp, Quat(AxisRotationMatrix(m_savedTM, kind, angle)), m_pivot);
        SetCursor(getResMgr()->getCursor(m_zone == 1 ? kZoneCursorHorizontal : kZoneCursorVertical));
    } else {
        // Without a lock both directions count: sideways travel turns about the world's Z axis, up
        // and down travel about the view's X axis.
        const float a1 = SnapViewAngle(-step * static_cast<float>(m.x - m_start.x));
        const float a2 = SnapViewAngle(-step * static_cast<float>(m.y - m_start.y));
        const Matrix3 r = AxisRotationMatrix(m_savedTM, 0, a2) * AxisRotationMatrix(m_savedTM, 2, a1);
        RotateViewByQuat(vp, Quat(r), m_pivot);
    }
    ResetNodeDisplayCaches();
    InvalidateViewport(vp, 0);
    RefreshViewDependentAxes();
    RedrawViews(Now(), kNavRedrawInteractive);
}

int RotateViewMouseProc::Abort()
{
    if (!m_inDrag)
        return 0;
    Viewport* vp = m_viewport;
    RestoreLevels();
    vp->SetViewportTM(m_savedTM);
    // An orbit turns a fixed orthographic view into the user view.
    vp->viewType = m_savedViewType;
    // The saved type must be back in place before the viewport is told of the change.
    vp->ViewChanged();
    CheckBkgEnvironmentChange(vp);
    SetArcRotateGizmoHighlight(0);
    return AbortCommon();
}

int RotateViewMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    // SaveView gets no flags, so they are left here for it before a start or takeover can call it.
    m_startFlags = flags;
    switch (msg) {
    case MOUSE_ABORT:
        return Abort();
    case MOUSE_POINT:
        if (point == 0) {
            if (!m_middle)
                SetViewControlButtonState(m_button, 1);
            if (m_inDrag)
                DebugPrint("In RotateViewMouseProc::NormalStart(), previous proc abandoned?\n");
            if (!NormalStart(hwnd, m))
                return 0;
            return m_inDrag;
        }
        if (!m_inDrag && !HandOverStart(hwnd, m))
            return 0;
        EndDrag();
        return 1;
    case MOUSE_MOVE:
        if (!m_inDrag && !HandOverStart(hwnd, m))
            return 0;
        Move(m, flags);
        return m_inDrag;
    case MOUSE_FREEMOVE: {
        if (!SelectNavigationModes(GetActiveViewport(), kStandardCaller, m_middle ? 1 : 0))
            return 0;
        SetArcRotateGizmoHighlight(0);
        // The cursor depends on the part of the gizmo under the pointer. If none is offered, the
        // last one stays.
        if (HCURSOR cursor = GetArcRotateGizmoCursor(m.x, m.y))
            m_cursor = cursor;
        if (m_cursor)
            SetCursor(m_cursor);
        return 1;
    }
    case MOUSE_KEYBOARD:
        if (flags == kEscape && point >= 0)
            return Abort();
        return m_inDrag;
    default:
        return m_inDrag;
    }
}

// ---- zoom all ----

void ZoomAllViewsMouseProc::Start(HWND hwnd, IPoint2 m)
{
    m_start = m;
    m_last = m;
    m_count = 0;
    SetActiveViewportByWindow(hwnd, 1);
    if (!SelectNavigationModes(NavigationViewportOfWindow(hwnd), kStandardCaller, 0))
        return;
    // Views beyond the size of the table are left out of the drag. Empty layout places are
    // skipped, so a place in m_saved is not a layout index.
    const int count = std::min(GetNumViewports(), static_cast<int>(std::size(m_saved)));
    for (int i = 0; i < count; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp)
            continue;
        Saved& saved = m_saved[m_count++];
        saved.viewport = vp;
        RecordViewUndo(vp, 0, kNavZoomUndo);
        if (!vp->IsPerspective())
            saved.zoom = vp->zoom;
        saved.tm = vp->worldToView;
        saved.focal = vp->focalDist;
        // The level must be read before LowerLevel overwrites it.
        saved.level = vp->displayLevel;
        LowerLevel(vp);
    }
    // One hold on playback for the whole drag, given back once.
    if (!m_holdsTicks) {
        SuspendPlaybackTicks();
        m_holdsTicks = true;
    }
    SetViewControlButtonState(kZoomAllButton, 1);
}

void ZoomAllViewsMouseProc::Move(HWND hwnd, IPoint2 m, int flags)
{
    if (WrapPointerAtScreenEdge(hwnd, m, m_last, &m_start.y))
        return;
    ShowNavigationCursor(kZoomAllButton);
    float e = static_cast<float>(m.y - m_last.y) * kZoomPerPixel;
    if (flags & MOUSE_CTRL)
        e *= kCtrlZoomSpeed;
    const float factor = NavigationZoomFactor(e);
    // While Ctrl is down the perspective views stand still and the orthographic ones zoom ten
    // times as fast. Views through a camera or spot light are left alone either way.
    const bool ctrlDown = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    for (int i = 0; i < m_count; ++i) {
        Viewport* vp = m_saved[i].viewport;
        if (!vp->IsPerspective()) {
            ZoomViewport(vp, factor);
        } else if (vp->viewType == kViewPerspective && !ctrlDown) {
            // As in the single zoom, the perspective view is placed from its saved transform, so
            // its moves don't add up.
            const float d = 2.0f * static_cast<float>(m_start.y - m.y);
            Matrix3 tm = m_saved[i].tm;
            tm.Translate(Point3(0.0f, 0.0f, d));
            vp->SetViewportTM(tm);
            SetViewportFocalDistance(vp, m_saved[i].focal - d);
        } else {
            continue;
        }
        ResetNodeDisplayCaches();
        InvalidateViewport(vp, 0);
    }
    RefreshViewDependentAxes();
    RedrawViews(Now(), kNavRedrawInteractive);
    m_last = m;
}

void ZoomAllViewsMouseProc::End()
{
    for (int i = 0; i < m_count; ++i) {
        Viewport* vp = m_saved[i].viewport;
        vp->displayLevel = m_saved[i].level;
        vp->currentLevel = m_saved[i].level;
        ResetDegradeTimes(vp);
        InvalidateViewport(vp, 0);
        RecordViewUndo(vp, 1, kNavZoomUndo);
    }
    RedrawViews(Now(), kNavRedrawFinal);
    // A count of 0 means that no drag is under way; proc turns moves away until the next start.
    m_count = 0;
    if (m_holdsTicks) {
        m_holdsTicks = false;
        ResumePlaybackTicks();
    }
}

// Puts each saved view back, with its zoom, transform, focal distance and level. Clearing the
// count afterwards leaves a following release no viewport to touch.
int ZoomAllViewsMouseProc::Abort()
{
    for (int i = 0; i < m_count; ++i) {
        const Saved& saved = m_saved[i];
        Viewport* vp = saved.viewport;
        if (!vp->IsPerspective())
            SetViewportZoom(vp, saved.zoom, FALSE);
        vp->SetViewportTM(saved.tm);
        SetViewportFocalDistance(vp, saved.focal);
        vp->displayLevel = saved.level;
        vp->currentLevel = saved.level;
        ResetDegradeTimes(vp);
        ResetNodeDisplayCaches();
        InvalidateViewport(vp, 0);
    }
    m_count = 0;
    RefreshViewDependentAxes();
    RedrawViews(Now(), kNavRedrawFinal);
    if (m_holdsTicks) {
        m_holdsTicks = false;
        ResumePlaybackTicks();
    }
    return 0;
}

int ZoomAllViewsMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_ABORT:
        return Abort();
    case MOUSE_POINT:
        if (point == 0) {
            Start(hwnd, m);
            return m_count > 0;
        }
        End();
        return 1;
    case MOUSE_MOVE:
        if (!m_count)
            return 0;
        Move(hwnd, m, flags);
        return 1;
    case MOUSE_FREEMOVE:
        if (!SelectNavigationModes(GetActiveViewport(), kStandardCaller, 0))
            return 0;
        ShowNavigationCursor(kZoomAllButton);
        return 1;
    case MOUSE_KEYBOARD:
        if (flags == kEscape && point >= 0)
            return Abort();
        return 1;
    default:
        return 1;
    }
}

// ---- region zoom ----

void RegionZoomMouseProc::Start(HWND hwnd, IPoint2 m)
{
    m_start = m;
    m_last = m;
    m_regionDrawn = false;
    SetActiveViewportByWindow(hwnd, 1);
    Viewport* vp = NavigationViewportOfWindow(hwnd);
    // Null marks that no drag is under way, so a start that is refused below makes the later moves
    // and the release do nothing.
    m_viewport = nullptr;
    if (!vp || !SelectNavigationModes(vp, kStandardCaller, 0))
        return;
    m_viewport = vp;
    // The choice is fixed for the whole drag: a preference changed meanwhile can't make the
    // release treat a field of view drag as a rectangle.
    s_perspectiveRegion = vp->IsPerspective() && GetNavigationPreferences().perspZoomRegion;
    const bool region = !vp->IsPerspective() || s_perspectiveRegion;
    RecordViewUndo(vp, 0, region ? kNavZoomUndo : kNavFOVUndo);
    // The field of view changes live during the drag, so an abort needs the old one. A rectangle
    // changes nothing until the release.
    if (!region)
        m_savedFOV = vp->projWords[2];
    if (!m_holdsTicks) {
        SuspendPlaybackTicks();
        m_holdsTicks = true;
    }
    SetViewControlButtonState(kRegionButton, 1);
}

void RegionZoomMouseProc::Finish(int flags)
{
    ResetNodeDisplayCaches();
    InvalidateViewport(m_viewport, 0);
    RefreshViewDependentAxes();
    RedrawViews(Now(), flags);
    // Cleared after its last use above; this ends the drag.
    m_viewport = nullptr;
    if (m_holdsTicks) {
        m_holdsTicks = false;
        ResumePlaybackTicks();
    }
}

void RegionZoomMouseProc::End(HWND hwnd, IPoint2 m)
{
    Viewport* vp = m_viewport;
    if (!vp->IsPerspective()) {
        const int x0 = std::min(m_start.x, m.x);
        const int x1 = std::max(m_start.x, m.x);
        const int y0 = std::min(m_start.y, m.y);
        const int y1 = std::max(m_start.y, m.y);
        // A rectangle with a side under 5 pixels counts as a slip of the mouse: 4 by 200 is
        // refused, since fitting so thin a strip would zoom enormously.
        if (x1 - x0 < kMinRegionSide || y1 - y0 < kMinRegionSide) {
            Abort(hwnd);
            return;
        }
        if (m_regionDrawn)
            XORDottedRect(hwnd, m_start, m_last);
        m_regionDrawn = false;
        ZoomViewportToBox2(vp, x0, y0, x1, y1, kRegionMargin);
        RecordViewUndo(vp, 1, kNavZoomUndo);
    } else if (s_perspectiveRegion) {
        if (m_regionDrawn)
            XORDottedRect(hwnd, m_start, m_last);
        m_regionDrawn = false;
        const float f = vp->focalDist;
        Box3 box;
        box.Init();
        // The four corners are taken at the focal depth and one unit beyond, which gives a box in
        // view space to centre and fit.
        for (const IPoint2& corner : {m_start, m, IPoint2(m_start.x, m.y), IPoint2(m.x, m_start.y)}) {
            box += vp->MapScreenToView(corner, f);
            box += vp->MapScreenToView(corner, f + 1.0f);
        }
        const Point3 c = box.Center();
        Matrix3 tm = vp->worldToView;
        tm.Translate(Point3(c.x, c.y, c.z - f));
        const Point3 extent = box.Width();
        // Picks the side that fills the larger share of the view. In a view of 800 by 600, a box
        // of 40 by 20 compares 16000 with 24000 and is fitted by its width.
        const float s = extent.y * vp->width >= extent.x * vp->height ? extent.y : extent.x;
        // The distance at which that side fits the field of view. A smaller region gives a smaller
        // q, which moves the view closer, and q becomes the new focal distance.
        const float q = s * kNavFramingFactor / std::tan(vp->projWords[2]);
        tm.Translate(Point3(0.0f, 0.0f, f - q));
        vp->SetViewportTM(tm);
        SetViewportFocalDistance(vp, q);
        RecordViewUndo(vp, 1, kNavZoomUndo);
    } else {
        // The moves have already changed the field of view, so the release has only the record to
        // close.
        RecordViewUndo(vp, 1, kNavFOVUndo);
    }
    Finish(kNavRedrawQuick);
}

int RegionZoomMouseProc::Abort(HWND hwnd)
{
    if (!m_viewport)
        return 1;
    // A rectangle leaves nothing in the view to put back; erasing it and resuming playback is
    // enough. A field of view drag restores the angle and redraws.
    if (!m_viewport->IsPerspective() || s_perspectiveRegion) {
        if (m_regionDrawn)
            XORDottedRect(hwnd, m_start, m_last);
        m_regionDrawn = false;
        m_viewport = nullptr;
        if (m_holdsTicks) {
            m_holdsTicks = false;
            ResumePlaybackTicks();
        }
        return 1;
    }
    SetViewportFOV(m_viewport, m_savedFOV);
    Finish(kNavRedrawQuick);
    return 1;
}

int RegionZoomMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_ABORT:
        return Abort(hwnd);
    case MOUSE_POINT:
        if (point == 0) {
            Start(hwnd, m);
            return m_viewport != nullptr;
        }
        if (m_viewport)
            End(hwnd, m);
        return 1;
    case MOUSE_MOVE: {
        Viewport* vp = m_viewport;
        if (!vp)
            return 0;
        if (!vp->IsPerspective() || s_perspectiveRegion) {
            ShowNavigationCursor(kRegionButton);
            // The old rectangle is erased before the new one is drawn; m_regionDrawn keeps the
            // first move from drawing a stray one.
            if (m_regionDrawn)
                XORDottedRect(hwnd, m_start, m_last);
            XORDottedRect(hwnd, m_start, m);
            m_regionDrawn = true;
        } else {
            ShowNavigationCursor(kFOVButton);
            const float factor = NavigationZoomFactor(static_cast<float>(m.y - m_last.y) * kZoomPerPixel);
            ZoomViewport(vp, factor);
            ResetNodeDisplayCaches();
            InvalidateViewport(vp, 0);
            RefreshViewDependentAxes();
            RedrawViews(Now(), kNavRedrawInteractive);
        }
        m_last = m;
        return 1;
    }
    case MOUSE_FREEMOVE: {
        Viewport* active = GetActiveViewport();
        // A missing active viewport is turned away here, before the choice of cursor reads it.
        if (!SelectNavigationModes(active, kStandardCaller, 0))
            return 0;
        // A rectangle in orthographic views and perspective ones zoomed by
        // region, else the field of view.
        const bool region = !active->IsPerspective() || GetNavigationPreferences().perspZoomRegion;
        ShowNavigationCursor(region ? kRegionButton : kFOVButton);
        return 1;
    }
    case MOUSE_KEYBOARD:
        if (flags == kEscape && point >= 0)
            return Abort(hwnd);
        return 1;
    default:
        return 1;
    }
}

// ---- the procedures by mode ----

MouseCallBack* GetViewNavigationProc(int modeId)
{
    // The procedures are static objects of this file, so the caller must not delete them. Modes
    // without one here, such as the camera modes, give null.
    switch (modeId) {
    case kZoomModeId:
        return &s_zoom;
    case kRegionModeId:
        return &s_region;
    case kPanModeId:
        return &s_pan;
    case kRotateModeId:
        return &s_rotate;
    case kZoomAllModeId:
        return &s_zoomAll;
    default:
        return nullptr;
    }
}

MouseCallBack* GetMiddlePanViewProc()
{
    return &s_middlePan;
}

// Abandons the pan, zoom and rotate drags of both buttons: their views stay where the drags
// brought them and their undo records are closed. Zoom all and region zoom are no ViewDragProc and
// are not touched.
void AbortViewNavigationDragsNow()
{
    for (ViewDragProc* proc : {static_cast<ViewDragProc*>(&s_rotate), static_cast<ViewDragProc*>(&s_middleRotate),
                               static_cast<ViewDragProc*>(&s_zoom), static_cast<ViewDragProc*>(&s_middleZoom),
                               static_cast<ViewDragProc*>(&s_pan), static_cast<ViewDragProc*>(&s_middlePan)})
        proc->AbandonDrag();
}

// Looks at the same six objects as AbortViewNavigationDragsNow, so a zoom all or region drag
// doesn't count here.
BOOL IsAnyViewNavigationDragActive()
{
    for (const ViewDragProc* proc :
         {static_cast<const ViewDragProc*>(&s_rotate), static_cast<const ViewDragProc*>(&s_middleRotate),
          static_cast<const ViewDragProc*>(&s_zoom), static_cast<const ViewDragProc*>(&s_middleZoom),
          static_cast<const ViewDragProc*>(&s_pan), static_cast<const ViewDragProc*>(&s_middlePan)}) {
        if (proc->InDrag())
            return TRUE;
    }
    return FALSE;
}
