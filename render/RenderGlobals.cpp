// The render globals in a scene file (inside scene chunk 0x2160), payloads
// little-endian 4-byte values:
//   0x100 gamma: enable (int), file input gamma, file output gamma (floats)
//   0x200 the gamma manager's two dither flags (ints)
//   0x300 words 1, 2, 3, 4, 5, 7, 8 (seven ints)
//   0x400 word 12, 0x500 word 13
//   0x600 / 0x700 / 0x800 empty, present when word 14 / 15 / 16 is set
// Words 0, 6 and 9-11 are not saved.
#include <render/RenderGlobals.h>

#include <render/intern/ChunkValues.h>

#include <services/AppShellServices.h>

#include <baskel/CStr.h>
#include <orvane/controls/Gamma.h>
#include <orvane/services/SceneState.h>

namespace {

// These ids are the on-disk format: renumbering one makes the loader skip that chunk in existing
// scenes, because an unknown id is ignored.
enum : USHORT {
    kGammaChunk = 0x100,
    kGammaFlagsChunk = 0x200,
    kWordsChunk = 0x300,
    kWord12Chunk = 0x400,
    kWord13Chunk = 0x500,
    kWord14Chunk = 0x600,
    kWord15Chunk = 0x700,
    kWord16Chunk = 0x800,
};

// The batch-mode word under which a scene's globals are applied.
constexpr BOOL kBatchModeAppliesGlobals = 1;

// The values are matched to the fields by position, so a field added or moved in the struct must
// be added or moved here too. For example, the fourth value sets fieldOrder to 1, and 16 and 20
// land in word12 and maxGBufferLayerDepth.
constexpr RenderGlobals kDefaultRenderGlobals = {1, 0, 0, 1, 0, 15, 1.5f, 0, 0, {0.0f, 0.0f, 0.0f}, 16, 20, 0, 0, 0};

RenderGlobals s_globals = kDefaultRenderGlobals;

constexpr int kDefaultBeepFrequency = 440; // Hz
constexpr int kDefaultBeepDuration = 200;  // ms

// The end-of-render and adopt-file-gamma settings live outside the record, so neither a scene save
// nor ResetRenderGlobals touches them.
int s_endBeep = 0;
int s_endBeepFrequency = kDefaultBeepFrequency;
int s_endBeepDuration = kDefaultBeepDuration;
int s_endSound = 0;
CStr s_endSoundFile;
int s_adoptFileGamma = 0;

// Its memory layout is the 0x300 payload, so the count and order of the ints must stay as they
// are.
struct SavedWords {
    int words[7];
};

// Word 6 is skipped, so from index 5 on the index no longer trails the word number by one:
// words[4] is word5, but words[5] is word7. TakeWords must mirror this order exactly.
SavedWords WordsOf(const RenderGlobals& g)
{
    return {{g.numberFilesByRenderedFrame, g.word2, g.fieldOrder, g.videoColorStandard, g.word5, g.word7, g.word8}};
}

void TakeWords(RenderGlobals& g, const SavedWords& saved)
{
    g.numberFilesByRenderedFrame = saved.words[0];
    g.word2 = saved.words[1];
    g.fieldOrder = saved.words[2];
    g.videoColorStandard = saved.words[3];
    g.word5 = saved.words[4];
    g.word7 = saved.words[5];
    g.word8 = saved.words[6];
}

// Read and written as one block; the field order is the file order.
struct GammaRecord {
    BOOL enable;
    float fileIn;
    float fileOut;
};

struct GammaFlags {
    int dithTrue;
    int dithPaletted;
};

// Applies one open chunk. The gamma, dither and seven-word payloads are read into a local first,
// so a failed read leaves the current settings alone. An unknown id returns IO_OK, which lets the
// caller close the chunk and go on.
IOResult LoadGlobalsChunk(ILoad* iload, USHORT id)
{
    switch (id) {
    case kGammaChunk: {
        GammaRecord gamma;
        const IOResult result = ReadChunkValue(iload, &gamma);
        if (result == IO_OK) {
            gammaMgr.Enable(gamma.enable);
            gammaMgr.SetFileInGamma(gamma.fileIn);
            gammaMgr.SetFileOutGamma(gamma.fileOut);
        }
        return result;
    }
    case kGammaFlagsChunk: {
        GammaFlags flags;
        const IOResult result = ReadChunkValue(iload, &flags);
        if (result == IO_OK) {
            gammaMgr.dithTrue = flags.dithTrue;
            gammaMgr.dithPaletted = flags.dithPaletted;
        }
        return result;
    }
    case kWordsChunk: {
        SavedWords words;
        const IOResult result = ReadChunkValue(iload, &words);
        if (result == IO_OK) {
            TakeWords(s_globals, words);
            // The table is derived from the video standard, so it has to be rebuilt when the word
            // changes.
            BuildHotTable(s_globals.videoColorStandard);
        }
        return result;
    }
    case kWord12Chunk:
        return ReadChunkValue(iload, &s_globals.word12);
    case kWord13Chunk: {
        // The depth is kept in the record for the next save and also passed on, since storing it
        // alone would not put it into effect.
        const IOResult result = ReadChunkValue(iload, &s_globals.maxGBufferLayerDepth);
        if (result == IO_OK)
            SetMaximumGBufferLayerDepth(s_globals.maxGBufferLayerDepth);
        return result;
    }
    // The chunk has no payload to read; its presence is the value.
    case kWord14Chunk:
        s_globals.word14 = 1;
        return IO_OK;
    case kWord15Chunk:
        s_globals.word15 = 1;
        return IO_OK;
    case kWord16Chunk:
        s_globals.word16 = 1;
        return IO_OK;
    default:
        return IO_OK;
    }
}

} // namespace

