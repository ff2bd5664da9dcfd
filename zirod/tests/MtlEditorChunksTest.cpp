/*
 * Drives the material editor's Save and Load with chunks held in memory and checks the resulting
 * bytes and editor state. Ints and IntsOf convert between int lists and chunk bytes, and the
 * fixture's Load feeds hand-built chunks to the editor through a CountingLoad. Its post-load step
 * can be left out, so a test can look at the state as read, before old layouts are rearranged.
 * Chunk order matters: the layout chunk 0x9010 gives the slot count for the per-slot chunks after
 * it.
 */
#include "ZirodTestSupport.h"

#include <baskel/Assert.h>
#include <orvane/testing/MemoryChunks.h>

#include <cstring>
#include <string>

namespace {

// Negative values go through the DWORD cast, so -1 is stored as 0xFFFFFFFF and the range tests can
// put it in a chunk.
std::vector<BYTE> Ints(std::initializer_list<int> values)
{
    std::vector<BYTE> bytes;
    for (int v : values)
        AppendU32LE(bytes, static_cast<DWORD>(v));
    return bytes;
}

// Reads whole groups of four bytes; one to three bytes left at the end are dropped.
std::vector<int> IntsOf(const std::vector<BYTE>& bytes)
{
    std::vector<int> values;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        values.push_back(static_cast<int>(ReadU32LE(bytes.data() + at)));
    return values;
}

// Counts obsolete marks per load. Each fixture Load builds a new one, so counts never carry over
// between loads.
class CountingLoad : public MemoryLoad {
  public:
    using MemoryLoad::MemoryLoad;
    void MarkObsoleteFile() override { ++obsolete; }
    int obsolete = 0;
};

// The assert hook is a plain function with no context argument, so its records go to this shared
// list. A test clears it before installing the hook.
std::vector<std::string> s_asserts;

void RecordAssert(int line, const char* file)
{
    s_asserts.push_back(std::string(file) + ":" + std::to_string(line));
}

class ZirodChunksTest : public ZirodTest {
  protected:
    // Loads the chunks and runs the post-load fix-up, as a scene load does.
    int Load(const Chunks& chunks, bool runPostLoad = true)
    {
        CountingLoad load(chunks);
        EXPECT_EQ(IO_OK, m_editor->Load(&load));
        // The post-load step has to run while this local load object still exists.
        if (runPostLoad)
            load.RunPostLoad();
        return load.obsolete;
    }
};

TEST_F(ZirodChunksTest, SaveWritesLayoutMarksActiveSlotVersionAndDragModeInOrder)
{
    m_editor->SetActiveSlotIndex(5);
    m_editor->Slot(2).sceneMark = 3;
    MemorySave save;
    ASSERT_EQ(IO_OK, m_editor->Save(&save));

    const Chunks chunks = ChunksIn(save.bytes);
    ASSERT_EQ(5u, chunks.size());
    const USHORT ids[] = {0x9010, 0x9030, 0x09C0, 0x90B0, 0x09D0};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ids[i], chunks[i].id) << i;
    // The layout is 6 by 4, which is why the marks chunk below holds 24 values, one per slot in
    // slot order.
    EXPECT_EQ((std::vector<int>{6, 4}), IntsOf(chunks[0].data));
    std::vector<int> marks(24, 0);
    marks[2] = 3;
    EXPECT_EQ(marks, IntsOf(chunks[1].data));
    EXPECT_EQ(std::vector<int>{5}, IntsOf(chunks[2].data));
    EXPECT_EQ(std::vector<int>{2}, IntsOf(chunks[3].data));
    EXPECT_EQ(std::vector<int>{0}, IntsOf(chunks[4].data));
}

TEST_F(ZirodChunksTest, SaveReportsAFailedWrite)
{
    MemorySave save;
    save.failFromWrite = 2;
    EXPECT_NE(IO_OK, m_editor->Save(&save));
}

TEST_F(ZirodChunksTest, ARoundTripKeepsActiveSlotAndDragModeButNotTheMarks)
{
    m_editor->SetActiveSlotIndex(7);
    m_editor->Slot(4).sceneMark = 1;
    MemorySave save;
    ASSERT_EQ(IO_OK, m_editor->Save(&save));
    // Values differing from the saved ones are set first, so the 7 checked below can come only
    // from the chunks, while the mark staying 0 shows that the saved 1 was not restored.
    m_editor->SetActiveSlotIndex(0);
    m_editor->Slot(4).sceneMark = 0;

    EXPECT_EQ(0, Load(ChunksIn(save.bytes)));
    EXPECT_EQ(7, m_editor->ActiveSlot());
    EXPECT_EQ(2, m_editor->LoadedVersion());
    EXPECT_EQ(0, m_editor->Slot(4).sceneMark);
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(7), m_editor->EditedMtl());
}

TEST_F(ZirodChunksTest, OutOfRangeValuesFromAFileFallBackToTheirDefaults)
{
    // Slot 23 is the last valid index of 24, so 24 and -1 both give 0. Drag mode accepts 1 here,
    // while 2 and -3 give 0.
    const struct {
        USHORT id;
        int value;
        int active;
        int drag;
    } cases[] = {
        {0x09C0, 23, 23, 0}, {0x09C0, 24, 0, 0}, {0x09C0, -1, 0, 0},
        {0x09D0, 1, 0, 1},   {0x09D0, 2, 0, 0},  {0x09D0, -3, 0, 0},
    };
    for (const auto& c : cases) {
        // Only the active slot is reset between cases. Drag mode still holds 1 when the row with 2
        // starts, so its expected 0 must come from the load itself.
        m_editor->SetActiveSlotIndex(0);
        Load({{c.id, Ints({c.value})}, {0x90B0, Ints({2})}}, false);
        EXPECT_EQ(c.active, m_editor->ActiveSlot()) << std::hex << c.id << " " << std::dec << c.value;
        EXPECT_EQ(c.drag, m_editor->DragMode()) << std::hex << c.id << " " << std::dec << c.value;
    }
}

