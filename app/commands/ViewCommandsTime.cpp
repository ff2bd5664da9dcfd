// The time, playback, animate mode, track view and task animation commands.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/Application.h>

#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>

#include <quenta/MacroRecorder.h>

namespace {

// Notifications of the animate mode switching on and off.
constexpr int kNotifyAnimateOn = 83;
constexpr int kNotifyAnimateOff = 84;
constexpr int kAnimateButton = 50024;

// Which track view OpenTrackView brings up.
constexpr int kFirstFreeTrackView = -1;
constexpr int kNewTrackView = 0;
constexpr int kTrackViewCommandBase = 40279;

// The play mode playback restarts with after the sound switch.
constexpr int kDefaultPlayMode = 0;

const char kTrackViewLimitText[] = "The maximum number of track views has been reached.";

void GoToTime(TimeValue t)
{
    // Playback is stopped before the time is set, since a running playback would go on moving the
    // time away from t.
    StopPlayback();
    CmdSetTime(t, 1, 1);
    RedrawAtCurrentTime();
    // The recorder pointer can be null; the jump is then made without being recorded.
    if (macroRecorder)
        macroRecorder->Assign("sliderTime", mr_time, t);
}

} // namespace

LRESULT OnPlay(const CommandMessage&)
{
    // The same command starts and stops playback, so a second use ends here and leaves the play
    // mode alone.
    if (CmdIsAnimPlaying()) {
        CmdStopAnimPlayback();
        return 0;
    }
    // The play mode is read before the pending one is applied. Swapping these two calls could
    // change the mode that playback starts with.
    CmdStartAnimPlayback(GetPlayModeIndex());
    ApplyPendingPlayModeIndex();
    return 0;
}

LRESULT OnGoToStart(const CommandMessage&)
{
    GoToTime(CmdGetAnimStart());
    return 0;
}

LRESULT OnGoToEnd(const CommandMessage&)
{
    GoToTime(CmdGetAnimEnd());
    return 0;
}

LRESULT OnPreviousFrame(const CommandMessage&)
{
    StopPlayback();
    PrevFrame();
    return 0;
}

LRESULT OnNextFrame(const CommandMessage&)
{
    StopPlayback();
    NextFrame();
    return 0;
}

LRESULT OnToggleAnimate(const CommandMessage& message)
{
    // Only a menu, an accelerator or the program switches the mode; other
    // notifications of the button are not a click.
    if (message.code != 0 && message.code != 1)
        return 0;
    // The new state is worked out once, and the setter, the macro line, the notification and the
    // button all use this value, so they cannot disagree.
    const int on = !GetAnimateMode();
    SetAnimateMode(on);
    if (macroRecorder)
        macroRecorder->LiteralLine(on ? "set animate on" : "set animate off");
    // This comes after SetAnimateMode, so a listener that asks for the mode is told the new one.
    BroadcastNotification(on ? kNotifyAnimateOn : kNotifyAnimateOff);
    SetTimePanelButtonState(kAnimateButton, on);
    if (HWND panel = GetViewPanelWindow()) {
        // InvalidateRect only marks the panel, without erasing its background; UpdateWindow then
        // paints it at once instead of when the message queue runs empty.
        InvalidateRect(panel, nullptr, FALSE);
        UpdateWindow(panel);
    }
    return 0;
}

LRESULT OnToggleSound(const CommandMessage&)
{
    if (!HasSceneSound())
        return 0;
    // The state is saved before the stop, because afterwards it could no longer tell whether to
    // restart. The sound switch is changed only between the stop and the start; if nothing was
    // playing, nothing is started.
    const BOOL playing = CmdIsAnimPlaying();
    if (playing)
        CmdStopAnimPlayback();
    SetSceneSoundEnabled(!GetSceneSoundEnabled());
    if (playing)
        CmdStartAnimPlayback(kDefaultPlayMode);
    return 0;
}

LRESULT OnTimeConfiguration(const CommandMessage&)
{
    ShowTimeConfigDialog();
    return 0;
}

LRESULT OnToggleTimeDisplay(const CommandMessage&)
{
    // Any mode other than frames goes to frames first, and only frames goes to SMPTE. A third mode
    // is therefore left on the first use and not returned to by this command.
    SetTimeDisplayMode(GetTimeDisplayMode() != DISPTIME_FRAMES ? DISPTIME_FRAMES : DISPTIME_SMPTE);
    return 0;
}

LRESULT OnTimeSliderCapture(const CommandMessage&)
{
    ToggleTimeSliderCapture();
    return 0;
}

LRESULT OnCreateKeyDialog(const CommandMessage&)
{
    ShowCreateKeyDialog(GetTimeSliderWindow(), CmdGetTime());
    return 0;
}

LRESULT OnCreateLockKey(const CommandMessage& message)
{
    // Command 40339 passes 1; any other id routed here passes 0.
    CreateLockKey(message.id == 40339 ? 1 : 0);
    return 0;
}

LRESULT OnOpenFirstFreeTrackView(const CommandMessage& message)
{
    // A false result is reported to the user as the limit being reached, whatever caused it.
    if (!OpenTrackView(message.window, kFirstFreeTrackView))
        ModalMessageBoxA(message.window, kTrackViewLimitText, AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT OnOpenNewTrackView(const CommandMessage& message)
{
    OpenTrackView(message.window, kNewTrackView);
    return 0;
}

LRESULT OnOpenNthTrackView(const CommandMessage& message)
{
    // Command 40280 opens track view 1 and 40283 opens view 4. The base itself, 40279, would give
    // 0, which means a new track view, and 40278 would give -1, the first free one, so numbered
    // commands have to start at 40280.
    OpenTrackView(message.window, message.id - kTrackViewCommandBase);
    return 0;
}

LRESULT OnDeleteTrackView(const CommandMessage& message)
{
    ShowDeleteTrackViewDialog(message.window);
    return 0;
}

LRESULT OnTimePanelCommand(const CommandMessage& message)
{
    // The time panel does the work; its answer is dropped and the command counts as handled.
    ForwardCommand(GetTimePanelWindow(), message);
    return 0;
}

LRESULT OnApplyIK(const CommandMessage&)
{
    ApplyIKCommand();
    return 0;
}

LRESULT OnToggleInteractiveIK(const CommandMessage&)
{
    HierarchySetInteractiveIK(!HierarchyGetInteractiveIK());
    return 0;
}

LRESULT OnToggleIKTerminator(const CommandMessage&)
{
    HierarchyToggleIKTerminator();
    return 0;
}

LRESULT OnStepStackSelection(const CommandMessage& message)
{
    // Command 296 steps with 1; any other id routed here steps with 0.
    ModifyStepStackSelection(message.id == 296 ? 1 : 0);
    return 0;
}

LRESULT OnCycleSubObjectLevel(const CommandMessage&)
{
    CycleSubObjectLevel();
    return 0;
}
