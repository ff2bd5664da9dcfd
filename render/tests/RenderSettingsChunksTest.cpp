// The render settings' scene-file chunks, over an in-memory chunk stream.
#include <render/OutputFormats.h>
#include <render/RenderSettings.h>

#include <services/testing/BatchModeShellServices.h>

#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Checks which chunks RenderSettings::Save writes and which field values Load makes of them. One
// direction fills in settings, saves them through Saved and looks at the resulting chunks. The
// other builds chunks by hand, loads them and looks at the fields. The round trip joins the two by
// feeding what Saved returned into a MemoryLoad. The load rules sit in a table whose cases start
// from the same prepared settings, so a case shows what its own chunks changed and what they left
// alone.
std::vector<BYTE> FloatBytes(float value)
{
    DWORD bits = 0;
    // Copies the bit pattern, not the value: 1.25f becomes 0x3FA00000, where a plain cast to an
    // integer would give 1.
    std::memcpy(&bits, &value, sizeof bits);
    return Int32Bytes(static_cast<int>(bits));
}

bool HasChunk(const Chunks& chunks, USHORT id)
{
    return std::any_of(chunks.begin(), chunks.end(), [id](const Chunk& c) { return c.id == id; });
}

// The result points into the list passed in, so that list has to outlive it. If an id occurs twice
// the first one is found, and null means there is none.
const Chunk* FindChunk(const Chunks& chunks, USHORT id)
{
    for (const Chunk& c : chunks)
        if (c.id == id)
            return &c;
    return nullptr;
}

Chunks Saved(RenderSettings& settings)
{
    MemorySave save;
    // EXPECT, because the fatal ASSERT form only compiles in functions returning void. After a
    // failed save the caller still gets whatever chunks were written.
    EXPECT_EQ(IO_OK, settings.Save(&save));
    return save.TopChunks();
}

TEST(RenderSettingsChunks, FlagAndViewChunksOnlyWhenSet)
{
    RenderSettings plain(kRenderModeProduction);
    const Chunks plainChunks = Saved(plain);
    // A flag that is off leaves no chunk at all, so a reader has to take absence as the answer.
    for (USHORT id : {0x560, 0x570, 0x580, 0x590, 0x5A0, 0x5C0, 0x5F0})
        EXPECT_FALSE(HasChunk(plainChunks, id)) << std::hex << id;
    // These are written even when the settings still hold their defaults.
    for (USHORT id : {0x100, 0x130, 0x170, 0x199, 0x190, 0x340, 0x400, 0x410, 0x5D0, 0x5E0})
        EXPECT_TRUE(HasChunk(plainChunks, id)) << std::hex << id;
    EXPECT_EQ(1u, FindChunk(plainChunks, 0x5D0)->data.size());

    RenderSettings flagged(kRenderModeProduction);
    flagged.m_pixelAspectLocked = 1;
    flagged.m_imageAspectLocked = 1;
    flagged.m_customPixelAspectLock = 1;
    flagged.m_customImageAspectLock = 1;
    flagged.m_skipExistingFiles = 1;
    // The view chunk 0x5F0 is expected with the active view off and a view number set. The plain
    // settings above, with the defaults 1 and -1, write none.
    flagged.m_useActiveView = 0;
    flagged.m_lockedView = 42;
    const Chunks flaggedChunks = Saved(flagged);
    // Presence is the whole message of these chunks: they carry no data. The null test comes first
    // so that a missing chunk fails the check instead of being dereferenced.
    for (USHORT id : {0x560, 0x570, 0x580, 0x590, 0x5A0})
        EXPECT_TRUE(FindChunk(flaggedChunks, id) && FindChunk(flaggedChunks, id)->data.empty()) << std::hex << id;
    // Fatal, since the next line dereferences what FindChunk returns.
    ASSERT_TRUE(HasChunk(flaggedChunks, 0x5F0));
    EXPECT_EQ(Int32Bytes(42), FindChunk(flaggedChunks, 0x5F0)->data);
}

