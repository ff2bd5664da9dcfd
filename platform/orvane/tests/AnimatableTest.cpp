/*
 * Exercises what a node keeps besides its own data: app data, note tracks, custom attributes,
 * their chunks, and the keys and controllers of its sub-animatables. In the undo tests, Step runs
 * an action inside a hold, the hold passes the accepted step to CollectStep, and the fixture keeps
 * it for the test to undo, redo or drop. Two deletion counters show when a track or attribute is
 * really freed. The chunk tests save into memory or build damaged bytes by hand, then load them
 * into a fresh node; attributes are connected only when the post-load callbacks run.
 */
#include "TestRefs.h"

#include <orvane/AnimChunks.h>
#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/NoteTrack.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <memory>

using orvtest::Node;

namespace {

// Globals, because the counted objects are gone by the time a test looks; SetUp sets both to 0 for
// each test.
int g_tracksDeleted = 0;
int g_attribsDeleted = 0;

// Counts deletions made through DeleteThis, so a test can tell a track kept by an undo record from
// a freed one.
class CountedTrack : public DefNoteTrack {
  public:
    void DeleteThis() override
    {
        ++g_tracksDeleted;
        delete this;
    }
};

class TestAttrib : public CustAttrib {
  public:
    explicit TestAttrib(const char* name) : m_name(name) {}
    const char* GetName() override { return m_name.c_str(); }
    void DeleteThis() override
    {
        ++g_attribsDeleted;
        delete this;
    }
    std::string m_name;
};

// Takes ownership of the step. The sink is a plain function, so the fixture's m_steps arrives
// through the context pointer, which must have exactly this vector type.
void CollectStep(HoldStep* step, const char*, void* context)
{
    static_cast<std::vector<std::unique_ptr<HoldStep>>*>(context)->emplace_back(step);
}

class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_tracksDeleted = g_attribsDeleted = 0;
        theHold.SetStepSink(CollectStep, &m_steps);
    }
    void TearDown() override
    {
        // Steps go first, while the nodes their records may refer to still exist. The sink is
        // removed next, because it points at m_steps, which ends with the fixture.
        m_steps.clear();
        theHold.SetStepSink(nullptr, nullptr);
        for (Node* n : m_owned) {
            // References are dropped before the node is deleted, so its targets do not keep a
            // dependent that is gone.
            n->DeleteAllRefsFromMe();
            n->DeleteThis();
        }
    }
    Node* Make(const char* name)
    {
        Node* n = new Node(name);
        // TearDown deletes every node in m_owned itself, so a node must not be deleted earlier
        // when the last reference to it goes.
        n->SetAFlag(A_LOCK_TARGET);
        m_owned.push_back(n);
        return n;
    }
    // One accepted hold around `action`; answers the step.
    template <typename F> HoldStep* Step(F action)
    {
        theHold.Begin();
        action();
        theHold.Accept("step");
        // m_steps owns the step, so the answer dangles after m_steps.clear(). It is the newest
        // step collected: an action that yields no step would get an older one, or null.
        return m_steps.empty() ? nullptr : m_steps.back().get();
    }
    // A snapshot of the pointers, so comparing two of them checks identity and order, not only the
    // count.
    static std::vector<NoteTrack*> Tracks(Animatable* a)
    {
        std::vector<NoteTrack*> out;
        for (int i = 0; i < a->NumNoteTracks(); ++i)
            out.push_back(a->GetNoteTrack(i));
        return out;
    }
    static std::vector<std::string> AttribNames(Animatable* a)
    {
        std::vector<std::string> out;
        CustAttribContainer* cc = a->GetCustAttribContainer();
        // Without a container the loop ends at once and the list is empty, the same answer as for
        // an empty container.
        for (int i = 0; cc && i < cc->NumSubs(); ++i)
            out.push_back(cc->SubAnimName(i).data());
        return out;
    }
    std::vector<std::unique_ptr<HoldStep>> m_steps;
    std::vector<Node*> m_owned;
};

const Class_ID kPlugin(0x1234, 0x5678);

