// The Delete/Backspace routers and the right-click menu manager.
#include <orvane/interact/KeyRouters.h>
#include <orvane/interact/RightClickMenu.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks two dispatchers that pass an event to registered objects. The key router behaves like a
// stack: Process notifies only the user registered last and returns false when there is none. The
// menu manager lets each provider add its items, gives them consecutive command ids across all
// providers, and translates a chosen command back to the provider and the id that provider used.
class CountingUser : public EventUser {
  public:
    void Notify() override { ++m_count; }
    int m_count = 0;
};

TEST(EventRouterTest, LastRegisteredUserTakesTheKey)
{
    EventRouter router;
    CountingUser a, b;
    EXPECT_FALSE(router.Process());
    router.Register(&a);
    router.Register(&b);
    EXPECT_TRUE(router.Process());
    EXPECT_EQ(b.m_count, 1);
    EXPECT_EQ(a.m_count, 0);
    router.UnRegister(&b);
    EXPECT_TRUE(router.Process());
    EXPECT_EQ(a.m_count, 1);
    router.Register(&b);
    router.Register(&a); // registering again moves to the top
    router.Process();
    EXPECT_EQ(a.m_count, 2);
    router.UnRegister(&a);
    router.UnRegister(&b);
    EXPECT_FALSE(router.Process());
}

// Unregisters itself from inside Notify and then still writes to its own member, so the router may
// drop the entry but the object has to stay alive.
class SelfRemovingUser : public EventUser {
  public:
    explicit SelfRemovingUser(EventRouter& r) : m_router(r) {}
    void Notify() override
    {
        m_router.UnRegister(this);
        ++m_count;
    }
    EventRouter& m_router;
    int m_count = 0;
};

TEST(EventRouterTest, UserMayUnregisterWhileNotified)
{
    SelfRemovingUser user(deleteRouter);
    deleteRouter.Register(&user);
    EXPECT_TRUE(deleteRouter.Process());
    EXPECT_EQ(user.m_count, 1);
    // This router is a shared object, so the test must leave it without users.
    EXPECT_FALSE(deleteRouter.HasUsers());
}

class ItemProvider : public RightClickMenu {
  public:
    ItemProvider(std::vector<UINT> ids) : m_ids(ids) {}
    void Init(RightClickMenuManager* manager, HWND, IPoint2) override
    {
        for (UINT id : m_ids)
            manager->AddMenu(this, id == 0 ? RIGHT_CLICK_SEPARATOR : 0, id, "item");
    }
    void Selected(UINT id) override { m_selected.push_back(id); }
    std::vector<UINT> m_ids;
    std::vector<UINT> m_selected;
};

TEST(RightClickMenuTest, ChosenIdGoesBackToItsProvider)
{
    RightClickMenuManager manager;
    ItemProvider first({7, 0, 8}), second({7});
    manager.Register(&first);
    manager.Register(&second);
    manager.Register(&first); // registered once only
    HMENU hmenu = CreatePopupMenu();
    manager.Init(hmenu, nullptr, IPoint2(0, 0));
    // The first provider adds an item, a separator and an item, the second adds one, which makes
    // 4; a double registration would give 7.
    EXPECT_EQ(GetMenuItemCount(hmenu), 4);
    EXPECT_EQ(GetMenuItemID(hmenu, 3), RIGHT_CLICK_FIRST_ID + 3);
    DestroyMenu(hmenu);

    // The separator uses up a number as well, so offset 2 is the first provider's id 8.
    EXPECT_TRUE(manager.Process(RIGHT_CLICK_FIRST_ID + 2));
    EXPECT_TRUE(manager.Process(RIGHT_CLICK_FIRST_ID + 3));
    EXPECT_EQ(first.m_selected, std::vector<UINT>{8});
    EXPECT_EQ(second.m_selected, std::vector<UINT>{7});
    EXPECT_FALSE(manager.Process(RIGHT_CLICK_FIRST_ID + 4));
    EXPECT_FALSE(manager.Process(RIGHT_CLICK_FIRST_ID - 1));

    manager.Unregister(&second);
    EXPECT_FALSE(manager.Process(RIGHT_CLICK_FIRST_ID + 3));
}

TEST(RightClickMenuTest, IdRangeIsNeverExceeded)
{
    RightClickMenuManager manager;
    // The range holds LAST - FIRST + 1 ids, so this list is nine items too long.
    std::vector<UINT> many(RIGHT_CLICK_LAST_ID - RIGHT_CLICK_FIRST_ID + 10, 5);
    ItemProvider big(many);
    manager.Register(&big);
    manager.Init(nullptr, nullptr, IPoint2(0, 0));
    EXPECT_EQ(manager.ItemCount(), static_cast<int>(RIGHT_CLICK_LAST_ID - RIGHT_CLICK_FIRST_ID + 1));
    EXPECT_TRUE(manager.Process(RIGHT_CLICK_LAST_ID));
    EXPECT_EQ(GetRightClickMenuManager(), GetRightClickMenuManager());
}

} // namespace
