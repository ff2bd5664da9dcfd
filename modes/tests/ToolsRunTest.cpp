// The transform tools in the real program, over the fixture scene: a
// script switches set-key mode on through kivOps and moves the selected
// box at frame 10, which only buffers the change (the box shows moved at
// every time); the time panel's Animate button, which is Set Keys in
// set-key mode, keys it there and leaves frame 0 where it was.  Align
// picks a target in a viewport and lines the box up with it through its
// real dialog.
#include <modes/tests/RunReport.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kToolsRunAnimateButton = 50024;

TEST(ToolsRun, SetKeyModeBuffersAMoveThatSetKeysKeys)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"tools.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::string before = fixture::SceneReport(scene, &error);
    float tm[12] = {};
    ASSERT_TRUE(runreport::NodeTM(before, "Box01", tm)) << before << error;
    const float startX = tm[9];
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(runtest::WriteAutorunLines(copyDir, {"select $Box01\nsliderTime = 1600\n"
                                                     "kivOps.activateSetKeyMode(true)\nmove $Box01 [30,0,0]"}));
    const std::wstring reportFile = dir.File(L"report.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO",
                              L"LUMO_FIXTURE_SCREEN=" + reportFile + L"\nLUMO_SCENE_REPORT_TIMES=0,1600"));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));

    // Buffered: moved at both times, not yet a key.
    std::string report;
    float at0[3] = {};
    float at10[3] = {};
    const auto read = [&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return runreport::PositionAt(report, "Box01", "at0=", at0) &&
               runreport::PositionAt(report, "Box01", "at1600=", at10);
    };
    ASSERT_TRUE(runtest::WaitUntil([&] { return read() && at0[0] > startX + 29.99f; })) << report;
    EXPECT_NEAR(startX + 30.0f, at10[0], 0.01f) << report;

    HWND panel = probe::FindChild(main, "TimePanel");
    ASSERT_NE(nullptr, panel);
    HWND animate = GetDlgItem(panel, kToolsRunAnimateButton);
    ASSERT_NE(nullptr, animate);
    PostMessageW(panel, WM_COMMAND, MAKEWPARAM(kToolsRunAnimateButton, BN_CLICKED), reinterpret_cast<LPARAM>(animate));
    EXPECT_TRUE(runtest::WaitUntil([&] { return read() && at0[0] < startX + 0.01f; })) << report;
    EXPECT_NEAR(startX, at0[0], 0.01f) << report;
    EXPECT_NEAR(startX + 30.0f, at10[0], 0.01f) << report;

    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// Align (40113) with the box selected: a click on the second box picks it
// as the target, and the real Align dialog, its Y position checked and OK
// pressed, lines the box's centre up with the target's along Y.  Place
// highlight and align camera then move it by drags over a face.
TEST(ToolsRun, TheAlignFamilyMovesTheSelectionByPickedTargetsAndFaces)
{
    constexpr WPARAM kAlignCommand = 40113;
    constexpr WPARAM kPlaceHighlightCommand = 40219;
    constexpr WPARAM kAlignCameraCommand = 413;
    constexpr LPARAM kBox02 = 1;
    constexpr int kAlignPositionY = 1224;
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"align.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::string before = fixture::SceneReport(scene, &error);
    float tm[12] = {};
    ASSERT_TRUE(runreport::NodeTM(before, "Box02", tm)) << before << error;
    const float targetY = tm[10];
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(runtest::WriteAutorunLines(copyDir, {"select $Box01"}));
    const std::wstring reportFile = dir.File(L"report.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"",
                              L"LUMO_FIXTURE_SCREEN=" + reportFile + L"\nLUMO_SCENE_REPORT_SELECTED=1"));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));
    std::string report;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        const size_t line = report.find("Box01 parent=");
        return line != std::string::npos &&
               report.substr(line, report.find('\n', line) - line).find(" selected") != std::string::npos;
    })) << report;
    HWND viewport = runtest::FirstShownViewport(main);
    ASSERT_NE(nullptr, viewport);
    POINT target{};
    ASSERT_TRUE(runtest::WaitUntil([&] { return runreport::ScreenPointOf(program, viewport, kBox02, target); }));

    PostMessageW(main, WM_COMMAND, kAlignCommand, 0);
    PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    HWND dialog = runtest::WaitForDialog(program, L"Align Selection (Box02)");
    ASSERT_NE(nullptr, dialog) << program.Transcript();
    SendMessageW(GetDlgItem(dialog, kAlignPositionY), BM_SETCHECK, BST_CHECKED, 0);
    runtest::PressButton(dialog, kAlignPositionY);
    runtest::PressButton(dialog, IDOK);
    float box01[12] = {};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        report = runtest::RunningSceneReport(program, reportFile);
        return runreport::NodeTM(report, "Box01", box01) && std::fabs(box01[10] - targetY) < 0.01f;
    })) << report;

    // Place highlight (40219), then align camera (413), each a drag over
    // the second box (the only unselected box a ray can meet), each move
    // the box onto a line from the face under the mouse.
    for (WPARAM command : {kPlaceHighlightCommand, kAlignCameraCommand}) {
        SCOPED_TRACE(command);
        float placedFrom[12] = {};
        ASSERT_TRUE(runreport::NodeTM(report, "Box01", placedFrom)) << report;
        ASSERT_TRUE(runtest::WaitUntil([&] { return runreport::ScreenPointOf(program, viewport, kBox02, target); }));
        PostMessageW(main, WM_COMMAND, command, 0);
        PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.x, target.y));
        PostMessageW(viewport, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y + 1));
        PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y + 1));
        EXPECT_TRUE(runtest::WaitUntil([&] {
            report = runtest::RunningSceneReport(program, reportFile);
            return runreport::NodeTM(report, "Box01", box01) && std::fabs(box01[9] - placedFrom[9]) +
                                                                        std::fabs(box01[10] - placedFrom[10]) +
                                                                        std::fabs(box01[11] - placedFrom[11]) >
                                                                    0.01f;
        })) << report;
    }

    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    ASSERT_NE(nullptr, question) << program.Transcript();
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait());
}

} // namespace
