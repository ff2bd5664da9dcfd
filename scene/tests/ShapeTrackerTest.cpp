/*
 * Puts the shape view tracker through selection changes and checks what it follows and what it
 * announces. A test edits the recorded selection list and the nodes' selected bits together, has
 * the selection target announce the change, then asks ShapeViewTrackerGetNode, the call that makes
 * the choice. Followed node, mode and index are meaningful only after that request. A recording
 * dependent, m_views, collects the tracker's messages in the order they came, so a test clears it
 * at the point from which it wants to listen.
 */
#include "SceneFixture.h"

#include <scene/SceneServices.h>
#include <scene/ShapeTracker.h>

#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <orvane/testing/RecordingRefMaker.h>
#include <tessal/BitArray.h>

#include <vector>

namespace shapetrackertest {

using namespace scenetest;

// A spline object: the shape view follows it whole.
class TestShape : public GeomObject {
  public:
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
};

// An object made of `shapes` shapes, of which `selected` are selected;
// shape i lies at (i, 0, 0) in the object.
class TestShapeHolder : public GeomObject {
  public:
    int NumContainedShapes() override { return shapes; }
    BitArray ContainedShapeSelection() override
    {
        BitArray bits(shapes);
        for (int i : selected)
            bits.Set(i);
        return bits;
    }
    void GetContainedShapeMatrix(TimeValue, int index, Matrix3& tm) override
    {
        // The index is noted even when it is -1, which is how a test can tell that the object was
        // asked although no shape was chosen.
        asked.push_back(index);
        tm.SetTrans(Point3(static_cast<float>(index), 0.0f, 0.0f));
    }

    int shapes = 3;
    std::vector<int> selected;
    std::vector<int> asked;
};

// The scene selection as the tracker sees it: a reference target that
// announces changes, and the list behind it.
class SelectionTarget : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // The target is a fixture member or a local variable, not allocated with new, so a request to
    // delete itself must do nothing.
    void MaybeAutoDelete() override {}
    // The message carries no detail of what changed, so the selection list has to be up to date
    // before this is called.
    void Changed() { NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }
};

class ShapeTrackerTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The selection target is set before the tracker is made, because the tracker holds a
        // reference to that target.
        m_select.selectionTarget = &m_selection;
        m_tracker = new SceneShapeViewTracker;
        m_views.MakeRefByID(FOREVER, 0, m_tracker);
    }
    void TearDown() override
    {
        // The view lets go first, and that does not delete the tracker, so DeleteMe is called
        // explicitly while the scene underneath still exists.
        m_views.DeleteAllRefsFromMe();
        m_tracker->DeleteMe();
        SceneFixture::TearDown();
    }

    Node* NewNodeWith(const char* name, Object* object)
    {
        Node* node = NewTestNode(name, nullptr, false);
        node->ReplaceReference(NODE_REF_OBJECT, object);
        return node;
    }
    Node* NewShape(const char* name) { return NewNodeWith(name, new TestShape); }
    Node* NewHolder(const char* name, std::vector<int> selected, int shapes = 3)
    {
        auto* holder = new TestShapeHolder;
        holder->shapes = shapes;
        holder->selected = std::move(selected);
        return NewNodeWith(name, holder);
    }
    // Selects exactly `nodes` and tells the tracker, as a click does.
    void Select(std::vector<Node*> nodes)
    {
        // The old bits are cleared through the old list, so this must come before the list is
        // overwritten. A node in both selections is cleared here and set again below.
        for (INode* was : m_select.selected)
            static_cast<BaseNode*>(was)->ClearNodeSelectedBit();
        m_select.selected.assign(nodes.begin(), nodes.end());
        for (Node* node : nodes)
            node->SetNodeSelectedBit();
        m_selection.Changed();
        // Drops what the change itself caused, such as the message that the old node was let go,
        // so that Told() afterwards holds only what the next request announces.
        m_views.Clear();
    }

    FixedTimeModeServices m_time;
    RecordingSelectServices m_select;
    SelectionTarget m_selection;
    SceneShapeViewTracker* m_tracker = nullptr;
    // What the tracker told its dependents of its own (291-295); what it
    // passes on from the selection and the node is the views' to ignore.
    std::vector<RefMessage> Told() const
    {
        std::vector<RefMessage> own;
        for (RefMessage m : m_views.messages) {
            if (m >= kRefMsgShapeViewFirst && m <= kRefMsgShapeViewLast)
                own.push_back(m);
        }
        return own;
    }

    // A shape view's holder.
    RecordingRefMaker m_views;
};

