// Drives the built Zstream.dll the way the scene files do: through its
// ordinals, over memory-backed IStreams.
#include <zstream/ZStream.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Loads the DLL at run time and checks its gzip layer over IStream through function pointers.
// Library resolves the entry points for a fixture, and the fixture's SetUp stops a test whose
// pointers did not resolve. A typical test compresses into a memory stream, moves the seek pointer
// back and compares what comes out with what went in. Two fake streams replace the memory stream
// where a test needs storage that fills up or a count of the bytes pulled. The inflate limit is
// set without a handle, so the limit tests put it back when they finish.
struct Library {
    HMODULE module = nullptr;
    ZStreamOpenFn open = nullptr;
    ZStreamReadFn read = nullptr;
    ZStreamWriteFn write = nullptr;
    ZStreamCloseFn close = nullptr;
    ZStreamSetInflateLimitFn setLimit = nullptr;

    // A failed load leaves the pointers null instead of throwing; SetUp then turns that into a
    // test failure.
    Library()
    {
        module = LoadLibraryW((lumotest::BinDir() + L"\\Zstream.dll").c_str());
        if (!module)
            return;
        open = reinterpret_cast<ZStreamOpenFn>(Proc(kZStreamOrdinalOpen));
        read = reinterpret_cast<ZStreamReadFn>(Proc(kZStreamOrdinalRead));
        write = reinterpret_cast<ZStreamWriteFn>(Proc(kZStreamOrdinalWrite));
        close = reinterpret_cast<ZStreamCloseFn>(Proc(kZStreamOrdinalClose));
        // This one is looked up by name, and the base fixture does not require it;
        // ZStreamLimitTest checks it for itself.
        setLimit = reinterpret_cast<ZStreamSetInflateLimitFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "ZStreamSetInflateLimit")));
    }
    // Unloading makes the pointers dangle. The fixture owns this object, so it outlives the test
    // body and TearDown, which still calls setLimit.
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
    // MAKEINTRESOURCEA packs the ordinal into the pointer value, which GetProcAddress then takes
    // as a number and not as the address of a name.
    void* Proc(int ordinal) const { return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))); }
};

class ZStreamTest : public testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests can call these pointers
    // without checking them.
    void SetUp() override { ASSERT_TRUE(m_lib.open && m_lib.read && m_lib.write && m_lib.close); }

    // The caller owns the one reference and must Release it; passing TRUE frees the memory along
    // with the last reference.
    static IStream* NewStream()
    {
        IStream* s = nullptr;
        EXPECT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &s));
        return s;
    }

    static void Rewind(IStream* s, LONGLONG at = 0)
    {
        LARGE_INTEGER pos;
        pos.QuadPart = at;
        ASSERT_EQ(S_OK, s->Seek(pos, STREAM_SEEK_SET, nullptr));
    }

    // Writes at the current position and leaves the seek pointer behind the data, so a caller must
    // rewind before reading it back.
    static void PutRaw(IStream* s, const Bytes& data)
    {
        ULONG written = 0;
        if (!data.empty()) {
            ASSERT_EQ(S_OK, s->Write(data.data(), static_cast<ULONG>(data.size()), &written));
        }
    }

    // Takes the size from Stat and reads from the start whatever the position was. The seek
    // pointer ends up behind the last byte, so callers rewind again before decompressing.
    static Bytes RawContents(IStream* s)
    {
        STATSTG st{};
        s->Stat(&st, STATFLAG_NONAME);
        Bytes all(static_cast<size_t>(st.cbSize.QuadPart));
        Rewind(s);
        ULONG got = 0;
        if (!all.empty())
            s->Read(all.data(), static_cast<ULONG>(all.size()), &got);
        return all;
    }

    // Starts the member at the stream's current position and does not rewind. It is complete only
    // after close, which still has output to flush.
    void Compress(IStream* s, const Bytes& data)
    {
        void* h = m_lib.open(s, L"Scene", 0, "wb");
        ASSERT_NE(nullptr, h);
        // Odd-sized pieces so the stream is fed across its internal buffers.
        const size_t piece = 7777;
        for (size_t at = 0; at < data.size(); at += piece) {
            // The last piece is whatever remains: 32768 bytes go as four pieces of 7777 and one of
            // 1660. Empty data makes no write at all, so open and close alone must produce a valid
            // member.
            int n = static_cast<int>(std::min(piece, data.size() - at));
            ASSERT_EQ(n, m_lib.write(h, data.data() + at, n));
        }
        ASSERT_EQ(0, m_lib.close(h));
    }

    // Collects output until a read returns 0 for the end or a negative value for a failure; the
    // latter also fails the test. It uses EXPECT because gtest's ASSERT macros need a function
    // returning void.
    Bytes ReadAll(IStream* s)
    {
        void* h = m_lib.open(s, L"Scene", 0, "rb");
        EXPECT_NE(nullptr, h);
        Bytes out;
        if (!h)
            return out;
        unsigned char buf[1000];
        for (;;) {
            int n = m_lib.read(h, buf, sizeof buf);
            EXPECT_GE(n, 0);
            if (n <= 0)
                break;
            out.insert(out.end(), buf, buf + n);
        }
        EXPECT_EQ(0, m_lib.close(h));
        return out;
    }

    // The fixed seed gives the same bytes for the same length. In each run of 64, the first 40 are
    // letters that repeat and the other 24 come from the generator, so the data is partly
    // compressible. Index 64 gives 64 % 7 = 1, the letter b; index 45 takes the top byte of x.
    static Bytes Sample(size_t n)
    {
        Bytes b(n);
        unsigned int x = 12345;
        for (size_t i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            b[i] = static_cast<unsigned char>((i % 64 < 40) ? 'a' + i % 7 : x >> 24);
        }
        return b;
    }

    // A fresh stream means the result holds the member's bytes and nothing before them.
    Bytes GzipOf(const Bytes& data)
    {
        IStream* s = NewStream();
        Compress(s, data);
        Bytes raw = RawContents(s);
        s->Release();
        return raw;
    }

    Library m_lib;
};

