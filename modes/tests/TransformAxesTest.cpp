// The transform-axis cache: which axes the selection gets for each
// coordinate system, centre and level, and when they are rebuilt.
#include <modes/TransformGizmo.h>
#include <modes/XformState.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/neutral/NeutralSelectServices.h>
#include <services/SubObjectAxisCallback.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/INode.h>
#include <tessal/Box3.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace modetest;

namespace {

// A node with a transform, a parent and a world box.
class AxisNode : public INode {
  public:
    // One matrix answers both transform queries below, whatever the time, so a test sets a node's
    // place and turn just by writing tm. The box is given separately, which lets its centre differ
    // from the pivot.
    AxisNode(const Matrix3& nodeTm, const Box3& worldBox) : tm(nodeTm), box(worldBox) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    Matrix3 GetNodeTMCached(TimeValue) override { return tm; }
    Matrix3 GetNodeTransform(TimeValue, Interval*) override { return tm; }
    INode* GetParentOfNode() override { return parent; }
    void GetNodeWorldBox(TimeValue, Box3& out, ViewExp*) override { out = box; }
    INode* GetLookatTarget() override { return target; }
    Matrix3 tm;
    Box3 box;
    // Plain pointers that the node does not own. Null means no parent or no target, and whoever
    // sets one must keep the other node alive.
    INode* parent = nullptr;
    INode* target = nullptr;
};

// The selection: a table of nodes; its centre is the mean of their box
// centres, as the selection code answers it.
class TransformAxesSelectionDouble : public NeutralSelectServices {
  public:
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override
    {
        // A bad index fails the test but still returns null, so the run goes on and reports the
        // case instead of reading outside the vector.
        EXPECT_TRUE(i >= 0 && i < static_cast<int>(nodes.size())) << "asked for node " << i;
        return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(i)] : nullptr;
    }
    Point3 GetSelectionCenter(TimeValue, ViewExp* view, Point3& centre, int) override
    {
        // Kept so a test can check which view the centre was asked for.
        askedView = view;
        // The caller's point is cleared first because the loop adds to it; an empty selection
        // therefore answers the origin.
        centre = Point3(0.0f, 0.0f, 0.0f);
        for (INode* node : nodes) {
            Box3 box;
            node->GetWorldBoundBox(0, box);
            // Each centre is divided before it is added, so no division happens when there are no
            // nodes. With the fixture's nodes, (10, 0, 0) / 2 + (0, 21, 0) / 2 gives (5, 10.5, 0).
            centre += box.Center() / static_cast<float>(nodes.size());
        }
        return centre;
    }
    std::vector<INode*> nodes;
    ViewExp* askedView = nullptr;
};

// The current task at a sub-object level: per node, sub-object elements
// as (id, centre).
class TaskDouble : public PanelDouble {
  public:
    void TaskGetSubObjectCenters(int node, SubObjectAxisCallback* callback) override
    {
        // Indexing the map adds an empty list for a node without an entry, so such a node reports
        // no elements and the callback is not called.
        for (const auto& element : elements[node])
            callback->Center(element.second, element.first);
    }
    void TaskGetSubObjectTMs(int node, SubObjectAxisCallback* callback) override
    {
        // The matrices carry a translation only, so every element has world orientation at its
        // centre.
        for (const auto& element : elements[node])
            callback->TM(TransMatrix(element.second), element.first);
    }
    // The key is the node's index in the selection, not an element id.
    std::map<int, std::vector<std::pair<int, Point3>>> elements;
};

// One viewport that is always the active one. Tests write its fields directly, so a change reaches
// the axes only when they are rebuilt or refreshed afterwards.
class ActiveViewport : public NeutralViewportServices {
  public:
    Viewport* GetActiveViewport() override { return &vp; }
    // The camera is answered for this viewport alone; null stands for a view that does not look
    // through a camera.
    INode* GetViewportCameraNode(Viewport* asked) override { return asked == &vp ? camera : nullptr; }
    Viewport vp;
    INode* camera = nullptr;
};

// The toolbar accepts every choice.
class AcceptingToolbar : public NeutralStatusServices {};

