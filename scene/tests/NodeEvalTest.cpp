// The node's evaluation: the node transform and object transform caches,
// the object offset and its undo record, the world-state cache, and
// rescaling.
#include "RecordingNode.h"
#include "SceneFixture.h"

#include <scene/NodeTMRestore.h>

#include <orvane/Hold.h>
#include <orvane/TriObject.h>

#include <cstring>
#include <memory>
#include <vector>

using scenetest::RecordingNode;
using scenetest::SceneFixture;
using scenetest::TestObject;

namespace {

Matrix3 Translation(float x, float y, float z)
{
    Matrix3 tm;
    tm.SetTrans(Point3(x, y, z));
    return tm;
}

// A tolerance of 1e-5 absorbs the rounding of matrix products and turns: near 11, neighbouring
// floats lie about 1e-6 apart. The checks are EXPECT, not ASSERT, so a miss on one axis still lets
// the other two report.
void NodeEvalExpectNear(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// A transform controller with a fixed local transform and validity that
// counts how often it is asked.
class CountingTMControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    // For CTRL_RELATIVE, val comes in holding the parent's transform and local is multiplied in
    // front of it, so points go through local first. For other methods the incoming matrix is
    // overwritten. The interval is intersected, not assigned, which keeps what the caller already
    // narrowed: [0, 100] coming in and [50, 200] here leave [50, 100].
    void GetValue(TimeValue, void* val, Interval& valid, int method) override
    {
        ++calls;
        Matrix3& tm = *static_cast<Matrix3*>(val);
        tm = method == CTRL_RELATIVE ? local * tm : local;
        valid &= validity;
    }
    // Values set through the controller interface are ignored. A test changes the transform by
    // writing local directly, which notifies nobody, so it must then call InvalidateNodeTM on the
    // node, as the space warp test does.
    void SetValue(TimeValue, void*, int, int) override {}
    void CommitValue(TimeValue t) override { committed.push_back(t); }
    void RestoreValue(TimeValue t) override { restored.push_back(t); }

    Matrix3 local;
    Interval validity = FOREVER;
    int calls = 0;
    std::vector<TimeValue> committed;
    std::vector<TimeValue> restored;
};

// An object with a chosen validity (an instant at times outside it), a
// particle answer and a rescale count; it can also evaluate to no object.
class ProbeObject : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570002, 0); }
    // Counts the request before anything else, so evalCount shows whether the node went to its
    // object or answered from its cache. The state points at this object, or at nothing when
    // evaluatesToNothing is set; validity is filled in either way.
    ObjectState Eval(TimeValue t) override
    {
        ++evalCount;
        ObjectState os(evaluatesToNothing ? nullptr : this);
        // The returned interval has to contain the time asked for. With validity [0, 100], time 60
        // gives [0, 100] and time 150 gives [150, 150], so a result computed outside the range is
        // good for that instant alone.
        os.objValid = validity.InInterval(t) ? validity : Interval(t, t);
        if (leavesTransform) {
            // The state gets the address of the member, not a copy, so the probe must live as long
            // as a state that refers to it. A later change to leftTM shows through that pointer.
            os.tm = &leftTM;
            os.tmValid = leftValid;
            os.flags = 0;
        }
        return os;
    }
    BOOL IsParticleSystem() override { return particles; }
    void RescaleWorldUnits(float) override { ++rescaled; }

    Interval validity = FOREVER;
    BOOL particles = FALSE;
    bool evaluatesToNothing = false;
    // A transform the pipeline leaves for the node to apply.
    bool leavesTransform = false;
    Matrix3 leftTM;
    Interval leftValid = FOREVER;
    int evalCount = 0;
    int rescaled = 0;
};

