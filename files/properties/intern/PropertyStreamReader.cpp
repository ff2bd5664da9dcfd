// Reads property set streams; the layout is in PropertyStream.h.  Every
// count, offset and size is checked against the bytes that hold it before
// it is trusted, and no allocation is larger than the bytes left.
#include <files/properties/intern/PropertyStream.h>

#include <files/properties/PropVariantOps.h>

#include <objbase.h>

#include <cstring>
#include <string>

namespace {

// Turns the raw bytes of a property set stream into property sets, one per section, and reads
// whole streams out of a storage. Control runs downwards: the stream header gives the section
// offsets, each section gets a bounded window of its own, and its property table leads to the
// values. Each section is scanned twice, because its code page and its dictionary must be known
// before text can be converted and names attached. Damage is contained at the level where it is
// found: a bad value loses one property, while a bad section or dictionary loses that section's
// entries.
constexpr WORD kPropertyStreamReaderByteOrderMark = 0xFFFE;
// The section count is at offset 24, after 2 + 2 + 4 + 16 bytes, and the section entries start at
// 28.
constexpr size_t kPropertyStreamReaderStreamHeaderSize = 28;
constexpr size_t kPropertyStreamReaderSectionEntrySize = 20;
constexpr size_t kSectionHeaderSize = 8;
constexpr UINT kCodePageUnicode = 1200;

// A window of bytes; reads outside it fail.
class ByteReader {
  public:
    // The bytes are borrowed, so the buffer must outlive the reader and any window made from it.
    // The range test compares the count with the bytes left instead of adding it to the offset, so
    // a huge offset or count cannot wrap round and pass.
    ByteReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    size_t Size() const { return m_size; }
    // Counts are 64-bit: a stored count times an element size must not wrap
    // on a 32-bit build.
    bool Has(size_t at, ULONGLONG count) const { return at <= m_size && count <= m_size - at; }
    // Numbers are copied out bytewise, since stored offsets need not be aligned.
    bool U16(size_t at, WORD* v) const { return Copy(at, v, sizeof *v); }
    bool U32(size_t at, DWORD* v) const { return Copy(at, v, sizeof *v); }
    bool Copy(size_t at, void* out, size_t count) const
    {
        if (!Has(at, count))
            return false;
        memcpy(out, m_data + at, count);
        return true;
    }
    // Does no range check; call Has for the bytes first.
    const BYTE* At(size_t at) const { return m_data + at; }

  private:
    const BYTE* m_data;
    size_t m_size;
};

// The next multiple of 4, or n itself when it is one: 21 gives 24, and 24 stays 24. Within a
// section the offsets count from the section's start, so the padding is relative to that too.
size_t PropertyStreamReaderRoundUp4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// Text of a section's code page as a string of the program's ANSI code
// page; `bytes` may hold trailing NULs.
bool CodePageToAnsi(const BYTE* bytes, size_t size, UINT codePage, std::string* out)
{
    out->clear();
    std::wstring wide;
    if (codePage == kCodePageUnicode) {
        // An odd last byte is dropped.
        size_t chars = size / 2;
        wide.resize(chars);
        if (chars)
            memcpy(&wide[0], bytes, chars * 2);
    } else {
        size_t len = strnlen(reinterpret_cast<const char*>(bytes), size);
        // Text already in the program's code page is copied up to its first NUL, without a round
        // trip through UTF-16.
        if (codePage == CP_ACP || codePage == GetACP()) {
            out->assign(reinterpret_cast<const char*>(bytes), len);
            return true;
        }
        // The conversion call returns 0 both for a zero length and for an error, so empty text
        // must leave here as a success. The same holds for the empty wide string below.
        if (len == 0)
            return true;
        int chars =
            MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(len), nullptr, 0);
        // Reached for instance when the section names a code page that this system does not have.
        if (chars <= 0)
            return false;
        wide.resize(chars);
        MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(len), &wide[0], chars);
    }
    // The UTF-16 branch still holds the terminating NUL and whatever follows it; cut there so that
    // the result has no embedded NUL.
    wide.resize(wcsnlen(wide.c_str(), wide.size()));
    if (wide.empty())
        return true;
    int needed =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    out->resize(needed);
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &(*out)[0], needed, nullptr, nullptr);
    return true;
}

bool AnsiToWide(const std::string& text, std::wstring* out)
{
    out->clear();
    if (text.empty())
        return true;
    int chars = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    if (chars <= 0)
        return false;
    out->resize(chars);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &(*out)[0], chars);
    return true;
}

