// Viewport tooltips: when the mouse rests half a second over an object in
// a viewport, a small box beside the cursor names it ("[Group] name" for a
// member of a group).  The viewport window starts the timer on moves and
// takes the tip away on any other mouse activity.
#pragma once

#include <windows.h>

class Viewport;

constexpr UINT kViewportTipDelayMs = 500;
constexpr const char* kViewportTipClass = "VptTip";
constexpr const char* kViewportTipNoSaveBitsClass = "VptTipNoSaveBits";

// Registers both tip classes once per run.
void RegisterViewportTipClasses(HINSTANCE instance);
LRESULT CALLBACK ViewportTipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// On a mouse move in the viewport's window: restarts the timer, unless tips
// are off, a sub-object level is current or a button is down.
void ScheduleViewportTip(HWND window, int keyState, LPARAM position);
// On the timer: shows the name of the object at the point of the last move.
void ShowViewportTip(Viewport& vp, HWND window);
void RemoveViewportTip(Viewport& vp);

// The window under the cursor; tests answer instead while one is set.
typedef HWND (*TipCursorWindowQuery)();
TipCursorWindowQuery SetTipCursorWindowQuery(TipCursorWindowQuery query);
