/*
 * Moves the time slider's time, tells the rest of the program about each move, and plays the
 * animation. SetTime moves the slider and PropagateTimeChange then reads the time back from it,
 * evaluates the scene, refreshes the time displays and runs the callbacks; a slider drag does much
 * the same through ScrubToTime. Playback pushes the play mode and follows either the main window's
 * tick timer or, in real time, the scene's sound object, whose clock RunSoundPlayback polls in a
 * loop that pumps messages itself. StopAnimPlayback undoes what the start set up, and m_stopping
 * keeps it from being entered again when removing the play mode wakes the mode beneath. Frame and
 * key steps work out a new time and end in SetTime.
 */
#include <modes/Playback.h>

#include <modes/ModeStack.h>
#include <modes/SetKeyMode.h>
#include <modes/StdModes.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/interact/ViewportClickHandler.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cstdio>

namespace {

// Resource strings: the playback keys' section and names, and the prompt.
constexpr int IDS_PERFORMANCE_SECTION = 20167;
constexpr int IDS_REAL_TIME_PLAYBACK_KEY = 20163;
constexpr int IDS_PLAY_ACTIVE_ONLY_KEY = 20164;
constexpr int IDS_PLAYING_PROMPT = 20128;
const char kPlaybackSpeedKey[] = "PlaybackSpeed";
const char kBkgUpdateSection[] = "Performance";
const char kBkgUpdateKey[] = "BkgUpdateOnPlay";

const char kSliderTimeGlobal[] = "sliderTime";
const char kNextFrameLine[] = "sliderTime += 1";
const char kPrevFrameLine[] = "sliderTime -= 1";

// Scene display flag 4 shows only the selected nodes while playback runs.
constexpr int kDisplaySelectedOnlyFlag = 4;
constexpr int kRedrawInteractive = 2;
constexpr int kRedrawFull = 0;
constexpr int kKeyModeButton = 60006;
constexpr int kPlayButton = 50021;
// Once more frames than this have been counted, the frame-rate average starts afresh, so the
// readout keeps up with changes in speed.
constexpr int kFrameRateRestart = 1000;
constexpr int kTimeChangeForce = 1;

// Empties the message queue without waiting for more. The result 0 makes the sound playback loop
// break off.
int DefaultPump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessageA has taken WM_QUIT off the queue, so it is posted again; otherwise the
            // program's outer message loop would not see it and would keep running.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 1;
}

void NoStartWrap(BYTE) {}

const PlaybackAppCalls kDefaultAppCalls = {DefaultPump, NoStartWrap};
// Never null, because SetPlaybackAppCalls puts the defaults in place of a null. Only the pointer
// is kept, so a caller's table has to outlive its use here.
const PlaybackAppCalls* s_appCalls = &kDefaultAppCalls;

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

void PutPlaybackInt(const char* section, const char* key, int value)
{
    ConfigManager* config = getCfgMgr();
    config->setSection(section);
    config->putInt(key, value);
}

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

// Each of the four layout viewports, skipping empty slots.
template <class Fn> void ForEachPanelViewport(Fn fn)
{
    // An empty slot reaches fn as a null viewport, so each callback tests the pointer itself.
    for (int i = 0; i < kViewportSlotCount; ++i)
        fn(i, GetLayoutViewport(i));
}

// Real-time playback at a speed other than 1 plays the sound over a scaled
// range: faster speeds shorten it, slower ones lengthen it, both about the
// range start, so the sound always starts inside the range.
TimeValue ScaleForSound(TimeValue t, TimeValue start, int speed)
{
    // With start 1000 and t 5000, speed 2 gives 1000 + 4000 / 2 = 3000, and speed -4 gives 1000 +
    // 4000 * 4 = 17000.
    switch (speed) {
    case 2:
    case 4:
        return start + (t - start) / speed;
    case -2:
    case -4:
        return start + (t - start) * -speed;
    default:
        return t;
    }
}

// The inverse of ScaleForSound, except that it takes and returns an offset from the range start,
// not a time. At speed 2 a sound offset of 2000 stands for 4000 ticks of animation.
TimeValue ScaleFromSound(TimeValue offset, int speed)
{
    switch (speed) {
    case 2:
    case 4:
        return offset * speed;
    case -2:
    case -4:
        return offset / -speed;
    default:
        return offset;
    }
}

