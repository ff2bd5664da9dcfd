// The user-interface extension's tables and the interface object handed to
// an extension plug-in.
#include <app/Application.h>
#include <app/UIExtension.h>

#include <services/AppShellServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <gtest/gtest.h>

#include <orvane/AppServices.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that the interface and the free function FindUIIndexOfCommand agree on the same table, in
// both directions.
TEST(UIExtension, CommandIndexesTranslateBothWays)
{
    IUIExtension* ext = GetUIExtensionInterface();
    struct {
        // Index first, then command id. The ids do not follow the index order: 44 gives 40312
        // while 45 gives 40140, so neither direction can be computed with an offset.
        int index, command;
    } pairs[] = {{0, 40004}, {44, 40312}, {89, 40472}, {93, 40471}, {45, 40140}, {77, 40027}, {78, 319}, {86, 60220}};
    for (const auto& p : pairs) {
        EXPECT_EQ(ext->CommandIdFromUIIndex(p.index), p.command) << p.index;
        EXPECT_EQ(ext->UIIndexFromCommandId(p.command), p.index) << p.command;
        EXPECT_EQ(FindUIIndexOfCommand(p.command), p.index) << p.command;
    }
    // 87 and 88 are holes inside the table, between the mapped 86 and 89. They must answer -1 just
    // as -1 and 94 do.
    for (int unknownIndex : {-1, 87, 88, 94})
        EXPECT_EQ(ext->CommandIdFromUIIndex(unknownIndex), -1) << unknownIndex;
    // 50001 belongs to toolbar button 10 in the next test. Toolbar ids are not found in the UI
    // index table.
    EXPECT_EQ(FindUIIndexOfCommand(50001), -1);
    // The answers are plain 0 or 1, whatever values such as 7 or 2 go in.
    EXPECT_EQ(InvertFlag(7, 0), 1);
    EXPECT_EQ(InvertFlag(0, 2), 0);
}

TEST(UIExtension, ToolbarButtonIndexesRoundTrip)
{
    // The round trip also shows that the 30 ids are distinct: with a duplicate, the search would
    // return one index for both buttons and fail for the other.
    for (int i = 0; i < 30; i++)
        EXPECT_EQ(FindToolbarButtonIndex(ToolbarCommandIdFromIndex(i)), i) << i;
    EXPECT_EQ(ToolbarCommandIdFromIndex(10), 50001);
    EXPECT_EQ(ToolbarCommandIdFromIndex(-1), -1);
    // 30 is the first index past the last button, 29.
    EXPECT_EQ(ToolbarCommandIdFromIndex(30), -1);
    EXPECT_EQ(FindToolbarButtonIndex(40004), -1);
}

// The main toolbar as the extension drives it.
class ToolbarRecorder : public NeutralStatusServices {
  public:
    // Kept in call order, since the test compares the whole list.
    std::vector<std::string> calls;
    // A BOOL is written as its number, so checking 50001 gives "check 50001 1".
    void Record(const char* what, int command, int value)
    {
        calls.push_back(std::string(what) + " " + std::to_string(command) + " " + std::to_string(value));
    }
    void MainToolbarSetButtonCheck(int command, BOOL checked) override { Record("check", command, checked); }
    // A single command counts as checked, so a true answer for slot 11 proves that it was
    // translated to 50002. Queries are not recorded.
    BOOL MainToolbarIsButtonChecked(int command) override { return command == 50002; }
    int MainToolbarEnableButton(int command, BOOL enable) override
    {
        Record("enable", command, enable);
        // 1 differs from the -1 given for a bad slot, so the test can tell a forwarded answer from
        // a refused one.
        return 1;
    }
    int MainToolbarSetFlyout(int command, int entry) override
    {
        Record("flyout", command, entry);
        return 1;
    }
    int MainToolbarGetFlyout(int command) override { return command == 50003 ? 2 : 0; }
};

