// An object the application may hold that gets the viewports' clicks
// before the program handles them: a right-click in a viewport, a click on
// a viewport's label, the label menu's preparation and its commands, and
// every change of the current time.  Each operation answers non-zero when
// it handled the event (the program then does nothing more); the defaults
// handle nothing.
#pragma once

#include <orvane/Interval.h>

#include <tessal/IPoint2.h>

#include <windows.h>

class ViewportClickHandler {
  public:
    virtual ~ViewportClickHandler() = default;
    // A right-click in the viewport `hwnd` at `m`.
    virtual int ViewportClick(HWND /*hwnd*/, IPoint2 /*m*/) { return 0; }
    // A right-click on the viewport's label at `m`.
    virtual int LabelClick(HWND /*hwnd*/, IPoint2 /*m*/) { return 0; }
    // The label menu `menu` is about to show.
    virtual int PrepareLabelMenu(HMENU /*menu*/) { return 0; }
    // A label menu or accelerator command.
    virtual int LabelCommand(int /*id*/) { return 0; }
    // The current time changed to `t`.
    virtual void TimeChanged(TimeValue /*t*/) {}
};