// The query used when SetKeyQuery has set none. It asks only the node's transform controller, so
// keys on other parameters of the node are not found.
bool ControllerKeyQuery(INode* node, TimeValue from, DWORD flags, bool selectedOnly, TimeValue* key)
{
    if (!node || (selectedOnly && !node->Selected()))
        return false;
    Control* tm = node->GetTMController();
    return tm && tm->GetNextKeyTime(from, flags, *key);
}

// The key-step search over the scene's nodes.
class KeySearch : public SceneNodeCallback {
  public:
    KeySearch(NodeKeyQuery query, TimeValue start, bool forward, DWORD flags, bool selectedOnly)
        : m_query(query), m_start(start), m_forward(forward), m_flags(flags), m_selectedOnly(selectedOnly)
    {
    }
    int Proc(INode* node) override
    {
        TimeValue t = 0;
        if (!m_query(node, m_start, m_flags, m_selectedOnly, &t))
            return 0;
        // The first key found is taken whichever side of the start it lies on; later ones have to
        // pass Better.
        if (!m_found) {
            m_found = true;
            m_best = t;
        } else if (Better(t)) {
            m_best = t;
        }
        return 0;
    }
    bool Found() const { return m_found; }
    TimeValue Best() const { return m_best; }

  private:
    // A key on the searched side of the start beats any key on the other
    // side; on the same side the nearer one wins; a key at the start never
    // replaces the best.
    bool Better(TimeValue t) const
    {
        // Widened to long long so that the difference of two far-apart times cannot overflow.
        // Going forward from 100 with a best of 40, a key at 160 wins because it lies ahead, and
        // then one at 130 wins because 30 < 60. If both lie behind, the earlier is taken: 20
        // replaces 40, since -80 < -60.
        const long long d = static_cast<long long>(t) - m_start;
        const long long b = static_cast<long long>(m_best) - m_start;
        if (d == 0)
            return false;
        if (m_forward)
            return (b < 0 && d > 0) || (!(b > 0 && d < 0) && d < b);
        return (b > 0 && d < 0) || (!(b < 0 && d > 0) && d > b);
    }

    NodeKeyQuery m_query;
    TimeValue m_start;
    bool m_forward;
    DWORD m_flags;
    bool m_selectedOnly;
    bool m_found = false;
    TimeValue m_best = 0;
};

} // namespace

void SetPlaybackAppCalls(const PlaybackAppCalls* calls)
{
    s_appCalls = calls ? calls : &kDefaultAppCalls;
}

TimeAndPlayback& GetTimeAndPlayback()
{
    static TimeAndPlayback s_time;
    return s_time;
}

BOOL IsAnimPlaybackRunning()
{
    return GetTimeAndPlayback().IsRunning();
}

// ---- time and range ----

TimeValue TimeAndPlayback::GetTime() const
{
    return TimeSliderGetTime();
}

TimeValue TimeAndPlayback::GetAnimStart() const
{
    return TimeSliderGetStart();
}

TimeValue TimeAndPlayback::GetAnimEnd() const
{
    return TimeSliderGetEnd();
}

// The slider has to move first, because PropagateTimeChange takes the time from it and not from t.
// A redraw of 0 leaves out only the view redraw.
void TimeAndPlayback::SetTime(TimeValue t, int, int redraw)
{
    TimeSliderGoToTime(t, 1);
    PropagateTimeChange(redraw);
    StartEffectsInteractiveUpdate();
}

// A start at or past the end is pulled back to one tick before it: with the end at 4800, a start
// of 5000 becomes 4799.
void TimeAndPlayback::SetAnimStart(TimeValue t)
{
    const TimeValue end = GetAnimEnd();
    SetAnimRange(Interval(t < end ? t : end - 1, end));
}

void TimeAndPlayback::SetAnimEnd(TimeValue t)
{
    const TimeValue start = GetAnimStart();
    SetAnimRange(Interval(start, start < t ? t : start + 1));
}

void TimeAndPlayback::SetAnimRange(Interval range)
{
    TimeSliderSetRange(range);
    UpdateAllTrackViewRanges();
    UpdateRenderDialogTimeRange();
    TrackBarRedraw(1);
}

// The scene is evaluated before the callbacks run and the views are drawn, so both find it at the
// new time. Without a scene the other steps still run.
void TimeAndPlayback::PropagateTimeChange(int redraw)
{
    const TimeValue t = GetTime();
    ZirodSetTime(t, 0);
    if (Scene* scene = GetScene())
        EvaluateSceneTree(scene, t);
    UpdateAllTrackViewTimes();
    UpdateTimePanelTimeField();
    StatusUpdateTimeTagField();
    CallTimeChangeCallbacks();
    if (redraw)
        RedrawViews(t, kRedrawInteractive);
}

