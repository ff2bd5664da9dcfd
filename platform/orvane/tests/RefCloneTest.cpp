/*
 * Exercises the hierarchy walk, cloning through a remap directory and globally registered makers
 * on one small graph that the fixture builds anew for each test. CNode::Clone recurses through the
 * directory it is given, so the shape of a copied graph depends on what that directory remembers
 * between calls. Originals belong to the fixture from the start; copies join them only when a test
 * hands them over, and TearDown then frees both sets together. Results are read mostly through
 * node names, a copy's name being its source's with an apostrophe added.
 */
#include "TestRefs.h"

#include <orvane/CustAttrib.h>
#include <orvane/NoteTrack.h>

#include <gtest/gtest.h>

#include <algorithm>

using orvtest::Log;
using orvtest::Node;

namespace {

// A node that clones itself and its references through the directory, and
// keeps one plain pointer (a "buddy") patched through it.
class CNode : public Node {
  public:
    explicit CNode(const std::string& name, int slots = 0) : Node("")
    {
        m_name = name;
        Slots(slots);
    }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        // The slots must exist before they are filled, since MakeRefByID refuses an index beyond
        // them.
        CNode* copy = new CNode(m_name + "'", NumRefs());
        // Going through CloneRef lets the directory answer for a target met before: s is reached
        // through a and again through b, and both times s' comes back. An empty slot passes null
        // and gets null.
        for (int i = 0; i < NumRefs(); ++i)
            copy->MakeRefByID(FOREVER, i, remap.CloneRef(GetReference(i)));
        // The directory takes the address of the copy's field because the buddy's own copy may not
        // exist yet. The copy therefore has to stay alive until Backpatch has run.
        if (m_buddy)
            remap.PatchPointer(&copy->m_buddy, m_buddy);
        BaseClone(this, copy, remap);
        return copy;
    }
    RefTargetHandle m_buddy = nullptr;
};

class CloneAttrib : public CustAttrib {
  public:
    RefTargetHandle Clone(RemapDir& remap) override
    {
        CloneAttrib* copy = new CloneAttrib;
        BaseClone(this, copy, remap);
        return copy;
    }
};

std::string Name(ReferenceMaker* m)
{
    // A custom attribute is no Node, so it shows up as "?" in the recorded walks.
    Node* n = dynamic_cast<Node*>(m);
    return n ? n->m_name : "?";
}

class Recorder : public RefEnumProc {
  public:
    int proc(ReferenceMaker* m) override
    {
        // Recorded before the answer is chosen, so the object that causes a skip or a halt is
        // still in the list.
        names.push_back(Name(m));
        if (Name(m) == skip)
            return REF_ENUM_SKIP;
        return Name(m) == halt ? REF_ENUM_HALT : REF_ENUM_CONTINUE;
    }
    std::vector<std::string> names;
    std::string skip, halt;
};

// root -> a, b;  a -> s;  b -> s, c  (s shared)
class Graph : public ::testing::Test {
  protected:
    void SetUp() override
    {
        root = Make("root", 2);
        a = Make("a", 1);
        b = Make("b", 2);
        s = Make("s");
        c = Make("c");
        root->MakeRefByID(FOREVER, 0, a);
        root->MakeRefByID(FOREVER, 1, b);
        a->MakeRefByID(FOREVER, 0, s);
        b->MakeRefByID(FOREVER, 0, s);
        b->MakeRefByID(FOREVER, 1, c);
    }
    void TearDown() override
    {
        // Copies come out of Clone without the lock the originals get in Make. They are locked
        // before any reference is dropped, as otherwise a copy losing its last dependent would
        // delete itself and the loops below would use a dead pointer.
        for (ReferenceTarget* t : m_copies)
            t->SetAFlag(A_LOCK_TARGET);
        for (Node* n : m_owned)
            n->DeleteAllRefsFromMe();
        for (ReferenceTarget* t : m_copies)
            t->DeleteAllRefsFromMe();
        for (Node* n : m_owned)
            n->DeleteThis();
        for (ReferenceTarget* t : m_copies)
            t->DeleteThis();
    }
    CNode* Make(const char* name, int slots = 0)
    {
        CNode* n = new CNode(name, slots);
        // The lock keeps a node alive without dependents, which leaves TearDown as the one place
        // that frees it.
        n->SetAFlag(A_LOCK_TARGET);
        m_owned.push_back(n);
        return n;
    }
    // Every object reachable from `top` (to free the copies afterwards).
    void KeepCopies(ReferenceTarget* top)
    {
        struct All : RefEnumProc {
            int proc(ReferenceMaker* m) override
            {
                list.push_back(static_cast<ReferenceTarget*>(m));
                return REF_ENUM_CONTINUE;
            }
            std::vector<ReferenceTarget*> list;
        } all;
        // The walk reports a shared target once, so each copy enters m_copies once and is freed
        // once. Two calls whose hierarchies overlap would break that.
        top->EnumRefHierarchy(all);
        m_copies.insert(m_copies.end(), all.list.begin(), all.list.end());
    }
    CNode *root, *a, *b, *s, *c;
    std::vector<Node*> m_owned;
    std::vector<ReferenceTarget*> m_copies;
};

