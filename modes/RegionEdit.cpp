/*
 * Lets the user drag the rectangle of the render region, or of the blowup region, over the active
 * viewport. Enter reads the rectangle and draws its frame, proc hands the mouse and keyboard
 * messages on, and Exit removes the frame, the button and the holds on the program. A press
 * records the zone hit and the rectangle at that moment, each move works out a new rectangle from
 * that record, and only the release writes it to the viewport. The frame is drawn by XOR, so it
 * has to be erased with the same coordinates it was drawn with: m_rect may change only while the
 * frame is hidden.
 */
#include <modes/RegionEdit.h>

#include <modes/ViewNavDrags.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <orvane/interact/ViewExp.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr int kRegionTolerance = 4;
constexpr int kRegionHandleHalf = 5;
// The edge bits lie in the low byte and the two middle bits above it, so masking with
// kRegionLowByte tells whether an edge was hit at all.
constexpr int kRegionLeftBit = 0x1;
constexpr int kRegionRightBit = 0x2;
constexpr int kRegionMiddleXBit = 0x100;
constexpr int kRegionTopBit = 0x10;
constexpr int kRegionBottomBit = 0x20;
constexpr int kRegionMiddleYBit = 0x200;
constexpr int kRegionLowByte = 0xFF;

constexpr int kBlowupRenderType = 4;
constexpr int kRegionPromptId = 20468;
constexpr int kOkTextId = 7;
constexpr int kOkButtonId = 1;
constexpr int kOkButtonWidth = 40;
constexpr int kOkButtonHeight = 20;
constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;

RegionEditMouseProc s_regionEdit;

// Zero, negative and NaN aspects all fail the comparison and give the default, so later divisions
// by the aspect are sound.
float PositiveAspect(float aspect)
{
    return aspect > 0.0f ? aspect : kDefaultRenderFrameAspect;
}

// Worked in double so that both builds truncate alike: the 32-bit build's
// x87 keeps extra precision a float division on SSE rounds away.
int Truncated(double value)
{
    return static_cast<int>(value);
}

RECT Rectified(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

int ClientWidthOf(Viewport* vp)
{
    return vp && vp->gw ? vp->gw->getWinSizeX() : 0;
}

int ClientHeightOf(Viewport* vp)
{
    return vp && vp->gw ? vp->gw->getWinSizeY() : 0;
}

// Rectangle leaves out the right and bottom edges, so a handle covers x - 5 to x + 4.
void DrawHandle(HDC dc, int x, int y)
{
    Rectangle(dc, x - kRegionHandleHalf, y - kRegionHandleHalf, x + kRegionHandleHalf, y + kRegionHandleHalf);
}

} // namespace

// The shape of the output picture with the pixel aspect counted in: 1000 by 500 at pixel aspect 1
// gives 2. A height of 0 is caught before the division.
float RenderFrameAspect()
{
    const RenderOutputSettings settings = GetCurrentRenderSettings();
    if (settings.height == 0)
        return kDefaultRenderFrameAspect;
    return PositiveAspect(static_cast<float>(settings.width) * settings.pixelAspect /
                          static_cast<float>(settings.height));
}

