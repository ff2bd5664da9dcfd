#include <services/AnimationServices.h>

namespace {

AnimationServices s_neutral;
AnimationServices* s_installed = nullptr;

} // namespace

AnimationServices& GetAnimationServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallAnimationServices(AnimationServices* services)
{
    s_installed = services;
}

void SetTrackViewNoEraseDrawing(int noErase)
{
    GetAnimationServices().SetTrackViewNoEraseDrawing(noErase);
}

void RefreshTrackViewsForVisibility()
{
    GetAnimationServices().RefreshTrackViewsForVisibility();
}
