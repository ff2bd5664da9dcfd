/*
 * Saves a viewport's display and background settings as chunks and puts them back, along with the
 * unit display record. Fixed-size settings go through one table that pairs a chunk id base with a
 * save and a load function; layout and slot index are added to the base on saving and split off
 * again on loading. The background's file name and device data have chunks of their own, and an
 * older set of background chunks is applied to all slots. Each chunk loader returns whether it
 * knows the id, not whether the value was taken.
 */
#include <viewport/ViewportConfig.h>

#include <viewport/BkgImage.h>
#include <viewport/ViewportRedraw.h>

#include <services/AppShellServices.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

// The longest payload in the table, that of the background record. Saving and loading both use a
// stack buffer of this size, so an entry with more words needs it raised.
constexpr int kMaxSettingWords = 10;
// The background's variable-length chunks: its file name and its device
// data (an int n, then n bytes), both per layout.
constexpr USHORT kCfgBkgFileName = 0x2876;
// Has a name because SaveViewportSettings also uses this entry as the point at which to write the
// variable-length chunks.
constexpr USHORT kCfgMagnifier = 0x3040;
constexpr int kSettingIndexes = kViewportSlotCount;
constexpr int kEdgedFacesWord = 0x80;
constexpr int kTexturesWord = 0x10;
constexpr int kZBufferWord = 0x20;
constexpr int kTwoSidedWord = 0x200;
constexpr int kShadeSelectedWord = 0x10000;
// Modes 0, 1 and 2 are taken from a file.
constexpr int kLastTransparencyMode = 2;
// The magnifier's range, as its steps keep it.
constexpr float kMinMagnifyFactor = 1.0f;
constexpr float kMaxMagnifyFactor = 4.0f;
// How far the clip slider lets a fraction go past its two ticks.
constexpr float kMinClipFraction = -0.1f;
constexpr float kMaxClipFraction = 1.1f;

// Copies the bit pattern and does not convert the number: 1.0f becomes 0x3f800000. WordFloat is
// the exact reverse.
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

// Whether a float from the file lies within [low, high] (NaN does not).
bool FloatWithin(float value, float low, float high)
{
    return value >= low && value <= high;
}

// A background gamma the image loader takes (0 stands for 1).
bool IsBkgGammaValue(float gamma)
{
    // The upper bound keeps out infinity, and the comparison fails for NaN; 0 is let through.
    return FloatWithin(gamma, 0.0f, FLT_MAX);
}

// Brings any nonzero value from a file to the one word the viewport uses, so a stored 1 for edged
// faces becomes 0x80.
int FlagWord(DWORD value, int word)
{
    return value ? word : 0;
}

