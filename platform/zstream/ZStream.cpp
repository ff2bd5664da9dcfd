// Layout written: one gzip member (RFC 1952) with the default header (no
// extra field, no name, no comment), deflate data, then the CRC-32 and the
// uncompressed length as the trailer.
#include "ZStream.h"

#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <new>

namespace {

constexpr int kChunk = 16384;
constexpr int kGzipWindowBits = 15 + 16; // gzip wrapper only, no zlib or raw
constexpr int kMemLevel = 8;
// The fastest level whose output on a large scene stays within 1% of the
// default level's (6), in two thirds of its time; levels 1 to 3 write a
// tenth more.
constexpr int kDeflateLevel = 4;
constexpr unsigned char kGzipMagic[3] = {0x1f, 0x8b, 0x08};

// Scene file chunks cannot address more than 2 GiB, so a stream that
// inflates past that is damaged or hostile: reading it fails rather than
// filling the disk or the address space.
constexpr unsigned long long kDefaultInflateLimit = 2ull << 30;
unsigned long long g_inflateLimit = kDefaultInflateLimit;

enum class Direction { Write, Read };
enum class Content { Plain, Gzip, TooLarge };

struct ZHandle {
    IStream* stream = nullptr;
    Direction direction = Direction::Read;
    Content content = Content::Plain;
    z_stream z{};
    bool zReady = false;
    bool failed = false;
    bool inputEnded = false;
    bool finished = false;
    unsigned long long inflated = 0;
    unsigned char chunk[kChunk];
};

bool StreamWriteAll(IStream* stream, const unsigned char* data, ULONG count)
{
    while (count > 0) {
        ULONG written = 0;
        if (FAILED(stream->Write(data, count, &written)) || written == 0)
            return false;
        data += written;
        count -= written;
    }
    return true;
}

// Reads up to `count` bytes; -1 on a stream error.
long StreamRead(IStream* stream, unsigned char* data, ULONG count)
{
    ULONG got = 0;
    if (FAILED(stream->Read(data, count, &got)))
        return -1;
    return static_cast<long>(got);
}

bool Tell(IStream* stream, ULARGE_INTEGER* position)
{
    LARGE_INTEGER zero{};
    return SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, position));
}

bool SeekTo(IStream* stream, ULARGE_INTEGER position)
{
    LARGE_INTEGER target;
    target.QuadPart = static_cast<LONGLONG>(position.QuadPart);
    return SUCCEEDED(stream->Seek(target, STREAM_SEEK_SET, nullptr));
}

bool StartsWithGzipMagic(IStream* stream)
{
    unsigned char head[sizeof kGzipMagic];
    if (StreamRead(stream, head, sizeof head) != static_cast<long>(sizeof head))
        return false;
    return std::memcmp(head, kGzipMagic, sizeof head) == 0;
}

// Inflates the rest of the stream into a scratch buffer to decide whether
// it is exactly one intact gzip member: Gzip when it is, Plain when not,
// TooLarge as soon as the inflated size passes the limit (the check stops
// there, so a small stream that inflates without end costs little).  The
// position is left wherever the check stopped; the caller seeks back.
Content ClassifyMember(IStream* stream, unsigned char* in)
{
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK)
        return Content::Plain;
    unsigned char out[kChunk];
    unsigned long long inflated = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0) {
            long got = StreamRead(stream, in, kChunk);
            if (got <= 0)
                break;
            z.next_in = in;
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = out;
        z.avail_out = sizeof out;
        status = inflate(&z, Z_NO_FLUSH);
        // Counted here: zlib's own total is 32 bits wide on Windows.
        inflated += sizeof out - z.avail_out;
        if (inflated > g_inflateLimit) {
            inflateEnd(&z);
            return Content::TooLarge;
        }
    }
    bool complete = status == Z_STREAM_END && z.avail_in == 0 && StreamRead(stream, in, 1) == 0;
    inflateEnd(&z);
    return complete ? Content::Gzip : Content::Plain;
}

// The write handle of the last stream written, its deflate state reset,
// for the next: a save deflates several streams, and a fresh state is a
// few hundred kilobytes the system maps and zeroes anew for each.
struct SpareWriter {
    ZHandle* handle = nullptr;
    ~SpareWriter()
    {
        if (handle) {
            deflateEnd(&handle->z);
            delete handle;
        }
    }
    ZHandle* Take()
    {
        return static_cast<ZHandle*>(InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&handle), nullptr));
    }
    // False when a handle is kept already.
    bool Keep(ZHandle* h)
    {
        return InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&handle), h, nullptr) == nullptr;
    }
};
SpareWriter g_spareWriter;

