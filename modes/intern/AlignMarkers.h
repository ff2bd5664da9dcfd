// The markers of the align family's picked faces: a point with an arrow
// along its normal, blue for a source face and green for a target face,
// drawn after the scene at the same size on screen in every viewport.
// Each viewport keeps the rectangle they last covered, which the next
// change damages.
#pragma once

#include <scene/Redraw.h>

#include <orvane/services/SceneDisplay.h>
#include <tessal/Point3.h>

#include <windows.h>

class Viewport;

class AlignMarkers : public SceneDisplayCallback, public LayoutViewportCallback {
  public:
    bool sourceValid = false;
    bool targetValid = false;
    Point3 sourcePoint, sourceNormal, targetPoint, targetNormal;

    int CallbackDisplay(TimeValue t, ViewExp* vpt, int flags) override;
    // The damage of every viewport: where the markers were drawn last.
    int Proc(Viewport* vp) override;
    // Marks the markers for redraw and damages where they were.
    void Changed();

  private:
    static constexpr int kSlots = 4;
    RECT m_drawn[kSlots] = {};
};
