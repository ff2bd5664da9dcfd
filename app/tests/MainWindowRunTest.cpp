// Runs private copies of the real program to see the main window start,
// close, keep its place and ask to save.
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char kSceneLoadFailed[] = "The scene named on the command line could not be opened.";
const char kSaveQuestion[] = "0|lumo|The scene has been modified.\\nDo you want to save your changes?\n";
const wchar_t kMainWindowClass[] = L"ZEVOKIV";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Showing is the last step of start-up before the loop: waits for it, at
// most five seconds.
bool WaitUntilShown(HWND window)
{
    for (int i = 0; i < 50 && !IsWindowVisible(window); ++i)
        Sleep(100);
    return IsWindowVisible(window) != FALSE;
}

// Waits, at most ten seconds, until the run has met `count` questions.
bool WaitForQuestions(const ProgramCopy& program, size_t count)
{
    for (int i = 0; i < 100 && CountOf(program.Transcript(), "\n") < count; ++i)
        Sleep(100);
    return CountOf(program.Transcript(), "\n") >= count;
}

long PostClose(const ProgramCopy& program)
{
    return static_cast<long>(
        lumotest::RunProgram(L"wndctl.exe", L"post " + std::to_wstring(program.ProcessId()) + L" 16").exitCode);
}

TEST(MainWindowRun, BatchModeStartsLogsClosesItselfAndKeepsNoPlacement)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo BatchPlugin.dlu");
    ASSERT_TRUE(program.Start(L""));
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("", program.Transcript());
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_TRUE(Contains(log, kSceneLoadFailed)) << log;
    const std::string ini = lumotest::ReadFileBytes(program.File(L"lumo.ini"));
    EXPECT_FALSE(Contains(ini, "Place=")) << ini;
    EXPECT_FALSE(Contains(ini, "Maximized=")) << ini;
}

TEST(MainWindowRun, ClosingKeepsThePlaceAndTheMaximizedState)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    const std::wstring ini = program.File(L"lumo.ini");
    lumotest::WriteFileBytes(ini, "[WindowState]\r\nSize=640,480\r\nPlace=30,40\r\n");
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntilShown(window));
    // Moved by the user before closing.
    SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(0, PostClose(program));
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("", program.Transcript());
    const std::string written = lumotest::ReadFileBytes(ini);
    EXPECT_TRUE(Contains(written, "Place=50,60")) << written;
    EXPECT_TRUE(Contains(written, "Maximized=0")) << written;
}

TEST(MainWindowRun, CancelToTheSaveQuestionKeepsTheWindowAndNoClosesIt)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo ChangedPlugin.dlu");
    ASSERT_TRUE(program.Start(L"", L"CANCEL,NO"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntilShown(window));

    EXPECT_EQ(0, PostClose(program));
    ASSERT_TRUE(WaitForQuestions(program, 1)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ(kSaveQuestion, program.Transcript());
    EXPECT_EQ(window, lumotest::FindProcessWindow(program.ProcessId(), kMainWindowClass));

    EXPECT_EQ(0, PostClose(program));
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ(std::string(kSaveQuestion) + kSaveQuestion, program.Transcript());
}

} // namespace