TEST_F(AnimTest, AppDataIsKeptPerClassSuperclassAndSubId)
{
    Node* a = Make("a");
    EXPECT_EQ(a->GetAppData(), nullptr);
    a->AddAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 1, 4, "abcd");
    a->AddAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 2, 1, "x");
    a->AddAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 1, 2, "zz"); // replaces sub-id 1

    AppDataChunk* c = a->GetAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 1);
    ASSERT_NE(c, nullptr);
    // Built from pointer and length because the chunk was stored as two bytes without a
    // terminator.
    EXPECT_EQ(std::string(static_cast<const char*>(c->Data()), c->Length()), "zz");
    // Three adds leave two entries, since the third took the place of sub-id 1.
    EXPECT_EQ(a->GetAppData()->Count(), 2);
    // The same class and sub-id under another superclass is a different key.
    EXPECT_EQ(a->GetAppDataChunk(kPlugin, GEOMOBJECT_CLASS_ID, 1), nullptr);
    EXPECT_EQ(a->GetPropertyList().FindProperty(PROPID_APPDATA), a->GetAppData());

    EXPECT_TRUE(a->RemoveAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 2));
    EXPECT_FALSE(a->RemoveAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 2));
    a->ClearAllAppData();
    EXPECT_EQ(a->GetAppData(), nullptr);
    EXPECT_EQ(a->GetAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 1), nullptr);
}

TEST_F(AnimTest, NoteTrackAddAndDeleteUndoRedoAndOwnership)
{
    Node* a = Make("a");
    CountedTrack* t1 = new CountedTrack;
    CountedTrack* t2 = new CountedTrack;
    // Added outside a hold, so no step covers it: t1 is the fixed starting point at index 0.
    a->AddNoteTrack(t1);

    std::vector<NoteTrack*> before = Tracks(a);
    HoldStep* add = Step([&] { a->AddNoteTrack(t2); });
    std::vector<NoteTrack*> after = Tracks(a);
    ASSERT_EQ(after.size(), 2u);
    add->Undo();
    EXPECT_EQ(Tracks(a), before);
    add->Redo();
    EXPECT_EQ(Tracks(a), after);

    // Deleted inside a hold: the record keeps the track for undo.
    HoldStep* del = Step([&] { a->DeleteNoteTrack(0); });
    EXPECT_EQ(Tracks(a), std::vector<NoteTrack*>{t2});
    EXPECT_EQ(g_tracksDeleted, 0);
    del->Undo();
    EXPECT_EQ(Tracks(a), after); // back at its index
    del->Redo();
    m_steps.clear(); // the step goes: the deleted track with it, once
    // The cleared steps include the add of t2 as well. Only t1, which is out of the list at this
    // point, is freed; t2 belongs to the node and survives.
    EXPECT_EQ(g_tracksDeleted, 1);
    EXPECT_EQ(Tracks(a), std::vector<NoteTrack*>{t2});

    // An undone add whose step is dropped frees the track; outside a hold
    // a delete frees at once, and keeping the track leaves it to the caller.
    HoldStep* add3 = Step([&] { a->AddNoteTrack(new CountedTrack); });
    add3->Undo();
    m_steps.clear();
    EXPECT_EQ(g_tracksDeleted, 2);
    // FALSE takes the track out without freeing it, so the count stays 2 and t2 can be added
    // again; the later delete with the default argument brings it to 3.
    a->DeleteNoteTrack(t2, FALSE);
    EXPECT_EQ(g_tracksDeleted, 2);
    EXPECT_FALSE(a->HasNoteTracks());
    a->AddNoteTrack(t2);
    a->DeleteNoteTrack(t2);
    EXPECT_EQ(g_tracksDeleted, 3);
}

