// Viewport layouts: the codes, and the rectangle of every slot and the
// position of every splitter bar for an area and three split fractions.
//
// A layout code is one byte: the low nibble is the number of slots, the high
// nibble the arrangement.  The panel keeps two codes and the index of the
// current one (ViewLayoutCodes).  Moving the windows is the panel's; this
// file only computes where they go, so a layout can be checked without any
// window.
#pragma once

enum ViewportLayoutCode : int {
    kLayoutOne = 0x01, // one slot filling the area (used while maximized)
    kLayoutTwoSideBySide = 0x12,
    kLayoutTwoStacked = 0x22,
    kLayoutTwoSmallTop = 0x32,
    kLayoutTwoLargeTop = 0x42,
    kLayoutThreeRightFull = 0x33,  // two stacked on the left, one on the right
    kLayoutThreeLeftFull = 0x43,   // one on the left, two stacked on the right
    kLayoutThreeBottomFull = 0x53, // two on top, one full-width below
    kLayoutThreeTopFull = 0x63,    // one full-width on top, two below
    kLayoutFour = 0x74,            // two by two
    kLayoutFourThreeLeft = 0x84,   // three stacked on the left, one large on the right
    kLayoutFourThreeRight = 0x94,  // one large on the left, three stacked on the right
    kLayoutFourThreeTop = 0xA4,    // three side by side on top, one large below
    kLayoutFourThreeBottom = 0xB4, // one large on top, three side by side below
    kLayoutPreview = 0xC1,         // one slot of a fixed pixel size, centred
};

constexpr int kLayoutSlotCount = 4;
constexpr int kSplitterBarCount = 3;
// Gaps: a pane keeps kLayoutMargin from the area's edges, ends kLayoutGap
// before a split line and starts kLayoutGap after it; a bar is
// kSplitterThickness thick, centred on its line.
constexpr int kLayoutMargin = 2;
constexpr int kLayoutGap = 4;
constexpr int kSplitterThickness = 4;
// The least pane the fractions leave, the least area they are limited for
// at all, and the least panel size.
constexpr int kLayoutMinPane = 20;
constexpr int kLayoutMinArea = 21;
constexpr int kLayoutMinPanelSize = 20;
// Slots a layout does not use are parked at this size in the area's corner.
constexpr int kLayoutParkedSize = 16;

// True for the fifteen codes.
bool IsViewportLayoutCode(int code);
// The number of slots a code shows (its low nibble).
int GetLayoutCodeSlotCount(int code);
// The codes with three split lines (four slots other than two by two).
bool IsThreeSplitLayout(int code);

struct LayoutFractions {
    float f[3];
};

// The code's default fractions F0, F1, F2; 0.5 each for a code outside the
// fifteen.  0.333 and 0.666 are the values as written, not thirds.
LayoutFractions GetDefaultLayoutFractions(int code);
// The fractions an area of width x height uses: all 0.5 when either side
// is below 21, otherwise limited so that no pane is narrower than 20 pixels.
LayoutFractions LimitLayoutFractions(int code, int width, int height, LayoutFractions in);

struct SlotPlacement {
    int x, y, width, height;
    int shown;
};

// Where LayoutViewports puts the four slots, and the position of each
// splitter bar (its top or left edge; -1 for a bar the code does not have).
struct LayoutPlacement {
    SlotPlacement slots[kLayoutSlotCount];
    int bars[kSplitterBarCount];
};

// What a layout depends on besides the code and the area.
struct LayoutSituation {
    LayoutFractions fractions = {{0.5f, 0.5f, 0.5f}}; // as stored; limited here
    int maximized = 0;                                // a slot is maximized
    int visibleSlot = 0;                              // the slot a one-slot layout shows
    int previewWidth = 0;                             // the preview layout's slot size
    int previewHeight = 0;
};

LayoutPlacement ComputeViewportLayout(int code, int x, int y, int width, int height, const LayoutSituation& situation);

// The area the panel lays out for its size and its aspect lock ratio (0 =
// none): the size raised to at least 20, then narrowed or lowered to the
// ratio and centred.
struct LayoutArea {
    int x, y, width, height;
};
LayoutArea FitViewPanelArea(int width, int height, float aspectLock);

// The panel's two layout codes (A and B) and which is current.  Setters
// refuse a code or index out of range (assertion report, value kept): the
// panel indexes its slot arrays by the code's slot count, and the scene
// file's reader hands codes on as it finds them.
class ViewLayoutCodes {
  public:
    int GetCurrentCode() const { return m_codes[m_current]; }
    int GetCode(int which) const;
    int GetCurrentIndex() const { return m_current; }
    int GetLayoutSlotCount() const { return GetLayoutCodeSlotCount(GetCurrentCode()); }
    // Each answers false when it refused.
    bool SetCode(int which, int code);
    bool SetCurrentCode(int code) { return SetCode(m_current, code); }
    bool SetCurrentIndex(int which);

  private:
    int m_codes[2] = {kLayoutFour, kLayoutFour};
    int m_current = 0;
};
