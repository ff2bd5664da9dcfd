/*
 * Carries the bytes of one stream of a scene file through a single buffer, for writing or for
 * reading. Written bytes collect in m_buffer; FlushBuffer passes them to WriteTarget, which puts
 * them in the storage stream, in held memory or in the temporary file, and Flush(true) then
 * compresses what was held or spilled into the storage stream. For reading, OpenForReading first
 * unpacks the whole stream into the temporary file and Read serves it from there. In both modes
 * the logical position is m_base + m_bufferPos.
 */
#include <files/ChunkStream.h>

#include <files/intern/ZStreamLibrary.h>

#include <baskel/Assert.h>
#include <modal/ModalQuestion.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr const char* kWritePrefix = "uw";
constexpr const char* kReadPrefix = "cr";
constexpr const char* kDiskErrorCaption = "Disk Error";
constexpr const char* kNoTempForWriting = "Unable to write temporary file;\nwriting uncompressed scene file.";
constexpr const char* kNoTempForReading = "Unable to write temporary file on application drive.";

constexpr const char* kWriteMode = "wb";
constexpr const char* kReadMode = "rb";

void DiskErrorBox(const char* text)
{
    ModalMessageBoxA(nullptr, text, kDiskErrorCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

// The held memory of the last compressed stream, for the next: taken
// afresh, the system maps and zeroes megabytes for every save.  A stream
// made while another holds it takes its own.
std::vector<BYTE>& SpareHeldBytes()
{
    static std::vector<BYTE> s_spare;
    return s_spare;
}

// The piece of held bytes handed to the library at a time.
constexpr size_t kHeldCopyBlock = 1u << 20;

bool SeekStream(IStream* stream, ULONGLONG position)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    return SUCCEEDED(stream->Seek(to, STREAM_SEEK_SET, nullptr));
}

} // namespace

ChunkStream::~ChunkStream()
{
    // Nothing is flushed here: a compressed stream that never had its final flush leaves no data
    // in the storage stream.
    m_temp.Delete();
    ReleaseHeld();
}

void ChunkStream::SetCapacity(DWORD capacity)
{
    if (capacity == m_buffer.size())
        return;
    if (m_mode == Mode::Writing)
        FlushBuffer();
    std::vector<BYTE>(capacity).swap(m_buffer);
    // While reading, the position has to move into m_base before the buffer offsets are cleared:
    // with m_base 0 and m_bufferPos 100, the next Read refills from byte 100.
    m_base = Tell();
    m_bufferPos = m_bufferLength = 0;
}

bool ChunkStream::SwapBuffer(std::vector<BYTE>& other)
{
    if (m_bufferPos != 0 || m_bufferLength != 0)
        return false;
    m_buffer.swap(other);
    return true;
}

void ChunkStream::ResetBuffer()
{
    m_base = 0;
    m_bufferPos = m_bufferLength = 0;
}

// ---- writing ----

void ChunkStream::OpenForWriting(IStream* stream, const wchar_t* name, bool compress)
{
    // An open m_temp is what makes Compressing() true, so one left from an earlier stream must go
    // before this one writes, above all when `compress` is off.
    m_temp.Delete();
    ReleaseHeld();
    m_stream = stream;
    m_name = name ? name : L"";
    m_mode = Mode::Writing;
    m_readSize = 0;
    ResetBuffer();
    if (!compress)
        return;
    if (m_temp.Create(kWritePrefix)) {
        // m_held has no memory after ReleaseHeld, so the swap leaves an empty vector as the spare,
        // and a second stream opened meanwhile grows its own. clear() drops the old bytes but
        // keeps the capacity.
        m_held.swap(SpareHeldBytes());
        m_held.clear();
        m_holding = true;
    } else if (!m_warningShown) {
        DiskErrorBox(kNoTempForWriting);
        m_warningShown = true;
    }
}

bool ChunkStream::Hold(const void* data, DWORD count)
{
    const ULONGLONG end = m_heldPos + count;
    if (end > m_heldLimit)
        return false;
    try {
        if (m_heldPos > m_held.size())
            m_held.resize(static_cast<size_t>(m_heldPos));
        const BYTE* from = static_cast<const BYTE*>(data);
        // The part that falls on bytes already held overwrites them and the rest is appended: with
        // 100 bytes held, position 96 and count 10, over is 4 and 6 bytes are added.
        const size_t over = std::min<size_t>(count, m_held.size() - static_cast<size_t>(m_heldPos));
        if (over > 0)
            std::memcpy(m_held.data() + static_cast<size_t>(m_heldPos), from, over);
        m_held.insert(m_held.end(), from + over, from + count);
    } catch (const std::bad_alloc&) {
        // m_heldPos has not moved yet, so the caller can spill and write the same bytes again at
        // the same position.
        return false;
    }
    m_heldPos = end;
    return true;
}

