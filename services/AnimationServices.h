// What other folders call in the animation controls and track view.  Until
// animation/ has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does nothing.
// Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>

#include <windows.h>

class Animatable;

// Accepts the animatables a track pick may offer.
using TrackPickFilter = BOOL (*)(Animatable*);

class AnimationServices {
  public:
    static constexpr const char* kServiceSetName = "animation services";

    virtual ~AnimationServices() = default;

    // ---- track view ----
    // The track view's no-erase drawing option (the /d switch sets 0).
    virtual void SetTrackViewNoEraseDrawing(int) { NEUTRAL_ANSWER(); }
    // Refreshes the track lists of the track views that show visible
    // objects only (a node was hidden or unhidden).
    virtual void RefreshTrackViewsForVisibility() { NEUTRAL_ANSWER(); }
    // The pick-a-track dialog over the scene; its answer.
    virtual int ShowTrackPickDialog(HWND, TrackPickFilter, const char*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- merge animation ----
    // Merges the animation of a scene file into the selected nodes.
    virtual void MergeAnimationCommand() { NEUTRAL_ANSWER(); }

    // ---- trackbar ----
    virtual BOOL IsTrackBarVisible()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetTrackBarVisible(BOOL) { NEUTRAL_ANSWER(); }

    // ---- time slider ----
    // Sets the current time, snapped to a frame when asked.
    virtual void TimeSliderSetTime(TimeValue, BOOL) { NEUTRAL_ANSWER(); }
};

inline AnimationServices& GetAnimationServices()
{
    return ServiceSet<AnimationServices>::Get();
}

inline void InstallAnimationServices(AnimationServices* services)
{
    ServiceSet<AnimationServices>::Install(services);
}

// ---- track view ----
void SetTrackViewNoEraseDrawing(int noErase);
void RefreshTrackViewsForVisibility();
int ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title);

// ---- merge animation ----
void MergeAnimationCommand();

// ---- trackbar ----
BOOL IsTrackBarVisible();
void SetTrackBarVisible(BOOL visible);

// ---- time slider ----
void TimeSliderSetTime(TimeValue t, BOOL snap);
