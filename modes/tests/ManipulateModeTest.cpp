// The manipulate mode on real nodes in a headless top view: the hook in
// front of the mouse manager (drag, cancel, hover, double click, Alt, the
// modes it answers in), the rebuild and turn-off notices, and the shared
// choice of enabled manipulators.
#include <modes/ManipulateMode.h>
#include <modes/ModeSubsystem.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/Viewport.h>
#include <services/ViewExpAdapter.h>
#include <services/testing/OrthoViewport.h>

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Manipulator.h>
#include <orvane/interact/MouseManager.h>

#include <drawsy/GraphicsWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One world unit is one pixel here and world x = 0 lies at screen x = 100, so a box at the origin
// covers screen x 90 to 110. The tests press at 100 to hit it and at 5 to miss it.
constexpr int kViewW = 200;
constexpr int kViewH = 150;
constexpr float kBoxHalf = 10.0f;

// A cube of a size that a drag changes, undoably.
class SizedBox : public GeomObject {
  public:
    explicit SizedBox(SClass_ID superClass = GEOMOBJECT_CLASS_ID) : m_superClass(superClass) {}
    SClass_ID SuperClassID() override { return m_superClass; }
    // The superclass is part of the class id, so the geometry and helper variants count as
    // different classes.
    Class_ID ClassID() override { return Class_ID(0x7720, m_superClass); }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override
    {
        // The bounds come from kBoxHalf and not from size, so a drag that changes size leaves the
        // area under the mouse where it was.
        box = Box3(Point3(-kBoxHalf, -kBoxHalf, 0), Point3(kBoxHalf, kBoxHalf, 2 * kBoxHalf));
    }
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override
    {
        GetLocalBoundBox(t, node, vpt, box);
        box = box * node->GetObjectTM(t);
    }
    void SetSize(float value);
    float size = 20.0f;

  private:
    SClass_ID m_superClass;
};

// Undo record for one SetSize call. It keeps a plain pointer, so the box must outlive it.
class SizeRestore : public RestoreObj {
  public:
    SizeRestore(SizedBox* box, float before) : m_box(box), m_before(before), m_after(before) {}
    void Restore(int) override
    {
        // The size to redo is read at undo time, because the record is made before the new value
        // is written. It must be saved before the next line overwrites it.
        m_after = m_box->size;
        m_box->size = m_before;
    }
    void Redo() override { m_box->size = m_after; }

  private:
    SizedBox* m_box;
    float m_before;
    float m_after;
};

void SizedBox::SetSize(float value)
{
    // The record has to be made while size still holds the old value. With no hold open the size
    // changes without an undo record.
    if (theHold.Holding())
        theHold.Put(new SizeRestore(this, size));
    size = value;
}

// The log lives outside the manipulators because a rebuild replaces them. It is shared by all
// tests in the process, so SetUp clears it.
std::vector<std::string>& ManipLog()
{
    static std::vector<std::string> log;
    return log;
}

