// Runs private copies of the real program to see the main window start,
// close, keep its place and ask to save, and its menu bar as a user sees it.
//
// To accept a deliberate change of the menu bar's look, run the menu bar
// test once with LUMO_UPDATE_BASELINE=1 in the environment: it then writes
// the capture as the new baseline instead of comparing.  Review the new
// image before committing it.
#include <app/tests/RunIds.h>
#include <testsupport/BmpImage.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace runids;

const char kSceneLoadFailed[] = "The scene named on the command line could not be opened.";
const char kModifiedSceneQuestion[] = "0|lumo|The scene has been modified.\\nDo you want to save your changes?\n";
const wchar_t kMainWindowClass[] = L"ZEVOKIV";
const char kNoRendererQuestion[] =
    "0|Render|Nothing was rendered: no renderer is installed.\\nThe plug-in folders hold "
    "no renderer of the default renderer class (class id 1, 0).\n";
const char kNoRendererLogged[] = "no renderer of the default renderer class (class id 1, 0)";

// The menu bar strip compared with the baseline: wide enough for the
// whole main menu, narrower than the smallest window the tests make.
const int kMenuStripWidth = 600;
// A pixel differs when one channel moves by more than this; the strip may
// differ in at most 1 of 200 pixels (anti-aliasing, hinting).
const int kChannelTolerance = 24;
const int kDifferentPixelsDivisor = 200;
// The strip is read until it shows the baseline, at most a minute, as the
// other waits here: on a loaded machine start-up may paint the bar late.
const int kCaptureAttempts = 240;
const DWORD kCaptureIntervalMs = 250;

int MaxDifferentPixels(const lumotest::BmpImage& image)
{
    return image.width * image.height / kDifferentPixelsDivisor;
}

// Showing is the last step of start-up before the loop: waits for it, at
// most a minute (a loaded machine starts slowly).
bool WaitUntilShown(HWND window)
{
    for (int i = 0; i < 600 && !IsWindowVisible(window); ++i)
        Sleep(100);
    return IsWindowVisible(window) != FALSE;
}

// Waits, at most a minute, until the run has met `count` questions.
bool WaitForQuestions(const ProgramCopy& program, size_t count)
{
    for (int i = 0; i < 600 && CountOf(program.Transcript(), "\n") < count; ++i)
        Sleep(100);
    return CountOf(program.Transcript(), "\n") >= count;
}

std::wstring Pid(const ProgramCopy& program)
{
    return std::to_wstring(program.ProcessId());
}

long Wndctl(const std::wstring& arguments)
{
    return static_cast<long>(lumotest::RunProgram(L"wndctl.exe", arguments).exitCode);
}

long PostClose(const ProgramCopy& program)
{
    return Wndctl(L"post " + Pid(program) + L" 16");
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
    EXPECT_EQ(kModifiedSceneQuestion, program.Transcript());
    EXPECT_EQ(window, lumotest::FindProcessWindow(program.ProcessId(), kMainWindowClass));

    EXPECT_EQ(0, PostClose(program));
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ(std::string(kModifiedSceneQuestion) + kModifiedSceneQuestion, program.Transcript());
}

TEST(MainWindowRun, TheMenuBarLooksAsStoredAndClosingEndsTheRunCleanly)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    // The lower right corner of the screen, clear of the start-up screens
    // and test windows of runs beside this one, and kept above them.
    lumotest::WriteFileBytes(program.File(L"lumo.ini"), "[WindowState]\r\nSize=640,360\r\nPlace=640,660\r\n");
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntilShown(window));
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The bar is installed and painted during start-up: the strip is read
    // until it shows the baseline.
    const std::string baselinePath = MAIN_MENUBAR_BASELINE;
    const std::wstring wideBaseline(baselinePath.begin(), baselinePath.end());
    const char* update = std::getenv("LUMO_UPDATE_BASELINE");
    const bool updating = update && std::strcmp(update, "1") == 0;
    lumotest::BmpImage baseline;
    ASSERT_TRUE(updating || lumotest::DecodeBmp(lumotest::ReadFileBytes(wideBaseline), baseline))
        << "no readable baseline at " << baselinePath << "; run with LUMO_UPDATE_BASELINE=1 to create it";
    const std::wstring capturePath = lumotest::BinDir() + L"\\main_menubar_actual.bmp";
    std::string captured;
    lumotest::BmpImage actual;
    for (int attempt = 0; attempt < kCaptureAttempts; ++attempt) {
        Sleep(kCaptureIntervalMs);
        ASSERT_EQ(
            0, Wndctl(L"capture " + Pid(program) + L" \"" + capturePath + L"\" " + std::to_wstring(kMenuStripWidth)));
        captured = lumotest::ReadFileBytes(capturePath);
        ASSERT_TRUE(lumotest::DecodeBmp(captured, actual));
        if (!updating && actual.width == baseline.width && actual.height == baseline.height &&
            lumotest::CountDifferentPixels(baseline, actual, kChannelTolerance) <= MaxDifferentPixels(actual))
            break;
    }
    if (updating) {
        EXPECT_TRUE(lumotest::WriteFileBytes(wideBaseline, captured)) << baselinePath;
    } else {
        ASSERT_EQ(baseline.width, actual.width);
        ASSERT_EQ(baseline.height, actual.height);
        EXPECT_LE(lumotest::CountDifferentPixels(baseline, actual, kChannelTolerance), MaxDifferentPixels(actual))
            << "the menu bar differs from the baseline; the capture is in main_menubar_actual.bmp";
    }

    // The scene has no changes: no question, and a clean end.
    EXPECT_EQ(0, PostClose(program));
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("", program.Transcript());
}

// The toolbar's Render button in a program whose plug-in folder holds no
// renderer: the user is told what is missing and the log keeps it.
TEST(MainWindowRun, RenderWithoutARendererSaysWhatIsMissing)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    ASSERT_TRUE(program.Start(L"", L"OK"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntilShown(window));

    PostMessageW(window, WM_COMMAND, kRenderCommand, 0);
    ASSERT_TRUE(WaitForQuestions(program, 1)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ(kNoRendererQuestion, program.Transcript());
    EXPECT_EQ(0, PostClose(program));
    EXPECT_EQ(0, program.Wait());
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_TRUE(Contains(log, kNoRendererLogged)) << log;
}

} // namespace
