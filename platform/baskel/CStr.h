// A narrow string owning its text.  Exactly one char* member: records with
// a fixed layout embed a CStr.  A null pointer stands for the empty string.
// Memory is Baskel's, so any module may copy, grow or free a CStr.
#pragma once

#include <baskel/BaskelExport.h>

#include <type_traits>

class WStr;

class CStr {
  public:
    CStr() : m_buf(nullptr) {}
    BASKEL_API CStr(const char* text);
    BASKEL_API CStr(const wchar_t* text);
    BASKEL_API CStr(const CStr& s);
    CStr(CStr&& s) noexcept : m_buf(s.m_buf) { s.m_buf = nullptr; }
    BASKEL_API ~CStr();

    BASKEL_API CStr& operator=(const CStr& s);
    BASKEL_API CStr& operator=(const char* text);
    CStr& operator=(CStr&& s) noexcept
    {
        if (this != &s) {
            CStr old(static_cast<CStr&&>(*this));
            m_buf = s.m_buf;
            s.m_buf = nullptr;
        }
        return *this;
    }

    // Never null: an empty string gives "".
    const char* data() const { return m_buf ? m_buf : ""; }
    operator const char*() const { return data(); }
    // The writable buffer (null while empty; Resize first to write).
    char* dataForWrite() { return m_buf; }
    BASKEL_API int Length() const;
    int length() const { return Length(); }
    bool isNull() const { return !m_buf || !m_buf[0]; }

    // Sets the length to n characters (padded with NULs or cut); 0 frees.
    BASKEL_API void Resize(int n);
    // Formats like printf; the text grows as needed.  Returns the length.
    BASKEL_API int printf(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

    BASKEL_API CStr operator+(const CStr& s) const;
    BASKEL_API CStr& operator+=(const CStr& s);
    BASKEL_API CStr& Append(const char* text);

    // Case-sensitive whole-string equality and byte order.
    BASKEL_API int operator==(const CStr& s) const;
    int operator!=(const CStr& s) const { return !(*this == s); }
    BASKEL_API int operator<(const CStr& s) const;
    BASKEL_API int operator>(const CStr& s) const;

    BASKEL_API CStr& toUpper();
    BASKEL_API CStr& toLower();
    // The position of the first / last c, or -1.
    BASKEL_API int first(char c) const;
    BASKEL_API int last(char c) const;
    // Characters [start, start + count), clipped to the string.
    BASKEL_API CStr Substr(int start, int count) const;

  private:
    char* m_buf;
};

static_assert(sizeof(CStr) == sizeof(char*), "CStr is exactly one char pointer");

// Case-insensitive compare of multibyte texts (current code page); <0, 0, >0.
BASKEL_API int MBStrICmp(const char* a, const char* b);
