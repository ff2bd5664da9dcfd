// How a track view arranges its views, bars, splitters and ruler, how its
// scroll bars move the panes, how times and values map to pixels, the wheel
// zoom and frame snapping.  Sizes of scroll bars come from the system
// metrics, which differ between systems.
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/TimeUnits.h>
#include <orvane/controls/ColorMan.h>

#include <algorithm>
#include <cmath>

namespace {

// These are pixel measures, except kValuePage, which counts scroll bar positions, the colour
// number and the two zoom factors. LayoutTrackView also uses bare numbers tied to them: 27 is
// kBarsTop less one, and 5 is kSplitterThickness less one, so neighbouring bars and splitters
// overlap by one pixel.
constexpr int kLayoutStripGap = 25;
constexpr int kSplitterThickness = 6;
constexpr int kPanesTop = 29;
constexpr int kBarsTop = 28;
constexpr int kRowBarTopSingle = 33;
constexpr int kFitSlack = 8;
constexpr int kEndSplitAbove = 36;
constexpr int kValuePage = 80;
constexpr int kCurveMargin = 12;
constexpr int kTimeScrollInset = 6;
constexpr int kRulerScrollInsetLeft = 79;
constexpr int kRulerScrollInsetRight = 4;
constexpr int kNotSizedYet = 16;
constexpr DWORD kCornerColour = 39;
constexpr double kWheelOut = 0.8;
constexpr double kWheelIn = 1.2;

// Callers pass sizes straight from subtractions, so negative ones become zero here. A window being
// hidden is not moved and keeps its last size, and a missing window is skipped.
void PlaceChild(HWND window, int x, int y, int width, int height, bool show)
{
    if (!window)
        return;
    if (show)
        MoveWindow(window, x, y, std::max(0, width), std::max(0, height), TRUE);
    // SW_SHOWNA shows the window without activating it, so a new layout does not take the focus.
    ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
}

// The client area starts at zero, so its bottom edge is the height. A missing window counts as
// zero high.
int ClientHeight(HWND window)
{
    RECT rc = {0, 0, 0, 0};
    if (window)
        GetClientRect(window, &rc);
    return rc.bottom;
}

int ClientWidth(HWND window)
{
    RECT rc = {0, 0, 0, 0};
    if (window)
        GetClientRect(window, &rc);
    return rc.right;
}

} // namespace

HWND TVWindow::Splitter(int orientation) const
{
    return m_splitters[orientation] ? m_splitters[orientation]->Window() : nullptr;
}

HWND TVWindow::TimeRulerWindow() const
{
    return m_ruler ? m_ruler->Window() : nullptr;
}

int TVWindow::ViewOfPane(HWND pane) const
{
    // The test on pane matters because the arrays may hold null for panes that do not exist, and a
    // null argument would otherwise match one of them.
    for (int view = 0; view < 2; ++view) {
        if (pane && (pane == m_labelPanes[view] || pane == m_keyPanes[view]))
            return view;
    }
    return -1;
}

// The width is the right edge counted from the window's left, not the width of the key pane. With
// a width of 600 and labelWidth 200, the key pane starts at 206 and is 394 wide.
void TVWindow::PlaceView(int view, int x, int y, int width, int height, bool keys)
{
    // In curve mode the row scroll bar stands between the labels and the splitter, so the labels
    // give up its width. With labelWidth 200 and a bar 17 wide they end at 184, which is the rowX
    // that LayoutTrackView computes.
    const int labels =
        editMode == kEditCurvesMode && keys ? labelWidth - GetSystemMetrics(SM_CXVSCROLL) + 1 : labelWidth;
    PlaceChild(m_labelPanes[view], x, y, labels, height, true);
    const int keyLeft = labelWidth + kSplitterThickness;
    PlaceChild(m_keyPanes[view], keyLeft, y, width - keyLeft, height, keys);
}

