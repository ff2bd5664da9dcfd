// Helpers for tables of pointers (the node's children table and the node
// tables of other folders), and for tables of (pointer, key) pairs.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

// Index of the first entry equal to `p`, -1 when absent.
template <class T> int TabIndexOfPointer(const Tab<T*>& tab, const T* p)
{
    for (int i = 0; i < tab.Count(); ++i) {
        if (tab[i] == p)
            return i;
    }
    return -1;
}

template <class T> bool TabContainsPointer(const Tab<T*>& tab, const T* p)
{
    return TabIndexOfPointer(tab, p) >= 0;
}

template <class T> bool PtrTabContains(const Tab<T*>* tab, const T* p)
{
    return tab && TabContainsPointer(*tab, p);
}

// Removes the first entry equal to `p`; true when there was one.
template <class T> bool TabRemovePointer(Tab<T*>& tab, const T* p)
{
    int at = TabIndexOfPointer(tab, p);
    if (at < 0)
        return false;
    tab.Delete(at, 1);
    return true;
}

// Appends `p` unless `unique` is asked for and it is already there.  True
// when appended.
template <class T> bool TabAppendPointerUnique(Tab<T*>& tab, T* p, bool unique = true)
{
    if (unique && TabContainsPointer(tab, p))
        return false;
    return tab.Append(1, &p) >= 0;
}

// Inserts `p` before `index` (appends when `index` is negative or past the
// end), refusing a duplicate when `unique` is set.  True when inserted.
template <class T> bool TabInsertPointerAt(Tab<T*>& tab, T* p, int index, bool unique = false)
{
    if (unique && TabContainsPointer(tab, p))
        return false;
    if (index < 0 || index > tab.Count())
        index = tab.Count();
    return tab.Insert(index, 1, &p) >= 0;
}

// One entry of a table of pointers with a sorting key.
template <class T> struct PointerKeyPair {
    T* pointer;
    DWORD key;
};

// The pointers of a pair table, in stored order.
template <class T> void GetPointerColumn(const Tab<PointerKeyPair<T>>& pairs, Tab<T*>& out)
{
    out.SetCount(0);
    for (int i = 0; i < pairs.Count(); ++i) {
        T* p = pairs[i].pointer;
        out.Append(1, &p);
    }
}

// Sorts the pair table by key (unsigned, ascending) in place, then answers
// its pointers in that order.
template <class T> void GetPointersSortedByKey(Tab<PointerKeyPair<T>>& pairs, Tab<T*>& out)
{
    pairs.Sort([](const void* a, const void* b) {
        DWORD ka = static_cast<const PointerKeyPair<T>*>(a)->key;
        DWORD kb = static_cast<const PointerKeyPair<T>*>(b)->key;
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    });
    GetPointerColumn(pairs, out);
}
