// Mirror on its real template and real nodes: the reflection and offset
// per axis choice, the options the selection rules out, the bone option's
// right-handed transforms, the controller and Euler notices, the clone
// protocol with the selection side, OK and Cancel, and the reset.
#include <modes/Mirror.h>
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/testing/FixedTimeModeServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace mirrortest {

class PlainObject : public GeomObject {
  public:
    explicit PlainObject(BOOL mustCopy = FALSE) : m_mustCopy(mustCopy) {}
    Class_ID ClassID() override { return Class_ID(0x7E57F160, 0); }
    void* GetInterface(ULONG id) override
    {
        return id == I_MUST_COPY_ON_CLONE && m_mustCopy ? this : GeomObject::GetInterface(id);
    }

  private:
    BOOL m_mustCopy;
};

// A node that counts the moves it is asked for.
class CountingNode : public Node {
  public:
    void Move(TimeValue t, const Matrix3& axes, const Point3& by, BOOL local, BOOL children, int pivot,
              BOOL locks) override
    {
        ++moves;
        Node::Move(t, axes, by, local, children, pivot, locks);
    }
    int moves = 0;
};

// The rotation track of the Euler controller class: three angles.
class EulerTrack : public Control, public IEulerControl {
  public:
    SClass_ID SuperClassID() override { return CTRL_ROTATION_CLASS_ID; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    void* GetInterface(ULONG id) override
    {
        return id == I_ROT_EULER ? static_cast<IEulerControl*>(this) : Control::GetInterface(id);
    }
    void GetEulerAngles(TimeValue, float a[3]) override
    {
        for (int i = 0; i < 3; ++i)
            a[i] = angles[i];
    }
    void SetEulerAngles(TimeValue, const float a[3]) override
    {
        for (int i = 0; i < 3; ++i)
            angles[i] = a[i];
    }
    float angles[3] = {0, 0, 0};
};

// A transform controller of the Euler class that takes the mirror notice;
// its node's transform is kept in place.
class EulerTransform : public Control, public IMirrorNotice {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(kMirrorEulerControllerA, kMirrorEulerControllerB); }
    void GetValue(TimeValue, void* val, Interval&, int) override { *static_cast<Matrix3*>(val) = tm; }
    void SetValue(TimeValue, void*, int, int) override {}
    Control* GetRotationController() override { return &track; }
    void* GetInterface(ULONG id) override
    {
        return id == I_MIRROR_NOTICE ? static_cast<IMirrorNotice*>(this) : Control::GetInterface(id);
    }
    void MirrorAbout(int axis, int scope, int flags) override
    {
        notices.push_back(std::to_string(axis) + "," + std::to_string(scope) + "," + std::to_string(flags));
    }
    Matrix3 tm;
    EulerTrack track;
    std::vector<std::string> notices;
};

// The world as every node's transform axis, scaled about its origin.
class MirrorModes : public FixedTimeModeServices {
  public:
    int XformGetRefCoordSys(int) override { return 2; }
    Matrix3 GetNodeTransformAxis(int, int, int* pivot) override
    {
        if (pivot)
            *pivot = 0;
        return Matrix3();
    }
};

// The selection, whose clones are one stand-in node per source: making
// them selects the stand-ins, cancelling cancels the open hold, as the
// real one does, and selects the sources again.
class CloningSelection : public ListSelectServices {
  public:
    void MakeSelectionClones(SelCloneState&, int initial) override
    {
        log.push_back("make " + std::to_string(initial));
        sources = nodes;
        nodes = copies;
    }
    void CancelSelectionClones(SelCloneState&) override
    {
        log.push_back("cancel");
        theHold.Cancel();
        if (!sources.empty())
            nodes = sources;
        sources.clear();
    }
    void FinishSelectionClones(SelCloneState&, int kind) override { log.push_back("finish " + std::to_string(kind)); }
    std::vector<INode*> copies;
    std::vector<INode*> sources;
    std::vector<std::string> log;
};

class MirrorTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        SetCOREInterface(&m_core);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetAffectChildren(1);
        SetPivotMode(0);
        SetMirrorChoices(MirrorChoices{kMirrorX, kMirrorNoClone, TRUE, FALSE});
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        SetCOREInterface(nullptr);
    }
    Node* NewNode(const char* name, const Point3& at, BaseNode* parent = nullptr, Object* object = nullptr)
    {
        Matrix3 tm;
        tm.SetTrans(at);
        return modetest::NewSceneNode(parent ? parent : m_root, name, tm, object ? object : new PlainObject);
    }
    static void Run(std::function<void(HWND)> drive)
    {
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
        MirrorCommandRun();
    }
    static void Click(HWND dialog, int id, int first, int last)
    {
        if (first)
            CheckRadioButton(dialog, first, last, id);
        else
            CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void Axis(HWND dialog, int id) { Click(dialog, id, kMirrorX, kMirrorZX); }
    static void CloneKind(HWND dialog, int id) { Click(dialog, id, kMirrorNoClone, kMirrorReference); }
    static void Offset(HWND dialog, float value)
    {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kMirrorOffsetSpin));
        spinner->SetValue(value, TRUE);
        ReleaseISpinner(spinner);
    }
    static void ExpectRows(const Matrix3& tm, const Point3& x, const Point3& y, const Point3& z, const Point3& at)
    {
        modetest::ExpectPointNear(tm.GetRow(0), x);
        modetest::ExpectPointNear(tm.GetRow(1), y);
        modetest::ExpectPointNear(tm.GetRow(2), z);
        modetest::ExpectPointNear(tm.GetTrans(), at);
    }

    modetest::WindowCore m_core;
    CloningSelection m_selection;
    MirrorModes m_modes;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// Each axis choice with the offset the spinner types, previewed from the