TEST_F(ZStreamTest, RoundTripsAcrossBufferBoundaries)
{
    // The sizes cover empty input, a single byte, one byte either side of 32768, and 1 MiB for
    // many refills.
    for (size_t size : {size_t{0}, size_t{1}, size_t{32767}, size_t{32768}, size_t{32769}, size_t{1} << 20}) {
        SCOPED_TRACE(size);
        Bytes data = Sample(size);
        IStream* s = NewStream();
        Compress(s, data);
        Bytes raw = RawContents(s);
        // A plain gzip member: magic, deflate, no flags (no extra field).
        ASSERT_GE(raw.size(), 18u);
        EXPECT_EQ(0x1f, raw[0]);
        EXPECT_EQ(0x8b, raw[1]);
        EXPECT_EQ(0x08, raw[2]);
        EXPECT_EQ(0x00, raw[3]);
        // RawContents left the seek pointer at the end, where a reader would find no data.
        Rewind(s);
        EXPECT_EQ(data, ReadAll(s));
        s->Release();
    }
}

// The state a stream leaves is taken by the next: a stream written after
// others, larger and smaller, is byte for byte the one written first.
TEST_F(ZStreamTest, AStreamWrittenAfterOthersIsTheSameBytes)
{
    const Bytes data = Sample(100000);
    const Bytes first = GzipOf(data);
    // The outputs are dropped; these runs are here only to disturb any state that could leak into
    // the next stream.
    GzipOf(Sample(size_t{1} << 20));
    GzipOf(Sample(10));
    EXPECT_TRUE(GzipOf(data) == first);
    IStream* s = NewStream();
    PutRaw(s, first);
    Rewind(s);
    EXPECT_EQ(data, ReadAll(s));
    s->Release();
}

// The four prefix bytes stay in front of the member and reading begins at offset 4. A reader that
// went back to offset 0 would meet text instead of the gzip magic and return different bytes.
TEST_F(ZStreamTest, ReadsFromTheStreamsCurrentPosition)
{
    Bytes data = Sample(5000);
    Bytes prefix = {'h', 'e', 'a', 'd'};
    IStream* s = NewStream();
    PutRaw(s, prefix);
    Compress(s, data);
    Rewind(s, static_cast<LONGLONG>(prefix.size()));
    EXPECT_EQ(data, ReadAll(s));
    s->Release();
}

TEST_F(ZStreamTest, AnythingButOneIntactMemberPassesThroughUnchanged)
{
    Bytes good = GzipOf(Sample(3000));
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes badCrc = good;
    // A gzip member ends with a four-byte CRC and a four-byte length, both little-endian. Size
    // minus 5 is therefore the CRC's high byte, and size minus 1 below is the length's high byte.
    badCrc[badCrc.size() - 5] ^= 0x01;
    Bytes badLength = good;
    badLength[badLength.size() - 1] ^= 0x01;
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes twoMembers = good;
    twoMembers.insert(twoMembers.end(), good.begin(), good.end());
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", {'p', 'l', 'a', 'i', 'n'}},
        {"magic only", {0x1f, 0x8b}},
        {"magic and method, then junk", {0x1f, 0x8b, 0x08, 0x00, 'j', 'u', 'n', 'k'}},
        {"truncated member", truncated},
        {"wrong CRC", badCrc},
        {"wrong length", badLength},
        {"member plus a trailing byte", trailing},
        {"two members", twoMembers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IStream* s = NewStream();
        PutRaw(s, c.data);
        Rewind(s);
        // The expected result is the raw input, compressed bytes included: a damaged member is
        // neither partly inflated nor reported as an error.
        EXPECT_EQ(c.data, ReadAll(s));
        s->Release();
    }
}

