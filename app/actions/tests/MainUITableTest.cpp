// The main UI action table: its descriptions, building, execution through
// the main window, menu texts, its dynamic menus and the checked, enabled
// and visible states.
#include "ActionsTestSupport.h"

#include <app/Application.h>
#include <app/actions/MainUITable.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralViewportServices.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewportSubsystem.h>

#include <orvane/TriObject.h>
#include <orvane/interact/OsnapManager.h>

#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace actiontest;

namespace {

TEST(MainUIDescriptions, HoldTheFixedRowsAndGroupCounts)
{
    ASSERT_EQ(305, kMainUIDescriptionCount);
    std::set<int> commands;
    std::map<int, int> groups;
    for (int i = 0; i < kMainUIDescriptionCount; ++i) {
        commands.insert(kMainUIDescriptions[i].m_cmd);
        groups[kMainUIDescriptions[i].m_categoryResourceID]++;
    }
    // As many distinct commands as rows means that no command occurs twice.
    EXPECT_EQ(305u, commands.size());
    // Maps each category's string id to its number of rows. The counts add up to 305, so a new row
    // needs both its group's count and the total raised; a row with an unlisted category fails as
    // well.
    const std::map<int, int> expected = {{61104, 137}, {61105, 31}, {61106, 4}, {61107, 23}, {61108, 53},
                                         {61111, 8},   {61112, 5},  {61113, 6}, {61114, 7},  {61115, 6},
                                         {61116, 4},   {61215, 6},  {61268, 15}};
    EXPECT_EQ(expected, groups);

    auto row = [](int i) {
        const ActionDescription& d = kMainUIDescriptions[i];
        return std::vector<int>{d.m_cmd, d.m_descriptionResourceID, d.m_shortNameResourceID, d.m_categoryResourceID};
    };
    // The first and the last row pin both ends of the table, so a shifted order is noticed. Row 11
    // has four different values and would show swapped columns.
    EXPECT_EQ((std::vector<int>{417, 21036, 21036, 61104}), row(0));
    EXPECT_EQ((std::vector<int>{40020, 61229, 61230, 61107}), row(11));
    EXPECT_EQ((std::vector<int>{40631, 60069, 60069, 61104}), row(304));
}

class MainUITableTest : public ActionsFixture {
  protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        // Set before the table is built and used, so that the commands it sends arrive in the
        // recording window.
        m_manager.SetTranslationWindow(m_window.Handle());
        m_table = BuildMainUIActionTable(m_manager);
    }
    void TearDown() override
    {
        // The callback object is global and outlives m_manager, which is a member of the fixture.
        // It is deactivated while the manager still exists and then loses its pointer to it, so
        // the next test does not meet a dangling one.
        m_manager.DeactivateActionTable(&GetMainUICallback(), kMainUIActionTableId);
        GetMainUICallback().SetManager(nullptr);
        ActionsFixture::TearDown();
    }

    CommandWindow m_window;
    AppActionManager m_manager{0};
    ActionTable* m_table = nullptr;
};

