// The assertion report.  A failed check reports its source file and line and
// the program goes on: the caller then takes its neutral path.  The report
// is a DebugPrint line, and outside batch and scripted (test) runs at most
// one message box per site.  Nothing ever aborts.
#pragma once

#include <baskel/BaskelExport.h>

// Reports a failed check at (line, file).  `file` may be a full source path
// or a short site name ("tab").
BASKEL_API void assert1(int line, const char* file);

// Checks expr and reports the current line and file when it is false.
#define DbgAssert(expr) ((expr) ? (void)0 : assert1(__LINE__, __FILE__))

// Tests and tools can watch the reports: the hook sees each one (and no box
// is shown while a hook is set).  Returns the previous hook.
using AssertHook = void (*)(int line, const char* file);
BASKEL_API AssertHook SetAssertHook(AssertHook hook);
// Number of reports since start-up (or the last reset).
BASKEL_API int GetAssertCount();
BASKEL_API void ResetAssertCount();
