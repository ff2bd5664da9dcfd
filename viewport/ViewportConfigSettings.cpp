#include <viewport/ViewportConfig.h>

#include <viewport/ViewportRedraw.h>

#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>

#include <cstring>

namespace {

constexpr int kMaxSettingWords = 4;
constexpr int kSettingIndexes = kViewportSlotCount;
constexpr int kEdgedFacesWord = 0x80;
constexpr int kTexturesWord = 0x10;
constexpr int kZBufferWord = 0x20;
constexpr int kTwoSidedWord = 0x200;
constexpr int kShadeSelectedWord = 0x10000;
constexpr int kLastTransparencyMode = 2;

DWORD FloatWord(float value)
{
    DWORD word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

float WordFloat(DWORD word)
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

int WordInt(DWORD word)
{
    return static_cast<int>(word);
}

int FlagWord(DWORD value, int word)
{
    return value ? word : 0;
}

// One setting: its chunk id base, whether its id also counts the layout,
// its payload in 4-byte words, and how it is taken and put back (false:
// the value was refused).
struct ConfigSetting {
    USHORT base;
    bool perLayout;
    int words;
    void (*save)(Viewport&, DWORD*);
    bool (*load)(Viewport&, const DWORD*);
};

void SaveFloats(const float* values, int count, DWORD* w)
{
    for (int i = 0; i < count; ++i)
        w[i] = FloatWord(values[i]);
}

void LoadFloats(float* values, int count, const DWORD* w)
{
    for (int i = 0; i < count; ++i)
        values[i] = WordFloat(w[i]);
}

bool ZBufferShown(Viewport& vp)
{
    return vp.zBufferWireframe || vp.forceDepthBuffer || (vp.gw && vp.gw->querySupport(kGWCapZBuffered));
}

const ConfigSetting kConfigSettings[] = {
    {0x3040, false, 3,
     [](Viewport& vp, DWORD* w) {
         w[0] = FloatWord(vp.magnifyFactor);
         w[1] = FloatWord(vp.magnifyX);
         w[2] = FloatWord(vp.magnifyY);
     },
     [](Viewport& vp, const DWORD* w) {
         vp.magnifyFactor = WordFloat(w[0]);
         vp.magnifyX = WordFloat(w[1]);
         vp.magnifyY = WordFloat(w[2]);
         return true;
     }},
    {0x2830, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.displayLevel); },
     [](Viewport& vp, const DWORD* w) {
         const int level = WordInt(w[0]);
         if (level < 0 || level >= kDisplayLevelCount)
             return false;
         SetViewportDisplayLevel(vp, level);
         vp.ResetDegradeTimes();
         return true;
     }},
    {0x283a, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.transparencyMode); },
     [](Viewport& vp, const DWORD* w) {
         const int mode = WordInt(w[0]);
         if (mode < 0 || mode > kLastTransparencyMode)
             return false;
         vp.transparencyMode = mode;
         return true;
     }},
    {0x2836, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.edgesOnShaded); },
     [](Viewport& vp, const DWORD* w) {
         vp.edgesOnShaded = FlagWord(w[0], kEdgedFacesWord);
         return true;
     }},
    {0x2840, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.showGrid); },
     [](Viewport& vp, const DWORD* w) {
         vp.showGrid = w[0] ? 1 : 0;
         return true;
     }},
    {0x28f4, true, 1,
     [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.viewType == kViewGrid ? vp.viewSubType : -1); },
     [](Viewport& vp, const DWORD* w) {
         vp.SetViewSubType(WordInt(w[0]));
         return true;
     }},
    // The safe frame is written and not read back.
    {0x2846, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.safeFrameOn); },
     [](Viewport&, const DWORD*) { return true; }},
    {0x2870, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.showGrid); },
     [](Viewport& vp, const DWORD* w) {
         vp.showGrid = w[0] ? 1 : 0;
         return true;
     }},
    {0x2890, false, 4, [](Viewport& vp, DWORD* w) { SaveFloats(vp.blowupRegion, 4, w); },
     [](Viewport& vp, const DWORD* w) {
         LoadFloats(vp.blowupRegion, 4, w);
         return true;
     }},
    {0x28a0, false, 4, [](Viewport& vp, DWORD* w) { SaveFloats(vp.renderRegion, 4, w); },
     [](Viewport& vp, const DWORD* w) {
         LoadFloats(vp.renderRegion, 4, w);
         return true;
     }},
    {0x28b1, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.useDefaultLights); },
     [](Viewport& vp, const DWORD* w) {
         SetViewportDefaultLights(&vp, w[0] ? TRUE : FALSE);
         return true;
     }},
    {0x28b5, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.oneDefaultLight); },
     [](Viewport& vp, const DWORD* w) {
         SetViewportOneDefaultLight(&vp, w[0] ? TRUE : FALSE);
         return true;
     }},
    {0x28c1, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.enabled); },
     [](Viewport& vp, const DWORD* w) {
         vp.enabled = w[0] ? 1 : 0;
         return true;
     }},
    {0x28c5, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.textures | vp.textureCorrection); },
     [](Viewport& vp, const DWORD* w) {
         vp.textures = FlagWord(w[0], kTexturesWord);
         return true;
     }},
    {0x28c9, true, 1, [](Viewport& vp, DWORD* w) { w[0] = ZBufferShown(vp) ? kZBufferWord : 0; },
     [](Viewport& vp, const DWORD* w) {
         vp.zBufferWireframe = FlagWord(w[0], kZBufferWord);
         return true;
     }},
    {0x3030, true, 2,
     [](Viewport& vp, DWORD* w) {
         w[0] = static_cast<DWORD>(vp.fastView);
         w[1] = static_cast<DWORD>(vp.fastViewNthFace);
     },
     [](Viewport& vp, const DWORD* w) {
         if (WordInt(w[1]) < 1)
             return false;
         vp.fastView = w[0] ? 1 : 0;
         vp.fastViewNthFace = WordInt(w[1]);
         return true;
     }},
    {0x28cd, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.forceTwoSided); },
     [](Viewport& vp, const DWORD* w) {
         vp.forceTwoSided = FlagWord(w[0], kTwoSidedWord);
         return true;
     }},
    {0x3054, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.suppressBrackets); },
     [](Viewport& vp, const DWORD* w) {
         vp.suppressBrackets = w[0] ? 1 : 0;
         return true;
     }},
    {0x305c, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.edgesOnSelected); },
     [](Viewport& vp, const DWORD* w) {
         vp.edgesOnSelected = w[0] ? 1 : 0;
         return true;
     }},
    {0x3058, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.shadeSelectedFaces); },
     [](Viewport& vp, const DWORD* w) {
         vp.shadeSelectedFaces = FlagWord(w[0], kShadeSelectedWord);
         return true;
     }},
    {0x3060, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.clippingOn); },
     [](Viewport& vp, const DWORD* w) {
         vp.clippingOn = w[0] ? 1 : 0;
         return true;
     }},
    {0x3064, true, 1, [](Viewport& vp, DWORD* w) { w[0] = FloatWord(vp.nearClipFraction); },
     [](Viewport& vp, const DWORD* w) {
         vp.nearClipFraction = WordFloat(w[0]);
         return true;
     }},
    {0x3068, true, 1, [](Viewport& vp, DWORD* w) { w[0] = FloatWord(vp.farClipFraction); },
     [](Viewport& vp, const DWORD* w) {
         vp.farClipFraction = WordFloat(w[0]);
         return true;
     }},
};

