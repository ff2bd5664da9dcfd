// The UI colours kept in section "Colors" of the UI layout file: read back
// at start-up and with every layout loaded, the grid switches written with
// every layout saved, and what follows a change of colours.
#pragma once

#include <windows.h>

// Reads the layout file's colours under the user's decimal separator;
// with `skipViewports` the viewports keep their backgrounds.
void ReadUIColors(int skipViewports);
// The same from `file` under `decimalSeparator` (tests).
void LoadUIColorsFrom(const char* file, const char* decimalSeparator, bool skipViewports);
// Writes the grid's intensity and switches into `file`'s "Colors" section,
// the file replaced only once it is whole.
void SaveGridColorPrefs(const char* file);
// Gives every group head's dummy the colour.
void SetGroupHeadColor(DWORD colour);
// Redraws what shows UI colours after they changed.
void ApplyUIColorChange();