void TimeAndPlayback::CallTimeChangeCallbacks()
{
    const TimeValue t = GetTime();
    // A copy: a callback may register or remove callbacks.
    const std::vector<TimeChangeCallback*> callbacks = m_callbacks;
    // The time was read once, so if a callback moves it, those after it in this round still get
    // the old value. A callback removed during the round is still called from the copy, so its
    // object must live until the round ends.
    for (TimeChangeCallback* callback : callbacks)
        callback->TimeChanged(t);
    if (ViewportClickHandler* handler = GetViewportClickHandler())
        handler->TimeChanged(t);
    RevertSetKeysStep();
}

void TimeAndPlayback::AddTimeChangeCallback(TimeChangeCallback* callback)
{
    if (callback)
        m_callbacks.push_back(callback);
}

// Removes one registration only: a callback added twice is called twice per change and has to be
// removed twice. An unknown pointer is ignored.
void TimeAndPlayback::RemoveTimeChangeCallback(TimeChangeCallback* callback)
{
    auto it = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
    if (it != m_callbacks.end())
        m_callbacks.erase(it);
}

// ---- time slider drag ----

void TimeAndPlayback::SetAllBkgSuspended(BOOL suspended)
{
    ForEachPanelViewport([&](int, Viewport* vp) {
        if (vp)
            SetViewportBkgUpdateSuspended(vp, suspended);
    });
}

// Must be paired with EndTimeScrub, which lifts the background suspension and takes the play mode
// off again. A drag does not set m_playing, so IsPlaying stays false unless playback was already
// running.
void TimeAndPlayback::BeginTimeScrub()
{
    SetAllBkgSuspended(TRUE);
    GetCommandModeStack().PushStd(MODE_ID_PLAY);
}

// Expects the slider to stand at the new time already and only spreads it. The sound playback loop
// calls this for each frame too, which is why the macro assignment below is held back while
// playing.
void TimeAndPlayback::ScrubToTime()
{
    const TimeValue t = GetTime();
    ZirodSetTime(t, 0);
    if (Scene* scene = GetScene())
        EvaluateSceneTree(scene, t);
    RedrawViews(t, kRedrawFull);
    UpdateAllTrackViewTimes();
    UpdateTimePanelTimeField();
    StatusUpdateTimeTagField();
    CallTimeChangeCallbacks();
    // The drag records one pending assignment, written at its end.
    if (!m_playing && macroRecorder)
        macroRecorder->Assign(kSliderTimeGlobal, mr_time, t);
}

void TimeAndPlayback::EndTimeScrub()
{
    const TimeValue t = GetTime();
    ZirodSetTime(t, kTimeChangeForce);
    StartEffectsInteractiveUpdate();
    // Lifted before the redraw below, so that the final picture is not drawn with background
    // updates still suspended.
    SetAllBkgSuspended(FALSE);
    GetCommandModeStack().RemoveStd(MODE_ID_PLAY);
    RedrawViews(t, kRedrawInteractive);
    if (macroRecorder)
        macroRecorder->EmitPending();
}

// ---- playback ----

SoundObj* TimeAndPlayback::PlayingSound() const
{
    // Finds the scene's sound object whether or not it is sounding at the moment. The superclass
    // test is what makes the cast below valid; no scene or another kind of object gives null.
    Scene* scene = GetScene();
    ReferenceTarget* ref = scene ? scene->refs[SCENE_REF_SOUND] : nullptr;
    if (!ref || ref->SuperClassID() != SOUNDOBJ_CLASS_ID)
        return nullptr;
    return static_cast<SoundObj*>(ref);
}

BOOL TimeAndPlayback::IsSoundPlaybackRunning() const
{
    return m_playing && m_bySound;
}

