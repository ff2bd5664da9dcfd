// A table of owned name strings.
#pragma once

#include <baskel/BaskelExport.h>
#include <baskel/Tab.h>

#include <windows.h>

class NameTab : public Tab<char*> {
  public:
    NameTab() {}
    BASKEL_API NameTab(const NameTab& n);
    BASKEL_API NameTab& operator=(const NameTab& n);
    BASKEL_API ~NameTab();

    // Adds a copy of name (null counts as ""); returns its index.
    BASKEL_API int AddName(const char* name);
    // Replaces name i; false for a bad index.
    BASKEL_API bool SetName(int i, const char* name);
    BASKEL_API void RemoveName(int i);
    // The index of the first name equal to name (case-sensitive), or -1.
    BASKEL_API int FindName(const char* name) const;
    // Name i, or "" (with a report) for a bad index.
    BASKEL_API const char* operator[](int i) const;
    BASKEL_API void FreeAll();

    // A word of flags the table carries for its user (a light's exclusion
    // list keeps what it governs here); copies carry it along.
    ULONG Flags() const { return m_flags; }
    void SetFlags(ULONG flags) { m_flags = flags; }

  private:
    ULONG m_flags = 0;
};
