// The slider's time, its pixel mapping and thumb placement, visibility, the
// units notification, the arrow buttons and the fill colour.
#include "SliderFixture.h"

#include <orvane/Notify.h>

#include <modal/CallbackBoundary.h>

namespace slidertest {
namespace {

TEST_F(SliderTest, SetTimeSnapsInFrameModesAndStaysInTheRange)
{
    struct Case {
        TimeDisp mode;
        BOOL snap;
        TimeValue start, end, t, stored;
    };
    const Case cases[] = {
        {DISPTIME_FRAMES, TRUE, 0, 16000, 250, 160},
        {DISPTIME_FRAMES, FALSE, 0, 16000, 250, 250},
        {DISPTIME_SMPTE, TRUE, 0, 16000, 250, 160},
        {DISPTIME_FRAMETICKS, TRUE, 0, 16000, 250, 250},
        {DISPTIME_TIMETICKS, TRUE, 0, 16000, 250, 250},
        // The remainder truncates towards zero.
        {DISPTIME_FRAMES, TRUE, -1000, 16000, -250, -160},
        {DISPTIME_FRAMES, TRUE, 0, 16000, 20000, 16000},
        {DISPTIME_FRAMETICKS, FALSE, 800, 16000, -5, 800},
        {DISPTIME_FRAMETICKS, FALSE, 800, 800, 1000, 800},
    };
    for (const Case& c : cases) {
        Make(WidthForTrack(100), c.start, c.end, c.mode);
        m_slider->TimeSliderSetTime(c.t, c.snap);
        EXPECT_EQ(m_slider->GetTime(), c.stored) << "mode " << c.mode << " snap " << c.snap << " t " << c.t;
    }
}

TEST_F(SliderTest, TimeAtXMapsTrackPixelsToTime)
{
    struct Case {
        int length; // L = W - T - 30
        TimeDisp mode;
        TimeValue start, end;
        int x;
        TimeValue t;
    };
    const Case cases[] = {
        {100, DISPTIME_FRAMETICKS, 0, 16000, 0, 0},
        {100, DISPTIME_FRAMETICKS, 0, 16000, 50, 8000},
        {100, DISPTIME_FRAMETICKS, 0, 16000, 100, 16000},
        {100, DISPTIME_FRAMETICKS, 0, 16000, 150, 16000},
        {100, DISPTIME_FRAMETICKS, 0, 16000, -10, 0},
        {100, DISPTIME_FRAMETICKS, 1600, 3200, 25, 2000},
        // Ten pixels a frame: half a frame left of frame 1 is frame 1, one
        // pixel further is frame 0.
        {100, DISPTIME_FRAMES, 0, 1600, 10, 160},
        {100, DISPTIME_FRAMES, 0, 1600, 5, 160},
        {100, DISPTIME_FRAMES, 0, 1600, 4, 0},
        {100, DISPTIME_FRAMES, 0, 1600, 14, 160},
        {100, DISPTIME_FRAMES, 0, 1600, 15, 320},
        // An empty range maps every pixel to its one time.
        {100, DISPTIME_FRAMETICKS, 800, 800, 0, 800},
        {100, DISPTIME_FRAMES, 800, 800, 60, 800},
        // A track no longer than the thumb maps every pixel to the start.
        {0, DISPTIME_FRAMETICKS, 800, 16000, 40, 800},
        {0, DISPTIME_FRAMES, 800, 16000, 40, 800},
        {-20, DISPTIME_FRAMES, 800, 16000, 40, 800},
    };
    for (const Case& c : cases) {
        Make(WidthForTrack(c.length), c.start, c.end, c.mode);
        EXPECT_EQ(m_slider->TimeSliderTimeAtX(c.x), c.t)
            << "L " << c.length << " mode " << c.mode << " range " << c.start << "-" << c.end << " x " << c.x;
    }
}

TEST_F(SliderTest, TheThumbSitsAtTheTimesPlaceWithTheArrowsBesideIt)
{
    struct Case {
        int width;
        TimeDisp mode;
        TimeValue start, end, t;
        int left; // the thumb's left edge: the track position + 16
    };
    const Case cases[] = {
        {WidthForTrack(100), DISPTIME_FRAMETICKS, 0, 16000, 0, 16},
        {WidthForTrack(100), DISPTIME_FRAMETICKS, 0, 16000, 8000, 66},
        {WidthForTrack(100), DISPTIME_FRAMETICKS, 0, 16000, 16000, 114},
        // Ten pixels a frame: between frames the thumb stays on the frame.
        {WidthForTrack(100), DISPTIME_FRAMES, 0, 1600, 250, 26},
        // An empty range puts the thumb at the left end.
        {WidthForTrack(100), DISPTIME_FRAMES, 800, 800, 800, 16},
        {WidthForTrack(100), DISPTIME_FRAMETICKS, 800, 800, 800, 16},
        // A track shorter than the thumb: at 0, unless the slider is
        // narrower than T + 32, where the clamp's bound is negative.
        {WidthForTrack(0) + 2, DISPTIME_FRAMES, 0, 16000, 8000, 16},
        {kNarrowestThumb + 20, DISPTIME_FRAMES, 0, 16000, 8000, 16 - 12},
    };
    for (const Case& c : cases) {
        Make(c.width, c.start, c.end, c.mode);
        m_slider->TimeSliderSetTime(c.t, FALSE);
        m_slider->TimeSliderUpdateThumb();
        EXPECT_EQ(ThumbLeft(), c.left) << "W " << c.width << " mode " << c.mode << " t " << c.t;
        EXPECT_EQ(ButtonLeft(m_slider->GetPrevButton()), c.left - 16);
        EXPECT_EQ(ButtonLeft(m_slider->GetNextButton()), c.left + m_slider->GetThumbWidth());
    }
    EXPECT_EQ(m_slider->GetThumbWidth(), kNarrowestThumb);
}

TEST_F(SliderTest, ARangeChangeClampsTheTimeAndTellsTheCore)
{
    Make(WidthForTrack(100), 0, 16000);
    m_slider->TimeSliderSetTime(10000, FALSE);
    m_slider->TimeSliderSetRange(Interval(0, 4800));
    EXPECT_EQ(m_slider->GetTime(), 4800);
    EXPECT_EQ(GetAnimEnd(), 4800);
    m_slider->TimeSliderSetRange(Interval(6400, 9600));
    EXPECT_EQ(m_slider->GetTime(), 6400);
    EXPECT_EQ(GetAnimStart(), 6400);
    EXPECT_EQ(ThumbLeft(), 16);
    m_slider->TimeSliderSetRange(Interval(0, 16000));
}

TEST_F(SliderTest, SetVisibleShowsHidesAndPersistsOnlyWhenAsked)
{
    Make(WidthForTrack(100), 0, 16000);
    ConfigManager* config = getCfgMgr();

    m_slider->TimeSliderSetVisible(FALSE, FALSE);
    EXPECT_FALSE(IsWindowVisible(m_slider->GetWindow()));
    EXPECT_FALSE(m_slider->TimeSliderIsVisible());
    config->setSection("Performance");
    EXPECT_FALSE(config->keyExists("TimeSliderVisible"));

    m_slider->TimeSliderSetVisible(FALSE, TRUE);
    int stored = -1;
    config->setSection("Performance");
    EXPECT_TRUE(config->getInt("TimeSliderVisible", &stored));
    EXPECT_EQ(stored, 0);

    m_slider->TimeSliderSetVisible(TRUE, TRUE);
    config->setSection("Performance");
    config->getInt("TimeSliderVisible", &stored);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(IsWindowVisible(m_slider->GetWindow()));
    EXPECT_TRUE(m_slider->TimeSliderIsVisible());
    // Every change lays the main window out again and redraws the views.
    EXPECT_EQ(m_shell.layouts, 3);
    EXPECT_EQ(m_shell.redraws, 3);
}

TEST_F(SliderTest, AUnitsChangeSnapsTheTimeThroughTheForwarderUntilTheSliderGoes)
{
    Make(WidthForTrack(100), 0, 16000, DISPTIME_FRAMETICKS);
    m_slider->TimeSliderSetTime(250, FALSE);
    SetTimeDisplayMode(DISPTIME_FRAMES);
    EXPECT_EQ(m_log, (std::vector<std::string>{"CmdSetTime 160"}));

    // On a whole frame there is nothing to do.
    m_log.clear();
    m_slider->TimeSliderSetTime(320, FALSE);
    BroadcastNotification(NOTIFY_TIMEUNITS_CHANGE);
    EXPECT_TRUE(m_log.empty());

    // Off a frame again, but the slider has gone: nobody is told.
    m_slider->TimeSliderSetTime(330, FALSE);
    m_slider->TimeSliderDestroy();
    BroadcastNotification(NOTIFY_TIMEUNITS_CHANGE);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_slider->GetWindow(), nullptr);
}

// The thumb shows the time as the display gives it: the time display
// toggle and every other change of the units repaint it, not only a move.
TEST_F(SliderTest, EveryChangeOfTheTimeDisplayRepaintsTheThumb)
{
    const struct {
        const char* name;
        void (*change)();
    } cases[] = {
        {"frames to SMPTE, as the toggle does", [] { SetTimeDisplayMode(DISPTIME_SMPTE); }},
        {"SMPTE to frame:ticks", [] { SetTimeDisplayMode(DISPTIME_FRAMETICKS); }},
        {"a new frame rate", [] { SetFrameRate(25); }},
        {"the frame rate back", [] { SetFrameRate(30); }},
    };
    ASSERT_EQ(30, GetFrameRate());
    Make(WidthForTrack(100), 0, 16000, DISPTIME_FRAMES);
    m_slider->TimeSliderSetTime(960, FALSE); // a whole frame at 30 and at 25 a second
    HWND thumb = m_slider->GetThumbWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RedrawWindow(m_owner, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_FALSE(GetUpdateRect(thumb, nullptr, FALSE));
        c.change();
        EXPECT_TRUE(GetUpdateRect(thumb, nullptr, FALSE));
        EXPECT_EQ(960, m_slider->GetTime());
    }
    EXPECT_TRUE(m_log.empty()) << "the time was on a frame throughout";
}

// At shutdown the main window goes before the slider object.
TEST_F(SliderTest, TheOwnerGoingFirstLeavesTheSliderWithoutWindows)
{
    Make(WidthForTrack(100), 0, 16000);
    DestroyWindow(m_owner);
    EXPECT_EQ(m_slider->GetWindow(), nullptr);
    EXPECT_EQ(m_slider->GetThumbWindow(), nullptr);
    m_slider->TimeSliderSetTime(800, FALSE);
    m_slider->TimeSliderMove(0, 0, 300, 18);
    EXPECT_EQ(m_slider->GetTime(), 800);
    m_slider->TimeSliderDestroy();
}

TEST_F(SliderTest, ArrowButtonsAndOtherCommandsReachTheOwnerWithCodeOne)
{
    Make(WidthForTrack(100), 0, 16000);
    SendMessageA(m_slider->GetPrevButton(), BM_CLICK, 0, 0);
    SendMessageA(m_slider->GetNextButton(), BM_CLICK, 0, 0);
    SendMessageA(m_slider->GetWindow(), WM_COMMAND, 50021, 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"command 0x1C364", "command 0x1C366", "command 0x1C365"}));
}

