// Writes property set streams; the layout is in PropertyStream.h.
#include <files/properties/intern/PropertyStream.h>

#include <cstring>
#include <string>

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9}
const FMTID kFmtIdSummaryInformation = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
// {D5CDD502-2E9C-101B-9397-08002B2CF9AE}
const FMTID kFmtIdDocSummaryInformation = {
    0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};
// {D5CDD505-2E9C-101B-9397-08002B2CF9AE}
const FMTID kFmtIdUserDefinedProperties = {
    0xD5CDD505, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

// The octal escape ends after three digits, so the letter that follows stays part of the name.
// Written as \x05, the second name would lose its D, which is also a hex digit.
const wchar_t* const kSummaryStreamName = L"\005SummaryInformation";
const wchar_t* const kDocSummaryStreamName = L"\005DocumentSummaryInformation";

namespace {

// U16 copies the value as it lies in memory, so on little-endian Windows the stream starts with
// the bytes FE FF.
constexpr WORD kByteOrderMark = 0xFFFE;
constexpr WORD kStreamVersion = 0;
// Win32 (2) in the high word; the system version in the low word.
constexpr DWORD kSystemIdentifier = 0x00020006;
constexpr size_t kStreamHeaderSize = 28;
// One section entry is a 16-byte FMTID and a 4-byte offset.
constexpr size_t kSectionEntrySize = 20;

// Appends to a vector the caller owns, so the vector's size is the write position. Places to be
// filled in later are kept as offsets, not pointers, because growing the vector may move its
// bytes.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<BYTE>* out) : m_out(out) {}
    size_t Size() const { return m_out->size(); }
    void U16(WORD v) { Bytes(&v, sizeof v); }
    void U32(DWORD v) { Bytes(&v, sizeof v); }
    void Bytes(const void* data, size_t size)
    {
        const BYTE* p = static_cast<const BYTE*>(data);
        m_out->insert(m_out->end(), p, p + size);
    }
    void Zeros(size_t count) { m_out->insert(m_out->end(), count, 0); }
    // Counts from the start of the vector. The outer % 4 keeps an aligned size unchanged: size 10
    // gets 2 zeros, size 8 gets (4 - 0) % 4 = 0.
    void PadTo4() { Zeros((4 - Size() % 4) % 4); }
    // Overwrites and does not grow the vector: the four bytes at this offset must have been
    // written before.
    void PatchU32(size_t at, DWORD v) { memcpy(m_out->data() + at, &v, sizeof v); }

  private:
    std::vector<BYTE>* m_out;
};

size_t RoundUp4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// A narrow string as the format wants it: its size counts the text and its
// NUL, not the NULs that pad it to 4 bytes (a reader that takes the size
// as the text's would show them).
void PutNarrowString(ByteWriter& w, const std::string& text)
{
    // "Acme" gives size 5, four bytes of text and 8 - 4 = 4 zeros; "one" gives size 4, three bytes
    // and one zero. At least one zero is written, and that is the NUL.
    w.U32(static_cast<DWORD>(text.size() + 1));
    w.Bytes(text.data(), text.size());
    w.Zeros(RoundUp4(text.size() + 1) - text.size());
}

// Null and empty text both succeed with an empty string. False means that the conversion failed,
// and leaves the string empty.
bool WideToCodePage(const wchar_t* text, UINT codePage, std::string* out)
{
    out->clear();
    if (!text || !*text)
        return true;
    // Length -1 makes the count include the NUL. The buffer needs room for it during the
    // conversion, and the last resize takes it off again.
    int needed = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    out->resize(needed);
    WideCharToMultiByte(codePage, 0, text, -1, &(*out)[0], needed, nullptr, nullptr);
    out->resize(needed - 1);
    return true;
}

// Keep this list in step with PutValue's cases: a type allowed here but unknown there fails the
// whole stream instead of being left out.
bool IsWritableScalar(VARTYPE type)
{
    switch (type) {
    case VT_LPSTR:
    case VT_LPWSTR:
    case VT_I4:
    case VT_R8:
    case VT_BOOL:
    case VT_FILETIME:
    case VT_CF:
        return true;
    default:
        return false;
    }
}

bool IsWritable(const PROPVARIANT& value)
{
    if (value.vt == (VT_VECTOR | VT_LPSTR))
        return true;
    // The elements must be scalars, so a vector within a vector is refused and PutValue calls
    // itself one level deep at most. An empty vector passes.
    if (value.vt == (VT_VECTOR | VT_VARIANT)) {
        for (ULONG i = 0; i < value.capropvar.cElems; ++i) {
            if (!IsWritableScalar(value.capropvar.pElems[i].vt))
                return false;
        }
        return true;
    }
    return IsWritableScalar(value.vt);
}

// A value whose IsWritable answered true, with its type header.
bool PutValue(ByteWriter& w, const PROPVARIANT& value, UINT codePage)
{
    // Wide text is stored as narrow text in the stream's code page, so the header must say
    // VT_LPSTR. The switch below still goes by the value's own type, which picks the conversion.
    VARTYPE type = value.vt == VT_LPWSTR ? VARTYPE(VT_LPSTR) : value.vt;
    w.U16(type);
    w.U16(0);
    switch (value.vt) {
    case VT_LPSTR:
        PutNarrowString(w, value.pszVal ? value.pszVal : "");
        return true;
    case VT_LPWSTR: {
        std::string text;
        if (!WideToCodePage(value.pwszVal, codePage, &text))
            return false;
        PutNarrowString(w, text);
        return true;
    }
    case VT_I4:
        w.U32(static_cast<DWORD>(value.lVal));
        return true;
    case VT_R8:
        w.Bytes(&value.dblVal, sizeof value.dblVal);
        return true;
    case VT_BOOL:
        w.U16(static_cast<WORD>(value.boolVal));
        w.U16(0);
        return true;
    case VT_FILETIME:
        w.Bytes(&value.filetime, sizeof value.filetime);
        return true;
    case VT_CF: {
        const CLIPDATA* clip = value.pclipdata;
        ULONG size = clip ? clip->cbSize : 0;
        // The size counts the format tag too: 5 bytes of data have size 9. A smaller size than the
        // tag would wrap around in the subtraction below.
        if (!clip || size < sizeof(clip->ulClipFmt))
            return false;
        w.U32(size);
        w.U32(static_cast<DWORD>(clip->ulClipFmt));
        w.Bytes(clip->pClipData, size - sizeof(clip->ulClipFmt));
        w.PadTo4();
        return true;
    }
    case VT_VECTOR | VT_LPSTR:
        w.U32(value.calpstr.cElems);
        for (ULONG i = 0; i < value.calpstr.cElems; ++i)
            PutNarrowString(w, value.calpstr.pElems[i] ? value.calpstr.pElems[i] : "");
        return true;
    case VT_VECTOR | VT_VARIANT:
        w.U32(value.capropvar.cElems);
        for (ULONG i = 0; i < value.capropvar.cElems; ++i) {
            // Each element carries its own type header. No padding is needed between elements, as
            // every scalar case ends on a multiple of 4 bytes.
            if (!PutValue(w, value.capropvar.pElems[i], codePage))
                return false;
        }
        return true;
    default:
        return false;
    }
}

struct OutEntry {
    PROPID id;
    // Points into the property set, which must stay unchanged until the section is written.
    const PROPVARIANT* value;
};
struct NamedEntry {
    PROPID id;
    std::string name;
};

// Named entries take free ids from kPidFirstNamed on: ids an id spec of
// the same set uses are passed over.
PROPID NextFreeId(PROPID from, const std::vector<OutEntry>& entries, const PropertySet& set)
{
    for (PROPID id = from;; ++id) {
        bool used = false;
        for (int i = 0; i < set.Count() && !used; ++i) {
            // Looks at the whole set and not just at the entries, so the id of a value that was
            // left out as unwritable is not given to a name either.
            const PROPSPEC* spec = set.GetSpec(i);
            used = spec->ulKind == PRSPEC_PROPID && spec->propid == id;
        }
        for (const OutEntry& e : entries)
            used = used || e.id == id;
        if (!used)
            return id;
    }
}

bool PutSection(ByteWriter& w, const PropertySet& set, UINT codePage)
{
    std::vector<OutEntry> entries;
    std::vector<NamedEntry> names;
    for (int i = 0; i < set.Count(); ++i) {
        const PROPSPEC* spec = set.GetSpec(i);
        const PROPVARIANT* value = set.GetValue(i);
        // An unwritable value is dropped here without failing the save; the second loop makes the
        // same test for named values.
        if (!IsWritable(*value))
            continue;
        if (spec->ulKind == PRSPEC_PROPID) {
            // The code page and the dictionary are written below from this call's own data, so the
            // set's entries under those ids would be duplicates.
            if (spec->propid == kPidDictionary || spec->propid == kPidCodePage || spec->propid >= kPidFirstSpecial)
                continue;
            entries.push_back({spec->propid, value});
        }
    }
    PROPID nextNamed = kPidFirstNamed;
    for (int i = 0; i < set.Count(); ++i) {
        const PROPSPEC* spec = set.GetSpec(i);
        if (spec->ulKind != PRSPEC_LPWSTR || !IsWritable(*set.GetValue(i)))
            continue;
        NamedEntry named;
        if (!WideToCodePage(spec->lpwstr, codePage, &named.name))
            return false;
        named.id = NextFreeId(nextNamed, entries, set);
        nextNamed = named.id + 1;
        entries.push_back({named.id, set.GetValue(i)});
        names.push_back(named);
    }

    size_t start = w.Size();
    // One more for the code page and one for the dictionary, if there are names: three values, two
    // of them named, make 3 + 1 + 1 = 5.
    DWORD count = static_cast<DWORD>(entries.size() + 1 + (names.empty() ? 0 : 1));
    w.U32(0); // size, patched below
    w.U32(count);
    size_t table = w.Size();
    // Reserves 8 bytes, id and offset, per property. beginValue must run exactly count times, or
    // its patches would run into the values or leave empty slots.
    w.Zeros(count * 8);
    size_t slot = 0;
    // Call this right before the value's bytes: it records the current position, counted from the
    // section's start. With 5 properties the first offset is 8 + 5 * 8 = 48.
    auto beginValue = [&](PROPID id) {
        w.PatchU32(table + slot * 8, id);
        w.PatchU32(table + slot * 8 + 4, static_cast<DWORD>(w.Size() - start));
        ++slot;
    };

    beginValue(kPidCodePage);
    w.U16(VT_I2);
    w.U16(0);
    w.U16(static_cast<WORD>(codePage));
    w.U16(0);
    if (!names.empty()) {
        beginValue(kPidDictionary);
        w.U32(static_cast<DWORD>(names.size()));
        // The dictionary has no type header, and its names follow each other unpadded; only its
        // end is padded. That is why PutNarrowString does not serve here.
        for (const NamedEntry& named : names) {
            w.U32(named.id);
            w.U32(static_cast<DWORD>(named.name.size() + 1));
            w.Bytes(named.name.c_str(), named.name.size() + 1);
        }
        w.PadTo4();
    }
    for (const OutEntry& entry : entries) {
        beginValue(entry.id);
        if (!PutValue(w, *entry.value, codePage))
            return false;
        w.PadTo4();
    }
    // The size includes its own field, the table and the padding after the last value.
    w.PatchU32(start, static_cast<DWORD>(w.Size() - start));
    return true;
}

} // namespace

