// Automatic window/crossing region selection: when on, the drag direction
// of a region selection decides between window and crossing.  Plain
// process-wide settings, main thread; the program keeps them in its ini
// ("AutoCross", "AutoCrossDir").
#pragma once

#include <drawsy/DrawsyExport.h>

#include <windows.h>

DRAWSY_API void setAutoCross(BOOL on);
DRAWSY_API BOOL getAutoCross();
// The direction method, as the program passes it; stored unchanged.
DRAWSY_API void setAutoCrossDir(int method);
DRAWSY_API int getAutoCrossDir();
