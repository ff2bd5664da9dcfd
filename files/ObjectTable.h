// The objects a scene save writes, in order.  Reference ids are positions
// in this table.
//
// The hash index is kept as objects are appended, so the table also serves
// the save's walk as its record of the objects met.  The index has a power
// of two of slots, at most half of them used; a slot holds an object's
// pointer (null when empty) and, beside it, its index, and a pointer is
// probed from HashSlot to the next slot, wrapping.  The hash keeps the
// order of nearby addresses, so the objects a walk meets one after the
// other, mostly made one after the other, land in nearby slots and the
// probes of a large save mostly find their slot in memory just read.  The
// presence check reads the pointers alone.  Cleared, a table keeps its
// memory, so that a table reused from save to save does not take fresh
// pages each time.
#pragma once

#include <windows.h>

#include <vector>

class ReferenceTarget;

class ObjectTable {
  public:
    static constexpr int kSlotsPerObject = 2;

    // Appends the object; answers its reference id.  An object appended
    // twice keeps the id of its first place.
    int Append(ReferenceTarget* object);
    // Appends a non-null object the table does not hold yet; true when it
    // was added.
    bool AddOnce(ReferenceTarget* object);
    void Clear();
    void Swap(ObjectTable& other);

    // -1 for null or an object not in the table.
    int IndexOf(ReferenceTarget* object) const;
    // IndexOf, looking first at the few objects listed right after `from`:
    // a save asks for the references of the object it writes, and the walk
    // that made the table listed most of them there, so the answer mostly
    // comes from memory just read instead of the index.
    int IndexNear(ReferenceTarget* object, int from) const;
    int Count() const { return static_cast<int>(m_objects.size()); }
    ReferenceTarget* At(int index) const { return m_objects[index]; }
    // The size of the index, which depends on the count of objects alone.
    size_t SlotCount() const { return m_keys.size(); }

    // The first slot a pointer is probed at; `slotCount` is a power of two.
    // Addresses within 16 * slotCount bytes of one another keep their
    // order (modulo the count); the bits above fold in, so that objects a
    // multiple of that apart do not all meet in one slot.
    static size_t HashSlot(const void* object, size_t slotCount);

  private:
    // How many objects after `from` IndexNear looks at.
    static constexpr int kNearObjects = 16;

    // The slot that holds `object`, else the empty slot where it would go.
    size_t Probe(const ReferenceTarget* object) const;
    // Makes room for one more object, rehashing into a larger index when
    // the index would be more than a third full.
    void Reserve();
    void Index(int index);

    std::vector<ReferenceTarget*> m_objects;
    // The index: the objects' pointers, and beside them their indices.
    std::vector<const ReferenceTarget*> m_keys;
    std::vector<int> m_indices;
    // True once an object was appended a second time: its later places do
    // not answer, so IndexNear may not take them.
    bool m_repeats = false;
};
