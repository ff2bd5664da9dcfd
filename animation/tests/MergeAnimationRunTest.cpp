// Merge Animation in the real program: one copy keys Box01 of the fixture
// scene and saves it; another opens the fixture, moves Box02 (one undo
// step), goes to frame 10 with Box01 selected, runs the command through
// the real file dialog and dialog 218, reports its undo list, selection
// and changed flag and saves its hold file; a third copy reports where the
// saved Box01 stands over time.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr WORD kMergeAnimationCommand = 40340;
constexpr WORD kHoldCommand = 40087;
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;
constexpr int kNodeList = 1652;
constexpr UINT kScreenReportMessage = WM_APP + 20;
const wchar_t kHoldFile[] = L"autoback\\hold.lumo";

// Box01 keyed at frame 0 at (-40, 5, 0) and at frame 50 at (-30, 5, 0).
std::wstring SaveKeyedSource(const lumotest::TempDir& dir)
{
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"keyed-from.lumo", &error);
    EXPECT_FALSE(scene.empty()) << error;
    const std::wstring saved = dir.File(L"keyed.lumo");
    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    EXPECT_TRUE(runtest::WriteAutorunLines(programDir, {"set animate on", "sliderTime = 0t", "move $Box01 [0,5,0]",
                                                        "sliderTime = 8000t", "move $Box01 [10,0,0]", "set animate off",
                                                        "saveKivFile(" + runtest::ScriptString(saved) + ")"}));
    EXPECT_TRUE(program.Start(L"\"" + scene + L"\""));
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(saved); }));
    EXPECT_EQ(0, runtest::CloseAndWait(program));
    return saved;
}

// The report of a saved scene with each node's position at the times.
std::string ReportAtTimes(const std::wstring& file, const char* times, std::string* error)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring report = dir.File(L"scene-report.txt");
    const std::wstring environment =
        L"LUMO_SCENE_REPORT=" + report + L"\nLUMO_SCENE_REPORT_TIMES=" + lumotest::Widen(times);
    if (!program.Start(L"\"" + file + L"\"", L"", environment)) {
        *error = "the report copy could not be started";
        return std::string();
    }
    runtest::WaitUntil([&] { return runtest::FileExists(report) || !program.Running(); });
    const long code = runtest::CloseAndWait(program);
    if (code != 0)
        *error = "report copy exit " + std::to_string(code) + ", questions: " + program.Transcript();
    return lumotest::ReadFileBytes(report);
}

std::string LineOf(const std::string& report, const std::string& name)
{
    const size_t at = report.find(name + " parent=");
    return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
}

// Paste keys, relative (the defaults): the keys land from frame 10 on,
// starting where Box01 stands, and keep their spacing and path.  The
// paste is one undo step after the user's own, Box01 stays selected and
// the scene is changed.
TEST(MergeAnimationRun, TheCommandPastesTheFilesKeysOntoTheSelectedNode)
{
    lumotest::TempDir dir;
    const std::wstring source = SaveKeyedSource(dir);
    ASSERT_FALSE(HasFailure());
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"target.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;

    lumotest::TempDir programDir;
    ProgramCopy program(programDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(runtest::WriteAutorunLines(programDir, {"sliderTime = 1600t", "move $Box02 [0,0,7]", "select $Box01"}));
    const std::wstring stateReport = programDir.File(L"state-report.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"",
                              L"LUMO_FIXTURE_SCREEN=" + stateReport +
                                  L"\nLUMO_SCENE_REPORT_SELECTED=1\nLUMO_SCENE_REPORT_UNDO=1"));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND screen = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        screen = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        return screen != nullptr;
    }));
    auto stateNow = [&] {
        DWORD_PTR written = 0;
        SendMessageTimeoutW(screen, kScreenReportMessage, 0, 0, SMTO_NORMAL, 30000, &written);
        return lumotest::ReadFileBytes(stateReport);
    };
    // The start-up scripts run once start-up is complete: wait for the
    // selection they end with, which enables the command.
    std::string state;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        state = stateNow();
        return LineOf(state, "Box01").find(" selected") != std::string::npos;
    })) << state;
    EXPECT_NE(state.find("undo=1 "), std::string::npos) << "the move\n" << state;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kMergeAnimationCommand, 0), 0);

    HWND fileDialog = runtest::WaitForDialog(program, L"Merge Into Object");
    ASSERT_NE(fileDialog, nullptr) << "no file dialog";
    for (int field : {kFileNameCombo, kFileNameEdit})
        SetDlgItemTextW(fileDialog, field, source.c_str());
    runtest::PressButton(fileDialog, IDOK);

    HWND merge = runtest::WaitForDialog(program, L"Merge Animation");
    ASSERT_NE(merge, nullptr) << "no Merge Animation dialog";
    EXPECT_EQ(SendDlgItemMessageW(merge, kNodeList, LB_GETCOUNT, 0, 0), 5) << "the file's five nodes";
    EXPECT_EQ(SendDlgItemMessageW(merge, kNodeList, LB_GETCURSEL, 0, 0), 0) << "Box01's line is chosen";
    runtest::PressButton(merge, IDOK);
    ASSERT_TRUE(runtest::Settle(merge) || !IsWindow(merge));
    ASSERT_TRUE(runtest::Settle(window));
    state = stateNow();
    EXPECT_NE(state.find("undo=2 changed=1\n"), std::string::npos) << "the move and the paste\n" << state;
    EXPECT_NE(LineOf(state, "Box01").find(" selected"), std::string::npos) << state;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kHoldCommand, 0), 0);
    ASSERT_TRUE(runtest::Settle(window));
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(program.File(kHoldFile)); }));
    program.Wait(1000); // ended unasked: closing would ask about the changed scene

    const std::string report = ReportAtTimes(program.File(kHoldFile), "0,1600,5600,9600", &error);
    EXPECT_TRUE(error.empty()) << error;
    const std::string box = LineOf(report, "Box01");
    EXPECT_NE(box.find("at0=-40.000 0.000 0.000 at1600=-40.000 0.000 0.000 at5600=-35.000 0.000 0.000 "
                       "at9600=-30.000 0.000 0.000"),
              std::string::npos)
        << report;
}

} // namespace
