// A real run of a private copy of the program: a plug-in's include/exclude
// list edited in the real dialog through the application interface.  The
// fixture plug-in opens it over a list holding Box01 and writes the list
// back as the dialog left it; the test types a pattern, takes the matching
// candidates with Enter, switches to Include and presses OK.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kExclRunCandidates = 1157;
constexpr int kExclRunListed = 1156;
constexpr int kExclRunInclude = 1159;
constexpr int kExclRunPattern = 1203;
constexpr UINT kExclRunEditEnter = 1709;
constexpr const char* kExclRunIni = "[WindowState]\r\nSize=760,520\r\n";

TEST(ExclusionListRun, APluginsListIsEditedInTheRealDialog)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"lights.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(lumotest::WriteFileBytes(program.File(L"lumo.ini"), kExclRunIni));
    const std::wstring report = dir.File(L"exclusion.txt");
    // The dialog's scripted answer is a command it ignores, so it stays
    // open for the test.
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"0,NO,NO", L"LUMO_FIXTURE_EXCLUSION=" + report));
    HWND dialog = runtest::WaitForDialog(program, L"Exclude/Include");
    ASSERT_NE(nullptr, dialog) << program.Transcript();
    {
        runtest::KeepDialogDriven driven(dialog);
        // Box01 is listed, the other four fixture nodes are candidates.
        EXPECT_EQ(1, SendDlgItemMessageW(dialog, kExclRunListed, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(4, SendDlgItemMessageW(dialog, kExclRunCandidates, LB_GETCOUNT, 0, 0));
        SetDlgItemTextW(dialog, kExclRunPattern, L"mesh");
        EXPECT_EQ(2, SendDlgItemMessageW(dialog, kExclRunCandidates, LB_GETSELCOUNT, 0, 0));
        SendMessageW(dialog, kExclRunEditEnter, kExclRunPattern, 0);
        EXPECT_EQ(3, SendDlgItemMessageW(dialog, kExclRunListed, LB_GETCOUNT, 0, 0));
        runtest::PressButton(dialog, kExclRunInclude);
        runtest::PressButton(dialog, IDOK);
        EXPECT_TRUE(runtest::WaitUntil([dialog] { return !IsWindow(dialog); })) << program.Transcript();
    }
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(report); })) << program.Transcript();
    EXPECT_EQ("result=1 flags=7 nodes=Box01,Mesh01,Mesh02\n", lumotest::ReadFileBytes(report));
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace
