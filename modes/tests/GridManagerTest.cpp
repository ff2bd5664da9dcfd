// The grid manager on real nodes: activation as a table, a deleted active
// grid, the activation's undo record, the nudge, the display switch and
// the user grid settings of the ini file.
#include <modes/GridManager.h>
#include <modes/SceneOps.h>

#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <scene/Node.h>
#include <scene/NodeDisplay.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/interact/testing/FakeView.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>
#include <tessal/Ray.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the grid manager against real scene nodes while small doubles stand in for the services
// around it. Each test builds nodes holding GridDouble objects under m_root and drives the manager
// through its GridMgr calls. It then reads the outcome from the manager, from the names of the
// root's children, and from what the doubles recorded: prompts, redraw passes, pick flags and hold
// steps. The manager is one shared object, so SetUp clears it before a test and TearDown shuts it
// down afterwards. AutoGridTest adds a floor, a view that shoots rays straight down and a class
// directory from which a grid can be created.
class GridDouble : public HelperObject, public IGridObject {
  public:
    explicit GridDouble(BOOL autoCreated = FALSE) : m_auto(autoCreated) {}
    Class_ID ClassID() override { return Class_ID(kGridHelperClassA, 0); }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        // The mark goes in through the constructor, so the copy counts as auto-created exactly
        // when its source does.
        GridDouble* copy = new GridDouble(m_auto);
        BaseClone(this, copy, remap);
        return static_cast<HelperObject*>(copy);
    }
    void* GetInterface(ULONG id) override
    {
        // The cast matters: the caller gets a void* and can only cast it back to IGridObject, so
        // the pointer must hold the address of that base and not of the whole object. Other ids go
        // on to HelperObject.
        return id == I_GRID_OBJECT ? static_cast<IGridObject*>(this) : HelperObject::GetInterface(id);
    }
    using HelperObject::GetInterface;
    BOOL IsGrid() override { return TRUE; }
    void SetGridSize(TimeValue, const Point3&) override {}
    BOOL IsAutoCreated() override { return m_auto; }
    void SetAutoCreated(BOOL on) override { m_auto = on; }

  private:
    BOOL m_auto;
};

class GridStatusDouble : public NeutralStatusServices {
  public:
    void StatusDisplayTempPrompt(const char* text, int ms) override
    {
        // Text and duration end up in one string, so a prompt shown for 2000 ms ends in " 2000";
        // the display switch test builds its expected strings the same way.
        log.push_back(std::string(text) + " " + std::to_string(ms));
    }
    std::vector<std::string> log;
};

// Counts the redraw passes (the home grid's apply runs one).
class GridPanelDouble : public NeutralViewportServices {
  public:
    void StartRedrawTimer(int) override { ++passes; }
    // Null ends a pass at once, so a pass is counted without any viewport being drawn.
    Viewport* NextViewportToRedraw() override { return nullptr; }
    int passes = 0;
};

// Answers picks with a node the test chooses and serves a selection from a plain vector.
class GridSelectionDouble : public NeutralSelectServices {
  public:
    INode* HitNodeAtPoint(HWND, TimeValue, int, int, int flags, HitNodeFilter* filter) override
    {
        // Stored before the hit is decided, so the flags can be checked even when the pick finds
        // nothing.
        hitFlags = flags;
        // The chosen node still has to get past the caller's filter; a refusal looks the same as
        // empty space under the cursor. Without a filter the node is returned as it is.
        return hit && (!filter || filter->AcceptsNode(hit)) ? hit : nullptr;
    }
    INode* hit = nullptr;
    int hitFlags = 0;
    // The handle is only this object's address in another type. The two overrides below ignore it
    // and read the vector, so it must not be dereferenced as a real NodeSelection.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    // There is no range check, so the index has to stay below NodeSelGetCount.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    std::vector<INode*> nodes;
};

struct GridSteps {
    std::vector<std::string> names;
};

