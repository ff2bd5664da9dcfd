// "Viewport Background" (dialog 255 of the program's own resources): the
// background and ambient colours of the scene's render environment and a
// viewport's background image (a file, an image device or the environment
// map), with its aspect, its lock to the view's zoom and pan and its
// animation, applied to the chosen viewport or to all four.
#pragma once

#include <windows.h>

// Runs the dialog over `owner`, its template from `instance`.  Answers 1
// when it was confirmed with OK (the views are then redrawn), else 0.
int RunViewportBkgDialog(HWND owner, HINSTANCE instance);
INT_PTR CALLBACK ViewportBkgDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Chooses "All Views" for the next opening (the choice is kept from one
// opening to the next).
void SetBkgApplyToAll(BOOL on);
