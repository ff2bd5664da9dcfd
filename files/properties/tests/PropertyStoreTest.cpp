// The store's tables: replacing by spec, deleting, clearing, the contents
// list, and the value copies it relies on.
#include <files/properties/FilePropertyStore.h>

#include <files/properties/tests/PropertyTestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace proptest;

namespace {

// Copying and clearing the three compound types the store keeps must be
// deep: a copy that shared a block would be freed twice.
TEST(PropValueCopy, CopiesVectorsAndClipboardDataDeeply)
{
    const char* texts[] = {"one", "two"};
    PROPVARIANT strings;
    ASSERT_TRUE(MakeStringVectorValue(texts, 2, &strings));

    PROPVARIANT variants;
    PropVariantInit(&variants);
    variants.vt = VT_VECTOR | VT_VARIANT;
    variants.capropvar.cElems = 2;
    variants.capropvar.pElems = static_cast<PROPVARIANT*>(CoTaskMemAlloc(2 * sizeof(PROPVARIANT)));
    // The elements are assigned as plain structs, so the vector takes over their memory and
    // clearing the vector frees it.
    variants.capropvar.pElems[0] = Text("heading");
    variants.capropvar.pElems[1] = Int(7);

    BYTE bytes[] = {1, 2, 3, 4, 5};
    PROPVARIANT clip;
    PropVariantInit(&clip);
    clip.vt = VT_CF;
    clip.pclipdata = static_cast<CLIPDATA*>(CoTaskMemAlloc(sizeof(CLIPDATA)));
    // The size counts the 4-byte format tag as well as the data: 4 + 5 = 9.
    clip.pclipdata->cbSize = 4 + sizeof bytes;
    clip.pclipdata->ulClipFmt = -1;
    clip.pclipdata->pClipData = static_cast<BYTE*>(CoTaskMemAlloc(sizeof bytes));
    memcpy(clip.pclipdata->pClipData, bytes, sizeof bytes);

    PROPVARIANT copy;
    ASSERT_TRUE(CopyPropValue(strings, &copy));
    ASSERT_EQ(copy.calpstr.cElems, 2u);
    // Comparing the array pointer alone would miss a copy that duplicates the array but shares the
    // strings, so both levels are checked.
    EXPECT_NE(copy.calpstr.pElems, strings.calpstr.pElems);
    EXPECT_NE(copy.calpstr.pElems[1], strings.calpstr.pElems[1]);
    EXPECT_STREQ(copy.calpstr.pElems[1], "two");
    ClearPropValue(&copy);
    // Clearing resets the type too, which lets the same variable take the next copy.
    EXPECT_EQ(copy.vt, VT_EMPTY);

    ASSERT_TRUE(CopyPropValue(variants, &copy));
    ASSERT_EQ(copy.capropvar.cElems, 2u);
    EXPECT_NE(copy.capropvar.pElems[0].pszVal, variants.capropvar.pElems[0].pszVal);
    EXPECT_STREQ(copy.capropvar.pElems[0].pszVal, "heading");
    EXPECT_EQ(copy.capropvar.pElems[1].lVal, 7);
    ClearPropValue(&copy);

    ASSERT_TRUE(CopyPropValue(clip, &copy));
    ASSERT_NE(copy.pclipdata, nullptr);
    EXPECT_NE(copy.pclipdata, clip.pclipdata);
    EXPECT_NE(copy.pclipdata->pClipData, clip.pclipdata->pClipData);
    EXPECT_EQ(copy.pclipdata->cbSize, 4u + sizeof bytes);
    EXPECT_EQ(copy.pclipdata->ulClipFmt, -1);
    EXPECT_EQ(memcmp(copy.pclipdata->pClipData, bytes, sizeof bytes), 0);
    ClearPropValue(&copy);

    // The originals are freed after their copies, so a block shared between the two would be freed
    // a second time here.
    ClearPropValue(&strings);
    ClearPropValue(&variants);
    ClearPropValue(&clip);
    EXPECT_EQ(clip.vt, VT_EMPTY);
}

TEST(PropertySetTest, ReplacesAnEntryOfTheSameNameInPlaceIgnoringCase)
{
    FilePropertyStore store;
    Value first(Text("Acme")), second(Text("Globex")), third(Text("Initech")), other(Text("x"));
    store.SetUserProp(MakeNameSpec(L"Client"), *first);
    store.SetUserProp(MakeNameSpec(L"Project"), *other);
    store.SetUserProp(MakeNameSpec(L"Client"), *second);
    // Three calls leave two entries: the third matches the first by name and replaces its value at
    // index 0, ahead of Project.
    ASSERT_EQ(store.CountUserProps(), 2);
    EXPECT_STREQ(store.GetUserPropSpec(0)->lpwstr, L"Client");
    EXPECT_STREQ(store.GetUserPropValue(0)->pszVal, "Globex");

    store.SetUserProp(MakeNameSpec(L"client"), *third);
    ASSERT_EQ(store.CountUserProps(), 2);
    // The match ignores case, but the entry takes over the spelling of the latest call.
    EXPECT_STREQ(store.GetUserPropSpec(0)->lpwstr, L"client");
    EXPECT_STREQ(store.GetUserPropValue(0)->pszVal, "Initech");
    // An index past the end and a negative one both answer null, so the -1 of a failed search can
    // be passed straight on.
    EXPECT_EQ(store.GetUserPropValue(2), nullptr);
    EXPECT_EQ(store.GetUserPropSpec(-1), nullptr);
}

TEST(PropertySetTest, FindsAndDeletesByIdAndName)
{
    FilePropertyStore store;
    Value title(Text("Title")), comments(Text("Notes"));
    store.SetSummaryProp(MakeIdSpec(kPidTitle), *title);
    store.SetSummaryProp(MakeIdSpec(kPidComments), *comments);
    store.SetUserProp(MakeNameSpec(L"Owner"), *title);

    EXPECT_EQ(store.FindSummaryProp(kPidComments), 1);
    EXPECT_EQ(store.FindSummaryProp(kPidAuthor), -1);
    EXPECT_EQ(store.DeleteSummaryProp(MakeIdSpec(kPidTitle)), 0);
    // Deleting answers 0 when an entry was removed and -1 when there was none, so a repeated
    // delete does no harm.
    EXPECT_EQ(store.DeleteSummaryProp(MakeIdSpec(kPidTitle)), -1);
    // Later entries move up after a delete: the comments go from index 1 to 0. An index found
    // earlier must be looked up again.
    EXPECT_EQ(store.FindSummaryProp(kPidComments), 0);
    EXPECT_EQ(store.DeleteUserProp(MakeNameSpec(L"OWNER")), 0);
    EXPECT_EQ(store.CountUserProps(), 0);
}

TEST(PropertySetTest, ClearsOnlyTheSetsOfTheMask)
{
    FilePropertyStore store;
    Value text(Text("t"));
    store.SetSummaryProp(MakeIdSpec(kPidTitle), *text);
    store.SetDocSummaryProp(MakeIdSpec(kPidCompany), *text);
    store.SetUserProp(MakeNameSpec(L"a"), *text);
    // All three sets hold an entry, but the mask names only two, so the document summary must keep
    // its own.
    store.ClearPropertySets(kSummarySetMask | kUserSetMask, true);
    EXPECT_EQ(store.CountSummaryProps(), 0);
    EXPECT_EQ(store.CountDocSummaryProps(), 1);
    EXPECT_EQ(store.CountUserProps(), 0);
}

TEST(ContentsListTest, AnItemBeforeAnyHeadingChangesNothing)
{
    FilePropertyStore store;
    // An item is counted under the last heading, so without one it is refused with 0, and neither
    // of the list's two properties is created.
    EXPECT_EQ(store.AddContentsItem("orphan"), 0);
    EXPECT_EQ(store.CountDocSummaryProps(), 0);
}

TEST(ContentsListTest, HeadingsCountTheirItems)
{
    FilePropertyStore store;
    const struct {
        const char* heading;
        int items;
    } kHeadings[] = {{"General", 2}, {"Empty", 0}, {"Objects", 3}};
    // Runs on across the headings, so each item's text is also its place in the flat list.
    int itemNumber = 0;
    for (const auto& h : kHeadings) {
        EXPECT_EQ(store.AddContentsHeading(h.heading), 1);
        for (int i = 0; i < h.items; ++i)
            EXPECT_EQ(store.AddContentsItem(("item" + std::to_string(itemNumber++)).c_str()), 1);
    }

    int pairsIndex = store.FindDocSummaryProp(kPidHeadingPairs);
    int partsIndex = store.FindDocSummaryProp(kPidDocParts);
    ASSERT_GE(pairsIndex, 0);
    ASSERT_GE(partsIndex, 0);
    const PROPVARIANT* pairs = store.GetDocSummaryPropValue(pairsIndex);
    ASSERT_EQ(pairs->vt, VT_VECTOR | VT_VARIANT);
    // Three headings make six elements: heading i is at 2 * i and its count at 2 * i + 1.
    ASSERT_EQ(pairs->capropvar.cElems, 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(pairs->capropvar.pElems[2 * i].pszVal, kHeadings[i].heading);
        EXPECT_EQ(pairs->capropvar.pElems[2 * i + 1].vt, VT_I4);
        EXPECT_EQ(pairs->capropvar.pElems[2 * i + 1].lVal, kHeadings[i].items);
    }
    const PROPVARIANT* parts = store.GetDocSummaryPropValue(partsIndex);
    ASSERT_EQ(parts->vt, VT_VECTOR | VT_LPSTR);
    // 2 + 0 + 3 items. The list has no marks between headings; only the counts tell where one
    // heading's items end.
    ASSERT_EQ(parts->calpstr.cElems, 5u);
    EXPECT_STREQ(parts->calpstr.pElems[4], "item4");
}

// Adds up the task memory asked for while it is registered.
class AllocationCounter : public IMallocSpy {
  public:
    // Only grows: freed memory is not taken off. It measures all the memory requested, not the
    // peak in use.
    SIZE_T bytes = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IMallocSpy)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        return S_OK;
    }
    // The counts are fixed because the object lives on the test's stack. A Release must not
    // destroy it, and QueryInterface need not call AddRef.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T request) override
    {
        bytes += request;
        // The size is handed on unchanged, with no extra bytes for the spy's own use. That is why
        // the other hooks can return their pointers and sizes as they are.
        return request;
    }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override { return actual; }
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL) override { return request; }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override
    {
        // Counts the full new size and not just the growth, so a list enlarged by one item at a
        // time through reallocation shows its true cost.
        bytes += size;
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

// A save lists every object: the list must cost the same per item however
// long it grows, so it may not be copied whole for each item it takes.
TEST(ContentsListTest, ALongListTakesTheSameMemoryPerItem)
{
    // The limit is 5000 * 64 = 320,000 bytes. Copying just the pointer array for every item would
    // ask for 1 + 2 + ... + 5000 = 12,502,500 pointers, about 100 million bytes at 8 bytes each.
    constexpr int kItems = 5000;
    constexpr SIZE_T kBytesPerItem = 64;
    AllocationCounter counter;
    // COM takes only one spy at a time, so this fails if another is still registered.
    ASSERT_EQ(CoRegisterMallocSpy(&counter), S_OK);
    {
        // The inner scope destroys the store before the spy is revoked. COM refuses to revoke a
        // spy while memory allocated under it is still in use.
        FilePropertyStore store;
        EXPECT_EQ(store.AddContentsHeading("Objects"), 1);
        for (int i = 0; i < kItems; ++i)
            ASSERT_EQ(store.AddContentsItem(("Box" + std::to_string(i)).c_str()), 1);
        // The values are read while the spy is registered, so work the store might put off until a
        // read is counted too.
        const PROPVARIANT* pairs = store.GetDocSummaryPropValue(store.FindDocSummaryProp(kPidHeadingPairs));
        const PROPVARIANT* parts = store.GetDocSummaryPropValue(store.FindDocSummaryProp(kPidDocParts));
        ASSERT_EQ(pairs->capropvar.cElems, 2u);
        EXPECT_EQ(pairs->capropvar.pElems[1].lVal, kItems);
        ASSERT_EQ(parts->calpstr.cElems, ULONG(kItems));
        EXPECT_STREQ(parts->calpstr.pElems[0], "Box0");
        EXPECT_STREQ(parts->calpstr.pElems[kItems - 1], "Box4999");
    }
    EXPECT_EQ(CoRevokeMallocSpy(), S_OK);
    // Checked after the revoke, when the total can no longer change.
    EXPECT_LT(counter.bytes, kItems * kBytesPerItem);
}

} // namespace
