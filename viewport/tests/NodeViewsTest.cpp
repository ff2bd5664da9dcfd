// Views through scene nodes: the camera, spot and grid views taken from
// their nodes, what the views do when the node changes or goes, and the
// formulas of the light views, the grid planes and the spot cone zoom.
#include <viewport/DefaultViews.h>
#include <viewport/LabelMenu.h>
#include <viewport/NodeViews.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewTypeSwitch.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewsMenu.h>
#include <viewport/intern/PanelServices.h>

#include <scene/tests/SceneFixture.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/AppShellServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/ShapeViewTracker.h>
#include <services/Viewport.h>

#include <baskel/Assert.h>
#include <drawsy/testing/RecordingGW.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/RightClickMenu.h>
#include <revoka/UndoManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// A camera whose state the tests write directly. The evaluation count tells whether a view asked
// the camera again or kept what it had, and the validity decides how long an answer lasts.
class ViewCamera : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570031, 0); }
    RefResult EvalCameraState(TimeValue, Interval& valid, CameraState* cs) override
    {
        ++evaluations;
        // Intersects with the caller's interval instead of replacing it, so a narrower validity
        // found earlier along the way survives.
        valid &= validity;
        *cs = state;
        return REF_SUCCEED;
    }
    // Writes into the same state that EvalCameraState hands out, so a zoom that passes its angle
    // to the camera can be read from state.fov and is seen at the next evaluation.
    void SetFOV(TimeValue, float fov) override { state.fov = fov; }
    float GetFOV(TimeValue) override { return state.fov; }

    CameraState state;
    Interval validity = FOREVER;
    int evaluations = 0;
};

// The light's counterpart of ViewCamera. Its validity stays FOREVER in these tests, so a second
// evaluation has to come from something other than a change of time.
class ViewLight : public LightObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570032, 0); }
    RefResult EvalLightState(TimeValue, Interval& valid, LightState* ls) override
    {
        ++evaluations;
        valid &= validity;
        *ls = state;
        return REF_SUCCEED;
    }

    LightState state;
    Interval validity = FOREVER;
    int evaluations = 0;
};

// Only the class number is meant to be asked of this mode; the other answers are inert. It can
// therefore stand on top of the stack without starting mouse handling or a redraw.
class TopMode : public CommandMode {
  public:
    explicit TopMode(int modeClass) : m_class(modeClass) {}
    int Class() override { return m_class; }
    int ID() override { return 0; }
    MouseCallBack* MouseProc(int*) override { return nullptr; }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    int m_class;
};

// The time, the active grid and the mode stack the views ask of the modes.
class NodeViewModes : public FixedTimeModeServices {
  public:
    INode* GridGetActiveNode() override { return activeGrid; }
    CommandMode* ModeStackGetTop() override { return top; }
    // Counts the pop but leaves top in place, so a test sees how often a pop was asked for while
    // the same mode still answers as the top one.
    void ModeStackPop() override { ++pops; }
    void ResetNodeDisplayCaches() override {}
    void RefreshViewDependentAxes() override {}

    INode* activeGrid = nullptr;
    CommandMode* top = nullptr;
    int pops = 0;
};

// The node-view answers with what the panel would do recorded.
class NodeViewPanel : public PanelServices {
  public:
    // The panel's effects become counters and short strings: "kind mode" for the buttons and "slot
    // text" for the labels. A null label text is recorded as an empty one, since a std::string
    // cannot be built from null.
    void InvalidateViewport(Viewport*, int) override { ++invalidations; }
    BOOL IsViewportValid(Viewport*) override { return valid; }
    void UpdateViewControlButtons(int kind, int mode) override
    {
        buttons.push_back(std::to_string(kind) + " " + std::to_string(mode));
    }
    void SetViewportLabel(int slot, const char* text) override
    {
        labels.push_back(std::to_string(slot) + " " + (text ? text : ""));
    }
    void CheckBkgEnvironmentChange(Viewport*) override {}
    // Every viewport sits in slot 1.
    int FindViewportIndex(HWND) override { return 1; }

    int invalidations = 0;
    // A test sets this to FALSE to play a viewport that still waits for its full redraw.
    BOOL valid = TRUE;
    std::vector<std::string> buttons;
    std::vector<std::string> labels;
};

constexpr float kPi = 3.14159265f;

// Puts a viewport of 400 x 200 into the default perspective view with the recording panel
// installed. Tests then add nodes, switch the view and send reference messages by hand. The
// window's aspect of 2 enters several expected angles and zooms below.
class NodeViewTest : public scenetest::SceneFixture {
  protected:
    // The scene is set up before the panel and taken down after it, so the panel is installed only
    // while there is a scene.
    void SetUp() override
    {
        SceneFixture::SetUp();
        InstallViewportServices(&m_panel);
        m_vp.width = 400;
        m_vp.height = 200;
        SetPerspUserView(m_vp, GetDefaultPerspectiveTM(), kDefaultPerspFOV, kDefaultPerspDistance);
    }
    void TearDown() override
    {
        InstallViewportServices(nullptr);
        SceneFixture::TearDown();
    }

    // Makes the object the node's object reference and sets the transform at time 0. The tests
    // that move the time rely on that one transform.
    Node* NodeWith(const char* name, Object* object, const Matrix3& tm = Matrix3())
    {
        Node* node = NewTestNode(name, nullptr, false);
        node->ReplaceReference(NODE_REF_OBJECT, object);
        node->SetNodeTransform(0, tm);
        return node;
    }
    // A camera 100 units up the y axis, turned a quarter about x.
    Node* NewCamera(ViewCamera*& camera)
    {
        // Handed back through the parameter, so a test can change the camera's state or read its
        // count after the node has been built.
        camera = new ViewCamera;
        Matrix3 tm = RotateXMatrix(kPi / 2.0f);
        tm.SetTrans(Point3(0.0f, 100.0f, 0.0f));
        return NodeWith("Camera01", camera, tm);
    }
    Node* NewLight(ViewLight*& light, int type)
    {
        light = new ViewLight;
        light->state.type = type;
        return NodeWith("Spot01", light, TransMatrix(Point3(0.0f, 0.0f, 50.0f)));
    }
    void AddUndoStep()
    {
        // The step's callbacks do nothing; it exists so that canUndo() is true and a later
        // emptying of the list can be seen.
        m_vp.viewUndo->addOp([](void*, int) {}, 0, nullptr, [](void*, int) {}, 0, nullptr, 0);
    }

    NodeViewModes m_modes;
    NodeViewPanel m_panel;
    Viewport m_vp;
};

// Compares the three axis rows and the translation row within a tolerance, since inverses and
// products leave rounding errors.
void ExpectSameMatrix(const Matrix3& expected, const Matrix3& actual, float tolerance = 1e-4f)
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(expected.GetRow(row)[col], actual.GetRow(row)[col], tolerance) << row << "," << col;
    }
}

