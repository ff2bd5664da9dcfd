// Object creation on real nodes: a press, drag and release makes one node
// in one undo step; a right-click drops it; leaving without a click drops
// the object made in advance; refused clicks; hide bits by kind; display
// filters; attaching a new shape to the selected one; the node made
// without the mouse; the right-click that ends the creation.
#include <modes/CreationManager.h>
#include <modes/ModeStack.h>
#include <modes/NewScene.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <scene/Node.h>
#include <scene/Redraw.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/NodeDisplay.h>
#include <orvane/builtin/Shape.h>
#include <orvane/interact/CreateMouseCallBack.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/interact/testing/FakeView.h>

#include <revoka/UndoManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Press sets the base, a drag the size, the release completes; a
// right-click aborts.
class BoxCreateProc : public CreateMouseCallBack {
  public:
    int proc(ViewExp*, int msg, int point, int, IPoint2 m, Matrix3& mat) override
    {
        ++calls;
        // The answer travels back through the manager's Proc, which then takes the half-made node
        // out of the scene.
        if (msg == MOUSE_ABORT)
            return CREATE_ABORT;
        // Only the position is written here, in the coordinates of the construction plane. With
        // the plane at z 5, a press at x 30 gives (30, 0, 0) here and a node at (30, 0, 5).
        if (msg == MOUSE_POINT && point == 0) {
            base = m;
            mat.SetTrans(Point3(float(m.x), float(m.y), 0.0f));
        }
        // The size is signed and taken along x alone. A press at 30 and a move to 42 give 12. A
        // release does not change it, so a test must send a move first.
        if (msg == MOUSE_MOVE)
            size = m.x - base.x;
        // Point 0 is the press and point 1 the release. Only the release completes the object;
        // presses and moves of either kind keep the creation running.
        return msg == MOUSE_POINT && point == 1 ? CREATE_STOP : CREATE_CONTINUE;
    }
    BOOL StartNewCreation() override { return startNew; }
    IPoint2 base{0, 0};
    int size = 0;
    int calls = 0;
    // The answer given to a right-click between two objects. A test sets it to FALSE on the
    // waiting object itself, since each object has its own procedure.
    BOOL startNew = TRUE;
};

// Counts the Made objects now alive. Tests compare it with a value read beforehand, so objects
// left alive elsewhere do not upset them.
int s_liveObjects = 0;

// Adds the creation procedure, the life count and a record of the edit calls to any object base.
// The procedure is a member, so a callback pointer is good only as long as its object lives;
// whoever keeps one must drop it together with the object.
template <class Base> class Made : public Base {
  public:
    Made() { ++s_liveObjects; }
    ~Made() override { --s_liveObjects; }
    CreateMouseCallBack* GetCreateMouseCallBack() override { return &creation; }
    void BeginEditParams(Interface*, ULONG flags, Animatable*) override { opened.push_back(flags); }
    void EndEditParams(Interface*, ULONG flags, Animatable*) override { closed.push_back(flags); }
    BoxCreateProc creation;
    // One entry per call, holding its flags, so a test sees both how often the parameters were
    // opened or closed and in what way.
    std::vector<ULONG> opened, closed;
};

class MadeGeom : public Made<GeomObject> {
  public:
    // The particle choice changes the second part of the class ID as well as the IsParticleSystem
    // answer, so both ways of telling the two apart agree.
    explicit MadeGeom(BOOL particle = FALSE) : m_particle(particle) {}
    Class_ID ClassID() override { return Class_ID(0x7701, m_particle ? 1 : 0); }
    BOOL IsParticleSystem() override { return m_particle; }

  private:
    BOOL m_particle;
};

// Derives from a geometry object but reports the light superclass. The tests expect it to be
// treated as a light, so the kind has to come from SuperClassID and not from the C++ type.
class MadeLight : public Made<GeomObject> {
  public:
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7702, 0); }
};

