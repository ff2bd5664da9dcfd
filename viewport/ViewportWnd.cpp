/*
 * Handles the window messages of a panel's viewports and passes mouse input on to the mouse
 * manager. ViewportWndProc picks a handler by message; in OnMouse the clip slider, the tooltip,
 * the generated drag and the label of an inactive viewport get their turn before
 * ForwardViewportMouse. Arrow keys become injected mouse input, which comes back as ordinary
 * messages marked with kOwnInputExtraInfo and so skips the real-input checks. The windows share
 * the one s_state and reach the system's input calls through s_input, which can be replaced.
 */
#include <viewport/ViewportWnd.h>

#include <viewport/FrameCache.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportOverlays.h>
#include <viewport/intern/ViewPanelIntern.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <baskel/MenuTrace.h>
#include <lexari/ResourceManager.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/interact/ViewExp.h>

#include <windowsx.h>

#include <cmath>

namespace {

// A right-click this soon after a menu closed was the click that closed it.
constexpr DWORD kMenuCloseGuardMs = 300;
// A disabled viewport draws "Disable View" after its label.
constexpr int kDisabledLabelExtraWidth = 60;
// The path the menu trace gives the viewport's menus.
const char kViewportMenuTracePath[] = "Viewport menu";
constexpr int kRotateViewModeId = 203;
constexpr int kMiddleMousePan = 1;
constexpr int kArrowStep = 1;
constexpr int kCtrlArrowStep = 10;
// Bit 30 of a WM_KEYDOWN lParam is the previous key state: it is clear only when the key was up
// before, that is on the first press.
constexpr LPARAM kKeyAutoRepeatBit = 1 << 30;

ViewportInputState s_state;

BOOL IsOwnInputBySystem()
{
    return static_cast<ULONG_PTR>(GetMessageExtraInfo()) == kOwnInputExtraInfo;
}

void SendMouseEventBySystem(DWORD flags, int dx, int dy)
{
    // Without MOUSEEVENTF_ABSOLUTE dx and dy are relative steps. The extra info is the mark
    // isOwnInput looks for; without it the injected input would count as the user's and end the
    // generated drag.
    mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), 0, kOwnInputExtraInfo);
}

// The label windows are transparent to hit tests, so the cursor is placed
// by the client rectangle rather than by WindowFromPoint.
BOOL IsCursorOverBySystem(HWND window)
{
    POINT cursor;
    RECT client;
    if (!GetCursorPos(&cursor) || !ScreenToClient(window, &cursor) || !GetClientRect(window, &client))
        return FALSE;
    return PtInRect(&client, cursor);
}

LONG MessageTimeBySystem()
{
    return GetMessageTime();
}

const ViewportInputSystem s_systemInput = {IsOwnInputBySystem, SendMouseEventBySystem, IsCursorOverBySystem,
                                           MessageTimeBySystem};
const ViewportInputSystem* s_input = &s_systemInput;

ViewPanel* ViewportWndPanelOf(HWND window)
{
    // The panel pointer lies in the parent window's extra bytes at offset 0, while IndexOf reads
    // the same offset of the viewport window itself. A null panel sends mouse messages to
    // DefWindowProc.
    HWND parent = GetParent(window);
    return parent ? reinterpret_cast<ViewPanel*>(GetWindowLongPtrA(parent, 0)) : nullptr;
}

int IndexOf(HWND window)
{
    return static_cast<int>(GetWindowLongPtrA(window, 0));
}

// The message goes to the mouse manager as it came, without making the
// window the mouse input window.
LRESULT PassToMouseManager(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MouseManager* mouse = GetAppShellServices().GetMouseManager();
    return mouse ? mouse->MouseWinProc(window, message, wParam, lParam) : 0;
}

bool InLabelZone(ViewPanel& panel, int index, const Viewport& vp, int x, int y)
{
    // Only the right and bottom edges are tested, so the margin left of and above the label counts
    // as label too. With label.right at 80 a disabled viewport's zone reaches x = 139.
    const RECT label = panel.GetLabelRect(index);
    const int right = label.right + (vp.enabled ? 0 : kDisabledLabelExtraWidth);
    return x < right && y < label.bottom;
}

bool IsButtonMessage(UINT message)
{
    return message != WM_MOUSEMOVE;
}

