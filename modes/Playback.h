// The current time and viewport playback.  The time and the animation range
// live in the time slider (the animation services); this is the one entry
// through which the rest of the program reads and moves them, the fan-out
// after every time change, the time slider drag, the frame and key steps,
// and playback: its switches, start and stop, and real-time playback that
// follows the scene's sound object.  The main window's timer 100 steps
// timer playback (its playback tick); timer 934 stops playback after 15
// minutes.  Main thread only.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/Interval.h>

#include <windows.h>

#include <vector>

class INode;
class SoundObj;

// One node's answer to the key-step search: its next key from `from` in the
// direction of `flags` (NEXTKEY_RIGHT or NEXTKEY_LEFT with the channels);
// false when it has none or is passed over (not selected while only
// selected nodes count).
using NodeKeyQuery = bool (*)(INode* node, TimeValue from, DWORD flags, bool selectedOnly, TimeValue* key);

// Playback switches.
constexpr int kPlaybackSpeedNormal = 1;
constexpr int kPlayForward = 0;
constexpr int kPlayReverse = 1;
constexpr int kPlayPingPong = 2;
// Main window timers.
constexpr UINT_PTR kPlaybackTickTimer = 100;
constexpr UINT kPlaybackTickMs = 33;
constexpr UINT_PTR kPlaybackStopTimer = 934;
constexpr UINT kPlaybackStopMs = 15 * 60 * 1000;

// What playback needs of the application shell: its nested message pump
// (0 when the program is quitting) and the first-tick wrap flag of the
// playback tick.  The program hands its own at start-up; the defaults
// pump the queue plainly and drop the flag.
struct PlaybackAppCalls {
    int (*pumpPendingMessages)();
    void (*setPlaybackStartWrap)(BYTE wrap);
};
void SetPlaybackAppCalls(const PlaybackAppCalls* calls); // null restores the defaults

class TimeAndPlayback {
  public:
    // ---- time and range (the time slider's) ----
    TimeValue GetTime() const;
    TimeValue GetAnimStart() const;
    TimeValue GetAnimEnd() const;
    // `notify` is passed on by callers and does not change what happens.
    void SetTime(TimeValue t, int notify, int redraw);
    // Neither setter leaves an empty range.
    void SetAnimStart(TimeValue t);
    void SetAnimEnd(TimeValue t);
    void SetAnimRange(Interval range);
    void PropagateTimeChange(int redraw);
    void CallTimeChangeCallbacks();
    void AddTimeChangeCallback(TimeChangeCallback* callback);
    void RemoveTimeChangeCallback(TimeChangeCallback* callback);

    // ---- time slider drag ----
    void BeginTimeScrub();
    void ScrubToTime();
    void EndTimeScrub();

    // ---- playback ----
    void StartAnimPlayback(int selectedOnly);
    void StopAnimPlayback();
    void ForceStopPlayback();
    BOOL IsPlaying() const { return m_playing; }
    // Playing, and no stop under way.
    BOOL IsRunning() const { return m_playing && !m_stopping; }
    BOOL IsSoundPlaybackRunning() const;
    void SaveRestorePlayViewports(int save);
    void SuspendTicks() { ++m_tickSuspend; }
    void ResumeTicks()
    {
        if (m_tickSuspend > 0)
            --m_tickSuspend;
    }
    BOOL IsTickSuspended() const { return m_tickSuspend > 0; }

    // ---- frame and key steps ----
    void NextFrame() { StepFrame(true); }
    void PrevFrame() { StepFrame(false); }
    // The key time the key-mode step goes to; the current time when none.
    TimeValue KeyStep(bool forward);

    // ---- switches (the keyed ones write the ini at once) ----
    int GetSpeed() const { return m_speed; }
    void SetSpeed(int speed);
    int GetLoop() const { return m_loop; }
    void SetLoop(int loop) { m_loop = loop; }
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    int GetRealTime() const { return m_realTime; }
    void SetRealTime(int on);
    int GetPlayActiveOnly() const { return m_activeOnly; }
    void SetPlayActiveOnly(int on);
    int GetBkgUpdateOnPlay() const { return m_bkgUpdateOnPlay; }
    void SetBkgUpdateOnPlay(int on);

    // The key-step settings (the Time Configuration dialog edits them).
    struct KeyStepSettings {
        int useTrackBar = 1;
        int selectedOnly = 1;
        int useCurrentTransform = 1;
        int position = 1;
        int rotation = 1;
        int scale = 1;
    };
    KeyStepSettings& KeySteps() { return m_keySteps; }
    // One switch by its index (kKeyStepUseTrackBar ...); an unknown index
    // reads as on and is not set.
    BOOL GetKeyStepSwitch(int index);
    void SetKeyStepSwitch(int index, BOOL on);
    // Null asks the nodes' transform controllers (tests ask a table).
    void SetKeyQuery(NodeKeyQuery query);

    // The tick count the frame-rate readout uses (tests inject one).
    void SetTickCountSource(DWORD(WINAPI* tickCount)()) { m_tickCount = tickCount ? tickCount : GetTickCount; }
    void ResetForTest();

  private:
    void StepFrame(bool forward);
    void CountFrameForReadout();
    void SetAllBkgSuspended(BOOL suspended);
    // Plays by the sound object while it plays; false when it refuses.
    bool RunSoundPlayback(SoundObj* sound);
    bool SearchKey(TimeValue from, bool forward, DWORD flags, TimeValue* best);
    SoundObj* PlayingSound() const;

    std::vector<TimeChangeCallback*> m_callbacks;
    int m_speed = kPlaybackSpeedNormal;
    int m_loop = 1;
    int m_direction = kPlayForward;
    int m_realTime = 1;
    int m_activeOnly = 1;
    int m_bkgUpdateOnPlay = 0;
    BOOL m_playing = FALSE;
    // Playback follows the sound object (it accepted to play).
    bool m_bySound = false;
    int m_tickSuspend = 0;
    int m_savedEnabled[4] = {1, 1, 1, 1};
    KeyStepSettings m_keySteps;
    DWORD(WINAPI* m_tickCount)() = GetTickCount;
    NodeKeyQuery m_keyQuery = nullptr;
    // Raised while a stop runs: taking the play mode off the stack activates
    // the mode beneath, which must not stop playback a second time.
    int m_stopping = 0;
};

TimeAndPlayback& GetTimeAndPlayback();

// Whether playback runs with no stop under way (the command-mode stack's
// question before it stops playback for a new mode).
BOOL IsAnimPlaybackRunning();
