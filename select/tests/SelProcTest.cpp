// The selection processor's actions and the node hit test, on real scene
// nodes: hit cycling, the gizmo mark, selecting, deselecting and clearing
// what the viewport's hit table holds, and the one-point hit test.
#include <select/tests/SelectFixture.h>

#include <select/NodeHitTest.h>
#include <select/SelProcActions.h>

#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <drawsy/HitRegion.h>
#include <orvane/interact/HitFlags.h>
#include <quenta/MacroRecorder.h>

namespace {

using seltest::SelectFixture;

// Stands in for the mode services' gizmo part: the test decides whether the gizmo is hit, and the
// class notes each question and each restore.
class GizmoModes : public seltest::RecordingModes {
  public:
    BOOL GizmoHitTestAxes(IPoint2*, Viewport*, int flags) override
    {
        // Noted before answering, so an empty list means that the gizmo was not asked at all,
        // which differs from being asked and missing.
        asked.push_back(flags);
        return gizmoHit;
    }
    void GizmoRestoreSnapState() override { ++restores; }

    BOOL gizmoHit = FALSE;
    std::vector<int> asked;
    int restores = 0;
};

// One viewport, shown in the panel through its label window.
class OneViewport : public NeutralViewportServices {
  public:
    int FindViewportIndex(HWND window) override { return window == label ? 0 : -1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? vp : nullptr; }

    // A made-up handle that is compared by value. It has to differ from null and from the 0x999
    // that the window test passes.
    HWND label = reinterpret_cast<HWND>(0x1234);
    Viewport* vp = nullptr;
};

class SelProcTest : public SelectFixture {
  protected:
    // The viewport is put into the services before they are installed. The last click point is
    // kept outside m_state, so a fresh state does not clear it; without the reset, a first click
    // near the previous test's last one would count as a repeat and cycle.
    void SetUp() override
    {
        SelectFixture::SetUp();
        InstallModeServices(&m_modes);
        m_views.vp = &m_vp;
        InstallViewportServices(&m_views);
        Selection::ResetSelProcLastPoint();
    }
    void TearDown() override
    {
        // Done first, because m_views is a member of this fixture and is destroyed with it.
        InstallViewportServices(nullptr);
        SelectFixture::TearDown();
    }

    // Puts nodes in the viewport's hit table as a hit test would, the first
    // the closest.
    void Hits(std::initializer_list<INode*> nodes)
    {
        // Clears the hits but not hitCycleIndex. A test can therefore advance the index first and
        // fill the table afterwards, and must set the index back itself when it wants the closest
        // node again.
        m_vp.ClearNodeHits();
        DWORD distance = 1;
        for (INode* node : nodes)
            m_vp.AddNodeHit(node, distance++);
    }

    // The look-at controller is the link from the camera to its target, which the picking test
    // needs to see the target selected as well.
    Node* NewCamera(const char* name, Node* target)
    {
        Node* camera = NewTestNode(name, nullptr, false);
        camera->ReplaceReference(NODE_REF_OBJECT, new seltest::TestCameraObject);
        camera->ReplaceReference(NODE_REF_TM, new scenetest::LookatControl(target));
        return camera;
    }

    GizmoModes m_modes;
    OneViewport m_views;
    Viewport m_vp;
    ViewExpAdapter m_view{&m_vp};
    SelProcState m_state;
};

// The table checks the cycling rule alone, then the same rule is followed through the hit test,
// where the last point is remembered between calls. Nearness is measured per axis: from 10,10 to
// 15,5 is 5 pixels each way and still near, though the straight distance is about 7.
TEST_F(SelProcTest, ClicksNearTheLastOneCycleThroughTheHits)
{
    const struct {
        int index;
        IPoint2 last, point;
        int type, flags;
        int expected;
    } cases[] = {
        {0, IPoint2(-1, -1), IPoint2(10, 10), kHitRegionPoint, 0, 0}, // first click
        {0, IPoint2(10, 10), IPoint2(12, 13), kHitRegionPoint, 0, 1}, // again nearby
        {1, IPoint2(10, 10), IPoint2(15, 5), kHitRegionPoint, 0, 2},  // 5 pixels is still near
        {2, IPoint2(10, 10), IPoint2(16, 10), kHitRegionPoint, 0, 0}, // 6 is not
        {2, IPoint2(10, 10), IPoint2(10, 16), kHitRegionPoint, 0, 0},
        {2, IPoint2(10, 10), IPoint2(10, 10), kHitRegionPoint, HIT_HOVER, 2}, // kept, not advanced
        {2, IPoint2(10, 10), IPoint2(10, 10), kHitRegionRect, 0, 0},          // a region resets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " to " << c.point.x << "," << c.point.y << " type "
                                        << c.type << " flags " << c.flags);
        EXPECT_EQ(Selection::NextHitCycleIndex(c.index, c.last, c.point, c.type, c.flags), c.expected);
    }

