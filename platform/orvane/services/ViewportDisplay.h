// A plug-in's drawing in the viewports, registered through the application
// interface before or after the scene's nodes.  Fixed order, no virtual
// destructor: the plug-in owns the object and unregisters it before it goes.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class ViewExp;

class ViewportDisplayCallback {
  public:
    // Draws into the view.
    virtual void Display(TimeValue, ViewExp*, DWORD /*flags*/) {}
    // The screen area Display draws in.
    virtual void GetViewportRect(TimeValue, ViewExp*, RECT* rect)
    {
        if (rect)
            SetRectEmpty(rect);
    }
    // TRUE: drawn with the foreground (also in partial redraws).
    virtual BOOL Foreground() { return FALSE; }

  protected:
    ~ViewportDisplayCallback() = default;
};
