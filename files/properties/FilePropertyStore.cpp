#include <files/properties/FilePropertyStore.h>

#include <files/properties/PropVariantOps.h>
#include <files/properties/intern/PropertyStream.h>

#include <objbase.h>

#include <algorithm>
#include <cstring>

void FilePropertyStore::ClearPropertySets(int mask, bool freeValues)
{
    if (mask & kSummarySetMask)
        m_summary.Clear(freeValues);
    if (mask & kDocSummarySetMask)
        m_docSummary.Clear(freeValues);
    if (mask & kUserSetMask)
        m_user.Clear(freeValues);
}

namespace {

const PropertySectionIn* FindSection(const std::vector<PropertySectionIn>& sections, const FMTID& fmtid)
{
    for (const PropertySectionIn& section : sections) {
        if (IsEqualGUID(section.fmtid, fmtid))
            return &section;
    }
    return nullptr;
}

// Moves a read section's entries into the store's set, which drops the ids
// on its skip list.
void TakeEntries(PropertySet& from, PropertySet& to)
{
    for (int i = 0; i < from.Count(); ++i)
        to.Adopt(*from.GetSpec(i), *from.GetValue(i));
    from.Clear(false);
}

// Reads one stream; false when it is missing or its header is damaged.
bool ReadSections(IStorage* storage, const wchar_t* name, std::vector<PropertySectionIn>* sections)
{
    std::vector<BYTE> bytes;
    return ReadStorageStream(storage, name, kMaxPropertyStreamSize, &bytes) &&
           ParsePropertyStream(bytes.data(), bytes.size(), sections);
}

bool ReadSet(const std::vector<PropertySectionIn>& sections, const FMTID& fmtid, PropertySet& set)
{
    const PropertySectionIn* section = FindSection(sections, fmtid);
    if (!section || !section->ok)
        return false;
    TakeEntries(*section->set, set);
    return true;
}

} // namespace

BOOL FilePropertyStore::ReadPropertySets(IStorage* storage)
{
    if (!storage)
        return FALSE;
    ClearPropertySets(kAllSetsMask, true);
    m_summary.AddSkipId(kPidThumbnail);

    std::vector<PropertySectionIn> summary;
    bool summaryOk =
        ReadSections(storage, kSummaryStreamName, &summary) && ReadSet(summary, kFmtIdSummaryInformation, m_summary);

    std::vector<PropertySectionIn> doc;
    bool docStreamOk = ReadSections(storage, kDocSummaryStreamName, &doc);
    bool docOk = docStreamOk && ReadSet(doc, kFmtIdDocSummaryInformation, m_docSummary);
    bool userOk = docStreamOk;
    if (docStreamOk && FindSection(doc, kFmtIdUserDefinedProperties))
        userOk = ReadSet(doc, kFmtIdUserDefinedProperties, m_user);
    return summaryOk && docOk && userOk;
}

BOOL FilePropertyStore::WritePropertySets(IStorage* storage)
{
    if (!storage)
        return FALSE;
    UINT codePage = GetACP();
    std::vector<BYTE> bytes;
    if (!BuildPropertyStream({{&kFmtIdSummaryInformation, &m_summary}}, codePage, &bytes) ||
        !WriteStorageStream(storage, kSummaryStreamName, bytes))
        return FALSE;
    // The user-defined set is written even when empty: a file carries all
    // three sets.
    return BuildPropertyStream({{&kFmtIdDocSummaryInformation, &m_docSummary}, {&kFmtIdUserDefinedProperties, &m_user}},
                               codePage, &bytes) &&
           WriteStorageStream(storage, kDocSummaryStreamName, bytes);
}

