// The undo lists: the 0/1 convention, levels, redo clearing, reset, the
// block form, the three name forms and the fixed slot order.
#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <revoka/UndoManager.h>

#include <string>
#include <vector>

namespace {

// Shared by the steps and the checks. The fixture's manager is destroyed after the test body and
// logs the deletion of its remaining steps here, so SetUp has to clear the list for the next test.
std::vector<std::string> g_events;

// Records its undo/redo calls and its destruction in g_events.
class LoggingStep : public UndoObject {
  public:
    explicit LoggingStep(std::string name) : m_name(std::move(name)) {}
    ~LoggingStep() override { g_events.push_back("delete " + m_name); }
    void UndoRedo(int redo) override { g_events.push_back((redo ? "redo " : "undo ") + m_name); }
    // Size and IsStep answer 42 and 1, unlike the base class's 1 and 0, so a check can tell that
    // the override was reached.
    int Size() override { return 42; }
    int IsStep() override { return 1; }
    void Execute() override { g_events.push_back("execute " + m_name); }

  private:
    std::string m_name;
};

class RevokaUndo : public testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    UndoManager m_mgr;
};

TEST_F(RevokaUndo, UndoPassesZeroRedoPassesOne)
{
    m_mgr.addOp(new LoggingStep("a"), 20012);
    m_mgr.addOp(new LoggingStep("b"), "Move");
    EXPECT_TRUE(m_mgr.canUndo());
    EXPECT_FALSE(m_mgr.canRedo());
    EXPECT_EQ(1, m_mgr.undo());
    EXPECT_EQ(1, m_mgr.undo());
    // Both steps are undone by now, so the third call finds an empty list and returns 0.
    EXPECT_EQ(0, m_mgr.undo());
    EXPECT_EQ(1, m_mgr.redo());
    EXPECT_EQ((std::vector<std::string>{"undo b", "undo a", "redo a"}), g_events);
    EXPECT_TRUE(m_mgr.canUndo());
    // Only "a" was redone; "b" still waits in the redo list.
    EXPECT_TRUE(m_mgr.canRedo());
}

TEST_F(RevokaUndo, NewStepClearsAndDestroysTheRedoList)
{
    m_mgr.addOp(new LoggingStep("a"), 1);
    m_mgr.addOp(new LoggingStep("b"), 2);
    m_mgr.undo();
    m_mgr.undo();
    // Drops the two undo events, so the check below sees deletions only.
    g_events.clear();
    m_mgr.addOp(new LoggingStep("c"), 3);
    // "b" was undone first, so "a" lies at the back of the redo list and is destroyed first.
    EXPECT_EQ((std::vector<std::string>{"delete a", "delete b"}), g_events);
    EXPECT_FALSE(m_mgr.canRedo());
    EXPECT_EQ(1, m_mgr.undoCount());
}

TEST_F(RevokaUndo, LevelLimitDropsTheOldestStep)
{
    m_mgr.setMaxLevels(2);
    m_mgr.addOp(new LoggingStep("a"), 1);
    m_mgr.addOp(new LoggingStep("b"), 2);
    m_mgr.addOp(new LoggingStep("c"), 3);
    // The third step exceeds the limit of 2, and the oldest goes at once.
    EXPECT_EQ((std::vector<std::string>{"delete a"}), g_events);
    EXPECT_EQ(2, m_mgr.undoCount());
    g_events.clear();
    m_mgr.setMaxLevels(1);
    EXPECT_EQ((std::vector<std::string>{"delete b"}), g_events);
    EXPECT_STREQ("ResID:3", m_mgr.undoNameStr(0));

    // Values outside the range are clamped to the nearest limit: 0 becomes 1 and 100000 becomes
    // 500.
    m_mgr.setMaxLevels(0);
    EXPECT_EQ(1, m_mgr.getMaxLevels());
    m_mgr.setMaxLevels(100000);
    EXPECT_EQ(500, m_mgr.getMaxLevels());
}

TEST_F(RevokaUndo, ResetEmptiesBothLists)
{
    m_mgr.addOp(new LoggingStep("a"), 1);
    m_mgr.addOp(new LoggingStep("b"), 2);
    m_mgr.undo();
    g_events.clear();
    m_mgr.reset(1, 0);
    // "a" was in the undo list and "b" in the redo list; both are destroyed although the second
    // argument is 0.
    EXPECT_EQ(2u, g_events.size());
    EXPECT_FALSE(m_mgr.canUndo());
    EXPECT_FALSE(m_mgr.canRedo());
    // Two steps were added; neither the undo nor the reset lowers the count.
    EXPECT_EQ(2, m_mgr.getOpCount());
    m_mgr.resetOpCount();
    EXPECT_EQ(0, m_mgr.getOpCount());
}

struct View {
    int zoom;
    char label[8];
};
View g_view;
std::vector<int> g_args;

// Restores the whole record from the manager's copy and notes the argument, so the test can check
// both.
void RestoreView(void* data, int arg)
{
    g_view = *static_cast<View*>(data);
    g_args.push_back(arg);
}

TEST_F(RevokaUndo, BlockFormCopiesBothBlocks)
{
    View before = {1, "before"};
    View after = {2, "after"};
    g_args.clear();
    m_mgr.addOp(RestoreView, sizeof before, &before, RestoreView, sizeof after, &after, 20014);
    before.zoom = 99; // the manager holds its own copies
    after.zoom = 99;
    m_mgr.undo();
    EXPECT_EQ(1, g_view.zoom);
    EXPECT_STREQ("before", g_view.label);
    m_mgr.redo();
    EXPECT_EQ(2, g_view.zoom);
    // The same argument reaches the undo and the redo call, and below it also serves as the step's
    // name id.
    EXPECT_EQ((std::vector<int>{20014, 20014}), g_args);
    EXPECT_EQ(20014, m_mgr.getUndoNameId());
}

