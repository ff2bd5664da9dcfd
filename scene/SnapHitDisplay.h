// The snap hit display: a post-scene display callback that draws the
// scene's snap manager's current hit mark, drawn with the foreground.
#pragma once

#include <windows.h>

class SceneDisplayCallback;

// Adds the display to the post-scene callbacks; once, at start-up.
void RegisterSnapDisplayCallback();
// Marks the display (and the scene) for redraw in the viewports of `bits`.
void InvalidateSnapHitDisplay(BYTE bits);