// node as it was: the reflected rows, the place, and no move at all for a
// zero offset.  OK keeps the last preview as one step that undo reverses.
TEST_F(MirrorTest, EachAxisReflectsAndMovesAlongTheMirroredAxesOnly)
{
    auto* node = new CountingNode;
    node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->SetObjectRef(new PlainObject);
    m_root->AddChild(node, -1);
    Matrix3 start;
    start.SetTrans(Point3(2, 0, 0));
    node->SetNodeTM(0, start);
    m_selection.nodes = {node};
    struct Case {
        int axis;
        float offset;
        Point3 x, y, z, at;
        bool moves;
    };
    const Case cases[] = {
        {kMirrorX, 10, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {8, 0, 0}, true},
        {kMirrorXY, 10, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {8, 10, 0}, true},
        {kMirrorYZ, 10, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {2, 10, 10}, true},
        {kMirrorZ, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {2, 0, 0}, false},
    };
    Run([&](HWND dialog) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kMirrorX));
        char title[128] = {};
        GetWindowTextA(dialog, title, sizeof title);
        EXPECT_STREQ("Mirror: World Coordinates", title);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.axis);
            Offset(dialog, c.offset);
            Axis(dialog, c.axis);
            node->moves = 0;
            Axis(dialog, c.axis);
            ExpectRows(node->GetNodeTM(0), c.x, c.y, c.z, c.at);
            EXPECT_EQ(c.moves, node->moves > 0);
        }
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(m_steps.names, std::vector<std::string>{"Mirror"});
    m_steps.steps[0]->Undo();
    ExpectRows(node->GetNodeTM(0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0});
    EXPECT_EQ(GetMirrorChoices().axis, kMirrorZ);
}

