/*
 * Allocates, resizes and frees the single block behind a Tab, header and elements together. Tab's
 * methods pass the address of their block pointer, which is replaced only after realloc has
 * succeeded, so a failed call leaves the old table usable.
 */
#include <baskel/Tab.h>

#include <climits>
#include <cstdlib>
#include <cstring>

int TBSetCount(void** block, int count, int elementSize, int capacity)
{
    if (!block || count < 0 || elementSize <= 0) {
        assert1(kTabAssertLine, TAB_ASSERT_SITE);
        return 0;
    }
    if (capacity < count)
        capacity = count;
    if (capacity == 0) {
        zfree(block);
        return 1;
    }
    // Multiplied in 64 bits, because an int product could overflow before the check sees it.
    if (static_cast<long long>(capacity) * elementSize > INT_MAX - kTabDataOffset)
        return 0;
    TabHeader* old = static_cast<TabHeader*>(*block);
    const int oldCount = old ? old->count : 0;
    const size_t bytes = kTabDataOffset + static_cast<size_t>(capacity) * elementSize;
    TabHeader* grown = static_cast<TabHeader*>(std::realloc(old, bytes));
    if (!grown)
        return 0;
    char* data = reinterpret_cast<char*>(grown) + kTabDataOffset;
    // Clears just the elements added to the count; spare capacity keeps whatever bytes it holds.
    if (count > oldCount)
        std::memset(data + static_cast<size_t>(oldCount) * elementSize, 0,
                    static_cast<size_t>(count - oldCount) * elementSize);
    grown->count = count;
    grown->capacity = capacity;
    *block = grown;
    return 1;
}

void zfree(void** block)
{
    if (!block)
        return;
    std::free(*block);
    *block = nullptr;
}
