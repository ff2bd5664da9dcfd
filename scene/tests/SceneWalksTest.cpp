// Scene walks, the selection filter of scene hit testing and class display
// filters.  The crash save's evaluate-and-save is tested with the program's
// own guard in app/tests.
#include "SceneFixture.h"

#include <scene/SceneEnumerator.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/FileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/TriObject.h>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace scenetest;

namespace {

// ---- EnumSceneNodes ----

class ScriptedWalk : public SceneNodeCallback {
  public:
    // Logs each node it is handed, separated by spaces, then returns the answer scripted for that
    // name, or 0 to go on. The tests below show how the walk reads it: 1 skips the node's
    // children, 2 stops the walk.
    int Proc(INode* node) override
    {
        // All scene roots get the same name, so the log shows where a root was passed, and an
        // answer for "<root>" applies to the main root and to xref roots alike.
        const std::string name = node->IsSceneRoot() ? "<root>" : node->GetNodeName();
        visited += visited.empty() ? name : " " + name;
        auto answer = answers.find(name);
        return answer == answers.end() ? 0 : answer->second;
    }
    std::map<std::string, int> answers;
    std::string visited;
};

class SceneWalks : public SceneFixture {};

TEST_F(SceneWalks, EnumSceneNodesFollowsTheCallbacksAnswers)
{
    Node* a = NewTestNode("A");
    NewTestNode("A1", a);
    NewTestNode("B");
    // One loaded xref scene with two nodes.
    m_root->AddXRefSceneFile("street.lumo", FALSE);
    RootNode* xref = m_root->GetXRefSceneTree(0);
    for (const char* name : {"X1", "X2"}) {
        // The xref nodes are made and attached by hand because NewTestNode without a parent puts
        // its node into the main scene, as A and B show.
        Node* node = CreateNodeInstance(FALSE);
        node->SetNodeNameRaw(name);
        xref->AddChild(node, -1);
    }
    // Each row gives the walk's options, the scripted answers, the expected log and whether the
    // walk reports a stop. Skipping children is no stop: answering 1 at A drops A1, still reaches
    // B and returns FALSE. The same answer at the root leaves nothing to visit, yet the result is
    // again FALSE.
    struct Case {
        const char* name;
        int skipRoot;
        int xrefs;
        std::map<std::string, int> answers;
        const char* visited;
        BOOL stopped;
    } cases[] = {
        {"whole tree", 1, 0, {}, "A A1 B", FALSE},
        {"root passed too", 0, 0, {}, "<root> A A1 B", FALSE},
        {"1 skips the children only", 1, 0, {{"A", 1}}, "A B", FALSE},
        {"2 stops everything", 1, 0, {{"A1", 2}}, "A A1", TRUE},
        {"1 at the root ends the walk", 0, 0, {{"<root>", 1}}, "<root>", FALSE},
        {"xref nodes follow, their roots skipped", 1, 1, {}, "A A1 B X1 X2", FALSE},
        {"xref roots passed too", 0, 1, {}, "<root> A A1 B <root> X1 X2", FALSE},
        {"2 inside an xref scene stops the walk", 1, 1, {{"X1", 2}}, "A A1 B X1", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new walk for each row starts with an empty log.
        ScriptedWalk walk;
        walk.answers = c.answers;
        EXPECT_EQ(c.stopped, EnumSceneNodes(&walk, c.skipRoot, c.xrefs) ? TRUE : FALSE);
        EXPECT_EQ(c.visited, walk.visited);
    }
}

// Only b gets a box of its own, from 2 to 3; a keeps the fixture's default, which supplies the -1
// corner. The union therefore runs from -1 to 3. The node without an object adds nothing to the
// box or to the count, which stays at 2.
TEST_F(SceneWalks, SceneBoundsAndCountsCoverEveryNodeBelowTheRoot)
{
    // With no nodes in the scene the result must be an empty box, not a box at the origin.
    EXPECT_TRUE(GetSceneBoundBox(&m_scene, 0, nullptr).IsEmpty());
    Node* a = NewTestNode("a");
    Node* b = NewTestNode("b", a);
    NewTestNode("no object", nullptr, false);
    TestObjectOf(b)->box = Box3(Point3(2.0f, 2.0f, 2.0f), Point3(3.0f, 3.0f, 3.0f));
    const Box3 box = GetSceneBoundBox(&m_scene, 0, nullptr);
    EXPECT_EQ(Point3(-1.0f, -1.0f, -1.0f), box.pmin);
    EXPECT_EQ(Point3(3.0f, 3.0f, 3.0f), box.pmax);
    EXPECT_EQ(2, CountNodesOfSuperClass(&m_scene, GEOMOBJECT_CLASS_ID));
    EXPECT_EQ(0, CountNodesOfSuperClass(&m_scene, HELPER_CLASS_ID));
}

// ---- the scene enumerator handed to exporters and redraw handlers ----

class AnsweringTreeProc : public ITreeEnumProc {
  public:
    // Works like ScriptedWalk::Proc, with the tree enumeration's own codes and TREE_CONTINUE as
    // the default. It needs no name for roots, since this walk starts below the root.
    int callback(INode* node) override
    {
        const std::string name = node->GetNodeName();
        visited += visited.empty() ? name : " " + name;
        auto answer = answers.find(name);
        return answer == answers.end() ? TREE_CONTINUE : answer->second;
    }
    std::map<std::string, int> answers;
    std::string visited;
};

TEST_F(SceneWalks, TheSceneEnumeratorWalksBelowTheRootWithoutXRefScenes)
{
    Node* a = NewTestNode("A");
    NewTestNode("A1", a);
    NewTestNode("B");
    RootNode* xref = new RootNode;
    Node* x = CreateNodeInstance(FALSE);
    x->SetNodeNameRaw("X1");
    xref->AddChild(x, -1);
    // The xref scene is attached for all the rows, and X1 must not turn up in any of the logs.
    m_root->xrefRoots.Append(1, &xref);
    const struct {
        const char* name;
        std::map<std::string, int> answers;
        const char* visited;
        int stopped;
    } cases[] = {
        {"continue", {}, "A A1 B", 0},
        {"skip the children", {{"A", TREE_IGNORECHILDREN}}, "A B", 0},
        {"stop", {{"A1", TREE_ABORT}}, "A A1", 1},
    };
    SceneNodeEnumerator enumerator(&m_scene);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringTreeProc proc;
        proc.answers = c.answers;
        EXPECT_EQ(c.stopped, enumerator.EnumTree(&proc) ? 1 : 0);
        EXPECT_EQ(c.visited, proc.visited);
    }
    // A missing callback counts as a walk that was not stopped.
    EXPECT_EQ(0, enumerator.EnumTree(nullptr));
}

// Unlike the enumerator above, the reset has to reach xref nodes too: x hangs under an xref root
// and must lose its cached viewport like the others.
TEST_F(SceneWalks, ResettingTheDisplayCachesForgetsEveryNodesScreenRectangle)
{
    Node* a = NewTestNode("A");
    Node* child = NewTestNode("A1", a);
    RootNode* xref = new RootNode;
    Node* x = CreateNodeInstance(FALSE);
    x->SetNodeNameRaw("X1");
    xref->AddChild(x, -1);
    m_root->xrefRoots.Append(1, &xref);
    // Serves only as a non-null address for the cache fields, so that a cleared field can be told
    // from one that was never set.
    Viewport view;
    for (BaseNode* node : {static_cast<BaseNode*>(a), static_cast<BaseNode*>(child), static_cast<BaseNode*>(x)})
        node->m_cachedRectViewport = &view;

    ResetSceneNodeDisplayCaches(&m_scene);
    for (BaseNode* node : {static_cast<BaseNode*>(a), static_cast<BaseNode*>(child), static_cast<BaseNode*>(x)})
        EXPECT_EQ(nullptr, node->m_cachedRectViewport) << node->GetNodeName();
    // A null scene has to be accepted without a crash.
    ResetSceneNodeDisplayCaches(nullptr);
}

// The least a reference target needs; it ignores messages, so what the test sees comes from the
// dependent alone.
class PlainTarget : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A dependent with one reference that keeps a copy of every message it hears, in order of arrival.
// The test can then check the interval, part and message exactly as they were delivered.
class RecordingMaker : public ReferenceMaker {
  public:
    // FOREVER makes the reference care about changes at any time. The members are already
    // initialised when this body runs, so the target stored through SetReference is not
    // overwritten by the null default.
    explicit RecordingMaker(ReferenceTarget* target) { MakeRefByID(FOREVER, 0, target); }
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_target; }
    void SetReference(int, RefTargetHandle target) override { m_target = target; }
    RefResult NotifyRefChanged(Interval changed, RefTargetHandle, PartID& part, RefMessage message) override
    {
        // The values are copied because part is a reference to the sender's variable.
        heard.push_back({changed.Start(), changed.End(), part, message});
        return REF_SUCCEED;
    }
    struct Heard {
        TimeValue start, end;
        PartID part;
        RefMessage message;
    };
    std::vector<Heard> heard;

