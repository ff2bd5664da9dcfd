#include <files/ObjectTable.h>

#include <cstdint>

namespace {
constexpr uintptr_t kHashShift = 65536;
constexpr uintptr_t kHashMask = 0x7FFFFFFF;
} // namespace

size_t ObjectTable::HashSlot(const void* object, size_t slotCount)
{
    // All of a 64-bit pointer takes part: the high bits fold in through the
    // division.
    const uintptr_t p = reinterpret_cast<uintptr_t>(object);
    return static_cast<size_t>(((p / kHashShift) ^ (p & kHashMask)) % slotCount);
}

int ObjectTable::Append(ReferenceTarget* object)
{
    m_objects.push_back(object);
    m_slots.clear();
    return static_cast<int>(m_objects.size()) - 1;
}

void ObjectTable::Clear()
{
    m_objects.clear();
    m_slots.clear();
}

void ObjectTable::BuildIndex()
{
    m_slots.assign(m_objects.size() * kSlotsPerObject, Slot());
    if (m_slots.empty())
        return;
    for (int i = 0; i < Count(); ++i) {
        ReferenceTarget* object = m_objects[i];
        if (!object)
            continue;
        size_t at = HashSlot(object, m_slots.size());
        // The first index of an object that appears twice keeps the slot.
        while (m_slots[at].object && m_slots[at].object != object)
            at = (at + 1) % m_slots.size();
        if (!m_slots[at].object)
            m_slots[at] = {object, i};
    }
}

int ObjectTable::LinearIndexOf(ReferenceTarget* object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_objects[i] == object)
            return i;
    }
    return -1;
}

int ObjectTable::IndexOf(ReferenceTarget* object) const
{
    if (!object)
        return -1;
    if (m_slots.empty())
        return LinearIndexOf(object);
    size_t at = HashSlot(object, m_slots.size());
    // The table is at most one third full, so an empty slot ends the probe.
    while (m_slots[at].object) {
        if (m_slots[at].object == object)
            return m_slots[at].index;
        at = (at + 1) % m_slots.size();
    }
    return -1;
}
