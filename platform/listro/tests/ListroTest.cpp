#include <listro/Listro.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

MenuEntry Item(int table, int action)
{
    MenuEntry e;
    e.kind = MenuEntry::Action;
    e.tableId = table;
    e.actionId = action;
    return e;
}

MenuEntry Sub(const char* title, std::vector<MenuEntry> children)
{
    MenuEntry e;
    e.kind = MenuEntry::Submenu;
    e.title = title;
    e.children = std::move(children);
    return e;
}

// A small action manager: texts "T<table>.<action>", states by key.
class FakeActions : public MenuActionSource {
  public:
    bool GetMenuText(int t, int a, std::string& text) override
    {
        auto own = texts.find(Key(t, a));
        text = own != texts.end() ? own->second : "T" + std::to_string(t) + "." + std::to_string(a);
        return true;
    }
    bool GetDescription(int t, int a, std::string& text) override
    {
        text = "about " + std::to_string(t) + "." + std::to_string(a);
        return true;
    }
    bool IsChecked(int t, int a) override { return checked[Key(t, a)]; }
    bool IsEnabled(int t, int a) override { return !disabled[Key(t, a)]; }
    bool IsVisible(int t, int a) override { return !hidden[Key(t, a)]; }
    bool Execute(int t, int a) override
    {
        executed.push_back(Key(t, a));
        return true;
    }
    static int Key(int t, int a) { return t * 100000 + a; }
    std::map<int, bool> checked, disabled, hidden;
    std::map<int, std::string> texts;
    std::vector<int> executed;
};

TEST(MenuFile, RoundTripsAndRejectsMalformedText)
{
    std::vector<MenuEntry> layout = {Sub("&File", {Item(0, 40004), MenuEntry(), Sub("Sub menu", {Item(7, 12)})}),
                                     Item(0, 40015)};
    std::string text = FormatMenuFile(layout);
    std::vector<MenuEntry> back;
    ASSERT_TRUE(ParseMenuFile(text, &back));
    EXPECT_EQ(text, FormatMenuFile(back));
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ("Sub menu", back[0].children[2].title);
    EXPECT_EQ(12, back[0].children[2].children[0].actionId);

    for (const char* bad :
         {"menu A\n", "end\n", "item 0\n", "item x 1\n", "item 0 1 2\n", "bogus\n", "menu\nend\n", "separator now\n"}) {
        std::vector<MenuEntry> untouched = layout;
        EXPECT_FALSE(ParseMenuFile(bad, &untouched)) << bad;
        EXPECT_EQ(text, FormatMenuFile(untouched));
    }
    EXPECT_TRUE(ParseMenuFile("; only a comment\n\n", &back));
    EXPECT_TRUE(back.empty());
}

// Every entry is a menu item made at start-up: a menu of more entries than
// a screen shows, and a file of many times the program's own menus, are
// refused as damaged rather than built.
TEST(MenuFile, RefusesMoreEntriesThanMenusShow)
{
    auto items = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "item 0 40004\n";
        return text;
    };
    auto menus = [&](int count, int each) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "menu M\n" + items(each) + "end\n";
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        bool read;
    } kRows[] = {
        {"256 items in a menu", "menu A\n" + items(256) + "end\n", true},
        {"257 items in a menu", "menu A\n" + items(257) + "end\n", false},
        {"257 at the top", items(257), false},
        {"257 submenus at the top", menus(257, 0), false},
        {"70,000 items in a menu", "menu A\n" + items(70000) + "end\n", false},
        {"15 full menus", menus(15, 255), true},
        {"16 full menus", menus(16, 255), false},
    };
    for (const auto& row : kRows) {
        std::vector<MenuEntry> layout;
        EXPECT_EQ(row.read, ParseMenuFile(row.text, &layout)) << row.what;
    }
}

class MenuBarTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_manager = GetMenuManager();
        m_manager->SetActionSource(&m_actions);
        m_manager->SetLayout({Sub("&File", {Item(0, 40004), Item(5, 7), Item(0, 40006), Item(5, 8)})});
        m_manager->SetUpMainMenuBar();
        m_bar = m_manager->GetMainMenuBar();
        ASSERT_NE(nullptr, m_bar);
    }
    void TearDown() override
    {
        // The manager is the process's one: the next case finds it as built.
        m_manager->SetActionSource(nullptr);
        m_manager->SetLayout(MenuManager::DefaultLayout());
    }
    HMENU File() { return GetSubMenu(m_bar->GetMenu(), 0); }
    std::string Text(UINT id)
    {
        char text[64] = "";
        GetMenuStringA(m_bar->GetMenu(), id, text, sizeof text, MF_BYCOMMAND);
        return text;
    }

    FakeActions m_actions;
    MenuManager* m_manager = nullptr;
    MainMenuBar* m_bar = nullptr;
};