// Copies the text with its NUL into COM task memory, the allocator that PROPVARIANT contents must
// come from. Null when out of memory.
char* AnsiToTaskMemory(const std::string& text)
{
    char* copy = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
    if (copy)
        memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Decodes typed values from one section's window. It keeps a reference to the window, which must
// outlive it, and its offsets count from the section's start.
class SectionReader {
  public:
    SectionReader(const ByteReader& section, UINT codePage) : m_r(section), m_codePage(codePage) {}

    // A value at `at` into `value`; `end` receives the offset after it,
    // padding included.  False for damaged bytes or a type not read (the
    // value is then empty).
    bool Value(size_t at, PROPVARIANT* value, size_t* end, bool inVector = false)
    {
        // Makes the value empty first, so that clearing it after a failure is harmless even when
        // the caller passes raw memory, as VariantVector does.
        PropVariantInit(value);
        WORD type = 0;
        if (!m_r.U16(at, &type))
            return false;
        // Skips the u16 type and the u16 after it; the helpers get the offset of the data itself.
        at += 4;
        bool ok = false;
        switch (type) {
        case VT_I4:
        case VT_R8:
        case VT_FILETIME:
        case VT_BOOL:
            ok = Fixed(type, at, value, end);
            break;
        case VT_LPSTR:
            ok = NarrowString(at, &value->pszVal, end);
            if (ok)
                value->vt = VT_LPSTR;
            break;
        case VT_LPWSTR:
            ok = WideString(at, value, end);
            break;
        case VT_CF:
            ok = ClipData(at, value, end);
            break;
        case VT_VECTOR | VT_LPSTR:
            // Vectors inside vectors are refused, which limits the recursion through VariantVector
            // to one level whatever the file holds.
            ok = !inVector && StringVector(at, value, end);
            break;
        case VT_VECTOR | VT_VARIANT:
            ok = !inVector && VariantVector(at, value, end);
            break;
        default:
            break;
        }
        // Also releases a vector that broke off halfway; its element count covers the finished
        // elements only.
        if (!ok)
            ClearPropValue(value);
        return ok;
    }

    // The stored size leaves out the padding, so the end is rounded up. With the size field at 12
    // and a size of 6, the text fills 16 to 21 and the end is 24.
    bool Text(size_t at, std::string* text, size_t* end)
    {
        DWORD size = 0;
        if (!m_r.U32(at, &size) || !m_r.Has(at + 4, size))
            return false;
        if (!CodePageToAnsi(m_r.At(at + 4), size, m_codePage, text))
            return false;
        *end = PropertyStreamReaderRoundUp4(at + 4 + size);
        return true;
    }

  private:
    bool Fixed(WORD type, size_t at, PROPVARIANT* value, size_t* end)
    {
        switch (type) {
        case VT_I4:
            if (!m_r.Copy(at, &value->lVal, 4))
                return false;
            *end = at + 4;
            break;
        case VT_BOOL: {
            WORD flag = 0;
            // Only the two bytes of the flag must be present, though the value takes up four. Any
            // non-zero flag becomes VARIANT_TRUE, which is -1.
            if (!m_r.U16(at, &flag))
                return false;
            value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
            *end = at + 4;
            break;
        }
        case VT_R8:
            if (!m_r.Copy(at, &value->dblVal, 8))
                return false;
            *end = at + 8;
            break;
        default:
            if (!m_r.Copy(at, &value->filetime, 8))
                return false;
            *end = at + 8;
            break;
        }
        // Set only once the data are in, so a failed read leaves the value empty.
        value->vt = type;
        return true;
    }

    bool NarrowString(size_t at, char** out, size_t* end)
    {
        std::string text;
        if (!Text(at, &text, end))
            return false;
        *out = AnsiToTaskMemory(text);
        return *out != nullptr;
    }

    bool WideString(size_t at, PROPVARIANT* value, size_t* end)
    {
        DWORD chars = 0;
        // The count is in characters. Testing it against half the window first keeps the doubling
        // from wrapping where size_t has 32 bits.
        if (!m_r.U32(at, &chars) || chars > m_r.Size() / 2 || !m_r.Has(at + 4, size_t(chars) * 2))
            return false;
        std::wstring text(chars, L'\0');
        if (chars)
            memcpy(&text[0], m_r.At(at + 4), size_t(chars) * 2);
        // The string ends at its first NUL, but the end offset below still follows the stored
        // count.
        text.resize(wcsnlen(text.c_str(), text.size()));
        wchar_t* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
        if (!copy)
            return false;
        memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        value->vt = VT_LPWSTR;
        value->pwszVal = copy;
        *end = PropertyStreamReaderRoundUp4(at + 4 + size_t(chars) * 2);
        return true;
    }

    bool ClipData(size_t at, PROPVARIANT* value, size_t* end)
    {
        DWORD size = 0;
        DWORD format = 0;
        // The size includes the 4 bytes of the format, so less than 4 is damage and would make
        // size - 4 wrap. A size of 20 means 16 data bytes from at + 8, with the end at at + 24.
        if (!m_r.U32(at, &size) || !m_r.U32(at + 4, &format) || size < 4 || !m_r.Has(at + 4, size))
            return false;
        CLIPDATA* clip = static_cast<CLIPDATA*>(CoTaskMemAlloc(sizeof(CLIPDATA)));
        BYTE* data = static_cast<BYTE*>(CoTaskMemAlloc(size - 4 ? size - 4 : 1));
        if (!clip || !data) {
            CoTaskMemFree(clip);
            CoTaskMemFree(data);
            return false;
        }
        memcpy(data, m_r.At(at + 8), size - 4);
        // CLIPDATA's own size field counts the format's 4 bytes as well, so the stored size is
        // taken over unchanged.
        clip->cbSize = size;
        clip->ulClipFmt = static_cast<long>(format);
        clip->pClipData = data;
        value->vt = VT_CF;
        value->pclipdata = clip;
        *end = PropertyStreamReaderRoundUp4(at + 4 + size);
        return true;
    }

    // Element counts are checked against the bytes left: every element
    // takes at least 4 bytes.
    bool ElementCount(size_t at, DWORD* count) const
    {
        // The product is taken in 64 bits: a count of 0x40000000 times 4 would be 0 in 32 bits and
        // pass.
        return m_r.U32(at, count) && m_r.Has(at + 4, ULONGLONG(*count) * 4);
    }

    bool StringVector(size_t at, PROPVARIANT* value, size_t* end)
    {
        DWORD count = 0;
        if (!ElementCount(at, &count))
            return false;
        char** elements = static_cast<char**>(CoTaskMemAlloc(sizeof(char*) * (count ? count : 1)));
        if (!elements)
            return false;
        // The type and array are set before the loop, and the count grows only after an element is
        // complete. When an element fails, Value can then clear the vector without touching
        // uninitialised slots.
        value->vt = VT_VECTOR | VT_LPSTR;
        value->calpstr.pElems = elements;
        value->calpstr.cElems = 0;
        size_t pos = at + 4;
        for (DWORD i = 0; i < count; ++i) {
            if (!NarrowString(pos, &elements[i], &pos))
                return false;
            value->calpstr.cElems = i + 1;
        }
        *end = pos;
        return true;
    }

    bool VariantVector(size_t at, PROPVARIANT* value, size_t* end)
    {
        DWORD count = 0;
        if (!ElementCount(at, &count))
            return false;
        PROPVARIANT* elements = static_cast<PROPVARIANT*>(CoTaskMemAlloc(sizeof(PROPVARIANT) * (count ? count : 1)));
        if (!elements)
            return false;
        value->vt = VT_VECTOR | VT_VARIANT;
        value->capropvar.pElems = elements;
        value->capropvar.cElems = 0;
        size_t pos = at + 4;
        for (DWORD i = 0; i < count; ++i) {
            // Unlike the strings of a string vector, each element here carries its own type. The
            // position serves as both input and output, which works because the offset is passed
            // by value.
            if (!Value(pos, &elements[i], &pos, true))
                return false;
            value->capropvar.cElems = i + 1;
        }
        *end = pos;
        return true;
    }

    const ByteReader& m_r;
    UINT m_codePage;
};

struct NameEntry {
    PROPID id;
    std::wstring name;
};

// The dictionary has no type field: its count stands directly at the offset. Names are converted
// to the ANSI code page and from there to UTF-16, so characters outside that page do not survive.
bool ReadDictionary(const ByteReader& r, size_t at, UINT codePage, std::vector<NameEntry>* names)
{
    DWORD count = 0;
    if (!r.U32(at, &count) || !r.Has(at + 4, ULONGLONG(count) * 8))
        return false;
    size_t pos = at + 4;
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        DWORD chars = 0;
        if (!r.U32(pos, &id) || !r.U32(pos + 4, &chars))
            return false;
        size_t bytes = codePage == kCodePageUnicode ? size_t(chars) * 2 : chars;
        // The first test also rejects a character count whose doubling could have wrapped above.
        if (chars > r.Size() || !r.Has(pos + 8, ULONGLONG(bytes)))
            return false;
        std::string text;
        NameEntry entry{id, {}};
        if (!CodePageToAnsi(r.At(pos + 8), bytes, codePage, &text) || !AnsiToWide(text, &entry.name))
            return false;
        names->push_back(entry);
        pos += 8 + bytes;
        // Only UTF-16 entries are padded. An entry at 8 with 5 characters ends at 8 + 8 + 10 = 26,
        // so the next starts at 28; in an ANSI page it ends at 21 and the next starts right there.
        if (codePage == kCodePageUnicode)
            pos = PropertyStreamReaderRoundUp4(pos);
    }
    return true;
}

