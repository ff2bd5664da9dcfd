// The track pick dialogs with their results, for the callers in this
// folder (the scripting interface); the service set's operations answer
// only whether something was picked.
#pragma once

#include <orvane/FunctionPublishing.h>

#include <vector>

#include <windows.h>

class TrackViewFilter;

// One track: `picked` takes the first selected track on OK and is left
// untouched when none was chosen.  1 when a track was picked.
int RunTrackPickDialog(HWND parent, TrackViewFilter* filter, const char* title, FPTrackPick* picked);
// Several tracks: `picked` is emptied, then takes every selected track on
// OK.  Option 1 shows animated tracks only, option 2 visibility tracks.
int RunTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options,
                            std::vector<FPTrackPick>* picked);
