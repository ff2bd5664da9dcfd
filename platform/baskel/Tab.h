// Tab<T>: a growable table of plain elements (copied with memcpy, no
// constructors run).  The storage is one block, a TabHeader (count,
// capacity) followed by the elements, and only Baskel's TBSetCount and
// zfree ever allocate or free it, so a table may be grown or freed by any
// module.
//
// A bad index is a programming error: it fires the assertion report (site
// "tab", line 117) and never touches memory outside the table; operator[]
// then answers a zeroed scratch element.
#pragma once

#include <baskel/Assert.h>
#include <baskel/BaskelExport.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

struct TabHeader {
    int count;
    int capacity;
};

// Elements start this many bytes into the block (keeps 8-byte alignment).
constexpr int kTabDataOffset = 8;
static_assert(sizeof(TabHeader) == kTabDataOffset, "the header is two ints");

// The one site name and line of the bounds report that callers rely on.
constexpr int kTabAssertLine = 117;
#define TAB_ASSERT_SITE "tab"

// (Re)allocates the block at *block for `capacity` elements of elementSize
// bytes (capacity is raised to at least count) and sets its count.  New
// elements read as zero bytes.  Capacity 0 frees the block and nulls it.
// Returns 1, or 0 when memory ran out (the block is then unchanged).
BASKEL_API int TBSetCount(void** block, int count, int elementSize, int capacity);
// Frees a block made by TBSetCount (or any Baskel allocation) and nulls it.
BASKEL_API void zfree(void** block);

using CompareFnc = int (*)(const void* a, const void* b);

template <class T> class Tab {
    static_assert(alignof(T) <= kTabDataOffset, "Tab elements need at most 8-byte alignment");

  public:
    Tab() {}
    Tab(const Tab& t) { *this = t; }
    ~Tab() { zfree(reinterpret_cast<void**>(&m_block)); }
    Tab& operator=(const Tab& t)
    {
        if (this == &t)
            return *this;
        if (!TBSetCount(reinterpret_cast<void**>(&m_block), t.Count(), sizeof(T), t.Count()))
            return *this;
        if (t.Count() > 0)
            std::memcpy(static_cast<void*>(Data()), t.Data(), t.Count() * sizeof(T));
        return *this;
    }

    int Count() const { return m_block ? m_block->count : 0; }
    int Capacity() const { return m_block ? m_block->capacity : 0; }
    // Empties and frees.
    void Init() { zfree(reinterpret_cast<void**>(&m_block)); }
    // Empties, keeping the storage.
    void ZeroCount()
    {
        if (m_block)
            m_block->count = 0;
    }

    T& operator[](int i)
    {
        if (!CheckIndex(i))
            return Scratch();
        return Data()[i];
    }
    const T& operator[](int i) const
    {
        if (!CheckIndex(i))
            return Scratch();
        return Data()[i];
    }
    // Address of element i, or null (with a report) when i is out of range.
    T* Addr(int i) { return CheckIndex(i) ? Data() + i : nullptr; }

    // Sets the count; new elements are zero bytes.  Returns the count.
    int SetCount(int n)
    {
        if (n < 0) {
            ReportBadIndex();
            return Count();
        }
        const int capacity = n > Capacity() ? n : Capacity();
        TBSetCount(reinterpret_cast<void**>(&m_block), n, sizeof(T), capacity);
        return Count();
    }
    // Sets the capacity (the count is cut when larger).
    int Resize(int capacity)
    {
        if (capacity < 0) {
            ReportBadIndex();
            return 0;
        }
        const int count = Count() < capacity ? Count() : capacity;
        return TBSetCount(reinterpret_cast<void**>(&m_block), count, sizeof(T), capacity);
    }
    // Capacity down to the count.
    void Shrink() { Resize(Count()); }

    // Appends n elements (el may be null for zeroed ones), reserving
    // `allocExtra` more when the storage grows.  Returns the index of the
    // first new element, or -1 when memory ran out.
    int Append(int n, const T* el, int allocExtra = 0)
    {
        const int at = Count();
        return Insert(at, n, el, allocExtra);
    }
    // Inserts n elements before index at (0..Count()).  Returns at, or -1.
    int Insert(int at, int n, const T* el, int allocExtra = 0)
    {
        const int count = Count();
        if (at < 0 || at > count || n < 0) {
            ReportBadIndex();
            return -1;
        }
        if (count + n > Capacity()) {
            if (!TBSetCount(reinterpret_cast<void**>(&m_block), count, sizeof(T), count + n + allocExtra))
                return -1;
        }
        if (n == 0)
            return at;
        T* data = Data();
        std::memmove(static_cast<void*>(data + at + n), data + at, (count - at) * sizeof(T));
        if (el)
            std::memcpy(static_cast<void*>(data + at), el, n * sizeof(T));
        else
            std::memset(static_cast<void*>(data + at), 0, n * sizeof(T));
        m_block->count = count + n;
        return at;
    }
    // Deletes n elements from start.  Returns the new count.
    int Delete(int start, int n)
    {
        const int count = Count();
        if (start < 0 || n < 0 || start > count || n > count - start) {
            ReportBadIndex();
            return count;
        }
        if (n == 0)
            return count;
        T* data = Data();
        std::memmove(static_cast<void*>(data + start), data + start + n, (count - start - n) * sizeof(T));
        m_block->count = count - n;
        return m_block->count;
    }

    void Sort(CompareFnc cmp)
    {
        if (Count() > 1)
            std::qsort(Data(), Count(), sizeof(T), cmp);
    }

  private:
    T* Data() const
    {
        return m_block ? reinterpret_cast<T*>(reinterpret_cast<char*>(m_block) + kTabDataOffset) : nullptr;
    }
    bool CheckIndex(int i) const
    {
        if (i >= 0 && i < Count())
            return true;
        ReportBadIndex();
        return false;
    }
    static void ReportBadIndex() { assert1(kTabAssertLine, TAB_ASSERT_SITE); }
    static T& Scratch()
    {
        alignas(T) static unsigned char scratch[sizeof(T)];
        std::memset(scratch, 0, sizeof(T));
        return *reinterpret_cast<T*>(scratch);
    }

    TabHeader* m_block = nullptr;
};

// Frees a table's storage (the same as its Init).
template <class T> void TabFree(Tab<T>& t)
{
    t.Init();
}
