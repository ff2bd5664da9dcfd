// The slot area's right-click menu (menu 333 of resource module 1): the
// drag mode, the sample rotation, Render Map, the options, a magnify window
// and the three zoom levels.
#pragma once

#include <windows.h>

// Shows the menu at `point` (client coordinates of `window`) and carries
// out the chosen item.
void ZirodSlotMenu(HWND window, POINT point, bool fromMagnifier);
// Carries out one of the menu's items; false for an id it does not know.
bool ZirodSlotMenuCommand(int id);
// The active slot's sample object turns back to its first orientation.
void ZirodResetRotation();
