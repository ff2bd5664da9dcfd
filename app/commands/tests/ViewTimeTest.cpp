// The time, playback, track view and task animation rows.
#include "ViewCommandDoubles.h"

#include <app/Application.h>
#include <app/resource.h>

#include <orvane/TimeUnits.h>

#include <quenta/MacroRecorder.h>

namespace viewcmds {
namespace {

// Runs the time, playback and track view commands and checks the logged calls, the macro lines
// they record and the windows or boxes they reach. The global macroRecorder points at the
// fixture's own enabled recorder during a test, so recorded lines can be read back. Settings kept
// outside the fixture, such as animate mode and the time display, are put back by the tests that
// change them.
class TimeRows : public ViewCommandFixture {
  protected:
    void SetUp() override
    {
        ViewCommandFixture::SetUp();
        m_previousRecorder = macroRecorder;
        macroRecorder = &recorder;
        recorder.SetEnabled(TRUE);
    }
    void TearDown() override
    {
        // The old recorder goes back before the fixture, and the recorder inside it, is destroyed;
        // otherwise the global pointer would dangle.
        macroRecorder = m_previousRecorder;
        ViewCommandFixture::TearDown();
    }

    MacroRecorder recorder;

  private:
    MacroRecorder* m_previousRecorder = nullptr;
};

TEST_F(TimeRows, EachCommandReachesItsTimeOrTaskOperation)
{
    // The order of rows matters: 50021 starts playback and its second run stops it, then 225
    // starts it again and 50020 has to stop it first. Track views from 40280 count from 1, so
    // 40292 opens 13; 40278 opens 0 and 40279 is the delete dialog.
    ExpectCalls({
        {50021, "CmdStartAnimPlayback(2); ApplyPendingPlayModeIndex()"},
        {50021, "CmdStopAnimPlayback()"},
        {225, "CmdStartAnimPlayback(2); ApplyPendingPlayModeIndex()"},
        {50020, "CmdStopAnimPlayback(); PrevFrame()"},
        {50022, "NextFrame()"},
        {329, "ShowTimeConfigDialog()"},
        {341, "ToggleTimeSliderCapture()"},
        {59224, "ShowCreateKeyDialog(160)"},
        {40338, "CreateLockKey(0)"},
        {40339, "CreateLockKey(1)"},
        {40278, "OpenTrackView(0)"},
        {40280, "OpenTrackView(1)"},
        {40292, "OpenTrackView(13)"},
        {40279, "ShowDeleteTrackViewDialog()"},
        {318, "ApplyIKCommand()"},
        {313, "HierarchySetInteractiveIK(1)"},
        {279, "HierarchyToggleIKTerminator()"},
        {295, "ModifyStepStackSelection(0)"},
        {296, "ModifyStepStackSelection(1)"},
        {226, "CycleSubObjectLevel()"},
        // Without a sound object the sound switch does nothing.
        {40204, ""},
    });
}

TEST_F(TimeRows, GoingToTheRangeEndsStopsPlaybackAndRecordsTheTime)
{
    // Playback stops only for the first row, and each redraw uses the time just set.
    modes.playing = TRUE;
    modes.animStart = 80;
    modes.animEnd = 3200;
    ExpectCalls({
        {50019, "CmdStopAnimPlayback(); CmdSetTime(80,1,1); RedrawViews(80,2)"},
        {50023, "CmdSetTime(3200,1,1); RedrawViews(3200,2)"},
    });
    // Lines the recorder still holds back are emitted first so that TakeLines returns them.
    recorder.EmitPending();
    const std::string lines = recorder.TakeLines();
    EXPECT_NE(std::string::npos, lines.find("sliderTime")) << lines;
}

TEST_F(TimeRows, AnimateModeSwitchesOnlyForAMenuOrAnAccelerator)
{
    // The second argument is the notification code. In a WM_COMMAND message 0 means a menu and 1
    // an accelerator, so 2 must change nothing.
    Run(50024, 2);
    EXPECT_EQ("", log.Joined());
    Run(50024, 1);
    EXPECT_EQ("SetTimePanelButtonState(50024,1)", log.Joined());
    EXPECT_NE(std::string::npos, recorder.TakeLines().find("set animate on"));
    // Animate mode was really switched on by the run and would carry over into later tests.
    SetAnimateMode(0);
}

TEST_F(TimeRows, SoundSwitchRestartsPlaybackThatRan)
{
    // Sound is switched only when a sound object exists. Running playback is stopped around the
    // switch and started again.
    animation.hasSound = TRUE;
    modes.playing = TRUE;
    Run(40204);
    EXPECT_EQ("CmdStopAnimPlayback(); SetSceneSoundEnabled(0); CmdStartAnimPlayback(0)", log.Joined());
    animation.soundEnabled = FALSE;
    modes.playing = FALSE;
    log.calls.clear();
    Run(40204);
    EXPECT_EQ("SetSceneSoundEnabled(1)", log.Joined());
}

TEST_F(TimeRows, TimeDisplaySwitchesBetweenFramesAndTheOtherModes)
{
    // Saved because the display mode is not part of the doubles; the last line restores it.
    const TimeDisp before = GetTimeDisplayMode();
    SetTimeDisplayMode(DISPTIME_FRAMES);
    Run(339);
    EXPECT_EQ(DISPTIME_SMPTE, GetTimeDisplayMode());
    // Frames lead to SMPTE, but a mode other than frames leads back to frames, not on to a next
    // one.
    SetTimeDisplayMode(DISPTIME_FRAMETICKS);
    Run(339);
    EXPECT_EQ(DISPTIME_FRAMES, GetTimeDisplayMode());
    SetTimeDisplayMode(before);
}

TEST_F(TimeRows, NoFreeTrackViewIsToldThroughTheModalSeam)
{
    Run(50025);
    EXPECT_EQ("OpenTrackView(-1)", log.Joined());
    EXPECT_TRUE(TakeBoxes().empty());

    // The double now refuses to open a view, which must bring up the message; the successful run
    // before showed none.
    modes.openTrackViewAnswer = FALSE;
    Modal::QueueAnswer(IDOK);
    Run(50025);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::string(AppString(IDS_PRODUCT_SHORT_NAME)) + "|The maximum number of track views has been reached.",
              boxes[0]);
}

TEST_F(TimeRows, TimePanelCommandGoesToTheTimePanel)
{
    CommandCapture timePanel;
    // The command is forwarded as a message, so it is looked for in the window, not in the log.
    animation.timePanelWindow = timePanel.window;
    Run(315);
    ASSERT_EQ(1u, timePanel.received.size());
    EXPECT_EQ(315, timePanel.received[0].id);
}

} // namespace
} // namespace viewcmds
