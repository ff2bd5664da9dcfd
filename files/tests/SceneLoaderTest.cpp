// The chunk reader: the tree the writer made, under every profile and with
// and without compression; its results on short and damaged chunks; the
// back-patches and the post-load callbacks.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "ChunkTestSupport.h"

#include <orvane/testing/MemoryChunks.h>
#include <orvane/testing/RecordingLog.h>

#include <functional>
#include <string>

namespace {

const wchar_t kSceneLoaderStream[] = L"Scene";

// The chunk tree: nested data and list chunks in 0x2000.
void WriteNestedChunks(SceneSaver& s)
{
    // The result is 2000{0010 2001{0011} 0012}. Each BeginChunk needs its own EndChunk, since a
    // container ends only after its children have ended.
    s.BeginChunk(0x2000);
    s.BeginChunk(0x0010);
    s.WriteNarrowString("abc");
    s.EndChunk();
    s.BeginChunk(0x2001);
    // A chunk without data, so that a length of zero is covered too.
    s.BeginChunk(0x0011);
    s.EndChunk();
    s.EndChunk();
    s.BeginChunk(0x0012);
    s.WriteWideString(L"hi");
    s.EndChunk();
    s.EndChunk();
}

void WriteSmallTree(SceneSaver& s)
{
    // One per-file value chunk stands before the tree and one after it, so the reader meets the
    // first before the chunks that follow it.
    s.WritePerFileValue(false);
    WriteNestedChunks(s);
    s.WritePerFileValue(true);
}

// The small tree and a chunk over 64 KB.
void WriteTree(SceneSaver& s)
{
    s.WritePerFileValue(false);
    WriteNestedChunks(s);
    s.BeginChunk(0x3000);
    // 70000 is above 65535, so the size does not fit in 16 bits.
    const Bytes big(70000, 0x42);
    ULONG written = 0;
    s.Write(big.data(), static_cast<ULONG>(big.size()), &written);
    s.EndChunk();
    s.WritePerFileValue(true);
}

// The chunk tree as text: id, kind and, for data chunks, size and a sum.
std::string ReadTree(SceneLoader& l)
{
    std::string text;
    // Any result but IO_OK ends the list, an error as well as the end of a container or stream.
    // After an error the text is cut short and no longer equals the expected one.
    while (l.OpenChunk() == IO_OK) {
        char head[64];
        const USHORT id = l.CurrentChunkId();
        // The value is applied to the format table before the next chunk is opened, and left out
        // of the text because it can differ between files that hold the same tree.
        if (id == kPerFileValueChunk) {
            USHORT value = 0;
            ULONG got = 0;
            l.Read(&value, sizeof value, &got);
            GetFileFormatTable().SetPerFileValue(value);
            // The continue skips the close at the end of the loop, so the chunk is closed here.
            l.CloseChunk();
            continue;
        }
        if (l.CurrentChunkKind() == CONTAINER_CHUNK) {
            snprintf(head, sizeof head, "%04X{", id);
            // The recursive call reads the children up to the container's end; the container
            // itself is closed below, at this level.
            text += head + ReadTree(l) + "}";
        } else {
            std::string body(l.CurrentChunkLength(), '\0');
            ULONG got = 0;
            // An empty chunk is not read at all and gives size 0 and sum 0, as in "0011:0:00000000
            // ".
            if (!body.empty())
                l.Read(&body[0], static_cast<ULONG>(body.size()), &got);
            unsigned sum = 0;
            // The sum depends on the order of the bytes: "ab" gives 97 * 31 + 98 = 3105 and "ba"
            // gives 3135. The cast keeps bytes above 127 positive.
            for (char c : body)
                sum = sum * 31 + static_cast<unsigned char>(c);
            // Prints the count that was read and not the chunk's length, so a short read changes
            // the text.
            snprintf(head, sizeof head, "%04X:%lu:%08X ", id, static_cast<unsigned long>(got), sum);
            text += head;
        }
        l.CloseChunk();
    }
    return text;
}

std::string RoundTrip(bool plain, bool compress)
{
    MemoryStorage storage;
    {
        // The block ends the saver and its profile before the reading profile begins. The profile
        // is declared first, so it stays in force until the saver is gone.
        ProfileScope profile(plain, true);
        SceneSaver saver(storage.Get(), kSceneFileKind, compress);
        EXPECT_EQ(S_OK, saver.OpenWriteStream(kSceneLoaderStream));
        WriteTree(saver);
        EXPECT_EQ(0, saver.CloseWriteStream());
        EXPECT_EQ(0, saver.ErrorState());
    }
    ProfileScope profile(plain, false);
    // The loader is not told whether the stream is compressed; it has to find that out from the
    // storage.
    SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
    EXPECT_EQ(S_OK, loader.OpenReadStream(kSceneLoaderStream));
    return ReadTree(loader);
}

// A loader over hand-made plain chunk bytes.
struct Fixture {
    explicit Fixture(const Bytes& bytes) : profile(true, false), loader(storage.Get(), kSceneFileKind, nullptr)
    {
        // The stream is added after the loader is built, so a test opens it itself with
        // OpenReadStream.
        storage.PutStream(kSceneLoaderStream, bytes);
    }
    // Members are built in the order declared here: the loader comes last because it takes the
    // storage and must work under the profile.
    MemoryStorage storage;
    ProfileScope profile;
    SceneLoader loader;
};

Bytes Data(const std::string& text)
{
    // No terminating zero is added: "abcd" gives 4 bytes.
    return Bytes(text.begin(), text.end());
}

// A chunk whose header claims `length`, followed by `body`.
Bytes RawChunk(USHORT id, DWORD length, const Bytes& body)
{
    // A plain header has 6 bytes, the id in 2 and the length in 4, low byte first. The length
    // counts the header, and its top bit 0x80000000 marks a container. It is not compared with the
    // body, so a test can claim a wrong one.
    Bytes out{static_cast<BYTE>(id), static_cast<BYTE>(id >> 8)};
    AppendU32LE(out, length);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Appends its name to a shared log when it runs, so the log shows the order of the calls.
class OrderCallback : public PostLoadCallback {
  public:
    OrderCallback(int priority, std::string name, std::string* log) : m_priority(priority), m_name(name), m_log(log) {}
    void proc(ILoad* iload) override
    {
        *m_log += m_name + " ";
        // Registers a further callback from inside the run, which is how the test adds callbacks
        // while a pass is under way.
        if (then)
            iload->AddPostLoadCallback(then);
    }
    int Priority() override { return m_priority; }
    PostLoadCallback* then = nullptr;

  private:
    int m_priority;
    std::string m_name;
    std::string* m_log;
};

} // namespace

// Plain and scrambled, compressed and not: the reader gives back the tree
// the writer made.
TEST(SceneLoader, ReadsTheTreeTheWriterMade)
{
    const std::string expected = RoundTrip(true, false);
    // These searches check the reference text itself; without them, readings that all failed in
    // the same way would compare equal.
    EXPECT_EQ(0u, expected.find("2000{0010:3:"));
    EXPECT_NE(std::string::npos, expected.find("2001{0011:0:00000000 }"));
    EXPECT_NE(std::string::npos, expected.find("3000:70000:"));
    for (bool plain : {true, false}) {
        for (bool compress : {false, true}) {
            SCOPED_TRACE(std::string(plain ? "plain" : "scrambled") + (compress ? ", compressed" : ""));
            EXPECT_EQ(expected, RoundTrip(plain, compress));
        }
    }
}

// What the reader answers on the way through a chunk, and on damaged
// headers, which end the list with a read error.
TEST(SceneLoader, AnswersOnShortAndDamagedChunks)
{
    // The child takes 6 + 5 = 11 bytes, so its container claims 17, with the header included. The
    // sibling after it shows where a close of the container leaves the reader.
    const Bytes inner = ChunkBytes({{0x21, Data("child")}});
    Bytes nested = RawChunk(0x20, (6 + static_cast<DWORD>(inner.size())) | 0x80000000, inner);
    const Bytes sibling = ChunkBytes({{0x22, {}}});
    nested.insert(nested.end(), sibling.begin(), sibling.end());
    // A container whose last three bytes start a child header that its end
    // cuts; reading that header takes in the next chunk's first bytes.
    Bytes cutChild = RawChunk(0x20, (6 + 3) | 0x80000000, Bytes{0x21, 0x00, 0x09});
    // Its id and its 3 data bytes come out right only if the close returns to exactly the
    // container's end.
    const Bytes after = ChunkBytes({{0x22, Data("xyz")}});
    cutChild.insert(cutChild.end(), after.begin(), after.end());

    struct Case {
        const char* name;
        Bytes bytes;
        // Gets a loader whose stream is open but with no chunk opened yet. A failed ASSERT inside
        // returns from the check alone, and the loop goes on with the next case.
        std::function<void(SceneLoader&)> check;
    };
    const Case kCases[] = {
        {"open inside a data chunk read to its end", ChunkBytes({{0x10, Data("abcd")}}),
         [](SceneLoader& l) {
             ASSERT_EQ(IO_OK, l.OpenChunk());
             BYTE buffer[4];
             ULONG got = 0;
             EXPECT_EQ(IO_OK, l.Read(buffer, 4, &got));
             // With the data used up there is no room for a child, which counts as the normal end
             // of a list and not as an error.
             EXPECT_EQ(IO_END, l.OpenChunk());
         }},
        {"close right after open skips the children", nested,
         [](SceneLoader& l) {
             ASSERT_EQ(IO_OK, l.OpenChunk());
             EXPECT_EQ(CONTAINER_CHUNK, l.CurrentChunkKind());
             EXPECT_EQ(IO_OK, l.CloseChunk());
             // Looking at the next id does not open the chunk: the OpenChunk that follows still
             // gets 0x22.
             EXPECT_EQ(0x22, l.NextChunkId());
             ASSERT_EQ(IO_OK, l.OpenChunk());
             EXPECT_EQ(0x22, l.CurrentChunkId());
             EXPECT_EQ(0u, l.CurrentChunkLength());
             // 0 is the answer when no chunk follows.
             EXPECT_EQ(0, l.NextChunkId());
         }},
        {"a close after a child header cut at the end goes back to that end", cutChild,
         [](SceneLoader& l) {
             ASSERT_EQ(IO_OK, l.OpenChunk());
             EXPECT_EQ(IO_ERROR, l.OpenChunk());
             EXPECT_EQ(IO_OK, l.CloseChunk());
             EXPECT_EQ(0x22, l.NextChunkId());
             ASSERT_EQ(IO_OK, l.OpenChunk());
             EXPECT_EQ(0x22, l.CurrentChunkId());
             EXPECT_EQ(3u, l.CurrentChunkLength());
         }},
        {"a read past the data is cut, then empty", ChunkBytes({{0x10, Data("abcd")}}),
         [](SceneLoader& l) {
             ASSERT_EQ(IO_OK, l.OpenChunk());
             BYTE buffer[10];
             // Starts at a value that no read here can give, so the test sees that the reader sets
             // it.
             ULONG got = 99;
             EXPECT_EQ(IO_OK, l.Read(buffer, 10, &got));
             EXPECT_EQ(4u, got);
             // A read at the end still succeeds; a caller learns from the count of 0 that nothing
             // is left.
             EXPECT_EQ(IO_OK, l.Read(buffer, 10, &got));
             EXPECT_EQ(0u, got);
         }},
        {"a wide string of 7 bytes has 3 characters", ChunkBytes({{0x10, {'a', 0, 'b', 0, 'c', 0, 'd'}}}),
         [](SceneLoader& l) {
             ASSERT_EQ(IO_OK, l.OpenChunk());
             wchar_t* text = nullptr;
             // 7 bytes hold 3 whole characters and the odd byte is dropped. The stored text has no
             // terminator, so the reader has to add one.
             ASSERT_EQ(IO_OK, l.ReadWideString(&text));
             EXPECT_STREQ(L"abc", text);
         }},
        {"narrow and wide conversions", ChunkBytes({{0x10, Data("name")}, {0x11, {'w', 0, 'i', 0}}}),
         [](SceneLoader& l) {
             ASSERT_EQ(IO_OK, l.OpenChunk());
             wchar_t* wide = nullptr;
             ASSERT_EQ(IO_OK, l.ReadNarrowAsWide(&wide));
             EXPECT_STREQ(L"name", wide);
             l.CloseChunk();
             ASSERT_EQ(IO_OK, l.OpenChunk());
             char* narrow = nullptr;
             ASSERT_EQ(IO_OK, l.ReadWideAsNarrow(&narrow));
             EXPECT_STREQ("wi", narrow);
         }},
        {"a length below the header", RawChunk(0x10, 5, Data("abcdef")),
         [](SceneLoader& l) { EXPECT_EQ(IO_ERROR, l.OpenChunk()); }},
        {"a length past the stream", RawChunk(0x10, 100, Data("abc")),
         [](SceneLoader& l) { EXPECT_EQ(IO_ERROR, l.OpenChunk()); }},
        {"a child past its parent", RawChunk(0x20, (6 + 8) | 0x80000000, RawChunk(0x21, 40, Data("ab"))),
         [](SceneLoader& l) {
             // The parent has 8 bytes of content, exactly the 6 + 2 bytes present, so it opens.
             // Its child claims 40, more than the parent holds, and is refused.
             ASSERT_EQ(IO_OK, l.OpenChunk());
             EXPECT_EQ(IO_ERROR, l.OpenChunk());
         }},
        {"a header cut short", Bytes{0x10, 0x00, 0x06}, [](SceneLoader& l) { EXPECT_EQ(IO_ERROR, l.OpenChunk()); }},
        {"a header cut inside its id", Bytes{0x10}, [](SceneLoader& l) { EXPECT_EQ(IO_ERROR, l.OpenChunk()); }},
        {"an empty stream", Bytes{}, [](SceneLoader& l) { EXPECT_EQ(IO_END, l.OpenChunk()); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own storage and loader, so an error in one leaves nothing behind for
        // the next.
        Fixture f(c.bytes);
        ASSERT_EQ(S_OK, f.loader.OpenReadStream(kSceneLoaderStream));
        c.check(f.loader);
    }
}

TEST(SceneLoader, UnbalancedCloseChunkIsLoggedAsAnError)
{
    // The stream holds one sound chunk that is never opened, so the close has nothing to match.
    Fixture f(ChunkBytes({{0x10, {}}}));
    ASSERT_EQ(S_OK, f.loader.OpenReadStream(kSceneLoaderStream));
    RecordingLog log;
    LogSys* previous = GetCoreLog();
    SetCoreLog(&log);
    EXPECT_EQ(IO_ERROR, f.loader.CloseChunk());
    // The earlier log goes back before the ASSERT, which may leave the test while the core would
    // still point at the local log.
    SetCoreLog(previous);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Unbalanced CloseChunk", log.entries[0].text);
    EXPECT_EQ("Scene File Error", log.entries[0].title);
}

// Post-load callbacks run by priority, each priority in the order the
// callbacks came; one registered while they run joins its priority's pass
// when that pass is still to come and had callbacks at the start.
TEST(SceneLoader, RunsPostLoadCallbacksByPriority)
{
    std::string log;
    OrderCallback a(7, "a7", &log), b(0, "b0", &log), c(7, "c7", &log), d(3, "d3", &log);
    OrderCallback late(7, "late7", &log), lost(1, "lost1", &log), early(0, "early0", &log);
    // b0 adds late7 while pass 7 is still to come, so it runs after a7 and c7. d3 adds lost1,
    // whose priority had no callbacks at the start, and c7 adds early0, whose pass is over;
    // neither of them runs.
    b.then = &late;
    d.then = &lost;
    c.then = &early;
    // A null storage is enough, as this test opens no stream.
    SceneLoader loader(nullptr, kSceneFileKind, nullptr);
    for (OrderCallback* cb : {&a, &b, &c, &d})
        loader.AddPostLoadCallback(cb);
    loader.RunPostLoadCallbacks();
    EXPECT_EQ("b0 d3 a7 c7 late7 ", log);
    // The two callbacks that never ran are not kept for a later run either.
    EXPECT_EQ(0, loader.PendingPostLoadCallbacks());
}

// Pointers to objects read later are filled once the Scene stream is read;
// one whose object never comes stays null.
TEST(SceneLoader, BackpatchesPointers)
{
    SceneLoader loader(nullptr, kSceneFileKind, nullptr);
    // A made-up address that is compared but never followed.
    ReferenceTarget* const object = reinterpret_cast<ReferenceTarget*>(0x1000);
    // The pointers start as neither null nor the object, so each expected value must have been
    // written by the loader.
    void* early = reinterpret_cast<void*>(0x1);
    void* later = reinterpret_cast<void*>(0x1);
    void* never = reinterpret_cast<void*>(0x1);
    loader.Records().resize(2);
    loader.Records()[0].object = object;
    // Record 0 already has its object, so the pointer is filled at once.
    loader.BackpatchPointer(0, &early);
    EXPECT_EQ(object, early);
    // Record 1 has no object yet. The loader keeps the address of the pointer, which therefore has
    // to stay valid until ResolveBackpatches.
    loader.BackpatchPointer(1, &later);
    // Id 7 lies past the 2 records; the request is accepted and ends as null.
    loader.BackpatchPointer(7, &never);
    loader.Records()[1].object = object;
    loader.ResolveBackpatches();
    EXPECT_EQ(object, later);
    EXPECT_EQ(nullptr, never);
    // -1 and 2 are the ids just outside the valid range of 0 to 1.
    EXPECT_EQ(nullptr, loader.ObjectById(-1));
    EXPECT_EQ(nullptr, loader.ObjectById(2));
}

// The merge's marking follows reference lists, cycles included.
TEST(SceneLoader, MarksNeededRecordsThroughTheirReferences)
{
    SceneLoader loader(nullptr, kSceneFileKind, nullptr);
    loader.Records().resize(4);
    // Record 0 leads to 1, and 1 leads to 2 and back to 0, so the marking has to stop at records
    // it has already marked. Nothing refers to record 3.
    loader.Records()[0].references = {1};
    loader.Records()[1].references = {2, 0};
    void* slot = nullptr;
    // Asking for record 0 with the third argument set to 1 marks it and what it reaches, although
    // no record has an object yet.
    loader.BackpatchPointer(0, &slot, 1);
    EXPECT_TRUE(loader.NeededFlag());
    EXPECT_TRUE(loader.Records()[0].needed && loader.Records()[1].needed && loader.Records()[2].needed);
    EXPECT_FALSE(loader.Records()[3].needed);
}

// Chunks the first build wrote under the scene profile (scrambled, with a
// random per-file value): every later build must read them, so the format
// ids, the id mapping and the scrambler never change.
const Bytes kFirstBuildChunks = {
    0x60, 0x68, 0x68, 0x68, 0x13, 0x7B, 0x08, 0xD5, 0xF1, 0xD4, 0xD4, 0x54, 0xC3, 0x7A, 0x90, 0x99, 0x99, 0x99,
    0xD3, 0x5A, 0xF8, 0xFB, 0xFA, 0x4E, 0x42, 0x42, 0xC2, 0xC2, 0x7A, 0x05, 0x03, 0x03, 0x03, 0xD2, 0x5A, 0x6D,
    0x67, 0x67, 0x67, 0xD1, 0x5A, 0x0F, 0x67, 0x0E, 0x67, 0x34, 0x3C, 0x3C, 0x3C, 0x13, 0x7B, 0x3C, 0x3C,
};

// Today's writer makes the same small tree in plain form, and the two are compared as text,
// because the stored bytes depend on the profile and the per-file value.
TEST(SceneLoader, ReadsWhatTheFirstBuildWrote)
{
    MemoryStorage plainStorage;
    {
        // Each plain profile lives in its own block and has ended before the scene profile is set
        // below.
        ProfileScope plain(true, true);
        SceneSaver saver(plainStorage.Get(), kSceneFileKind, false);
        ASSERT_EQ(S_OK, saver.OpenWriteStream(kSceneLoaderStream));
        WriteSmallTree(saver);
        ASSERT_EQ(0, saver.CloseWriteStream());
    }
    std::string expected;
    {
        ProfileScope plain(true, false);
        SceneLoader loader(plainStorage.Get(), kSceneFileKind, nullptr);
        ASSERT_EQ(S_OK, loader.OpenReadStream(kSceneLoaderStream));
        expected = ReadTree(loader);
    }
    // Makes sure that the reference was read at all before the stored chunks are compared with it.
    ASSERT_EQ(0u, expected.find("2000{0010:3:"));

    MemoryStorage storage;
    storage.PutStream(kSceneLoaderStream, kFirstBuildChunks);
    ProfileScope scene(false, false);
    SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
    ASSERT_EQ(S_OK, loader.OpenReadStream(kSceneLoaderStream));
    EXPECT_EQ(expected, ReadTree(loader));
    // The table is global, so after the last chunk the value must be back at 0 and not carry over
    // into the next file.
    EXPECT_EQ(0, GetFileFormatTable().PerFileValue());
}
