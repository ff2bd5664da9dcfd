// The playback tick of timer 100: advances the current time frame by frame
// for 33 ms of clock time, by the playback direction and the range, and
// shows the measured frame rate.
#include <app/MainWindowIntern.h>

#include <app/MainWindowOps.h>

#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <orvane/TimeUnits.h>

#include <cstdio>

namespace {

constexpr clock_t kTickBudgetMs = 33;
constexpr int kRateMeasureFrames = 1000;
constexpr int kSnapToFrame = 1;
constexpr int kForward = 0;
constexpr int kReverse = 1;
constexpr int kPingPong = 2;

DWORD SystemTickCount()
{
    return GetTickCount();
}

const PlaybackClock kSystemClock = {clock, SystemTickCount};
const PlaybackClock* s_clock = &kSystemClock;

struct Range {
    TimeValue start;
    TimeValue end;
};

// The next time after `now`; sets `stop` when playback must end, and then
// answers the range end it reached, so that the time never leaves the range.
TimeValue NextTime(TimeValue now, TimeValue step, const Range& range, bool* stop)
{
    const bool loop = CmdGetPlaybackLoop() != FALSE;
    MainWindowState& state = GetMainWindowState();
    int direction = CmdGetPlaybackDirection();
    if (direction == kPingPong)
        direction = state.pingPongForward ? kForward : kReverse;
    else
        state.pingPongForward = 1;
    const bool pingPong = CmdGetPlaybackDirection() == kPingPong;

    if (direction == kForward) {
        const TimeValue t = now + step;
        if (t <= range.end)
            return t;
        if (pingPong) {
            state.pingPongForward = 0;
            if (loop || GetPlaybackTurnWrap()) {
                ClearPlaybackTurnWrap();
                return range.end;
            }
        } else if (loop || GetPlaybackStartWrap()) {
            return range.start;
        }
        *stop = true;
        return range.end;
    }
    const TimeValue t = now - step;
    if (t >= range.start)
        return t;
    if (pingPong) {
        state.pingPongForward = 1;
        if (loop || GetPlaybackTurnWrap()) {
            ClearPlaybackTurnWrap();
            return range.start;
        }
    } else if (loop || GetPlaybackStartWrap()) {
        return range.end;
    }
    *stop = true;
    return range.start;
}

void CountFrameForReadout()
{
    if (!StatusIsFPSReadoutOn())
        return;
    PlaybackRateMeasure& measure = GetPlaybackRateMeasure();
    if (++measure.frames > kRateMeasureFrames) {
        measure.frames = 0;
        measure.startTick = s_clock->tickCount();
        return;
    }
    const DWORD elapsed = s_clock->tickCount() - measure.startTick;
    // No millisecond has passed since the measure started: no rate yet.
    if (elapsed == 0)
        return;
    char text[32];
    snprintf(text, sizeof text, "%5.2f", measure.frames * 1000.0 / elapsed);
    StatusSetFPSField(text);
}

} // namespace

void SetPlaybackClock(const PlaybackClock* clock)
{
    s_clock = clock ? clock : &kSystemClock;
}

void PlaybackTick()
{
    if (IsPlaybackTickSuspended())
        return;
    const clock_t start = s_clock->clock();
    const clock_t budget = kTickBudgetMs * CLOCKS_PER_SEC / 1000;
    bool stop = false;
    do {
        const Range range = {CmdGetAnimStart(), CmdGetAnimEnd()};
        const TimeValue t = NextTime(CmdGetTime(), GetTicksPerFrame(), range, &stop);
        TimeSliderSetTime(t, kSnapToFrame);
        CmdScrubToTime(t);
        CountFrameForReadout();
    } while (!stop && s_clock->clock() - start < budget);
    SetPlaybackStartWrap(0);
    if (stop)
        CmdStopAnimPlayback();
}
