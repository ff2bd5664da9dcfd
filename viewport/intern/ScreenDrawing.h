// Drawing in window pixels through a viewport's graphics window: while one
// lives, the window's camera maps (x, y, 0) to pixel (x, y), so overlays
// place their lines, markers and texts where the user sees them whatever
// the view; it gives the viewport its own camera back when it goes.
#pragma once

#include <services/Viewport.h>

class ScreenDrawing {
  public:
    explicit ScreenDrawing(Viewport& vp);
    ~ScreenDrawing();
    ScreenDrawing(const ScreenDrawing&) = delete;
    ScreenDrawing& operator=(const ScreenDrawing&) = delete;

  private:
    Viewport& m_vp;
};