TEST_F(RevokaUndo, NamesByIdByTextAndEmpty)
{
    m_mgr.addOp(new LoggingStep("a"), 20012);
    m_mgr.addOp(new LoggingStep("b"), "Create Box");
    m_mgr.addOp(new LoggingStep("c"), 0);
    // Counting starts at the newest step: "c" is 0, "b" is 1 and "a" is 2, so index 3 is past the
    // end.
    EXPECT_STREQ("", m_mgr.undoNameStr(0));
    EXPECT_STREQ("Create Box", m_mgr.undoNameStr(1));
    EXPECT_STREQ("ResID:20012", m_mgr.undoNameStr(2));
    EXPECT_EQ(nullptr, m_mgr.undoNameStr(3));
    EXPECT_EQ(nullptr, m_mgr.redoNameStr(0));
    m_mgr.undo();
    m_mgr.undo();
    // The two undos moved "c" and then "b", which leaves "a" next to undo and "b" next to redo.
    EXPECT_EQ(20012, m_mgr.getUndoNameId());
    EXPECT_STREQ("", m_mgr.getUndoName());
    EXPECT_EQ(0, m_mgr.getRedoNameId());
    EXPECT_STREQ("Create Box", m_mgr.getRedoName());
    EXPECT_STREQ("Create Box", m_mgr.redoNameStr(0));
    // "c" exists but has no name, so it gives an empty text; null would mean there is no such
    // entry.
    EXPECT_STREQ("", m_mgr.redoNameStr(1));
}

UndoManager* g_reentered = nullptr;
int g_undoAssertReports = 0;
void CountUndoAssertReport(int, const char*)
{
    g_undoAssertReports++;
}

// Tries to add a step from inside its own undo or redo; g_reentered must point to the manager
// before it runs.
class ReenteringStep : public UndoObject {
  public:
    void UndoRedo(int) override { g_reentered->addOp(new LoggingStep("inner"), 5); }
};

TEST_F(RevokaUndo, AddingDuringUndoIsRefused)
{
    g_reentered = &m_mgr;
    g_undoAssertReports = 0;
    // Counts the expected assertion report; the old hook is put back below so that later tests are
    // not affected.
    AssertHook old = SetAssertHook(CountUndoAssertReport);
    m_mgr.addOp(new ReenteringStep, 1);
    m_mgr.undo();
    SetAssertHook(old);
    EXPECT_EQ(1, g_undoAssertReports);
    // The refused step was destroyed without ever being run.
    EXPECT_EQ((std::vector<std::string>{"delete inner"}), g_events);
    EXPECT_EQ(0, m_mgr.undoCount());
    // The outer step itself completed and moved to the redo list as usual.
    EXPECT_EQ(1, m_mgr.redoCount());
}

int g_changed = 0;
void OnChanged(void* context)
{
    EXPECT_EQ(&g_changed, context);
    g_changed++;
}

TEST_F(RevokaUndo, ChangedCallbackFollowsUndoAndRedo)
{
    g_changed = 0;
    m_mgr.setChangedCallback(OnChanged, &g_changed);
    m_mgr.addOp(new LoggingStep("a"), 1);
    // Adding a step does not trigger the callback; only the undo and the redo below do.
    EXPECT_EQ(0, g_changed);
    m_mgr.undo();
    m_mgr.redo();
    EXPECT_EQ(2, g_changed);
}

TEST(RevokaUndoObject, SlotOrderIsFixed)
{
    // GCC lays out the destructor as two entries (complete, deleting); the
    // interface counts it as one position, so UndoRedo sits at entry 2.
    g_events.clear();
    LoggingStep step("slots");
    UndoObject* base = &step;
    // In this layout an object with virtual functions begins with the pointer to its function
    // table.
    void** table = *reinterpret_cast<void***>(base);
    // Members take their object in a register on i686 (thiscall).
#if defined(__i386__)
    using UndoRedoFn = void(__attribute__((thiscall))*)(UndoObject*, int);
    using IntFn = int(__attribute__((thiscall))*)(UndoObject*);
    using VoidFn = void(__attribute__((thiscall))*)(UndoObject*);
#else
    using UndoRedoFn = void (*)(UndoObject*, int);
    using IntFn = int (*)(UndoObject*);
    using VoidFn = void (*)(UndoObject*);
#endif
    // Entries 0 and 1 are the destructor pair, so UndoRedo is 2, Size 3, IsStep 4 and Execute 5.
    reinterpret_cast<UndoRedoFn>(table[2])(base, 1);
    EXPECT_EQ(42, reinterpret_cast<IntFn>(table[3])(base));
    EXPECT_EQ(1, reinterpret_cast<IntFn>(table[4])(base));
    reinterpret_cast<VoidFn>(table[5])(base);
    // No deletion is logged yet, because the step is a local that lives until the end of the test.
    EXPECT_EQ((std::vector<std::string>{"redo slots", "execute slots"}), g_events);
    EXPECT_EQ(static_cast<int>(UndoManager::kDefaultLevels), getUndoMgr()->getMaxLevels());
}

} // namespace
