// The main window's creation and its start-up message: which scene opens,
// the log entry of a failed load, the start-up utility, the global utility
// plug-ins and the menu bar.
#include "MainWindowFixture.h"

#include <app/MessageLoop.h>
#include <app/Startup.h>

#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <orvane/Notify.h>

#include <app/init/SystemLog.h>

namespace {

// Sends messages to the main window's procedure and checks what the start-up sequence leaves
// behind: the calls recorded in m_neighbours, the messages in the queue, the last log entry and
// whether the window still exists. Most tests fill m_app and m_neighbours with a situation, send
// kStartup and compare. The recorded calls pile up over several sends, so tests that loop and
// compare calls clear them first. The log, the menu manager and the global utility function are
// reached through free functions, so tests mark, restore or reset them.
constexpr UINT kStartup = 5786;

std::string MainWindowStartupText(int id)
{
    return getResMgr()->getString(id);
}

class MainWindowStartup : public MainWindowTest {
  protected:
    // The start function of the global utilities is not part of the fixture: left in place, it
    // would run in the next test's start-up sequence.
    void TearDown() override
    {
        SetGlobalUtilityStart(nullptr);
        MainWindowTest::TearDown();
    }
    std::string LastLogEntry() { return GetSystemLog()->EntryText(); }
};

TEST_F(MainWindowStartup, CreationRegistersTheDropTargetLaysOutAndPostsTheStartupMessage)
{
    // Cleared first, so that the comparison below proves WM_CREATE stored the window, not the
    // fixture.
    m_app->m_mainWindow = nullptr;
    EXPECT_EQ(0, Send(WM_CREATE));
    EXPECT_EQ(m_window, m_app->m_mainWindow);
    EXPECT_EQ((std::vector<std::string>{"drop 1", "resize view panel"}), m_neighbours.calls);
    // The start-up message has to be waiting in the queue, not already handled: the sequence runs
    // only when the loop dispatches it, after creation has returned.
    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, m_window, kStartup, kStartup, PM_REMOVE));
}

TEST_F(MainWindowStartup, WhichSceneOpens)
{
    const std::string extension = MainWindowStartupText(8518);
    // The expected path is a backslash and the name, with no folder before it.
    const std::string startupScene = std::string("\\") + MainWindowStartupText(8522);
    // The digits after the file name tell the two kinds of load apart: 110 for the command line's
    // file, 010 for the start-up scene. The material editor check below relies on them.
    struct Case {
        const char* commandLineFile;
        std::vector<std::string> files;
        bool loadLast;
        std::string expectedLoad; // "" none
    } cases[] = {
        // The bare name exists: no extension is added.
        {"scene", {"scene", "scene" + extension}, false, "load scene 110"},
        // Only the name with the extension exists.
        {"scene", {"scene" + extension}, false, "load scene" + extension + " 110"},
        // Neither: the start-up scene.
        {"scene", {startupScene}, false, "load " + startupScene + " 010"},
        // /l without a first recent file: the start-up scene still opens.
        {"", {startupScene}, true, "load " + startupScene + " 010"},
        // No start-up scene: nothing loads.
        {"", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLineFile) + " " + c.expectedLoad);
        m_neighbours.calls.clear();
        m_neighbours.loadsWhileStartupFlag.clear();
        m_neighbours.existingFiles = std::set<std::string>(c.files.begin(), c.files.end());
        m_app->m_commandLineFile = c.commandLineFile;
        m_app->m_loadLastFile = c.loadLast;
        EXPECT_EQ(0, Send(kStartup));
        std::vector<std::string> loads;
        // Other calls are recorded as well. rfind with position 0 matches only at the start of the
        // text, so only real loads are kept.
        for (const std::string& call : m_neighbours.calls)
            if (call.rfind("load ", 0) == 0)
                loads.push_back(call);
        // Whole lists are compared, so a second load fails the case, and an empty expectation
        // means that no load at all was made.
        EXPECT_EQ(c.expectedLoad.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expectedLoad},
                  loads);
        // Only the start-up scene loads with the start-up flag raised.
        const bool startupLoad = c.expectedLoad.find(startupScene) != std::string::npos;
        // Holds one entry for each load, so a case that loads nothing checks nothing here.
        for (bool raised : m_neighbours.loadsWhileStartupFlag)
            EXPECT_EQ(startupLoad, raised);
        EXPECT_FALSE(IsLoadingStartupScene());
        // The material editor is reset whenever the start-up scene was the
        // choice, whether or not it existed.
        EXPECT_EQ(c.expectedLoad.find(" 110") == std::string::npos, m_neighbours.Called("mtl reset 2"));
        EXPECT_TRUE(m_neighbours.Called("active viewport 3"));
        EXPECT_TRUE(IsWindow(m_window));
    }
}

TEST_F(MainWindowStartup, AFailedLoadIsLoggedAndClosesOnlyInBatchMode)
{
    // The batch pass must come last: it destroys the window that both passes use.
    for (BOOL batch : {FALSE, TRUE}) {
        SCOPED_TRACE(batch);
        m_neighbours.batch = batch;
        m_neighbours.existingFiles = {"broken.lumo"};
        m_neighbours.loadResult = FALSE;
        m_app->m_commandLineFile = "broken.lumo";
        // A marker entry: the text expected below must then come from this pass and cannot be left
        // over from the one before.
        GetSystemLog()->LogEntry(1, FALSE, nullptr, "%s", "before");
        Send(kStartup);
        EXPECT_EQ(MainWindowStartupText(50121), LastLogEntry());
        EXPECT_EQ(!batch, IsWindow(m_window) != FALSE);
    }
}

