// The main window's procedure.
#pragma once

#include <windows.h>

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The layout refresh of WM_SIZE and of the commands that change the panels:
// lays the panels out and redraws the viewports; answers 0.
LRESULT MainLayoutRefresh(HWND window);