TEST_F(ZStreamTest, BadArgumentsAndWrongDirectionFail)
{
    IStream* s = NewStream();
    EXPECT_EQ(nullptr, m_lib.open(nullptr, L"x", 0, "rb"));
    EXPECT_EQ(nullptr, m_lib.open(s, L"x", 0, "ab"));
    EXPECT_EQ(nullptr, m_lib.open(s, L"x", 0, nullptr));
    EXPECT_NE(0, m_lib.close(nullptr));

    char buf[4] = {};
    void* w = m_lib.open(s, L"x", 0, "wb");
    ASSERT_NE(nullptr, w);
    // The two directions refuse differently: reading from a writer gives a negative result, while
    // writing to a reader gives 0 bytes. Neither refusal makes the later close fail.
    EXPECT_LT(m_lib.read(w, buf, sizeof buf), 0);
    EXPECT_EQ(0, m_lib.close(w));

    Rewind(s);
    void* r = m_lib.open(s, L"x", 0, "rb");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0, m_lib.write(r, buf, sizeof buf));
    EXPECT_LT(m_lib.read(r, buf, -1), 0);
    EXPECT_EQ(0, m_lib.close(r));
    s->Release();
}

// A storage stream that accepts a few bytes and then refuses every write,
// like a full disk.
class FullStream : public IStream {
  public:
    ULONG room = 64;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // These objects live on the test's stack, so the count is constant and Release never deletes.
    // A handle must be closed before its stream goes out of scope.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG* got) override
    {
        if (got)
            *got = 0;
        return S_FALSE;
    }
    // A write larger than the remaining room is taken in part and still returns S_OK. With 64
    // left, 100 bytes give 64 written, and the next write gets STG_E_MEDIUMFULL, so callers must
    // check the count as well as the result.
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG n, ULONG* written) override
    {
        ULONG taken = std::min(n, room);
        room -= taken;
        if (written)
            *written = taken;
        return taken ? S_OK : STG_E_MEDIUMFULL;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER* pos) override
    {
        if (pos)
            pos->QuadPart = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
};

TEST_F(ZStreamTest, AFailingStorageStreamIsReportedAsAShortWriteAndByClose)
{
    // Incompressible data fills the deflate buffer, so the failure shows
    // during the write itself.
    Bytes noise(1 << 20);
    unsigned int x = 7;
    for (auto& b : noise) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(x >> 24);
    }
    FullStream full;
    void* h = m_lib.open(&full, L"x", 0, "wb");
    ASSERT_NE(nullptr, h);
    EXPECT_LT(m_lib.write(h, noise.data(), static_cast<int>(noise.size())), static_cast<int>(noise.size()));
    // The error outlives the write that met it, so a caller that looks only at close still learns
    // of it.
    EXPECT_NE(0, m_lib.close(h));

    // A failure that only the final flush meets is still reported.
    FullStream tiny;
    tiny.room = 12; // room for the header only
    h = m_lib.open(&tiny, L"x", 0, "wb");
    ASSERT_NE(nullptr, h);
    // The three bytes are accepted because they are still buffered. Ten of the twelve bytes of
    // room go to the header, too little remains for the data and the eight-byte trailer, and so
    // close fails.
    EXPECT_EQ(3, m_lib.write(h, "abc", 3));
    EXPECT_NE(0, m_lib.close(h));
}

// A storage stream that hands everything to another and counts the bytes
// read through it.
class CountingStream : public FullStream {
  public:
    // The inner stream is borrowed without a reference and must outlive this object. Only Read and
    // Seek are forwarded; the other methods are FullStream's, so this serves a reader and not a
    // writer.
    explicit CountingStream(IStream* inner) : m_inner(inner) {}
    HRESULT STDMETHODCALLTYPE Read(void* buf, ULONG n, ULONG* got) override
    {
        ULONG read = 0;
        HRESULT hr = m_inner->Read(buf, n, &read);
        // Counts what the inner stream delivered, not what was asked for; the local variable is
        // needed because the caller may pass a null count.
        bytesRead += read;
        if (got)
            *got = read;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER to, DWORD origin, ULARGE_INTEGER* pos) override
    {
        return m_inner->Seek(to, origin, pos);
    }
    unsigned long long bytesRead = 0;

