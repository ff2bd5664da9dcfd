/*
 * Keeps the one preview run record, moves its settings to and from a scene chunk, and does the
 * size arithmetic of a preview. A single table of fields and ranges drives both saving and
 * loading, so the two agree on order and count. The size functions share no state with the rest:
 * they work from their arguments alone.
 */
#include <render/PreviewSettings.h>

#include <orvane/ChunkIO.h>

namespace {

PreviewRun s_previewRun;

// The dialog's ranges; a value outside them comes from a damaged or
// foreign file and takes its default.
struct SettingRange {
    int PreviewSettings::*field;
    int low;
    int high;
};
// Symmetric, so negative frames pass too; of all int values just the lowest one falls outside.
constexpr int kAnyFrame = 0x7FFFFFFF;
constexpr int kHideBits = 0xFF;
// Row order is the order of values in the chunk: moving a row makes existing chunks load into the
// wrong fields. The count check below does not notice a swap.
const SettingRange kSettingRanges[] = {
    {&PreviewSettings::rangeType, 0, 1},
    {&PreviewSettings::customStart, -kAnyFrame, kAnyFrame},
    {&PreviewSettings::customEnd, -kAnyFrame, kAnyFrame},
    {&PreviewSettings::everyNth, 1, 100},
    {&PreviewSettings::framesPerSecond, 0, 120},
    {&PreviewSettings::percent, 1, 300},
    {&PreviewSettings::hideCategories, 0, kHideBits},
    {&PreviewSettings::showGrid, 0, 1},
    {&PreviewSettings::option1014, 0, 1},
    {&PreviewSettings::shadingIndex, 0, kPreviewShadingCount - 1},
    {&PreviewSettings::outputType, kPreviewOutputAvi, kPreviewOutputDevice},
    {&PreviewSettings::deviceOutput, 0, 1},
    {&PreviewSettings::frameNumbers, 0, 1},
    {&PreviewSettings::showBackground, 0, 1},
    {&PreviewSettings::multiPass, 0, 1},
};
static_assert(sizeof kSettingRanges / sizeof kSettingRanges[0] == kPreviewSettingCount, "one range a setting");

// Level 5 is skipped, so index 5 gives level 6 and index 6 gives level 7.
const int kShadingLevels[kPreviewShadingCount] = {0, 1, 2, 3, 4, 6, 7};

// Truncates like the single-precision arithmetic the sizes were always
// made with: 0.01f is a little below 0.01, so an exact half rounds down.
constexpr float kPercentStep = 0.01f;
constexpr int kLargestPercent = 300;

} // namespace

PreviewRun& GetPreviewRun()
{
    return s_previewRun;
}

void ResetPreviewSettingsToDefaults()
{
    s_previewRun.settings = PreviewSettings();
}

void SetPreviewGrid(int on)
{
    s_previewRun.settings.showGrid = on ? 1 : 0;
}

void SetPreviewShadingIndex(int index)
{
    if (index >= 0 && index < kPreviewShadingCount)
        s_previewRun.settings.shadingIndex = index;
}

IOResult SavePreviewSettingsTo(ISave* isave)
{
    for (const SettingRange& range : kSettingRanges) {
        const int value = s_previewRun.settings.*range.field;
        ULONG written = 0;
        if (isave->Write(&value, sizeof value, &written) != IO_OK || written != sizeof value)
            return IO_ERROR;
    }
    return IO_OK;
}

IOResult LoadPreviewSettingsFrom(ILoad* iload)
{
    const PreviewSettings defaults;
    // Filled apart from the live settings, so a short or failed read leaves those as they were.
    PreviewSettings loaded;
    for (const SettingRange& range : kSettingRanges) {
        int value = 0;
        ULONG read = 0;
        if (iload->Read(&value, sizeof value, &read) != IO_OK || read != sizeof value)
            return IO_ERROR;
        // Replaced, not clamped: a percent of 400 loads as the default 50, not as 300.
        loaded.*range.field = value >= range.low && value <= range.high ? value : defaults.*range.field;
    }
    s_previewRun.settings = loaded;
    return IO_OK;
}

int PreviewShadingLevel(int index)
{
    return index >= 0 && index < kPreviewShadingCount ? kShadingLevels[index] : kShadingLevels[0];
}

// Half of 640 gives 320; half of 5 comes to just under 2.5, and with 0.5 added truncates to 2.
int PreviewSide(int percent, int side)
{
    // In double, so that the 32-bit and 64-bit builds round a half alike.
    return static_cast<int>(static_cast<double>(percent) * side * kPercentStep + 0.5);
}

SIZE PreviewBaseSize(const RenderOutputSettings& output, int outputType)
{
    SIZE size{output.width, output.height};
    // A height of 480 with pixel aspect 2.0 becomes 240; the check on the aspect also prevents a
    // division by zero.
    if (outputType == kPreviewOutputAvi && output.pixelAspect > 0.0f)
        size.cy = static_cast<LONG>(static_cast<float>(output.height) / output.pixelAspect);
    return size;
}

int LargestPreviewPercent(int panelWidth, int panelHeight, int baseWidth, int baseHeight)
{
    if (baseWidth <= 0 || baseHeight <= 0)
        return kLargestPercent;
    // Height sets the first limit, then width may lower it. A 300 x 300 panel and a 640 x 480 base
    // give 62 by height; that needs 396 pixels of width, so the result is 300 * 100 / 640 = 46.
    const int byHeight = panelHeight >= 3 * baseHeight ? kLargestPercent : panelHeight * 100 / baseHeight;
    return panelWidth < baseWidth * byHeight / 100 ? panelWidth * 100 / baseWidth : byHeight;
}
