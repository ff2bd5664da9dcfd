// The Debug menu's pipeline windows in the real program: "Pipeline..."
// (40168) lists the selected nodes' pipelines and a second use brings the
// same window forward; "PipeTimer" (40691) opens its own window; each
// closes with its button.
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runtest::WaitUntil;

constexpr WORD kPipelineCommand = 40168;
constexpr WORD kPipeTimerCommand = 40691;
constexpr WORD kSelectAllCommand = 40021;
constexpr int kPipeList = 1168;
constexpr int kChannelsUsedBox = 1674;
constexpr int kTimerList = 1104;
constexpr int kFixtureNodes = static_cast<int>(sizeof(fixture::kNodeNames) / sizeof(fixture::kNodeNames[0]));

std::vector<std::string> ListLines(HWND dialog)
{
    std::vector<std::string> out;
    const LRESULT count = SendDlgItemMessageA(dialog, kPipeList, LB_GETCOUNT, 0, 0);
    // Read as wide text: from another process the narrow form comes back
    // as the list's wide characters, cut after the first.
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        SendDlgItemMessageW(dialog, kPipeList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(lumotest::Narrow(text));
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "[" + line + "]\n";
    return out;
}

int CountNodeLines(const std::vector<std::string>& lines)
{
    int nodes = 0;
    for (const std::string& line : lines)
        nodes += line.rfind("Node: ------------- ", 0) == 0 ? 1 : 0;
    return nodes;
}

TEST(DebugDialogsRun, ThePipelineWindowListsTheSelectionAndOpensOnce)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"debug.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    // Select All leaves the scene modified: closing answers "No" to saving it.
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"NO"));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runtest::Settle(window));

    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kPipelineCommand, 0), 0);
    HWND dialog = runtest::WaitForDialog(program, L"Debug Pipeline");
    ASSERT_NE(dialog, nullptr) << "no Debug Pipeline window";
    EXPECT_EQ(SendDlgItemMessageA(dialog, kPipeList, LB_GETCOUNT, 0, 0), 0) << "nothing is selected yet";

    // Select All redraws the views, and the listing follows.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kSelectAllCommand, 0), 0);
    ASSERT_TRUE(runtest::Settle(window));
    EXPECT_TRUE(WaitUntil([&] { return CountNodeLines(ListLines(dialog)) == kFixtureNodes; }))
        << Joined(ListLines(dialog));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kChannelsUsedBox, BN_CLICKED), 0);
    const std::vector<std::string> lines = ListLines(dialog);
    EXPECT_EQ(CountNodeLines(lines), kFixtureNodes);
    bool modifierListed = false;
    for (const std::string& line : lines)
        modifierListed = modifierListed || line.rfind("  Modifier: \t", 0) == 0;
    EXPECT_TRUE(modifierListed) << "the bent box's modifier";

    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kPipelineCommand, 0), 0);
    ASSERT_TRUE(runtest::Settle(window));
    EXPECT_EQ(runtest::FindWindowOfProcess(program.ProcessId(), L"#32770", L"Debug Pipeline"), dialog);
    runtest::PressButton(dialog, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));

    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kPipeTimerCommand, 0), 0);
    HWND timer = runtest::WaitForDialog(program, L"Pipeline Timer");
    ASSERT_NE(timer, nullptr) << "no Pipeline Timer window";
    EXPECT_NE(GetDlgItem(timer, kTimerList), nullptr);
    runtest::PressButton(timer, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(timer); }));
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
}

} // namespace
