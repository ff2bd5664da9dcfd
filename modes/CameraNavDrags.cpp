/*
 * Moves or turns the node behind a camera or light view while the mouse drags, through small mode
 * classes on a shared base. CameraNavProc::proc routes the messages: Press captures the view,
 * node, target, time and starting matrix and opens the hold, each move calls the mode's Change,
 * Release accepts the hold and Abort cancels it. A mode either adds steps measured from m_last or
 * works from the press, in which case the hold is restored before each Change. The procedures are
 * file statics, so what a mode remembers from one drag must be reset before the next.
 */
#include <modes/CameraNavDrags.h>

#include <modes/Playback.h>
#include <modes/ViewNavDrags.h>
#include <modes/ViewNavigation.h>
#include <modes/intern/NavigationIds.h>
#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/interact/MouseManager.h>

#include <tessal/Quat.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCameraCaller = 13;
constexpr int kCameraKindLight = 2;
constexpr int kCameraEscape = 27;
constexpr float kCameraZoomPerPixel = 0.01f;
constexpr float kPerspUnitsPerPixel = 0.1f;
// In radians, half a degree per pixel: 180 pixels orbit by 90 degrees.
constexpr float kOrbitPerPixel = 0.008726646f;
// In radians, one degree per pixel.
constexpr float kRollPerPixel = 0.017453292f;
// A perspective drag stops short of the plane it started at: closer than
// this share of the starting focal distance the field of view nears 180
// degrees and the projection breaks.
constexpr float kNearestFocalShare = 0.01f;
constexpr int kSpotZoomCamera = 0x1;
constexpr int kSpotZoomCtrl = 0x80;
constexpr int kSpotZoomShift = 0x40;
constexpr int kOrbitHorizontal = 0x1;
constexpr int kOrbitVertical = 0x2;
constexpr int kOrbitBoth = kOrbitHorizontal | kOrbitVertical;
// For a mode without a button of its own; Press then leaves the button states alone.
constexpr int kNoButton = -1;
constexpr int kOrbitButton = 156;
constexpr int kPanCameraButton = 157;

Point3 PositionOf(INode* node, TimeValue t)
{
    return node->GetNodeTM(t).GetTrans();
}

Matrix3 AxesAt(const Point3& p)
{
    Matrix3 axes;
    axes.SetTrans(p);
    return axes;
}

void MoveNode(INode* node, TimeValue t, const Matrix3& axes, const Point3& v)
{
    node->Move(t, axes, v, FALSE, TRUE, 0, FALSE);
}

void RotateNode(INode* node, TimeValue t, const Matrix3& axes, const Quat& q)
{
    node->Rotate(t, axes, q, FALSE, TRUE, 0, FALSE);
}

// Passes over the scene and puts just the viewed node and its target in the foreground at the
// drag's time. A null target matches nothing, because null nodes are skipped first.
class RefreshViewedNodes : public SceneNodeCallback {
  public:
    RefreshViewedNodes(INode* node, INode* target, TimeValue t) : m_node(node), m_target(target), m_time(t) {}
    int Proc(INode* node) override
    {
        if (node && (node == m_node || node == m_target)) {
            if (BaseNode* base = AsBaseNode(node))
                base->SetNodeForegroundAt(m_time, TRUE);
        }
        return 0;
    }

  private:
    INode* m_node;
    INode* m_target;
    TimeValue m_time;
};

// Shared by all seven procedures below; Press fills it with the nodes of the drag that is
// starting.
CameraRedrawHandler s_redrawHandler;

// ---- the six procedures ----

class DollyProc : public CameraNavProc {
  public:
    // The numbers are the mode id, the button, and the undo names for a camera and for a light.
    DollyProc() : CameraNavProc(211, 153, 20042, 20307) {}

  private:
    void Change(IPoint2 m, int) override
    {
        // The step since the last move, one unit per pixel, along the Z axis of the matrix saved
        // at the press, so the direction stays fixed for the whole drag.
        const Point3 v(0.0f, 0.0f, static_cast<float>(m.y - m_last.y));
        // Mode 0 moves the viewed node, 1 its target and 2 both. In mode 1 a view without a target
        // ignores the drag, yet m_last still advances, so no jump builds up.
        switch (GetEffectiveDollyMode()) {
        case 0:
            MoveNode(m_node, m_time, m_startTM, v);
            break;
        case 1:
            if (m_target)
                MoveNode(m_target, m_time, m_startTM, v);
            break;
        case 2:
            MoveNode(m_node, m_time, m_startTM, v);
            if (m_target)
                MoveNode(m_target, m_time, m_startTM, v);
            break;
        default:
            break;
        }
        m_last = m;
    }
};