TEST_F(NodeViewTest, ACameraViewTakesTheCamerasViewAgainOnlyWhenTheTimeLeavesItsValidity)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    camera->state.fov = 1.0f;
    camera->state.tdist = 80.0f;
    // Limits an evaluation to times 0 to 10, so time 5 may reuse it and time 20 may not.
    camera->validity = Interval(0, 10);
    SetCameraView(m_vp, node);
    ASSERT_EQ(node, m_vp.cameraRef->GetNode());
    EXPECT_EQ(node, m_vp.viewNode);
    EXPECT_EQ(node, m_panel.GetViewportCameraNode(&m_vp));
    EXPECT_EQ(nullptr, m_panel.GetViewportLightNode(&m_vp));
    EXPECT_EQ(kViewCamera, m_vp.viewType);

    UpdateCameraView(m_vp);
    EXPECT_EQ(1, camera->evaluations);
    EXPECT_FLOAT_EQ(1.0f, m_vp.projWords[2]);
    EXPECT_FLOAT_EQ(2.0f, m_vp.projWords[1]) << "the aspect of 400 x 200";
    EXPECT_FLOAT_EQ(80.0f, m_vp.focalDist) << "no target: the camera's target distance";
    // The view's matrix takes the world into the camera's space, which is the inverse of the
    // node's own placement in the world.
    ExpectSameMatrix(Inverse(node->GetObjTransformAfterSpaceWarps(0)), m_vp.worldToView);

    m_modes.time = 5;
    UpdateCameraView(m_vp);
    EXPECT_EQ(1, camera->evaluations) << "still valid";
    m_modes.time = 20;
    UpdateCameraView(m_vp);
    EXPECT_EQ(2, camera->evaluations) << "another time";

    // An orthographic camera with manual clipping.
    camera->state.isOrtho = TRUE;
    camera->state.manualClip = 1;
    camera->state.hither = 5.0f;
    camera->state.yon = 500.0f;
    // Time 30 again lies outside 0 to 10; the update must therefore evaluate the camera and meets
    // the state changed above.
    m_modes.time = 30;
    UpdateCameraView(m_vp);
    EXPECT_EQ(0, m_vp.perspective);
    // At distance 80 a field of view of 1 radian spans 2 x tan(0.5) x 80 = 87.4 units. Spread over
    // 400 pixels that is about 0.2185 a pixel; the factor 0.005 is 2 / 400.
    EXPECT_NEAR(std::tan(0.5f) * 80.0f * 0.005f, m_vp.zoom, 1e-6f);
    EXPECT_TRUE(m_vp.cameraRef->UsesManualClipping());
    EXPECT_FLOAT_EQ(5.0f, m_vp.hither);
    EXPECT_FLOAT_EQ(500.0f, m_vp.yon);
}

TEST_F(NodeViewTest, ZoomingACameraViewGivesItsCameraTheNewFieldOfView)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    camera->state.fov = 1.0f;
    camera->state.tdist = 80.0f;
    // Valid at time 0 alone, so moving the time further down is enough to make the view read the
    // camera again.
    camera->validity = Interval(0, 0);
    SetCameraView(m_vp, node);
    UpdateCameraView(m_vp);
    ZoomViewport(m_vp, 0.5f);
    // The zoom scales the width seen, which follows the tangent of the half angle, not the angle
    // itself. Half of tan(0.5) is 0.273, whose angle doubled is about 0.533 radians, not 0.5.
    const float narrower = 2.0f * std::atan(0.5f * std::tan(0.5f));
    EXPECT_NEAR(narrower, m_vp.projWords[2], 1e-6f);
    EXPECT_NEAR(narrower, camera->state.fov, 1e-6f);

    // A parallel camera: the angle that shows twice the width at the
    // target distance; the viewport's own field of view stays.
    camera->state.isOrtho = TRUE;
    // Without this step the evaluation of time 0 would still hold and the view would stay in
    // perspective.
    m_modes.time = 10;
    UpdateCameraView(m_vp);
    ASSERT_EQ(0, m_vp.perspective);
    const float fovBefore = m_vp.projWords[2];
    const float zoom = m_vp.zoom;
    ZoomViewport(m_vp, 2.0f);
    // The zoom is now about 0.1093 and doubling it gives 0.2185 x 400 = 87.4 units at distance 80.
    // That is a field of view of 1 radian: the earlier halving is undone.
    EXPECT_NEAR(2.0f * std::atan(2.0f * zoom * 400.0f / (2.0f * 80.0f)), camera->state.fov, 1e-6f);
    EXPECT_NEAR(2.0f * std::atan(2.0f * std::tan(narrower / 2.0f)), camera->state.fov, 1e-5f);
    EXPECT_FLOAT_EQ(fovBefore, m_vp.projWords[2]);
}

TEST_F(NodeViewTest, OnlyACameraNodeIsTakenAndANullNodeOnlyInvalidates)
{
    ViewLight* light = nullptr;
    Node* lightNode = NewLight(light, SPOT_LIGHT);
    // Counted before the call, so a reference taken and kept on the light would raise it.
    const int dependents = lightNode->NumDependents();
    SetCameraView(m_vp, lightNode);
    EXPECT_EQ(nullptr, m_vp.cameraRef->GetNode()) << "a light is no camera";
    EXPECT_EQ(dependents, lightNode->NumDependents()) << "and is not referred to";

    const int invalidations = m_panel.invalidations;
    SetCameraView(m_vp, nullptr);
    EXPECT_EQ(invalidations + 1, m_panel.invalidations);
    EXPECT_EQ(kViewCamera, m_vp.viewType) << "the light node still switched the type";
}

TEST_F(NodeViewTest, DeletingTheCameraLeavesTheDefaultViewPopsTheCameraModeAndEmptiesTheViewUndo)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    // Orthographic on purpose: the view starts without perspective, so finding it on afterwards
    // proves that the default view was set and not merely left alone.
    camera->state.isOrtho = TRUE;
    SetCameraView(m_vp, node);
    UpdateCameraView(m_vp);
    ASSERT_EQ(0, m_vp.perspective);
    m_vp.active = 1;
    // The mode must outlive the message below, as m_modes keeps a bare pointer to it.
    TopMode cameraMode(13);
    m_modes.top = &cameraMode;
    AddUndoStep();

    // The message is sent by hand while the node still exists, which makes the count and pointer
    // checks below possible.
    node->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    EXPECT_EQ(nullptr, m_vp.cameraRef->GetNode());
    EXPECT_EQ(nullptr, m_vp.viewNode);
    EXPECT_EQ(kViewPerspective, m_vp.viewType);
    EXPECT_EQ(1, m_vp.perspective);
    ExpectSameMatrix(GetDefaultPerspectiveTM(), m_vp.worldToView);
    EXPECT_FLOAT_EQ(kDefaultPerspDistance, m_vp.focalDist);
    // Exactly one button update is expected, so the leaving of the camera view must not refresh
    // them twice.
    EXPECT_EQ(std::vector<std::string>{"0 7"}, m_panel.buttons);
    EXPECT_EQ(1, m_modes.pops);
    EXPECT_FALSE(m_vp.viewUndo->canUndo());
}

TEST_F(NodeViewTest, InBatchModeADeletedCameraOrLightIsOnlyForgotten)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    SetCameraView(m_vp, node);
    // From here on a lost node clears the pointers, but the view type stays as it was; without
    // batch mode the same message also sets a default view.
    m_preferences.batchMode = TRUE;
    node->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    EXPECT_EQ(nullptr, m_vp.cameraRef->GetNode());
    EXPECT_EQ(nullptr, m_vp.viewNode);
    EXPECT_EQ(kViewCamera, m_vp.viewType);

    ViewLight* light = nullptr;
    Node* lightNode = NewLight(light, SPOT_LIGHT);
    // The spot view is set straight over the camera view whose node is already gone, so the switch
    // must cope with an empty camera reference.
    SetSpotView(m_vp, lightNode);
    ASSERT_EQ(lightNode, m_vp.viewNode);
    lightNode->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    EXPECT_EQ(nullptr, m_vp.spotRef->GetNode());
    EXPECT_EQ(nullptr, m_vp.viewNode) << "no pointer to the deleted light stays";
    EXPECT_EQ(kViewSpot, m_vp.viewType);
}

