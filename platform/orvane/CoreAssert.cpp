/*
 * Sends a failed check's expression, file and line to the debugger output, cut at 511 characters.
 */
#include "intern/CoreAssert.h"

#include <windows.h>

#include <cstdio>

namespace orvane {

void ReportAssert(const char* file, int line, const char* expression)
{
    char text[512];
    std::snprintf(text, sizeof(text), "Orvane: check failed: %s (%s:%d)\n", expression, file, line);
    OutputDebugStringA(text);
}

}  // namespace orvane
