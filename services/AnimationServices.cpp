#include <services/AnimationServices.h>

void SetTrackViewNoEraseDrawing(int noErase)
{
    GetAnimationServices().SetTrackViewNoEraseDrawing(noErase);
}

void RefreshTrackViewsForVisibility()
{
    GetAnimationServices().RefreshTrackViewsForVisibility();
}
