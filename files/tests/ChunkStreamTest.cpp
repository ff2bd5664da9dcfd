// The buffered and compressed stream under the chunk writer and reader,
// over memory streams.
#include <files/ChunkStream.h>

#include "ChunkTestSupport.h"

#include <modal/ModalQuestion.h>
#include <testsupport/LumoTest.h>

#include <cstring>

namespace {

IStream* NewStream()
{
    IStream* stream = nullptr;
    EXPECT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    return stream;
}

Bytes StreamBytes(IStream* stream)
{
    Bytes bytes;
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    BYTE block[4096];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(block, sizeof block, &got)) && got > 0)
        bytes.insert(bytes.end(), block, block + got);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return bytes;
}

Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<BYTE>(seed >> 16);
    }
    return bytes;
}

void WriteAll(ChunkStream& chunks, const Bytes& bytes)
{
    DWORD written = 0;
    ASSERT_EQ(0, chunks.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written));
    ASSERT_EQ(bytes.size(), written);
}

Bytes ReadAll(ChunkStream& chunks, size_t size)
{
    Bytes bytes(size);
    DWORD got = 0;
    EXPECT_EQ(0, chunks.Read(bytes.data(), static_cast<DWORD>(size), &got));
    bytes.resize(got);
    return bytes;
}

const Bytes kGzipMagic = {0x1F, 0x8B, 0x08};

} // namespace

