// Trajectories: the cache over the animation range, its drawing, box and
// hit test, the key transforms and the display bits that keep or free it.
#include "DisplayFixture.h"

#include <scene/NodeTrajectory.h>
#include <services/testing/OrthoViewport.h>

#include <drawsy/UIColors.h>
#include <orvane/Control.h>
#include <orvane/TimeUnits.h>
#include <tessal/Box3.h>
#include <tessal/Quat.h>

#include <string>
#include <vector>

namespace scenetest {
namespace trajectorytest {
namespace {

constexpr int kView = 200; // the view size at every point is 200
// Path coordinates reach 200, where neighbouring floats are about 1.5e-5 apart, so this leaves
// room for a few steps of rounding.
constexpr float kTol = 1e-4f;

// A transform controller that moves its node one unit along X and two
// along Y per frame, has keys at the given frames with the given
// selection, and records every transform it is handed.
class KeyedControl : public Control {
  public:
    // One SetValue call as it arrived. The packet's fields are copied out and the animate state is
    // read during the call, so a test can check them after the call has returned.
    struct Handed {
        TimeValue t;
        XFormCommand command;
        Point3 p;
        Matrix3 axis;
        BOOL animating;
    };

    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue t, void* v, Interval& valid, int method) override
    {
        Matrix3 own;
        own.SetTrans(PositionAt(t));
        Matrix3& tm = *static_cast<Matrix3*>(v);
        // In the relative case tm comes in holding the parent's transform and the node's own is
        // put in front of it. Otherwise the incoming value is ignored and overwritten.
        tm = method == CTRL_RELATIVE ? own * tm : own;
        // The value differs at every time, so the validity shrinks to this one instant. A wider
        // interval would let one sample stand for its neighbours.
        valid &= Interval(t, t);
    }
    // Records the request and moves nothing, so PositionAt still gives the node's place after a
    // move. The key transform test relies on this when it sends several transforms in a row to the
    // same keys.
    void SetValue(TimeValue t, void* v, int, int) override
    {
        const auto* packet = static_cast<SetXFormPacket*>(v);
        handed.push_back({t, packet->command, packet->p, packet->tmAxis, Animating()});
    }
    // Appends the keys in the order of keyFrames and leaves out those outside the range, so an
    // index into the result matches one into keyFrames only while no earlier key was dropped.
    BOOL GetKeyTimes(Tab<TimeValue>& times, Interval range, DWORD) override
    {
        for (int frame : keyFrames) {
            TimeValue t = frame * GetTicksPerFrame();
            if (range.InInterval(t))
                times.Append(1, &t);
        }
        return TRUE;
    }
    // The bits are sized by all the keys, whatever the range. The list of selected flags may be
    // shorter than the key list but must not be longer, or a bit past the end would be set. The
    // return value is the base that the hit test adds to a key's index.
    int GetKeySelState(BitArray& sel, Interval, DWORD) override
    {
        sel.SetSize(static_cast<int>(keyFrames.size()));
        for (size_t i = 0; i < selected.size(); ++i)
            sel.Set(static_cast<int>(i), selected[i]);
        return selectionBase;
    }

    // Depends on the time alone, so tests can work out expected points from it: frame 57 gives
    // (57, 114, 0).
    static Point3 PositionAt(TimeValue t)
    {
        const float frame = static_cast<float>(t) / static_cast<float>(GetTicksPerFrame());
        return Point3(frame, 2.0f * frame, 0.0f);
    }

    std::vector<int> keyFrames;
    std::vector<int> selected;
    int selectionBase = 0;
    std::vector<Handed> handed;
};

void ExpectNear(const Point3& a, const Point3& b)
{
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
    EXPECT_NEAR(a.z, b.z, kTol);
}

class NodeTrajectoryTest : public DisplayFixture {
  protected:
    // The animation range is global, so the old one is kept for TearDown. From 0 to 100 frames
    // inclusive makes 101 frames, the number behind the counts in the tests.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_start = GetAnimStart();
        m_end = GetAnimEnd();
        SetAnimStart(0);
        SetAnimEnd(100 * GetTicksPerFrame());
        SetTopOrthoView(*Vp(0), kView, kView);
    }
    // Also runs when an ASSERT ends a test early, so the key time labels and the range do not leak
    // into the next test.
    void TearDown() override
    {
        SetShowKeyTimes(FALSE);
        SetAnimStart(m_start);
        SetAnimEnd(m_end);
        DisplayFixture::TearDown();
    }