class TruckProc : public CameraNavProc {
  public:
    explicit TruckProc(bool middle) : CameraNavProc(213, 154, 20043, 20308, middle) {}

  private:
    void OnPress() override { m_axisLock = 0; }
    void Change(IPoint2 m, int flags) override
    {
        IPoint2 p = m;
        if (flags & MOUSE_SHIFT) {
            // The lock is chosen at the first move with Shift held and lasts until the next press.
            // From (100, 100) to (103, 108), 3 < 8 gives 1 and x is frozen; a tie gives 2 and
            // freezes y.
            if (m_axisLock == 0)
                m_axisLock = std::abs(m.x - m_last.x) < std::abs(m.y - m_last.y) ? 1 : 2;
            if (m_axisLock == 1)
                p.x = m_last.x;
            else
                p.y = m_last.y;
        }
        // The node goes against the mouse so that the picture goes with it: 5 pixels to the right
        // give x = -5, and 5 pixels down give y = 5.
        const Point3 v(static_cast<float>(m_last.x - p.x), static_cast<float>(p.y - m_last.y), 0.0f);
        // Read once before either move, so camera and target shift by the same vector and the aim
        // is kept.
        const Matrix3 axes = m_node->GetNodeTM(m_time);
        MoveNode(m_node, m_time, axes, v);
        if (m_target)
            MoveNode(m_target, m_time, axes, v);
        // Stores the real mouse point, not the locked one, so the frozen direction does not catch
        // up when Shift is let go.
        m_last = m;
    }
    int m_axisLock = 0;
};

class FieldOfViewProc : public CameraNavProc {
  public:
    FieldOfViewProc() : CameraNavProc(210, 159, kNavFOVUndo, 20309) {}

  private:
    void OnPress() override { m_viewport->spotZoomFlags = kSpotZoomCamera; }
    void Change(IPoint2 m, int flags) override
    {
        const float factor = NavigationZoomFactor(static_cast<float>(m.y - m_last.y) * kCameraZoomPerPixel);
        // The modifier keys reach ZoomViewport through the viewport's flags, so they are set just
        // before the call and cut back to the camera bit after it.
        m_viewport->spotZoomFlags =
            kSpotZoomCamera | ((flags & MOUSE_CTRL) ? kSpotZoomCtrl : 0) | ((flags & MOUSE_SHIFT) ? kSpotZoomShift : 0);
        ZoomViewport(m_viewport, factor);
        m_viewport->spotZoomFlags = kSpotZoomCamera;
        m_last = m;
    }
};

// For a camera, moves the node along its Z axis and changes the field of view to match, so that
// the extent seen at the starting focal plane stays the same. For a light view it only zooms, step
// by step.
class PerspectiveProc : public CameraNavProc {
  public:
    PerspectiveProc() : CameraNavProc(212, 155, 20046, 20310) {}