// Settles the fields first and places windows after: a split or key pane that no longer fits is
// switched off here, and splitPos and labelWidth are rewritten when their pane is off. Callers
// therefore only change the fields and call this.
void TVWindow::LayoutTrackView()
{
    if (!m_window)
        return;
    RECT rc;
    GetClientRect(m_window, &rc);
    // A client area of exactly 16 by 16 counts as not sized yet. Going on would find no room for
    // the split and the key pane and would clear both settings.
    if (rc.left == 0 && rc.top == 0 && rc.right == kNotSizedYet && rc.bottom == kNotSizedYet)
        return;
    const int W = rc.right, H = rc.bottom;
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    const bool curves = editMode == kEditCurvesMode;
    // The label-only form uses view 0 with its row bar and the label bar alone. It returns before
    // the split and width checks, so those settings stay as they were.
    if (m_labelOnly) {
        currentView = 0;
        for (HWND hidden :
             {m_rowScrolls[1], m_timeScroll, m_valueScrolls[0], m_valueScrolls[1], m_keyPanes[0], m_keyPanes[1],
              Splitter(0), Splitter(1), TimeRulerWindow(), m_labelPanes[1], m_mainToolbar, m_statusBar})
            PlaceChild(hidden, 0, 0, 0, 0, false);
        PlaceChild(m_labelPanes[0], 0, 0, W - cx, H - cy, true);
        PlaceChild(m_rowScrolls[0], W - cx, 0, cx, H - cy, true);
        PlaceChild(m_labelScroll, 0, H - cy, W - cx, cy, true);
        UpdateTrackViewScrollRanges();
        return;
    }
    PlaceChild(m_mainToolbar, 0, 0, W, kTrackViewToolbarHeight, true);
    PlaceChild(m_statusBar, 0, H - kTrackViewStatusHeight, W, kTrackViewStatusHeight, true);
    const int Hp = H - kLayoutStripGap;
    // For a client height of 400 and a scroll bar 17 high, Hp is 375 and the limit 350, so a
    // splitPos of 351 ends the split and leaves the upper view.
    if (splitOn && splitPos > Hp - cy - kFitSlack) {
        splitOn = 0;
        currentView = 0;
    }
    if (keyPaneShown && labelWidth > W - cx - kFitSlack)
        keyPaneShown = 0;
    const bool keys = keyPaneShown != 0;
    int rowX = W + 1 - cx;
    const int valueX = W + 1 - cx;
    // Curve mode needs the right edge for the value bars, so the row bar moves beside the labels.
    // Without the key pane there are no value bars and it stays at the right.
    if (curves && keys)
        rowX = labelWidth - cx + 1;
    const int bottom = Hp + 1 - cy;
    if (splitOn) {
        // The upper bar ends at splitPos + 1 and the lower one starts at splitPos + 5, so each
        // reaches one pixel under the splitter, which covers splitPos to splitPos + 6.
        PlaceChild(m_rowScrolls[0], rowX, kBarsTop, cx, splitPos - 27, true);
        PlaceChild(m_rowScrolls[1], rowX, splitPos + 5, cx, bottom - (splitPos + 5), true);
        PlaceChild(m_valueScrolls[0], valueX, kBarsTop, cx, splitPos - 27, curves && keys);
        PlaceChild(m_valueScrolls[1], valueX, splitPos + 5, cx, bottom - (splitPos + 5), curves && keys);
        PlaceChild(Splitter(kHorizontalSplitter), -1, splitPos, W + 2, kSplitterThickness, true);
    } else {
        // The parked position lies past the limit tested above, so setting splitOn without a new
        // splitPos at this window size would be undone by the next layout. SplitterDragged sets
        // both.
        splitPos = Hp - cy + 1;
        const int top = curves ? kBarsTop : kRowBarTopSingle;
        for (int view = 0; view < 2; ++view) {
            PlaceChild(m_rowScrolls[view], rowX, top, cx, bottom - top, view == currentView);
            PlaceChild(m_valueScrolls[view], valueX, top, cx, bottom - top, view == currentView && curves && keys);
        }
        // Without a split, the horizontal splitter shrinks to a grip at the top of the right edge,
        // from which a new split can be dragged.
        PlaceChild(Splitter(kHorizontalSplitter), W - cx + 1, kBarsTop, cx, kSplitterThickness, true);
    }
    if (keys) {
        PlaceChild(m_labelScroll, -1, Hp - cy + 1, labelWidth + 2, cy, true);
        PlaceChild(m_timeScroll, labelWidth + 5, Hp - cy + 1, W - labelWidth - cx - 4, cy, true);
        PlaceChild(Splitter(kVerticalSplitter), labelWidth, kBarsTop, kSplitterThickness, Hp - 27, true);
    } else {
        // The labels take the whole width. This value is past the key pane limit too, so showing
        // the key pane again needs a smaller labelWidth along with keyPaneShown.
        labelWidth = W - cx + 1;
        PlaceChild(m_labelScroll, -1, Hp - cy + 1, W - cx - 3, cy, true);
        PlaceChild(m_timeScroll, 0, 0, 0, 0, false);
        // The vertical splitter becomes a small grip at the right end of the label scroll bar.
        PlaceChild(Splitter(kVerticalSplitter), W - cx - 5, Hp - cy + 1, kSplitterThickness, cy, true);
    }
    if (m_ruler) {
        m_ruler->PlaceTimeRuler();
        ShowWindow(m_ruler->Window(), keys ? SW_SHOWNA : SW_HIDE);
    }
    const int paneRight = W + 1 - cx;
    if (splitOn) {
        PlaceView(0, 0, kPanesTop, paneRight, splitPos - kPanesTop, keys);
        PlaceView(1, 0, splitPos + kSplitterThickness, paneRight, bottom - (splitPos + kSplitterThickness), keys);
    } else {
        PlaceView(currentView, 0, kPanesTop, paneRight, bottom - kPanesTop, keys);
        PlaceChild(m_labelPanes[1 - currentView], 0, 0, 0, 0, false);
        PlaceChild(m_keyPanes[1 - currentView], 0, 0, 0, 0, false);
    }
    // This comes last because it reads splitOn and currentView, which the steps above may have
    // changed.
    UpdateTrackViewScrollRanges();
}

