// Viewport display callbacks: objects the scene's redraw calls before or
// after it draws the nodes (overlays, the transform gizmo, snap marks).
// Fixed order, no virtual destructor.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class ViewExp;

class SceneDisplayCallback {
  public:
    // Draws into the viewport; nonzero stops the rest of the pass.
    virtual int CallbackDisplay(TimeValue, ViewExp*, int /*flags*/) { return 0; }
    // Left to the callback's owner; the redraw never calls it.
    virtual int CallbackHook1() { return 0; }
    // The screen area the callback draws in.
    virtual void CallbackGetRect(TimeValue, ViewExp*, RECT* rect)
    {
        if (rect)
            SetRectEmpty(rect);
    }
    // Nonzero: drawn with the foreground (also in partial redraws).
    virtual int CallbackIsForeground() { return 0; }
    virtual int CallbackHook4() { return 0; }

    // The viewport redraw bits this callback needs; the scene's redraw reads
    // and clears them.
    void DisplayCallbackMarkRedraw(BYTE bits) { m_redrawBits |= bits; }
    BYTE DisplayCallbackTestRedraw(BYTE bits) const { return m_redrawBits & bits; }
    void DisplayCallbackClearRedraw(BYTE bits) { m_redrawBits &= static_cast<BYTE>(~bits); }

  protected:
    ~SceneDisplayCallback() = default;

  private:
    BYTE m_redrawBits = 0;
};