TEST_F(AnimTest, CustomAttributesUndoRedoAndTellTheOwnersDependents)
{
    orvtest::Log log;
    Node* owner = Make("owner");
    // Not built with Make because it needs the log, so it is put into m_owned by hand for
    // TearDown.
    Node* watcher = new Node("watcher", &log);
    watcher->Slots(1);
    m_owned.push_back(watcher);
    ASSERT_TRUE(watcher->MakeRefByID(FOREVER, 0, owner));

    CustAttribContainer* cc = owner->AllocCustAttribContainer();
    // A second call answers the existing container, so callers may ask for it without checking
    // first.
    EXPECT_EQ(owner->AllocCustAttribContainer(), cc);
    TestAttrib* x = new TestAttrib("x");
    TestAttrib* y = new TestAttrib("y");
    ASSERT_TRUE(cc->AppendCustAttrib(x));
    EXPECT_FALSE(cc->AppendCustAttrib(x)); // once only

    HoldStep* add = Step([&] { cc->InsertCustAttrib(0, y); });
    EXPECT_EQ(AttribNames(owner), (std::vector<std::string>{"y", "x"}));
    add->Undo();
    EXPECT_EQ(AttribNames(owner), std::vector<std::string>{"x"});
    add->Redo();
    EXPECT_EQ(AttribNames(owner), (std::vector<std::string>{"y", "x"}));

    // The order is y, x by now, so index 1 is x.
    HoldStep* remove = Step([&] { cc->RemoveCustAttrib(1); });
    EXPECT_EQ(AttribNames(owner), std::vector<std::string>{"y"});
    EXPECT_EQ(g_attribsDeleted, 0); // kept by the record
    remove->Undo();
    EXPECT_EQ(AttribNames(owner), (std::vector<std::string>{"y", "x"}));
    // Undo brings back the same object, not a copy.
    EXPECT_EQ(cc->GetReference(1), x);
    remove->Redo();
    m_steps.clear();
    // The redone removal left x with the record alone, so dropping the steps frees it; y is still
    // in the container and is not counted.
    EXPECT_EQ(g_attribsDeleted, 1);

    // The edits above may have logged messages too; clearing leaves only what y sends next.
    log.lines.clear();
    y->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // The watcher refers to the owner, not to y, so the message has to pass from the attribute
    // through its container to the owner's dependents, and arrive once.
    EXPECT_EQ(log.lines, std::vector<std::string>{"watcher:80"});
}

// Saves `obj`'s core chunks, then reads them into a fresh object.
struct RoundTrip {
    MemorySave save;
    // Kept after Read, because the post-load callbacks and the id table live in the loader until
    // RunPostLoad.
    std::unique_ptr<MemoryLoad> load;

    IOResult Read(Node* into)
    {
        load.reset(new MemoryLoad(save.bytes));
        while (load->OpenChunk() == IO_OK) {
            IOResult r = LoadAnimatableChunk(into, load.get());
            // Closed before the result is checked. Closing moves to the chunk's end, so bytes the
            // reader left unread do not shift the next chunk.
            load->CloseChunk();
            if (r != IO_OK)
                return r;
        }
        return IO_OK;
    }
};

