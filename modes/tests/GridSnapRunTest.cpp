// The Grid and Snap Settings floater in the real program: command 40098
// opens it with its four tabs and the snaps page's toolbar, 40098 again
// closes it, and Debug > Modes... (40071) brings up the mode stack window.
#include <modes/tests/RunReport.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr WPARAM kGridSnapRunCommand = 40098;
constexpr WPARAM kGridSnapRunStackCommand = 40071;
constexpr const wchar_t* kGridSnapRunTitle = L"Grid and Snap Settings";

int GridSnapRunTabCount(HWND floater)
{
    HWND tabs = FindWindowExA(floater, nullptr, WC_TABCONTROLA, nullptr);
    return tabs ? static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

// A visible snaps toolbar somewhere below the floater.
bool GridSnapRunHasToolbar(HWND floater)
{
    bool found = false;
    EnumChildWindows(
        floater,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == "VertToolbar" && IsWindowVisible(child))
                *reinterpret_cast<bool*>(data) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(GridSnapRun, TheCommandOpensTheFloaterOnItsTabsAndClosesIt)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    ASSERT_TRUE(program.Start(L""));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main != nullptr) << program.Transcript();

    PostMessageA(main, WM_COMMAND, kGridSnapRunCommand, 0);
    HWND floater = runtest::WaitForDialog(program, kGridSnapRunTitle);
    ASSERT_TRUE(floater != nullptr);
    EXPECT_EQ(4, GridSnapRunTabCount(floater));
    EXPECT_TRUE(GridSnapRunHasToolbar(floater));

    PostMessageA(main, WM_COMMAND, kGridSnapRunCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil(
        [&] { return runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", kGridSnapRunTitle) == nullptr; }));

    PostMessageA(main, WM_COMMAND, kGridSnapRunStackCommand, 0);
    EXPECT_TRUE(runtest::WaitForDialog(program, L"Command Mode Stack") != nullptr);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_EQ("", program.Transcript());
}

// The grid family in the real program: Activate Grid Object makes the
// selected grid helper the construction plane, and Nudge Grid Up then lifts
// it; after Activate Home Grid the same nudge leaves the helper where it is.
constexpr WPARAM kGridRunActivateObject = 40084;
constexpr WPARAM kGridRunActivateHome = 40083;
constexpr WPARAM kGridRunNudgeUp = 40226;

// The height (the last number of "tm=") of the report line of `node`, or
// nothing.
bool GridRunHeight(const std::string& report, const std::string& node, float& z)
{
    float tm[12] = {};
    if (!runreport::NodeTM(report, node, tm))
        return false;
    z = tm[11];
    return true;
}

TEST(GridRun, AnActivatedGridObjectIsNudgedAndTheHomeGridTakesItsPlaceBack)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"grid.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(runtest::WriteAutorunLines(copyDir, {"select $Grid01"}));
    const std::wstring reportFile = dir.File(L"report.txt");
    ASSERT_TRUE(
        program.Start(L"\"" + scene + L"\"", L"NO",
                      L"LUMO_FIXTURE_SCREEN=" + reportFile + L"\nLUMO_FIXTURE_GRID=1\nLUMO_SCENE_REPORT_SELECTED=1"));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));
    std::string report;
    float start = 0.0f;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        const size_t line = report.find("Grid01 parent=");
        return line != std::string::npos &&
               report.substr(line, report.find('\n', line) - line).find(" selected") != std::string::npos;
    })) << report;
    ASSERT_TRUE(GridRunHeight(report, "Grid01", start)) << report;

    PostMessageW(main, WM_COMMAND, kGridRunActivateObject, 0);
    PostMessageW(main, WM_COMMAND, kGridRunNudgeUp, 0);
    float lifted = start;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return GridRunHeight(report, "Grid01", lifted) && lifted > start + 0.5f;
    })) << report;

    PostMessageW(main, WM_COMMAND, kGridRunActivateHome, 0);
    PostMessageW(main, WM_COMMAND, kGridRunNudgeUp, 0);
    ASSERT_TRUE(runtest::WaitForPostedHandled(program));
    float after = 0.0f;
    report = runtest::RunningSceneReport(program, reportFile);
    ASSERT_TRUE(GridRunHeight(report, "Grid01", after)) << report;
    EXPECT_FLOAT_EQ(lifted, after) << report;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace
