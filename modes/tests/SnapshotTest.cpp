// Snapshot on its real template and real nodes: the times of a range, the
// single mode, the kinds (an object that must be copied, a particle-like
// object's render mesh), the hierarchy and group bits the snapshots keep,
// animate mode around the work, and the empty selection's warning.
#include <modes/Snapshot.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/TriObject.h>
#include <orvane/controls/CustCtrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace snapshottest {

class ShotObject : public GeomObject {
  public:
    explicit ShotObject(BOOL mustCopy = FALSE) : m_mustCopy(mustCopy) {}
    Class_ID ClassID() override { return Class_ID(0x7E57F166, 0); }
    void* GetInterface(ULONG id) override
    {
        return id == I_MUST_COPY_ON_CLONE && m_mustCopy ? this : GeomObject::GetInterface(id);
    }
    RefTargetHandle Clone(RemapDir&) override { return new ShotObject(m_mustCopy); }

  private:
    BOOL m_mustCopy;
};

// Particles whose render mesh has one vertex per pixel of the view's width.
class ShotParticles : public GeomObject, public IRenderMeshSource {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57F167, 0); }
    BOOL IsParticleSystem() override { return TRUE; }
    void* GetInterface(ULONG id) override
    {
        return id == I_RENDER_MESH ? static_cast<IRenderMeshSource*>(this) : GeomObject::GetInterface(id);
    }
    Mesh* GetRenderMesh(TimeValue, INode*, RenderView& view, BOOL& needDelete) override
    {
        auto* mesh = new Mesh;
        mesh->setNumVerts(static_cast<int>(view.screenW));
        needDelete = TRUE;
        return mesh;
    }
};

// A transform at (t, 0, 0) at time t.
class SlidingTransform : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue t, void* val, Interval& valid, int) override
    {
        Matrix3 tm;
        tm.SetTrans(Point3(static_cast<float>(t), 0, 0));
        *static_cast<Matrix3*>(val) = tm;
        valid = Interval(t, t);
    }
    void SetValue(TimeValue, void*, int, int) override {}
};

// The application makes the new nodes under the root and names them
// unique by a suffix.
class ShotCore : public modetest::WindowCore {
  public:
    INode* CreateObjectNode(Object* object) override
    {
        Node* node = modetest::NewSceneNode(root, "", Matrix3(), object);
        made.push_back(node);
        return node;
    }
    void MakeNameUnique(CStr& name) override { name += "01"; }
    BaseNode* root = nullptr;
    std::vector<Node*> made;
};

class ShotModes : public FixedTimeModeServices {
  public:
    ShotModes() : FixedTimeModeServices(40) {}
    TimeValue CmdGetAnimStart() override { return 0; }
    TimeValue CmdGetAnimEnd() override { return 100; }
    void InvalidateAllViewports() override { ++invalidations; }
    int invalidations = 0;
};

class ShotPanel : public NeutralViewportServices {
  public:
    Viewport* GetActiveViewport() override { return &view; }
    Viewport view;
};

// The toolbar and the progress display; Cancel is pressed during update
// number `cancelAt` (0: never).
class ShotStatus : public modetest::ToolbarChecks {
  public:
    int StatusProgressStart(const char* title, BOOL, LPTHREAD_START_ROUTINE, LPVOID) override
    {
        progress.push_back(title ? "start" : "start without a title");
        return 1;
    }
    int StatusProgressUpdate(float percent, BOOL, const char*) override
    {
        char text[32];
        snprintf(text, sizeof text, "%g", percent);
        progress.push_back(text);
        cancel = cancel || static_cast<int>(progress.size()) - 1 == cancelAt;
        return 1;
    }
    void StatusProgressEnd() override { progress.push_back("end"); }
    BOOL StatusGetCancelFlag() override { return cancel; }
    void StatusSetCancelFlag(BOOL on) override { cancel = on; }
    std::vector<std::string> progress;
    int cancelAt = 0;
    BOOL cancel = FALSE;
};

