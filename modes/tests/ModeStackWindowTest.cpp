// The Debug menu's command-mode stack window on its real template: the
// lines of a stack, the unnamed ids, the closed window's cost, and the
// command twice with the menu item's check.
#include <modes/ModeStackWindow.h>
#include <modes/tests/ModeTestSupport.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modetest;

namespace {

// An interface whose main window has a menu holding item 40071.
class StackWindowCore : public Interface {
  public:
    StackWindowCore()
    {
        // The menu has to exist before the window, because its handle is passed to
        // CreateWindowExA.
        menu = CreateMenu();
        AppendMenuA(menu, MF_STRING, kModeStackMenuItem, "Modes...");
        main =
            CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, menu, nullptr, nullptr);
    }
    // Destroying the window also destroys the menu attached to it, so the menu must not be
    // destroyed separately.
    ~StackWindowCore() { DestroyWindow(main); }
    HWND GetMainWindow() override { return main; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    // For an item that does not exist GetMenuState returns -1, which has the MF_CHECKED bit set,
    // so the answer means something only while the constructor's item is in the menu.
    bool Checked() { return (GetMenuState(menu, kModeStackMenuItem, MF_BYCOMMAND) & MF_CHECKED) != 0; }

    HMENU menu = nullptr;
    HWND main = nullptr;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

// Reads the lines back from the list box itself, so a test sees what the window shows and not what
// the stack holds.
std::vector<std::string> ListLines()
{
    std::vector<std::string> lines;
    HWND list = GetDlgItem(GetModeStackWindow(), kModeStackList);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT takes no buffer length, so the buffer must have the full line size,
        // terminator included.
        char text[kModeStackLineSize] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

class ModeStackWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCOREInterface(&core); }
    void TearDown() override
    {
        // Closes a window that a failed test left open. This comes before the interface is
        // cleared, because toggling also updates the check on that interface's menu.
        if (GetModeStackWindow())
            ToggleModeStackWindowOpen();
        SetCOREInterface(nullptr);
    }
    ModeFixture fx;
    StackWindowCore core;
};

TEST_F(ModeStackWindowTest, EachLineGivesTheClassAndTheIdName)
{
    // The class name is padded to 17 columns before the tab; MANIPULATE_COMMAND has 18 letters and
    // gets no padding. An id without a name is written as its signed distance from 65535, so 205
    // gives 205 - 65535 = -65330.
    const struct {
        int id;
        int modeClass;
        const char* line;
    } cases[] = {
        {200, VIEWPORT_COMMAND, "VIEWPORT_COMMAND \tCID_ZOOMVIEW"},
        {MODE_ID_SELECT, SELECT_COMMAND, "SELECT_COMMAND   \tCID_OBJSELECT"},
        {MODE_ID_NORMAL_ALIGN, PICK_COMMAND, "PICK_COMMAND     \tCID_USER + 17955"},
        {205, VIEWPORT_COMMAND, "VIEWPORT_COMMAND \tCID_USER + -65330"},
        {MODE_ID_MANIPULATE, MANIPULATE_COMMAND, "MANIPULATE_COMMAND\tCID_USER + -64635"},
    };
    for (const auto& c : cases) {
        TestMode mode("m", c.id, c.modeClass);
        char line[kModeStackLineSize] = {};
        FormatModeStackEntry(&mode, line);
        EXPECT_STREQ(c.line, line);
    }
}

TEST_F(ModeStackWindowTest, TheWindowFollowsTheStackWhileOpenAndTheCommandTwiceClosesIt)
{
    TestMode select("select", MODE_ID_SELECT, SELECT_COMMAND);
    TestMode zoom("zoom", 200, VIEWPORT_COMMAND);
    fx.modes = {&select, &zoom};
    // Pushed while the window is closed, so select can reach the list only when opening the window
    // fills it.
    GetCommandModeStack().Push(&select);
    EXPECT_EQ(0, FillModeStackList()) << "closed: nothing to fill";

    ToggleModeStackWindowOpen();
    ASSERT_NE(nullptr, GetModeStackWindow());
    EXPECT_TRUE(core.Checked());
    char caption[64] = {};
    GetWindowTextA(GetModeStackWindow(), caption, sizeof(caption));
    EXPECT_STREQ("Command Mode Stack", caption);
    // No fill is asked for here: the push itself has to refresh the open window. The list runs
    // from the top of the stack down, so zoom comes before select.
    GetCommandModeStack().Push(&zoom);
    EXPECT_EQ((std::vector<std::string>{"VIEWPORT_COMMAND \tCID_ZOOMVIEW", "SELECT_COMMAND   \tCID_OBJSELECT"}),
              ListLines());

    ToggleModeStackWindowOpen();
    EXPECT_EQ(nullptr, GetModeStackWindow());
    EXPECT_FALSE(core.Checked());
    // The stack still holds two modes, so the 0 comes from the closed window and not from an empty
    // stack.
    EXPECT_EQ(0, FillModeStackList());
}

} // namespace
