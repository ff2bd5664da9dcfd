// Make Preview (command 40033) and Rename Preview (40171), reached through
// the render services.
#pragma once

#include <windows.h>

// Runs the settings dialog and, on OK, the preview job in the status
// panel's progress mode; 1 when the job ran.
int RunMakePreview(HWND owner);
// Copies the preview movie of `mode` to a name the user chooses.
void RunSavePreviewAs(HWND owner, int mode);
