// The main window's timers, the deferred xref updates they post and the
// time slider's drag messages.
#include <app/MainWindowIntern.h>

#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

namespace {

// Windows timers repeat until they are killed, so killing this one first makes it one-shot: one
// expiry posts one message.
void PostInsteadOfTimer(HWND window, UINT_PTR timer, UINT message)
{
    KillTimer(window, timer);
    PostMessageA(window, message, 0, 0);
}

} // namespace

LRESULT OnTimer(HWND window, WPARAM id)
{
    switch (id) {
    case kXRefFilesTimer:
        PostInsteadOfTimer(window, kXRefFilesTimer, kUpdateXRefFilesMessage);
        break;
    case kXRefScenesTimer:
        PostInsteadOfTimer(window, kXRefScenesTimer, kUpdateXRefScenesMessage);
        break;
    case kPlaybackTimer:
        PlaybackTick();
        break;
    case kAutoBackupTimer:
        // A backup that falls due during a save is skipped, not queued. The timer is not killed
        // here, so a later tick tries again.
        if (!IsSavingScene())
            DoAutoBackup();
        break;
    case kPlaybackStopTimer:
        CmdStopAnimPlayback();
        break;
    }
    return 0;
}

LRESULT OnXRefUpdate(HWND window, UINT message)
{
    EnableDragAndDrop(window, FALSE);
    // While updates are deferred the message is used up without any update, and nothing here posts
    // it again.
    if (!GetDeferXRefUpdates()) {
        if (message == kUpdateXRefScenesMessage) {
            Scene* scene = GetScene();
            UpdateXRefScenes(scene ? scene->GetRootNode() : nullptr);
        } else {
            UpdatePendingXRefFiles();
        }
        // One update serves a burst of file changes.
        MSG queued;
        // Passing the same id as both ends of the range drops requests of this kind that queued up
        // for the window, including those posted while the update ran.
        while (PeekMessageA(&queued, window, message, message, PM_REMOVE)) {
        }
    }
    EnableDragAndDrop(window, TRUE);
    return 0;
}

LRESULT OnTimeSliderDrag(UINT message, LPARAM lParam)
{
    switch (message) {
    case kTimeSliderDragBegin:
        CmdBeginTimeScrub();
        break;
    case kTimeSliderDragEnd:
        CmdEndTimeScrub();
        break;
    default: {
        const TimeValue t = static_cast<TimeValue>(lParam);
        const TimeValue now = CmdGetTime();
        // The old time must be read before the scrub changes it. Dragging from 800 to 640 calls
        // ScrubSceneSound(640, 800); dragging from 640 to 800 skips this call.
        if (t < now)
            ScrubSceneSound(t, now);
        CmdScrubToTime(t);
        break;
    }
    }
    return 0;
}