  private:
    RefTargetHandle m_target = nullptr;
};

// A time of 160 must arrive as the interval from 160 to 160, with PART_SELECT_FG as the part. The
// count of one also rules out a second message to the same dependent.
TEST_F(SceneWalks, NotifyObjectAtTimeTellsTheDependentsTheyAreForeground)
{
    PlainTarget target;
    RecordingMaker maker(&target);
    SceneNodeEnumerator enumerator(&m_scene);
    enumerator.NotifyObjectAtTime(160, &target);
    ASSERT_EQ(1u, maker.heard.size());
    EXPECT_EQ(160, maker.heard[0].start);
    EXPECT_EQ(160, maker.heard[0].end);
    EXPECT_EQ(PART_SELECT_FG, maker.heard[0].part);
    EXPECT_EQ(static_cast<RefMessage>(112), maker.heard[0].message);
    EXPECT_EQ(0, enumerator.NotifyObjectAtTime(0, nullptr));
    // Drops the reference while both objects are still alive, so neither is destroyed with a link
    // to the other.
    maker.DeleteAllRefsFromMe();
}

// ---- foreground marking ----

class SelectionOf : public NeutralSelectServices, public NeutralModeServices {
  public:
    // Installs itself for both services and takes itself out again in the destructor, so the
    // selection lasts as long as the object. Two of these alive at once would get in each other's
    // way, because the first to go resets the services for both.
    SelectionOf()
    {
        InstallSelectServices(this);
        InstallModeServices(this);
    }
    ~SelectionOf() override
    {
        InstallSelectServices(nullptr);
        InstallModeServices(nullptr);
    }
    // The pointer is just a token that is not null. The two NodeSel functions below ignore it and
    // read the vector, so nothing may use it as a real NodeSelection.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(selected.size()); }
    // at() throws on a bad index instead of reading past the end.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return selected.at(static_cast<size_t>(i)); }
    BOOL IsPivotOnlyTransform() override { return pivotOnly; }
    std::vector<INode*> selected;
    BOOL pivotOnly = FALSE;
};