// One setting: its chunk id base, whether its id also counts the layout,
// its payload in 4-byte words, and how it is taken and put back (false:
// the value was refused).
struct ConfigSetting {
    // The id of layout 0, slot 0. The ids above it for the other slots belong to the setting too,
    // so a new base must keep clear of them.
    USHORT base;
    bool perLayout;
    // Must match what save fills and load reads, and may not exceed kMaxSettingWords. A chunk
    // shorter than this is ignored on loading.
    int words;
    void (*save)(Viewport&, DWORD*);
    // Called only with a full payload. A load that refuses a value returns before it changes the
    // viewport.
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

// The background record: aspect, lock (never on for the environment),
// animate, first, last, step, before and after the range, start time and
// sync frame.
void SaveBkgRecord(Viewport& vp, DWORD* w)
{
    const ViewportBackground& b = *vp.background;
    // The positions are the file format: LoadBkgRecord picks the values up by the same indexes. A
    // background locked while it uses the environment is written as unlocked.
    const int values[10] = {b.aspect,        b.locked && !b.useEnvironment ? 1 : 0,
                            b.animate,       b.first,
                            b.last,          b.step,
                            b.outOfRange[0], b.outOfRange[1],
                            b.startTime,     b.syncFrame};
    for (int i = 0; i < 10; ++i)
        w[i] = static_cast<DWORD>(values[i]);
}

bool LoadBkgRecord(Viewport& vp, const DWORD* w)
{
    SetBkgAspect(vp, WordInt(w[0]));
    // On then off resets the lock's reference values; a stored lock is then
    // taken again around an image placed for time 0.
    SetBkgLock(vp, TRUE);
    SetBkgLock(vp, FALSE);
    if (w[1]) {
        // The image for time 0 has to be placed before the lock is taken, because the lock takes
        // its reference from it.
        UpdateBkgImage(vp, GetBkgFrameAtTime(vp, 0));
        SetBkgLock(vp, TRUE);
    }
    SetBkgAnimate(vp, w[2] ? TRUE : FALSE);
    SetBkgFrameRange(vp, WordInt(w[3]), WordInt(w[4]), WordInt(w[5]));
    // Index 0 is the behaviour before the frame range, index 1 the one after it.
    SetBkgOutOfRange(vp, 0, WordInt(w[6]));
    SetBkgOutOfRange(vp, 1, WordInt(w[7]));
    SetBkgStartTime(vp, WordInt(w[8]));
    SetBkgSyncFrame(vp, WordInt(w[9]));
    return true;
}

// True if the depth buffer is on for any of three reasons: the wireframe flag, the forced flag or
// the graphics window's own support. The saved word is made from this, so a viewport whose own
// flag is 0 can still be written as 0x20 and come back with the flag set.
bool ZBufferShown(Viewport& vp)
{
    return vp.zBufferWireframe || vp.forceDepthBuffer || (vp.gw && vp.gw->querySupport(kGWCapZBuffered));
}

// Entries are written in this order. FindSetting returns the first entry whose id range fits, so
// no two ranges may overlap.
const ConfigSetting kConfigSettings[] = {
    {kCfgMagnifier, false, 3,
     [](Viewport& vp, DWORD* w) {
         w[0] = FloatWord(vp.magnifyFactor);
         w[1] = FloatWord(vp.magnifyX);
         w[2] = FloatWord(vp.magnifyY);
     },
     [](Viewport& vp, const DWORD* w) {
         const float factor = WordFloat(w[0]);
         const float x = WordFloat(w[1]);
         const float y = WordFloat(w[2]);
         // All three values are tested before one is stored, so a bad position cannot leave a new
         // factor behind. The factor must lie in 1 to 4 and both positions in 0 to 1.
         if (!FloatWithin(factor, kMinMagnifyFactor, kMaxMagnifyFactor) || !FloatWithin(x, 0.0f, 1.0f) ||
             !FloatWithin(y, 0.0f, 1.0f))
             return false;
         vp.magnifyFactor = factor;
         vp.magnifyX = x;
         vp.magnifyY = y;
         return true;
     }},
    {0x3000, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.background->useEnvironment); },
     [](Viewport& vp, const DWORD* w) {
         SetBkgUseEnvironment(vp, w[0] ? TRUE : FALSE);
         return true;
     }},
    {0x2830, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.displayLevel); },
     [](Viewport& vp, const DWORD* w) {
         const int level = WordInt(w[0]);
         // The level must be from 0 to kDisplayLevelCount - 1; otherwise the level and the degrade
         // times both stay as they were.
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
         // The same field is also saved as chunk 0x2870. The two carry one value, so it does not
         // matter which is read last.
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
    // A batch run shows no background: nobody looks, and loading costs.
    {0x2861, true, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.background->shown); },
     [](Viewport& vp, const DWORD* w) {
         SetBkgDisplay(vp, w[0] && !IsAppBatchMode() ? TRUE : FALSE);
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
         // The saved word joins textures and textureCorrection. A viewport with only correction on
         // is written as 0x40 and comes back with textures at 0x10.
         vp.textures = FlagWord(w[0], kTexturesWord);
         return true;
     }},
    {0x28c9, true, 1, [](Viewport& vp, DWORD* w) { w[0] = ZBufferShown(vp) ? kZBufferWord : 0; },
     [](Viewport& vp, const DWORD* w) {
         // Takes the combined answer of ZBufferShown into the viewport's own flag.
         vp.zBufferWireframe = FlagWord(w[0], kZBufferWord);
         return true;
     }},
    {0x3030, true, 2,
     [](Viewport& vp, DWORD* w) {
         w[0] = static_cast<DWORD>(vp.fastView);
         w[1] = static_cast<DWORD>(vp.fastViewNthFace);
     },
     [](Viewport& vp, const DWORD* w) {
         // A face step below 1 refuses the whole chunk, the fast view flag included.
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
         const float fraction = WordFloat(w[0]);
         // The slider's margin applies here too: 1.05 is taken and 1.2 is refused.
         if (!FloatWithin(fraction, kMinClipFraction, kMaxClipFraction))
             return false;
         vp.nearClipFraction = fraction;
         return true;
     }},
    {0x3068, true, 1, [](Viewport& vp, DWORD* w) { w[0] = FloatWord(vp.farClipFraction); },
     [](Viewport& vp, const DWORD* w) {
         const float fraction = WordFloat(w[0]);
         // Same limits as for the near fraction. The two are not compared with each other, as each
         // comes in its own chunk.
         if (!FloatWithin(fraction, kMinClipFraction, kMaxClipFraction))
             return false;
         vp.farClipFraction = fraction;
         return true;
     }},
    {0x4080, false, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.background->device); },
     [](Viewport& vp, const DWORD* w) {
         SetBkgDeviceFlag(vp, w[0] ? TRUE : FALSE);
         return true;
     }},
    {0x4000, false, 1, [](Viewport& vp, DWORD* w) { w[0] = static_cast<DWORD>(vp.background->bitmapFlags); },
     [](Viewport& vp, const DWORD* w) {
         SetBkgBitmapFlags(vp, WordInt(w[0]));
         return true;
     }},
    {0x4040, false, 1, [](Viewport& vp, DWORD* w) { w[0] = FloatWord(vp.background->gamma); },
     [](Viewport& vp, const DWORD* w) {
         const float gamma = WordFloat(w[0]);
         // A refused gamma leaves the present one; SetBkgGamma is not called.
         if (!IsBkgGammaValue(gamma))
             return false;
         SetBkgGamma(vp, gamma);
         return true;
     }},
    {0x4100, false, 10, SaveBkgRecord, LoadBkgRecord},
    {0x3004, true, 3, [](Viewport& vp, DWORD* w) { SaveFloats(vp.background->offsets, 3, w); },
     [](Viewport& vp, const DWORD* w) {
         LoadFloats(vp.background->offsets, 3, w);
         return true;
     }},
    {0x3008, true, 1, [](Viewport& vp, DWORD* w) { w[0] = FloatWord(vp.background->scalePerZoom); },
     [](Viewport& vp, const DWORD* w) {
         // The background's size is divided by it.
         const float scale = WordFloat(w[0]);
         // FLT_MIN as the lower bound shuts out zero and negative scales, and values so small that
         // the division could overflow.
         if (!FloatWithin(scale, FLT_MIN, FLT_MAX))
             return false;
         vp.background->scalePerZoom = scale;
         return true;
     }},
    {0x4110, true, 1, [](Viewport& vp, DWORD* w) { w[0] = FloatWord(vp.background->imageScale); },
     [](Viewport& vp, const DWORD* w) {
         vp.background->imageScale = WordFloat(w[0]);
         return true;
     }},
};

