// Action tables: items from descriptions, texts, persistent ids, execution
// through the active callback, the fixed slot order, and dynamic menus.
#include <orvane/interact/ActionTable.h>

#include <orvane/RawTable.h>

#include <gtest/gtest.h>

namespace {

// Command 99 is refused, which lets a test tell a callback that ran and said no from one that
// accepted.
class Callback : public ActionCallback {
  public:
    BOOL ExecuteAction(int cmd) override
    {
        m_last = cmd;
        return cmd != 99;
    }
    int m_last = 0;
};

// Holds two commands despite three appends: the repeated 10 must neither add an item nor replace
// the first texts.
class Table : public ActionTable {
  public:
    Table() : ActionTable(1234, 5, "Test")
    {
        AppendOperation({10, 0, 0, 0}, "Ten", "Ten things", "Numbers");
        AppendOperation({99, 0, 0, 0}, "Refused", "", "");
        AppendOperation({10, 0, 0, 0}, "Again", "", ""); // duplicate command ignored
    }
    // The item's own IsChecked is expected to reach this override with its command id.
    BOOL IsChecked(int cmd) override { return cmd == 10; }
};

TEST(ActionTableTest, ItemsTextsAndExecution)
{
    Table table;
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetAction(5), nullptr);
    CStr text;
    EXPECT_TRUE(table.GetButtonText(10, text));
    EXPECT_STREQ(text.data(), "Ten");
    EXPECT_TRUE(table.GetDescriptionText(10, text));
    EXPECT_STREQ(text.data(), "Ten things");
    EXPECT_STREQ(table.GetCategoryText(10), "Numbers");
    // 11 was never appended, so the lookup reports failure instead of handing out a text.
    EXPECT_FALSE(table.GetButtonText(11, text));

    ActionItem* item = table.GetAction(10);
    ASSERT_NE(item, nullptr);
    // This has to run before SetCallback, as it covers the state in which the command has nowhere
    // to go.
    EXPECT_FALSE(item->Execute()); // no active callback
    Callback cb;
    table.SetCallback(&cb);
    EXPECT_TRUE(item->Execute());
    EXPECT_EQ(cb.m_last, 10);
    // The item exists and the callback runs, but its FALSE must travel back through Execute.
    EXPECT_FALSE(table.GetAction(99)->Execute());
    EXPECT_TRUE(item->IsChecked());
}

TEST(ActionTableTest, PersistentIdsRoundTripAndRejectJunk)
{
    Table table;
    CStr text;
    table.WritePersistentActionId(10, text);
    EXPECT_EQ(table.ReadPersistentActionId(text.data()), 10);
    // In turn: empty, well formed but naming no command of the table, trailing junk, leading junk,
    // and a number too large for an int. Each must give -1 and not a partly parsed id such as 10
    // from "10x".
    const char* bad[] = {"", "11", "10x", "x10", "99999999999999"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        EXPECT_EQ(table.ReadPersistentActionId(b), -1);
    }
    EXPECT_EQ(table.ReadPersistentActionId(nullptr), -1);
}

// Calls go through the virtual table by slot number, so inserting or reordering virtual methods
// fails here even though ordinary calls would still compile and work.
TEST(ActionTableTest, SlotsKeepTheirPositions)
{
    Table table;
    CStr text;
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((orvane::CallRaw<BOOL, ActionTable, int, CStr*>(&table, 5, 10, &text)));
    EXPECT_STREQ(text.data(), "Ten");
    EXPECT_TRUE((orvane::CallRaw<BOOL, ActionTable, int>(&table, 8, 10)));
    EXPECT_EQ((orvane::CallRaw<int, ActionTable, const char*>(&table, 12, "10")), 10);
    EXPECT_EQ((orvane::CallRaw<void*, ActionTable, int>(&table, 13, 10)), nullptr);
}

TEST(ActionTableTest, AcceleratorsWithoutDescriptionsGetNoItem)
{
    ACCEL keys[] = {{FVIRTKEY, 'A', 10}, {FVIRTKEY, 'B', 20}};
    HACCEL accel = CreateAcceleratorTableA(keys, 2);
    ActionDescription described[] = {{10, 0, 0, 0}};
    // One description is passed for two accelerator keys. Command 20 therefore stays in the
    // accelerator table but gets no item, leaving a count of 1.
    ActionTable table(347, 347, "Keys", nullptr, 1, described, nullptr);
    table.BuildActionTable(accel, 0, nullptr, nullptr);
    EXPECT_EQ(table.GetHAccel(), accel);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetAction(20), nullptr);
    DestroyAcceleratorTable(accel);
}

// Remembers the chosen id; 0 means that nothing was chosen, so the tests use ids from 1 up.
class Chooser : public DynamicMenuCallback {
  public:
    void MenuItemSelected(int id) override { m_id = id; }
    int m_id = 0;
};

