// Picking: the pick filter, the frozen-only switch and the hit walk's
// region tests.
#include "DisplayFixture.h"

#include <scene/SceneWalks.h>
#include <services/neutral/NeutralSelectServices.h>

#include <drawsy/HitRegion.h>
#include <orvane/interact/OsnapManager.h>

namespace scenetest {
namespace {

// The filter table below shows this flag accepting superclasses 16 and 32 alike, so tests use it
// when the class should not decide.
constexpr int kAnyClass = 0x400;
// Accepts superclass 16 but not 32, and by itself also refuses a node switched to bone.
constexpr int kGeometryOnly = 0x800;

// Tests draw nodes with screen rectangles, run HitWalk and compare two records: m_hitTests, the
// objects that were asked for a hit test, and Hits(), the nodes the viewport holds as hit. Reading
// both tells a node added by its rectangle alone from one whose object answered.
class NodePickTest : public DisplayFixture {
  protected:
    // Runs the hit walk from the root with a region made from `points`.
    int HitWalk(int type, std::vector<IPoint2> points, int flags = kGeometryOnly, int crossing = kHitCrossing)
    {
        // The region is built before the points move into m_points. Moving a vector hands over its
        // buffer, so a pointer the region keeps into it stays valid for the walk; in the other
        // order data() would come from an emptied vector.
        MakeHitRegion(m_region, type, crossing, 0, points.data());
        m_points = std::move(points);
        // Drops the hits of the previous walk, so Hits() shows the last one only. m_hitTests is
        // not cleared here; a test that compares it across walks has to do that itself.
        ViewExpOfViewport(Vp(0))->ClearNodeHits();
        return m_root->HitTestNodeTree(0, type, crossing, flags, &m_region, Vp(0), nullptr);
    }
    std::vector<INode*> Hits()
    {
        ViewExp* vpt = ViewExpOfViewport(Vp(0));
        std::vector<INode*> out;
        for (int i = 0; i < vpt->NodeHitCount(); ++i)
            out.push_back(vpt->GetNodeHit(i));
        return out;
    }

    HitRegion m_region;
    std::vector<IPoint2> m_points;
};

TEST_F(NodePickTest, PickFilterAcceptsBySuperClass)
{
    struct Case {
        DWORD flags;
        SClass_ID superClass;
        bool accepted;
    };
    // Flags 0 refuse superclass 16 yet accept 0x1234: a superclass that no flag covers passes,
    // while a covered one needs its flag.
    const Case cases[] = {
        {0x400, 16, true},  {0x400, 32, true},    {0, 16, false},      {0x800, 16, true},
        {0x1000, 32, true}, {0x800, 32, false},   {0x2000, 48, true},  {0x10000, 64, true},
        {0x4000, 80, true}, {0x8000, 2096, true}, {0x2000, 80, false}, {0, 0x1234, true},
    };
    for (const Case& c : cases) {
        // std::hex stays in force on a stream, so std::dec has to come before the superclass or
        // that would print in hex too.
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags << " class " << std::dec << c.superClass);
        EXPECT_EQ(PickFilterAccepts(c.flags, c.superClass, Class_ID(1, 0), nullptr) != FALSE, c.accepted);
    }
}

TEST_F(NodePickTest, ChosenCustomSelectFilterDecidesAlone)
{
    // Refuses everything and records each question, so a refusal under kAnyClass, which would
    // accept superclass 16, can only come from here.
    struct RefusingFilters : NeutralSelectServices {
        BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG, ULONG, INode*) override
        {
            asked.push_back({index, superClass});
            return FALSE;
        }
        std::vector<std::pair<int, ULONG>> asked;
    } filters;
    InstallSelectServices(&filters);
    SelectFilterHitFlags(7); // the second custom filter, no stored combinations
    EXPECT_FALSE(PickFilterAccepts(kAnyClass, 16, Class_ID(1, 0), nullptr));
    // Choice 7 arrives as entry index 1, counted from 0, and the entry is asked once.
    EXPECT_EQ(filters.asked, (std::vector<std::pair<int, ULONG>>{{1, 16}}));
    // A scene hit test starts with no custom filter chosen.
    HitRegion region;
    // Called for its effect on the chosen filter, not for hits, so the region stays
    // default-constructed. The refusing services are still installed afterwards, yet the same
    // question is now accepted.
    HitTestSceneNodes(&m_scene, 0, kHitRegionPoint, kHitCrossing, &region, 0, nullptr, Vp(0), nullptr);
    EXPECT_TRUE(PickFilterAccepts(kAnyClass, 16, Class_ID(1, 0), nullptr));
    // The services live on this test's stack and must not stay installed after it returns. The
    // checks above are EXPECTs, which carry on after a failure and so reach this line.
    InstallSelectServices(nullptr);
}

