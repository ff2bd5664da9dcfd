/*
 * Turns window messages into calls on mouse procs, one slot per button. DispatchMouseMessage finds
 * the window's manager, and MouseWinProc offers the message to the hook before sorting it. A left
 * or middle press whose slot has a proc begins an interaction: Begin captures the mouse, SendPoint
 * numbers the points, and End or Abort finishes. While m_active is set, moves and keys go to the
 * active slot; otherwise they go to the left one.
 */
#include <orvane/interact/MouseManager.h>

#include <windowsx.h>

namespace {

const char kManagerProp[] = "OrvaneMouseManager";
MouseManager* s_applicationManager = nullptr;

IPoint2 PointOf(LPARAM lParam)
{
    // These macros keep the sign, which matters during capture: an x of -5, left of the window,
    // would read as 65531 through LOWORD.
    return IPoint2(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

int ButtonOf(UINT msg)
{
    return (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) ? MIDDLE_BUTTON : LEFT_BUTTON;
}

} // namespace

MouseManager::MouseManager() = default;

MouseManager::~MouseManager()
{
    if (s_applicationManager == this)
        s_applicationManager = nullptr;
}

void MouseManager::SetMouseProc(MouseCallBack* proc, int type, int numPoints)
{
    if (type < LEFT_BUTTON || type > RIGHT_BUTTON)
        return;
    // Aborts while the old proc is still in the slot, so that it is the one told. This also keeps
    // an active slot from becoming null. Setting the same proc again only changes numPoints.
    if (m_active && m_activeType == type && m_slots[type].proc != proc)
        Abort(m_window, m_lastPoint);
    m_slots[type].proc = proc;
    m_slots[type].numPoints = numPoints;
}

MouseCallBack* MouseManager::GetMouseProc(int type) const
{
    if (type < LEFT_BUTTON || type > RIGHT_BUTTON)
        return nullptr;
    return m_slots[type].proc;
}

int MouseManager::FlagsOf(WPARAM wParam)
{
    int flags = 0;
    if (wParam & MK_SHIFT)
        flags |= MOUSE_SHIFT;
    if (wParam & MK_CONTROL)
        flags |= MOUSE_CTRL;
    // Mouse messages carry no Alt bit in wParam, so the key state is asked; the high bit means
    // down.
    if (GetKeyState(VK_MENU) & 0x8000)
        flags |= MOUSE_ALT;
    return flags;
}

LRESULT MouseManager::MouseWinProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_hook && m_hook(hwnd, msg, wParam, lParam))
        return 0;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return OnButtonDown(hwnd, ButtonOf(msg), FlagsOf(wParam), PointOf(lParam));
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
        return OnButtonUp(hwnd, ButtonOf(msg), FlagsOf(wParam), PointOf(lParam));
    case WM_MOUSEMOVE:
        return OnMove(hwnd, FlagsOf(wParam), PointOf(lParam));
    case WM_LBUTTONDBLCLK:
        if (MouseCallBack* proc = m_slots[LEFT_BUTTON].proc)
            proc->proc(hwnd, MOUSE_DBLCLICK, m_active ? m_point : 0, FlagsOf(wParam), PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        return OnRightDown(hwnd, FlagsOf(wParam), PointOf(lParam));
    case WM_RBUTTONUP:
        return OnRightUp(hwnd, FlagsOf(wParam), PointOf(lParam));
    case WM_KEYDOWN:
        return OnKey(hwnd, static_cast<int>(wParam));
    case WM_MOUSE_CANCEL_INTERACTION:
    case WM_KILLFOCUS:
        if (m_active)
            Abort(hwnd, m_lastPoint);
        return 0;
    case WM_CAPTURECHANGED:
        // Our own release ends the capture too; only a capture taken away
        // from the interacting window aborts.
        if (m_active && m_capturing && reinterpret_cast<HWND>(lParam) != m_window)
            Abort(hwnd, m_lastPoint);
        return 0;
    }
    return 0;
}

void MouseManager::Begin(HWND hwnd, int type)
{
    m_active = true;
    m_activeType = type;
    m_point = 0;
    m_window = hwnd;
    SetCapture();
}

void MouseManager::SendPoint(HWND hwnd, int flags, IPoint2 m)
{
    // A reference, so numPoints is read after the call and reflects a change the proc made to its
    // own slot.
    const ProcSlot& slot = m_slots[m_activeType];
    m_lastPoint = m;
    // Counts up before the call. With numPoints 2, the press sends point 0 and leaves m_point at
    // 1, so the interaction goes on; the release sends point 1, m_point reaches 2 and it ends.
    int point = m_point++;
    int answer = slot.proc->proc(hwnd, MOUSE_POINT, point, flags, m);
    if (!m_active)
        return; // the proc aborted or replaced itself
    if (answer == 0 || m_point >= slot.numPoints)
        End();
}

LRESULT MouseManager::OnButtonDown(HWND hwnd, int type, int flags, IPoint2 m)
{
    if (m_active) {
        // During an interaction the same button adds a point, and a press of the other one is
        // swallowed.
        if (type == m_activeType)
            SendPoint(hwnd, flags, m);
        return 0;
    }
    if (!m_slots[type].proc)
        return 0;
    Begin(hwnd, type);
    SendPoint(hwnd, flags, m);
    return 0;
}