class NodeEvalTest : public SceneFixture {
  protected:
    // The step sink holds the address of m_steps, so it is removed before the scene is taken down
    // and long before the vector dies. The steps already collected are freed with the fixture
    // object itself.
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        SceneFixture::TearDown();
    }

    // The test keeps its own pointer to the control to read the counters, and leaves its lifetime
    // to the node's reference. Deleting it in a test would leave the node with a dangling
    // controller.
    Node* NodeWithController(const char* name, CountingTMControl* control, BaseNode* parent = nullptr)
    {
        Node* node = NewTestNode(name, parent);
        node->SetNodeTMController(control);
        return node;
    }

    ProbeObject* GiveProbe(BaseNode* node)
    {
        auto* probe = new ProbeObject;
        node->SetNodeObjectRef(probe);
        return probe;
    }

    // Built by hand because the tests need the subclass with its message log, so the transform has
    // to be initialised here before the node is added. Index -1 appends it to the root's children.
    RecordingNode* NewRecordingNode()
    {
        auto* node = new RecordingNode;
        node->NodeInitTransform(FALSE);
        m_root->AddChild(node, -1);
        return node;
    }

    // The sink is a plain function pointer with a context, so the lambda captures nothing and gets
    // the vector through ctx. Wrapping each step in a unique_ptr makes the fixture its owner; the
    // tests then call Undo and Redo on it directly.
    void CollectSteps()
    {
        theHold.SetStepSink(
            [](HoldStep* step, const char*, void* ctx) {
                static_cast<std::vector<std::unique_ptr<HoldStep>>*>(ctx)->emplace_back(step);
            },
            &m_steps);
    }

    std::vector<std::unique_ptr<HoldStep>> m_steps;
};

