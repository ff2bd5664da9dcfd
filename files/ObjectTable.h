// The objects a scene save writes, in order.  Reference ids are positions
// in this table.
//
// Lookups search linearly until BuildIndex makes the hash index: three
// slots per object, each an object and its index, probed from
// ((p / 65536) ^ (p & 0x7FFFFFFF)) % slots to the next slot, wrapping.
#pragma once

#include <windows.h>

#include <vector>

class ReferenceTarget;

class ObjectTable {
  public:
    static constexpr int kSlotsPerObject = 3;

    // Appends the object; answers its reference id.  Invalidates the index.
    int Append(ReferenceTarget* object);
    void Clear();
    void BuildIndex();
    bool Indexed() const { return !m_slots.empty(); }

    // -1 for null or an object not in the table.
    int IndexOf(ReferenceTarget* object) const;
    int Count() const { return static_cast<int>(m_objects.size()); }
    ReferenceTarget* At(int index) const { return m_objects[index]; }

    // The first slot a pointer is probed at.
    static size_t HashSlot(const void* object, size_t slotCount);

  private:
    struct Slot {
        ReferenceTarget* object = nullptr;
        int index = -1;
    };
    int LinearIndexOf(ReferenceTarget* object) const;

    std::vector<ReferenceTarget*> m_objects;
    std::vector<Slot> m_slots;
};
