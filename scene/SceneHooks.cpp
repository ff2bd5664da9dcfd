/*
 * Passes a scene material on to the current hook set.
 */
#include <scene/SceneHooks.h>

// ---- scene materials ----

void AddSceneMaterial(Mtl* mtl)
{
    GetSceneModelHooks().AddSceneMaterial(mtl);
}
