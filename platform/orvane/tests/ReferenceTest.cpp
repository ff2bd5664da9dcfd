/*
 * Checks the bookkeeping between makers and targets: slots and dependent lists changing together,
 * refusal of cycles, the order and reach of notifications, and when a target is deleted. Nodes
 * made through the fixture are locked and freed in TearDown, while tests about deletion create
 * theirs with plain new so that the core may delete them. What happened is read from two places,
 * the shared log, where each told node leaves a line starting with its name and a colon, and the
 * static counters of Node. Several tests change references from inside a notification through a
 * node's m_onNotify hook.
 */
#include "TestRefs.h"

#include <orvane/Hold.h>

#include <gtest/gtest.h>

using orvtest::Log;
using orvtest::Node;

// The counters are shared by all nodes in the test program, including those of the clone tests,
// and need this single definition.
int Node::s_alive = 0;
int Node::s_deleted = 0;

namespace {

// Everything a test creates is dropped through the core at the end.
class RefTest : public ::testing::Test {
  protected:
    // Only the deletion count restarts for each test. s_alive runs on, so it has to be compared
    // with a value taken earlier in the same test.
    void SetUp() override { Node::s_deleted = 0; }
    Node* Make(const char* name, int slots = 0, SClass_ID sclass = 0x10)
    {
        Node* n = new Node(name, &m_log, sclass);
        n->Slots(slots);
        n->SetAFlag(A_LOCK_TARGET); // the test owns it
        m_owned.push_back(n);
        return n;
    }
    void TearDown() override
    {
        // All references go first, while every node still exists; the lock keeps nodes that lose
        // their last dependent here alive for the second loop.
        for (Node* n : m_owned)
            n->DeleteAllRefsFromMe();
        for (Node* n : m_owned)
            n->DeleteThis();
    }
    Log m_log;
    std::vector<Node*> m_owned;
};

TEST_F(RefTest, MakeReplaceDeleteKeepDependentsInStep)
{
    Node* maker = Make("m", 2);
    Node* a = Make("a");
    Node* b = Make("b");

    ASSERT_TRUE(maker->MakeRefByID(FOREVER, 0, a));
    ASSERT_TRUE(maker->MakeRefByID(FOREVER, 1, a));
    EXPECT_EQ(a->NumDependents(), 2); // once per slot
    DependentIterator it(a);
    EXPECT_EQ(it.Next(), maker);
    EXPECT_EQ(it.Next(), nullptr); // distinct makers only

    // Slot 1 moves from a to b, so a's count falls from 2 to 1 and b's rises from 0 to 1 in one
    // step.
    ASSERT_TRUE(maker->ReplaceReference(1, b));
    EXPECT_EQ(a->NumDependents(), 1);
    EXPECT_EQ(b->NumDependents(), 1);
    EXPECT_EQ(maker->FindRef(b), 1);

    // The slot is emptied, not removed: b stays at index 1 and there are still two slots, which is
    // why the append below lands at index 2.
    ASSERT_TRUE(maker->DeleteReference(0));
    EXPECT_EQ(maker->GetReference(0), nullptr);
    EXPECT_FALSE(a->HasDependents());
    EXPECT_EQ(maker->FindRef(a), -1);

    // -1 appends at NumRefs(); an index beyond the slots is refused.
    ASSERT_TRUE(maker->MakeRefByID(FOREVER, -1, a));
    EXPECT_EQ(maker->NumRefs(), 3);
    EXPECT_EQ(maker->GetReference(2), a);
    EXPECT_FALSE(maker->MakeRefByID(FOREVER, 7, a));
    // With three slots the valid indices are 0 to 2, so 3 is just past the end. Unlike MakeRefByID
    // with -1, a negative index here is no request to append.
    EXPECT_FALSE(maker->ReplaceReference(-2, a));
    EXPECT_FALSE(maker->ReplaceReference(3, a));
}

TEST_F(RefTest, TestForLoopRefusesCycles)
{
    Node* a = Make("a", 1);
    Node* b = Make("b", 1);
    Node* c = Make("c", 1);
    ASSERT_TRUE(a->MakeRefByID(FOREVER, 0, b));
    ASSERT_TRUE(b->MakeRefByID(FOREVER, 0, c));

    // The call is made on the would-be target and passed the would-be maker; FALSE means the
    // reference must not be made. Here a already reaches c through b.
    EXPECT_FALSE(a->TestForLoop(FOREVER, c)); // c -> a would close a->b->c->a
    EXPECT_FALSE(c->MakeRefByID(FOREVER, 0, a));
    EXPECT_FALSE(c->MakeRefByID(FOREVER, 0, c)); // self reference
    // A refused reference leaves no trace on either side: the slot stays empty and a gains no
    // dependent.
    EXPECT_EQ(c->GetReference(0), nullptr);
    EXPECT_FALSE(a->HasDependents());
    EXPECT_TRUE(c->TestForLoop(FOREVER, a)); // a -> c is a second path, not a cycle
}

TEST_F(RefTest, CycleThroughALongChainIsRefused)
{
    // chain[0] -> chain[1] -> ... -> chain[n - 1], made from the bottom up
    // as a load makes it.
    const int n = 10000;
    // The length makes any cost or depth that grows with the chain count. The nodes are locked, so
    // taking the chain apart in TearDown does not set off a cascade of deletions.
    std::vector<Node*> chain;
    for (int i = 0; i < n; ++i)
        chain.push_back(Make("c", 1));
    for (int i = n - 2; i >= 0; --i)
        ASSERT_TRUE(chain[i]->MakeRefByID(FOREVER, 0, chain[i + 1]));
    Node* top = chain.front();
    Node* bottom = chain.back();

    EXPECT_FALSE(bottom->MakeRefByID(FOREVER, 0, top));
    // chain[5000] pointing back at chain[1] would close a loop of 5000 nodes. The refusal has to
    // come before the old reference is dropped, so the slot still holds chain[5001] afterwards.
    EXPECT_FALSE(chain[n / 2]->ReplaceReference(0, chain[1]));
    EXPECT_EQ(bottom->GetReference(0), nullptr);
    EXPECT_EQ(chain[n / 2]->GetReference(0), chain[n / 2 + 1]);
    EXPECT_FALSE(top->HasDependents());

    // A second way into the chain is no cycle; a way back out of it is.
    Node* side = Make("side", 2);
    // Nothing refers to side, so no reference it makes can close a cycle, even with both ends of
    // the chain as targets.
    EXPECT_TRUE(side->MakeRefByID(FOREVER, 0, top));
    EXPECT_TRUE(side->MakeRefByID(FOREVER, 1, bottom));
    EXPECT_TRUE(chain[1]->TestForLoop(FOREVER, top)); // top already refers to chain[1]
    // side now reaches the whole chain, directly or through top, so no chain node may refer back
    // to it.
    EXPECT_FALSE(side->TestForLoop(FOREVER, bottom));
    EXPECT_FALSE(side->TestForLoop(FOREVER, chain[n / 2]));
}

void DropSibling(Node* self)
{
    // Runs as d1's hook in the middle of t's walk. m_user must hold the Node whose slot 0 is to be
    // dropped.
    Node* sibling = static_cast<Node*>(self->m_user);
    sibling->DeleteReference(0);
}

TEST_F(RefTest, NotifyDependentsAnswersFiltersAndPropagation)
{
    // t <- d1 <- up1 ; t <- d2 <- up2 ; t <- d3 (superclass 0x30)
    Node* t = Make("t");
    Node* d1 = Make("d1", 1);
    Node* d2 = Make("d2", 1);
    Node* d3 = Make("d3", 1, 0x30);
    Node* up1 = Make("up1", 1);
    Node* up2 = Make("up2", 1);
    d1->MakeRefByID(FOREVER, 0, t);
    d2->MakeRefByID(FOREVER, 0, t);
    d3->MakeRefByID(FOREVER, 0, t);
    up1->MakeRefByID(FOREVER, 0, d1);
    up2->MakeRefByID(FOREVER, 0, d2);

    // Only d1's answer varies between cases; visited lists the names in the order they were told.
    struct Case {
        RefResult d1Answer;
        BOOL propagate;
        SClass_ID filter;
        RefResult expected;
        const char* visited;
    };
    // The walk goes depth first: up1 hears the message before d2 does. Either stop answer from d1
    // cuts off up1 alone and the result remains REF_SUCCEED, whereas REF_FAIL ends the walk at
    // once and becomes the result. The filter 0x30 matches only d3, and nothing above d1 or d2 is
    // told either.
    const Case cases[] = {
        {REF_SUCCEED, TRUE, NOTIFY_ALL, REF_SUCCEED, "d1 up1 d2 up2 d3"},
        {REF_SUCCEED, FALSE, NOTIFY_ALL, REF_SUCCEED, "d1 d2 d3"},
        {REF_STOP, TRUE, NOTIFY_ALL, REF_SUCCEED, "d1 d2 up2 d3"},
        {REF_STOP_QUIET, TRUE, NOTIFY_ALL, REF_SUCCEED, "d1 d2 up2 d3"},
        {REF_FAIL, TRUE, NOTIFY_ALL, REF_FAIL, "d1"},
        {REF_SUCCEED, TRUE, 0x30, REF_SUCCEED, "d3"},
    };
    for (const Case& c : cases) {
        d1->m_answer = c.d1Answer;
        m_log.lines.clear();
        EXPECT_EQ(t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, c.filter, c.propagate), c.expected);
        std::string visited;
        // Keeps the part before the colon, so a line such as "d1:80" adds "d1".
        for (const std::string& line : m_log.lines)
            visited += (visited.empty() ? "" : " ") + line.substr(0, line.find(':'));
        EXPECT_EQ(visited, c.visited) << "answer " << c.d1Answer << " propagate " << c.propagate;
    }
}

