// The small dialogs the main window's commands open: the about box with its
// scrolling credits, the Additional Help list and the camera and spot
// light choosers.
#pragma once

#include <windows.h>

void RunAboutBox(HWND owner);
void RunAdditionalHelpDialog(HWND owner);
// Answers IDOK when a camera (a spot light) was chosen and shown, else 0.
INT_PTR RunCameraPickDialog(HWND owner, BOOL spotLights);

// How a help file that is not compiled help is opened; tests record, so
// that no help viewer starts.
using HelpFileOpener = void (*)(HWND window, const char* path);
void SetHelpFileOpener(HelpFileOpener opener);
