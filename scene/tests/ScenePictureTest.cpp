// What the link display and the trajectories draw, as a real graphics
// window draws it, compared with stored pictures (scene/tests/golden; run
// with LUMO_UPDATE_BASELINE=1 to rewrite them, and look at each before
// committing it).  The view is a top view of 128 x 128 pixels, one world
// unit per pixel, the origin in the middle.
#include "DisplayFixture.h"

#include <drawsy/testing/GoldenPicture.h>
#include <drawsy/tests/DrawsyTestSupport.h>

#include <scene/LinkDisplay.h>
#include <scene/NodeTrajectory.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/OrthoViewport.h>

#include <orvane/Control.h>
#include <orvane/TimeUnits.h>

namespace scenetest {
namespace scenepicture {
namespace {

// The window, the viewport and the camera are all built from this size, and the stored pictures
// depend on it.
constexpr int kSize = 128;

class PictureModes : public FixedTimeModeServices {
  public:
    BOOL HasTransformKeyNow(INode*) override { return FALSE; }
};

class PivotsEdited : public NeutralCmdPanelServices {
  public:
    BOOL IsPivotEditActive() override { return TRUE; }
};

// Moves its node along a bow over frames 0-100, with keys every 25 frames.
class BowControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    // The bow position is the controller's own matrix. For CTRL_RELATIVE it is multiplied onto the
    // left of the matrix that came in; any other method replaces that matrix.
    void GetValue(TimeValue t, void* v, Interval& valid, int method) override
    {
        Matrix3 own;
        own.SetTrans(At(t));
        Matrix3& tm = *static_cast<Matrix3*>(v);
        tm = method == CTRL_RELATIVE ? own * tm : own;
        // The position differs from tick to tick, so the value holds for this single time. A wider
        // interval would let a caller reuse it for another point of the path.
        valid &= Interval(t, t);
    }
    void SetValue(TimeValue, void*, int, int) override {}
    // Reports frames 0, 25, 50, 75 and 100 in ticks, leaving out those outside the range. Times
    // are appended, so what the table already holds stays.
    BOOL GetKeyTimes(Tab<TimeValue>& times, Interval range, DWORD) override
    {
        for (int frame = 0; frame <= 100; frame += 25) {
            TimeValue t = frame * GetTicksPerFrame();
            if (range.InInterval(t))
                times.Append(1, &t);
        }
        return TRUE;
    }
    int GetKeySelState(BitArray& sel, Interval, DWORD) override
    {
        // Five bits, one for each key that GetKeyTimes can report.
        sel.SetSize(5);
        return 0;
    }

    // A parabola with its top at frame 50. Frame 0 gives u = -50 and the point (-50, -20), frame
    // 25 gives (-25, 25), frame 50 gives (0, 40). The whole path stays inside the 64 units on each
    // side of the origin.
    static Point3 At(TimeValue t)
    {
        const float u = static_cast<float>(t) / static_cast<float>(GetTicksPerFrame()) - 50.0f;
        return Point3(u, 40.0f - 0.024f * u * u, 0.0f);
    }
};

class ScenePicture : public DisplayFixture {
  protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        InstallCmdPanelServices(&m_pivots);
        m_window = drawsytest::MakeBatchWindow(kSize, kSize);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_window);
        SetTopOrthoView(*Vp(0), kSize, kSize);
        Vp(0)->gw = m_window.get();
        // The float divisor matters: 128 / 400.0f is 0.32, while an integer division would give 0.
        drawsytest::UseCamera(*m_window, drawsytest::OrthoCamera(kSize / 400.0f, kSize, kSize));
    }
    void TearDown() override
    {
        // The viewport holds a plain pointer to the picture window, so it gets the fixture's own
        // window back before m_window is destroyed with the fixture.
        Vp(0)->gw = &Gw(0);
        InstallCmdPanelServices(nullptr);
        DisplayFixture::TearDown();
    }
    Node* NodeAt(const char* name, const Matrix3& tm, BaseNode* parent = nullptr)
    {
        Node* node = NewTestNode(name, parent);
        // Time 0 is also the time at which the link and pivot tests draw.
        node->SetNodeTM(0, tm);
        return node;
    }
    ViewExp* View() { return ViewExpOfViewport(Vp(0)); }
    void ExpectPicture(const char* name) { drawsytest::ExpectGoldenPicture(*m_window, SCENE_GOLDEN_DIR, name); }

