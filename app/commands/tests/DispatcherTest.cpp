// The routing every WM_COMMAND passes before its row, and the debounce the
// rows share.
#include <app/commands/CommandDispatch.h>
#include <app/commands/tests/RecordingNeighbours.h>

#include <app/KeyRouting.h>

#include <gtest/gtest.h>

#include <listro/Listro.h>
#include <orvane/interact/ActionTable.h>
#include <quenta/MacroRecorder.h>
#include <quenta/QuentaPrefs.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSelectAll = 40021;
constexpr int kAlign = 40113;
constexpr int kSelectionLock = 59231;
constexpr LPARAM kSelectionLockFromAnyWindow = 3501;
// The notification code of WM_COMMAND tells the two sources apart: 0 for a menu, 1 for an
// accelerator.
constexpr int kMenuCode = 0;
constexpr int kAcceleratorCode = 1;
// A table other than the main UI table, whose menu items get dynamic ids.
constexpr int kPluginTableId = 77;

// The time is a parameter, so the debounce tests choose their own message times and need not wait.
CommandMessage Command(int id, int code = kMenuCode, DWORD time = 0, LPARAM lParam = 0)
{
    CommandMessage message;
    message.id = id;
    message.code = code;
    message.time = time;
    message.lParam = lParam;
    return message;
}

class RecordingCallback : public ActionCallback {
  public:
    std::vector<int> executed;
    BOOL answer = TRUE;
    BOOL ExecuteAction(int id) override
    {
        // Noted before the answer is given, so a refused action is in the list as well.
        executed.push_back(id);
        return answer;
    }
};

// Texts and states of menu items; records what the bar executes.
class RecordingMenuSource : public MenuActionSource {
  public:
    std::vector<std::string> executed;
    bool GetMenuText(int, int actionId, std::string& text) override
    {
        // The text is made from the action id, so action 5 reads "Item 5".
        text = "Item " + std::to_string(actionId);
        return true;
    }
    bool GetDescription(int, int, std::string& text) override
    {
        text.clear();
        return true;
    }
    bool IsChecked(int, int) override { return false; }
    bool IsEnabled(int, int) override { return true; }
    bool IsVisible(int, int) override { return true; }
    bool Execute(int tableId, int actionId) override
    {
        // Table and action together, so action 5 of table 77 is noted as "77:5".
        executed.push_back(std::to_string(tableId) + ":" + std::to_string(actionId));
        return true;
    }
};

// The menu bar holds one item of a plug-in table, so it owns one dynamic
// id; the macro recorder records main-window commands.
class Routing : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetCommandDebounce();
        InitMacroRecorder();
        // Starts from the current preferences so that the override differs from them in a single
        // field.
        QuentaPrefsFields prefs = QuentaCurrentPrefs();
        prefs.showMenuSelections = 1;
        QuentaTestSetPrefsOverride(&prefs);
        macroRecorder->SetEnabled(TRUE);
        // Throws away lines left in the recorder, so that a test reads only its own.
        macroRecorder->TakeLines();

        MenuManager* menus = GetMenuManager();
        // The menu manager is shared by the whole program; TearDown puts this layout back.
        m_oldLayout = menus->Layout();
        MenuEntry submenu;
        submenu.kind = MenuEntry::Submenu;
        submenu.title = "&Plug-in";
        MenuEntry item;
        item.kind = MenuEntry::Action;
        item.tableId = kPluginTableId;
        item.actionId = 5;
        submenu.children.push_back(item);
        // Source and layout go in before SetUpMainMenuBar, which builds the bar from them.
        menus->SetActionSource(&m_menuSource);
        menus->SetLayout({submenu});
        menus->SetUpMainMenuBar();
        m_dynamicId = kDynamicMenuIdFirst;
        // Stops the test here if the id is not the bar's; the cases about dynamic ids would
        // otherwise prove nothing.
        ASSERT_TRUE(menus->GetMainMenuBar()->OwnsId(m_dynamicId));
    }
    void TearDown() override
    {
        KeyRouting& routing = GetKeyRouting();
        // Assigning a fresh value clears the table pointer and both flags, so the next test does
        // not begin in the middle of a keystroke.
        routing = KeyRouting();
        macroRecorder->SetEnabled(FALSE);
        QuentaTestSetPrefsOverride(nullptr);
        MenuManager* menus = GetMenuManager();
        // The source is a member of the fixture and has to be detached before it is destroyed.
        menus->SetActionSource(nullptr);
        menus->SetLayout(m_oldLayout);
    }

    RecordingNeighbours m_neighbours;
    RecordingMenuSource m_menuSource;
    std::vector<MenuEntry> m_oldLayout;
    int m_dynamicId = 0;
};