bool ChunkStream::SpillHeld()
{
    // The held bytes go in from offset 0, then the file is put at m_heldPos, which may lie before
    // their end after a seek back. This must come before ReleaseHeld, which sets m_heldPos to 0.
    const bool ok = m_temp.SeekTo(0) &&
                    (m_held.empty() || m_temp.Write(m_held.data(), static_cast<DWORD>(m_held.size()))) &&
                    m_temp.SeekTo(m_heldPos);
    ReleaseHeld();
    return ok;
}

void ChunkStream::ReleaseHeld()
{
    m_holding = false;
    m_heldPos = 0;
    m_held.clear();
    if (m_held.capacity() == 0)
        return;
    std::vector<BYTE>& spare = SpareHeldBytes();
    // The larger of the two blocks survives as the spare, up to kHeldKept: 10 MiB replaces an
    // empty spare, 40 MiB is freed by the swap below.
    if (m_held.capacity() > spare.capacity() && m_held.capacity() <= kHeldKept)
        m_held.swap(spare);
    std::vector<BYTE>().swap(m_held);
}

bool ChunkStream::WriteTarget(const void* data, DWORD count)
{
    if (Compressing()) {
        if (m_holding) {
            if (Hold(data, count))
                return true;
            if (!SpillHeld())
                return false;
        }
        return m_temp.Write(data, count);
    }
    ULONG written = 0;
    return m_stream && SUCCEEDED(m_stream->Write(data, count, &written)) && written == count;
}

bool ChunkStream::SeekTarget(ULONGLONG position)
{
    if (Compressing()) {
        if (m_holding) {
            m_heldPos = position;
            return true;
        }
        return m_temp.SeekTo(position);
    }
    return m_stream && SeekStream(m_stream, position);
}

bool ChunkStream::FlushBuffer()
{
    bool ok = true;
    if (m_bufferLength > 0) {
        ok = WriteTarget(m_buffer.data(), m_bufferLength);
        // The buffer may hold bytes past the logical position (a length
        // patch after a seek back): the target goes back to that position.
        if (ok && m_bufferPos != m_bufferLength)
            ok = SeekTarget(m_base + m_bufferPos);
    }
    // With m_base 1000, 50 bytes buffered and m_bufferPos 10, the write ends at 1050, the seek
    // goes back to 1010 and m_base becomes 1010. After a successful flush the target thus stands
    // at m_base, which the direct writes in WriteThrough rely on.
    m_base += m_bufferPos;
    m_bufferPos = m_bufferLength = 0;
    return ok;
}

int ChunkStream::WriteThrough(const void* data, DWORD count, DWORD* written, BYTE key)
{
    *written = 0;
    if (m_mode != Mode::Writing) {
        DbgAssert(!"chunk stream is not open for writing");
        return 1;
    }
    if (count == 0)
        return 0;
    const DWORD capacity = Capacity();
    // The sum is taken in 64 bits so that a large count cannot wrap. At capacity 65536 and
    // position 65000, 1000 bytes cause a flush and then go to the start of the buffer, while
    // 100000 bytes go straight to the target.
    if (capacity > 0 && m_bufferPos + static_cast<ULONGLONG>(count) > capacity && !FlushBuffer())
        return 1;
    if (capacity == 0 || count > capacity) {
        std::vector<BYTE> combined;
        if (key) {
            combined.resize(count);
            CopyCombined(combined.data(), static_cast<const BYTE*>(data), count, key);
            data = combined.data();
        }
        if (!WriteTarget(data, count))
            return 1;
        m_base += count;
        *written = count;
        return 0;
    }
    BYTE* into = m_buffer.data() + m_bufferPos;
    if (key)
        CopyCombined(into, static_cast<const BYTE*>(data), count, key);
    else
        std::memcpy(into, data, count);
    m_bufferPos += count;
    // Writing over earlier bytes must not shorten the buffer: at position 10 of 50, 4 bytes move
    // the position to 14 and the length stays 50.
    m_bufferLength = std::max(m_bufferLength, m_bufferPos);
    *written = count;
    return 0;
}

int ChunkStream::Flush(bool final)
{
    if (m_mode != Mode::Writing)
        return 0;
    bool ok = FlushBuffer();
    if (final && m_temp.IsOpen()) {
        // A failed flush skips the copy, but the temporary file and the held memory are given up
        // either way.
        ok = ok && CopyCompressed();
        m_temp.Delete();
        ReleaseHeld();
    }
    return ok ? 0 : 1;
}