class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        SetCOREInterface(&m_core);
        InstallViewportServices(&m_panel);
        InstallStatusServices(&m_status);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        m_core.root = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        ResetSnapshotState();
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        ResetSnapshotState();
        AnimateOff();
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallStatusServices(nullptr);
        InstallViewportServices(nullptr);
        SetCOREInterface(nullptr);
    }
    Node* NewNode(const char* name, Object* object, BaseNode* parent = nullptr)
    {
        Node* node = modetest::NewSceneNode(parent ? parent : m_root, name, Matrix3(), object);
        node->ReplaceReference(NODE_REF_TM, new SlidingTransform);
        return node;
    }
    // Runs the command with the dialog set to these choices, then OK.
    static void Run(int mode, int from, int to, int copies, int kind)
    {
        ModalAnswer answer;
        answer.drive = [=](HWND dialog) {
            CheckRadioButton(dialog, kSnapshotSingle, kSnapshotRange, mode);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(mode, BN_CLICKED), 0);
            CheckRadioButton(dialog, kSnapshotCopy, kSnapshotMesh, kind);
            const int spins[][2] = {{kSnapshotFromSpin, from}, {kSnapshotToSpin, to}, {kSnapshotCopiesSpin, copies}};
            for (const auto& s : spins) {
                ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, s[0]));
                spinner->SetValue(s[1], FALSE);
                ReleaseISpinner(spinner);
            }
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(answer);
        SnapshotCommandRun();
    }
    std::vector<float> MadeXs()
    {
        std::vector<float> xs;
        for (Node* n : m_core.made)
            xs.push_back(n->GetNodeTM(0).GetTrans().x);
        return xs;
    }

    ShotCore m_core;
    ListSelectServices m_selection;
    ShotModes m_modes;
    ShotPanel m_panel;
    ShotStatus m_status;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// The times of the copies, truncated from single precision.
TEST_F(SnapshotTest, CopiesAreEvenlySpacedOverTheRange)
{
    struct Case {
        int copies;
        TimeValue from, to;
        std::vector<TimeValue> times;
    };
    const Case cases[] = {
        {5, 0, 100, {0, 25, 50, 75, 100}},
        {1, 30, 100, {30}},
        {4, 0, 100, {0, 33, 66, 100}},
        {3, 100, 0, {100, 50, 0}},
    };
    for (const Case& c : cases) {
        std::vector<TimeValue> got;
        for (int i = 0; i < c.copies; ++i)
            got.push_back(SnapshotTime(i, c.copies, c.from, c.to));
        EXPECT_EQ(got, c.times) << c.copies;
    }
}

// A range of five copies makes five nodes at the node's transform of each
// time, each with a copy of the object and the name made unique, as one
// step; single mode ignores the range and copies at the current time.
TEST_F(SnapshotTest, ARangeMakesOneNodePerTimeAndSingleModeOneAtTheCurrentTime)
{
    auto* object = new ShotObject;
    Node* node = NewNode("Box", object);
    m_selection.nodes = {node};
    Run(kSnapshotRange, 0, 100, 5, kSnapshotCopy);
    EXPECT_EQ(MadeXs(), (std::vector<float>{0, 25, 50, 75, 100}));
    for (Node* made : m_core.made) {
        EXPECT_STREQ("Box01", made->GetNodeName());
        EXPECT_NE(made->GetObjectRef(), object);
    }
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"ResID:30265"});
    EXPECT_EQ(GetSnapshotChoices().copies, 5);
    EXPECT_EQ(m_modes.invalidations, 1);

    m_core.made.clear();
    Run(kSnapshotSingle, 0, 100, 5, kSnapshotCopy);
    EXPECT_EQ(MadeXs(), std::vector<float>{40});
}

// Instances share the object, except where the object must be copied; a
// particle-like object's mesh snapshot holds its render mesh for the
// active view and its name starts with "G".
TEST_F(SnapshotTest, KindsFollowTheObjects)
{
    auto* shared = new ShotObject;
    auto* own = new ShotObject(TRUE);
    m_selection.nodes = {NewNode("a", shared), NewNode("b", own)};
    Run(kSnapshotRange, 0, 0, 1, kSnapshotInstance);
    ASSERT_EQ(m_core.made.size(), 2u);
    EXPECT_EQ(m_core.made[0]->GetObjectRef(), shared);
    EXPECT_NE(m_core.made[1]->GetObjectRef(), own);
    EXPECT_NE(m_core.made[1]->GetObjectRef(), nullptr);

    m_core.made.clear();
    m_panel.view.width = 7;
    m_selection.nodes = {NewNode("Spray", new ShotParticles)};
    Run(kSnapshotSingle, 0, 0, 1, kSnapshotMesh);
    ASSERT_EQ(m_core.made.size(), 1u);
    EXPECT_STREQ("GSpray01", m_core.made[0]->GetNodeName());
    auto* tri = dynamic_cast<TriObject*>(m_core.made[0]->GetObjectRef());
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->GetMesh().getNumVerts(), 7);
}