// Writes the words as one chunk of four bytes each, so the background record's ten words take 40
// bytes.
void WriteSettingChunk(ISave* isave, USHORT id, const DWORD* words, int count)
{
    ULONG written = 0;
    isave->BeginChunk(id);
    isave->Write(words, static_cast<ULONG>(count) * sizeof(DWORD), &written);
    isave->EndChunk();
}

// Whether the id is base's, and its layout and index parts.
bool SplitId(USHORT id, USHORT base, bool perLayout, int* layout, int* index)
{
    // Worked out as int, so an id below the base gives a negative offset instead of wrapping
    // round.
    const int offset = static_cast<int>(id) - base;
    const int layouts = perLayout ? 2 : 1;
    // Ids between the last slot index and the next layout step belong to nobody. For a per-layout
    // setting, base + kCfgLayoutStep + 2 gives layout 1, index 2; for one that is not per layout
    // the same id is refused.
    if (offset < 0 || offset >= layouts * kCfgLayoutStep || offset % kCfgLayoutStep >= kSettingIndexes)
        return false;
    *layout = offset / kCfgLayoutStep;
    *index = offset % kCfgLayoutStep;
    return true;
}

// The setting the id names, with the layout and index parts of the id.
const ConfigSetting* FindSetting(USHORT id, int* layout, int* index)
{
    // The layout and index are written only on a match, so the caller may read them only if the
    // result is not null.
    for (const ConfigSetting& setting : kConfigSettings) {
        if (SplitId(id, setting.base, setting.perLayout, layout, index))
            return &setting;
    }
    return nullptr;
}

