#include <app/CrashGuard.h>

#include <orvane/FunctionPublishing.h>
#include <quenta/Quenta.h>

#include <csetjmp>
#include <cstring>

namespace {

// Deep enough for any real nesting; beyond it calls run unguarded.
constexpr int kMaxGuards = 64;

struct GuardFrame {
    jmp_buf jump;
    GuardResult result = GuardResult::Completed;
};

GuardFrame* s_guards[kMaxGuards];
volatile int s_armed = 0;
DWORD s_mainThread = 0;
volatile LONG s_ending = 0;

GuardResult ResultOfCode(DWORD code)
{
    if (code == kGuardOutOfMemoryCode || code == static_cast<DWORD>(STATUS_NO_MEMORY))
        return GuardResult::OutOfMemory;
    return GuardResult::Failure;
}

// The 64-bit runtime's longjmp unwinds through every frame in between
// unless the jump buffer carries no frame; the frames between the guard and
// the filter belong to the failed call and the exception dispatcher, and
// are abandoned on purpose.
#ifdef _WIN64
#define GUARD_SETJMP(buffer) _setjmp((buffer), nullptr)
#else
#define GUARD_SETJMP(buffer) setjmp(buffer)
#endif

} // namespace

GuardResult RunGuarded(GuardedCall call, void* context)
{
    if (s_armed >= kMaxGuards || (s_mainThread && GetCurrentThreadId() != s_mainThread)) {
        call(context);
        return GuardResult::Completed;
    }
    GuardFrame frame;
    const volatile int depth = s_armed;
    s_guards[depth] = &frame;
    s_armed = depth + 1;
    if (GUARD_SETJMP(frame.jump) == 0) {
        try {
            call(context);
        } catch (const std::bad_alloc&) {
            frame.result = GuardResult::OutOfMemory;
        } catch (...) {
            frame.result = GuardResult::Failure;
        }
    }
    s_armed = depth;
    return frame.result;
}

int ArmedGuardCount()
{
    return s_armed;
}

void InstallAppExceptionFilter()
{
    s_mainThread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(AppUnhandledExceptionFilter);
    Modal::SetCallbackFailureHandler(AppCallbackFailure);
}

void AppCallbackFailure()
{
    try {
        throw;
    } catch (const KivException& error) {
        // A script run from a window's or dialog's handler failed: the
        // script is told, as every script error is, and the program goes on.
        quenta::ReportScriptFailure("a window's handler", error.message.data());
    } catch (const std::bad_alloc&) {
        RaiseGuardException(true);
    } catch (...) {
        RaiseGuardException(false);
    }
}

LONG WINAPI AppUnhandledExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    if (s_armed > 0 && GetCurrentThreadId() == s_mainThread) {
        GuardFrame* frame = s_guards[s_armed - 1];
        frame->result = ResultOfCode(pointers->ExceptionRecord->ExceptionCode);
        s_armed = s_armed - 1;
        longjmp(frame->jump, 1);
    }
    if (InterlockedExchange(&s_ending, 1) != 0)
        return EXCEPTION_EXECUTE_HANDLER;
    TerminateProcess(GetCurrentProcess(), kUnguardedFaultExitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

void RaiseGuardException(bool outOfMemory)
{
    RaiseException(outOfMemory ? kGuardOutOfMemoryCode : kGuardErrorCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    // A non-continuable exception never comes back; should a filter
    // answer "continue" anyway, end like an unguarded fault.
    TerminateProcess(GetCurrentProcess(), kUnguardedFaultExitCode);
    for (;;)
        Sleep(INFINITE);
}

bool DecideCrashGuard(const char* variable, bool debugging, bool batchMode)
{
    if (batchMode)
        return false;
    bool on = !debugging;
    if (!variable || !*variable)
        return on;
    if (std::strchr("0FfNn", variable[0]))
        return true;
    if (std::strchr("1TtYy", variable[0]))
        return false;
    return on;
}