TEST_F(NodeViewTest, AChangedCameraIsTakenAgainAndARenamedOneRelabelsTheSlot)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    SetCameraView(m_vp, node);
    UpdateCameraView(m_vp);
    const int evaluations = camera->evaluations;
    // The camera is valid forever, so a second update with nothing changed evaluates nothing. This
    // fixes the baseline for the change message.
    UpdateCameraView(m_vp);
    ASSERT_EQ(evaluations, camera->evaluations);

    node->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    UpdateCameraView(m_vp);
    EXPECT_EQ(evaluations + 2, camera->evaluations) << "once on the message, once on the update";

    drawsytest::RecordingGW gw;
    // The window is lent for the relabelling and taken back at the end, because it is a local that
    // ends before the viewport does.
    m_vp.gw = &gw;
    node->SetNodeNameRaw("Overhead");
    node->NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_NAMECHANGE);
    // The leading 1 is the slot that the stubbed FindViewportIndex answers for every window.
    EXPECT_EQ(std::vector<std::string>{"1 Overhead"}, m_panel.labels);
    m_vp.gw = nullptr;
}

TEST_F(NodeViewTest, SwitchingToAFixedViewReleasesTheCamera)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    SetCameraView(m_vp, node);
    // Counted while the view still holds the camera; the switch has to lower it by exactly one.
    const int before = node->NumDependents();
    SetFixedView(m_vp, kViewFront, 0);
    EXPECT_EQ(nullptr, m_vp.cameraRef->GetNode());
    EXPECT_EQ(before - 1, node->NumDependents());
    EXPECT_FALSE(m_vp.cameraRef->UsesManualClipping());
}

TEST_F(NodeViewTest, TheHorizonIsDrawnBeyondTheFarPlaneWhichThenComesBack)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    drawsytest::RecordingGW gw;
    m_vp.gw = &gw;
    SetCameraView(m_vp, node);
    UpdateCameraView(m_vp);
    // Remembered because drawing the horizon moves the far plane for a while; the check after
    // drawing shows that the old value is back.
    const float yon = m_vp.yon;
    DrawCameraHorizon(m_vp);
    EXPECT_EQ(0, gw.Count("polyline")) << "the camera shows no horizon";
    // No update follows this change, so the horizon flag has to be read from the camera at drawing
    // time.
    camera->state.horzLine = TRUE;
    DrawCameraHorizon(m_vp);
    EXPECT_EQ(8, gw.Count("polyline"));
    EXPECT_FLOAT_EQ(yon, m_vp.yon);
    m_vp.gw = nullptr;
}

TEST_F(NodeViewTest, ASpotViewIsPerspectiveAndADirectionalViewOrthographic)
{
    ViewLight* spot = nullptr;
    Node* spotNode = NewLight(spot, SPOT_LIGHT);
    // The falloff is the larger of the two cones and sets the view: half of 45 degrees has a
    // tangent of 0.414, doubled for the aspect of 2. The field of view comes to about 79.3
    // degrees.
    spot->state.hotsize = 40.0f;
    spot->state.fallsize = 45.0f;
    SetSpotView(m_vp, spotNode);
    UpdateSpotView(m_vp);
    EXPECT_EQ(kViewSpot, m_vp.viewType);
    EXPECT_EQ(1, m_vp.perspective);
    EXPECT_NEAR(2.0f * std::atan(std::tan(22.5f * kPi / 180.0f) * 2.0f), m_vp.projWords[2], 1e-5f);
    ExpectSameMatrix(Inverse(spotNode->GetObjTransformAfterSpaceWarps(0)), m_vp.worldToView);

    // Still valid, but a viewport waiting for a full redraw takes it again.
    UpdateSpotView(m_vp);
    EXPECT_EQ(1, spot->evaluations);
    m_panel.valid = FALSE;
    UpdateSpotView(m_vp);
    EXPECT_EQ(2, spot->evaluations);

    ViewLight* direct = nullptr;
    Node* directNode = NewLight(direct, DIRECT_LIGHT);
    direct->state.fallsize = 50.0f;
    // Taken while the spot is still viewed, so the drop by one below is the view's own reference
    // being released.
    const int spotDependents = spotNode->NumDependents();
    SetSpotView(m_vp, directNode);
    UpdateSpotView(m_vp);
    EXPECT_EQ(0, m_vp.perspective);
    EXPECT_FLOAT_EQ(0.5f, m_vp.zoom) << "50 x 400 x 2 / (200 x 400)";
    EXPECT_EQ(spotDependents - 1, spotNode->NumDependents()) << "the spot was let go";
}

TEST_F(NodeViewTest, ALostLightLeavesThePerspectiveOrTheUserView)
{
    // A spot falls back to the perspective view and a directional light to the user view, so each
    // keeps its kind of projection. A light that merely changes its type is let go in the same way
    // as a deleted one.
    const struct {
        int type;
        RefMessage message;
        int viewType;
    } cases[] = {{SPOT_LIGHT, REFMSG_TARGET_DELETED, kViewPerspective},
                 {DIRECT_LIGHT, REFMSG_TARGET_DELETED, kViewUser},
                 {SPOT_LIGHT, kRefMsgLightTypeChanged, kViewPerspective}};
    for (const auto& c : cases) {
        ViewLight* light = nullptr;
        Node* node = NewLight(light, c.type);
        SetSpotView(m_vp, node);
        UpdateSpotView(m_vp);
        // Gives the list something to lose; otherwise canUndo() would be false even if the message
        // emptied nothing.
        AddUndoStep();
        node->NotifyDependents(FOREVER, PART_ALL, c.message);
        EXPECT_EQ(c.viewType, m_vp.viewType) << c.type << " " << c.message;
        EXPECT_EQ(nullptr, m_vp.spotRef->GetNode());
        EXPECT_FALSE(m_vp.viewUndo->canUndo());
    }
}

TEST_F(NodeViewTest, AGridViewLooksSquareOntoTheActiveGridOrTheHomeGrid)
{
    // The sub-type picks the plane and is set before the view, since SetGridView reads it. With no
    // active grid the home grid is used.
    m_vp.SetViewSubType(3);
    SetGridView(m_vp);
    EXPECT_EQ(kViewGrid, m_vp.viewType);
    EXPECT_EQ(0, m_vp.perspective);
    ExpectSameMatrix(HomeGridViewTM(3), m_vp.worldToView);
    EXPECT_TRUE(m_vp.viewUndo->canUndo()) << "one view undo step";

    Matrix3 gridTM = RotateZMatrix(0.3f);
    gridTM.SetTrans(Point3(10.0f, 20.0f, 30.0f));
    Node* grid = NewTestNode("Grid01");
    grid->SetNodeTransform(0, gridTM);
    m_modes.activeGrid = grid;
    m_vp.SetViewSubType(2);
    // No second SetGridView: the update itself must notice that a grid has become active and take
    // a reference to it.
    UpdateGridView(m_vp);
    EXPECT_EQ(grid, m_vp.gridViewRef->GetNode()) << "the activated grid is taken up";
    // The plane's turn is applied first and the grid's own transform after it; the inverse of both
    // takes the world to the view.
    ExpectSameMatrix(Inverse(GridPlaneRotation(2) * grid->GetObjectTransform(0)), m_vp.worldToView);

    grid->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    EXPECT_EQ(nullptr, m_vp.gridViewRef->GetNode());
    // Cleared by hand, since otherwise the next update would simply take up the same grid again.
    m_modes.activeGrid = nullptr;
    UpdateGridView(m_vp);
    ExpectSameMatrix(HomeGridViewTM(2), m_vp.worldToView);
}

