// The colour manager keeps the Win32 system indices and its own ids apart.
#include <orvane/controls/ColorMan.h>

#include <gtest/gtest.h>

namespace {

// Checks that the colour manager keeps two separate numberings, each with its colours and brushes,
// although the same numbers occur in both. This helper reads the colour back out of a brush, so
// the tests can see that a brush matches the colour last set. The manager is shared, so the
// fixture resets it after each test.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH lb = {};
    GetObjectA(brush, sizeof(lb), &lb);
    return lb.lbColor;
}

class ColorManTest : public ::testing::Test {
  protected:
    void TearDown() override { m_colours->ResetDefaultColors(); }
    IColorManager* m_colours = GetColorManager();
};

TEST_F(ColorManTest, TheTwoIdSpacesNeverMix)
{
    // Numbers the two spaces share: button highlight / caption text, the
    // trackbar range / button face ...
    const int shared[] = {4, 9, 10, 15, 18, 24};
    for (int n : shared) {
        SCOPED_TRACE(n);
        // The defaults are read first, to be compared again after the reset.
        COLORREF system = m_colours->GetSysColor(n);
        COLORREF own = m_colours->GetColor(ColorId(n));
        // Sets both spaces to different colours under one number, so a mix-up would show in the
        // colours and in the brushes.
        m_colours->SetColor(ColorId(n), RGB(1, 2, 3));
        EXPECT_EQ(m_colours->GetSysColor(n), system);
        m_colours->SetSysColor(n, RGB(4, 5, 6));
        EXPECT_EQ(m_colours->GetColor(ColorId(n)), RGB(1, 2, 3));
        EXPECT_EQ(BrushColour(m_colours->GetSysBrush(n)), RGB(4, 5, 6));
        EXPECT_EQ(BrushColour(m_colours->GetBrush(ColorId(n))), RGB(1, 2, 3));
        m_colours->ResetDefaultColors();
        EXPECT_EQ(m_colours->GetColor(ColorId(n)), own);
        EXPECT_EQ(m_colours->GetSysColor(n), system);
    }
}

TEST_F(ColorManTest, SystemColoursStartFromWindowsAndBrushesFollowChanges)
{
    EXPECT_EQ(m_colours->GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(m_colours->UsingStandardColors());
    m_colours->SetSysColor(COLOR_BTNFACE, RGB(200, 0, 0));
    EXPECT_FALSE(m_colours->UsingStandardColors());
    EXPECT_EQ(BrushColour(m_colours->GetSysBrush(COLOR_BTNFACE)), RGB(200, 0, 0));
    // The second change comes after a brush was already handed out, so a brush kept from the first
    // colour would be noticed.
    m_colours->SetSysColor(COLOR_BTNFACE, RGB(0, 200, 0));
    EXPECT_EQ(BrushColour(m_colours->GetSysBrush(COLOR_BTNFACE)), RGB(0, 200, 0));
    m_colours->ResetDefaultColors();
    EXPECT_TRUE(m_colours->UsingStandardColors());
}

TEST_F(ColorManTest, IdsOutsideEitherSpaceAnswerBlackAndChangeNothing)
{
    // kSysColorCount is the first index past the end, so it tests the exact limit.
    const int badSystem[] = {-1, kSysColorCount, 1000};
    for (int n : badSystem) {
        m_colours->SetSysColor(n, RGB(9, 9, 9));
        EXPECT_EQ(m_colours->GetSysColor(n), RGB(0, 0, 0));
        EXPECT_EQ(m_colours->GetSysBrush(n), GetStockObject(BLACK_BRUSH));
    }
    m_colours->SetColor(ColorId(kColorIdLimit), RGB(9, 9, 9));
    EXPECT_EQ(m_colours->GetColor(ColorId(kColorIdLimit)), RGB(0, 0, 0));
    EXPECT_EQ(m_colours->GetBrush(ColorId(0xFFFFFFFF)), GetStockObject(BLACK_BRUSH));
    // Refused changes must not count as a departure from the standard colours.
    EXPECT_TRUE(m_colours->UsingStandardColors());
}

} // namespace