// A shape of one open line along X from 0 to 10.
class MadeShape : public Made<SplineShape> {
  public:
    MadeShape()
    {
        // One spline per shape makes a join countable: two shapes joined must hold two splines.
        Spline3D* s = shape.NewSpline(KTYPE_CORNER, KTYPE_CORNER);
        // Both tangent points lie on the knot itself, so the segment between the two knots is
        // straight.
        for (float x : {0.0f, 10.0f})
            s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(x, 0, 0), Point3(x, 0, 0), Point3(x, 0, 0)));
    }
    // Differs from splineShapeClassID on purpose: after a join, the ID tells whether the node
    // still refers to this object or to a plain spline shape.
    Class_ID ClassID() override { return Class_ID(0x7703, 0); }
};

// Selects what MadeDesc::Create returns. Nothing stands for a class that fails to make an object
// and returns null.
enum class Kind { Geom, Particle, Light, Shape, Nothing };

// One descriptor serves all kinds and reports the geometry superclass for each of them, even for
// lights and shapes. Expectations about the kind therefore hold only if the manager asks the
// object made, not its descriptor.
class MadeDesc : public ClassDesc {
  public:
    explicit MadeDesc(Kind kind) : m_kind(kind) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        // Counted before the switch, so a call that returns null counts too.
        ++made;
        switch (m_kind) {
        case Kind::Geom:
            // The result leaves as void*, which loses its type. Casting to ReferenceTarget* first
            // fixes which base the address refers to, and the receiver must cast back to that same
            // type.
            return static_cast<ReferenceTarget*>(new MadeGeom);
        case Kind::Particle:
            return static_cast<ReferenceTarget*>(new MadeGeom(TRUE));
        case Kind::Light:
            return static_cast<ReferenceTarget*>(new MadeLight);
        case Kind::Shape:
            return static_cast<ReferenceTarget*>(new MadeShape);
        case Kind::Nothing:
            break;
        }
        return nullptr;
    }
    const char* ClassName() override { return "Made"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7701, 0); }
    const char* Category() override { return ""; }
    int made = 0;

  private:
    Kind m_kind;
};

// The interface as the creation sees it: nodes under the scene root, a
// selection list, two viewport windows with one active, the plane's state.
// Modes go to the program's stack with `realStack`, else to the log.
class CreationInterface : public Interface {
  public:
    int PushCommandMode(CommandMode* mode) override
    {
        log.push_back("push " + std::to_string(mode->ID()));
        // Without the real stack the mode is only logged and never entered.
        if (realStack)
            GetCommandModeStack().Push(mode);
        return 1;
    }
    int RemoveMode(CommandMode* mode) override
    {
        log.push_back("remove " + std::to_string(mode->ID()));
        // The real stack takes the mode out itself. With the log alone there is no stack to leave
        // the mode, so ExitMode is called directly; otherwise the creation would not hear of its
        // end.
        if (realStack)
            GetCommandModeStack().Remove(mode);
        else
            mode->ExitMode();
        return 1;
    }
    INode* CreateObjectNode(Object* object) override { return AddObjectNodeToScene(object); }
    int GetSelNodeCount() override { return static_cast<int>(selection.size()); }
    INode* GetSelNode(int i) override { return selection[i]; }
    void SelectSceneNode(INode* node, BOOL clear) override
    {
        if (clear)
            selection.clear();
        // Appends without looking for duplicates. Whether earlier nodes stay selected depends on
        // `clear` alone, which is what the shape test measures by the size of the list.
        selection.push_back(node);
    }
    void AddLightToScene(INode* node) override { lights.push_back(node); }
    // The matrix becomes the node's whole transform at time 0. A plane offset set in the view is
    // not added here.
    void SetNodeTMRelConstPlane(INode* node, Matrix3& tm) override { node->SetNodeTM(0, tm); }
    void SetActiveViewport(HWND window) override { active = window; }
    BOOL IsCPEdgeOnInView() override { return edgeOn; }
    // Both windows share one view, which is a member and not counted, so releasing it has nothing
    // to do.
    ViewExp* GetViewExp(HWND) override { return &view; }
    void ReleaseViewExp(ViewExp*) override {}
    // Nothing is drawn. The flags are kept in call order so that a test can check the kind of each
    // redraw.
    void RedrawViewsAt(TimeValue, DWORD flags, ReferenceTarget*) override { redraws.push_back(int(flags)); }
    void PopPrompt() override {}
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    std::vector<std::string> log;
    std::vector<INode*> selection;
    std::vector<INode*> lights;
    std::vector<int> redraws;
    HWND active = nullptr;
    BOOL edgeOn = FALSE;
    // Must be set before Start, or the creation mode is logged instead of pushed.
    bool realStack = false;
    FakeView view;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

// The active viewport's index follows the interface's active window.
class CreationPanel : public NeutralViewportServices {
  public:
    explicit CreationPanel(CreationInterface* ip) : m_ip(ip) {}
    // Any window other than kWindowB, null included, counts as index 0.
    int GetActiveViewportIndex() override { return m_ip->active == kWindowB ? 1 : 0; }
    // The tests need two handles that are distinct and not null, not real windows.
    static inline const HWND kWindowA = reinterpret_cast<HWND>(0x10);
    static inline const HWND kWindowB = reinterpret_cast<HWND>(0x20);