// Hit wherever its node is; a drag adds the mouse's x travel to the size.
class SizeManip : public Manipulator {
  public:
    SizeManip(SizedBox* box, INode* node, BOOL always) : Manipulator(node), m_box(box), m_always(always) {}
    // Must match SizeManipDesc::ClassID for the same flag.
    Class_ID ClassID() override { return Class_ID(0x7721, m_always); }
    BOOL AlwaysActive() override { return m_always; }
    int HitTest(TimeValue, INode* node, int, int, int, IPoint2* p, ViewExp* vpt) override
    {
        // The point is not examined: once called, this reports a hit. A miss at x = 5 therefore
        // depends on the node being ruled out before the call. The plain manipulator logs distance
        // 1 and the always-active one 5, so the plain one is nearer.
        vpt->LogHit(node, nullptr, m_always ? 5 : 1, 0, new ManipHitData(this, 0));
        lastHit = *p;
        return 1;
    }
    DWORD MouseEntersObject(TimeValue, ViewExp*, IPoint2&, ManipHitData*) override
    {
        ManipLog().push_back("enter");
        // Entering asks for a redraw and leaving does not; the hover test counts on exactly one
        // redraw from the pair.
        return MANIP_REDRAW;
    }
    DWORD MouseLeavesObject(TimeValue, ViewExp*, IPoint2&, ManipHitData*) override
    {
        ManipLog().push_back("leave");
        return 0;
    }
    void OnButtonDown(TimeValue, ViewExp*, IPoint2& m, DWORD, ManipHitData*) override
    {
        // Keeps the reference point and size for the whole drag; OnMouseMove relies on both.
        m_start = m;
        m_startSize = m_box->size;
    }
    void OnMouseMove(TimeValue, ViewExp*, IPoint2& m, DWORD, ManipHitData*) override
    {
        // Measured from the press, not from the previous move, so moves do not add up: a press at
        // 100 with moves to 105 and 112 gives 20 + 5 = 25, then 20 + 12 = 32.
        m_box->SetSize(m_startSize + float(m.x - m_start.x));
    }
    IPoint2 lastHit{0, 0};

  private:
    SizedBox* m_box;
    BOOL m_always;
    IPoint2 m_start{0, 0};
    float m_startSize = 0.0f;
};

// Offers a manipulator for every sized box (geometry or helper).
class SizeManipDesc : public ClassDesc {
  public:
    explicit SizeManipDesc(BOOL always) : m_always(always) {}
    int IsPublic() override { return 0; }
    // Nothing can be made without a target and a node, so creation goes through CreateManipulator.
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_always ? "Always" : "Size"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7721, m_always); }
    const char* Category() override { return ""; }
    BOOL IsManipulator() override { return TRUE; }
    // The cast yields null for other classes and for a null target, so both are refused.
    BOOL CanManipulate(ReferenceTarget* target) override { return dynamic_cast<SizedBox*>(target) != nullptr; }
    void* CreateManipulator(ReferenceTarget* target, INode* node) override
    {
        // The static_cast of the target relies on CanManipulate having accepted it. The result is
        // converted to ReferenceTarget* before it becomes void*, since a void* may only be cast
        // back to the type it was made from.
        return static_cast<ReferenceTarget*>(new SizeManip(static_cast<SizedBox*>(target), node, m_always));
    }

  private:
    BOOL m_always;
};

// This and the next two functions are minimal callbacks for InstallModeSubsystem. The mouse
// manager that the tests drive comes from ManipInterface::GetMouseManager instead.
int ManipPump()
{
    return 1;
}
void ManipWrap(BYTE) {}
MouseManager* ManipNoMouse()
{
    return nullptr;
}

struct ManipSteps {
    std::vector<std::string> names;
};

void CollectManipStep(HoldStep* step, const char* name, void* context)
{
    // A null name is stored as an empty string, because std::string cannot be built from a null
    // pointer.
    static_cast<ManipSteps*>(context)->names.push_back(name ? name : "");
    // The sink owns the step it is handed. Since it is deleted here, tests can check step names
    // but cannot undo a finished step.
    delete step;
}

