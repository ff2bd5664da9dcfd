// The application's own command rows: what each family calls, the guards of
// the commands that replace the scene, and the command panel's task switch.
#include <app/commands/CommandDispatch.h>
#include <app/commands/intern/AppCommandHandlers.h>
#include <app/commands/tests/RecordingNeighbours.h>

#include <app/Application.h>

#include <gtest/gtest.h>

#include <flockr/Flockr.h>
#include <listro/Listro.h>
#include <modal/ModalQuestion.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFileOpen = 40003;
constexpr int kFileNew = 40004;
constexpr int kFileReset = 40005;
constexpr int kFirstRecentFile = 203;
constexpr int kRebuildMenuBar = 58217;

// Only the window and the id are filled in; code, time and lParam keep the defaults of
// CommandMessage. The dispatcher's result is handed back so that a test can check it.
LRESULT Dispatch(int id, HWND window = nullptr)
{
    CommandMessage message;
    message.window = window;
    message.id = id;
    return DispatchCommandMessage(message);
}

using Calls = std::vector<std::string>;

// The whole call list is compared, so an extra, missing or reordered call fails the case as surely
// as a wrong service. For id 40220, for instance, the flyout has to be set before SnapshotCommand
// runs.
TEST(AppCommandRows, EachFamilyReachesItsService)
{
    const struct {
        const char* family;
        int id;
        Calls calls;
    } cases[] = {
        {"files, inside the drop bracket", 40006, {"drop:0", "SaveSceneCommand", "drop:1"}},
        {"export selected", 40373, {"drop:0", "ImpExpExportFile:null,0,1,0", "drop:1"}},
        {"save with the next number, outside the bracket", 286, {"SaveSceneCommand"}},
        {"edit", 40021, {"SelectAllCommand"}},
        {"edit: clone", 40213, {"DoArray:1"}},
        {"groups", 40143, {"CloseGroups:1"}},
        {"tools: snapshot shows on the array flyout", 40220, {"MainToolbarSetFlyout:60120,1", "SnapshotCommand"}},
        {"tools: the material editor opens", 50048, {"OpenMtlEditor"}},
        {"customisation", 40025, {"DoUnitsSetupDialog"}},
        {"customisation: the trackbar", 407, {"SetTrackBarVisible:1"}},
        {"scripting", 40486, {"ToggleListenerFocus"}},
        {"help: the support page", 40365, {"OpenInWebBrowser:http://www.lumo.example/support/"}},
        {"help: the asset browser", 40631, {"UtilOpenByName:Asset Browser"}},
        {"debug: group flags", 40201, {"DumpNodeGroupFlags"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // Built inside the loop so that each case starts with an empty call list; the destructor
        // uninstalls the services before the next case installs them again.
        RecordingNeighbours neighbours;
        // The debounce stamp outlives the double, so it is cleared to keep a case from depending
        // on the commands before it.
        ResetCommandDebounce();
        Dispatch(c.id);
        EXPECT_EQ(c.calls, neighbours.calls);
    }
}

// Across both tables: a second row for an id would never run.
TEST(AppCommandRows, EveryRowHasAHandlerAndNoIdHasTwoRows)
{
    const struct {
        const CommandRow* rows;
        std::size_t count;
    } tables[] = {{kAppCommandRows, kAppCommandRowCount}, {kViewCommandRows, kViewCommandRowCount}};
    for (const auto& table : tables) {
        for (std::size_t i = 0; i < table.count; ++i) {
            const CommandRow& row = table.rows[i];
            ASSERT_NE(nullptr, row.run) << row.first;
            // An inverted range would make the loop below run zero times and pass unchecked.
            ASSERT_LE(row.first, row.last);
            // Both ends belong to the row: a range of 10 to 12 gives three lookups. Addresses are
            // compared, not contents, so an id that another row claims first fails here and is
            // printed.
            for (int id = row.first; id <= row.last; ++id)
                EXPECT_EQ(&row, FindCommandRow(id)) << id;
        }
    }
}

// The particle view library is loaded by name and refuses a fifth window;
// the user hears of it through the modal seam, never from a stuck box.
// Rebuilding the menu bar puts the new bar on the window and destroys the
// old one, however often it runs.
TEST(AppCommandRows, RebuildingTheMenuBarFreesTheOldBar)
{
    // STATIC is a system class and needs no registration. The style is an overlapped one because a
    // child window cannot carry a menu bar.
    HWND window = CreateWindowA("STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    MenuManager* menus = GetMenuManager();
    menus->SetUpMainMenuBar();
    MainMenuBar* bar = menus->GetMainMenuBar();
    bar->Install(window);
    // The first pass replaces the bar that Install put up, the second the bar that the first
    // rebuild made.
    for (int i = 0; i < 2; ++i) {
        const HMENU old = GetMenu(window);
        Dispatch(kRebuildMenuBar, window);
        EXPECT_EQ(bar->GetMenu(), GetMenu(window));
        EXPECT_NE(old, GetMenu(window));
        // Windows does not destroy a menu that another one replaces on a window, so a dead handle
        // shows that the command freed it.
        EXPECT_FALSE(IsMenu(old));
    }
    DestroyWindow(window);
}

TEST(AppCommandRows, TheParticleViewLimitIsToldThroughTheModalSeam)
{
    RecordingNeighbours neighbours;
    // The test holds its own reference to the library, so the flush pointer taken from it stays
    // callable until the FreeLibrary at the end.
    HMODULE library = LoadLibraryA("Flockr.dll");
    ASSERT_NE(nullptr, library);
    auto flush = reinterpret_cast<void(__cdecl*)()>(reinterpret_cast<void*>(GetProcAddress(library, FLOCKR_FLUSH_ALL)));
    ASSERT_NE(nullptr, flush);
    Modal::SetScripted(true);
    Modal::TakeTranscript();
    // Fills the limit: kFlockrMaxViews dispatches have to pass without a question, so that the
    // next one is the first above it.
    for (int i = 0; i < kFlockrMaxViews; ++i)
        EXPECT_EQ(0, Dispatch(9546));
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    // Queued before the dispatch, because the question is asked and answered while the command
    // runs.
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, Dispatch(9546));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"The maximum number of particle views has been reached.", asked[0].text);

    // The function lives inside the library, so it has to be called before FreeLibrary.
    flush();
    Modal::SetScripted(false);
    FreeLibrary(library);
}

// The commands that replace the scene, with an application whose File menu
// the test greys item by item.
class SceneReplacingCommands : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        SetApplication(m_app.get());
        m_file = CreatePopupMenu();
        for (int id : {kFileOpen, kFileNew, kFileReset, kFirstRecentFile})
            AppendMenuA(m_file, MF_STRING, static_cast<UINT_PTR>(id), "item");
        m_app->m_mainMenu = CreateMenu();
        // The popup now belongs to the main menu, so the DestroyMenu in TearDown takes m_file with
        // it and m_file needs no destroying of its own.
        AppendMenuA(m_app->m_mainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), "&File");
        SetSaveQuestion(&SceneReplacingCommands::Answer);
        // The counter and the answer are static and survive the fixture, so a test would otherwise
        // start with what the last one left.
        s_asked = 0;
        s_answer = TRUE;
    }
    void TearDown() override
    {
        SetSaveQuestion(nullptr);
        DestroyMenu(m_app->m_mainMenu);
        SetApplication(nullptr);
    }
    void Grey(int id) { EnableMenuItem(m_file, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED); }

    static BOOL Answer()
    {
        ++s_asked;
        return s_answer;
    }
    // Static because Answer is handed over as a plain function pointer and has no fixture object
    // to reach.
    static inline int s_asked = 0;
    static inline BOOL s_answer = TRUE;

    std::unique_ptr<Application> m_app;
    HMENU m_file = nullptr;
    // Declared after m_app and so destroyed before it: the services are uninstalled while the
    // Application still exists.
    RecordingNeighbours m_neighbours;
};

