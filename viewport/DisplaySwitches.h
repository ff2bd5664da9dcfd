// The panel's small display switches: the caching of the viewports' frame
// buffers, the flag asking for a redraw of all viewports after rendering,
// the active viewport's box mode and the "VVPicture" window class.
#pragma once

#include <windows.h>

class ViewPanel;

constexpr const char* kVVPictureClass = "VVPicture";

// Caching of both buffers of the four viewports' graphics windows; off
// frees their cached frames.  Writes the choice at once, checks the status
// panel's button and says so in a temporary prompt.
void SetPanelBufferCaching(ViewPanel& panel, int on);

int GetViewportsNeedRedrawFlag();
void SetViewportsNeedRedrawFlag(int on);

void ToggleActiveViewportBoxModeOf(ViewPanel& panel);

void RegisterVVPictureClass(HINSTANCE instance);
LRESULT CALLBACK VVPictureWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