    PictureModes m_modes;
    PivotsEdited m_pivots;
    drawsytest::GWPtr m_window;
};

TEST_F(ScenePicture, ALinkedPairShowsTheLinkFromTheParentAndBothMarkers)
{
    Node* parent = NodeAt("parent", TransMatrix(Point3(-35, -25, 0)));
    Node* child = NodeAt("child", TransMatrix(Point3(35, 25, 0)), parent);
    parent->m_flags |= NODE_DISPLAY_LINKS;
    child->m_flags |= NODE_DISPLAY_LINKS;
    parent->SetWireColour(RGB(255, 160, 40));
    child->SetWireColour(RGB(60, 200, 255));
    DisplayNodeLinks(parent, 0, View(), 0);
    DisplayNodeLinks(child, 0, View(), 0);
    ExpectPicture("linked_pair");
}

TEST_F(ScenePicture, JointLimitsShowTheFrameTheSlideAndTheArc)
{
    // Zeroing switches every slot off, so just slots 0 and 3, filled below, are shown.
    JointDisplayData d{};
    d.showFrame = 1;
    d.frame[0] = Point3(1, 0, 0);
    d.frame[1] = Point3(0, 1, 0);
    d.frame[2] = Point3(0, 0, 1);
    d.frame[3] = Point3(-20, -20, 0);
    d.shown[0] = d.limited[0] = 1;
    d.axis[0] = Point3(1, 0, 0);
    d.limitFrom[0] = -10.0f;
    d.limitTo[0] = 30.0f;
    d.current[0] = 10.0f;
    d.shown[3] = d.limited[3] = 1;
    d.colourChoice[3] = 1;
    d.axis[3] = Point3(0, 0, 1);
    // limitFrom[3] keeps its zero, so the arc runs from 0 to 2.
    d.limitTo[3] = 2.0f;
    WindowLineProc lines(m_window.get());
    m_window->setTransform(Matrix3());
    DrawJointLimits(lines, d, 500.0f, Point3(1, 0, 0), Point3(0, 0, 0), false);
    ExpectPicture("joint_limits");
}

TEST_F(ScenePicture, PivotAxesOfASelectedTurnedNode)
{
    // The tilt about X keeps the node's Z axis from pointing straight at the viewer, where a top
    // view would show it as a dot. Setting the translation afterwards leaves the position at
    // exactly (-10, -10, 0).
    Matrix3 tm = RotateXMatrix(0.6f) * RotateZMatrix(0.5f);
    tm.SetTrans(Point3(-10, -10, 0));
    Node* node = NodeAt("pivot", tm);
    node->m_flags |= NODE_SELECTED;
    DisplayPivotAxes(node, 0, View());
    ExpectPicture("pivot_axes");
}

TEST_F(ScenePicture, ATrajectoryShowsItsPathFrameTicksAndKeyMarkers)
{
    // The animation range is shared by the whole program, so it is read here and put back at the
    // end.
    const TimeValue start = GetAnimStart();
    const TimeValue end = GetAnimEnd();
    SetAnimStart(0);
    // The range covers all five keys of BowControl.
    SetAnimEnd(100 * GetTicksPerFrame());
    SetShowKeyTimes(FALSE);
    Node* node = NewTestNode("mover");
    node->ReplaceReference(NODE_REF_TM, new BowControl);
    node->m_flags |= NODE_TRAJECTORY_DISPLAY;
    EnsureNodeTrajectory(node);
    DrawTrajectory(node, View(), FALSE);
    ExpectPicture("trajectory");
    SetAnimStart(start);
    SetAnimEnd(end);
}

} // namespace
} // namespace scenepicture
} // namespace scenetest
