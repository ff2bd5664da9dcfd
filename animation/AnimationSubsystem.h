// What app/ calls to put the animation controls into the program.
#pragma once

class TimePanel;
class TimeSlider;
class TrackBar;

// Installs animation/'s answers to services/AnimationServices.h.
void InstallAnimationSubsystem();
// Unhooks the time slider and restores the neutral set (at shutdown).
void ShutdownAnimationSubsystem();
// The one time slider, null until the main window made it.
TimeSlider* GetTimeSlider();
// The one trackbar, null until the main window made it.
TrackBar* GetTrackBar();
