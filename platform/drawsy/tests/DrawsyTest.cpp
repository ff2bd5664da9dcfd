/*
 * Checks three small parts of the library through their free functions: the interface colour
 * table, the building of hit regions from screen points, and the auto-cross settings. The colours
 * and settings outlive a test, so a test that changes a colour puts it back. Tests of bad
 * arguments create a Reports first, which diverts assertion reports into a counter for as long as
 * it lives, and then compare the count with the number of bad calls.
 */
#include <drawsy/AutoCross.h>
#include <drawsy/HitRegion.h>
#include <drawsy/UIColors.h>

#include <baskel/Assert.h>

#include <gtest/gtest.h>

namespace {

// The hook is a plain function with no object to count in, so the count sits here. Each new
// Reports sets it to zero, hence two alive at once would disturb each other.
int s_reports = 0;
void CountReport(int, const char*)
{
    ++s_reports;
}

// Watches assertion reports for the length of one test.
class Reports {
  public:
    Reports() : m_previous(SetAssertHook(CountReport)) { s_reports = 0; }
    ~Reports() { SetAssertHook(m_previous); }
    int Count() const { return s_reports; }

  private:
    AssertHook m_previous;
};

void ExpectColor(const Point3& actual, float r, float g, float b)
{
    EXPECT_FLOAT_EQ(r, actual.x);
    EXPECT_FLOAT_EQ(g, actual.y);
    EXPECT_FLOAT_EQ(b, actual.z);
}

TEST(UIColors, StartAtTheDefaultsWhichAreValidColours)
{
    for (int id = 0; id < kUIColorCount; ++id) {
        SCOPED_TRACE(id);
        Point3 c = GetUIColor(id);
        Point3 d = GetDefaultUIColor(id);
        EXPECT_TRUE(c == d);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(c[i], 0.0f);
            EXPECT_LE(c[i], 1.0f);
        }
    }
    ExpectColor(GetUIColor(kUIColorViewportBackground), 0.69f, 0.69f, 0.69f);
    // The gizmo axes must be told apart.
    EXPECT_FALSE(GetUIColor(kUIColorXTransformGizmo) == GetUIColor(kUIColorYTransformGizmo));
    EXPECT_FALSE(GetUIColor(kUIColorYTransformGizmo) == GetUIColor(kUIColorZTransformGizmo));
}

TEST(UIColors, SetChangesTheCurrentColourOnlyAndClampsToTheUnitRange)
{
    // The second row exceeds the range on both sides. NaN compares false with every bound, so
    // simple range tests would let it through; it must be stored as 0.
    struct Case {
        Point3 in;
        Point3 stored;
    } cases[] = {
        {Point3(0.25f, 0.5f, 0.75f), Point3(0.25f, 0.5f, 0.75f)},
        {Point3(1.5f, -0.2f, 1.0f), Point3(1.0f, 0.0f, 1.0f)},
        {Point3(NAN, 0.0f, 0.0f), Point3(0.0f, 0.0f, 0.0f)},
    };
    Point3 before = GetDefaultUIColor(kUIColorGrid);
    for (Case& c : cases) {
        SetUIColor(kUIColorGrid, c.in);
        ExpectColor(GetUIColor(kUIColorGrid), c.stored.x, c.stored.y, c.stored.z);
    }
    EXPECT_TRUE(GetDefaultUIColor(kUIColorGrid) == before);
    EXPECT_TRUE(GetUIColor(kUIColorSelection) == GetDefaultUIColor(kUIColorSelection));
    SetUIColor(kUIColorGrid, before); // later cases find the colours the program starts with
}

TEST(UIColors, IdsOutsideTheTableAreReportedAndAnswerBlack)
{
    Reports reports;
    Point3 red(1.0f, 0.0f, 0.0f);
    for (int id : {-1, kUIColorCount, 1000}) {
        SCOPED_TRACE(id);
        ExpectColor(GetUIColor(id), 0.0f, 0.0f, 0.0f);
        ExpectColor(GetDefaultUIColor(id), 0.0f, 0.0f, 0.0f);
        SetUIColor(id, red);
    }
    // Three bad ids times three calls each, the ignored set included, make 9 reports.
    EXPECT_EQ(9, reports.Count());
    EXPECT_TRUE(GetUIColor(kUIColorSubSelectionSoft) == GetDefaultUIColor(kUIColorSubSelectionSoft));
}

