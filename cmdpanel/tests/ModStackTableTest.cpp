// The stack table built from nodes: where the shared stack ends, what kind
// each level is, which levels are listed, and the unique and shared marks.
#include "StackFixture.h"

#include <functional>
#include <string>

namespace {

// A compound object whose one operand is a pipeline of its own.
class TestCompound : public Object {
  public:
    // The operand reaches m_operand only through SetReference, so the constructor hands it to
    // MakeRefByID instead of assigning the field.
    explicit TestCompound(Object* operand) { MakeRefByID(FOREVER, 0, operand); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_operand; }
    // The cast is unchecked: a target must be an Object or null.
    void SetReference(int, RefTargetHandle target) override { m_operand = static_cast<Object*>(target); }
    // The count follows the operand, so with a null one no branch is announced and
    // GetPipeBranch(0) is not expected to yield an object.
    int NumPipeBranches(BOOL) override { return m_operand ? 1 : 0; }
    Object* GetPipeBranch(int i, BOOL) override { return i == 0 ? m_operand : nullptr; }

  private:
    // The initializer runs before the constructor's body, so it cannot overwrite what SetReference
    // stores during MakeRefByID.
    Object* m_operand = nullptr;
};

// Turns the fixture's m_table into short strings and lists, so that a whole table can be compared
// with one literal per property. The helpers only read the table; a test has to build it, and
// expand it where needed, before calling them.
class StackTableTest : public StackFixture {
  protected:
    // One letter per level from 1: M modifier, D derived object, R
    // reference level, W space-warp derived object, O object, - empty.
    std::string Kinds()
    {
        std::string kinds;
        for (int level = 1; level < m_table.NumLevels(); ++level) {
            // The first test that holds decides the letter, so a level that is both a reference
            // level and a derived object level would print R, not D.
            char kind = '-';
            if (m_table.IsModifierLevel(level))
                kind = 'M';
            else if (m_table.IsRefObjLevel(level))
                kind = 'R';
            else if (m_table.IsDerivedObjectLevel(level))
                kind = 'D';
            else if (m_table.IsSpaceWarpDerivedLevel(level))
                kind = 'W';
            else if (m_table.IsObjectLevel(level))
                kind = 'O';
            kinds += kind;
        }
        return kinds;
    }
    // The entries' unique marks, levels from 1 apart by spaces.
    std::string Unique()
    {
        std::string marks;
        for (int level = 1; level < m_table.NumLevels(); ++level) {
            if (level > 1)
                marks += ' ';
            // One digit per entry, in entry order: two nodes over four levels can give "00 00 00
            // 11".
            for (int i = 0; i < m_table.Level(level)->Count(); ++i)
                marks += m_table.Level(level)->Entry(i).unique ? '1' : '0';
        }
        return marks;
    }
    std::string Shared()
    {
        std::string marks;
        // A level has a single shared mark, so position n of the string is level n + 1 and no
        // separator is needed.
        for (int level = 1; level < m_table.NumLevels(); ++level)
            marks += m_table.Level(level)->shared ? '1' : '0';
        return marks;
    }
    std::vector<int> Listed()
    {
        std::vector<int> levels;
        // The loop ends at the first negative answer, so it relies on VisibleIndexToLevel giving
        // one for an index past the last listed level.
        for (int n = 0; m_table.VisibleIndexToLevel(n) >= 0; ++n)
            levels.push_back(m_table.VisibleIndexToLevel(n));
        return levels;
    }
};

// One row of the scenario table: how to make the nodes, and what the table must hold afterwards.
struct Scenario {
    const char* name;
    // A function rather than a finished list, so a row's objects are made only when its turn
    // comes, under its own trace.
    std::function<INodeTab()> nodes;
    // Expected both as the result of BuildStackTable and as the current level after expanding.
    int built;
    int shown;
    const char* kinds;
    const char* unique;
    const char* shared;
    // Level numbers, not letters: "MDO-" lists 1 and 3, leaving out the derived object at 2 and
    // the empty level at 4.
    std::vector<int> listed;
};

TEST_F(StackTableTest, ScenariosGiveTheirLevelsKindsAndMarks)
{
    auto node = [this](Object* object, bool head = false) -> INode* { return Node(object, head); };
    // A node bound to space warps over `object`.
    auto bound = [this](Object* object) -> INode* {
        // Each call makes a new space-warp derived object, so two bound nodes never have their
        // warps in common, even over the same object.
        PipelineNode* n = Node(object);
        n->BindSpaceWarps(Derived(object, {new TestSpaceWarpMod}, true));
        return n;
    };
    auto derived = [](Object* below, std::initializer_list<Modifier*> mods) { return Derived(below, mods); };

    // The rows' functions capture node, bound and derived by reference, so they must run while
    // those locals exist.
    const Scenario scenarios[] = {
        {"one node without modifiers", [&]() { return Tab({node(new TestBox)}); }, 1, 2, "O-", "1 1", "00", {1}},
        {"one node with a modifier",
         [&]() { return Tab({node(derived(new TestBox, {new TestBend}))}); },
         1,
         4,
         "MDO-",
         "1 1 1 1",
         "0000",
         {1, 3}},
        {"two instances of one derived object",
         [&]() {
             // Made once and given to both nodes, so both pipelines meet at level 1 already; the
             // next scenario makes two separate ones and its table ends there.
             DerivedObject* shared = derived(new TestBox, {new TestBend});
             return Tab({node(shared), node(shared)});
         },
         1,
         4,
         "MDO-",
         "00 00 00 11",
         "1111",
         {1, 3}},
        {"different modifiers on top",
         [&]() {
             return Tab({node(derived(new TestBox, {new TestBend})), node(derived(new TestBox, {new TestBend}))});
         },
         1,
         1,
         "M",
         "11",
         "0",
         {}},
        {"a shared modifier on top of different ones",
         [&]() {
             // The same modifier heads both stacks, so level 1 agrees and level 2 is the first to
             // differ. The table ends at 2, and only level 1 is listed.
             TestBend* top = new TestBend;
             return Tab(
                 {node(derived(new TestBox, {top, new TestBend})), node(derived(new TestBox, {top, new TestBend}))});
         },
         1,
         2,
         "MM",
         "11 11",
         "00",
         {1}},
        {"one node bound to a space warp",
         [&]() { return Tab({bound(derived(new TestBox, {new TestBend}))}); },
         1,
         6,
         "MWMDO-",
         "1 1 1 1 1 1",
         "000000",
         {1, 3, 5}},
        {"two nodes bound to space warps",
         [&]() {
             // The warps differ per node and give no levels here: the kinds are "MDO-", against
             // "MWMDO-" for a single bound node.
             DerivedObject* shared = derived(new TestBox, {new TestBend});
             return Tab({bound(shared), bound(shared)});
         },
         1,
         4,
         "MDO-",
         "00 00 00 11",
         "1111",
         {1, 3}},
        {"a reference clone of a shared derived object",
         [&]() {
             DerivedObject* original = derived(new TestBox, {new TestBend});
             // The result is dropped on purpose: a second node using the original is what turns
             // level 2 into R and sets the shared marks from level 3 down. Without it the row
             // would match the next one, "MDMDO-".
             node(original);
             return Tab({node(derived(original, {new TestBend}))});
         },
         1,
         6,
         "MRMDO-",
         "1 1 1 1 1 1",
         "001111",
         {1, 2, 3, 5}},
        {"a reference clone alone",
         [&]() { return Tab({node(derived(derived(new TestBox, {new TestBend}), {new TestBend}))}); },
         1,
         6,
         "MDMDO-",
         "1 1 1 1 1 1",
         "000000",
         {1, 3, 5}},
        {"a compound object's operand",
         [&]() { return Tab({node(new TestCompound(derived(new TestBox, {new TestBend})))}); },
         1,
         5,
         "OMDO-",
         "1 1 1 1 1",
         "00000",
         {1, 2, 4}},
        {"a group head beside a node",
         [&]() {
             // The group head gets no entry, hence one digit per level in the unique marks
             // although two nodes are passed.
             return Tab({node(new TestBox, true), node(new TestBox)});
         },
         1,
         2,
         "O-",
         "1 1",
         "00",
         {1}},
        {"only group heads", [&]() { return Tab({node(new TestBox, true)}); }, 0, 0, "", "", "", {}},
        {"no nodes", [&]() { return Tab({}); }, 0, 0, "", "", "", {}},
    };
    // All rows use the same m_table, so each build must also clear what the row before left; the
    // last two rows expect empty strings after fuller tables.
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        INodeTab nodes = s.nodes();
        // Checked before expanding, because expanding adds levels: one node with a modifier has 1
        // built and 4 shown.
        EXPECT_EQ(m_table.BuildStackTable(nodes), s.built);
        m_table.ExpandStackTable();
        EXPECT_EQ(m_table.ShownLevels(), s.shown);
        // Expanding must leave the current level where the build put it.
        EXPECT_EQ(m_table.CurrentLevel(), s.built);
        EXPECT_EQ(Kinds(), s.kinds);
        EXPECT_EQ(Unique(), s.unique);
        EXPECT_EQ(Shared(), s.shared);
        EXPECT_EQ(Listed(), s.listed);
    }
}

