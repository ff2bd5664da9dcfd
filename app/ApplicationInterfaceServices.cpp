// The application interface's positions for the program's own service
// objects: the trackbar.
#include <app/ApplicationInterface.h>

#include <animation/AnimationSubsystem.h>
#include <animation/TrackBar.h>

// ---- 508: the trackbar, null until the main window made it ----

BaseInterface* ApplicationInterface::getTrackBar()
{
    return GetTrackBar();
}
