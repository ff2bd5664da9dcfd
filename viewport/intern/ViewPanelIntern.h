// The panel's window classes and procedures, shared by its source files.
#pragma once

#include <windows.h>

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kLabelClass = "Label";

LRESULT CALLBACK ViewPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewportWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
