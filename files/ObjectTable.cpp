#include <files/ObjectTable.h>

#include <algorithm>
#include <cstdint>

namespace {
constexpr uintptr_t kHashShift = 65536;
constexpr uintptr_t kHashMask = 0x7FFFFFFF;
// The objects the first index has room for.
constexpr size_t kFirstIndexObjects = 256;
} // namespace

size_t ObjectTable::HashSlot(const void* object, size_t slotCount)
{
    // All of a 64-bit pointer takes part: the high bits fold in through the
    // division.
    const uintptr_t p = reinterpret_cast<uintptr_t>(object);
    return static_cast<size_t>(((p / kHashShift) ^ (p & kHashMask)) % slotCount);
}

size_t ObjectTable::Probe(const ReferenceTarget* object) const
{
    size_t at = HashSlot(object, m_slots.size());
    // The index is at most one third full, so an empty slot ends the probe.
    while (m_slots[at] != kEmpty && m_objects[m_slots[at]] != object)
        at = at + 1 == m_slots.size() ? 0 : at + 1;
    return at;
}

void ObjectTable::Index(int index)
{
    ReferenceTarget* object = m_objects[index];
    if (!object)
        return;
    const size_t at = Probe(object);
    if (m_slots[at] == kEmpty)
        m_slots[at] = index;
    else if (m_slots[at] != index)
        m_repeats = true;
}

void ObjectTable::Reserve()
{
    const size_t needed = (m_objects.size() + 1) * kSlotsPerObject;
    if (needed <= m_slots.size())
        return;
    // An odd count of slots: objects lie at addresses a power of two apart,
    // which an even count would crowd into a fraction of the slots.
    const size_t slots = std::max(needed, std::max(m_slots.size() * 2, kFirstIndexObjects * kSlotsPerObject)) | 1;
    m_slots.assign(slots, kEmpty);
    for (int i = 0; i < Count(); ++i)
        Index(i);
}

int ObjectTable::Append(ReferenceTarget* object)
{
    Reserve();
    m_objects.push_back(object);
    Index(Count() - 1);
    return Count() - 1;
}

bool ObjectTable::AddOnce(ReferenceTarget* object)
{
    if (!object)
        return false;
    Reserve();
    const size_t at = Probe(object);
    if (m_slots[at] != kEmpty)
        return false;
    m_objects.push_back(object);
    m_slots[at] = Count() - 1;
    return true;
}

void ObjectTable::Clear()
{
    m_objects.clear();
    m_repeats = false;
    std::fill(m_slots.begin(), m_slots.end(), kEmpty);
}

void ObjectTable::Swap(ObjectTable& other)
{
    m_objects.swap(other.m_objects);
    m_slots.swap(other.m_slots);
    std::swap(m_repeats, other.m_repeats);
}

int ObjectTable::IndexOf(ReferenceTarget* object) const
{
    if (!object || m_slots.empty())
        return -1;
    return m_slots[Probe(object)];
}

int ObjectTable::IndexNear(ReferenceTarget* object, int from) const
{
    if (object && !m_repeats && from >= 0) {
        const int end = std::min(Count(), from + 1 + kNearObjects);
        for (int i = from + 1; i < end; ++i) {
            if (m_objects[i] == object)
                return i;
        }
    }
    return IndexOf(object);
}