    // Through the hit test: the second click at one spot takes the second
    // node under it, a click elsewhere the closest again.
    Node* a = NewTestNode("a");
    Node* b = NewTestNode("b");
    IPoint2 p(40, 40);
    // Nothing is drawn in this viewport, so the table stays empty, yet the index advances by the
    // click position alone. The hits are put in afterwards to see which node index 1 picks.
    Selection::SelProcHitTest(m_state, &m_view, &p, kHitRegionPoint, 0);
    EXPECT_EQ(m_vp.hitCycleIndex, 0);
    Selection::SelProcHitTest(m_state, &m_view, &p, kHitRegionPoint, 0);
    EXPECT_EQ(m_vp.hitCycleIndex, 1);
    Hits({a, b});
    EXPECT_EQ(m_vp.GetCurrentNodeHit(), b);
    IPoint2 away(100, 40);
    Selection::SelProcHitTest(m_state, &m_view, &away, kHitRegionPoint, 0);
    EXPECT_EQ(m_vp.hitCycleIndex, 0);
}

// Asking, answering and marking are separate outcomes. With flags 0 the gizmo is not consulted, a
// hover reports the hit without marking it, and a press marks it only when the gizmo was really
// hit.
TEST_F(SelProcTest, OnlyAPressOnTheGizmoMarksItAndTheDragEndRestoresOnce)
{
    const struct {
        int flags;
        BOOL gizmoHit;
        bool asked, answer, marked;
    } cases[] = {
        {0, TRUE, false, false, false},
        {HIT_HOVER, TRUE, true, true, false},
        {HIT_PRESS, TRUE, true, true, true},
        {HIT_PRESS, FALSE, true, false, false},
        {HIT_PRESS | HIT_HOVER, TRUE, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags << " gizmo hit " << c.gizmoHit);
        // A mark or a count left from the previous row would make this one pass or fail for the
        // wrong reason.
        m_state = SelProcState();
        m_modes.asked.clear();
        m_modes.restores = 0;
        m_modes.gizmoHit = c.gizmoHit;
        IPoint2 p(5, 5);
        EXPECT_EQ(Selection::SelProcHitTest(m_state, &m_view, &p, kHitRegionPoint, c.flags) != FALSE, c.answer);
        EXPECT_EQ(!m_modes.asked.empty(), c.asked);
        EXPECT_EQ(m_state.gizmoMark != 0, c.marked);
        Selection::SelProcEndDrag(m_state);
        // The first call restores the snap state and clears the mark. The second finds no mark, so
        // the count stays at 1.
        Selection::SelProcEndDrag(m_state);
        EXPECT_EQ(m_modes.restores, c.marked ? 1 : 0);
        EXPECT_EQ(m_state.gizmoMark, 0);
    }
}

// The hit count tells whether a new test was begun: it stays 1 for a window that is not the
// viewport's and for null, and drops to 0 once the label window leads to the viewport.
TEST_F(SelProcTest, HitNodeAtPointLeavesHitTablesAloneForOtherWindows)
{
    Node* a = NewTestNode("a");
    Hits({a});
    EXPECT_EQ(Selection::HitNodeAtPoint(reinterpret_cast<HWND>(0x999), 0, 5, 5, 0, nullptr), nullptr);
    EXPECT_EQ(m_vp.GetNodeHitCount(), 1);
    EXPECT_EQ(Selection::HitNodeAtPoint(nullptr, 0, 5, 5, 0, nullptr), nullptr);
    EXPECT_EQ(m_vp.GetNodeHitCount(), 1);
    // The viewport's own window starts a fresh test (nothing is drawn there).
    EXPECT_EQ(Selection::HitNodeAtPoint(m_views.label, 0, 5, 5, 0, nullptr), nullptr);
    EXPECT_EQ(m_vp.GetNodeHitCount(), 0);
}

