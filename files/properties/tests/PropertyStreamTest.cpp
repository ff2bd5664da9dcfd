// The property set serializer: every type written and read back through a
// compound file, the thumbnail left out of the store, and damaged streams
// that fail only the set they damage.
#include <files/properties/FilePropertyStore.h>
#include <files/properties/intern/PropertyStream.h>

#include <files/properties/tests/PropertyTestSupport.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using namespace proptest;

namespace {

// Turns a value into text so that two values compare by content rather than by pointer. The prefix
// keeps types apart: the number 1 gives "i:1" and a boolean 1 gives "b:1". A type not listed gives
// only its number, so its content takes no part in a comparison.
std::string Describe(const PROPVARIANT& v)
{
    char buffer[64];
    switch (v.vt) {
    case VT_LPSTR:
        return std::string("s:") + v.pszVal;
    case VT_I4:
        return "i:" + std::to_string(v.lVal);
    case VT_R8:
        // Seventeen significant digits tell any two different doubles apart, so a value that lost
        // its last bits in the file would show.
        snprintf(buffer, sizeof buffer, "d:%.17g", v.dblVal);
        return buffer;
    case VT_BOOL:
        return "b:" + std::to_string(v.boolVal);
    case VT_FILETIME:
        return "t:" + std::to_string(v.filetime.dwHighDateTime) + "," + std::to_string(v.filetime.dwLowDateTime);
    case VT_CF: {
        std::string text = "c:" + std::to_string(v.pclipdata->ulClipFmt) + ":";
        // cbSize counts the 4 bytes of the format as well as the data: 5 data bytes give cbSize 9,
        // and i runs from 0 to 4. Adding 4 to i instead of subtracting it from the unsigned cbSize
        // avoids a wrap when the size is below 4.
        for (ULONG i = 0; i + 4 < v.pclipdata->cbSize; ++i)
            text += std::to_string(v.pclipdata->pClipData[i]) + " ";
        return text;
    }
    case VT_VECTOR | VT_LPSTR: {
        std::string text = "vs:";
        for (ULONG i = 0; i < v.calpstr.cElems; ++i)
            text += std::string(v.calpstr.pElems[i]) + "|";
        return text;
    }
    case VT_VECTOR | VT_VARIANT: {
        std::string text = "vv:";
        // Elements carry their own type, so each goes through Describe again and keeps its prefix:
        // a text and a number give "vv:s:General|i:2|".
        for (ULONG i = 0; i < v.capropvar.cElems; ++i)
            text += Describe(v.capropvar.pElems[i]) + "|";
        return text;
    }
    default:
        return "type " + std::to_string(v.vt);
    }
}

// The type is set before `fill` runs, so the callback needs to set only the matching member. The
// result is returned as a plain copy, and whatever `fill` allocated belongs to the caller.
PROPVARIANT Make(VARTYPE type, std::function<void(PROPVARIANT&)> fill)
{
    PROPVARIANT v;
    PropVariantInit(&v);
    v.vt = type;
    fill(v);
    return v;
}

// Builds clipboard data in task memory, which the caller has to clear.
PROPVARIANT Clip(std::vector<BYTE> data)
{
    return Make(VT_CF, [&](PROPVARIANT& v) {
        v.pclipdata = static_cast<CLIPDATA*>(CoTaskMemAlloc(sizeof(CLIPDATA)));
        v.pclipdata->cbSize = static_cast<ULONG>(4 + data.size());
        v.pclipdata->ulClipFmt = -1;
        // The extra byte keeps the request above zero when `data` is empty; cbSize does not count
        // it.
        v.pclipdata->pClipData = static_cast<BYTE*>(CoTaskMemAlloc(data.size() + 1));
        memcpy(v.pclipdata->pClipData, data.data(), data.size());
    });
}

// Takes over the elements: their structures are copied with the pointers inside them, so the texts
// now belong to the vector. A caller clears the vector and must not clear the elements as well.
PROPVARIANT Variants(std::vector<PROPVARIANT> elements)
{
    return Make(VT_VECTOR | VT_VARIANT, [&](PROPVARIANT& v) {
        v.capropvar.cElems = static_cast<ULONG>(elements.size());
        v.capropvar.pElems = static_cast<PROPVARIANT*>(CoTaskMemAlloc(sizeof(PROPVARIANT) * (elements.size() + 1)));
        memcpy(v.capropvar.pElems, elements.data(), sizeof(PROPVARIANT) * elements.size());
    });
}

// The byte count includes the terminating null, so the copy is a complete wide string.
PROPVARIANT Wide(const wchar_t* text)
{
    return Make(VT_LPWSTR, [&](PROPVARIANT& v) {
        size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        v.pwszVal = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
        memcpy(v.pwszVal, text, bytes);
    });
}

// Each row is stored as a user property under the row's own name, written to a compound file, read
// into a second store and compared as text. A new type needs a row here and a case in Describe.
TEST(PropertyRoundTrip, EveryTypeComesBackFromTheFile)
{
    const char* three[] = {"a", "four", "seven77", ""};
    PROPVARIANT strings;
    MakeStringVectorValue(three, 4, &strings);
    const struct {
        const char* name;
        PROPVARIANT value;
        std::string expected; // empty: as written
    } kRows[] = {
        {"empty text", Text(""), ""},
        {"text of 3", Text("abc"), ""},
        {"text of 4", Text("abcd"), ""},
        {"text of 5", Text("abcde"), ""},
        {"whole number", Int(-123456), ""},
        {"double", Make(VT_R8, [](PROPVARIANT& v) { v.dblVal = 12.5e-7; }), ""},
        {"true", Make(VT_BOOL, [](PROPVARIANT& v) { v.boolVal = VARIANT_TRUE; }), ""},
        {"false", Make(VT_BOOL, [](PROPVARIANT& v) { v.boolVal = VARIANT_FALSE; }), ""},
        {"true stored as 1", Make(VT_BOOL, [](PROPVARIANT& v) { v.boolVal = 1; }), "b:-1"},
        {"date",
         Make(VT_FILETIME,
              [](PROPVARIANT& v) {
                  // The two halves differ, so a reader that swapped them would fail the row.
                  v.filetime.dwHighDateTime = 0x01DB1234;
                  v.filetime.dwLowDateTime = 0x89ABCDEF;
              }),
         ""},
        {"clipboard data", Clip({9, 8, 7, 6, 5}), ""},
        {"vector of variants", Variants({Text("General"), Int(2), Text("Objects"), Int(0)}), ""},
        {"vector of texts", strings, ""},
        {"wide text", Wide(L"wide"), "s:wide"},
    };

    FilePropertyStore written;
    for (const auto& row : kRows) {
        // Widens the name one char at a time, which is right only for ASCII names; the row names
        // have to stay ASCII.
        std::wstring name(row.name, row.name + strlen(row.name));
        written.SetUserProp(MakeNameSpec(name.c_str()), row.value);
    }
    Value title(Text("Title"));
    written.SetSummaryProp(MakeIdSpec(kPidTitle), *title);
    written.SetDocSummaryProp(MakeIdSpec(kPidCompany), *title);

    MemoryStorage storage;
    ASSERT_TRUE(written.WritePropertySets(storage.Get()));
    FilePropertyStore read;
    ASSERT_TRUE(read.ReadPropertySets(storage.Get()));
    // The exact count shows that no property was lost and that nothing extra, such as the name
    // dictionary, came back as a property.
    ASSERT_EQ(read.CountUserProps(), static_cast<int>(std::size(kRows)));
    EXPECT_EQ(read.CountSummaryProps(), 1);
    EXPECT_EQ(read.CountDocSummaryProps(), 1);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(kRows[i].name);
        std::wstring name(kRows[i].name, kRows[i].name + strlen(kRows[i].name));
        int index = read.UserSet().Find(MakeNameSpec(name.c_str()));
        // Stops here when the name is not found, since the index goes straight into
        // GetUserPropValue below.
        ASSERT_GE(index, 0);
        // Two rows change on the way and name their result. The boolean 1 comes back as -1, which
        // is VARIANT_TRUE, and the wide text comes back as VT_LPSTR, so it reads "s:wide".
        std::string expected = kRows[i].expected.empty() ? Describe(kRows[i].value) : kRows[i].expected;
        EXPECT_EQ(Describe(*read.GetUserPropValue(index)), expected);
    }
    // The table owns the values, so they are freed through a const_cast. `strings` was copied into
    // its row together with its pointers and is freed there, not a second time by itself.
    for (auto& row : kRows)
        ClearPropValue(const_cast<PROPVARIANT*>(&row.value));
}

