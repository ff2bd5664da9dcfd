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

namespace {

constexpr WPARAM kGroupFamilySelectMode = 50027;
constexpr WPARAM kGroupFamilyUngroup = 40141;
constexpr WPARAM kGroupFamilyOpen = 40142;
constexpr WPARAM kGroupFamilyClose = 40143;
constexpr WPARAM kGroupFamilyDetach = 40144;
constexpr WPARAM kGroupFamilyExplode = 40145;
constexpr WPARAM kGroupFamilyAttach = 40146;
// The fixture plug-in's indexes of the nodes clicked.
constexpr int kGroupFamilyBox01 = 0;
constexpr int kGroupFamilyMesh01 = 3;

// The report line of `node`, or empty.
std::string GroupFamilyLineOf(const std::string& report, const std::string& node)
{
    const size_t at = report.find(node + " parent=");
    if (at == std::string::npos || (at > 0 && report[at - 1] != '\n'))
        return "";
    return report.substr(at, report.find('\n', at) - at);
}

// The group family driven as a user does, clicking nodes in a viewport and
// choosing the Group menu's commands: Box01 grouped alone; Mesh01 attached
// to its group by a pick on Box01; the group opened and Mesh01 detached
// from it; the group closed, grouped again and ungrouped one level, then
// grouped again and exploded.
class GroupFamilyRun : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        scene = fixture::CopyScene(dir.Path(), L"groups.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"lumo.ini"), kGroupRunIni));
        // OK to each of the three group name questions: the offered names.
        ASSERT_TRUE(
            program.Start(L"\"" + scene + L"\"", L"OK,OK,OK", L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")));
        main = probe::WaitForShownMainWindow(program);
        ASSERT_NE(nullptr, main) << program.Transcript();
        ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main)) << program.Transcript();
        ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = runtest::FirstShownViewport(main)) != nullptr; }));
        PostMessageW(main, WM_COMMAND, kGroupFamilySelectMode, 0);
    }

    void Click(int node)
    {
        POINT at{};
        ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::RunningNodePoint(program, viewport, node, at); }));
        PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    // Waits until the report's line of `node` holds `part` ("" for a node
    // that is gone); answers the last report.
    std::string WaitFor(const std::string& node, const std::string& part)
    {
        std::string report;
        EXPECT_TRUE(runtest::WaitUntil([&] {
            report = runtest::RunningSceneReport(program, dir.File(L"report.txt"));
            const std::string line = GroupFamilyLineOf(report, node);
            return !report.empty() && (part.empty() ? line.empty() : line.find(part) != std::string::npos);
        })) << node
            << " " << part << "\n"
            << report << program.Transcript();
        return report;
    }

    lumotest::TempDir dir;
    lumotest::TempDir copyDir;
    ProgramCopy program{copyDir};
    std::wstring scene;
    HWND main = nullptr;
    HWND viewport = nullptr;
};

TEST_F(GroupFamilyRun, GroupAttachOpenDetachCloseUngroupAndExplodeAsAUserDoes)
{
    Click(kGroupFamilyBox01);
    PostMessageW(main, WM_COMMAND, kGroupRunGroup, 0);
    WaitFor("Box01", " parent=Group01 ");

    Click(kGroupFamilyMesh01);
    PostMessageW(main, WM_COMMAND, kGroupFamilyAttach, 0);
    Click(kGroupFamilyBox01); // the pick: a closed member stands for its group
    WaitFor("Mesh01", " parent=Group01 ");

    Click(kGroupFamilyBox01); // selects the closed group's head
    PostMessageW(main, WM_COMMAND, kGroupFamilyOpen, 0);
    Click(kGroupFamilyMesh01); // inside the open group: the member itself
    PostMessageW(main, WM_COMMAND, kGroupFamilyDetach, 0);
    std::string report = WaitFor("Mesh01", " parent=- ");
    EXPECT_NE(std::string::npos, GroupFamilyLineOf(report, "Box01").find(" parent=Group01 ")) << report;

    Click(kGroupFamilyBox01);
    PostMessageW(main, WM_COMMAND, kGroupFamilyClose, 0);
    Click(kGroupFamilyBox01); // closed again: the click takes the head
    PostMessageW(main, WM_COMMAND, kGroupRunGroup, 0);
    WaitFor("Group01", " parent=Group02 ");
    PostMessageW(main, WM_COMMAND, kGroupFamilyUngroup, 0); // one level: Group02 goes
    report = WaitFor("Group02", "");
    EXPECT_NE(std::string::npos, GroupFamilyLineOf(report, "Group01").find(" parent=- ")) << report;

    Click(kGroupFamilyBox01);
    PostMessageW(main, WM_COMMAND, kGroupRunGroup, 0);
    WaitFor("Group01", " parent=Group0");                   // under a new head, whatever its offered name
    PostMessageW(main, WM_COMMAND, kGroupFamilyExplode, 0); // every level
    report = WaitFor("Box01", " parent=- ");
    EXPECT_EQ("", GroupFamilyLineOf(report, "Group01")) << report;
    EXPECT_EQ(std::string::npos, report.find("Group0")) << report;
    EXPECT_NE(std::string::npos, GroupFamilyLineOf(report, "Box02").find(" parent=Box01 ")) << report;
}

} // namespace