// A tracker that follows the node it is given; the transform of the
// chosen sub-shape is set by the test.
class FakeShapeTracker : public ShapeViewTracker {
  public:
    // A member of the fixture: like every tracker, it is not deleted when
    // the last shape view lets go.
    ~FakeShapeTracker() override { DeleteAllRefsToMe(); }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    INode* ShapeViewTrackerGetNode() override { return node; }
    Matrix3 ShapeViewTrackerGetSplineTM(TimeValue) override { return spline; }
    // Sends a message to whatever refers to the tracker, the way a real one announces a change of
    // its choice.
    void Tell(RefMessage message) { NotifyDependents(FOREVER, PART_ALL, message); }

    INode* node = nullptr;
    Matrix3 spline;
};

// Adds an installed tracker to the node view tests. SetShapeView and UpdateShapeView ask it for
// the node and the sub-shape's transform, while its messages reach the view through the reference
// that the view holds on it.
class ShapeViewTest : public NodeViewTest {
  protected:
    void SetUp() override
    {
        NodeViewTest::SetUp();
        SetShapeViewTracker(&m_tracker);
    }
    void TearDown() override
    {
        SetShapeViewTracker(nullptr);
        // The tracker belongs to this derived fixture and dies before the viewport of the base.
        // The view's references are dropped here, so none of them points at a destroyed tracker.
        m_vp.shapeViewRef->DeleteAllRefsFromMe();
        NodeViewTest::TearDown();
    }
    // Turned, scaled by 2 and moved, so a view that forgot to remove the scale would differ from
    // the expected matrix.
    Matrix3 ShapeTM()
    {
        Matrix3 tm = RotateYMatrix(0.4f);
        tm.Scale(Point3(2.0f, 2.0f, 2.0f));
        tm.SetTrans(Point3(30.0f, -10.0f, 5.0f));
        return tm;
    }

    FakeShapeTracker m_tracker;
};

TEST_F(ShapeViewTest, AShapeViewLooksSquareOntoTheTrackedShapeWithoutItsScale)
{
    Node* shape = NewTestNode("Line01");
    shape->SetNodeTransform(0, ShapeTM());
    m_tracker.node = shape;
    m_tracker.spline = TransMatrix(Point3(1.0f, 2.0f, 0.0f));
    AddUndoStep();
    SetShapeView(m_vp);

    EXPECT_EQ(kViewShape, m_vp.viewType);
    EXPECT_EQ(0, m_vp.perspective);
    EXPECT_EQ(shape, m_vp.shapeViewRef->GetNode());
    Matrix3 unscaled = shape->GetObjectTransform(0);
    // The scale is taken out of the shape's transform before the sub-shape's one is multiplied in,
    // so one unit in the view stays one unit in the world.
    unscaled.NoScale();
    ExpectSameMatrix(Inverse(m_tracker.spline * unscaled), m_vp.worldToView);
    EXPECT_TRUE(m_vp.viewUndo->canUndo()) << "one view undo step";

    // The pan moves the view; deleting the shape leaves the view on no node.
    m_vp.panOffset = Point3(5.0f, 0.0f, 0.0f);
    UpdateShapeView(m_vp);
    Matrix3 panned = Inverse(m_tracker.spline * unscaled);
    // The pan is added after the inverse, which means along the view's axes and not the world's.
    panned.Translate(m_vp.panOffset);
    ExpectSameMatrix(panned, m_vp.worldToView);
    shape->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    EXPECT_EQ(nullptr, m_vp.shapeViewRef->GetNode());
    EXPECT_FALSE(m_vp.viewUndo->canUndo());
}

TEST_F(ShapeViewTest, TheViewFollowsTheTrackersChoiceAndItsMessages)
{
    Node* first = NewTestNode("Line01");
    Node* second = NewTestNode("Circle01");
    second->SetNodeTransform(0, ShapeTM());
    SetShapeView(m_vp);
    EXPECT_EQ(nullptr, m_vp.shapeViewRef->GetNode()) << "nothing chosen yet";

    m_tracker.node = first;
    UpdateShapeView(m_vp);
    EXPECT_EQ(first, m_vp.shapeViewRef->GetNode());
    // Includes the view's own reference, so one less after the switch means that the view let the
    // first shape go.
    const int held = first->NumDependents();
    m_tracker.node = second;
    // A marker value: it survives if the view is not framed again and is replaced if it is.
    m_vp.zoom = 3.0f;
    UpdateShapeView(m_vp);
    EXPECT_EQ(second, m_vp.shapeViewRef->GetNode());
    EXPECT_EQ(held - 1, first->NumDependents()) << "the first shape is let go";
    EXPECT_NE(3.0f, m_vp.zoom) << "a newly chosen shape is framed anew";

    // 291-294 drop the node (the next update takes the choice again); 295
    // only redraws; another view type stops the messages.
    struct Case {
        RefMessage message;
        int viewType;
        bool keepsNode;
        // Filled from __LINE__, so a failure's trace names the row of the table that it came from.
        int line;
    };
    const Case cases[] = {
        {kRefMsgShapeViewFirst, kViewShape, false, __LINE__},
        {kRefMsgShapeViewLastDrop, kViewShape, false, __LINE__},
        {kRefMsgShapeViewLast, kViewShape, true, __LINE__},
        {kRefMsgShapeViewFirst, kViewTop, true, __LINE__},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_vp.viewType = kViewShape;
        // The case before may have dropped the node, so each case first takes the tracker's choice
        // again as a shape view. The type under test is assigned afterwards, directly, so that
        // switching does not release the node.
        UpdateShapeView(m_vp);
        m_vp.viewType = c.viewType;
        const int before = m_panel.invalidations;
        m_tracker.Tell(c.message);
        EXPECT_EQ(c.keepsNode, m_vp.shapeViewRef->GetNode() == second);
        // A message that arrives under another view type must cause no invalidation, even though
        // the reference is still held.
        EXPECT_EQ(c.viewType == kViewShape, m_panel.invalidations > before);
    }
}

TEST_F(ShapeViewTest, WithoutATrackerAShapeViewFollowsNothing)
{
    // TearDown clears the tracker once more; here it has to be gone before the view is set.
    SetShapeViewTracker(nullptr);
    SetShapeView(m_vp);
    EXPECT_EQ(kViewShape, m_vp.viewType);
    EXPECT_EQ(0, m_vp.perspective);
    EXPECT_FLOAT_EQ(1.0f, m_vp.zoom);
    EXPECT_EQ(nullptr, m_vp.shapeViewRef->GetNode());
    UpdateShapeView(m_vp);
    EXPECT_EQ(nullptr, m_vp.shapeViewRef->GetNode());
}

