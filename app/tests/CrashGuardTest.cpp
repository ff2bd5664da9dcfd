/*
 * Runs real memory faults and C++ exceptions under RunGuarded and checks which GuardResult comes
 * back. A guarded call is a plain function with one context pointer, so the helpers take their
 * input and hand back their findings through that pointer. Faults are raised directly, under a
 * guard inside another guard, and in a window procedure reached through the system, where
 * CallbackBoundary stands between the exception and the system's frames. The fixture installs the
 * exception filter before each of those tests; DecideCrashGuard needs no fault and is checked from
 * a table.
 */
#include <app/CrashGuard.h>

#include <orvane/FunctionPublishing.h>
#include <quenta/Quenta.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

void WriteThroughNull(void*)
{
    // A store through a literal null pointer is removed by the compiler;
    // one through a volatile variable is not.
    int* volatile target = nullptr;
    *target = 1;
}

void RaiseOutOfMemoryCode(void*)
{
    // The argument true selects the out-of-memory kind, which the guard has to report as
    // OutOfMemory, not as a plain failure.
    RaiseGuardException(true);
}

void ThrowRuntimeError(void*)
{
    throw std::runtime_error("boom");
}

void ThrowBadAlloc(void*)
{
    throw std::bad_alloc();
}

void Nothing(void* ran)
{
    *static_cast<bool*>(ran) = true;
}

// The inner guard takes the fault and its result is stored through the pointer. This function then
// returns normally, so a guard around it sees a completed call.
void NestedFault(void* inner)
{
    *static_cast<GuardResult*>(inner) = RunGuarded(WriteThroughNull, nullptr);
}

LRESULT CALLBACK ThrowingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The whole body runs inside the boundary because a C++ exception must not unwind through the
    // system code that called the procedure.
    return CallbackBoundary<LRESULT>([&]() -> LRESULT {
        if (message == WM_USER)
            throw std::runtime_error("from a window procedure");
        if (message == WM_USER + 1)
            throw std::bad_alloc();
        if (message == WM_USER + 2)
            throw KivException("PutMtlToMtlEditor: slot 25 is not a sample slot");
        // Window creation sends messages too, and it fails unless WM_NCCREATE gets the default
        // answer.
        return DefWindowProcA(window, message, wParam, lParam);
    });
}

struct DispatchContext {
    HWND window;
    UINT message;
};

void SendToWindow(void* context)
{
    auto* c = static_cast<DispatchContext*>(context);
    // Sending to a window of the same thread calls its procedure before this returns, so the
    // exception arises while the guard is armed. A posted message would be handled later, outside
    // it.
    SendMessageA(c->window, c->message, 0, 0);
}

class CrashGuard : public ::testing::Test {
  protected:
    void SetUp() override { InstallAppExceptionFilter(); }
};

TEST_F(CrashGuard, FaultsReturnToTheGuardWithTheirKind)
{
    struct Case {
        GuardedCall call;
        GuardResult expected;
    } cases[] = {
        {WriteThroughNull, GuardResult::Failure},
        {RaiseOutOfMemoryCode, GuardResult::OutOfMemory},
        {ThrowRuntimeError, GuardResult::Failure},
        {ThrowBadAlloc, GuardResult::OutOfMemory},
    };
    // Twice over: a guard works again after a fault.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(c.expected, RunGuarded(c.call, nullptr));
            // The count has to be back at 0 after a fault as well, not only after a normal return.
            EXPECT_EQ(0, ArmedGuardCount());
        }
    }
    // The flag proves that the call really ran; Completed alone would not.
    bool ran = false;
    EXPECT_EQ(GuardResult::Completed, RunGuarded(Nothing, &ran));
    EXPECT_TRUE(ran);
}

TEST_F(CrashGuard, InnermostGuardCatchesAndTheOuterOneCompletes)
{
    // Starts as Completed, so the Failure checked below can only come from the nested guard.
    GuardResult inner = GuardResult::Completed;
    EXPECT_EQ(GuardResult::Completed, RunGuarded(NestedFault, &inner));
    EXPECT_EQ(GuardResult::Failure, inner);
    EXPECT_EQ(0, ArmedGuardCount());
}

TEST_F(CrashGuard, ExceptionsInWindowProceduresCrossTheSystemAsPrivateCodes)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ThrowingWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CrashGuardTestWindow";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowA("CrashGuardTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_TRUE(window != nullptr);
    DispatchContext error{window, WM_USER};
    DispatchContext memory{window, WM_USER + 1};
    EXPECT_EQ(GuardResult::Failure, RunGuarded(SendToWindow, &error));
    EXPECT_EQ(GuardResult::OutOfMemory, RunGuarded(SendToWindow, &memory));
    // A plain failure after an out-of-memory one shows that the kind is not carried over from the
    // previous fault.
    EXPECT_EQ(GuardResult::Failure, RunGuarded(SendToWindow, &error));

    // A script's error is told as scripts tell theirs, and nothing ends.
    show_listener();
    HWND listener = lumotest::FindProcessWindow(GetCurrentProcessId(), L"QuentaListener");
    ASSERT_TRUE(listener != nullptr);
    DispatchContext script{window, WM_USER + 2};
    // The boundary deals with a KivException itself, so the guard sees a completed call and the
    // message appears in the listener. The listener is opened beforehand so that its output can be
    // read here.
    EXPECT_EQ(GuardResult::Completed, RunGuarded(SendToWindow, &script));
    wchar_t output[1024] = {};
    GetWindowTextW(GetDlgItem(listener, 2), output, 1024);
    EXPECT_NE(nullptr, wcsstr(output, L"slot 25 is not a sample slot")) << output;
    DestroyWindow(listener);
    DestroyWindow(window);
}

TEST(CrashGuardDecision, VariableDebuggerAndBatchMode)
{
    // Batch mode turns the guard off whatever the variable says. Otherwise a "no" word such as 0,
    // F or N keeps it on even under a debugger, and a "yes" word such as 1, T or Y turns it off.
    // An unset, empty or unknown value such as "maybe" leaves the choice to the debugger: on
    // without one, off with one.
    struct Case {
        const char* variable;
        bool debugging;
        bool batch;
        bool expected;
    } cases[] = {
        {nullptr, false, false, true}, {nullptr, true, false, false}, {"", false, false, true},
        {"", true, false, false},      {"0", true, false, true},      {"F", true, false, true},
        {"false", true, false, true},  {"N", true, false, true},      {"no", true, false, true},
        {"1", false, false, false},    {"T", false, false, false},    {"true", false, false, false},
        {"Y", false, false, false},    {"yes", false, false, false},  {"maybe", false, false, true},
        {"maybe", true, false, false}, {"no", false, true, false},    {nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DecideCrashGuard(c.variable, c.debugging, c.batch))
            << (c.variable ? c.variable : "(unset)") << " debugging " << c.debugging << " batch " << c.batch;
    }
}

} // namespace
