/*
 * Resolves integer colour indices to COLORREFs and keeps the colour settings in one process-wide
 * State, held by Module(). Both palettes are computed from stored channel values on first use;
 * ColorIn then picks a palette, custom or free colour for a mode and index. Setters for the active
 * entry, the random switch and the custom colours update the State and then write the ini, while
 * the mode and the free colour change in memory only. The mode must be set before an index is
 * converted, because FindPaletteIndex searches the State's mode.
 */
#include <select/ObjectColors.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/AppServices.h>

#include <baskel/Random.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <cmath>

namespace ObjectColors {

namespace {

// Ini section and key names (resource strings).
constexpr int IDS_COLOUR_SECTION = 20167;
constexpr int IDS_RANDOM_COLOURS_KEY = 20346;
constexpr int IDS_ACTIVE_COLOUR_KEY = 20347;
// Custom colour i is stored under string 20348 + i, so the sixteen ids up to 20363 must stay
// consecutive.
constexpr int IDS_FIRST_CUSTOM_KEY = 20348;
constexpr char kXciPaletteKey[] = "XCIPalette";

// The 64-colour palette as stored, before the start-up adjustment.
constexpr unsigned char kStoredPalette[ColorIndex::kPaletteCount][3] = {
    {96, 96, 96},    {255, 185, 239}, {238, 255, 185}, {185, 255, 255}, {253, 170, 170}, {249, 96, 96},
    {196, 29, 29},   {150, 7, 7},     {254, 205, 171}, {250, 159, 97},  {197, 98, 30},   {150, 66, 9},
    {254, 238, 171}, {250, 221, 97},  {197, 165, 30},  {150, 123, 9},   {238, 254, 171}, {221, 250, 97},
    {165, 197, 30},  {126, 150, 7},   {205, 254, 171}, {159, 250, 97},  {98, 197, 30},   {68, 150, 7},
    {171, 254, 171}, {97, 250, 97},   {30, 197, 30},   {7, 150, 7},     {171, 254, 205}, {97, 250, 159},
    {30, 197, 98},   {7, 150, 65},    {171, 254, 238}, {97, 250, 221},  {30, 197, 165},  {7, 150, 126},
    {172, 239, 255}, {98, 222, 251},  {32, 166, 197},  {9, 123, 150},   {172, 206, 255}, {98, 160, 251},
    {32, 99, 197},   {9, 68, 154},    {172, 172, 255}, {98, 98, 251},   {32, 32, 197},   {9, 9, 152},
    {205, 173, 255}, {156, 98, 251},  {95, 32, 197},   {64, 9, 152},    {237, 172, 255}, {218, 98, 251},
    {162, 32, 197},  {121, 9, 152},   {255, 172, 239}, {251, 98, 222},  {197, 32, 166},  {154, 9, 123},
    {254, 171, 205}, {250, 97, 159},  {197, 30, 98},   {157, 8, 65}};

// XCI entries 1-9 and 250-255; 10-249 are 24 hues of ten shades.
constexpr unsigned char kXciStandard[9][3] = {{250, 0, 0},     {250, 250, 0},   {0, 250, 0},
                                              {0, 250, 250},   {0, 0, 250},     {250, 0, 250},
                                              {250, 250, 250}, {135, 135, 135}, {203, 203, 203}};
constexpr unsigned char kXciGrays[6] = {84, 118, 152, 186, 220, 255};
constexpr int kXciFirstHueEntry = 10;
constexpr int kXciHueCount = 24;
constexpr int kXciShadeCount = 10;
constexpr int kXciFirstGrayEntry = 250;
constexpr double kXciHueStep = 15.0;
// The values of the shades, each first fully saturated, then at half.
constexpr int kXciShadeValues[5] = {255, 165, 127, 76, 38};

// The palette's adjustment factor is the single-precision 0.9, applied in
// double precision so every build truncates alike.
const double kPaletteFactor = static_cast<double>(0.9f);
constexpr double kXciGamma = 0.5882352941176471;
constexpr double kXciScale = 255.5;
constexpr COLORREF kDefaultCustom = RGB(115, 115, 115);
constexpr int kDefaultActiveIndex = 575;

// Standard hue-saturation-value conversion, each channel truncated.
COLORREF HsvToRgb(double hue, double saturation, double value)
{
    // The sector picks the order of the channels and f is the position inside it. Hue 15 at
    // saturation 1 and value 255 gives sector 0, f 0.25, p 0 and t 63, so the result is (255, 63,
    // 0).
    const int sector = static_cast<int>(hue / 60.0) % 6;
    const double f = hue / 60.0 - std::floor(hue / 60.0);
    const int p = static_cast<int>(value * (1.0 - saturation));
    const int q = static_cast<int>(value * (1.0 - saturation * f));
    const int t = static_cast<int>(value * (1.0 - saturation * (1.0 - f)));
    const int v = static_cast<int>(value);
    const int rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return RGB(rgb[sector][0], rgb[sector][1], rgb[sector][2]);
}

COLORREF StoredXci(int entry)
{
    if (entry <= 0)
        return RGB(0, 0, 0);
    if (entry < kXciFirstHueEntry) {
        const unsigned char* c = kXciStandard[entry - 1];
        return RGB(c[0], c[1], c[2]);
    }
    if (entry >= kXciFirstGrayEntry) {
        const int g = kXciGrays[entry - kXciFirstGrayEntry];
        return RGB(g, g, g);
    }
    // Ten consecutive entries share a hue. Entry 23 gives hue 1 (15 degrees) and shade 3, the odd
    // half of pair 1, so value 165 at saturation 0.5.
    const int hue = (entry - kXciFirstHueEntry) / kXciShadeCount;
    const int shade = (entry - kXciFirstHueEntry) % kXciShadeCount;
    return HsvToRgb(hue * kXciHueStep, shade % 2 ? 0.5 : 1.0, kXciShadeValues[shade / 2]);
}

COLORREF AdjustEach(COLORREF c, int (*adjust)(int))
{
    return RGB(adjust(GetRValue(c)), adjust(GetGValue(c)), adjust(GetBValue(c)));
}

struct Tables {
    COLORREF palette[ColorIndex::kPaletteCount];
    COLORREF xci[ColorIndex::kXciCount];
    // Nothing called from here may use GetTables: its static is still being constructed, and
    // re-entering that initialiser is undefined.
    Tables()
    {
        for (int i = 0; i < ColorIndex::kPaletteCount; ++i) {
            const unsigned char* c = kStoredPalette[i];
            palette[i] = AdjustEach(RGB(c[0], c[1], c[2]), AdjustPaletteChannel);
        }
        for (int i = 0; i < ColorIndex::kXciCount; ++i)
            xci[i] = AdjustEach(StoredXci(i), AdjustXciChannel);
    }
};

const Tables& GetTables()
{
    static const Tables tables;
    return tables;
}

State& Module()
{
    static State state;
    return state;
}

int (*g_randomSource)() = nullptr;

// GetNewObjectColor adds a remainder of this value to a first index, so a replacement source must
// return non-negative numbers.
int DrawRandom()
{
    if (g_randomSource)
        return g_randomSource();
    // One generator for the process, so that new objects in a row differ.
    static Random generator(GetTickCount());
    return generator.rand();
}

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

ConfigManager* ColourSection()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(ResString(IDS_COLOUR_SECTION));
    return config;
}

int EntryBase(int mode)
{
    return mode == kPaletteXci ? ColorIndex::kXciFirst : ColorIndex::kPaletteFirst;
}

COLORREF ColorIn(int mode, int index)
{
    // The table lookups below rely on this range check. The free index -1 passes IsValidIndex, so
    // the sign test is what sends it to the free colour; an index outside the mode's tables gets
    // that colour too.
    if (index < 0 || !IsValidIndex(mode, index))
        return Module().freeColour;
    if (mode == kPaletteXci)
        return GetTables().xci[index - ColorIndex::kXciFirst];
    if (index >= ColorIndex::kCustomFirst)
        return Module().custom[index - ColorIndex::kCustomFirst];
    return GetTables().palette[index - ColorIndex::kPaletteFirst];
}

// An index that no table of the mode holds becomes its colour's entry in
// the mode's palette (when the other palette holds it), else the mode's
// first entry.
int ValidIndex(int mode, int index)
{
    if (IsValidIndex(mode, index))
        return index;
    const int other = mode == kPaletteXci ? kPalette64 : kPaletteXci;
    if (IsValidIndex(other, index)) {
        // FindPaletteIndex searches the State's mode, not the argument, so the two must agree
        // here. With the default custom colours, XCI index 1792 (black) matches entry 78 of the
        // 64-colour mode and becomes 590.
        const int entry = FindPaletteIndex(ColorIn(other, index));
        if (entry >= 0)
            return entry + EntryBase(mode);
    }
    // XCI falls back to entry 1 because entry 0 is also left out of the search and the random
    // draw.
    return mode == kPaletteXci ? ColorIndex::kXciFirst + 1 : ColorIndex::kPaletteFirst;
}

class ColourFinder : public ITreeEnumProc {
  public:
    explicit ColourFinder(COLORREF colour) : m_colour(colour) {}
    int callback(INode* node) override
    {
        // The wire colour's top byte is dropped, but m_colour is compared as given and needs a
        // zero top byte. Each call overwrites found, so stopping at the first match is what keeps
        // it true.
        found = (node->GetWireColour() & 0xffffff) == m_colour;
        return found ? TREE_ABORT : TREE_CONTINUE;
    }
    bool found = false;

