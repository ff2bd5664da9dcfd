// Little-endian packing of the fixed-size fields the built-in classes save,
// and a reader that checks every field against what the chunk holds.
#pragma once

#include <baskel/CStr.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvane {

class ByteWriter {
  public:
    void U32(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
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
        bytes.insert(bytes.end(), s, s + n);
    }
    std::vector<BYTE> bytes;
};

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
