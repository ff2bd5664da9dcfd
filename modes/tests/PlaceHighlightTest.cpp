// Place highlight and align camera on real nodes over a wall seen from a
// top view: the mirrored direction as a table (a face seen squarely gives
// the view direction), a light that keeps its distance and turns its Z
// along the line, the drag as one step with empty space keeping the last
// placement and an abort putting everything back; align camera moves only
// at the release, and a release over empty space leaves no step.
#include <modes/NormalAlign.h>
#include <modes/PlaceHighlight.h>
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <scene/Node.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/OrthoViewport.h>

#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/interact/CommandMode.h>
#include <tessal/Ray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace placehighlighttest {

constexpr float kEps = 1e-3f;

// The plane z = 0 of its own space facing +Z, hit from either side.
class WallDouble : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57F166, 0); }
    int IntersectRay(TimeValue, Ray& ray, float& at, Point3& normal) override
    {
        if (ray.dir.z == 0.0f)
            return FALSE;
        at = -ray.p.z / ray.dir.z;
        normal = Point3(0.0f, 0.0f, 1.0f);
        return TRUE;
    }
};

class HighlightSelection : public ListSelectServices {
  public:
    INode* HitNodeAtPoint(HWND, TimeValue, int, int, int, HitNodeFilter*) override { return under; }
    INode* under = nullptr;
};

class HighlightViews : public NeutralViewportServices {
  public:
    Viewport* GetActiveViewport() override { return &view; }
    Viewport view;
};

class HighlightStatus : public NeutralStatusServices {};

class HighlightModes : public FixedTimeModeServices {
  public:
};

class PlaceHighlightTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetCOREInterface(&m_core);
        InstallViewportServices(&m_views);
        InstallStatusServices(&m_status);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(modetest::CollectHoldStep, &m_steps);
        SetTopOrthoView(m_views.view, 400, 300);
        m_views.view.zoom = 1.0f;
        m_views.view.UpdateViewportProjection();
        // A wall through the origin, facing straight up at the top view.
        m_wall = modetest::NewSceneNode(m_root, "wall", Matrix3(), new WallDouble);
        Modal::ClearAnswers();
    }
    void TearDown() override
    {
        while (theHold.HoldLevel() > 0)
            theHold.Cancel();
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallStatusServices(nullptr);
        InstallViewportServices(nullptr);
        SetCOREInterface(nullptr);
    }
    // Sends the mode's procedure one message at the view's centre.
    static void Send(CommandMode* mode, int msg, int point)
    {
        mode->MouseProc(nullptr)->proc(nullptr, msg, point, 0, IPoint2(200, 150));
    }
    // The eye direction of the top view, from the scene towards the viewer.
    Point3 Eye() const { return Normalize(m_views.view.viewToWorld.GetRow(2)); }

    modetest::WindowCore m_core;
    HighlightSelection m_selection;
    HighlightViews m_views;
    HighlightModes m_modes;
    HighlightStatus m_status;
    Scene m_scene;
    RootNode* m_root = nullptr;
    Node* m_wall = nullptr;
    modetest::HoldSteps m_steps;
};

// The mirrored eye direction as a table of normals: seen squarely (either
// side) the direction is the eye's own; otherwise 2 (E . N) N - E.
TEST_F(PlaceHighlightTest, TheDirectionMirrorsTheEyeAboutTheNormal)
{
    const Point3 e = Eye();
    const Point3 tilted = Normalize(e + Point3(1, 0, 0) * 0.7f + Point3(0, 1, 0) * 0.2f);
    for (const Point3& n : {e, -e, tilted, Normalize(CrossProd(e, Point3(1, 0, 0)) + e)}) {
        const Point3 d = HighlightDirection(m_views.view, Point3(0, 0, 0), n);
        modetest::ExpectPointNear(d, Normalize(n * (2.0f * DotProd(e, n)) - e), kEps);
    }
    modetest::ExpectPointNear(HighlightDirection(m_views.view, Point3(0, 0, 0), e), e, kEps);
}