  private:
    COLORREF m_colour;
};

} // namespace

State::State()
{
    for (int i = 0; i < ColorIndex::kCustomCount; ++i)
        custom[i] = kDefaultCustom;
    custom[14] = RGB(0, 0, 0);
    custom[15] = RGB(255, 255, 255);
    activeIndex = kDefaultActiveIndex;
}

// The single-precision factor lies just under 0.9, so 250 comes out just under 225 and truncates
// to 224, where a double 0.9 would give 225.
int AdjustPaletteChannel(int channel)
{
    return static_cast<int>(channel * kPaletteFactor);
}

// The power curve lifts the middle tones and keeps the ends: 0 stays 0, 127 becomes 169, and 255
// gives 255.5, which truncates to 255. A scale of 256 would overflow the byte.
int AdjustXciChannel(int channel)
{
    return static_cast<int>(std::pow(channel / 255.0, kXciGamma) * kXciScale);
}

// The entry is a table position from 0 to 63, not a ColorIndex value such as 512.
COLORREF PaletteEntry(int entry)
{
    return GetTables().palette[entry];
}

COLORREF XciEntry(int entry)
{
    return GetTables().xci[entry];
}

bool IsValidIndex(int mode, int index)
{
    if (index == ColorIndex::kFree)
        return true;
    if (mode == kPaletteXci)
        return index >= ColorIndex::kXciFirst && index < ColorIndex::kXciFirst + ColorIndex::kXciCount;
    return index >= ColorIndex::kPaletteFirst && index < ColorIndex::kCustomFirst + ColorIndex::kCustomCount;
}

