// Map textures in the shaded viewports.  The material editor makes them
// (it knows the texture settings); the scene holds the one maker and hands
// it to whatever shows a map on a node.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class Bitmap;
class Texmap;

// A map's texture as the viewports know it.  DeleteThis gives the viewport
// texture back (except while the program shuts down) and frees the DIB.
class ViewportTexHandle {
  public:
    // The viewport texture id; 0 when the windows keep no textures.
    virtual DWORD_PTR GetHandle() = 0;
    virtual void DeleteThis() = 0;

  protected:
    ~ViewportTexHandle() = default;
};

// Mirror flags of the conversions: repeat the picture mirrored across U
// (the right half mirrors the left) or across V.
constexpr int kTexMirrorU = 4;
constexpr int kTexMirrorV = 8;
// Alpha flags: alpha from the mean of the colour, opaque, alpha shown as
// grey, colour premultiplied by alpha.
constexpr int kTexAlphaPremultiply = 1;
constexpr int kTexAlphaAsColor = 2;
constexpr int kTexAlphaOpaque = 4;
constexpr int kTexAlphaFromMean = 8;

class NodeTexHandleMaker {
  public:
    virtual ~NodeTexHandleMaker() = default;
    // From a 32-bit DIB (not taken over): made a bitmap, then as below.
    virtual ViewportTexHandle* CreateHandle(BITMAPINFO* dib) = 0;
    // From a bitmap at the texture size; null when it cannot be converted.
    virtual ViewportTexHandle* CreateHandle(Bitmap* bitmap, int mirrorFlags, int alphaFlags) = 0;
    // The bitmap as a texture DIB (header and 32-bit pixels in one block
    // from malloc); a forced side that is not 0 replaces the texture size.
    virtual BITMAPINFO* BitmapToViewportDib(Bitmap* bitmap, int mirrorFlags, int alphaFlags, int forceWidth,
                                            int forceHeight) = 0;
    // From a DIB BitmapToViewportDib made; the handle takes it over.
    virtual ViewportTexHandle* MakeHandle(BITMAPINFO* dib) = 0;
    // Whether textures take the closest power of two of the bitmap's own
    // sides instead of the texture size.
    virtual BOOL UseClosestPowerOf2() = 0;
    virtual int GetViewportTexSize() = 0;
    // A map's picture as a texture: a bitmap map's own image, scaled as
    // above, or any other map rendered flat over u and v at the texture
    // size.  Null when it cannot be made.
    virtual ViewportTexHandle* CreateMapHandle(Texmap* map, TimeValue t) = 0;
};
