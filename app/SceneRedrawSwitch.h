#pragma once

// Switching the scene's redraws off and on again.  Calls nest: only the
// outermost pair switches the scene, and an enable without a matching
// disable is ignored.
void DisableAppSceneRedraw();
void EnableAppSceneRedraw();
int GetAppSceneRedrawDisableCount();
