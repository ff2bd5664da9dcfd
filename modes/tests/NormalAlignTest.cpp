// Normal align on its real template and real nodes: the faces meet flush
// (or, flipped, facing the same way) as one step, an offset moves along
// the target's frame, a snapped angle shows snapped, Cancel restores; the
// face under a point of a top view, with the object's alignment point as
// the fallback; the empty selection's warning; the cursors.
#include <modes/NormalAlign.h>
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/testing/OrthoViewport.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/controls/CustCtrl.h>
#include <tessal/Ray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace normalaligntest {

constexpr float kEps = 1e-4f;
constexpr float kFiveDegrees = 0.08726646f;

// Angle snap on with a 5 degree step.
class NormalAlignModes : public FixedTimeModeServices {
  public:
    float SnapRoundAngle(float angle, BOOL, BOOL) override
    {
        return std::floor(angle / kFiveDegrees + 0.5f) * kFiveDegrees;
    }
};

// The plane z = 0 of its own space, seen from either side, facing +Z; or,
// as `missing`, an object no ray meets whose alignment point is given.
class PlaneDouble : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57F162, 0); }
    int IntersectRay(TimeValue, Ray& ray, float& at, Point3& normal) override
    {
        if (missing || ray.dir.z == 0.0f)
            return FALSE;
        at = -ray.p.z / ray.dir.z;
        normal = Point3(0.0f, 0.0f, 1.0f);
        return TRUE;
    }
    BOOL GetAlignmentPointAndNormal(TimeValue, Point3& point, Point3& normal) override
    {
        point = alignPoint;
        normal = alignNormal;
        return missing;
    }
    bool missing = false;
    Point3 alignPoint{0.0f, 0.0f, 0.0f};
    Point3 alignNormal{0.0f, 0.0f, 0.0f};
};

class NormalAlignTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        SetCOREInterface(&m_core);
        InstallStatusServices(&m_status);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetAffectChildren(1);
        SetPivotMode(0);
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallStatusServices(nullptr);
        SetCOREInterface(nullptr);
    }
    Node* NewNode(const char* name, const Matrix3& tm, Object* object = nullptr)
    {
        return modetest::NewSceneNode(m_root, name, tm, object);
    }
    // The dialog over picks of a unit node's top face (0, 0, 1) facing up
    // and a target face at (10, 0, 0) facing +X, worked by `drive`.
    static void RunOverPicks(std::function<void(HWND)> drive)
    {
        SetNormalAlignPicks(NormalAlignPicks{Point3(0, 0, 1), Point3(0, 0, 1), Point3(10, 0, 0), Point3(1, 0, 0)});
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
        RunNormalAlignDialog();
    }
    static void SetSpinner(HWND dialog, int id, float value)
    {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
        ASSERT_NE(nullptr, spinner);
        spinner->SetValue(value, TRUE);
        ReleaseISpinner(spinner);
    }
    static float SpinnerValue(HWND dialog, int id)
    {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
        const float value = spinner ? spinner->GetFVal() : -1.0f;
        ReleaseISpinner(spinner);
        return value;
    }
    // Where the node's change since `start` takes the source face.
    static void SourceFace(Node* node, const Matrix3& start, Point3& point, Point3& normal)
    {
        const Matrix3 change = Inverse(start) * node->GetNodeTM(0);
        point = Point3(0, 0, 1) * change;
        normal = Normalize(VectorTransform(change, Point3(0, 0, 1)));
    }

    modetest::WindowCore m_core;
    ListSelectServices m_selection;
    modetest::ToolbarChecks m_status;
    NormalAlignModes m_modes;
    Scene m_scene;
    RootNode* m_root = nullptr;
    modetest::HoldSteps m_steps;
};

// Flip off puts the source face on the target point with the normals
// opposed, flip on with them the same way; OK keeps one step 30252,
// which undoes to the start.
TEST_F(NormalAlignTest, TheFacesMeetFlushOrFlippedAndOkKeepsOneStep)
{
    const Matrix3 start;
    Node* node = NewNode("n", start);
    m_selection.nodes = {node};
    RunOverPicks([&](HWND dialog) {
        Point3 point;
        Point3 normal;
        SourceFace(node, start, point, normal);
        modetest::ExpectPointNear(point, Point3(10, 0, 0));
        modetest::ExpectPointNear(normal, Point3(-1, 0, 0));
        CheckDlgButton(dialog, kNormalAlignFlip, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kNormalAlignFlip, BN_CLICKED), 0);
        SourceFace(node, start, point, normal);
        modetest::ExpectPointNear(point, Point3(10, 0, 0));
        modetest::ExpectPointNear(normal, Point3(1, 0, 0));
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"ResID:30252"});
    m_steps.steps[0]->Undo();
    modetest::ExpectPointNear(node->GetNodeTM(0).GetTrans(), Point3(0, 0, 0));
}

