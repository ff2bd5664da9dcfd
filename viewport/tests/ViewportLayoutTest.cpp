// Layout codes, slot rectangles and bar positions over codes, areas and
// fractions; the panel's fitted area; the refused codes; the split fractions.
#include <viewport/SplitterSet.h>
#include <viewport/ViewportLayout.h>

#include <baskel/Assert.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks exact pixel results and refusals of the viewport layout code. The geometry tests pass a
// code, an area and a LayoutSituation to ComputeViewportLayout, or a size and an aspect lock to
// FitViewPanelArea, and compare the plain values returned. The tests of ViewLayoutCodes and
// SplitterSet make a sequence of calls on one object, so the order of their steps matters. Tests
// that provoke asserts route them through CountingAsserts into the shared g_asserts, which lets a
// refused call return so that its result can be checked too.
int g_asserts = 0;
void CountAssert(int, const char*)
{
    ++g_asserts;
}

// Swaps the assert hook for the life of a test and puts the former one back on destruction, even
// when the test returns early. The counter is global and zeroed on construction, so two of these
// must not overlap.
class CountingAsserts {
  public:
    CountingAsserts() : m_previous(SetAssertHook(CountAssert)) { g_asserts = 0; }
    ~CountingAsserts() { SetAssertHook(m_previous); }

  private:
    AssertHook m_previous;
};

struct Rect {
    int x, y, w, h;
};

// The shown and rects lists run in parallel: the n-th rectangle belongs to the n-th shown slot.
// The slot numbers must ascend, because the loop below matches them in a single pass.
struct LayoutCase {
    const char* name;
    int code;
    int x, y, w, h;
    LayoutFractions fractions;
    std::vector<int> shown;  // the shown slots, in order
    std::vector<Rect> rects; // their rectangles
    std::vector<int> bars;   // bars 0-2, -1 for none
    int maximized = 0;
    int visibleSlot = 0;
};

