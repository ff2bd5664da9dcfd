// The display commands in the real program: a private copy opens the
// fixture scene, selects everything and hides it through the main
// window's commands, saves, undoes and saves again; fresh copies read
// back what each save holds.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using runtest::WaitUntil;
using runtest::WriteTime;

constexpr int kFileSaveCommand = 40006;
constexpr int kUndoCommand = 40015;
constexpr int kSelectAllCommand = 40021;
constexpr int kHideSelectionCommand = 223;

// How many report lines end in " hidden", and how many lines there are.
std::pair<int, int> HiddenLines(const std::string& report)
{
    std::istringstream lines(report);
    std::string line;
    int hidden = 0;
    int all = 0;
    const std::string mark = " hidden";
    while (std::getline(lines, line)) {
        ++all;
        if (line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
            ++hidden;
    }
    return {hidden, all};
}

// Posts the commands, then File Save, and waits until the file is written.
bool PostAndSave(HWND window, const std::wstring& scene, std::initializer_list<int> commands)
{
    const ULONGLONG before = WriteTime(scene);
    Sleep(1100); // a later write time than the last save's
    for (int command : commands)
        PostMessageW(window, WM_COMMAND, command, 0);
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    return WaitUntil([&] { return WriteTime(scene) != before; });
}

TEST(DisplayRun, HideSelectedHidesEveryNodeAndUndoShowsThemAgain)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(WaitUntil([&] {
        wchar_t caption[MAX_PATH] = {};
        GetWindowTextW(window, caption, MAX_PATH);
        return wcsstr(caption, L"fixture.lumo") != nullptr;
    }));

    ASSERT_TRUE(PostAndSave(window, scene, {kSelectAllCommand, kHideSelectionCommand}));
    const std::pair<int, int> hidden = HiddenLines(fixture::SceneReport(scene, &error));
    EXPECT_GT(hidden.second, 0) << error;
    EXPECT_EQ(hidden.first, hidden.second);

    ASSERT_TRUE(PostAndSave(window, scene, {kUndoCommand}));
    const std::pair<int, int> shown = HiddenLines(fixture::SceneReport(scene, &error));
    EXPECT_EQ(shown.first, 0) << error;
    EXPECT_EQ(shown.second, hidden.second);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("", program.Transcript());
}

} // namespace