  private:
    IStream* m_inner;
};

const unsigned long long kTwoGiB = 2ull << 30;

class ZStreamLimitTest : public ZStreamTest {
  protected:
    void SetUp() override
    {
        ZStreamTest::SetUp();
        ASSERT_NE(nullptr, m_lib.setLimit);
    }
    void TearDown() override { m_lib.setLimit(kTwoGiB); }

    // Reads to the end or the first failure; answers the last read's
    // result and how many bytes came before it.
    int ReadUntilDone(void* h, size_t* total)
    {
        unsigned char buf[4096];
        *total = 0;
        for (;;) {
            int n = m_lib.read(h, buf, sizeof buf);
            if (n <= 0)
                return n;
            *total += static_cast<size_t>(n);
        }
    }
};

TEST_F(ZStreamLimitTest, TheDefaultLimitIsTwoGiB)
{
    // setLimit returns the limit it replaces, so setting the same value reads the default without
    // changing it.
    EXPECT_EQ(kTwoGiB, m_lib.setLimit(kTwoGiB));
}

TEST_F(ZStreamLimitTest, AStreamThatInflatesPastTheLimitFailsToRead)
{
    const size_t limit = 100000;
    m_lib.setLimit(limit);
    struct Case {
        size_t size;
        // The limit is inclusive: 100000 bytes can be read in full, 100001 cannot.
        bool readable;
    } cases[] = {{limit - 1, true}, {limit, true}, {limit + 1, false}, {4 * limit, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        IStream* s = NewStream();
        Compress(s, Sample(c.size));
        Rewind(s);
        // Opening succeeds even for a member over the limit; the failure appears in the reads and
        // again in close.
        void* h = m_lib.open(s, L"Scene", 0, "rb");
        ASSERT_NE(nullptr, h);
        size_t total = 0;
        int last = ReadUntilDone(h, &total);
        if (c.readable) {
            EXPECT_EQ(0, last);
            EXPECT_EQ(c.size, total);
            EXPECT_EQ(0, m_lib.close(h));
        } else {
            EXPECT_LT(last, 0);
            EXPECT_LE(total, limit);
            EXPECT_NE(0, m_lib.close(h));
        }
        s->Release();
    }
}

TEST_F(ZStreamLimitTest, TheOpenCheckStopsInflatingAtTheLimit)
{
    // 128 MB of zeros deflate to about 128 KB; the check must give up
    // after the first few kilobytes rather than inflate all of it.
    const std::vector<unsigned char> zeros(1 << 20, 0);
    IStream* s = NewStream();
    void* w = m_lib.open(s, L"Scene", 0, "wb");
    ASSERT_NE(nullptr, w);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(static_cast<int>(zeros.size()), m_lib.write(w, zeros.data(), static_cast<int>(zeros.size())));
    ASSERT_EQ(0, m_lib.close(w));
    const size_t compressed = RawContents(s).size();
    Rewind(s);

    // Set only after the writing is done: 65536 bytes against the 134217728 that the member holds.
    m_lib.setLimit(1 << 16);
    CountingStream counting(s);
    void* h = m_lib.open(&counting, L"Scene", 0, "rb");
    ASSERT_NE(nullptr, h);
    EXPECT_LT(counting.bytesRead, compressed / 4);
    unsigned char buf[16];
    // The read must fail here. Giving up the check early must not make the member count as plain
    // data and pass through compressed.
    EXPECT_LT(m_lib.read(h, buf, sizeof buf), 0);
    EXPECT_NE(0, m_lib.close(h));
    s->Release();
}

TEST_F(ZStreamLimitTest, ReadsStopAtTheLimitEvenAfterTheOpenCheckPassed)
{
    // The open check saw the whole member under the limit in force then;
    // a lower limit, as for a stream that grew since, stops the reads.
    IStream* s = NewStream();
    Compress(s, Sample(200000));
    Rewind(s);
    void* h = m_lib.open(s, L"Scene", 0, "rb");
    ASSERT_NE(nullptr, h);
    // The handle is already open, so this passes only if reads consult the current limit and not
    // the one seen by open.
    m_lib.setLimit(50000);
    size_t total = 0;
    EXPECT_LT(ReadUntilDone(h, &total), 0);
    EXPECT_LE(total, 50000u);
    EXPECT_NE(0, m_lib.close(h));
    s->Release();
}

} // namespace