TEST_F(RefTest, NotifyWalkSurvivesDependentsDroppingDuringIt)
{
    Node* t = Make("t");
    Node* d1 = Make("d1", 1);
    Node* d2 = Make("d2", 1);
    d1->MakeRefByID(FOREVER, 0, t);
    d2->MakeRefByID(FOREVER, 0, t);
    // The hook runs while d1 is being told, which is before d2's turn because d1 made its
    // reference first.
    d1->m_user = d2;
    d1->m_onNotify = DropSibling;

    EXPECT_EQ(t->NotifyDependents(FOREVER, PART_ALL, REFMSG_TEST_DEPENDENCY), REF_SUCCEED);
    ASSERT_EQ(m_log.lines.size(), 1u); // d2 dropped its reference before its turn
    // The flag marks the dependents that the test message reached, so d2 must be without it.
    EXPECT_TRUE(d1->TestAFlag(A_DEPENDENCY_TEST));
    EXPECT_FALSE(d2->TestAFlag(A_DEPENDENCY_TEST));
}

// The nodes of one walk, reached from the first dependent while it is told.
struct WalkNodes {
    Node* t;
    Node* twice; // refers to t from both its slots
    Node* other; // a second target `twice` refers to
    Node* late;  // refers to nothing until an action makes it
};

