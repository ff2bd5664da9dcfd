// Menu contexts: registration, the current menu, and a shown context menu
// running the chosen entry through the action source or handing a
// provider's item back to it.
#include <listro/MenuContexts.h>

#include <orvane/interact/RightClickMenu.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers depend only on the ids passed in, so a test can predict each item's text and read in
// executed what was run.
class ContextActions : public MenuActionSource {
  public:
    bool GetMenuText(int, int a, std::string& text) override
    {
        text = "A" + std::to_string(a);
        return true;
    }
    bool GetDescription(int, int, std::string&) override { return false; }
    bool IsChecked(int, int) override { return false; }
    bool IsEnabled(int, int) override { return true; }
    // The table id plays no part: an action is hidden by its own id alone. The initial -1 matches
    // none of the ids used here.
    bool IsVisible(int, int a) override { return a != hidden; }
    bool Execute(int t, int a) override
    {
        // Keeps the table with the action, so action 12 of table 4 is recorded as "4.12" and
        // cannot be mistaken for action 12 of table 0.
        executed.push_back(std::to_string(t) + "." + std::to_string(a));
        return true;
    }
    int hidden = -1;
    std::vector<std::string> executed;
};

// Adds one item to the shown menu and records the ids handed back, which must be the 77 it gave.
class ContextProvider : public RightClickMenu {
  public:
    void Init(RightClickMenuManager* manager, HWND, IPoint2) override
    {
        manager->AddMenu(this, MF_STRING, 77, "Provided");
    }
    void Selected(UINT id) override { chosen.push_back(static_cast<int>(id)); }
    std::vector<int> chosen;
};

// ChooseContextItem is passed as a plain function and carries no state, so its input and output
// live at namespace scope.
std::vector<std::string> s_contextTexts;
// A position in the shown menu, not an id; a negative value stands for closing the menu without a
// choice.
int s_contextChoice = 0;

// Notes the item texts and answers the chosen position's id.
int ChooseContextItem(HMENU menu, HWND, POINT)
{
    s_contextTexts.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        s_contextTexts.push_back(text);
    }
    return s_contextChoice < 0 ? 0 : static_cast<int>(GetMenuItemID(menu, s_contextChoice));
}

// Fields not set here keep the defaults of MenuEntry.
MenuEntry ContextItem(int table, int action)
{
    MenuEntry e;
    e.kind = MenuEntry::Action;
    e.tableId = table;
    e.actionId = action;
    return e;
}

class MenuContextTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        GetMenuManager()->SetActionSource(&actions);
        SetContextMenuTracker(ChooseContextItem);
        GetRightClickMenuManager()->Register(&provider);
    }
    void TearDown() override
    {
        // The fixture owns provider and actions, so both are detached before they are destroyed.
        // Clearing the contexts frees id 2, which the next test registers again.
        GetRightClickMenuManager()->Unregister(&provider);
        SetContextMenuTracker(nullptr);
        GetMenuManager()->SetActionSource(nullptr);
        ClearMenuContexts();
    }
    ContextActions actions;
    ContextProvider provider;
};

TEST_F(MenuContextTest, AContextIsFoundByIdAndKeepsItsCurrentMenu)
{
    EXPECT_EQ(nullptr, GetMenuContext(2));
    MenuContext* context = RegisterMenuContext(2, kRightClickContextType);
    // Registering a taken id returns the existing context and ignores the new type, so the type is
    // not 5 afterwards.
    EXPECT_EQ(context, RegisterMenuContext(2, 5));
    EXPECT_EQ(kRightClickContextType, GetMenuContext(2)->GetType());
    EXPECT_EQ(nullptr, context->GetCurrentMenu());
    EXPECT_EQ(-1, context->GetCurrentMenuIndex());
    const int index = context->AddMenu({ContextItem(0, 50001)});
    EXPECT_FALSE(context->SetCurrentMenu(index + 1));
    EXPECT_TRUE(context->SetCurrentMenu(index));
    ASSERT_NE(nullptr, context->GetCurrentMenu());
    EXPECT_EQ(50001, (*context->GetCurrentMenu())[0].actionId);
    // An index that AddMenu never gave and a null context are both refused.
    EXPECT_FALSE(ShowContextMenu(nullptr, context, index + 1));
    EXPECT_FALSE(ShowContextMenu(nullptr, nullptr, 0));
}

// Chosen by position: a main UI action, an action of another table, the
// provider's item, nothing.  Hidden actions are left out.
TEST_F(MenuContextTest, TheChosenItemRunsItsActionOrGoesBackToItsProvider)
{
    MenuContext* context = RegisterMenuContext(2, kRightClickContextType);
    // Action 9 is the middle entry; with it left out, action 12 moves up from position 2 to 1 and
    // the provider's item takes position 2.
    actions.hidden = 9;
    const int index = context->AddMenu({ContextItem(0, 50001), ContextItem(0, 9), ContextItem(4, 12)});
    struct Row {
        int position;
        const char* executed;
        int provided;
    };
    // In the last column -1 means that the provider was not called.
    const Row rows[] = {{0, "0.50001", -1}, {1, "4.12", -1}, {2, "", 77}, {-1, "", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        actions.executed.clear();
        provider.chosen.clear();
        s_contextChoice = row.position;
        // The result is true for the -1 row as well: closing the menu without a choice is not a
        // failure.
        EXPECT_TRUE(ShowContextMenu(nullptr, context, index));
        EXPECT_EQ((std::vector<std::string>{"A50001", "A12", "Provided"}), s_contextTexts);
        EXPECT_EQ(std::string(row.executed), actions.executed.empty() ? "" : actions.executed[0]);
        EXPECT_EQ(row.provided, provider.chosen.empty() ? -1 : provider.chosen[0]);
    }
}

} // namespace
