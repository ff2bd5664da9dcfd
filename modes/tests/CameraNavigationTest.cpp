// The camera and light navigation drags on real scene nodes seen through a
// real viewport record: one scene undo step per drag under the mode's name,
// the abort, the perspective drag's move and field of view, the roll under
// angle snap, the orbit's axis lock and distance, a view without its node.
#include <modes/CameraNavDrags.h>
#include <modes/ViewNavigation.h>

#include "ModeTestSupport.h"
#include "NavTestViews.h"

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>

#include <orvane/Hold.h>
#include <orvane/builtin/DefaultControls.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using navtest::NavViews;

constexpr float kCamEps = 1e-3f;

struct CamSteps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

void CollectCameraStep(HoldStep* step, const char* name, void* context)
{
    auto* s = static_cast<CamSteps*>(context);
    s->steps.emplace_back(step);
    s->names.push_back(name ? name : "");
}

// The views and the angle snap of 5-degree steps.
class CameraViews : public NavViews {
  public:
    float CameraRefGetTargetDistance(Viewport*) override { return targetDistance; }
    float CameraRefGetFOV(Viewport*) override { return 0.7853982f; }
    int GetViewControlViewportKind() override { return kind; }
    float SnapRoundAngle(float angle, BOOL, BOOL) override
    {
        if (!angleSnap)
            return angle;
        const float step = 5.0f * 0.017453292f;
        return step * std::round(angle / step);
    }
    float targetDistance = 100.0f;
    int kind = 1;
};

class CameraFixture : public ::testing::Test, public modetest::ModeFixture {
  protected:
    void SetUp() override
    {
        m_root = new RootNode;
        scene.rootNode = m_root;
        theHold.SetStepSink(CollectCameraStep, &steps);
        GetNavigationPreferences() = NavigationPreferences();
        camera = NewNode("Camera01", Point3(0.0f, -100.0f, 0.0f));
        // Looking along world +Y: the camera's -Z axis points at the origin.
        Matrix3 tm;
        tm.RotateX(1.5707964f);
        tm.SetTrans(Point3(0.0f, -100.0f, 0.0f));
        camera->SetNodeTransform(0, tm);
        view = &views.AddPerspView();
        view->viewType = kViewCamera;
        view->focalDist = 100.0f;
        view->cameraRef->SetNode(camera);
        GetCommandModeStack().PushStd(211);
    }
    void TearDown() override
    {
        view->cameraRef->SetNode(nullptr);
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        GetNavigationPreferences() = NavigationPreferences();
    }
    Node* NewNode(const char* name, const Point3& pos)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        m_root->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(pos);
        node->SetNodeTransform(0, tm);
        return node;
    }
    // Turns the camera to look at a target node at the origin.
    Node* Aim()
    {
        Node* target = NewNode("Camera01.Target", Point3(0.0f, 0.0f, 0.0f));
        Control* lookat = CreateLookatControl();
        lookat->SetTarget(target);
        const Matrix3 tm = camera->GetNodeTM(0);
        camera->ReplaceReference(NODE_REF_TM, lookat);
        camera->SetNodeTransform(0, tm);
        return target;
    }
    void Drag(int mode, IPoint2 from, std::initializer_list<IPoint2> moves, int flags = 0, bool abort = false)
    {
        MouseCallBack* proc = GetCameraNavigationProc(mode);
        HWND hwnd = views.WindowOf(0);
        proc->proc(hwnd, MOUSE_POINT, 0, flags, from);
        for (const IPoint2& m : moves)
            proc->proc(hwnd, MOUSE_MOVE, 1, flags, m);
        proc->proc(hwnd, abort ? MOUSE_ABORT : MOUSE_POINT, 1, flags, *(moves.end() - 1));
    }
    Point3 Pos() const { return camera->GetNodeTM(0).GetTrans(); }

    CameraViews views;
    CamSteps steps;
    Node* camera = nullptr;
    Viewport* view = nullptr;

  private:
    RootNode* m_root = nullptr;
};