TEST_F(NodePickTest, NodesWithBonesAreRefusedByTheGeometryFilter)
{
    Node* node = NewDrawnNode("bone", 0, 0, 10, 10);
    node->SetBoneNodeOnOff(TRUE, 0);
    // The table above accepts the same flag and superclass with a null node; passing the node is
    // what lets its bone state count.
    EXPECT_FALSE(PickFilterAccepts(kGeometryOnly, 16, Class_ID(1, 0), node));
    EXPECT_TRUE(PickFilterAccepts(kAnyClass | kGeometryOnly, 16, Class_ID(1, 0), node));
}

TEST_F(NodePickTest, PickFrozenOnlySwitchesWhichNodesArePickable)
{
    Node* frozen = NewDrawnNode("frozen", 0, 0, 10, 10);
    Node* free = NewDrawnNode("free", 0, 0, 10, 10);
    Node* hidden = NewDrawnNode("hidden", 0, 0, 10, 10);
    frozen->m_flags |= NODE_FROZEN;
    hidden->m_flags |= NODE_HIDDEN;
    EXPECT_FALSE(GetPickFrozenOnly());
    EXPECT_FALSE(IsNodePickable(frozen, kGeometryOnly));
    EXPECT_TRUE(IsNodePickable(free, kGeometryOnly));
    EXPECT_FALSE(IsNodePickable(hidden, kGeometryOnly));
    // The switch swaps the two groups rather than adding the frozen nodes: unfrozen ones stop
    // being pickable.
    SetPickFrozenOnly(TRUE);
    EXPECT_TRUE(IsNodePickable(frozen, kGeometryOnly));
    EXPECT_FALSE(IsNodePickable(free, kGeometryOnly));
    // The switch is set through a free function, not on this test's scene or viewport, so it is
    // put back for the tests that follow.
    SetPickFrozenOnly(FALSE);
}

TEST_F(NodePickTest, PointRegionAsksTheObjectOnlyInsideTheRectangle)
{
    Node* node = NewDrawnNode("n", 100, 100, 200, 150);
    ObjectOf(node)->hitAnswer = 1;
    Gw().hitDistance = 7;
    // The object would answer a hit, so the empty m_hitTests shows that the rectangle test came
    // first and spared the call.
    HitWalk(kHitRegionPoint, {IPoint2(20, 20)});
    EXPECT_TRUE(m_hitTests.empty());
    EXPECT_TRUE(Hits().empty());

    HitWalk(kHitRegionPoint, {IPoint2(150, 120)});
    ASSERT_EQ(m_hitTests.size(), 1u);
    EXPECT_EQ(m_hitTests[0].type, kHitRegionPoint);
    EXPECT_EQ(Hits(), (std::vector<INode*>{node}));
    ViewExp* vpt = ViewExpOfViewport(Vp(0));
    EXPECT_EQ(vpt->GetCurrentNodeHit(), node);
}

