// The chunk writer over a compound file in memory, under the plain and the
// scrambling profiles.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "ChunkTestSupport.h"

#include <baskel/Assert.h>
#include <modal/ModalQuestion.h>
#include <orvane/Log.h>
#include <orvane/testing/RecordingLog.h>

#include <functional>

namespace {

const wchar_t kStream[] = L"Scene";

// Runs `write` on a saver of a fresh stream and answers the stream's bytes.
Bytes Written(const std::function<void(SceneSaver&)>& write, int fileKind = kSceneFileKind)
{
    MemoryStorage storage;
    {
        SceneSaver saver(storage.Get(), fileKind, false);
        EXPECT_EQ(S_OK, saver.OpenWriteStream(kStream));
        write(saver);
        EXPECT_EQ(0, saver.CloseWriteStream());
        EXPECT_EQ(SceneSaver::kWriteOk, saver.ErrorState());
    }
    return storage.StreamBytes(kStream);
}

DWORD LengthWord(const Bytes& bytes, size_t at)
{
    return DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 | DWORD(bytes[at + 3]) << 24;
}

void WriteChunk(SceneSaver& saver, USHORT id, const std::function<void()>& body)
{
    saver.BeginChunk(id);
    body();
    saver.EndChunk();
}

// A data chunk `id` holding `text` widened by the system's own conversion.
Bytes SystemWidenedChunk(USHORT id, const char* text)
{
    wchar_t wide[64] = {};
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 64) - 1;
    const DWORD length = 6 + 2 * units;
    Bytes bytes = {BYTE(id), BYTE(id >> 8), BYTE(length), BYTE(length >> 8), 0, 0};
    for (int i = 0; i < units; ++i) {
        bytes.push_back(BYTE(wide[i]));
        bytes.push_back(BYTE(wide[i] >> 8));
    }
    return bytes;
}

class AssertWatch {
  public:
    AssertWatch() : m_previous(SetAssertHook([](int, const char*) {})) { ResetAssertCount(); }
    ~AssertWatch() { SetAssertHook(m_previous); }
    AssertWatch(const AssertWatch&) = delete;
    AssertWatch& operator=(const AssertWatch&) = delete;

  private:
    AssertHook m_previous;
};

} // namespace

// The sizes the writer gives chunks, plain headers.
TEST(SceneSaver, WritesChunksOfTheExpectedSize)
{
    ProfileScope plain(true);
    const struct {
        const char* name;
        std::function<void(SceneSaver&)> write;
        Bytes expected;
    } kCases[] = {
        {"empty chunk", [](SceneSaver& s) { WriteChunk(s, 0x1234, [] {}); }, {0x34, 0x12, 6, 0, 0, 0}},
        {"container of one empty child",
         [](SceneSaver& s) { WriteChunk(s, 0x2000, [&] { WriteChunk(s, 0x0001, [] {}); }); },
         {0x00, 0x20, 12, 0, 0, 0x80, 0x01, 0x00, 6, 0, 0, 0}},
        {"narrow abc",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteNarrowString("abc"); }); },
         {0x10, 0, 9, 0, 0, 0, 'a', 'b', 'c'}},
        {"wide abc",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteWideString(L"abc"); }); },
         {0x10, 0, 12, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}},
        {"wide from narrow",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteWideFromNarrow("ab"); }); },
         {0x10, 0, 10, 0, 0, 0, 'a', 0, 'b', 0}},
        // Bytes past 0x7F, first or later in a name, are the system's to convert (a byte taken as
        // its code point would get 0x80 and 0x8A wrong under the usual code pages).
        {"wide from narrow past 0x7F",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteWideFromNarrow("Box\x80\xE9 01"); }); },
         SystemWidenedChunk(0x10, "Box\x80\xE9 01")},
        {"wide from narrow starting past 0x7F",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteWideFromNarrow("\x8At\xE9"); }); },
         SystemWidenedChunk(0x10, "\x8At\xE9")},
        {"wide from empty narrow",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteWideFromNarrow(""); }); },
         {0x10, 0, 6, 0, 0, 0}},
        {"narrow from wide",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteNarrowFromWide(L"ab"); }); },
         {0x10, 0, 8, 0, 0, 0, 'a', 'b'}},
        {"empty wide string",
         [](SceneSaver& s) { WriteChunk(s, 0x10, [&] { s.WriteWideString(L""); }); },
         {0x10, 0, 6, 0, 0, 0}},
        {"null strings write nothing",
         [](SceneSaver& s) {
             WriteChunk(s, 0x10, [&] {
                 EXPECT_EQ(IO_OK, s.WriteNarrowString(nullptr));
                 EXPECT_EQ(IO_OK, s.WriteWideString(nullptr));
             });
         },
         {0x10, 0, 6, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Written(c.write));
    }
}

// Balanced calls leave the depth as it was; a chunk over 64 KB gets its
// length even though its header left the buffer long before.
TEST(SceneSaver, BalancedCallsAndLargeChunks)
{
    ProfileScope plain(true);
    const Bytes big(200000, 0x5A);
    const Bytes bytes = Written([&](SceneSaver& s) {
        EXPECT_EQ(0, s.ChunkDepth());
        s.BeginChunk(0x2000);
        s.BeginChunk(0x2001);
        EXPECT_EQ(2, s.ChunkDepth());
        ULONG written = 0;
        EXPECT_EQ(IO_OK, s.Write(big.data(), static_cast<ULONG>(big.size()), &written));
        EXPECT_EQ(big.size(), written);
        s.EndChunk();
        WriteChunk(s, 0x2002, [] {});
        s.EndChunk();
        EXPECT_EQ(0, s.ChunkDepth());
    });
    ASSERT_EQ(6 + 6 + big.size() + 6, bytes.size());
    EXPECT_EQ(0x80000000u | bytes.size(), LengthWord(bytes, 2));
    EXPECT_EQ(6 + big.size(), LengthWord(bytes, 8));
    EXPECT_EQ(6u, LengthWord(bytes, 6 + 6 + big.size() + 2));
}

