/*
 * Shows the name of the object under a resting cursor in a small child window of the main window.
 * ScheduleViewportTip records the mouse point and restarts a timer; ShowViewportTip, meant for
 * when that timer fires, checks that a tip is still wanted, hit-tests the recorded point and
 * creates the window, which ViewportTipWndProc paints. The viewport holds the tip's handle, and
 * RemoveViewportTip must clear it before another tip can appear there.
 */
#include <viewport/ViewportTips.h>
#include <modal/CallbackBoundary.h>

#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportWnd.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/Viewport.h>

#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <orvane/INode.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kManipulateModeId = 900;
// Hit flags: anything the first test finds (a gizmo, a helper in the
// way) keeps the tip away; the second finds the object by the level.
constexpr int kTipBlockingHitFlags = 25;
constexpr int kTipWireHitFlags = 4;
constexpr int kTipShadedHitFlags = 36;
constexpr int kTipFontHeight = 14;
constexpr int kTipFontWeight = 300;
constexpr int kTipCharsetString = 11;
constexpr int kTipFillColor = 24;
constexpr int kTipTextColor = 23;
// Added to the text size for the outer window. With a one-pixel border, the width of 6 leaves 4
// inside, two on either side of text drawn at x = 2.
constexpr int kTipPadWidth = 6;
constexpr int kTipPadHeight = 3;
constexpr int kTipAbove = 8;
constexpr int kTipBelow = 16;

// Client coordinates of the window that last scheduled a tip; one point serves all viewports.
POINT g_tooltipPoint = {0, 0};

HWND WindowUnderCursor()
{
    POINT p;
    if (!GetCursorPos(&p))
        return nullptr;
    return WindowFromPoint(p);
}

TipCursorWindowQuery g_tipCursorWindow = WindowUnderCursor;

// Measuring and painting both use this font, so the window fits its text. The caller owns the
// handle and must delete it.
HFONT CreateTipFont()
{
    const char* charset = getResMgr()->getString(kTipCharsetString);
    const BYTE set = static_cast<BYTE>(charset ? std::atoi(charset) : 0);
    return CreateFontA(kTipFontHeight, 0, 0, 0, kTipFontWeight, FALSE, FALSE, FALSE, set, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "");
}

// The graphics window inside the viewport's window counts as it.
bool CursorOverWindow(HWND window)
{
    HWND under = g_tipCursorWindow();
    return under == window || (under && IsChild(window, under));
}

bool TipGivesUp(Viewport& vp, HWND window)
{
    // Checked when the tip is due, since the mode, the cursor or the selection lock may have
    // changed during the delay. An existing tip window also refuses a second one.
    const int top = ModeStackGetTopID();
    return top == kManipulateModeId || !CursorOverWindow(window) || vp.tooltipWindow || CmdIsAnimPlaying() ||
           top == kRedrawFollowingModeId || NodeSelIsLocked();
}

// The object's name, behind the outermost group's in brackets for a
// member of a group.
std::string TipText(INode* node)
{
    const std::string name = node->GetNodeName();
    if (!node->IsInGroup())
        return name;
    INode* outer = node;
    // Climbs to the first ancestor that is not itself in a group: Bolt in group Wheel in group Car
    // gives "[Car] Bolt".
    while (outer->IsInGroup() && outer->GetParentNode())
        outer = outer->GetParentNode();
    return "[" + std::string(outer->GetNodeName()) + "] " + name;
}

SIZE MeasureTip(HWND window, const std::string& text)
{
    SIZE size = {0, 0};
    HDC dc = GetDC(window);
    HFONT font = CreateTipFont();
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // A font still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    return size;
}

// The tip's lower left in the viewport window: at the point, moved left to
// fit, and below the cursor near the top edge.
POINT PlaceTip(HWND window, SIZE text)
{
    RECT client;
    GetClientRect(window, &client);
    POINT at = g_tooltipPoint;
    // In a client area 400 wide, a 60-wide text at x = 380 would reach 446, so it moves to 334.
    if (at.x + text.cx + kTipPadWidth > client.right)
        at.x = client.right - text.cx - kTipPadWidth;
    // The caller subtracts the text height and kTipAbove from this y. For y = 10 and a height of
    // 14, 40 is returned and the tip's top lands at 18, below the point.
    if (g_tooltipPoint.y - text.cy - kTipAbove < 0)
        at.y = g_tooltipPoint.y + text.cy + kTipBelow;
    return at;
}

} // namespace