TEST_F(MainUITableTest, IsBuiltFromAccelerator103AndActivatedInContext0)
{
    ASSERT_EQ(m_table, m_manager.FindActionTable(kMainUIActionTableId));
    EXPECT_EQ(0, m_manager.GetActionTableIndex(kMainUIActionTableId));
    EXPECT_EQ(305, m_table->Count());
    // Fewer accelerators than the 305 actions: the resource also holds keys without an item, as
    // checked below.
    EXPECT_EQ(98, CopyAcceleratorTableA(m_table->GetHAccel(), nullptr, 0));
    EXPECT_EQ(kMainUIContextId, m_table->GetContextId());
    EXPECT_STREQ("Main UI", m_table->GetName());
    ASSERT_NE(nullptr, m_manager.FindActionContext(kMainUIContextId));
    EXPECT_EQ("Main UI", m_manager.FindActionContext(kMainUIContextId)->m_name);
    EXPECT_EQ(&GetMainUICallback(), m_table->GetCallback());
    EXPECT_TRUE(m_table->GetAction(kSnapOverrideMenuCommand)->IsDynamicMenu());
    EXPECT_TRUE(m_table->GetAction(kSubObjectMenuCommand)->IsDynamicMenu());
    EXPECT_FALSE(m_table->GetAction(40003)->IsDynamicMenu());
    // Space, Backspace and Escape have no item.
    EXPECT_EQ(nullptr, m_table->GetAction(40075));
    EXPECT_EQ(nullptr, m_manager.FindSpaceBarAction());

    CStr text;
    // The shortcut text is worked out from the accelerator table, and the menu text carries the
    // label without the key.
    EXPECT_TRUE(m_manager.GetActionShortcutText(kMainUIActionTableId, 40003, text));
    EXPECT_STREQ("Ctrl+O", text.data());
    EXPECT_TRUE(m_table->GetMenuText(40003, text));
    EXPECT_STREQ("&Open...", text.data());
}

TEST_F(MainUITableTest, ActionsAndKeysSendTheCommandToTheMainWindow)
{
    ASSERT_TRUE(m_table->GetAction(40006)->Execute());
    ASSERT_EQ(1u, m_window.plain.size());
    EXPECT_EQ(40006, m_window.plain[0].command);
    // Code 1 with a zero lParam is what WM_COMMAND carries for an accelerator, so the window
    // receives the same message from an executed action as from a key press.
    EXPECT_EQ(1, m_window.plain[0].code);
    EXPECT_EQ(0, m_window.plain[0].lParam);

    // Emptied so that the next count covers the key press alone.
    m_window.plain.clear();
    EXPECT_TRUE(Translate(m_manager, m_window.Handle(), 'O', kAccelControl));
    ASSERT_EQ(1u, m_window.plain.size());
    EXPECT_EQ(40003, m_window.plain[0].command);
    EXPECT_EQ(1, m_window.plain[0].code);
}

TEST_F(MainUITableTest, RecentFileEntriesShowTheirNumberAndDoubledAmpersands)
{
    ConfigManager* config = getCfgMgr();
    config->setSection("Filelist");
    config->putString("File1", "C:\\scenes\\R&D.lumo");
    CStr text;
    ASSERT_TRUE(m_table->GetMenuText(203, text));
    // In a menu text a single '&' marks the access letter. The number gets one, and the '&' of the
    // path is doubled so that it is displayed and does not become a second mark.
    EXPECT_STREQ("&1 C:\\scenes\\R&&D.lumo", text.data());
    // No key: the button text.
    ASSERT_TRUE(m_table->GetMenuText(204, text));
    EXPECT_STREQ("Recent File 2", text.data());
    // Entries beyond the list's length are hidden, keys or not.
    config->putString("File5", "C:\\five.lumo");
    for (int command = 207; command <= 211; ++command)
        EXPECT_FALSE(m_table->IsItemVisible(command)) << command;
    EXPECT_TRUE(m_table->IsItemVisible(40003));
}