WalkNodes& NodesOf(Node* first)
{
    // first must have m_user set to a living WalkNodes before the message is sent.
    return *static_cast<WalkNodes*>(first->m_user);
}

TEST_F(RefTest, NotifyWalkTellsEachMakerStillReferringOnce)
{
    struct Case {
        const char* what;
        void (*during)(Node* first);
        const char* told;
    };
    // Each action runs while first is being told, with twice and last still to come. What counts
    // is whether a maker refers to t when its turn arrives: losing one of two slots changes
    // nothing, losing both takes it out. A maker with two slots is told once, and one that joins
    // during the walk is not told in that walk.
    const Case cases[] = {
        {"nothing changes", [](Node*) {}, "first twice last"},
        {"twice drops both slots",
         [](Node* first) {
             NodesOf(first).twice->DeleteReference(0);
             NodesOf(first).twice->DeleteReference(1);
         },
         "first last"},
        {"twice drops one of its two slots", [](Node* first) { NodesOf(first).twice->DeleteReference(0); },
         "first twice last"},
        {"twice drops both and makes one again",
         [](Node* first) {
             // Both entries for twice go and one comes back before its turn, and it must still be
             // told exactly once.
             WalkNodes& n = NodesOf(first);
             n.twice->DeleteReference(0);
             n.twice->DeleteReference(1);
             n.twice->MakeRefByID(FOREVER, 0, n.t);
         },
         "first twice last"},
        {"a reference elsewhere changes",
         [](Node* first) { NodesOf(first).twice->ReplaceReference(1, NodesOf(first).other); }, "first twice last"},
        {"a new maker comes during the walk",
         [](Node* first) { NodesOf(first).late->MakeRefByID(FOREVER, 0, NodesOf(first).t); }, "first twice last"},
    };
    for (const Case& c : cases) {
        // Every case gets fresh nodes, so references left changed by one action cannot affect the
        // next.
        WalkNodes n = {Make("t"), Make("twice", 2), Make("other"), Make("late", 1)};
        Node* first = Make("first", 1);
        Node* last = Make("last", 1);
        first->MakeRefByID(FOREVER, 0, n.t);
        n.twice->MakeRefByID(FOREVER, 0, n.t);
        n.twice->MakeRefByID(FOREVER, 1, n.t);
        last->MakeRefByID(FOREVER, 0, n.t);
        for (Node* node : {first, n.twice, last, n.late})
            node->m_log = &m_log;
        first->m_user = &n;
        first->m_onNotify = c.during;

        m_log.lines.clear();
        EXPECT_EQ(n.t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE), REF_SUCCEED) << c.what;
        std::string told;
        for (const std::string& line : m_log.lines)
            told += (told.empty() ? "" : " ") + line.substr(0, line.find(':'));
        EXPECT_EQ(told, c.told) << c.what;
        // n ends with this iteration but first lives until TearDown, so the hook is cleared before
        // a later message could reach n through m_user.
        first->m_onNotify = nullptr;
    }
}