// A selected parent and child: the child's snapshot hangs under the
// parent's; a child whose parent is not selected stays at the root.  The
// group bits go with each snapshot, and animate mode is back on after.
TEST_F(SnapshotTest, SnapshotsKeepTheHierarchyAndGroupBits)
{
    Node* parent = NewNode("parent", new ShotObject);
    Node* child = NewNode("child", new ShotObject, parent);
    Node* other = NewNode("other", new ShotObject);
    Node* loose = NewNode("loose", new ShotObject, other);
    parent->SetNodeSelectedBit();
    child->SetInGroup(TRUE);
    m_selection.nodes = {parent, child, loose};
    AnimateOn();
    Run(kSnapshotSingle, 0, 0, 1, kSnapshotCopy);
    EXPECT_TRUE(Animating());
    ASSERT_EQ(m_core.made.size(), 3u);
    EXPECT_EQ(m_core.made[1]->GetParentNode(), m_core.made[0]);
    EXPECT_TRUE(m_core.made[2]->GetParentNode()->IsRootNode());
    EXPECT_TRUE(m_core.made[1]->IsInGroup());
    EXPECT_FALSE(m_core.made[0]->IsInGroup());
}

// A range shows its progress copy by copy; a single copy shows none.  The
// copies are bounded as the clone tools bound theirs, and Cancel stops the
// work and takes the copies back: no step is left to undo.
TEST_F(SnapshotTest, ARangeShowsItsProgressBoundedAndCancelTakesItsCopiesBack)
{
    Node* node = NewNode("Box", new ShotObject);
    m_selection.nodes = {node};
    Run(kSnapshotRange, 0, 100, 4, kSnapshotInstance);
    EXPECT_EQ(m_status.progress, (std::vector<std::string>{"start", "25", "50", "75", "100", "end"}));
    m_status.progress.clear();
    Run(kSnapshotSingle, 0, 100, 4, kSnapshotInstance);
    EXPECT_TRUE(m_status.progress.empty());
    ASSERT_EQ(m_steps.names.size(), 2u);

    m_core.made.clear();
    m_status.cancelAt = 3;
    Run(kSnapshotRange, 0, 100, 999999999, kSnapshotInstance);
    EXPECT_EQ(GetSnapshotChoices().copies, 5000) << "the dialog takes no more";
    EXPECT_EQ(m_status.progress, (std::vector<std::string>{"start", "0.02", "0.04", "0.06", "end"}));
    EXPECT_EQ(m_core.made.size(), 3u);
    EXPECT_EQ(m_steps.names.size(), 2u) << "a cancelled snapshot leaves no step";
    EXPECT_EQ(theHold.HoldLevel(), 0);
    EXPECT_FALSE(m_status.cancel) << "the flag is taken";

    m_status.progress.clear();
    m_status.cancelAt = 1;
    ApplySnapshot(kSnapshotRange, 0, 100, 999999999, kSnapshotInstance);
    EXPECT_EQ(m_status.progress, (std::vector<std::string>{"start", "0.02", "end"}))
        << "a script's count is bounded too";
}

// Without a selection: the warning, the array flyout released, no dialog.
TEST_F(SnapshotTest, AnEmptySelectionWarnsAndReleasesTheFlyout)
{
    Modal::QueueAnswer(IDOK);
    SnapshotCommandRun();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, L"Snapshot Selection");
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
    EXPECT_EQ(m_status.checks, std::vector<std::string>{"60120=0"});
}

// The space-warp test compares all twelve numbers exactly.
TEST_F(SnapshotTest, MatricesDifferInAnyNumber)
{
    Matrix3 a;
    Matrix3 b;
    EXPECT_FALSE(MatricesDiffer(a, b));
    b.SetTrans(Point3(0, 0, 1e-6f));
    EXPECT_TRUE(MatricesDiffer(a, b));
}

} // namespace snapshottest
