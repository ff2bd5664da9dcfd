// What other folders call in the animation controls and track view.  Until
// animation/ has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does nothing.
// Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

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
