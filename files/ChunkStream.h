// The byte stream under the chunk writer and reader: a write-back and
// read-ahead buffer over one stream of a compound file.
//
// Writing: with compress-on-save off the bytes go to the storage stream;
// with it on a temporary file ("uw" prefix) is made for them and the final
// flush copies them through the compressed-stream library into the storage
// stream.  They are held in memory as long as they fit kHeldLimit and the
// memory can be had, and go on in the temporary file from there.  When no
// temporary file can be made the stream warns once per ChunkStream ("Disk
// Error") and writes plain data instead.
//
// Reading: every stream is first copied through the library into a
// temporary file ("cr" prefix); the library passes plain data through
// unchanged, so plain and compressed files read alike.  A copy that would
// pass 2 GiB, more than the chunk format can address, fails.
//
// Seeks back into bytes already flushed are allowed (the chunk writer
// patches chunk lengths that way).
#pragma once

#include <files/intern/TempFile.h>

#include <objidl.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

class ChunkStream {
  public:
    // The capacity the chunk writer and reader give each stream.
    static constexpr DWORD kChunkBufferSize = 65536;
    // The block of the compressed copy when the stream has no buffer.
    static constexpr DWORD kCopyBlockSize = 32768;
    // The most of a compressed stream held in memory; the rest goes to the
    // temporary file.
    static constexpr ULONGLONG kHeldLimit = 64ull << 20;
    // The held memory kept for the next compressed stream, at most.
    static constexpr size_t kHeldKept = 16u << 20;
    // From this many bytes on CopyCombined takes eight at a time.
    static constexpr DWORD kWideCombineBytes = 64;
    // The largest stream the chunk format addresses.
    static constexpr ULONGLONG kMaxStreamSize = 0x7FFFFFFFull;

    ChunkStream() = default;
    ChunkStream(const ChunkStream&) = delete;
    ChunkStream& operator=(const ChunkStream&) = delete;
    ~ChunkStream();

    // 0 makes the stream unbuffered.  Changing it drops the buffered bytes:
    // call it right after opening.
    void SetCapacity(DWORD capacity);
    DWORD Capacity() const { return static_cast<DWORD>(m_buffer.size()); }
    // Trades the buffer's memory with `other` (a saver keeps it from save
    // to save); false, with nothing traded, while bytes are buffered.
    bool SwapBuffer(std::vector<BYTE>& other);

    // ---- writing ----
    // `compress` is the compress-on-save option at the time of the call.
    void OpenForWriting(IStream* stream, const wchar_t* name, bool compress);
    // 0 ok, nonzero failure; `*written` is the count taken.
    // A nonzero `key` is combined with every byte on the way in.  A save
    // writes a few bytes at a time, hundreds of thousands of times: what
    // fits the buffer is taken here, the rest by WriteThrough.
    int Write(const void* data, DWORD count, DWORD* written, BYTE key = 0)
    {
        if (m_mode != Mode::Writing || count == 0 || m_bufferPos + static_cast<ULONGLONG>(count) > m_buffer.size())
            return WriteThrough(data, count, written, key);
        BYTE* into = m_buffer.data() + m_bufferPos;
        if (key)
            CopyCombined(into, static_cast<const BYTE*>(data), count, key);
        else
            std::memcpy(into, data, count);
        m_bufferPos += count;
        if (m_bufferLength < m_bufferPos)
            m_bufferLength = m_bufferPos;
        *written = count;
        return 0;
    }
    // Overwrites `count` bytes at `position` when they are still in the
    // buffer, leaving the position where it was (a chunk length patched
    // after its data); false, with nothing changed, when they are not.
    bool OverwriteBuffered(ULONGLONG position, const void* data, DWORD count)
    {
        if (m_mode != Mode::Writing || position < m_base || position + count > m_base + m_bufferLength)
            return false;
        std::memcpy(m_buffer.data() + (position - m_base), data, count);
        return true;
    }
    // 0 ok, 1 failure.  The final flush makes the compressed copy.
    int Flush(bool final);
    // How much of a compressed stream is held in memory before the rest
    // goes to the temporary file (kHeldLimit unless set).
    void SetHeldLimit(ULONGLONG limit) { m_heldLimit = limit; }