  private:
    // A camera's offset is counted from the press, so the previous move must be undone first; a
    // light's zoom adds steps and must keep them.
    bool FromStart() const override { return !m_lightKind; }
    void OnPress() override
    {
        m_viewport->spotZoomFlags = 0;
        m_f0 = m_viewport->focalDist;
        const float fov = m_viewport->IsPerspective() ? m_viewport->projWords[2] : CameraRefGetFOV(m_viewport);
        // Half the extent seen at the focal distance, held constant through the drag: a distance
        // of 100 and a field of view of 90 degrees give 100.
        m_h0 = m_f0 * std::tan(fov / 2.0f);
        m_targetDistance = CameraRefGetTargetDistance(m_viewport);
        m_acceptedY = m_start.y;
    }
    float Offset(int y, int flags) const
    {
        const float d = static_cast<float>(y - m_start.y);
        // 50 pixels down give 5 units, or 50 with Ctrl held.
        return (flags & MOUSE_CTRL) ? d : d * kPerspUnitsPerPixel;
    }
    void Change(IPoint2 m, int flags) override
    {
        if (m_lightKind) {
            const float factor = NavigationZoomFactor(static_cast<float>(m.y - m_last.y) * kCameraZoomPerPixel);
            m_viewport->spotZoomFlags =
                ((flags & MOUSE_CTRL) ? kSpotZoomCtrl : 0) | ((flags & MOUSE_SHIFT) ? kSpotZoomShift : 0);
            ZoomViewport(m_viewport, factor);
            m_viewport->spotZoomFlags = 0;
            m_last = m;
            return;
        }
        float d = Offset(m.y, flags);
        // Past the starting focal plane (with a target) or past the target
        // distance (without one) the camera stays at the last offset taken.
        const bool accepted = m_target ? d + m_f0 > kNearestFocalShare * m_f0 : m_targetDistance > -d;
        // With a target and m_f0 = 100 the limit is 1: d = -98 leaves 2 and is taken, d = -99.5
        // leaves 0.5 and is refused.
        if (accepted) {
            m_acceptedY = m.y;
            m_last = m;
        } else {
            d = Offset(m_acceptedY, flags);
        }
        // Runs for a refused offset too: the restored hold has put the node back at its start, so
        // skipping the move would make the camera jump there.
        MoveNode(m_node, m_time, m_startTM, Point3(0.0f, 0.0f, d));
        // A camera without a target carries its own distance, which must grow by d for the point
        // it looks at to stay put.
        if (!m_target)
            SetViewportFocalDistance(m_viewport, m_targetDistance + d);
        // The h0 formula turned round: with m_h0 and m_f0 both 100, d = 0 gives 90 degrees and d =
        // 100 gives about 53.
        SetViewportFOV(m_viewport, 2.0f * std::atan(std::fabs(m_h0 / (d + m_f0))));
    }
    float m_f0 = 0.0f;
    float m_h0 = 0.0f;
    float m_targetDistance = 0.0f;
    int m_acceptedY = 0;
};

// Rebuilds the whole turn from the press on each move. With "UseOrbit" on, the camera circles its
// target or, without one, the point at the focal distance; with it off, the camera stays in place
// and its direction swings.
class OrbitProc : public CameraNavProc {
  public:
    OrbitProc() : CameraNavProc(214, kNoButton, 20044, 20311) {}

  private:
    bool FromStart() const override { return true; }
    // The orbit's cursor, or the pan camera's while "UseOrbit" is off.
    int CursorButton() const override { return GetNavigationPreferences().useOrbit ? kOrbitButton : kPanCameraButton; }
    void OnPress() override { m_mask = kOrbitBoth; }
    void OnEnd() override { m_mask = kOrbitBoth; }
    void Change(IPoint2 m, int flags) override
    {
        const int dx = m.x - m_start.x;
        const int dy = m.y - m_start.y;
        // Shift picks the larger direction once. The mask is then no longer kOrbitBoth, so the
        // choice holds until the drag ends, even if Shift is let go; a tie gives the horizontal
        // turn.
        if ((flags & MOUSE_SHIFT) && m_mask == kOrbitBoth)
            m_mask = std::abs(dx) < std::abs(dy) ? kOrbitVertical : kOrbitHorizontal;
        const Quat qv = (m_mask & kOrbitVertical)
                            ? QFromAngAxis(SnapRoundAngle(static_cast<float>(dy) * kOrbitPerPixel, FALSE, FALSE),
                                           Point3(1.0f, 0.0f, 0.0f))
                            : Quat();
        const Quat qh = (m_mask & kOrbitHorizontal)
                            ? QFromAngAxis(SnapRoundAngle(static_cast<float>(dx) * kOrbitPerPixel, FALSE, FALSE),
                                           Point3(0.0f, 0.0f, 1.0f))
                            : Quat();
        const TimeValue t = m_time;
        if (GetNavigationPreferences().useOrbit && m_target) {
            // A camera with a target is aimed by its look-at controller,
            // which keeps of a turn only its roll: its position is turned
            // about the target here, first about the world's vertical,
            // then about the camera's own X axis as it stands after the
            // first turn.
            const Point3 p = PositionOf(m_target, t);
            const Point3 p0 = PositionOf(m_node, t);
            const Point3 p1 = p + RotateMatrix(qh).VectorTransform(p0 - p);
            // A provisional move: it lets the look-at controller aim the camera again, so that its
            // axes after the first turn can be read.
            MoveNode(m_node, t, Matrix3(), p1 - p0);
            Matrix3 axes = m_node->GetNodeTM(t);
            axes.NoTrans();
            // Takes a world vector into the camera's axes, turns it about X there and brings it
            // back to the world.
            const Matrix3 turn = Inverse(axes) * RotateMatrix(qv) * axes;
            const Point3 p2 = p + turn.VectorTransform(p1 - p);
            // Takes the provisional move back, so the hold keeps a single move from p0 to p2.
            theHold.Restore();
            MoveNode(m_node, t, Matrix3(), p2 - p0);
        } else if (GetNavigationPreferences().useOrbit) {
            Matrix3 front = m_node->GetNodeTM(t);
            // The centre of the orbit: the point focalDist ahead of the camera along its negative
            // Z.
            front.PreTranslate(Point3(0.0f, 0.0f, -m_viewport->focalDist));
            const Point3 p = front.GetTrans();
            Matrix3 own = m_node->GetNodeTM(t);
            own.SetTrans(p);
            RotateNode(m_node, t, AxesAt(p), qh);
            RotateNode(m_node, t, own, qv);
        } else {
            // With a target it is the target that swings about the camera, and the camera follows
            // by its aim; without one the camera itself is turned.
            INode* turned = m_target ? m_target : m_node;
            const Point3 at = PositionOf(m_node, t);
            RotateNode(turned, t, AxesAt(at), qh);
            // Read after the first turn, so the vertical turn uses the X axis the camera has now,
            // still about the position taken before.
            Matrix3 own = m_node->GetNodeTM(t);
            own.SetTrans(at);
            RotateNode(turned, t, own, qv);
        }
    }
    int m_mask = kOrbitBoth;
};