int GetPaletteMode()
{
    return Module().mode;
}

void SetUseXCIPalette(int mode)
{
    State& state = Module();
    // The mode is stored before the conversion because ValidIndex reaches FindPaletteIndex, which
    // reads it. The converted index is not written to the ini here.
    state.mode = mode ? kPaletteXci : kPalette64;
    state.activeIndex = ValidIndex(state.mode, state.activeIndex);
}

COLORREF GetPaletteColor(int index)
{
    return ColorIn(Module().mode, index);
}

int FindPaletteIndex(COLORREF colour)
{
    colour &= 0xffffff;
    if (Module().mode == kPaletteXci) {
        // Entry 0 is skipped, so black returns -1 in XCI mode.
        for (int i = 1; i < ColorIndex::kXciCount; ++i) {
            if (GetTables().xci[i] == colour)
                return i;
        }
        return -1;
    }
    // Positions 0-63 are palette entries and 64-79 custom colours; among duplicates the lowest
    // position wins.
    for (int i = 0; i < ColorIndex::kPaletteCount + ColorIndex::kCustomCount; ++i) {
        if (ColorIn(kPalette64, ColorIndex::kPaletteFirst + i) == colour)
            return i;
    }
    return -1;
}

int GetActiveColorIndex()
{
    return Module().activeIndex;
}

