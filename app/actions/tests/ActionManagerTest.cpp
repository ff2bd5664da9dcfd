// The action manager: activation, contexts, key translation with its
// fallback, the space-bar lookup, shortcut texts, the plug-in keys switch
// and the "actionMan" functions.
#include "ActionsTestSupport.h"

#include <app/actions/MainUITable.h>

#include <viewport/LiveShadeHosting.h>
#include <zirod/MtlEditorActions.h>

#include <services/neutral/NeutralStatusServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>

#include <baskel/Assert.h>

using namespace actiontest;

namespace {

constexpr ActionTableId kMainTable = 10;
constexpr ActionTableId kPluginTable = 11;

// Gives each test its own manager with two contexts, 0 for the main window and 1 for plug-ins.
// Tests add tables with AddTable and must activate them before a key can reach a callback.
class ActionManagerTest : public ActionsFixture {
  protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        m_manager.SetTranslationWindow(m_window.Handle());
        m_manager.RegisterActionContext(0, "main");
        m_manager.RegisterActionContext(1, "plug-in");
    }
    void TearDown() override
    {
        for (HACCEL accel : m_accels)
            DestroyAcceleratorTable(accel);
        ActionsFixture::TearDown();
    }
    // A registered table of `context` binding `entries`, with one item per
    // command of the entries.
    ActionTable* AddTable(ActionTableId id, ActionContextId context, const std::vector<ACCEL>& entries)
    {
        // A command bound to two keys is listed twice here, as command 100 is in the shortcut text
        // test.
        std::vector<int> commands;
        for (const ACCEL& entry : entries)
            commands.push_back(entry.cmd);
        // Allocated with new and not deleted by the test, because a registered table belongs to
        // the manager.
        ActionTable* table = new TestTable(id, context, commands);
        m_accels.push_back(MakeAccel(entries));
        table->SetHAccel(m_accels.back());
        m_manager.RegisterActionTable(table);
        return table;
    }

    // Declared before the manager, so it is destroyed after it and the translation window outlives
    // the manager that sends to it.
    CommandWindow m_window;
    AppActionManager m_manager{0};
    std::vector<HACCEL> m_accels;
};

// Covers both ends of a callback's service: a table takes one callback at a time, and deactivation
// cuts the links even when it answers FALSE.
TEST_F(ActionManagerTest, ActivationServesEachTableOnceAndDeactivationAlwaysUnlinks)
{
    ActionTable* table = AddTable(kMainTable, 0, {Accel(0, 'A', 100)});
    RecordingCallback first;
    RecordingCallback second;

    EXPECT_TRUE(m_manager.ActivateActionTable(&first, kMainTable));
    // Refused because the table is already served; the next call is refused because no table has
    // the id 999. Neither adds to the active list.
    EXPECT_FALSE(m_manager.ActivateActionTable(&second, kMainTable));
    EXPECT_FALSE(m_manager.ActivateActionTable(&second, 999));
    EXPECT_EQ(1, m_manager.NumActiveCallbacks());
    EXPECT_EQ(&first, table->GetCallback());
    EXPECT_EQ(table, first.GetTable());

    // The wrong callback: false, yet both links go.
    second.SetTable(table);
    EXPECT_FALSE(m_manager.DeactivateActionTable(&second, kMainTable));
    EXPECT_EQ(nullptr, table->GetCallback());
    EXPECT_EQ(nullptr, second.GetTable());
    // Still 1, because the entry on the active list belongs to the first callback and the second
    // was never on it.
    EXPECT_EQ(1, m_manager.NumActiveCallbacks());

    // The failed call cut the table's link to its callback, but the first callback is still
    // listed, so its own deactivation succeeds and empties the list.
    first.SetTable(table);
    EXPECT_TRUE(m_manager.DeactivateActionTable(&first, kMainTable));
    EXPECT_EQ(0, m_manager.NumActiveCallbacks());
}

// The active list holds callbacks, which the manager does not own, so clearing the tables leaves
// its count at 1.
TEST_F(ActionManagerTest, ClearingDeletesTablesAndContextsButKeepsTheActiveList)
{
    AddTable(kMainTable, 0, {Accel(kAccelControl, 'A', 100)});
    RecordingCallback callback;
    m_manager.ActivateActionTable(&callback, kMainTable);

    m_manager.ClearActionTables();
    EXPECT_EQ(0, m_manager.NumActionTables());
    EXPECT_EQ(0, m_manager.NumActionContexts());
    EXPECT_EQ(1, m_manager.NumActiveCallbacks());
    // A key that still arrives reaches only the fallback.
    EXPECT_FALSE(Translate(m_manager, m_window.Handle(), 'A', kAccelControl));
    EXPECT_TRUE(callback.executed.empty());
}

