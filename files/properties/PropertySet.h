// One property set in memory: parallel tables of specs and values, and the
// ids a read leaves out.  Entry i of the specs belongs to entry i of the
// values.  The set owns every record and what it points to: a name spec's
// name and a value's strings, vectors and clipboard data, all in task
// memory, so that PropVariantClear frees a value whatever its origin.
#pragma once

#include <windows.h>
#include <propidl.h>

#include <vector>

class PropertySet {
  public:
    PropertySet() = default;
    ~PropertySet() { Clear(true); }
    PropertySet(const PropertySet&) = delete;
    PropertySet& operator=(const PropertySet&) = delete;

    int Count() const { return static_cast<int>(m_specs.size()); }
    // Null past the end.
    PROPVARIANT* GetValue(int index) const;
    PROPSPEC* GetSpec(int index) const;

    // The index of the entry with that id spec, or -1.
    int FindId(PROPID id) const;
    // The index of the entry with the same spec (an id spec by its id, a
    // name spec by its name ignoring case), or -1.
    int Find(const PROPSPEC& spec) const;

    // Stores copies of both; an entry with the same spec is replaced in
    // place, otherwise the copies are appended.  False when the value could
    // not be copied (the set is then unchanged).
    bool Set(const PROPSPEC& spec, const PROPVARIANT& value);
    // The index removed, or -1.
    int Delete(const PROPSPEC& spec);
    // Takes over a spec and value made in task memory (a read's results);
    // an id on the skip list is dropped and freed instead.
    void Adopt(const PROPSPEC& spec, const PROPVARIANT& value);

    // Empties every table, the skip list too.  With `freeValues` the values
    // are cleared and the names freed; without, they are left to whoever
    // took them over.
    void Clear(bool freeValues);
    // Replaces this set's entries with copies of another's (the skip list
    // stays); false, and this set empty, when a value could not be copied.
    bool CopyFrom(const PropertySet& other);

    void AddSkipId(PROPID id) { m_skipIds.push_back(id); }
    bool IsSkipped(PROPID id) const;

  private:
    void RemoveAt(int index);

    std::vector<PROPSPEC*> m_specs;
    std::vector<PROPVARIANT*> m_values;
    std::vector<PROPID> m_skipIds;
};

// A copy of a spec; a name goes into new task memory.  False when that
// memory could not be had.
bool CopyPropSpec(const PROPSPEC& from, PROPSPEC* to);
// Frees a spec's name (an id spec has none).
void FreePropSpec(PROPSPEC* spec);
// An id spec and a name spec, for the callers that build them in place.
PROPSPEC MakeIdSpec(PROPID id);
PROPSPEC MakeNameSpec(const wchar_t* name);