TEST_F(MenuBarTest, MainTableItemsKeepTheirIdsAndOthersGetOwnedDynamicIds)
{
    EXPECT_EQ(GetMenuManager(), GetCOREInterface(kMenuManagerInterfaceId));
    ASSERT_EQ(4, GetMenuItemCount(File()));
    EXPECT_EQ(40004u, GetMenuItemID(File(), 0));
    EXPECT_EQ(62000u, GetMenuItemID(File(), 1));
    EXPECT_EQ(40006u, GetMenuItemID(File(), 2));
    EXPECT_EQ(62001u, GetMenuItemID(File(), 3));
    EXPECT_EQ("T0.40004", Text(40004));
    EXPECT_EQ("T5.7", Text(62000));

    EXPECT_FALSE(m_bar->OwnsId(40004));
    EXPECT_TRUE(m_bar->OwnsId(62001));
    EXPECT_FALSE(m_bar->OwnsId(62002));
    EXPECT_TRUE(m_bar->ExecuteId(62001));
    EXPECT_FALSE(m_bar->ExecuteId(40004)); // the dispatcher's, not the bar's
    EXPECT_EQ(std::vector<int>{FakeActions::Key(5, 8)}, m_actions.executed);
    EXPECT_STREQ("about 5.7", m_manager->GetMenuToolTip(62000));
    EXPECT_STREQ("", m_manager->GetMenuToolTip(12345));
}

TEST_F(MenuBarTest, StatesComeFromTheActions)
{
    m_actions.checked[FakeActions::Key(0, 40004)] = true;
    m_actions.disabled[FakeActions::Key(5, 7)] = true;
    m_bar->RefreshItemStates();
    EXPECT_TRUE(GetMenuState(m_bar->GetMenu(), 40004, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(m_bar->GetMenu(), 62000, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(m_bar->GetMenu(), 40006, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED));

    // Hidden items are left out when the bar is rebuilt.
    m_actions.hidden[FakeActions::Key(0, 40006)] = true;
    m_bar->Rebuild();
    EXPECT_EQ(3, GetMenuItemCount(File()));
    EXPECT_EQ(0xFFFFFFFFu, GetMenuState(m_bar->GetMenu(), 40006, MF_BYCOMMAND));

    HWND window =
        CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    m_bar->Install(window);
    EXPECT_EQ(m_bar->GetMenu(), GetMenu(window));
    DestroyWindow(window);
}

// A text that follows the program's state (the next undo step's name) is
// the one the menu shows when it opens, not the one it was built with; the
// item keeps its state.
TEST_F(MenuBarTest, TextsAreAskedForAgainWhenTheMenuOpens)
{
    m_actions.texts[FakeActions::Key(0, 40004)] = "&Undo";
    m_bar->Rebuild();
    EXPECT_EQ("&Undo", Text(40004));

    m_actions.texts[FakeActions::Key(0, 40004)] = "&Undo Move";
    m_actions.texts[FakeActions::Key(5, 7)] = "A longer text that follows a change of state";
    m_actions.checked[FakeActions::Key(0, 40004)] = true;
    m_bar->RefreshItemStates();
    EXPECT_EQ("&Undo Move", Text(40004));
    EXPECT_EQ("A longer text that follows a change of state", Text(62000));
    EXPECT_TRUE(GetMenuState(m_bar->GetMenu(), 40004, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(40004u, GetMenuItemID(File(), 0));
}

TEST(MenuManagerFiles, WriteReadRevertAndTheFileCommands)
{
    lumotest::TempDir dir;
    std::string first = Narrow(dir.File(L"first.mnu"));
    std::string second = Narrow(dir.File(L"second.mnu"));
    MenuManager* manager = GetMenuManager();

    // No file yet: the built-in layout.
    EXPECT_FALSE(manager->ReadFromFile(Narrow(dir.File(L"missing.mnu")).c_str()));
    ASSERT_FALSE(manager->Layout().empty());
    EXPECT_EQ(FormatMenuFile(MenuManager::DefaultLayout()), FormatMenuFile(manager->Layout()));

    std::vector<MenuEntry> mine = {Sub("Mine", {Item(0, 40004)})};
    manager->SetLayout(mine);
    manager->SetMenuFile(first.c_str());
    ASSERT_TRUE(manager->SaveMenuFile());
    manager->SetLayout(MenuManager::DefaultLayout());
    ASSERT_TRUE(manager->RevertMenuFile());
    EXPECT_EQ(FormatMenuFile(mine), FormatMenuFile(manager->Layout()));

    ModalAnswer saveAs;
    saveAs.result = 1;
    saveAs.text = dir.File(L"second.mnu");
    Modal::QueueAnswer(saveAs);
    ASSERT_TRUE(manager->SaveMenuFileAs());
    EXPECT_STREQ(second.c_str(), manager->GetMenuFile());

    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"first.mnu"), "menu Other\nitem 3 4\nend\n"));
    ModalAnswer load;
    load.result = 1;
    load.text = dir.File(L"first.mnu");
    Modal::QueueAnswer(load);
    ASSERT_TRUE(manager->LoadMenuFile());
    EXPECT_EQ("Other", manager->Layout()[0].title);
    EXPECT_STREQ(first.c_str(), manager->GetMenuFile());

    // A cancelled question and a damaged file change nothing; the damaged
    // file is reported.
    Modal::QueueAnswer(ModalAnswer{0, L"", nullptr});
    EXPECT_FALSE(manager->LoadMenuFile());
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"first.mnu"), "menu Broken\n"));
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);
    EXPECT_FALSE(manager->RevertMenuFile());
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
    EXPECT_EQ("Other", manager->Layout()[0].title);
    // Saved by the user, the file is the layout's again.
    ASSERT_TRUE(manager->SaveMenuFile());
    ASSERT_TRUE(manager->RevertMenuFile());
}

