// The viewport's 2D magnifier: it enlarges the finished picture around a
// centre point, through the graphics window when that can do it and as a
// world transform of the viewport's window device context.  Commands 362-367
// step the centre and the factor.
#pragma once

class Viewport;

// The first command of the magnifier's steps: up, down, left, right, less,
// more.
constexpr int kMagnifyCommandFirst = 362;
constexpr int kMagnifyCommandLast = 367;

// On only when the graphics window has a magnifier; the graphics window's
// magnifier follows.
void SetViewportMagnify(Viewport& vp, int on);
// Stores the factor and the centre (fractions of the viewport's width and
// height) and applies them to the viewport's window.
void SetViewportMagnifyParams(Viewport& vp, float factor, float centreX, float centreY);
// 0 the factor, 1 the centre's x, 2 its y; any other is reported and gives 0.
float GetViewportMagnifyParam(const Viewport& vp, int which);
// One step of commands 362-367, then the factor kept within 1-4 and the
// centre within 0-1 (a value that is not a number becomes the low end).
void MagnifyCommand(Viewport& vp, int command);
// The world transform of the window of the panel slot that shows the
// viewport: the magnifier's scale and shift when on, the identity when off.
// Nothing for a viewport the panel does not show.
void ApplyViewportMagnifyTransform(int on, Viewport& vp);
