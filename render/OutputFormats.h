// The fixed table of output formats (film and video formats with their
// aspects, apertures and six preset sizes each), the six Custom size
// presets, and their ini persistence.
#pragma once

class ConfigManager;

constexpr int kOutputFormatCount = 19;
constexpr int kCustomOutputFormat = 0;
constexpr int kPresetsPerFormat = 6;
constexpr int kCustomPresetCount = 6;
// The format table of older files had 17 entries (no "NTSCDV", no "PAL").
constexpr int kOldOutputFormatCount = 17;

struct OutputFormatPreset {
    int width;
    int height;
};

struct OutputFormat {
    // Bit j set: preset j was edited since the last ini save.
    int dirtyMask;
    // The ini key prefix.
    const char* name;
    // Display name string id; also identifies the format in scene files.
    int nameId;
    float imageAspect;
    float pixelAspect;
    float apertureWidth; // millimetres
    OutputFormatPreset presets[kPresetsPerFormat];
};

// The table, entry 0 "Custom".  Null outside 0 .. kOutputFormatCount - 1.
OutputFormat* GetOutputFormat(int index);
// The first format whose display name id is `nameId`, or -1.
int FindOutputFormatByNameId(int nameId);
// The display name id an older file's format index stands for, or -1 when
// the index lies outside the older table.
int OldOutputFormatNameId(int oldIndex);
// Changes one preset size of a format (1 .. 18) and marks it for the next
// SaveFormatPresets; false for an index outside the table.
bool SetOutputFormatPreset(int format, int preset, int width, int height);

struct CustomPreset {
    int width;
    int height;
    float pixelAspect;
    float imageAspect; // width x pixel aspect / height
    int aspectLock;
};

// Fills the six Custom presets with their built-in sizes.
void SetDefaultCustomPresets(CustomPreset presets[kCustomPresetCount]);

// Reads the Custom presets ("PresetOutputSize%d") and the formats' preset
// sizes ("RenderOutputFormats", "%s_%d") from the ini; what is missing or
// malformed keeps its present value.  Every format's dirty mask becomes 0.
void LoadFormatPresets(ConfigManager& ini, CustomPreset presets[kCustomPresetCount]);
// Writes the six Custom presets always, and the edited preset sizes of the
// formats (dirty mask set) only; then clears the masks.  False when the ini
// could not be written.
bool SaveFormatPresets(ConfigManager& ini, const CustomPreset presets[kCustomPresetCount]);
