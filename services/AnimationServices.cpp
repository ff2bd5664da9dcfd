#include <services/AnimationServices.h>

// ---- track view ----

void SetTrackViewNoEraseDrawing(int noErase)
{
    GetAnimationServices().SetTrackViewNoEraseDrawing(noErase);
}

void RefreshTrackViewsForVisibility()
{
    GetAnimationServices().RefreshTrackViewsForVisibility();
}

int ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title)
{
    return GetAnimationServices().ShowTrackPickDialog(parent, filter, title);
}

// ---- merge animation ----

void MergeAnimationCommand()
{
    GetAnimationServices().MergeAnimationCommand();
}

// ---- trackbar ----

BOOL IsTrackBarVisible()
{
    return GetAnimationServices().IsTrackBarVisible();
}

void SetTrackBarVisible(BOOL visible)
{
    GetAnimationServices().SetTrackBarVisible(visible);
}

// ---- time slider ----

void TimeSliderSetTime(TimeValue t, BOOL snap)
{
    GetAnimationServices().TimeSliderSetTime(t, snap);
}