// The position in unmagnified viewport pixels.  A factor below 1 (or not
// a number) magnifies nothing: the position stays, rather than dividing by
// zero or mapping outside the window.
LPARAM UnmagnifiedPosition(const Viewport& vp, LPARAM lParam)
{
    const float f = vp.magnifyFactor;
    // Written as a negated >= because comparisons with NaN are false; f < 1 would let NaN through.
    // Infinity passes this test and needs isfinite.
    if (!(f >= 1.0f) || !std::isfinite(f))
        return lParam;
    const float w = static_cast<float>(vp.width);
    const float h = static_cast<float>(vp.height);
    const float x = static_cast<float>(GET_X_LPARAM(lParam));
    const float y = static_cast<float>(GET_Y_LPARAM(lParam));
    // magnifyX counts from the left edge, magnifyY from the bottom. With w = 400, h = 300, f = 2
    // and both fractions 0.5, the corner (0, 0) maps to (200 / 2, 300 - 450 / 2) = (100, 75), and
    // the centre (200, 150) stays where it is.
    const int mappedX = static_cast<int>((x + vp.magnifyX * w * (f - 1.0f)) / f);
    const int mappedY = static_cast<int>(h - (h + vp.magnifyY * h * (f - 1.0f) - y) / f);
    return MAKELPARAM(mappedX, mappedY);
}

void UpdateTooltip(HWND window, const Viewport& vp, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A move message may repeat the old position. It then neither removes the tip nor restarts the
    // timer, so a tip stays up while the mouse rests.
    const bool moved = lParam != s_state.lastTooltipPosition;
    if (IsButtonMessage(message) || moved)
        RemoveViewportTooltip(window);
    if (message == WM_MOUSEMOVE && moved && !vp.magnifyOn && !doingXORDraw()) {
        s_state.lastTooltipPosition = lParam;
        ScheduleViewportTooltip(window, static_cast<int>(wParam), lParam);
    }
}

// The real input's share: focus, the user's own left button, the swallowed
// move and the end of a generated drag.  False when the message is dropped.
bool TakeRealInput(HWND window, UINT message)
{
    if (IsButtonMessage(message) && GetFocus() != window)
        SetFocus(window);
    if (message == WM_LBUTTONDOWN)
        s_state.realLeftButtonDown = 1;
    else if (message == WM_LBUTTONUP)
        s_state.realLeftButtonDown = 0;
    // Tested before the drag check below, so the one real move after a switch of the generated
    // drag is dropped without ending that drag.
    if (message == WM_MOUSEMOVE && s_state.skipNextMouseMove) {
        s_state.skipNextMouseMove = 0;
        return false;
    }
    if (!s_state.syntheticDragOn)
        return true;
    if (s_state.realLeftButtonDown) {
        // The user pressed the button himself: his release ends the drag.
        s_state.syntheticDragOn = 0;
        // The mode already had its press from the injected button, so a real press arriving now is
        // not passed on as a second one.
        return false;
    }
    // Any other real input ends the generated drag. The mode gets its release at the last
    // forwarded position, which is already unmagnified, and of the real messages only a right
    // press goes on from here.
    SetSyntheticMouseDrag(0);
    ForwardViewportMouse(window, WM_LBUTTONUP, 0, s_state.lastViewportMouseParam);
    return message == WM_RBUTTONDOWN;
}

// The label of an inactive viewport takes the click itself: the viewport is
// activated on release and the command mode never sees it.
bool TakeLabelInput(HWND window, ViewPanel& panel, const Viewport& vp, UINT message)
{
    if (vp.active || CmdIsAnimPlaying())
        return false;
    if (s_state.labelCursor)
        SetCursor(s_state.labelCursor);
    // labelLeftDown keeps a release without a recorded press from activating the viewport.
    if (message == WM_LBUTTONDOWN) {
        s_state.labelLeftDown = 1;
    } else if (message == WM_LBUTTONUP && s_state.labelLeftDown) {
        panel.SetActiveViewportByWindow(window, s_state.labelClickUpdatesButtons);
        s_state.labelLeftDown = 0;
    }
    return true;
}

LRESULT OnMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ViewPanel* panel = ViewportWndPanelOf(window);
    const int index = IndexOf(window);
    Viewport* vp = panel ? panel->GetViewport(index) : nullptr;
    if (!vp)
        return DefWindowProcA(window, message, wParam, lParam);
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (message == WM_MOUSEMOVE)
        UpdateCrossHairDisplay();
    // The clip slider comes first: a message it takes reaches neither the tooltip, the focus
    // handling nor the mode.
    if (vp->clippingOn && ClipSliderMouse(vp, message, static_cast<int>(wParam), x, y))
        return 0;
    // The label and the tooltips belong to the window, so they keep the
    // window position; the command mode gets the unmagnified one.
    const LPARAM position = vp->magnifyOn ? UnmagnifiedPosition(*vp, lParam) : lParam;
    UpdateTooltip(window, *vp, message, wParam, lParam);
    if (message == WM_LBUTTONUP)
        GetAppShellServices().UpdateAllViewTransforms();
    // Injected input must not go through TakeRealInput: an arrow-key move treated as real would
    // end the very drag it serves.
    if (!s_input->isOwnInput() && !TakeRealInput(window, message))
        return 0;
    if (InLabelZone(*panel, index, *vp, x, y) && TakeLabelInput(window, *panel, *vp, message))
        return 0;
    // The press is still forwarded below, so one click both activates the viewport and reaches the
    // command mode.
    if (message == WM_LBUTTONDOWN && !vp->active)
        panel->SetActiveViewportByWindow(window, 1);
    const LRESULT result = ForwardViewportMouse(window, message, wParam, position);
    s_state.lastViewportMouseParam = position;
    return result;
}