class RollProc : public CameraNavProc {
  public:
    RollProc() : CameraNavProc(215, 158, 20045, 20312) {}

  private:
    void Change(IPoint2 m, int) override
    {
        const float angle = SnapRoundAngle(static_cast<float>(m.x - m_last.x) * kRollPerPixel, FALSE, FALSE);
        // The node's present matrix gives both axis and centre, so the camera turns about its own
        // line of sight and stays where it is.
        RotateNode(m_node, m_time, m_node->GetNodeTM(m_time), QFromAngAxis(angle, Point3(0.0f, 0.0f, 1.0f)));
        m_last = m;
    }
};

FieldOfViewProc s_fov;
DollyProc s_dolly;
PerspectiveProc s_perspective;
TruckProc s_truck(false);
TruckProc s_middleTruck(true);
OrbitProc s_orbit;
RollProc s_roll;

} // namespace

// Uses the time stored by SetNodes, not the one passed in.
void CameraRedrawHandler::HandlerSelectForeground(TimeValue, SceneEnumerator*)
{
    RefreshViewedNodes refresh(m_node, m_target, m_time);
    EnumSceneNodes(&refresh, 1, 0);
}

void RedrawViewsWithHandler(SceneRedrawHandler* handler, TimeValue t, int flags)
{
    SceneRedrawHandler* previous = handler ? SetSceneRedrawHandler(handler) : nullptr;
    RedrawViews(t, flags);
    if (previous)
        SetSceneRedrawHandler(previous);
}

// Answers 1 when a drag has begun and 0 when it is refused. The hold, playback and display level
// are touched only after the view and its node are known, so the early returns have nothing to put
// back.
int CameraNavProc::Press(HWND hwnd, IPoint2 m)
{
    m_start = m;
    m_last = m;
    SetActiveViewportByWindow(hwnd, 1);
    Viewport* vp = NavigationViewportOfWindow(hwnd);
    if (!vp || !SelectNavigationModes(vp, kCameraCaller, m_middle ? 1 : 0))
        return 0;
    m_lightKind = GetViewControlViewportKind() == kCameraKindLight;
    INode* node = m_lightKind ? (vp->spotRef ? vp->spotRef->GetNode() : nullptr)
                              : (vp->cameraRef ? vp->cameraRef->GetNode() : nullptr);
    // A view whose node went (a deleted camera) has nothing to move.
    if (!node)
        return 0;
    m_viewport = vp;
    m_node = node;
    // Saved even when the level is not lowered below, since RestoreLevel writes it back in either
    // case.
    m_savedLevel = vp->displayLevel;
    if (vp->degradationOn && !vp->forceDepthBuffer) {
        vp->displayLevel = kDisplayLevelBox;
        vp->currentLevel = kDisplayLevelBox;
        ResetDegradeTimes(vp);
    }
    SuspendPlaybackTicks();
    m_time = GetTimeAndPlayback().GetTime();
    m_target = node->GetTarget();
    m_startTM = node->GetNodeTM(m_time);
    s_redrawHandler.SetNodes(m_node, m_target, m_time);
    // Comes after the members above are set, because the perspective mode's OnPress reads the
    // viewport and the starting point.
    OnPress();
    theHold.Begin();
    if (m_button != kNoButton)
        SetViewControlButtonState(m_button, 1);
    // From here moves are accepted, and Release or Abort must close the hold and resume playback.
    m_inDrag = true;
    return 1;
}

