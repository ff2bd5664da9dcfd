// The root node's xref scene entries: loading through the scene files'
// merge (a fake that fills the xref root per path or fails), the search for
// moved files, the load flags, placing and binding, walks and children.
#include "SceneFixture.h"

#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>

#include <orvane/Hold.h>
#include <orvane/testing/MemoryChunks.h>

#include <functional>
#include <map>

using namespace scenetest;

namespace {

// The files the merge can read: each fills the xref root it is merged into.
class XRefFiles : public NeutralFileServices {
  public:
    // The path is recorded before the lookup, so failed attempts show up in merges too, and the
    // tests can read the whole search order from it. The lookup is exact, letter case included. A
    // filler that adds a nested entry with loading on re-enters this method, which puts the outer
    // path ahead of the nested one in merges.
    int MergeSceneFile(DWORD flags, const char* path, INode* root, int, int, int, NameTab*, MergeIntoObject*,
                       int) override
    {
        merges.push_back(path);
        mergeFlags = flags;
        auto file = files.find(path);
        if (file == files.end())
            return 0;
        // The cast relies on the root node handing in one of its xref roots; nothing checks the
        // type at run time.
        file->second(static_cast<RootNode*>(root));
        return 1;
    }
    const char* GetSceneFilePath() override { return scenePath.c_str(); }
    BOOL IsSaveMarkedOnly() override { return saveMarkedOnly; }

    std::map<std::string, std::function<void(RootNode*)>> files;
    std::vector<std::string> merges;
    DWORD mergeFlags = 0;
    std::string scenePath;
    BOOL saveMarkedOnly = FALSE;
};

class XRefShell : public ScenePreferences {
  public:
    // Only list 1 has paths. A search that asks for another list sees a count of zero, so a mix-up
    // of lists makes the moved-file test fail.
    int GetSearchPathCount(int list) override { return list == 1 ? static_cast<int>(xrefPaths.size()) : 0; }
    const char* GetSearchPathAt(int i, int list) override
    {
        // at() throws on an index past the count instead of reading beyond the vector. The
        // returned pointer lasts only until xrefPaths is changed.
        return list == 1 ? xrefPaths.at(static_cast<size_t>(i)).c_str() : nullptr;
    }
    std::vector<std::string> xrefPaths;
};

class KeyResets : public NeutralModeServices {
  public:
    // Notes which node the reset was asked for and resets nothing, so a test can tell one call on
    // an xref root from one call per node.
    void ResetAnimTree(INode* node) override { resets.push_back(node); }
    std::vector<INode*> resets;
};

// A geometry test object of any superclass (lights, cameras, shapes ...).
class KindObject : public TestObject {
  public:
    // The superclass is what the drop flags go by, while everything else behaves as a TestObject.
    // The class id can be set as well, because the look-at target in the flags test has the
    // helpers' superclass but an id of its own.
    KindObject(SClass_ID sc, Class_ID id = Class_ID(0x7E570002, 0)) : m_sc(sc), m_id(id) {}
    SClass_ID SuperClassID() override { return m_sc; }
    Class_ID ClassID() override { return m_id; }

  private:
    SClass_ID m_sc;
    Class_ID m_id;
};

// Does the work of the fixture's NewTestNode for a parent that need not be in the scene's own
// tree: the file fillers hand in the xref root being merged. The parent must not be null, since
// there is no fallback to m_root here.
Node* NewNodeUnder(BaseNode* parent, const char* name, Object* object, const Point3& at = Point3(0, 0, 0))
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, object);
    node->SetNodeNameRaw(name);
    // Linking comes before SetNodeTM, so the transform is given with the parent already in place.
    parent->AddChild(node, -1);
    Matrix3 tm;
    tm.SetTrans(at);
    node->SetNodeTM(0, tm);
    return node;
}

// Lists direct children only, in their order, so one comparison checks both membership and
// sequence; no children gives an empty string. A space separates the names, so "Deep Light" reads
// the same as two nodes would.
std::string ChildNames(BaseNode* node)
{
    std::string names;
    for (int i = 0; i < node->m_children.Count(); ++i)
        names += (names.empty() ? "" : " ") + std::string(node->m_children[i]->GetNodeName());
    return names;
}