TEST(ViewportLayoutTest, SlotRectanglesAndBarsOverCodesAreasAndFractions)
{
    const LayoutFractions half = {{0.5f, 0.5f, 0.5f}};
    // A split at 0.5 of 400 lies at 200 and its bar starts 2 before it, at 198. The bar takes 4
    // pixels and each slot keeps a 2-pixel margin, so the next slot starts at 204 and is 400 - 204
    // - 2 = 194 wide. Results are cut, not rounded: 0.333 of 300 gives bar 97. The twenty-pixel
    // rule moves a split at 0.01 of 320 to 20, hence bar 18. With inner splits at 80 and 90 the
    // second moves to 100, hence bar 98, taking the space from the wider right pane.
    const std::vector<LayoutCase> cases = {
        {"two by two, 400 x 300",
         kLayoutFour,
         0,
         0,
         400,
         300,
         half,
         {0, 1, 2, 3},
         {{2, 2, 194, 144}, {204, 2, 194, 144}, {2, 154, 194, 144}, {204, 154, 194, 144}},
         {148, 198, -1}},
        {"side by side, offset area",
         kLayoutTwoSideBySide,
         10,
         20,
         400,
         300,
         half,
         {0, 1},
         {{12, 22, 194, 296}, {214, 22, 194, 296}},
         {-1, 208, -1}},
        {"small top takes 0.333 as written",
         kLayoutTwoSmallTop,
         0,
         0,
         400,
         300,
         GetDefaultLayoutFractions(kLayoutTwoSmallTop),
         {0, 1},
         {{2, 2, 396, 93}, {2, 103, 396, 195}},
         {97, -1, -1}},
        {"three stacked on the left, its defaults",
         kLayoutFourThreeLeft,
         0,
         0,
         600,
         300,
         GetDefaultLayoutFractions(kLayoutFourThreeLeft),
         {0, 1, 2, 3},
         {{2, 2, 193, 93}, {2, 103, 193, 92}, {2, 203, 193, 94}, {203, 2, 395, 296}},
         {197, 97, 197}},
        {"an area below 21 wide takes 0.5",
         kLayoutFour,
         0,
         0,
         20,
         300,
         {{0.9f, 0.9f, 0.5f}},
         {0, 1, 2, 3},
         {{2, 2, 4, 144}, {14, 2, 4, 144}, {2, 154, 4, 144}, {14, 154, 4, 144}},
         {148, 8, -1}},
        {"twenty-pixel rule, two splits",
         kLayoutFour,
         0,
         0,
         320,
         320,
         {{0.01f, 0.99f, 0.5f}},
         {0, 1, 2, 3},
         {{2, 2, 294, 14}, {304, 2, 14, 14}, {2, 24, 294, 294}, {304, 24, 14, 294}},
         {18, 298, -1}},
        {"twenty-pixel rule, the larger outer pane gives way",
         kLayoutFourThreeTop,
         0,
         0,
         320,
         320,
         {{0.5f, 0.25f, 0.28125f}},
         {0, 1, 2, 3},
         {{2, 2, 74, 154}, {84, 2, 12, 154}, {104, 2, 214, 154}, {2, 164, 316, 154}},
         {158, 78, 98}},
        {"one slot, not maximized: slot 0",
         kLayoutOne,
         0,
         0,
         400,
         300,
         half,
         {0},
         {{2, 2, 396, 296}},
         {-1, -1, -1},
         0,
         2},
        {"one slot, maximized: the visible slot",
         kLayoutOne,
         0,
         0,
         400,
         300,
         half,
         {2},
         {{2, 2, 396, 296}},
         {-1, -1, -1},
         1,
         2},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSituation situation;
        situation.fractions = c.fractions;
        situation.maximized = c.maximized;
        situation.visibleSlot = c.visibleSlot;
        const LayoutPlacement p = ComputeViewportLayout(c.code, c.x, c.y, c.w, c.h, situation);
        size_t next = 0;
        for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
            const SlotPlacement& s = p.slots[slot];
            // Advances only on a match, so a slot missing from the list falls to the else branch
            // and must be reported as hidden.
            if (next < c.shown.size() && c.shown[next] == slot) {
                const Rect& r = c.rects[next++];
                EXPECT_TRUE(s.shown) << "slot " << slot;
                EXPECT_EQ((std::vector<int>{s.x, s.y, s.width, s.height}), (std::vector<int>{r.x, r.y, r.w, r.h}))
                    << "slot " << slot;
            } else {
                EXPECT_FALSE(s.shown) << "slot " << slot;
                // Hidden slots still get a defined rectangle, 16 x 16 at the area's corner plus
                // the 2-pixel margin, so their fields are never left over from another layout.
                EXPECT_EQ((std::vector<int>{s.x, s.y, s.width, s.height}), (std::vector<int>{c.x + 2, c.y + 2, 16, 16}))
                    << "slot " << slot;
            }
        }
        EXPECT_EQ((std::vector<int>{p.bars[0], p.bars[1], p.bars[2]}), c.bars);
    }
}

TEST(ViewportLayoutTest, PreviewCentresItsSlotAtItsOwnSize)
{
    LayoutSituation situation;
    situation.visibleSlot = 1;
    situation.previewWidth = 200;
    situation.previewHeight = 100;
    // Centring gives (400 - 200) / 2 = 100 across and (300 - 100) / 2 = 100 down. The hidden slot
    // 0 gets the same x of 100 here, not the corner position used by the other layouts.
    const LayoutPlacement p = ComputeViewportLayout(kLayoutPreview, 0, 0, 400, 300, situation);
    EXPECT_TRUE(p.slots[1].shown);
    EXPECT_EQ((std::vector<int>{p.slots[1].x, p.slots[1].y, p.slots[1].width, p.slots[1].height}),
              (std::vector<int>{100, 100, 200, 100}));
    EXPECT_FALSE(p.slots[0].shown);
    EXPECT_EQ(p.slots[0].x, 100);
}

TEST(ViewportLayoutTest, AVisibleSlotOutsideTheFourIsReportedAndSlotZeroShows)
{
    CountingAsserts asserts;
    LayoutSituation situation;
    // Without maximized the one-slot layout shows slot 0 whatever visibleSlot says, so the bad
    // index would not be put to use.
    situation.maximized = 1;
    situation.visibleSlot = 4;
    const LayoutPlacement p = ComputeViewportLayout(kLayoutOne, 0, 0, 400, 300, situation);
    EXPECT_EQ(g_asserts, 1);
    EXPECT_TRUE(p.slots[0].shown);
}