    // Copies `count` bytes, each combined with `key`, a word at a time
    // where it can: a save's meshes pass through here byte by byte.  A
    // short run is mostly fields its writer stored a moment ago, a 32-bit
    // word at a time; read back in words of that size they come straight
    // from the store, where a wider read would wait for them to land.
    static void CopyCombined(BYTE* into, const BYTE* from, DWORD count, BYTE key)
    {
        DWORD i = 0;
        if (count >= kWideCombineBytes) {
            const unsigned long long wide = 0x0101010101010101ull * key;
            for (; i + sizeof wide <= count; i += sizeof wide) {
                unsigned long long word;
                std::memcpy(&word, from + i, sizeof word);
                word ^= wide;
                std::memcpy(into + i, &word, sizeof word);
            }
        }
        const DWORD narrow = 0x01010101u * key;
        for (; i + sizeof narrow <= count; i += sizeof narrow) {
            DWORD word;
            std::memcpy(&word, from + i, sizeof word);
            word ^= narrow;
            std::memcpy(into + i, &word, sizeof word);
        }
        for (; i < count; ++i)
            into[i] = from[i] ^ key;
    }

    // ---- reading ----
    // 0 ok, 1 failure (no temporary file, a broken or oversized stream).
    int OpenForReading(IStream* stream, const wchar_t* name);
    // 0 ok, 1 when the file reported an error; `*got` may be short at the
    // end of the stream.
    int Read(void* buffer, DWORD count, DWORD* got);
    // Size of the stream being read.
    ULONGLONG ReadSize() const { return m_readSize; }

    // ---- both ----
    // Origin 0 from the start, 1 relative.  0 ok, nonzero failure.
    int Seek(LONGLONG offset, int origin);
    ULONGLONG Tell() const { return m_base + m_bufferPos; }

    // True once the temporary-file warning of the writer was shown.
    bool WarningShown() const { return m_warningShown; }

  private:
    enum class Mode { Closed, Writing, Reading };

    bool Compressing() const { return m_mode == Mode::Writing && m_temp.IsOpen(); }
    // Write for what does not fit the buffer (and for the errors).
    int WriteThrough(const void* data, DWORD count, DWORD* written, BYTE key);
    // Writes straight to the target at m_base (no buffer involved).
    bool WriteTarget(const void* data, DWORD count);
    // Places the target at `position` (writing).
    bool SeekTarget(ULONGLONG position);
    // Writes the buffered bytes and empties the buffer, leaving the target
    // at the logical position.
    bool FlushBuffer();
    bool CopyCompressed();
    void ResetBuffer();
    // Puts bytes at the held position; false when they would pass the
    // limit or the memory cannot be had.
    bool Hold(const void* data, DWORD count);
    // Moves the held bytes to the temporary file, which goes on from the
    // held position.
    bool SpillHeld();
    // Ends holding; the memory is kept for the next stream when it is not
    // too large.
    void ReleaseHeld();

    Mode m_mode = Mode::Closed;
    IStream* m_stream = nullptr;
    std::wstring m_name;
    TempFile m_temp;
    std::vector<BYTE> m_buffer;
    // Target position of the buffer's first byte; the logical position is
    // m_base + m_bufferPos.
    ULONGLONG m_base = 0;
    DWORD m_bufferPos = 0;
    DWORD m_bufferLength = 0;
    ULONGLONG m_readSize = 0;
    bool m_warningShown = false;
    // A compressed stream's bytes while they are held, and the position
    // the next goes to.
    std::vector<BYTE> m_held;
    ULONGLONG m_heldPos = 0;
    ULONGLONG m_heldLimit = kHeldLimit;
    bool m_holding = false;
};
