// The render globals' scene chunks and the flag word they give.
#include <render/RenderGlobals.h>

#include <services/testing/BatchModeShellServices.h>

#include <orvane/controls/Gamma.h>
#include <orvane/services/SceneState.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Packs the bit pattern of each float as four little-endian bytes, the same layout Ints gives
// whole numbers, so both can be joined into one chunk. The bits are copied with memcpy because a
// cast to DWORD would convert the value: 1.8f would become 1.
std::vector<BYTE> Floats(std::initializer_list<float> values)
{
    std::vector<BYTE> bytes;
    for (float v : values) {
        DWORD bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        AppendU32LE(bytes, bits);
    }
    return bytes;
}

// Gives four bytes for each value, in list order. The tests use it both to build chunks for
// loading and to state the bytes a save must produce, so a chunk of the wrong length fails the
// comparison as well.
std::vector<BYTE> Ints(std::initializer_list<int> values)
{
    std::vector<BYTE> bytes;
    for (int v : values)
        AppendU32LE(bytes, static_cast<DWORD>(v));
    return bytes;
}

// The globals, the gamma manager and the core's tables are program-wide:
// each test puts them back.
class RenderGlobalsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The outside values are read before the reset below, so whatever the reset or a test
        // changes, TearDown has the state from before the test to go back to.
        m_gamma = gammaMgr;
        m_hotTable = GetHotTableStandard();
        m_layerDepth = GetMaximumGBufferLayerDepth();
        ResetRenderGlobals();
    }
    void TearDown() override
    {
        ResetRenderGlobals();
        // These five gamma fields are the ones the first two chunks of OtherScene can change. A
        // test that alters another field of the manager must restore it here too.
        gammaMgr.Enable(m_gamma.enable);
        gammaMgr.SetFileInGamma(m_gamma.fileInGamma);
        gammaMgr.SetFileOutGamma(m_gamma.fileOutGamma);
        gammaMgr.dithTrue = m_gamma.dithTrue;
        gammaMgr.dithPaletted = m_gamma.dithPaletted;
        BuildHotTable(m_hotTable);
        SetMaximumGBufferLayerDepth(m_layerDepth);
    }

    // A file as another scene would carry it.
    static Chunks OtherScene()
    {
        // Chunk 0x100 is mixed: an int for the enable switch, then the file-in and file-out gammas
        // as floats, twelve bytes in all.
        std::vector<BYTE> gamma = Ints({1});
        const std::vector<BYTE> fileGammas = Floats({1.8f, 2.4f});
        gamma.insert(gamma.end(), fileGammas.begin(), fileGammas.end());
        // The seven ints of 0x300 fill words 1 to 5, then 7 and 8, so 7, 8, 9 land in word5, word7
        // and word8. Chunks 0x700 and 0x800 are empty because their presence alone sets word15 and
        // word16. 0x600, the chunk of word14, is left out on purpose for the load test.
        return {{0x100, gamma},      {0x200, Ints({1, 0})}, {0x300, Ints({1, 2, 0, 1, 7, 8, 9})},
                {0x400, Ints({32})}, {0x500, Ints({5})},    {0x700, {}},
                {0x800, {}}};
    }

    // Starts outside batch mode. A test that wants a scene's globals applied has to set the word
    // to 1 itself.
    BatchModeShellServices m_batch{FALSE};
    GammaMgr m_gamma;
    int m_hotTable = 0;
    int m_layerDepth = 0;
};

// With every flag at 0 a save gives the five value chunks only. Each flag that is set adds one
// empty chunk after them.
TEST_F(RenderGlobalsTest, SaveWritesWordsAndFlagChunksOnlyWhenSet)
{
    MemorySave plain;
    ASSERT_EQ(IO_OK, SaveRenderGlobalsChunks(&plain));
    Chunks chunks = plain.TopChunks();
    ASSERT_EQ(5u, chunks.size());
    EXPECT_EQ(0x300, chunks[2].id);
    EXPECT_EQ(Ints({0, 0, 1, 0, 15, 0, 0}), chunks[2].data) << "words 1-5, 7, 8";
    EXPECT_EQ(Ints({16}), chunks[3].data);
    EXPECT_EQ(Ints({20}), chunks[4].data);

    // word15 stays 0, so 0x700 is skipped and 0x800 follows 0x600 directly as the seventh chunk.
    GetRenderGlobals().word14 = 1;
    GetRenderGlobals().word16 = 1;
    MemorySave flagged;
    ASSERT_EQ(IO_OK, SaveRenderGlobalsChunks(&flagged));
    chunks = flagged.TopChunks();
    ASSERT_EQ(7u, chunks.size());
    EXPECT_EQ(0x600, chunks[5].id);
    EXPECT_EQ(0x800, chunks[6].id);
    EXPECT_TRUE(chunks[6].data.empty());
}

