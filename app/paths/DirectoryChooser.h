// The directory chooser every directory choice of the program uses: the
// system's file-open dialog turned into a folder picker by a hook, with an
// optional description field and an optional check box (include
// subdirectories).
#pragma once

#include <windows.h>

// Characters of the directory and description buffers.
constexpr int kChooserTextMax = 512;

// `directory` holds the start directory and receives the chosen one (empty
// after Cancel); `description` (optional) is shown and read back; `check`
// (optional) adds the check box and receives its state.  True when a
// directory was chosen.  A folder the process cannot enter is refused with
// a warning and the chooser opens again.
bool ChooseDirectoryDialog(HWND owner, const char* title, char* directory, char* description, int* check);

// The old-style form's procedure (template 317 of resource module 1), for
// systems whose file dialog has no explorer style.
INT_PTR CALLBACK ChooseDirOldStyleProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// False only on Windows NT before 4.0.
bool IsExplorerStyleSystem();

// Shortens `text` from the left with "..." until it fits the window's client
// width less `margin` (when the width allows); writes the short form back
// when `shorten` is set.  Answers the full text's width plus 10 pixels.
int FitTextWidth(HWND window, char* text, int margin, bool shorten);
