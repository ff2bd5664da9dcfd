/*
 * Decodes the class list a plug-in module carries as a raw-data resource. ReadPluginClassList
 * finds the bytes, ParsePluginClassList checks the header and sizes the list, and ReadRecord fills
 * one record at a time from a Reader whose position only moves forward. The first failure ends the
 * parse, and `out` may then hold partly filled records, so use it only after true.
 */
#include <orvane/plugin.h>

#include <cstring>

namespace {

const size_t kHeaderSize = 12;
const size_t kRecordFixedSize = 28;
const int kTextsPerRecord = 4;
const WORD kRcData = 10; // RT_RCDATA, whatever the character set

class Reader {
  public:
    Reader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool U32(DWORD& v)
    {
        // Each reading step keeps the position within the size, so this unsigned subtraction
        // cannot wrap.
        if (m_size - m_pos < 4)
            return false;
        const unsigned char* p = m_data + m_pos;
        v = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
        m_pos += 4;
        return true;
    }
    bool Text(std::string& s)
    {
        const void* end = std::memchr(m_data + m_pos, 0, m_size - m_pos);
        if (!end)
            return false;
        size_t len = static_cast<const unsigned char*>(end) - (m_data + m_pos);
        s.assign(reinterpret_cast<const char*>(m_data + m_pos), len);
        m_pos += len + 1;
        return true;
    }
    // Skips the zero padding up to the next multiple of 4.
    bool Align(size_t recordStart)
    {
        // Padding counts from the record's start: 28 fixed bytes and 10 bytes of texts make 38, so
        // two zero bytes are skipped to reach 40. A nonzero byte or the end of the data fails.
        while ((m_pos - recordStart) % 4 != 0) {
            if (m_pos >= m_size || m_data[m_pos] != 0)
                return false;
            ++m_pos;
        }
        return true;
    }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }

  private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool ReadRecord(Reader& r, PluginClassRecord& rec)
{
    size_t start = r.Pos();
    DWORD a = 0, b = 0, ia = 0, ib = 0;
    if (!r.U32(rec.superClassId) || !r.U32(a) || !r.U32(b) || !r.U32(rec.flags) || !r.U32(rec.options) || !r.U32(ia) ||
        !r.U32(ib))
        return false;
    rec.classId = Class_ID(a, b);
    rec.inputType = Class_ID(ia, ib);
    std::string* texts[kTextsPerRecord] = {&rec.name, &rec.category, &rec.extensions, &rec.description};
    for (std::string* t : texts) {
        if (!r.Text(*t))
            return false;
    }
    return r.Align(start);
}

} // namespace

bool ParsePluginClassList(const void* data, size_t size, PluginClassList& out)
{
    out = PluginClassList();
    if (!data || size < kHeaderSize)
        return false;
    Reader r(static_cast<const unsigned char*>(data), size);
    DWORD magic = 0, count = 0;
    // The size test above guarantees the 12 header bytes, so these three results need no check.
    r.U32(magic);
    r.U32(out.version);
    r.U32(count);
    // Each record takes at least its fixed part and four terminators, so a
    // count beyond that cannot be right (and must not drive an allocation).
    if (magic != ORVANE_CLASS_LIST_MAGIC || count > r.Remaining() / (kRecordFixedSize + kTextsPerRecord))
        return false;
    out.classes.resize(count);
    for (PluginClassRecord& rec : out.classes) {
        if (!ReadRecord(r, rec))
            return false;
    }
    return true;
}

bool ReadPluginClassList(HMODULE library, PluginClassList& out)
{
    HRSRC res = FindResourceA(library, MAKEINTRESOURCEA(ORVANE_CLASS_LIST_RESOURCE), MAKEINTRESOURCEA(kRcData));
    if (!res)
        return false;
    // Resource memory stays with the module and is not freed here; the texts are copied into
    // `out`, which does not depend on it afterwards.
    HGLOBAL loaded = LoadResource(library, res);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data && ParsePluginClassList(data, SizeofResource(library, res), out);
}
