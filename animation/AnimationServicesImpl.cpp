/*
 * Forwards the animation service calls to a time slider, a trackbar and a time panel owned here,
 * and to free functions for play mode, time settings and MIDI control. InstallAnimationSubsystem
 * hooks in one static services object; the create calls then fill the owning pointers, and the
 * destroy calls or ShutdownAnimationSubsystem empty them. A call to an absent control does nothing
 * or returns a neutral value, except that ResetTimePanelButtons still resets the Create Key
 * options. Raw pointers handed out remain owned here and dangle once their control is replaced or
 * destroyed.
 */
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TrackViewFilter.h>
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewScript.h>

#include <animation/AnimationSubsystem.h>
#include <animation/MidiControl.h>
#include <animation/TimePanel.h>
#include <animation/TimeConfig.h>
#include <animation/TimeSettings.h>
#include <animation/TimeSlider.h>
#include <animation/TrackBar.h>

#include <services/AppShellServices.h>

#include <memory>

namespace {

// Has static lifetime because InstallAnimationServices is given its address; shutdown replaces
// that address with null.
AnimationServicesImpl s_animationServices;
std::unique_ptr<TimeSlider> s_timeSlider;
std::unique_ptr<TrackBar> s_trackBar;
std::unique_ptr<TimePanel> s_timePanel;
// The window the time slider is made on (the main window).
HWND s_sliderParent = nullptr;

} // namespace

TimeSlider* GetTimeSlider()
{
    return s_timeSlider.get();
}

// Makes no windows. Right after this call the slider and trackbar getters still return null, until
// TimeSliderCreateWindows and NewTrackBar have run.
void InstallAnimationSubsystem()
{
    InstallAnimationServices(&s_animationServices);
    PublishTrackViewInterfaces();
}

TrackBar* GetTrackBar()
{
    return s_trackBar.get();
}

// The controls go first, while the services are still installed, so a service call made during
// their destruction still reaches this object. reset() empties the pointer before it deletes, so
// such a call finds the dying control already absent and takes the null branch.
void ShutdownAnimationSubsystem()
{
    s_timePanel.reset();
    s_trackBar.reset();
    s_timeSlider.reset();
    // Cleared with the slider so that a later MIDI start falls back to the application's main
    // window instead of using an old handle.
    s_sliderParent = nullptr;
    ReleaseTrackViewImages();
    FreeControllerTypeList();
    InstallAnimationServices(nullptr);
}

// ---- time slider ----

void AnimationServicesImpl::TimeSliderSetTime(TimeValue t, BOOL snap)
{
    if (s_timeSlider)
        s_timeSlider->TimeSliderSetTime(t, snap);
}

void AnimationServicesImpl::ToggleTimeSliderCapture()
{
    if (s_timeSlider)
        s_timeSlider->ToggleTimeSliderCapture();
}

void AnimationServicesImpl::TimeSliderDestroy()
{
    s_timeSlider.reset();
}

void AnimationServicesImpl::TimeSliderRefreshAnimateColor()
{
    if (s_timeSlider)
        s_timeSlider->TimeSliderRefreshAnimateColor();
}

// The window argument is ignored. The time where the slider was pressed is the source and t is the
// destination: a press at 0 with t at 1600 offers to copy the values at 0 into keys at 1600.
void AnimationServicesImpl::ShowCreateKeyDialog(HWND, TimeValue t)
{
    // The dialog belongs to the slider: it asks over the slider's owner.
    if (s_timeSlider)
        s_timeSlider->ShowCreateKeyDialog(s_timeSlider->GetPressTime(), t);
}

HWND AnimationServicesImpl::GetTimeSliderWindow()
{
    return s_timeSlider ? s_timeSlider->GetWindow() : nullptr;
}

// ---- time panel, time slider and trackbar: windows and layout ----

TimeSlider* AnimationServicesImpl::TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end)
{
    // A second main window (tests) replaces the first one's slider.
    s_timeSlider.reset();
    // Recorded before the windows are made, so MIDI control gets this parent even when the slider
    // cannot be created.
    s_sliderParent = parent;
    // Built in a local and moved into s_timeSlider only on success, so the shared pointer does not
    // hold a slider whose windows failed. Until the move, service calls see no slider; on failure
    // the local deletes the new one, and the old one is already gone.
    auto slider = std::make_unique<TimeSlider>();
    if (!slider->TimeSliderCreateWindows(parent, style, start, end))
        return nullptr;
    s_timeSlider = std::move(slider);
    return s_timeSlider.get();
}