// The interface the mode asks: the current mode, the mouse manager, the
// selection (kept in the nodes' bits too), one view, the class directory.
class ManipInterface : public Interface {
  public:
    CommandMode* GetCommandMode() override { return mode; }
    MouseManager* GetMouseManager() override { return &mouse; }
    ViewExp* GetViewExp(HWND) override { return ViewExpOfViewport(vp); }
    // Nothing to do per call: the one adapter is released in TearDown.
    void ReleaseViewExp(ViewExp*) override {}
    DllDir* GetDllDir() override { return &dir; }
    INode* GetRootNode() override { return root; }
    int GetSelNodeCount() override { return static_cast<int>(selection.size()); }
    INode* GetSelNode(int i) override { return selection[i]; }
    void SelectSceneNode(INode* node, BOOL clear) override
    {
        // Each deselection sends its own notice, so replacing one selected node by another sends
        // two, the first with an empty selection. Listeners must cope with that state in between.
        if (clear)
            while (!selection.empty())
                DeselectSceneNode(selection.back());
        static_cast<Node*>(node)->SetNodeSelectedBit();
        selection.push_back(node);
        // Sent last, so that a listener rebuilding during the broadcast sees the bit and the list
        // already in agreement.
        BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
    }
    void DeselectSceneNode(INode* node) override
    {
        static_cast<Node*>(node)->ClearNodeSelectedBit();
        // Removes every entry for the node, which also covers a node that was selected twice
        // without clearing.
        selection.erase(std::remove(selection.begin(), selection.end(), node), selection.end());
        BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
    }
    void RedrawViewsAt(TimeValue, DWORD flags, ReferenceTarget*) override { redraws.push_back(int(flags)); }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    CommandMode* mode = nullptr;
    MouseManager mouse;
    Viewport* vp = nullptr;
    DllDir dir;
    INode* root = nullptr;
    std::vector<INode*> selection;
    std::vector<int> redraws;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

// Records what reaches the current mode's procedure, ending each
// interaction at once.
class SeenProc : public MouseCallBack {
  public:
    int proc(HWND, int msg, int, int, IPoint2) override
    {
        seen.push_back(msg);
        return 0;
    }
    std::vector<int> seen;
};

// A mode of a class; only its class matters to the hook.
class ClassMode : public CommandMode {
  public:
    explicit ClassMode(int modeClass) : m_class(modeClass) {}
    int Class() override { return m_class; }
    int ID() override { return m_class; }
    // The mode supplies no procedure of its own; SetUp gives the mouse manager m_seen directly,
    // whichever mode is current.
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        return nullptr;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_NONE; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    int m_class;
};

// Sets up one scene, one view and one interface per test. The manipulate mode, the hold and the
// core interface are global, so whatever a test changes in them must be put back in TearDown.
class ManipulateModeTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ManipLog().clear();
        // The nodes reach the tables' operations through the mode services.
        InstallModeSubsystem({ManipPump, ManipWrap, ManipNoMouse});
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        SetTopOrthoView(m_vp, kViewW, kViewH);
        GWinSetup setup;
        setup.type = kGWDriverNull;
        setup.w = kViewW;
        setup.h = kViewH;
        // The null driver lets the view work without a display.
        m_vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
        m_ip.vp = &m_vp;
        m_ip.root = m_root;
        m_ip.mode = &m_move;
        // The order of adding matters: the plain class comes first and the always-active one
        // second, which is the order of the digits that Bits returns.
        m_ip.dir.ClassDir().AddClass(&m_sizeDesc, -1, 0);
        m_ip.dir.ClassDir().AddClass(&m_alwaysDesc, -1, 1);
        m_ip.mouse.SetMouseProc(&m_seen, LEFT_BUTTON, 2);
        m_previous = GetCOREInterface();
        SetCOREInterface(&m_ip);
        // Never shown; it serves as the window handle passed to the hook and the mouse manager.
        m_window = CreateWindowA("STATIC", "manip", WS_POPUP, 0, 0, kViewW, kViewH, nullptr, nullptr, nullptr, nullptr);
        theHold.SetStepSink(CollectManipStep, &m_steps);
    }
    void TearDown() override
    {
        // Comes first, while the interface, view and nodes the mode works with are still in place.
        TheManipulateMode().ResetForTest();
        // The sink points at m_steps, a member of this fixture, so it is removed before the holds
        // are unwound and the fixture goes away.
        theHold.SetStepSink(nullptr, nullptr);
        // A test that stops in mid-drag can leave holds open, perhaps nested; they would carry
        // over into the next test.
        while (theHold.Holding())
            theHold.Cancel();
        SetCOREInterface(m_previous);
        ReleaseViewExpOfViewport(&m_vp);
        SetCurrentScene(nullptr);
        UninstallModeSubsystem();
        DestroyWindow(m_window);
    }
    Node* NewNode(const char* name, Object* object, float x)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        // The position set below needs a transform controller to keep it.
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        node->ReplaceReference(NODE_REF_OBJECT, object);
        Matrix3 tm;
        tm.SetTrans(Point3(x, 0, 0));
        node->SetNodeTM(0, tm);
        m_root->AddChild(node, -1);
        return node;
    }
    // A box at world x (screen x = 100 + x, y = 75), selected.
    Node* SelectedBox(float x = 0.0f)
    {
        // Tests read the size and set flags through m_box, which follows the latest call.
        m_box = new SizedBox;
        Node* node = NewNode("Box", m_box, x);
        m_ip.SelectSceneNode(node, TRUE);
        return node;
    }
    // What the mouse manager does with a viewport message: the hook
    // first, the current mode's procedure only when the hook passes it on.
    LRESULT Send(UINT msg, int x, int y = kViewH / 2, WPARAM wParam = 0)
    {
        // With the mode off there is no hook, and the message counts as not taken.
        MouseHookProc hook = m_ip.mouse.m_hook;
        const LRESULT hooked = hook ? hook(m_window, msg, wParam, MAKELPARAM(x, y)) : 0;
        if (!hooked) {
            // The hook has already seen this message. It is taken out during the call so that
            // MouseWinProc does not run it a second time, then put back.
            m_ip.mouse.m_hook = nullptr;
            m_ip.mouse.MouseWinProc(m_window, msg, wParam, MAKELPARAM(x, y));
            m_ip.mouse.m_hook = hook;
        }
        return hooked;
    }
    static int Count(BaseNode* node) { return node->NumNodeManipulators(); }
    // One digit per manipulator in table order: "01" means the plain one is disabled and the
    // always-active one enabled.
    static std::string Bits(BaseNode* node)
    {
        std::string bits;
        for (int i = 0; i < node->m_manipulators.enabled.GetSize(); ++i)
            bits += node->m_manipulators.enabled[i] ? '1' : '0';
        return bits;
    }

    Scene m_scene;
    RootNode* m_root = nullptr;
    Viewport m_vp;
    ManipInterface m_ip;
    Interface* m_previous = nullptr;
    SizeManipDesc m_sizeDesc{FALSE};
    SizeManipDesc m_alwaysDesc{TRUE};
    SeenProc m_seen;
    ClassMode m_move{MOVE_COMMAND};
    ClassMode m_zoom{VIEWPORT_COMMAND};
    ClassMode m_create{CREATE_COMMAND};
    HWND m_window = nullptr;
    SizedBox* m_box = nullptr;
    ManipSteps m_steps;
};

} // namespace