// Needs m_viewport, so Release and Abort call it before clearing that pointer.
void CameraNavProc::RestoreLevel()
{
    m_viewport->displayLevel = m_savedLevel;
    m_viewport->currentLevel = m_savedLevel;
    ResetDegradeTimes(m_viewport);
}

int CameraNavProc::Release()
{
    // Without a drag there is no hold of this procedure to accept.
    if (!m_inDrag)
        return 1;
    RestoreLevel();
    InvalidateViewport(m_viewport, 0);
    RedrawViews(m_time, kNavRedrawFinal);
    theHold.Accept(m_lightKind ? m_lightUndo : m_cameraUndo);
    m_viewport = nullptr;
    m_inDrag = false;
    ResumePlaybackTicks();
    OnEnd();
    return 1;
}

int CameraNavProc::Abort()
{
    if (!m_inDrag)
        return 0;
    // Cancelled before the caches are reset and the views redrawn, so that they show the node back
    // at its start.
    theHold.Cancel();
    RestoreLevel();
    ResetNodeDisplayCaches();
    InvalidateViewport(m_viewport, 0);
    RefreshViewDependentAxes();
    RedrawViewsWithHandler(&s_redrawHandler, m_time, kNavRedrawFinal);
    m_viewport = nullptr;
    m_inDrag = false;
    ResumePlaybackTicks();
    OnEnd();
    return 0;
}

int CameraNavProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_ABORT:
        return Abort();
    case MOUSE_POINT:
        // A drag has two points: point 0 is the press, a later one the release.
        return point == 0 ? Press(hwnd, m) : Release();
    case MOUSE_MOVE:
        if (!m_inDrag)
            return 0;
        if (HCURSOR cursor = GetNavigationCursor(CursorButton()))
            SetCursor(cursor);
        // Must come before Change, which for these modes expects the node where it stood at the
        // press.
        if (FromStart())
            theHold.Restore();
        ResetNodeDisplayCaches();
        InvalidateViewport(m_viewport, 0);
        RefreshViewDependentAxes();
        Change(m, flags);
        RedrawViewsWithHandler(&s_redrawHandler, m_time, kNavRedrawInteractive);
        return 1;
    case MOUSE_FREEMOVE:
        if (!SelectNavigationModes(GetActiveViewport(), kCameraCaller, m_middle ? 1 : 0))
            return 0;
        if (HCURSOR cursor = GetNavigationCursor(CursorButton()))
            SetCursor(cursor);
        return 1;
    case MOUSE_KEYBOARD:
        // For this message `flags` is compared as the key: Escape ends the drag as an abort does,
        // and other keys are answered with 1.
        if (flags == kCameraEscape && point >= 0)
            return Abort();
        return 1;
    default:
        return 1;
    }
}

// Gives null for an unknown id. The casts give the list one element type, since the six objects
// are of different classes. The middle button's truck shares mode id 213 and is not in the list;
// GetMiddleTruckProc returns it.
MouseCallBack* GetCameraNavigationProc(int modeId)
{
    for (CameraNavProc* proc : {static_cast<CameraNavProc*>(&s_fov), static_cast<CameraNavProc*>(&s_dolly),
                                static_cast<CameraNavProc*>(&s_perspective), static_cast<CameraNavProc*>(&s_truck),
                                static_cast<CameraNavProc*>(&s_orbit), static_cast<CameraNavProc*>(&s_roll)}) {
        if (proc->ModeId() == modeId)
            return proc;
    }
    return nullptr;
}

MouseCallBack* GetMiddleTruckProc()
{
    return &s_middleTruck;
}
