/*
 * Holds the program's table of output formats and moves its preset sizes, and the caller's Custom
 * presets, to and from the ini. The table is one mutable array shared by all callers;
 * SetOutputFormatPreset edits an entry and sets a bit in that format's dirty mask.
 * SaveFormatPresets writes the marked sizes and clears the masks after a successful write, while
 * LoadFormatPresets overwrites sizes from the ini and clears them too. Custom presets live in the
 * caller's array, which needs valid contents before a load, for example from
 * SetDefaultCustomPresets.
 */
#include <render/OutputFormats.h>

#include <pravel/ConfigManager.h>

#include <cstdio>
#include <string>

namespace {

// clang-format off
OutputFormat s_formats[kOutputFormatCount] = {
    {0, "Custom", 10243, 1.0f, 1.0f, 36.0f,
     {{640, 480}, {640, 480}, {640, 480}, {640, 480}, {640, 480}, {640, 480}}},
    {0, "35MM133", 10294, 1.3162f, 1.0f, 24.0f,
     {{512, 389}, {1024, 778}, {1536, 1167}, {2048, 1556}, {3072, 2334}, {4096, 3112}}},
    {0, "35MM137", 10244, 1.36867f, 1.0f, 20.955f,
     {{457, 333}, {914, 666}, {1371, 999}, {1828, 1332}, {2742, 1998}, {3656, 2664}}},
    {0, "35MM166", 10245, 1.66667f, 1.0f, 20.955f,
     {{250, 150}, {512, 307}, {1024, 614}, {1536, 921}, {2048, 1229}, {4096, 2458}}},
    {0, "35MM175", 10316, 1.75f, 1.0f, 20.955f,
     {{350, 200}, {560, 320}, {1120, 640}, {1575, 900}, {2048, 1170}, {4096, 2340}}},
    {0, "35MM185", 10246, 1.85f, 1.0f, 20.955f,
     {{370, 200}, {512, 277}, {1024, 554}, {1536, 830}, {2048, 1107}, {4096, 2214}}},
    {0, "ANAMORPH", 10281, 2.35f, 1.0f, 42.57f,
     {{256, 109}, {512, 218}, {1024, 436}, {1828, 778}, {2048, 871}, {4096, 1743}}},
    {0, "ANAMSQUEEZ", 10323, 2.35f, 2.0f, 42.57f,
     {{256, 218}, {512, 436}, {1024, 871}, {1828, 1556}, {2048, 1743}, {4096, 3486}}},
    {0, "70MMPAN", 10247, 2.2f, 1.0f, 48.59f,
     {{440, 200}, {880, 400}, {1024, 465}, {1536, 698}, {2048, 931}, {4096, 1862}}},
    {0, "70MMLARGE", 10249, 1.3642f, 1.0f, 48.59f,
     {{256, 188}, {512, 375}, {1024, 751}, {1536, 1126}, {2048, 1501}, {4096, 3003}}},
    {0, "35MMHORIZ", 10282, 1.5f, 1.0f, 37.719f,
     {{360, 240}, {512, 341}, {1024, 683}, {1536, 1024}, {2048, 1365}, {4096, 2731}}},
    {0, "35MMSLIDE", 10250, 1.5f, 1.0f, 34.2f,
     {{360, 240}, {512, 341}, {1024, 683}, {1536, 1024}, {2048, 1365}, {4096, 2731}}},
    {0, "6X6CM", 10251, 1.0f, 1.0f, 51.6f,
     {{256, 256}, {512, 512}, {1024, 1024}, {1536, 1536}, {2048, 2048}, {4096, 4096}}},
    {0, "4X5IN", 10252, 1.33333f, 1.0f, 88.9f,
     {{512, 384}, {768, 576}, {1024, 768}, {1536, 1152}, {2048, 1536}, {4096, 3072}}},
    {0, "NTSC", 10253, 1.33333f, 0.9f, 20.12f,
     {{720, 486}, {180, 122}, {200, 135}, {360, 243}, {400, 270}, {512, 346}}},
    {0, "NTSCDV", 10512, 1.35f, 0.9f, 20.12f,
     {{720, 480}, {180, 120}, {300, 200}, {360, 240}, {384, 256}, {512, 341}}},
    {0, "PAL", 10513, 1.33333f, 1.0f, 20.12f,
     {{768, 576}, {120, 90}, {180, 135}, {240, 180}, {360, 270}, {480, 360}}},
    {0, "PALPVR", 10254, 1.33333f, 1.06667f, 20.12f,
     {{720, 576}, {120, 96}, {180, 144}, {240, 192}, {360, 288}, {480, 384}}},
    {0, "HDTV", 10255, 1.77778f, 1.0f, 20.12f,
     {{1920, 1080}, {960, 540}, {490, 270}, {1280, 720}, {640, 360}, {320, 180}}},
};
// clang-format on

const int s_oldFormatNameIds[kOldOutputFormatCount] = {10243, 10294, 10244, 10245, 10316, 10246, 10281, 10323, 10247,
                                                       10249, 10282, 10250, 10251, 10252, 10253, 10254, 10255};

// The image aspect is left at 0 here because SetDefaultCustomPresets computes it from the other
// values.
const CustomPreset s_defaultCustomPresets[kCustomPresetCount] = {
    {320, 240, 1.0f, 0.0f, 0}, {256, 243, 1.265625f, 0.0f, 0}, {512, 486, 1.265625f, 0.0f, 0},
    {640, 480, 1.0f, 0.0f, 0}, {720, 486, 0.9f, 0.0f, 0},      {800, 600, 1.0f, 0.0f, 0},
};

const char* const kCustomPresetSection = "PresetOutputSize%d";
const char* const kPresetWidthKey = "PresetWidth";
const char* const kPresetHeightKey = "PresetHeight";
const char* const kPresetAspectKey = "PresetAspect";
const char* const kFormatSection = "RenderOutputFormats";
const char* const kFormatKey = "%s_%d";
// A preset size is a (width, height) pair.
const int kPresetValueCount = 2;

// Width times pixel aspect over height: 720 x 0.9 / 486 gives 1.3333. A height of zero or less
// gives 0 instead of dividing.
float ImageAspectOf(const CustomPreset& preset)
{
    return preset.height > 0 ? static_cast<float>(preset.width) * preset.pixelAspect / static_cast<float>(preset.height)
                             : 0.0f;
}

// The buffer bounds the result to 63 characters; longer text would be cut, not overrun.
std::string Formatted(const char* format, int index)
{
    char text[64];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

// Builds the ini key of one preset size, such as "35MM133_2" for the third preset of that format.
// Renaming a format in the table therefore orphans its saved sizes.
std::string FormatKey(const OutputFormat& format, int preset)
{
    char text[64];
    std::snprintf(text, sizeof text, kFormatKey, format.name, preset);
    return text;
}

// Callers of the configuration manager that change its section put it back.
class SectionScope {
  public:
    // Copies the section name on entry, so the destructor can restore it on each way out, early
    // returns included. The manager is held by reference and must outlive the scope.
    explicit SectionScope(ConfigManager& ini) : m_ini(ini), m_saved(ini.getSection()) {}
    ~SectionScope() { m_ini.setSection(m_saved.c_str()); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

  private:
    ConfigManager& m_ini;
    std::string m_saved;
};

} // namespace

// The pointer leads into the live table. A size changed through it is not marked dirty, so edits
// meant for the ini go through SetOutputFormatPreset.
OutputFormat* GetOutputFormat(int index)
{
    return index >= 0 && index < kOutputFormatCount ? &s_formats[index] : nullptr;
}

int FindOutputFormatByNameId(int nameId)
{
    for (int i = 0; i < kOutputFormatCount; ++i)
        if (s_formats[i].nameId == nameId)
            return i;
    return -1;
}

// Indices shifted when the table grew: old index 15 gives 10254, which FindOutputFormatByNameId
// places at 17 today. Going through the id keeps older files on the right format.
int OldOutputFormatNameId(int oldIndex)
{
    return oldIndex >= 0 && oldIndex < kOldOutputFormatCount ? s_oldFormatNameIds[oldIndex] : -1;
}

// Custom is refused because its sizes are the caller's CustomPreset array, not this table.
bool SetOutputFormatPreset(int format, int preset, int width, int height)
{
    if (format <= kCustomOutputFormat || format >= kOutputFormatCount || preset < 0 || preset >= kPresetsPerFormat)
        return false;
    s_formats[format].presets[preset] = {width, height};
    // Preset 2 sets bit value 4; marks from earlier edits stay.
    s_formats[format].dirtyMask |= 1 << preset;
    return true;
}

void SetDefaultCustomPresets(CustomPreset presets[kCustomPresetCount])
{
    for (int i = 0; i < kCustomPresetCount; ++i) {
        presets[i] = s_defaultCustomPresets[i];
        presets[i].imageAspect = ImageAspectOf(presets[i]);
    }
}

// Reads over what the array and the table already hold, so both must be filled beforehand. The
// lock flag is not read and keeps its value.
void LoadFormatPresets(ConfigManager& ini, CustomPreset presets[kCustomPresetCount])
{
    SectionScope scope(ini);
    for (int i = 0; i < kCustomPresetCount; ++i) {
        const std::string section = Formatted(kCustomPresetSection, i);
        if (!ini.sectionExists(section.c_str()))
            continue;
        ini.setSection(section.c_str());
        // Reading into a copy means a rejected section leaves the whole preset untouched, not half
        // replaced. The negated comparison below also rejects a NaN aspect.
        CustomPreset read = presets[i];
        ini.getInt(kPresetWidthKey, &read.width);
        ini.getInt(kPresetHeightKey, &read.height);
        ini.getFloat(kPresetAspectKey, &read.pixelAspect);
        // A size or aspect that cannot be rendered keeps the preset it had.
        if (read.width <= 0 || read.height <= 0 || !(read.pixelAspect > 0.0f))
            continue;
        read.imageAspect = ImageAspectOf(read);
        presets[i] = read;
    }
    // The loop below runs even without this section, since the dirty masks still have to be
    // cleared.
    const bool haveFormats = ini.sectionExists(kFormatSection) != FALSE;
    if (haveFormats)
        ini.setSection(kFormatSection);
    for (int f = kCustomOutputFormat + 1; f < kOutputFormatCount; ++f) {
        OutputFormat& format = s_formats[f];
        for (int j = 0; haveFormats && j < kPresetsPerFormat; ++j) {
            int values[kPresetValueCount] = {0, 0};
            int count = kPresetValueCount;
            if (!ini.getIntArray(FormatKey(format, j).c_str(), values, &count) || count != kPresetValueCount)
                continue;
            // Both numbers must be positive, or the size in the table stays.
            if (values[0] <= 0 || values[1] <= 0)
                continue;
            format.presets[j] = {values[0], values[1]};
        }
        format.dirtyMask = 0;
    }
}

// Image aspect and lock are not written; the aspect is derived again on load.
bool SaveFormatPresets(ConfigManager& ini, const CustomPreset presets[kCustomPresetCount])
{
    SectionScope scope(ini);
    // Declared after the scope, so it is destroyed first, before the section is restored.
    ConfigBatch batch(ini);
    for (int i = 0; i < kCustomPresetCount; ++i) {
        ini.setSection(Formatted(kCustomPresetSection, i).c_str());
        ini.putInt(kPresetWidthKey, presets[i].width);
        ini.putInt(kPresetHeightKey, presets[i].height);
        ini.putFloat(kPresetAspectKey, presets[i].pixelAspect);
    }
    for (int f = kCustomOutputFormat + 1; f < kOutputFormatCount; ++f) {
        const OutputFormat& format = s_formats[f];
        if (!format.dirtyMask)
            continue;
        // The loop above left the manager in the last Custom section, so the formats' section must
        // be selected before writing.
        ini.setSection(kFormatSection);
        for (int j = 0; j < kPresetsPerFormat; ++j) {
            // A mask of 5 writes presets 0 and 2 and leaves the other keys alone.
            if (!(format.dirtyMask & (1 << j)))
                continue;
            const int values[kPresetValueCount] = {format.presets[j].width, format.presets[j].height};
            ini.putIntArray(FormatKey(format, j).c_str(), values, kPresetValueCount);
        }
    }
    // A failed write keeps the marks, so the next commit tries again.
    if (!batch.end())
        return false;
    // Reached after a successful write, so no edit loses its mark before it is stored.
    for (OutputFormat& format : s_formats)
        format.dirtyMask = 0;
    return true;
}