TEST_F(Graph, EnumRefHierarchyVisitsEachTargetOnceParentFirst)
{
    // The attribute hangs on c, hence its place right after c in the walk.
    CustAttrib* attrib = new CloneAttrib;
    c->AllocCustAttribContainer()->AppendCustAttrib(attrib);
    Recorder all;
    EXPECT_TRUE(root->EnumRefHierarchy(all));
    EXPECT_EQ(all.names, (std::vector<std::string>{"root", "a", "s", "b", "c", "?"}));

    Recorder noAttribs;
    root->EnumRefHierarchy(noAttribs, false);
    EXPECT_EQ(noAttribs.names.size(), 5u);

    // Skipping a hides only the way through a: s is still reached from b, so it moves behind b in
    // the order.
    Recorder skipA;
    skipA.skip = "a";
    root->EnumRefHierarchy(skipA);
    EXPECT_EQ(skipA.names, (std::vector<std::string>{"root", "a", "b", "s", "c", "?"}));

    Recorder halt;
    halt.halt = "s";
    EXPECT_FALSE(root->EnumRefHierarchy(halt));
    EXPECT_EQ(halt.names, (std::vector<std::string>{"root", "a", "s"}));

    // A walk started again with the same visitor starts afresh.
    all.names.clear();
    root->EnumRefHierarchy(all);
    EXPECT_EQ(all.names.size(), 6u);

    // Two bits are set so that clearing one can be told from wiping the whole flag word.
    for (Node* n : {root, a, b, s, c})
        n->SetAFlag(A_WORK1 | 0x20);
    attrib->SetAFlag(A_WORK1);
    // Starting at b this reaches s, c and the attribute on c. Although s also lies under a, a
    // itself is not below b and keeps its bit.
    b->ClearAFlagInHierarchy(A_WORK1);
    EXPECT_TRUE(root->TestAFlag(A_WORK1) && a->TestAFlag(A_WORK1));
    EXPECT_FALSE(b->TestAFlag(A_WORK1) || s->TestAFlag(A_WORK1) || c->TestAFlag(A_WORK1));
    EXPECT_FALSE(attrib->TestAFlag(A_WORK1));
    EXPECT_TRUE(c->TestAFlag(0x20)); // other bits stay
}

TEST_F(Graph, CloneThroughOneDirectoryKeepsSharedPartsShared)
{
    a->m_buddy = c;    // c is cloned after a: patched at Backpatch
    b->m_buddy = s;    // s is cloned before b: patched at once
    s->m_buddy = root; // root is cloned last of all (its Clone returns after)
    CNode* lone = Make("lone");
    lone->m_buddy = a; // never cloned through that directory: keeps the original
    root->AddAppDataChunk(Class_ID(1, 2), 3, 4, 2, "hi");
    DefNoteTrack* track = new DefNoteTrack;
    track->AddNote(5, "n");
    s->AddNoteTrack(track);

    // No Backpatch call follows here, so pointers still waiting must be settled before this
    // returns: s' can only get root' as its buddy once root's Clone has finished.
    RefTargetHandle copy = CloneRefHierarchy(root);
    ASSERT_NE(copy, nullptr);
    KeepCopies(copy);
    CNode* r2 = static_cast<CNode*>(copy);
    CNode* a2 = static_cast<CNode*>(r2->GetReference(0));
    CNode* b2 = static_cast<CNode*>(r2->GetReference(1));
    EXPECT_EQ(r2->m_name, "root'");
    EXPECT_NE(a2, a);
    EXPECT_EQ(a2->GetReference(0), b2->GetReference(0)); // s' shared like s
    CNode* s2 = static_cast<CNode*>(a2->GetReference(0));
    EXPECT_EQ(s2->m_name, "s'");
    EXPECT_EQ(a2->m_buddy, b2->GetReference(1));
    EXPECT_EQ(b2->m_buddy, s2);
    EXPECT_EQ(s2->m_buddy, r2);
    EXPECT_EQ(s->NumDependents(), 2); // the originals are untouched
    // The core's part went along.
    EXPECT_NE(r2->GetAppDataChunk(Class_ID(1, 2), 3, 4), nullptr);
    ASSERT_EQ(s2->NumNoteTracks(), 1);
    EXPECT_NE(s2->GetNoteTrack(0), track);
    EXPECT_EQ(s2->GetNoteTrack(0)->NumKeys(), 1);

    // A separate directory knows nothing of the a' made above, so lone's buddy finds no mapping
    // and stays a.
    RemapDir* other = NewRemapDir();
    RefTargetHandle loneCopy = other->CloneRef(lone);
    other->Backpatch();
    other->DeleteThis();
    EXPECT_EQ(static_cast<CNode*>(loneCopy)->m_buddy, a);
    m_copies.push_back(loneCopy);
}

