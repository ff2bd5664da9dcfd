/*
 * Holds the split fractions of a viewport layout and the bar windows that change them.
 * BuildSplitterBars picks the bars for a layout code from a table and makes their windows;
 * SetSplitterLimits and PlaceSplitterBars then give them drag ranges and positions. On a drop,
 * TakeFractionFromPoint clamps the point to those limits and stores it as a fraction, which the
 * next layout can read. The lock guards the fractions alone: a rebuild resets them unless the set
 * is locked first.
 */
#include <viewport/SplitterSet.h>

#include <baskel/Assert.h>

namespace {

constexpr float kNeutralFraction = 0.5f;
// Bars keep this far from the area's edges and from each other.
constexpr int kSplitterMargin = 20;
// A point this close to a bar's window lies on it.
constexpr int kSplitterHitSlop = 2;

bool IsBarIndex(int index)
{
    return index >= 0 && index < kSplitterBarCount;
}

struct BarShape {
    int orientation, attach, extent;
};

struct CodeBars {
    int code;
    BarShape bars[kSplitterBarCount];
};

// Each shape gives orientation, attach and extent. The ToBar shapes stop at the first bar of the
// other orientation, and the FromBar shapes start there.
constexpr BarShape kNoBar = {kSplitterUnused, 0, kSplitterToAreaEnd};
constexpr BarShape kHFull = {kSplitterHorizontal, 0, kSplitterToAreaEnd};
constexpr BarShape kVFull = {kSplitterVertical, 0, kSplitterToAreaEnd};
constexpr BarShape kHToBar = {kSplitterHorizontal, 0, kSplitterToOtherBar};
constexpr BarShape kVToBar = {kSplitterVertical, 0, kSplitterToOtherBar};
constexpr BarShape kHFromBar = {kSplitterHorizontal, 1, kSplitterToAreaEnd};
constexpr BarShape kVFromBar = {kSplitterVertical, 1, kSplitterToAreaEnd};

// A bar's place in its row is also the index of its fraction. In kLayoutThreeRightFull, bar 0 runs
// from the left edge to the vertical bar 1, which leaves the right side undivided.
const CodeBars kCodeBars[] = {
    {kLayoutTwoSideBySide, {kNoBar, kVFull, kNoBar}},
    {kLayoutTwoStacked, {kHFull, kNoBar, kNoBar}},
    {kLayoutTwoSmallTop, {kHFull, kNoBar, kNoBar}},
    {kLayoutTwoLargeTop, {kHFull, kNoBar, kNoBar}},
    {kLayoutThreeRightFull, {kHToBar, kVFull, kNoBar}},
    {kLayoutThreeLeftFull, {kHFromBar, kVFull, kNoBar}},
    {kLayoutThreeBottomFull, {kHFull, kVToBar, kNoBar}},
    {kLayoutThreeTopFull, {kHFull, kVFromBar, kNoBar}},
    {kLayoutFour, {kHFull, kVFull, kNoBar}},
    {kLayoutFourThreeLeft, {kVFull, kHToBar, kHToBar}},
    {kLayoutFourThreeRight, {kVFull, kHFromBar, kHFromBar}},
    {kLayoutFourThreeTop, {kHFull, kVToBar, kVToBar}},
    {kLayoutFourThreeBottom, {kHFull, kVFromBar, kVFromBar}},
};

const CodeBars* FindCodeBars(int code)
{
    for (const CodeBars& c : kCodeBars) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

// Drops the fraction toward zero, so 99.7 gives 99.
int TruncPixels(double v)
{
    return static_cast<int>(v);
}

} // namespace

SplitterSet::SplitterSet()
{
    for (int i = 0; i < kSplitterBarCount; ++i) {
        // Each bar points back to its set, so the window procedure can get from a bar to the
        // fractions and the panel.
        m_bars[i].set = this;
        m_bars[i].index = i;
    }
}

void SplitterSet::ResetSplitterFractions(int code)
{
    if (!m_locked)
        m_fractions = GetDefaultLayoutFractions(code);
}

void SplitterSet::SetSplitterFraction(int index, float value)
{
    if (!IsBarIndex(index)) {
        DbgAssert(!"splitter index out of range");
        return;
    }
    if (!m_locked)
        m_fractions.f[index] = value;
}

float SplitterSet::GetSplitterFraction(int index) const
{
    if (!IsBarIndex(index)) {
        DbgAssert(!"splitter index out of range");
        return kNeutralFraction;
    }
    return m_fractions.f[index];
}

void SplitterSet::DestroySplitterSet()
{
    for (SplitterBar& bar : m_bars) {
        // The handle is copied and the bar cleared before DestroyWindow, so the window procedure
        // no longer connects messages from the dying window with this bar.
        HWND window = bar.window;
        bar.window = nullptr;
        bar.dragging = 0;
        if (window)
            DestroyWindow(window);
    }
}

void SplitterSet::BuildSplitterBars(int code, HWND parent)
{
    // The old windows go before the shapes are overwritten. The fractions are then reset, unless
    // the set is locked, as it must be for dragged fractions to survive a rebuild.
    DestroySplitterSet();
    ResetSplitterFractions(code);
    const CodeBars* bars = FindCodeBars(code);
    for (int i = 0; i < kSplitterBarCount; ++i) {
        // A code missing from the table gives three unused bars and no windows.
        const BarShape shape = bars ? bars->bars[i] : kNoBar;
        SplitterBar& bar = m_bars[i];
        bar.orientation = shape.orientation;
        bar.attach = shape.attach;
        bar.extent = shape.extent;
        bar.crossing = -1;
        // Without a parent the shapes are still recorded, but no window is made.
        if (shape.orientation != kSplitterUnused && parent)
            CreateSplitterBar(bar, parent, shape.orientation, shape.attach, shape.extent);
    }
}

void SplitterSet::ShowSplitterBars(bool show)
{
    for (const SplitterBar& bar : m_bars) {
        // SW_SHOWNA shows the bar without activating it.
        if (bar.window)
            ShowWindow(bar.window, show ? SW_SHOWNA : SW_HIDE);
    }
}

// The limits of the two short bars depend on the current fractions, so they are out of date once a
// fraction changes and this must be called again.
void SplitterSet::SetSplitterLimits(int code, int width, int height)
{
    const double W = width;
    const double H = height;
    const LayoutFractions& f = m_fractions;
    auto limit = [this](int i, int lo, int hi) {
        m_bars[i].minPosition = lo;
        m_bars[i].maxPosition = hi;
    };
    const int m = kSplitterMargin;
    if (!IsThreeSplitLayout(code)) {
        limit(0, m, TruncPixels(H - m));
        limit(1, m, TruncPixels(W - m));
        return;
    }
    // The long bar splits one way, the two short ones split the row (or
    // column) of three and stay apart by the margin.
    const bool column = code == kLayoutFourThreeLeft || code == kLayoutFourThreeRight;
    const double across = column ? W : H;
    const double along = column ? H : W;
    // In kLayoutFourThreeLeft at 800 x 600 with F1 = 0.25 and F2 = 0.75, bar 0 may move from 20 to
    // 780, bar 1 from 20 to 450 - 20 = 430, and bar 2 from 150 + 20 = 170 to 580.
    limit(0, m, TruncPixels(across - m));
    limit(1, m, TruncPixels(f.f[2] * along - m));
    limit(2, TruncPixels(along * f.f[1] + m), TruncPixels(along - m));
}

int SplitterSet::FirstBarOf(int orientation) const
{
    for (int i = 0; i < kSplitterBarCount; ++i) {
        if (m_bars[i].orientation == orientation)
            return i;
    }
    return -1;
}

void SplitterSet::PlaceSplitterBars(const int positions[kSplitterBarCount])
{
    // Every position is stored before a window moves, because a bar's span can end at another
    // bar's position. A negative entry leaves the old position.
    for (int i = 0; i < kSplitterBarCount; ++i) {
        if (positions[i] >= 0)
            m_bars[i].position = positions[i];
    }
    for (SplitterBar& bar : m_bars) {
        if (bar.orientation == kSplitterUnused)
            continue;
        const bool horizontal = bar.orientation == kSplitterHorizontal;
        const int other = FirstBarOf(horizontal ? kSplitterVertical : kSplitterHorizontal);
        const int areaStart = horizontal ? m_area.x : m_area.y;
        const int areaEnd = areaStart + (horizontal ? m_area.width : m_area.height);
        const int otherPosition = other >= 0 ? m_bars[other].position : areaStart;
        // In an area from 0 to 800 with the vertical bar at 500, a kHToBar bar spans 0 to 500 and
        // a kHFromBar bar 500 to 800.
        const int start = bar.attach && other >= 0 ? otherPosition : areaStart;
        const int end = bar.extent == kSplitterToOtherBar && other >= 0 ? otherPosition : areaEnd;
        if (!bar.window)
            continue;
        if (horizontal)
            MoveWindow(bar.window, start, bar.position, end - start, kSplitterThickness, FALSE);
        else
            MoveWindow(bar.window, bar.position, start, kSplitterThickness, end - start, FALSE);
    }
}

int SplitterSet::FindBarAt(POINT panelPoint, int except) const
{
    for (int i = 0; i < kSplitterBarCount; ++i) {
        const SplitterBar& bar = m_bars[i];
        if (i == except || !bar.window)
            continue;
        RECT r;
        GetClientRect(bar.window, &r);
        // The rectangle is mapped as its two corner points. PtInRect leaves out the right and
        // bottom edges, so a bar from 100 to 105 is hit from 98 to 106.
        MapWindowPoints(bar.window, GetParent(bar.window), reinterpret_cast<POINT*>(&r), 2);
        InflateRect(&r, kSplitterHitSlop, kSplitterHitSlop);
        if (PtInRect(&r, panelPoint))
            return i;
    }
    return -1;
}

// The index must be 0 to 2, as it is used before SetSplitterFraction checks it. In a panel 800
// wide, a vertical bar dropped at x = 200 gets 0.25. An empty panel leaves the fraction alone,
// which avoids dividing by zero.
void SplitterSet::TakeFractionFromPoint(int index, POINT panelPoint)
{
    const SplitterBar& bar = m_bars[index];
    if (!bar.window)
        return;
    RECT client;
    GetClientRect(GetParent(bar.window), &client);
    const bool vertical = bar.orientation == kSplitterVertical;
    const int extent = vertical ? client.right : client.bottom;
    if (extent <= 0)
        return;
    SetSplitterFraction(index, static_cast<float>(ClampToSplitterBar(bar, panelPoint)) / static_cast<float>(extent));
}

int ClampToSplitterBar(const SplitterBar& bar, POINT panelPoint)
{
    int c = bar.orientation == kSplitterVertical ? panelPoint.x : panelPoint.y;
    if (c < bar.minPosition)
        c = bar.minPosition;
    // The upper limit is tested last and wins when the two cross: in a height of 30 the limits are
    // 20 and 10, and each point gives 10.
    if (c > bar.maxPosition)
        c = bar.maxPosition;
    return c;
}