TipCursorWindowQuery SetTipCursorWindowQuery(TipCursorWindowQuery query)
{
    TipCursorWindowQuery old = g_tipCursorWindow;
    // The pointer is never left null, so CursorOverWindow can call it unchecked.
    g_tipCursorWindow = query ? query : WindowUnderCursor;
    return old;
}

void RegisterViewportTipClasses(HINSTANCE instance)
{
    static bool s_tipClassesRegistered = false;
    if (s_tipClassesRegistered)
        return;
    // Both classes share one procedure and differ in CS_SAVEBITS, which has the system keep the
    // screen under the window and restore it afterwards. No background brush is set, so painting
    // fills the whole client area.
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = GuardedWindowProc<ViewportTipWndProc>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kViewportTipClass;
    RegisterClassA(&wc);
    wc.style = 0;
    wc.lpszClassName = kViewportTipNoSaveBitsClass;
    RegisterClassA(&wc);
    s_tipClassesRegistered = true;
}

void ScheduleViewportTip(HWND window, int keyState, LPARAM position)
{
    if (!GetViewportTipsPref() || GetModifyPanelSubObjectLevel() > 0)
        return;
    // Each accepted move restarts the delay, so the tip waits for the cursor to rest; a held
    // button cancels it.
    KillTimer(window, kViewportTooltipTimer);
    if (keyState & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))
        return;
    // The casts keep the sign: a low word of 0xFFFF is -1, not 65535.
    g_tooltipPoint = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    SetTimer(window, kViewportTooltipTimer, kViewportTipDelayMs, nullptr);
}

void ShowViewportTip(Viewport& vp, HWND window)
{
    // Windows timers repeat until killed, and one tip needs one shot.
    KillTimer(window, kViewportTooltipTimer);
    if (TipGivesUp(vp, window))
        return;
    const TimeValue t = CmdGetTime();
    const POINT p = g_tooltipPoint;
    if (HitNodeAtPoint(window, t, p.x, p.y, kTipBlockingHitFlags, nullptr))
        return;
    // Follows the chosen display level, so a temporarily degraded shaded viewport still uses the
    // shaded flags.
    const int flags = IsDisplayLevelWireframe(vp) ? kTipWireHitFlags : kTipShadedHitFlags;
    INode* node = HitNodeAtPoint(window, t, p.x, p.y, flags, nullptr);
    if (!node)
        return;
    const std::string text = TipText(node);
    const SIZE size = MeasureTip(window, text);
    POINT at = PlaceTip(window, size);
    HWND main = GetAppMainWindow();
    // The tip is a child of the main window, so its position must be in that window's client
    // coordinates.
    MapWindowPoints(window, main, &at, 1);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    vp.tooltipWindow = CreateWindowExA(0, kViewportTipClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER, at.x,
                                       at.y - size.cy - kTipAbove, size.cx + kTipPadWidth, size.cy + kTipPadHeight,
                                       main, nullptr, instance, nullptr);
}

void RemoveViewportTip(Viewport& vp)
{
    if (!vp.tooltipWindow)
        return;
    DestroyWindow(vp.tooltipWindow);
    vp.tooltipWindow = nullptr;
}

LRESULT CALLBACK ViewportTipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HFONT font = CreateTipFont();
    HBRUSH fill = CreateSolidBrush(UIColorToRGB(GetUIColor(kTipFillColor)));
    HGDIOBJ oldFont = SelectObject(dc, font);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    RECT r;
    GetClientRect(hwnd, &r);
    // With a null pen Rectangle comes out one pixel short at the right and bottom, hence the + 1.
    Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    // Names longer than 255 bytes are cut off when painted.
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, UIColorToRGB(GetUIColor(kTipTextColor)));
    TextOutA(dc, 2, 1, text, lstrlenA(text));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    DeleteObject(fill);
    DeleteObject(font);
    EndPaint(hwnd, &ps);
    return 1;
}
