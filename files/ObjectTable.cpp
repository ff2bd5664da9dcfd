/*
 * Keeps an ordered list of object pointers together with a hash index that finds an object's
 * position without a search through the list. Adding first makes room in the index, then probes it
 * for a free slot. The index holds an object's first position only, and m_repeats records that
 * some object was added more than once.
 */
#include <files/ObjectTable.h>

#include <algorithm>
#include <cstdint>

namespace {
// Objects are larger than this: the address bits below it tell little.
constexpr unsigned kAlignmentBits = 4;
// The objects the first index has room for.
constexpr size_t kFirstIndexObjects = 256;
} // namespace

size_t ObjectTable::HashSlot(const void* object, size_t slotCount)
{
    // The slot count must be a power of two for the mask to work. With 512 slots, address 0x12340
    // shifts to 4660, the fold adds 9, and 4669 masked with 511 gives slot 61.
    const unsigned bits = slotCount > 1 ? static_cast<unsigned>(__builtin_ctzll(slotCount)) : 0;
    const uintptr_t mask = slotCount - 1;
    uintptr_t p = reinterpret_cast<uintptr_t>(object) >> kAlignmentBits;
    // All of a 64-bit pointer takes part: each run of `bits` above the
    // slot's own folds in.
    uintptr_t hash = p;
    if (bits > 0) {
        for (p >>= bits; p != 0; p >>= bits)
            hash += p;
    }
    return static_cast<size_t>(hash & mask);
}

size_t ObjectTable::Probe(const ReferenceTarget* object) const
{
    const size_t mask = m_keys.size() - 1;
    size_t at = HashSlot(object, m_keys.size());
    // The index is at most half full, so an empty slot ends the probe.
    while (m_keys[at] && m_keys[at] != object)
        at = (at + 1) & mask;
    return at;
}

void ObjectTable::Index(int index)
{
    ReferenceTarget* object = m_objects[index];
    if (!object)
        return;
    const size_t at = Probe(object);
    if (!m_keys[at]) {
        m_keys[at] = object;
        m_indices[at] = index;
    } else if (m_indices[at] != index) {
        // The first position stays: after A, B, A the index still gives 0 for A.
        m_repeats = true;
    }
}

void ObjectTable::Reserve()
{
    const size_t needed = (m_objects.size() + 1) * kSlotsPerObject;
    if (needed <= m_keys.size())
        return;
    size_t slots = std::max(m_keys.size() * 2, kFirstIndexObjects * kSlotsPerObject);
    while (slots < needed)
        slots *= 2;
    // Slots depend on the table's size, so growing means indexing every object afresh.
    m_keys.assign(slots, nullptr);
    m_indices.assign(slots, -1);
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
    if (m_keys[at])
        return false;
    m_objects.push_back(object);
    m_keys[at] = object;
    m_indices[at] = Count() - 1;
    return true;
}

void ObjectTable::Clear()
{
    m_objects.clear();
    m_repeats = false;
    // The old positions can stay, because a slot with a null key is never read for its position.
    std::fill(m_keys.begin(), m_keys.end(), nullptr);
}

void ObjectTable::Swap(ObjectTable& other)
{
    m_objects.swap(other.m_objects);
    m_keys.swap(other.m_keys);
    m_indices.swap(other.m_indices);
    std::swap(m_repeats, other.m_repeats);
}

int ObjectTable::IndexOf(ReferenceTarget* object) const
{
    if (!object || m_keys.empty())
        return -1;
    const size_t at = Probe(object);
    return m_keys[at] ? m_indices[at] : -1;
}

int ObjectTable::IndexNear(ReferenceTarget* object, int from) const
{
    // Looks just after `from` before using the index. With repeats the scan could meet a later
    // copy, so it is skipped and the first position is returned.
    if (object && !m_repeats && from >= 0) {
        const int end = std::min(Count(), from + 1 + kNearObjects);
        for (int i = from + 1; i < end; ++i) {
            if (m_objects[i] == object)
                return i;
        }
    }
    return IndexOf(object);
}
