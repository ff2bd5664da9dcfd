// The saver's object table: the hashed lookup answers what a linear search
// answers, for pointers that collide and for the high bits of 64-bit ones.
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
    const size_t slots = (objects.size() + 40 + 2) * ObjectTable::kSlotsPerObject;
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
    for (bool indexed : {false, true}) {
        if (indexed)
            table.BuildIndex();
        EXPECT_EQ(indexed, table.Indexed());
        for (ReferenceTarget* probe : probes)
            ASSERT_EQ(LinearIndex(objects, probe), table.IndexOf(probe)) << probe << (indexed ? " indexed" : "");
    }
}
