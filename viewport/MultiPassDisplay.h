// A camera view shown through the camera's multi-pass effect: the viewport
// is redrawn once per pass with the pass's view and time, the frames are
// summed pixel by pixel and their average is shown in the viewport's
// window.
#pragma once

#include <services/Viewport.h>

#include <functional>

// Runs the effect of the camera the viewport looks through.  When `buffer`
// holds at least the frame (a BITMAPINFOHEADER and 32-bit pixels), it
// receives the average too.  Answers 1 when the effect ran, also when the
// user interrupted it, 0 without a camera or an effect.
int DisplayViewportMultiPassEffect(Viewport& vp, int bufferSize, void* buffer);

// What a run asks of the rest of the program; tests replace it.
struct MultiPassSystem {
    // Redraws the viewport at the pass's time.
    std::function<void(Viewport*, TimeValue)> redraw;
    // True when the user asked to stop.
    std::function<BOOL()> interrupted;
};
// Installs `system` (an empty function keeps the program's own) and
// answers the one it replaces.
MultiPassSystem SetMultiPassSystem(const MultiPassSystem& system);
