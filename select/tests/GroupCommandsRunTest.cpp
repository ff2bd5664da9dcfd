// Real runs of a private copy of the program: Group from the menu over the
// whole fixture scene asks for a name and puts the nodes under a new head,
// which the saved scene keeps.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr WPARAM kGroupRunFileSave = 40006;
constexpr WPARAM kGroupRunSelectAll = 40021;
constexpr WPARAM kGroupRunGroup = 40140;
// OK to the group name dialog (its offered name), then No to saving.
constexpr const wchar_t* kGroupRunAnswers = L"OK,NO";
constexpr const char* kGroupRunIni = "[WindowState]\r\nSize=760,520\r\n";
constexpr DWORD kGroupRunSaveSettleMs = 1100;

TEST(GroupCommandsRun, GroupPutsTheSelectionUnderANamedHead)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    {
        lumotest::TempDir copyDir;
        ProgramCopy program(copyDir);
        program.AddPlugins(L"plugins", fixture::kPlugins);
        ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"lumo.ini"), kGroupRunIni));
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", kGroupRunAnswers));
        HWND mainWindow = probe::WaitForShownMainWindow(program);
        ASSERT_NE(nullptr, mainWindow) << program.Transcript();
        // The scene opens after the window shows: commands posted before
        // would select and group nothing, and the open replace the scene.
        ASSERT_TRUE(runtest::WaitUntil([&] {
            wchar_t caption[MAX_PATH] = {};
            GetWindowTextW(mainWindow, caption, MAX_PATH);
            return wcsstr(caption, L"fixture.lumo") != nullptr;
        })) << program.Transcript();
        const ULONGLONG before = runtest::WriteTime(scene);
        PostMessageW(mainWindow, WM_COMMAND, kGroupRunSelectAll, 0);
        PostMessageW(mainWindow, WM_COMMAND, kGroupRunGroup, 0);
        // The name dialog runs a message loop of its own: a save posted
        // while it is up would run inside it, before the group is made.
        EXPECT_TRUE(runtest::WaitUntil([&] {
            return program.Transcript().find("#154") != std::string::npos &&
                   !runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", nullptr, false);
        })) << program.Transcript();
        Sleep(kGroupRunSaveSettleMs); // a later write time than the one before
        PostMessageW(mainWindow, WM_COMMAND, kGroupRunFileSave, 0);
        EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; })) << program.Transcript();
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
        EXPECT_NE(std::string::npos, program.Transcript().find("#154")) << program.Transcript();
    }
    // The fixture's top nodes now lie under the head "Group01".
    const std::string report = fixture::SceneReport(scene, &error);
    ASSERT_EQ("", error);
    std::istringstream lines(report);
    int underHead = 0;
    bool head = false;
    for (std::string line; std::getline(lines, line);) {
        head = head || line.rfind("Group01 parent=-", 0) == 0;
        underHead += line.find(" parent=Group01 ") != std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE(head) << report;
    EXPECT_EQ(3, underHead) << report;
}

} // namespace
