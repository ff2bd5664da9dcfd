// The include/exclude list: its table operations, copies that refer to the
// same nodes, and null entries for deleted nodes that undo fills again.
#include <orvane/ExclList.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>

#include <gtest/gtest.h>

namespace {

class ListedNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

class ExclListTest : public ::testing::Test {
  protected:
    ListedNode* Make()
    {
        auto* node = new ListedNode;
        node->SetAFlag(A_LOCK_TARGET); // the test owns it
        m_owned.push_back(node);
        return node;
    }
    void TearDown() override
    {
        for (ListedNode* node : m_owned)
            node->DeleteThis();
    }
    std::vector<ListedNode*> m_owned;
};

TEST_F(ExclListTest, AddFindRemoveResizeAndCopy)
{
    ListedNode* a = Make();
    ListedNode* b = Make();
    ListedNode* c = Make();
    ExclList list;
    EXPECT_EQ(NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST, list.Flags());
    EXPECT_EQ(0, list.AddNode(a));
    EXPECT_EQ(1, list.AddNode(b));
    EXPECT_EQ(-1, list.AddNode(a)); // listed already
    EXPECT_EQ(-1, list.AddNode(nullptr));
    EXPECT_EQ(2, list.AddNode(c));
    EXPECT_EQ(1, b->NumDependents());
    // The entries after the removed one move down, so c goes from index 2 to index 1.
    list.RemoveNode(1);
    EXPECT_EQ(2, list.Count());
    EXPECT_EQ(-1, list.FindNode(b));
    EXPECT_EQ(1, list.FindNode(c));
    EXPECT_EQ(0, b->NumDependents());
    EXPECT_EQ(nullptr, list[7]);

    list.SetFlag(NT_INCLUDE);
    ExclList copy(list);
    EXPECT_EQ(list.Flags(), copy.Flags());
    ASSERT_EQ(2, copy.Count());
    EXPECT_EQ(a, copy[0]);
    EXPECT_EQ(2, a->NumDependents());
    // Shrinking drops the copy's entry for c together with its dependency, so only the one held by
    // list remains. The copy and the original each count as a dependent of a node.
    copy.SetSize(1);
    EXPECT_EQ(1, c->NumDependents());
    // Growing pads with null entries, giving a, null, null. RemoveNullEntries then brings the
    // count back from 3 to 1.
    copy.SetSize(3);
    EXPECT_EQ(nullptr, copy[2]);
    copy.RemoveNullEntries();
    EXPECT_EQ(1, copy.Count());
    copy = ExclList();
    EXPECT_EQ(0, copy.Count());
    EXPECT_EQ(1, a->NumDependents());
}

TEST_F(ExclListTest, ADeletedNodeLeavesANullEntryThatUndoFills)
{
    ListedNode* kept = Make();
    // This node stays out of m_owned because the test deletes it itself. TearDown would otherwise
    // delete it a second time.
    auto* deleted = new ListedNode;
    ExclList list;
    list.AddNode(kept);
    list.AddNode(deleted);

    std::vector<HoldStep*> steps;
    // The lambda captures nothing, so the vector reaches it through the void pointer. The vector
    // must outlive the sink, which is cleared again after Accept.
    theHold.SetStepSink(
        [](HoldStep* step, const char*, void* out) { static_cast<std::vector<HoldStep*>*>(out)->push_back(step); },
        &steps);
    theHold.Begin();
    const DWORD puts = theHold.GetGlobalPutCount();
    ExclList scratch(list); // the list's own changes put nothing
    scratch.RemoveNode(0);
    EXPECT_EQ(puts, theHold.GetGlobalPutCount());
    deleted->DeleteMe();
    theHold.Accept("delete");
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_EQ(nullptr, list[1]);
    // Removing index 0 from scratch moved the deleted node to the front, so its null entry is at 0
    // here but at 1 in list.
    EXPECT_EQ(nullptr, scratch[0]);
    EXPECT_EQ(2, list.Count());

    ASSERT_EQ(1u, steps.size());
    steps[0]->Undo();
    EXPECT_EQ(deleted, list[1]);
    steps[0]->Redo();
    EXPECT_EQ(nullptr, list[1]);
    // The sink took over the step it was given, so the test has to free it.
    delete steps[0];
}

} // namespace