// Writes the file name even when it is empty, but device data only when there is some. The ids
// follow the per-layout scheme that SplitId takes apart.
void SaveBkgVariableChunks(ISave* isave, Viewport& vp, int layout, int index)
{
    const ViewportBackground& b = *vp.background;
    const USHORT layoutPart = static_cast<USHORT>(layout * kCfgLayoutStep + index);
    isave->BeginChunk(static_cast<USHORT>(kCfgBkgFileName + layoutPart));
    isave->WriteWideFromNarrow(b.fileName.c_str());
    isave->EndChunk();
    if (b.deviceData.empty())
        return;
    const int length = static_cast<int>(b.deviceData.size());
    ULONG written = 0;
    isave->BeginChunk(static_cast<USHORT>(kCfgDeviceData + layoutPart));
    // The length goes first, as an int, because the loader needs it to size its buffer.
    isave->Write(&length, sizeof length, &written);
    isave->Write(b.deviceData.data(), static_cast<ULONG>(length), &written);
    isave->EndChunk();
}

// The file name or device data chunk; false for any other id.
bool LoadBkgVariableChunk(ILoad* iload, USHORT id, int fileLayout, Viewport* const* viewports)
{
    int layout = 0;
    int index = 0;
    if (SplitId(id, kCfgBkgFileName, true, &layout, &index)) {
        char* name = nullptr;
        // The name is read before the layout is looked at, so a chunk for another layout or an
        // empty slot still counts as handled. An empty name is passed on as null.
        if (iload->ReadWideAsNarrow(&name) == IO_OK && name && layout == fileLayout && viewports[index])
            SetBkgFileName(*viewports[index], *name ? name : nullptr);
        return true;
    }
    if (!SplitId(id, kCfgDeviceData, true, &layout, &index))
        return false;
    int length = 0;
    ULONG got = 0;
    if (iload->Read(&length, sizeof length, &got) != IO_OK || got != sizeof length)
        return true;
    // The length comes from the file: only what the chunk really holds is
    // taken, never an allocation it sizes beyond that.
    const ULONG chunk = iload->CurrentChunkLength();
    // The second test must come before the subtraction, which is unsigned and would wrap for a
    // chunk shorter than the length field. A chunk of 20 bytes allows a length of at most 16.
    if (length < 0 || chunk < sizeof length || static_cast<ULONG>(length) > chunk - sizeof length)
        return true;
    std::vector<BYTE> data(static_cast<size_t>(length));
    // A length of 0 skips the read and goes on as empty data.
    if (length > 0 &&
        (iload->Read(data.data(), static_cast<ULONG>(length), &got) != IO_OK || got != static_cast<ULONG>(length)))
        return true;
    if (layout == fileLayout && viewports[index])
        SetBkgDeviceData(*viewports[index], length, data.data());
    return true;
}

} // namespace

// Writes every table setting of one viewport, plus its variable-length background chunks. The
// viewport must have a background, since several save functions use it without a test.
void SaveViewportSettings(ISave* isave, Viewport& vp, int layout, int index)
{
    for (const ConfigSetting& setting : kConfigSettings) {
        DWORD words[kMaxSettingWords] = {};
        setting.save(vp, words);
        const int layoutPart = setting.perLayout ? layout * kCfgLayoutStep : 0;
        WriteSettingChunk(isave, static_cast<USHORT>(setting.base + layoutPart + index), words, setting.words);
        // The magnifier is the table's first entry, so the file name and device data are written
        // once per viewport and ahead of the other background settings.
        if (setting.base == kCfgMagnifier)
            SaveBkgVariableChunks(isave, vp, layout, index);
    }
}