// Compares all twelve values of the 4 by 3 matrix within 1e-5, since the placements go through
// rotations and their inverses and do not come back bit for bit. The caller's line goes into the
// trace because a failure would otherwise name only the line in this helper.
void ExpectNear(const Matrix3& want, const Matrix3& got, int line)
{
    SCOPED_TRACE(testing::Message() << "compared at line " << line);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(want.GetRow(r)[c], got.GetRow(r)[c], 1e-5f) << "row " << r << " column " << c;
    }
}

// A macro, because __LINE__ has to expand where the check is written and not inside ExpectNear.
#define EXPECT_TM_NEAR(want, got) ExpectNear(want, got, __LINE__)

// The translation is set after the rotation, so the result lies exactly at `at` and the point
// itself is not turned.
Matrix3 Turned(float angle, const Point3& at)
{
    Matrix3 tm = RotateZMatrix(angle);
    tm.SetTrans(at);
    return tm;
}

// The three services are members installed by address, so they outlive the test body and are
// uninstalled in TearDown before they are destroyed.
class RootNodeXRefTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Has to follow the base SetUp, which installs m_preferences in the same slot. In the
        // other order the xref search paths would not be seen. XRefShell derives from
        // ScenePreferences, so the preferences still get answered.
        InstallAppShellServices(&m_shell);
        InstallFileServices(&m_files);
        InstallModeServices(&m_modes);
    }
    void TearDown() override
    {
        // Only the services added here are taken out; the base TearDown clears the shell slot.
        InstallModeServices(nullptr);
        InstallFileServices(nullptr);
        SceneFixture::TearDown();
    }

    // A file holding one node and, when `nested` is given, an xref scene
    // entry of its own for that path.
    void AddFile(const std::string& path, const char* node, const std::string& nested = "")
    {
        // The filler runs later, during a merge, so it captures by value. `node` is still just a
        // pointer and must outlive the entry, which the string literals used here do. Adding the
        // same path again replaces the earlier filler.
        m_files.files[path] = [node, nested](RootNode* into) {
            NewNodeUnder(into, node, new TestObject);
            if (!nested.empty())
                into->AddXRefSceneFile(nested.c_str(), TRUE);
        };
    }

    XRefFiles m_files;
    XRefShell m_shell;
    KeyResets m_modes;
};

} // namespace

TEST_F(RootNodeXRefTest, AScenePathLoadsIntoItsOwnRootUnderTheMergeFlags)
{
    AddFile("C:\\lib\\street.lumo", "Lamp");
    // TRUE loads the entry at once. The tests that pass FALSE only add it, and nothing is merged
    // until a reload or an update.
    ASSERT_EQ(1, m_root->AddXRefSceneFile("C:\\lib\\street.lumo", TRUE));
    RootNode* xref = m_root->GetXRefSceneTree(0);
    ASSERT_NE(nullptr, xref);
    EXPECT_EQ("Lamp", ChildNames(xref));
    EXPECT_EQ(0u, m_root->GetXRefSceneFlags(0) & XREF_UNRESOLVED);
    EXPECT_EQ(0x10C1u, m_files.mergeFlags);
    EXPECT_EQ(xref, xref->m_children[0]->m_parent);
    EXPECT_EQ("", ChildNames(m_root)) << "an xref scene is not part of the scene's own tree";
}

