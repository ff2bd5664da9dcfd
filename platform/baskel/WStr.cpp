/*
 * Holds wide text in a malloc buffer, with a null pointer standing for the empty string. CopyWide
 * and the narrow constructor both keep to that form, and the other methods read through data() or
 * test for null. Buffers are never shared: each copy or assignment allocates its own.
 */
#include <baskel/WStr.h>

#include <baskel/CStr.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

wchar_t* CopyWide(const wchar_t* text)
{
    if (!text || !text[0])
        return nullptr;
    const size_t n = std::wcslen(text);
    wchar_t* buf = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
    if (buf)
        std::memcpy(buf, text, (n + 1) * sizeof(wchar_t));
    return buf;
}

} // namespace

WStr::WStr(const wchar_t* text) : m_buf(CopyWide(text)) {}

WStr::WStr(const char* text) : m_buf(nullptr)
{
    if (!text || !text[0])
        return;
    // The first call just measures, counting the terminator. So 1 means empty text and 0 a failed
    // conversion, and both leave the string empty.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1)
        return;
    m_buf = static_cast<wchar_t*>(std::malloc(static_cast<size_t>(n) * sizeof(wchar_t)));
    if (m_buf)
        MultiByteToWideChar(CP_ACP, 0, text, -1, m_buf, n);
}

WStr::WStr(const WStr& s) : m_buf(CopyWide(s.m_buf)) {}

WStr::~WStr()
{
    std::free(m_buf);
}

WStr& WStr::operator=(const WStr& s)
{
    if (this != &s)
        *this = s.m_buf;
    return *this;
}

WStr& WStr::operator=(const wchar_t* text)
{
    // Copied before the old buffer is freed, since text may point into this very string.
    wchar_t* copy = CopyWide(text);
    std::free(m_buf);
    m_buf = copy;
    return *this;
}

int WStr::Length() const
{
    return m_buf ? static_cast<int>(std::wcslen(m_buf)) : 0;
}

WStr& WStr::operator+=(const WStr& s)
{
    const int add = s.Length();
    if (add == 0)
        return *this;
    const int old = Length();
    wchar_t* buf = static_cast<wchar_t*>(std::malloc((static_cast<size_t>(old) + add + 1) * sizeof(wchar_t)));
    if (!buf)
        return *this;
    // The old buffer is freed after both copies, so appending a string to itself works: "ab"
    // becomes "abab". The second copy brings the terminator along.
    std::memcpy(buf, data(), static_cast<size_t>(old) * sizeof(wchar_t));
    std::memcpy(buf + old, s.data(), (static_cast<size_t>(add) + 1) * sizeof(wchar_t));
    std::free(m_buf);
    m_buf = buf;
    return *this;
}

int WStr::operator==(const WStr& s) const
{
    return std::wcscmp(data(), s.data()) == 0;
}

CStr WStr::ToCStr() const
{
    return CStr(data());
}
