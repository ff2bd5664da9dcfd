// The saver's object table: the hashed lookup, and the lookup that looks
// after a given object first, answer what a linear search answers, for
// pointers that collide and for the high bits of 64-bit ones.
#include <files/ObjectTable.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

ReferenceTarget* Fake(uintptr_t address)
{
    return reinterpret_cast<ReferenceTarget*>(address);
}

int LinearIndex(const std::vector<ReferenceTarget*>& objects, ReferenceTarget* object)
{
    if (!object)
        return -1;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] == object)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TEST(ObjectTable, HashedLookupEqualsLinearSearch)
{
    std::vector<ReferenceTarget*> objects;
    // Spread addresses, then a run that all probe from one slot of the
    // final table, then a duplicate and a null.
    for (uintptr_t i = 0; i < 300; ++i)
        objects.push_back(Fake(0x00400000 + i * 0x38));
    ObjectTable sized;
    for (int i = 0; i < 342; ++i)
        sized.Append(Fake(0x100 + i * 8));
    const size_t slots = sized.SlotCount();
    const size_t target = ObjectTable::HashSlot(objects[0], slots);
    for (uintptr_t address = 0x10000000; objects.size() < 340; address += 8) {
        if (ObjectTable::HashSlot(Fake(address), slots) == target)
            objects.push_back(Fake(address));
    }
#if UINTPTR_MAX > 0xFFFFFFFFu
    // Pointers that differ only above bit 32 must not be taken for one another.
    objects[338] = Fake(0x0000000710000000ull);
    objects[339] = Fake(0x0000000810000000ull);
#endif
    objects.push_back(objects[5]);
    objects.push_back(nullptr);

    ObjectTable table;
    for (ReferenceTarget* object : objects)
        table.Append(object);
    std::vector<ReferenceTarget*> probes(objects);
    probes.push_back(Fake(0x7FFF0000));
    probes.push_back(Fake(0x00400000 + 301 * 0x38));
    for (ReferenceTarget* probe : probes) {
        ASSERT_EQ(LinearIndex(objects, probe), table.IndexOf(probe)) << probe;
        // Looking after an object first answers the same, even where a
        // later place repeats the object (index 340 repeats index 5).
        for (int from : {-1, 0, 4, 330, 339, 341})
            ASSERT_EQ(LinearIndex(objects, probe), table.IndexNear(probe, from)) << probe << " after " << from;
    }
}

// The save's walk lists each object once in the order met; a cleared table
// (kept from an earlier, larger save) starts again from id 0.
TEST(ObjectTable, AddOnceListsEachObjectOnceInOrder)
{
    ObjectTable table;
    for (uintptr_t i = 0; i < 2000; ++i)
        table.Append(Fake(0x20000000 + i * 0x40));
    table.Clear();
    const uintptr_t kMet[] = {0x500, 0x700, 0x500, 0x900, 0x700, 0x20000000};
    std::vector<ReferenceTarget*> listed;
    for (uintptr_t address : kMet) {
        if (table.AddOnce(Fake(address)))
            listed.push_back(Fake(address));
    }
    EXPECT_FALSE(table.AddOnce(nullptr));
    const std::vector<ReferenceTarget*> kExpected = {Fake(0x500), Fake(0x700), Fake(0x900), Fake(0x20000000)};
    EXPECT_EQ(listed, kExpected);
    ASSERT_EQ(table.Count(), 4);
    for (int i = 0; i < table.Count(); ++i) {
        EXPECT_EQ(table.At(i), kExpected[i]);
        EXPECT_EQ(table.IndexOf(kExpected[i]), i);
        for (int from = -1; from < table.Count(); ++from)
            EXPECT_EQ(table.IndexNear(kExpected[i], from), i) << "after " << from;
    }
    EXPECT_EQ(table.IndexNear(Fake(0x20000040), 0), -1);
    EXPECT_EQ(table.IndexOf(Fake(0x20000040)), -1);
}

// The index keeps nearby objects in nearby slots, yet objects a multiple of
// the index's span apart (or apart only above bit 32) do not pile up in one
// slot, where every probe would walk the whole pile.
TEST(ObjectTable, NearbyAddressesStayTogetherAndStridesSpread)
{
    constexpr size_t kSlots = 1024;
    const size_t first = ObjectTable::HashSlot(Fake(0x30000000), kSlots);
    for (uintptr_t i = 1; i < 64; ++i)
        EXPECT_EQ(ObjectTable::HashSlot(Fake(0x30000000 + i * 16), kSlots), (first + i) % kSlots) << i;

    std::vector<uintptr_t> strides = {16 * kSlots, 16 * kSlots * kSlots};
#if UINTPTR_MAX > 0xFFFFFFFFu
    strides.push_back(uintptr_t{1} << 32);
#endif
    for (uintptr_t stride : strides) {
        std::vector<bool> used(kSlots, false);
        int distinct = 0;
        for (uintptr_t k = 0; k < 256; ++k) {
            const size_t slot = ObjectTable::HashSlot(Fake(0x10000 + k * stride), kSlots);
            distinct += used[slot] ? 0 : 1;
            used[slot] = true;
        }
        EXPECT_EQ(distinct, 256) << "stride " << stride;
    }
}