// Undo puts a grid or shape view back through its node (the top view let
// the node go): within the undo it records no step and empties nothing,
// and the next redraw finds the node already held, so redo survives.
TEST_F(ShapeViewTest, UndoingBackToAGridOrShapeViewTakesItsNodeAgainAndKeepsTheHistory)
{
    Node* grid = NewTestNode("Grid01");
    Matrix3 gridTM = RotateZMatrix(0.3f);
    gridTM.SetTrans(Point3(10.0f, 20.0f, 30.0f));
    grid->SetNodeTransform(0, gridTM);
    Node* shape = NewTestNode("Line01");
    shape->SetNodeTransform(0, ShapeTM());
    m_modes.activeGrid = grid;
    m_tracker.node = shape;

    // Set and update functions as pointers, so both kinds of view run through the same sequence of
    // steps.
    const struct {
        int viewType;
        void (*set)(Viewport&);
        void (*update)(Viewport&);
    } cases[] = {{kViewGrid, SetGridView, UpdateGridView}, {kViewShape, SetShapeView, UpdateShapeView}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewType);
        // Both cases start from the perspective view, so the second does not begin in the top view
        // that the first one ended with.
        SetActiveViewType(m_vp, kViewPerspective);
        c.set(m_vp);
        // The before and after records enclose zoom and pan as one change, and the undo below has
        // to return to the state after it.
        RecordViewUndo(m_vp, kViewUndoBefore, 0);
        SetViewportZoom(m_vp, 2.0f, nullptr);
        PanViewportBy(m_vp, 30.0f, -10.0f);
        RecordViewUndo(m_vp, kViewUndoAfter, 0);
        // Brings the matrix to what a redraw produces, so it can be compared with the one after
        // undo and another redraw.
        c.update(m_vp);
        const Matrix3 zoomedTM = m_vp.worldToView;
        SetFixedView(m_vp, kViewTop, 1);
        ASSERT_EQ(nullptr, c.viewType == kViewGrid ? m_vp.gridViewRef->GetNode() : m_vp.shapeViewRef->GetNode());
        const int undos = m_vp.viewUndo->undoCount();
        // The assert count is taken before the undo and compared after the redo, which catches
        // misuse that leaves the visible state correct.
        const int asserts = GetAssertCount();

        ASSERT_TRUE(m_vp.viewUndo->undo());
        EXPECT_EQ(c.viewType, m_vp.viewType);
        EXPECT_EQ(c.viewType == kViewGrid ? static_cast<INode*>(grid) : shape,
                  c.viewType == kViewGrid ? m_vp.gridViewRef->GetNode() : m_vp.shapeViewRef->GetNode());
        EXPECT_FLOAT_EQ(2.0f, m_vp.zoom);
        // The redraw that follows an undo. If it took the node for a newly chosen one, it could
        // frame the view anew or empty the list, and the redo below would be lost.
        c.update(m_vp);
        ExpectSameMatrix(zoomedTM, m_vp.worldToView);
        EXPECT_EQ(undos - 1, m_vp.viewUndo->undoCount());
        EXPECT_EQ(1, m_vp.viewUndo->redoCount()) << "the redraw kept the history";

        ASSERT_TRUE(m_vp.viewUndo->redo());
        EXPECT_EQ(kViewTop, m_vp.viewType);
        EXPECT_EQ(asserts, GetAssertCount()) << "no step added or list emptied while undoing";
    }
}

// The menu's items as "id:text", a grayed one with a "~" in front, a popup
// as ">text", a separator as "-".
std::vector<std::string> MenuItems(HMENU menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        MENUITEMINFOA info = {};
        // Windows needs the structure's size here, and cch must hold the buffer's size anew for
        // each item, as the call overwrites it with the text's length.
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        // TRUE asks by position, because separators and popups have no command id of their own to
        // ask by.
        GetMenuItemInfoA(menu, i, TRUE, &info);
        const std::string grayed = info.fState & MFS_GRAYED ? "~" : "";
        // Separators are tested first and popups second, so a grayed state is marked on plain
        // items alone. Texts of more than 63 characters are cut by the buffer.
        if (info.fType & MFT_SEPARATOR)
            items.push_back("-");
        else if (info.hSubMenu)
            items.push_back(">" + std::string(text));
        else
            items.push_back(grayed + std::to_string(info.wID) + ":" + text);
    }
    return items;
}

TEST_F(NodeViewTest, TheViewsMenuListsTenCamerasThenMoreAndOnlySpotAndDirectionalLights)
{
    HMENU menu = CreatePopupMenu();
    // An item that is there beforehand has to vanish, which shows that filling starts from an
    // empty menu.
    AppendMenuA(menu, MF_STRING, 1, "stale");
    // The comma makes the fill finish before the menu is read, so both fit into one initialiser.
    std::vector<std::string> items = (FillViewsMenuItems(menu, true), MenuItems(menu));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ("40182:Perspective", items.front()) << "no cameras or lights: no separators";
    EXPECT_EQ(12u, items.size());

    std::vector<Node*> cameras;
    for (int i = 0; i < 12; ++i) {
        ViewCamera* camera = nullptr;
        cameras.push_back(NewCamera(camera));
        cameras.back()->SetNodeNameRaw(("Cam" + std::to_string(i)).c_str());
    }
    // Four light types, of which two may appear. The names carry the type's number, so "Light1"
    // and "Light2" in the menu identify the ones taken.
    for (int type : {OMNI_LIGHT, SPOT_LIGHT, DIRECT_LIGHT, 3}) {
        ViewLight* light = nullptr;
        NewLight(light, type)->SetNodeNameRaw(("Light" + std::to_string(type)).c_str());
    }
    // The low word counts the cameras and the high word the lights, so the value is 12 + 2 x
    // 65536. It gives all 12 cameras although the menu lists ten.
    EXPECT_EQ(MAKELONG(12, 2), FillViewsMenuItems(nullptr, true)) << "counting only";
    const DWORD counts = FillViewsMenuItems(menu, true);
    EXPECT_EQ(MAKELONG(12, 2), counts);
    items = MenuItems(menu);
    // Ten cameras and "More Cameras..." make 11, then follow a separator, two lights, a separator
    // and the 12 standard views: 27 items.
    ASSERT_EQ(11u + 1u + 2u + 1u + 12u, items.size());
    EXPECT_EQ("160:Cam0", items[0]);
    // Ids run on with the index: camera 9 has 160 + 9 = 169 and light 1 has 228 + 1 = 229.
    EXPECT_EQ("169:Cam9", items[9]);
    EXPECT_EQ(std::string("317:More Cameras..."), items[10]);
    EXPECT_EQ("-", items[11]);
    EXPECT_EQ("228:Light1", items[12]);
    EXPECT_EQ("229:Light2", items[13]);
    EXPECT_EQ("-", items[14]);
    EXPECT_EQ("40215:Shape", items.back());
    DestroyMenu(menu);

    EXPECT_EQ(cameras[11], FindNthViewCamera(11)) << "the ones beyond the menu are reached too";
    // Index 12 is one past the last of the 12 cameras and answers null.
    EXPECT_EQ(nullptr, FindNthViewCamera(12));
    EXPECT_STREQ("Light2", FindNthViewLight(1)->GetNodeName());
}

// Two saved layouts, no room for another and the second one open, which covers both reasons for a
// grayed item in one popup.
class SavedTrackViews : public NeutralAnimationServices {
  public:
    int GetNumSavedTrackViews() override { return 2; }
    const char* GetSavedTrackViewName(int index) override { return index == 0 ? "Keys" : "Curves"; }
    BOOL CanAddSavedTrackView() override { return FALSE; }
    BOOL IsSavedTrackViewOpen(int index) override { return index == 1; }
};

// A position without a popup answers "no popup", so it cannot be mistaken for a popup that exists
// but is empty.
std::vector<std::string> PopupItems(HMENU menu, int position)
{
    HMENU popup = GetSubMenu(menu, position);
    return popup ? MenuItems(popup) : std::vector<std::string>{"no popup"};
}

