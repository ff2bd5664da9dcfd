// Reads entries of an object's table of virtual operations by raw index, for
// the tests that prove an interface keeps its fixed order.  Entries are
// pointer-sized on both architectures.  An interface whose order lists a
// virtual destructor gets two raw entries for it (complete and deleting),
// so every operation listed after it sits one raw index further on.
#pragma once

#include <cstddef>
#include <cstring>

namespace orvane {

inline void* RawTableEntry(const void* object, int rawIndex)
{
    void* const* table = *static_cast<void* const* const*>(object);
    return table[rawIndex];
}

// Raw index of the operation at listed position `listed`, for an order that
// lists its destructor at `destructorListed` (-1: no destructor listed).
inline int RawIndexOfListed(int listed, int destructorListed = -1)
{
    if (destructorListed >= 0 && listed > destructorListed)
        return listed + 1;
    return listed;
}

// The raw index a pointer to a virtual member calls through: the compiler
// stores 1 + the entry's byte offset in the table (an odd word); -1 for a
// pointer to a member that is not virtual.
template <typename PM> int VirtualSlotOf(PM pm)
{
    static_assert(sizeof(pm) == 2 * sizeof(std::ptrdiff_t), "a pointer to member is two words");
    std::ptrdiff_t word = 0;
    std::memcpy(&word, &pm, sizeof(word));
    if ((word & 1) == 0)
        return -1;
    return static_cast<int>((word - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// Calls the operation at a raw index as a member taking the given arguments.
template <typename Result, typename Object, typename... Args> Result CallRaw(Object* object, int rawIndex, Args... args)
{
#if defined(__i386__)
    typedef Result(__attribute__((thiscall)) * Fn)(Object*, Args...);
#else
    typedef Result (*Fn)(Object*, Args...);
#endif
    Fn fn = reinterpret_cast<Fn>(RawTableEntry(object, rawIndex));
    return fn(object, args...);
}

} // namespace orvane