TEST_F(ShapeTrackerTest, TheSelectionDecidesWhatIsFollowedAndWhatTheViewsHear)
{
    Node* shape = NewShape("Line01");
    Node* box = NewTestNode("Box01");
    Node* plain = NewHolder("Loft01", {});
    Node* other = NewHolder("Loft02", {});
    Node* chosen = NewHolder("Loft03", {2});
    Node* empty = NewHolder("Loft04", {}, 0);
    // One selection and its expected outcome. `followed` and `shown` are separate because a node
    // can be followed while no shape of it is chosen; index -1 then stands for no shape. `line`
    // names the failing row in the trace.
    struct Case {
        std::vector<Node*> selected;
        INode* followed;
        int mode;
        int index;
        INode* shown;
        std::vector<RefMessage> told;
        int line;
    };
    // The rows run on one tracker, each starting from the choice the row before it left. In
    // {plain, chosen} the first node has no selected shape and is passed over, and the second has
    // shape 2 selected, giving mode 1, index 2 and message 294. In {plain, other} two nodes
    // compete for the fallback, so neither is followed.
    const Case cases[] = {
        {{}, nullptr, 0, -1, nullptr, {}, __LINE__},
        {{shape}, shape, 0, 0, shape, {293}, __LINE__},
        {{box, shape}, shape, 0, 0, shape, {293}, __LINE__},
        // An object of shapes met first is only remembered: the shape wins.
        {{plain, shape}, shape, 0, 0, shape, {293}, __LINE__},
        {{plain, chosen}, chosen, 1, 2, chosen, {294}, __LINE__},
        // The lone-node fallback follows with no shape chosen and shows none.
        {{plain}, plain, 1, -1, nullptr, {}, __LINE__},
        {{empty}, empty, 1, -1, nullptr, {}, __LINE__},
        {{plain, other}, nullptr, 0, -1, nullptr, {}, __LINE__},
        {{box}, nullptr, 0, -1, nullptr, {}, __LINE__},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Select(c.selected);
        // This request has to come first: it makes the choice that the Followed calls below only
        // report.
        EXPECT_EQ(c.shown, m_tracker->ShapeViewTrackerGetNode());
        EXPECT_EQ(c.followed, m_tracker->FollowedNode());
        if (c.followed) {
            EXPECT_EQ(c.mode, m_tracker->FollowedMode());
            EXPECT_EQ(c.index, m_tracker->FollowedIndex());
        }
        EXPECT_EQ(c.told, Told());
        EXPECT_EQ(c.shown, m_tracker->ShapeViewTrackerGetNode()) << "asked again, the same answer";
        EXPECT_EQ(c.told, Told()) << "a kept choice is not announced again";
    }
}

TEST_F(ShapeTrackerTest, AChangeLosesTheChoiceAndTheNextRequestMakesItAgain)
{
    Node* shape = NewShape("Line01");
    Node* holderNode = NewHolder("Loft01", {1});
    auto* holder = static_cast<TestShapeHolder*>(holderNode->GetObjectRef());
    Select({shape});
    ASSERT_EQ(shape, m_tracker->ShapeViewTrackerGetNode());
    // Counted while the tracker still holds its reference to the node, so letting go must show as
    // exactly one fewer.
    const int watchers = shape->NumDependents();

    // A new selection drops the node at once (292) and lets it go.
    m_views.Clear();
    // The steps of Select() are done by hand here, because Select() clears the recording after the
    // announcement and the drop message would be lost.
    m_select.selected = {holderNode};
    shape->ClearNodeSelectedBit();
    holderNode->SetNodeSelectedBit();
    m_selection.Changed();
    EXPECT_EQ(nullptr, m_tracker->FollowedNode());
    EXPECT_EQ(std::vector<RefMessage>{kRefMsgShapeViewDropped}, Told());
    EXPECT_EQ(watchers - 1, shape->NumDependents());
    EXPECT_EQ(holderNode, m_tracker->ShapeViewTrackerGetNode());
    EXPECT_EQ(1, m_tracker->FollowedIndex());

    // The object's shape selection changed (289): the chosen shape is
    // checked again, and the first selected one taken.
    holder->selected = {2};
    m_views.Clear();
    holderNode->NotifyDependents(FOREVER, PART_ALL, kRefMsgShapeViewRecheck);
    // The recheck message only marks the choice as stale; the new shape is looked up by the
    // request on the next line.
    EXPECT_FALSE(m_tracker->IsChoiceValid());
    EXPECT_EQ(holderNode, m_tracker->ShapeViewTrackerGetNode());
    EXPECT_EQ(2, m_tracker->FollowedIndex());
    // The recording was not cleared between the message and the request, so both show in order:
    // the drop from the recheck, then the newly chosen shape.
    EXPECT_EQ((std::vector<RefMessage>{kRefMsgShapeViewDropped, kRefMsgShapeViewSubShapeChosen}), Told());
    // None left selected: the node stays, showing nothing.
    holder->selected = {};
    holderNode->NotifyDependents(FOREVER, PART_ALL, kRefMsgShapeViewRecheckAll);
    EXPECT_EQ(nullptr, m_tracker->ShapeViewTrackerGetNode());
    EXPECT_EQ(holderNode, m_tracker->FollowedNode());

    // 288 only passes the news on.
    m_views.Clear();
    holderNode->NotifyDependents(FOREVER, PART_ALL, kRefMsgShapeViewSubShapeMoved);
    EXPECT_EQ(std::vector<RefMessage>{kRefMsgShapeViewSubShapeChanged}, Told());

    // A followed node no longer selected (no message came) is dropped at
    // the next request.
    holder->selected = {0};
    holderNode->NotifyDependents(FOREVER, PART_ALL, kRefMsgShapeViewRecheck);
    holderNode->ClearNodeSelectedBit();
    m_select.selected.clear();
    EXPECT_EQ(nullptr, m_tracker->ShapeViewTrackerGetNode());
    EXPECT_EQ(nullptr, m_tracker->FollowedNode());
}