// Only leaf is selected, two levels below top. Normally leaf itself is marked; with pivot-only
// transforms the mark goes to top instead, and middle stays unmarked in both cases. The node other
// shows that unrelated trees are left alone.
TEST_F(SceneWalks, SelectedNodesOrTheirTopAncestorsComeToTheForeground)
{
    Node* top = NewTestNode("top");
    Node* middle = NewTestNode("middle", top);
    Node* leaf = NewTestNode("leaf", middle);
    Node* other = NewTestNode("other");
    struct Case {
        BOOL pivotOnly;
        std::vector<Node*> marked;
    } cases[] = {
        {FALSE, {leaf}},
        {TRUE, {top}},
    };
    SelectionOf selection;
    selection.selected = {leaf};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pivotOnly);
        // Clears the marks of the previous row, which would otherwise show up in this one.
        for (Node* node : {top, middle, leaf, other})
            node->m_flags &= ~NODE_FOREGROUND;
        selection.pivotOnly = c.pivotOnly;
        UpdateSelectedNodes(&m_scene, 0);
        std::vector<Node*> marked;
        // Nodes are collected in this fixed order, so the comparison does not depend on the order
        // in which they were marked.
        for (Node* node : {top, middle, leaf, other}) {
            if (node->m_flags & NODE_FOREGROUND)
                marked.push_back(node);
        }
        EXPECT_EQ(c.marked, marked);
    }
}

// ---- render passes ----

std::vector<std::string> g_renderLog;