TEST_F(ZirodChunksTest, AFileWithoutTheVersionChunkIsMarkedObsolete)
{
    EXPECT_EQ(1, Load({{0x9010, Ints({6, 4})}, {0x09C0, Ints({1})}}));
    EXPECT_EQ(0, m_editor->LoadedVersion());
    EXPECT_EQ(0, Load({{0x90B0, Ints({2})}}));
}

TEST_F(ZirodChunksTest, OldPerSlotBytesChangeOnlySlotsWithAMaterial)
{
    MtlBase* emptied = m_editor->MtlEditorGetSlotMtl(1);
    // The lock keeps the material alive once its slot lets go of it, so its flags can still be
    // read after the load.
    emptied->SetAFlag(A_LOCK_TARGET);
    m_editor->ReplaceReference(2, nullptr);
    MtlBase* first = m_editor->MtlEditorGetSlotMtl(0);
    MtlBase* third = m_editor->MtlEditorGetSlotMtl(2);
    // Set beforehand so that the 0 byte for slot 0 in chunk 0x9060 has a flag to clear.
    first->SetMtlFlag(MTL_BACKGROUND);

    // 3 x 2 slots; the sample type byte keeps only its three bits.
    Load({{0x9010, Ints({3, 2})},
          {0x9040, {0xFA, 0x03, 0x05, 0, 0, 0}},
          {0x9050, {1, 1, 0, 0, 0, 0}},
          {0x9060, {0, 1, 1, 0, 0, 0}},
          {0x90B0, Ints({2})}},
         false);
    EXPECT_TRUE(m_editor->OldLayout());
    // 0xFA is 11111010 in binary; its low three bits are 010, so type 2 is stored from bit 10 up.
    EXPECT_EQ(2u << 10, first->GetMtlFlags() & MTL_SAMPLE_OBJECT_MASK);
    EXPECT_TRUE(first->TestMtlFlag(MTL_BACKLIGHT));
    EXPECT_FALSE(first->TestMtlFlag(MTL_BACKGROUND));
    // The empty slot 1 still uses up its byte: slot 2 gets 0x05, not the 0x03 before it.
    EXPECT_EQ(5u << 10, third->GetMtlFlags() & MTL_SAMPLE_OBJECT_MASK);
    EXPECT_TRUE(third->TestMtlFlag(MTL_BACKGROUND));
    EXPECT_EQ(0u, emptied->GetMtlFlags() & (MTL_SAMPLE_OBJECT_MASK | MTL_BACKLIGHT | MTL_BACKGROUND));
    emptied->ClearAFlag(A_LOCK_TARGET);
    emptied->CheckAutoDeleteFromCore();
}

TEST_F(ZirodChunksTest, PerSlotCountsStopAtTheSlotsAndAtNegativeLayouts)
{
    std::vector<BYTE> ones(30, 1);
    // The layout claims 10000 slots and the chunk has 30 bytes, both more than the editor holds.
    Load({{0x9010, Ints({100, 100})}, {0x9050, ones}}, false);
    for (int i = 0; i < kZirodSlots; ++i)
        EXPECT_TRUE(m_editor->MtlEditorGetSlotMtl(i)->TestMtlFlag(MTL_BACKLIGHT)) << i;

    // -6 times 4 is negative, so none of the 24 zero bytes may be applied, and slot 0 keeps the
    // backlight from the load above.
    Load({{0x9010, Ints({-6, 4})}, {0x9050, std::vector<BYTE>(24, 0)}}, false);
    EXPECT_TRUE(m_editor->MtlEditorGetSlotMtl(0)->TestMtlFlag(MTL_BACKLIGHT));
}

TEST_F(ZirodChunksTest, MarksBeforeTheLayoutAreReportedAndStillRebindTheEditedMaterial)
{
    s_asserts.clear();
    AssertHook previous = SetAssertHook(RecordAssert);
    m_editor->SetActiveSlotIndex(3);
    Load({{0x9030, Ints({1, 1, 1})}, {0x90B0, Ints({2})}}, false);
    // The hook is global, so it is put back before the checks; otherwise later tests would go on
    // recording here.
    SetAssertHook(previous);
    EXPECT_EQ(std::vector<std::string>{"zirod:6813"}, s_asserts);
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(3), m_editor->EditedMtl());
}

TEST_F(ZirodChunksTest, TheFixUpAfterAnOldSixSlotFileMovesItsSecondRow)
{
    MtlBase* before[9];
    for (int i = 0; i < 9; ++i)
        before[i] = m_editor->MtlEditorGetSlotMtl(i);
    Load({{0x9010, Ints({3, 2})}, {0x09C0, Ints({4})}});
    // In a grid three wide the second row starts at slot 3, in one six wide at slot 6. Slots 3 to
    // 5 therefore trade materials with 6 to 8, and active slot 4 becomes 7 with the same edited
    // material.
    const int moved[][2] = {{3, 6}, {4, 7}, {5, 8}};
    for (const auto& pair : moved) {
        EXPECT_EQ(before[pair[0]], m_editor->MtlEditorGetSlotMtl(pair[1]));
        EXPECT_EQ(before[pair[1]], m_editor->MtlEditorGetSlotMtl(pair[0]));
    }
    EXPECT_EQ(before[2], m_editor->MtlEditorGetSlotMtl(2));
    EXPECT_EQ(7, m_editor->ActiveSlot());
    EXPECT_FALSE(m_editor->OldLayout());
    EXPECT_EQ(before[4], m_editor->EditedMtl());
}

} // namespace