  private:
    CreationInterface* m_ip;
};

// Stands in for the command panel: it applies the bits to the current scene, so a test can read
// the result there, and logs which of the two calls was used.
class CreationPanelTask : public NeutralCmdPanelServices {
  public:
    void SetHideByCategory(int bits, int, int, int) override
    {
        GetScene()->SetHideByCategoryFlags(bits);
        log.push_back("hide " + std::to_string(bits));
    }
    void SetHideCategoryAndFilter(int bits, int, int index, int on) override
    {
        GetScene()->SetHideByCategoryFlags(bits);
        // The index is not checked, so the test must fill the scene's filter list before the first
        // click.
        GetScene()->displayFilters[index]->on = on;
        log.push_back("filter " + std::to_string(index) + " " + std::to_string(on));
    }
    BOOL GetStartNewShape() override { return separate; }
    std::vector<std::string> log;
    BOOL separate = TRUE;
};

// Catches every node, so only a filter's `on` state decides whether it hides the new one.
class CatchAllFilter : public DisplayFilterCallback {
  public:
    const char* FilterName() override { return "All"; }
    BOOL CatchesNode(SClass_ID, ULONG, ULONG, INode*) override { return TRUE; }
};

// Undoes nothing. It is there because an accepted hold needs a record in it to count as an undo
// step.
class RecordStep : public RestoreObj {
  public:
    void Restore(int) override {}
    void Redo() override {}
};

class CreationManagerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        InstallViewportServices(&m_panel);
        InstallCmdPanelServices(&m_task);
        m_ip.active = CreationPanel::kWindowA;
        // The undo manager is shared by the whole program; steps left by an earlier test would
        // otherwise add to UndoCount.
        if (UndoManager* undo = getUndoMgr())
            undo->reset();
    }
    void TearDown() override
    {
        // Comes first because ending the creation still uses the scene and both services. These
        // are members of the fixture, so they must also be uninstalled before it is destroyed.
        TheCreationManager().Stop(&m_ip, nullptr);
        // A test may finish in the middle of a drag with a hold still open. The hold is shared by
        // the program and would carry over into the next test.
        while (theHold.Holding())
            theHold.Accept("left open");
        InstallCmdPanelServices(nullptr);
        InstallViewportServices(nullptr);
        SetCurrentScene(nullptr);
    }
    // Calls the manager directly, without a mouse manager or mode stack, so a test chooses each
    // message and point number itself.
    int Send(int msg, int point, int x, int y = 0, HWND window = CreationPanel::kWindowA)
    {
        return TheCreationManager().Proc(window, msg, point, 0, IPoint2(x, y));
    }
    // Press at x, drag to x + size, release.
    void ClickDrag(int x, int size)
    {
        Send(MOUSE_POINT, 0, x);
        // The box takes its size from moves only; without this one the release would complete a
        // box of size 0.
        Send(MOUSE_MOVE, 1, x + size);
        Send(MOUSE_POINT, 1, x + size);
    }
    // Gives -1 without an undo manager, which matches no expected count, so the test fails instead
    // of passing on a zero.
    static int UndoCount()
    {
        UndoManager* undo = getUndoMgr();
        return undo ? undo->undoCount() : -1;
    }
    int Nodes() const { return m_root->NumberOfChildren(); }
    Object* ObjectOf(int i) const { return m_root->GetChildNode(i)->GetObjectRef(); }

    Scene m_scene;
    RootNode* m_root = nullptr;
    CreationInterface m_ip;
    CreationPanel m_panel{&m_ip};
    CreationPanelTask m_task;
};