// One object answers for four service interfaces. The tests set its plain fields and the overrides
// hand them out; calls not overridden here go to the neutral base classes. The default values
// describe an idle program: nothing selected, nothing edited, no active viewport.
class StatesDouble : public NeutralAppShellServices,
                     public NeutralSelectServices,
                     public NeutralCmdPanelServices,
                     public NeutralViewportServices {
  public:
    int GetLockUILayoutPref() override { return lock; }
    int GetViewportTipsPref() override { return tips; }
    int NodeSelGetCount(NodeSelection*) override { return selected; }
    // openToo selects the field that answers, so a test can tell whether a command asked for
    // closed groups or counted open ones too.
    BOOL HasGroupHead(NodeSelection*, BOOL openToo) override { return openToo ? openHead : closedHead; }
    BOOL HasGroupMember(NodeSelection*, BOOL) override { return FALSE; }
    int TaskGetSubObjectLevel() override { return level; }
    BaseObject* TaskGetEditedObject() override { return edited; }
    // Stores the new level, which lets a test see the effect of choosing a menu entry.
    void TaskSetSubObjectLevel(int newLevel, BOOL) override { level = newLevel; }
    // The index counts types from 0 while levels count from 1, since level 0 is the object itself.
    // Level 2 therefore has index 1, "Face".
    const char* GetSubObjectTypeName(BaseObject*, int index) override { return index == 0 ? "Vertex" : "Face"; }
    int GetActiveViewportIndex() override { return activeSlot; }
    int GetActiveViewType() override { return viewType; }
    BOOL HasSavedActiveView() override { return savedView; }
    const char* GetActiveViewportLabel() override { return "Top"; }

    int lock = 0;
    // On by default, because the tips command carries its mark when tips are off; with 0 here an
    // untouched double would show it as checked.
    int tips = 1;
    int selected = 0;
    BOOL closedHead = FALSE;
    BOOL openHead = FALSE;
    int level = 0;
    Object* edited = nullptr;
    // -1 means that no viewport is active.
    int activeSlot = -1;
    int viewType = 0;
    BOOL savedView = FALSE;
};

// Adds an application object and the service double to the built table, so that the checked,
// enabled and visible states can be driven from m_states and m_app.
class MainUIStatesTest : public MainUITableTest {
  protected:
    void SetUp() override
    {
        MainUITableTest::SetUp();
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        SetApplication(m_app.get());
        InstallAppShellServices(&m_states);
        InstallSelectServices(&m_states);
        InstallCmdPanelServices(&m_states);
        InstallViewportServices(&m_states);
    }
    void TearDown() override
    {
        // The services are global pointers to m_states, which dies with the fixture, so they are
        // taken back first; the same holds for the application pointer and m_app.
        InstallAppShellServices(nullptr);
        InstallSelectServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallViewportServices(nullptr);
        SetApplication(nullptr);
        MainUITableTest::TearDown();
    }

    std::unique_ptr<Application> m_app;
    StatesDouble m_states;
};

