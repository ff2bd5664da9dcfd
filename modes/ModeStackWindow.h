// The Debug menu's window of the command-mode stack: one line per mode, top
// first, with the mode's class and command id names.  It follows every
// activation and collapse of the stack while it is open.
#pragma once

#include <windows.h>

class CommandMode;

constexpr int kModeStackDialogId = 133;
constexpr int kModeStackList = 1069;
constexpr int kModeStackMenuItem = 40071;
constexpr int kModeStackLineSize = 256;

// Opens the window over the main window, or closes it; the menu item's
// check follows.
void ToggleModeStackWindowOpen();
// Refills the list from the stack; 0 at once while the window is closed,
// else the number of lines.
int FillModeStackList();
HWND GetModeStackWindow();
// "<class>\t<id name>" into a buffer of kModeStackLineSize characters.
void FormatModeStackEntry(CommandMode* mode, char* line);
INT_PTR CALLBACK ModeStackWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