// A menu file damaged in the ways files are (one end too many, an item
// without its fields, a line doubled, the file cut short, a NUL byte): the
// user is told once, the built-in menus are used, and nothing written
// without a name replaces the file, until the user saves the menus over
// it.  A file that is not there is no damage: it is written.
TEST(MenuManagerFiles, AFileThatDoesNotReadIsReportedOnceAndKept)
{
    const std::string good = FormatMenuFile({Sub("&File", {Item(0, 40004), Item(0, 40006)}), Item(0, 40015)});
    const struct {
        const char* what;
        std::string text;
    } kRows[] = {
        {"one end too many", good + "end\n"},
        {"an item without fields", "menu &File\nitem\nend\n"},
        {"a doubled line", "menu &File\nmenu &File\nitem 0 40004\nend\n"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a NUL byte", "menu &File\nitem 0 40004\nend\n" + std::string(1, '\0') + "\n"},
    };
    lumotest::TempDir dir;
    MenuManager* manager = GetMenuManager();
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        const std::string file = Narrow(dir.File(L"damaged.mnu"));
        ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"damaged.mnu"), row.text));
        manager->SetLayout(MenuManager::DefaultLayout());
        manager->SetMenuFile(file.c_str());
        Modal::TakeTranscript();
        Modal::QueueAnswer(IDOK);
        EXPECT_FALSE(manager->ReadFromFile());
        std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        EXPECT_NE(std::wstring::npos, asked[0].text.find(L"damaged.mnu")) << Narrow(asked[0].text);
        EXPECT_EQ(FormatMenuFile(MenuManager::DefaultLayout()), FormatMenuFile(manager->Layout()));

        // Closing writes the menus to their file: not over this one.
        EXPECT_FALSE(manager->WriteToFile());
        EXPECT_FALSE(manager->ReadFromFile());
        EXPECT_TRUE(Modal::TakeTranscript().empty()) << "told once";
        EXPECT_TRUE(lumotest::ReadFileBytes(dir.File(L"damaged.mnu")) == row.text);

        ASSERT_TRUE(manager->SaveMenuFile());
        EXPECT_EQ(FormatMenuFile(MenuManager::DefaultLayout()), lumotest::ReadFileBytes(dir.File(L"damaged.mnu")));
        EXPECT_TRUE(manager->WriteToFile());
    }

    const std::string missing = Narrow(dir.File(L"new.mnu"));
    manager->SetMenuFile(missing.c_str());
    EXPECT_FALSE(manager->ReadFromFile());
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    EXPECT_TRUE(manager->WriteToFile());
    EXPECT_EQ(FormatMenuFile(MenuManager::DefaultLayout()), lumotest::ReadFileBytes(dir.File(L"new.mnu")));
}

// Save with no current file asks for one, as Save As does; a file that
// cannot be written is reported and the old one stays whole.
TEST(MenuManagerFiles, SaveWithoutAFileAsksAndAFailedWriteIsReported)
{
    lumotest::TempDir dir;
    MenuManager* manager = GetMenuManager();
    manager->SetLayout(MenuManager::DefaultLayout());
    manager->SetMenuFile(nullptr);
    Modal::TakeTranscript();

    Modal::QueueAnswer(ModalAnswer{1, dir.File(L"chosen.mnu"), nullptr});
    ASSERT_TRUE(manager->SaveMenuFile());
    EXPECT_EQ(FormatMenuFile(MenuManager::DefaultLayout()), lumotest::ReadFileBytes(dir.File(L"chosen.mnu")));
    EXPECT_EQ(Narrow(dir.File(L"chosen.mnu")), manager->GetMenuFile());
    EXPECT_EQ(ModalKind::SaveFile, Modal::TakeTranscript().at(0).kind);

    const std::string unwritable = Narrow(dir.File(L"no folder\\menu.mnu"));
    manager->SetMenuFile(unwritable.c_str());
    Modal::QueueAnswer(IDOK);
    EXPECT_FALSE(manager->SaveMenuFile());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::MessageBox, asked[0].kind);
    EXPECT_NE(std::wstring::npos, asked[0].text.find(L"menu.mnu")) << Narrow(asked[0].text);
}

} // namespace