TEST(ViewportLayoutTest, TinyThreeSplitAreaGivesNegativeSizesWithoutFailing)
{
    // Slot 1 lies between two bars, and its height is their distance less 8, as in 197 - 97 - 8 =
    // 92 in the table above. Bars closer than 8 pixels therefore give a negative height, which
    // callers must expect.
    const LayoutPlacement p = ComputeViewportLayout(kLayoutFourThreeLeft, 0, 0, 20, 20, LayoutSituation());
    EXPECT_LT(p.slots[1].height, 0); // the graphics window keeps a 1 x 1 buffer then
}

TEST(ViewportLayoutTest, PanelAreaFollowsTheAspectLock)
{
    struct Case {
        int w, h;
        float lock;
        LayoutArea area;
    };
    // The lock is width over height, and 0 turns it off. At 1000 x 500 the width becomes 500 * 4 /
    // 3, cut to 666, and x is (1000 - 666) / 2 = 167. The 449 is no slip: the float nearest 4/3 is
    // slightly too large, so 600 divided by it falls just short of 450. Each side is at least 20,
    // even for a negative input.
    const Case cases[] = {
        {1000, 500, 4.0f / 3.0f, {167, 0, 666, 500}},
        {600, 600, 4.0f / 3.0f, {0, 75, 600, 449}},
        {700, 500, 0.0f, {0, 0, 700, 500}},
        {10, -3, 0.0f, {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        const LayoutArea a = FitViewPanelArea(c.w, c.h, c.lock);
        EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height}),
                  (std::vector<int>{c.area.x, c.area.y, c.area.width, c.area.height}))
            << c.w << " x " << c.h;
    }
}

TEST(ViewportLayoutTest, CodesOutsideTheFifteenAreRefused)
{
    CountingAsserts asserts;
    ViewLayoutCodes codes;
    EXPECT_TRUE(codes.SetCurrentCode(kLayoutFourThreeTop));
    for (int bad : {0x75, 0x00, 0xD1, 0x14, 0x104, -1})
        EXPECT_FALSE(codes.SetCurrentCode(bad)) << bad;
    EXPECT_FALSE(codes.SetCode(2, kLayoutFour));
    EXPECT_FALSE(codes.SetCurrentIndex(-1));
    // Six bad codes, one bad index to SetCode and one to SetCurrentIndex make eight, one assert
    // for each refusal. The checks that follow show that a refused call leaves the current code
    // alone.
    EXPECT_EQ(g_asserts, 8);
    EXPECT_EQ(codes.GetCurrentCode(), kLayoutFourThreeTop);
    EXPECT_EQ(codes.GetLayoutSlotCount(), 4);

    EXPECT_TRUE(codes.SetCode(1, kLayoutTwoStacked));
    EXPECT_TRUE(codes.SetCurrentIndex(1));
    EXPECT_EQ(codes.GetLayoutSlotCount(), 2);
    EXPECT_EQ(codes.GetCode(0), kLayoutFourThreeTop);
}

TEST(ViewportLayoutTest, SplitFractionsResetToTheCodeUnlessLocked)
{
    CountingAsserts asserts;
    SplitterSet set;
    set.ResetSplitterFractions(kLayoutFourThreeLeft);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(0), 0.333f);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(1), 0.333f);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(2), 0.666f);

    set.SetSplitterFraction(0, 0.7f);
    // The lock holds off both the reset and the single setter, without an assert. Fraction 0 thus
    // keeps 0.7 and fraction 1 keeps 0.333 from the first reset.
    set.LockSplitterSet();
    set.ResetSplitterFractions(kLayoutFour);
    set.SetSplitterFraction(1, 0.2f);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(0), 0.7f);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(1), 0.333f);
    set.UnlockSplitterSet();
    set.ResetSplitterFractions(kLayoutFour);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(0), 0.5f);

    set.SetSplitterFraction(3, 0.1f);
    EXPECT_FLOAT_EQ(set.GetSplitterFraction(-1), 0.5f);
    // Both come from the indices 3 and -1, as the calls ignored under the lock are not reported.
    EXPECT_EQ(g_asserts, 2);
}

} // namespace