TEST_F(AnimTest, CoreChunksRoundTripIncludingAttributesReadAfterTheirOwner)
{
    Node* a = Make("a");
    a->AddAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 7, 3, "abc");
    // An entry with no data must still be saved and found again.
    a->AddAppDataChunk(kPlugin, SHAPE_CLASS_ID, 8, 0, nullptr);
    DefNoteTrack* track = new DefNoteTrack;
    // The notes are added out of time order, 160 before -40; the loaded track must answer -40 at
    // index 0.
    track->AddNote(160, "Footstep", 1);
    track->AddNote(-40, "", 0);
    a->AddNoteTrack(track);
    // A track without keys must come back too, or later tracks would change index.
    a->AddNoteTrack(new DefNoteTrack);
    TestAttrib* x = new TestAttrib("x");
    TestAttrib* y = new TestAttrib("y");
    a->AllocCustAttribContainer()->AppendCustAttrib(x);
    a->AllocCustAttribContainer()->AppendCustAttrib(y);

    RoundTrip rt;
    // The file names attributes by reference id. The ids have a gap, so a reader that counted
    // positions instead would fail; the same 4 and 9 name the new objects before RunPostLoad.
    rt.save.ids = {{x, 4}, {y, 9}};
    ASSERT_EQ(SaveAnimatableChunks(a, &rt.save), IO_OK);
    std::vector<USHORT> ids;
    for (const Chunk& c : rt.save.TopChunks())
        ids.push_back(c.id);
    // Each note track has a chunk of its own, while both app data entries share one.
    EXPECT_EQ(ids, (std::vector<USHORT>{NOTETRACK_CHUNK, NOTETRACK_CHUNK, APPDATA_CHUNK, CUSTATTRIB_CHUNK}));

    Node* b = Make("b");
    ASSERT_EQ(rt.Read(b), IO_OK);
    ASSERT_EQ(b->NumNoteTracks(), 2);
    DefNoteTrack* bt = static_cast<DefNoteTrack*>(b->GetNoteTrack(0));
    ASSERT_EQ(bt->NumKeys(), 2);
    EXPECT_EQ(bt->GetNote(0)->time, -40);
    EXPECT_STREQ(bt->GetNote(1)->note.data(), "Footstep");
    EXPECT_EQ(bt->GetNote(1)->flags, 1u);
    EXPECT_EQ(b->GetNoteTrack(1)->NumKeys(), 0);
    AppDataChunk* c = b->GetAppDataChunk(kPlugin, APPDATA_CHUNK_CLASS_ID, 7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(c->Data()), c->Length()), "abc");
    EXPECT_NE(b->GetAppDataChunk(kPlugin, SHAPE_CLASS_ID, 8), nullptr);

    // The attributes come later in the file: the list waits for them.
    EXPECT_EQ(b->GetCustAttribContainer(), nullptr);
    ASSERT_EQ(rt.load->PendingCallbacks(), 1);
    TestAttrib* lx = new TestAttrib("lx");
    TestAttrib* ly = new TestAttrib("ly");
    rt.load->objects = {{4, lx}, {9, ly}};
    rt.load->RunPostLoad();
    EXPECT_EQ(AttribNames(b), (std::vector<std::string>{"lx", "ly"}));
}

TEST_F(AnimTest, BaseSaveAndLoadStayOutOfTheObjectsOwnChunks)
{
    Node* a = Make("a");
    a->AllocCustAttribContainer()->AppendCustAttrib(new TestAttrib("x"));
    MemorySave save;
    // With A_WORK3 set the base save succeeds but writes no chunk; once the flag is cleared, the
    // same call writes the one for the attribute list.
    a->SetAFlag(A_WORK3);
    EXPECT_EQ(a->ReferenceMaker::Save(&save), IO_OK);
    EXPECT_TRUE(save.TopChunks().empty());
    a->ClearAFlag(A_WORK3);
    EXPECT_EQ(a->ReferenceMaker::Save(&save), IO_OK);
    EXPECT_EQ(save.TopChunks().size(), 1u);
}

// Builds a chunk body of little-endian words followed by the tail without its terminator: U32s({1,
// 2, 3, 4, 99}, "ab") is 5 * 4 + 2 = 22 bytes.
std::vector<BYTE> U32s(std::initializer_list<DWORD> words, const char* tail = "")
{
    std::vector<BYTE> out;
    for (DWORD w : words) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(w >> (8 * i)));
    }
    out.insert(out.end(), tail, tail + strlen(tail));
    return out;
}

