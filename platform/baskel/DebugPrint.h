// Diagnostics: formatted text to the debugger (OutputDebugString; visible
// under Wine with WINEDEBUG=+debugstr).  Never a message box.
#pragma once

#include <baskel/BaskelExport.h>

#include <windows.h>

// printf-style; texts longer than the internal buffer are cut.
BASKEL_API void DebugPrint(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
BASKEL_API void DebugPrintW(const wchar_t* format, ...);

// True when a debugger is attached to the process.
BASKEL_API BOOL IsDebugging();
