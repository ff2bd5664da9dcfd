/*
 * Exercises key stepping, frame stepping, playback with and without sound, time scrubbing and the
 * range setters of the shared TimeAndPlayback object. Fakes replace what it reads: a scene that
 * enumerates lists of key times, a sound object that plays for a set number of polls, and a clock
 * that moves ten milliseconds per reading. Tests set the slider in the fixture, call the playback
 * object, then check the slider, the mode stack, the log and the recorded macro lines. The
 * playback object outlives each test, so the fixture installs its services before use and takes
 * them out afterwards, and a test that changes the speed sets it back.
 */
#include <modes/tests/ModeTestSupport.h>

#include <modes/StdModes.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <orvane/Control.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/SoundObj.h>
#include <quenta/MacroRecorder.h>

#include <gtest/gtest.h>

using namespace modetest;

namespace {

// The keys of one fake node; the search asks them as a controller would,
// wrapping past the last key to the first.
struct FakeNodeKeys {
    // Must be in ascending order: TableKeyQuery scans from the front and takes the first and last
    // entries as the wrap targets.
    std::vector<TimeValue> keys;
};

// Answers from one node's list: the nearest key strictly after or before the given time, or the
// wrapped key when there is none. With keys 1 and 3, searching forward from 5 yields 1, and
// backward from 5 yields 3. The caller therefore has to check which side of the start time the
// answer lies on.
bool TableKeyQuery(INode* node, TimeValue from, DWORD flags, bool, TimeValue* key)
{
    // The INode pointer is only a token made by FakeNodeScene; no INode method may be called
    // through it.
    const auto* fake = reinterpret_cast<const FakeNodeKeys*>(node);
    if (fake->keys.empty())
        return false;
    const bool forward = (flags & NEXTKEY_RIGHT) != 0;
    TimeValue best = forward ? fake->keys.front() : fake->keys.back();
    for (TimeValue k : fake->keys) {
        if (forward && k > from) {
            best = k;
            break;
        }
        // No break here: later keys that still lie before the start overwrite earlier ones, so the
        // last match is the nearest.
        if (!forward && k < from)
            best = k;
    }
    *key = best;
    return true;
}

// Hands the fake nodes to the key search.
class FakeNodeScene : public SceneServices {
  public:
    BOOL EnumSceneNodes(SceneNodeCallback* callback, int, int) override
    {
        // The pointers handed out point into the vector, so they hold only until the list is next
        // changed.
        for (FakeNodeKeys& node : nodes)
            callback->Proc(reinterpret_cast<INode*>(&node));
        return FALSE;
    }
    std::vector<FakeNodeKeys> nodes;
};

// A sound object whose answers the test sets: it refuses or plays for a
// number of polls, each poll advancing its time by one frame.
class FakeSound : public SoundObj {
  public:
    Class_ID ClassID() override { return Class_ID(0x5a5a, 0); }
    // Does nothing because the fixture holds the sound as a plain member, which must not be
    // deleted.
    void DeleteThis() override {}
    BOOL Play(TimeValue start, TimeValue t0, TimeValue t1, TimeValue) override
    {
        played = true;
        playFrom = start;
        playStart = t0;
        playEnd = t1;
        time = start;
        return accept;
    }
    TimeValue Stop() override
    {
        stopped = true;
        polls = 0;
        return time;
    }
    TimeValue GetTime() override { return time; }
    BOOL Playing() override
    {
        // Counts down so that a playback loop polling this ends by itself; with polls at 0 the
        // first question already answers no.
        if (polls <= 0)
            return FALSE;
        --polls;
        time += GetTicksPerFrame();
        return TRUE;
    }
    void Scrub(TimeValue, TimeValue) override {}
    void SetMute(BOOL on) override { mute = on; }
    BOOL IsMute() override { return mute; }
    void SetPlayRange(Interval) override {}
    Interval GetPlayRange() override { return FOREVER; }
    void Enable(BOOL) override {}
    BOOL IsEnabled() override { return TRUE; }

    BOOL accept = TRUE;
    int polls = 0;
    bool played = false;
    bool stopped = false;
    // The first three keep the arguments of the last Play call; time is the running position,
    // which starts at playFrom and moves with each successful poll.
    TimeValue playFrom = 0, playStart = 0, playEnd = 0, time = 0;
    BOOL mute = FALSE;
};

// Runs on across tests, so expectations compare differences or the current value, never a fixed
// reading.
DWORD s_ticks = 0;
// Each reading is ten milliseconds after the last.
DWORD WINAPI FakeTicks()
{
    return s_ticks += 10;
}

int PumpNothing()
{
    return 1;
}
void NoWrap(BYTE) {}
const PlaybackAppCalls kTestAppCalls = {PumpNothing, NoWrap};

class PlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallSceneServices(&nodes);
        SetPlaybackAppCalls(&kTestAppCalls);
        time.SetTickCountSource(FakeTicks);
        GetCommandModeStack().PushStd(MODE_ID_SELECT);
        // Drops whatever the push above logged, so a test sees only its own entries.
        Log().clear();
    }
    void TearDown() override
    {
        InstallSceneServices(nullptr);
        SetPlaybackAppCalls(nullptr);
        // Frame stepping can switch the display to frames and ticks, which would otherwise carry
        // over into the next test.
        SetTimeDisplayMode(DISPTIME_FRAMES);
    }
    void UseSound() { fx.scene.refs[SCENE_REF_SOUND] = &sound; }

    ModeFixture fx;
    FakeNodeScene nodes;
    FakeSound sound;
    TimeAndPlayback& time = GetTimeAndPlayback();
};

} // namespace

