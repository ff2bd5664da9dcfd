// The small mouse procedures beside the drag procedures: the right button's
// procedure (activates the clicked viewport, leaves a view mode, stops
// playback, lets the application's click handler claim the click, then
// shows the viewport right-click menu or hands the click back to the
// viewport window), and the click procedure of the play and null modes (a
// click activates the viewport).  The right-click menu is context 2 of the
// menu library, registered by the program at start-up.
#pragma once

#include <windows.h>

class MouseCallBack;

// The menu library's context the right-click menu comes from.
constexpr int kViewportMenuContext = 2;
// Sent to a viewport window whose click goes back to the mouse manager.
constexpr UINT kViewportClickBackMessage = 8858;

MouseCallBack* GetViewportRightClickProc();
MouseCallBack* GetViewportClickProc();

// True when none of Ctrl, Alt and Shift is held and the current mode is
// not a transform, select or manipulate mode.
bool PlainRightClickAllowed();

// "SelectedOnly" of section "RIghtClickMenu": the menu needs a node under
// the mouse.  The setter writes the key.
void SetRightClickSelectedOnlySwitch(BOOL on);
BOOL GetRightClickSelectedOnlySwitch();