TEST_F(CreationManagerTest, APressDragAndReleaseMakesOneSelectedNodeInOneUndoStep)
{
    MadeDesc desc(Kind::Geom);
    // A plane away from the origin shows whether its offset reaches the node.
    m_ip.view.m_construction.SetTrans(Point3(0, 0, 5));
    EXPECT_EQ(1, TheCreationManager().Start(&m_ip, &desc));
    EXPECT_EQ(std::vector<std::string>{"push 400"}, m_ip.log);
    auto* waiting = static_cast<MadeGeom*>(TheCreationManager().CurrentObject());
    ASSERT_NE(nullptr, waiting);
    EXPECT_TRUE(waiting->TestObjectFlag(kObjectNotInNode | kObjectInCreation));
    EXPECT_EQ(std::vector<ULONG>{1}, waiting->opened);

    ClickDrag(30, 12);
    ASSERT_EQ(1, Nodes());
    EXPECT_EQ(waiting, ObjectOf(0));
    EXPECT_FALSE(waiting->TestObjectFlag(kObjectNotInNode | kObjectInCreation));
    EXPECT_EQ(12, waiting->creation.size);
    EXPECT_EQ(std::vector<INode*>{m_root->GetChildNode(0)}, m_ip.selection);
    EXPECT_EQ(Point3(30, 0, 5), m_root->GetChildNode(0)->GetNodeTM(0).GetTrans()) << "creation tm times the plane";
    // The press, the drag and the release each go through Proc separately, yet together they must
    // leave a single step.
    EXPECT_EQ(1, UndoCount());

    // The complete object stays current until the next click starts another.
    EXPECT_EQ(waiting, TheCreationManager().CurrentObject());
    // The finished object is not reused: this press has to bring in a new one.
    ClickDrag(60, 4);
    EXPECT_NE(waiting, TheCreationManager().CurrentObject());
    EXPECT_EQ(2, Nodes());
    EXPECT_EQ(2, UndoCount());
    EXPECT_EQ(std::vector<ULONG>{0}, waiting->closed) << "the next click closes the parameters for good";
    // Undo takes away the second box alone, which shows that the two clicks did not merge into one
    // step.
    EXPECT_EQ(1, getUndoMgr()->undo());
    EXPECT_EQ(1, Nodes());
    EXPECT_EQ(1, getUndoMgr()->redo());
    EXPECT_EQ(2, Nodes());
}