// Stands in for a scene object in a render pass and writes its calls to the shared log. The suffix
// " marked" appears if flag 0x10000000 is still set when RenderBegin arrives.
class RenderMarker : public ReferenceTarget {
  public:
    explicit RenderMarker(const char* name) : m_name(name) {}
    SClass_ID SuperClassID() override { return 0x7E59; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int RenderBegin(TimeValue, ULONG flags) override
    {
        g_renderLog.push_back(m_name + " begin " + std::to_string(flags) + (TestAFlag(0x10000000) ? " marked" : ""));
        return 1;
    }
    int RenderEnd(TimeValue) override
    {
        g_renderLog.push_back(m_name + " end");
        return 1;
    }

  private:
    std::string m_name;
};

// The node counterpart of RenderMarker. It does not pass the calls on to its children, so a
// child's entry in the log must come from the scene's own walk.
class RenderNode : public Node {
  public:
    int RenderBegin(TimeValue, ULONG flags) override
    {
        g_renderLog.push_back(std::string("node begin ") + std::to_string(flags) +
                              (TestAFlag(0x10000000) ? " marked" : ""));
        return 1;
    }
    int RenderEnd(TimeValue) override
    {
        g_renderLog.push_back(std::string("end ") + GetNodeName());
        return 1;
    }
};

// The objects are attached as shadow, editor, effects, environment but must be called as
// environment, editor, effects, shadow, so the order is the scene's and not that of attaching. The
// node comes last.
TEST_F(SceneWalks, RenderStartReachesTheSceneObjectsInOrderThenTheNodes)
{
    const struct {
        int ref;
        const char* name;
    } objects[] = {{SCENE_REF_SHADOW_TYPE, "shadow"},
                   {SCENE_REF_MTL_EDITOR, "editor"},
                   {SCENE_REF_RENDER_EFFECTS, "effects"},
                   {SCENE_REF_RENDER_ENVIRONMENT, "environment"}};
    for (const auto& o : objects) {
        RenderMarker* marker = new RenderMarker(o.name);
        // Set on purpose: no expected line ends in " marked", so the scene must have cleared the
        // flag on each object and on the node before calling it.
        marker->SetAFlag(0x10000000);
        m_scene.MakeRefByID(FOREVER, o.ref, marker);
    }
    RenderNode* node = new RenderNode;
    node->SetAFlag(0x10000000);
    m_root->AddChild(node, -1);
    // The log is global and may still hold lines from another test.
    g_renderLog.clear();
    m_scene.RenderBegin(0, 0x1);
    // The scene adds 0x800 to the caller's flags: 0x1 | 0x800 is 0x801, or 2049.
    const std::vector<std::string> expected = {"environment begin 2049", "editor begin 2049", "effects begin 2049",
                                               "shadow begin 2049", "node begin 2049"};
    EXPECT_EQ(expected, g_renderLog);
}

// The parent is logged before its child, and comparing the whole log also catches a node that is
// reached twice.
TEST_F(SceneWalks, RenderEndReachesEachNodeOnceThroughTheHierarchy)
{
    RenderNode* parent = new RenderNode;
    parent->SetNodeNameRaw("parent");
    m_root->AddChild(parent, -1);
    RenderNode* child = new RenderNode;
    child->SetNodeNameRaw("child");
    parent->AddChild(child, -1);
    g_renderLog.clear();
    m_scene.RenderEnd(0);
    const std::vector<std::string> expected = {"end parent", "end child"};
    EXPECT_EQ(expected, g_renderLog);
}

// ---- HitTestSceneNodes ----

class HitNode : public Node {
  public:
    // Takes the place of the real test of a node and its subtree: it records the flags it was
    // given and returns a preset number of hits.
    int HitTestNodeTree(TimeValue, int, int, int flags, HitRegion*, Viewport*, void*) override
    {
        seenFlags.push_back(flags);
        return hits;
    }
    int hits = 0;
    std::vector<int> seenFlags;
};

class HitNeighbours : public NeutralStatusServices, public NeutralSelectServices, public NeutralViewportServices {
  public:
    // One object plays all three neighbours of hit testing: the toolbar's filter choice, the
    // filter list and the viewport redraw. The destructor uninstalls them together.
    HitNeighbours()
    {
        InstallStatusServices(this);
        InstallSelectServices(this);
        InstallViewportServices(this);
    }
    ~HitNeighbours() override
    {
        InstallStatusServices(nullptr);
        InstallSelectServices(nullptr);
        InstallViewportServices(nullptr);
    }
    int MainToolbarGetSelectFilter() override { return entry; }
    int SelectFilterComboCount() override { return static_cast<int>(combos.size()); }
    DWORD SelectFilterComboHitFlags(int i) override { return combos.at(static_cast<size_t>(i)); }
    // Both redraw calls go into one list, so their order can be checked as well as their
    // arguments.
    void PrepareViewportRedraw(Viewport* vp, int kind) override { calls.push_back({"prepare", vp, kind}); }
    void EndViewportRedraw(Viewport* vp, int finish) override { calls.push_back({"end", vp, finish}); }

