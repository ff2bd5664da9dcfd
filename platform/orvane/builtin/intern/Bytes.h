// Little-endian packing of the fixed-size fields the built-in classes save,
// and a reader that checks every field against what the chunk holds.
#pragma once

#include <baskel/CStr.h>
#include <orvane/ChunkIO.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvane {

// Packs the fields of a chunk: the first kInlineBytes in the writer itself,
// more on the heap, so that the many small chunks of a save allocate
// nothing.
class ByteWriter {
  public:
    static constexpr size_t kInlineBytes = 256;

    ByteWriter() = default;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void U32(DWORD v)
    {
        const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
        Append(b, sizeof b);
    }
    void I32(int v) { U32(static_cast<DWORD>(v)); }
    void F32(float v)
    {
        DWORD bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // u32 length, then the bytes (no terminator).
    void Text(const char* s)
    {
        DWORD n = static_cast<DWORD>(std::strlen(s));
        U32(n);
        Append(s, n);
    }
    void Append(const void* data, size_t count)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        if (m_heap.empty() && m_size + count <= kInlineBytes) {
            std::memcpy(m_inline + m_size, bytes, count);
        } else {
            if (m_heap.empty())
                m_heap.assign(m_inline, m_inline + m_size);
            m_heap.resize(m_size);
            m_heap.insert(m_heap.end(), bytes, bytes + count);
        }
        m_size += count;
    }
    // Room for `count` bytes in all, taken at once.
    void Reserve(size_t count)
    {
        if (count <= kInlineBytes)
            return;
        if (m_heap.empty())
            m_heap.assign(m_inline, m_inline + m_size);
        m_heap.reserve(count);
    }
    // Empties the writer, keeping the room it has.
    void Clear() { m_size = 0; }

    const BYTE* Data() const { return m_heap.empty() ? m_inline : m_heap.data(); }
    size_t Size() const { return m_size; }
    std::vector<BYTE> ToVector() const { return std::vector<BYTE>(Data(), Data() + m_size); }

  private:
    BYTE m_inline[kInlineBytes];
    // Takes over from m_inline once the bytes outgrow it.
    std::vector<BYTE> m_heap;
    size_t m_size = 0;
};

inline IOResult WriteBytesChunk(ISave* isave, USHORT id, const ByteWriter& w)
{
    return WriteBytesChunk(isave, id, w.Data(), w.Size());
}

// Every read fails once the data runs out; ok() tells whether all fitted.
class ByteReader {
  public:
    explicit ByteReader(const std::vector<BYTE>& b) : m_bytes(b) {}
    DWORD U32()
    {
        if (!Need(4))
            return 0;
        DWORD v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<DWORD>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += 4;
        return v;
    }
    int I32() { return static_cast<int>(U32()); }
    float F32()
    {
        DWORD bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    CStr Text()
    {
        DWORD n = U32();
        if (!Need(n))
            return CStr();
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n;
        return CStr(s.c_str());
    }
    bool ok() const { return m_ok; }
    size_t Left() const { return m_bytes.size() - m_pos; }

  private:
    bool Need(size_t n)
    {
        if (m_ok && n <= Left())
            return true;
        m_ok = false;
        return false;
    }
    const std::vector<BYTE>& m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace orvane
