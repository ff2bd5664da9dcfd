// The time slider as the other folders reach it: through the animation set.
#include "SliderFixture.h"

#include <animation/AnimationSubsystem.h>

#include <services/AnimationServices.h>

namespace slidertest {
namespace {

// Runs each test with the animation subsystem installed on top of the base fixture; teardown goes
// in reverse, so the subsystem is shut down while the base fixture still stands.
class AnimationSetTest : public SliderTest {
  protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        InstallAnimationSubsystem();
    }
    void TearDown() override
    {
        ShutdownAnimationSubsystem();
        SliderTest::TearDown();
    }
};

TEST_F(AnimationSetTest, WithoutASliderTheTimeIsZeroAndTheRangeTheDefault)
{
    EXPECT_EQ(TimeSliderGetTime(), 0);
    EXPECT_EQ(TimeSliderGetStart(), 0);
    EXPECT_EQ(TimeSliderGetEnd(), 16000);
    EXPECT_EQ(GetTimeSliderWindow(), nullptr);
    EXPECT_FALSE(TimeSliderIsVisible());
    // With no slider, moving and hiding must have no effect: the layout count stays 0.
    TimeSliderGoToTime(160, 1);
    TimeSliderSetVisible(FALSE, TRUE);
    EXPECT_EQ(m_shell.layouts, 0);
}

TEST_F(AnimationSetTest, TheForwardersReadAndMoveTheOneSlider)
{
    SetTimeDisplayMode(DISPTIME_FRAMES);
    TimeSlider* slider = TimeSliderCreateWindows(m_owner, WS_CHILD | WS_VISIBLE, 0, 16000);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider, GetTimeSlider());
    TimeSliderMove(0, 0, WidthForTrack(100), 18);
    char className[32] = {};
    GetClassNameA(GetTimeSliderWindow(), className, sizeof className);
    EXPECT_STREQ(className, "TimeSlider");

    TimeSliderGoToTime(250, 1);
    // Going to a time in frames mode lands on a multiple of 160, rounding 250 down although 320 is
    // nearer; setting the time directly keeps 250.
    EXPECT_EQ(TimeSliderGetTime(), 160);
    TimeSliderSetTime(250, FALSE);
    EXPECT_EQ(TimeSliderGetTime(), 250);
    TimeSliderSetRange(Interval(800, 4800));
    EXPECT_EQ(TimeSliderGetStart(), 800);
    EXPECT_EQ(TimeSliderGetEnd(), 4800);
    // The current time of 250 lies outside 800 to 4800, so it is pulled up to the new start.
    EXPECT_EQ(TimeSliderGetTime(), 800);

    // The published setVisible: persisted, and the main window laid out.
    TimeSliderSetVisible(FALSE, TRUE);
    EXPECT_FALSE(TimeSliderIsVisible());
    EXPECT_EQ(m_shell.layouts, 1);
    // Starts at -1 so that a read that stores nothing cannot pass for the hidden state, 0.
    int stored = -1;
    getCfgMgr()->setSection("Performance");
    getCfgMgr()->getInt("TimeSliderVisible", &stored);
    EXPECT_EQ(stored, 0);

    // Gone at shutdown: the set answers as without a slider.
    TimeSliderDestroy();
    EXPECT_EQ(GetTimeSlider(), nullptr);
    // The last range ended at 4800, so 16000 shows the default and not a remembered end.
    EXPECT_EQ(TimeSliderGetEnd(), 16000);
    TimeSliderSetRange(Interval(0, 16000));
    SetAnimStart(0);
    SetAnimEnd(16000);
}

} // namespace
} // namespace slidertest