TEST_F(Routing, EachStepTakesItsCommandsAndStopsTheRest)
{
    // The double gives this index for whatever id it is asked about, so a recorded command reads
    // executeMainCommand(42) in each case.
    m_neighbours.commandIndex = 42;
    // The same dynamic id comes twice. From a menu it runs as "77:5" and is not recorded; from an
    // accelerator it passes the bar by, is recorded, and then finds no row.
    const struct {
        const char* what;
        BOOL batch;
        int id;
        int code;
        std::vector<std::string> calls;
        std::vector<std::string> menuExecuted;
        std::string recorded;
    } cases[] = {
        {"batch mode runs nothing", TRUE, kSelectAll, kMenuCode, {}, {}, ""},
        {"a row runs after the recorder",
         FALSE,
         kSelectAll,
         kMenuCode,
         {"SelectAllCommand"},
         {},
         "executeMainCommand(42)"},
        {"the bar runs its dynamic id", FALSE, kDynamicMenuIdFirst, kMenuCode, {}, {"77:5"}, ""},
        {"an accelerator never reaches the bar",
         FALSE,
         kDynamicMenuIdFirst,
         kAcceleratorCode,
         {},
         {},
         "executeMainCommand(42)"},
        {"an id without a row is recorded and ends there", FALSE, 61999, kMenuCode, {}, {}, "executeMainCommand(42)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_neighbours.batchMode = c.batch;
        m_neighbours.calls.clear();
        m_menuSource.executed.clear();
        DispatchCommandMessage(Command(c.id, c.code));
        EXPECT_EQ(c.calls, m_neighbours.calls);
        EXPECT_EQ(c.menuExecuted, m_menuSource.executed);
        // Taking the lines also empties the recorder, so the next case starts clean.
        std::string lines = macroRecorder->TakeLines();
        // A case that records nothing demands an empty text. The others search for their command,
        // since the recorder may put more text around it.
        if (c.recorded.empty())
            EXPECT_EQ("", lines);
        else
            EXPECT_NE(std::string::npos, lines.find(c.recorded)) << lines;
    }
}

TEST_F(Routing, ACommandWithoutAnIndexIsNotRecorded)
{
    // -1 stands for a command without an index: the row still runs, but the recorder has nothing
    // to name it by.
    m_neighbours.commandIndex = -1;
    DispatchCommandMessage(Command(kSelectAll));
    EXPECT_EQ(std::vector<std::string>{"SelectAllCommand"}, m_neighbours.calls);
    EXPECT_EQ("", macroRecorder->TakeLines());
}

TEST_F(Routing, ARoutedKeystrokeRunsOnlyTheTablesItem)
{
    // A valid index, so the missing recorder lines below come from the key routing and not from a
    // lack of an index.
    m_neighbours.commandIndex = 42;
    // One id that has a row and one that the bar owns, to show that the table goes before both.
    // kAlign has a row too but is left out, for the last case.
    const ActionDescription descriptions[] = {{kSelectAll, 0, 0, 0}, {m_dynamicId, 0, 0, 0}};
    ActionTable table(kPluginTableId, 0, "Keys", nullptr, 2, descriptions, nullptr);
    RecordingCallback callback;
    table.SetCallback(&callback);
    KeyRouting& routing = GetKeyRouting();
    routing.table = &table;

    const struct {
        const char* what;
        int id;
        BOOL answer;
        std::vector<int> executed;
        bool executedFlag;
    } cases[] = {
        {"the table's item runs instead of the row", kSelectAll, TRUE, {kSelectAll}, true},
        {"a refusing item leaves the flag clear", kSelectAll, FALSE, {kSelectAll}, false},
        {"a dynamic id is the table's too, not the bar's", m_dynamicId, TRUE, {m_dynamicId}, true},
        {"an id the table lacks runs nothing", kAlign, TRUE, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags are set again for each case, because a successful action leaves `executed`
        // set.
        routing.translating = true;
        routing.executed = false;
        callback.executed.clear();
        callback.answer = c.answer;
        m_neighbours.calls.clear();
        m_menuSource.executed.clear();

        EXPECT_EQ(0, DispatchCommandMessage(Command(c.id, kAcceleratorCode)));
        EXPECT_EQ(c.executed, callback.executed);
        EXPECT_EQ(c.executedFlag, routing.executed);
        // The dispatcher reports through `executed` and leaves `translating` as it found it.
        EXPECT_TRUE(routing.translating);
        EXPECT_TRUE(m_neighbours.calls.empty());
        EXPECT_TRUE(m_menuSource.executed.empty());
        EXPECT_EQ("", macroRecorder->TakeLines());
    }
}

class Debounce : public ::testing::Test {
  protected:
    void SetUp() override { ResetCommandDebounce(); }
    // Counts exact matches of the whole recorded text, arguments included.
    int Count(const std::string& call)
    {
        int n = 0;
        for (const std::string& c : m_neighbours.calls)
            n += c == call ? 1 : 0;
        return n;
    }
    RecordingNeighbours m_neighbours;
};

TEST_F(Debounce, AlignRunsOnceForABurstOfRepeats)
{
    // Each repeat takes the stamp, so repeats 200 ms apart never run.
    for (DWORD time : {1000u, 1200u, 1400u, 1600u})
        DispatchCommandMessage(Command(kAlign, kMenuCode, time));
    EXPECT_EQ(1, Count("AlignCommand"));
    // 1850 - 1600 = 250 ms, so a gap of exactly 250 ms is enough to run again.
    DispatchCommandMessage(Command(kAlign, kMenuCode, 1850));
    EXPECT_EQ(2, Count("AlignCommand"));
}

TEST_F(Debounce, SelectionLockAndAlignShareOneStamp)
{
    DispatchCommandMessage(Command(kAlign, kMenuCode, 1000));
    // Within 250 ms of the align: ignored, and the lock keeps the align's
    // stamp.
    DispatchCommandMessage(Command(kSelectionLock, kMenuCode, 1100, kSelectionLockFromAnyWindow));
    EXPECT_EQ(0, Count("NodeSelLock"));
    // 250 ms after the align at 1000. Had the ignored lock at 1100 taken the stamp, only 150 ms
    // would have passed and this one would be dropped too.
    DispatchCommandMessage(Command(kSelectionLock, kMenuCode, 1250, kSelectionLockFromAnyWindow));
    EXPECT_EQ(1, Count("NodeSelLock"));
    // The lock's stamp holds off the next align.
    DispatchCommandMessage(Command(kAlign, kMenuCode, 1400));
    EXPECT_EQ(1, Count("AlignCommand"));
    // 300 ms after the last press at 1400. The double remembers that it was locked at 1250, so the
    // same command now unlocks.
    DispatchCommandMessage(Command(kSelectionLock, kMenuCode, 1700, kSelectionLockFromAnyWindow));
    EXPECT_EQ(1, Count("NodeSelUnlock"));
}

TEST_F(Debounce, MessageTimesThatWrapStillCount)
{
    DispatchCommandMessage(Command(kAlign, kMenuCode, 0xFFFFFFF0u));
    // The unsigned difference across the wrap is 0x20, or 32 ms, so this repeat is dropped and
    // takes the stamp. The next one comes 0x1F0, or 496 ms, later and runs.
    DispatchCommandMessage(Command(kAlign, kMenuCode, 0x00000010u));
    EXPECT_EQ(1, Count("AlignCommand"));
    DispatchCommandMessage(Command(kAlign, kMenuCode, 0x00000200u));
    EXPECT_EQ(2, Count("AlignCommand"));
}

} // namespace
