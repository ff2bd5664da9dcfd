/*
 * Keeps an ordered list of property entries in two parallel vectors, beside a list of ids that
 * Adopt drops. Entries come in by two routes: Set stores deep copies and replaces an entry of the
 * same spec, while Adopt takes over the caller's pointers and appends without looking for a
 * duplicate. Lookups run from the front, so the first match wins.
 */
#include <files/properties/PropertySet.h>

#include <files/properties/PropVariantOps.h>

#include <objbase.h>

#include <algorithm>
#include <cwchar>

PROPSPEC MakeIdSpec(PROPID id)
{
    PROPSPEC spec{};
    spec.ulKind = PRSPEC_PROPID;
    spec.propid = id;
    return spec;
}

PROPSPEC MakeNameSpec(const wchar_t* name)
{
    PROPSPEC spec{};
    spec.ulKind = PRSPEC_LPWSTR;
    // The spec borrows the caller's name, so it must not outlive that name or go to FreePropSpec.
    // CopyPropSpec makes an owned one.
    spec.lpwstr = const_cast<wchar_t*>(name);
    return spec;
}

bool CopyPropSpec(const PROPSPEC& from, PROPSPEC* to)
{
    *to = from;
    if (from.ulKind != PRSPEC_LPWSTR)
        return true;
    const wchar_t* name = from.lpwstr ? from.lpwstr : L"";
    size_t bytes = (wcslen(name) + 1) * sizeof(wchar_t);
    // On failure the copy's name is null, which FreePropSpec accepts, so Set can clean up the same
    // way whichever copy failed.
    to->lpwstr = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (!to->lpwstr)
        return false;
    memcpy(to->lpwstr, name, bytes);
    return true;
}

void FreePropSpec(PROPSPEC* spec)
{
    if (spec->ulKind == PRSPEC_LPWSTR) {
        CoTaskMemFree(spec->lpwstr);
        spec->lpwstr = nullptr;
    }
}

static bool SameSpec(const PROPSPEC& a, const PROPSPEC& b)
{
    if (a.ulKind != b.ulKind)
        return false;
    if (a.ulKind == PRSPEC_PROPID)
        return a.propid == b.propid;
    // A null name matches nothing, not even another null name.
    return a.lpwstr && b.lpwstr && _wcsicmp(a.lpwstr, b.lpwstr) == 0;
}

PROPVARIANT* PropertySet::GetValue(int index) const
{
    return index >= 0 && index < Count() ? m_values[index] : nullptr;
}

PROPSPEC* PropertySet::GetSpec(int index) const
{
    return index >= 0 && index < Count() ? m_specs[index] : nullptr;
}

int PropertySet::FindId(PROPID id) const
{
    return Find(MakeIdSpec(id));
}

int PropertySet::Find(const PROPSPEC& spec) const
{
    for (int i = 0; i < Count(); ++i) {
        if (SameSpec(*m_specs[i], spec))
            return i;
    }
    return -1;
}

bool PropertySet::Set(const PROPSPEC& spec, const PROPVARIANT& value)
{
    PROPSPEC* specCopy = new PROPSPEC;
    PROPVARIANT* valueCopy = new PROPVARIANT;
    PropVariantInit(valueCopy);
    // Both copies are made before the tables are touched. A failure therefore changes nothing, and
    // the arguments may point into the very entry that RemoveAt frees below.
    if (!CopyPropSpec(spec, specCopy) || !CopyPropValue(value, valueCopy)) {
        FreePropSpec(specCopy);
        delete specCopy;
        delete valueCopy;
        return false;
    }
    int index = Find(spec);
    if (index >= 0) {
        RemoveAt(index);
        m_specs.insert(m_specs.begin() + index, specCopy);
        m_values.insert(m_values.begin() + index, valueCopy);
    } else {
        m_specs.push_back(specCopy);
        m_values.push_back(valueCopy);
    }
    return true;
}

int PropertySet::Delete(const PROPSPEC& spec)
{
    int index = Find(spec);
    if (index >= 0)
        RemoveAt(index);
    return index;
}

void PropertySet::Adopt(const PROPSPEC& spec, const PROPVARIANT& value)
{
    // These are shallow copies: the caller must give up its own pointers afterwards, or they would
    // be freed twice.
    PROPSPEC specCopy = spec;
    PROPVARIANT valueCopy = value;
    if (spec.ulKind == PRSPEC_PROPID && IsSkipped(spec.propid)) {
        FreePropSpec(&specCopy);
        ClearPropValue(&valueCopy);
        return;
    }
    m_specs.push_back(new PROPSPEC(specCopy));
    m_values.push_back(new PROPVARIANT(valueCopy));
}

void PropertySet::RemoveAt(int index)
{
    FreePropSpec(m_specs[index]);
    ClearPropValue(m_values[index]);
    delete m_specs[index];
    delete m_values[index];
    m_specs.erase(m_specs.begin() + index);
    m_values.erase(m_values.begin() + index);
}

void PropertySet::Clear(bool freeValues)
{
    for (size_t i = 0; i < m_specs.size(); ++i) {
        if (freeValues) {
            FreePropSpec(m_specs[i]);
            ClearPropValue(m_values[i]);
        }
        // The records themselves go in either case; freeValues decides only about the memory they
        // point to.
        delete m_specs[i];
        delete m_values[i];
    }
    m_specs.clear();
    m_values.clear();
    m_skipIds.clear();
}

bool PropertySet::CopyFrom(const PropertySet& other)
{
    if (&other == this)
        return true;
    // Clear empties the skip list too, so it is saved here and put back on both outcomes.
    std::vector<PROPID> skipIds = m_skipIds;
    Clear(true);
    m_skipIds = skipIds;
    for (int i = 0; i < other.Count(); ++i) {
        if (!Set(*other.m_specs[i], *other.m_values[i])) {
            Clear(true);
            m_skipIds = skipIds;
            return false;
        }
    }
    return true;
}

bool PropertySet::IsSkipped(PROPID id) const
{
    return std::find(m_skipIds.begin(), m_skipIds.end(), id) != m_skipIds.end();
}
