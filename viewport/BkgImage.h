// A viewport's background image: its settings, the frame shown at a time,
// loading that frame into the pixel block the graphics window draws behind
// the scene, and where the image sits (locked to an orthographic view's zoom
// and pan, or not).  The record is the viewport's `background`
// (services/ViewportBackground.h).
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

#include <vector>

class Bitmap;
class Viewport;

// Above this many pixels the user is asked before the image is made.
constexpr long long kBkgLargeImagePixels = 4194304;
// The render aspect when the render output has no height.
constexpr float kBkgDefaultRenderAspect = 1.3333334f;

// ---- settings: each change marks the scene changed ----
// Any case of the current name does nothing; null forgets the image and
// hides the background.  Always TRUE.
BOOL SetBkgFileName(Viewport& vp, const char* name);
void SetBkgUseEnvironment(Viewport& vp, BOOL on);
void SetBkgDeviceFlag(Viewport& vp, BOOL on);
void SetBkgDeviceData(Viewport& vp, int length, const void* data);
void SetBkgAspect(Viewport& vp, int mode);
// A step below 1 or a last frame before the first is refused.
void SetBkgFrameRange(Viewport& vp, int first, int last, int step);
void SetBkgOutOfRange(Viewport& vp, int which, int mode);
void SetBkgStartTime(Viewport& vp, TimeValue t);
void SetBkgSyncFrame(Viewport& vp, int frame);
void SetBkgGamma(Viewport& vp, float gamma);
void SetBkgBitmapFlags(Viewport& vp, int flags);
void SetBkgAnimate(Viewport& vp, BOOL on);
// Shows or hides the background and loads it for the current time; FALSE
// when it was to show and could not be loaded (it stays hidden).
BOOL SetBkgDisplay(Viewport& vp, BOOL on);

// ---- the frame and the image ----
// The sequence frame shown at a time, -1 for none.
int GetBkgFrameAtTime(const Viewport& vp, TimeValue t);
// Loads or refreshes the image for a frame; TRUE when what the graphics
// window shows changed (the caller repaints).
BOOL UpdateBkgImage(Viewport& vp, int frame);
// Places a locked image; TRUE when it moved.
BOOL UpdateBkgPosition(Viewport& vp);
void SetBkgLock(Viewport& vp, BOOL on);
void ResetBkgPlacement(Viewport& vp);
void FitBkgImage(Viewport& vp);
// Flags an environment background for reload when the map changed with
// the time or the view.
void CheckBkgEnvironment(Viewport& vp);

// The size the image is made for before the aspect is applied: the
// viewport, or with the safe frame shown the largest rectangle of the
// render aspect one pixel inside it.
SIZE BkgTargetSize(int width, int height, BOOL safeFrame, float renderAspect);
// Packs a bitmap's pixels into a pixel block: the header, then rows top
// down as 0xFFRRGGBB through the display gamma table.
void PackBkgPixels(Bitmap& bitmap, int width, int height, std::vector<BYTE>& block);

// ---- environment backgrounds, program-wide ----
void SetBkgEnvFilterSetting(BOOL on, Viewport* const* viewports, int count);
void SetBkgEnvLowResSetting(BOOL on, Viewport* const* viewports, int count);
BOOL GetBkgEnvFilterSetting();
BOOL GetBkgEnvLowResSetting();
