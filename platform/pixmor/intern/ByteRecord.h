// Little-endian field-by-field writer and a bounds-checked reader for the
// library's records.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

class RecordWriter {
  public:
    void U32(DWORD v)
    {
        // Lowest byte first: 0x12345678 is stored as 78 56 34 12, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    void I32(int v) { U32(static_cast<DWORD>(v)); }
    void F32(float v)
    {
        DWORD bits;
        // Copies the bit pattern rather than converting the value, so F32 in the reader gets back
        // exactly the same float.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // Writes a 32-bit length before the data: three bytes take seven in the record.
    void Bytes(const void* data, size_t n)
    {
        U32(static_cast<DWORD>(n));
        const BYTE* p = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    std::vector<BYTE>& Result() { return m_bytes; }

  private:
    std::vector<BYTE> m_bytes;
};

// Every read checks what remains; after the first failure every read fails.
class RecordReader {
  public:
    // The data is borrowed and must outlive the reader. A null pointer counts as a failure from
    // the start, even with size 0.
    RecordReader(const BYTE* data, size_t size) : m_data(data), m_left(data ? size : 0), m_ok(data != nullptr) {}
    bool U32(DWORD* v)
    {
        if (!Take(4))
            return false;
        // Take has already moved m_data past the four bytes, so they lie just behind it.
        const BYTE* p = m_data - 4;
        *v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
        return true;
    }
    bool I32(int* v)
    {
        DWORD u;
        if (!U32(&u))
            return false;
        *v = static_cast<int>(u);
        return true;
    }
    bool F32(float* v)
    {
        DWORD u;
        if (!U32(&u))
            return false;
        std::memcpy(v, &u, sizeof *v);
        return true;
    }
    bool Bytes(std::vector<BYTE>* out)
    {
        DWORD n;
        if (!U32(&n) || n > m_left)
            return Fail();
        out->assign(m_data, m_data + n);
        m_data += n;
        m_left -= n;
        return true;
    }
    bool Ok() const { return m_ok; }
    // Says nothing about success: a reader made from null is also at its end, so Ok must be asked
    // too.
    bool AtEnd() const { return m_left == 0; }

  private:
    bool Take(size_t n)
    {
        // Compares with what remains instead of advancing first, so a huge n cannot carry the
        // pointer past the data.
        if (!m_ok || n > m_left)
            return Fail();
        m_data += n;
        m_left -= n;
        return true;
    }
    bool Fail()
    {
        m_ok = false;
        return false;
    }

    const BYTE* m_data;
    size_t m_left;
    bool m_ok;
};
