// A keystroke's whole way through the main window as the program builds
// it: the real window class, the panels and menu bar its creation makes,
// the main UI action table registered and activated by start-up, the
// message loop's pre-translation, the action manager's key translation and
// the command dispatcher, down to the file services.
#include "MainWindowFixture.h"

#include <app/KeyRouting.h>
#include <app/MessageLoop.h>
#include <app/Startup.h>
#include <app/actions/ActionManager.h>
#include <app/actions/MainUITable.h>
#include <app/resource.h>

#include <services/AppShellServices.h>

#include <listro/Listro.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/services/SceneState.h>
#include <quenta/Quenta.h>

namespace {

constexpr int kFileOpenCommand = 40003;
constexpr int kFileMenuPosition = 0;
const char kMainWindowTitle[] = "Lumo keys";
constexpr int kMenuTextMax = 256;
// A plug-in's table, newer than the main UI table, in the main context.
constexpr ActionTableId kNewerTableId = 0x4e657772;
constexpr ActionContextId kMainContext = 0;
constexpr WORD kNewerCommand = 41234;

class MainWindowKeys : public MainWindowTest {
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The program's own shell: key translation reaches the action
        // manager, and batch mode is the application's flag.
        InstallApplicationShell();
        RegisterClassActionTables();
        DestroyWindow(m_window);
        ASSERT_TRUE(m_app->RegisterMainWindowClass(nullptr));
        m_window = CreateWindowExA(0, AppString(IDS_MAIN_WINDOW_CLASS), kMainWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0,
                                   800, 600, nullptr, nullptr, m_app->m_instance, nullptr);
        ASSERT_NE(nullptr, m_window);
        // The start-up message the creation posted.
        PumpPendingMessages();
        SetSaveRequiredFlag(0);
    }

    void TearDown() override
    {
        GetAppActionManager().DeactivateActionTable(&GetMainUICallback(), kMainUIActionTableId);
        ClearActionTables();
        quenta::QuentaSetHost(nullptr);
        GetCUIFrameMgr()->SetAppHWnd(nullptr);
        MainWindowTest::TearDown();
    }

    // Ctrl+O as the message loop meets it; answers nonzero when a step
    // consumed it, else the window's answer to the key.
    LRESULT PressControlO()
    {
        BYTE keys[256] = {};
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        MSG message = {};
        message.hwnd = m_window;
        message.message = WM_KEYDOWN;
        message.wParam = 'O';
        message.lParam = 1;
        message.time = GetTickCount();
        const LRESULT result = PreTranslateAppMessage(&message);
        BYTE none[256] = {};
        SetKeyboardState(none);
        return result;
    }
};

// The real program's menu bar is compared as an image by a run test; its
// texts are read here, where the menus of the window are in reach.
TEST_F(MainWindowKeys, StartupLeavesTheBuiltInMenusOnTheBarWithoutDebug)
{
    HMENU bar = GetMenu(m_window);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(bar, m_app->m_mainMenu);
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        char text[kMenuTextMax] = "";
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Tools", "&Group", "&Views", "&Rendering", "Trac&k View",
                                        "&Customize", "KIV&Script", "&Help"}),
              texts);
}

TEST_F(MainWindowKeys, ControlOOpensASceneOnlyWhenTheOpenItemIsAvailable)
{
    HMENU bar = GetMenu(m_window);
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(0, FindMenuItemByText(bar, "&File"));
    HMENU fileMenu = GetSubMenu(bar, kFileMenuPosition);
    struct Case {
        const char* name;
        bool greyed;
        int batch;
        int opens;
        // A key whose command did not run goes on to the window.
        bool consumed;
    } cases[] = {
        {"available", false, 0, 1, true},
        // TranslateAccelerator answers "matched" for a greyed item of the
        // window's menu and sends nothing.
        {"File > Open greyed", true, 0, 0, false},
        // The dispatcher runs no command in batch mode.
        {"batch mode", false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_neighbours.calls.clear();
        EnableMenuItem(fileMenu, kFileOpenCommand, MF_BYCOMMAND | (c.greyed ? MF_GRAYED : MF_ENABLED));
        m_app->m_batchMode = c.batch;
        EXPECT_EQ(c.consumed, PressControlO() != 0);
        EXPECT_EQ(c.opens, m_neighbours.CountOf("open scene"));
        // A translated key leaves no routing behind.
        EXPECT_FALSE(GetKeyRouting().translating);
        EXPECT_EQ(nullptr, GetKeyRouting().table);
    }
    EnableMenuItem(fileMenu, kFileOpenCommand, MF_BYCOMMAND | MF_ENABLED);
    m_app->m_batchMode = 0;
}

// A table newer than the main UI table that binds Ctrl+O to a command it
// reports disabled: the key is not its to run and goes on to the older
// table, which opens a scene.
TEST_F(MainWindowKeys, ADisabledCommandOfANewerTableLeavesTheKeyToTheOlderOne)
{
    class DisabledTable : public ActionTable {
      public:
        DisabledTable(HACCEL accel) : ActionTable(kNewerTableId, kMainContext, "newer", accel)
        {
            const ActionDescription description = {kNewerCommand, 0, 0, 0};
            AppendOperation(description, "newer", "newer", "test");
        }
        BOOL IsEnabled(int) override { return FALSE; }
    };
    class Recording : public ActionCallback {
      public:
        BOOL ExecuteAction(int command) override
        {
            ran.push_back(command);
            return TRUE;
        }
        std::vector<int> ran;
    };
    ACCEL entry = {static_cast<BYTE>(FCONTROL | FVIRTKEY | FNOINVERT), 'O', kNewerCommand};
    HACCEL accel = CreateAcceleratorTableA(&entry, 1);
    ASSERT_NE(nullptr, accel);
    GetAppActionManager().RegisterActionTable(new DisabledTable(accel));
    Recording newer;
    ASSERT_TRUE(GetAppActionManager().ActivateActionTable(&newer, kNewerTableId));

    m_neighbours.calls.clear();
    EXPECT_NE(0, PressControlO());
    EXPECT_EQ(std::vector<int>{}, newer.ran);
    EXPECT_EQ(1, m_neighbours.CountOf("open scene"));
    EXPECT_FALSE(GetKeyRouting().translating);
    GetAppActionManager().DeactivateActionTable(&newer, kNewerTableId);
}

} // namespace
