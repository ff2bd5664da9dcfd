// The crash guard of the message loop and of other guarded calls.
//
// GCC's unwinder cannot cross the system's own frames, so a C++ exception
// thrown inside a window procedure never reaches a catch around
// DispatchMessage.  Every window, dialog, hook and enumeration procedure of
// the program, and every rollup page a plug-in adds, therefore catches C++
// exceptions itself (CallbackBoundary, <modal/CallbackBoundary.h>; timers
// reach window procedures as WM_TIMER) and hands them to the handler
// InstallAppExceptionFilter installs: a script error is reported and the
// procedure answers its failure value; anything else raises one of two
// private exception codes; those, like processor faults, reach the one
// process-wide unhandled-exception filter.  On the main thread, while a
// guard is armed, the filter jumps back to the innermost guard, which then
// reports what happened.  Any other fault (on another thread among them:
// worker threads and the MIDI input callback) ends the process with exit
// code 1 at once, without a message.
#pragma once

#include <modal/CallbackBoundary.h>

#include <windows.h>

#include <new>

// Private exception codes for C++ exceptions turned into system exceptions.
constexpr DWORD kGuardOutOfMemoryCode = 0xE04C0001;
constexpr DWORD kGuardErrorCode = 0xE04C0002;

// Exit code of the process after an unguarded fault.
constexpr UINT kUnguardedFaultExitCode = 1;

enum class GuardResult {
    Completed = 0,
    OutOfMemory = 1,
    Failure = 2,
};

using GuardedCall = void (*)(void* context);

// Runs call(context) under a guard and answers how it ended.  Guards nest;
// a fault returns to the innermost one.  Main thread only: on other
// threads the call runs unguarded.
GuardResult RunGuarded(GuardedCall call, void* context);

// Number of guards armed now (diagnostics and tests).
int ArmedGuardCount();

// Installs AppUnhandledExceptionFilter and the boundary's failure handler,
// and marks the calling thread as the main thread.
void InstallAppExceptionFilter();
LONG WINAPI AppUnhandledExceptionFilter(EXCEPTION_POINTERS* pointers);

// Raises the private code of a C++ exception that must not cross a Win32
// frame: kGuardOutOfMemoryCode for an allocation failure, else
// kGuardErrorCode.  Non-continuable.
[[noreturn]] void RaiseGuardException(bool outOfMemory);

// The boundary's failure handler: a script error (KivException) is reported
// as scripts report their errors, and the procedure goes on; bad_alloc
// raises kGuardOutOfMemoryCode, anything else kGuardErrorCode.  Call only
// inside a catch block.
void AppCallbackFailure();

// The guard decision of start-up.  `variable` is the value of
// DISABLE_KIV_CRASH_HANDLER (null when unset): its first character "0",
// "F", "f", "N" or "n" switches the guard on even under a debugger, "1",
// "T", "t", "Y" or "y" switches it off, anything else (or an empty value)
// changes nothing.  Batch mode always switches it off.
bool DecideCrashGuard(const char* variable, bool debugging, bool batchMode);