TEST(DynamicMenuTest, BuildsNestedMenusAndAnswersTheChoice)
{
    Chooser chooser;
    DynamicMenu menu(&chooser);
    menu.AddItem(DynamicMenu::kChecked, 1, "One");
    menu.BeginSubMenu("More");
    menu.AddItem(DynamicMenu::kDisabled, 2, "Two");
    menu.EndSubMenu();
    menu.EndSubMenu(); // extra end is ignored
    menu.AddSeparator();
    menu.AddItem(0, 3, "Three");
    HMENU root = menu.GetHMenu();
    // The four root entries are One, More, the separator and Three. Had the extra EndSubMenu upset
    // the nesting, the last two would have landed elsewhere.
    ASSERT_EQ(GetMenuItemCount(root), 4);
    // MF_BYCOMMAND looks the item up by its id 1, whereas GetSubMenu below takes the zero-based
    // position 1.
    EXPECT_EQ(GetMenuState(root, 1, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    HMENU sub = GetSubMenu(root, 1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(GetMenuItemID(sub, 0), 2u);
    EXPECT_EQ(GetMenuState(sub, 2, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuItemID(root, 3), 3u);
    menu.Selected(3);
    EXPECT_EQ(chooser.m_id, 3);

    // The same shape goes to the menu library's builder.
    const std::vector<DynamicMenuEntry>& e = menu.Entries();
    // The sizes are asserted before indexing, so a wrong shape ends the test instead of reading
    // past the vector.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].flags, DWORD(DynamicMenu::kChecked));
    ASSERT_EQ(e[1].kind, DynamicMenuEntry::kSubMenu);
    EXPECT_EQ(e[1].text, "More");
    ASSERT_EQ(e[1].children.size(), 1u);
    EXPECT_EQ(e[1].children[0].id, 2u);
    EXPECT_EQ(e[2].kind, DynamicMenuEntry::kSeparator);
    EXPECT_EQ(e[3].text, "Three");
}

// Stands in for the menu library: remembers what it was asked to build.
class RecordingBuilder : public DynamicMenuBuilder {
  public:
    IMenu* BuildMenu(const std::vector<DynamicMenuEntry>& entries, DynamicMenuCallback* callback) override
    {
        m_count = entries.size();
        m_callback = callback;
        // The builder's own address serves as a recognisable menu pointer. Tests may compare it
        // but must not call through it.
        return reinterpret_cast<IMenu*>(this);
    }
    size_t m_count = 0;
    DynamicMenuCallback* m_callback = nullptr;
};

TEST(DynamicMenuTest, MenuObjectsComeFromTheRegisteredBuilder)
{
    Chooser chooser;
    DynamicMenu menu(&chooser);
    menu.AddItem(0, 7, "Seven");
    // The registered builder is shared by the whole process, so this test relies on none being set
    // beforehand and removes its own at the end.
    ASSERT_EQ(GetDynamicMenuBuilder(), nullptr); // the menu library is not loaded here
    EXPECT_EQ(menu.GetMenu(), nullptr);

    RecordingBuilder builder;
    // Registering returns the previous builder, here none.
    EXPECT_EQ(SetDynamicMenuBuilder(&builder), nullptr);
    EXPECT_EQ(menu.GetMenu(), reinterpret_cast<IMenu*>(&builder));
    EXPECT_EQ(builder.m_count, 1u);
    EXPECT_EQ(builder.m_callback, &chooser);
    // Unregistering must happen before the local builder goes out of scope, or the registration
    // would point to a dead object.
    EXPECT_EQ(SetDynamicMenuBuilder(nullptr), &builder);
}

} // namespace

#include <orvane/interact/ActionManager.h>

namespace {

// The answers differ from one another, so a call that reaches the wrong slot shows up as a wrong
// value.
class Manager : public ActionManager {
  public:
    int NumActionTables() override { return 3; }
    // Adding one shows that the argument arrived as well: id 6 comes back as 7.
    int GetActionTableIndex(ActionTableId id) override { return static_cast<int>(id) + 1; }
    const char* GetKeyboardFile() override { return "keys"; }
};

// The slot numbers count the virtual methods inherited from the base too, so a change in the
// base's virtual methods would shift them.
TEST(ActionManagerTest, PositionsFollowTheFunctionPublishingBase)
{
    Manager manager;
    EXPECT_EQ((orvane::CallRaw<int, ActionManager>(&manager, 30)), 3);
    EXPECT_EQ((orvane::CallRaw<int, ActionManager, ActionTableId>(&manager, 44, 6)), 7);
    EXPECT_STREQ((orvane::CallRaw<const char*, ActionManager>(&manager, 52)), "keys");
}

} // namespace