bool ReadSection(const ByteReader& stream, size_t offset, PropertySet* set)
{
    DWORD size = 0;
    DWORD count = 0;
    if (!stream.U32(offset, &size) || size < kSectionHeaderSize || !stream.Has(offset, size))
        return false;
    // From here on, offsets count from the section's start and cannot reach into a neighbouring
    // section.
    ByteReader r(stream.At(offset), size);
    if (!r.U32(4, &count) || !r.Has(kSectionHeaderSize, ULONGLONG(count) * 8))
        return false;

    // Used when the section has no readable code page property.
    UINT codePage = GetACP();
    size_t dictionaryAt = 0;
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        DWORD at = 0;
        // The results need no check, as the whole table was tested against the window above.
        r.U32(kSectionHeaderSize + i * 8, &id);
        r.U32(kSectionHeaderSize + i * 8 + 4, &at);
        WORD type = 0;
        WORD page = 0;
        // Read as unsigned although VT_I2 is signed, so that a page such as 65001 does not turn
        // negative.
        if (id == kPidCodePage && r.U16(at, &type) && type == VT_I2 && r.U16(at + 4, &page))
            codePage = page;
        if (id == kPidDictionary)
            dictionaryAt = at;
    }
    std::vector<NameEntry> names;
    // An offset of 0 would point at the section's own header, so 0 can stand for "no dictionary".
    if (dictionaryAt && !ReadDictionary(r, dictionaryAt, codePage, &names))
        return false;

    SectionReader values(r, codePage);
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        DWORD at = 0;
        r.U32(kSectionHeaderSize + i * 8, &id);
        r.U32(kSectionHeaderSize + i * 8 + 4, &at);
        if (id == kPidDictionary || id == kPidCodePage || id >= kPidFirstSpecial)
            continue;
        PROPVARIANT value;
        size_t end = 0;
        if (!values.Value(at, &value, &end))
            continue; // damaged or of a type not read: this property only
        // A property keeps its numeric id unless the dictionary has a name for it; the first
        // matching entry counts.
        PROPSPEC spec = MakeIdSpec(id);
        for (const NameEntry& named : names) {
            if (named.id == id) {
                if (!CopyPropSpec(MakeNameSpec(named.name.c_str()), &spec)) {
                    // The value has not been handed to the set yet, so it must be cleared here.
                    ClearPropValue(&value);
                    return false;
                }
                break;
            }
        }
        set->Adopt(spec, value);
    }
    return true;
}

} // namespace

