// The main window's procedure.  For now it only ends the message loop when
// the window is destroyed; the panels and the command dispatcher come
// later.
#pragma once

#include <windows.h>

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