TEST_F(SelProcTest, SinglePickSelectsTheCurrentHitAndACameraItsTarget)
{
    Node* a = NewTestNode("a");
    Node* b = NewTestNode("b");
    Node* target = NewTestNode("target");
    Node* camera = NewCamera("camera", target);

    Hits({a, b});
    // The three flags are region, clear first and invert, in that order. Without region only the
    // current hit is taken, here a, the closest.
    Selection::SelProcSelect(m_state, &m_view, FALSE, FALSE, FALSE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{a}));
    // Set by hand in place of a second click at the same spot. As the clear flag is on, b replaces
    // a instead of joining it.
    m_vp.hitCycleIndex = 1;
    Selection::SelProcSelect(m_state, &m_view, FALSE, TRUE, FALSE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{b}));

    // The camera hit on its look-at part brings its target along.
    camera->m_flags2 |= NODE2_RENDER19;
    // The index is still 1 from the pick above, while the table now gets a single hit.
    m_vp.hitCycleIndex = 0;
    Hits({camera});
    Selection::SelProcSelect(m_state, &m_view, FALSE, TRUE, FALSE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{camera, target}));

    // Clearing with no hits at all empties the selection.
    m_vp.ClearNodeHits();
    Selection::SelProcSelect(m_state, &m_view, FALSE, TRUE, FALSE);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SelProcTest, RegionPickInvertTogglesInOneCallAndDeselectTakesHits)
{
    Node* a = NewTestNode("a");
    Node* b = NewTestNode("b");
    Node* c = NewTestNode("c");
    Selection::SelectNode(a, 0, 0, 1);
    Hits({a, b});
    // Each hit is toggled once: a was selected and goes, b was not and comes. Clearing first or
    // toggling twice would give another result.
    Selection::SelProcSelect(m_state, &m_view, TRUE, FALSE, TRUE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{b}));

    Hits({a, c});
    // Without clear or invert the hits are added behind what is already selected, in table order,
    // so b stays in front.
    Selection::SelProcSelect(m_state, &m_view, TRUE, FALSE, FALSE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{b, a, c}));

    Hits({c, a});
    // Without region only the current hit, c, is deselected and a stays although it is in the
    // table too.
    Selection::SelProcDeselect(m_state, &m_view, FALSE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{b, a}));
    Hits({a, b});
    Selection::SelProcDeselect(m_state, &m_view, TRUE);
    EXPECT_TRUE(Selected().empty());
    // Deselecting reads the hit table without using it up.
    EXPECT_EQ(Selection::SelProcHitCount(&m_view), 2);
}

TEST_F(SelProcTest, LockedSelectionRefusesPicksAndAClearIsRecordedAnyway)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    // Taking the lines also empties the recorder, so each later check sees only what was recorded
    // since the last take.
    macroRecorder->TakeLines();
    Node* a = NewTestNode("a");
    Node* b = NewTestNode("b");
    Selection::SelectNode(a, 0, 0, 1);
    Selection::NodeSelLock();
    Hits({b});
    Selection::SelProcSelect(m_state, &m_view, FALSE, TRUE, FALSE);
    EXPECT_EQ(Selected(), (std::vector<INode*>{a}));
    // Drops whatever the refused pick recorded, so that the line looked for next can only come
    // from the clear.
    macroRecorder->TakeLines();
    Selection::SelProcClear(m_state);
    // Pending output has to be emitted before the lines are taken, or the search could miss it.
    macroRecorder->EmitPending();
    EXPECT_EQ(Selected(), (std::vector<INode*>{a}));
    EXPECT_NE(macroRecorder->TakeLines().find("clearSelection()"), std::string::npos);

    // Unlocked, the clear empties the selection and leaves no line.
    Selection::NodeSelUnlock();
    Selection::SelProcClear(m_state);
    macroRecorder->EmitPending();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(macroRecorder->TakeLines().find("clearSelection()"), std::string::npos);
    // The recorder is shared by the whole process and must not go on recording in later tests.
    macroRecorder->SetEnabled(FALSE);
}

TEST_F(SelProcTest, SelectChildrenIsOneStepUnderItsOwnName)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    Selection::SelectNode(parent, 0, 0, 1);
    // Counted after the parent is selected, so that only the step of the call under test makes the
    // difference.
    const size_t before = steps.size();
    Selection::SelProcSelectChildren(m_state, &m_view);
    EXPECT_EQ(Selected(), (std::vector<INode*>{parent, child}));
    ASSERT_EQ(steps.size(), before + 1);
}

} // namespace
