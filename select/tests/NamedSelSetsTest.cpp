// Named selection sets: recall, undo records, node deletion and the scene
// file chunks.
#include "SelectFixture.h"

#include <select/NamedSelSets.h>

#include <scene/Scene.h>

#include <modal/ModalQuestion.h>

#include <orvane/testing/MemoryChunks.h>

namespace {

using seltest::SelectFixture;

// Checks the named selection sets against a scene that holds a set list, with the toolbar and the
// command panel replaced by recorders. AddSet creates sets under the hold, so the tests can step
// the resulting records back and forth and compare names, nodes and toolbar entries. Recall is
// driven by name with Ctrl and Alt set first, and its effect is read from the node selection. The
// last tests go through memory chunks and load into local objects, where a slot must be asked for
// before its reference is set.
class ToolbarList : public seltest::RecordingStatus {
  public:
    void MainToolbarResetNamedSelSetList() override { names.clear(), ++resets; }
    void MainToolbarAddNamedSelSetName(const char* name) override { names.push_back(name); }

    std::vector<std::string> names;
    int resets = 0;
};

class UnhidingPanel : public seltest::RecordingPanel {
  public:
    // Clears both flags for real instead of only counting, so a node unhidden here stays visible
    // for the rest of the test. The flags are fields of BaseNode, hence the downcast.
    void UnhideAndUnfreezeNodes(Tab<INode*>& nodes) override
    {
        unhidden += nodes.Count();
        for (int i = 0; i < nodes.Count(); ++i)
            static_cast<BaseNode*>(nodes[i])->m_flags &= ~(NODE_HIDDEN | NODE_FROZEN);
    }
    int unhidden = 0;
};

class NamedSelSetsTest : public SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        InstallStatusServices(&toolbar);
        InstallCmdPanelServices(&unhiding);
        m_scene.MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, new NamedSelSetList);
        list = Selection::GetNamedSelSetList();
        a = NewTestNode("A");
        b = NewTestNode("B");
        c = NewTestNode("C");
    }

    void TearDown() override
    {
        // The key state outlives the test; clearing it here keeps a Ctrl or Alt still down from
        // turning the next test's recall into an add or a remove.
        SetKeys(false, false);
        m_scene.DeleteReference(SCENE_REF_NAMED_SEL_SETS);
        SelectFixture::TearDown();
    }

    static void SetKeys(bool ctrl, bool alt)
    {
        BYTE keys[256] = {};
        // Starts from the present table so that only Ctrl and Alt change. The high bit, 0x80,
        // marks a key as down.
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    void Select(std::initializer_list<INode*> nodes)
    {
        Selection::ClearSelection(0, 1, 0);
        Tab<INode*> tab = TabOf(nodes);
        Selection::SelectNodes(tab, 0, 1, 0, 0);
    }

    std::vector<std::string> SetNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->GetSetCount(); ++i) {
            CStr name;
            names.push_back(list->GetSetName(i, name) ? name.data() : "<null>");
        }
        return names;
    }

    std::vector<INode*> SetNodes(int i)
    {
        std::vector<INode*> nodes;
        for (int j = 0; j < list->GetSetNodeCount(i); ++j)
            nodes.push_back(list->GetSetNode(i, j));
        return nodes;
    }

    void AddSet(const char* name, std::initializer_list<INode*> nodes)
    {
        // Begin and Accept close the new set into one step of its own: two AddSet calls make two
        // steps, and undoing the last takes back only the second set.
        theHold.Begin();
        list->AddSetFromTable(name, TabOf(nodes));
        theHold.Accept("Create Named Selection");
    }

    ToolbarList toolbar;
    UnhidingPanel unhiding;
    NamedSelSetList* list = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
};