TEST_F(ActionManagerTest, ContextsKeepTheFirstNameAndTheirSavedState)
{
    ConfigManager* config = getCfgMgr();
    config->setSection("ActionContext");
    // The key ends in the context id in hexadecimal: 26 is 1 * 16 + 10, hence 1a. It is written
    // before the context is registered, because registration picks up the saved state.
    config->putInt("Context_1a", 0);

    EXPECT_TRUE(m_manager.RegisterActionContext(5, "first"));
    EXPECT_FALSE(m_manager.RegisterActionContext(5, "second"));
    EXPECT_EQ("first", m_manager.FindActionContext(5)->m_name);
    EXPECT_TRUE(m_manager.IsActionContextEnabled(5));
    EXPECT_TRUE(m_manager.RegisterActionContext(26, "saved off"));
    EXPECT_FALSE(m_manager.IsActionContextEnabled(26));
    // An id that was never registered counts as disabled.
    EXPECT_FALSE(m_manager.IsActionContextEnabled(77));

    m_manager.FindActionContext(5)->m_enabled = false;
    // Four states are written: contexts 0 and 1 from SetUp, then 5 and 26. The refused second
    // registration of 5 adds none.
    EXPECT_EQ(4, m_manager.SaveActionContextStates());
    EXPECT_EQ("0", IniText("ActionContext", "Context_5"));
    EXPECT_EQ("0", IniText("ActionContext", "Context_1a"));
    EXPECT_EQ("1", IniText("ActionContext", "Context_1"));
}

// Both tables bind Ctrl+A, to 100 and 200, so each row shows which table wins the key under one
// mix of switches. Only the plug-in table, in context 1, binds F5.
TEST_F(ActionManagerTest, KeysGoToTheNewestTableThatRunsThemThenToTheFallback)
{
    AddTable(kMainTable, 0, {Accel(kAccelControl, 'A', 100)});
    AddTable(kPluginTable, 1, {Accel(kAccelControl, 'A', 200), Accel(0, VK_F5, 201)});
    RecordingCallback mainCallback;
    RecordingCallback pluginCallback;
    m_manager.ActivateActionTable(&mainCallback, kMainTable);
    m_manager.ActivateActionTable(&pluginCallback, kPluginTable);

    struct Case {
        const char* what;
        WORD key;
        BYTE modifiers;
        bool pluginKeys;
        // Makes the plug-in table answer command 200 as disabled, which leaves its Ctrl+A entry
        // bound but unable to run.
        bool disable200;
        bool disableContext1;
        BOOL translated;
        std::vector<int> mainRuns;
        std::vector<int> pluginRuns;
        // Commands that reached the window outside a table's translation, which is how the
        // fallback keys arrive.
        std::vector<int> plainCommands;
    };
    const Case cases[] = {
        {"newest table first", 'A', kAccelControl, true, false, false, TRUE, {}, {200}, {}},
        {"a disabled command falls through", 'A', kAccelControl, true, true, false, TRUE, {100}, {}, {}},
        {"plug-in keys off: context 0 only", 'A', kAccelControl, false, false, false, TRUE, {100}, {}, {}},
        {"plug-in keys off: a plug-in key is not taken", VK_F5, 0, false, false, false, FALSE, {}, {}, {}},
        {"a disabled context takes no key", VK_F5, 0, true, false, true, FALSE, {}, {}, {}},
        {"fallback Backspace", VK_BACK, 0, false, false, false, TRUE, {}, {}, {40233}},
        {"fallback Escape", VK_ESCAPE, 0, true, false, false, TRUE, {}, {}, {40197}},
        {"an unbound key", 'Q', 0, true, false, false, FALSE, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one manager, one window and both callbacks, so the records are emptied
        // and all three switches set again for each row; otherwise a row would see the state of
        // the one before.
        mainCallback.executed.clear();
        pluginCallback.executed.clear();
        m_window.plain.clear();
        m_manager.SetPluginKeysEnabled(c.pluginKeys);
        DisabledCommands()[kPluginTable] = c.disable200 ? std::set<int>{200} : std::set<int>{};
        m_manager.FindActionContext(1)->m_enabled = !c.disableContext1;

        EXPECT_EQ(c.translated, Translate(m_manager, m_window.Handle(), c.key, c.modifiers));
        EXPECT_EQ(c.mainRuns, mainCallback.executed);
        EXPECT_EQ(c.pluginRuns, pluginCallback.executed);
        std::vector<int> plain;
        for (const CommandWindow::Plain& p : m_window.plain)
            plain.push_back(p.command);
        EXPECT_EQ(c.plainCommands, plain);
        // The routing record is shared by the whole program, so it must be back at rest after each
        // key, whether a table ran it, the fallback took it or nothing did. A record left
        // translating would make the window treat its next plain command as a table's.
        const KeyRouting& routing = GetKeyRouting();
        EXPECT_FALSE(routing.translating);
        EXPECT_FALSE(routing.executed);
        EXPECT_EQ(nullptr, routing.table);
    }
}

// TranslateAccelerator answers "matched" for a greyed item of the window's
// menu without sending the command: the older table gets the key.
TEST_F(ActionManagerTest, AGreyedMenuCommandPassesTheKeyToTheOlderTable)
{
    // Both tables are in context 0, so the plug-in keys switch has no part in the result.
    AddTable(kMainTable, 0, {Accel(kAccelControl, 'A', 100)});
    AddTable(kPluginTable, 0, {Accel(kAccelControl, 'A', 200)});
    RecordingCallback mainCallback;
    RecordingCallback newerCallback;
    m_manager.ActivateActionTable(&mainCallback, kMainTable);
    m_manager.ActivateActionTable(&newerCallback, kPluginTable);
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    // The item carries command 200, the newer table's, so only that table's Ctrl+A meets a greyed
    // item; command 100 is not on the menu.
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 200, "greyed");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "menu");
    SetMenu(m_window.Handle(), bar);

    EXPECT_TRUE(Translate(m_manager, m_window.Handle(), 'A', kAccelControl));
    EXPECT_TRUE(newerCallback.executed.empty());
    EXPECT_EQ(std::vector<int>{100}, mainCallback.executed);

    // The bar is taken off the window before it is destroyed, since a window destroys the menu it
    // still holds. Destroying the bar also destroys the popup attached to it.
    SetMenu(m_window.Handle(), nullptr);
    DestroyMenu(bar);
}