    // A node under the root moved by a keyed controller; the controller
    // stays the node's.
    Node* KeyedNode(std::vector<int> keyFrames, std::vector<int> selected, KeyedControl** control,
                    BaseNode* parent = nullptr)
    {
        Node* node = NewTestNode("mover", parent);
        auto* keyed = new KeyedControl;
        keyed->keyFrames = std::move(keyFrames);
        keyed->selected = std::move(selected);
        node->ReplaceReference(NODE_REF_TM, keyed);
        node->m_flags |= NODE_TRAJECTORY_DISPLAY;
        *control = keyed;
        return node;
    }

    ViewExp* View() { return ViewExpOfViewport(Vp(0)); }

    // The colour set before each call of that name, in order.
    std::vector<Point3> ColoursBefore(const std::string& name)
    {
        std::vector<Point3> out;
        // Black stands for a call that comes before any line colour has been set.
        Point3 line(0, 0, 0);
        for (const auto& c : Gw().calls) {
            // The first value tells which kind of colour is set and the next three are its
            // components. Colours of other kinds leave the line colour as it was.
            if (c.name == "setColor" && c.values[0] == kGWColorLine)
                line = Point3(c.values[1], c.values[2], c.values[3]);
            if (c.name == name)
                out.push_back(line);
        }
        return out;
    }

    std::vector<ULONG> LoggedHits()
    {
        std::vector<ULONG> out;
        for (HitRecord* r = View()->GetSubObjHitList().First(); r; r = r->Next())
            out.insert(out.begin(), r->m_info);
        return out;
    }

    TimeValue m_start = 0;
    TimeValue m_end = 0;
};

TEST_F(NodeTrajectoryTest, TheCacheHoldsOneSamplePerFramePlusASpareAndThePositionAtEachKey)
{
    KeyedControl* control = nullptr;
    // Three flags for four keys: the last key falls outside the range and needs none.
    Node* node = KeyedNode({0, 10, 40, 200}, {0, 1, 1}, &control);
    control->selectionBase = 7;
    // This pointer is read again after the invalidation below, so the cache object itself has to
    // outlive it; only its tables are emptied.
    TrajectoryCache* cache = EnsureNodeTrajectory(node);
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->samples.size(), 102u);
    for (int frame : {0, 1, 57, 100})
        ExpectNear(cache->samples[static_cast<size_t>(frame)], KeyedControl::PositionAt(frame * GetTicksPerFrame()));
    // The key at frame 200 lies outside the range.
    ASSERT_EQ(cache->keyTimes.size(), 3u);
    EXPECT_EQ(cache->keyTimes[1], 10 * GetTicksPerFrame());
    ExpectNear(cache->keyPoints[2], Point3(40, 80, 0));
    EXPECT_EQ(cache->keySelectionBase, 7);
    EXPECT_FALSE(cache->keySelection[0]);
    EXPECT_TRUE(cache->keySelection[2]);

    // The path of a child follows its parent's transform.
    Node* parent = NewTestNode("parent");
    Matrix3 lifted;
    lifted.SetTrans(Point3(0, 0, 5));
    parent->SetNodeTM(0, lifted);
    KeyedControl* childControl = nullptr;
    Node* child = KeyedNode({}, {}, &childControl, parent);
    // At frame 3 the child's own position is (3, 6, 0), and the parent lifts it by 5. The child
    // has no keys, so samples do not depend on having any.
    ExpectNear(EnsureNodeTrajectory(child)->samples[3], Point3(3, 6, 5));

    // A changed transform empties the tables until the next use.
    node->InvalidateNodeTM();
    EXPECT_FALSE(cache->valid);
    EXPECT_TRUE(cache->samples.empty());
    EXPECT_EQ(EnsureNodeTrajectory(node)->samples.size(), 102u);
}