TEST_F(NamedSelSetsTest, RecallReplacesAddsOrRemovesWhateverTheLock)
{
    // With A and B selected and the set holding B and C, plain recall gives B and C; Ctrl adds and
    // gives A, B and C; Alt removes and leaves A. With both keys down Alt wins, so the fourth case
    // also expects just A. The locked cases expect the same results as the unlocked ones.
    const struct {
        bool ctrl, alt, locked;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, false},
                 {false, false, true},  {true, false, true},  {false, true, true}};
    AddSet("BC", {b, c});
    for (const auto& k : cases) {
        Select({a, b});
        if (k.locked)
            Selection::NodeSelLock();
        SetKeys(k.ctrl, k.alt);
        const size_t before = steps.size();
        list->SelectSetByName("BC");
        SetKeys(false, false);
        std::vector<INode*> got = Selected();
        std::sort(got.begin(), got.end());
        std::vector<INode*> want =
            k.alt ? std::vector<INode*>{a} : (k.ctrl ? std::vector<INode*>{a, b, c} : std::vector<INode*>{b, c});
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, got) << k.ctrl << k.alt << k.locked;
        ASSERT_EQ(before + 1, steps.size());
        EXPECT_EQ("ResID:10007", stepNames.back());
        if (k.locked)
            Selection::NodeSelUnlock();
    }
    // An unknown name does nothing.
    Select({a});
    list->SelectSetByName("none");
    EXPECT_EQ(std::vector<INode*>{a}, Selected());
}

TEST_F(NamedSelSetsTest, RecallingAGroupHeadBringsItsMembers)
{
    Node* head = NewTestNode("Group01");
    Node* m1 = NewTestNode("M1", head);
    Node* m2 = NewTestNode("M2", head);
    SetGroupBits(head, NODE_GROUP_HEAD);
    SetGroupBits(m1, NODE_GROUP_MEMBER);
    SetGroupBits(m2, NODE_GROUP_MEMBER);
    AddSet("G", {head});
    list->SelectSetByName("G");
    std::vector<INode*> got = Selected();
    std::sort(got.begin(), got.end());
    std::vector<INode*> want{head, m1, m2};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, got);
}

TEST_F(NamedSelSetsTest, AHiddenNodeAsksOnceAndNoSelectsWithoutUnhiding)
{
    b->m_flags |= NODE_HIDDEN;
    c->m_flags |= NODE_FROZEN;
    AddSet("BC", {b, c});
    // No has to come first: Yes clears the flags, after which the set would hold nothing hidden to
    // ask about.
    for (INT_PTR answer : {IDNO, IDYES}) {
        Select({a});
        Modal::QueueAnswer(answer);
        list->SelectSetByName("BC");
        // An empty queue shows that the question was put, and a transcript of one shows that two
        // affected nodes did not lead to two questions.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        EXPECT_EQ(1u, Modal::TakeTranscript().size()) << answer;
        EXPECT_EQ(2u, Selected().size()) << answer;
        EXPECT_EQ(answer == IDYES ? 2 : 0, unhiding.unhidden) << answer;
        EXPECT_EQ(answer == IDNO, b->IsNodeHidden() != FALSE) << answer;
    }
}

TEST_F(NamedSelSetsTest, ListRecordsUndoAndRedo)
{
    AddSet("AB", {a, b});
    AddSet("C", {c});
    EXPECT_EQ((std::vector<std::string>{"AB", "C"}), SetNames());
    EXPECT_EQ((std::vector<std::string>{"AB", "C"}), toolbar.names);

    steps.back()->Undo();
    EXPECT_EQ(std::vector<std::string>{"AB"}, SetNames());
    steps.back()->Redo();
    EXPECT_EQ((std::vector<std::string>{"AB", "C"}), SetNames());
    EXPECT_EQ(std::vector<INode*>{c}, SetNodes(1));

    theHold.Begin();
    list->DeleteSetByName("AB");
    theHold.Accept("delete");
    EXPECT_EQ(std::vector<std::string>{"C"}, SetNames());
    steps.back()->Undo();
    EXPECT_EQ((std::vector<std::string>{"AB", "C"}), SetNames());
    EXPECT_EQ((std::vector<INode*>{a, b}), SetNodes(0));
    steps.back()->Redo();
    EXPECT_EQ(std::vector<std::string>{"C"}, SetNames());

    NodeNamedSelSet* set = list->FindSet("C");
    theHold.Begin();
    // The record is given both names and is put while the hold is open, because the rename on the
    // next line is a plain assignment to the field. Undo then gives C and redo gives Renamed.
    theHold.Put(new ChangeSelSetName(set, "C", "Renamed"));
    set->m_name = "Renamed";
    theHold.Accept("rename");
    steps.back()->Undo();
    EXPECT_EQ(std::vector<std::string>{"C"}, SetNames());
    steps.back()->Redo();
    EXPECT_EQ(std::vector<std::string>{"Renamed"}, SetNames());
}

