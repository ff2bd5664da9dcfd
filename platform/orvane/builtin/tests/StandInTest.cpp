#include <orvane/DllDir.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

namespace {

// The registration callback receives nothing but a class descriptor, so what to look for and what
// was found pass through these two variables.
ClassDesc* g_found = nullptr;
SClass_ID g_wanted = 0;

void FindStandIn(ClassDesc* cd)
{
    if (cd->SuperClassID() == g_wanted && cd->ClassID() == standinClassID)
        g_found = cd;
}

ReferenceTarget* NewStandIn(SClass_ID sclass)
{
    // Cleared before each search, or a search without a match would return the class found by the
    // previous one.
    g_found = nullptr;
    g_wanted = sclass;
    RegisterBuiltinClasses(FindStandIn);
    return g_found ? static_cast<ReferenceTarget*>(g_found->Create(TRUE)) : nullptr;
}

// An unknown object chunk: some bytes the stand-in cannot interpret.
std::vector<BYTE> UnknownBytes(size_t n)
{
    std::vector<BYTE> bytes(n);
    // The values run 3, 10, 17 and so on, and repeat only after 256 bytes because 7 is odd. Lost,
    // doubled or shifted bytes therefore show up in the comparison.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return bytes;
}

const Class_ID kMissing(0x12345678, 0x9abcdef0);

// Loaded then saved, the object comes back byte for byte, whatever its
// size (the large one crosses the stand-in's read blocks).
TEST(StandIns, KeptBytesRoundTripUnchanged)
{
    for (size_t size : {size_t(0), size_t(13), size_t(200000)}) {
        ReferenceTarget* obj = NewStandIn(GEOMOBJECT_CLASS_ID);
        ASSERT_NE(obj, nullptr);
        IStandIn* si = GetStandInInterface(obj);
        ASSERT_NE(si, nullptr);

        std::vector<BYTE> bytes = UnknownBytes(size);
        MemoryLoad load({{0x2100, bytes}});
        // ReadKept reads from the chunk that is already open, so the caller has to open it first.
        ASSERT_EQ(load.OpenChunk(), IO_OK);
        // The last two numbers are the slot count and the library index. They differ so that the
        // checks below would notice if they were exchanged.
        ASSERT_EQ(si->ReadKept(&load, static_cast<ULONG>(size), GEOMOBJECT_CLASS_ID, kMissing, 3, 7), IO_OK);
        EXPECT_EQ(si->StandInSuperClassID(), GEOMOBJECT_CLASS_ID);
        EXPECT_TRUE(si->StandInClassID() == kMissing);
        EXPECT_EQ(si->UnknownLibIndex(), 7);
        EXPECT_EQ(obj->NumRefs(), 3);

        MemorySave save;
        // WriteKept adds only the kept bytes; the chunk around them belongs to the caller.
        save.BeginChunk(0x2100);
        ASSERT_EQ(si->WriteKept(&save), IO_OK);
        EXPECT_EQ(save.TopChunks()[0].data, bytes) << size;
        obj->DeleteThis();
    }
}

// The loaded length is outside input: a chunk shorter than claimed, or an
// absurd slot count, is refused and what the stand-in kept stays.
TEST(StandIns, DamagedInputIsRefusedAndKeepsThePreviousBytes)
{
    ReferenceTarget* obj = NewStandIn(OSM_CLASS_ID);
    ASSERT_NE(obj, nullptr);
    IStandIn* si = GetStandInInterface(obj);
    std::vector<BYTE> good = UnknownBytes(10);
    ASSERT_TRUE(si->SetKept(OSM_CLASS_ID, kMissing, 1, 0, good.data(), 10));

    MemoryLoad shortChunk({{0x2100, UnknownBytes(100)}});
    ASSERT_EQ(shortChunk.OpenChunk(), IO_OK);
    // The claim is almost 4 GB while the chunk holds 100 bytes, so the claimed length must not be
    // relied on before the data is there.
    EXPECT_EQ(si->ReadKept(&shortChunk, 0xFFFFFFF0u, OSM_CLASS_ID, Class_ID(1, 1), 2, 0), IO_ERROR);

    MemoryLoad fine({{0x2100, UnknownBytes(4)}});
    ASSERT_EQ(fine.OpenChunk(), IO_OK);
    // The length of 4 matches the chunk here, which leaves the slot count as the reason for
    // refusal: one above the limit, then one below zero.
    EXPECT_EQ(si->ReadKept(&fine, 4, OSM_CLASS_ID, Class_ID(1, 1), kMaxStandInRefs + 1, 0), IO_ERROR);
    EXPECT_EQ(si->ReadKept(&fine, 4, OSM_CLASS_ID, Class_ID(1, 1), -1, 0), IO_ERROR);
    // A null pointer cannot supply the 5 bytes announced.
    EXPECT_FALSE(si->SetKept(OSM_CLASS_ID, kMissing, 0, 0, nullptr, 5));

    ASSERT_EQ(si->KeptLength(), 10u);
    EXPECT_EQ(std::vector<BYTE>(si->KeptBytes(), si->KeptBytes() + 10), good);
    // The refused calls passed Class_ID(1, 1) and other slot counts, so the old id and the single
    // slot show that nothing was taken over in part.
    EXPECT_TRUE(si->StandInClassID() == kMissing);
    EXPECT_EQ(obj->NumRefs(), 1);
    obj->DeleteThis();
}

// The least a reference target needs to sit in a slot. Its clone is always a new object, which
// lets the test tell a copied target from a shared one.
class Target : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    RefTargetHandle Clone(RemapDir&) override { return new Target; }
};

// The loader puts the missing object's references back into the slots; a
// clone keeps the bytes, the identity and the references.
TEST(StandIns, SlotsHoldReferencesAndClonesKeepEverything)
{
    ReferenceTarget* obj = NewStandIn(MATERIAL_CLASS_ID);
    ASSERT_NE(obj, nullptr);
    IStandIn* si = GetStandInInterface(obj);
    std::vector<BYTE> bytes = UnknownBytes(6);
    ASSERT_TRUE(si->SetKept(MATERIAL_CLASS_ID, kMissing, 2, 4, bytes.data(), 6));
    auto* target = new Target;
    // Filling only the second slot shows that the clone keeps positions: slot 0 must stay empty
    // there too. Index 2 is refused below because two slots end at index 1.
    ASSERT_TRUE(obj->ReplaceReference(1, target));
    EXPECT_EQ(obj->GetReference(1), target);
    EXPECT_EQ(obj->GetReference(0), nullptr);
    EXPECT_FALSE(obj->ReplaceReference(2, target));

    ReferenceTarget* copy = obj->Clone(NoRemap());
    IStandIn* copySi = GetStandInInterface(copy);
    ASSERT_NE(copySi, nullptr);
    EXPECT_EQ(copy->SuperClassID(), MATERIAL_CLASS_ID);
    EXPECT_TRUE(copySi->StandInClassID() == kMissing);
    EXPECT_EQ(copySi->UnknownLibIndex(), 4);
    EXPECT_EQ(std::vector<BYTE>(copySi->KeptBytes(), copySi->KeptBytes() + copySi->KeptLength()), bytes);
    EXPECT_EQ(copy->GetReference(0), nullptr);
    ASSERT_NE(copy->GetReference(1), nullptr);
    EXPECT_NE(copy->GetReference(1), target) << "a deep copy owns a copy of the target";

    // Both objects let go of their targets before they are deleted; the test does not delete
    // `target` itself.
    copy->DeleteAllRefsFromMe();
    copy->DeleteThis();
    obj->DeleteAllRefsFromMe();
    obj->DeleteThis();
}

} // namespace
