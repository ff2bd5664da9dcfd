// The Make Preview settings: one set for the program's run, saved with the
// viewport configuration of a scene (chunk 0x3038, written and read by the
// viewports through the render services) and reset with the scene.  Also
// the preview's sizes and the run state that is never saved: the range the
// last OK chose, the play-after flag and the stored output device.
#pragma once

#include <services/RenderServices.h>

#include <pixmor/BitmapInfo.h>

// What Make Preview writes.
enum PreviewOutputType { kPreviewOutputAvi = 0, kPreviewOutputFile = 1, kPreviewOutputDevice = 2 };

// The 15 settings, in the order of the scene chunk; the defaults are a
// new scene's.
struct PreviewSettings {
    int rangeType = 0; // 0 active time segment, 1 custom range
    int customStart = 0;
    int customEnd = -1; // -1: not set
    int everyNth = 1;
    int framesPerSecond = 0; // 0: the scene's rate when the dialog opens
    int percent = 50;
    int hideCategories = 62; // the hide-by-category bits during the preview
    int showGrid = 0;
    int option1014 = 0; // kept, does not change the preview
    int shadingIndex = 0;
    int outputType = kPreviewOutputAvi;
    int deviceOutput = 0;
    int frameNumbers = 0;
    int showBackground = 1;
    int multiPass = 0;
};
constexpr int kPreviewSettingCount = 15;
static_assert(sizeof(PreviewSettings) == kPreviewSettingCount * sizeof(int), "the chunk is the struct");

// What one Make Preview run needs beside the saved settings.
struct PreviewRun {
    PreviewSettings settings;
    int firstFrame = 0; // the range to render, set by the dialog's OK
    int lastFrame = 0;
    bool customRangeClamped = false; // opening the dialog set the custom range
    int playAfter = 1;
    BitmapInfo device; // the output device button 1134 chose
};

PreviewRun& GetPreviewRun();

void ResetPreviewSettingsToDefaults();
void SetPreviewGrid(int on);
void SetPreviewShadingIndex(int index);
// Writes the 15 settings as 15 four-byte values; reads them back, each
// value outside the dialog's range taking its default.
IOResult SavePreviewSettingsTo(ISave* isave);
IOResult LoadPreviewSettingsFrom(ILoad* iload);

// The viewport rendering level of a shading index 0-6 (level 5 is not
// offered).
int PreviewShadingLevel(int index);
constexpr int kPreviewShadingCount = 7;

// A preview side in pixels: percent of the output side, an exact half
// rounding down.
int PreviewSide(int percent, int side);
// The output size a preview is a percent of: the current render settings'
// width, and their height (for AVI divided by the pixel aspect).
SIZE PreviewBaseSize(const RenderOutputSettings& output, int outputType);
// The largest percent the dialog offers for a viewport panel of that size.
int LargestPreviewPercent(int panelWidth, int panelHeight, int baseWidth, int baseHeight);