TEST_F(NodeEvalTest, NodeTransformCombinesParentAndControllerAndIsCachedInsideItsValidity)
{
    auto* parentControl = new CountingTMControl;
    parentControl->local = Translation(10.0f, 0.0f, 0.0f);
    parentControl->validity = Interval(0, 100);
    auto* childControl = new CountingTMControl;
    childControl->local = Translation(1.0f, 2.0f, 3.0f);
    childControl->validity = Interval(50, 200);
    Node* parent = NodeWithController("parent", parentControl);
    Node* child = NodeWithController("child", childControl, parent);

    // The parent's x of 10 and the child's (1, 2, 3) add up to (11, 2, 3). The interval starts as
    // FOREVER because it is only ever narrowed: by [50, 200] from the child's controller and [0,
    // 100] from the parent's.
    Interval valid = FOREVER;
    NodeEvalExpectNear(child->GetNodeTransform(60, &valid).GetTrans(), Point3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(valid, Interval(50, 100)) << "narrowed by the controller and by the parent";

    // Both times lie inside the cached [50, 100], and 100 is its end, so the bounds count as
    // inside. Both calls must be answered from the cache, which is why each controller still shows
    // a single request.
    child->GetNodeTransform(70);
    child->GetNodeTMCachedValid(100, nullptr);
    EXPECT_EQ(childControl->calls, 1);
    EXPECT_EQ(parentControl->calls, 1);

    // Time 150 is inside the child controller's own [50, 200], yet the child is asked again: its
    // cached transform also contains the parent's and is good only for the intersection.
    child->GetNodeTransform(150);
    EXPECT_EQ(childControl->calls, 2);
    EXPECT_EQ(parentControl->calls, 2) << "the parent was outside its own validity too";

    child->InvalidateNodeTM();
    child->GetNodeTransform(150);
    EXPECT_EQ(childControl->calls, 3);
}

TEST_F(NodeEvalTest, NodeWithoutControllerKeepsItsCachedTransform)
{
    Node* node = NewTestNode("bare");
    node->SetTMControllerRaw(nullptr);
    // The matrix and its interval are written straight into the fields. With no controller to
    // compute a new value, the node has to hand back the stored matrix even though its interval is
    // empty, and it passes that emptiness on to the caller.
    node->m_nodeTM = Translation(5.0f, 6.0f, 7.0f);
    node->m_nodeTMValid.SetEmpty();

    Interval valid = FOREVER;
    NodeEvalExpectNear(node->GetNodeTransform(0, &valid).GetTrans(), Point3(5.0f, 6.0f, 7.0f));
    EXPECT_TRUE(valid.Empty()) << "nothing vouches for the kept transform";
    NodeEvalExpectNear(node->GetObjectTransform(0).GetTrans(), Point3(5.0f, 6.0f, 7.0f));
}

// The last case shows the order. Point (1, 1, 1) is scaled to (2, 3, 4), turned to (-2, -3, 4),
// raised to (-2, -3, 9) and moved by the node to (8, -3, 9). Translating before scaling would
// instead give a z of (1 + 5) * 4 = 24 before the node's part.
TEST_F(NodeEvalTest, ObjectOffsetScalesThenRotatesThenTranslatesBeforeTheNodeTransform)
{
    struct Case {
        const char* name;
        Point3 position;
        Quat rotation;
        Point3 scale;
        Point3 expected; // where the object's point (1, 1, 1) lands
    };
    // The components are x, y, z, w. A half turn has w = cos(90 degrees) = 0 and z = sin(90
    // degrees) = 1, and it is the same turn in both directions, so the expected points don't
    // depend on the sign convention for angles.
    const Quat halfTurnZ(0.0f, 0.0f, 1.0f, 0.0f);
    const Case cases[] = {
        {"identity", Point3(0, 0, 0), Quat(), Point3(1, 1, 1), Point3(11, 1, 1)},
        {"position", Point3(0, 0, 5), Quat(), Point3(1, 1, 1), Point3(11, 1, 6)},
        {"rotation", Point3(0, 0, 0), halfTurnZ, Point3(1, 1, 1), Point3(9, -1, 1)},
        {"scale", Point3(0, 0, 0), Quat(), Point3(2, 3, 4), Point3(12, 3, 4)},
        {"all three", Point3(0, 0, 5), halfTurnZ, Point3(2, 3, 4), Point3(8, -3, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = new CountingTMControl;
        control->local = Translation(10.0f, 0.0f, 0.0f);
        Node* node = NodeWithController(c.name, control);
        node->SetObjOffsetPos(c.position);
        node->SetObjOffsetRot(c.rotation);
        node->SetObjOffsetScale(ScaleValue(c.scale));

        NodeEvalExpectNear(node->GetObjectTransform(0).PointTransform(Point3(1, 1, 1)), c.expected);
        // Called through INode, GetNodeTMCached answers with the offset included, like
        // GetObjectTransform. GetNodeTMCachedValid below leaves the offset out and stays at (10,
        // 0, 0), so the two must not be swapped for one another.
        NodeEvalExpectNear(static_cast<INode*>(node)->GetNodeTMCached(0).PointTransform(Point3(1, 1, 1)), c.expected);
        NodeEvalExpectNear(node->GetNodeTMCachedValid(0, nullptr).GetTrans(), Point3(10, 0, 0));
    }
}

TEST_F(NodeEvalTest, IdentityOffsetLeavesTheObjectTransformBitEqualToTheNodeTransform)
{
    auto* control = new CountingTMControl;
    // Values such as 0.1 and a turn of 0.7 have no exact float form, so a needless multiplication
    // or a rebuilt rotation could change the last bits. The memcmp below would catch that where a
    // comparison with a tolerance would not.
    control->local = Translation(0.1f, 0.2f, 0.3f);
    control->local.RotateX(0.7f);
    Node* node = NodeWithController("plain", control);

    const Matrix3 nodeTM = node->GetNodeTransform(0);
    const Matrix3 objectTM = node->GetObjTransformBeforeSpaceWarps(0);
    EXPECT_EQ(std::memcmp(&nodeTM, &objectTM, sizeof(Matrix3)), 0);
}

TEST_F(NodeEvalTest, OffsetChangesPutOneRestorePerHoldThatUndoesAndRedoes)
{
    CollectSteps();
    Node* node = NewTestNode("offset");
    node->SetObjOffsetPos(Point3(1, 2, 3)); // outside a hold: kept, not undoable
    EXPECT_FALSE(node->TestAFlag(NODE_AFLAG_OFFSET_HELD));

    // Two setters run in this hold but a single record results. It keeps the state from before the
    // first change, so its Undo gives back position (1, 2, 3) and scale 1 together, and its Redo
    // brings both later values back.
    theHold.Begin();
    node->SetObjOffsetPos(Point3(4, 5, 6));
    node->SetObjOffsetScale(ScaleValue(Point3(2, 2, 2)));
    EXPECT_TRUE(node->TestAFlag(NODE_AFLAG_OFFSET_HELD));
    theHold.Accept("offset");
    // An ASSERT, because m_steps[0] is dereferenced from here on and an empty vector would crash
    // the test instead of failing it.
    ASSERT_EQ(m_steps.size(), 1u);
    EXPECT_EQ(m_steps[0]->NumRecords(), 1);
    EXPECT_FALSE(node->TestAFlag(NODE_AFLAG_OFFSET_HELD)) << "cleared when the record left the hold";

    m_steps[0]->Undo();
    NodeEvalExpectNear(node->GetObjOffsetPos(), Point3(1, 2, 3));
    NodeEvalExpectNear(node->GetObjOffsetScale().s, Point3(1, 1, 1));
    NodeEvalExpectNear(node->GetObjectTransform(0).GetTrans(), Point3(1, 2, 3)); // the caches follow the undo

    m_steps[0]->Redo();
    NodeEvalExpectNear(node->GetObjOffsetPos(), Point3(4, 5, 6));
    NodeEvalExpectNear(node->GetObjOffsetScale().s, Point3(2, 2, 2));

    // The cancelled hold must return to (4, 5, 6), the state left by the Redo above. The held flag
    // has to be cleared on this path as well as after Accept.
    theHold.Begin();
    node->SetObjOffsetPos(Point3(7, 7, 7));
    theHold.Cancel();
    NodeEvalExpectNear(node->GetObjOffsetPos(), Point3(4, 5, 6));
    EXPECT_FALSE(node->TestAFlag(NODE_AFLAG_OFFSET_HELD));
}

TEST_F(NodeEvalTest, RestoreRecordDescribesItself)
{
    Node* node = NewTestNode("described");
    NodeTMRestore record(node);
    CStr text;
    record.Description(text);
    EXPECT_STREQ(text.data(), "Node State");
    EXPECT_EQ(record.Size(), 1);
}

// A node that isn't shown yields the common placeholder mesh with endless validity and without
// touching its own object. A later request that asks for hidden nodes must not be satisfied by
// that cached placeholder, so the probe is evaluated then, and once only for two such requests.
TEST_F(NodeEvalTest, NodeNotShownEvaluatesToThePlaceholderUnlessHiddenNodesAreAsked)
{
    struct Case {
        const char* name;
        DWORD flag;
    };
    const Case cases[] = {{"hidden", NODE_HIDDEN}, {"links replace the object", NODE_LINK_REPLACES_OBJECT}};
    Object* placeholder = GetNullNodeObject();
    ASSERT_NE(dynamic_cast<TriObject*>(placeholder), nullptr);
    EXPECT_TRUE(placeholder->TestObjectFlag(OBJECT_LOCKED));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = NewTestNode(c.name);
        ProbeObject* probe = GiveProbe(node);
        node->m_flags |= c.flag;

        EXPECT_EQ(node->EvalWorldStateAt(0, FALSE).obj, placeholder);
        EXPECT_TRUE(node->m_objectValid.IsForever());
        EXPECT_EQ(probe->evalCount, 0);

        EXPECT_EQ(node->EvalWorldStateAt(0, TRUE).obj, probe);
        EXPECT_EQ(probe->evalCount, 1);
        EXPECT_EQ(node->EvalWorldStateAt(0, TRUE).obj, probe);
        EXPECT_EQ(probe->evalCount, 1);

        // The flag is cleared directly in the field, which tells nobody. InvalidateDisplayState is
        // what makes the node drop the result it cached while it was not shown.
        node->m_flags &= ~c.flag;
        node->InvalidateDisplayState();
        EXPECT_EQ(node->EvalWorldStateAt(0, FALSE).obj, probe) << "shown again: the real object comes back";
    }
}

TEST_F(NodeEvalTest, WorldStateIsCachedForTheIntersectionOfTransformAndObjectValidity)
{
    RecordingNode* node = NewRecordingNode();
    auto* control = new CountingTMControl;
    control->validity = Interval(50, 200);
    node->SetNodeTMController(control);
    ProbeObject* probe = GiveProbe(node);
    probe->validity = Interval(0, 100);
    // Setting the controller and the object can send messages of their own. Clearing the log here
    // means that the HasSent checks below can match only what the evaluation sends.
    node->sent.clear();

    EXPECT_EQ(node->EvalWorldStateAt(60).obj, probe);
    EXPECT_EQ(node->m_worldStateValid, Interval(50, 100));
    EXPECT_TRUE(node->HasSent(REFMSG_NODE_WSCACHE_UPDATED, PART_NONE, NOTIFY_ALL, FALSE));
    EXPECT_TRUE(node->HasSent(REFMSG_NODE_TRANSFORM, PART_TM, NOTIFY_FILTER_NODE_TM, FALSE));

    node->EvalWorldStateAt(90);
    EXPECT_EQ(probe->evalCount, 1);
    EXPECT_EQ(control->calls, 1);

    // The transform's [50, 200] and the object's [0, 100] are cached apart from their
    // intersection. At 150 the world state has run out, but only the object is evaluated again.
    node->EvalWorldStateAt(150);
    EXPECT_EQ(probe->evalCount, 2) << "outside the object's validity";
    EXPECT_EQ(control->calls, 1) << "still inside the transform's validity";
}

TEST_F(NodeEvalTest, BadInputsLeaveNothingStaleBehind)
{
    // No object: no world state, and its validity stays as it was.
    Node* empty = NewTestNode("no object", nullptr, false);
    // The interval is set to one that doesn't contain time 0, so the request can't be answered
    // from the cache, and an unwanted write to the field would show.
    empty->m_worldStateValid = Interval(100, 200);
    EXPECT_EQ(empty->EvalWorldStateAt(0).obj, nullptr);
    EXPECT_EQ(empty->m_worldStateValid, Interval(100, 200));

    // An object that evaluates to nothing is asked once more at once, and
    // again at the next request.
    Node* node = NewTestNode("nothing");
    ProbeObject* probe = GiveProbe(node);
    probe->evaluatesToNothing = true;
    EXPECT_EQ(node->EvalWorldStateAt(0).obj, nullptr);
    // One request costs two evaluations here, the first and the immediate second try. The next
    // request repeats both, since an empty result isn't cached, and the count goes from 2 to 4.
    EXPECT_EQ(probe->evalCount, 2);
    EXPECT_TRUE(node->m_objectValid.Empty());
    node->EvalWorldStateAt(0);
    EXPECT_EQ(probe->evalCount, 4);
}

TEST_F(NodeEvalTest, InteractiveSlotsHandTheTimeToTheTransformController)
{
    auto* control = new CountingTMControl;
    Node* node = NodeWithController("dragged", control);
    // Evaluated first so that the world state is valid. Otherwise the check after
    // UpdateObjectOffsetTM, that committing leaves the cache alone, would have nothing to show.
    node->EvalWorldStateAt(0);
    INode* asPlugin = node;

    // This INode call ends in the controller's CommitValue with the time given and keeps the
    // cached world state. InvalidateWorldStateCache below takes no time: it ends in RestoreValue
    // at the current time and empties the cache.
    asPlugin->UpdateObjectOffsetTM(480);
    EXPECT_EQ(control->committed, std::vector<TimeValue>{480});
    EXPECT_FALSE(node->m_worldStateValid.Empty());

    asPlugin->InvalidateWorldStateCache();
    EXPECT_EQ(control->restored, std::vector<TimeValue>{0}) << "the current time";
    EXPECT_TRUE(node->m_worldStateValid.Empty()) << "the restored value must be drawn";
}

// Changes nothing, so binding it has one effect: the node now has a space warp stage to evaluate
// through.
class NodeEvalNullModifier : public Modifier {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

TEST_F(NodeEvalTest, ObjectTransformAppliesWhatThePipelineLeftBeforeTheNodeTransform)
{
    auto* control = new CountingTMControl;
    control->local = Translation(10.0f, 0.0f, 0.0f);
    Node* node = NodeWithController("piped", control);
    ProbeObject* probe = GiveProbe(node);
    NodeEvalExpectNear(node->GetObjectTransform(0).PointTransform(Point3(1, 1, 1)), Point3(11, 1, 1));

    probe->leavesTransform = true;
    probe->leftTM = Translation(0.0f, 0.0f, 5.0f);
    probe->leftValid = Interval(0, 100);
    // The probe's fields were changed without a notification, so the world state has to be dropped
    // by hand before the node will see the transform. The interval [0, 100] then comes from
    // leftValid alone, as controller and object are both valid forever.
    node->InvalidateWorldState();
    Interval valid = FOREVER;
    NodeEvalExpectNear(node->GetObjectTransform(0, &valid).PointTransform(Point3(1, 1, 1)), Point3(11, 1, 6));
    EXPECT_EQ(valid, Interval(0, 100));

    // Bound to a space warp, the world state's transform is the whole
    // answer: an object without a mesh to move into world space keeps its
    // place there.
    node->NodeAddSpaceWarpModifier(new NodeEvalNullModifier);
    NodeEvalExpectNear(node->GetObjectTransform(0).PointTransform(Point3(1, 1, 1)), Point3(11, 1, 6));
}

// A space warp's binding: lifts every point of the mesh it is given by 10
// along z, and records the node it was applied for.
class NodeEvalLiftBinding : public Modifier {
  public:
    // Marks the modifier as a world-space one, in contrast to NodeEvalNullModifier, which keeps
    // the class's inherited answer.
    SClass_ID SuperClassID() override { return WSM_CLASS_ID; }
    void ModifyObject(TimeValue, ModContext&, ObjectState* os, INode* node) override
    {
        // Recorded ahead of the type check, so the application is counted even if the object turns
        // out not to be a mesh. The ASSERT after it leaves this function only; the calling test
        // carries on.
        applications.push_back(node);
        auto* tri = dynamic_cast<TriObject*>(os->obj);
        ASSERT_TRUE(tri);
        for (int i = 0; i < tri->GetMesh().getNumVerts(); ++i)
            tri->GetMesh().setVert(i, tri->GetMesh().getVert(i) + Point3(0.0f, 0.0f, 10.0f));
    }
    std::vector<INode*> applications;
};

// The vertices of the node's world state as they lie in the world.
std::vector<Point3> WorldVerts(Node* node, TimeValue t)
{
    // The object and the transform are taken at the same time t, because together they place the
    // vertices: for a bound node the mesh is already in world space and the matrix is the
    // identity. An object that isn't a TriObject gives an empty list, which the callers catch by
    // asserting the size.
    auto* tri = dynamic_cast<TriObject*>(node->EvalWorldStateAt(t).obj);
    std::vector<Point3> verts;
    const Matrix3 tm = node->GetObjectTransform(t);
    for (int i = 0; tri && i < tri->GetMesh().getNumVerts(); ++i)
        verts.push_back(tm.PointTransform(tri->GetMesh().getVert(i)));
    return verts;
}

// Bound nodes are changed in world space: the binding gets the node's mesh
// placed by its object transform (the world state's transform then the
// identity), so a lift along world z stays one whatever the node's scale
// or turn; the object below keeps its own mesh.  A binding turned off
// leaves the object placed by its transform; a move of the node is
// followed.
TEST_F(NodeEvalTest, SpaceWarpBindingsChangeTheMeshInWorldSpace)
{
    auto* control = new CountingTMControl;
    // Point (1, 0, 0) is doubled to (2, 0, 0), turned a quarter to (0, 2, 0) and moved to (10, 2,
    // 0); the lift then gives (10, 2, 10). Had the lift come before the node transform, the scale
    // would have made it 20.
    control->local = ScaleMatrix(Point3(2.0f, 2.0f, 2.0f)) * RotateZMatrix(1.5707963f) * Translation(10, 0, 0);
    Node* node = NodeWithController("bound", control);
    TriObject* base = CreateNewTriObject();
    base->GetMesh().setNumVerts(2);
    base->GetMesh().setVert(0, Point3(0, 0, 0));
    base->GetMesh().setVert(1, Point3(1, 0, 0));
    node->SetNodeObjectRef(base);
    auto* lift = new NodeEvalLiftBinding;
    node->NodeAddSpaceWarpModifier(lift);

    std::vector<Point3> verts = WorldVerts(node, 0);
    ASSERT_EQ(verts.size(), 2u);
    NodeEvalExpectNear(verts[0], Point3(10, 0, 10));
    NodeEvalExpectNear(verts[1], Point3(10, 2, 10));
    EXPECT_TRUE(node->GetObjectTransform(0).IsIdentity());
    EXPECT_EQ(lift->applications, std::vector<INode*>{node});
    NodeEvalExpectNear(base->GetMesh().getVert(1), Point3(1, 0, 0));
    // Asked again inside its validity, the result is kept.
    WorldVerts(node, 0);
    EXPECT_EQ(lift->applications.size(), 1u);

    // Writing local tells nobody, so InvalidateNodeTM has to follow. Point (1, 0, 0) now lands at
    // (1, 5, 0) and is lifted to (1, 5, 10), which shows that the world-space mesh was built anew
    // from the base mesh.
    control->local = Translation(0, 5, 0);
    node->InvalidateNodeTM();
    verts = WorldVerts(node, 0);
    ASSERT_EQ(verts.size(), 2u);
    NodeEvalExpectNear(verts[1], Point3(1, 5, 10));

    lift->DisableMod();
    node->InvalidateWorldState();
    // Two caches are emptied after the binding is disabled: the node's world state and the
    // transform kept by the derived object that holds the bindings. The node then gives back the
    // base object itself, placed by its transform.
    static_cast<DerivedObject*>(node->GetWSMDerivedObject())->InvalidateTM();
    EXPECT_EQ(node->EvalWorldStateAt(0).obj, base);
    verts = WorldVerts(node, 0);
    ASSERT_EQ(verts.size(), 2u);
    NodeEvalExpectNear(verts[1], Point3(1, 5, 0));
}

TEST_F(NodeEvalTest, EvaluationCachesTheObjectsClassAndMarksParticleSystems)
{
    struct Case {
        BOOL particles;
        SClass_ID expected;
    };
    // A particle system is a GeomObject too, so its superclass alone would not tell it apart. The
    // node stores -253 as the cached superclass when IsParticleSystem answers TRUE, while the
    // class id stays the object's own.
    const Case cases[] = {{FALSE, GEOMOBJECT_CLASS_ID}, {TRUE, static_cast<SClass_ID>(-253)}};
    for (const Case& c : cases) {
        Node* node = NewTestNode("classed");
        ProbeObject* probe = GiveProbe(node);
        probe->particles = c.particles;
        node->EvalWorldStateAt(0);
        EXPECT_EQ(node->m_cachedSuperClass, c.expected);
        EXPECT_TRUE(node->m_cachedClass == Class_ID(0x7E570002, 0));
    }
}

TEST_F(NodeEvalTest, RescalingScalesTheOffsetAndEachSharedReferenceOnce)
{
    Node* first = NewTestNode("first");
    Node* second = NewTestNode("second");
    ProbeObject* shared = GiveProbe(first);
    second->SetNodeObjectRef(shared);
    first->SetObjOffsetPos(Point3(1, 2, 3));
    first->SetObjOffsetRot(Quat(0, 0, 1, 0));
    // Gives the node a visibility controller for the last check. Visibility isn't a length, so
    // that controller must be passed over, and its rescale flag stays clear.
    first->SetVisibilityValue(0, 0.5f);

    // The node first is rescaled twice and the shared object is reached from both nodes, yet each
    // takes the factor once: the offset (1, 2, 3) ends as (2, 4, 6), not (4, 8, 12), and the probe
    // counts 1.
    first->RescaleWorldUnits(2.0f);
    second->RescaleWorldUnits(2.0f);
    first->RescaleWorldUnits(2.0f);

    NodeEvalExpectNear(first->GetObjOffsetPos(), Point3(2, 4, 6));
    EXPECT_TRUE(first->GetObjOffsetRot() == Quat(0, 0, 1, 0));
    EXPECT_EQ(shared->rescaled, 1);
    EXPECT_FALSE(first->GetVisibilityController()->TestAFlag(NODE_AFLAG_RESCALED));
}

} // namespace