TEST_F(NodePickTest, BoxAndCircleRegionsTakeWhollyInsideNodesWithoutAskingTheObject)
{
    // The node's rectangle is 94..118 grown by 4: 90..122 on both axes.
    struct Case {
        const char* what;
        int type;
        std::vector<IPoint2> points;
        bool direct; // added without the object's hit test
        bool asked;  // the object's hit test ran
    };
    // The box 80..130 holds 90..122 whole, so the node is added directly; 100..130 cuts it, so the
    // object must decide. A circle is given as centre and a point on its rim: 130 - 106 = 24.
    // HitWalk passes no point count, so the fence ends with the point whose x is -1.
    const Case cases[] = {
        {"box around", kHitRegionRect, {IPoint2(80, 80), IPoint2(130, 130)}, true, false},
        {"box across", kHitRegionRect, {IPoint2(100, 100), IPoint2(130, 130)}, false, true},
        {"box apart", kHitRegionRect, {IPoint2(300, 300), IPoint2(330, 330)}, false, false},
        // Radius 24: the outer square 82..130 holds the rectangle but the
        // inner one (half side 24 * 1000 / 1414 = 16: 90..122) just does.
        {"circle, inner square holds it", kHitRegionCircle, {IPoint2(106, 106), IPoint2(130, 106)}, true, false},
        // Radius 23: inner half side 16 as well, but 22 gives 15: 91..121.
        {"circle, only the outer square", kHitRegionCircle, {IPoint2(106, 106), IPoint2(128, 106)}, false, true},
        {"circle apart", kHitRegionCircle, {IPoint2(300, 300), IPoint2(310, 300)}, false, false},
        {"fence across",
         kHitRegionFence,
         {IPoint2(100, 100), IPoint2(140, 100), IPoint2(140, 140), IPoint2(-1, 0)},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_hitTests.clear();
        Node* node = NewDrawnNode(c.what, 100, 100, 110, 110);
        HitWalk(c.type, c.points);
        bool asked = false;
        for (const auto& call : m_hitTests)
            asked = asked || call.node == node;
        EXPECT_EQ(asked, c.asked);
        bool hit = false;
        for (INode* n : Hits())
            hit = hit || n == node;
        // No hitAnswer is set here, and an asked object then yields no hit, as the crossing cases
        // expect. A recorded node therefore came in by its rectangle alone.
        EXPECT_EQ(hit, c.direct);
        node->m_flags |= NODE_HIDDEN; // out of the next cases' way
    }
}

TEST_F(NodePickTest, SelectionFlagsAndStopOnFirstHit)
{
    Node* selected = NewDrawnNode("selected", 100, 100, 110, 110);
    Node* other = NewDrawnNode("other", 100, 100, 110, 110);
    selected->m_flags |= NODE_SELECTED;
    ObjectOf(selected)->hitAnswer = 1;
    ObjectOf(other)->hitAnswer = 1;
    const std::vector<IPoint2> point{IPoint2(105, 105)};
    const std::vector<IPoint2> box{IPoint2(0, 0), IPoint2(300, 300)};

    // Both nodes share one rectangle and both answer a hit, so only the flags tell them apart: 0x1
    // keeps selected nodes, 0x4 unselected ones.
    HitWalk(kHitRegionPoint, point, kGeometryOnly | 0x1);
    EXPECT_EQ(Hits(), (std::vector<INode*>{selected}));
    HitWalk(kHitRegionPoint, point, kGeometryOnly | 0x4);
    EXPECT_EQ(Hits(), (std::vector<INode*>{other}));
    // Wholly inside a box, the selection flags still apply.
    HitWalk(kHitRegionRect, box, kGeometryOnly | 0x4);
    EXPECT_EQ(Hits(), (std::vector<INode*>{other}));

    // The result says whether the walk was stopped, not how many nodes were hit: 1 with flag 0x8
    // after one hit, 0 for a full walk that found two.
    EXPECT_EQ(HitWalk(kHitRegionPoint, point, kGeometryOnly | 0x8), 1);
    EXPECT_EQ(Hits().size(), 1u);
    EXPECT_EQ(HitWalk(kHitRegionPoint, point, kGeometryOnly), 0);
    EXPECT_EQ(Hits().size(), 2u);
}

TEST_F(NodePickTest, CameraTargetIsNotHitThroughTheCamerasOwnView)
{
    Node* target = NewDrawnNode("target", 100, 100, 110, 110);
    target->SetLookatTarget(TRUE);
    Node* camera = NewDrawnNode("camera", 300, 300, 310, 310);
    camera->ReplaceReference(NODE_REF_TM, new LookatControl(target));
    // The exclusion depends on this link from target to camera, so the test ends here if it is not
    // in place.
    ASSERT_EQ(target->GetLookatOwner(), camera);
    ObjectOf(target)->hitAnswer = 1;

    // The point lies inside the target's rectangle and its object would answer a hit; looking
    // through the camera is all that keeps it out, before the object is asked.
    Vp(0)->viewNode = camera;
    HitWalk(kHitRegionPoint, {IPoint2(105, 105)});
    EXPECT_TRUE(Hits().empty());
    EXPECT_TRUE(m_hitTests.empty());
    Vp(0)->viewNode = nullptr;
    HitWalk(kHitRegionPoint, {IPoint2(105, 105)});
    EXPECT_EQ(Hits(), (std::vector<INode*>{target}));
}

TEST_F(NodePickTest, SceneSnapOffersNodesNearTheCursorInItsView)
{
    struct RecordingSnap : Osnap {
        void Snap(INode* node, TimeValue, ViewExp* vpt, const SnapInfo*) override
        {
            snapped.push_back(node);
            views.push_back(vpt);
        }
        std::vector<INode*> snapped;
        std::vector<ViewExp*> views;
    };
    OsnapManager* manager = NewOsnapManager();
    auto* snap = new RecordingSnap;
    // The snap and the manager each have their own active switch, and both are turned on.
    snap->SetActive(0, TRUE);
    manager->RegisterSnap(snap);
    manager->setactive(1);
    m_scene.osnapManager = manager;

    // Rectangles (grown by 6 and 8): close 94..118, far 294..318; the snap
    // radius 5 reaches 89..123.
    Node* close = NewDrawnNode("close", 100, 100, 110, 110);
    NewDrawnNode("far", 300, 300, 310, 310);
    Node* frozen = NewDrawnNode("frozen", 100, 100, 110, 110);
    Node* hidden = NewDrawnNode("hidden", 100, 100, 110, 110);
    Node* child = NewDrawnNode("child of hidden", 100, 100, 110, 110, hidden);
    frozen->m_flags |= NODE_FROZEN;
    hidden->m_flags |= NODE_HIDDEN;
    SnapInfo info;
    info.strength = 5;
    // The cursor lies 2 pixels outside the close rectangle, which ends at 118, so only the snap
    // radius (118 + 5 = 123) brings that node in.
    const IPoint2 cursor(120, 120);

    SnapSceneNodes(&m_scene, 0, Vp(1), &cursor, &info);
    // The child is offered although its parent is hidden: a hidden node is skipped itself, but the
    // walk still goes on to its children.
    EXPECT_EQ(snap->snapped, (std::vector<INode*>{close, child}));
    // One entry for each offered node, both naming viewport 1, which shows that the view passed in
    // is used and not viewport 0.
    EXPECT_EQ(snap->views, (std::vector<ViewExp*>{ViewExpOfViewport(Vp(1)), ViewExpOfViewport(Vp(1))}));

    snap->snapped.clear();
    manager->SetAFlag(0x8000); // snap to frozen objects
    SnapSceneNodes(&m_scene, 0, Vp(1), &cursor, &info);
    // The flag adds the frozen node in its place in the walk's order; the hidden one stays out.
    // The views list was not cleared, so it is not compared again.
    EXPECT_EQ(snap->snapped, (std::vector<INode*>{close, frozen, child}));
    m_scene.osnapManager = nullptr;
}

TEST_F(NodePickTest, ViewExpAdapterAnswersFromItsViewport)
{
    ViewExp* vpt = ViewExpOfViewport(Vp(1));
    // The adapter and its viewport lead to each other, and asking again returns the same adapter.
    EXPECT_EQ(ViewportOfViewExp(vpt), Vp(1));
    EXPECT_EQ(ViewExpOfViewport(Vp(1)), vpt);
    EXPECT_EQ(vpt->getGW(), &Gw(1));
    Matrix3 tm;
    tm.SetTrans(Point3(1, 2, 3));
    EXPECT_TRUE(vpt->SetAffineTM(tm));
    // Setting the matrix through the adapter writes to the viewport itself; the perspective check
    // below goes the other way, from viewport to adapter.
    EXPECT_EQ(Vp(1)->worldToView.GetTrans(), Point3(1, 2, 3));
    Vp(1)->perspective = 1;
    EXPECT_TRUE(vpt->IsPerspView());
    EXPECT_EQ(ViewportOfViewExp(nullptr), nullptr);
    // Released last, because vpt is used up to this point.
    ReleaseViewExpOfViewport(Vp(1));
}

} // namespace
} // namespace scenetest