// An offset moves along the target face's normal (its frame's Z); typing
// 7 degrees with a 5 degree angle snap shows 5; Cancel puts the node back
// and leaves no step.
TEST_F(NormalAlignTest, OffsetsFollowTheTargetFrameSnapsShowAndCancelRestores)
{
    Matrix3 start = RotateYMatrix(0.4f);
    start.SetTrans(Point3(1, 2, 3));
    Node* node = NewNode("n", start);
    m_selection.nodes = {node};
    RunOverPicks([&](HWND dialog) {
        SetSpinner(dialog, kNormalAlignZSpin, 3.0f);
        Point3 point;
        Point3 normal;
        SourceFace(node, start, point, normal);
        modetest::ExpectPointNear(point, Point3(13, 0, 0));
        SetSpinner(dialog, kNormalAlignAngleSpin, 7.0f);
        EXPECT_NEAR(5.0f, SpinnerValue(dialog, kNormalAlignAngleSpin), 1e-3f);
        SourceFace(node, start, point, normal);
        modetest::ExpectPointNear(point, Point3(13, 0, 0)); // the spin turns about the normal through the point
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(m_steps.names.empty());
    const Matrix3 after = node->GetNodeTM(0);
    for (int r = 0; r < 4; ++r)
        modetest::ExpectPointNear(after.GetRow(r), start.GetRow(r));
}

// The face under a top view's point: where the ray meets the turned
// plane, with the plane's turned normal; an object no ray meets gives its
// own alignment point and normal in world space, and a zero normal counts
// as nothing found.
TEST_F(NormalAlignTest, FaceNormalAtPointHitsTheTurnedObjectOrFallsBackToItsAlignmentPoint)
{
    Viewport vp;
    SetTopOrthoView(vp, 400, 300);
    vp.zoom = 1.0f;
    vp.UpdateViewportProjection();
    auto* plane = new PlaneDouble;
    Matrix3 tm = RotateXMatrix(0.5f);
    tm.SetTrans(Point3(0, 0, 4));
    Node* node = NewNode("plane", tm, plane);
    const Point3 turned = Normalize(VectorTransform(tm, Point3(0, 0, 1)));

    Point3 point;
    Point3 normal;
    ASSERT_TRUE(FaceNormalAtPoint(&vp, 230, 170, node, point, normal));
    modetest::ExpectPointNear(normal, turned);
    EXPECT_NEAR(DotProd(point - Point3(0, 0, 4), turned), 0.0f, kEps) << "on the plane";
    Ray ray;
    vp.MapScreenToViewRay(230.0f, 170.0f, ray);
    const Point3 from = ray.p * vp.viewToWorld;
    const Point3 along = Normalize(VectorTransform(vp.viewToWorld, ray.dir));
    EXPECT_NEAR(Length(CrossProd(point - from, along)), 0.0f, 1e-3f) << "on the ray";

    plane->missing = true;
    plane->alignPoint = Point3(1, 2, 0);
    plane->alignNormal = Point3(0, 0, 2);
    ASSERT_TRUE(FaceNormalAtPoint(&vp, 230, 170, node, point, normal));
    modetest::ExpectPointNear(point, Point3(1, 2, 0) * tm);
    modetest::ExpectPointNear(normal, turned);
    plane->alignNormal = Point3(0, 0, 0);
    EXPECT_FALSE(FaceNormalAtPoint(&vp, 230, 170, node, point, normal));
}

// Without a selection the command warns (31145, caption 31147), releases
// the align flyout's button and enters no mode.
TEST_F(NormalAlignTest, TheCommandWithoutSelectionWarnsAndReleasesTheButton)
{
    Modal::QueueAnswer(IDOK);
    NormalAlignCommandRun();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ModalKind::MessageBox);
    EXPECT_EQ(asked[0].caption, L"Normal Align");
    EXPECT_EQ(asked[0].text, L"Select one or more objects first.");
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
    EXPECT_EQ(m_status.checks, std::vector<std::string>{"50012=0"});
}

// Each align cursor loads once from its module; module 3's 124 and module
// 2's are different cursors.
TEST_F(NormalAlignTest, TheAlignCursorsLoadOncePerModule)
{
    LoadAlignCursors();
    for (int id : {122, 123, 124, 204, 207, 208})
        EXPECT_NE(nullptr, GetAlignCursor(id)) << id;
    for (int id : {124, 125})
        EXPECT_NE(nullptr, GetAlignCursor(id, 2)) << id;
    const HCURSOR first = GetAlignCursor(122);
    LoadAlignCursors();
    EXPECT_EQ(first, GetAlignCursor(122));
    EXPECT_EQ(nullptr, GetAlignCursor(125));
}

} // namespace normalaligntest
