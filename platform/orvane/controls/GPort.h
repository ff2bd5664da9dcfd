// The palette port: how panels put 24-bit pictures (material swatches,
// previews) and flat colours on screen.  The device context is taken on
// every call and never kept, so a port call never draws into a DC that its
// window has already released.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// Port states (GetState / RestoreState).
const int GPORT_DITHER = 0x1;

class GPort {
  public:
    // Readies `dc` for the port's drawing (selects and realises the palette
    // where the display has one).
    virtual void PrepDC(HDC dc) = 0;
    virtual void PlugPalette(HDC dc) = 0;
    virtual HPALETTE GetPalette() = 0;
    virtual void FillRectColor(HDC dc, const RECT& rect, COLORREF colour) = 0;
    // Shows part of a 24-bit bottom-up picture of width x height pixels,
    // rows of `rowBytes` bytes: the part at (srcX, srcY) from the top-left
    // corner, as large as `dest`.  Bad arguments draw nothing.
    virtual void DisplayMap(HDC dc, const RECT& dest, int srcX, int srcY, const BYTE* bits, int width, int height,
                            int rowBytes) = 0;
    // The same with `src` stretched onto `dest`.
    virtual void StretchMap(HDC dc, const RECT& dest, const RECT& src, const BYTE* bits, int width, int height,
                            int rowBytes) = 0;
    virtual int GetState() = 0;
    virtual void RestoreState(int state) = 0;

  protected:
    ~GPort() = default;
};

// The one port of the program; never null.
ORVANE_API GPort* GetGPort();