TEST_F(NamedSelSetsTest, DeletingTheOnlyNodeUnderTheHoldRemovesTheSetUntilUndone)
{
    AddSet("A", {a});
    AddSet("BC", {b, c});
    theHold.Begin();
    // A was its set's only node, so that set leaves the list; BC loses B but keeps C and stays,
    // moving from index 1 to 0.
    a->RemoveNode(0, FALSE);
    b->RemoveNode(0, FALSE);
    theHold.Accept("delete");
    EXPECT_EQ(std::vector<std::string>{"BC"}, SetNames());
    EXPECT_EQ(std::vector<INode*>{c}, SetNodes(0));
    EXPECT_EQ(std::vector<std::string>{"BC"}, toolbar.names);

    steps.back()->Undo();
    EXPECT_EQ((std::vector<std::string>{"A", "BC"}), SetNames());
    EXPECT_EQ(std::vector<INode*>{a}, SetNodes(0));
    EXPECT_EQ((std::vector<INode*>{b, c}), SetNodes(1));
    steps.back()->Redo();
    EXPECT_EQ(std::vector<std::string>{"BC"}, SetNames());
    steps.back()->Undo();
    EXPECT_EQ(std::vector<INode*>{a}, SetNodes(0));

    // Outside the hold the node goes, and its emptied set stays.
    steps.clear();
    c->RemoveNode(0, FALSE);
    EXPECT_EQ((std::vector<std::string>{"A", "BC"}), SetNames());
    EXPECT_EQ(std::vector<INode*>{b}, SetNodes(1));
    a->RemoveNode(0, FALSE);
    EXPECT_EQ(0, list->GetSetNodeCount(0));
}

TEST_F(NamedSelSetsTest, ASelectionEqualsASetInAnyOrder)
{
    AddSet("AB", {a, b});
    Tab<INode*> order = TabOf({b, a});
    CStr name;
    // Order does not matter but the number of nodes does: the table with C as a third node
    // contains the whole set and still does not match.
    EXPECT_TRUE(list->FindSetEqualTo(order, name));
    EXPECT_STREQ("AB", name.data());
    Tab<INode*> more = TabOf({b, a, c});
    EXPECT_FALSE(list->FindSetEqualTo(more, name));
    Select({b, a});
    Selection::UpdateNamedSelSetField();
    EXPECT_EQ("AB", toolbar.namedField);
}