TEST_F(NodeViewTest, TheStandardViewsEndWithTrackGridAndPluginViewPopupsOwnedByTheMenu)
{
    SavedTrackViews trackViews;
    InstallAnimationServices(&trackViews);
    HMENU menu = CreatePopupMenu();
    FillViewsMenuItems(menu, true);
    const std::vector<std::string> items = MenuItems(menu);
    // With no cameras or lights in the scene the standard views start at position 0, so the popups
    // stand at 8, 9 and 10.
    ASSERT_EQ(12u, items.size());
    EXPECT_EQ("40062:Right", items[7]);
    EXPECT_EQ(">Track View", items[8]);
    EXPECT_EQ(">Grid", items[9]);
    EXPECT_EQ(">Extended", items[10]);
    EXPECT_EQ("40215:Shape", items[11]);
    // The saved layouts after "New" (grayed: no more can be added) and a
    // separator, an open one grayed; the template's placeholders are gone.
    const std::vector<std::string> track = {"~40196:New", "-", "40299:Keys", "~40300:Curves"};
    EXPECT_EQ(track, PopupItems(menu, 8));
    const std::vector<std::string> grid = {"40135:Active Plane", "40315:Top",   "40316:Left", "40317:Right",
                                           "40318:Bottom",       "40319:Front", "40320:Back"};
    EXPECT_EQ(grid, PopupItems(menu, 9));
    EXPECT_TRUE(PopupItems(menu, 10).empty());

    // Filling again replaces the popups: the old ones are destroyed with
    // their items, the new ones belong to the menu.
    HMENU oldGrid = GetSubMenu(menu, 9);
    FillViewsMenuItems(menu, true);
    EXPECT_FALSE(IsMenu(oldGrid));
    EXPECT_TRUE(IsMenu(GetSubMenu(menu, 9)));
    // Destroying a menu destroys its popups with it, so the new ones need no call of their own.
    DestroyMenu(menu);
    InstallAnimationServices(nullptr);
}

TEST_F(NodeViewTest, ChooseAViewListsEveryCameraAndGivesTheChosenIndex)
{
    // Two more cameras than the menu lists by name, so index 11 can be chosen through the dialog
    // but not from the menu.
    for (int i = 0; i < 12; ++i) {
        ViewCamera* camera = nullptr;
        NewCamera(camera)->SetNodeNameRaw(("Cam" + std::to_string(i)).c_str());
    }
    ViewLight* light = nullptr;
    NewLight(light, SPOT_LIGHT)->SetNodeNameRaw("Spot");
    struct Case {
        bool lights;
        int select;
        UINT command;
        bool chosen;
        int index;
        int listed;
    } cases[] = {
        {false, 11, IDOK, true, 11, 12},
        {false, 3, IDCANCEL, false, -1, 12},
        {false, -1, IDOK, false, -1, 12},
        {true, 0, IDOK, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        int listed = 0;
        ModalAnswer answer;
        // Runs while the dialog is open: it counts the rows, selects one and presses the button.
        // It captures locals by reference, which holds because ChooseViewDialog returns before
        // they go out of scope.
        answer.drive = [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, 1104);
            listed = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            // An index of -1 clears a list box's selection, so the third case presses OK with
            // nothing selected and must count as no choice.
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.select), 0);
            SendMessageA(dialog, WM_COMMAND, c.command, 0);
        };
        Modal::QueueAnswer(answer);
        EXPECT_EQ(c.chosen, ChooseViewDialog(nullptr, nullptr, c.lights));
        // The chosen index is kept outside the dialog, so a cancelled one has to reset it to -1
        // and not leave the 11 of the first case.
        EXPECT_EQ(c.index, GetChosenViewIndex());
        EXPECT_EQ(c.listed, listed);
    }
}

// The label menu as the template gives it; destroyed with the fixture.
class LabelMenuTest : public NodeViewTest {
  protected:
    void SetUp() override
    {
        NodeViewTest::SetUp();
        InstallSelectServices(&m_select);
        m_menus = LoadMenuA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kViewportMenusTemplateId));
        ASSERT_NE(nullptr, m_menus);
        // Belongs to m_menus; it is not destroyed by itself and is invalid once m_menus is.
        m_label = GetSubMenu(m_menus, 0);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordCommand;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LabelMenuTestMain";
        // The class stays registered for the process, so in later tests this call fails and the
        // window is created from the first registration. That is why its result is not checked.
        RegisterClassA(&wc);
        m_main = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        s_commands.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_main);
        DestroyMenu(m_menus);
        InstallSelectServices(nullptr);
        NodeViewTest::TearDown();
    }
    // Keeps the whole wParam, so both the command id and the high word that marks its source can
    // be compared. The message then takes its default course.
    static LRESULT CALLBACK RecordCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND)
            s_commands.push_back(wParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // "+" checked, "~" grayed, "x" gone, else "".
    std::string State(UINT id)
    {
        // GetMenuState answers -1, seen here as an unsigned value, when the menu has no item of
        // that id. That case is sorted out first, because -1 also has the checked and grayed bits
        // set.
        const UINT state = GetMenuState(m_label, id, MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1))
            return "x";
        return std::string(state & MF_CHECKED ? "+" : "") + (state & MF_GRAYED ? "~" : "");
    }
    std::string Text(UINT id)
    {
        char text[64] = {};
        GetMenuStringA(m_label, id, text, sizeof text, MF_BYCOMMAND);
        return text;
    }

    // Logs what is selected, and whether a hold was open at the clear, so that a selection made
    // outside an undo step reads differently.
    class Selection : public NeutralSelectServices {
      public:
        int ClearSelection(int, int, int) override
        {
            log += theHold.Holding() ? "clear " : "clear(outside) ";
            return 1;
        }
        int SelectNode(INode* node, int, int, int) override
        {
            log += std::string("select ") + node->GetNodeName();
            return 1;
        }
        std::string log;
    };

    // Static because the window procedure is a plain callback with no fixture to reach; SetUp
    // empties it for each test.
    static std::vector<WPARAM> s_commands;
    Selection m_select;
    HMENU m_menus = nullptr;
    HMENU m_label = nullptr;
    HWND m_main = nullptr;
};
std::vector<WPARAM> LabelMenuTest::s_commands;

