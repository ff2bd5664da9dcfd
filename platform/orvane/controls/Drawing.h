// Small drawing helpers of the panels: bevelled rectangles, a shaded line,
// and an off-screen buffer that panels paint into and then copy to their
// window in one go (no flicker).
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// Rect3D / WhiteRect3D styles.
const int RECT3D_OUT = 0; // raised
const int RECT3D_IN = 1;  // sunken

// A one-pixel bevel round `rect` in the panel's shadow and highlight
// colours; WhiteRect3D uses white for the light edge.
ORVANE_API void Rect3D(HDC dc, RECT rect, int style);
ORVANE_API void WhiteRect3D(HDC dc, RECT rect, int style);
// A two-pixel groove from x0 to x1 at y.
ORVANE_API void ShadedHorizLine(HDC dc, int y, int x0, int x1);

class IOffScreenBuf {
  public:
    virtual void SetBkColor(COLORREF colour) = 0;
    // Fills `rect` (null: everything) with the background colour.
    virtual void Erase(RECT* rect = nullptr) = 0;
    // Follows the window's client size; the contents are then undefined.
    virtual void Resize() = 0;
    // The buffer's device context; valid until the next Resize or
    // DeleteThis.  Never null.
    virtual HDC GetDC() = 0;
    // Copies `rect` (null: everything) to the window.
    virtual void Blit(RECT* rect = nullptr) = 0;
    virtual void DeleteThis() = 0;

  protected:
    ~IOffScreenBuf() = default;
};

// Null when `hwnd` is not a window.
ORVANE_API IOffScreenBuf* CreateIOffScreenBuf(HWND hwnd);