// Receives a hold step in place of an undo list: it keeps the name and frees the step, since
// nothing here will undo it. The context is the GridSteps handed to SetStepSink. A null name
// becomes an empty string because std::string cannot be built from null.
void CollectGridStep(HoldStep* step, const char* name, void* context)
{
    static_cast<GridSteps*>(context)->names.push_back(name ? name : "");
    delete step;
}

class GridManagerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The services go in before the manager is touched, because activating a grid can run a
        // redraw pass through the viewport services.
        InstallStatusServices(&m_status);
        InstallViewportServices(&m_panel);
        InstallSelectServices(&m_selection);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        GridManager& m = TheGridManager();
        // Active grid, options and display switch live in the shared manager and would otherwise
        // carry over from the test before.
        m.SetActive(nullptr);
        m.options = 0;
        GridMgrSetDisplaySwitch(1);
        // Set last, so m_steps holds only steps closed by the test itself.
        theHold.SetStepSink(CollectGridStep, &m_steps);
    }
    void TearDown() override
    {
        // The sink and the services point at members of this fixture and must be let go before it
        // is destroyed. The manager is shut down while the scene and the services are still
        // installed.
        theHold.SetStepSink(nullptr, nullptr);
        ShutdownGridManager();
        SetCurrentScene(nullptr);
        InstallSelectServices(nullptr);
        InstallViewportServices(nullptr);
        InstallStatusServices(nullptr);
    }
    Node* NewGrid(const char* name, Object* object)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        // A transform controller is put in only if creation left the node without one, so that
        // tests can place the grid with SetNodeTransform.
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        node->ReplaceReference(NODE_REF_OBJECT, object);
        // Nodes are appended, which is why Children() lists them in the order they were made.
        m_root->AddChild(node, -1);
        return node;
    }
    Node* NewGrid(const char* name, BOOL autoCreated = FALSE) { return NewGrid(name, new GridDouble(autoCreated)); }
    // A floating grid is an auto-created one that also carries the floating mark. The mark has to
    // be set before activation, which reads it to choose between a floating and a lasting grid and
    // then clears it.
    Node* NewFloating(const char* name)
    {
        GridDouble* object = new GridDouble(TRUE);
        object->SetObjectFlag(kGridFloatingMark);
        return NewGrid(name, object);
    }
    // Gives the child names in order with single spaces between them, such as "A B", or an empty
    // string for a bare root.
    std::string Children()
    {
        std::string names;
        for (int i = 0; i < m_root->NumberOfChildren(); ++i)
            names += std::string(names.empty() ? "" : " ") + m_root->GetChildNode(i)->GetNodeName();
        return names;
    }
    // A null node means that the home grid is in force, hence "home".
    static std::string Name(INode* node) { return node ? node->GetNodeName() : "home"; }

    GridStatusDouble m_status;
    GridPanelDouble m_panel;
    GridSelectionDouble m_selection;
    Scene m_scene;
    RootNode* m_root = nullptr;
    GridSteps m_steps;
};