// Message times are compared as unsigned differences, which stay right
// across the wrap of the system's millisecond count.
bool ClosesAMenuJustClosed()
{
    // With the menu closed at 0xFFFFFFF0 and a click at 0x10 the difference is 32 ms, inside the
    // guard. menuLoopEnded is tested too, because before the first menu closes lastMenuLoopEnd
    // holds no real time.
    const DWORD now = static_cast<DWORD>(s_input->messageTime());
    return s_state.menuLoopEnded && now - s_state.lastMenuLoopEnd < kMenuCloseGuardMs;
}

LRESULT OnRightButtonDown(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (ClosesAMenuJustClosed())
        return DefWindowProcA(window, WM_RBUTTONDOWN, wParam, lParam);
    ViewPanel* panel = ViewportWndPanelOf(window);
    const int index = IndexOf(window);
    Viewport* vp = panel ? panel->GetViewport(index) : nullptr;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    // With the left button held, a right press on the label opens no menu and goes through OnMouse
    // like any other press.
    if (vp && !(wParam & MK_LBUTTON) && InLabelZone(*panel, index, *vp, x, y)) {
        if (!vp->active)
            panel->SetActiveViewportByWindow(window, 1);
        OpenViewportLabelMenu(window, x, y);
        return 0;
    }
    return OnMouse(window, WM_RBUTTONDOWN, wParam, lParam);
}

// An arrow key moves the mouse by a step; with the middle button panning,
// the first press also holds the left button down, so the current mode
// drags.  Auto-repeat moves on without pressing again.
void OnArrowKey(int key, LPARAM lParam)
{
    if (GetModeServices().ModeStackGetTopID() == kRotateViewModeId) {
        SetSyntheticMouseDrag(0);
        NavigateViewByArrowKey(key, lParam);
        return;
    }
    // The press is injected before the move, so the drag starts where the cursor is now.
    if (!(lParam & kKeyAutoRepeatBit) && GetMiddleMouseMode() == kMiddleMousePan && !IsViewNavigationDragActive())
        SetSyntheticMouseDrag(1);
    const int step = (GetKeyState(VK_CONTROL) & 0x8000) ? kCtrlArrowStep : kArrowStep;
    const int dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
    const int dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
    s_input->sendMouseEvent(MOUSEEVENTF_MOVE, dx, dy);
}

LRESULT OnKeyDown(HWND window, WPARAM wParam, LPARAM lParam)
{
    MouseManager* mouse = GetAppShellServices().GetMouseManager();
    const bool dragging = mouse && mouse->GetDragMode() == MOUSE_DRAG_ACTIVE;
    // Arrow keys and Escape are treated specially only with the cursor over this window and no
    // drag active in the mouse manager; otherwise the manager gets the key as it came.
    if (!s_input->isCursorOver(window) || dragging)
        return PassToMouseManager(window, WM_KEYDOWN, wParam, lParam);
    switch (wParam) {
    case VK_ESCAPE:
        SetSyntheticMouseDrag(0);
        return PassToMouseManager(window, WM_KEYDOWN, wParam, lParam);
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        OnArrowKey(static_cast<int>(wParam), lParam);
        return 0;
    default:
        return PassToMouseManager(window, WM_KEYDOWN, wParam, lParam);
    }
}

LRESULT OnCreate(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Loaded once for all viewport windows. ResetViewportInputState keeps the cursor, because
    // existing windows get no second WM_CREATE to load it again.
    if (!s_state.labelCursor)
        s_state.labelCursor = getResMgr()->getCursor(kLabelCursorId);
    return DefWindowProcA(window, WM_CREATE, wParam, lParam);
}

LRESULT OnActivate(HWND window, WPARAM wParam)
{
    RemoveViewportTooltip(window);
    // The injected button must be let go here, or the system would go on seeing it as held.
    if (LOWORD(wParam) == WA_INACTIVE)
        SetSyntheticMouseDrag(0);
    return 0;
}