void SetActiveColorIndex(int entry)
{
    State& state = Module();
    // A stored entry the palette does not hold is written back as the one
    // taken in its place.
    const int requested = entry + EntryBase(state.mode);
    const int index = ValidIndex(state.mode, requested);
    // In 64-colour mode entry 100 gives 612, which neither mode holds, so the index becomes 512.
    // Even when 512 is already active, the second test fails and entry 0 is written over the
    // stored number.
    if (index == state.activeIndex && index == requested)
        return;
    state.activeIndex = index;
    ColourSection()->putInt(ResString(IDS_ACTIVE_COLOUR_KEY), index - EntryBase(state.mode));
}

COLORREF GetActiveObjectColor()
{
    return GetPaletteColor(Module().activeIndex);
}

COLORREF GetNewObjectColor()
{
    const State& state = Module();
    if (!state.random)
        return GetActiveObjectColor();
    const int r = DrawRandom();
    // The draw covers entries 1-255: 254 gives index 2047 and 255 wraps to 1793. The 64-colour
    // draw below likewise leaves out the custom colours.
    if (state.mode == kPaletteXci)
        return GetPaletteColor(ColorIndex::kXciFirst + 1 + r % (ColorIndex::kXciCount - 1));
    return GetPaletteColor(ColorIndex::kPaletteFirst + r % ColorIndex::kPaletteCount);
}

BOOL GetRandomObjectColors()
{
    return Module().random;
}

void SetRandomObjectColors(BOOL on)
{
    on = on ? TRUE : FALSE;
    if (Module().random == on)
        return;
    Module().random = on;
    ColourSection()->putInt(ResString(IDS_RANDOM_COLOURS_KEY), on);
}

COLORREF GetCustomColor(int i)
{
    return i >= 0 && i < ColorIndex::kCustomCount ? Module().custom[i] : 0;
}

void SetCustomColor(int i, COLORREF colour)
{
    if (i < 0 || i >= ColorIndex::kCustomCount)
        return;
    Module().custom[i] = colour & 0xffffff;
    ColourSection()->putInt(ResString(IDS_FIRST_CUSTOM_KEY + i), static_cast<int>(colour & 0xffffff));
}

void LoadCustomColors()
{
    ConfigManager* config = ColourSection();
    for (int i = 0; i < ColorIndex::kCustomCount; ++i) {
        int value = 0;
        // A key that getInt does not deliver leaves the current colour in place.
        if (config->getInt(ResString(IDS_FIRST_CUSTOM_KEY + i), &value))
            Module().custom[i] = static_cast<COLORREF>(value) & 0xffffff;
    }
}

void WriteXciPaletteKey(int mode)
{
    ColourSection()->putInt(kXciPaletteKey, mode);
}

COLORREF GetFreeColor()
{
    return Module().freeColour;
}

void SetFreeColor(COLORREF colour)
{
    Module().freeColour = colour & 0xffffff;
}

bool SceneHasColor(int index)
{
    Scene* scene = GetScene();
    if (!scene)
        return false;
    ColourFinder finder(GetPaletteColor(index));
    EnumSceneNodes(scene, &finder, TRUE, FALSE);
    return finder.found;
}

State GetState()
{
    return Module();
}

void SetState(const State& state)
{
    // Replaces the whole State without writing the ini, masking colours or checking the active
    // index against the mode, so the given value must already be consistent.
    Module() = state;
}

void SetRandomSource(int (*source)())
{
    g_randomSource = source;
}

} // namespace ObjectColors
