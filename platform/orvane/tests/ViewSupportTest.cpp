// The XOR rubber bands: drawn on any window colour they show, and drawn
// twice they leave nothing.
#include <orvane/interact/ViewExp.h>

#include <gtest/gtest.h>

namespace {

TEST(ViewportXORDrawColor, ChangesWhatItIsDrawnOn)
{
    const COLORREF colour = ComputeViewportXORDrawColor();
    EXPECT_NE(RGB(0, 0, 0), colour) << "black XORs to nothing";
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    if (window != RGB(255, 255, 255)) {
        EXPECT_EQ(RGB(255, 255, 255), colour ^ window) << "the window colour turns white";
    }
}

} // namespace