// Call this after the track list or the layout changes. Without a split, the hidden view is
// skipped and keeps its old range and position until a later call finds it shown.
void TVWindow::UpdateTrackViewScrollRanges()
{
    if (!m_list)
        return;
    const int lines = m_list->GetTrackListLineCount();
    const int depth = m_list->GetTrackListLargestDepth();
    for (int view = 0; view < 2; ++view) {
        if (!splitOn && view != currentView)
            continue;
        // One line or none scrolls nowhere.
        const int last = lines > 1 ? lines : 0;
        if (m_rowScrolls[view]) {
            // The range must be set before SetRowPos, which reads it back from the bar to clamp
            // the position.
            SetScrollRange(m_rowScrolls[view], SB_CTL, 0, last, TRUE);
            SetRowPos(view, std::min(m_rowPos[view], last));
        }
    }
    // A negative depth gives an empty range rather than a negative one.
    if (m_labelScroll)
        SetScrollRange(m_labelScroll, SB_CTL, 0, depth < 0 ? 0 : depth * kTrackIndent + 120, TRUE);
    if (m_ruler)
        m_ruler->UpdateTimeScrollRange(false);
}

// Dragging a splitter to an edge closes a pane. The fields are only set here; LayoutTrackView does
// the moving and may still overrule them.
void TVWindow::SplitterDragged(int orientation, int position)
{
    RECT rc;
    GetClientRect(m_window, &rc);
    if (orientation == kHorizontalSplitter) {
        // Dragged to the top, the upper view vanishes and the lower one stays, hence view 1.
        // Dragged to the bottom, view 0 stays.
        if (position <= kEndSplitAbove) {
            splitOn = 0;
            currentView = 1;
        } else if (position > rc.bottom - GetSystemMetrics(SM_CYHSCROLL) - kFitSlack) {
            // This limit does not take off kLayoutStripGap, while the one in LayoutTrackView does.
            // A position between the two sets splitOn here and has it cleared there, with the same
            // outcome of view 0 alone.
            splitOn = 0;
            currentView = 0;
        } else {
            splitOn = 1;
            splitPos = position;
        }
    } else if (position > rc.right - GetSystemMetrics(SM_CXVSCROLL) - kFitSlack) {
        keyPaneShown = 0;
    } else {
        keyPaneShown = 1;
        labelWidth = position;
    }
    LayoutTrackView();
    for (int i = 0; i < 2; ++i) {
        if (HWND bar = Splitter(i)) {
            InvalidateRect(bar, nullptr, TRUE);
            UpdateWindow(bar);
        }
    }
    InvalidateTrackViewPanes(kRulerPane, false);
}

// ---- scrolling ----

// The position a scroll code asks for; any other code keeps the current one.
int TVWindow::ScrollPage(HWND, int code, int position, int page, int current)
{
    // The result may lie outside the bar's range, so OnScroll clamps it. The thumb is followed
    // while it is dragged, and the codes sent on release keep the position already reached.
    switch (code) {
    case SB_LINEUP:
        return current - 1;
    case SB_LINEDOWN:
        return current + 1;
    case SB_PAGEUP:
        return current - page;
    case SB_PAGEDOWN:
        return current + page;
    case SB_THUMBTRACK:
        return position;
    default:
        return current;
    }
}