// In the second case a.lumo loads b.lumo, whose entry names C:\A.LUMO. That is recognised as the
// file already loading although the case differs, so merges stops at a and b. The entry that
// closes the circle stays in the list, marked unresolved, while the outermost one counts as
// resolved.
TEST_F(RootNodeXRefTest, ASceneThatReferencesItselfLoadsOnce)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // path, nested
        std::vector<std::string> merges;
    } cases[] = {
        {"directly", {{"C:\\a.lumo", "C:\\a.lumo"}}, {"C:\\a.lumo"}},
        {"through another file",
         {{"C:\\a.lumo", "C:\\b.lumo"}, {"C:\\b.lumo", "C:\\A.LUMO"}},
         {"C:\\a.lumo", "C:\\b.lumo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_files.files.clear();
        m_files.merges.clear();
        for (const auto& file : c.files)
            AddFile(file.first, "N", file.second);
        m_root->AddXRefSceneFile("C:\\a.lumo", TRUE);
        EXPECT_EQ(c.merges, m_files.merges);
        // Down to the entry that names a file already loading further up.
        RootNode* inner = m_root;
        // Stops at the root whose first entry has no entries below it. In the direct case it takes
        // one step, from m_root into the root of a.lumo; through b.lumo it takes two. It also
        // depends on an unresolved entry having a root, since GetXRefSceneTree(0) is dereferenced.
        while (inner->GetXRefSceneCount() > 0 && inner->GetXRefSceneTree(0)->GetXRefSceneCount() > 0)
            inner = inner->GetXRefSceneTree(0);
        EXPECT_EQ(XREF_UNRESOLVED, inner->GetXRefSceneFlags(0) & XREF_UNRESOLVED);
        EXPECT_EQ(0u, m_root->GetXRefSceneFlags(0) & XREF_UNRESOLVED);
        // Empties the table so that the next case's entry has index 0 again.
        m_root->DeleteAllXRefScenes();
    }
}

TEST_F(RootNodeXRefTest, AMovedFileIsFoundBesideTheSceneThenInTheXRefPaths)
{
    m_files.scenePath = "C:\\work\\city.lumo";
    // One path lacks the closing backslash and the other has it; both must give a single
    // separator, as in D:\lib\street.lumo and E:\more\street.lumo.
    m_shell.xrefPaths = {"D:\\lib", "E:\\more\\"};
    const struct {
        const char* name;
        const char* foundAt;
        const char* entryPath;
        DWORD unresolved;
    } cases[] = {
        {"beside the scene", "C:\\work\\street.lumo", "C:\\work\\street.lumo", 0},
        {"in the second xref path", "E:\\more\\street.lumo", "E:\\more\\street.lumo", 0},
        {"nowhere", "F:\\street.lumo", "C:\\old\\street.lumo", XREF_UNRESOLVED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_files.files.clear();
        // Cleared per case, so the check after the loop sees only the last case, the one that
        // fails everywhere and therefore goes through the full search.
        m_files.merges.clear();
        AddFile(c.foundAt, "Lamp");
        m_root->AddXRefSceneFile("C:\\old\\street.lumo", TRUE);
        // A hit rewrites the entry to the place where the file was found; a search without a hit
        // leaves the old path in it.
        EXPECT_STREQ(c.entryPath, m_root->GetXRefFileName(0));
        EXPECT_EQ(c.unresolved, m_root->GetXRefSceneFlags(0) & XREF_UNRESOLVED);
        EXPECT_EQ("C:\\old\\street.lumo", m_files.merges.front()) << "the entry's own path first";
        m_root->DeleteAllXRefScenes();
    }
    EXPECT_EQ((std::vector<std::string>{"C:\\old\\street.lumo", "C:\\work\\street.lumo", "D:\\lib\\street.lumo",
                                        "E:\\more\\street.lumo"}),
              m_files.merges)
        << "the last search: the scene's folder, then each xref path in order";
}

TEST_F(RootNodeXRefTest, LoadFlagsDropNodesByKindAndResetKeys)
{
    // Registered directly because AddFile makes a single node, and this file needs one node per
    // kind plus a light nested below Geo.
    m_files.files["C:\\set.lumo"] = [](RootNode* into) {
        NewNodeUnder(into, "Geo", new TestObject);
        NewNodeUnder(into, "Camera", new KindObject(0x20));
        Node* light = NewNodeUnder(into, "Light", new KindObject(0x30));
        NewNodeUnder(into, "Shape", new KindObject(0x40));
        NewNodeUnder(into, "Helper", new KindObject(0x50));
        // The target has the helpers' superclass but belongs to the light. It therefore goes with
        // XREF_DROP_LIGHTS as well as with XREF_DROP_HELPERS, and stays when cameras or shapes are
        // dropped.
        Node* target = NewNodeUnder(into, "Light.Target", new KindObject(0x50, Class_ID(0x1020, 0)));
        target->SetLookatTarget(TRUE);
        light->ReplaceReference(NODE_REF_TM, new LookatControl(target));
        // Kinds are looked for below the top level too.
        NewNodeUnder(into->m_children[0], "Deep Light", new KindObject(0x30));
    };
    const struct {
        DWORD flags;
        const char* kept;
    } cases[] = {
        {0, "Geo Camera Light Shape Helper Light.Target"},
        {XREF_DROP_LIGHTS, "Geo Camera Shape Helper"},
        {XREF_DROP_CAMERAS, "Geo Light Shape Helper Light.Target"},
        {XREF_DROP_SHAPES, "Geo Camera Light Helper Light.Target"},
        {XREF_DROP_HELPERS, "Geo Camera Light Shape"},
        {XREF_DISABLED, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        m_files.merges.clear();
        // Added without loading so that the flags are in place before the reload merges the file.
        // Loading here would also put a path into merges, which the disabled case expects to be
        // empty.
        m_root->AddXRefSceneFile("C:\\set.lumo", FALSE);
        m_root->SetXRefSceneFlags(0, c.flags, TRUE);
        const BOOL loaded = m_root->ReloadXRefScene(0);
        RootNode* xref = m_root->GetXRefSceneTree(0);
        ASSERT_NE(nullptr, xref) << "a disabled entry gets an empty root too";
        EXPECT_EQ(c.kept, ChildNames(xref));
        EXPECT_EQ(c.flags != XREF_DISABLED, loaded != FALSE);
        EXPECT_EQ(c.flags == XREF_DISABLED, m_files.merges.empty());
        // Limited to the two cases that bear on lights. The disabled case has no first child to
        // index at all.
        if (c.flags == 0 || c.flags == XREF_DROP_LIGHTS) {
            EXPECT_EQ(c.flags == 0 ? "Deep Light" : "", ChildNames(xref->m_children[0]));
        }
        m_root->DeleteAllXRefScenes();
    }
    EXPECT_TRUE(m_modes.resets.empty());
    m_root->AddXRefSceneFile("C:\\set.lumo", FALSE);
    m_root->SetXRefSceneFlags(0, XREF_RESET_ANIMATION, TRUE);
    m_root->ReloadXRefScene(0);
    // A single reset for the xref root is expected, not one per merged node. The loads before it,
    // made without the flag, must have asked for none.
    EXPECT_EQ(std::vector<INode*>{m_root->GetXRefSceneTree(0)}, m_modes.resets);
}

// An entry has a root from the moment it is added, loaded or not. The two roots therefore follow
// the three ordinary children, at positions 3 and 4, and the count goes from 3 to 5.
TEST_F(RootNodeXRefTest, WithTheIncludeSwitchTheXRefRootsCountAsChildren)
{
    for (const char* name : {"a", "b", "c"})
        NewTestNode(name);
    m_root->AddXRefSceneFile("C:\\one.lumo", FALSE);
    m_root->AddXRefSceneFile("C:\\two.lumo", FALSE);
    EXPECT_EQ(3, m_root->CountChildren());
    SetIncludeXRefRoots(TRUE);
    EXPECT_EQ(5, m_root->CountChildren());
    EXPECT_EQ(m_root->GetXRefSceneTree(0), m_root->ChildAt(3));
    EXPECT_EQ(m_root->GetXRefSceneTree(1), m_root->ChildAt(4));
    // The switch is global rather than part of the root node, so it is turned off again here.
    SetIncludeXRefRoots(FALSE);
    EXPECT_EQ(3, m_root->CountChildren());
}

TEST_F(RootNodeXRefTest, ReparentingKeepsTheWorldPlacementAndFollowsTheParent)
{
    AddFile("C:\\street.lumo", "Lamp");
    m_root->AddXRefSceneFile("C:\\street.lumo", TRUE);
    RootNode* xref = m_root->GetXRefSceneTree(0);
    BaseNode* lamp = xref->m_children[0];
    lamp->SetNodeTM(0, Turned(0.3f, Point3(1, 2, 3)));
    Node* first = NewTestNode("first");
    first->SetNodeTM(0, Turned(0.7f, Point3(10, 0, 0)));
    Node* second = NewTestNode("second");
    second->SetNodeTM(0, Turned(-1.1f, Point3(0, 5, 2)));
    const Matrix3 world = lamp->GetNodeTM(0);
    // Goes from one parent to another and then to none, so attaching, changing and detaching must
    // each adjust the offset. The parents are turned by different angles, so a wrong order of
    // multiplication would show up in the lamp's placement.
    for (BaseNode* parent : std::vector<BaseNode*>{first, second, nullptr}) {
        SCOPED_TRACE(parent ? parent->GetNodeName() : "no parent");
        m_root->SetXRefSceneParent(0, parent);
        EXPECT_EQ(parent, m_root->GetXRefSceneParent(0));
        // Entry 0's parent is held as a reference at this index, which is how the root node hears
        // of its changes and its deletion.
        EXPECT_EQ(parent, m_root->GetReference(ROOT_REF_XREF_PARENTS));
        EXPECT_TM_NEAR(world, lamp->GetNodeTM(0));
    }
    // Once parented, the scene moves with its parent (message 80) ...
    m_root->SetXRefSceneParent(0, first);
    // Only the position changes, from (10, 0, 0) to (10, 4, 0), with the angle kept at 0.7. The
    // lamp's expected move is thus a plain world shift by (0, 4, 0), multiplied on the right.
    first->SetNodeTM(0, Turned(0.7f, Point3(10, 4, 0)));
    EXPECT_TM_NEAR(world * TransMatrix(Point3(0, 4, 0)), lamp->GetNodeTM(0));
    // ... and stays where it is when the parent is deleted.
    const Matrix3 moved = lamp->GetNodeTM(0);
    theHold.Begin();
    first->RemoveNode(0, TRUE);
    theHold.Accept("Delete");
    EXPECT_EQ(nullptr, m_root->GetXRefSceneParent(0));
    EXPECT_TM_NEAR(moved, lamp->GetNodeTM(0));
}

// Binding moves the nodes themselves: the pointers taken before it are used afterwards to compare
// world placements. The nested root is carried over as the same object too, instead of being
// loaded again.
TEST_F(RootNodeXRefTest, BindingJoinsTheNodesToTheParentAndMovesNestedEntriesUp)
{
    m_files.files["C:\\street.lumo"] = [](RootNode* into) {
        NewNodeUnder(into, "Lamp", new TestObject, Point3(1, 2, 3));
        NewNodeUnder(into, "Bench", new TestObject, Point3(-4, 0, 0));
        into->AddXRefSceneFile("C:\\bird.lumo", TRUE);
    };
    AddFile("C:\\bird.lumo", "Bird");
    m_root->AddXRefSceneFile("C:\\street.lumo", TRUE);
    Node* parent = NewTestNode("Block");
    parent->SetNodeTM(0, Turned(0.5f, Point3(3, 3, 0)));
    m_root->SetXRefSceneParent(0, parent);
    RootNode* xref = m_root->GetXRefSceneTree(0);
    BaseNode* lamp = xref->m_children[0];
    BaseNode* bench = xref->m_children[1];
    // Fetched before binding, because the entry that leads to it is gone afterwards.
    RootNode* bird = xref->GetXRefSceneTree(0);
    const Matrix3 lampWorld = lamp->GetNodeTM(0);
    const Matrix3 benchWorld = bench->GetNodeTM(0);
    const Matrix3 birdWorld = bird->m_children[0]->GetNodeTM(0);

    theHold.Begin();
    EXPECT_EQ(1, m_root->BindXRefScene(0));
    theHold.Accept("Bind");

    EXPECT_EQ("Block", ChildNames(m_root));
    EXPECT_EQ("Bench Lamp", ChildNames(parent)) << "linked from the last to the first";
    EXPECT_TM_NEAR(lampWorld, lamp->GetNodeTM(0));
    EXPECT_TM_NEAR(benchWorld, bench->GetNodeTM(0));
    ASSERT_EQ(1, m_root->GetXRefSceneCount()) << "the bound entry went, its nested one moved up";
    EXPECT_STREQ("C:\\bird.lumo", m_root->GetXRefFileName(0));
    EXPECT_EQ(bird, m_root->GetXRefSceneTree(0));
    EXPECT_TM_NEAR(birdWorld, bird->m_children[0]->GetNodeTM(0));
}

TEST_F(RootNodeXRefTest, ChunksRoundTripAndASaveOfMarkedNodesWritesNoEntries)
{
    m_root->SetNodeNameRaw("Scene Root");
    m_root->AddXRefSceneFile("C:\\one.lumo", FALSE);
    m_root->AddXRefSceneFile("C:\\two.lumo", FALSE);
    // Only the second entry is disabled, so the load below must merge the first path and skip this
    // one.
    m_root->SetXRefSceneFlags(1, XREF_DISABLED | XREF_DROP_CAMERAS, TRUE);
    m_root->xrefOffsets[1] = Turned(0.25f, Point3(7, 8, 9));

    MemorySave save;
    ASSERT_EQ(IO_OK, m_root->Save(&save));
    std::vector<USHORT> ids;
    for (const Chunk& chunk : ChunksIn(save.bytes))
        ids.push_back(chunk.id);
    // The count comes first, then the paths, then the offsets, with a single 0x140 for both
    // entries. The closing 0x120 is the one chunk that remains when only marked nodes are saved.
    EXPECT_EQ((std::vector<USHORT>{0x100, 0x110, 0x110, 0x150, 0x150, 0x140, 0x120}), ids);

    RootNode loaded;
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, loaded.Load(&load));
    load.RunPostLoad();
    EXPECT_STREQ("Scene Root", loaded.GetNodeName());
    ASSERT_EQ(2, loaded.GetXRefSceneCount());
    EXPECT_STREQ("C:\\two.lumo", loaded.GetXRefFileName(1));
    EXPECT_EQ(XREF_DISABLED | XREF_DROP_CAMERAS, loaded.GetXRefSceneFlags(1));
    EXPECT_TM_NEAR(m_root->xrefOffsets[1], loaded.xrefOffsets[1]);
    // Both entries of m_root were added without loading, so the path recorded here can only come
    // from the loaded root.
    EXPECT_EQ((std::vector<std::string>{"C:\\one.lumo"}), m_files.merges) << "each enabled entry loads";
    // The disabled entry has an empty root, and the stored offset must reach that root's transform
    // all the same.
    EXPECT_TM_NEAR(loaded.xrefOffsets[1], loaded.GetXRefSceneTree(1)->GetNodeTM(0));
    loaded.DeleteAllXRefScenes();

    m_files.saveMarkedOnly = TRUE;
    MemorySave marked;
    ASSERT_EQ(IO_OK, m_root->Save(&marked));
    const Chunks only = ChunksIn(marked.bytes);
    ASSERT_EQ(1u, only.size());
    EXPECT_EQ(0x120, only[0].id);
}

TEST_F(RootNodeXRefTest, DamagedEntryChunksNeverReachPastTheTables)
{
    // Stores the text as two bytes per character, low byte first, which holds for plain ASCII
    // only. No terminator is written, so the chunk's length has to end the string.
    auto path = [](const char* text) {
        std::vector<BYTE> bytes;
        for (const char* p = text; *p; ++p) {
            bytes.push_back(static_cast<BYTE>(*p));
            bytes.push_back(0);
        }
        return bytes;
    };
    // Twenty bytes hold five floats, short of the twelve that make up a matrix.
    const std::vector<BYTE> shortMatrix(20, 0);
    // An entry needs both a usable count and a path. A missing, negative or huge count gives none,
    // a count of 3 with one path gives one, and a count of 1 with two paths keeps only the first.
    const struct {
        const char* name;
        Chunks chunks;
        int entries;
    } cases[] = {
        {"paths without a count", {{0x110, path("C:\\a")}, {0x150, shortMatrix}, {0x140, Int32Bytes(1)}}, 0},
        {"more paths than the count", {{0x100, Int32Bytes(1)}, {0x110, path("C:\\a")}, {0x110, path("C:\\b")}}, 1},
        {"a negative count", {{0x100, Int32Bytes(-3)}, {0x110, path("C:\\a")}}, 0},
        {"a huge count", {{0x100, Int32Bytes(0x7FFFFFF0)}, {0x110, path("C:\\a")}}, 0},
        {"fewer paths than the count", {{0x100, Int32Bytes(3)}, {0x110, path("C:\\a")}, {0x140, Int32Bytes(8)}}, 1},
        {"a short offset", {{0x100, Int32Bytes(1)}, {0x110, path("C:\\a")}, {0x150, shortMatrix}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RootNode loaded;
        MemoryLoad load(c.chunks);
        // Damage to the entries is not a load error: the root node keeps what is usable and the
        // rest of the scene can still load.
        EXPECT_EQ(IO_OK, loaded.Load(&load));
        load.RunPostLoad();
        EXPECT_EQ(c.entries, loaded.GetXRefSceneCount());
        // Each entry adds one reference, so the reference count must shrink along with the entries
        // that were turned away.
        EXPECT_EQ(NODE_NUM_REFS + c.entries, loaded.NumRefs());
        loaded.DeleteAllXRefScenes();
    }
}

TEST_F(RootNodeXRefTest, UnresolvedEntriesAreListedAndRetriedDownTheNesting)
{
    m_files.files["C:\\street.lumo"] = [](RootNode* into) { into->AddXRefSceneFile("C:\\gone.lumo", TRUE); };
    m_root->AddXRefSceneFile("C:\\street.lumo", TRUE);
    m_root->AddXRefSceneFile("C:\\lost.lumo", TRUE);
    Tab<CStr*> missing;
    EXPECT_TRUE(m_root->FindUnresolvedXRefScenes(missing));
    ASSERT_EQ(2, missing.Count());
    // A level's own entries are listed before those nested in it: lost.lumo is m_root's second
    // entry, yet it precedes gone.lumo, which sits inside the first.
    EXPECT_STREQ("C:\\lost.lumo", missing[0]->data());
    EXPECT_STREQ("C:\\gone.lumo", missing[1]->data());
    // The strings in the list belong to the caller.
    for (int i = 0; i < missing.Count(); ++i)
        delete missing[i];
    AddFile("C:\\gone.lumo", "Found");
    // Only gone.lumo can be read by now, so the retry must reach one level down and leave
    // lost.lumo marked as before.
    m_root->RetryUnresolvedXRefScenes();
    RootNode* gone = m_root->GetXRefSceneTree(0)->GetXRefSceneTree(0);
    EXPECT_EQ("Found", ChildNames(gone));
    EXPECT_EQ(XREF_UNRESOLVED, m_root->GetXRefSceneFlags(1) & XREF_UNRESOLVED);
}

// Plug-ins reach the entries through the node interface's positions; an
// ordinary node answers them with nothing.
TEST_F(RootNodeXRefTest, TheNodeInterfacePositionsReachTheEntries)
{
    AddFile("C:\\street.lumo", "Lamp");
    // Held as an INode so that the calls go through the interface's virtual methods and not
    // through RootNode's own names for them.
    INode* root = m_root;
    ASSERT_TRUE(root->AddNewXRefFile("C:\\street.lumo", FALSE));
    ASSERT_EQ(1, root->GetXRefFileCount());
    EXPECT_STREQ("C:\\street.lumo", root->GetXRefFileName(0));
    EXPECT_TRUE(m_files.merges.empty()) << "added without loading";
    // Flagging alone loads nothing. The entry is marked pending, and UpdateChangedXRefs does the
    // merge and clears the mark.
    root->FlagXrefChanged(0);
    EXPECT_EQ(XREF_UPDATE_PENDING, root->GetXRefFlags(0));
    EXPECT_TRUE(root->UpdateChangedXRefs(FALSE));
    EXPECT_EQ(0u, root->GetXRefFlags(0));
    EXPECT_EQ("Lamp", ChildNames(AsBaseNode(root->GetXRefTree(0))));
    Node* block = NewTestNode("Block");
    root->SetXRefParent(0, block);
    EXPECT_EQ(block, root->GetXRefParent(0));
    // With FALSE only the path changes; the nodes merged from street.lumo stay, which is why
    // binding still delivers the lamp.
    EXPECT_TRUE(root->SetXRefFileName(0, "C:\\other.lumo", FALSE));
    EXPECT_STREQ("C:\\other.lumo", root->GetXRefFileName(0));
    EXPECT_TRUE(root->BindXRefFile(0));
    EXPECT_EQ("Lamp", ChildNames(block));
    EXPECT_EQ(0, root->GetXRefFileCount());
    // Binding removed the only entry, so index 0 is out of range here and must be refused.
    EXPECT_FALSE(root->DeleteXRefFile(0));

    INode* plain = block;
    EXPECT_FALSE(plain->AddNewXRefFile("C:\\street.lumo", TRUE));
    EXPECT_EQ(0, plain->GetXRefFileCount());
    EXPECT_STREQ("", plain->GetXRefFileName(0));
    EXPECT_EQ(nullptr, plain->GetXRefTree(0));
}