BOOL AnimationServicesImpl::TimeSliderIsVisible()
{
    return s_timeSlider ? s_timeSlider->TimeSliderIsVisible() : FALSE;
}

void AnimationServicesImpl::TimeSliderSetVisible(BOOL visible, BOOL persist)
{
    if (s_timeSlider)
        s_timeSlider->TimeSliderSetVisible(visible, persist);
}

void AnimationServicesImpl::TimeSliderMove(int x, int y, int width, int height)
{
    if (s_timeSlider)
        s_timeSlider->TimeSliderMove(x, y, width, height);
}

// ---- current time and playback: the time slider, time panel, trackbar and track views ----

TimeValue AnimationServicesImpl::TimeSliderGetTime()
{
    return s_timeSlider ? s_timeSlider->GetTime() : 0;
}

TimeValue AnimationServicesImpl::TimeSliderGetStart()
{
    return s_timeSlider ? s_timeSlider->GetStart() : 0;
}

// Without a slider the range reads as 0 to kDefaultAnimEnd; of the three time getters this is the
// one that does not fall back to 0.
TimeValue AnimationServicesImpl::TimeSliderGetEnd()
{
    return s_timeSlider ? s_timeSlider->GetEnd() : kDefaultAnimEnd;
}

void AnimationServicesImpl::TimeSliderGoToTime(TimeValue t, int snap)
{
    if (s_timeSlider)
        s_timeSlider->TimeSliderGoToTime(t, snap);
}

void AnimationServicesImpl::TimeSliderSetRange(Interval range)
{
    if (s_timeSlider)
        s_timeSlider->TimeSliderSetRange(range);
}

// ---- trackbar ----

TrackBar* AnimationServicesImpl::NewTrackBar(HWND parent, DWORD style)
{
    // A second main window (tests) replaces the first one's trackbar.
    s_trackBar.reset();
    // Stored as soon as it is constructed, so a non-null return says that the object exists and
    // nothing about its window.
    s_trackBar = std::make_unique<TrackBar>(parent, style);
    return s_trackBar.get();
}

BOOL AnimationServicesImpl::TrackBarIsVisible()
{
    return s_trackBar ? s_trackBar->TrackBarIsVisible() : FALSE;
}

// A second name for TrackBarIsVisible; forwarding keeps the two answers the same.
BOOL AnimationServicesImpl::IsTrackBarVisible()
{
    return TrackBarIsVisible();
}

void AnimationServicesImpl::SetTrackBarVisible(BOOL visible)
{
    if (s_trackBar)
        s_trackBar->TrackBarSetVisible(visible);
}

int AnimationServicesImpl::TrackBarGetHeight()
{
    return s_trackBar ? s_trackBar->TrackBarGetHeight() : 0;
}

void AnimationServicesImpl::TrackBarMove(int x, int y, int width, int height)
{
    if (s_trackBar)
        s_trackBar->TrackBarMove(x, y, width, height);
}

void AnimationServicesImpl::TrackBarDestroy()
{
    s_trackBar.reset();
}

void AnimationServicesImpl::TrackBarRedraw(int force)
{
    if (s_trackBar)
        s_trackBar->TrackBarRedraw(force);
}

// Without a trackbar t comes back unchanged, so a jump to a neighbouring key stays where it is.
TimeValue AnimationServicesImpl::TrackBarGetKeyTime(TimeValue t, BOOL forward)
{
    return s_trackBar ? s_trackBar->TrackBarKeyTimeFrom(t, forward) : t;
}

// ---- time panel ----

TimePanel* AnimationServicesImpl::NewTimePanel(HWND parent, DWORD style)
{
    // A second main window (tests) replaces the first one's panel.
    s_timePanel.reset();
    // The constructor cannot return a failure, so the window handle is tested afterwards. A panel
    // without a window is deleted with the local, and s_timePanel stays null.
    auto panel = std::make_unique<TimePanel>(parent, style);
    if (!panel->GetWindow())
        return nullptr;
    s_timePanel = std::move(panel);
    return s_timePanel.get();
}

HWND AnimationServicesImpl::TimePanelGetWindow()
{
    return s_timePanel ? s_timePanel->GetWindow() : nullptr;
}

