// The transform tools in the real program, over the fixture scene: a
// script switches set-key mode on through kivOps and moves the selected
// box at frame 10, which only buffers the change (the box shows moved at
// every time); the time panel's Animate button, which is Set Keys in
// set-key mode, keys it there and leaves frame 0 where it was.
#include <modes/tests/RunReport.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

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

} // namespace