TEST_F(LabelMenuTest, PreparingTheMenuFollowsTheViewportsState)
{
    struct Case {
        const char* name;
        int level;
        int enabled;
        int clipping;
        BOOL noDegrade;
        // Lists just the items a case is about; an id left out is not checked.
        std::vector<std::pair<UINT, std::string>> states;
    } cases[] = {
        {"wireframe user view",
         6,
         1,
         0,
         FALSE,
         {{40120, "+"},
          {40118, ""},
          {40121, "+"},
          {40126, ""},
          {40297, "~"},
          {40122, "x"},
          {40182, "+"},
          {40247, "x"},
          {40248, "x"},
          {40137, "~"},
          {40369, ""}}},
        {"facets, disabled, clipped",
         3,
         0,
         1,
         FALSE,
         {{40260, "+"}, {40120, ""}, {40126, "+"}, {40297, ""}, {40369, "+"}}},
        {"bounding box without degradation", 7, 1, 0, TRUE, {{40263, "+"}, {40297, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyMenu(m_menus);
        // Preparing deletes items, so each case loads the template afresh and the positions do not
        // depend on the case before.
        m_menus = LoadMenuA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kViewportMenusTemplateId));
        m_label = GetSubMenu(m_menus, 0);
        m_vp.displayLevel = c.level;
        m_vp.enabled = c.enabled;
        m_vp.clippingOn = c.clipping;
        PrepareLabelMenu(m_vp, c.noDegrade, m_label);
        for (const auto& [id, state] : c.states)
            EXPECT_EQ(state, State(id)) << id;
    }
    // Neither "Select" item nor their separator: "Undo" follows the views.
    EXPECT_EQ(kLabelMenuViewsPosition - 1, GetSubMenu(m_label, 12) ? 12 : -1) << "the safe frame item is gone";
    EXPECT_EQ(40137u, GetMenuItemID(m_label, 14)) << "views, separator, undo";
    EXPECT_EQ("&Undo", Text(40137));
    EXPECT_NE(nullptr, GetSubMenu(m_label, 2)) << "the other levels stay reachable";
}

// The main toolbar's buttons, enabled unless listed.
class LabelMenuToolbar : public NeutralStatusServices {
  public:
    BOOL MainToolbarIsButtonEnabled(int id) override { return disabled.count(id) ? FALSE : TRUE; }
    std::set<int> disabled;
};

TEST_F(LabelMenuTest, ObjectMenusShowTheTransformModeTheToolbarAllowsAndTheChildrenThereAre)
{
    LabelMenuToolbar toolbar;
    InstallStatusServices(&toolbar);
    // A selected parent with an unselected child: both children items.
    Node* parent = NewTestNode("Parent");
    Node* child = NewTestNode("Child", parent);
    // The child comes and goes from the selection below while the parent stays selected, which
    // switches "select children" and "deselect children" in opposite directions.
    parent->SetNodeSelectedBit();
    struct Case {
        int modeClass;
        std::set<int> disabled;
        bool childSelected;
        const char* scaleText;
        std::string move, rotate, scale, selectChildren, deselectChildren;
    } cases[] = {
        {MOVE_COMMAND, {}, false, "Scale", "+", "", "", "", "~"},
        {SCALE_COMMAND, {50002}, true, "Non-uniform Scale", "", "~", "+", "~", ""},
        {USCALE_COMMAND, {}, false, "Uniform Scale", "", "", "+", "", "~"},
        {SQUASH_COMMAND, {50001, 50003}, false, "Squash", "~", "", "+~", "", "~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleText);
        TopMode mode(c.modeClass);
        // Points at a local of this round of the loop and is set again in the next; after the loop
        // it is cleared, before other code can ask for the top mode.
        m_modes.top = &mode;
        toolbar.disabled = c.disabled;
        if (c.childSelected)
            child->SetNodeSelectedBit();
        else
            child->ClearNodeSelectedBit();
        DestroyMenu(m_menus);
        m_menus = LoadMenuA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kViewportMenusTemplateId));
        m_label = GetSubMenu(m_menus, 1); // "Geometry"
        PrepareLabelMenu(m_vp, FALSE, m_label);
        // One item serves every kind of scaling and takes its text from the current mode; in move
        // mode it shows the general word.
        EXPECT_EQ(c.scaleText, Text(40167));
        EXPECT_EQ(c.move, State(40161));
        EXPECT_EQ(c.rotate, State(40162));
        // Checked and grayed are independent: with squash active and button 50003 disabled, the
        // item shows both.
        EXPECT_EQ(c.scale, State(40167));
        EXPECT_EQ(c.selectChildren, State(40180));
        EXPECT_EQ(c.deselectChildren, State(40181));
    }
    m_modes.top = nullptr;
    InstallStatusServices(nullptr);
}

TEST_F(LabelMenuTest, ACameraViewNamesItsCameraAndOffersNoTargetItLacks)
{
    ViewCamera* camera = nullptr;
    Node* node = NewCamera(camera);
    SetCameraView(m_vp, node);
    AddUndoStep();
    // Fetched by position before preparing, which may delete items and shift the positions; the
    // handle itself stays good.
    HMENU views = GetSubMenu(m_label, kLabelMenuViewsPosition);
    ASSERT_NE(nullptr, views);
    PrepareLabelMenu(m_vp, FALSE, m_label);
    EXPECT_EQ("Select Camera", Text(40247));
    EXPECT_EQ("", State(40247));
    // The camera node has no target, so the item is kept but grayed, while a user view has both
    // select items removed.
    EXPECT_EQ("~", State(40248));
    EXPECT_EQ("", State(40137)) << "the view undo can undo";
    EXPECT_EQ("~", State(40138));
    // 160 is the first camera's id in the views menu, so the camera in view is the one checked.
    EXPECT_EQ(MF_CHECKED, GetMenuState(views, 160, MF_BYCOMMAND) & MF_CHECKED);
    // The separator after "Select Target" is gone.
    const int select = 14;
    EXPECT_EQ(40247u, GetMenuItemID(m_label, select));
    EXPECT_EQ(40248u, GetMenuItemID(m_label, select + 1));
    EXPECT_EQ(40137u, GetMenuItemID(m_label, select + 2));

    RunLabelMenuCommand(m_vp, m_main, 40247);
    // The log says "clear " and not "clear(outside) ", since a hold was open when the selection
    // was cleared.
    EXPECT_EQ("clear select Camera01", m_select.log) << "one hold for the clear and the select";
}

TEST_F(LabelMenuTest, CommandsChangeTheViewportOrGoToTheMainWindow)
{
    // Both levels are set, because a command compares against the current state and changes the
    // two together.
    m_vp.displayLevel = m_vp.currentLevel = kDisplayLevelWireframe;
    RunLabelMenuCommand(m_vp, m_main, 40120);
    EXPECT_EQ(0, m_panel.invalidations) << "the same level redraws nothing";
    RunLabelMenuCommand(m_vp, m_main, 40259);
    EXPECT_EQ(2, m_vp.displayLevel);
    EXPECT_EQ(2, m_vp.currentLevel);
    EXPECT_EQ(1, m_panel.invalidations);

    RunLabelMenuCommand(m_vp, m_main, 40121);
    EXPECT_EQ(0, m_vp.showGrid);
    RunLabelMenuCommand(m_vp, m_main, 40126);
    EXPECT_EQ(0, m_vp.enabled);
    EXPECT_EQ(1, m_vp.configApplied);
    // The viewport is disabled now, so the edge switch may change its setting but must not add to
    // this count; enabling it again adds one redraw.
    const int before = m_panel.invalidations;
    RunLabelMenuCommand(m_vp, m_main, 40297);
    EXPECT_EQ(0x80, m_vp.edgesOnShaded);
    EXPECT_EQ(before, m_panel.invalidations) << "a disabled view is not redrawn";
    RunLabelMenuCommand(m_vp, m_main, 40126);
    EXPECT_EQ(1, m_vp.enabled);
    EXPECT_EQ(before + 1, m_panel.invalidations);
    RunLabelMenuCommand(m_vp, m_main, 40369);
    EXPECT_EQ(1, m_vp.clippingOn);

    // The main window's own commands: forwarded ones carry high word 1.
    for (UINT id : {160u, 40315u, 40404u, 40127u, 40161u, 12345u, 13344u})
        RunLabelMenuCommand(m_vp, m_main, id);
    // Seven ids are sent and five arrive. 160, 40315 and 40404 keep their number with high word 1;
    // 40127 and 40161 become 40023 and 50001 with high word 0; 12345 and 13344 stay away.
    const std::vector<WPARAM> expected = {MAKEWPARAM(160, 1), MAKEWPARAM(40315, 1), MAKEWPARAM(40404, 1),
                                          MAKEWPARAM(40023, 0), MAKEWPARAM(50001, 0)};
    EXPECT_EQ(expected, s_commands) << "plug-ins' menu commands reach none of them";
    EXPECT_EQ("", m_select.log);
}

// The shell's render from a viewport, counted.
class RenderCountingShell : public scenetest::ScenePreferences {
  public:
    // Counts renders; the other shell answers come from the base, which is the class the scene
    // tests use.
    int RenderSceneCommand() override { return ++renders; }
    int renders = 0;
};