    struct Call {
        std::string what;
        Viewport* vp;
        int arg;
        // Needed to compare whole vectors of calls with EXPECT_EQ.
        bool operator==(const Call& o) const { return what == o.what && vp == o.vp && arg == o.arg; }
    };
    int entry = 0;
    std::vector<DWORD> combos;
    std::vector<Call> calls;
};

// Entries -1 to 5 each add a fixed flag, and -2 adds none. From 6 on the flag comes from the
// filter list. In these rows the custom index is the entry less 6 less the list's length: 6 - 6 -
// 3 is -3 and 10 - 6 - 3 is 1, while an empty list gives 6 - 6 - 0, or 0. The plain entries leave
// -1. The rows share the remembered index, so their order matters for the last one.
TEST_F(SceneWalks, HitTestAddsTheSelectionFiltersHitFlag)
{
    // A flag of the caller's own, to show that the filter's flag is added and does not replace it:
    // entry 1 must give 0x1 | 0x800, or 0x801.
    constexpr int kCallerFlags = 0x1;
    struct Case {
        int entry;
        std::vector<DWORD> combos;
        int added;
        int customIndex;
    } cases[] = {
        {-2, {}, 0, -1},
        {-1, {}, 0x400, -1},
        {0, {}, 0x400, -1},
        {1, {}, 0x800, -1},
        {2, {}, 0x10000, -1},
        {3, {}, 0x2000, -1},
        {4, {}, 0x1000, -1},
        {5, {}, 0x4000, -1},
        {6, {}, 0, 0},
        {6, {0x20, 0x40, 0x80}, 0x20, -3},
        {10, {0x20, 0x40, 0x80}, 0x40, 1},
        // A plain entry after a custom one drops the custom filter.
        {0, {}, 0x400, -1},
    };
    HitNeighbours neighbours;
    HitNode* first = new HitNode;
    HitNode* second = new HitNode;
    // Only the first tree reports a hit, so the second one shows whether the walk goes on after
    // it.
    first->hits = 1;
    m_root->AddChild(first, -1);
    m_root->AddChild(second, -1);
    // A made-up address that is passed along and compared. Nothing in this test may dereference
    // it.
    Viewport* vp = reinterpret_cast<Viewport*>(static_cast<INT_PTR>(0x1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        neighbours.entry = c.entry;
        neighbours.combos = c.combos;
        neighbours.calls.clear();
        first->seenFlags.clear();
        second->seenFlags.clear();
        EXPECT_TRUE(HitTestSceneNodes(&m_scene, 0, 1, 0, nullptr, kCallerFlags, nullptr, vp, nullptr));
        // Every top-level tree is tried, even after a hit.
        EXPECT_EQ(std::vector<int>{kCallerFlags | c.added}, first->seenFlags);
        EXPECT_EQ(std::vector<int>{kCallerFlags | c.added}, second->seenFlags);
        EXPECT_EQ(c.customIndex, GetCustomSelectFilterIndex());
        // One prepare and one end enclose the whole walk, however many trees are tested.
        const std::vector<HitNeighbours::Call> calls = {{"prepare", vp, 2}, {"end", vp, 0}};
        EXPECT_EQ(calls, neighbours.calls);
    }

    first->hits = 0;
    EXPECT_FALSE(HitTestSceneNodes(&m_scene, 0, 1, 0, nullptr, 0, nullptr, vp, nullptr));
    // The result was already FALSE without hits, so it is the empty call list that shows an
    // inactive scene is left before the redraw is even prepared.
    m_scene.sceneActive = 0;
    neighbours.calls.clear();
    EXPECT_FALSE(HitTestSceneNodes(&m_scene, 0, 1, 0, nullptr, 0, nullptr, vp, nullptr));
    EXPECT_TRUE(neighbours.calls.empty());
}

// ---- display filters ----

class NamedClass : public ClassDesc {
  public:
    // A class description with fixed ids, 0x10 and (0x51, 0x52), and a free name. Create returns
    // null because the tests look the class up and do not create objects from it.
    explicit NamedClass(std::string name) : m_name(std::move(name)) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name.c_str(); }
    SClass_ID SuperClassID() override { return 0x10; }
    Class_ID ClassID() override { return Class_ID(0x51, 0x52); }
    const char* Category() override { return ""; }

  private:
    std::string m_name;
};

// Has a class directory of its own, so each row sees just the class it registers.
class DirectoryCore : public TestCore {
  public:
    DllDir* GetDllDir() override { return &dir; }
    DllDir dir;
};

// The class is registered under super class 0x10, so asking for 0x20 finds nothing and gives the
// fallback name, as does a missing core interface. A name of 250 characters comes back as its
// first 199.
TEST(ClassDisplayFilters, NameComesFromTheClassDirectory)
{
    const std::string longName(250, 'n');
    struct Case {
        const char* name;
        bool withCore;
        std::string className;
        SClass_ID superClass;
        std::string expected;
    } cases[] = {
        {"no core interface", false, "Box", 0x10, "Unsupported Object"},
        {"class not loaded", true, "Box", 0x20, "Unsupported Object"},
        {"loaded class", true, "Box", 0x10, "Box"},
        {"long name cut", true, longName, 0x10, longName.substr(0, 199)},
    };
    // The core interface is global, so the one in place before the test is restored after the last
    // row.
    Interface* previous = GetCOREInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryCore core;
        NamedClass cd(c.className);
        core.dir.ClassDir().AddClass(&cd, -1, 0);
        SetCOREInterface(c.withCore ? &core : nullptr);
        ClassDisplayFilter filter(c.superClass, 0x51, 0x52);
        // The name is read while the description and the core of this row are still alive.
        EXPECT_EQ(c.expected, filter.FilterName());
    }
    SetCOREInterface(previous);
}