TEST_F(RenderGlobalsTest, OnlyBatchWordOneAppliesAScenesGlobals)
{
    // The value 2 shows that the batch word is compared with 1 and not just tested for being
    // nonzero. In both cases the load still reports IO_OK: ignoring the chunks is not an error.
    for (BOOL word : {0, 2}) {
        SCOPED_TRACE(word);
        m_batch.batch = word;
        MemoryLoad load(OtherScene());
        EXPECT_EQ(IO_OK, LoadRenderGlobalsChunks(&load));
        EXPECT_EQ(m_gamma.fileInGamma, gammaMgr.fileInGamma);
        EXPECT_EQ(0, GetRenderGlobals().word15);
        EXPECT_EQ(16, GetRenderGlobals().word12);
    }

    m_batch.batch = 1;
    // Set beforehand because the loaded scene has no 0x600 chunk: only a clear done by the load
    // itself can bring it back to 0.
    GetRenderGlobals().word14 = 1;
    MemoryLoad load(OtherScene());
    ASSERT_EQ(IO_OK, LoadRenderGlobalsChunks(&load));
    EXPECT_TRUE(gammaMgr.IsEnabled());
    EXPECT_EQ(1.8f, gammaMgr.GetFileInGamma());
    EXPECT_EQ(2.4f, gammaMgr.GetFileOutGamma());
    EXPECT_EQ(1, gammaMgr.dithTrue);
    EXPECT_EQ(0, gammaMgr.dithPaletted);
    const RenderGlobals& g = GetRenderGlobals();
    EXPECT_EQ(1, g.numberFilesByRenderedFrame);
    EXPECT_EQ(2, g.word2);
    EXPECT_EQ(0, g.fieldOrder);
    EXPECT_EQ(1, g.videoColorStandard);
    EXPECT_EQ(1, GetHotTableStandard()) << "the colour-check table follows word 4";
    EXPECT_EQ(7, g.word5);
    EXPECT_EQ(9, g.word8);
    // Word 6 is not among the words of chunk 0x300, so the load leaves it at its reset value.
    EXPECT_EQ(1.5f, g.sizeQueryValue);
    EXPECT_EQ(32, g.word12);
    EXPECT_EQ(5, g.maxGBufferLayerDepth);
    EXPECT_EQ(5, GetMaximumGBufferLayerDepth());
    EXPECT_EQ(0, g.word14) << "cleared before reading";
    EXPECT_EQ(1, g.word15);
    EXPECT_EQ(1, g.word16);
}

TEST_F(RenderGlobalsTest, RoundTripInBatchAndWord16IsNotCleared)
{
    GetRenderGlobals().word15 = 1;
    GetRenderGlobals().word7 = 3;
    MemorySave save;
    ASSERT_EQ(IO_OK, SaveRenderGlobalsChunks(&save));
    // After this reset the values 1 and 3 checked below can only come from the saved bytes.
    ResetRenderGlobals();
    // Set after the save, so the bytes hold no 0x800 chunk. The load still leaves the 1 in place,
    // unlike word14, which it clears first.
    GetRenderGlobals().word16 = 1;
    m_batch.batch = 1;
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, LoadRenderGlobalsChunks(&load));
    EXPECT_EQ(1, GetRenderGlobals().word15);
    EXPECT_EQ(3, GetRenderGlobals().word7);
    EXPECT_EQ(1, GetRenderGlobals().word16);
}

TEST_F(RenderGlobalsTest, ShortChunkIsAnError)
{
    m_batch.batch = 1;
    // The good chunk comes first, so its 40 is already stored when 0x300 turns out to hold two
    // ints instead of seven. The error does not undo earlier chunks, and the short one leaves the
    // first word at 0.
    MemoryLoad load(Chunks{{0x400, Ints({40})}, {0x300, Ints({1, 2})}});
    EXPECT_EQ(IO_ERROR, LoadRenderGlobalsChunks(&load));
    EXPECT_EQ(40, GetRenderGlobals().word12);
    EXPECT_EQ(0, GetRenderGlobals().numberFilesByRenderedFrame);
}

// The two inputs set separate bits, so both together give 4 + 8 = 12.
TEST_F(RenderGlobalsTest, FlagWordTakesValueFourFromWord15AndEightFromHideFrozen)
{
    struct Case {
        int word15;
        int hideFrozen;
        int flags;
    } cases[] = {{0, 0, 0}, {1, 0, 4}, {0, 1, 8}, {1, 1, 12}};
    for (const Case& c : cases) {
        GetRenderGlobals().word15 = c.word15;
        EXPECT_EQ(c.flags, RenderGlobalsFlagWord(GetRenderGlobals(), c.hideFrozen)) << c.word15 << c.hideFrozen;
    }
}

} // namespace
