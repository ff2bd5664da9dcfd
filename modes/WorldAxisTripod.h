// The world axis tripod in the lower left corner of every viewport: the
// world's X, Y and Z as the view sees them, lettered, drawn over the scene
// while "ShowWorldAxis" is on.
#pragma once

#include <orvane/services/SceneDisplay.h>

#include <tessal/IPoint2.h>

class Viewport;

class WorldAxisTripod : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue t, ViewExp* vpt, int flags) override;
    void CallbackGetRect(TimeValue t, ViewExp* vpt, RECT* rect) override;

    // Where the tripod stands in a window `height` pixels high, and where
    // each axis (X, Y, Z) ends, in window pixels.
    static IPoint2 Origin(int height);
    static void AxisEnds(const Viewport& vp, int height, IPoint2 ends[3]);
};

WorldAxisTripod& GetWorldAxisTripod();