TEST_F(RefTest, LastDependentGoneDeletesOnceUnlessLocked)
{
    Node* maker = Make("m", 2);
    // Made without the fixture and without a lock, so these two may be deleted with their last
    // dependent.
    Node* freeTarget = new Node("free");
    Node* inner = new Node("inner");
    freeTarget->Slots(1);
    freeTarget->MakeRefByID(FOREVER, 0, inner);
    Node* locked = Make("locked");
    maker->MakeRefByID(FOREVER, 0, freeTarget);
    maker->MakeRefByID(FOREVER, 1, locked);

    // locked loses its only dependent and stays, because of its lock.
    maker->DeleteReference(1);
    EXPECT_EQ(Node::s_deleted, 0);

    int aliveBefore = Node::s_alive;
    // Deleting free drops its reference to inner, whose last dependent is thereby gone too: two
    // deletions from one call.
    maker->DeleteReference(0);
    EXPECT_EQ(Node::s_deleted, 2); // the target and, through it, what only it referenced
    EXPECT_EQ(Node::s_alive, aliveBefore - 2);

    // ReplaceReference without delete-old keeps the old target.
    Node* kept = new Node("kept");
    maker->MakeRefByID(FOREVER, 0, kept);
    maker->ReplaceReference(0, nullptr, FALSE);
    EXPECT_EQ(Node::s_deleted, 2);
    // Nothing refers to kept any more and the fixture does not own it, so the test has to free it.
    kept->DeleteThis();
}

// A target that may decline its deletion when its last dependent goes, as
// a node in the scene does.
class Declining : public Node {
  public:
    using Node::Node;
    void MaybeAutoDelete() override
    {
        // Doing nothing here is how the target declines; it then lives on without dependents.
        if (!kept)
            Node::MaybeAutoDelete();
    }
    bool kept = true;
};

