// The single-instance rule with private copies of the real program.  The
// second instance looks for any running main window, so these tests run
// while no other test runs the program.
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

namespace {

long CloseAndWait(ProgramCopy& program, HWND window)
{
    PostMessageW(window, WM_CLOSE, 0, 0);
    return program.Wait();
}

TEST(SingleInstanceRun, SecondInstanceDefersToTheFirstWhenTheRuleApplies)
{
    struct Case {
        const wchar_t* firstPlugins;
        const char* question;
    } cases[] = {
        {L"TestPlugins.dlo", "0|Start-up|Another copy of the program is already running.\n"},
        // A program in batch mode closes itself after start-up: the plug-in's
        // exit callback keeps it running while the file exists.
        {L"TestPlugins.dlo BatchPlugin.dlu HoldOpenPlugin.dlu",
         "0|Start-up|Another copy of the program is running in batch mode, or the running copy cannot be checked.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        lumotest::TempDir firstDir;
        ProgramCopy first(firstDir);
        first.AddPlugins(L"plugins", c.firstPlugins);
        const std::wstring holdOpen = first.File(L"hold-open");
        lumotest::WriteFileBytes(holdOpen, "");
        ASSERT_TRUE(first.Start(L"", L"", L"LUMO_TEST_SINGLE_INSTANCE=1\nLUMO_HOLD_OPEN_FILE=" + holdOpen));
        HWND window = first.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << first.Transcript();

        lumotest::TempDir secondDir;
        ProgramCopy second(secondDir);
        second.AddPlugins(L"plugins", L"TestPlugins.dlo");
        ASSERT_TRUE(second.Start(L"", L"OK", L"LUMO_TEST_SINGLE_INSTANCE=1"));
        EXPECT_EQ(0, second.Wait());
        EXPECT_EQ(c.question, second.Transcript());

        DeleteFileW(holdOpen.c_str());
        EXPECT_EQ(0, CloseAndWait(first, window));
    }
}

} // namespace