LRESULT MouseManager::OnButtonUp(HWND hwnd, int type, int flags, IPoint2 m)
{
    // When the press already ended the interaction, as with numPoints 1, its release finds
    // m_active false and sends nothing.
    if (m_active && type == m_activeType)
        SendPoint(hwnd, flags, m);
    return 0;
}

LRESULT MouseManager::OnMove(HWND hwnd, int flags, IPoint2 m)
{
    if (m_active) {
        m_lastPoint = m;
        // A move carries the number of the next point without using it up. An answer of 0 ends the
        // interaction, but m_active is tested again because the proc may have ended it during the
        // call.
        if (m_slots[m_activeType].proc->proc(hwnd, MOUSE_MOVE, m_point, flags, m) == 0 && m_active)
            End();
        return 0;
    }
    if (MouseCallBack* proc = m_slots[LEFT_BUTTON].proc)
        proc->proc(hwnd, MOUSE_FREEMOVE, 0, flags, m);
    return 0;
}

LRESULT MouseManager::OnRightDown(HWND hwnd, int flags, IPoint2 m)
{
    // During an interaction a right press means abort and is not passed on as a click.
    if (m_active) {
        Abort(hwnd, m);
        return 0;
    }
    if (MouseCallBack* proc = m_slots[LEFT_BUTTON].proc)
        proc->proc(hwnd, MOUSE_RIGHTCLICK, 0, flags, m);
    if (MouseCallBack* proc = m_slots[RIGHT_BUTTON].proc)
        proc->proc(hwnd, MOUSE_RIGHTCLICK, 0, flags, m);
    return 0;
}

LRESULT MouseManager::OnRightUp(HWND hwnd, int flags, IPoint2 m)
{
    if (m_active)
        return 0;
    if (MouseCallBack* proc = m_slots[RIGHT_BUTTON].proc)
        proc->proc(hwnd, MOUSE_RIGHTRELEASE, 0, flags, m);
    return 0;
}

LRESULT MouseManager::OnKey(HWND hwnd, int vk)
{
    if (m_active && vk == VK_ESCAPE) {
        Abort(hwnd, m_lastPoint);
        return 0;
    }
    // The key code travels to the proc in the flags argument, so modifier bits are not sent with
    // it.
    int type = m_active ? m_activeType : LEFT_BUTTON;
    MouseCallBack* proc = m_slots[type].proc;
    if (!proc)
        return 0;
    // Idle procs get point -1 so that they do not read Escape as an abort.
    proc->proc(hwnd, MOUSE_KEYBOARD, m_active ? m_point : -1, vk, m_lastPoint);
    return 0;
}

// Callers test m_active first. The proc and point are saved because End resets the point, and End
// runs before the call so that the proc finds the manager idle: replacing itself from MOUSE_ABORT
// does not abort a second time.
void MouseManager::Abort(HWND hwnd, IPoint2 m)
{
    MouseCallBack* proc = m_slots[m_activeType].proc;
    int point = m_point;
    End();
    if (proc)
        proc->proc(hwnd, MOUSE_ABORT, point, 0, m);
}

void MouseManager::End()
{
    // Cleared before the capture is released, because the release sends WM_CAPTURECHANGED at once
    // and its handler aborts an interaction that is still active.
    m_active = false;
    m_point = 0;
    ReleaseCapture();
}

void MouseManager::SetCapture()
{
    if (!m_window)
        return;
    m_capturing = true;
    ::SetCapture(m_window);
}

void MouseManager::ReleaseCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    // The capture may have passed to another window already; releasing it then would take it from
    // that window.
    if (::GetCapture() == m_window)
        ::ReleaseCapture();
}

void MouseManager::RestoreCapture()
{
    if (m_active)
        SetCapture();
}

void MouseManager::Pan(IPoint2 delta)
{
    // The last point moves with the view even when idle, since later keys and aborts report it.
    m_lastPoint = IPoint2(m_lastPoint.x + delta.x, m_lastPoint.y + delta.y);
    if (m_active && m_slots[m_activeType].proc)
        m_slots[m_activeType].proc->pan(delta);
}

LRESULT MouseManager::DispatchMouseMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MouseManager* manager = ManagerFor(hwnd);
    if (!manager)
        return 0;
    return manager->MouseWinProc(hwnd, msg, wParam, lParam);
}

// Null removes the binding. The window holds a bare pointer, so a binding has to be removed before
// its manager is destroyed.
void MouseManager::BindToWindow(HWND hwnd, MouseManager* manager)
{
    if (!hwnd)
        return;
    if (manager)
        SetPropA(hwnd, kManagerProp, manager);
    else
        RemovePropA(hwnd, kManagerProp);
}

void MouseManager::SetApplicationManager(MouseManager* manager)
{
    s_applicationManager = manager;
}

MouseManager* MouseManager::ManagerFor(HWND hwnd)
{
    if (hwnd) {
        // A manager bound to the window wins over the application's, which may itself be null.
        if (HANDLE bound = GetPropA(hwnd, kManagerProp))
            return static_cast<MouseManager*>(bound);
    }
    return s_applicationManager;
}