// Each row activates A and then B in an emptied scene and compares what is active, what lies under
// it and which nodes are left. Only an auto-created A under auto-deletion disappears.
TEST_F(GridManagerTest, ActivationKeepsDropsOrDeletesTheGridBefore)
{
    const struct {
        const char* name;
        DWORD options;
        bool firstAuto;
        bool secondFloating;
        const char* active;   // GetActive after activating B
        const char* lasting;  // the active grid under a floating one
        const char* children; // the scene's nodes afterwards
    } cases[] = {
        {"grid over grid", 0, false, false, "B", "B", "A B"},
        {"floating over a grid", 0, false, true, "B", "A", "A B"},
        {"auto-deletion, auto-created", kGridOptAutoDeletion, true, false, "B", "B", "B"},
        {"auto-deletion, user grid", kGridOptAutoDeletion, false, false, "B", "B", "A B"},
        {"auto-created without auto-deletion", 0, true, false, "B", "B", "A B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The active grid is dropped first, so emptying the scene does not delete a grid that is
        // still in use.
        TheGridManager().SetActive(nullptr);
        // Index 0 is deleted again and again because the remaining children move down after each
        // removal.
        while (m_root->NumberOfChildren() > 0)
            m_root->GetChildNode(0)->Delete(0, TRUE);
        TheGridManager().options = c.options;
        Node* a = NewGrid("A", c.firstAuto);
        Node* b = c.secondFloating ? NewFloating("B") : NewGrid("B");
        EXPECT_EQ(1, GridMgrActivate(a));
        EXPECT_EQ("A", Name(TheGridManager().GetActive()));
        // Read after A is active, so the difference belongs to B alone: 0 for a floating grid, 1
        // for a normal one.
        const int passes = m_panel.passes;
        GridMgrActivate(b);
        EXPECT_EQ(c.active, Name(TheGridManager().GetActive()));
        // GetActive and ActiveGrid differ only in the floating row, where B is on top and A
        // remains the lasting grid beneath it.
        EXPECT_EQ(c.lasting, Name(TheGridManager().ActiveGrid()));
        EXPECT_EQ(c.children, Children());
        EXPECT_FALSE(b->GetObjectRef()->TestObjectFlag(kGridFloatingMark)) << "the mark goes on activation";
        EXPECT_EQ(c.secondFloating ? passes : passes + 1, m_panel.passes) << "a normal grid redraws the home grid";
    }
    // The last row leaves A and B in the scene with B active and auto-deletion off, so going home
    // deletes neither.
    GridMgrActivate(nullptr);
    EXPECT_EQ("home", Name(TheGridManager().GetActive()));
    EXPECT_EQ("A B", Children());
    Node* floating = NewFloating("F");
    // Child 1 is B. With F floating over it, the first null activation removes F from the scene
    // and uncovers B; it does not go all the way to the home grid.
    GridMgrActivate(m_root->GetChildNode(1));
    GridMgrActivate(floating);
    GridMgrActivate(nullptr);
    EXPECT_EQ("B", Name(TheGridManager().GetActive())) << "the floating grid goes, the grid under it stays";
    EXPECT_EQ("A B", Children());
}

TEST_F(GridManagerTest, DeletingTheActiveGridGivesThePlaneBackToTheHomeGrid)
{
    Node* a = NewGrid("A");
    GridMgrActivate(a);
    // Taken after the activation's own redraw, so the one further pass counted below comes from
    // the deletion.
    const int passes = m_panel.passes;
    DeleteSceneNode(a, TRUE);
    EXPECT_EQ(nullptr, TheGridManager().GetActive());
    EXPECT_EQ(passes + 1, m_panel.passes);
    EXPECT_EQ(nullptr, GridMgrSingleSelectedGrid());
}

TEST_F(GridManagerTest, TheActivationRecordUndoesAndRedoes)
{
    Node* a = NewGrid("A");
    Node* b = NewGrid("B");
    GridMgrActivate(a);
    // The record takes the grid before and the grid after. It is run by hand without a hold: Redo
    // activates the second, Restore the first.
    GridActivateRestore record(a, b);
    record.Redo();
    EXPECT_EQ(b, TheGridManager().GetActive());
    record.Restore(1);
    EXPECT_EQ(a, TheGridManager().GetActive());
    // A null grid before stands for the home grid, so undoing this activation leaves no grid
    // active.
    GridActivateRestore toHome(nullptr, a);
    toHome.Restore(1);
    EXPECT_EQ(nullptr, TheGridManager().GetActive());
}

TEST_F(GridManagerTest, TheNudgeMovesTheActiveGridAlongItsOwnZInOneStep)
{
    GridMgrNudge(5.0f);
    EXPECT_TRUE(m_steps.names.empty()) << "the home grid does not move";

    Node* a = NewGrid("A");
    Matrix3 tm;
    // A quarter turn about X, so the grid's own Z no longer matches the world's and a nudge along
    // the wrong axis would show.
    tm.RotateX(1.5707963f);
    tm.SetTrans(Point3(1, 2, 3));
    a->SetNodeTransform(0, tm);
    GridMgrActivate(a);
    GridMgrNudge(5.0f);
    // The start (1, 2, 3) moved 5 units along -Y gives y = 2 - 5 = -3, while x and z stay put.
    const Point3 moved = a->GetNodeTM(0).GetTrans();
    EXPECT_NEAR(1.0f, moved.x, 1e-4f);
    EXPECT_NEAR(-3.0f, moved.y, 1e-4f) << "its own Z is the world's -Y";
    EXPECT_NEAR(3.0f, moved.z, 1e-4f);
    // Comparing the whole list also proves that the nudge closed exactly one step and that placing
    // and activating the grid closed none.
    EXPECT_EQ(std::vector<std::string>{"ResID:20433"}, m_steps.names);
}

TEST_F(GridManagerTest, TheDisplaySwitchShowsOnlyAChange)
{
    const std::string off = std::string(getResMgr()->getString(40331)) + " 2000";
    const std::string on = std::string(getResMgr()->getString(40332)) + " 2000";
    // The rows run in order, each from the state the last one left, beginning with the 1 set in
    // SetUp. -1 flips the switch, 0 is off and any other value here is on, so 5 on a switch
    // already on changes nothing.
    const struct {
        int value;
        int expected;
        std::vector<std::string> log;
    } cases[] = {
        {1, 1, {}}, {0, 0, {off}}, {-1, 1, {on}}, {5, 1, {}}, {-1, 0, {off}}, {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_status.log.clear();
        const int passes = m_panel.passes;
        GridMgrSetDisplayToggle(c.value);
        EXPECT_EQ(c.expected, GridMgrGetDisplaySwitch());
        EXPECT_EQ(c.log, m_status.log);
        // One redraw goes with each prompt, and a call that changes nothing causes neither.
        EXPECT_EQ(passes + static_cast<int>(c.log.size()), m_panel.passes);
    }
}

// Spelt as the ini files have them: a section with AutoActivation 0 alone
// clears AutoActivation and the object-space alignment, and keeps
// AutoDeletion.
TEST_F(GridManagerTest, UserGridSettingsReadMissingKeysAsTheyAlwaysWere)
{
    lumotest::TempDir dir;
    ConfigManager* config = getCfgMgr();
    // The config manager is shared, so its file is remembered here and put back at the end.
    const std::string saved = config->getIniFile();
    config->setIniFile(lumotest::Narrow(dir.File(L"grids.ini")).c_str());
    config->setSection("UserGridSettings");
    config->putInt("AutoActivation", 0, 1);

    // All three options start on, so a cleared bit must come from the load and not from the
    // starting state.
    TheGridManager().options = kGridOptAutoActivation | kGridOptAutoDeletion | kGridOptObjectSpaceAlign;
    GridMgrLoadUserSettings();
    EXPECT_EQ(kGridOptAutoDeletion, TheGridManager().options);

    EXPECT_TRUE(GridMgrToggleObjectSpaceAlign());
    // Zeroed in memory, so the bits seen after the second load can only have come from the file
    // the toggle wrote.
    TheGridManager().options = 0;
    GridMgrLoadUserSettings();
    EXPECT_EQ(kGridOptAutoDeletion | kGridOptObjectSpaceAlign, TheGridManager().options) << "the toggle wrote them";
    config->setIniFile(saved.c_str());
}

// ---- AutoGrid ----

// A floor at z = 5 of its own space, facing +Z.
class FloorDouble : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57F100, 0); }
    int IntersectRay(TimeValue, Ray& ray, float& at, Point3& normal) override
    {
        // Only a ray going down can meet the floor from above; this also keeps a level ray from
        // dividing by zero below.
        if (ray.dir.z >= 0.0f)
            return FALSE;
        // Distance along the ray: from z = 100 straight down it is (5 - 100) / -1 = 95, which
        // lands on z = 5.
        at = (kFloor - ray.p.z) / ray.dir.z;
        normal = Point3(0, 0, 1);
        return TRUE;
    }
    static constexpr float kFloor = 5.0f;
};

