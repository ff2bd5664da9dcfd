/*
 * Turns a layout code, an area and three split fractions into slot rectangles and splitter bar
 * positions by plain arithmetic, and keeps a pair of layout codes with the index of the current
 * one. ComputeViewportLayout parks the slots, has LimitLayoutFractions bound the fractions,
 * truncates them to pixel split lines and places the code's slots around those lines. One table
 * says which codes exist and what fractions they start with; the code check behind
 * ViewLayoutCodes::SetCode and the default lookup both read it. FitViewPanelArea stands apart and
 * derives a centred area from a panel size and an aspect ratio.
 */
#include <viewport/ViewportLayout.h>

#include <baskel/Assert.h>

#include <algorithm>

namespace {

// The three numbers change meaning with the code. For a three-split code f[0] is the big split and
// f[1] and f[2] are the two cuts along the row of three; for the others f[0] is the height of the
// upper part, f[1] the width of the left part, and f[2] is not used.
struct CodeDefaults {
    int code;
    LayoutFractions fractions;
};

// The short decimals show after truncation: 0.333 of 600 pixels is 199.8 and cuts at 199, where a
// true third would cut at 200.
constexpr float kThirdAsWritten = 0.333f;
constexpr float kTwoThirdsAsWritten = 0.666f;

// A code missing here is refused by SetCode and gets halves as defaults. The three stacked
// two-slot codes share one placement and differ only in f[0] here.
const CodeDefaults kCodes[] = {
    {kLayoutOne, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutTwoSideBySide, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutTwoStacked, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutTwoSmallTop, {{kThirdAsWritten, 0.5f, 0.5f}}},
    {kLayoutTwoLargeTop, {{kTwoThirdsAsWritten, 0.5f, 0.5f}}},
    {kLayoutThreeRightFull, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutThreeLeftFull, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutThreeBottomFull, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutThreeTopFull, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutFour, {{0.5f, 0.5f, 0.5f}}},
    {kLayoutFourThreeLeft, {{kThirdAsWritten, kThirdAsWritten, kTwoThirdsAsWritten}}},
    {kLayoutFourThreeRight, {{kTwoThirdsAsWritten, kThirdAsWritten, kTwoThirdsAsWritten}}},
    {kLayoutFourThreeTop, {{kThirdAsWritten, kThirdAsWritten, kTwoThirdsAsWritten}}},
    {kLayoutFourThreeBottom, {{kTwoThirdsAsWritten, kThirdAsWritten, kTwoThirdsAsWritten}}},
    {kLayoutPreview, {{0.5f, 0.5f, 0.5f}}},
};

// The pointer leads into the constant table, so it stays valid; null is how callers learn that the
// code is unknown.
const CodeDefaults* FindCode(int code)
{
    for (const CodeDefaults& c : kCodes) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

// Three-split codes whose column of three runs down (D is the height).
bool SplitsColumn(int code)
{
    // False also for codes that are not three-split at all, so the callers test IsThreeSplitLayout
    // first.
    return code == kLayoutFourThreeLeft || code == kLayoutFourThreeRight;
}

float Clamp(float v, float lo, float hi)
{
    // The lower bound first, then the upper, as the panel always did.
    v = std::max(v, lo);
    // The upper bound wins when the bounds cross, which happens for sides of 21 to 39 pixels: at
    // 30 the bounds are 0.667 and 0.333, and every input gives 0.333.
    return std::min(v, hi);
}

// The slot a one-slot layout shows.  An index outside 0-3 would index past
// the panel's slots: it is reported and slot 0 shows instead.
int VisibleSlot(const LayoutSituation& situation)
{
    if (situation.visibleSlot < 0 || situation.visibleSlot >= kLayoutSlotCount) {
        DbgAssert(!"visible slot out of range");
        return 0;
    }
    return situation.visibleSlot;
}

// Products of sizes and fractions are truncated in double precision, so
// that the 32-bit build (x87) and the 64-bit build (SSE) cut at the same
// pixel: in single precision 600 / (4/3) is 450 on one and 449 on the other.
int Trunc(double v)
{
    return static_cast<int>(v);
}

SlotPlacement Slot(int x, int y, int w, int h)
{
    // The trailing 1 marks the slot as shown; parked slots are built directly with 0.
    return SlotPlacement{x, y, w, h, 1};
}

} // namespace

bool IsViewportLayoutCode(int code)
{
    return FindCode(code) != nullptr;
}

int GetLayoutCodeSlotCount(int code)
{
    // 0x84 gives 4. The value is not checked against the table, so an arbitrary number can give up
    // to 15, more than the four slots there are.
    return code & 0xF;
}

bool IsThreeSplitLayout(int code)
{
    // Decided by the nibble, not by the table: a new four-slot code counts as three-split unless
    // it is excluded here as kLayoutFour is.
    return GetLayoutCodeSlotCount(code) == 4 && code != kLayoutFour;
}

LayoutFractions GetDefaultLayoutFractions(int code)
{
    const CodeDefaults* c = FindCode(code);
    return c ? c->fractions : LayoutFractions{{0.5f, 0.5f, 0.5f}};
}

LayoutFractions LimitLayoutFractions(int code, int width, int height, LayoutFractions in)
{
    // Returning here also keeps a zero side out of the divisions below.
    if (width < kLayoutMinArea || height < kLayoutMinArea)
        return LayoutFractions{{0.5f, 0.5f, 0.5f}};
    const float pane = static_cast<float>(kLayoutMinPane);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    LayoutFractions out = in;
    // The 20-pixel minimum becomes a fraction of the side it applies to: at a height of 400, f[0]
    // stays within 0.05 and 0.95. f[2] passes through unchanged.
    if (!IsThreeSplitLayout(code)) {
        out.f[0] = Clamp(out.f[0], pane / h, 1.0f - pane / h);
        out.f[1] = Clamp(out.f[1], pane / w, 1.0f - pane / w);
        return out;
    }
    // s is the side the big split cuts, d the side the three panes share.
    const float s = SplitsColumn(code) ? w : h;
    const float d = SplitsColumn(code) ? h : w;
    out.f[0] = Clamp(out.f[0], pane / s, 1.0f - pane / s);
    // Each cut is bounded only towards its own edge; the distance between the two is settled by
    // the next test.
    out.f[1] = std::max(out.f[1], pane / d);
    out.f[2] = std::min(out.f[2], 1.0f - pane / d);
    // Crossed cuts land here too, as the difference is then negative. With d = 600 and cuts at 0.5
    // and 0.51 the middle has 6 pixels; the first pane (300) is larger than the last (294), so
    // f[1] drops to about 0.477 and the middle gets 20.
    if (d * (out.f[2] - out.f[1]) < pane) {
        // The larger outer pane gives way to the middle one.
        if (d * (1.0f - out.f[2]) > d * out.f[1])
            out.f[2] = out.f[1] + pane / d;
        else
            out.f[1] = out.f[2] - pane / d;
    }
    return out;
}

LayoutPlacement ComputeViewportLayout(int code, int X, int Y, int W, int H, const LayoutSituation& situation)
{
    // Everything starts parked and without bars, so each branch below writes only the slots and
    // bars its code uses.
    LayoutPlacement out;
    for (SlotPlacement& s : out.slots)
        s = SlotPlacement{X + kLayoutMargin, Y + kLayoutMargin, kLayoutParkedSize, kLayoutParkedSize, 0};
    for (int& bar : out.bars)
        bar = -1;

    // Limited afresh on each call while the situation stays untouched, so a small area does not
    // wear down the stored fractions.
    const LayoutFractions f = LimitLayoutFractions(code, W, H, situation.fractions);
    const int m = kLayoutMargin;
    const int g = kLayoutGap;
    const int half = kSplitterThickness / 2;
    SlotPlacement* s = out.slots;

    if (IsThreeSplitLayout(code)) {
        const bool column = SplitsColumn(code);
        const int C = Trunc(static_cast<double>(column ? W : H) * f.f[0]);
        const double D = column ? H : W;
        // K, N and R3 are the extents of the three panes, each truncated by itself. For D = 600
        // with 0.333 and 0.666 they are 199, 200 and 200, one pixel less than D.
        const int K = Trunc(D * f.f[1]);
        const int N = Trunc(D * f.f[2] - K);
        const int R3 = Trunc(D - D * f.f[2]);
        switch (code) {
        case kLayoutFourThreeLeft:
            // The literals follow from the margin of 2 and the gap of 4: 6 is a margin plus a gap,
            // 8 a gap on both sides, 4 two margins. Changing kLayoutMargin or kLayoutGap means
            // changing them in all the branches.
            s[0] = Slot(X + m, Y + m, C - 6, K - 6);
            s[1] = Slot(X + m, Y + K + g, C - 6, N - 8);
            s[2] = Slot(X + m, Y + K + N + g, C - 6, R3 - 6);
            s[3] = Slot(X + C + g, Y + m, W - C - 6, H - 4);
            break;
        case kLayoutFourThreeRight:
            s[0] = Slot(X + m, Y + m, C - 6, H - 4);
            s[1] = Slot(X + C + g, Y + m, W - C - 6, K - 6);
            s[2] = Slot(X + C + g, Y + K + g, W - C - 6, N - 8);
            s[3] = Slot(X + C + g, Y + K + N + g, W - C - 6, R3 - 6);
            break;
        case kLayoutFourThreeTop:
            s[0] = Slot(X + m, Y + m, K - 6, C - 6);
            s[1] = Slot(X + K + g, Y + m, N - 8, C - 6);
            s[2] = Slot(X + K + N + g, Y + m, R3 - 6, C - 6);
            s[3] = Slot(X + m, Y + C + g, W - 4, H - C - 6);
            break;
        default: // kLayoutFourThreeBottom
            s[0] = Slot(X + m, Y + m, W - 4, C - 6);
            s[1] = Slot(X + m, Y + C + g, K - 6, H - C - 6);
            s[2] = Slot(X + K + g, Y + C + g, N - 8, H - C - 6);
            s[3] = Slot(X + K + N + g, Y + C + g, R3 - 6, H - C - 6);
            break;
        }
        const int across = column ? X : Y; // bar 0 runs across the big split
        const int along = column ? Y : X;  // bars 1 and 2 split the row of three
        // Half the thickness is taken off to centre the bar: a line at 300 gives a bar from 298 to
        // 302.
        out.bars[0] = across + C - half;
        out.bars[1] = along + K - half;
        out.bars[2] = along + K + N - half;
        return out;
    }

    const int P = Trunc(static_cast<double>(H) * f.f[0]); // height of the upper part
    const int M = Trunc(static_cast<double>(W) * f.f[1]); // width of the left part
    // In the layouts below bar 0 is the horizontal one and bar 1 the vertical one; bar 2 stays -1.
    const int hBar = Y + P - half;
    const int vBar = X + M - half;
    switch (code) {
    case kLayoutTwoSideBySide:
        s[0] = Slot(X + m, Y + m, M - 6, H - 4);
        s[1] = Slot(X + M + g, Y + m, W - M - 6, H - 4);
        out.bars[1] = vBar;
        return out;
    case kLayoutTwoStacked:
    case kLayoutTwoSmallTop:
    case kLayoutTwoLargeTop:
        s[0] = Slot(X + m, Y + m, W - 4, P - 6);
        s[1] = Slot(X + m, Y + P + g, W - 4, H - P - 6);
        out.bars[0] = hBar;
        return out;
    // From here the three- and four-slot codes break to the shared end, which sets both bars; the
    // codes that return early leave at least one at -1.
    case kLayoutThreeRightFull:
        s[0] = Slot(X + m, Y + m, M - 6, P - 6);
        s[1] = Slot(X + m, Y + P + g, M - 6, H - P - 6);
        s[2] = Slot(X + M + g, Y + m, W - M - 6, H - 4);
        break;
    case kLayoutThreeLeftFull:
        s[0] = Slot(X + m, Y + m, M - 6, H - 4);
        s[1] = Slot(X + M + g, Y + m, W - M - 6, P - 6);
        s[2] = Slot(X + M + g, Y + P + g, W - M - 6, H - P - 6);
        break;
    case kLayoutThreeBottomFull:
        s[0] = Slot(X + m, Y + m, M - 6, P - 6);
        s[1] = Slot(X + M + g, Y + m, W - M - 6, P - 6);
        s[2] = Slot(X + m, Y + P + g, W - 4, H - P - 6);
        break;
    case kLayoutThreeTopFull:
        s[0] = Slot(X + m, Y + m, W - 4, P - 6);
        s[1] = Slot(X + m, Y + P + g, M - 6, H - P - 6);
        s[2] = Slot(X + M + g, Y + P + g, W - M - 6, H - P - 6);
        break;
    case kLayoutFour:
        s[0] = Slot(X + m, Y + m, M - 6, P - 6);
        s[1] = Slot(X + M + g, Y + m, W - M - 6, P - 6);
        s[2] = Slot(X + m, Y + P + g, M - 6, H - P - 6);
        s[3] = Slot(X + M + g, Y + P + g, W - M - 6, H - P - 6);
        break;
    case kLayoutPreview: {
        // Centred in the area at the preview's own size; the other slots
        // park at the same corner.
        const int px = (W - situation.previewWidth) / 2;
        const int py = (H - situation.previewHeight) / 2;
        for (SlotPlacement& slot : out.slots)
            slot = SlotPlacement{px, py, kLayoutParkedSize, kLayoutParkedSize, 0};
        // Written after the loop, which parks this slot as well.
        s[VisibleSlot(situation)] = Slot(px, py, situation.previewWidth, situation.previewHeight);
        return out;
    }
    // Takes kLayoutOne and also codes outside the table, except those with a low nibble of 4,
    // which went through the three-split branch.
    default: {
        // One slot fills the area: the visible one while maximized, else
        // slot 0.
        s[situation.maximized ? VisibleSlot(situation) : 0] = Slot(X + m, Y + m, W - 4, H - 4);
        return out;
    }
    }
    out.bars[0] = hBar;
    out.bars[1] = vBar;
    return out;
}

LayoutArea FitViewPanelArea(int width, int height, float aspectLock)
{
    const int w = std::max(width, kLayoutMinPanelSize);
    const int h = std::max(height, kLayoutMinPanelSize);
    // Written as a negation so that a NaN ratio counts as no lock, just like zero and negative
    // ones.
    if (!(aspectLock > 0.0f))
        return LayoutArea{0, 0, w, h};
    // 800 x 600 at ratio 1.5 would need a width of 900, so the height drops to 533 and y is 33. At
    // ratio 1.0 the width drops to 600 and x is 100.
    const int lockedWidth = Trunc(static_cast<double>(aspectLock) * h);
    if (w < lockedWidth) {
        const int fitted = Trunc(w / static_cast<double>(aspectLock));
        return LayoutArea{0, (h - fitted) / 2, w, fitted};
    }
    return LayoutArea{(w - lockedWidth) / 2, 0, lockedWidth, h};
}

int ViewLayoutCodes::GetCode(int which) const
{
    if (which < 0 || which > 1) {
        DbgAssert(!"layout index out of range");
        // A bad index is answered with the current code, so the caller still gets a code from the
        // table.
        return m_codes[m_current];
    }
    return m_codes[which];
}

bool ViewLayoutCodes::SetCode(int which, int code)
{
    // Both arguments are checked before anything is written, so a refused call changes nothing and
    // m_codes holds only codes from the table.
    if (which < 0 || which > 1 || !IsViewportLayoutCode(code)) {
        DbgAssert(!"layout index or code out of range");
        return false;
    }
    m_codes[which] = code;
    return true;
}

bool ViewLayoutCodes::SetCurrentIndex(int which)
{
    // Keeps m_current at 0 or 1; GetCurrentCode indexes m_codes with it unchecked.
    if (which < 0 || which > 1) {
        DbgAssert(!"layout index out of range");
        return false;
    }
    m_current = which;
    return true;
}
