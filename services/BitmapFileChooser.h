// The file choosers over the bitmap library: the save dialog a render
// output or a map's file is chosen with, offering the formats the library
// writes.  The dialog goes through the modal-question seam.
#pragma once

#include <windows.h>

class BitmapInfo;

// Lets the user choose the file `info` is written to: on OK its name
// becomes the chosen path (with the chosen format's extension when the
// user typed none) and the answer is TRUE; Cancel keeps `info` as it was.
BOOL ChooseBitmapOutputFile(HWND owner, BitmapInfo& info, const char* title);
