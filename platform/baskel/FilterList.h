// The filter string of the common file dialogs, built as alternating label
// and pattern entries ("Scenes (*.lum)", "*.lum", ...) and handed out with
// the double NUL the dialogs expect.
#pragma once

#include <baskel/BaskelExport.h>
#include <baskel/CStr.h>
#include <baskel/Tab.h>

class FilterList {
  public:
    FilterList() {}
    FilterList(const FilterList&) = delete;
    FilterList& operator=(const FilterList&) = delete;
    BASKEL_API ~FilterList();

    BASKEL_API void Append(const char* entry);
    int Count() const { return m_entries.Count(); }
    // "label\0pattern\0...\0\0"; valid until the next change.
    BASKEL_API const char* GetFilterString();
    // Index of the entry pair whose pattern is `pattern`, or -1.
    BASKEL_API int FindPattern(const char* pattern) const;

  private:
    Tab<char*> m_entries;
    Tab<char> m_joined;
};
