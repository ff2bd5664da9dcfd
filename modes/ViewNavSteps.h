// Single steps of the active view: a zoom step about the cursor (commands
// 320, 321 and the wheel), rotation steps (commands 350-361), the arrow
// keys while the rotate view mode is current, and a pan that brings the
// point under the cursor to the centre.  Each step is one view undo step.
#pragma once

#include <windows.h>

void ZoomActiveViewStepNow(int widen);
// Only while the middle button pans (middle-mouse mode 1).
void WheelZoomActiveViewNow(int wheelDelta);
void RotateActiveViewStepNow(int axis, int reverse, int big);
void NavigateViewByArrowKeyNow(int virtualKey);
void PanViewToCursorNow();