RenderGlobals& GetRenderGlobals()
{
    return s_globals;
}

void ResetRenderGlobals()
{
    s_globals = kDefaultRenderGlobals;
}

// Any nonzero input counts as set. With word15 at 1 and hideFrozen at 1 the result is 4 | 8 = 12;
// with hideFrozen alone it is 8.
int RenderGlobalsFlagWord(const RenderGlobals& globals, int hideFrozen)
{
    return (globals.word15 ? kRendFlagFromWord15 : 0) | (hideFrozen ? kRendFlagHideFrozen : 0);
}

// The gamma values come from the gamma manager rather than from s_globals. Write results are
// collected in the writer and reported once at the end.
IOResult SaveRenderGlobalsChunks(ISave* isave)
{
    ChunkWriter out(isave);
    const GammaRecord gamma = {gammaMgr.enable, gammaMgr.fileInGamma, gammaMgr.fileOutGamma};
    out.Value1(kGammaChunk, gamma);
    const GammaFlags flags = {gammaMgr.dithTrue, gammaMgr.dithPaletted};
    out.Value1(kGammaFlagsChunk, flags);
    out.Value1(kWordsChunk, WordsOf(s_globals));
    out.Value1(kWord12Chunk, s_globals.word12);
    out.Value1(kWord13Chunk, s_globals.maxGBufferLayerDepth);
    out.Flag(kWord14Chunk, s_globals.word14);
    out.Flag(kWord15Chunk, s_globals.word15);
    out.Flag(kWord16Chunk, s_globals.word16);
    return out.Result();
}

IOResult LoadRenderGlobalsChunks(ILoad* iload)
{
    // In any other mode the chunks are left unread and success is reported, so the rest of the
    // scene load is not stopped.
    if (IsAppBatchMode() != kBatchModeAppliesGlobals)
        return IO_OK;
    // A flag that was off when saved leaves no chunk, so nothing in the loop could clear these
    // two; without this they would keep their values from before the load.
    s_globals.word14 = 0;
    s_globals.word15 = 0;
    IOResult result;
    // The chunk is closed before its result is tested, so open and close stay paired on the error
    // path as well.
    while ((result = iload->OpenChunk()) == IO_OK) {
        result = LoadGlobalsChunk(iload, iload->CurrentChunkId());
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    // IO_END only means that there are no more chunks, so it counts as success; any other code is
    // a real failure and is passed on.
    return result == IO_END ? IO_OK : result;
}

int GetRenderEndBeep()
{
    return s_endBeep;
}

void SetRenderEndBeep(int on)
{
    s_endBeep = on;
}

int GetRenderEndBeepFrequency()
{
    return s_endBeepFrequency;
}

void SetRenderEndBeepFrequency(int hertz)
{
    s_endBeepFrequency = hertz;
}

int GetRenderEndBeepDuration()
{
    return s_endBeepDuration;
}

void SetRenderEndBeepDuration(int milliseconds)
{
    s_endBeepDuration = milliseconds;
}

int GetRenderEndSound()
{
    return s_endSound;
}

void SetRenderEndSound(int on)
{
    s_endSound = on;
}

// The pointer refers to the static string's own storage: callers must not free it, and must not
// keep it across a change of the string.
const char* GetRenderEndSoundFile()
{
    return s_endSoundFile.data();
}

int GetAdoptFileGamma()
{
    return s_adoptFileGamma;
}

void SetAdoptFileGamma(int on)
{
    s_adoptFileGamma = on;
}