void WriteSettingChunk(ISave* isave, USHORT id, const DWORD* words, int count)
{
    ULONG written = 0;
    isave->BeginChunk(id);
    isave->Write(words, static_cast<ULONG>(count) * sizeof(DWORD), &written);
    isave->EndChunk();
}

// The setting the id names, with the layout and index parts of the id.
const ConfigSetting* FindSetting(USHORT id, int* layout, int* index)
{
    for (const ConfigSetting& setting : kConfigSettings) {
        const int offset = static_cast<int>(id) - setting.base;
        const int layouts = setting.perLayout ? 2 : 1;
        if (offset < 0 || offset >= layouts * kCfgLayoutStep || offset % kCfgLayoutStep >= kSettingIndexes)
            continue;
        *layout = offset / kCfgLayoutStep;
        *index = offset % kCfgLayoutStep;
        return &setting;
    }
    return nullptr;
}

} // namespace

void SaveViewportSettings(ISave* isave, Viewport& vp, int layout, int index)
{
    for (const ConfigSetting& setting : kConfigSettings) {
        DWORD words[kMaxSettingWords] = {};
        setting.save(vp, words);
        const int layoutPart = setting.perLayout ? layout * kCfgLayoutStep : 0;
        WriteSettingChunk(isave, static_cast<USHORT>(setting.base + layoutPart + index), words, setting.words);
    }
}

bool LoadViewportSetting(ILoad* iload, USHORT id, int fileLayout, Viewport* const* viewports)
{
    int layout = 0;
    int index = 0;
    const ConfigSetting* setting = FindSetting(id, &layout, &index);
    if (!setting)
        return false;
    DWORD words[kMaxSettingWords] = {};
    const ULONG bytes = static_cast<ULONG>(setting->words) * sizeof(DWORD);
    ULONG got = 0;
    // A short or failed read leaves the setting as it was.
    if (iload->Read(words, bytes, &got) != IO_OK || got != bytes)
        return true;
    const bool ofFileLayout = !setting->perLayout || layout == fileLayout;
    if (ofFileLayout && viewports[index])
        setting->load(*viewports[index], words);
    return true;
}