// Each finished object asks for one complete redraw; the press that
// starts it and the drag redraw only as much as the drag needs.
TEST_F(CreationManagerTest, AFinishedObjectAsksForOneCompleteRedraw)
{
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    // The first box uses the object made by Start, the later ones an object that their own press
    // must bring in. Both routes have to give the same redraws.
    for (int x : {30, 60, 90}) {
        m_ip.redraws.clear();
        Send(MOUSE_POINT, 0, x);
        Send(MOUSE_MOVE, 1, x + 4);
        Send(MOUSE_MOVE, 1, x + 8);
        Send(MOUSE_POINT, 1, x + 8);
        // In order: the press, the two moves, and the release with the one complete redraw.
        EXPECT_EQ((std::vector<int>{kRedrawKindInteractive, kRedrawKindInteractive, kRedrawKindInteractive,
                                    kRedrawKindForced}),
                  m_ip.redraws)
            << "box at " << x;
    }
    EXPECT_EQ(3, Nodes());
}

// Ending after a finished box lets the box go: a second end (the mode
// leaving again at exit, after the scene deleted the box) touches nothing.
TEST_F(CreationManagerTest, AnEndAfterAFinishedObjectForgetsIt)
{
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    // Read before End, which clears the current object. The pointer stays good afterwards because
    // the node in the scene still refers to the object.
    auto* made = static_cast<MadeGeom*>(TheCreationManager().CurrentObject());
    ClickDrag(30, 12);
    ASSERT_EQ(1, Nodes());
    TheCreationManager().End();
    EXPECT_EQ(nullptr, TheCreationManager().CurrentObject());
    // Closed with 1 when the run ends, against 0 when a further click follows.
    EXPECT_EQ(std::vector<ULONG>{1}, made->closed);
    TheCreationManager().End();
    // A second entry here would mean that End had reached the object again.
    EXPECT_EQ(std::vector<ULONG>{1}, made->closed);
    EXPECT_EQ(1, Nodes());
}

// The program's stack leaves the creation mode for a view mode pushed over
// it and enters it again when the view mode pops: the run goes on, before
// its first object and after it, and the mouse reaches a live callback.
TEST_F(CreationManagerTest, AViewModePushedOverTheCreationModeAndPoppedKeepsTheRunGoing)
{
    CommandModeStack& stack = GetCommandModeStack();
    MouseManager mouse;
    // A destructor does the clean-up because a failed ASSERT returns from the test early. The
    // mouse manager is declared earlier, so it outlives the stack's use of it.
    struct StackScope {
        CommandModeStack& stack;
        CreationInterface& ip;
        ~StackScope()
        {
            // Switched off first, so that the Stop in TearDown goes to the log and not to the
            // stack that was just reset.
            ip.realStack = false;
            stack.ResetForTest();
        }
    } scope{stack, m_ip};
    stack.ResetForTest();
    stack.SetMouseManager(&mouse);
    m_ip.realStack = true;
    modetest::TestMode zoom("zoom", 200, VIEWPORT_COMMAND);
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    const HWND window = CreationPanel::kWindowA;
    std::vector<Object*> made;
    // The first pass covers a run with no object finished yet, the second a run that has one
    // behind it.
    for (int x : {10, 50}) {
        SCOPED_TRACE(x);
        // A free move takes the waiting object's callback before the view mode.
        mouse.MouseWinProc(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, 0));
        stack.Push(&zoom);
        stack.Pop();
        ASSERT_EQ(GetCreateCommandMode(), stack.GetTop());
        // The second free move must fetch the callback anew, as the view mode came between.
        mouse.MouseWinProc(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, 0));
        mouse.MouseWinProc(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 0));
        // Pressed at 10 and dragged to 17, the box gets size 7; on the second pass 50 and 57 give
        // the same.
        mouse.MouseWinProc(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 7, 0));
        mouse.MouseWinProc(window, WM_LBUTTONUP, 0, MAKELPARAM(x + 7, 0));
        ASSERT_EQ(static_cast<int>(made.size()) + 1, Nodes());
        made.push_back(ObjectOf(Nodes() - 1));
        EXPECT_EQ(7, static_cast<MadeGeom*>(made.back())->creation.size);
    }
    EXPECT_NE(made[0], made[1]);
    TheCreationManager().Stop(&m_ip, &desc);
    EXPECT_EQ(nullptr, TheCreationManager().Callback()) << "the callback lives in an object the run let go";
    EXPECT_EQ(2, Nodes());
}

