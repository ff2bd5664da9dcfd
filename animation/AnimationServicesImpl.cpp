#include <animation/intern/AnimationServicesImpl.h>

#include <animation/AnimationSubsystem.h>
#include <animation/TimeSlider.h>

#include <memory>

namespace {

AnimationServicesImpl s_animationServices;
std::unique_ptr<TimeSlider> s_timeSlider;

} // namespace

TimeSlider* GetTimeSlider()
{
    return s_timeSlider.get();
}

void InstallAnimationSubsystem()
{
    InstallAnimationServices(&s_animationServices);
}

void ShutdownAnimationSubsystem()
{
    s_timeSlider.reset();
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
