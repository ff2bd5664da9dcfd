// The scene display callback that carries a plug-in's viewport display
// callback into the scene's redraw: it draws the plug-in's callback and
// keeps, per viewport of the layout, the rectangle it last drew in, so
// that a change damages only that area.
#pragma once

#include <orvane/services/SceneDisplay.h>
#include <orvane/services/ViewportDisplay.h>

#include <tessal/Box2.h>

class Viewport;

// The layout's four viewports.
constexpr int kDisplayAdapterViewports = 4;

class ViewportDisplayAdapter final : public SceneDisplayCallback {
  public:
    explicit ViewportDisplayAdapter(ViewportDisplayCallback* callback) : m_callback(callback) {}
    ~ViewportDisplayAdapter() = default;

    int CallbackDisplay(TimeValue t, ViewExp* view, int flags) override;
    void CallbackGetRect(TimeValue t, ViewExp* view, RECT* rect) override;
    int CallbackIsForeground() override { return m_callback->Foreground() ? 1 : 0; }

    ViewportDisplayCallback* GetCallback() const { return m_callback; }
    // The rectangle last drawn in the viewport of that layout slot (empty
    // before the first drawing, and outside the layout).
    const Box2& LastRect(int panelIndex) const;

  private:
    ViewportDisplayCallback* m_callback;
    Box2 m_rects[kDisplayAdapterViewports];
};

// Positions 187-189: wrap and add, remove and free, and damage the areas
// the callback last drew.  `preScene` TRUE picks the list drawn before the
// nodes.
int RegisterViewportDisplayAdapter(BOOL preScene, ViewportDisplayCallback* callback);
void UnregisterViewportDisplayAdapter(BOOL preScene, ViewportDisplayCallback* callback);
void NotifyViewportDisplayAdapterChanged(BOOL preScene, ViewportDisplayCallback* callback);
// The last adapter of the callback in that list, or null.
ViewportDisplayAdapter* FindViewportDisplayAdapter(BOOL preScene, ViewportDisplayCallback* callback);