// Keeps m_rowPos equal to the bar's position and within its range. It does not move the panes;
// OnScroll calls ScrollRowsBy for that.
void TVWindow::SetRowPos(int view, int line)
{
    int low = 0, high = 0;
    GetScrollRange(m_rowScrolls[view], SB_CTL, &low, &high);
    m_rowPos[view] = std::max(low, std::min(line, high));
    SetScrollPos(m_rowScrolls[view], SB_CTL, m_rowPos[view], TRUE);
}

void TVWindow::ScrollRowsBy(int view, int lines)
{
    if (lines == 0)
        return;
    // A positive count moves the content up, hence the minus sign.
    const int pixels = -kTrackRowHeight * lines;
    ScrollWindow(m_labelPanes[view], 0, pixels, nullptr, nullptr);
    // In curve mode the key pane moves vertically with its value bar, not with the rows, so its
    // pixels stay in place.
    if (editMode != kEditCurvesMode)
        ScrollWindowEx(m_keyPanes[view], 0, pixels, nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE | (GetTrackViewNoEraseDrawing() ? 0 : SW_ERASE));
    m_paneValid[view] = false;
    m_bufferReset = true;
    // Painting at once means the next scroll step shifts finished pixels rather than strips still
    // waiting to be drawn.
    UpdateWindow(m_labelPanes[view]);
    UpdateWindow(m_keyPanes[view]);
}

