// Edit > Select By > Name in the real program: the command opens the Select
// Objects dialog over the scene's nodes, and the lines picked there become
// the selection.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr WPARAM kSelectObjectsRunCommand = 40112;
constexpr int kSelectObjectsRunList = 1164;

size_t SelectObjectsRunCount(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SelectObjectsRun, TheLinesPickedInTheDialogBecomeTheSelection)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"select.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    lumotest::TempDir copyDir;
    ProgramCopy program(copyDir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    program.LeaveQuestionsUnscripted();
    const std::wstring report = dir.File(L"report.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"",
                              L"LUMO_FIXTURE_SCREEN=" + report + L"\nLUMO_SCENE_REPORT_SELECTED=1"));
    HWND main = probe::WaitForShownMainWindow(program);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(main));

    PostMessageW(main, WM_COMMAND, kSelectObjectsRunCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Select Objects");
    ASSERT_NE(nullptr, dialog);
    for (const wchar_t* node : {L"Box02", L"Mesh01"})
        EXPECT_TRUE(runtest::PickListLine(dialog, kSelectObjectsRunList, node)) << node;
    runtest::PressButton(dialog, IDOK);

    std::string text;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        text = runtest::RunningSceneReport(program, report);
        return SelectObjectsRunCount(text, " selected") == 2;
    })) << text;
    for (const char* node : {"Box02 parent=", "Mesh01 parent="}) {
        const size_t line = text.find(node);
        ASSERT_NE(std::string::npos, line) << text;
        EXPECT_NE(std::string::npos, text.substr(line, text.find('\n', line) - line).find(" selected")) << text;
    }
    // A selection is an edit: closing would ask to save the scene, so the
    // copy ends with the test.
}

} // namespace