TEST_F(CreationManagerTest, ARightClickDuringTheDragDropsTheNodeWithoutAStep)
{
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    Send(MOUSE_POINT, 0, 10);
    Send(MOUSE_MOVE, 1, 20);
    // The node exists from the press on, so the abort has a real node to remove and not only a
    // waiting object.
    ASSERT_EQ(1, Nodes());
    EXPECT_EQ(0, Send(MOUSE_ABORT, 1, 20));
    EXPECT_EQ(0, Nodes());
    EXPECT_EQ(0, UndoCount());
    EXPECT_FALSE(TheCreationManager().IsCreating());
    ASSERT_NE(nullptr, TheCreationManager().CurrentObject()) << "a fresh object waits";
    ClickDrag(10, 5);
    EXPECT_EQ(1, Nodes());
}

TEST_F(CreationManagerTest, LeavingWithoutAClickDropsTheWaitingObjectAndResetsUndoOnlyWhenItPutRecords)
{
    MadeDesc desc(Kind::Geom);
    for (bool putRecords : {false, true}) {
        SCOPED_TRACE(putRecords);
        // One step from before the creation makes a reset visible: the count stays 1 if undo was
        // left alone and falls to 0 if it was cleared.
        theHold.Begin();
        theHold.Put(new RecordStep);
        theHold.Accept("before");
        const int live = s_liveObjects;
        TheCreationManager().Start(&m_ip, &desc);
        EXPECT_EQ(live + 1, s_liveObjects);
        // A step accepted while the object waits may refer to it, and the object is about to be
        // deleted. Leaving then clears the whole undo list, so the count goes from 2 to 0 and the
        // older step is lost as well.
        if (putRecords) {
            theHold.Begin();
            theHold.Put(new RecordStep);
            theHold.Accept("spinner");
        }
        TheCreationManager().Stop(&m_ip, &desc);
        EXPECT_EQ(live, s_liveObjects);
        EXPECT_EQ(nullptr, TheCreationManager().CurrentObject());
        EXPECT_EQ(putRecords ? 0 : 1, UndoCount());
        EXPECT_EQ(0, Nodes());
        // The first pass leaves its step behind; without the reset the second would start from 1.
        getUndoMgr()->reset();
    }
}

TEST_F(CreationManagerTest, RefusedClicksCreateNothing)
{
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    EXPECT_EQ(0, Send(MOUSE_POINT, 0, 10, 0, CreationPanel::kWindowB)) << "the click only activates";
    EXPECT_EQ(0, Nodes());
    m_ip.edgeOn = TRUE;
    // Window B became active with the click before, so only the edge-on plane is left as a ground
    // for refusal.
    EXPECT_EQ(0, Send(MOUSE_POINT, 0, 10, 0, CreationPanel::kWindowB)) << "the plane is seen edge-on";
    EXPECT_EQ(0, Nodes());
    m_ip.edgeOn = FALSE;
    // Set back by hand because ClickDrag sends to window A; with B still active, its press would
    // be spent on activating A.
    m_ip.active = CreationPanel::kWindowA;
    Object* waiting = TheCreationManager().CurrentObject();
    ClickDrag(10, 5);
    ASSERT_EQ(1, Nodes());
    EXPECT_EQ(waiting, ObjectOf(0)) << "the same object waited";
    MadeDesc none(Kind::Nothing);
    // Started over the running creation without a Stop, so the switch from one class to another is
    // covered too.
    TheCreationManager().Start(&m_ip, &none);
    EXPECT_EQ(0, Send(MOUSE_POINT, 0, 10)) << "a class that makes no object";
    EXPECT_EQ(1, Nodes());
}