bool BuildPropertyStream(const std::vector<PropertySectionOut>& sections, UINT codePage, std::vector<BYTE>* out)
{
    // After a failure the vector holds a partial stream, which must not be stored.
    out->clear();
    ByteWriter w(out);
    w.U16(kByteOrderMark);
    w.U16(kStreamVersion);
    w.U32(kSystemIdentifier);
    w.Zeros(sizeof(CLSID));
    w.U32(static_cast<DWORD>(sections.size()));
    size_t table = w.Size();
    for (const PropertySectionOut& section : sections) {
        w.Bytes(section.fmtid, sizeof(FMTID));
        w.U32(0); // offset, patched below
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        // This offset counts from the start of the stream, unlike those within a section. With one
        // section it is 28 + 20 = 48.
        w.PatchU32(table + i * kSectionEntrySize + sizeof(FMTID), static_cast<DWORD>(w.Size()));
        if (!PutSection(w, *sections[i].set, codePage))
            return false;
    }
    static_assert(kStreamHeaderSize == 28, "the stream header is 28 bytes");
    return true;
}

bool WriteStorageStream(IStorage* storage, const wchar_t* name, const std::vector<BYTE>& bytes)
{
    IStream* stream = nullptr;
    // STGM_CREATE replaces a stream of the same name, so a second save into the same storage does
    // not fail on the first one's stream.
    HRESULT hr = storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr) || !stream)
        return false;
    ULONG written = 0;
    hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Release();
    // A short write counts as a failure even when the call itself succeeded.
    return SUCCEEDED(hr) && written == bytes.size();
}