// A light 100 units from the picked point stays 100 units away, on the
// line towards the eye for a face seen squarely, with its Z along it; the
// drag is one step 30266, a drag over empty space keeps the last
// placement; an abort puts the light back and leaves no step.
TEST_F(PlaceHighlightTest, ADragPlacesTheLightAtItsDistanceAsOneStep)
{
    Matrix3 start;
    start.SetTrans(Point3(60, 80, 0));
    Node* light = modetest::NewSceneNode(m_root, "light", start);
    m_selection.nodes = {light};
    CommandMode* mode = GetPlaceHighlightMode();
    m_selection.under = m_wall;
    Send(mode, MOUSE_POINT, 0);
    Send(mode, MOUSE_MOVE, 0);
    Ray ray;
    m_views.view.MapScreenToViewRay(200.0f, 150.0f, ray);
    const Point3 picked = ray.p * m_views.view.viewToWorld;
    const Point3 hit(picked.x, picked.y, 0.0f);
    const Matrix3 placed = light->GetNodeTM(0);
    EXPECT_NEAR(Length(placed.GetTrans() - hit), Length(start.GetTrans() - hit), kEps);
    modetest::ExpectPointNear(Normalize(placed.GetTrans() - hit), Eye(), kEps);
    modetest::ExpectPointNear(Normalize(placed.GetRow(2)), Eye(), kEps);
    m_selection.under = nullptr;
    Send(mode, MOUSE_MOVE, 0);
    modetest::ExpectPointNear(light->GetNodeTM(0).GetTrans(), placed.GetTrans(), kEps);
    Send(mode, MOUSE_POINT, 1);
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"ResID:30266"});

    light->SetNodeTransform(0, start);
    m_selection.under = m_wall;
    Send(mode, MOUSE_POINT, 0);
    Send(mode, MOUSE_MOVE, 0);
    modetest::ExpectPointNear(light->GetNodeTM(0).GetTrans(), placed.GetTrans(), kEps);
    Send(mode, MOUSE_ABORT, 0);
    modetest::ExpectPointNear(light->GetNodeTM(0).GetTrans(), start.GetTrans(), kEps);
    EXPECT_EQ(m_steps.names.size(), 1u);
    EXPECT_EQ(theHold.HoldLevel(), 0);
    Send(mode, MOUSE_ABORT, 0); // leaving the mode aborts with no drag under way
    EXPECT_EQ(theHold.HoldLevel(), 0);
}

// Align camera: a camera 50 units from the wall point moves only at the
// release, to 50 units in front of the wall on its normal with its Z
// along it; a release over empty space moves nothing and leaves no step.
TEST_F(PlaceHighlightTest, AlignCameraMovesOnlyAtTheReleaseOntoTheNormal)
{
    Matrix3 start = RotateXMatrix(0.3f);
    start.SetTrans(Point3(30, 40, 0));
    Node* camera = modetest::NewSceneNode(m_root, "camera", start);
    m_selection.nodes = {camera};
    CommandMode* mode = GetAlignCameraMode();
    m_selection.under = nullptr;
    Send(mode, MOUSE_POINT, 0);
    Send(mode, MOUSE_POINT, 1);
    EXPECT_TRUE(m_steps.names.empty());
    modetest::ExpectPointNear(camera->GetNodeTM(0).GetTrans(), Point3(30, 40, 0), kEps);

    m_selection.under = m_wall;
    Send(mode, MOUSE_POINT, 0);
    Send(mode, MOUSE_MOVE, 0);
    modetest::ExpectPointNear(camera->GetNodeTM(0).GetTrans(), Point3(30, 40, 0), kEps);
    Send(mode, MOUSE_POINT, 1);
    Ray ray;
    m_views.view.MapScreenToViewRay(200.0f, 150.0f, ray);
    const Point3 picked = ray.p * m_views.view.viewToWorld;
    const Point3 hit(picked.x, picked.y, 0.0f);
    const Matrix3 placed = camera->GetNodeTM(0);
    EXPECT_NEAR(Length(placed.GetTrans() - hit), Length(Point3(30, 40, 0) - hit), kEps);
    modetest::ExpectPointNear(Normalize(placed.GetTrans() - hit), Point3(0, 0, 1), kEps);
    modetest::ExpectPointNear(Normalize(placed.GetRow(2)), Point3(0, 0, 1), kEps);
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"ResID:20862"});
}

// Without a selection each command warns under its own caption and
// releases the align flyout's button.
TEST_F(PlaceHighlightTest, WithoutSelectionEachCommandWarns)
{
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(IDOK);
    Modal::TakeTranscript();
    PlaceHighlightCommandRun();
    AlignCameraCommandRun();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, L"Place Highlight");
    EXPECT_EQ(asked[1].caption, L"Align Camera to Normal");
}

} // namespace placehighlighttest