TEST_F(CreationManagerTest, TheNewNodesKindIsShownAgain)
{
    // An unknown kind has no bit, so nothing would be shown again for it.
    EXPECT_EQ(0, CreationHideBitsOfKind(0x777));
    const struct {
        Kind kind;
        int cleared;
        size_t lights;
    } cases[] = {
        {Kind::Geom, 1, 0},
        {Kind::Particle, 1 | 128, 0},
        {Kind::Light, 4, 1},
        {Kind::Shape, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // With all eight bits set, the remaining value shows exactly which were cleared: a
        // particle system clears 1 and 128, so 255 becomes 126.
        m_scene.SetHideByCategoryFlags(0xFF);
        m_ip.lights.clear();
        MadeDesc desc(c.kind);
        TheCreationManager().Start(&m_ip, &desc);
        ClickDrag(10, 5);
        EXPECT_EQ(0xFF & ~c.cleared, m_scene.GetHideByCategoryFlags());
        EXPECT_EQ(c.lights, m_ip.lights.size());
        // Ends the run before `desc`, which lives for one pass only, goes away.
        TheCreationManager().Stop(&m_ip, &desc);
    }
    const struct {
        int kind;
        int bits;
    } table[] = {{GEOMOBJECT_CLASS_ID, 1}, {CAMERA_CLASS_ID, 8}, {HELPER_CLASS_ID, 16}, {96, 64}, {2096, 32}};
    // Asks the function directly, which reaches kinds for which the tests have no object, such as
    // cameras and helpers.
    for (const auto& row : table)
        EXPECT_EQ(row.bits, CreationHideBitsOfKind(row.kind)) << row.kind;
}

TEST_F(CreationManagerTest, ADisplayFilterThatHidesTheClassIsSwitchedOff)
{
    CatchAllFilter off, on;
    on.on = 1;
    m_scene.displayFilters = {&off, &on};
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    ClickDrag(10, 5);
    // Both filters catch the node, but only the one switched on, at index 1, is changed. The
    // single entry also shows that the hide bits were not set through the other call.
    EXPECT_EQ(std::vector<std::string>{"filter 1 0"}, m_task.log);
    EXPECT_EQ(0, on.on);
    // The filters are locals and the scene outlives them, so the list must not keep their
    // addresses.
    m_scene.displayFilters.clear();
}

TEST_F(CreationManagerTest, ANewShapeJoinsTheOneSelectedShapeInOneStep)
{
    MadeDesc desc(Kind::Shape);
    TheCreationManager().Start(&m_ip, &desc);
    ClickDrag(0, 5);
    ASSERT_EQ(1, Nodes());
    INode* first = m_root->GetChildNode(0);
    for (BOOL separate : {TRUE, FALSE}) {
        SCOPED_TRACE(separate);
        m_task.separate = separate;
        // Each pass starts with the first shape as the only selected node. When separate, the
        // click replaces it and leaves 1; when attaching, the new node is added to it and makes 2.
        m_ip.selection = {first};
        ClickDrag(40, 5);
        EXPECT_EQ(separate ? nullptr : first, TheCreationManager().GetAttachTarget());
        EXPECT_EQ(separate ? 1u : 2u, m_ip.selection.size()) << "the selection is kept only to attach";
    }
    // Read just before Stop, with three nodes in the scene, so the difference afterwards is the
    // cost of the last join alone.
    const int steps = UndoCount();
    TheCreationManager().Stop(&m_ip, &desc);
    // The separate one stays; the attached one is gone into the first.
    EXPECT_EQ(2, Nodes());
    EXPECT_EQ(steps + 1, UndoCount());
    auto* joined = static_cast<SplineShape*>(m_root->GetChildNode(0)->GetObjectRef());
    // The ID is no longer that of MadeShape, so the first node now refers to a plain spline shape
    // that holds the splines of both.
    ASSERT_EQ(splineShapeClassID, joined->ClassID());
    EXPECT_EQ(2, joined->shape.SplineCount());
}

TEST_F(CreationManagerTest, ANodeMadeWithoutTheMouseFinishesTheOneUnderWayFirst)
{
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    // Pressed but never released, so a node is under way when the next one is asked for.
    Send(MOUSE_POINT, 0, 10);
    Object* dragged = TheCreationManager().CurrentObject();
    Matrix3 at;
    at.SetTrans(Point3(7, 8, 9));
    Object* made = TheCreationManager().CreateNodeAt(at);
    ASSERT_NE(nullptr, made);
    EXPECT_NE(dragged, made);
    // The dragged box is completed and kept, not dropped: its creation flag is off and it is one
    // of the two nodes.
    EXPECT_FALSE(dragged->TestObjectFlag(kObjectInCreation));
    ASSERT_EQ(2, Nodes());
    EXPECT_EQ(Point3(7, 8, 9), m_root->GetChildNode(1)->GetNodeTM(0).GetTrans());
    at.SetTrans(Point3(1, 2, 3));
    // Moves the node made last, at child index 1, without making another.
    TheCreationManager().SetCreateTM(at);
    EXPECT_EQ(Point3(1, 2, 3), m_root->GetChildNode(1)->GetNodeTM(0).GetTrans());
}

TEST_F(CreationManagerTest, ARightClickWithAStartNewAnswerEndsTheCreationThroughTheNullMode)
{
    MadeDesc desc(Kind::Geom);
    TheCreationManager().Start(&m_ip, &desc);
    // Read after Start, so the waiting object is already included and a replacement must leave the
    // count unchanged.
    const int live = s_liveObjects;
    EXPECT_EQ(0, Send(MOUSE_RIGHTCLICK, 0, 10)) << "no callback yet: the waiting object starts over";
    EXPECT_EQ(live, s_liveObjects) << "the one before is not left behind";
    Send(MOUSE_FREEMOVE, 0, 10);
    ASSERT_NE(nullptr, TheCreationManager().Callback()) << "a free move takes the object's procedure";
    EXPECT_EQ(1, Send(MOUSE_RIGHTCLICK, 0, 10));
    // The object is looked up again because a right-click can replace the waiting one, and an
    // older pointer might then refer to a deleted object.
    static_cast<MadeGeom*>(TheCreationManager().CurrentObject())->creation.startNew = FALSE;
    EXPECT_EQ(1, Send(MOUSE_RIGHTCLICK, 0, 10));
    EXPECT_EQ(0, Nodes());
}

// The scene's globals reset (File > New, Reset, closing) while a box is
// being dragged or has just been finished: the creation ends before the
// nodes go, so that no notice of a deleted node reaches it and nothing it
// made is left behind.
TEST_F(CreationManagerTest, ResettingTheSceneGlobalsEndsTheCreationBeforeTheNodesGo)
{
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "dragging");
        MadeDesc desc(Kind::Geom);
        const int live = s_liveObjects;
        TheCreationManager().Start(&m_ip, &desc);
        Send(MOUSE_POINT, 0, 10);
        Send(MOUSE_MOVE, 1, 20);
        if (finished)
            Send(MOUSE_POINT, 1, 20);
        ASSERT_EQ(1, Nodes());
        // Called with the creation still running and no Stop before it: the reset itself has to
        // end the run.
        ResetSceneGlobalsFor(1);
        EXPECT_EQ(0, Nodes());
        EXPECT_EQ(nullptr, TheCreationManager().CurrentObject());
        EXPECT_FALSE(TheCreationManager().IsCreating());
        EXPECT_EQ(1, desc.made) << "no object made in advance for a next click";
        // The callers then drop the undo records, which hold deleted nodes.
        while (theHold.Holding())
            theHold.Accept("dragging");
        // Undo records can keep deleted objects alive, so the live count is compared only after
        // they are dropped. The open hold of the dragging pass must be closed before that.
        getUndoMgr()->reset();
        EXPECT_EQ(live, s_liveObjects);
    }
}

} // namespace
