// The Grid and Snap Settings floater in the real program: command 40098
// opens it with its four tabs and the snaps page's toolbar, 40098 again
// closes it, and Debug > Modes... (40071) brings up the mode stack window.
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

} // namespace