TEST_F(LabelMenuTest, CommandOneRendersAndSendsTheMainWindowNothing)
{
    // Command 1 comes from the region edit's OK button in the viewport
    // window; the main window's own command 1 would zoom all views.
    RenderCountingShell shell;
    // The counting shell is a local, so the fixture's own shell is installed again before it ends.
    InstallAppShellServices(&shell);
    RunLabelMenuCommand(m_vp, m_main, 1);
    InstallAppShellServices(&m_preferences);
    EXPECT_EQ(1, shell.renders);
    EXPECT_TRUE(s_commands.empty());
}

// A provider that adds two items and hears which of its own ids is chosen.
class TwoItemProvider : public RightClickMenu {
  public:
    // Runs at each Init of the manager and adds the items anew. The ids 7 and 8 are the provider's
    // own numbers, not the command ids that appear in the menu.
    void Init(RightClickMenuManager* manager, HWND, IPoint2) override
    {
        manager->AddMenu(this, 0, 7, "Seven");
        manager->AddMenu(this, 0, 8, "Eight");
    }
    void Selected(UINT id) override { chosen.push_back(id); }
    std::vector<UINT> chosen;
};

TEST_F(LabelMenuTest, APluginsRightClickItemGoesToTheProviderThatAddedIt)
{
    TwoItemProvider provider;
    RightClickMenuManager* manager = GetRightClickMenuManager();
    manager->Register(&provider);
    manager->Init(nullptr, m_main, IPoint2(0, 0));
    // 12345 is the first item's command, so 12346 is the second one and must come back to the
    // provider as its own id 8.
    RunLabelMenuCommand(m_vp, m_main, 12346);
    RunLabelMenuCommand(m_vp, m_main, 13344); // no such item
    manager->Unregister(&provider);
    // The manager is shared with other tests. Unregistering and starting it again leaves no item
    // that leads to this local provider.
    manager->Init(nullptr, m_main, IPoint2(0, 0));
    EXPECT_EQ(std::vector<UINT>{8u}, provider.chosen);
    EXPECT_TRUE(s_commands.empty());
}

TEST(NodeViewFormulaTest, LightViewsFieldOfViewAndZoom)
{
    const float deg = kPi / 180.0f;
    // A circular cone takes the larger angle, and widens it only if the window is wider than high:
    // 200 x 400 gives plain 45 degrees. For a rectangle, aspects 2 and 0.5 give the same angle,
    // about 1.005 radians.
    const struct {
        int shape;
        float hotspot, falloff, aspect;
        int width, height;
        float fov;
    } spots[] = {
        {CONE_CIRCLE, 43.0f, 45.0f, 1.0f, 400, 200, 2.0f * std::atan(std::tan(22.5f * deg) * 2.0f)},
        {CONE_CIRCLE, 45.0f, 30.0f, 1.0f, 200, 400, 45.0f * deg},
        {CONE_RECTANGLE, 40.0f, 40.0f, 2.0f, 200, 200, 40.0f * kPi * 0.007222222f * std::atan(2.0f)},
        {CONE_RECTANGLE, 40.0f, 40.0f, 0.5f, 200, 200, 40.0f * kPi * 0.007222222f * std::atan(2.0f)},
    };
    for (const auto& s : spots) {
        LightState light;
        light.shape = s.shape;
        light.hotsize = s.hotspot;
        light.fallsize = s.falloff;
        light.aspect = s.aspect;
        EXPECT_NEAR(s.fov, SpotViewFOV(light, s.width, s.height), 1e-5f) << s.shape << " " << s.aspect;
    }
    // Both results equal twice the falloff over the window's height: 100 / 200 = 0.5 and 100 / 400
    // = 0.25.
    EXPECT_FLOAT_EQ(0.5f, LightViewZoom(50.0f, 400, 200));
    EXPECT_FLOAT_EQ(0.25f, LightViewZoom(50.0f, 200, 400));
}

TEST(NodeViewFormulaTest, SpotConeZoomKeepsTheConstraint)
{
    // Bit 0x01 zooms the falloff, otherwise the hotspot. With 0x10 or 0x80 the other cone moves to
    // keep the gap of 2; without them the zoomed cone itself stops at the gap.
    const struct {
        int flags;
        float factor;
        float hotspot, falloff, zoomed;
    } cases[] = {
        {0x01, 0.9f, 40.0f, 42.0f, 37.8f},                                    // falloff pushed back up to hotspot + 2
        {0x01, 1.1f, 40.0f, 46.2f, 46.2f}, {0x11, 0.9f, 35.8f, 37.8f, 37.8f}, // free: the hotspot gives way
        {0x81, 1.1f, 44.2f, 46.2f, 46.2f},                                    // the hotspot follows
        {0x00, 1.1f, 40.0f, 42.0f, 44.0f},                                    // hotspot held below falloff - 2
        {0x00, 0.5f, 20.0f, 42.0f, 20.0f}, {0x10, 1.1f, 44.0f, 46.0f, 44.0f}, // free: the falloff gives way
        {0x80, 0.5f, 20.0f, 22.0f, 20.0f},                                    // the falloff follows
    };
    for (const auto& c : cases) {
        // Set anew for each case, as ZoomSpotCone changes both angles through its references.
        float hotspot = 40.0f;
        float falloff = 42.0f;
        const float zoomed = ZoomSpotCone(hotspot, falloff, c.flags, c.factor, 2.0f);
        EXPECT_NEAR(c.hotspot, hotspot, 1e-4f) << c.flags << " " << c.factor;
        EXPECT_NEAR(c.falloff, falloff, 1e-4f) << c.flags << " " << c.factor;
        // The returned value is the plain product, not the held one: in the first case 42 x 0.9 =
        // 37.8 comes back although the falloff stays at 42.
        EXPECT_NEAR(c.zoomed, zoomed, 1e-4f) << c.flags << " " << c.factor;
    }
}

TEST(NodeViewFormulaTest, GridPlanesTurnByTheGridViewsOwnAngles)
{
    // The angles lie one unit in the last place below pi / 2 and pi.
    const float quarter = 1.5707962f;
    const float half = 3.1415925f;
    Matrix3 one;
    // Planes 1 and 4 combine two turns, first about x and then about y, and differ just in the
    // sign of the second. Swapping the calls would give another orientation.
    one.PreRotateX(quarter);
    one.PreRotateY(-quarter);
    Matrix3 four;
    four.PreRotateX(quarter);
    four.PreRotateY(quarter);
    const struct {
        int plane;
        Matrix3 expected;
    } cases[] = {{0, Matrix3()},           {1, one},  {2, RotateXMatrix(quarter)},
                 {3, RotateXMatrix(half)}, {4, four}, {5, RotateXMatrix(-quarter)},
                 {-1, Matrix3()}};
    for (const auto& c : cases) {
        const Matrix3 actual = GridPlaneRotation(c.plane);
        // Looks at the three axis rows only; the translation is not compared. Plane -1, an unknown
        // one, has to give no turn.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(c.expected.GetRow(row)[col], actual.GetRow(row)[col]) << c.plane << " " << row << col;
        }
    }
    // The home grid's sub-type 3 looks from the opposite side of sub-type 2's
    // turn; an unknown sub-type looks from the top.
    EXPECT_NEAR(-1.0f, HomeGridViewTM(3).GetRow(2).z, 1e-6f);
    EXPECT_NEAR(1.0f, HomeGridViewTM(-1).GetRow(2).z, 1e-6f);
    EXPECT_NEAR(-1.0f, HomeGridViewTM(2).GetRow(1).z, 1e-6f);
}

} // namespace
