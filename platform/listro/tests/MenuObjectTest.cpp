// Menu objects and the dynamic menus of the core built into them.
#include <listro/IMenu.h>

#include <orvane/interact/ActionTable.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the chosen ids in call order, so a missing, extra or misplaced call shows in one
// comparison.
class Chooser : public DynamicMenuCallback {
  public:
    void MenuItemSelected(int id) override { chosen.push_back(id); }
    std::vector<int> chosen;
};

TEST(MenuObjectTest, DynamicMenusBecomeMenuObjects)
{
    Chooser chooser;
    DynamicMenu dynamic(&chooser);
    // Items added until EndSubMenu go into "Snaps", so the top level holds three: the submenu, the
    // separator and "Vertex".
    dynamic.BeginSubMenu("Snaps");
    dynamic.AddItem(DynamicMenu::kChecked, 1394, "Axis");
    dynamic.AddItem(DynamicMenu::kDisabled, 1395, "Frozen");
    dynamic.EndSubMenu();
    dynamic.AddSeparator();
    dynamic.AddItem(0, 7, "Vertex");

    std::unique_ptr<IMenu> menu(dynamic.GetMenu()); // the caller owns it
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->NumItems(), 3);
    IMenu* sub = menu->GetItem(0)->GetSubMenu();
    ASSERT_TRUE(sub);
    EXPECT_STREQ(menu->GetItem(0)->GetTitle(), "Snaps");
    EXPECT_TRUE(sub->GetItem(0)->GetChecked());
    EXPECT_FALSE(sub->GetItem(1)->GetEnabled());
    EXPECT_TRUE(menu->GetItem(1)->IsSeparator());
    // One past the last position gives null.
    EXPECT_EQ(menu->GetItem(3), nullptr);

    // Choices reach the dynamic menu's callback, nested ones included;
    // disabled items and unknown ids do nothing.
    EXPECT_TRUE(menu->ExecuteItem(1394));
    EXPECT_TRUE(menu->ExecuteItem(7));
    EXPECT_FALSE(menu->ExecuteItem(1395));
    EXPECT_FALSE(menu->ExecuteItem(0)); // the separator's id
    EXPECT_EQ(chooser.chosen, (std::vector<int>{1394, 7}));
}

TEST(MenuObjectTest, WindowsMenuMirrorsTheItems)
{
    std::unique_ptr<IMenu> menu(GetIMenu());
    IMenuItem* a = GetIMenuItem();
    a->SetTitle("A");
    a->SetId(11);
    a->SetChecked(true);
    IMenuItem* b = GetIMenuItem();
    b->SetTitle("B");
    b->SetId(12);
    // With b appended and a inserted at 0, the order is a, b. The null item adds nothing, so c
    // lands at position 2 and RemoveItem(2) takes it out again. Position 9 does not exist, and
    // removing it changes nothing.
    menu->AddItem(b);
    menu->AddItem(a, 0); // before b
    menu->AddItem(nullptr);
    IMenuItem* c = GetIMenuItem();
    c->SetId(13);
    menu->AddItem(c);
    menu->RemoveItem(2);
    menu->RemoveItem(9);

    HMENU popup = menu->CreateWindowsMenu();
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), 11u);
    // MF_BYCOMMAND looks the item up by its id, 11, not by position.
    EXPECT_TRUE(GetMenuState(popup, 11, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(popup, 12, MF_BYCOMMAND) & MF_CHECKED);
    // The Windows menu is destroyed on its own; the menu object stays usable for the checks below.
    DestroyMenu(popup);
    EXPECT_EQ(menu->FindItem(13), nullptr);
    // Item 11 exists and is enabled, but there is nobody to tell of the choice, so the result is
    // false.
    EXPECT_FALSE(menu->ExecuteItem(11)); // no callback
}

} // namespace
