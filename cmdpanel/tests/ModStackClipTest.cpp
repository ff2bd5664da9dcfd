// The modifier clipboard: entries and their references, a deleted
// modifier leaving it, the drop test, the data object and the clip format
// refusing data that is not a live clip of this process.
#include <cmdpanel/tests/ModifyFixture.h>

#include <cmdpanel/intern/ModStackClip.h>

#include <orvane/testing/FakeDataObject.h>

#include <cstring>

using namespace modifytest;

namespace {

class ModStackClipTest : public ModifyFixture {};

// A modifier only an object of a class no test object has can take.
class PickyModifier : public TestModifier {
  public:
    Class_ID InputType() override { return Class_ID(0x5555, 0x5555); }
};

// Makes a context whose matrix is a plain move by x along the x axis, so that a test can tell
// contexts apart by that one number. The caller deletes it.
ModContext* NewContext(float x)
{
    Matrix3* tm = new Matrix3(1);
    tm->SetTrans(Point3(x, 0.0f, 0.0f));
    return new ModContext(tm, new Box3(Point3(0, 0, 0), Point3(1, 1, 1)));
}

// Packs the bytes of the pointer itself, not of what it points to, into data that carries the
// clip's own format. The result names an address without being the object there.
FakeData AddressData(const void* address)
{
    std::vector<char> bytes(sizeof address);
    std::memcpy(bytes.data(), &address, sizeof address);
    return FakeData(ModStackClip::Format(), bytes);
}

TEST_F(ModStackClipTest, AModifierOfThreeNodesIsOneEntryAndLeavesWhenDeleted)
{
    ModStackClip clip;
    auto* shared = new TestModifier;
    auto* other = new TestModifier;
    // The x values 1, 2 and 3 mark the contexts, so their order inside the entry can be checked as
    // well as their number.
    ModContext* contexts[] = {NewContext(1), NewContext(2), NewContext(3)};
    for (ModContext* context : contexts)
        clip.AddToClip(shared, *context);
    clip.AddToClip(other, *contexts[0]);
    // The test's contexts are deleted before the entry is read, so the clip must hold copies of
    // its own: the third still answers x = 3.
    for (ModContext* context : contexts)
        delete context;

    ASSERT_EQ(2, clip.NumEntries());
    ASSERT_EQ(3u, clip.GetEntry(0).contexts.size());
    EXPECT_EQ(3.0f, clip.GetEntry(0).contexts[2]->tm->GetTrans().x);
    EXPECT_EQ(2, clip.NumRefs());
    EXPECT_EQ(shared, clip.GetReference(0));
    EXPECT_EQ(other, clip.GetReference(1));
    EXPECT_TRUE(clip.HasModifierKind(FALSE));
    EXPECT_FALSE(clip.HasModifierKind(TRUE));
    // Three adds of the same modifier leave a single dependent, because the clip refers to a
    // modifier once for each entry and not once for each context.
    EXPECT_EQ(1, shared->NumDependents());
    EXPECT_FALSE(theHold.Holding());

    // The scene deletes the first: the second moves down with its reference.
    shared->DeleteMe();
    // Entry and reference indexes must stay in step: after the first modifier goes, index 0 gives
    // the second one both as an entry and as a reference.
    ASSERT_EQ(1, clip.NumEntries());
    EXPECT_EQ(other, clip.GetReference(0));
    EXPECT_EQ(other, clip.GetEntry(0).modifier);

    clip.ClearClip();
    EXPECT_EQ(0, clip.NumEntries());
    EXPECT_FALSE(clip.HasModifierKind(FALSE));
}

TEST_F(ModStackClipTest, ModifiersDropOnNodesWhoseObjectTakesThemButNeverOnAGroupHead)
{
    ModStackClip clip;
    Node* box = NewTestNode("Box");
    Node* head = NewTestNode("Head");
    head->m_flags |= NODE_GROUP_HEAD;
    EXPECT_FALSE(clip.CanDropOnNode(box)); // an empty clip

    // One context serves both adds. It survives the clearing of the clip between them, and the
    // test deletes it once at the end.
    ModContext* context = NewContext(0);
    auto* any = new TestModifier;
    clip.AddToClip(any, *context);
    EXPECT_TRUE(clip.CanDropOnNode(box));
    EXPECT_FALSE(clip.CanDropOnNode(head));
    EXPECT_FALSE(clip.CanDropOnNode(nullptr));

    // Cleared first so that the picky modifier is the only entry. The same box took the plain
    // modifier above, so the refusal now comes from the input type.
    clip.ClearClip();
    auto* picky = new PickyModifier;
    clip.AddToClip(picky, *context);
    EXPECT_FALSE(clip.CanDropOnNode(box));
    delete context;
    clip.ClearClip();
}

TEST_F(ModStackClipTest, TheDataObjectOffersItsAddressInItsFormatOnly)
{
    ModStackClip clip;
    // The clip has more than one base class, so the tests go through the pointer to the part they
    // mean; the addresses of two parts may differ.
    IDataObject* data = &clip;
    const CLIPFORMAT format = ModStackClip::Format();
    ASSERT_NE(0, format);
    struct Case {
        int line;
        CLIPFORMAT format;
        DWORD tymed;
        HRESULT expected;
    };
    // The second case has the right format but the wrong medium, the third the right medium but
    // the wrong format. QueryGetData and GetData have to give the same answer for each.
    const Case cases[] = {
        {__LINE__, format, TYMED_HGLOBAL, S_OK},
        {__LINE__, format, TYMED_ISTREAM, DV_E_FORMATETC},
        {__LINE__, CF_TEXT, TYMED_HGLOBAL, DV_E_FORMATETC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FORMATETC f = {c.format, nullptr, DVASPECT_CONTENT, -1, c.tymed};
        EXPECT_EQ(c.expected, data->QueryGetData(&f));
        STGMEDIUM medium = {};
        EXPECT_EQ(c.expected, data->GetData(&f, &medium));
        // The handle field carries the address of the clip and no global memory. With
        // pUnkForRelease set, OLE releases a medium through that object and does not free the
        // handle.
        if (c.expected == S_OK) {
            EXPECT_EQ(static_cast<void*>(&clip), medium.hGlobal);
            EXPECT_EQ(static_cast<IUnknown*>(data), medium.pUnkForRelease);
        }
    }
    FORMATETC in = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC out = {};
    EXPECT_EQ(DATA_S_SAMEFORMATETC, data->GetCanonicalFormatEtc(&in, &out));
    EXPECT_EQ(0, std::memcmp(&in, &out, sizeof in));
    EXPECT_EQ(E_NOTIMPL, data->SetData(&in, nullptr, FALSE));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DUnadvise(0));

    // The drag source part answers the data object part.
    void* asked = nullptr;
    const IID dataObjectId = {0x0000010E, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_EQ(S_OK, static_cast<DropType&>(clip).QueryInterface(dataObjectId, &asked));
    EXPECT_EQ(static_cast<void*>(data), asked);
    // The pointer still holds the data object from the call before, so finding it null proves that
    // a refused query clears it.
    const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(E_NOINTERFACE, data->QueryInterface(other, &asked));
    EXPECT_EQ(nullptr, asked);
}

TEST_F(ModStackClipTest, OnlyALiveClipsOwnDataObjectIsTakenAsAClip)
{
    ModStackClip clip;
    ModStackClipFormat format;
    EXPECT_TRUE(format.CheckClipFormat(&clip));
    EXPECT_EQ(static_cast<DropType*>(&clip), format.ParseDataObject(&clip));
    // The general search is given no format to try, yet has to reach the same drop type as the
    // clip format does.
    EXPECT_EQ(static_cast<DropType*>(&clip), DropClipFormat::FindDropType(&clip));

    // Another process's clip: its address means nothing here; and a data
    // object that only names this clip's address is not the clip.
    int somewhere = 0;
    for (const void* address : {static_cast<const void*>(&somewhere), static_cast<const void*>(&clip)}) {
        // Both objects carry the right clipboard format, so a check of the format alone would
        // accept them. With the clip's real address inside, even a check against the live clips
        // would.
        FakeData foreign = AddressData(address);
        EXPECT_FALSE(format.CheckClipFormat(&foreign));
        EXPECT_EQ(nullptr, format.ParseDataObject(&foreign));
        EXPECT_EQ(nullptr, DropClipFormat::FindDropType(&foreign));
    }
    // Data in another format is refused as well, whatever it holds.
    FakeData text(CF_TEXT, {'a', 0});
    EXPECT_FALSE(format.CheckClipFormat(&text));
}

} // namespace
