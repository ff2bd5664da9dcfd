/*
 * Counts nested requests to stop scene redraws and changes the scene's active flag only when the
 * count leaves or returns to zero.
 */
#include <app/SceneRedrawSwitch.h>

#include <scene/Scene.h>

namespace {

int s_disableCount = 0;

void SetSceneActive(int active)
{
    if (Scene* scene = GetScene())
        scene->sceneActive = active;
}

} // namespace

void DisableAppSceneRedraw()
{
    if (s_disableCount++ == 0)
        SetSceneActive(0);
}

void EnableAppSceneRedraw()
{
    if (s_disableCount <= 0)
        return;
    if (--s_disableCount == 0)
        SetSceneActive(1);
}

int GetAppSceneRedrawDisableCount()
{
    return s_disableCount;
}