TEST_F(StackTableTest, LevelsBelowADifferingOneAreRebuiltFromTheCurrentLevel)
{
    // Expanding again from a lower current level keeps the levels above.
    DerivedObject* stack = Derived(new TestBox, {new TestBend, new TestBend});
    Show({Node(stack)});
    // The fifth is the empty level that closes the table.
    ASSERT_EQ(m_table.ShownLevels(), 5); // two modifiers, the end, the box
    // Kept from before the second expansion, to show that level 2 still holds the very same object
    // and not just an equal one.
    BaseObject* second = m_table.LevelObject(2);
    ASSERT_TRUE(m_table.SetCurrentStackLevel(2, false, true));
    m_table.ExpandStackTable();
    EXPECT_EQ(m_table.ShownLevels(), 5);
    EXPECT_EQ(m_table.LevelObject(2), second);
    EXPECT_EQ(m_table.LevelObject(3), stack);

    CStr name = m_table.LevelDisplayName(1);
    EXPECT_STREQ(name.data(), "Test Bend");
    INodeTab nodes;
    m_table.CollectLevelNodes(1, nodes);
    ASSERT_EQ(nodes.Count(), 1);
    EXPECT_EQ(nodes[0], m_nodes[0]);
}

TEST_F(StackTableTest, FirstNonSpaceWarpLevelAlwaysSetsItsIndex)
{
    DerivedObject* object = Derived(new TestBox, {new TestBend});
    PipelineNode* node = Node(object);
    node->BindSpaceWarps(Derived(object, {new TestSpaceWarpMod}, true));
    INodeTab nodes = Tab({node});
    m_table.BuildStackTable(nodes); // level 1 only, a space-warp level

    // No level has this number, so reading 0 afterwards proves that the call wrote the index.
    int index = -7;
    EXPECT_EQ(m_table.FirstNonSpaceWarpLevel(index), m_table.Level(0));
    EXPECT_EQ(index, 0);

    m_table.ExpandStackTable(); // down to the object's own pipeline
    // Levels 1 and 2 are the warp modifier and its derived object; the bend at 3 is the first
    // level past them.
    EXPECT_EQ(m_table.FirstNonSpaceWarpLevel(index), m_table.Level(3));
    EXPECT_EQ(index, 3);

    // A table never built has no level to return, yet the index must still be set.
    ModStackTable empty;
    index = -7;
    EXPECT_EQ(empty.FirstNonSpaceWarpLevel(index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(StackTableTest, ModifierStateComesFromTheModifiersFlags)
{
    // The pointer is kept because the flags change after the table is built; the state has to
    // follow them without a rebuild.
    TestBend* bend = new TestBend;
    Show({Node(Derived(new TestBox, {bend}))});
    // The rows with two flags fix the precedence: disabled outranks disabled in views, which
    // outranks disabled in render.
    const struct {
        DWORD flags;
        int state;
    } cases[] = {
        {0, ModStackTable::kModifierOn},
        {A_MOD_DISABLED | A_MOD_DISABLED_IN_VIEWS, ModStackTable::kModifierOff},
        {A_MOD_DISABLED_IN_VIEWS | A_MOD_DISABLED_IN_RENDER, ModStackTable::kModifierOffInViewport},
        {A_MOD_DISABLED_IN_RENDER, ModStackTable::kModifierOffInRenderer},
    };
    for (const auto& c : cases) {
        // Flags from the row before would otherwise linger, and a leftover A_MOD_DISABLED would
        // turn the later rows into kModifierOff.
        bend->ClearAFlag(A_MOD_DISABLED | A_MOD_DISABLED_IN_VIEWS | A_MOD_DISABLED_IN_RENDER);
        bend->SetAFlag(c.flags);
        EXPECT_EQ(m_table.ModifierLevelState(1), c.state) << c.flags;
    }
    // With the bend disabled, an answer wrongly taken from it would show at levels 3 and 0, which
    // must both stay on.
    bend->SetAFlag(A_MOD_DISABLED);
    EXPECT_EQ(m_table.ModifierLevelState(3), ModStackTable::kModifierOn) << "the box is no modifier";
    EXPECT_EQ(m_table.ModifierLevelState(0), ModStackTable::kModifierOn);
}

} // namespace
