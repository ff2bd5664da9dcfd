// Render Map: the active slot's map rendered flat into a window of its own,
// for one frame or a range of frames, and written to image files when an
// output is chosen.
#pragma once

#include <pixmor/BitmapInfo.h>

#include <windows.h>

class Bitmap;

// What Render Map renders; kept for the program's run, never saved.
struct ZirodRenderMapSettings {
    int width = 240;
    int height = 240;
    int fromFrame = 0;
    int toFrame = 100;
    // 0 the current frame, 1 the active time segment, 2 the range.
    int timeOutput = 0;
    int everyNth = 1;
    BOOL saveFile = FALSE;
    BitmapInfo output;
    // The last render's picture, shown in its window until the window is
    // closed, a render is stopped or a render of another size needs a new one.
    Bitmap* display = nullptr;
};
ZirodRenderMapSettings& ZirodGetRenderMapSettings();

// The slot menu's Render Map: dialog 207, then the frames.
void ZirodRenderMap();
INT_PTR CALLBACK ZirodRenderMapDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The display window went: a running render stops and the picture is let go.
void ZirodMtlEditorStopRender();
// Whether the device writing `output` keeps all frames in one file.
bool ZirodIsMultiFrameOutput(const BitmapInfo& output);

// An int spinner's value (0 without one), and setting it.
int ZirodGetSpinnerInt(HWND dialog, int id);
void ZirodSetSpinnerInt(HWND dialog, int id, int value);
