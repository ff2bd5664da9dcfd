// What the Trajectories page does to the selection's motion, over real
// nodes with the core's default controllers: paths sampled into splines
// and into a shape node, transforms collapsed into keys of new default
// controllers, keys deleted and added.
#include "DisplayFixture.h"

#include <cmdpanel/intern/MotionTask.h>
#include <cmdpanel/intern/MotionTrajectoryTools.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Object.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/Shape.h>
#include <orvane/controls/CustCtrl.h>

#include <functional>
#include <memory>

namespace displaytest {
namespace {

// The application interface making the node of a new object.
class ShapeNodeCore : public scenetest::TestCore {
  public:
    // The test reads `made` after the call to check that the node handed back by the conversion is
    // the one built here. It remembers the latest node only.
    INode* CreateObjectNode(Object* object) override
    {
        made = makeNode();
        made->ReplaceReference(NODE_REF_OBJECT, object);
        return made;
    }
    // Filled in by the fixture, because `NewTestNode` belongs to the fixture and this class has no
    // access to it. It has to be set before the first `CreateObjectNode`, since calling an empty
    // `std::function` throws.
    std::function<Node*()> makeNode;
    Node* made = nullptr;
};

class TrajectoryToolsTest : public DisplayFixture {
  protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The core is global to the process, so the previous one is kept and put back in
        // `TearDown`.
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&m_core);
        m_core.makeNode = [this] { return NewTestNode("shape", nullptr, false); };
        a = NewNode("a");
        MoveAt(a, 0, Point3(0.0f, 0.0f, 0.0f));
        // Two keys give a path along x from 0 to 16 over ticks 0 to 160. The tests count on its
        // midpoint, x = 8 at tick 80.
        MoveAt(a, 160, Point3(16.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        SetCOREInterface(m_previousCore);
        DisplayFixture::TearDown();
    }
    // A position key at t.
    static void MoveAt(Node* node, TimeValue t, Point3 p)
    {
        // Animate mode is on just for the one call, so `SetValue` leaves a key at `t` and later
        // edits by a test are not keyed by accident.
        AnimateOn();
        node->GetTMController()->GetPositionController()->SetValue(t, &p, 1, CTRL_ABSOLUTE);
        AnimateOff();
    }
    static Point3 At(INode* node, TimeValue t) { return node->GetNodeTM(t).GetTrans(); }

    ShapeNodeCore m_core;
    Interface* m_previousCore = nullptr;
    Node* a = nullptr;
};

TEST_F(TrajectoryToolsTest, SplinesTakeOneKnotPerSampleAndAReversedRangeSitsAtTheEnd)
{
    // Three samples over 0 to 160 fall on ticks 0, 80 and 160, hence x = 0, 8, 16. With start 160
    // and end 80 the samples all sit at tick 80, so each knot has x = 8.
    const struct {
        const char* name;
        TrajectorySampling range;
        std::vector<float> xs;
    } rows[] = {
        {"two samples", {2, 0, 160}, {0.0f, 16.0f}},
        {"three samples", {3, 0, 160}, {0.0f, 8.0f, 16.0f}},
        {"end before start", {3, 160, 80}, {8.0f, 8.0f, 8.0f}},
    };
    for (const auto& row : rows) {
        std::unique_ptr<Spline3D> spline(SampleNodeToSpline(a, row.range));
        // The count is asserted, not just expected, because the loop below indexes `row.xs` by
        // knot.
        ASSERT_EQ(spline->KnotCount(), static_cast<int>(row.xs.size())) << row.name;
        for (int i = 0; i < spline->KnotCount(); ++i)
            EXPECT_NEAR(spline->GetKnotPoint(i).x, row.xs[i], 1e-4f) << row.name << " knot " << i;
    }

    // An empty selection yields null. With one node selected the result is a node whose object is
    // a shape holding one spline.
    EXPECT_EQ(ConvertToSpline({2, 0, 160}), nullptr) << "nothing selected";
    Select({a});
    INode* shape = ConvertToSpline({2, 0, 160});
    ASSERT_EQ(shape, m_core.made);
    auto* object = dynamic_cast<SplineShape*>(m_core.made->GetObjectRef());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->shape.SplineCount(), 1);
}

// A reversed range samples between the two times, never before the end.
TEST_F(TrajectoryToolsTest, CollapseKeysOnlyTheChosenComponentsInsideTheRange)
{
    Control* transform = a->GetTMController();
    // The controllers are remembered before collapsing: an unchosen component must keep its
    // controller, a chosen one must get a new one.
    Control* position = transform->GetPositionController();
    Control* rotation = transform->GetRotationController();
    Select({a});
    // The flags stand in the order position, rotation, scale.
    const bool onlyRotation[3] = {false, true, false};
    CollapseTransform({3, 0, 160}, onlyRotation);
    EXPECT_EQ(transform->GetPositionController(), position);
    EXPECT_NE(transform->GetRotationController(), rotation);
    EXPECT_EQ(transform->GetRotationController()->NumKeys(), 3);

    const bool onlyPosition[3] = {true, false, false};
    // Unlike the spline sampling, a reversed range is swapped here: 160 to 0 gives keys at 0, 80
    // and 160 in rising order, and the node still passes x = 8 at tick 80.
    CollapseTransform({3, 160, 0}, onlyPosition);
    Control* collapsed = transform->GetPositionController();
    ASSERT_NE(collapsed, position);
    ASSERT_EQ(collapsed->NumKeys(), 3);
    EXPECT_EQ(collapsed->GetKeyTime(0), 0);
    EXPECT_EQ(collapsed->GetKeyTime(2), 160);
    EXPECT_NEAR(At(a, 80).x, 8.0f, 1e-3f);
}

TEST_F(TrajectoryToolsTest, KeysAreAddedAtASampleFrameAndDeletedWhenSelected)
{
    Control* position = a->GetTMController()->GetPositionController();
    Select({a});
    // The second argument is a frame, not a tick. The new key therefore stands at 10 times the
    // ticks per frame, and it comes last, after the key at 160.
    AddTrajectoryKeyAt(a, 10);
    ASSERT_EQ(position->NumKeys(), 3);
    EXPECT_EQ(position->GetKeyTime(2), 10 * GetTicksPerFrame());
    EXPECT_EQ(stepNames.size(), 1u);

    // Selecting key 0 marks the key at time 0. Deleting it leaves two of the three keys, with 160
    // now first, and counts as a second step.
    position->SelectKeyByIndex(0, TRUE);
    DeleteTrajectoryKeys();
    EXPECT_EQ(position->NumKeys(), 2);
    EXPECT_EQ(position->GetKeyTime(0), 160);
    EXPECT_EQ(stepNames.size(), 2u);
}

// A reversed range is keyed as the swapped one; keys after it keep their
// times; a pick that is no shape changes nothing but is still a step.
TEST_F(TrajectoryToolsTest, ConvertFromKeysTheRangeAlongTheShapeAndKeepsLaterKeys)
{
    // A third key outside the range converted below, to show that it survives.
    MoveAt(a, 320, Point3(32.0f, 0.0f, 0.0f));
    auto* object = static_cast<SplineShape*>(GetSplineShapeDescriptor()->Create(FALSE));
    Spline3D line;
    // The line runs from (0, 5, 0) to (10, 5, 0). Its y of 5 and its end at x = 10 differ from the
    // node's own path, so positions taken from the shape can be told from the old ones.
    line.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, Point3(0, 5, 0), Point3(0, 5, 0), Point3(0, 5, 0)));
    line.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, Point3(10, 5, 0), Point3(10, 5, 0), Point3(10, 5, 0)));
    line.ComputeBezPoints();
    object->shape.AddSpline(&line);
    Node* shape = NewTestNode("line", nullptr, false);
    shape->ReplaceReference(NODE_REF_OBJECT, object);
    Node* box = NewNode("box");
    Select({a});

    // The window is never shown; it only gives the task a parent. 240 by 900 matches the size
    // passed to `TaskMove`.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 240, 900, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    InitCustomControls(GetModuleHandleA(nullptr));
    auto task = std::make_unique<MotionTask>(parent);
    auto* panel = static_cast<MotionTrajectoriesPanel*>(task->SubPanel(motion_ids::kTrajectoriesPanel));
    Control* position = a->GetTMController()->GetPositionController();

    panel->ConvertFromPick().PickShape(box);
    EXPECT_EQ(position->NumKeys(), 3) << "no shape, no change";

    task->TaskMove(0, 0, 240, 900);
    task->TaskShow();
    HWND header = task->Header();
    // The click is sent as the button itself would send it, with its id and `BN_CLICKED` in one
    // parameter and its handle in the other. The page window is fetched only afterwards.
    SendMessageA(header, WM_COMMAND, MAKEWPARAM(motion_ids::kTrajectoriesButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(header, motion_ids::kTrajectoriesButton)));
    HWND page = panel->Page();
    ASSERT_NE(page, nullptr);
    ISpinnerControl* samples = GetISpinner(GetDlgItem(page, motion_ids::kSamplesSpinner));
    ISpinnerControl* start = GetISpinner(GetDlgItem(page, motion_ids::kStartSpinner));
    ISpinnerControl* end = GetISpinner(GetDlgItem(page, motion_ids::kEndSpinner));
    // `PickShape` takes just the node, so sample count and range come from these spinners. Start
    // 160 and end 0 make the range reversed.
    samples->SetValue(3, FALSE);
    start->SetValue(160, FALSE);
    end->SetValue(0, FALSE);
    ReleaseISpinner(samples);
    ReleaseISpinner(start);
    ReleaseISpinner(end);
    panel->ConvertFromPick().PickShape(shape);
    EXPECT_EQ(stepNames.size(), 1u);
    std::vector<TimeValue> times;
    for (int i = 0; i < position->NumKeys(); ++i)
        times.push_back(position->GetKeyTime(i));
    // Three samples over the swapped range give 0, 80 and 160; 320 was there before. At 160 the
    // node stands on the end of the line, (10, 5), no longer at x = 16.
    EXPECT_EQ(times, (std::vector<TimeValue>{0, 80, 160, 320}));
    EXPECT_NEAR(At(a, 160).x, 10.0f, 1e-3f);
    EXPECT_NEAR(At(a, 160).y, 5.0f, 1e-3f);
    EXPECT_NEAR(At(a, 320).x, 32.0f, 1e-3f) << "the later key stays";

    for (int box : {motion_ids::kPositionBox, motion_ids::kRotationBox, motion_ids::kScaleBox}) {
        // `CheckDlgButton` changes the mark without notifying the dialog, so the click is sent by
        // hand to let the page update its buttons.
        CheckDlgButton(page, box, BST_UNCHECKED);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, box)));
    }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, motion_ids::kCollapseButton))) << "nothing to collapse";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, motion_ids::kConvertToButton)));
    // The task is released while its parent window still exists.
    task.reset();
    DestroyWindow(parent);
}

} // namespace
} // namespace displaytest
