// Map textures for the shaded viewports: bitmaps made 32-bit DIBs at the
// texture size, and the handles around them the viewports draw with.
#pragma once

#include <services/ViewportTexHandles.h>

#include <windows.h>

class Bitmap;

// The maker the scene holds (a new one each call; the caller owns it).
NodeTexHandleMaker* ZirodMakeTexHandleMaker();

// The texture settings, shared by every maker: the size ("GFXTexSize" of
// "Performance" on first use, 256 without it) and whether the closest power
// of two of the bitmap's own sides is taken instead.
int ZirodViewportTexSize();
void ZirodSetViewportTexSize(int size);
BOOL ZirodViewportTexFromBitmapSize();
void ZirodSetViewportTexFromBitmapSize(int on);
// Forgets the cached size, so the next use reads the ini file again.
void ZirodForgetViewportTexSize();
// Set by the program's shutdown notice: handles deleted after it leave the
// viewports alone.
void ZirodSetTexturesShuttingDown(bool on);

// Layout: a 40-byte header (32 bits, no compression) then one pixel per
// source pixel, source row r at DIB row r; from malloc.  Alpha flags as in
// services/ViewportTexHandles.h.  Null without a bitmap.
BITMAPINFO* DibFromBitmap(Bitmap* bitmap, int alphaFlags);
// The picture squeezed by two into one half and mirrored into the other,
// across the columns (U) or the rows (V).
void MirrorBitmapU(Bitmap* bitmap);
void MirrorBitmapV(Bitmap* bitmap);