// The lookup wants Space with no modifier, in a table that is active and whose keys are switched
// on.
TEST_F(ActionManagerTest, SpaceBarActionIsThePlainSpaceOfATableThatTakesPart)
{
    AddTable(kMainTable, 0, {Accel(kAccelControl, VK_SPACE, 301), Accel(0, 'S', 302)});
    ActionTable* plugin = AddTable(kPluginTable, 1, {Accel(0, VK_SPACE, 300)});
    RecordingCallback mainCallback;
    RecordingCallback pluginCallback;
    m_manager.ActivateActionTable(&mainCallback, kMainTable);
    // The main table binds only Ctrl+Space and a plain S, and the plug-in table is not active yet,
    // so there is nothing to find.
    EXPECT_EQ(nullptr, m_manager.FindSpaceBarAction());

    m_manager.ActivateActionTable(&pluginCallback, kPluginTable);
    m_manager.SetPluginKeysEnabled(TRUE);
    EXPECT_EQ(plugin->GetAction(300), m_manager.FindSpaceBarAction());
    m_manager.SetPluginKeysEnabled(FALSE);
    // With plug-in keys off only context 0 takes part, so the plain Space of context 1 is passed
    // over.
    EXPECT_EQ(nullptr, m_manager.FindSpaceBarAction());
}

TEST_F(ActionManagerTest, ShortcutTextsJoinEveryEntryOfTheCommand)
{
    AddTable(kMainTable, 0,
             {Accel(kAccelControl, 'A', 100), Accel(0, VK_F5, 100), Accel(kAccelAlt, '1', 101),
              Accel(kAccelShift, VK_OEM_3, 102), Accel(0, VK_NUMPAD5, 103), Accel(0, VK_F1, 104),
              Accel(kAccelAlt | kAccelShift | kAccelControl, VK_SPACE, 105)});
    struct Case {
        int command;
        BOOL answer;
        const char* text;
    };
    // Command 100 has two entries, joined with a comma in table order. Command 105 shows the fixed
    // order of modifiers: "Alt+", "Shift+", "Ctrl+", then "Space". Command 106 has no key and
    // answers FALSE. Command 40020 is not in the table either, yet it answers a text, so that text
    // does not come from the table's entries.
    const Case cases[] = {
        {100, TRUE, "Ctrl+A, F5"}, {101, TRUE, "Alt+1"},    {102, TRUE, "Shift+`"},
        {103, TRUE, "Num 5"},      {104, TRUE, "p"},        {105, TRUE, "Alt+Shift+Ctrl+Space"},
        {106, FALSE, ""},          {40020, TRUE, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CStr text;
        EXPECT_EQ(c.answer, m_manager.GetActionShortcutText(kMainTable, c.command, text));
        EXPECT_STREQ(c.text, text.data());
    }
    // Starts with a text of its own to show that an unknown table leaves the caller's string as it
    // was.
    CStr untouched = "kept";
    EXPECT_FALSE(m_manager.GetActionShortcutText(999, 100, untouched));
    EXPECT_STREQ("kept", untouched.data());
}

// A class that offers two tables, the second of them missing.
class TableClass : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "tables"; }
    SClass_ID SuperClassID() override { return 0x1040; }
    Class_ID ClassID() override { return Class_ID(0x51, 0x52); }
    const char* Category() override { return ""; }
    int NumActionTables() override { return 2; }
    ActionTable* GetActionTable(int index) override
    {
        // Index 1 is within the count the class gives but yields null, which is the case the
        // start-up test needs.
        return index == 0 ? new TestTable(kPluginTable, 1, {200}) : nullptr;
    }
};