bool ParsePropertyStream(const BYTE* data, size_t size, std::vector<PropertySectionIn>* out)
{
    out->clear();
    ByteReader r(data, size);
    WORD mark = 0;
    DWORD sections = 0;
    if (!r.U16(0, &mark) || mark != kPropertyStreamReaderByteOrderMark || !r.U32(24, &sections) ||
        !r.Has(kPropertyStreamReaderStreamHeaderSize, ULONGLONG(sections) * kPropertyStreamReaderSectionEntrySize))
        return false;
    for (DWORD i = 0; i < sections; ++i) {
        size_t entry = kPropertyStreamReaderStreamHeaderSize + i * kPropertyStreamReaderSectionEntrySize;
        PropertySectionIn section;
        DWORD offset = 0;
        r.Copy(entry, &section.fmtid, sizeof(FMTID));
        r.U32(entry + sizeof(FMTID), &offset);
        section.ok = ReadSection(r, offset, section.set.get());
        // Drops the properties adopted before the damage was found. The section is still appended,
        // so the results keep the stream's order and count.
        if (!section.ok)
            section.set->Clear(true);
        out->push_back(std::move(section));
    }
    return true;
}

bool ReadStorageStream(IStorage* storage, const wchar_t* name, ULONG maxSize, std::vector<BYTE>* out)
{
    out->clear();
    IStream* stream = nullptr;
    // Compound-file storages open child streams only with exclusive sharing.
    HRESULT hr = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr) || !stream)
        return false;
    STATSTG stat{};
    // The limit is tested on the 64-bit size before anything is allocated. STATFLAG_NONAME spares
    // a name string that would have to be freed.
    bool ok = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart <= maxSize;
    if (ok) {
        out->resize(static_cast<size_t>(stat.cbSize.QuadPart));
        ULONG got = 0;
        // An empty stream is a success without a read; a read that delivers fewer bytes than
        // announced is a failure.
        ok = out->empty() ||
             (SUCCEEDED(stream->Read(out->data(), static_cast<ULONG>(out->size()), &got)) && got == out->size());
    }
    stream->Release();
    if (!ok)
        out->clear();
    return ok;
}
