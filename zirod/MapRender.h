// Maps rendered flat into bitmaps, pixel by pixel and without a renderer
// (the application interface's map render, Render Map), and the scene's
// environment map rendered as a viewport background through the default
// renderer.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class Bitmap;
class Texmap;
class Viewport;

// Rows run from the top (v = 1 - dv / 2) down; every fourth row the queue
// of `pumpWindow` (when given) is looked at, and a waiting key stops the
// render.  FALSE when stopped.
BOOL ZirodRenderTexmapToBitmap(HWND pumpWindow, Texmap* map, Bitmap* bitmap, float scale, BOOL filter, BOOL display,
                               TimeValue t, const char* title, float w, BOOL mono);
// Lets the display window and paints run while a map renders.  TRUE when
// the render is to stop: a key press (left queued for its window) or the
// program's quit message (posted again).  Other posted messages stay
// queued for the message loop.
bool ZirodPumpWhileRendering(HWND pumpWindow, HWND bitmapWindow);
// Asks a running map render to stop after its current row group.
void ZirodRequestMapRenderAbort();
bool ZirodMapRenderAbortRequested();
void ZirodClearMapRenderAbort();
// Whether a waiting button press ends the pumping (as it does outside a
// Render Map run, where the press is left for the slot area).
void ZirodSetMouseStopsPumping(bool on);

BOOL ZirodHasBackgroundMap();
BOOL ZirodRenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int filter);