bool ChunkStream::CopyCompressed()
{
    const ZStreamCalls* z = GetZStreamCalls();
    if (!z || !m_stream || (!m_holding && !m_temp.SeekTo(0)))
        return false;
    void* handle = z->open(m_stream, m_name.c_str(), 0, kWriteMode);
    if (!handle)
        return false;
    if (m_holding) {
        bool ok = true;
        for (size_t at = 0; at < m_held.size() && ok; at += kHeldCopyBlock) {
            const int piece = static_cast<int>(std::min(kHeldCopyBlock, m_held.size() - at));
            ok = z->write(handle, m_held.data() + at, piece) == piece;
        }
        // close comes first in the test so that the handle is closed after a failed write too.
        return z->close(handle) == 0 && ok;
    }
    // The buffer, flushed by now, carries the copy.
    std::vector<BYTE> own;
    if (m_buffer.empty())
        own.resize(kCopyBlockSize);
    BYTE* const block = m_buffer.empty() ? own.data() : m_buffer.data();
    const DWORD blockSize = m_buffer.empty() ? kCopyBlockSize : Capacity();
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!m_temp.Read(block, blockSize, &got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (z->write(handle, block, static_cast<int>(got)) != static_cast<int>(got)) {
            ok = false;
            break;
        }
    }
    if (z->close(handle) != 0)
        ok = false;
    return ok;
}

// ---- reading ----

int ChunkStream::OpenForReading(IStream* stream, const wchar_t* name)
{
    m_stream = stream;
    m_name = name ? name : L"";
    m_mode = Mode::Reading;
    m_readSize = 0;
    ResetBuffer();
    if (!m_temp.Create(kReadPrefix)) {
        DiskErrorBox(kNoTempForReading);
        return 1;
    }
    const ZStreamCalls* z = GetZStreamCalls();
    void* handle = z && stream ? z->open(stream, m_name.c_str(), 0, kReadMode) : nullptr;
    if (!handle) {
        m_temp.Delete();
        return 1;
    }
    std::vector<BYTE> block(m_buffer.empty() ? kCopyBlockSize : m_buffer.size());
    bool ok = true;
    ULONGLONG total = 0;
    for (;;) {
        const int got = z->read(handle, block.data(), static_cast<int>(block.size()));
        if (got == 0)
            break;
        total += got > 0 ? static_cast<ULONGLONG>(got) : 0;
        // The size is checked before the write, so a stream that unpacks past kMaxStreamSize stops
        // before the excess reaches the file. A negative count is an error and added nothing to
        // total.
        if (got < 0 || total > kMaxStreamSize || !m_temp.Write(block.data(), static_cast<DWORD>(got))) {
            ok = false;
            break;
        }
    }
    z->close(handle);
    if (!ok || !m_temp.SeekTo(0)) {
        m_temp.Delete();
        return 1;
    }
    m_readSize = total;
    return 0;
}

int ChunkStream::Read(void* buffer, DWORD count, DWORD* got)
{
    *got = 0;
    if (m_mode != Mode::Reading || !m_temp.IsOpen())
        return 1;
    BYTE* out = static_cast<BYTE*>(buffer);
    if (m_buffer.empty()) {
        DWORD read = 0;
        if (!m_temp.SeekTo(m_base) || !m_temp.Read(out, count, &read))
            return 1;
        m_base += read;
        *got = read;
        return 0;
    }
    while (*got < count) {
        if (m_bufferPos == m_bufferLength) {
            // The window is used up, so the next one starts where it ended. A request for 100
            // bytes with 10 left takes 10, refills and takes up to 90 more.
            m_base += m_bufferLength;
            m_bufferPos = m_bufferLength = 0;
            DWORD read = 0;
            if (!m_temp.SeekTo(m_base) || !m_temp.Read(m_buffer.data(), Capacity(), &read))
                return 1;
            if (read == 0)
                break;
            m_bufferLength = read;
        }
        const DWORD take = std::min(count - *got, m_bufferLength - m_bufferPos);
        std::memcpy(out + *got, m_buffer.data() + m_bufferPos, take);
        m_bufferPos += take;
        *got += take;
    }
    return 0;
}

// ---- both ----

int ChunkStream::Seek(LONGLONG offset, int origin)
{
    if (origin != 0 && origin != 1) {
        DbgAssert(!"chunk stream seeks only from the start or relative");
        return 1;
    }
    const LONGLONG target = origin == 0 ? offset : static_cast<LONGLONG>(Tell()) + offset;
    if (target < 0)
        return 1;
    const ULONGLONG to = static_cast<ULONGLONG>(target);
    // Inside the buffered window only the buffer position moves.
    if (to >= m_base && to <= m_base + m_bufferLength) {
        // m_bufferLength stays, so bytes past the new position are still written by the next
        // flush.
        m_bufferPos = static_cast<DWORD>(to - m_base);
        return 0;
    }
    if (m_mode == Mode::Writing) {
        // The buffered bytes belong at m_base, so they must be out before the target moves.
        if (!FlushBuffer())
            return 1;
        if (!SeekTarget(to))
            return 1;
        m_base = to;
        return 0;
    }
    m_base = to;
    m_bufferPos = m_bufferLength = 0;
    return 0;
}
