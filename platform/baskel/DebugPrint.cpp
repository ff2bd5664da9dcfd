/*
 * Formats into a fixed stack buffer and passes the result to the debugger output; a null format
 * prints nothing.
 */
#include <baskel/DebugPrint.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

// Longer texts are cut: a diagnostic line never allocates.
constexpr int kDebugTextMax = 2048;

} // namespace

void DebugPrint(const char* format, ...)
{
    if (!format)
        return;
    char text[kDebugTextMax];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugStringA(text);
}

void DebugPrintW(const wchar_t* format, ...)
{
    if (!format)
        return;
    wchar_t text[kDebugTextMax];
    va_list args;
    va_start(args, format);
    std::vswprintf(text, kDebugTextMax, format, args);
    va_end(args);
    // Makes sure OutputDebugStringW finds a terminator even when the text filled the array.
    text[kDebugTextMax - 1] = L'\0';
    OutputDebugStringW(text);
}

BOOL IsDebugging()
{
    return IsDebuggerPresent();
}
