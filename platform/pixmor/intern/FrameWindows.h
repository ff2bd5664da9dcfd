// The frame-buffer windows of displayed bitmaps (FrameWindow.cpp).
#pragma once

namespace pixmor {

// Repaints every frame-buffer window of this process, after a change of
// the display gamma.
void RepaintFrameWindows();

} // namespace pixmor