TEST_F(Graph, NoRemapSharesNothingAndTheWorkMarkLastsUntilClear)
{
    // Without a memory of earlier clones, s is copied once for a and once for b, giving six copies
    // from five nodes.
    RefTargetHandle copy = root->Clone(NoRemap());
    KeepCopies(copy);
    EXPECT_NE(copy->GetReference(0)->GetReference(0), copy->GetReference(1)->GetReference(0));
    EXPECT_EQ(NoRemap().FindMapping(root), nullptr);

    RemapDir* remap = NewRemapDir(TRUE);
    RefTargetHandle b2 = remap->CloneRef(b);
    EXPECT_EQ(remap->CloneRef(b), b2); // once per directory
    EXPECT_EQ(remap->FindMapping(s), b2->GetReference(0));
    EXPECT_EQ(remap->CloneRef(nullptr), nullptr);
    // Only originals cloned through this directory carry the mark; a was never reached from b.
    EXPECT_TRUE(b->TestAFlag(A_WORK2) && s->TestAFlag(A_WORK2));
    EXPECT_FALSE(a->TestAFlag(A_WORK2));

    struct Post : PostPatchProc {
        explicit Post(int* n) : runs(n) {}
        int Proc(RemapDir&) override { return ++*runs; }
        int* runs;
    };
    int runs = 0;
    remap->AddPostPatchProc(new Post(&runs), true);
    // The second call must not run the proc again.
    remap->Backpatch();
    remap->Backpatch();
    EXPECT_EQ(runs, 1);
    remap->Clear();
    EXPECT_FALSE(b->TestAFlag(A_WORK2) || s->TestAFlag(A_WORK2));
    EXPECT_EQ(remap->FindMapping(b), nullptr);
    remap->DeleteThis();
    // The copies outlive the directory and still have to be handed over for freeing.
    KeepCopies(b2);
}

class Global : public GlobalReferenceMaker {
  public:
    Global(const char* name, Log* log) : m_name(name), m_log(log) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage msg) override
    {
        m_log->lines.push_back(m_name + ":" + Name(target) + ":" + std::to_string(msg));
        if (m_drop)
            UnRegisterGlobalReference(m_drop);
        return REF_FAIL; // ignored
    }
    std::string m_name;
    Log* m_log;
    GlobalReferenceMaker* m_drop = nullptr;
};

TEST_F(Graph, GlobalMakersHearEveryMessageAfterTheDependents)
{
    Log log;
    s->m_log = &log;
    a->m_log = &log;
    b->m_log = &log;
    Global g1("g1", &log), g2("g2", &log);
    RegisterGlobalReference(&g1);
    // A repeated registration counts once: g1 is heard once per message, and one unregister
    // further down removes it.
    RegisterGlobalReference(&g1);
    RegisterGlobalReference(&g2);
    // REF_STOP keeps the message from climbing above a and b, but the global makers are still
    // told.
    a->m_answer = REF_STOP;
    b->m_answer = REF_STOP;

    EXPECT_EQ(s->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:80", "b:80", "g1:s:80", "g2:s:80"}));

    log.lines.clear();
    g1.m_drop = &g2; // unregistered while the walk runs: not called
    s->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:80", "b:80", "g1:s:80"}));

    log.lines.clear();
    // g1 and g2 are locals, so both must be off the list before the test returns. g2 already left
    // through m_drop.
    UnRegisterGlobalReference(&g1);
    s->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:80", "b:80"}));
}

} // namespace