TEST_F(AnimTest, DamagedChunksGiveAnErrorAndAddNothing)
{
    struct Case {
        const char* what;
        USHORT outer, inner;
        std::vector<BYTE> body;
    };
    // An app data entry has five header words, the last being the data length, so with two bytes
    // after it both 99 and 1 are wrong. The attribute list starts with its count: 3 is followed by
    // only two ids. A count of 0x40000001 times 4 bytes wraps to 4 in 32 bits, so a check on the
    // multiplied size could let it through.
    const Case cases[] = {
        {"app data shorter than its header", APPDATA_CHUNK, APPDATA_ENTRY_CHUNK, U32s({1, 2, 3})},
        {"app data length beyond the chunk", APPDATA_CHUNK, APPDATA_ENTRY_CHUNK, U32s({1, 2, 3, 4, 99}, "ab")},
        {"app data length short of the chunk", APPDATA_CHUNK, APPDATA_ENTRY_CHUNK, U32s({1, 2, 3, 4, 1}, "ab")},
        {"note key shorter than its header", NOTETRACK_CHUNK, NOTEKEY_CHUNK, U32s({5})},
        {"note text length beyond the chunk", NOTETRACK_CHUNK, NOTEKEY_CHUNK, U32s({5, 0, 0xFFFFFFF0}, "ab")},
        {"attribute count beyond the chunk", CUSTATTRIB_CHUNK, CUSTATTRIB_LIST_CHUNK, U32s({3, 1, 2})},
        {"attribute count over the limit", CUSTATTRIB_CHUNK, CUSTATTRIB_LIST_CHUNK, U32s({0x40000001})},
        {"attribute list without a count", CUSTATTRIB_CHUNK, CUSTATTRIB_LIST_CHUNK, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundTrip rt;
        Chunks inner;
        // A good entry first, so a partly read chunk would show.
        if (c.outer == APPDATA_CHUNK)
            inner.push_back({c.inner, U32s({1, 2, 3, 4, 0})});
        inner.push_back({c.inner, c.body});
        // The outer and inner chunk headers are correct, so the loader opens both and the error
        // has to come from the reader of the body.
        AppendChunk(rt.save.bytes, c.outer, ChunkBytes(inner));
        Node* b = Make("b");
        EXPECT_EQ(rt.Read(b), IO_ERROR);
        EXPECT_EQ(b->GetAppData(), nullptr);
        EXPECT_FALSE(b->HasNoteTracks());
        // A refused attribute list must not leave a callback behind that would act on the node
        // later.
        EXPECT_EQ(rt.load->PendingCallbacks(), 0);
    }
}

TEST_F(AnimTest, AttributeIdsNamingOtherObjectsAreIgnored)
{
    RoundTrip rt;
    // Three ids follow the count: 1 names a node that is not an attribute, 2 maps to null, and
    // 0xFFFFFFFF is in no table entry.
    AppendChunk(rt.save.bytes, CUSTATTRIB_CHUNK, ChunkBytes({{CUSTATTRIB_LIST_CHUNK, U32s({3, 1, 2, 0xFFFFFFFF})}}));
    Node* b = Make("b");
    Node* notAnAttrib = Make("n");
    rt.load.reset(new MemoryLoad(rt.save.bytes));
    rt.load->objects = {{1, notAnAttrib}, {2, nullptr}};
    // Opened by hand, since rt.Read would replace the loader and lose the objects set above.
    rt.load->OpenChunk();
    EXPECT_EQ(LoadAnimatableChunk(b, rt.load.get()), IO_OK);
    rt.load->RunPostLoad();
    CustAttribContainer* cc = b->GetCustAttribContainer();
    // Either outcome is accepted: no container made, or one left empty.
    EXPECT_TRUE(cc == nullptr || cc->GetNumCustAttribs() == 0);
}

// An animatable whose sub-animatables are key tracks.
class Keys : public Animatable {
  public:
    Keys(std::vector<TimeValue> times, bool wraps) : m_times(times), m_wraps(wraps) {}
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    // Finds the nearest key strictly before or after t, so a key at t itself does not count. nt is
    // compared only once a key was found, so the caller's value has no influence. When nothing
    // lies in that direction a wrapping track answers its far end, which needs m_times in
    // ascending order: {0, 100, 400} from 400 to the right gives 0.
    BOOL GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt) override
    {
        bool left = (flags & NEXTKEY_LEFT) != 0;
        bool found = false;
        for (TimeValue k : m_times) {
            if ((left ? k < t : k > t) && (!found || (left ? k > nt : k < nt)))
                nt = k, found = true;
        }
        if (found || !m_wraps || m_times.empty())
            return found ? TRUE : FALSE;
        nt = left ? m_times.back() : m_times.front();
        return TRUE;
    }
    void MouseCycleStarted(TimeValue) override { ++m_cycles; }
    std::vector<TimeValue> m_times;
    bool m_wraps;
    int m_cycles = 0;
};