namespace {

// The fewest elements a contents vector grows by.
constexpr ULONG kMinVectorGrowth = 16;

// How many elements of `elementSize` bytes the task-memory block at
// `elements` has room for; at least `count`, the ones it holds.
ULONG Capacity(const void* elements, size_t elementSize, ULONG count)
{
    IMalloc* allocator = nullptr;
    if (!elements || FAILED(CoGetMalloc(1, &allocator)) || !allocator)
        return count;
    SIZE_T bytes = allocator->GetSize(const_cast<void*>(elements));
    allocator->Release();
    if (bytes == SIZE_T(-1) || bytes / elementSize <= count)
        return count;
    return static_cast<ULONG>(std::min<SIZE_T>(bytes / elementSize, ULONG(-1)));
}

// Makes room for `extra` more elements after the `count` held in the
// task-memory block `*elements`.  A full block grows to twice its elements,
// so a contents list built one item at a time costs linear time and the
// values stay plain vectors that PropVariantClear frees.  False, the block
// unchanged, when memory ran out.
template <class T> bool Reserve(T** elements, ULONG count, ULONG extra)
{
    if (ULONGLONG(count) + extra <= Capacity(*elements, sizeof(T), count))
        return true;
    ULONGLONG wanted = std::max<ULONGLONG>(ULONGLONG(count) + extra, ULONGLONG(count) * 2);
    wanted = std::max<ULONGLONG>(wanted, kMinVectorGrowth);
    if (wanted * sizeof(T) > SIZE_T(-1) / 2)
        return false;
    T* grown = static_cast<T*>(CoTaskMemAlloc(static_cast<SIZE_T>(wanted * sizeof(T))));
    if (!grown)
        return false;
    if (count)
        memcpy(grown, *elements, sizeof(T) * count);
    CoTaskMemFree(*elements);
    *elements = grown;
    return true;
}

// Grows a vector value by `extra` elements, keeping the old ones; the new
// elements are empty.  False, the value unchanged, when memory ran out.
bool GrowVariantVector(PROPVARIANT* vector, ULONG extra)
{
    ULONG count = vector->capropvar.cElems;
    if (!Reserve(&vector->capropvar.pElems, count, extra))
        return false;
    for (ULONG i = count; i < count + extra; ++i)
        PropVariantInit(&vector->capropvar.pElems[i]);
    vector->capropvar.cElems = count + extra;
    return true;
}

} // namespace

int FilePropertyStore::AddContentsHeading(const char* text)
{
    int index = m_docSummary.FindId(kPidHeadingPairs);
    PROPVARIANT* pairs = index >= 0 ? m_docSummary.GetValue(index) : nullptr;
    if (pairs && pairs->vt != (VT_VECTOR | VT_VARIANT))
        return 0;
    if (!pairs) {
        PROPVARIANT empty;
        PropVariantInit(&empty);
        empty.vt = VT_VECTOR | VT_VARIANT;
        if (!m_docSummary.Set(MakeIdSpec(kPidHeadingPairs), empty))
            return 0;
        pairs = m_docSummary.GetValue(m_docSummary.FindId(kPidHeadingPairs));
    }
    PROPVARIANT heading;
    if (!MakeStringValue(text, &heading))
        return 0;
    if (!GrowVariantVector(pairs, 2)) {
        ClearPropValue(&heading);
        return 0;
    }
    ULONG count = pairs->capropvar.cElems;
    pairs->capropvar.pElems[count - 2] = heading;
    pairs->capropvar.pElems[count - 1].vt = VT_I4;
    pairs->capropvar.pElems[count - 1].lVal = 0;
    return 1;
}

int FilePropertyStore::AddContentsItem(const char* text)
{
    int index = m_docSummary.FindId(kPidHeadingPairs);
    PROPVARIANT* pairs = index >= 0 ? m_docSummary.GetValue(index) : nullptr;
    if (!pairs || pairs->vt != (VT_VECTOR | VT_VARIANT) || pairs->capropvar.cElems == 0)
        return 0;
    PROPVARIANT& lastCount = pairs->capropvar.pElems[pairs->capropvar.cElems - 1];
    if (lastCount.vt != VT_I4)
        return 0;

    int partsIndex = m_docSummary.FindId(kPidDocParts);
    PROPVARIANT* parts = partsIndex >= 0 ? m_docSummary.GetValue(partsIndex) : nullptr;
    if (parts && parts->vt != (VT_VECTOR | VT_LPSTR))
        return 0;
    if (!parts) {
        PROPVARIANT one;
        if (!MakeStringVectorValue(&text, 1, &one))
            return 0;
        bool stored = m_docSummary.Set(MakeIdSpec(kPidDocParts), one);
        ClearPropValue(&one);
        if (!stored)
            return 0;
    } else {
        ULONG count = parts->calpstr.cElems;
        PROPVARIANT item;
        if (!MakeStringValue(text, &item))
            return 0;
        if (!Reserve(&parts->calpstr.pElems, count, 1)) {
            ClearPropValue(&item);
            return 0;
        }
        parts->calpstr.pElems[count] = item.pszVal;
        parts->calpstr.cElems = count + 1;
    }
    ++lastCount.lVal;
    return 1;
}