TEST(RenderSettingsChunks, RoundTripKeepsEveryField)
{
    RenderSettings source(kRenderModeProduction);
    source.m_timeType = kTimeTypeRange;
    // A negative start shows that times keep their sign through the chunk.
    source.m_rangeStart = -480;
    source.m_rangeEnd = 9600;
    source.m_everyNth = 2;
    source.m_fileNumberBase = 100;
    source.m_saveFile = 1;
    source.m_output.SetName("c:\\renders\\frame.png");
    source.m_device.SetDevice("Recorder");
    // In memory the format is an index; in the file it is the id 10513, and the load has to turn
    // that back into 16.
    source.m_outputFormat = 16; // PAL
    source.m_width = 768;
    source.m_height = 576;
    source.m_pixelAspect = 1.0f;
    // The same aperture that format id 10513 brings with it on load.
    source.m_apertureWidth = 20.12f;
    source.m_customWidth = 333;
    source.m_optionB = 1;
    source.m_optionG = 0;
    source.m_effects = 0;
    source.m_pixelAspectLocked = 1;
    source.m_frameList = "4,8-9";
    source.m_useActiveView = 0;
    source.m_lockedView = 3;
    const Chunks chunks = Saved(source);
    EXPECT_EQ(Int32Bytes(10513), FindChunk(chunks, 0x199)->data) << "the format is stored by its name id";

    RenderSettings target(kRenderModeProduction);
    MemoryLoad load(chunks);
    // Fatal, because the field checks below mean nothing after a failed load.
    ASSERT_EQ(IO_OK, target.Load(&load));
    EXPECT_EQ(kTimeTypeRange, target.m_timeType);
    EXPECT_EQ(-480, target.m_rangeStart);
    EXPECT_EQ(9600, target.m_rangeEnd);
    EXPECT_EQ(2, target.m_everyNth);
    EXPECT_EQ(100, target.m_fileNumberBase);
    EXPECT_EQ(1, target.m_saveFile);
    EXPECT_STREQ("c:\\renders\\frame.png", target.m_output.Name());
    EXPECT_STREQ("Recorder", target.m_device.Device());
    EXPECT_EQ(16, target.m_outputFormat);
    EXPECT_EQ(768, target.m_width);
    EXPECT_EQ(576, target.m_height);
    EXPECT_EQ(20.12f, target.m_apertureWidth);
    // The custom width chunk comes after the width chunk, so it wins.
    EXPECT_EQ(333, target.m_customWidth);
    EXPECT_EQ(1, target.m_optionB);
    EXPECT_EQ(0, target.m_optionG);
    EXPECT_EQ(0, target.m_effects);
    EXPECT_EQ(1, target.m_pixelAspectLocked);
    EXPECT_STREQ("4,8-9", target.m_frameList.data());
    // The target starts with the active view on, so the load has to switch it off as well as take
    // view 3.
    EXPECT_EQ(0, target.m_useActiveView);
    EXPECT_EQ(3, target.m_lockedView);
}

// Settings before a load: format 3, aperture 99, use active view, locks on.
struct LoadCase {
    const char* name;
    Chunks chunks;
    // Handed to BatchModeShellServices for the length of the load. The cases use 0, 1 and 2, and
    // only 2 drops the hand-off.
    BOOL batchWord;
    // A plain function pointer, so the lambdas in the table cannot capture anything and judge the
    // loaded settings alone.
    void (*check)(const RenderSettings&);
};