// Puts the shared state and gizmo into a known condition, installs the doubles and selects two
// nodes. A check changes the doubles first, then calls Use, then reads the axes.
class AxesFixture : public ModeFixture {
  public:
    AxesFixture()
    {
        // The state and the gizmo are shared objects that outlive a fixture, so both are reset
        // here and again in the destructor; otherwise one case's lock or axes could reach the
        // next.
        GetXformState().ResetForTest();
        GetTransformGizmo().ResetForTest();
        InstallSelectServices(&selection);
        InstallCmdPanelServices(&task);
        InstallViewportServices(&viewports);
        InstallStatusServices(&toolbar);
        // Two nodes: one at (10, 0, 0) turned about Z and scaled, one at
        // (0, 20, 0) whose parent is the first.
        Matrix3 turned = RotateZMatrix(0.5f);
        turned.Scale(Point3(2.0f, 2.0f, 2.0f));
        // Set last, so the node ends at exactly (10, 0, 0) whatever the turn and scale did before.
        turned.SetTrans(Point3(10.0f, 0.0f, 0.0f));
        // This box is centred on the node's pivot, so pivot and box centre agree for the first
        // node.
        first = std::make_unique<AxisNode>(turned, Box3(Point3(8, -2, -2), Point3(12, 2, 2)));
        // The box centre is (0, 21, 0) while the pivot is (0, 20, 0). That one unit lets the
        // checks tell a box centre from a pivot.
        second = std::make_unique<AxisNode>(TransMatrix(Point3(0, 20, 0)), Box3(Point3(-1, 19, -1), Point3(1, 23, 1)));
        second->parent = first.get();
        selection.nodes = {first.get(), second.get()};
    }
    ~AxesFixture()
    {
        GetTransformGizmo().ResetForTest();
        GetXformState().ResetForTest();
        InstallSelectServices(nullptr);
        InstallViewportServices(nullptr);
    }
    void Use(int coordSys, int centre)
    {
        GetXformState().SetRefCoordSys(coordSys);
        GetXformState().SetCenterType(centre);
        // Rebuilds explicitly, so edits made to the doubles since the last rebuild are taken up
        // even when the system and centre stay the same.
        GetTransformGizmo().GizmoRebuild();
    }
    TransformGizmo& Gizmo() { return GetTransformGizmo(); }

    std::unique_ptr<AxisNode> first;
    std::unique_ptr<AxisNode> second;
    TransformAxesSelectionDouble selection;
    TaskDouble task;
    ActiveViewport viewports;
    AcceptingToolbar toolbar;
};

// Takes the matrix by value, so the node's own transform keeps its scale.
Matrix3 WithoutScale(Matrix3 tm)
{
    tm.NoScale();
    return tm;
}

// One row of the table: the name goes into the failure trace, and the check gets a fixture of its
// own.
struct AxesCase {
    const char* name;
    std::function<void(AxesFixture&)> check;
};

} // namespace