// Looks straight down from z = 100 through (x, -y), as FakeView's plane.
class DownView : public FakeView {
  public:
    void MapScreenToWorldRay(float sx, float sy, Ray& ray) override
    {
        // Screen y grows downwards, so it is negated: pixel (10, 20) gives a ray starting at (10,
        // -20, 100).
        ray.p = Point3(sx, -sy, 100.0f);
        ray.dir = Point3(0, 0, -1);
    }
};

class GridHelperDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // The object leaves as void*, so it is first cast to ReferenceTarget; the receiver must cast
    // back to that same type to get a valid address.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(static_cast<HelperObject*>(new GridDouble)); }
    const char* ClassName() override { return "Grid"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    // The same id as GridDouble::ClassID, so a lookup by a grid's class id finds this descriptor.
    Class_ID ClassID() override { return Class_ID(kGridHelperClassA, 0); }
    const char* Category() override { return ""; }
};

class CoreWithClasses : public Interface {
  public:
    // Both accessors return the same zeroed bytes, in which no BitmapInfo was ever constructed;
    // tests on this core must not run code that uses one.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    DllDir* GetDllDir() override { return &dir; }
    DllDir dir;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

class AutoGridTest : public GridManagerTest {
  protected:
    void SetUp() override
    {
        // The base comes first, since the floor made below needs its root node and scene.
        GridManagerTest::SetUp();
        m_previousCore = GetCOREInterface();
        m_core.dir.ClassDir().AddClass(&m_gridDesc, -1, 0);
        SetCOREInterface(&m_core);
        m_floor = NewGrid("Floor", new FloorDouble);
    }
    void TearDown() override
    {
        // AutoGrid is switched off through its own toggle while the core and the services are
        // still installed; the lines below take them away.
        if (TheGridManager().options & kGridOptFloating)
            GridMgrToggleFloating();
        SetCOREInterface(m_previousCore);
        GridManagerTest::TearDown();
    }
    // Plays one mouse move at a pixel and returns the frame the manager laid there. The flag 0x4
    // arrives at the pick as 0x24, so the manager adds 0x20.
    Matrix3 Track(int x, int y)
    {
        Matrix3 out;
        GridMgrTrackSurface(&m_view, IPoint2(x, y), &out, 0x4);
        return out;
    }