// Ids 2 and 3 are taken by properties set by id, one before and one after the named one. The
// writer has to give the named one a different id, or one of the three texts would be lost or
// swapped.
TEST(PropertyRoundTrip, NamedPropertiesPassOverIdsTheSetUses)
{
    FilePropertyStore written;
    Value a(Text("a")), b(Text("b")), c(Text("c"));
    written.SetUserProp(MakeIdSpec(2), *a);
    written.SetUserProp(MakeNameSpec(L"Named"), *b);
    written.SetUserProp(MakeIdSpec(3), *c);
    MemoryStorage storage;
    ASSERT_TRUE(written.WritePropertySets(storage.Get()));
    FilePropertyStore read;
    ASSERT_TRUE(read.ReadPropertySets(storage.Get()));
    ASSERT_EQ(read.CountUserProps(), 3);
    EXPECT_STREQ(read.GetUserPropValue(read.UserSet().FindId(2))->pszVal, "a");
    EXPECT_STREQ(read.GetUserPropValue(read.UserSet().FindId(3))->pszVal, "c");
    // Written as "Named" and looked up as "named": the search by name ignores case.
    EXPECT_STREQ(read.GetUserPropValue(read.UserSet().Find(MakeNameSpec(L"named")))->pszVal, "b");
}

// Two summary properties are written, but after reading the count is 1 and a search for the
// thumbnail gives -1.
TEST(PropertyRoundTrip, TheThumbnailStaysInTheFileAndOutOfTheStore)
{
    FilePropertyStore written;
    Value title(Text("T")), thumb(Clip({1, 2, 3}));
    written.SetSummaryProp(MakeIdSpec(kPidTitle), *title);
    written.SetSummaryProp(MakeIdSpec(kPidThumbnail), *thumb);
    MemoryStorage storage;
    ASSERT_TRUE(written.WritePropertySets(storage.Get()));

    FilePropertyStore read;
    ASSERT_TRUE(read.ReadPropertySets(storage.Get()));
    EXPECT_EQ(read.CountSummaryProps(), 1);
    EXPECT_EQ(read.FindSummaryProp(kPidThumbnail), -1);
    // A second read starts again from the file's sets.
    ASSERT_TRUE(read.ReadPropertySets(storage.Get()));
    EXPECT_EQ(read.CountSummaryProps(), 1);
}