TEST(UIExtension, ToolbarSlotsReachTheMappedButtonsAndAnswerOutsideTheTable)
{
    ToolbarRecorder toolbar;
    // The services keep referring to this local recorder, so it is taken out again before the test
    // ends.
    InstallStatusServices(&toolbar);
    IUIExtension* ext = GetUIExtensionInterface();

    ext->SetToolbarButtonChecked(10, TRUE);
    // 30 is outside the table: the call must leave no entry in the recorder.
    ext->SetToolbarButtonChecked(30, TRUE);
    EXPECT_TRUE(ext->IsToolbarButtonChecked(11, 0));
    EXPECT_FALSE(ext->IsToolbarButtonChecked(-1, 0));
    EXPECT_EQ(ext->EnableToolbarButton(0, FALSE), 1);
    EXPECT_EQ(ext->EnableToolbarButton(-1, TRUE), -1);
    EXPECT_EQ(ext->SetToolbarButtonFlyout(14, 1), 1);
    EXPECT_EQ(ext->SetToolbarButtonFlyout(31, 1), -1);
    EXPECT_EQ(ext->GetToolbarButtonFlyout(12), 2);
    // Outside the table this getter answers 0, where the enabling and flyout-setting slots answer
    // -1.
    EXPECT_EQ(ext->GetToolbarButtonFlyout(99), 0);
    // The two slots that would call through an object nobody provides.
    EXPECT_EQ(ext->UIExtUnboundCall2(), 0);
    // -1 even though 10 is a valid button index.
    EXPECT_EQ(ext->PressToolbarButton(10), -1);
    EXPECT_EQ(ext->PressToolbarButton(30), -1);

    InstallStatusServices(nullptr);
    // Slots 10, 0 and 14 become 50001, 40208 and 50009. Three entries in all show that the calls
    // with bad slots never reached the toolbar.
    const std::vector<std::string> expected = {"check 50001 1", "enable 40208 0", "flyout 50009 1"};
    EXPECT_EQ(toolbar.calls, expected);
}

LRESULT CALLBACK UIExtensionPlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// An extension that takes every command and menu.
class GreedyFrontEnd : public FrontEndController {
  public:
    std::vector<std::string> seen;
    void Init(IUIExtension*, Interface*) override {}
    DWORD GetLayoutFlags() override { return 0; }
    void LayoutDone() override {}
    int ProcessCommand(int indexOrId, int code) override
    {
        seen.push_back(std::to_string(indexOrId) + " " + std::to_string(code));
        // Nonzero claims the command, and UIExtensionHandleCommand hands this 1 back to its
        // caller.
        return 1;
    }
    int ProcessInitMenu(HMENU) override { return 1; }
};

TEST(UIExtension, MenuSlotsSetTheMainMenuAndTheExtensionGetsCommands)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = UIExtensionPlainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "UIExtensionTestMain";
    RegisterClassA(&wc);
    // A top-level window, because a child window cannot carry a menu. It is never shown.
    HWND window = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                wc.hInstance, nullptr);
    auto app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
    // SetMainMenuHandle puts the menu on this window, so it must be set first.
    app->m_mainWindow = window;
    SetApplication(app.get());
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 40004, "&New");

    IUIExtension* ext = GetUIExtensionInterface();
    ext->SetMainMenuHandle(menu);
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(GetAppMenu(), menu);
    EXPECT_EQ(ext->GetMainMenuHandle(), menu);

    EXPECT_EQ(UIExtensionHandleCommand(1, 0), 0); // no extension
    EXPECT_EQ(UIExtensionHandleMenuInit(menu), 0);
    GreedyFrontEnd frontEnd;
    app->m_frontEnd = &frontEnd;
    // Command 40004 has UI index 0, so the front end sees "0 0": the index, then the code.
    EXPECT_EQ(UIExtensionHandleCommand(FindUIIndexOfCommand(40004), 0), 1);
    EXPECT_EQ(UIExtensionHandleMenuInit(menu), 1);
    EXPECT_EQ(frontEnd.seen, std::vector<std::string>{"0 0"});

    // frontEnd is declared after app and so destroyed before it. Clearing the pointer keeps the
    // application from holding a dead object.
    app->m_frontEnd = nullptr;
    SetApplication(nullptr);
    DestroyWindow(window);
}

// An extension that counts the selection changes it hears.
class SelectionFrontEnd : public GreedyFrontEnd {
  public:
    int changes = 0;
    void SelectionChanged() override { ++changes; }
};

TEST(UIExtension, TheExtensionOwnsTheCaptionAndHearsEachSelectionChange)
{
    auto app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
    SetApplication(app.get());
    InstallApplicationShell();
    EXPECT_FALSE(HasCaptionOwner());
    // With no front end attached, the hook must simply return.
    CallAppSelectionHook();

    SelectionFrontEnd frontEnd;
    app->m_frontEnd = &frontEnd;
    EXPECT_TRUE(HasCaptionOwner());
    CallAppSelectionHook();
    CallAppSelectionHook();
    // Two, not three: the call made before the front end was attached is not counted.
    EXPECT_EQ(frontEnd.changes, 2);

    app->m_frontEnd = nullptr;
    InstallAppShellServices(nullptr);
    SetApplication(nullptr);
}

} // namespace