// Each mode's drag is one scene undo step named for a camera or a light,
// and an abort leaves the node where it was and no step.
TEST_F(CameraFixture, EachModeIsOneNamedStepAndAnAbortRestoresTheNode)
{
    struct Row {
        int mode;
        int kind;
        int undoName;
    };
    const Row rows[] = {{211, 1, 20042}, {213, 1, 20043}, {214, 1, 20044}, {215, 1, 20045},
                        {212, 1, 20046}, {211, 2, 20307}, {213, 2, 20308}, {215, 2, 20312}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode * 10 + r.kind);
        views.kind = r.kind;
        if (r.kind == 2) {
            view->viewType = kViewSpot;
            view->spotRef->SetNode(camera);
        }
        const Matrix3 before = camera->GetNodeTM(0);
        Drag(r.mode, IPoint2(100, 100), {IPoint2(130, 140)}, 0, true);
        EXPECT_TRUE(camera->GetNodeTM(0).Equals(before, kCamEps));
        steps.names.clear();
        Drag(r.mode, IPoint2(100, 100), {IPoint2(120, 130), IPoint2(130, 140)});
        EXPECT_FALSE(camera->GetNodeTM(0).Equals(before, kCamEps));
        ASSERT_EQ(steps.names.size(), 1u);
        EXPECT_EQ(steps.names[0], "ResID:" + std::to_string(r.undoName));
        steps.steps.back()->Undo();
        EXPECT_TRUE(camera->GetNodeTM(0).Equals(before, kCamEps));
        view->viewType = kViewCamera;
        view->spotRef->SetNode(nullptr);
    }
    EXPECT_EQ(views.suspended, 0);
}

// A perspective drag of 100 pixels down moves the camera back 10 (100 with
// Ctrl) from the press and keeps the starting focal plane's size: the field
// of view becomes 2 atan(h0 / (d + f0)).
TEST_F(CameraFixture, APerspectiveDragMovesTheCameraBackAndNarrowsTheField)
{
    const float h0 = 100.0f * std::tan(view->projWords[2] / 2.0f);
    struct Row {
        int flags;
        float back;
    };
    for (const Row& r : {Row{0, 10.0f}, Row{MOUSE_CTRL, 100.0f}}) {
        SCOPED_TRACE(r.flags);
        const Point3 start = Pos();
        view->focalDist = 100.0f;
        view->projWords[2] = 2.0f * std::atan(h0 / 100.0f);
        Drag(212, IPoint2(100, 100), {IPoint2(100, 150), IPoint2(100, 200)}, r.flags);
        EXPECT_NEAR(Pos().y, start.y - r.back, kCamEps);
        EXPECT_NEAR(view->projWords[2], 2.0f * std::atan(h0 / (100.0f + r.back)), kCamEps);
    }
}

// With a target, a perspective drag that would reach the starting focal
// plane holds the camera at the last offset it took: the field of view never
// opens to 180 degrees.
TEST_F(CameraFixture, APerspectiveDragStopsShortOfTheFocalPlane)
{
    Aim();
    const float h0 = 100.0f * std::tan(view->projWords[2] / 2.0f);
    // 50 forward is taken; 100 (the plane itself) and beyond are not.
    Drag(212, IPoint2(100, 500), {IPoint2(100, 450), IPoint2(100, 400), IPoint2(100, 300)}, MOUSE_CTRL);
    EXPECT_NEAR(Pos().y, -50.0f, kCamEps);
    EXPECT_NEAR(view->projWords[2], 2.0f * std::atan(h0 / 50.0f), kCamEps);
}

// Under angle snap, a slow roll (one pixel per event) never turns.
TEST_F(CameraFixture, ASlowRollUnderAngleSnapNeverTurns)
{
    views.angleSnap = TRUE;
    const Matrix3 before = camera->GetNodeTM(0);
    Drag(215, IPoint2(100, 100), {IPoint2(101, 100), IPoint2(102, 100), IPoint2(103, 100), IPoint2(104, 100)});
    EXPECT_TRUE(camera->GetNodeTM(0).Equals(before, kCamEps));
}

