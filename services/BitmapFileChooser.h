// The file choosers over the bitmap library: the save dialog a render
// output or a map's file is chosen with, offering the formats the library
// writes, and the open dialog an image to show is chosen with.  The
// dialogs go through the modal-question seam.
#pragma once

#include <windows.h>

class BitmapInfo;

// Lets the user choose the file `info` is written to: on OK its name
// becomes the chosen path (with the chosen format's extension when the
// user typed none) and the answer is TRUE; Cancel keeps `info` as it was.
BOOL ChooseBitmapOutputFile(HWND owner, BitmapInfo& info, const char* title);

// Lets the user choose an existing image file for `info`: on OK its name
// becomes the chosen path and the answer is TRUE; Cancel keeps `info`.
BOOL ChooseBitmapInputFile(HWND owner, BitmapInfo& info, const char* title);
// Lets the user choose an image input device for `info`.  The library has
// no device that gives images without a file, so there is nothing to
// choose: FALSE, `info` kept.
BOOL ChooseBitmapInputDevice(HWND owner, BitmapInfo& info);
// Fills in the size and type of the image `info` names; FALSE (and `info`
// kept) when it cannot be read.
BOOL FetchBitmapImageInfo(BitmapInfo& info);