TEST_F(NamedSelSetsTest, ChunksKeepCountAndUtf16NameAndLoadNullEntries)
{
    AddSet("Boxes", {a, b, c});
    MemorySave save;
    ASSERT_EQ(IO_OK, list->FindSet("Boxes")->Save(&save));
    const Chunks chunks = save.TopChunks();
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(0x0100, chunks[0].id);
    EXPECT_EQ(Int32Bytes(3), chunks[0].data);
    EXPECT_EQ(0x0110, chunks[1].id);
    EXPECT_EQ((std::vector<BYTE>{'B', 0, 'o', 0, 'x', 0, 'e', 0, 's', 0}), chunks[1].data);

    // The loader asks where each slot of the file's reference list goes
    // before it sets the reference there.
    NodeNamedSelSet loaded;
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, loaded.Load(&load));
    EXPECT_STREQ("Boxes", loaded.m_name.data());
    // Asking for slot 1 makes entries 0 and 1, so NumRefs is 2 although the count chunk says 3.
    ASSERT_EQ(1, loaded.RemapRefOnLoad(1));
    ASSERT_EQ(2, loaded.NumRefs());
    EXPECT_EQ(nullptr, loaded.GetReference(0));
    loaded.SetReference(1, b);
    // Slot 0 was never set and stays null; NodeAt steps over it, so its index 0 is the node at
    // reference 1.
    EXPECT_EQ(b, loaded.NodeAt(0));

    MemorySave listSave;
    ASSERT_EQ(IO_OK, list->Save(&listSave));
    NamedSelSetList loadedList;
    MemoryLoad listLoad(listSave.bytes);
    ASSERT_EQ(IO_OK, loadedList.Load(&listLoad));
    // The entry has to exist before SetReference below can fill it, and asking for its slot is
    // what makes it.
    ASSERT_EQ(0, loadedList.RemapRefOnLoad(0));
    EXPECT_EQ(1, loadedList.GetSetCount());
    loadedList.SetReference(0, &loaded);
    toolbar.names.clear();
    listLoad.RunPostLoad();
    EXPECT_EQ(std::vector<std::string>{"Boxes"}, toolbar.names);
    // Drops the entry pointing at loaded, a local object, before the list is destroyed.
    loadedList.m_sets.SetCount(0);

    MemoryLoad damaged(Chunks{{0x0100, Int32Bytes(-1)}});
    NodeNamedSelSet refused;
    EXPECT_EQ(IO_ERROR, refused.Load(&damaged));
    EXPECT_EQ(0, refused.NumRefs());
}

// A damaged count claims more entries than the file has references: the
// entries made follow the slots the loader hands over, within the claim.
TEST_F(NamedSelSetsTest, ALoadMakesEntriesOnlyForTheReferencesWithinTheCount)
{
    struct Case {
        const char* what;
        int count;
        std::vector<int> slots;
        int expectEntries;
        std::vector<int> expectPlaced;
    };
    // The last column is what RemapRefOnLoad answers per slot, with -1 for a slot at or past the
    // count. Slot 5 under INT_MAX makes entries 0 to 5, six in all; with a count of 2, slots 2 and
    // 3 are turned away and the entries stay at 2.
    const Case cases[] = {
        {"a huge count, two references", 1 << 30, {0, 1}, 2, {0, 1}},
        {"the largest count, a late slot", INT_MAX, {5}, 6, {5}},
        {"slots past the count", 2, {0, 1, 2, 3}, 2, {0, 1, -1, -1}},
        {"no count chunk", -1, {0}, 0, {-1}},
    };
    for (const Case& c : cases) {
        Chunks chunks;
        // A negative count in the table means that no chunk is written, which loads without error
        // but claims nothing, so even slot 0 gets -1.
        if (c.count >= 0)
            chunks.push_back({0x0100, Int32Bytes(c.count)});
        NodeNamedSelSet set;
        MemoryLoad load(chunks);
        ASSERT_EQ(IO_OK, set.Load(&load)) << c.what;
        std::vector<int> placed;
        for (int slot : c.slots)
            placed.push_back(set.RemapRefOnLoad(slot));
        EXPECT_EQ(c.expectPlaced, placed) << c.what;
        EXPECT_EQ(c.expectEntries, set.NumRefs()) << c.what;

        NamedSelSetList list;
        MemoryLoad listLoad(chunks);
        ASSERT_EQ(IO_OK, list.Load(&listLoad)) << c.what;
        for (int slot : c.slots)
            list.RemapRefOnLoad(slot);
        EXPECT_EQ(c.expectEntries, list.GetSetCount()) << c.what;
        // Runs with entries that no set was put into, as SetReference is not called here.
        listLoad.RunPostLoad();
        list.m_sets.SetCount(0);
    }
}

} // namespace
