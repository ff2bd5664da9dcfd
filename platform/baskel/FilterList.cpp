/*
 * Owns a malloc'd copy of each entry and joins them into one buffer on request. Labels sit at even
 * indexes and patterns at odd ones, so callers must append them in pairs.
 */
#include <baskel/FilterList.h>

#include <cstdlib>
#include <cstring>

FilterList::~FilterList()
{
    for (int i = 0; i < m_entries.Count(); i++)
        std::free(m_entries[i]);
}

void FilterList::Append(const char* entry)
{
    const char* text = entry ? entry : "";
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (!copy)
        return;
    std::memcpy(copy, text, n);
    // A negative answer means the table did not take the pointer, so it is freed here.
    if (m_entries.Append(1, &copy, 10) < 0)
        std::free(copy);
}

const char* FilterList::GetFilterString()
{
    m_joined.ZeroCount();
    for (int i = 0; i < m_entries.Count(); i++) {
        const char* entry = m_entries[i];
        m_joined.Append(static_cast<int>(std::strlen(entry)) + 1, entry, 100);
    }
    // The list ends with an empty entry (the second NUL); an empty list is
    // two NULs.
    const char nul[2] = {'\0', '\0'};
    m_joined.Append(m_entries.Count() == 0 ? 2 : 1, nul);
    return m_joined.Addr(0);
}

int FilterList::FindPattern(const char* pattern) const
{
    for (int i = 1; i < m_entries.Count(); i += 2) {
        // The comparison is case-sensitive. A match at index 3 is the second pair, so the answer
        // is 1.
        if (pattern && std::strcmp(m_entries[i], pattern) == 0)
            return i / 2;
    }
    return -1;
}