// All three sets are written, the user-defined one empty; a file without
// that section (an older writer left it out) reads as an empty set too.
TEST(PropertyRoundTrip, WithoutUserPropertiesTheSectionIsEmptyAndReadsEmpty)
{
    FilePropertyStore written;
    MemoryStorage storage;
    ASSERT_TRUE(written.WritePropertySets(storage.Get()));
    std::vector<BYTE> bytes;
    ASSERT_TRUE(ReadStorageStream(storage.Get(), kDocSummaryStreamName, kMaxPropertyStreamSize, &bytes));
    std::vector<PropertySectionIn> sections;
    ASSERT_TRUE(ParsePropertyStream(bytes.data(), bytes.size(), &sections));
    // The document summary stream holds two sections in a fixed order, the document set first and
    // the user-defined set second. The tests below index `sections` by that order.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_TRUE(IsEqualGUID(sections[1].fmtid, kFmtIdUserDefinedProperties));
    EXPECT_TRUE(sections[1].ok);
    EXPECT_EQ(sections[1].set->Count(), 0);

    PropertySet docOnly;
    // Replaces the stream with one that holds the document section alone.
    ASSERT_TRUE(BuildPropertyStream({{&kFmtIdDocSummaryInformation, &docOnly}}, 1252, &bytes));
    ASSERT_TRUE(WriteStorageStream(storage.Get(), kDocSummaryStreamName, bytes));
    FilePropertyStore read;
    // The reading store starts with a user property, so a count of 0 proves that the read emptied
    // the set and did not merely add nothing.
    Value stale(Text("stale"));
    read.SetUserProp(MakeNameSpec(L"old"), *stale);
    EXPECT_TRUE(read.ReadPropertySets(storage.Get()));
    EXPECT_EQ(read.CountUserProps(), 0);
}

