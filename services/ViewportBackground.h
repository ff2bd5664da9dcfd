// The background image of one viewport: the settings the scene file keeps,
// where the image sits, what was loaded for it and the pixel block handed to
// the graphics window.  The viewport owns it; only the viewport subsystem
// reads and writes it (through the background operations of the viewport
// services), so it stays out of the viewport record's own header.
#pragma once

#include <orvane/Interval.h>
#include <tessal/Matrix3.h>

#include <windows.h>

#include <string>
#include <vector>

// Aspect modes: the image fills the viewport, keeps its own shape, or takes
// the render output's shape.
enum ViewportBkgAspect {
    kBkgAspectViewport = 0,
    kBkgAspectBitmap = 1,
    kBkgAspectRenderOutput = 2,
};

// Out-of-range modes: before the range only blank or hold; after it also
// loop (any value from 2 up).
constexpr int kBkgRangeBlank = 0;
constexpr int kBkgRangeHold = 1;

constexpr int kBkgDefaultBitmapFlags = 16;
// A pixel position below this one is unset.
constexpr int kBkgPixelUnset = -1000000;
constexpr int kBkgPixelUnsetLimit = -999999;
// The size of the pixel block's header (a BITMAPINFOHEADER).
constexpr int kBkgPixelHeaderSize = 40;

struct ViewportBackground {
    // ---- settings ----
    int shown = 0;
    int animate = 0;
    int aspect = kBkgAspectViewport;
    std::string fileName; // an image file, or an image device's name
    int device = 0;
    int useEnvironment = 0;
    int first = 0;
    int last = 30;
    int step = 1;
    TimeValue startTime = 0;
    int syncFrame = 0;
    int outOfRange[2] = {kBkgRangeBlank, kBkgRangeBlank}; // before, after
    int bitmapFlags = kBkgDefaultBitmapFlags;
    float gamma = 1.0f;           // 0 is taken as 1
    std::vector<BYTE> deviceData; // the image device's private data

    // ---- placement ----
    int locked = 0; // follows the view's zoom and pan (orthographic views)
    int pixelX = 0; // where a locked image's centre sits, window pixels
    int pixelY = 0;
    float lastZoomKey = 1.0f;
    float offsets[3] = {0.0f, 0.0f, 0.0f}; // fractions of the viewport size
    float scalePerZoom = 1.0f;             // image scale / the view's zoom
    float imageScale = 1.0f;

    // ---- what is loaded ----
    int loadedFrame = -1;
    int updateSuspended = 0;
    int reload = 0;
    Matrix3 envViewTM; // the view the environment map was rendered for
    TimeValue envTime = 0;
    // A BITMAPINFOHEADER, then width x height words 0xFFRRGGBB, top row
    // first; empty while nothing is loaded.
    std::vector<BYTE> pixelBlock;
};