TEST(UIColors, ByteConversionScalesBy255Point5AndTruncates)
{
    // 0.5 x 255.5 = 127.75 gives 127 and 0.69 x 255.5 = 176.3 gives 176. Full 1.0 gives 255.5,
    // which still truncates to 255 and stays within a byte.
    EXPECT_EQ(RGB(255, 127, 176), UIColorToRGB(Point3(1.0f, 0.5f, 0.69f)));
    EXPECT_EQ(RGB(0, 0, 255), UIColorToRGB(Point3(0.0f, 0.001f, 0.999f)));
}

TEST(HitRegion, MakesEachTypeFromItsPoints)
{
    // One array serves all four types: the point takes the first entry, rectangle and circle the
    // first two, and the fence runs up to the entry whose x is -1.
    IPoint2 pts[] = {IPoint2(50, 40), IPoint2(20, 70), IPoint2(90, 10), IPoint2(-1, 0)};
    struct Case {
        int type;
        RECT bounds;
    } cases[] = {
        {kHitRegionPoint, {46, 36, 54, 44}},  // epsilon 4 around points[0]
        {kHitRegionRect, {20, 40, 50, 70}},   // spanned, whatever the drag direction
        {kHitRegionCircle, {20, 10, 80, 70}}, // radius max(|dx|, |dy|) = 30
        {kHitRegionFence, {20, 10, 90, 70}},  // three points before the terminator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        HitRegion hr;
        MakeHitRegion(hr, c.type, 1, 4, pts);
        EXPECT_EQ(c.type, hr.type);
        EXPECT_EQ(kHitCrossing, hr.crossing);
        RECT b = HitRegionBounds(hr);
        EXPECT_EQ(c.bounds.left, b.left);
        EXPECT_EQ(c.bounds.top, b.top);
        EXPECT_EQ(c.bounds.right, b.right);
        EXPECT_EQ(c.bounds.bottom, b.bottom);
    }
    HitRegion circle;
    MakeHitRegion(circle, kHitRegionCircle, 0, 0, pts);
    EXPECT_EQ(30, circle.radius);
    EXPECT_EQ(kHitWindow, circle.crossing);
    HitRegion fence;
    MakeHitRegion(fence, kHitRegionFence, 0, 0, pts);
    EXPECT_EQ(3, fence.fenceCount);
    // This compares addresses: the region refers to the caller's fence points, so that array must
    // outlive it.
    EXPECT_EQ(pts, fence.fence);
}

TEST(HitRegion, BadTypeOrNoPointsGiveAnEmptyRegionAndAReport)
{
    Reports reports;
    IPoint2 pts[] = {IPoint2(1, 1), IPoint2(2, 2)};
    HitRegion hr;
    // A valid region comes first, so that the bad type is seen to empty a region already filled.
    MakeHitRegion(hr, kHitRegionPoint, 0, 4, pts);
    MakeHitRegion(hr, 4, 0, 4, pts);
    EXPECT_EQ(kHitRegionNone, hr.type);
    MakeHitRegion(hr, kHitRegionRect, 0, 4, nullptr);
    EXPECT_EQ(kHitRegionNone, hr.type);
    EXPECT_EQ(2, reports.Count());
    RECT b = HitRegionBounds(hr);
    EXPECT_GT(b.left, b.right);
}

TEST(AutoCross, SettingsAreStoredAsGiven)
{
    // Expects the setting to be off at the start, so a test that turns it on must turn it off
    // again.
    EXPECT_FALSE(getAutoCross());
    setAutoCross(TRUE);
    setAutoCrossDir(2);
    EXPECT_TRUE(getAutoCross());
    EXPECT_EQ(2, getAutoCrossDir());
    setAutoCross(FALSE);
    EXPECT_FALSE(getAutoCross());
}

} // namespace