int s_failures = 0;

void CountFailure()
{
    ++s_failures;
}

// A failure under the slider's handlers (what a time change runs, scripts
// among it) goes to the program's failure handler, and the slider goes on.
TEST_F(SliderTest, AFailureUnderTheSlidersHandlerGoesToTheFailureHandler)
{
    Make(WidthForTrack(100), 0, 16000);
    Modal::SetCallbackFailureHandler(CountFailure);
    s_failures = 0;
    m_modes.playing = TRUE;
    m_modes.failStop = true;
    Press(WM_LBUTTONDOWN, 30);
    Release(WM_LBUTTONUP);
    EXPECT_EQ(1, s_failures);
    m_modes.failStop = false;
    Press(WM_LBUTTONDOWN, 30);
    Release(WM_LBUTTONUP);
    EXPECT_EQ(1, s_failures);
    EXPECT_FALSE(m_modes.playing) << "the next press stops the playback";
    Modal::SetCallbackFailureHandler(nullptr);
}

// Moves the display's one pointer: runs while nothing else runs.
class SliderPointer : public SliderTest {};

TEST_F(SliderPointer, TheNextArrowAtTheEndLeavesTheCursorAtTheNextPlacement)
{
    Make(WidthForTrack(100), 0, 16000);
    m_slider->TimeSliderSetTime(16000, FALSE);
    SetCursorPos(700, 250);
    // The owner does not move the time: the arrow's cursor follow is over.
    SendMessageA(m_slider->GetNextButton(), BM_CLICK, 0, 0);
    m_slider->TimeSliderSetTime(0, FALSE);
    POINT cursor = {};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 250);
}

TEST(TimeSliderFill, SetKeyThenAnimateThenNeutral)
{
    const COLORREF neutral = RGB(1, 2, 3);
    struct Case {
        BOOL setKey, animate;
        Point3 animateColor;
        COLORREF fill;
    };
    const Case cases[] = {
        {TRUE, TRUE, Point3(1.0f, 0.0f, 0.0f), RGB(59, 133, 63)},
        {TRUE, FALSE, Point3(1.0f, 0.0f, 0.0f), RGB(59, 133, 63)},
        // Each component times 255.5, truncated.
        {FALSE, TRUE, Point3(1.0f, 0.5f, 0.0f), RGB(255, 127, 0)},
        {FALSE, TRUE, Point3(0.2f, 0.999f, 0.75f), RGB(51, 255, 191)},
        {FALSE, FALSE, Point3(1.0f, 0.0f, 0.0f), neutral},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseTimeSliderFill(c.setKey, c.animate, c.animateColor, neutral), c.fill) << c.setKey << c.animate;
    }
}

} // namespace
} // namespace slidertest
