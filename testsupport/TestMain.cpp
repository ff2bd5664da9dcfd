// main() of every test program.  The modal seam is scripted for the whole
// run: a test that meets a question it queued no answer for fails at once
// instead of waiting for a click that never comes.
#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>
#include <testsupport/LumoTest.h>

#include <windows.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

INT_PTR FailOnUnexpectedQuestion(const ModalQuestion& question)
{
    ADD_FAILURE() << "unexpected modal question: caption \"" << Narrow(question.caption) << "\", text \""
                  << Narrow(question.text) << "\"";
    return question.kind == ModalKind::MessageBox ? IDCANCEL : 0;
}

// Each case starts on the seam as the run set it up, whatever an earlier
// case of the same program did with it: scripted, failing on a question it
// queued no answer for, nothing queued.
class ModalSeamGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        Modal::SetScripted(true);
        Modal::SetUnexpectedHandler(FailOnUnexpectedQuestion);
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (Modal::PendingAnswers() != 0)
            ADD_FAILURE() << Modal::PendingAnswers() << " scripted modal answers were never asked for";
        Modal::ClearAnswers();
    }
};

// The display's one pointer rests in the screen's bottom-right corner, away
// from the windows and menus the tests show: a menu that opens under a
// resting pointer takes the item under it as the selected one, whatever
// keys a test posts.  It is put there when a test program starts and after
// each case of a suite that moves it ("...Pointer", "...PointerRun"), which
// the suite runner runs while nothing else runs; no other case moves it.
void ParkPointer()
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

bool MovesThePointer(const char* suite)
{
    const std::string name = suite;
    for (const std::string end : {"Pointer", "PointerRun"}) {
        if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    return false;
}

class PointerParker : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (MovesThePointer(info.test_suite_name()))
            ParkPointer();
    }
};

// With LUMO_LIST_CASES set, names every case the program holds before any
// runs, filtered out or not: the suite runner (tools/suite.py) runs a
// program once for many cases and needs to know which never reported.
void PrintCaseList()
{
    if (std::getenv("LUMO_LIST_CASES") == nullptr)
        return;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            printf("lumo-case: %s.%s\n", suite.name(), suite.GetTestInfo(j)->name());
    }
    fflush(stdout);
}

// A case that faults ends the whole program, and with it the cases after
// it; the runner then knows only that the program ended.  Naming the case,
// the fault and the module and offset it happened at, before the system
// ends the program, leaves what is needed to find it in the run's output.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    char module[MAX_PATH] = "?";
    HMODULE handle = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(record.ExceptionAddress), &handle))
        GetModuleFileNameA(handle, module, sizeof module);
    const uintptr_t at = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
    fprintf(stderr, "lumo-fault: %s.%s: exception 0x%08lx at %s+0x%" PRIxPTR, info ? info->test_suite_name() : "(none)",
            info ? info->name() : "(between cases)", static_cast<unsigned long>(record.ExceptionCode), module,
            at - reinterpret_cast<uintptr_t>(handle));
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2)
        fprintf(stderr, " (%s 0x%" PRIxPTR ")", record.ExceptionInformation[0] ? "writing" : "reading",
                static_cast<uintptr_t>(record.ExceptionInformation[1]));
    fprintf(stderr, "\n");
    fflush(stderr);
    fflush(stdout);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetUnhandledExceptionFilter(ReportFault);
    // The in-process viewports read the build folder's ini file, which a
    // fresh build does not have.
    lumotest::NameGraphicsDriver(lumotest::BinDir() + L"\\lumo.ini");
    Modal::SetScripted(true);
    Modal::SetUnexpectedHandler(FailOnUnexpectedQuestion);
    testing::UnitTest::GetInstance()->listeners().Append(new ModalSeamGuard);
    testing::UnitTest::GetInstance()->listeners().Append(new PointerParker);
    PrintCaseList();
    ParkPointer();
    return RUN_ALL_TESTS();
}