// Does nothing while an animation-class mode is on top of the mode stack.
void TimeAndPlayback::StartAnimPlayback(int selectedOnly)
{
    CommandMode* top = GetCommandModeStack().GetTop();
    if (top && top->Class() == ANIMATION_COMMAND)
        return;
    ForEachPanelViewport([&](int, Viewport* vp) {
        if (vp)
            SetViewportBkgUpdateSuspended(vp, !m_bkgUpdateOnPlay);
    });
    if (Scene* scene = GetScene())
        scene->SetSceneDisplayFlags(kDisplaySelectedOnlyFlag, selectedOnly);
    // Pushed while m_playing is still false, so the stack's question through IsAnimPlaybackRunning
    // is answered no and the push does not stop the playback being started.
    GetCommandModeStack().PushStd(MODE_ID_PLAY);
    StatusReplacePrompt(ResString(IDS_PLAYING_PROMPT));

    m_playing = TRUE;
    PlaybackRateMeasure& measure = GetPlaybackRateMeasure();
    measure.frames = 0;
    measure.startTick = m_tickCount();
    SetTimePanelButtonState(kPlayButton, 1);
    if (m_activeOnly)
        SaveRestorePlayViewports(1);
    HWND window = MainWindow();
    // Set before sound playback is tried, because RunSoundPlayback keeps control for as long as it
    // plays. The timer has no callback, so it arrives as WM_TIMER through the message pump.
    if (window)
        SetTimer(window, kPlaybackStopTimer, kPlaybackStopMs, nullptr);

    SoundObj* sound = m_realTime ? PlayingSound() : nullptr;
    if (sound && RunSoundPlayback(sound))
        return;
    // Without a sound that plays (the scene's default never does), the
    // main window's tick keeps the time.
    s_appCalls->setPlaybackStartWrap(1);
    if (window)
        SetTimer(window, kPlaybackTickTimer, kPlaybackTickMs, nullptr);
}

bool TimeAndPlayback::RunSoundPlayback(SoundObj* sound)
{
    // Copied because a message pumped in the loop may change m_speed, while the scaled range and
    // the mute restored at the end must go by the speed playback began with.
    const int speed = m_speed;
    const BOOL savedMute = sound->IsMute();
    if (speed != kPlaybackSpeedNormal)
        sound->SetMute(TRUE);
    const TimeValue start = GetAnimStart();
    const TimeValue end = ScaleForSound(GetAnimEnd(), start, speed);
    const TimeValue from = ScaleForSound(GetTime(), start, speed);
    // With a range of 0 to 16000, the current time 4000 and speed 2, the sound plays from 2000
    // within 0 to 8000. At half its length it ends in half the time, so the animation runs twice
    // as fast.
    m_bySound = sound->Play(from, start, end, GetTicksPerFrame()) != FALSE;
    if (m_bySound) {
        PlaybackRateMeasure& measure = GetPlaybackRateMeasure();
        // Restarted here so that the time Play took to begin does not lower the measured frame
        // rate.
        measure.frames = 0;
        measure.startTick = m_tickCount();
        // The time comes from the sound's own clock on each round, so a slow redraw skips frames
        // and does not fall behind. With start 0 and speed 2, a sound time of 3000 puts the slider
        // at 6000.
        while (m_playing && sound->Playing()) {
            const TimeValue f = ScaleFromSound(sound->GetTime() - start, speed);
            TimeSliderSetTime(start + f, FALSE);
            ScrubToTime();
            CountFrameForReadout();
            if (!s_appCalls->pumpPendingMessages())
                break;
        }
    }
    if (speed != kPlaybackSpeedNormal)
        sound->SetMute(savedMute);
    return m_bySound;
}