TEST_F(MainUIStatesTest, CheckMarksFollowTheStateTheirCommandSwitches)
{
    struct Case {
        const char* what;
        std::function<void(StatesDouble&, Application&)> set;
        int command;
        BOOL checked;
    };
    // Expert mode and layout lock are each tested with the other one switched on, which catches a
    // command that reads its neighbour's state. Command 101 works in reverse and is checked while
    // tips are off. Each hide command tests its own category bit: 0x01 marks geometry and leaves
    // shapes unmarked, 0x08 marks cameras and 0x80 particles.
    const Case cases[] = {
        {"expert mode on", [](StatesDouble&, Application& a) { a.m_expertMode = 1; }, 40264, TRUE},
        {"expert mode off, layout locked", [](StatesDouble& s, Application&) { s.lock = 1; }, 40264, FALSE},
        {"layout lock", [](StatesDouble& s, Application&) { s.lock = 1; }, 409, TRUE},
        {"layout lock off, expert mode", [](StatesDouble&, Application& a) { a.m_expertMode = 1; }, 409, FALSE},
        {"tips on", [](StatesDouble&, Application&) {}, 101, FALSE},
        {"tips off", [](StatesDouble& s, Application&) { s.tips = 0; }, 101, TRUE},
        {"window selection", [](StatesDouble&, Application& a) { a.m_crossing = 0; }, 40131, TRUE},
        {"crossing selection", [](StatesDouble&, Application& a) { a.m_crossing = 1; }, 40131, FALSE},
        {"crossing selection", [](StatesDouble&, Application& a) { a.m_crossing = 1; }, 40132, TRUE},
        {"hide geometry", [](StatesDouble&, Application& a) { a.m_scene.SetHideByCategoryFlags(0x01); }, 40190, TRUE},
        {"hide shapes", [](StatesDouble&, Application& a) { a.m_scene.SetHideByCategoryFlags(0x01); }, 40191, FALSE},
        {"hide cameras", [](StatesDouble&, Application& a) { a.m_scene.SetHideByCategoryFlags(0x08); }, 40185, TRUE},
        {"hide particles", [](StatesDouble&, Application& a) { a.m_scene.SetHideByCategoryFlags(0x80); }, 40189, TRUE},
        {"a command without a mark", [](StatesDouble&, Application&) {}, 40003, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assignment resets the fields but keeps the object's address, so the installed service
        // pointers stay valid.
        m_states = StatesDouble();
        // The application object is shared by all cases, so what one case sets has to be undone
        // for the next. m_crossing is not reset here; the cases that depend on it set it
        // themselves.
        m_app->m_expertMode = 0;
        m_app->m_scene.SetHideByCategoryFlags(0);
        c.set(m_states, *m_app);
        EXPECT_EQ(c.checked, m_table->IsChecked(c.command)) << c.command;
    }
}

TEST_F(MainUIStatesTest, CommandsAreEnabledOnlyWhenTheyCanRun)
{
    struct Case {
        const char* what;
        std::function<void(StatesDouble&)> set;
        int command;
        BOOL enabled;
    };
    // Most rules come as a pair, one state that allows the command and one that forbids it.
    // Ungrouping needs a closed group and also object level: the same group at level 1 disables
    // it. Saving a view needs an active slot, and then the view type counts: 0 and 10 are allowed,
    // 9 is not. Restoring needs a saved view besides the slot.
    const Case cases[] = {
        {"clone, nothing selected", [](StatesDouble&) {}, 40213, FALSE},
        {"clone, one selected", [](StatesDouble& s) { s.selected = 1; }, 40213, TRUE},
        {"ungroup a closed group", [](StatesDouble& s) { s.closedHead = TRUE; }, 40141, TRUE},
        {"ungroup at a sub-object level",
         [](StatesDouble& s) {
             s.closedHead = TRUE;
             s.level = 1;
         },
         40141, FALSE},
        {"close an open group", [](StatesDouble& s) { s.openHead = TRUE; }, 40143, TRUE},
        {"save view, no active slot", [](StatesDouble&) {}, 40227, FALSE},
        {"save view, user view", [](StatesDouble& s) { s.activeSlot = 0; }, 40227, TRUE},
        {"save view, object view 9",
         [](StatesDouble& s) {
             s.activeSlot = 0;
             s.viewType = 9;
         },
         40227, FALSE},
        {"save view, object view 10",
         [](StatesDouble& s) {
             s.activeSlot = 0;
             s.viewType = 10;
         },
         40227, TRUE},
        {"restore view, none saved", [](StatesDouble& s) { s.activeSlot = 0; }, 40228, FALSE},
        {"restore view, saved",
         [](StatesDouble& s) {
             s.activeSlot = 0;
             s.savedView = TRUE;
         },
         40228, TRUE},
        {"a command without a rule", [](StatesDouble&) {}, 40003, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the idle defaults, so each case states just what differs from them.
        m_states = StatesDouble();
        c.set(m_states);
        EXPECT_EQ(c.enabled, m_table->IsEnabled(c.command)) << c.command;
    }
}

TEST_F(MainUIStatesTest, ALockedSelectionGreysTheCommandsThatWouldChangeItOnTheMenuToo)
{
    // A scene with a node, so the four commands could run.
    RootNode* root = new RootNode;
    m_app->m_scene.rootNode = root;
    root->AddChild(static_cast<Node*>(GetNodeClassDesc()->Create(FALSE)), -1);
    const int locked[] = {40021, 40043, 40044, 40109};
    const int others[] = {40003, 40264};
    // A small menu of its own takes the place of the main menu, so the greying can be read back
    // without building the whole menu bar.
    HMENU menu = CreateMenu();
    for (int command : locked)
        AppendMenuA(menu, MF_STRING, command, "locked");
    for (int command : others)
        AppendMenuA(menu, MF_STRING, command, "other");
    m_app->m_mainMenu = menu;
    // GetMenuState returns -1 for a command the menu lacks, and that value has the grey bit set
    // too. Each command asked about must therefore have been appended above, or it would pass for
    // greyed.
    auto greyed = [menu](int command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };

    // The shell's own answer, as the selection lock reaches it.
    InstallApplicationShell();
    // Locking comes first and unlocking second, so the second pass shows that both the action
    // state and the menu item return to normal.
    for (BOOL lock : {TRUE, FALSE}) {
        SCOPED_TRACE(lock ? "locked" : "unlocked");
        SetSelectionLockMenuState(lock);
        for (int command : locked) {
            EXPECT_EQ(!lock, m_table->IsEnabled(command)) << command;
            EXPECT_EQ(bool(lock), greyed(command)) << command;
        }
        for (int command : others) {
            EXPECT_TRUE(m_table->IsEnabled(command)) << command;
            EXPECT_FALSE(greyed(command)) << command;
        }
    }
    // The double goes back in, and the application lets go of the menu before it is destroyed.
    InstallAppShellServices(&m_states);
    m_app->m_mainMenu = nullptr;
    DestroyMenu(menu);
}

TEST_F(MainUIStatesTest, UndoAndRedoFollowTheSceneUndoManager)
{
    UndoManager* undo = getUndoMgr();
    ASSERT_NE(nullptr, undo);
    // The history is global; starting from an empty one makes the first check meaningful.
    undo->reset();
    EXPECT_FALSE(m_table->IsEnabled(40015));
    int before = 0;
    int after = 1;
    auto restore = [](void*, int) {};
    // The callbacks do nothing, as only the presence of a step matters: the two values and their
    // sizes fill the before and after halves that a step consists of.
    undo->addOp(restore, sizeof before, &before, restore, sizeof after, &after, 0);
    EXPECT_TRUE(m_table->IsEnabled(40015));
    EXPECT_FALSE(m_table->IsEnabled(40016));
    // The single step moves from the undo side to the redo side, so the two commands swap their
    // states.
    undo->undo();
    EXPECT_FALSE(m_table->IsEnabled(40015));
    EXPECT_TRUE(m_table->IsEnabled(40016));
    undo->reset();
}

// The Views menu's undo and redo of a view change, answered by the
// program's own viewport panel.
TEST_F(MainUIStatesTest, ViewUndoAndRedoFollowTheActiveViewportsOwnHistory)
{
    constexpr int kUndoView = 40104;
    constexpr int kRedoView = 40101;
    constexpr int kZoomName = 20015;
    constexpr int kDriverSection = 20166;
    // From here the viewport services are the program's own and no longer the double, which is why
    // the last line of the test installs m_states again.
    InstallViewportSubsystem();
    // A graphics driver is named, as after the program's first start:
    // without one the panel asks for it.
    getCfgMgr()->setSection(getResMgr()->getString(kDriverSection));
    getCfgMgr()->putString("GFXRenderer", "SZB7.tvx");
    getCfgMgr()->putString("GFXDevice", "GDI7.tvx");
    // The parent is created without WS_VISIBLE, so no window appears during the test.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ViewPanel* panel = NewViewPanel(parent, WS_CHILD);
    ASSERT_NE(nullptr, panel);
    // The commands ask for the active viewport, so the index has to be chosen before the states
    // are checked.
    panel->SetActiveViewportIndex(0);
    Viewport* top = panel->GetViewport(0);
    EXPECT_FALSE(m_table->IsEnabled(kUndoView));
    EXPECT_FALSE(m_table->IsEnabled(kRedoView));

    // A view change is recorded in two halves around the change, before and after. Both carry the
    // same name id, and the order of these three calls matters: the zoom has to lie between the
    // halves.
    RecordViewUndo(top, kViewUndoBefore, kZoomName);
    ZoomViewport(top, 3.0f);
    RecordViewUndo(top, kViewUndoAfter, kZoomName);
    EXPECT_TRUE(m_table->IsEnabled(kUndoView));
    EXPECT_FALSE(m_table->IsEnabled(kRedoView));

    ViewportUndoViewChange(top);
    EXPECT_FALSE(m_table->IsEnabled(kUndoView));
    EXPECT_TRUE(m_table->IsEnabled(kRedoView));

    // Another viewport has a history of its own.
    panel->SetActiveViewportIndex(1);
    EXPECT_FALSE(m_table->IsEnabled(kUndoView));
    EXPECT_FALSE(m_table->IsEnabled(kRedoView));

    // The panel is taken down before its parent, because destroying a window also destroys its
    // child windows.
    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(&m_states);
}

TEST_F(MainUIStatesTest, ViewMenuTextsNameTheActiveViewport)
{
    CStr text;
    m_states.activeSlot = 0;
    ASSERT_TRUE(m_table->GetMenuText(40227, text));
    // The label "Top" is put into the middle of the command's text.
    EXPECT_STREQ("&Save Active Top View", text.data());
    m_states.activeSlot = -1;
    ASSERT_TRUE(m_table->GetMenuText(40228, text));
    // Without an active viewport the label is left empty, hence the two blanks, although the
    // double would still answer "Top" if its label were used.
    EXPECT_STREQ("Restore &Active  View", text.data());
}

// Reports two sub-object types, so the menu has two levels to list below the object level.
class TwoTypeObject : public DummyObject {
  public:
    int NumSubObjTypes() override { return 2; }
};

TEST_F(MainUIStatesTest, SubObjectMenuListsTheEditedObjectsLevels)
{
    // With no edited object the menu stays empty; not even the object level is listed.
    DynamicMenu empty(GetSubObjectMenuCallback());
    FillSubObjectMenu(empty);
    EXPECT_TRUE(empty.Entries().empty());

    TwoTypeObject* object = new TwoTypeObject;
    m_states.edited = object;
    m_states.level = 2;
    DynamicMenu menu(GetSubObjectMenuCallback());
    FillSubObjectMenu(menu);
    // One entry for the object level plus one for each of the two types.
    ASSERT_EQ(3u, menu.Entries().size());
    EXPECT_EQ("Object Level", menu.Entries()[0].text);
    EXPECT_EQ(0u, menu.Entries()[0].flags);
    EXPECT_EQ("Face", menu.Entries()[2].text);
    // An entry's id is its level, and the entry of the current level carries the check mark. At
    // level 2 that is the third entry.
    EXPECT_EQ(2u, menu.Entries()[2].id);
    EXPECT_EQ(static_cast<DWORD>(DynamicMenu::kChecked), menu.Entries()[2].flags);

    // Choosing an entry passes its id through the menu's callback to the task service, which moves
    // the double from level 2 to level 1.
    menu.Selected(1);
    EXPECT_EQ(1, m_states.level);
    object->DeleteThis();
}

TEST_F(MainUIStatesTest, SnapOverrideOptionsFlipTheirBit)
{
    Scene* saved = GetScene();
    SetCurrentScene(&m_app->m_scene);
    // A local snap manager takes the place of the scene's own, so the flags start from a state
    // this test controls. Both the scene's manager and the current scene are put back at the end,
    // before the local object goes out of scope.
    OsnapManager snaps;
    OsnapManager* own = m_app->m_scene.osnapManager;
    m_app->m_scene.osnapManager = &snaps;

    DynamicMenu menu(GetSnapOverrideMenuCallback());
    FillSnapOverrideMenu(menu);
    // Fatal, because the lines below index the first two entries.
    ASSERT_GE(menu.Entries().size(), 2u);
    ASSERT_EQ(DynamicMenuEntry::kSubMenu, menu.Entries()[0].kind);
    ASSERT_EQ(2u, menu.Entries()[0].children.size());
    EXPECT_EQ(1394u, menu.Entries()[0].children[0].id);
    EXPECT_EQ(DynamicMenuEntry::kSeparator, menu.Entries()[1].kind);

    // Choosing an option flips one flag bit: 1394 belongs to 0x20 and 1395 to 0x8000. The second
    // choice of 1394 clears its bit again, which tells a toggle from a plain set.
    menu.Selected(1394);
    EXPECT_TRUE(snaps.TestAFlag(0x20));
    menu.Selected(1395);
    EXPECT_TRUE(snaps.TestAFlag(0x8000));
    menu.Selected(1394);
    EXPECT_FALSE(snaps.TestAFlag(0x20));

    m_app->m_scene.osnapManager = own;
    SetCurrentScene(saved);
}

} // namespace

namespace {

using ProgramActionManager = ActionsFixture;

TEST_F(ProgramActionManager, StartUpRegistrationFeedsTheMenuBar)
{
    // Fills the program-wide manager, which the menu bar reaches through the action source, and
    // not a manager local to the test.
    ActionManagerRegisterClassTables();
    MenuActionSource* source = GetMenuManager()->ActionSource();
    ASSERT_NE(nullptr, source);
    std::string text;
    EXPECT_TRUE(source->GetMenuText(kMainUIActionTableId, 40003, text));
    EXPECT_EQ("&Open...", text);
    EXPECT_TRUE(source->IsEnabled(kMainUIActionTableId, 40003));
    // This command needs a selection, and nothing is selected here.
    EXPECT_FALSE(source->IsEnabled(kMainUIActionTableId, 40213));
    EXPECT_FALSE(source->IsChecked(kMainUIActionTableId, 40003));
    // 77 is not a registered table, so the same command number finds no text there.
    EXPECT_FALSE(source->GetMenuText(77, 40003, text));

    // The source object stays usable after the tables are gone and answers false for the command
    // it knew before.
    ActionManagerClearTables();
    EXPECT_FALSE(source->GetMenuText(kMainUIActionTableId, 40003, text));
    EXPECT_EQ(0, GetAppActionManager().NumActionTables());
}

// The main menu the program ships: its file beside the program holds the
// built-in layout, every item shows a text of its own, and the File and Edit
// menus sit where the commands that check their own item look for them.
TEST_F(ProgramActionManager, TheShippedMainMenuNamesEveryItem)
{
    std::vector<MenuEntry> shipped;
    ASSERT_TRUE(ParseMenuFile(lumotest::ReadFileBytes(lumotest::BinDir() + L"\\KivMenu.mnu"), &shipped));
    const std::vector<MenuEntry> layout = MenuManager::DefaultLayout();
    // Both layouts are written out in the file format and compared as text, so a mismatch shows
    // the differing lines.
    EXPECT_EQ(FormatMenuFile(layout), FormatMenuFile(shipped));

    ActionManagerRegisterClassTables();
    MenuActionSource* source = GetMenuManager()->ActionSource();
    ASSERT_NE(nullptr, source);
    std::vector<std::string> titles;
    // Maps an action's command to the index of the bar menu it sits under.
    std::map<int, size_t> menuOf;
    std::function<void(const std::vector<MenuEntry>&, size_t)> walk = [&](const std::vector<MenuEntry>& entries,
                                                                          size_t top) {
        for (const MenuEntry& e : entries) {
            // The recursion hands the same top index down, so an action in a nested submenu still
            // counts for its bar menu.
            if (e.kind == MenuEntry::Submenu)
                walk(e.children, top);
            // Submenus, already walked, and separators end here; the text check is for actions.
            if (e.kind != MenuEntry::Action)
                continue;
            std::string text;
            EXPECT_TRUE(source->GetMenuText(e.tableId, e.actionId, text) && !text.empty()) << e.actionId;
            // The insertion fails if the command was placed before, so an action may occur once in
            // the whole layout and not just once in each menu.
            EXPECT_TRUE(menuOf.emplace(e.actionId, top).second) << e.actionId << " twice";
        }
    };
    for (size_t top = 0; top < layout.size(); ++top) {
        titles.push_back(layout[top].title);
        walk(layout[top].children, top);
    }
    const std::vector<std::string> expected = {"&File",      "&Edit",       "&Tools",     "&Group",     "&Views",
                                               "&Rendering", "Trac&k View", "&Customize", "KIV&Script", "&Help"};
    EXPECT_EQ(expected, titles);
    const struct {
        int command;
        size_t menu;
    } placed[] = {{40004, 0}, {40005, 0}, {40013, 0}, {40376, 0}, {40368, 0}, {40087, 1}, {40088, 1},
                  {40131, 1}, {50048, 2}, {40140, 3}, {40098, 4}, {40026, 5}, {50025, 6}, {40278, 6},
                  {40279, 6}, {40292, 6}, {58219, 7}, {40472, 8}, {60220, 9}};
    // 99 is no menu's index, so a missing command fails the comparison. Asking count first keeps
    // the lookup from inserting a missing command with index 0.
    for (const auto& p : placed)
        EXPECT_EQ(p.menu, menuOf.count(p.command) ? menuOf[p.command] : 99u) << p.command;
    ActionManagerClearTables();
}

// The letter after a single '&' (a doubled one is a plain '&'), lower case;
// 0 when the text has none.
char AccessLetter(const std::string& text)
{
    // Stopping one short of the end keeps text[i + 1] in range, so a closing '&' with nothing
    // after it is ignored. An empty text skips the loop and gives 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(tolower(static_cast<unsigned char>(text[i + 1])));
        // Together with the loop's own step this jumps over both characters of a doubled '&'. In
        // "R&&D &x" the D is passed over and the answer is 'x'.
        ++i;
    }
    return 0;
}

// Alt and a letter open a menu, and a letter picks an entry of an open one:
// in each menu of the shipped file, the bar's included, every entry has a
// letter of its own, so no keystroke reaches two of them.
TEST_F(ProgramActionManager, EveryEntryOfTheShippedMenusHasAnAccessLetterOfItsOwn)
{
    std::vector<MenuEntry> shipped;
    ASSERT_TRUE(ParseMenuFile(lumotest::ReadFileBytes(lumotest::BinDir() + L"\\KivMenu.mnu"), &shipped));
    ActionManagerRegisterClassTables();
    MenuActionSource* source = GetMenuManager()->ActionSource();
    ASSERT_NE(nullptr, source);
    // A std::function and not a plain lambda, because the check calls itself for submenus.
    std::function<void(const std::string&, const std::vector<MenuEntry>&)> check =
        [&](const std::string& menu, const std::vector<MenuEntry>& entries) {
            // Created anew for each menu, so a letter may be used again in another menu or in a
            // submenu.
            std::map<char, std::string> taken;
            for (const MenuEntry& e : entries) {
                // Submenus use their own title; for a visible action the text is replaced by the
                // one its table supplies.
                std::string text = e.title;
                // The bar leaves hidden items out (recent files not yet there).
                if (e.kind == MenuEntry::Separator ||
                    (e.kind == MenuEntry::Action && !source->IsVisible(e.tableId, e.actionId)))
                    continue;
                if (e.kind == MenuEntry::Action)
                    source->GetMenuText(e.tableId, e.actionId, text);
                const char letter = AccessLetter(text);
                EXPECT_NE(0, letter) << menu << ": \"" << text << "\" has no access letter";
                // A failed insertion leaves the first owner of the letter in the map, so the
                // message can name both entries. An entry without a letter is left out here, since
                // it has been reported already.
                if (letter && !taken.emplace(letter, text).second)
                    ADD_FAILURE() << menu << ": \"" << text << "\" and \"" << taken[letter] << "\" share '" << letter
                                  << "'";
                // Hidden actions and separators have been skipped by now. The submenu's own letter
                // was checked among its siblings, and its children are checked as a menu of their
                // own.
                if (e.kind == MenuEntry::Submenu)
                    check(text, e.children);
            }
        };
    // The top-level entries are handled like any other menu, which also compares the letters of
    // the bar itself.
    check("the menu bar", shipped);
    ActionManagerClearTables();
}

} // namespace
