// What the scene's redraw draws over each viewport after the scene: the
// viewport label, the clipping slider at the right edge of a viewport whose
// clipping is on, and the crosshair that stands in for the cursor in the
// active viewport.  Each is one display callback of the post-scene table.
#pragma once

#include <services/Viewport.h>

#include <windows.h>

class SceneDisplayCallback;

SceneDisplayCallback* GetViewportLabelDisplay();
SceneDisplayCallback* GetClipSliderDisplay();
SceneDisplayCallback* GetCrossHairDisplay();

// The label covers the whole viewport while the scene redraws from the
// frame cache.
void SetLabelDisplayFullArea(int on);
void DrawViewportLabelText(Viewport* vp);

// A mouse message in the slider strip; 1 when the slider took it.
int ClipSliderMouseInput(Viewport* vp, UINT message, int keyFlags, int x, int y);
// Where a marker of `fraction` sits in a viewport of `height` pixels.
int ClipSliderMarkerY(int height, float fraction);

BOOL GetCrossHairOption();
// Writes "CrossHairCursor" at once.
void SetCrossHairOption(BOOL on);
// ShowCursor kept balanced: the cursor is hidden or shown once, whatever
// the number of calls.
void ShowSystemCursor(bool show);
// After each mouse move: the crosshair follows the cursor into the active
// viewport and gives the cursor back outside it.
void UpdateCrossHairDisplay();

// The system calls of the overlays, replaceable for tests.
struct OverlaySystem {
    BOOL(WINAPI* getCursorPos)(POINT* point);
    HWND(WINAPI* windowFromPoint)(POINT point);
    int(WINAPI* showCursor)(BOOL show);
    HCURSOR(WINAPI* setCursor)(HCURSOR cursor);
};
// Null puts the system's own back.
void SetOverlaySystem(const OverlaySystem* system);