class CountingPanel : public NeutralCmdPanelServices {
  public:
    void UpdateDisplayTaskControls() override { ++refreshes; }
    int refreshes = 0;
};

// Hiding takes a registered filter that is switched on and matches both the super class and the
// class id; changing either id is enough to show the class again. Registering and being in
// classDisplayFilters are separate: after unregistering, the filter is still on and still listed
// but hides nothing, and the list is empty only after the removal.
TEST(ClassDisplayFilters, OnlyLiveEnabledFiltersHideTheirClass)
{
    CountingPanel panel;
    InstallCmdPanelServices(&panel);
    Scene scene;
    ClassDisplayFilter boxes(0x10, 0x51, 0x52);
    boxes.on = 1;
    RegisterDisplayFilter(&scene, &boxes);
    AddClassDisplayFilter(&scene, &boxes);
    EXPECT_EQ(0, boxes.on); // registering switches it off
    EXPECT_EQ(1, panel.refreshes);
    EXPECT_FALSE(SceneFiltersHide(&scene, 0x10, Class_ID(0x51, 0x52), nullptr));
    boxes.on = 1;
    EXPECT_TRUE(SceneFiltersHide(&scene, 0x10, Class_ID(0x51, 0x52), nullptr));
    EXPECT_FALSE(SceneFiltersHide(&scene, 0x10, Class_ID(0x51, 0x53), nullptr));
    EXPECT_FALSE(SceneFiltersHide(&scene, 0x20, Class_ID(0x51, 0x52), nullptr));

    ClassDisplayFilter absent(0x10, 1, 2);
    // Removing a filter that was not added leaves the list as it is, hence the size of 1 below.
    RemoveClassDisplayFilter(&scene, &absent);
    EXPECT_EQ(1u, scene.classDisplayFilters.size());
    UnregisterDisplayFilter(&scene, &boxes);
    EXPECT_EQ(2, panel.refreshes);
    EXPECT_FALSE(SceneFiltersHide(&scene, 0x10, Class_ID(0x51, 0x52), nullptr));
    RemoveClassDisplayFilter(&scene, &boxes);
    EXPECT_TRUE(scene.classDisplayFilters.empty());
    InstallCmdPanelServices(nullptr);
}

// Follows the filter through to a node's own hidden state. The filter's ids have to match the
// fixture's test object; registering alone hides nothing until the filter is switched on.
TEST_F(SceneWalks, AnEnabledClassFilterHidesTheNodesOfItsClass)
{
    Node* node = NewTestNode("box");
    node->EvalWorldStateAt(0);
    ClassDisplayFilter filter(GEOMOBJECT_CLASS_ID, 0x7E570001, 0);
    RegisterDisplayFilter(&m_scene, &filter);
    EXPECT_FALSE(node->IsNodeHidden());
    filter.on = 1;
    EXPECT_TRUE(node->IsNodeHidden());
    // The filter is a local and goes before the fixture's scene, so it must be unregistered before
    // the test ends.
    UnregisterDisplayFilter(&m_scene, &filter);
    EXPECT_FALSE(node->IsNodeHidden());
}

} // namespace