// A camera with a target rolls about its aim, one degree per pixel, as a
// free camera does: the roll drag turns its look-at's roll.
TEST_F(CameraFixture, ARollDragTurnsACameraWithATargetAboutItsAim)
{
    const Matrix3 free = camera->GetNodeTM(0);
    Drag(215, IPoint2(100, 100), {IPoint2(110, 100), IPoint2(130, 100)});
    const Matrix3 freeRolled = camera->GetNodeTM(0);
    ASSERT_FALSE(freeRolled.Equals(free, kCamEps));
    camera->SetNodeTransform(0, free);
    Aim();
    const Matrix3 aimed = camera->GetNodeTM(0);
    ASSERT_TRUE(aimed.Equals(free, kCamEps)) << "the fixture's camera already looks at the origin";
    Drag(215, IPoint2(100, 100), {IPoint2(110, 100), IPoint2(130, 100)});
    EXPECT_TRUE(camera->GetNodeTM(0).Equals(freeRolled, kCamEps));
}

// An orbit with Shift that starts vertically keeps the horizontal angle at
// 0; orbiting a target keeps the camera's distance to it.
TEST_F(CameraFixture, TheOrbitLocksItsAxisAndKeepsTheTargetDistance)
{
    Aim();
    Drag(214, IPoint2(100, 100), {IPoint2(101, 120), IPoint2(160, 140)}, MOUSE_SHIFT);
    EXPECT_NEAR(Pos().x, 0.0f, kCamEps);
    EXPECT_NEAR(Length(Pos()), 100.0f, 0.01f);
    Drag(214, IPoint2(100, 100), {IPoint2(160, 140)});
    EXPECT_GT(std::fabs(Pos().x), 1.0f);
    EXPECT_NEAR(Length(Pos()), 100.0f, 0.01f);
}

// The orbit shows the orbit cursor, or the pan camera's while "UseOrbit"
// is off.
TEST_F(CameraFixture, TheOrbitShowsTheCursorOfItsStyle)
{
    for (BOOL useOrbit : {TRUE, FALSE}) {
        GetNavigationPreferences().useOrbit = useOrbit;
        views.log.clear();
        GetCameraNavigationProc(214)->proc(views.WindowOf(0), MOUSE_FREEMOVE, 0, 0, IPoint2(10, 10));
        EXPECT_TRUE(views.Logged(useOrbit ? "cursor 156" : "cursor 157")) << useOrbit;
    }
}

// "DollyMode" 1 moves the target, but a camera without one moves itself.
TEST_F(CameraFixture, TheDollyMovesTheCameraWhenThereIsNoTarget)
{
    GetNavigationPreferences().dollyMode = 1;
    const Point3 start = Pos();
    Drag(211, IPoint2(100, 100), {IPoint2(100, 120)});
    EXPECT_NEAR(Length(Pos() - start), 20.0f, kCamEps);
    Node* target = Aim();
    const Point3 aimed = Pos();
    Drag(211, IPoint2(100, 100), {IPoint2(100, 120)});
    EXPECT_NEAR(Length(Pos() - aimed), 0.0f, kCamEps);
    EXPECT_NEAR(Length(target->GetNodeTM(0).GetTrans()), 20.0f, kCamEps);
}

// A camera view whose camera went answers 0 at the press and opens no step.
TEST_F(CameraFixture, AViewWithoutItsCameraIgnoresThePress)
{
    view->cameraRef->SetNode(nullptr);
    // The camera caller finds no node: the view mode takes over, nothing else.
    EXPECT_EQ(GetCameraNavigationProc(211)->proc(views.WindowOf(0), MOUSE_POINT, 0, 0, IPoint2(10, 10)), 0);
    EXPECT_EQ(theHold.HoldLevel(), 0);
    EXPECT_EQ(views.suspended, 0);
}

} // namespace