// The summary stream is removed after writing. The read returns false, yet the company is there,
// so a false result does not mean that the store is empty.
TEST(PropertyRoundTrip, AMissingSetFailsTheReadButTheOthersAreRead)
{
    FilePropertyStore written;
    Value title(Text("T"));
    written.SetDocSummaryProp(MakeIdSpec(kPidCompany), *title);
    MemoryStorage storage;
    ASSERT_TRUE(written.WritePropertySets(storage.Get()));
    ASSERT_EQ(storage.Get()->DestroyElement(kSummaryStreamName), S_OK);

    FilePropertyStore read;
    EXPECT_FALSE(read.ReadPropertySets(storage.Get()));
    EXPECT_EQ(read.CountDocSummaryProps(), 1);
}

// The bytes of a document summary stream with one text, one vector and one
// named property in the user section, for the damage table.
std::vector<BYTE> SampleStream()
{
    PropertySet doc, user;
    // `parts` owns the text inside the vector through Variants. The three values live to the end
    // of the function, past the call that builds the bytes.
    Value company(Text("Company")), parts(Variants({Text("General"), Int(1)})), named(Text("v"));
    doc.Set(MakeIdSpec(kPidCompany), *company);
    doc.Set(MakeIdSpec(kPidHeadingPairs), *parts);
    user.Set(MakeNameSpec(L"Client"), *named);
    std::vector<BYTE> bytes;
    BuildPropertyStream({{&kFmtIdDocSummaryInformation, &doc}, {&kFmtIdUserDefinedProperties, &user}}, 1252, &bytes);
    return bytes;
}

// Copies the four bytes because an offset in the stream need not be aligned for a DWORD. Neither
// helper checks bounds: `at` + 4 must not pass the end of the vector.
DWORD U32At(const std::vector<BYTE>& b, size_t at)
{
    DWORD v;
    memcpy(&v, &b[at], 4);
    return v;
}
void PutU32(std::vector<BYTE>& b, size_t at, DWORD v)
{
    memcpy(&b[at], &v, 4);
}

// Offsets in the sample: the first section's offset is at 44, the second's
// at 64; a section's first property table entry at its start + 8.
TEST(PropertyStreamDamage, DamagedBytesFailOnlyWhatTheyDamage)
{
    const std::vector<BYTE> good = SampleStream();
    // The section list starts at 28, after the section count at 24. An entry has 20 bytes, a
    // 16-byte format id and a 4-byte offset, so the offsets lie at 28 + 16 = 44 and 44 + 20 = 64.
    const size_t doc = U32At(good, 44);
    const size_t user = U32At(good, 64);
    // Damage is expected to stop at one of three levels: the whole stream is refused, one section
    // is marked not ok while the other still reads, or a single property is dropped and the
    // document count goes from 2 to 1.
    const struct {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
        bool streamOk;
        bool docOk;
        bool userOk;
        int docCount; // -1: not checked
    } kRows[] = {
        {"intact", [](std::vector<BYTE>&) {}, true, true, true, 2},
        {"truncated header", [](std::vector<BYTE>& b) { b.resize(20); }, false, false, false, -1},
        {"wrong byte order", [](std::vector<BYTE>& b) { b[0] = 0; }, false, false, false, -1},
        {"huge section count", [](std::vector<BYTE>& b) { PutU32(b, 24, 0x7FFFFFFF); }, false, false, false, -1},
        {"section offset past the end", [&](std::vector<BYTE>& b) { PutU32(b, 44, 0xFFFFFFF0); }, true, false, true,
         -1},
        {"section size past the end", [&](std::vector<BYTE>& b) { PutU32(b, user, 0x10000); }, true, true, false, 2},
        {"huge property count", [&](std::vector<BYTE>& b) { PutU32(b, doc + 4, 0x20000000); }, true, false, true, -1},
        {"property offset past the section",
         [&](std::vector<BYTE>& b) {
             // Finds the property by id, so the order in which the writer lists them does not
             // matter. An entry is 8 bytes, the id and then the offset: entry 1 has its id at doc
             // + 16 and its offset at doc + 20.
             for (DWORD i = 0; i < U32At(b, doc + 4); ++i) {
                 // An offset this large would wrap if it were added to the section start in 32
                 // bits, and would then look like a position inside the stream.
                 if (U32At(b, doc + 8 + i * 8) == kPidCompany)
                     PutU32(b, doc + 12 + i * 8, 0xFFFFFF00);
             }
         },
         true, true, true, 1},
        {"huge vector count",
         [&](std::vector<BYTE>& b) {
             for (DWORD i = 0; i < U32At(b, doc + 4); ++i) {
                 // The count follows the 4-byte type, hence the + 4. With 0x40000000 elements of
                 // at least 4 bytes each, the product is 0 in 32 bits, so a reader must not test
                 // it that way.
                 if (U32At(b, doc + 8 + i * 8) == kPidHeadingPairs)
                     PutU32(b, doc + U32At(b, doc + 12 + i * 8) + 4, 0x40000000);
             }
         },
         true, true, true, 1},
        {"huge string size",
         [&](std::vector<BYTE>& b) {
             for (DWORD i = 0; i < U32At(b, doc + 4); ++i) {
                 // The string's size also follows the type. 0xFFFFFFF0 is close enough to the top
                 // of the range that adding a header or padding to it could wrap.
                 if (U32At(b, doc + 8 + i * 8) == kPidCompany)
                     PutU32(b, doc + U32At(b, doc + 12 + i * 8) + 4, 0xFFFFFFF0);
             }
         },
         true, true, true, 1},
        {"huge dictionary count",
         [&](std::vector<BYTE>& b) {
             for (DWORD i = 0; i < U32At(b, user + 4); ++i) {
                 // The dictionary has no type in front, so its count lies right at the offset,
                 // without + 4. Its loss fails the whole user section, as the names of the
                 // properties are in it.
                 if (U32At(b, user + 8 + i * 8) == kPidDictionary)
                     PutU32(b, user + U32At(b, user + 12 + i * 8), 0x10000000);
             }
         },
         true, true, false, 2},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        std::vector<BYTE> bytes = good;
        row.damage(bytes);
        std::vector<PropertySectionIn> sections;
        // Must stop on a mismatch, because the checks below index the two sections. A stream that
        // is refused has no sections to check.
        ASSERT_EQ(ParsePropertyStream(bytes.data(), bytes.size(), &sections), row.streamOk);
        if (!row.streamOk)
            continue;
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(sections[0].ok, row.docOk);
        EXPECT_EQ(sections[1].ok, row.userOk);
        // A section that failed has no promised count, so those rows hold -1.
        if (row.docCount >= 0) {
            EXPECT_EQ(sections[0].set->Count(), row.docCount);
        }
    }
}