// The chunk writer patches a length after the bytes behind it left the
// buffer: the patch lands in the flushed bytes and the stream stays whole,
// plain, compressed from memory, and compressed from the temporary file
// that takes over from memory at the start or midway.
TEST(ChunkStream, PatchesBytesThatWereAlreadyFlushed)
{
    const struct {
        const char* name;
        bool compress;
        ULONGLONG heldLimit;
    } kCases[] = {
        {"plain", false, ChunkStream::kHeldLimit},
        {"compressed", true, ChunkStream::kHeldLimit},
        {"compressed, the temporary file from the start", true, 0},
        {"compressed, the temporary file taking over after the first bytes", true, 1000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const bool compress = c.compress;
        IStream* stream = NewStream();
        ChunkStream chunks;
        chunks.SetHeldLimit(c.heldLimit);
        chunks.OpenForWriting(stream, L"Scene", compress);
        chunks.SetCapacity(ChunkStream::kChunkBufferSize);
        Bytes expected = Pattern(100, 1);
        WriteAll(chunks, expected);
        const Bytes big = Pattern(3 * ChunkStream::kChunkBufferSize + 17, 2);
        WriteAll(chunks, big);
        expected.insert(expected.end(), big.begin(), big.end());
        const ULONGLONG end = chunks.Tell();
        ASSERT_EQ(expected.size(), end);

        const Bytes patch = {0xDE, 0xAD, 0xBE, 0xEF};
        ASSERT_EQ(0, chunks.Seek(10, 0));
        WriteAll(chunks, patch);
        ASSERT_EQ(0, chunks.Seek(static_cast<LONGLONG>(end), 0));
        const Bytes tail = Pattern(5, 3);
        WriteAll(chunks, tail);
        ASSERT_EQ(0, chunks.Flush(true));
        std::memcpy(expected.data() + 10, patch.data(), patch.size());
        expected.insert(expected.end(), tail.begin(), tail.end());

        const Bytes stored = StreamBytes(stream);
        if (compress) {
            ASSERT_GE(stored.size(), kGzipMagic.size());
            EXPECT_TRUE(std::equal(kGzipMagic.begin(), kGzipMagic.end(), stored.begin()));
        } else {
            EXPECT_EQ(expected, stored);
        }

        ChunkStream reader;
        reader.SetCapacity(ChunkStream::kChunkBufferSize);
        ASSERT_EQ(0, reader.OpenForReading(stream, L"Scene"));
        EXPECT_EQ(expected.size(), reader.ReadSize());
        EXPECT_EQ(expected, ReadAll(reader, expected.size() + 10));
        stream->Release();
    }
}

// Reads land on the right bytes after seeks inside and outside the
// buffered window, buffered or not; a read at the end gives nothing.
TEST(ChunkStream, SeeksAndReadsAnywhere)
{
    const Bytes data = Pattern(200000, 7);
    IStream* stream = NewStream();
    ULONG written = 0;
    stream->Write(data.data(), static_cast<ULONG>(data.size()), &written);
    for (DWORD capacity : {DWORD(0), ChunkStream::kChunkBufferSize}) {
        SCOPED_TRACE(capacity);
        LARGE_INTEGER zero = {};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        ChunkStream reader;
        reader.SetCapacity(capacity);
        ASSERT_EQ(0, reader.OpenForReading(stream, L"Scene"));
        const struct {
            LONGLONG offset;
            int origin;
            ULONGLONG at;
        } kSeeks[] = {{70000, 0, 70000}, {-60000, 1, 10004}, {150000, 0, 150000}, {3, 0, 3}, {199998, 0, 199998}};
        for (const auto& seek : kSeeks) {
            ASSERT_EQ(0, reader.Seek(seek.offset, seek.origin));
            ASSERT_EQ(seek.at, reader.Tell());
            BYTE four[4] = {};
            DWORD got = 0;
            ASSERT_EQ(0, reader.Read(four, sizeof four, &got));
            const DWORD expected = static_cast<DWORD>(std::min<ULONGLONG>(4, data.size() - seek.at));
            ASSERT_EQ(expected, got);
            EXPECT_EQ(0, std::memcmp(four, data.data() + seek.at, got));
        }
    }
    stream->Release();
}

// Without a usable TEMP the writer warns once per stream object and writes
// plain data; the reader, which always needs its copy, warns and fails.
// The variable is read through the Win32 environment, so a change made now
// counts.
TEST(ChunkStream, UnwritableTempWarnsOnceAndWritesPlain)
{
    const Bytes data = Pattern(1000, 9);
    IStream* first = NewStream();
    IStream* second = NewStream();
    {
        TempVariable temp(MissingFolder());
        ChunkStream chunks;
        Modal::QueueAnswer(IDOK);
        for (IStream* stream : {first, second}) {
            chunks.OpenForWriting(stream, L"Scene", true);
            chunks.SetCapacity(ChunkStream::kChunkBufferSize);
            WriteAll(chunks, data);
            ASSERT_EQ(0, chunks.Flush(true));
            EXPECT_EQ(data, StreamBytes(stream));
        }
        const auto asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(L"Disk Error", asked[0].caption);
        EXPECT_EQ(L"Unable to write temporary file;\nwriting uncompressed scene file.", asked[0].text);

        Modal::QueueAnswer(IDOK);
        ChunkStream reader;
        EXPECT_EQ(1, reader.OpenForReading(first, L"Scene"));
        const auto readAsked = Modal::TakeTranscript();
        ASSERT_EQ(1u, readAsked.size());
        EXPECT_EQ(L"Unable to write temporary file on application drive.", readAsked[0].text);
    }
    ChunkStream reader;
    ASSERT_EQ(0, reader.OpenForReading(first, L"Scene"));
    EXPECT_EQ(data, ReadAll(reader, data.size()));
    first->Release();
    second->Release();
}

// The writer's temporary file goes once the compressed copy is made, the
// reader's with the reader: nothing is left in TEMP.
TEST(ChunkStream, TemporaryFilesAreGoneAfterUse)
{
    lumotest::TempDir dir;
    TempVariable temp(lumotest::Narrow(dir.Path()));
    IStream* stream = NewStream();
    {
        ChunkStream chunks;
        chunks.OpenForWriting(stream, L"Scene", true);
        WriteAll(chunks, Pattern(5000, 4));
        ASSERT_EQ(0, chunks.Flush(true));
        ChunkStream reader;
        ASSERT_EQ(0, reader.OpenForReading(stream, L"Scene"));
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((dir.Path() + L"\\*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    stream->Release();
}