// The cache's answers for the coordinate systems, centres and levels.
TEST(TransformAxesTest, AxesBySystemCentreAndLevel)
{
    const AxesCase cases[] = {
        {"pivot with local gives each node its own axis, without scale",
         [](AxesFixture& fx) {
             fx.Use(kRefCoordLocal, kCenterPivot);
             EXPECT_EQ(2, fx.Gizmo().CountTransformAxes());
             // Kind 2 goes with an axis per node; the common axis further down answers 1.
             EXPECT_EQ(2, fx.Gizmo().GetTransformAxisKind());
             int pivot = -1;
             // The key -1 is passed when nodes themselves are asked for; at sub-object level an
             // element's id takes its place.
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, -1, &pivot).Equals(WithoutScale(fx.first->tm), 1e-5f));
             EXPECT_EQ(1, pivot);
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(1, -1, nullptr).Equals(fx.second->tm, 1e-5f));
         }},
        {"pivot with parent: the parent's orientation at each node's pivot",
         [](AxesFixture& fx) {
             fx.Use(kRefCoordParent, kCenterPivot);
             // The second node's parent is the first, so the expected matrix has the first node's
             // turn without its scale, moved to the second node's own position.
             Matrix3 expected = WithoutScale(fx.first->tm);
             expected.SetTrans(Point3(0, 20, 0));
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(1, -1, nullptr).Equals(expected, 1e-5f));
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, -1, nullptr).Equals(TransMatrix(Point3(10, 0, 0))))
                 << "a node without a parent: world orientation";
         }},
        {"selection centre with world: one axis at the mean of the box centres",
         [](AxesFixture& fx) {
             fx.Use(kRefCoordWorld, kCenterSelection);
             EXPECT_EQ(1, fx.Gizmo().CountTransformAxes());
             EXPECT_EQ(1, fx.Gizmo().GetTransformAxisKind());
             int pivot = -1;
             // Node 1 is asked for but gets the shared axis, halfway between the box centres (10,
             // 0, 0) and (0, 21, 0).
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(1, -1, &pivot).Equals(TransMatrix(Point3(5, 10.5f, 0))));
             EXPECT_EQ(0, pivot);
         }},
        {"selection centre with local: each node's box centre in its own orientation",
         [](AxesFixture& fx) {
             fx.Use(kRefCoordLocal, kCenterSelection);
             Matrix3 expected = WithoutScale(fx.first->tm);
             expected.SetTrans(Point3(10, 0, 0));
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, -1, nullptr).Equals(expected, 1e-5f));
             // The y of 21 shows that the box centre is used; the pivot would give 20.
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(1, -1, nullptr).Equals(TransMatrix(Point3(0, 21, 0))));
         }},
        {"screen with the system's centre in a perspective view: 100 units before the eye",
         [](AxesFixture& fx) {
             fx.viewports.vp.perspective = 1;
             // Moving the world by -300 along z puts the eye at z = 300, looking down the negative
             // z axis, so 100 units before it is z = 200.
             fx.viewports.vp.worldToView = TransMatrix(Point3(0, 0, -300));
             // The two matrices are separate fields, so whoever changes one must set the other to
             // match.
             fx.viewports.vp.viewToWorld = Inverse(fx.viewports.vp.worldToView);
             fx.Use(kRefCoordScreen, kCenterCoordSys);
             Matrix3 axis;
             fx.Gizmo().GetTransformAxisByIndex(axis, 0);
             EXPECT_TRUE(axis.Equals(TransMatrix(Point3(0, 0, 200))));
         }},
        {"screen in a view through a camera with a target: the target in perspective only",
         [](AxesFixture& fx) {
             AxisNode target(TransMatrix(Point3(5, 6, 7)), Box3());
             AxisNode camera(TransMatrix(Point3(0, 0, 300)), Box3());
             camera.target = &target;
             fx.viewports.camera = &camera;
             fx.viewports.vp.perspective = 1;
             fx.viewports.vp.worldToView = TransMatrix(Point3(0, 0, -300));
             fx.viewports.vp.viewToWorld = Inverse(fx.viewports.vp.worldToView);
             fx.Use(kRefCoordScreen, kCenterCoordSys);
             Matrix3 axis;
             fx.Gizmo().GetTransformAxisByIndex(axis, 0);
             EXPECT_TRUE(axis.Equals(TransMatrix(Point3(5, 6, 7))));
             // An orthographic camera view keeps the view's own origin.
             fx.viewports.vp.perspective = 0;
             // The viewport field was written directly, so the axes are rebuilt before they are
             // read again.
             fx.Use(kRefCoordScreen, kCenterCoordSys);
             fx.Gizmo().GetTransformAxisByIndex(axis, 0);
             EXPECT_TRUE(axis.Equals(TransMatrix(Point3(0, 0, 300))));
             // Without a target, 100 units before the eye.
             camera.target = nullptr;
             fx.viewports.vp.perspective = 1;
             fx.Use(kRefCoordScreen, kCenterCoordSys);
             fx.Gizmo().GetTransformAxisByIndex(axis, 0);
             EXPECT_TRUE(axis.Equals(TransMatrix(Point3(0, 0, 200))));
             // The camera and target are locals of this check, while the fixture lives on until
             // after it returns; clearing the pointer keeps it from dangling.
             fx.viewports.camera = nullptr;
         }},
        {"screen with the selection centre: asked of the active viewport's view",
         [](AxesFixture& fx) {
             fx.Use(kRefCoordScreen, kCenterSelection);
             Matrix3 axis;
             fx.Gizmo().GetTransformAxisByIndex(axis, 0);
             // Only the position is compared, as the orientation belongs to the view. Exact
             // equality works because 5 and 10.5 are halves that a float holds exactly.
             EXPECT_EQ(Point3(5, 10.5f, 0), axis.GetTrans());
             EXPECT_EQ(ViewExpOfViewport(&fx.viewports.vp), fx.selection.askedView);
         }},
        {"sub-object pivot: one entry per element, keyed by its id; a missing key gives the first",
         [](AxesFixture& fx) {
             // Set before Use, so the rebuild already sees the sub-object level.
             fx.task.subObjectLevel = 1;
             for (int id = 0; id < 5; ++id)
                 fx.task.elements[0].push_back({10 + id, Point3(float(id), 0, 0)});
             fx.Use(kRefCoordWorld, kCenterPivot);
             EXPECT_EQ(5, fx.Gizmo().CountTransformAxes()) << "the second node reports no elements";
             // Ids run from 10 to 14 with x from 0 to 4, so id 13 is the element at x = 3. An id
             // is thus not mistaken for an index.
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, 13, nullptr).Equals(TransMatrix(Point3(3, 0, 0))));
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, 99, nullptr).Equals(TransMatrix(Point3(0, 0, 0))));
             Matrix3 past;
             // Filled with another position first, so the check proves that the call overwrites
             // the matrix rather than leaving it alone.
             past.SetTrans(Point3(1, 1, 1));
             fx.Gizmo().GetTransformAxisByIndex(past, fx.Gizmo().CountTransformAxes());
             EXPECT_TRUE(past.Equals(Matrix3())) << "past the last entry";
         }},
        {"sub-object level, common centre, nothing selected below: not shown",
         [](AxesFixture& fx) {
             fx.task.subObjectLevel = 1;
             fx.Use(kRefCoordWorld, kCenterSelection);
             EXPECT_TRUE(fx.Gizmo().IsShown());
             // The rebuild alone leaves the gizmo shown; building the common axis is what finds no
             // element centres and hides it.
             fx.Gizmo().GizmoBuildCommonAxis();
             EXPECT_FALSE(fx.Gizmo().IsShown());
         }},
        {"sub-object level, common centre: the mean of the nodes' element means",
         [](AxesFixture& fx) {
             fx.task.subObjectLevel = 1;
             fx.task.elements[0] = {{1, Point3(0, 0, 0)}, {2, Point3(2, 0, 0)}};
             fx.task.elements[1] = {{1, Point3(0, 4, 0)}};
             fx.Use(kRefCoordWorld, kCenterSelection);
             // The node means are (1, 0, 0) and (0, 4, 0), and their mean is (0.5, 2, 0).
             // Averaging the three elements directly would give x = 2/3 and y = 4/3, so nodes
             // weigh equally however many elements they have.
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, -1, nullptr).Equals(TransMatrix(Point3(0.5f, 2, 0))));
         }},
        {"while locked another selection changes nothing; the unlock rebuilds",
         [](AxesFixture& fx) {
             fx.Use(kRefCoordWorld, kCenterPivot);
             EXPECT_EQ(1, fx.Gizmo().GizmoSuspendRebuild(1));
             fx.selection.nodes = {fx.second.get()};
             EXPECT_EQ(1, fx.Gizmo().GizmoRebuild()) << "answers the lock";
             EXPECT_EQ(2, fx.Gizmo().CountTransformAxes());
             // Still the first node's position, although it has left the selection.
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, -1, nullptr).Equals(TransMatrix(Point3(10, 0, 0))));
             // Unlocking is the only call before the new answers are read, so it must do the
             // rebuild itself.
             fx.Gizmo().GizmoSuspendRebuild(0);
             EXPECT_EQ(1, fx.Gizmo().CountTransformAxes());
             EXPECT_TRUE(fx.Gizmo().GizmoGetNodeTM(0, -1, nullptr).Equals(TransMatrix(Point3(0, 20, 0))));
         }},
        {"an empty selection has no axes and is not shown",
         [](AxesFixture& fx) {
             fx.selection.nodes.clear();
             fx.Use(kRefCoordWorld, kCenterPivot);
             EXPECT_EQ(0, fx.Gizmo().GizmoRebuild());
             EXPECT_FALSE(fx.Gizmo().IsShown());
             EXPECT_EQ(0, fx.Gizmo().CountTransformAxes());
         }},
    };
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row resets the shared state, so rows do not depend on their
        // order.
        AxesFixture fx;
        c.check(fx);
    }
}