TEST_F(NodeTrajectoryTest, ThePathIsDrawnInRunsOfSixteenWithATickPerFrameAndAMarkerPerKey)
{
    KeyedControl* control = nullptr;
    Node* node = KeyedNode({0, 50}, {0, 1}, &control);
    EnsureNodeTrajectory(node);
    // Drops whatever was recorded so far, so that the counts below belong to the draw alone.
    Gw().Clear();
    DrawTrajectory(node, View(), FALSE);

    // 101 drawn points: runs of 16 sharing their ends, the spare left out.
    int points = 0;
    // This start value is never compared, since the check for a shared end waits until a run has
    // been counted.
    Point3 lastEnd(-1, -1, -1);
    for (const auto& c : Gw().calls) {
        if (c.name != "polyline")
            continue;
        EXPECT_LE(c.values[0], 16.0f);
        if (points > 0)
            ExpectNear(Point3(c.values[2], c.values[3], c.values[4]), lastEnd);
        const size_t last = c.values.size() - 3;
        lastEnd = Point3(c.values[last], c.values[last + 1], c.values[last + 2]);
        // The first point of each later run repeats the end of the one before and is not counted
        // again. With full runs that is 16, then five times 15, then 10 from a last run of 11
        // points: 101.
        points += static_cast<int>(c.values[0]) - (points > 0 ? 1 : 0);
    }
    EXPECT_EQ(points, 101);
    ExpectNear(lastEnd, Point3(100, 200, 0));

    std::vector<Point3> ticks;
    std::vector<Point3> keys;
    for (const auto& c : Gw().calls)
        if (c.name == "marker")
            (c.values[3] == kGWMarkerPoint ? ticks : keys).push_back(Point3(c.values[0], c.values[1], c.values[2]));
    EXPECT_EQ(ticks.size(), 101u);
    ASSERT_EQ(keys.size(), 2u);
    ExpectNear(keys[1], Point3(50, 100, 0));
    EXPECT_EQ(Gw().Count("text"), 0);
    // With the ticks drawn before the keys, the first colour is a tick's and the last belongs to
    // the key at frame 50.
    const std::vector<Point3> colours = ColoursBefore("marker");
    ExpectNear(colours.front(), GetUIColor(kUIColorTrajTic1));
    ExpectNear(colours.back(), GetUIColor(kUIColorTrajTic2));

    // Highlighted: the selected key in its own colour, the other in the
    // selection colour; key times label each key.
    SetShowKeyTimes(TRUE);
    Gw().Clear();
    DrawTrajectory(node, View(), TRUE);
    const std::vector<Point3> highlighted = ColoursBefore("marker");
    // The last two markers are the keys in order: the unselected one at frame 0, then the selected
    // one at frame 50.
    ExpectNear(highlighted[highlighted.size() - 2], GetUIColor(kUIColorSelection));
    ExpectNear(highlighted.back(), GetUIColor(kUIColorTrajTic3));
    ASSERT_EQ(Gw().Count("text"), 2);
    CStr expected;
    // The wanted label comes from the same conversion, so the check holds in whatever time format
    // is set.
    TimeToString(50 * GetTicksPerFrame(), expected);
    EXPECT_EQ(Gw().Last("text")->text, expected.data());

    // Without keys: the path and ticks, no key marker.
    Node* still = NewTestNode("still");
    EnsureNodeTrajectory(still);
    Gw().Clear();
    DrawTrajectory(still, View(), FALSE);
    // A node that stays in place still gets a tick for each of the 101 frames, all on one point.
    EXPECT_EQ(Gw().Count("marker"), 101);
    for (const auto& c : Gw().calls) {
        if (c.name == "marker") {
            EXPECT_EQ(c.values[3], float(kGWMarkerPoint));
        }
    }
}

TEST_F(NodeTrajectoryTest, TheBoxHoldsThePathAndGrowsForKeyLabels)
{
    KeyedControl* control = nullptr;
    Node* node = KeyedNode({10}, {}, &control);
    EnsureNodeTrajectory(node);
    Box3 box;
    box.Init();
    GetTrajectoryBox(node, View(), box);
    ExpectNear(box.pmin, Point3(0, 0, 0));
    // The far corner is the position at frame 100, so the spare sample must not widen the box.
    ExpectNear(box.pmax, Point3(100, 200, 0));

    SetShowKeyTimes(TRUE);
    Box3 labelled;
    labelled.Init();
    GetTrajectoryBox(node, View(), labelled);
    const float margin = 0.1f * Vp(0)->ViewportWorldSizeAtPoint(Point3(10, 20, 0));
    // With a margin of zero the two checks below would pass without the box having grown.
    EXPECT_GT(margin, 0.0f);
    // The margin is a tenth of the view's world size at the key, and it is added on all sides, so
    // the flat path gains depth in Z as well.
    ExpectNear(labelled.pmin, Point3(-margin, -margin, -margin));
    ExpectNear(labelled.pmax, Point3(100 + margin, 200 + margin, margin));
}