TEST_F(MainWindowStartup, BatchModeWithoutASceneLogsAndCloses)
{
    m_neighbours.batch = TRUE;
    // Neither a command-line file nor an existing file was set up, so the sequence finds nothing
    // to load.
    Send(kStartup);
    EXPECT_EQ(MainWindowStartupText(50121), LastLogEntry());
    EXPECT_FALSE(IsWindow(m_window));
    // The sequence stopped with the window: nothing after the close ran.
    EXPECT_FALSE(m_neighbours.Called("invalidate all"));
}

TEST_F(MainWindowStartup, TheStartupUtilityOpensInTheUtilitiesTask)
{
    // Command 305 is sent in both cases; 300 follows only when the utility did not open.
    struct Case {
        int opens;
        std::vector<int> commands;
    } cases[] = {{1, {305}}, {0, {305, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        m_neighbours.calls.clear();
        m_neighbours.utilityOpens = c.opens;
        m_app->m_startupUtility = "Asset Browser";
        m_app->m_startupUtilityArg = "c:\\maps";
        // The commands the sequence sends itself, seen through a window of
        // their own.
        static std::vector<int>* s_commands;
        std::vector<int> commands;
        // The window procedure below must be a plain function and cannot capture, so it reaches
        // this pass's list through a static pointer.
        s_commands = &commands;
        // Commands are noted and swallowed, so that they do not run; every other message goes on
        // to MainWndProc, which keeps the sequence itself real.
        SetWindowLongPtrA(m_window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                              if (m == WM_COMMAND) {
                                  EXPECT_EQ(1, HIWORD(wp));
                                  s_commands->push_back(LOWORD(wp));
                                  return 0;
                              }
                              return MainWndProc(w, m, wp, lp);
                          }));
        Send(kStartup);
        EXPECT_EQ(c.commands, commands);
        EXPECT_TRUE(m_neighbours.Called("open utility Asset Browser c:\\maps"));
        // Put back before the pass ends, because s_commands points to a local list that is about
        // to go.
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWndProc));
    }
}

TEST_F(MainWindowStartup, GlobalUtilitiesThatFailToStartCloseTheWindow)
{
    // The failing pass comes last, as it destroys the window.
    for (bool starts : {true, false}) {
        SCOPED_TRACE(starts);
        // The plus turns each lambda into a function pointer, which gives both branches of the
        // choice the same type.
        SetGlobalUtilityStart(starts ? +[] { return true; } : +[] { return false; });
        SetStartupComplete(FALSE);
        Send(kStartup);
        EXPECT_EQ(starts, IsWindow(m_window) != FALSE);
    }
}

TEST_F(MainWindowStartup, TheMenuBarComesWithoutTheDebugMenu)
{
    MenuManager* menus = GetMenuManager();
    // The menu manager outlives the test, so its layout is kept here and put back at the end.
    const std::vector<MenuEntry> saved = menus->Layout();
    MenuEntry file;
    file.kind = MenuEntry::Submenu;
    file.title = "&File";
    MenuEntry debug = file;
    // The copy was made before any item was added, so each submenu needs its own child below.
    debug.title = "&Debug";
    MenuEntry item;
    item.kind = MenuEntry::Action;
    item.actionId = 40004;
    file.children.push_back(item);
    debug.children.push_back(item);
    menus->SetLayout({file, debug});
    menus->SetUpMainMenuBar();

    InstallMainMenuBar(m_window);
    HMENU bar = GetMenu(m_window);
    ASSERT_TRUE(bar != nullptr);
    // The search answers a position, so 0 means that File is the first entry; -1 means not found.
    EXPECT_EQ(0, FindMenuItemByText(bar, "&File"));
    EXPECT_EQ(-1, FindMenuItemByText(bar, "&Debug"));
    EXPECT_EQ(bar, m_app->m_mainMenu);

    // The window lets go of the bar before the manager builds the saved layout again.
    SetMenu(m_window, nullptr);
    menus->SetLayout(saved);
    menus->SetUpMainMenuBar();
}

TEST_F(MainWindowStartup, StartupCompleteBroadcastsNotification80)
{
    static int s_heard;
    // A static's initialiser runs once per process, so the count is reset by hand in case the test
    // is repeated.
    s_heard = 0;
    const NOTIFYPROC heard = [](void*, NotifyInfo*) { ++s_heard; };
    RegisterNotification(heard, nullptr, 80);
    EXPECT_EQ(0, Send(kStartupCompleteMessage));
    UnRegisterNotification(heard, nullptr, 80);
    EXPECT_EQ(1, s_heard);
}

// A dialog of the command-line load dispatches the posted "start-up
// complete" message: the notification waits until the sequence is done.
TEST_F(MainWindowStartup, StartupCompleteHeardDuringTheLoadWaitsForItsEnd)
{
    static std::vector<std::string>* s_calls;
    static size_t s_callsWhenHeard;
    s_calls = &m_neighbours.calls;
    s_callsWhenHeard = 0;
    // Notes how many calls had been recorded when the notification arrived.
    const NOTIFYPROC heard = [](void*, NotifyInfo*) { s_callsWhenHeard = s_calls->size(); };
    RegisterNotification(heard, nullptr, 80);
    m_neighbours.existingFiles = {"scene.lumo"};
    m_app->m_commandLineFile = "scene.lumo";
    // Sent from inside the load, as a dialog's own message loop would deliver it.
    m_neighbours.duringLoad = [this] { Send(kStartupCompleteMessage); };
    EXPECT_EQ(0, Send(kStartup));
    UnRegisterNotification(heard, nullptr, 80);
    EXPECT_TRUE(m_neighbours.Called("load scene.lumo 110"));
    // Equal counts mean that nothing was recorded after the notification. One sent during the load
    // would have noted a smaller number, and one never heard would have left 0.
    EXPECT_EQ(m_neighbours.calls.size(), s_callsWhenHeard);
}

} // namespace
