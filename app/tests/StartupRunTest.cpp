// Runs private copies of the real program through start-up, its message
// loop and shutdown.
#include <app/tests/RunIds.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace runids;

// Compared with the transcript character for character. Line breaks inside the message appear
// there as a backslash and an "n", while a real line break ends each entry.
const char kErrorQuestion[] =
    "0|Application Error|An error has occurred and the application will now close.\\nDo you want to attempt to save "
    "a copy of the current scene?\n";
// The recovery file is written into the program copy's auto-backup folder.
const wchar_t kRecoveryFile[] = L"\\autoback\\Untitled_recover.lumo";

// Built at run time because the message names the full path, which lies in the case's own
// temporary folder. It is appended directly to kErrorQuestion, so the order of the two entries is
// checked as well.
std::string RecoverySaved(const std::wstring& file)
{
    return "0|Application Error|The scene has been saved to " + lumotest::Narrow(file) +
           "\\nThe application will now close.\\nNote: The contents of this file may not be intact depending on "
           "the severity of the error.\n";
}

// Cuts each wide character down to a char, which keeps ASCII text such as switches and plug-in
// names. Paths that are compared go through lumotest::Narrow instead.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// True only if the file opens as a compound file and holds a stream named "Scene". A file that
// does not exist gives false, which is what the cases without a recovery expect.
bool HasSceneStream(const std::wstring& file)
{
    IStorage* storage = nullptr;
    // Exclusive sharing fails while another process has the file open, so call this only after the
    // program has ended.
    if (FAILED(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
        return false;
    IStream* stream = nullptr;
    const bool found = SUCCEEDED(storage->OpenStream(L"Scene", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
    if (stream)
        stream->Release();
    // Closes the file, so that it can be copied afterwards.
    storage->Release();
    return found;
}

// Opens a copy of the scene file from the command line of a fresh program
// copy: no question, the file's name in the caption and its open logged,
// then an orderly end.
void ExpectOpensOnTheCommandLine(const std::wstring& file)
{
    // The ASSERT macros return from this function only. A caller carries on after a failure here,
    // though the test is still marked as failed.
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    // The new name is not part of "Untitled_recover.lumo", so finding it in the caption proves
    // that this copy was opened.
    const std::wstring copy = dir.File(L"recovered.lumo");
    ASSERT_TRUE(CopyFileW(file.c_str(), copy.c_str(), FALSE));
    ASSERT_TRUE(program.Start(L"\"" + copy + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    wchar_t caption[MAX_PATH] = {};
    // The window can exist before the scene is loaded, so the caption is polled every 100 ms, 600
    // times at most, which is about a minute.
    for (int i = 0; i < 600 && !wcsstr(caption, L"recovered.lumo"); ++i) {
        Sleep(100);
        GetWindowTextW(window, caption, MAX_PATH);
    }
    EXPECT_TRUE(wcsstr(caption, L"recovered.lumo")) << Narrow(caption);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("", program.Transcript());
    // Read only after the program has ended, when it can add nothing more to the log.
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_TRUE(Contains(log, "Reset and opened " + lumotest::Narrow(copy))) << log;
}

// Showing is the last step of start-up before the loop: waits for it, at
// most a minute (a loaded machine starts slowly).
bool WaitUntilShown(HWND window)
{
    for (int i = 0; i < 600 && !IsWindowVisible(window); ++i)
        Sleep(100);
    // Asks once more, because the window may have appeared during the last sleep.
    return IsWindowVisible(window) != FALSE;
}

long CloseAndWait(ProgramCopy& program, HWND window)
{
    // Posted rather than sent, so the call does not block on the window's handling of the message.
    // The result is the program's exit code.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return program.Wait();
}

TEST(StartupRun, FreshStartCreatesThePluginIniAndOpensTheDefaultWindow)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    ASSERT_TRUE(program.Start(L""));
    const std::wstring pid = std::to_wstring(program.ProcessId());
    ASSERT_EQ(0u, lumotest::RunProgram(L"wndctl.exe", L"wait " + pid).exitCode) << program.Transcript();
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(WaitUntilShown(window));
    const lumotest::ProgramRun placement = lumotest::RunProgram(L"wndctl.exe", L"placement " + pid);
    EXPECT_EQ(0u, placement.exitCode);
    // The default size, at a place the system chose.
    int show = 0, left = 0, top = 0, right = 0, bottom = 0;
    // All five numbers must be read, otherwise the size checks below would run on the zeros set
    // above.
    ASSERT_EQ(5, sscanf(placement.output.c_str(), "show=%d rect=%d,%d,%d,%d", &show, &left, &top, &right, &bottom))
        << placement.output;
    EXPECT_EQ(800, right - left);
    EXPECT_EQ(600, bottom - top);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(0u, lumotest::RunProgram(L"wndctl.exe", L"post " + pid + L" 16").exitCode); // WM_CLOSE
    EXPECT_EQ(0, program.Wait());
    // The program was started without answers, and an empty transcript shows that it asked
    // nothing.
    EXPECT_EQ("", program.Transcript());
    const std::string ini = lumotest::ReadFileBytes(program.File(L"plugin.ini"));
    EXPECT_TRUE(Contains(ini, "[Directories]")) << ini;
    EXPECT_TRUE(Contains(ini, "plugins")) << ini;
}

TEST(StartupRun, RefusesToStartWithoutARequiredClass)
{
    // With no plug-ins the first missing class is 0xC20. HalfRequired.dlo gets past that check,
    // and the next one, 0x1110, is reported.
    struct Case {
        const wchar_t* plugins;
        const char* message;
    } cases[] = {
        {L"", "|lumo|A required plug-in class (superclass 0xC20) is missing."},
        {L"HalfRequired.dlo", "|lumo|A required plug-in class (superclass 0x1110) is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", c.plugins);
        ASSERT_TRUE(program.Start(L"", L"OK"));
        // A refused start still ends with exit code 0, so only the message in the transcript tells
        // it from a normal run.
        EXPECT_EQ(0, program.Wait());
        EXPECT_TRUE(Contains(program.Transcript(), c.message)) << program.Transcript();
        EXPECT_EQ(nullptr, lumotest::FindProcessWindow(program.ProcessId(), L"ZEVOKIV"));
    }
}

TEST(StartupRun, WindowSizePlaceAndShowStateComeFromTheNamedIni)
{
    struct Case {
        const char* windowState;
        const wchar_t* switches;
        // Place plus size, for example 30 + 640 = 670 and 40 + 480 = 520. It is compared only for
        // a window that is neither maximized nor minimized, so the other cases leave it at zero.
        RECT expected;
        bool maximized;
        bool minimized;
    } cases[] = {
        {"Size=640,480\r\nPlace=30,40\r\n", L"", {30, 40, 670, 520}, false, false},
        {"Size=640,480,3\r\nPlace=30,40\r\nMaximized=1\r\n", L"/ma", {0, 0, 0, 0}, true, false},
        {"Maximized=1\r\n", L"/mi", {0, 0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowState);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", L"TestPlugins.dlo");
        const std::wstring ini = program.File(L"other.ini");
        // Each windowState ends with a line break, so the keys appended after it begin on a line
        // of their own.
        lumotest::WriteFileBytes(ini, std::string("[WindowState]\r\n") + c.windowState + kNamedGraphicsDriverKeys);
        ASSERT_TRUE(program.Start(std::wstring(c.switches) + L" /i \"" + ini + L"\""));
        HWND window = program.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        // The show state is checked only after this wait, since the window exists before it is
        // shown.
        ASSERT_TRUE(WaitUntilShown(window));
        EXPECT_EQ(c.maximized, IsZoomed(window) != FALSE);
        // In the last case the ini asks for a maximized window and /mi for a minimized one: the
        // switch wins.
        EXPECT_EQ(c.minimized, IsIconic(window) != FALSE);
        if (!c.maximized && !c.minimized) {
            RECT rect{};
            GetWindowRect(window, &rect);
            EXPECT_EQ(c.expected.left, rect.left);
            EXPECT_EQ(c.expected.top, rect.top);
            EXPECT_EQ(c.expected.right, rect.right);
            EXPECT_EQ(c.expected.bottom, rect.bottom);
        }
        EXPECT_EQ(0, CloseAndWait(program, window));
    }
}

TEST(StartupRun, CrashInAMessageHandler)
{
    const wchar_t kCrashing[] = L"TestPlugins.dlo CrashPlugin.dlu";
    struct Case {
        const wchar_t* plugins;
        const wchar_t* variable;
        // One answer for each question in turn: "OK,OK" accepts the save offer and then closes the
        // report.
        const wchar_t* answers;
        long exitCode;
        std::string questions;
        bool recovered; // the recovery file's report follows the questions
    } cases[] = {
        // Guarded: the save offer, the scene's evaluate-and-save through the
        // saver library, the report of the recovery file, an orderly end.
        {kCrashing, L"DISABLE_KIV_CRASH_HANDLER=no", L"OK,OK", 0, kErrorQuestion, true},
        // Cancel ends without saving.
        {kCrashing, L"DISABLE_KIV_CRASH_HANDLER=", L"CANCEL", 0, kErrorQuestion, false},
        // Unguarded: exit code 1 at once, no question.
        {kCrashing, L"DISABLE_KIV_CRASH_HANDLER=yes", L"", 1, "", false},
        // Batch mode switches the guard off whatever the variable says.
        {L"TestPlugins.dlo CrashPlugin.dlu BatchPlugin.dlu", L"DISABLE_KIV_CRASH_HANDLER=no", L"", 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.plugins) + " " + Narrow(c.variable));
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", c.plugins);
        ASSERT_TRUE(program.Start(L"", c.answers, c.variable));
        // No close message is posted, as the program has to end by itself. Waiting comes first
        // because the checks below need the finished transcript and a recovery file nobody holds
        // open.
        EXPECT_EQ(c.exitCode, program.Wait());
        const std::wstring recovery = dir.Path() + kRecoveryFile;
        EXPECT_EQ(c.questions + (c.recovered ? RecoverySaved(recovery) : ""), program.Transcript());
        // Checked in both directions: without a recovery there must be no scene file either.
        EXPECT_EQ(c.recovered, HasSceneStream(recovery));
        if (c.recovered)
            ExpectOpensOnTheCommandLine(recovery);
    }
}

// Lists the folder's direct entries, including "." and "..", but not what subfolders hold. The
// names are sorted because the search promises no order. The result is empty if the search fails.
std::vector<std::wstring> FolderNames(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled in the first entry, so it is stored before the next one is
    // asked for.
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StartupRun, RefusesIniNamesLongerThanAPathAndWritesNothing)
{
    // Far beyond the 259 characters that the message gives as the limit.
    const std::wstring longName(3000, L'n');
    for (const wchar_t* switchName : {L"/i", L"/p"}) {
        SCOPED_TRACE(Narrow(switchName));
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.LeaveGraphicsDriverUnnamed();
        program.AddPlugins(L"plugins", L"TestPlugins.dlo");
        // Taken after the set-up and before the start, so the later comparison shows only what the
        // start and the run added.
        std::vector<std::wstring> expected = FolderNames(dir.Path());
        // The one new name allowed. It is added at the end, so the list has to be sorted again to
        // match the order FolderNames returns.
        expected.push_back(L"questions.txt");
        std::sort(expected.begin(), expected.end());
        ASSERT_TRUE(program.Start(std::wstring(switchName) + L" " + longName, L"OK"));
        EXPECT_EQ(0, program.Wait());
        const std::string message =
            "|lumo|The file named with " + Narrow(switchName) + " is too long: a path may hold at most 259 characters";
        EXPECT_TRUE(Contains(program.Transcript(), message)) << program.Transcript();
        EXPECT_TRUE(FolderNames(dir.Path()) == expected);
    }
}

} // namespace