TEST_F(SceneReplacingCommands, RunOnlyWhenTheUserLetsTheChangesGo)
{
    const struct {
        int id;
        Calls agreed;
    } cases[] = {
        {kFileOpen, {"drop:0", "OpenSceneCommand", "drop:1"}},
        {kFileNew, {"FileNew"}},
        {kFileReset, {"ResetSceneCommand:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        s_answer = FALSE;
        // One clear serves both halves: the refused dispatch must leave the list empty, so the
        // agreed one starts from an empty list too.
        m_neighbours.calls.clear();
        EXPECT_EQ(0, Dispatch(c.id));
        EXPECT_TRUE(m_neighbours.calls.empty());

        s_answer = TRUE;
        Dispatch(c.id);
        EXPECT_EQ(c.agreed, m_neighbours.calls);
    }
}

// The save question would answer TRUE, as SetUp leaves it, so only the greying can hold the
// command back. A count of zero also shows that the menu state is tested before the question is
// put.
TEST_F(SceneReplacingCommands, AGreyedItemDoesNothingAndAsksNothing)
{
    for (int id : {kFileOpen, kFileNew, kFileReset}) {
        SCOPED_TRACE(id);
        Grey(id);
        m_neighbours.calls.clear();
        s_asked = 0;
        EXPECT_EQ(0, Dispatch(id));
        EXPECT_TRUE(m_neighbours.calls.empty());
        EXPECT_EQ(0, s_asked);
    }
}

TEST_F(SceneReplacingCommands, ARecentFileOfAnEmptyListDoesNothing)
{
    // The list is empty: no entry to wrap onto, no question, no load.
    for (int id = kFirstRecentFile; id <= kFirstRecentFile + 8; ++id)
        EXPECT_EQ(0, Dispatch(id));
    EXPECT_TRUE(m_neighbours.calls.empty());
    EXPECT_EQ(0, s_asked);
}

// The command panel's window as the tasks see it: every WM_NOTIFY it gets.
struct Notice {
    WPARAM wParam;
    // Signed, because the TCN_ codes are negative while NMHDR holds its code unsigned; both sides
    // of a comparison are cast to int.
    int code;
    UINT_PTR sender;
    bool operator==(const Notice& other) const
    {
        return wParam == other.wParam && code == other.code && sender == other.sender;
    }
};
// Global because the window procedure is a plain callback without access to the fixture.
std::vector<Notice> g_notices;

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        // The header is the sender's and can be relied on only during the message, so its values
        // are copied out.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        g_notices.push_back({wParam, static_cast<int>(header->code), header->idFrom});
    }
    // For WM_NOTIFY the default procedure answers 0, which to TCN_SELCHANGING means that the
    // change may go ahead.
    return DefWindowProcA(window, message, wParam, lParam);
}

