// Turning the active slot's sample object by dragging in it while the slot
// area drags rotate (the slot menu's Drag/Rotate).
#pragma once

#include <windows.h>

// Cursors of the default module: free turn, roll, and the two constrained
// turns.
constexpr int kZirodCursorRotate = 202;
constexpr int kZirodCursorRoll = 203;
constexpr int kZirodCursorHorizontal = 204;
constexpr int kZirodCursorVertical = 205;

// Which cursor the point gets in the slot's box: a free turn inside the
// circle of 0.8 times half the box's width, a roll outside it, none
// outside the box.
int ZirodRotationZone(POINT point, const RECT& box);

// The drag: begun at a press in the active slot's box, moved with the
// mouse's key flags (Shift early in a drag that started inside the circle
// keeps the turn to one axis), ended when the button goes up.
void ZirodBeginRotate(HWND window, POINT point, const RECT& box);
void ZirodRotateMove(POINT point, WPARAM keys);
void ZirodEndRotate();
// Ends the drag with the sample turned back to where the drag began (a
// right click during it).
void ZirodCancelRotate();
bool ZirodRotating();

// The cursor of the slot area while it drags rotate; false when the window
// is to show its own.
bool ZirodSetRotateCursor(POINT point, const RECT& box);
