// The panel's window classes and procedures, shared by its source files.
#pragma once

#include <windows.h>

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kLabelClass = "Label";
// The section of the UI layout file that holds the panel's colours.
constexpr const char* kColorsSection = "Colors";
// The panel's private messages from the slot view chooser over a hosted
// window: a choice was made, the chooser closed.
constexpr UINT kPanelMsgChoiceMade = 5376;
constexpr UINT kPanelMsgChooserClosed = 5377;
// A hosted window asks for the chooser at a right click (a track view, a
// plug-in view window, LiveShade).
constexpr UINT kPanelMsgChooseForTrackView = 36545;
constexpr UINT kPanelMsgChooseForViewWindow = 36547;
constexpr UINT kPanelMsgChooseForLiveShade = 36548;
// RedrawViews: every viewport.
constexpr int kRedrawAllViews = 2;

LRESULT CALLBACK ViewPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewportWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