// The frame takes the full client width and the height that follows from the aspect, even if that
// runs out of the window. For 800 by 400 at aspect 1.25 the half height is 400 / 1.25 = 320, so it
// spans -120 to 520 vertically. With the safe frame on, a window wider than the aspect fits the
// height instead: the half width is 1.25 * 200 = 250, giving 150 to 650 by 0 to 400.
RECT RenderFrameRectFor(int clientWidth, int clientHeight, float aspect, BOOL safeFrame)
{
    aspect = PositiveAspect(aspect);
    const int cx = clientWidth / 2;
    const int cy = clientHeight / 2;
    int halfWidth = cx;
    int halfHeight = Truncated(static_cast<double>(cx) / aspect);
    const bool wider = clientHeight > 0 && static_cast<float>(clientWidth) / static_cast<float>(clientHeight) > aspect;
    if (safeFrame && wider) {
        halfHeight = cy;
        halfWidth = Truncated(static_cast<double>(aspect) * cy);
    }
    return RECT{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
}

void GetRenderFrameRectOf(RECT* out, Viewport* vp)
{
    if (!out)
        return;
    if (!vp || !vp->gw) {
        SetRectEmpty(out);
        return;
    }
    *out = RenderFrameRectFor(ClientWidthOf(vp), ClientHeightOf(vp), RenderFrameAspect(), vp->safeFrameOn);
}

// Left is tried before right and right before the middle, and likewise from top to bottom, so on a
// rectangle narrower than the tolerance the left or top edge wins.
int RegionHitZone(const RECT& rect, int x, int y)
{
    int zone = 0;
    if (std::abs(x - rect.left) <= kRegionTolerance)
        zone = kRegionLeftBit;
    else if (std::abs(x - rect.right) <= kRegionTolerance)
        zone = kRegionRightBit;
    else if (std::abs(x - (rect.left + rect.right) / 2) <= kRegionTolerance)
        zone = kRegionMiddleXBit;
    if (std::abs(y - rect.top) <= kRegionTolerance)
        zone |= kRegionTopBit;
    else if (std::abs(y - rect.bottom) <= kRegionTolerance)
        zone |= kRegionBottomBit;
    else if (std::abs(y - (rect.top + rect.bottom) / 2) <= kRegionTolerance)
        zone |= kRegionMiddleYBit;
    // For a rectangle from (100, 100) to (300, 200), the point (200, 100) gives 0x100 with 0x10, a
    // handle. The centre (200, 150) gives 0x300, whose low byte is zero, and so counts as inside.
    // A point on an edge away from its handles, such as (100, 120), returns the bare bit 0x1.
    const bool inside = x > rect.left && x < rect.right && y > rect.top && y < rect.bottom;
    if ((zone & kRegionLowByte) == 0 && inside)
        return kRegionZoneInside;
    return zone;
}

// These are ids of the system's own cursors, loaded with a null instance. Opposite handles share
// one, and a zone without a handle gets the default, which Exit asks for by passing 0.
int RegionZoneCursorId(int zone)
{
    switch (zone) {
    case kRegionZoneTopLeft:
    case kRegionZoneBottomRight:
        return 32642;
    case kRegionZoneTopRight:
    case kRegionZoneBottomLeft:
        return 32643;
    case kRegionZoneTop:
    case kRegionZoneBottom:
        return 32645;
    case kRegionZoneLeft:
    case kRegionZoneRight:
        return 32644;
    case kRegionZoneInside:
        return 32646;
    default:
        return 32512;
    }
}

// Works from the rectangle at the press, not from the last one drawn, so truncation does not build
// up during a drag. A corner or side goes to the mouse position itself, while a drag inside moves
// by the distance travelled. In the locked cases the opposite corner stays put, and the axis with
// the longer travel sets the size; equal travel counts as vertical.
RECT MoveRegionRect(const RECT& pressRect, int zone, int x, int y, int px, int py, float aspect, bool lock)
{
    RECT r = pressRect;
    const float a = PositiveAspect(aspect);
    const bool horizontalLeads = std::abs(y - py) < std::abs(x - px);
    switch (zone) {
    case kRegionZoneTopLeft:
        if (!lock) {
            r.left = x;
            r.top = y;
        } else if (horizontalLeads) {
            // At aspect 2, with the rectangle (100, 100) to (300, 200), dragging the corner to
            // (60, 90) puts left at 60 and top at 200 - (300 - 60) / 2 = 80.
            r.left = x;
            r.top = r.bottom - Truncated(static_cast<double>(r.right - x) / a);
        } else {
            r.top = y;
            r.left = r.right - Truncated(static_cast<double>(a) * (r.bottom - y));
        }
        break;
    case kRegionZoneTopRight:
        if (!lock) {
            r.right = x;
            r.top = y;
        } else if (horizontalLeads) {
            r.right = x;
            r.top = r.bottom - Truncated(static_cast<double>(x - r.left) / a);
        } else {
            r.top = y;
            r.right = r.left + Truncated(static_cast<double>(a) * (r.bottom - y));
        }
        break;
    case kRegionZoneBottomLeft:
        if (!lock) {
            r.left = x;
            r.bottom = y;
        } else if (horizontalLeads) {
            r.left = x;
            r.bottom = r.top + Truncated(static_cast<double>(r.right - x) / a);
        } else {
            r.bottom = y;
            r.left = r.right - Truncated(static_cast<double>(a) * (y - r.top));
        }
        break;
    case kRegionZoneBottomRight:
        if (!lock) {
            r.right = x;
            r.bottom = y;
        } else if (horizontalLeads) {
            r.right = x;
            r.bottom = r.top + Truncated(static_cast<double>(x - r.left) / a);
        } else {
            r.bottom = y;
            r.right = r.left + Truncated(static_cast<double>(a) * (y - r.top));
        }
        break;
    case kRegionZoneTop:
    case kRegionZoneBottom: {
        if (zone == kRegionZoneTop)
            r.top = y;
        else
            r.bottom = y;
        if (lock) {
            // A locked side handle changes the width evenly about the centre at the press. At
            // aspect 2, pulling the bottom of (100, 100) to (300, 200) down to 220 gives a height
            // of 120 and a width of 240, so it runs from 80 to 320. Right is taken from left plus
            // width, so an odd width loses no pixel.
            const int width = Truncated(static_cast<double>(r.bottom - r.top) * a);
            const int centre = (pressRect.left + pressRect.right) / 2;
            r.left = centre - width / 2;
            r.right = r.left + width;
        }
        break;
    }
    case kRegionZoneLeft:
    case kRegionZoneRight: {
        if (zone == kRegionZoneLeft)
            r.left = x;
        else
            r.right = x;
        if (lock) {
            const int height = Truncated(static_cast<double>(r.right - r.left) / a);
            const int centre = (pressRect.top + pressRect.bottom) / 2;
            r.top = centre - height / 2;
            r.bottom = r.top + height;
        }
        break;
    }
    case kRegionZoneInside:
        OffsetRect(&r, x - px, y - py);
        break;
    // Empty space and edges away from the handles leave the rectangle as it was.
    default:
        break;
    }
    // Dragging an edge past the opposite one turns the rectangle inside out, so its sides are
    // swapped back here.
    return Rectified(r);
}

// Drawing the same frame a second time restores the pixels beneath, so one call serves both to
// show and to erase. The transparent background keeps the gaps of the dotted pen untouched, and
// the null brush keeps the inside so.
void DrawRegionFrameOnDC(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return;
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    HPEN pen = CreatePen(PS_DOT, 0, ComputeViewportXORDrawColor());
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, left, top, right, bottom);
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    DrawHandle(dc, left, top);
    DrawHandle(dc, right, top);
    DrawHandle(dc, left, bottom);
    DrawHandle(dc, right, bottom);
    DrawHandle(dc, midX, top);
    DrawHandle(dc, midX, bottom);
    DrawHandle(dc, left, midY);
    DrawHandle(dc, right, midY);
    SelectObject(dc, oldBrush);
    // The pen has to be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetBkMode(dc, oldMode);
    SetROP2(dc, oldRop);
}

void DrawRegionFrame(HWND window, int left, int top, int right, int bottom)
{
    if (!window || !IsWindow(window))
        return;
    HDC dc = GetDC(window);
    DrawRegionFrameOnDC(dc, left, top, right, bottom);
    ReleaseDC(window, dc);
}

// ---- the mode ----

void RegionEditMouseProc::Enter()
{
    m_enterAspect = RenderFrameAspect();
    m_aspect = m_enterAspect;
    m_dragging = false;
    m_lock = false;
    StatusPushPrompt(getResMgr()->getString(kRegionPromptId));
    // Kept for the whole mode; a press in any other viewport aborts it.
    m_viewport = GetActiveViewport();
    m_blowup = MainToolbarGetRenderType() == kBlowupRenderType;
    GetViewportRenderRegion(m_viewport, m_blowup ? 1 : 0, &m_rect);
    // The blowup region must have the output's shape, so its width is derived from its height.
    // With top 0, bottom 99, left 10 and aspect 1.5, right becomes 10 + 150 = 160.
    if (m_blowup)
        m_rect.right = m_rect.left + Truncated(static_cast<double>(m_rect.bottom - m_rect.top + 1) * m_enterAspect);
    ShowFrame(true);
    HWND slot = GetViewportWindow(GetActiveViewportIndex());
    if (slot) {
        RECT client;
        GetClientRect(slot, &client);
        auto* instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(slot, GWLP_HINSTANCE));
        m_okButton = CreateWindowExA(0, "button", getResMgr()->getString(kOkTextId), WS_CHILD | WS_VISIBLE,
                                     client.right - kOkButtonWidth, client.bottom - kOkButtonHeight, kOkButtonWidth,
                                     kOkButtonHeight, slot, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOkButtonId)),
                                     instance, nullptr);
    }
    // The flag records that this mode disabled the panel, so Exit enables it only in that case.
    if (HWND panel = GetCommandPanelWindow()) {
        EnableWindow(panel, FALSE);
        m_commandPanelDisabled = true;
    }
}

void RegionEditMouseProc::Exit()
{
    // Has to come before m_viewport is cleared, since ShowFrame finds the window through it. After
    // an abort the frame is already hidden and this does nothing.
    ShowFrame(false);
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(RegionZoneCursorId(0))));
    if (m_okButton) {
        DestroyWindow(m_okButton);
        m_okButton = nullptr;
    }
    if (m_viewport && m_viewport->gw) {
        const int width = ClientWidthOf(m_viewport);
        const int height = ClientHeightOf(m_viewport);
        // Repaints the corner where the OK button stood.
        const RECT corner = {width - kOkButtonWidth, height - kOkButtonHeight, width, height};
        m_viewport->gw->invalidateRect(&corner);
        m_viewport->gw->update();
    }
    StatusPopPrompt();
    if (m_commandPanelDisabled) {
        EnableWindow(GetCommandPanelWindow(), TRUE);
        m_commandPanelDisabled = false;
    }
    // A mode left in the middle of a drag gives its playback hold back.
    ReleaseTicks();
    m_dragging = false;
    m_viewport = nullptr;
}

int RegionEditMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0)
            return Press(hwnd, flags, m);
        Release();
        return 1;
    case MOUSE_MOVE:
        if (m_dragging)
            Move(m);
        return 1;
    case MOUSE_FREEMOVE:
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(RegionZoneCursorId(RegionHitZone(m_rect, m.x, m.y)))));
        return 1;
    case MOUSE_KEYBOARD:
        if (flags == kEnterKey) {
            // The frame is taken off the viewport before rendering starts.
            ShowFrame(false);
            RenderSceneCommand();
            return 0;
        }
        if (flags == kEscapeKey && point >= 0)
            return Abort();
        return 1;
    case MOUSE_ABORT:
        return Abort();
    default:
        return 1;
    }
}

int RegionEditMouseProc::Press(HWND hwnd, int flags, IPoint2 m)
{
    // The clicked viewport is made active before the comparison, so a press elsewhere both
    // switches to that viewport and leaves the mode.
    SetActiveViewportByWindow(hwnd, 1);
    Viewport* under = GetLayoutViewport(FindViewportIndex(hwnd));
    if (!m_viewport || under != m_viewport)
        return Abort();
    if (!SelectNavigationModes(m_viewport, 1, 0))
        return 0;
    // A blowup always keeps the output's aspect. Otherwise Ctrl at the press locks the shape the
    // rectangle has now, and without it the sides move freely; the choice holds for the whole
    // drag.
    if (m_blowup) {
        m_lock = true;
        m_aspect = PositiveAspect(m_enterAspect);
    } else if (flags & MOUSE_CTRL) {
        m_lock = true;
        m_aspect = RectAspect();
    } else {
        m_lock = false;
    }
    m_zone = RegionHitZone(m_rect, m.x, m.y);
    m_press = m;
    m_pressRect = m_rect;
    m_dragging = true;
    // A playback tick redrawing the view during the drag would change the pixels under the XOR
    // frame, and erasing it would then leave marks.
    HoldTicks();
    return 1;
}

void RegionEditMouseProc::Move(IPoint2 m)
{
    // Erased with the old rectangle before m_rect changes; the other way round, the old frame
    // would stay on the screen.
    ShowFrame(false);
    m_rect = MoveRegionRect(m_pressRect, m_zone, m.x, m.y, m_press.x, m_press.y, m_aspect, m_lock);
    ShowFrame(true);
}

// The only place where the region is stored, so a drag that is aborted does not reach the
// viewport. A release after a refused press finds m_dragging false and stores nothing.
void RegionEditMouseProc::Release()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    SetViewportRenderRegion(m_viewport, m_blowup ? 1 : 0, m_rect);
    ReleaseTicks();
}

// ShowFrame and ReleaseTicks act only on a change of state, so Exit can repeat them without harm.
int RegionEditMouseProc::Abort()
{
    ShowFrame(false);
    m_dragging = false;
    ReleaseTicks();
    ModeStackPop();
    return 0;
}

void RegionEditMouseProc::ShowFrame(bool show)
{
    // Drawing toggles the frame, so a repeated request would undo the first one.
    if (show == m_frameShown)
        return;
    m_frameShown = show;
    HWND window = m_viewport && m_viewport->gw ? m_viewport->gw->getHWnd() : nullptr;
    DrawRegionFrame(window, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
}

// The flag lets this mode hold the ticks once at most, so that one suspend is matched by one
// resume.
void RegionEditMouseProc::HoldTicks()
{
    if (m_holdsTicks)
        return;
    m_holdsTicks = true;
    SuspendPlaybackTicks();
}

void RegionEditMouseProc::ReleaseTicks()
{
    if (!m_holdsTicks)
        return;
    m_holdsTicks = false;
    ResumePlaybackTicks();
}

// The current shape for a Ctrl drag: 200 by 100 gives 2. An empty rectangle has no shape, so the
// aspect read on entry serves.
float RegionEditMouseProc::RectAspect() const
{
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (width <= 0 || height <= 0)
        return PositiveAspect(m_enterAspect);
    return static_cast<float>(width) / static_cast<float>(height);
}

// Points to the one static instance, which RegionEditEnter and RegionEditExit also act on; the
// caller does not own it.
RegionEditMouseProc* GetRegionEditProc()
{
    return &s_regionEdit;
}

void RegionEditEnter()
{
    s_regionEdit.Enter();
}

void RegionEditExit()
{
    s_regionEdit.Exit();
}
