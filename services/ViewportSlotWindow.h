// Anything that can stand in a slot of the viewport panel: a 3D viewport or
// a hosted window (track view, LiveShade, a plug-in view window).  The panel
// places, shows and frames its slots only through these operations, in this
// order.
#pragma once

#include <windows.h>

// View types that hosted windows answer.
constexpr int kViewTypeTrackView = 11;
constexpr int kViewTypeLiveShade = 15;
constexpr int kViewTypeFirstPluginWindow = 16; // 16 + the plug-in class's index

class ViewportSlotWindow {
  public:
    // Draws the frame around the slot.
    virtual void DrawViewportBorder(HDC dc) = 0;
    // Places the slot's window inside the panel's client area.
    virtual void SetViewportPosition(int x, int y, int width, int height) = 0;
    virtual void ShowViewport() = 0;
    virtual void HideViewport() = 0;
    virtual BOOL IsViewportVisible() = 0;
    virtual int GetViewType() = 0;
    // Nothing answers anything but 0 yet; kept so that hosted windows keep
    // this order of operations.
    virtual int GetSlotExtra() { return 0; }

    virtual ~ViewportSlotWindow() = default;
};
