// The track view's splitter bars and time ruler.  A splitter draws its drag
// bar in XOR on the owner and hands the drop point to the owner's layout;
// the ruler draws labels and ticks along the time axis and can be dragged
// up from the bottom of the key panes.
#include <modal/CallbackBoundary.h>
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewWindow.h>

#include <services/ModeServices.h>

#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Drawing.h>

#include <baskel/CStr.h>

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Runs the splitter bars and the time ruler, child windows of a track view that find their object
// through the window's user data. RulerPaneProc stores that pointer at creation and hands messages
// to OnMessage once the object knows its window. A splitter drag inverts a bar on the owner,
// inverts it again to erase it, and reports the last clamped position. The ruler reads the owner's
// time scale and origin to place its labels, and writes both when it fits the axis. With buffered
// drawing it redraws only after pane 2 was marked invalid, and otherwise copies its buffer.
constexpr int kNotifyColoursChanged = 85;
// The highest position of the ruler in the owner's client area; PlaceTimeRuler clamps to it last.
constexpr int kRulerTop = 28;
// Distance of a ruler at the bottom from the owner's client bottom.
constexpr int kRulerBottomGap = 40;
constexpr int kRulerClipMargin = 7;
// Labels stand at least this many pixels apart.
constexpr double kLabelSpacing = 60.0;
constexpr int kFitMargin = 8;
constexpr int kFitCurveMargin = 26;
constexpr int kFitMinWidth = 20;
constexpr int kFitCurveOriginShift = 13;
constexpr int kScrollMargin = 200;
// Pixels added to the scrollable length. As kScrollMargin moves the start back by 200, 208 of them
// remain past the end of the range.
constexpr int kScrollSlack = 408;
constexpr int kSplitBarHalf = 3;
constexpr int kVerticalBarMinX = 19;
constexpr int kHorizontalBarMinY = 31;
constexpr int kBarTop = 29;
constexpr int kBarBottomGap = 25;
constexpr int kHorizontalBarBottomGap = 26;
constexpr int kFaceColour = COLOR_BTNFACE;
constexpr int kShadowColour = COLOR_BTNSHADOW;
constexpr int kTextColour = COLOR_BTNTEXT;
constexpr int kHighlightColour = COLOR_BTNHIGHLIGHT;

COLORREF RulerSysColour(int index)
{
    // Falls back to the system colour when there is no colour manager.
    IColorManager* colours = GetColorManager();
    return colours ? colours->GetSysColor(index) : GetSysColor(index);
}

template <class Owner> LRESULT CALLBACK RulerPaneProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
        // The constructors pass `this` as the creation parameter. Messages that arrive before this
        // point find no object and get default handling.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcA(window, msg, wp, lp);
    }
    auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (msg == WM_DESTROY) {
        // Clears the pointer so that later messages, such as WM_NCDESTROY, no longer reach the
        // object.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    }
    // While CreateWindowExA is still running, the constructor has not yet stored the handle
    // OnMessage works with, so default handling takes over.
    if (!self || !self->Window())
        return DefWindowProcA(window, msg, wp, lp);
    return self->OnMessage(msg, wp, lp);
}

void RegisterRulerClass(const char* name, WNDPROC proc, HBRUSH background, LPCSTR cursor)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    // A null cursor leaves the choice to the window; the splitters set theirs on each mouse move,
    // as it depends on orientation.
    wc.hCursor = cursor ? LoadCursor(nullptr, cursor) : nullptr;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

RECT OwnerClient(const TVWindow& owner)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(owner.Window(), &rc);
    return rc;
}

// A framed box of a split bar: black outline, light top and left, dark
// bottom and right one pixel inside.
void DrawSplitBox(HDC dc, const RECT& box)
{
    // Paint can ask for a box without height, for example when splitPos is 28 or less, and the
    // inner lines would then fall outside it.
    if (box.right - box.left < 2 || box.bottom - box.top < 2)
        return;
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HPEN light = CreatePen(PS_SOLID, 1, RulerSysColour(kHighlightColour));
    HPEN dark = CreatePen(PS_SOLID, 1, RulerSysColour(kShadowColour));
    HGDIOBJ old = SelectObject(dc, light);
    // LineTo leaves out its end point, so the ends lie one pixel further. In a box from 0 to 10
    // the light line fills x 1 to 8 along the top, and the dark one stops at x 2 along the bottom,
    // keeping the lower left corner light.
    MoveToEx(dc, box.left + 1, box.bottom - 2, nullptr);
    LineTo(dc, box.left + 1, box.top + 1);
    LineTo(dc, box.right - 1, box.top + 1);
    SelectObject(dc, dark);
    MoveToEx(dc, box.right - 2, box.top + 2, nullptr);
    LineTo(dc, box.right - 2, box.bottom - 2);
    LineTo(dc, box.left + 1, box.bottom - 2);
    // A pen must not be selected in a DC when it is deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

} // namespace

