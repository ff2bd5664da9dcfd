// The status panel in the real program: a private copy opens the fixture
// scene; its panel holds the two rows, the prompt line shows the prompt of
// the mode in force and follows a mode change, and Select All shows the
// count of the selection in the selection field.  A plug-in's job in
// progress mode shows the progress bar and a Cancel button over the main
// window; pressing it ends the job as cancelled.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include "StatusRunWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kStatusRunSelectAll = 40021;
constexpr int kStatusRunLinkMode = 50010;
constexpr int kStatusRunPromptField = 7;
constexpr int kStatusRunSelectionField = 19;
constexpr int kStatusRunTimeTagField = 25;
constexpr int kStatusRunAddTimeTag = 41005;
constexpr int kStatusRunTagName = 1597;

// The text of the field with `id` in either row.
std::string StatusRunFieldText(HWND panel, int id)
{
    for (HWND row : StatusRunChildrenOfClass(panel, "CustToolbar")) {
        if (HWND field = GetDlgItem(row, id)) {
            char text[256] = {};
            GetWindowTextA(field, text, sizeof text);
            return text;
        }
    }
    return "(no field)";
}

TEST(StatusRun, ThePanelShowsTheModesPromptAndTheSelection)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"status.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main != nullptr) << program.Transcript();
    HWND panel = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
        panel = panels.size() == 1 ? panels[0] : nullptr;
        return panel != nullptr;
    }));
    EXPECT_EQ(GetParent(panel), main);
    EXPECT_TRUE(runtest::WaitUntil([&] { return StatusRunChildrenOfClass(panel, "CustToolbar").size() == 2u; }));
    // The main layout gives it the strip under the viewports.
    RECT place{};
    EXPECT_TRUE(runtest::WaitUntil([&] {
        GetWindowRect(panel, &place);
        return place.right - place.left > 400 && IsWindowVisible(panel);
    }));

    std::string first;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        first = StatusRunFieldText(panel, kStatusRunPromptField);
        return !first.empty() && first != "(no field)";
    })) << first;
    PostMessageW(main, WM_COMMAND, kStatusRunLinkMode, 0);
    std::string linking;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        linking = StatusRunFieldText(panel, kStatusRunPromptField);
        return !linking.empty() && linking != first;
    })) << first;

    PostMessageW(main, WM_COMMAND, kStatusRunSelectAll, 0);
    std::string selection;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        selection = StatusRunFieldText(panel, kStatusRunSelectionField);
        return selection.find('5') != std::string::npos;
    })) << selection;
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

TEST(StatusRun, CancelOnTheProgressWindowEndsAPluginsJob)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"progress.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring report = dir.File(L"progress.txt");
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_PROGRESS=" + report));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main != nullptr) << program.Transcript();
    HWND eater = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> found = StatusRunChildrenOfClass(main, "EatInput");
        eater = found.size() == 1 && IsWindowVisible(found[0]) ? found[0] : nullptr;
        return eater != nullptr;
    }));
    HWND cancel = GetDlgItem(eater, 2);
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(IsWindowVisible(cancel));
    const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(StatusRunChildrenOfClass(panels[0], "msctls_progress32").size(), 1u);
    EXPECT_FALSE(runtest::FileExists(report)) << "the job runs until cancelled";

    PostMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(report); }));
    EXPECT_EQ(lumotest::ReadFileBytes(report), "cancelled=1\n");
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindowVisible(eater); })) << "progress ended";
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

// The time-tag field's Add command opens the dialog; the tag made at the
// current time then names the field.
TEST(StatusRun, AnAddedTimeTagNamesTheFieldAtItsTime)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"tags.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    program.AddPlugins(L"plugins", fixture::kPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main != nullptr) << program.Transcript();
    HWND panel = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        const std::vector<HWND> panels = StatusRunChildrenOfClass(main, "StatusPanel");
        panel = panels.size() == 1 ? panels[0] : nullptr;
        return panel && StatusRunFieldText(panel, kStatusRunTimeTagField) != "(no field)";
    }));
    const std::string empty = StatusRunFieldText(panel, kStatusRunTimeTagField);
    EXPECT_FALSE(empty.empty());

    PostMessageA(panel, WM_COMMAND, kStatusRunAddTimeTag, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Add Time Tag");
    ASSERT_TRUE(dialog);
    SetDlgItemTextA(dialog, kStatusRunTagName, "Impact");
    runtest::PressButton(dialog, IDOK);
    EXPECT_TRUE(runtest::WaitUntil([&] { return StatusRunFieldText(panel, kStatusRunTimeTagField) == "Impact"; }))
        << StatusRunFieldText(panel, kStatusRunTimeTagField);
    EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
}

} // namespace