TEST_F(ManipulateModeTest, ADragInMoveModeIsOneManipulateStepAndARightClickCancelsIt)
{
    Node* node = SelectedBox();

    TheManipulateMode().Toggle();
    ASSERT_TRUE(TheManipulateMode().IsOn());
    EXPECT_EQ(2, Count(node)) << "one manipulator of each class";

    EXPECT_EQ(1, Send(WM_LBUTTONDOWN, 100));
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 105));
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 112));
    EXPECT_EQ(1, Send(WM_LBUTTONUP, 112));
    // The start size 20 plus the travel 112 - 100.
    EXPECT_EQ(32.0f, m_box->size) << "the nearest manipulator (not the always-active one) was dragged";
    // Two moves were made, yet the whole drag closes as a single step.
    EXPECT_EQ(std::vector<std::string>{"Manipulate"}, m_steps.names);
    EXPECT_TRUE(m_seen.seen.empty()) << "the move mode saw none of it";

    m_steps.names.clear();
    EXPECT_EQ(1, Send(WM_LBUTTONDOWN, 100));
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 90));
    // This drag starts from the 32 left by the first: 32 + (90 - 100) = 22.
    EXPECT_EQ(22.0f, m_box->size);
    EXPECT_EQ(1, Send(WM_RBUTTONDOWN, 90));
    EXPECT_EQ(32.0f, m_box->size) << "cancelled";
    EXPECT_FALSE(TheManipulateMode().IsDragging());
    // The cancel already ended the drag, so the release that follows is an idle one and is passed
    // on.
    EXPECT_EQ(0, Send(WM_LBUTTONUP, 90));
    EXPECT_TRUE(m_steps.names.empty());

    TheManipulateMode().Toggle();
    EXPECT_FALSE(TheManipulateMode().IsOn());
    EXPECT_EQ(0, Count(node));
    EXPECT_EQ(nullptr, m_ip.mouse.m_hook);
}