class Parent : public Animatable {
  public:
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumSubs() override { return static_cast<int>(m_subs.size()); }
    // May answer null, as the test puts a null among the children; callers have to skip it.
    Animatable* SubAnim(int i) override { return m_subs[i]; }
    std::vector<Animatable*> m_subs;
};

TEST(KeyStepping, NearestKeyOfAnySubAnimatableInTheDirectionAsked)
{
    Keys a({0, 100, 400}, true);
    Keys b({250}, false);
    Keys none({}, true);
    Parent p;
    p.m_subs = {&a, &none, &b, nullptr};
    // At 100 to the right, a offers 400 and b offers 250, so 250 wins. At 400 to the right b has
    // nothing and a wraps to 0; at 0 to the left a wraps to 400.
    struct Case {
        TimeValue t;
        DWORD flags;
        BOOL found;
        TimeValue next;
    } cases[] = {
        {100, NEXTKEY_RIGHT, TRUE, 250}, {260, NEXTKEY_RIGHT, TRUE, 400}, {400, NEXTKEY_RIGHT, TRUE, 0},
        {260, NEXTKEY_LEFT, TRUE, 250},  {0, NEXTKEY_LEFT, TRUE, 400},    {100, NEXTKEY_LEFT | NEXTKEY_POS, TRUE, 0},
    };
    for (const Case& c : cases) {
        // No track has a key at -1, so an output left unwritten would show.
        TimeValue nt = -1;
        EXPECT_EQ(p.GetNextKeyTime(c.t, c.flags, nt), c.found) << c.t;
        EXPECT_EQ(nt, c.next) << c.t << " flags " << c.flags;
    }
    Parent empty;
    // Wrapping does not help a track without keys, so the parent finds nothing.
    empty.m_subs = {&none};
    TimeValue nt = 7;
    EXPECT_FALSE(empty.GetNextKeyTime(0, NEXTKEY_RIGHT, nt));

    p.MouseCycleStarted(0);
    // The three children that are not null get one call each.
    EXPECT_EQ(a.m_cycles + b.m_cycles + none.m_cycles, 3);
}

// A maker whose sub-animatable 0 is reference 1.
class Holder : public Node {
  public:
    // Sub-animatable 0 is reference 1 here, so code that mixed up the two numberings would touch
    // the empty slot 0 and fail the test.
    Holder() : Node("holder") { Slots(2); }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override { return GetReference(1); }
    int SubNumToRefNum(int subNum) override { return subNum == 0 ? 1 : -1; }
};

TEST_F(AnimTest, AssignControllerReplacesASubControllerOfTheSameKindUndoably)
{
    // Make builds plain nodes only, so the lock flag and the entry in m_owned are set by hand.
    Holder* h = new Holder;
    h->SetAFlag(A_LOCK_TARGET);
    m_owned.push_back(h);
    Control* first = NewDefaultFloatController();
    ASSERT_TRUE(h->MakeRefByID(FOREVER, 1, first));
    Control* second = NewDefaultFloatController();
    Control* other = NewDefaultPositionController();
    Node* plain = Make("plain");

    EXPECT_TRUE(h->CanAssignController(0));
    // SubNumToRefNum answers -1 for sub 1, so there is no reference to replace.
    EXPECT_FALSE(h->CanAssignController(1));
    // A position controller, a node that is no controller and null are each refused, and the
    // reference must still be first afterwards.
    EXPECT_FALSE(h->AssignController(other, 0));
    EXPECT_FALSE(h->AssignController(plain, 0));
    EXPECT_FALSE(h->AssignController(nullptr, 0));
    EXPECT_EQ(h->GetReference(1), first);

    HoldStep* step = Step([&] { EXPECT_TRUE(h->AssignController(second, 0)); });
    EXPECT_EQ(h->GetReference(1), second);
    step->Undo();
    // The step has to keep first alive after its replacement, or this undo would restore a freed
    // controller.
    EXPECT_EQ(h->GetReference(1), first);
    step->Redo();
    EXPECT_EQ(h->GetReference(1), second);
    // The refused controller was never taken over, so the test still owns it.
    other->DeleteThis();
}

} // namespace