// Returns true for any id it knows, even when the chunk is short, refused or meant for another
// layout; false leaves the id for another loader.
bool LoadViewportSetting(ILoad* iload, USHORT id, int fileLayout, Viewport* const* viewports)
{
    // These chunks have no fixed size, so they are tried before the table lookup.
    if (LoadBkgVariableChunk(iload, id, fileLayout, viewports))
        return true;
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
    // A setting that is not kept per layout applies whatever layout the file used.
    const bool ofFileLayout = !setting->perLayout || layout == fileLayout;
    if (ofFileLayout && viewports[index])
        setting->load(*viewports[index], words);
    return true;
}

namespace {

// These chunks have one id each, with no layout or slot part added; LoadOlderBkgChunk gives their
// value to all slots.
constexpr USHORT kOlderBkgFileName = 0x2860;
constexpr USHORT kOlderBkgAspect = 0x2865;
constexpr USHORT kOlderBkgFirst = 0x2866;
constexpr USHORT kOlderBkgLast = 0x2867;
constexpr USHORT kOlderBkgStep = 0x2868;
constexpr USHORT kOlderBkgStartTime = 0x2869;
constexpr USHORT kOlderBkgSyncFrame = 0x286a;
constexpr USHORT kOlderBkgAnimate = 0x286b;
constexpr USHORT kOlderBkgBefore = 0x286c;
constexpr USHORT kOlderBkgAfter = 0x286d;
constexpr USHORT kOlderBkgDevice = 0x286e;
constexpr USHORT kOlderBkgFlags = 0x28f0;
constexpr USHORT kOlderBkgGamma = 0x28f1;

// The unit display record in the file: display type, metric display, US
// display, US fraction, 0 for the name, custom value, custom unit.
constexpr int kUnitRecordWords = 7;
constexpr int kDispTypeLast = UNITDISP_CUSTOM;
constexpr int kMetricDispLast = UNIT_METRIC_DISP_KM;
constexpr int kUSDispLast = UNIT_US_DISP_DEC_FT;

// Succeeds only when the full count was read. After a failure the buffer may be partly filled, so
// callers drop it.
bool ReadSettingWords(ILoad* iload, DWORD* words, int count)
{
    const ULONG bytes = static_cast<ULONG>(count) * sizeof(DWORD);
    ULONG got = 0;
    return iload->Read(words, bytes, &got) == IO_OK && got == bytes;
}

// Both ends are included, so last is the highest valid code and not a count.
bool IsCodeInRange(int value, int last)
{
    return value >= 0 && value <= last;
}

// The display code words index tables of unit names and formats: a record
// holding one outside its range is refused whole.
bool IsUnitRecordValid(const DispInfo& info)
{
    // Unlike the display codes, the fraction has no upper limit here, but it must be above 0. The
    // custom unit runs from 0 to UNITS_COUNT - 1.
    return IsCodeInRange(info.dispType, kDispTypeLast) && IsCodeInRange(info.metricDisp, kMetricDispLast) &&
           IsCodeInRange(info.usDisp, kUSDispLast) && info.usFrac > 0 &&
           IsCodeInRange(info.customUnit, UNITS_COUNT - 1);
}

} // namespace