// A chunk begun in a chunk that already holds data: the warning, and the
// chunk becomes a container that keeps its data.
TEST(SceneSaver, BeginInsideDataChunkWarnsAndKeepsTheData)
{
    ProfileScope plain(true);
    AssertWatch watch;
    Modal::QueueAnswer(IDOK);
    const Bytes bytes = Written([](SceneSaver& s) {
        WriteChunk(s, 0x30, [&] {
            s.WriteNarrowString("xy");
            WriteChunk(s, 0x31, [] {});
        });
    });
    const auto asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Can't begin chunk inside Data chunk", asked[0].text);
    EXPECT_EQ(L"Scene File Warning", asked[0].caption);
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
    EXPECT_EQ((Bytes{0x30, 0, 14, 0, 0, 0x80, 'x', 'y', 0x31, 0, 6, 0, 0, 0}), bytes);
}

// An EndChunk with nothing open goes to the system log and the save goes
// on.
TEST(SceneSaver, UnbalancedEndChunkIsLogged)
{
    ProfileScope plain(true);
    RecordingLog log;
    LogSys* previous = GetCoreLog();
    SetCoreLog(&log);
    const Bytes bytes = Written([](SceneSaver& s) {
        s.EndChunk();
        WriteChunk(s, 0x40, [] {});
    });
    SetCoreLog(previous);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(SYSLOG_ERROR, log.entries[0].type);
    EXPECT_TRUE(log.entries[0].showBox);
    EXPECT_EQ("Scene File Error", log.entries[0].title);
    EXPECT_EQ("Unbalanced EndChunk", log.entries[0].text);
    EXPECT_EQ((Bytes{0x40, 0, 6, 0, 0, 0}), bytes);
}

// Under the scene profile the header is the scrambled length, then the
// mapped id; the data are scrambled; a material library stays plain.
TEST(SceneSaver, ScramblesSceneFilesButNotMaterialLibraries)
{
    ProfileScope scene(false);
    FileFormatTable& table = GetFileFormatTable();
    const auto write = [](SceneSaver& s) { WriteChunk(s, 0x0123, [&] { s.WriteNarrowString("data"); }); };
    const Bytes scrambled = Written(write);
    ASSERT_EQ(10u, scrambled.size());
    BYTE length[4] = {scrambled[0], scrambled[1], scrambled[2], scrambled[3]};
    table.ScrambleChunkData(0x0123, length, 4);
    EXPECT_EQ(10u, LengthWord(Bytes(length, length + 4), 0));
    EXPECT_EQ(table.MapChunkId(0x0123), scrambled[4] | scrambled[5] << 8);
    EXPECT_NE(0x0123, scrambled[4] | scrambled[5] << 8);
    EXPECT_NE((Bytes{'d', 'a', 't', 'a'}), Bytes(scrambled.begin() + 6, scrambled.end()));

    EXPECT_EQ((Bytes{0x23, 0x01, 10, 0, 0, 0, 'd', 'a', 't', 'a'}), Written(write, kMaterialLibraryKind));
}

// Writes that fail make the error state sticky; the save goes on writing.
TEST(SceneSaver, FailedStreamMakesTheErrorSticky)
{
    ProfileScope plain(true);
    MemoryStorage storage;
    SceneSaver saver(storage.Get(), kSceneFileKind, false);
    // No stream open: the chunk writes fail.
    AssertWatch watch;
    saver.BeginChunk(0x50);
    ULONG written = 0;
    EXPECT_EQ(IO_ERROR, saver.Write("abc", 3, &written));
    saver.EndChunk();
    EXPECT_NE(SceneSaver::kWriteOk, saver.ErrorState());
    EXPECT_EQ(S_OK, saver.OpenWriteStream(kStream));
    EXPECT_NE(SceneSaver::kWriteOk, saver.ErrorState());
    EXPECT_EQ(0, saver.CloseWriteStream());
}

// Compress-on-save with no usable TEMP: one "Disk Error" box for the whole
// saver, the streams written plain, and the file reads once TEMP works
// again.
TEST(SceneSaver, UnwritableTempWarnsOncePerSaverAndTheFileStillLoads)
{
    ProfileScope scene(false);
    MemoryStorage storage;
    const wchar_t* const kStreams[] = {L"Scene", L"Config"};
    {
        TempVariable temp(MissingFolder());
        Modal::QueueAnswer(IDOK);
        SceneSaver saver(storage.Get(), kSceneFileKind, true);
        for (const wchar_t* name : kStreams) {
            ASSERT_EQ(S_OK, saver.OpenWriteStream(name));
            WriteChunk(saver, 0x0123, [&] { saver.WriteNarrowString("data"); });
            ASSERT_EQ(0, saver.CloseWriteStream());
        }
        EXPECT_EQ(SceneSaver::kWriteOk, saver.ErrorState());
        const auto asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(L"Disk Error", asked[0].caption);
    }
    GetFileFormatTable().SelectProfileForFile(false, "C:\\scenes\\test.lumo");
    SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
    for (const wchar_t* name : kStreams) {
        ASSERT_EQ(S_OK, loader.OpenReadStream(name));
        ASSERT_EQ(IO_OK, loader.OpenChunk());
        EXPECT_EQ(0x0123, loader.CurrentChunkId());
        char* text = nullptr;
        ASSERT_EQ(IO_OK, loader.ReadNarrowString(&text));
        EXPECT_STREQ("data", text);
        loader.CloseChunk();
        loader.CloseReadStream();
    }
}