ZHandle* OpenForWriting(IStream* stream)
{
    if (ZHandle* kept = g_spareWriter.Take()) {
        kept->stream = stream;
        return kept;
    }
    ZHandle* h = new (std::nothrow) ZHandle;
    if (!h)
        return nullptr;
    h->stream = stream;
    h->direction = Direction::Write;
    h->content = Content::Gzip;
    if (deflateInit2(&h->z, kDeflateLevel, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete h;
        return nullptr;
    }
    h->zReady = true;
    return h;
}

ZHandle* OpenForReading(IStream* stream)
{
    ZHandle* h = new (std::nothrow) ZHandle;
    if (!h)
        return nullptr;
    h->stream = stream;
    ULARGE_INTEGER start;
    if (!Tell(stream, &start)) {
        delete h;
        return nullptr;
    }
    Content content =
        StartsWithGzipMagic(stream) && SeekTo(stream, start) ? ClassifyMember(stream, h->chunk) : Content::Plain;
    if (!SeekTo(stream, start)) {
        delete h;
        return nullptr;
    }
    if (content == Content::TooLarge) {
        // Every read of it fails.
        h->content = Content::TooLarge;
        h->failed = true;
    } else if (content == Content::Gzip && inflateInit2(&h->z, kGzipWindowBits) == Z_OK) {
        h->zReady = true;
        h->content = Content::Gzip;
    }
    return h;
}

// Runs deflate over whatever input is set and writes every full output
// buffer to the stream.
bool Deflate(ZHandle* h, int flush)
{
    int status = Z_OK;
    do {
        h->z.next_out = h->chunk;
        h->z.avail_out = kChunk;
        status = deflate(&h->z, flush);
        if (status == Z_STREAM_ERROR)
            return false;
        ULONG produced = kChunk - h->z.avail_out;
        if (!StreamWriteAll(h->stream, h->chunk, produced))
            return false;
    } while (h->z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
}

int ReadInflated(ZHandle* h, unsigned char* out, int count)
{
    h->z.next_out = out;
    h->z.avail_out = static_cast<uInt>(count);
    while (h->z.avail_out > 0 && !h->finished) {
        if (h->z.avail_in == 0) {
            long got = StreamRead(h->stream, h->chunk, kChunk);
            if (got < 0)
                return -1;
            h->z.next_in = h->chunk;
            h->z.avail_in = static_cast<uInt>(got);
        }
        uInt before = h->z.avail_out;
        int status = inflate(&h->z, Z_NO_FLUSH);
        h->inflated += before - h->z.avail_out;
        if (h->inflated > g_inflateLimit)
            return -1; // the open check passed, so the stream changed since
        if (status == Z_STREAM_END)
            h->finished = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            return -1;
        else if (status == Z_BUF_ERROR && h->z.avail_in == 0)
            return -1; // the stream changed under us since the open check
    }
    return count - static_cast<int>(h->z.avail_out);
}

int ReadPlain(ZHandle* h, unsigned char* out, int count)
{
    int total = 0;
    while (total < count) {
        long got = StreamRead(h->stream, out + total, static_cast<ULONG>(count - total));
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += static_cast<int>(got);
    }
    return total;
}

} // namespace

extern "C" ZSTREAM_API void* __cdecl ZStreamOpen(IStream* stream, const wchar_t* /*name*/, int /*reserved*/,
                                                 const char* mode)
{
    if (!stream || !mode)
        return nullptr;
    if (std::strcmp(mode, "wb") == 0)
        return OpenForWriting(stream);
    if (std::strcmp(mode, "rb") == 0)
        return OpenForReading(stream);
    return nullptr;
}

extern "C" ZSTREAM_API unsigned long long __cdecl ZStreamSetInflateLimit(unsigned long long limit)
{
    unsigned long long previous = g_inflateLimit;
    g_inflateLimit = limit;
    return previous;
}

extern "C" ZSTREAM_API int __cdecl ZStreamRead(void* handle, void* buffer, int count)
{
    ZHandle* h = static_cast<ZHandle*>(handle);
    if (!h || h->direction != Direction::Read || !buffer || count < 0 || h->failed)
        return -1;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    int got = h->content == Content::Gzip ? ReadInflated(h, out, count) : ReadPlain(h, out, count);
    if (got < 0)
        h->failed = true;
    return got;
}

extern "C" ZSTREAM_API int __cdecl ZStreamWrite(void* handle, const void* buffer, int count)
{
    ZHandle* h = static_cast<ZHandle*>(handle);
    if (!h || h->direction != Direction::Write || count < 0 || (count > 0 && !buffer) || h->failed)
        return 0;
    h->z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    h->z.avail_in = static_cast<uInt>(count);
    if (!Deflate(h, Z_NO_FLUSH)) {
        h->failed = true;
        return 0;
    }
    return count;
}

extern "C" ZSTREAM_API int __cdecl ZStreamClose(void* handle)
{
    ZHandle* h = static_cast<ZHandle*>(handle);
    if (!h)
        return -1;
    bool ok = !h->failed;
    if (h->direction == Direction::Write) {
        h->z.next_in = nullptr;
        h->z.avail_in = 0;
        ok = ok && Deflate(h, Z_FINISH);
        // A handle that wrote its stream whole starts the next one afresh.
        if (ok && deflateReset(&h->z) == Z_OK && g_spareWriter.Keep(h))
            return 0;
        deflateEnd(&h->z);
    } else if (h->zReady) {
        inflateEnd(&h->z);
    }
    delete h;
    return ok ? 0 : -1;
}