// Declining once does not keep a target from being offered again: once
// nothing keeps it, it goes with its next last dependent, or with the last
// record that holds it after a DeleteMe, as a deleted node goes with its
// dropped undo step.
TEST_F(RefTest, ATargetThatDeclinedItsDeletionOnceGoesWhenNothingKeepsItLater)
{
    Node* maker = Make("m", 1);
    Declining* dropped = new Declining("dropped");
    Declining* held = new Declining("held");
    // Each target gains and loses its only dependent in turn, so each is offered for deletion once
    // and declines.
    for (Declining* target : {dropped, held}) {
        maker->MakeRefByID(FOREVER, 0, target);
        maker->DeleteReference(0);
    }
    ASSERT_EQ(0, Node::s_deleted) << "both declined";

    dropped->kept = false;
    // Being left without dependents a second time must offer the target again.
    maker->MakeRefByID(FOREVER, 0, dropped);
    maker->DeleteReference(0);
    EXPECT_EQ(1, Node::s_deleted);

    held->kept = false;
    // The hold lock makes DeleteMe wait, and releasing the last one completes the deletion. held
    // must not be touched after the release.
    held->AddHoldLock();
    held->DeleteMe();
    EXPECT_EQ(1, Node::s_deleted) << "deferred while a record holds it";
    held->ReleaseHoldLock();
    EXPECT_EQ(2, Node::s_deleted);
}

TEST_F(RefTest, MakerFreedWithReferencesHeldLeavesNoDependentBehind)
{
    Node* a = Make("a");
    Node* b = Make("b");
    Node* other = Make("other", 1);
    other->MakeRefByID(FOREVER, 0, a);
    Node* maker = new Node("maker", &m_log);
    maker->Slots(3);
    maker->MakeRefByID(FOREVER, 0, a);
    maker->MakeRefByID(FOREVER, 1, b);
    maker->MakeRefByID(FOREVER, 2, a);

    // The maker stood twice in a's dependents and once in b's, and all three entries must go with
    // it, leaving a with other alone.
    maker->DeleteThis(); // without dropping its references first
    EXPECT_EQ(a->NumDependents(), 1);
    EXPECT_EQ(a->GetDependent(0), other);
    EXPECT_FALSE(b->HasDependents());
    m_log.lines.clear();
    // An entry left behind would send this message to a freed maker; the log shows that only other
    // was told.
    EXPECT_EQ(a->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(b->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(m_log.lines, std::vector<std::string>{"other:" + std::to_string(REFMSG_CHANGE)});
}

TEST_F(RefTest, TargetFreedBeforeItsMakerLeavesTheMakerClean)
{
    Node* t = new Node("t");
    Node* maker = new Node("maker");
    maker->Slots(1);
    maker->MakeRefByID(FOREVER, 0, t);
    // Freeing the target empties the maker's slot, so the maker holds no pointer to dead memory
    // and the slot can be used again.
    t->DeleteThis();
    EXPECT_EQ(maker->GetReference(0), nullptr);
    Node* later = Make("later");
    maker->MakeRefByID(FOREVER, 0, later);
    // The reference made in the reused slot must be tracked like a first one and leave later's
    // list with its maker.
    maker->DeleteThis();
    EXPECT_FALSE(later->HasDependents());
}

TEST_F(RefTest, TransferReferencesRepointsEveryDependent)
{
    Node* from = Make("from");
    Node* to = Make("to");
    Node* m1 = Make("m1", 2);
    Node* m2 = Make("m2", 1);
    m1->MakeRefByID(FOREVER, 0, from);
    m1->MakeRefByID(FOREVER, 1, from);
    m2->MakeRefByID(FOREVER, 0, from);

    // Three slots in two makers move over, both of m1's included, so the count is per slot. from
    // survives losing them all because it is locked.
    TransferReferences(from, to);
    EXPECT_FALSE(from->HasDependents());
    EXPECT_EQ(to->NumDependents(), 3);
    EXPECT_EQ(m1->GetReference(1), to);
    EXPECT_EQ(m2->GetReference(0), to);
}

TEST_F(RefTest, DeleteMeTellsDependentsAndClearsTheirSlots)
{
    Node* m = Make("m", 1);
    Node* t = new Node("t", &m_log);
    m->MakeRefByID(FOREVER, 0, t);
    t->DeleteMe();
    EXPECT_EQ(m->GetReference(0), nullptr);
    ASSERT_FALSE(m_log.lines.empty());
    // The log belongs to the fixture, so what m was told can still be read after t is gone.
    EXPECT_EQ(m_log.lines[0], "m:32");
    EXPECT_EQ(Node::s_deleted, 1);
}

} // namespace