HWND AnimationServicesImpl::GetTimePanelWindow()
{
    return TimePanelGetWindow();
}

void AnimationServicesImpl::TimePanelMove(int x, int y, int width, int height)
{
    if (s_timePanel)
        s_timePanel->TimePanelMove(x, y, width, height);
}

void AnimationServicesImpl::TimePanelDestroy()
{
    s_timePanel.reset();
}

// The four play mode calls go to free functions and not through s_timePanel, so they are passed on
// whether or not a panel exists.
int AnimationServicesImpl::GetPlayModeIndex()
{
    return TimePanelGetPlayModeIndex();
}

void AnimationServicesImpl::SetPlayModeIndex(int index)
{
    TimePanelSetPlayModeIndex(index);
}

void AnimationServicesImpl::SetPendingPlayModeIndex(int index)
{
    TimePanelSetPendingPlayModeIndex(index);
}

void AnimationServicesImpl::ApplyPendingPlayModeIndex()
{
    TimePanelApplyPendingPlayModeIndex();
}

void AnimationServicesImpl::SetTimePanelButtonState(int id, int state)
{
    if (s_timePanel)
        s_timePanel->SetTimePanelButtonState(id, state);
}

BOOL AnimationServicesImpl::GetTimePanelButtonState(int id)
{
    return s_timePanel ? s_timePanel->GetTimePanelButtonState(id) : FALSE;
}

// With a panel the whole reset is left to the panel. Without one, the remembered Create Key check
// boxes still have to go back to checked, so they are reset directly.
void AnimationServicesImpl::ResetTimePanelButtons()
{
    if (s_timePanel)
        s_timePanel->ResetTimePanelButtons();
    else
        TimeSlider::ResetCreateKeyOptions();
}

void AnimationServicesImpl::UpdateTimePanelTimeField()
{
    if (s_timePanel)
        s_timePanel->UpdateTimePanelTimeField();
}

void AnimationServicesImpl::UpdatePlayButtonImages()
{
    if (s_timePanel)
        s_timePanel->UpdatePlayButtonImages(FALSE);
}

void AnimationServicesImpl::EnableAnimateButton(BOOL enable)
{
    if (s_timePanel)
        s_timePanel->EnableAnimateButton(enable);
}

BOOL AnimationServicesImpl::IsAnimateButtonEnabled()
{
    return s_timePanel ? s_timePanel->IsAnimateButtonEnabled() : FALSE;
}

void AnimationServicesImpl::UpdateAnimateButton()
{
    if (s_timePanel)
        s_timePanel->UpdateAnimateButton();
}

// ---- time settings: scene files, reset and re-timing ----

IOResult AnimationServicesImpl::SaveTimeConfiguration(ISave* isave)
{
    return SaveTimeSettings(isave);
}

IOResult AnimationServicesImpl::LoadTimeConfiguration(ILoad* iload)
{
    return LoadTimeSettings(iload);
}

void AnimationServicesImpl::ResetTimeConfiguration()
{
    ResetTimeSettings();
}

void AnimationServicesImpl::RescaleKeysForFrameRate(int numerator, int denominator)
{
    RescaleKeysByFactor(numerator, denominator);
}

void AnimationServicesImpl::ShowTimeConfigDialog()
{
    ShowTimeConfiguration(GetAppMainWindow());
}

// ---- MIDI time slider control ----

void AnimationServicesImpl::StartMIDITimeSliderControl(HINSTANCE instance)
{
    // The slider's parent is preferred; the main window serves when no slider was ever requested
    // or shutdown has cleared the handle.
    MidiControlStart(instance, s_sliderParent ? s_sliderParent : GetAppMainWindow());
}

void AnimationServicesImpl::StopMIDITimeSliderControl()
{
    MidiControlStop();
}

void AnimationServicesImpl::SetMIDIControlEnabled(BOOL on)
{
    MidiControlSetEnabled(on);
}

BOOL AnimationServicesImpl::IsMIDIControlEnabled()
{
    return MidiControlIsEnabled();
}

int AnimationServicesImpl::ShowMIDISetupDialog(HWND parent, MIDITimeSliderSettings* settings)
{
    return MidiSetupDialog(parent, settings);
}

void AnimationServicesImpl::SetMIDISettings(const MIDITimeSliderSettings& settings)
{
    MidiControlSetSettings(settings);
}