// Which messages the hook takes, by the mode underneath and the state.
TEST_F(ManipulateModeTest, TheHookAnswersOnlyInWorkingModesAndNotOverACreation)
{
    Node* node = SelectedBox();
    TheManipulateMode().Toggle();
    EXPECT_EQ(reinterpret_cast<void*>(ManipulateMouseHook), reinterpret_cast<void*>(m_ip.mouse.m_hook));
    const struct {
        const char* name;
        CommandMode* mode;
        bool creating;
        UINT msg;
        int x;
        // What the hook returns: 1 when it takes the message, 0 when the current mode gets it.
        LRESULT answer;
    } cases[] = {
        {"hover in move mode", &m_move, false, WM_MOUSEMOVE, 100, 1},
        {"move away in move mode", &m_move, false, WM_MOUSEMOVE, 5, 1},
        {"hover in zoom mode", &m_zoom, false, WM_MOUSEMOVE, 100, 0},
        {"press in zoom mode", &m_zoom, false, WM_LBUTTONDOWN, 100, 0},
        {"press beside the box", &m_move, false, WM_LBUTTONDOWN, 5, 0},
        {"press in create mode", &m_create, false, WM_LBUTTONDOWN, 100, 1},
        {"press over a box being made", &m_create, true, WM_LBUTTONDOWN, 100, 0},
        {"idle release", &m_move, false, WM_LBUTTONUP, 100, 0},
        {"idle right-click", &m_move, false, WM_RBUTTONDOWN, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ip.mode = c.mode;
        if (c.creating)
            m_box->SetObjectFlag(OBJECT_BEING_CREATED);
        EXPECT_EQ(c.answer, Send(c.msg, c.x));
        // An accepted press starts a drag. It is ended here so that the next row starts idle, as
        // its expected answer assumes.
        if (TheManipulateMode().IsDragging())
            Send(WM_LBUTTONUP, c.x);
        m_box->ClearObjectFlag(OBJECT_BEING_CREATED);
    }
    EXPECT_EQ(2, Count(node));
}

TEST_F(ManipulateModeTest, AltPassesIdleMessagesOnButNotThoseOfADrag)
{
    SelectedBox();
    TheManipulateMode().Toggle();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as down. The other keys keep the state read above.
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    EXPECT_EQ(0, Send(WM_LBUTTONDOWN, 100)) << "Alt while idle";
    // The press went on to the mouse manager, so its release is sent as well before the next
    // press.
    Send(WM_LBUTTONUP, 100);
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(1, Send(WM_LBUTTONDOWN, 100));
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 110)) << "Alt during a drag";
    EXPECT_EQ(1, Send(WM_LBUTTONUP, 110));
    // The key state belongs to the thread and outlasts the test, so Alt has to be let go before
    // leaving.
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(30.0f, m_box->size);
}