// Every one of the kViewportSlotCount entries in viewports must point to a viewport, since they
// are used without a test. state carries the frame range from one call to the next.
bool LoadOlderBkgChunk(ILoad* iload, USHORT id, ConfigLoadState& state, Viewport* const* viewports)
{
    if (id == kOlderBkgFileName) {
        char* name = nullptr;
        if (iload->ReadWideAsNarrow(&name) != IO_OK || !name)
            return true;
        for (int k = 0; k < kViewportSlotCount; ++k)
            SetBkgFileName(*viewports[k], *name ? name : nullptr);
        return true;
    }
    // The ids from aspect to device have no gap between them, so one range test covers them; flags
    // and gamma lie apart and are named singly.
    if (id != kOlderBkgGamma && (id < kOlderBkgAspect || id > kOlderBkgDevice) && id != kOlderBkgFlags)
        return false;
    DWORD word = 0;
    if (!ReadSettingWords(iload, &word, 1))
        return true;
    // The same four bytes serve as an int here and, for gamma alone, as a float further down.
    const int value = WordInt(word);
    // First and last come in chunks of their own and are only kept until the step arrives, because
    // the range is set as a whole. First 10, last 50 and then step 2 give SetBkgFrameRange(vp, 10,
    // 50, 2); a step read before them would use what state held earlier.
    if (id == kOlderBkgFirst || id == kOlderBkgLast) {
        (id == kOlderBkgFirst ? state.olderFirst : state.olderLast) = value;
        return true;
    }
    for (int k = 0; k < kViewportSlotCount; ++k) {
        Viewport& vp = *viewports[k];
        switch (id) {
        case kOlderBkgAspect:
            SetBkgAspect(vp, value);
            break;
        case kOlderBkgStep:
            SetBkgFrameRange(vp, state.olderFirst, state.olderLast, value);
            break;
        case kOlderBkgStartTime:
            SetBkgStartTime(vp, value);
            break;
        case kOlderBkgSyncFrame:
            SetBkgSyncFrame(vp, value);
            break;
        case kOlderBkgAnimate:
            SetBkgAnimate(vp, value ? TRUE : FALSE);
            break;
        case kOlderBkgBefore:
        case kOlderBkgAfter:
            SetBkgOutOfRange(vp, id == kOlderBkgBefore ? 0 : 1, value);
            break;
        case kOlderBkgDevice:
            SetBkgDeviceFlag(vp, value ? TRUE : FALSE);
            break;
        case kOlderBkgFlags:
            SetBkgBitmapFlags(vp, value);
            break;
        case kOlderBkgGamma:
            if (IsBkgGammaValue(WordFloat(word)))
                SetBkgGamma(vp, WordFloat(word));
            break;
        default:
            break;
        }
    }
    return true;
}

void SaveUnitDisplay(ISave* isave)
{
    DispInfo info;
    GetUnitDisplayInfo(&info);
    // The name goes out before the record. On loading, the record's chunk is the one that sets the
    // program's units, and by then the name is already in state.
    isave->BeginChunk(kCfgUnitName);
    isave->WriteWideFromNarrow(info.customName.data());
    isave->EndChunk();
    // The order is the file format. LoadUnitDisplayChunk reads the words by index and passes over
    // the fifth, which is written as 0.
    const DWORD words[kUnitRecordWords] = {static_cast<DWORD>(info.dispType),
                                           static_cast<DWORD>(info.metricDisp),
                                           static_cast<DWORD>(info.usDisp),
                                           static_cast<DWORD>(info.usFrac),
                                           0,
                                           FloatWord(info.customValue),
                                           static_cast<DWORD>(info.customUnit)};
    WriteSettingChunk(isave, kCfgUnitDisplay, words, kUnitRecordWords);
}

bool LoadUnitDisplayChunk(ILoad* iload, USHORT id, ConfigLoadState& state)
{
    if (id == kCfgUnitName) {
        char* name = nullptr;
        // A chunk read without a name empties the custom name; a failed read keeps the old one.
        if (iload->ReadWideAsNarrow(&name) == IO_OK)
            state.units.customName = name ? name : "";
        return true;
    }
    if (id != kCfgUnitDisplay)
        return false;
    DWORD w[kUnitRecordWords] = {};
    if (!ReadSettingWords(iload, w, kUnitRecordWords))
        return true;
    // Works on a copy, so a refused record leaves state.units as it was. Starting from state.units
    // also keeps the custom name that was read earlier.
    DispInfo info = state.units;
    info.dispType = WordInt(w[0]);
    info.metricDisp = WordInt(w[1]);
    info.usDisp = WordInt(w[2]);
    info.usFrac = WordInt(w[3]);
    info.customValue = WordFloat(w[5]);
    info.customUnit = WordInt(w[6]);
    if (!IsUnitRecordValid(info))
        return true;
    state.units = info;
    // Without restoreUnits the record is still kept in state, but the program's units are not
    // changed.
    if (state.restoreUnits)
        SetUnitDisplayInfo(&state.units);
    return true;
}