// Both constructors create windows of these classes, so this has to run before either object is
// built.
bool RegisterTrackViewRulerClasses()
{
    IColorManager* colours = GetColorManager();
    RegisterRulerClass("TVSplitWindow", GuardedWindowProc<RulerPaneProc<TVSplitWindow>>,
                       colours ? colours->GetSysBrush(kFaceColour) : GetSysColorBrush(kFaceColour), nullptr);
    RegisterRulerClass("TVTimeWindow", GuardedWindowProc<RulerPaneProc<TVTimeWindow>>,
                       colours ? colours->GetSysBrush(kFaceColour) : GetSysColorBrush(kFaceColour), IDC_SIZENS);
    return true;
}

// ---- splitters ----

TVSplitWindow::TVSplitWindow(TVWindow& owner, int orientation) : m_owner(owner), m_orientation(orientation)
{
    // Created hidden and without a size, so the window shows nothing until it is placed and shown.
    m_window = CreateWindowExA(0, "TVSplitWindow", "", WS_CHILD, 0, 0, 0, 0, owner.Window(), nullptr,
                               GetModuleHandleA(nullptr), this);
}

TVSplitWindow::~TVSplitWindow()
{
    if (m_window && IsWindow(m_window)) {
        // Cleared first so that the messages DestroyWindow sends do not reach an object being
        // destroyed. The IsWindow test covers a window that already went with its parent.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

POINT TVSplitWindow::ToOwner(LPARAM lp) const
{
    // The signed macros matter during capture, when the mouse can be left of or above the window
    // and its coordinates are negative.
    POINT at = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MapWindowPoints(m_window, m_owner.Window(), &at, 1);
    return at;
}

// Clamps `at` in place and inverts the bar there. The caller keeps the clamped point, and a second
// call with it restores the pixels, provided the owner has kept its size.
void TVSplitWindow::DrawSplitBar(POINT& at)
{
    const RECT client = OwnerClient(m_owner);
    RECT bar;
    if (m_orientation == kVerticalSplitter) {
        // The upper limit is applied last and wins in a small window. With a client width of 800
        // and a scroll bar of 17, a drag to 900 stops at 782.
        at.x = std::min(std::max(at.x, static_cast<LONG>(kVerticalBarMinX)),
                        client.right - GetSystemMetrics(SM_CXVSCROLL) - 1);
        bar = {at.x - kSplitBarHalf, kBarTop, at.x + kSplitBarHalf + 1, client.bottom - kBarBottomGap + 1};
    } else {
        at.y = std::min(std::max(at.y, static_cast<LONG>(kHorizontalBarMinY)),
                        client.bottom - GetSystemMetrics(SM_CYHSCROLL) - kHorizontalBarBottomGap);
        bar = {0, at.y - kSplitBarHalf, client.right + 1, at.y + kSplitBarHalf + 1};
    }
    // Over the panes too: a cache DC of the owner that does not leave its
    // children out.
    HDC dc = GetDCEx(m_owner.Window(), nullptr, DCX_CACHE);
    // This mode inverts pixels reversibly: drawing the same bar twice gives back the original
    // picture.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    // A null pen leaves the right and bottom edge out: one more each.
    Rectangle(dc, bar.left, bar.top, bar.right + 1, bar.bottom + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
    ReleaseDC(m_owner.Window(), dc);
}

void TVSplitWindow::Paint(HDC dc)
{
    RECT rc;
    GetClientRect(m_window, &rc);
    if (m_owner.splitOn && m_owner.keyPaneShown) {
        // Two boxes with a gap where the bar crosses the other one.
        if (m_orientation == kHorizontalSplitter) {
            // With a labelWidth of 200 the boxes leave x 202 to 204 free for the vertical bar.
            DrawSplitBox(dc, RECT{rc.left, rc.top, m_owner.labelWidth + 2, rc.bottom});
            DrawSplitBox(dc, RECT{m_owner.labelWidth + 5, rc.top, rc.right, rc.bottom});
        } else {
            // With a splitPos of 300 the upper box ends at 272 and the lower one starts at 278,
            // leaving six pixels free.
            DrawSplitBox(dc, RECT{rc.left, rc.top, rc.right, m_owner.splitPos - 28});
            DrawSplitBox(dc, RECT{rc.left, m_owner.splitPos - 22, rc.right, rc.bottom});
        }
        return;
    }
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    Rect3D(dc, inner, RECT3D_IN);
}

LRESULT TVSplitWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (!m_dragging) {
            // While m_dragging is set, exactly one bar is on the screen, at m_last. The test above
            // keeps a second button press from drawing another.
            m_dragging = true;
            SetCapture(m_window);
            m_last = ToOwner(lp);
            DrawSplitBar(m_last);
        }
        return 0;
    case WM_MOUSEMOVE:
        SetCursor(LoadCursor(nullptr, m_orientation == kVerticalSplitter ? IDC_SIZEWE : IDC_SIZENS));
        if (m_dragging) {
            // The old bar has to be erased at its stored point before m_last changes, or it would
            // stay on the screen.
            DrawSplitBar(m_last);
            m_last = ToOwner(lp);
            DrawSplitBar(m_last);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            ReleaseCapture();
            // Erases the bar before the owner lays out its panes; once they are repainted,
            // inverting again would leave a bar behind instead of removing one.
            DrawSplitBar(m_last);
            m_owner.SplitterDragged(m_orientation, m_orientation == kVerticalSplitter ? m_last.x : m_last.y);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        Paint(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(m_window, msg, wp, lp);
    }
}

// ---- the time ruler ----

TVTimeWindow::TVTimeWindow(TVWindow& owner) : m_owner(owner)
{
    m_window = CreateWindowExA(0, "TVTimeWindow", "", WS_CHILD, 0, 0, 0, 0, owner.Window(), nullptr,
                               GetModuleHandleA(nullptr), this);
    // The buffer can be null, and the ruler then paints straight to the window.
    m_buffer = m_window ? CreateIOffScreenBuf(m_window) : nullptr;
    if (m_buffer)
        m_buffer->SetBkColor(RulerSysColour(kFaceColour));
    RegisterNotification(OnColoursChanged, this, kNotifyColoursChanged);
}

TVTimeWindow::~TVTimeWindow()
{
    // Takes the same three arguments as the registration, and comes first so that no notification
    // finds the buffer already gone.
    UnRegisterNotification(OnColoursChanged, this, kNotifyColoursChanged);
    if (m_buffer)
        m_buffer->DeleteThis();
    if (m_window && IsWindow(m_window)) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void TVTimeWindow::OnColoursChanged(void* param, NotifyInfo*)
{
    auto* self = static_cast<TVTimeWindow*>(param);
    // The buffer holds its own background colour and has to be told; PaintTimeRuler asks for its
    // colours at every drawing.
    if (self->m_buffer)
        self->m_buffer->SetBkColor(RulerSysColour(kFaceColour));
}

int TVTimeWindow::ClientHeightOfOwner() const
{
    return OwnerClient(m_owner).bottom;
}

void TVTimeWindow::PlaceTimeRuler()
{
    const RECT client = OwnerClient(m_owner);
    const int lowest = client.bottom - GetSystemMetrics(SM_CYHSCROLL) - kRulerBottomGap;
    // A ruler at the bottom follows the owner's size, except during a drag, when it must be able
    // to leave. One pushed below the limit sticks there too: with a client height of 600 and a
    // scroll bar of 17, the limit is 543.
    if ((m_atBottom && !m_dragging) || m_y > lowest) {
        m_y = lowest;
        m_atBottom = true;
    }
    // Applied last, so in a very low owner the top limit wins over the bottom one.
    m_y = std::max(m_y, kRulerTop);
    const int x = m_owner.labelWidth + 5;
    MoveWindow(m_window, x, m_y, client.right - m_owner.labelWidth - GetSystemMetrics(SM_CXVSCROLL) - 3,
               kTimeRulerHeight, TRUE);
    // MoveWindow leaves the stacking order alone, so the ruler is raised here to stay above its
    // sibling panes.
    SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Kind 0 fits the animation range, any other kind the range of the tracks with their keys, which
// in curve mode means the selected tracks only.
void TVTimeWindow::FitTimeAxis(int kind)
{
    const bool curves = m_owner.editMode == kEditCurvesMode;
    TimeValue start, end;
    if (kind == 0) {
        start = CmdGetAnimStart();
        end = CmdGetAnimEnd();
    } else {
        const Interval range =
            m_owner.GetTrackTimeRange(-1, curves ? kTrackRangeWithKeys | kTrackRangeSelectedOnly : kTrackRangeWithKeys);
        start = range.Start();
        end = range.End();
    }
    // Both ends count, hence the 1, and the wide type avoids overflow. An end one tick before the
    // start gives 0, which could not be divided by.
    const long long n = static_cast<long long>(end) - start + 1;
    if (n == 0)
        return;
    RECT rc = {0, 0, 0, 0};
    GetClientRect(m_window, &rc);
    int usable = rc.right - kFitMargin - (curves ? kFitCurveMargin : 0);
    usable = std::max(usable, kFitMinWidth);
    // The factor 1.1 leaves some room at the ends: 600 usable pixels over 12000 ticks give a scale
    // of about 0.045, so the range takes some 545 pixels.
    m_owner.timeScale = std::max(static_cast<float>(usable / (static_cast<double>(n) * 1.1)), kMinTimeScale);
    // Reads the new timeScale, so it must follow the assignment. Passing false lets the scroll
    // range shrink as well as grow.
    UpdateTimeScrollRange(false);
    const TimeValue middle = static_cast<TimeValue>((static_cast<long long>(start) + end) / 2);
    // Puts the middle time at half the ruler's width. A middle of 6000 at scale 0.05 lies at pixel
    // 300, so in a ruler 600 wide the origin becomes 0.
    int origin = static_cast<int>(std::floor(m_owner.timeScale * static_cast<double>(middle) + 0.5)) -
                 (std::abs(static_cast<int>(rc.right)) + 1) / 2;
    if (curves)
        origin -= kFitCurveOriginShift;
    m_owner.SetTimeOrigin(origin);
    m_owner.InvalidateTrackViewPanes(kAllPanes, true);
}

void TVTimeWindow::UpdateTimeScrollRange(bool interactive)
{
    HWND bar = m_owner.TimeScroll();
    if (!bar)
        return;
    const Interval range = m_owner.GetTrackTimeRange(-1, kTrackRangeFromAnimation);
    RECT rc = {0, 0, 0, 0};
    GetClientRect(m_window, &rc);
    const double scale = m_owner.timeScale;
    const int a = static_cast<int>(scale * range.Start());
    const int d =
        static_cast<int>(scale * (static_cast<double>(range.End()) - range.Start())) - rc.right + kScrollSlack;
    // Both ends are halved, so one scroll unit stands for two pixels. For 0 to 16000 at scale 0.05
    // in a ruler 600 wide, `d` is 608 and the bar runs from -100 to 204, which is pixel -200 to
    // 408.
    int low = (a - kScrollMargin) / 2;
    // A ruler wider than the range would give a range running backwards.
    int high = low + std::max(d, 0) / 2;
    int oldLow = 0, oldHigh = 0;
    GetScrollRange(bar, SB_CTL, &oldLow, &oldHigh);
    // In an interactive update the range may only grow, so neither end of the bar moves inwards.
    if (interactive) {
        low = std::min(low, oldLow);
        high = std::max(high, oldHigh);
    }
    // An unchanged range skips the repaint of all panes.
    if (low == oldLow && high == oldHigh)
        return;
    SetScrollRange(bar, SB_CTL, low, high, TRUE);
    m_owner.InvalidateTrackViewPanes(kAllPanes, true);
}

void TVTimeWindow::PaintTimeRuler(HDC dc, const RECT& client)
{
    HBRUSH fill = CreateSolidBrush(RulerSysColour(kFaceColour));
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    Rect3D(dc, inner, RECT3D_IN);
    const int left = kRulerClipMargin, right = client.right - kRulerClipMargin;
    const int innerBottom = inner.bottom - 1;
    // Too narrow for any label; returning here comes before the clip, the font and the pens are
    // set up.
    if (right <= left)
        return;
    HRGN clip = CreateRectRgn(left, inner.top + 1, right, inner.bottom - 1);
    SelectClipRgn(dc, clip);
    // SelectClipRgn works on a copy, so the region can be deleted at once.
    DeleteObject(clip);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RulerSysColour(kTextColour));
    HPEN tickPen = CreatePen(PS_SOLID, 1, RulerSysColour(kShadowColour));
    HPEN linePen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));

    // The label step and the minor tick spacing.
    const double scale = m_owner.timeScale;
    const TimeDisp mode = GetTimeDisplayMode();
    const bool frames = mode == DISPTIME_FRAMES || mode == DISPTIME_SMPTE;
    // In the frame modes steps are counted in whole frames, otherwise in ticks.
    const int s0 = frames ? GetTicksPerFrame() : 5;
    const int s1 = frames ? 5 * GetTicksPerFrame() : 5;
    const int divisions[3] = {frames ? 2 : 5, 5, 10};
    int step = s0, index = 0;
    // Tries one base step, then the larger one, then multiples of it, until labels are 60 pixels
    // apart. With 160 ticks per frame at scale 0.05, a frame takes 8 pixels and five frames 40, so
    // `g` is 1.5, `k` is 2 and labels stand every 10 frames, 80 pixels apart.
    if (kLabelSpacing / (s0 * scale) > 1) {
        step = s1;
        index = 1;
        const double g = kLabelSpacing / (s1 * scale);
        if (g > 1) {
            int k = static_cast<int>(g + 1);
            // An even `k` keeps a tenth of the step on whole frames: a `g` of 2.5 gives 3, raised
            // to 4, so labels come every 20 frames and ticks every 2.
            k += k % 2;
            step = s1 * k;
            index = 2;
        }
    }
    // Never 0, which would break the remainder below and keep the loop from advancing.
    const int spacing = std::max(1, step / divisions[index]);
    const int origin = m_owner.TimeOrigin();
    TimeValue t = static_cast<TimeValue>(std::floor(origin / scale + left / scale + 0.5));
    // Ticks have to fall on multiples of the spacing, or the test against `step` would miss the
    // labels. A start of 130 with a spacing of 100 becomes 100.
    t -= t % spacing;
    for (;; t += spacing) {
        // Compared as a double before the conversion, so a position too large for an int ends the
        // loop instead of overflowing.
        const double mapped = std::floor(t * scale + 0.5) - origin;
        if (mapped >= right)
            break;
        const int x = static_cast<int>(mapped);
        if (t % step != 0) {
            SelectObject(dc, tickPen);
            MoveToEx(dc, x, innerBottom - 2, nullptr);
            LineTo(dc, x, innerBottom + 2);
            continue;
        }
        CStr text;
        TimeToString(t, text);
        TextOutA(dc, x + 3, 0, text.data(), text.Length());
        SelectObject(dc, linePen);
        MoveToEx(dc, x, inner.top, nullptr);
        LineTo(dc, x, inner.bottom);
    }
    // A stock pen replaces the last one used, so both created pens can be deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(tickPen);
    DeleteObject(linePen);
    SelectObject(dc, oldFont);
    // The buffer's DC outlives this call, and a leftover clip would cut off the next background
    // fill and frame.
    SelectClipRgn(dc, nullptr);
}

void TVTimeWindow::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    RECT rc;
    GetClientRect(m_window, &rc);
    const bool buffered = GetTrackViewNoEraseDrawing() && m_buffer;
    if (!buffered) {
        PaintTimeRuler(dc, rc);
    } else if (!m_owner.PaneValid(2)) {
        PaintTimeRuler(m_buffer->GetDC(), rc);
        m_owner.SetPaneValid(2, true);
    }
    EndPaint(m_window, &ps);
    // Blit is given no paint DC, and the local `ps` keeps its rectangle after EndPaint.
    if (buffered)
        m_buffer->Blit(&ps.rcPaint);
}

LRESULT TVTimeWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (!m_dragging) {
            m_dragging = true;
            SetCapture(m_window);
            POINT at = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            MapWindowPoints(m_window, m_owner.Window(), &at, 1);
            // The distance from the pointer to the ruler's top, kept so that the ruler does not
            // jump. With the top at 543 and the pointer at 550 it is -7, and moving the pointer to
            // 400 puts the top at 393.
            m_grab = m_y - at.y;
        }
        return 0;
    case WM_MOUSEMOVE:
        if (m_dragging) {
            POINT at = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            MapWindowPoints(m_window, m_owner.Window(), &at, 1);
            m_y = at.y + m_grab;
            // Relies on m_dragging being set; otherwise a ruler marked as being at the bottom
            // would be put straight back.
            PlaceTimeRuler();
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            // Uses the same limit as PlaceTimeRuler, so a ruler dropped there follows the bottom
            // from now on, and one dropped higher keeps its place.
            m_atBottom = m_y >= ClientHeightOfOwner() - GetSystemMetrics(SM_CYHSCROLL) - kRulerBottomGap;
            ReleaseCapture();
            m_dragging = false;
        }
        return 0;
    case WM_SIZE:
        if (m_buffer)
            m_buffer->Resize();
        // The resized buffer needs a new drawing, so the pane is marked invalid for the next
        // paint.
        m_owner.SetPaneValid(2, false);
        return 0;
    case WM_ERASEBKGND:
        // Returning 1 reports the background as erased; the buffer copy covers it, and erasing
        // first would flicker.
        return GetTrackViewNoEraseDrawing() ? 1 : DefWindowProcA(m_window, msg, wp, lp);
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return DefWindowProcA(m_window, msg, wp, lp);
    }
}