TEST_F(ManipulateModeTest, HoveringTellsTheManipulatorOnceAndADoubleClickSelects)
{
    Node* node = SelectedBox();
    // Covers screen x 30 to 50, clear of the points used below.
    Node* other = NewNode("Other", new SizedBox, -60.0f);
    TheManipulateMode().Toggle();
    // Counted after Toggle, so that redraws from switching on are left out.
    const size_t redraws = m_ip.redraws.size();
    Send(WM_MOUSEMOVE, 100);
    // Still over the same manipulator, so no second "enter" is logged.
    Send(WM_MOUSEMOVE, 101);
    EXPECT_TRUE(TheManipulateMode().IsOverManipulator());
    Send(WM_MOUSEMOVE, 5);
    EXPECT_EQ((std::vector<std::string>{"enter", "leave"}), ManipLog());
    EXPECT_FALSE(TheManipulateMode().IsOverManipulator());
    EXPECT_EQ(redraws + 1, m_ip.redraws.size()) << "only the enter asked for a redraw";
    EXPECT_TRUE(m_seen.seen.empty()) << "free moves in move mode stay with the hook";

    EXPECT_EQ(1, Send(WM_LBUTTONDBLCLK, 100, kViewH / 2, MK_CONTROL));
    EXPECT_FALSE(node->Selected()) << "Ctrl deselects a selected node";
    EXPECT_EQ(0, Count(node)) << "the selection change rebuilt the tables";
    EXPECT_EQ(0, Send(WM_LBUTTONDBLCLK, 100)) << "an unselected box has no manipulators";
    EXPECT_EQ(0, Count(other));
}

TEST_F(ManipulateModeTest, NoticesRebuildOrEndTheMode)
{
    Node* node = SelectedBox();
    Node* helper = NewNode("Helper", new SizedBox(HELPER_CLASS_ID), 50.0f);
    Node* plain = NewNode("Plain", new SizedBox, -50.0f);
    TheManipulateMode().Toggle();
    EXPECT_EQ(2, Count(node));
    EXPECT_EQ(2, Count(helper)) << "unselected helpers get theirs";
    EXPECT_EQ(0, Count(plain));

    // The helper keeps its two throughout, while the geometry's manipulators move with the
    // selection.
    m_ip.SelectSceneNode(plain, TRUE);
    EXPECT_EQ(0, Count(node));
    EXPECT_EQ(2, Count(plain));
    EXPECT_EQ(2, Count(helper));

    for (int code : {NOTIFY_SYSTEM_SHUTDOWN, NOTIFY_SYSTEM_PRE_RESET, NOTIFY_SYSTEM_PRE_NEW, NOTIFY_FILE_PRE_OPEN}) {
        SCOPED_TRACE(code);
        // Each notice ends the mode, so every round after the first has to switch it on again.
        if (!TheManipulateMode().IsOn())
            TheManipulateMode().Toggle();
        BroadcastNotification(code);
        EXPECT_FALSE(TheManipulateMode().IsOn());
        EXPECT_EQ(0, Count(plain) + Count(helper));
        EXPECT_EQ(nullptr, m_ip.mouse.m_hook);
        // The plain box is still selected, so a mode that still listened would give it two
        // manipulators again.
        BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
        EXPECT_EQ(0, Count(plain)) << "no rebuild once off";
    }
}

TEST_F(ManipulateModeTest, TheSharedChoiceEnablesByTableAndSurvivesARebuild)
{
    Node* node = SelectedBox();
    TheManipulateMode().Toggle();
    ASSERT_EQ("11", Bits(node));
    // The always-active manipulator stays enabled in every row. Choice 0 adds the plain one at
    // index 0, giving "11"; choice 1 names the always-active one itself, giving "01"; choice 5
    // lies past the end of the table and adds nothing.
    const struct {
        int choice;
        const char* bits;
    } cases[] = {
        {kManipulatorsAll, "11"}, {kManipulatorsAlwaysActive, "01"}, {0, "11"}, {1, "01"}, {5, "01"},
    };
    for (const auto& c : cases) {
        ManipulatorsSetEnabled(node, c.choice);
        EXPECT_EQ(c.bits, Bits(node)) << c.choice;
    }
    ManipulatorsSetEnabled(node, kManipulatorsAlwaysActive);
    // The rebuild makes a new table. Its bits would be "11" under the initial choice, so "01"
    // shows that the stored choice was applied again.
    BroadcastNotification(NOTIFY_POST_EDIT_OBJ_CHANGE);
    EXPECT_EQ(kManipulatorsAlwaysActive, GetManipulatorChoice());
    EXPECT_EQ("01", Bits(node)) << "rebuilt with the choice";
}