// Cancel puts the node and the choices back and leaves no step; a reset
// gives back X, no clone and no bones but keeps the controller option.
TEST_F(MirrorTest, CancelRestoresAndTheResetKeepsTheControllerOption)
{
    Node* node = NewNode("n", Point3(2, 0, 0));
    m_selection.nodes = {node};
    Run([&](HWND dialog) {
        Axis(dialog, kMirrorY);
        Click(dialog, kMirrorController, 0, 0);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ExpectRows(node->GetNodeTM(0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0});
    EXPECT_TRUE(m_steps.names.empty());
    EXPECT_EQ(GetMirrorChoices().axis, kMirrorX);
    EXPECT_TRUE(GetMirrorChoices().controller);
    Run([&](HWND dialog) {
        Axis(dialog, kMirrorZ);
        CloneKind(dialog, kMirrorCopy);
        Click(dialog, kMirrorController, 0, 0);
        Click(dialog, kMirrorBones, 0, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ResetMirrorState();
    const MirrorChoices after = GetMirrorChoices();
    EXPECT_EQ(after.axis, kMirrorX);
    EXPECT_EQ(after.clone, kMirrorNoClone);
    EXPECT_FALSE(after.bones);
    EXPECT_FALSE(after.controller);
}

// A copy: the original stays, the selected copy is mirrored, OK finishes
// the clones as copies inside the one step; Cancel drops them and the
// original is selected again.  Between clone kinds nothing is remade.
TEST_F(MirrorTest, ACopyIsMirroredAndCancelDropsIt)
{
    Node* original = NewNode("original", Point3(2, 0, 0));
    Node* copy = NewNode("copy", Point3(2, 0, 0));
    m_selection.nodes = {original};
    m_selection.copies = {copy};
    Run([&](HWND dialog) {
        CloneKind(dialog, kMirrorCopy);
        ExpectRows(copy->GetNodeTM(0), {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 0, 0});
        ExpectRows(original->GetNodeTM(0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0});
        CloneKind(dialog, kMirrorInstance);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(m_selection.log, (std::vector<std::string>{"cancel", "make 1", "finish 1"}));
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"Mirror"});

    m_selection.log.clear();
    m_selection.nodes = {original};
    Run([&](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(m_selection.log, (std::vector<std::string>{"make 1", "cancel"}));
    EXPECT_EQ(m_selection.nodes, std::vector<INode*>{original});
    ExpectRows(copy->GetNodeTM(0), {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 0, 0});
}

// What the selection rules out at opening: instance and reference when
// every object must be copied (an instance choice falls back to copy);
// the bone option with a node of the Euler controller class.
TEST_F(MirrorTest, TheSelectionRulesOutInstancesAndTheBoneOption)
{
    Node* node = NewNode("n", Point3(0, 0, 0));
    m_selection.nodes = {node};
    m_selection.copies = {NewNode("copy", Point3(0, 0, 0))};
    Run([&](HWND dialog) {
        CloneKind(dialog, kMirrorInstance);
        Click(dialog, kMirrorBones, 0, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(GetMirrorChoices().clone, kMirrorInstance);
    ASSERT_TRUE(GetMirrorChoices().bones);

    node->SetObjectRef(new PlainObject(TRUE));
    node->ReplaceReference(NODE_REF_TM, new EulerTransform);
    m_selection.nodes = {node};
    Run([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMirrorInstance)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMirrorReference)));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kMirrorCopy));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMirrorBones)));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, kMirrorBones));
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(m_selection.log.back(), "finish 0");
}

// The controller option tells an unparented node's controller the local
// axis nearest the mirror axis; the Euler class's rotation track is
// reflected too (a turn about Z mirrored in X turns the other way).
TEST_F(MirrorTest, ControllersHearTheAxisAndEulerTracksAreReflected)
{
    Node* node = NewNode("n", Point3(0, 0, 0));
    auto* euler = new EulerTransform;
    euler->tm = RotateZMatrix(1.5707964f);
    euler->track.angles[2] = 0.5f;
    node->ReplaceReference(NODE_REF_TM, euler);
    m_selection.nodes = {node};
    ApplyMirror(kMirrorX, 0.0f);
    ApplyMirror(kMirrorXY, 0.0f);
    // Node X lies along world Y, so the world X mirror is about local Y.
    EXPECT_EQ(euler->notices, std::vector<std::string>{"1,2,0"});
    // The angles give the rotation the two reflections leave: the turn
    // times (1, -1, -1) after X (its rotation part), times (-1, -1, 1)
    // after XY.
    Matrix3 got;
    got.RotateX(euler->track.angles[0]);
    got.RotateY(euler->track.angles[1]);
    got.RotateZ(euler->track.angles[2]);
    const Matrix3 want = RotateZMatrix(0.5f) * ScaleMatrix(Point3(-1, 1, -1));
    for (int r = 0; r < 3; ++r)
        modetest::ExpectPointNear(got.GetRow(r), want.GetRow(r));

    EXPECT_EQ(MirrorLocalAxis(Point3(0, 0, 1), ScaleMatrix(Point3(5, 5, 1))), 2);
    EXPECT_EQ(MirrorLocalAxis(Normalize(Point3(1, 1, 0)), Matrix3()), 0);
}

// The bone option mirrors the subtree into right-handed transforms: the
// bone axis and the next row reflected, the third their cross product.
TEST_F(MirrorTest, TheBoneOptionLeavesRightHandedTransforms)
{
    Node* parent = NewNode("parent", Point3(3, 0, 0));
    Node* child = NewNode("child", Point3(3, 4, 0), parent);
    m_selection.nodes = {parent};
    Run([&](HWND dialog) {
        Click(dialog, kMirrorBones, 0, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    for (Node* n : {parent, child}) {
        const Matrix3 tm = n->GetNodeTM(0);
        modetest::ExpectPointNear(tm.GetRow(0), Point3(-1, 0, 0));
        modetest::ExpectPointNear(tm.GetRow(1), Point3(0, 1, 0));
        EXPECT_GT(DotProd(CrossProd(tm.GetRow(0), tm.GetRow(1)), tm.GetRow(2)), 0.0f);
    }
    modetest::ExpectPointNear(child->GetNodeTM(0).GetTrans(), Point3(-3, 4, 0));
}

// Without a selection: the warning, and no dialog.
TEST_F(MirrorTest, AnEmptySelectionWarns)
{
    Modal::QueueAnswer(IDOK);
    MirrorCommandRun();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, L"Mirror Selection");
    EXPECT_EQ(asked[0].text, L"Select the objects to mirror first.");
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
}

} // namespace mirrortest