// Shows the average rate since the measure last started: 60 frames in 2000 ms read 30.00.
void TimeAndPlayback::CountFrameForReadout()
{
    if (!StatusIsFPSReadoutOn())
        return;
    PlaybackRateMeasure& measure = GetPlaybackRateMeasure();
    if (++measure.frames > kFrameRateRestart) {
        measure.frames = 0;
        measure.startTick = m_tickCount();
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps round to zero. An elapsed time of
    // 0 shows nothing, as there is nothing to divide by yet.
    const DWORD elapsed = m_tickCount() - measure.startTick;
    if (elapsed == 0)
        return;
    char text[32];
    snprintf(text, sizeof text, "%5.2f", measure.frames * 1000.0 / elapsed);
    StatusSetFPSField(text);
}

void TimeAndPlayback::StopAnimPlayback()
{
    // m_playing stays true through most of the stop, so m_stopping is what turns away a second
    // call made while the play mode is being removed.
    if (!m_playing || m_stopping)
        return;
    ++m_stopping;
    HWND window = MainWindow();
    if (window)
        KillTimer(window, kPlaybackStopTimer);
    SetAllBkgSuspended(FALSE);
    if (Scene* scene = GetScene())
        scene->SetSceneDisplayFlags(kDisplaySelectedOnlyFlag, FALSE);
    const TimeValue t = GetTime();
    TimeSliderSetTime(t, TRUE);
    ZirodSetTime(t, kTimeChangeForce);
    UpdateAllTrackViewTimes();
    StartEffectsInteractiveUpdate();
    GetCommandModeStack().RemoveStd(MODE_ID_PLAY);
    SoundObj* sound = PlayingSound();
    // Stops whichever clock drove playback, so this has to come before m_bySound is cleared.
    if (m_bySound && sound)
        sound->Stop();
    else if (window)
        KillTimer(window, kPlaybackTickTimer);
    m_playing = FALSE;
    m_bySound = false;
    SetTimePanelButtonState(kPlayButton, 0);
    if (m_activeOnly) {
        SaveRestorePlayViewports(0);
        Viewport* active = GetActiveViewport();
        // Inactive viewports that can cache a frame may still hold one from an earlier time, so
        // they are invalidated ahead of the redraw below.
        ForEachPanelViewport([&](int, Viewport* vp) {
            if (vp && vp != active && ViewportCanCacheFrame(vp))
                InvalidateViewport(vp, 0);
        });
    }
    --m_stopping;
    RedrawViews(GetTime(), kRedrawInteractive);
}

// Ends a drag and playback together. m_stopping is raised around EndTimeScrub, whose removal of
// the play mode could otherwise start a stop of its own, and is lowered again before
// StopAnimPlayback, which would return at once if it were still up.
void TimeAndPlayback::ForceStopPlayback()
{
    if (m_stopping)
        return;
    ++m_stopping;
    if (HWND window = MainWindow())
        KillTimer(window, kPlaybackTickTimer);
    EndTimeScrub();
    --m_stopping;
    StopAnimPlayback();
}

// Saving switches off every viewport, the active one included, and restoring puts the saved states
// back. Two saves in a row would store the zeros of the first.
void TimeAndPlayback::SaveRestorePlayViewports(int save)
{
    ForEachPanelViewport([&](int i, Viewport* vp) {
        if (!vp)
            return;
        if (save) {
            m_savedEnabled[i] = vp->enabled;
            vp->enabled = 0;
            SetViewportConfigApplied(vp, FALSE);
        } else {
            vp->enabled = m_savedEnabled[i];
            SetViewportConfigApplied(vp, TRUE);
        }
    });
}

// ---- frame and key steps ----

void TimeAndPlayback::StepFrame(bool forward)
{
    // The playing sound sets the time on each round of its loop and would overwrite the step.
    if (IsSoundPlaybackRunning())
        return;
    TimeValue t = GetTime();
    const TimeDisp mode = GetTimeDisplayMode();
    if (GetTimePanelButtonState(kKeyModeButton)) {
        t = KeyStep(forward);
    } else {
        // One frame where the display counts in frames, otherwise a single tick.
        const TimeValue step = (mode == DISPTIME_FRAMES || mode == DISPTIME_SMPTE) ? GetTicksPerFrame() : 1;
        t += forward ? step : -step;
    }
    // Wraps round at either end: with a range of 0 to 16000 and 160 ticks per frame, a step
    // forward from 16000 gives 16160 and so goes to 0.
    if (forward && t > GetAnimEnd())
        t = GetAnimStart();
    else if (!forward && t < GetAnimStart())
        t = GetAnimEnd();
    // A time between frames cannot be shown in whole frames, so the display changes to a form with
    // ticks. At 160 ticks per frame, 250 leaves 90 and triggers this.
    if (t % GetTicksPerFrame() != 0) {
        if (mode == DISPTIME_FRAMES)
            SetTimeDisplayMode(DISPTIME_FRAMETICKS);
        else if (mode == DISPTIME_SMPTE)
            SetTimeDisplayMode(DISPTIME_TIMETICKS);
    }
    SetTime(t, 0, 1);
    ZirodSetTime(GetTime(), kTimeChangeForce);
    if (macroRecorder)
        macroRecorder->LiteralLine(forward ? kNextFrameLine : kPrevFrameLine);
}

// Leaves *best alone when no key is found, so callers put their fallback in it first.
bool TimeAndPlayback::SearchKey(TimeValue from, bool forward, DWORD flags, TimeValue* best)
{
    KeySearch search(m_keyQuery ? m_keyQuery : ControllerKeyQuery, from, forward, flags, m_keySteps.selectedOnly != 0);
    EnumSceneNodes(&search, 1, 0);
    if (search.Found())
        *best = search.Best();
    return search.Found();
}

namespace {

int* KeyStepSwitchField(TimeAndPlayback::KeyStepSettings& steps, int index)
{
    // The order must match the kKeyStep index constants, since the index picks the field directly.
    int* const fields[kKeyStepSwitchCount] = {&steps.useTrackBar, &steps.selectedOnly, &steps.useCurrentTransform,
                                              &steps.position,    &steps.rotation,     &steps.scale};
    return index >= 0 && index < kKeyStepSwitchCount ? fields[index] : nullptr;
}

} // namespace

BOOL TimeAndPlayback::GetKeyStepSwitch(int index)
{
    const int* field = KeyStepSwitchField(m_keySteps, index);
    return field ? *field != 0 : TRUE;
}

void TimeAndPlayback::SetKeyStepSwitch(int index, BOOL on)
{
    if (int* field = KeyStepSwitchField(m_keySteps, index))
        *field = on ? 1 : 0;
}

TimeValue TimeAndPlayback::KeyStep(bool forward)
{
    const TimeValue now = GetTime();
    // With this switch on the track bar alone decides, and none of the other key-step switches
    // count.
    if (m_keySteps.useTrackBar)
        return TrackBarGetKeyTime(now, forward);
    DWORD flags = forward ? NEXTKEY_RIGHT : NEXTKEY_LEFT;
    if (m_keySteps.useCurrentTransform) {
        CommandMode* top = GetCommandModeStack().GetTop();
        switch (top ? top->ID() : 0) {
        case MODE_ID_MOVE:
            flags |= NEXTKEY_POS;
            break;
        case MODE_ID_ROTATE:
            flags |= NEXTKEY_ROT;
            break;
        case MODE_ID_SCALE:
        case MODE_ID_USCALE:
        case MODE_ID_SQUASH:
            flags |= NEXTKEY_SCALE;
            break;
        // In a mode that is none of the transforms above, keys of all three channels count.
        default:
            flags |= NEXTKEY_POS | NEXTKEY_ROT | NEXTKEY_SCALE;
            break;
        }
    } else {
        flags |= (m_keySteps.position ? NEXTKEY_POS : 0) | (m_keySteps.rotation ? NEXTKEY_ROT : 0) |
                 (m_keySteps.scale ? NEXTKEY_SCALE : 0);
    }
    TimeValue result = now;
    SearchKey(now, forward, flags, &result);
    const TimeValue start = GetAnimStart();
    const TimeValue end = GetAnimEnd();
    // A key past the range wraps the search to the range start. With a range of 0 to 16000, the
    // time 12000 and keys at 4000 and 20000, the first search gives 20000 and the second, from 0,
    // gives 4000. If that finds nothing inside the end either, the time stays where it is.
    if (result > end) {
        result = now;
        SearchKey(start, forward, flags, &result);
        if (result > end)
            result = now;
    }
    // The same wrap for a backward step, searching again from the range end.
    if (result < start) {
        result = now;
        SearchKey(end, forward, flags, &result);
        if (result < start)
            result = now;
    }
    return result;
}

void TimeAndPlayback::SetKeyQuery(NodeKeyQuery query)
{
    m_keyQuery = query;
}

// ---- switches ----

void TimeAndPlayback::SetSpeed(int speed)
{
    m_speed = speed;
    PutPlaybackInt(ResString(IDS_PERFORMANCE_SECTION), kPlaybackSpeedKey, speed);
    UpdatePlayButtonImages();
}

void TimeAndPlayback::SetRealTime(int on)
{
    m_realTime = on;
    PutPlaybackInt(ResString(IDS_PERFORMANCE_SECTION), ResString(IDS_REAL_TIME_PLAYBACK_KEY), on);
}

void TimeAndPlayback::SetPlayActiveOnly(int on)
{
    m_activeOnly = on;
    PutPlaybackInt(ResString(IDS_PERFORMANCE_SECTION), ResString(IDS_PLAY_ACTIVE_ONLY_KEY), on);
}

void TimeAndPlayback::SetBkgUpdateOnPlay(int on)
{
    m_bkgUpdateOnPlay = on;
    PutPlaybackInt(kBkgUpdateSection, kBkgUpdateKey, on);
}

// Also drops the registered callbacks, the key query and the injected tick count. The application
// calls and the slider's own time and range are not part of the object and stay.
void TimeAndPlayback::ResetForTest()
{
    *this = TimeAndPlayback();
}