TEST_F(ActionManagerTest, StartUpRegistersTheMainTableThenEveryClassTable)
{
    TableClass tables;
    ClassDirectory directory;
    directory.AddClass(&tables, 0, 0);
    m_manager.RegisterClassActionTables(&directory);

    // The track view's table comes from a service these tests leave neutral.
    ASSERT_EQ(4, m_manager.NumActionTables());
    // The ids prove the order: the main UI table first, then the two built-in tables, then the
    // class's own. The count is asserted above because these indexes rely on it.
    EXPECT_EQ(0u, m_manager.GetActionTable(0)->GetId());
    EXPECT_EQ(kLiveShadeActionTableId, m_manager.GetActionTable(1)->GetId());
    EXPECT_EQ(kMtlEditorActionTableId, m_manager.GetActionTable(2)->GetId());
    EXPECT_EQ(kPluginTable, m_manager.GetActionTable(3)->GetId());
    // The missing table is reported and left out.
    EXPECT_EQ(1, GetAssertCount());
    // The main UI callback is shared by the whole program and outlives this test's manager. It is
    // deactivated and its manager pointer cleared so that later tests do not reach a destroyed
    // manager.
    m_manager.DeactivateActionTable(&GetMainUICallback(), 0);
    GetMainUICallback().SetManager(nullptr);
}

class StatusRecorder : public NeutralStatusServices {
  public:
    void StatusSyncActionToggleButton(int command) override { synced.push_back(command); }
    std::vector<int> synced;
};

TEST_F(ActionManagerTest, PluginKeysSwitchIsWrittenAndShownAtOnce)
{
    // Lives on the stack, so it has to be uninstalled before the test ends.
    StatusRecorder status;
    InstallStatusServices(&status);
    m_manager.SetPluginKeysEnabled(FALSE);
    EXPECT_FALSE(m_manager.IsPluginKeysEnabled());
    EXPECT_EQ("0", IniText("PlugInKeys", "Enabled"));
    m_manager.SetPluginKeysEnabled(TRUE);
    EXPECT_EQ("1", IniText("PlugInKeys", "Enabled"));
    // One entry for each call of the switch, off and then on: the toggle button is synced both
    // times.
    EXPECT_EQ((std::vector<int>{30761, 30761}), status.synced);
    InstallStatusServices(nullptr);
}

TEST_F(ActionManagerTest, ScriptFunctionsRunActionsAndRefuseUnknownIds)
{
    AddTable(kMainTable, 0, {Accel(0, 'A', 100)});
    RecordingCallback callback;
    m_manager.ActivateActionTable(&callback, kMainTable);

    // Calls the function as a script would, with a table id and the action's persistent id as
    // text; for these tables that text is the command number in decimal.
    auto execute = [&](int table, const char* id) {
        FPParams params;
        FPValue value;
        value.Load(TYPE_INT, table);
        params.Add(value);
        value.Load(TYPE_STRING, id);
        params.Add(value);
        FPValue result;
        // The dispatch itself succeeds even when the action is refused; the refusal shows only in
        // the result value.
        EXPECT_EQ(FPS_OK, m_manager.DispatchFunction(kFnExecuteAction, 0, result, &params));
        return result.AsInt() != 0;
    };
    EXPECT_TRUE(execute(kMainTable, "100"));
    EXPECT_EQ(std::vector<int>{100}, callback.executed);
    // Command 101 is not in the table, and the next call names a table that does not exist; both
    // give a false result.
    EXPECT_FALSE(execute(kMainTable, "101"));
    EXPECT_FALSE(execute(999, "100"));

    FPValue result;
    // A function id the manager does not know answers -1, here with no parameters at all.
    EXPECT_EQ(-1, m_manager.DispatchFunction(4, 0, result, nullptr));
    EXPECT_EQ(4, static_cast<int>(m_manager.functions.size()));
    EXPECT_EQ("executeAction", m_manager.functions[0].internal_name);
}

// Looks at the program's own manager, not the fixture's, and checks that the interface lookup
// finds that same object.
TEST_F(ActionManagerTest, TheProgramsManagerIsTheCoreInterface)
{
    EXPECT_EQ(static_cast<BaseInterface*>(&GetAppActionManager()), GetCOREInterface(ACTION_MANAGER_INTERFACE));
    EXPECT_EQ(FP_CORE, GetAppActionManager().flags);
    EXPECT_EQ("actionMan", GetAppActionManager().internal_name);
}

} // namespace