LRESULT OnKillFocus(HWND window, WPARAM wParam, LPARAM lParam)
{
    RemoveViewportTooltip(window);
    SetSyntheticMouseDrag(0);
    ViewPanel* panel = ViewportWndPanelOf(window);
    // The mouse manager is told of the loss through the active viewport's window, which need not
    // be the one that lost the focus; this window is the fallback.
    HWND active = panel ? panel->GetLabelWindow(panel->GetActiveViewportIndex()) : nullptr;
    return PassToMouseManager(active ? active : window, WM_KILLFOCUS, wParam, lParam);
}

LRESULT OnTimer(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (wParam != kViewportTooltipTimer)
        return DefWindowProcA(window, WM_TIMER, wParam, lParam);
    ShowViewportTooltip(window);
    return 0;
}

LRESULT OnMouseWheel(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The zoom goes to the active view, whichever viewport window got the message. DefWindowProc
    // then hands the wheel on to the parent window.
    WheelZoomActiveView(GET_WHEEL_DELTA_WPARAM(wParam));
    return DefWindowProcA(window, WM_MOUSEWHEEL, wParam, lParam);
}

LRESULT OnExitMenuLoop(HWND window, WPARAM wParam, LPARAM lParam)
{
    s_state.menuLoopEnded = TRUE;
    s_state.lastMenuLoopEnd = static_cast<DWORD>(s_input->messageTime());
    return DefWindowProcA(window, WM_EXITMENULOOP, wParam, lParam);
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    ViewportMenuCommand(window, wParam, lParam);
    return 0;
}

LRESULT OnInitMenuPopup(HWND window, WPARAM wParam)
{
    const HMENU menu = reinterpret_cast<HMENU>(wParam);
    // Prepared before it is traced, so that the trace gets the menu with its preparation done.
    PrepareViewportMenuPopup(window, menu);
    TraceMenu(kViewportMenuTracePath, menu);
    return 0;
}

} // namespace

LRESULT CALLBACK ViewportWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, wParam, lParam);
    case WM_ACTIVATE:
        return OnActivate(window, wParam);
    case WM_KILLFOCUS:
        return OnKillFocus(window, wParam, lParam);
    case WM_KEYDOWN:
        return OnKeyDown(window, wParam, lParam);
    case WM_COMMAND:
        return OnCommand(window, wParam, lParam);
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(window, wParam);
    case WM_TIMER:
        return OnTimer(window, wParam, lParam);
    case WM_RBUTTONDOWN:
        return OnRightButtonDown(window, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return OnMouse(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        return OnMouseWheel(window, wParam, lParam);
    case WM_EXITMENULOOP:
        return OnExitMenuLoop(window, wParam, lParam);
    case WM_MOUSE_CANCEL_INTERACTION:
        return PassToMouseManager(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT ForwardViewportMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SetMouseInputWindow(window);
    return PassToMouseManager(window, message, wParam, lParam);
}

// Asking for the state already set does nothing, so callers may end the drag without knowing
// whether one is on. While the user's own left button is down nothing is injected, since an
// injected release would end his press.
void SetSyntheticMouseDrag(int on)
{
    if (on) {
        if (s_state.syntheticDragOn)
            return;
        if (!s_state.realLeftButtonDown)
            s_input->sendMouseEvent(MOUSEEVENTF_LEFTDOWN, 0, 0);
        // Lets TakeRealInput drop the next real move, which would otherwise end the drag just
        // started.
        s_state.skipNextMouseMove = 1;
        s_state.syntheticDragOn = 1;
        return;
    }
    if (!s_state.syntheticDragOn)
        return;
    if (!s_state.realLeftButtonDown)
        s_input->sendMouseEvent(MOUSEEVENTF_LEFTUP, 0, 0);
    s_state.skipNextMouseMove = 1;
    s_state.syntheticDragOn = 0;
}

void InvalidateViewportIfCapable(Viewport* vp)
{
    if (vp && vp->gw && vp->gw->querySupport(kGWCapFullRedrawOnRepaint))
        InvalidateViewport(*vp, 0);
}

void SetLabelClickUpdatesButtons(int on)
{
    // Used for clicks on the label of an inactive viewport; a press in the view itself passes 1
    // instead.
    s_state.labelClickUpdatesButtons = on;
}

const ViewportInputState& GetViewportInputState()
{
    return s_state;
}

void ResetViewportInputState()
{
    const HCURSOR cursor = s_state.labelCursor;
    s_state = ViewportInputState();
    s_state.labelCursor = cursor;
}

void SetViewportInputSystem(const ViewportInputSystem* system)
{
    // Only the pointer is kept, so the table must outlive its use. Null brings back the system's
    // own, so s_input is never null.
    s_input = system ? system : &s_systemInput;
}