TEST_F(NodeTrajectoryTest, HitFlagsChooseWhatIsTestedAndWhatTheHitCarries)
{
    struct Case {
        const char* what;
        int flags;
        std::vector<ULONG> logged;
    };
    // Keys at frames 0, 20, 60; the middle one selected; base 5.
    const Case cases[] = {
        {"every key, index plus base", 0, {5, 6, 7}},
        {"selected keys only", kTrajectoryHitSelectedOnly, {6}},
        {"unselected keys only", kTrajectoryHitUnselectedOnly, {5, 7}},
        {"the first hit ends the test", kTrajectoryHitFirstOnly, {5}},
        {"unselected, first only", kTrajectoryHitUnselectedOnly | kTrajectoryHitFirstOnly, {5}},
        {"the frame ticks by sample number", kTrajectoryHitSamples | kTrajectoryHitFirstOnly, {0}},
    };
    KeyedControl* control = nullptr;
    Node* node = KeyedNode({0, 20, 60}, {0, 1, 0}, &control);
    control->selectionBase = 5;
    IPoint2 at(0, 0);
    // Makes every draw count as a hit, so the log shows which items were tested, whatever the
    // point.
    Gw().hitOnDraw = 1;
    // A known value to compare with after each call: the hit test must leave the render limits as
    // it found them.
    Gw().rndLimits = kGWLit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hits add up in the view's list, so each case starts from an empty one.
        View()->GetSubObjHitList().Clear();
        EXPECT_TRUE(HitTestNodeTrajectory(node, 0, kHitRegionPoint, View(), &at, 0, c.flags));
        EXPECT_EQ(LoggedHits(), c.logged);
        EXPECT_EQ(Gw().rndLimits, DWORD(kGWLit));
    }
    View()->GetSubObjHitList().Clear();
    EXPECT_TRUE(HitTestNodeTrajectory(node, 0, kHitRegionPoint, View(), &at, 0, kTrajectoryHitSamples));
    // One hit for each of the frames 0 to 100; the spare sample is not tested.
    EXPECT_EQ(View()->GetSubObjHitList().Count(), 101);

    Gw().hitOnDraw = 0;
    View()->GetSubObjHitList().Clear();
    EXPECT_FALSE(HitTestNodeTrajectory(node, 0, kHitRegionPoint, View(), &at, 0, 0));
    EXPECT_EQ(View()->GetSubObjHitList().Count(), 0);
}