TEST(RenderSettingsChunks, LoadRules)
{
    const LoadCase cases[] = {
        {"unknown format id leaves the format",
         {{0x199, Int32Bytes(9999)}},
         0,
         [](const RenderSettings& s) {
             // An id found in no format is passed over without an error, and the aperture stays at
             // 99 too.
             EXPECT_EQ(3, s.m_outputFormat);
             EXPECT_EQ(99.0f, s.m_apertureWidth);
         }},
        {"format id takes the format's aperture",
         {{0x199, Int32Bytes(10513)}},
         0,
         [](const RenderSettings& s) {
             EXPECT_EQ(16, s.m_outputFormat);
             EXPECT_EQ(20.12f, s.m_apertureWidth);
         }},
        {"Custom keeps the aperture",
         {{0x199, Int32Bytes(10243)}},
         0,
         [](const RenderSettings& s) {
             // Id 10243 does select format 0, but this format brings no aperture of its own, so
             // the 99 set before the load survives.
             EXPECT_EQ(0, s.m_outputFormat);
             EXPECT_EQ(99.0f, s.m_apertureWidth);
         }},
        {"old index through the old table",
         {{0x198, Int32Bytes(15)}},
         0,
         [](const RenderSettings& s) {
             // Old indexes are not today's: 15 in chunk 0x198 ends up as format 17, so the number
             // must not be used directly.
             EXPECT_EQ(17, s.m_outputFormat); // PALPVR
             EXPECT_EQ(20.12f, s.m_apertureWidth);
         }},
        {"old index past the old table",
         {{0x198, Int32Bytes(17)}},
         0,
         [](const RenderSettings& s) { EXPECT_EQ(3, s.m_outputFormat); }},
        {"negative old index",
         {{0x198, Int32Bytes(-1)}},
         0,
         [](const RenderSettings& s) { EXPECT_EQ(3, s.m_outputFormat); }},
        {"size chunks also set the custom values",
         {{0x190, Int32Bytes(500)}, {0x200, Int32Bytes(250)}, {0x210, FloatBytes(1.25f)}},
         0,
         [](const RenderSettings& s) {
             // No custom chunk is present here, so the custom values follow the plain ones. Where
             // both exist, as in the round trip, the later chunk decides.
             EXPECT_EQ(500, s.m_customWidth);
             EXPECT_EQ(250, s.m_customHeight);
             EXPECT_EQ(1.25f, s.m_customPixelAspect);
             EXPECT_EQ(500, s.m_width);
         }},
        {"save file without an output name",
         {{0x150, Int32Bytes(1)}},
         0,
         [](const RenderSettings& s) { EXPECT_EQ(0, s.m_saveFile); }},
        {"hand-off kept interactively",
         {{0x170, Int32Bytes(1)}},
         0,
         [](const RenderSettings& s) { EXPECT_EQ(1, s.m_handOff); }},
        {"hand-off kept in batch word 1",
         {{0x170, Int32Bytes(1)}},
         1,
         [](const RenderSettings& s) { EXPECT_EQ(1, s.m_handOff); }},
        {"hand-off dropped in batch word 2",
         {{0x170, Int32Bytes(1)}},
         2,
         [](const RenderSettings& s) { EXPECT_EQ(0, s.m_handOff); }},
        {"every Nth of 0 is 1",
         {{0x130, Int32Bytes(0)}},
         0,
         [](const RenderSettings& s) { EXPECT_EQ(1, s.m_everyNth); }},
        {"no view chunk keeps the active view",
         {{0x100, Int32Bytes(kTimeTypeRange)}},
         0,
         [](const RenderSettings& s) {
             EXPECT_EQ(1, s.m_useActiveView);
             EXPECT_EQ(kTimeTypeRange, s.m_timeType);
         }},
        {"load clears locks and skip first",
         {},
         0,
         [](const RenderSettings& s) {
             // An off flag is saved as no chunk, so without this clearing a lock set before the
             // load would stay on after reading a file that has it off.
             EXPECT_EQ(0, s.m_pixelAspectLocked);
             EXPECT_EQ(0, s.m_imageAspectLocked);
             EXPECT_EQ(0, s.m_skipExistingFiles);
             EXPECT_EQ(1, s.m_customPixelAspectLock) << "the custom locks are only set by their chunks";
         }},
        {"unknown chunks are skipped",
         {{0x777, Int32Bytes(5)}, {0x140, Int32Bytes(0)}},
         0,
         [](const RenderSettings& s) { EXPECT_EQ(0, s.m_showRenderedFrame); }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each pass, so every load runs under the batch word of its own case.
        BatchModeShellServices batch(c.batchWord);
        RenderSettings s(kRenderModeProduction);
        s.m_outputFormat = 3;
        // Neither the default 36 nor the 20.12 of the tested formats, so an untouched aperture is
        // easy to tell from a replaced one.
        s.m_apertureWidth = 99.0f;
        s.m_pixelAspectLocked = s.m_imageAspectLocked = s.m_skipExistingFiles = 1;
        s.m_customPixelAspectLock = 1;
        MemoryLoad load(c.chunks);
        // A failure here leaves the whole test, so the cases after it do not run.
        ASSERT_EQ(IO_OK, s.Load(&load));
        c.check(s);
    }
}

TEST(RenderSettingsChunks, ShortChunkEndsTheLoadWithAnError)
{
    RenderSettings s(kRenderModeProduction);
    // The middle chunk has two bytes where a whole number is expected. The width before it is
    // taken, the height keeps its default 480, and the valid time type after it is never applied.
    MemoryLoad load(Chunks{{0x190, Int32Bytes(300)}, {0x200, {1, 2}}, {0x100, Int32Bytes(kTimeTypeRange)}});
    EXPECT_EQ(IO_ERROR, s.Load(&load));
    EXPECT_EQ(300, s.m_width) << "what was read stays";
    EXPECT_EQ(480, s.m_height);
    EXPECT_EQ(kTimeTypeSingleFrame, s.m_timeType);
}

TEST(RenderSettingsChunks, WriteFailureIsReported)
{
    RenderSettings s(kRenderModeProduction);
    MemorySave save;
    // Writes start failing partway through, so an error from the middle of the save has to reach
    // its return value. The check accepts any code but IO_OK.
    save.failFromWrite = 3;
    EXPECT_NE(IO_OK, s.Save(&save));
}

} // namespace
