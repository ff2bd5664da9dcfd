// Gamma tables follow the display gamma only while gamma is on.
#include <orvane/controls/Gamma.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Gamma, CorrectionMapsTheRangeEndsAndBendsTheMiddle)
{
    // 0.5 to the power 1 / 2.2 is about 0.730, times 255 gives 186. With gamma 1 the result is
    // 127.5, rounded up to 128.
    struct Case {
        float value;
        float gamma;
        int expected;
    } cases[] = {
        {0.0f, 2.2f, 0},   {-1.0f, 2.2f, 0},  {1.0f, 2.2f, 255}, {7.0f, 2.2f, 255},
        {0.5f, 2.2f, 186}, {0.5f, 1.0f, 128}, {0.5f, 0.0f, 128}, // an invalid gamma counts as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(gammaCorrect(c.value, c.gamma), c.expected) << c.value << " " << c.gamma;
}

TEST(Gamma, TablesAreTheIdentityWhileOffAndFollowTheDisplayGammaWhileOn)
{
    EXPECT_FALSE(gammaMgr.IsEnabled());
    EXPECT_EQ(gammaMgr.DisplayByte(128), 128);
    EXPECT_EQ(gammaMgr.DisplayByte16(0xFFFF), 255);
    gammaMgr.Enable(TRUE);
    gammaMgr.SetDisplayGamma(2.2f);
    EXPECT_EQ(gammaMgr.DisplayByte(128), gammaCorrect(128.0f / 255.0f, 2.2f));
    // 0x8000 without its low three bits is 4096, a step on a scale ending at 8191.
    EXPECT_EQ(gammaMgr.DisplayByte16(0x8000), gammaCorrect(4096.0f / 8191.0f, 2.2f));
    EXPECT_EQ(gammaMgr.DisplayByte16(0), 0);

    // NaN fails every ordinary comparison, so a check for values out of range alone would let it
    // through.
    const float refused[] = {0.0f, -2.0f, 100.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float g : refused) {
        gammaMgr.SetDisplayGamma(g);
        gammaMgr.SetFileInGamma(g);
        EXPECT_FLOAT_EQ(gammaMgr.GetDisplayGamma(), 2.2f);
        EXPECT_FLOAT_EQ(gammaMgr.GetFileInGamma(), 2.2f);
    }
    // The manager is shared by the process, so it is switched off again; the identity returns
    // although the gamma of 2.2 stays set.
    gammaMgr.Enable(FALSE);
    EXPECT_EQ(gammaMgr.DisplayByte(128), 128);
}

} // namespace
