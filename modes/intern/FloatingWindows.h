// What the subsystem's floating windows share: the main window's small icon
// and a first place centred over their owner.
#pragma once

#include <windows.h>

void TakeMainWindowIcon(HWND window);
// Centres the window over its owner, or over the work area without one.
void CentreOverOwner(HWND window);