    Interface* m_previousCore = nullptr;
    GridHelperDesc m_gridDesc;
    CoreWithClasses m_core;
    DownView m_view;
    Node* m_floor = nullptr;
};

TEST_F(AutoGridTest, TrackingLaysTheFrameOnTheSurfaceUnderTheCursor)
{
    Matrix3 plane = Track(10, 20);
    EXPECT_EQ(Point3(10, -20, 0), plane.GetTrans()) << "AutoGrid off: the construction plane";
    EXPECT_TRUE(TheGridManager().floatingTM.IsIdentity());

    GridMgrToggleFloating();
    // Pixel (10, 20) always lands at x = 10, y = -20. The floor gives z = 5, the lift adds 0.0001,
    // and with no hit the frame falls back to the construction plane at z = 0. The tolerance of
    // 1e-5 is a tenth of the lift, so the lifted row cannot pass by accident.
    const struct {
        const char* name;
        DWORD options;
        INode* hit;
        Point3 at;
    } cases[] = {
        {"on the floor", 0, m_floor, {10, -20, 5}},
        {"lifted off the floor", kGridOptLift, m_floor, {10, -20, 5.0001f}},
        {"in the object's space", kGridOptObjectSpaceAlign, m_floor, {10, -20, 5}},
        {"nothing under the cursor", 0, nullptr, {10, -20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheGridManager().options = kGridOptFloating | c.options;
        m_selection.hit = c.hit;
        const Matrix3 tm = Track(10, 20);
        EXPECT_NEAR(c.at.x, tm.GetTrans().x, 1e-5f);
        EXPECT_NEAR(c.at.y, tm.GetTrans().y, 1e-5f);
        EXPECT_NEAR(c.at.z, tm.GetTrans().z, 1e-5f);
        EXPECT_NEAR(1.0f, tm.GetRow(2).z, 1e-5f) << "Z is the face's normal";
        EXPECT_EQ(0x24, m_selection.hitFlags);
        // The manager keeps the frame it returned, from which a later click can place a grid.
        EXPECT_EQ(tm.GetTrans(), TheGridManager().floatingTM.GetTrans());
    }
    // Turning the floor about Z leaves its normal alone, so only the frame's X and Y can reveal
    // which space was used. Unit vectors 0.5 radians apart differ by about 0.49, well over the 0.1
    // asked for.
    Matrix3 turned;
    turned.RotateZ(0.5f);
    m_floor->SetNodeTransform(0, turned);
    TheGridManager().options = kGridOptFloating | kGridOptObjectSpaceAlign;
    m_selection.hit = m_floor;
    const Matrix3 aligned = Track(10, 20);
    TheGridManager().options = kGridOptFloating;
    const Matrix3 world = Track(10, 20);
    EXPECT_GT(Length(aligned.GetRow(0) - world.GetRow(0)), 0.1f) << "object space turns the frame with the object";
}

TEST_F(AutoGridTest, AClickLaysAFloatingGridOrKeepsALastingOne)
{
    GridMgrToggleFloating();
    m_selection.hit = m_floor;
    Track(10, 20);
    Matrix3 out;
    // FALSE asks for a floating grid, TRUE further down for one that lasts.
    GridMgrPlaceFloatingGrid(&m_view, IPoint2(10, 20), FALSE, &out);
    INode* floating = TheGridManager().FloatingGrid();
    ASSERT_NE(nullptr, floating);
    EXPECT_EQ(floating, TheGridManager().GetActive());
    EXPECT_EQ(Point3(10, -20, 5), floating->GetNodeTM(0).GetTrans());
    EXPECT_EQ(out.GetTrans(), floating->GetNodeTM(0).GetTrans());
    // Only the start is compared, as the new grid's name is not fixed here; the child count then
    // shows that exactly one node was added.
    EXPECT_EQ("Floor ", Children().substr(0, 6));
    EXPECT_EQ(2, m_root->NumberOfChildren());

    GridMgrResetFloatingGrid();
    EXPECT_EQ(nullptr, TheGridManager().GetActive()) << "the reset takes the floating grid away";
    EXPECT_EQ("Floor", Children());
    EXPECT_TRUE(TheGridManager().floatingTM.IsIdentity());

    Track(10, 20);
    // The lasting grid is created inside an open hold, which Accept then closes as one step.
    theHold.Begin();
    GridMgrPlaceFloatingGrid(&m_view, IPoint2(10, 20), TRUE, &out);
    theHold.Accept("Create");
    INode* kept = TheGridManager().GetActive();
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(kept, TheGridManager().ActiveGrid()) << "a lasting grid";
    EXPECT_EQ(Point3(10, -20, 5), kept->GetNodeTM(0).GetTrans());
    EXPECT_FALSE(kept->GetObjectRef()->TestObjectFlag(kGridFloatingMark));
    EXPECT_EQ(0u, TheGridManager().options & kGridOptFloating) << "keeping it switches AutoGrid off";
    // The floor and the kept grid: the floating one from the first half went with the reset.
    EXPECT_EQ(2, m_root->NumberOfChildren());
}

} // namespace