// Each case gives one key list per node, with times as multiples of a frame and a range end of 100
// frames. A key on the wanted side wins over a wrapped one, and among equals the nearest wins. For
// keys at 20 and 200 from frame 50, the forward search first gets 200, which is past the end, so
// it asks again from the range start and gets 20.
TEST_F(PlaybackTest, KeyStepFindsTheNearestKeyAndRetriesFromTheRangeEnds)
{
    struct Case {
        const char* name;
        std::vector<std::vector<TimeValue>> nodes;
        TimeValue now;
        bool forward;
        TimeValue expected;
    };
    const int f = GetTicksPerFrame();
    const Case cases[] = {
        {"the earlier of two later keys", {{10 * f}, {30 * f}, {20 * f}}, 5 * f, true, 10 * f},
        {"a later key beats an earlier one", {{2 * f}, {40 * f}}, 5 * f, true, 40 * f},
        {"every key before: the earliest of them", {{3 * f}, {1 * f}, {2 * f}}, 5 * f, true, 1 * f},
        {"a key at the start never replaces the best", {{9 * f}, {5 * f}}, 5 * f, true, 9 * f},
        {"no keys keep the time", {{}, {}}, 5 * f, true, 5 * f},
        {"backward: the later of two earlier keys", {{1 * f}, {3 * f}}, 5 * f, false, 3 * f},
        {"backward: an earlier key beats a later one", {{9 * f}, {2 * f}}, 5 * f, false, 2 * f},
        {"backward: every key after, the latest", {{7 * f}, {9 * f}}, 5 * f, false, 9 * f},
        {"past the end: again from the range start", {{20 * f, 200 * f}}, 50 * f, true, 20 * f},
        {"past the end with nothing inside keeps the time", {{200 * f}}, 50 * f, true, 50 * f},
        {"before the start: again from the range end", {{-20 * f, 60 * f}}, 50 * f, false, 60 * f},
    };
    time.KeySteps().useTrackBar = 0;
    time.KeySteps().useCurrentTransform = 0;
    time.SetKeyQuery(TableKeyQuery);
    fx.slider.end = 100 * f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nodes.nodes.clear();
        for (const std::vector<TimeValue>& keys : c.nodes)
            nodes.nodes.push_back({keys});
        fx.slider.time = c.now;
        EXPECT_EQ(c.expected, time.KeyStep(c.forward));
    }
}

// Stepping past either end of the range lands on the other end, yet the macro lines stay relative
// steps of one.
TEST_F(PlaybackTest, FrameStepsWrapRecordAndShowTicksOffTheFrames)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();
    const int f = GetTicksPerFrame();
    fx.slider.end = 10 * f;
    fx.slider.time = 10 * f;
    time.NextFrame();
    EXPECT_EQ(0, fx.slider.time);
    time.PrevFrame();
    EXPECT_EQ(10 * f, fx.slider.time);
    EXPECT_EQ("sliderTime += 1\nsliderTime -= 1\n", macroRecorder->TakeLines());

    // A key between frames switches the frame display to frames and ticks.
    fx.slider.keyMode = TRUE;
    time.KeySteps().useTrackBar = 0;
    time.SetKeyQuery(TableKeyQuery);
    // Half a frame cannot be shown as a whole frame number, which is what forces the change of
    // display.
    nodes.nodes = {{{f / 2}}};
    fx.slider.time = 0;
    time.NextFrame();
    EXPECT_EQ(f / 2, fx.slider.time);
    EXPECT_EQ(DISPTIME_FRAMETICKS, GetTimeDisplayMode());
    macroRecorder->SetEnabled(FALSE);
}

TEST_F(PlaybackTest, StartPushesPlayOnceAndStopRemovesIt)
{
    time.StartAnimPlayback(1);
    EXPECT_TRUE(time.IsPlaying());
    EXPECT_EQ(MODE_ID_PLAY, GetCommandModeStack().GetTopID());
    // Bit 4 is added to the fixture's display word of 2 for the length of the playback and must be
    // gone after the stop.
    EXPECT_EQ(2 | 4, fx.scene.displayWord) << "selected-only display while playing";
    time.StartAnimPlayback(0);
    EXPECT_EQ(2, GetCommandModeStack().GetSize()) << "a second start is ignored";
    time.StopAnimPlayback();
    EXPECT_FALSE(time.IsPlaying());
    EXPECT_EQ(MODE_ID_SELECT, GetCommandModeStack().GetTopID());
    EXPECT_EQ(2, fx.scene.displayWord);
    EXPECT_EQ("prompt, button 50021=1, button 50021=0", JoinLog());
}

