// Switching the active viewport to another view type while keeping as much
// of its framing as possible: user and perspective views keep the view
// matrix and turn zoom into field of view and back; a fixed view keeps the
// zoom of the fixed view it came from and mirrors the pan between opposite
// views.
#pragma once

class Viewport;

// The view type the track view shows in a viewport: switching from it
// starts from the default perspective framing.
constexpr int kViewTypeTrackViewInViewport = 10;

void SetActiveViewType(Viewport& vp, int viewType);