// Axes that follow the view are rebuilt on a view change, and once more
// after the system stopped following it (here: the view system, once the
// active viewport turned from front to perspective, means world).
TEST(TransformAxesTest, ViewChangesRebuildViewDependentAxes)
{
    AxesFixture fx;
    fx.viewports.vp.perspective = 0;
    fx.viewports.vp.viewType = 3;
    // A tilted view, so its axes cannot be confused with world axes.
    fx.viewports.vp.worldToView = RotateXMatrix(1.0f);
    fx.viewports.vp.viewToWorld = Inverse(fx.viewports.vp.worldToView);
    fx.Use(kRefCoordView, kCenterCoordSys);
    Matrix3 axis;
    fx.Gizmo().GetTransformAxisByIndex(axis, 0);
    EXPECT_TRUE(axis.Equals(fx.viewports.vp.viewToWorld, 1e-5f));

    // The view changes without a call to Use, which leaves the refresh below as the only thing
    // that can bring the axes up to date.
    fx.viewports.vp.worldToView = RotateXMatrix(0.25f);
    fx.viewports.vp.viewToWorld = Inverse(fx.viewports.vp.worldToView);
    fx.Gizmo().RefreshViewDependentAxes();
    fx.Gizmo().GetTransformAxisByIndex(axis, 0);
    EXPECT_TRUE(axis.Equals(fx.viewports.vp.viewToWorld, 1e-5f)) << "follows the view";

    fx.viewports.vp.perspective = 1;
    fx.viewports.vp.viewType = kViewPerspective;
    // The view matrices still hold the tilt, so axes left over from the former view would fail the
    // comparison with the default matrix.
    fx.Gizmo().RefreshViewDependentAxes();
    fx.Gizmo().GetTransformAxisByIndex(axis, 0);
    EXPECT_TRUE(axis.Equals(Matrix3())) << "world now";
}