TEST_F(NodeTrajectoryTest, KeyTransformsMoveEachSelectedKeyAtItsTimeAndKeepTheTables)
{
    KeyedControl* control = nullptr;
    Node* node = KeyedNode({10, 20, 30}, {1, 0, 1}, &control);
    Matrix3 axis = RotateZMatrix(0.5f);
    axis.SetTrans(Point3(1, 2, 3));
    // Animate mode has to be off here, or the records could not show that the move itself switched
    // it on.
    ASSERT_FALSE(Animating());
    MoveTrajectoryKeys(node, axis, Point3(4, 5, 6));
    ASSERT_EQ(control->handed.size(), 2u);
    // Each move keys, in animate mode, which is off again afterwards.
    EXPECT_TRUE(control->handed[0].animating && control->handed[1].animating);
    EXPECT_FALSE(Animating());
    EXPECT_EQ(control->handed[0].t, 10 * GetTicksPerFrame());
    EXPECT_EQ(control->handed[1].t, 30 * GetTicksPerFrame());
    EXPECT_EQ(control->handed[0].command, XFORM_MOVE);
    ExpectNear(control->handed[1].p, Point3(4, 5, 6));
    ExpectNear(control->handed[1].axis.GetTrans(), Point3(1, 2, 3));
    // The moves invalidated the node, yet the tables stayed whole for them.
    EXPECT_EQ(GetNodeTrajectory(node)->keyPoints.size(), 3u);
    EXPECT_EQ(GetNodeTrajectory(node)->busy, 0);

    // A quarter turn about Z through (10, 0, 0): the key at (30, 60, 0)
    // goes to (-50, 20, 0).
    control->handed.clear();
    Matrix3 centre;
    centre.SetTrans(Point3(10, 0, 0));
    RotateTrajectoryKeys(node, centre, QFromAngAxis(1.5707963f, Point3(0, 0, 1)));
    ASSERT_EQ(control->handed.size(), 2u);
    // Points multiply from the left, so this reads in order: shift the centre to the origin, turn,
    // shift back. The key lies at (20, 60, 0) from the centre, so the two hands give (-50, 20, 0)
    // and (70, -20, 0).
    const Point3 turned = Point3(30, 60, 0) * (Inverse(centre) * RotateZMatrix(-1.5707963f) * centre);
    const Point3 quarter = Point3(30, 60, 0) * (Inverse(centre) * RotateZMatrix(1.5707963f) * centre);
    // Whichever hand the rotation takes, the key moves by the exact
    // difference and with the identity as its axis.
    const Point3 moved = control->handed[1].p + Point3(30, 60, 0);
    EXPECT_TRUE(Length(moved - turned) < 1e-3f || Length(moved - quarter) < 1e-3f);
    EXPECT_TRUE(control->handed[1].axis.IsIdentity());

    // Scale by 2 about (10, 0, 0): the key at (10, 20, 0) moves by (0, 20, 0).
    control->handed.clear();
    ScaleTrajectoryKeys(node, centre, Point3(2, 2, 2));
    ASSERT_EQ(control->handed.size(), 2u);
    ExpectNear(control->handed[0].p, Point3(0, 20, 0));
    // The key at (30, 60, 0) is (20, 60, 0) from the centre; doubling that adds the same amount
    // again.
    ExpectNear(control->handed[1].p, Point3(20, 60, 0));
}

TEST_F(NodeTrajectoryTest, TheSelectionCentreIsTheAverageOfTheSelectedKeysOrTheOrigin)
{
    KeyedControl* control = nullptr;
    Node* node = KeyedNode({10, 20, 30}, {1, 0, 1}, &control);
    // The selected keys lie at (10, 20, 0) and (30, 60, 0).
    ExpectNear(GetTrajectorySelectionCenter(node), Point3(20, 40, 0));
    Node* none = KeyedNode({10, 20}, {0, 0}, &control);
    // With no key selected there is nothing to average, and the result is the origin.
    ExpectNear(GetTrajectorySelectionCenter(none), Point3(0, 0, 0));
}

TEST_F(NodeTrajectoryTest, TheCacheGoesOnlyWhenBothBitsAreOff)
{
    Node* node = NewTestNode("node");
    SetNodeTrajectoryDisplay(node, TRUE, kTrajectoryFromDisplay);
    SetNodeTrajectoryDisplay(node, TRUE, kTrajectoryFromMotion);
    EnsureNodeTrajectory(node);
    // Cleared so that a bit found set below can only come from the change of display.
    node->m_redrawBits = 0;

    SetNodeTrajectoryDisplay(node, FALSE, kTrajectoryFromMotion);
    EXPECT_NE(GetNodeTrajectory(node), nullptr);
    EXPECT_TRUE(node->IsTrajectoryShown());
    EXPECT_EQ(node->m_flags & NODE_TRAJECTORY_MOTION, 0u);
    EXPECT_NE(node->m_redrawBits, 0);

    // Takes off the display bit, the last one holding the cache, so the cache goes with it.
    node->SetTrajectoryShown(FALSE);
    EXPECT_EQ(GetNodeTrajectory(node), nullptr);
    EXPECT_FALSE(node->IsTrajectoryShown());

    // A node deleted with its cache frees it (the leak checker sees it).
    SetNodeTrajectoryDisplay(node, TRUE, kTrajectoryFromMotion);
    EnsureNodeTrajectory(node);
}

} // namespace
} // namespace trajectorytest
} // namespace scenetest
