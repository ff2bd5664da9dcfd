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