TEST_F(ShapeTrackerTest, DeletingTheFollowedNodeEmptiesTheChoiceAndTellsTheViews)
{
    Node* shape = NewShape("Line01");
    Select({shape});
    ASSERT_EQ(shape, m_tracker->ShapeViewTrackerGetNode());
    shape->DeleteNodeTree(0, FALSE, TRUE);
    EXPECT_TRUE(m_views.Got(kRefMsgShapeViewNodeDeleted));
    EXPECT_EQ(nullptr, m_tracker->FollowedNode());
    // The reference slot itself must be empty too, or the tracker would keep a pointer to a
    // deleted node.
    EXPECT_EQ(nullptr, m_tracker->GetReference(SceneShapeViewTracker::kNodeRef));
    // The list still holds the deleted node's pointer, so it is emptied before the next request
    // reads the selection.
    m_select.selected.clear();
    EXPECT_EQ(nullptr, m_tracker->ShapeViewTrackerGetNode());
}

TEST_F(ShapeTrackerTest, TheSplineTransformIsTheChosenShapesInsideItsObject)
{
    Node* shape = NewShape("Line01");
    Node* holderNode = NewHolder("Loft01", {1});
    auto* holder = static_cast<TestShapeHolder*>(holderNode->GetObjectRef());

    Select({holderNode});
    // The transform depends on the choice already made, so each step here asks for the node before
    // asking for the transform. Shape 1 is chosen, and the holder places it at (1, 0, 0).
    m_tracker->ShapeViewTrackerGetNode();
    EXPECT_EQ(Point3(1.0f, 0.0f, 0.0f), m_tracker->ShapeViewTrackerGetSplineTM(0).GetTrans());
    // With no shape chosen the object is still asked, with -1.
    holder->selected = {};
    holderNode->NotifyDependents(FOREVER, PART_ALL, kRefMsgShapeViewRecheck);
    m_tracker->ShapeViewTrackerGetNode();
    m_tracker->ShapeViewTrackerGetSplineTM(0);
    EXPECT_EQ(-1, holder->asked.back());

    Select({shape});
    m_tracker->ShapeViewTrackerGetNode();
    EXPECT_TRUE(m_tracker->ShapeViewTrackerGetSplineTM(0).IsIdentity()) << "a shape is shown whole";
    // With nothing followed there is no object to ask, and the answer is the identity.
    Select({});
    m_tracker->ShapeViewTrackerGetNode();
    EXPECT_TRUE(m_tracker->ShapeViewTrackerGetSplineTM(0).IsIdentity());
}

TEST(ShapeTrackerServices, StartUpRegistersTheTrackerAndShutdownTellsTheViewsBeforeItGoes)
{
    RecordingSelectServices select;
    SelectionTarget selection;
    select.selectionTarget = &selection;
    void* made = CreateShapeViewTracker();
    ShapeViewTracker* tracker = GetShapeViewTracker();
    ASSERT_NE(nullptr, tracker);
    // `made` is an untyped pointer, so the tracker is cast to its concrete class before the
    // addresses are compared; a base class part need not start at the same address as the whole
    // object.
    EXPECT_EQ(made, static_cast<void*>(static_cast<SceneShapeViewTracker*>(tracker)));
    EXPECT_EQ(&selection, tracker->GetReference(SceneShapeViewTracker::kSelectionRef));

    RecordingRefMaker view(tracker);
    view.DeleteAllRefsFromMe();
    EXPECT_EQ(tracker, GetShapeViewTracker()) << "the last view letting go does not delete it";

    // The view takes its reference again so that it is a dependent when the tracker goes and can
    // record the message and the emptied slot.
    view.MakeRefByID(FOREVER, 0, tracker);
    DeleteShapeViewTracker(made);
    EXPECT_EQ(nullptr, GetShapeViewTracker());
    EXPECT_TRUE(view.Got(REFMSG_TARGET_DELETED));
    EXPECT_EQ(nullptr, view.GetReference(0));
    EXPECT_FALSE(selection.HasDependents()) << "the selection is let go";
}

} // namespace shapetrackertest
