// A wide string owning its text; one wchar_t* member.
#pragma once

#include <baskel/BaskelExport.h>

class CStr;

class WStr {
  public:
    WStr() : m_buf(nullptr) {}
    BASKEL_API WStr(const wchar_t* text);
    // From narrow text in the current ANSI code page.
    BASKEL_API WStr(const char* text);
    BASKEL_API WStr(const WStr& s);
    BASKEL_API ~WStr();

    BASKEL_API WStr& operator=(const WStr& s);
    BASKEL_API WStr& operator=(const wchar_t* text);

    const wchar_t* data() const { return m_buf ? m_buf : L""; }
    operator const wchar_t*() const { return data(); }
    BASKEL_API int Length() const;
    bool isNull() const { return !m_buf || !m_buf[0]; }
    BASKEL_API WStr& operator+=(const WStr& s);
    BASKEL_API int operator==(const WStr& s) const;
    int operator!=(const WStr& s) const { return !(*this == s); }
    // To narrow text in the current ANSI code page.
    BASKEL_API CStr ToCStr() const;

  private:
    wchar_t* m_buf;
};
