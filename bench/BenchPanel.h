// The viewport panel the drawing benchmarks run on: the real panel in a
// plain parent window, with headless graphics windows.
#pragma once

#include <viewport/ViewPanel.h>

#include <services/ViewportServices.h>
#include <services/testing/BatchModeShellServices.h>

#include <windows.h>

// Makes `parent` (of a window class named `className`) and the panel in it,
// width x height with viewport 3 active; null when the panel could not be
// made.  The caller destroys `parent`.  The shell answers batch mode while
// the panel is made (its graphics windows then draw without a screen) and
// interactive afterwards, so that the passes run as an interactive
// program's do.
inline ViewPanel* MakeBenchViewPanel(BatchModeShellServices& shell, const char* className, int width, int height,
                                     HWND& parent)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr, wc.hInstance,
                             nullptr);
    ViewPanel* panel = NewViewPanel(parent, WS_CHILD);
    shell.batch = FALSE;
    if (!panel)
        return nullptr;
    MoveWindow(panel->GetWindow(), 0, 0, width, height, FALSE);
    panel->ResizeViewPanel(width, height);
    panel->SetActiveViewportIndex(3);
    return panel;
}