// Every truncation of a good stream parses or fails cleanly.
TEST(PropertyStreamDamage, EveryTruncationIsSafe)
{
    // There is no expected result for a length: the test passes when the parser returns for each
    // of them. Length 0 is included, where data() may be null.
    const std::vector<BYTE> good = SampleStream();
    for (size_t size = 0; size < good.size(); ++size) {
        // Each prefix gets a vector of its own, so a read past the end leaves the vector's
        // contents and does not land in the rest of the good stream.
        std::vector<BYTE> bytes(good.begin(), good.begin() + size);
        std::vector<PropertySectionIn> sections;
        ParsePropertyStream(bytes.data(), bytes.size(), &sections);
    }
}

// Seeded byte flips anywhere in a good stream parse or fail cleanly; the
// store then reads what is left of each set.
TEST(PropertyStreamDamage, FlippedBytesNeverCrashTheReader)
{
    const std::vector<BYTE> good = SampleStream();
    // A fixed seed gives the same damage on each run, so a round that fails can be repeated.
    unsigned seed = 12345;
    // The low bits of such a generator repeat after a few steps, so they are shifted out before
    // the remainder is taken.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<BYTE> bytes = good;
        // One to four bytes change in a round. The mask is 1 to 255, never 0, so a flip always
        // alters the byte it hits.
        for (int flips = 1 + next() % 4; flips > 0; --flips)
            bytes[next() % bytes.size()] ^= static_cast<BYTE>(1 + next() % 255);
        std::vector<PropertySectionIn> sections;
        ParsePropertyStream(bytes.data(), bytes.size(), &sections);
        // The parse result is ignored on purpose, and sections that are not ok are walked too:
        // `set` has to be usable in them, with a value behind each index below the count.
        for (const PropertySectionIn& section : sections) {
            for (int i = 0; i < section.set->Count(); ++i)
                ASSERT_NE(section.set->GetValue(i), nullptr);
        }
    }
}

} // namespace
