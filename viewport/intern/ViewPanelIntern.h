// The panel's window classes and procedures, shared by its source files.
#pragma once

#include <windows.h>

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kLabelClass = "Label";
// The section of the UI layout file that holds the panel's colours.
constexpr const char* kColorsSection = "Colors";
// The panel's private message from the slot view chooser once it closed.
constexpr UINT kPanelMsgChooserClosed = 5377;
// RedrawViews: every viewport.
constexpr int kRedrawAllViews = 2;

LRESULT CALLBACK ViewPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewportWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