class TaskSwitch : public ::testing::Test {
  protected:
    void SetUp() override
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PanelProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TaskSwitchTestPanel";
        // The class is never unregistered. For the second test this call fails and the window is
        // created from the class already there.
        RegisterClassA(&windowClass);
        m_panel = CreateWindowA("TaskSwitchTestPanel", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        m_neighbours.commandPanel = m_panel;
        g_notices.clear();
    }
    void TearDown() override { DestroyWindow(m_panel); }

    HWND m_panel = nullptr;
    RecordingNeighbours m_neighbours;
};

// Command 302 asks for tab 2 while task 60000 is current. The order counts: first the request to
// leave the old tab, then two change notices that name tab 2 as sender and differ in wParam.
TEST_F(TaskSwitch, SendsThePanelItsThreeTabNotices)
{
    m_neighbours.currentTask = 60000;
    EXPECT_EQ(0, Dispatch(302));
    const std::vector<Notice> expected = {
        {0, static_cast<int>(TCN_SELCHANGING), 0},
        {0xABCD, static_cast<int>(TCN_SELCHANGE), 2},
        {0, static_cast<int>(TCN_SELCHANGE), 2},
    };
    EXPECT_EQ(expected, g_notices);
}

// Command 300 + n belongs to task 60000 + n: with 60003 current, command 303 must send the panel
// nothing.
TEST_F(TaskSwitch, TheCurrentTaskIsLeftAlone)
{
    for (int task = 0; task <= 5; ++task) {
        SCOPED_TRACE(task);
        m_neighbours.currentTask = 60000 + task;
        g_notices.clear();
        Dispatch(300 + task);
        EXPECT_TRUE(g_notices.empty());
    }
}

} // namespace
