/*
 * Implements a string whose whole state is one malloc'd, NUL-terminated buffer, or null when
 * empty. Constructors and assignments copy through CopyText, while growing and cutting go through
 * Resize; since that uses realloc and the destructor uses free, a buffer must come from the malloc
 * family. Length is measured up to the first NUL at each call, not stored.
 */
#include <baskel/CStr.h>

#include <windows.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mbstring.h>

namespace {

// A fresh copy of n bytes of text plus the terminator; null when n is 0.
char* CopyText(const char* text, size_t n)
{
    if (!text || n == 0)
        return nullptr;
    char* buf = static_cast<char*>(std::malloc(n + 1));
    if (!buf)
        return nullptr;
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    return buf;
}

} // namespace

CStr::CStr(const char* text) : m_buf(CopyText(text, text ? std::strlen(text) : 0)) {}

CStr::CStr(const wchar_t* text) : m_buf(nullptr)
{
    if (!text || !text[0])
        return;
    // With -1 as input length, the count includes the terminator: L"ab" gives 3, so Resize(2)
    // allocates three bytes. A count of 0 is a failed conversion and 1 an empty text.
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return;
    Resize(n - 1);
    if (m_buf)
        WideCharToMultiByte(CP_ACP, 0, text, -1, m_buf, n, nullptr, nullptr);
}

CStr::CStr(const CStr& s) : m_buf(CopyText(s.m_buf, s.m_buf ? std::strlen(s.m_buf) : 0)) {}

CStr::~CStr()
{
    std::free(m_buf);
}

CStr& CStr::operator=(const CStr& s)
{
    if (this != &s)
        *this = s.m_buf;
    return *this;
}

CStr& CStr::operator=(const char* text)
{
    // Copied before the old buffer is freed, because text may point into this very string.
    char* copy = CopyText(text, text ? std::strlen(text) : 0);
    std::free(m_buf);
    m_buf = copy;
    return *this;
}

int CStr::Length() const
{
    return m_buf ? static_cast<int>(std::strlen(m_buf)) : 0;
}

void CStr::Resize(int n)
{
    if (n <= 0) {
        std::free(m_buf);
        m_buf = nullptr;
        return;
    }
    const int old = Length();
    char* buf = static_cast<char*>(std::realloc(m_buf, static_cast<size_t>(n) + 1));
    // A failed realloc leaves the old block valid, so the string keeps its text.
    if (!buf)
        return;
    // Resizing "ab" to 5 zeroes bytes 2 to 4, so Length() still answers 2 until the caller fills
    // them.
    if (n > old)
        std::memset(buf + old, 0, static_cast<size_t>(n - old));
    buf[n] = '\0';
    m_buf = buf;
}

int CStr::printf(const char* format, ...)
{
    if (!format) {
        Resize(0);
        return 0;
    }
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real
    // formatting.
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n <= 0) {
        va_end(args);
        Resize(0);
        return 0;
    }
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!buf) {
        va_end(args);
        return Length();
    }
    // Formatted into a new buffer before the old one is freed, since an argument may be this
    // string's own text.
    std::vsnprintf(buf, static_cast<size_t>(n) + 1, format, args);
    va_end(args);
    std::free(m_buf);
    m_buf = buf;
    return n;
}

CStr CStr::operator+(const CStr& s) const
{
    CStr r(*this);
    r += s;
    return r;
}

CStr& CStr::operator+=(const CStr& s)
{
    return Append(s.m_buf);
}

CStr& CStr::Append(const char* text)
{
    if (!text || !text[0])
        return *this;
    // Copy first: text may point into this string.
    CStr tail(text);
    const int old = Length();
    const int add = tail.Length();
    Resize(old + add);
    if (m_buf && Length() >= old)
        std::memcpy(m_buf + old, tail.m_buf, static_cast<size_t>(add) + 1);
    return *this;
}

int CStr::operator==(const CStr& s) const
{
    return std::strcmp(data(), s.data()) == 0;
}

int CStr::operator<(const CStr& s) const
{
    return std::strcmp(data(), s.data()) < 0;
}

int CStr::operator>(const CStr& s) const
{
    return std::strcmp(data(), s.data()) > 0;
}

CStr& CStr::toUpper()
{
    if (m_buf)
        CharUpperA(m_buf);
    return *this;
}

CStr& CStr::toLower()
{
    if (m_buf)
        CharLowerA(m_buf);
    return *this;
}

int CStr::first(char c) const
{
    const char* p = m_buf ? std::strchr(m_buf, c) : nullptr;
    // strchr also finds the terminator, so the test of c makes a search for NUL answer -1.
    return p && c ? static_cast<int>(p - m_buf) : -1;
}

int CStr::last(char c) const
{
    const char* p = m_buf ? std::strrchr(m_buf, c) : nullptr;
    return p && c ? static_cast<int>(p - m_buf) : -1;
}

CStr CStr::Substr(int start, int count) const
{
    const int len = Length();
    if (start < 0)
        start = 0;
    if (start >= len || count <= 0)
        return CStr();
    // Written as a subtraction so that start + count cannot overflow: length 5, start 3 and a huge
    // count give 2.
    if (count > len - start)
        count = len - start;
    CStr r;
    r.m_buf = CopyText(m_buf + start, static_cast<size_t>(count));
    return r;
}

int MBStrICmp(const char* a, const char* b)
{
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a ? a : ""),
                    reinterpret_cast<const unsigned char*>(b ? b : ""));
}