void TVWindow::ScrollLabelsBy(int pixels)
{
    if (pixels == 0)
        return;
    // One label bar serves both views, so both visible label panes move together.
    for (HWND pane : m_labelPanes) {
        if (!pane || !IsWindowVisible(pane))
            continue;
        RECT rc;
        GetClientRect(pane, &rc);
        // The edge line at the left stays where it is.
        if (!m_labelOnly)
            rc.left += 2;
        ScrollWindowEx(pane, -pixels, 0, &rc, &rc, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
        UpdateWindow(pane);
    }
}

// The change is in bar positions, each worth two pixels as in TimeOrigin: a change of 5 shifts the
// panes 10 pixels to the left.
void TVWindow::ScrollTimeBy(int change)
{
    if (change == 0)
        return;
    // The curves are redrawn whole instead of being shifted.
    if (editMode == kEditCurvesMode) {
        InvalidateTrackViewPanes(kAllPanes, false);
        return;
    }
    const UINT how = SW_INVALIDATE | (GetTrackViewNoEraseDrawing() ? 0 : SW_ERASE);
    for (HWND pane : m_keyPanes) {
        RECT rc;
        GetClientRect(pane, &rc);
        InflateRect(&rc, -kTimeScrollInset, 0);
        ScrollWindowEx(pane, -2 * change, 0, &rc, &rc, nullptr, nullptr, how);
    }
    if (HWND ruler = TimeRulerWindow()) {
        RECT rc;
        GetClientRect(ruler, &rc);
        rc.left += kRulerScrollInsetLeft;
        rc.right -= kRulerScrollInsetRight;
        ScrollWindowEx(ruler, -2 * change, 0, &rc, &rc, nullptr, nullptr, how);
    }
    m_paneValid[0] = m_paneValid[1] = false;
    InvalidateTrackViewPanes(kRulerPane, false);
    for (HWND pane : {m_keyPanes[0], m_keyPanes[1], TimeRulerWindow()})
        UpdateWindow(pane);
}

void TVWindow::OnScroll(int code, int position, HWND bar)
{
    if (!bar)
        return;
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    const int current = GetScrollPos(bar, SB_CTL);
    // Clamping before the difference is taken makes the change zero at either end, and the
    // scrolling methods then return without drawing.
    auto clamp = [low, high](int p) { return std::max(low, std::min(p, high)); };
    for (int view = 0; view < 2; ++view) {
        if (bar == m_rowScrolls[view]) {
            // A page is one row less than the pane shows, so one row remains as context, and at
            // least one line.
            const int page = std::max(1, (ClientHeight(bar) + 1) / kTrackRowHeight - 1);
            const int next = clamp(ScrollPage(bar, code, position, page, current));
            SetRowPos(view, next);
            ScrollRowsBy(view, next - current);
            return;
        }
        if (bar == m_valueScrolls[view]) {
            SetScrollPos(bar, SB_CTL, clamp(ScrollPage(bar, code, position, kValuePage, current)), TRUE);
            InvalidateTrackViewPanes(view == 0 ? kKeyPane0 : kKeyPane1, false);
            UpdateWindow(m_keyPanes[view]);
            return;
        }
    }
    if (bar == m_labelScroll) {
        const int page = static_cast<int>(0.8 * (ClientWidth(m_labelPanes[0]) + 1));
        const int next = clamp(ScrollPage(bar, code, position, page, current));
        SetScrollPos(bar, SB_CTL, next, TRUE);
        m_labelPos = next;
        ScrollLabelsBy(next - current);
    } else if (bar == m_timeScroll) {
        // As each position is two pixels, 0.4 of the width scrolls 80 percent of it: a pane 499
        // wide gives 200 positions, or 400 pixels.
        const int page = static_cast<int>(0.4 * (ClientWidth(m_keyPanes[0]) + 1));
        const int next = clamp(ScrollPage(bar, code, position, page, current));
        SetScrollPos(bar, SB_CTL, next, TRUE);
        ScrollTimeBy(next - current);
    }
}

// Judges by view 0 only, and a row that is partly in sight counts as visible. The scroll position
// counts lines, not rows: scrolled by three lines over rows of two lines each, row 1 starts one
// line above the pane and still shows.
bool TVWindow::IsRowVisible(int row)
{
    TrackList& list = GetTrackList();
    if (!list.IsValidRow(row))
        return false;
    const int height = ClientHeight(m_labelPanes[0]);
    int y = -kTrackRowHeight * m_rowPos[0];
    for (int i = 0; i < row; ++i)
        y += kTrackRowHeight * list.GetTrackItem(i).Lines();
    return y + kTrackRowHeight * list.GetTrackItem(row).Lines() > 0 && y < height;
}

// ---- time and values ----

int TVWindow::TimeOrigin() const
{
    // At position 0 the origin is -7, which puts time zero at pixel 6 in TimeToPixel, just inside
    // the margin that ScrollTimeBy leaves still.
    return m_timeScroll ? 2 * GetScrollPos(m_timeScroll, SB_CTL) - 7 : -7;
}

void TVWindow::SetTimeOrigin(int origin)
{
    // The bar holds only every second pixel, so an origin may come back one lower: 10 gives
    // position 8, which TimeOrigin reads as 9.
    if (m_timeScroll)
        SetScrollPos(m_timeScroll, SB_CTL, (origin + 7) / 2, TRUE);
}

int TVWindow::TimeToPixel(TimeValue t) const
{
    // Adding a half and taking the floor rounds negative times the same way as positive ones. At
    // scale 0.5 and bar position 0, time 100 gives 50 + 7 - 1 = 56.
    return static_cast<int>(std::floor(t * static_cast<double>(timeScale) + 0.5)) - TimeOrigin() - 1;
}

TimeValue TVWindow::PixelToTime(int x) const
{
    // The scale is a divisor and must not be zero; OnWheel keeps it at kMinTimeScale or above.
    const double scale = timeScale;
    return static_cast<TimeValue>(std::floor(x / scale + TimeOrigin() / scale + 0.5));
}

float TVWindow::GetValueSpan(int view)
{
    return static_cast<float>(ClientHeight(m_keyPanes[view]) - kCurveMargin) * valueScale;
}

// The inverse of GetValueSpan. A usable height of zero is replaced by one to avoid the division by
// zero. Both views share valueScale, so setting the span of one changes the other's.
void TVWindow::SetValueSpan(int view, float span)
{
    const int height = ClientHeight(m_keyPanes[view]) - kCurveMargin;
    valueScale = span / static_cast<float>(height == 0 ? 1 : height);
}

int TVWindow::GetValueScrollOffset(int view)
{
    const int height = ClientHeight(m_keyPanes[view]) - kCurveMargin;
    const int position = m_valueScrolls[view] ? GetScrollPos(m_valueScrolls[view], SB_CTL) : 0;
    // The bar position is a percentage of the usable height, and the result is cut to an even
    // pixel: position 51 at height 101 gives 51, then 50.
    return static_cast<int>(position * 0.01 * height) & ~1;
}

void TVWindow::SetValueScrollOffset(int view, int offset)
{
    const int height = ClientHeight(m_keyPanes[view]) - kCurveMargin;
    // A pane too low to show values keeps its position.
    if (height <= 0 || !m_valueScrolls[view])
        return;
    SetScrollPos(m_valueScrolls[view], SB_CTL, offset * 100 / height, TRUE);
}

// Zooms by a fixed step, whatever the size of delta, and keeps the time at the middle of the key
// pane in place. The old scale and origin are read first because the formulas need both after
// timeScale has changed.
void TVWindow::OnWheel(int delta)
{
    const double f = delta < 0 ? kWheelOut : kWheelIn;
    const double s = timeScale;
    const int o = TimeOrigin();
    const int w = ClientWidth(m_keyPanes[0]);
    const double c = std::floor((w / 2) / s + o / s + 0.5);
    timeScale = std::max(static_cast<float>(s * f), kMinTimeScale);
    // The range has to match the new scale before the origin is set, since a scroll bar cuts a
    // position to its range.
    if (m_ruler)
        m_ruler->UpdateTimeScrollRange(false);
    // With scale 1, width 200 and origin -7, the middle time c is 93. Zooming in by 1.2 gives an
    // origin of -7 + 18 = 11, and time 93 then lies at 111.6 - 11, again about 100.
    SetTimeOrigin(o - static_cast<int>((c - c * f) * s));
    if (editMode == kEditCurvesMode) {
        const double V = GetValueSpan(0);
        const int v = GetValueScrollOffset(0);
        const int h = ClientHeight(m_keyPanes[0]) - kCurveMargin;
        const int m = ClientHeight(m_keyPanes[0]) / 2;
        // A span of zero would divide by zero, so the offset is then left unshifted.
        const double u = V != 0 ? (h - (m + v)) / V : 0;
        SetValueSpan(0, static_cast<float>(V * f));
        SetValueScrollOffset(0, v + static_cast<int>((u - u * f) * V));
    }
    InvalidateTrackViewPanes(kAllPanes, false);
}

TimeValue TVWindow::SnapTime(TimeValue t) const
{
    if (!snapFrames)
        return t;
    const int f = std::max(1, GetTicksPerFrame());
    // The half frame takes the sign of t because % cuts toward zero. With 160 ticks per frame, 100
    // becomes 180 - 20 = 160 and -100 becomes -180 + 20 = -160.
    const int h = t > 0 ? f / 2 : -(f / 2);
    return t + h - ((t + h) % f);
}

// The ends may come in either order; timeRange[0] is never above timeRange[1] afterwards. The
// plugins are told last, when the new range is already stored.
void TVWindow::SetTimeRange(TimeValue a, TimeValue b)
{
    a = SnapTime(a);
    b = SnapTime(b);
    timeRange[0] = std::min(a, b);
    timeRange[1] = std::max(a, b);
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
    for (TrackViewUtility* plugin : m_plugins)
        plugin->TimeSpanChanged();
}

void TVWindow::InvalidateTrackViewPanes(int panes, bool erase)
{
    // Bits 0 and 1 stand for the key panes and bit 2 for the ruler. The valid flag is cleared even
    // if the window does not exist.
    for (int i = 0; i < 3; ++i) {
        if (!(panes & (1 << i)))
            continue;
        m_paneValid[i] = false;
        HWND pane = i < 2 ? m_keyPanes[i] : TimeRulerWindow();
        if (pane)
            InvalidateRect(pane, nullptr, erase);
    }
}

void TVWindow::PaintCornerBox(HDC dc)
{
    RECT rc;
    GetClientRect(m_window, &rc);
    if (m_labelOnly)
        return;
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // The bars of the track tools stand above and below; until they exist
    // their strips show the panel colour.
    RECT top = {0, 0, rc.right, kPanesTop - 1};
    RECT below = {0, rc.bottom - kTrackViewStatusHeight, rc.right, rc.bottom};
    FillRect(dc, &top, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(dc, &below, GetSysColorBrush(COLOR_BTNFACE));
    // Fills the square where the right-hand bars meet the bottom ones, which no child window
    // covers. The system brushes used here belong to Windows and must not be deleted.
    RECT corner = {rc.right - cx, rc.bottom - cy - kLayoutStripGap, rc.right + 1, rc.bottom - 23};
    IColorManager* colours = GetColorManager();
    FillRect(dc, &corner, colours ? colours->GetBrush(ColorId(kCornerColour)) : GetSysColorBrush(COLOR_BTNFACE));
}