// The scene's own sound object never plays: playback then runs by the main
// window's tick, so frame steps work and the stop does not ask the sound.
TEST_F(PlaybackTest, RefusingSoundLeavesPlaybackToTheTick)
{
    UseSound();
    sound.accept = FALSE;
    time.StartAnimPlayback(0);
    EXPECT_TRUE(sound.played);
    EXPECT_TRUE(time.IsPlaying());
    EXPECT_FALSE(time.IsSoundPlaybackRunning());
    EXPECT_EQ(MODE_ID_PLAY, GetCommandModeStack().GetTopID());
    time.StopAnimPlayback();
    EXPECT_FALSE(sound.stopped);
    EXPECT_EQ(1, GetCommandModeStack().GetSize());
}

// At speed 2 the sound plays the first half of the range while the slider
// covers all of it; the sound always starts inside the range.
TEST_F(PlaybackTest, FastRealTimePlaybackScalesAboutTheRangeStart)
{
    UseSound();
    const int f = GetTicksPerFrame();
    fx.slider.start = 100 * f;
    fx.slider.end = 300 * f;
    fx.slider.time = 200 * f;
    time.SetSpeed(2);
    sound.polls = 3;
    time.StartAnimPlayback(0);
    // The range start is the fixed point: the end becomes 100 + (300 - 100) / 2 = 200 and the
    // starting position 100 + (200 - 100) / 2 = 150.
    EXPECT_EQ(100 * f, sound.playStart);
    EXPECT_EQ(200 * f, sound.playEnd);
    EXPECT_EQ(150 * f, sound.playFrom);
    // The three polls are used up before StartAnimPlayback returns. They take the sound from frame
    // 150 to 153, and the slider shows 100 + (153 - 100) * 2 = 206.
    EXPECT_EQ(200 * f + 6 * f, fx.slider.time);
    EXPECT_FALSE(sound.mute) << "the sound's switch is restored";

    time.SetSpeed(-2);
    time.StopAnimPlayback();
    fx.slider.time = 200 * f;
    time.StartAnimPlayback(0);
    // A speed of -2 stretches instead of shrinking: 100 + (200 - 100) * 2 = 300 for the position
    // and 100 + (300 - 100) * 2 = 500 for the end.
    EXPECT_EQ(300 * f, sound.playFrom);
    EXPECT_EQ(500 * f, sound.playEnd);
    time.StopAnimPlayback();
    time.SetSpeed(1);
}

TEST_F(PlaybackTest, FrameRateReadoutRestartsAfterEveryThousandFrames)
{
    UseSound();
    sound.polls = 1001;
    time.StartAnimPlayback(0);
    time.StopAnimPlayback();
    // There are 1001 polls but 1000 readouts, because the frame that restarts the measure writes
    // none.
    ASSERT_EQ(1000u, fx.status.fps.size());
    // Frame 1000 is measured over 1000 readings of 10 ms after the start.
    EXPECT_EQ("100.00", fx.status.fps.back());
    EXPECT_EQ(0, GetPlaybackRateMeasure().frames) << "frame 1001 restarts the measure";
    const DWORD restart = GetPlaybackRateMeasure().startTick;
    EXPECT_EQ(s_ticks, restart);
}

TEST_F(PlaybackTest, ScrubPushesPlayRecordsOnePendingAssignmentAndEndsIt)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();
    time.BeginTimeScrub();
    EXPECT_EQ(MODE_ID_PLAY, GetCommandModeStack().GetTopID());
    fx.slider.time = 160;
    time.ScrubToTime();
    fx.slider.time = 320;
    time.ScrubToTime();
    // Both scrubs are still held back as one pending assignment; only the end of the scrub writes
    // it, with the last time.
    EXPECT_EQ("", macroRecorder->TakeLines());
    time.EndTimeScrub();
    EXPECT_EQ(MODE_ID_SELECT, GetCommandModeStack().GetTopID());
    EXPECT_EQ("sliderTime = 320t\n", macroRecorder->TakeLines());
    macroRecorder->SetEnabled(FALSE);
}

TEST_F(PlaybackTest, RangeSettersNeverLeaveAnEmptyRangeAndTicksNeverSuspendBelowZero)
{
    fx.slider.end = 1000;
    time.SetAnimStart(2000);
    // The start is held one tick below the end, 1000 - 1; the end below is likewise held one tick
    // above the start, 999 + 1.
    EXPECT_EQ(999, fx.slider.start);
    time.SetAnimEnd(10);
    EXPECT_EQ(1000, fx.slider.end);
    // A resume without a suspend must not count: if it took the count to -1, the following suspend
    // would only bring it back to 0 and the ticks would still run.
    time.ResumeTicks();
    time.SuspendTicks();
    EXPECT_TRUE(time.IsTickSuspended());
    time.ResumeTicks();
    EXPECT_FALSE(time.IsTickSuspended());
}
