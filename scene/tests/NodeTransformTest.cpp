// The node's transform operations, its messages, tracks, material and
// object pipeline as other subsystems call them.
#include "RecordingNode.h"
#include "SceneFixture.h"

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>

#include <orvane/ExtInterfaces.h>
#include <orvane/Notify.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <functional>
#include <vector>

using scenetest::RecordingNode;
using scenetest::SceneFixture;
using scenetest::TestObject;

namespace {

// Drives a node through its operations and checks the messages, tracks, materials and evaluated
// objects that come out. The fixture installs its own services, whose fields choose the answers
// the node gets and whose vectors keep what the node hands over; PipelineObject does the same from
// the object's side. A test therefore sets those fields first, calls the node next and reads the
// records last. The sub-material tests share this fixture and start with a node whose object
// offers a face selection. Animate mode is global, so tests change it only through AnimateScope.
constexpr TimeValue kLater = 960;

// Compares axis by axis, so a failure names the coordinate that is off; the tolerance absorbs the
// rounding of float matrix products.
void ExpectNear(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// Holds the global animate mode for one block, and ends it even when an ASSERT leaves the test
// early. The destructor switches the mode off and does not restore an earlier state, so an inner
// scope also ends the mode of an outer one.
class AnimateScope {
  public:
    explicit AnimateScope(bool on) { on ? AnimateOn() : AnimateOff(); }
    ~AnimateScope() { AnimateOff(); }
    AnimateScope(const AnimateScope&) = delete;
    AnimateScope& operator=(const AnimateScope&) = delete;
};

// An object of a chosen superclass that records the notices of its node
// and can offer a face selection with a material id.
class PipelineObject : public GeomObject, public IFaceMtlID {
  public:
    // The default superclass is one that takes a material; tests pass another to see the node
    // refuse it.
    explicit PipelineObject(SClass_ID superClass = GEOMOBJECT_CLASS_ID) : m_superClass(superClass) {}
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return Class_ID(0x7E570003, 0); }
    // Keeps the codes in order of arrival, so a test can check the sequence as well as the
    // presence of a notice.
    void TargetNotify(int message, INode*) override { notices.push_back(message); }
    using GeomObject::GetInterface;
    void* GetInterface(ULONG id) override
    {
        // The interface is offered only while the flag is set, so a test can withdraw it from a
        // live object. The cast matters because the result travels as void*: IFaceMtlID is the
        // second base, and its address need not be that of the whole object.
        if (id == I_FACE_MTLID && offersFaces)
            return static_cast<IFaceMtlID*>(this);
        return GeomObject::GetInterface(id);
    }
    MtlID GetSelFaceMtlID() override { return selectedId; }
    // Only records the id. GetSelFaceMtlID goes on answering selectedId, so an assignment does not
    // change what the node reads later.
    void SetSelFaceMtlID(MtlID id) override { assignedIds.push_back(id); }
    MtlID HighestFaceMtlID() override { return highestId; }
    BOOL AcceptsFaceMtlID(MtlID) override { return !refusesIds; }
    void NotifyDisplayCacheStale() override { ++staleNotices; }

    std::vector<int> notices;
    bool refusesIds = false;
    int staleNotices = 0;
    bool offersFaces = false;
    MtlID selectedId = 0;
    MtlID highestId = 0;
    std::vector<int> assignedIds;

  private:
    SClass_ID m_superClass;
};

// Starts at 60001, the value under which the sub-material tests reach the face selection; 60002
// serves there as a task that does not.
class TestModes : public NeutralModeServices {
  public:
    int GetPanelTaskId() override { return taskId; }
    int taskId = 60001;
};

// SubMaterialTest points this at the node's own object. With null, the same node takes a material
// as a whole.
class TestCmdPanel : public NeutralCmdPanelServices {
  public:
    Object* CommandPanelCurrentObject() override { return current; }
    Object* current = nullptr;
};

// The vectors hold bare pointers and take no reference, so they serve for counting and comparing,
// not for keeping a material alive.
class TestMtlEditor : public NeutralMtlEditorServices {
  public:
    BOOL FindSubMtlIndex(INode*, Object*, int& id) override
    {
        // The id is written whatever the answer, so with found set to FALSE the caller still
        // receives foundId and has to go by the return value.
        id = foundId;
        return found;
    }
    void NameUnnamedMtls(Mtl* mtl) override { named.push_back(mtl); }
    void FixActiveMapFlags(Mtl* mtl) override { fixed.push_back(mtl); }
    void AddSceneMaterial(Mtl* mtl) override { sceneMaterials.push_back(mtl); }

    BOOL found = TRUE;
    int foundId = 0;
    std::vector<Mtl*> named;
    std::vector<Mtl*> fixed;
    std::vector<Mtl*> sceneMaterials;
};

// The parameter is the vector given at registration. It has to outlive the registration, since
// each notice appends to it through this pointer.
void RecordNotification(void* param, NotifyInfo* info)
{
    static_cast<std::vector<int>*>(param)->push_back(info->intcode);
}

// Owns the services as members, which ties their lifetime to one test: they are installed after
// the scene is set up and taken out before it is torn down.
class NodeTransformTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        InstallModeServices(&m_modes);
        InstallCmdPanelServices(&m_cmdPanel);
        InstallMtlEditorServices(&m_mtlEditor);
    }

    void TearDown() override
    {
        // The installed pointers lead to members of this fixture, so they are replaced before the
        // members are destroyed, and before the base class takes the scene down.
        InstallModeServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallMtlEditorServices(nullptr);
        SceneFixture::TearDown();
    }

    // Repeats by hand the steps a plain test node needs, because the node has to be of the
    // recording class. The transform is initialised before the node joins the tree. Messages sent
    // during these steps may already be in the log, so callers clear it before the action they
    // test.
    RecordingNode* NewRecordingNode()
    {
        auto* node = new RecordingNode;
        node->NodeInitTransform(FALSE);
        m_root->AddChild(node, -1);
        return node;
    }

    // The false asks for a node without an object, which makes obj the first object the node
    // refers to and keeps notices about a replaced one out of the tests.
    Node* NodeWith(Object* obj, BaseNode* parent = nullptr)
    {
        Node* node = NewTestNode("node", parent, false);
        node->SetNodeObjectRef(obj);
        return node;
    }

    TestModes m_modes;
    TestCmdPanel m_cmdPanel;
    TestMtlEditor m_mtlEditor;
};

// ---- messages ----

TEST_F(NodeTransformTest, ChangesEndWithTheirMessagesToTheDependents)
{
    using Sent = RecordingNode::Sent;
    // The tail lists the last messages expected, in order; an action may send others before them
    // without failing the case.
    struct Case {
        const char* name;
        std::function<void(RecordingNode*)> action;
        std::vector<Sent> tail;
    };
    // Replacing a controller has to end in two messages: the one about the changed reference or
    // track structure, then the general change with PART_ALL. Invalidating the transform and
    // setting the notify mark each end in a single one.
    const Case cases[] = {
        {"transform invalidated",
         [](RecordingNode* n) { n->InvalidateNodeTM(); },
         {{REFMSG_CHANGE, PART_TM, NOTIFY_ALL, TRUE}}},
        {"transform controller",
         [](RecordingNode* n) { n->SetNodeTMController(NewDefaultMatrix3Controller()); },
         {{REFMSG_CONTROLREF_CHANGE, PART_NONE, static_cast<SClass_ID>(-256), FALSE},
          {REFMSG_CHANGE, PART_ALL, NOTIFY_ALL, TRUE}}},
        {"visibility controller",
         [](RecordingNode* n) { n->SetVisibilityController(NewDefaultFloatController()); },
         {{REFMSG_SUBANIM_STRUCTURE_CHANGED, PART_NONE, NOTIFY_ALL, TRUE},
          {REFMSG_CHANGE, PART_ALL, NOTIFY_ALL, TRUE}}},
        {"on/off track",
         [](RecordingNode* n) { n->SetOnOffController(NewDefaultBoolController()); },
         {{REFMSG_SUBANIM_STRUCTURE_CHANGED, PART_NONE, NOTIFY_ALL, TRUE},
          {REFMSG_CHANGE, PART_ALL, NOTIFY_ALL, TRUE}}},
        {"notify mark",
         [](RecordingNode* n) { n->SetNodeNotifyFlag(); },
         {{0x1214B, 0x10000000, NOTIFY_FILTER_NODES, TRUE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingNode* node = NewRecordingNode();
        node->sent.clear();
        c.action(node);
        // Has to be fatal: with fewer messages than the tail holds, the subtraction below would
        // step in front of the vector's beginning.
        ASSERT_GE(node->sent.size(), c.tail.size());
        // Takes the last messages only. With three sent and a tail of two, these are the ones at
        // index 1 and 2. The size is made signed before it is subtracted from an iterator.
        const std::vector<Sent> tail(node->sent.end() - static_cast<std::ptrdiff_t>(c.tail.size()), node->sent.end());
        EXPECT_TRUE(tail == c.tail);
    }
}

// The call starts at the child but covers the subtree from its top-level node down. The mark left
// by the first call silences the second, so each log holds one message where two unguarded calls
// would leave two.
TEST_F(NodeTransformTest, NotifyMarkIsSentOncePerNodeOfTheTopLevelSubtree)
{
    RecordingNode* top = NewRecordingNode();
    RecordingNode* child = new RecordingNode;
    child->NodeInitTransform(FALSE);
    top->AddChild(child, -1);
    top->sent.clear();
    child->sent.clear();

    child->MarkHierarchyNotify();
    child->MarkHierarchyNotify();
    EXPECT_EQ(top->sent.size(), 1u);
    EXPECT_EQ(child->sent.size(), 1u);
    // The flag sits on the top node although the call was made on the child, which shows that the
    // marking climbed first.
    EXPECT_TRUE(top->TestAFlag(NODE_AFLAG_NOTIFY_MARK));
}

// ---- setting transforms ----

TEST_F(NodeTransformTest, SettingTheWorldTransformUnderAParentLandsThere)
{
    // The parent is both turned and moved, so a child's local and world transforms differ. Under
    // an identity parent, mixing up the two setters would go unnoticed.
    Node* parent = NewTestNode("parent");
    Matrix3 parentTM;
    parentTM.RotateZ(0.5f);
    parentTM.SetTrans(Point3(10, 0, 0));
    parent->SetWorldTransform(0, parentTM);
    // Each set in this test is followed by an invalidation before the next read, so that the node
    // works its transform out again from the controllers.
    parent->InvalidateNodeTM();
    Node* child = NewTestNode("child", parent);

    Matrix3 world;
    world.RotateX(0.3f);
    world.SetTrans(Point3(1, 2, 3));
    child->SetWorldTransform(0, world);
    child->InvalidateNodeTM();
    EXPECT_TRUE(child->GetNodeTransform(0).Equals(world, 1e-5f));

    child->SetLocalTransform(0, world);
    child->InvalidateNodeTM();
    // The same matrix now counts as relative to the parent. The child's own transform stands on
    // the left of the product, so it is applied first and the parent's after it.
    EXPECT_TRUE(child->GetNodeTransform(0).Equals(world * parent->GetNodeTransform(0), 1e-5f));
    ExpectNear(child->GetParentTransform(0).GetTrans(), Point3(10, 0, 0));
}

// ---- tracks ----

TEST_F(NodeTransformTest, OnOffTrackIsMadeOnlyWhenItWouldChangeSomething)
{
    struct Case {
        bool animate;
        TimeValue t;
        BOOL on;
        bool trackMade;
    };
    // A track is needed when the value differs from the default of on, or when a key is set away
    // from time 0. At time 0 an animated TRUE equals the default and makes nothing; at 960 it
    // needs a key and so a track; a plain FALSE needs one even without animating.
    const Case cases[] = {
        {false, kLater, TRUE, false},
        {true, 0, TRUE, false},
        {true, kLater, TRUE, true},
        {false, 0, FALSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animate " << c.animate << " t " << c.t << " on " << c.on);
        Node* node = NewTestNode("switch");
        ASSERT_TRUE(node->GetOnOff(c.t)) << "without a track a node is on";
        // Built anew for each case, after the node exists, and ended with the iteration, so the
        // mode of one case does not leak into the creation of the next node.
        AnimateScope animate(c.animate);
        node->SetOnOff(c.t, c.on);
        EXPECT_EQ(node->GetOnOffController() != nullptr, c.trackMade);
        EXPECT_EQ(node->GetOnOff(c.t), c.on);
    }
}

// Without a controller both values read as 1, so storing 1 outside animate mode would change
// nothing and makes no track.
TEST_F(NodeTransformTest, VisibilityAndFloatTrackAreMadeForValuesThatDifferFromOne)
{
    Node* node = NewTestNode("seen");
    EXPECT_EQ(node->GetOwnVisibility(0), 1.0f);
    EXPECT_EQ(node->GetFloatTrackValue(0), 1.0f);

    // The time is away from 0 on purpose: with animate mode off, a later time alone must not lead
    // to a track.
    node->SetVisibilityValue(kLater, 1.0f);
    node->SetFloatTrackValue(kLater, 1.0f);
    EXPECT_EQ(node->GetVisibilityController(), nullptr);
    EXPECT_EQ(node->GetFloatTrackController(), nullptr);

    // The two values differ from each other, so a mix-up of the two tracks would show in the reads
    // below.
    node->SetVisibilityValue(kLater, 0.5f);
    node->SetFloatTrackValue(kLater, 0.25f);
    ASSERT_NE(node->GetVisibilityController(), nullptr);
    EXPECT_EQ(node->GetOwnVisibility(kLater), 0.5f);
    EXPECT_EQ(node->GetFloatTrackValue(kLater), 0.25f);

    // From here on the same value of 1 does need a track, because it has to be held as a key at
    // time 960.
    AnimateScope animate(true);
    Node* keyed = NewTestNode("keyed");
    keyed->SetVisibilityValue(kLater, 1.0f);
    ASSERT_NE(keyed->GetVisibilityController(), nullptr) << "animating away from time 0 sets a key";
    EXPECT_EQ(keyed->GetOwnVisibility(kLater), 1.0f);
    // The mode is global, so a setter that left it off after writing the starting value would make
    // later sets lose their keys.
    EXPECT_TRUE(Animating()) << "animate mode survives the baseline";
}

// Own values are multiplied along the parent chain: 0.4 for the child times 0.5 for the parent
// gives 0.2, and the root adds no factor.
TEST_F(NodeTransformTest, InheritedVisibilityMultipliesUpToTheRoot)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    parent->SetVisibilityValue(0, 0.5f);
    child->SetVisibilityValue(0, 0.4f);

    EXPECT_FLOAT_EQ(parent->GetInheritedVisibility(0), 0.5f) << "a child of the root uses its own";
    EXPECT_FLOAT_EQ(child->GetInheritedVisibility(0), 0.2f);
    EXPECT_FLOAT_EQ(child->GetViewVisibility(0), 0.2f);
    // Clearing the flag on the child cuts the chain at that node, which leaves its own 0.4.
    child->m_flags2 &= ~NODE2_INHERIT_VIS;
    EXPECT_FLOAT_EQ(child->GetInheritedVisibility(0), 0.4f);
}

// A visibility controller may answer by the view and by where the node's
// parent stands: it is handed the parent's deformed box in world space.
TEST_F(NodeTransformTest, ViewVisibilityAsksTheControllerWithTheParentsWorldBox)
{
    // Gives two different answers so the results tell which method was asked: times the parent's
    // 0.5, the view answer of 0.25 yields 0.125, and the plain value of 1 yields 0.5.
    struct ViewControl : Control {
        SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
        void GetValue(TimeValue, void* value, Interval&, int) override { *static_cast<float*>(value) = 1.0f; }
        void SetValue(TimeValue, void*, int, int) override {}
        float GetViewVisibility(TimeValue, ViewExp*, const Box3& box, Interval& valid) override
        {
            boxes.push_back(box);
            // Intersects with the caller's interval and does not overwrite it, so tighter limits
            // from elsewhere in the chain would survive. Starting from FOREVER, the end becomes
            // 10.
            valid &= Interval(0, 10);
            return 0.25f;
        }
        std::vector<Box3> boxes;
    };
    // Honours the matrix it is handed, so the box reaches the controller in world space only if
    // the node passes its parent's transform along.
    struct PlacedObject : TestObject {
        void GetDeformBBox(TimeValue, Box3& out, Matrix3* tm, BOOL) override { out = tm ? box * *tm : box; }
    };
    Node* parent = NodeWith(new PlacedObject);
    parent->SetNodeTM(0, TransMatrix(Point3(10, 0, 0)));
    Node* child = NewTestNode("child", parent);
    auto* control = new ViewControl;
    child->SetVisibilityController(control);
    parent->SetVisibilityValue(0, 0.5f);

    Interval valid = FOREVER;
    // The null view is enough here because ViewControl does not look at it.
    EXPECT_FLOAT_EQ(child->GetViewVisibilityIn(0, nullptr, &valid), 0.125f);
    // One question must lead to one call. The check is fatal because the lines below read the
    // first entry: a box from -1 to 1 on each axis, moved by 10 along x, spans 9 to 11 there.
    ASSERT_EQ(control->boxes.size(), 1u);
    EXPECT_EQ(control->boxes[0].pmin, Point3(9, -1, -1));
    EXPECT_EQ(control->boxes[0].pmax, Point3(11, 1, 1));
    EXPECT_EQ(valid.End(), 10);
    EXPECT_FLOAT_EQ(child->GetInheritedVisibility(0), 0.5f) << "the plain visibility is the controller's value";
}

// The parent gets no keys of its own at any point, so whatever it reports as animated has to come
// from the child.
TEST_F(NodeTransformTest, NodeIsAnimatedWhenItsTracksOrAChildsAre)
{
    Node* parent = NewTestNode("parent");
    Node* child = NewTestNode("child", parent);
    EXPECT_FALSE(parent->IsAnimated());
    EXPECT_TRUE(parent->GetTimeRange(0x8 | 0x4).Empty());
    {
        // The block limits animate mode to the two sets. They leave keys at 960 and 1920, which
        // gives the time range a length that can be checked.
        AnimateScope animate(true);
        child->SetVisibilityValue(kLater, 0.5f);
        child->SetVisibilityValue(2 * kLater, 0.7f);
    }
    EXPECT_TRUE(parent->IsAnimated());
    EXPECT_TRUE(parent->GetTimeRange(0x8).Empty()) << "own tracks only";
    EXPECT_TRUE(parent->GetTimeRange(0x4).Empty()) << "the child's own tracks are not asked for";
    // Both bits are needed: 0x4 leads on to the child, and 0x8 makes the child count its own
    // tracks. The range starts at the first key, 960, and not at time 0.
    EXPECT_EQ(parent->GetTimeRange(0x8 | 0x4), Interval(kLater, 2 * kLater));
}

// ---- material ----

TEST_F(NodeTransformTest, MaterialIsSetOnlyOnGeometryAndShapes)
{
    struct Case {
        SClass_ID superClass;
        bool takes;
    };
    const Case cases[] = {{GEOMOBJECT_CLASS_ID, true}, {SHAPE_CLASS_ID, true}, {LIGHT_CLASS_ID, false}};
    // Leaves the default task of 60001, so the face selection plays no part and the superclass
    // alone decides.
    m_modes.taskId = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "superclass " << c.superClass);
        Node* node = NodeWith(new PipelineObject(c.superClass));
        std::vector<int> codes;
        // Both codes go into one vector, which makes their order visible: the notice before the
        // change has to come first.
        RegisterNotification(RecordNotification, &codes, NOTIFY_NODE_PRE_MTL);
        RegisterNotification(RecordNotification, &codes, NOTIFY_NODE_POST_MTL);
        Mtl* mtl = NewDefaultStdMat();
        node->SetNodeMaterial(mtl);
        // The vector ends with this iteration, so the registration that points to it has to go
        // first.
        UnRegisterNotification(RecordNotification, &codes);

        EXPECT_EQ(node->GetNodeMaterial(), c.takes ? mtl : nullptr);
        const std::vector<int> expected =
            c.takes ? std::vector<int>{NOTIFY_NODE_PRE_MTL, NOTIFY_NODE_POST_MTL} : std::vector<int>{};
        EXPECT_EQ(codes, expected);
    }
    // Three nodes were tried, and the two that took their material each added one; the refused one
    // must not reach the scene's materials.
    EXPECT_EQ(m_mtlEditor.sceneMaterials.size(), 2u);
}

// Both nodes have an object that takes materials. They differ in their place: the first is never
// added to a parent, the second is made inside the scene.
TEST_F(NodeTransformTest, OnlyANodeInTheSceneAddsItsMaterialToTheScene)
{
    m_modes.taskId = 60000;
    Node* outside = new Node;
    outside->NodeInitTransform(FALSE);
    outside->SetNodeObjectRef(new PipelineObject);
    outside->SetNodeMaterial(NewDefaultStdMat());
    EXPECT_FALSE(outside->IsInScene());
    EXPECT_TRUE(m_mtlEditor.sceneMaterials.empty());

    Node* inside = NodeWith(new PipelineObject);
    inside->SetNodeMaterial(NewDefaultStdMat());
    EXPECT_TRUE(inside->IsInScene());
    EXPECT_EQ(m_mtlEditor.sceneMaterials.size(), 1u);
}

// Starts with the conditions for a sub-material assignment met: the task, an object that offers
// faces, and the same object as the panel's current one. Each test then changes just what it
// needs.
class SubMaterialTest : public NodeTransformTest {
  protected:
    void SetUp() override
    {
        NodeTransformTest::SetUp();
        m_faces = new PipelineObject;
        m_faces->offersFaces = true;
        m_node = NodeWith(m_faces);
        m_cmdPanel.current = m_faces;
    }

    PipelineObject* m_faces = nullptr;
    Node* m_node = nullptr;
};

// The material already on the node moves to slot 0, so faces outside the selection keep their
// look. The new one therefore goes to slot 1, and the selected faces are given id 1 although the
// editor's answer was 0.
TEST_F(SubMaterialTest, SecondMaterialOnAFaceSelectionMakesATwoSlotMultiMaterial)
{
    Mtl* first = NewDefaultStdMat();
    Mtl* second = NewDefaultStdMat();
    // Without a current object the first material goes on whole, which produces the starting
    // state; the object is put back for the second.
    m_cmdPanel.current = nullptr;
    m_node->SetNodeMaterial(first);
    m_cmdPanel.current = m_faces;

    m_node->SetNodeMaterial(second);
    Mtl* multi = m_node->GetNodeMaterial();
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->ClassID() == multiMtlClassID);
    ASSERT_EQ(multi->NumSubMtls(), 2);
    EXPECT_EQ(multi->GetSubMtl(0), first);
    EXPECT_EQ(multi->GetSubMtl(1), second);
    EXPECT_EQ(m_faces->assignedIds, (std::vector<int>{1}));
}

TEST_F(SubMaterialTest, FirstMaterialOnAFaceSelectionFillsTheSelectionsSlot)
{
    // The highest id is 5, so ids 0 to 5 need six slots, while the material itself goes to slot 3,
    // the index the editor found.
    m_mtlEditor.foundId = 3;
    m_faces->highestId = 5;
    Mtl* mtl = NewDefaultStdMat();
    m_node->SetNodeMaterial(mtl);

    Mtl* multi = m_node->GetNodeMaterial();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->NumSubMtls(), 6) << "room for the highest id in use";
    EXPECT_EQ(multi->GetSubMtl(3), mtl);
    EXPECT_EQ(m_faces->assignedIds, (std::vector<int>{3}));
}

// Growing the material in place would also change the other node that uses it. The node gets a
// copy, enlarged from two slots to five because index 4 is wanted. The copy refers to the same
// sub-material in slot 0 and does not duplicate it.
TEST_F(SubMaterialTest, SharedMultiMaterialIsCopiedAndGrownBeforeTheAssignment)
{
    Mtl* shared = NewDefaultMultiMtl(2);
    Mtl* kept = NewDefaultStdMat();
    shared->SetSubMtl(0, kept);
    m_cmdPanel.current = nullptr;
    m_node->SetNodeMaterial(shared);
    // This second user is what makes the material shared.
    NodeWith(new PipelineObject)->SetNodeMaterial(shared);
    m_cmdPanel.current = m_faces;

    m_mtlEditor.foundId = 4;
    Mtl* mtl = NewDefaultStdMat();
    m_node->SetNodeMaterial(mtl);

    Mtl* copy = m_node->GetNodeMaterial();
    ASSERT_NE(copy, shared);
    ASSERT_EQ(copy->NumSubMtls(), 5);
    EXPECT_EQ(copy->GetSubMtl(0), kept);
    EXPECT_EQ(copy->GetSubMtl(4), mtl);
    EXPECT_EQ(shared->NumSubMtls(), 2) << "the other node's material is left alone";
}

// Breaks one condition at a time, and each alone must be enough to put the material on the whole
// node.
TEST_F(SubMaterialTest, WithoutEveryConditionTheMaterialIsAssignedWhole)
{
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"not the Modify task", [this] { m_modes.taskId = 60002; }},
        {"preference off", [this] { m_preferences.autoSubMtl = 0; }},
        {"selection not found", [this] { m_mtlEditor.found = FALSE; }},
        {"no face interface", [this] { m_faces->offersFaces = false; }},
        {"the faces refuse the id", [this] { m_faces->refusesIds = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores what an earlier case broke, so that exactly one condition fails in each round.
        // The node keeps the material of the round before, so only the first case starts without
        // one.
        m_modes.taskId = 60001;
        m_preferences.autoSubMtl = 1;
        m_mtlEditor.found = TRUE;
        m_faces->offersFaces = true;
        m_faces->refusesIds = false;
        c.breakIt();
        Mtl* mtl = NewDefaultStdMat();
        m_node->SetNodeMaterial(mtl);
        EXPECT_EQ(m_node->GetNodeMaterial(), mtl);
    }
    // Covers the refusal too: the object has to be asked whether it accepts the id before any id
    // is set.
    EXPECT_TRUE(m_faces->assignedIds.empty());
}

// ---- the object pipeline ----

TEST_F(NodeTransformTest, ReplacingTheObjectTellsBothObjectsAndDropsTheWorldState)
{
    auto* first = new PipelineObject;
    Node* node = NodeWith(first);
    node->EvalWorldStateAt(0);
    // The node must hold a valid state first, or its being dropped later would prove nothing.
    ASSERT_FALSE(node->m_worldStateValid.Empty());

    auto* second = new PipelineObject;
    first->SetAFlag(A_LOCK_TARGET); // keep it alive to read its notices
    node->SetNodeObjectRef(second);
    // The old object hears of the change and then of its replacement; the new one hears only of
    // the change.
    EXPECT_EQ(first->notices, (std::vector<int>{TARGETMSG_NODE_CHANGED, TARGETMSG_REPLACED}));
    EXPECT_EQ(second->notices, (std::vector<int>{TARGETMSG_NODE_CHANGED}));
    EXPECT_TRUE(node->m_objectValid.Empty());
    EXPECT_EQ(node->EvalWorldStateAt(0).obj, second);
}

// Leaves the object as it is, so the tests see the effect of the stack's structure and not of a
// modifier's work.
class NullModifier : public Modifier {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

// Objects and controllers that cache what they draw or answer hear when
// the node drops its display state or its transform.
TEST_F(NodeTransformTest, TheBaseObjectAndTheTransformControllerHearTheirCachesAreStale)
{
    struct CachingControl : Control {
        SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
        void GetValue(TimeValue, void* value, Interval&, int method) override
        {
            // For the absolute method the caller expects a full matrix. For a relative one the
            // value already holds what to build on, and leaving it alone amounts to applying an
            // identity.
            if (method == CTRL_ABSOLUTE)
                *static_cast<Matrix3*>(value) = Matrix3();
        }
        void SetValue(TimeValue, void*, int, int) override {}
        void InvalidateCache() override { ++staleNotices; }
        int staleNotices = 0;
    };
    auto* base = new PipelineObject;
    Node* node = NodeWith(base);
    auto* control = new CachingControl;
    node->ReplaceReference(NODE_REF_TM, control);
    // The counts are taken after the set-up, since attaching the controller may already have
    // raised them; the checks look at the difference.
    const int before = base->staleNotices;
    const int controlBefore = control->staleNotices;

    node->InvalidateNodeTM();
    EXPECT_EQ(control->staleNotices, controlBefore + 1);
    EXPECT_EQ(base->staleNotices, before + 1);

    // Below a modifier, the base object is still the one told.
    node->NodeAddModifier(new NullModifier, nullptr, TRUE, FALSE, nullptr);
    // Read again because adding the modifier may have sent notices of its own.
    const int afterModifier = base->staleNotices;
    node->InvalidateDisplayState();
    EXPECT_EQ(base->staleNotices, afterModifier + 1);
    // A change that only looks like one (the flag the change-like message
    // raises) is not passed down.
    node->m_flags2 |= NODE2_NO_BASE_NOTICE;
    // With the flag raised the count must stay at one above afterModifier; a notice passed down
    // would make it two above.
    node->InvalidateDisplayState();
    node->m_flags2 &= ~NODE2_NO_BASE_NOTICE;
    EXPECT_EQ(base->staleNotices, afterModifier + 1);
}

// The answers checked are 2 when a new derived object was made, 1 when the modifier went into an
// existing one, and 0 when nothing was added.
TEST_F(NodeTransformTest, AddingModifiersAnswersWhereTheyWent)
{
    Tab<Object*> collected;
    Node* node = NewTestNode("modified");
    Object* base = node->GetObjectField();

    EXPECT_EQ(node->NodeAddModifier(new NullModifier, nullptr, TRUE, FALSE, nullptr), 2);
    auto* derived = dynamic_cast<DerivedObject*>(node->GetObjectField());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->GetObjRef(), base);
    EXPECT_EQ(node->NodeAddModifier(new NullModifier, nullptr, TRUE, TRUE, nullptr), 1);
    EXPECT_EQ(derived->NumModifiers(), 2);

    // The list is passed from one call to the next and remembers the derived objects already
    // served. The first call adds the modifier and enters the object; the second finds it there
    // and leaves the count at three.
    EXPECT_EQ(node->NodeAddModifier(new NullModifier, nullptr, FALSE, FALSE, &collected), 1);
    EXPECT_EQ(node->NodeAddModifier(new NullModifier, nullptr, FALSE, FALSE, &collected), 0)
        << "one modifier per derived object of the list";
    EXPECT_EQ(derived->NumModifiers(), 3);

    Node* shared = NewTestNode("shared", nullptr, false);
    Node* other = NewTestNode("other", nullptr, false);
    auto* obj = new TestObject;
    shared->SetNodeObjectRef(obj);
    other->SetNodeObjectRef(obj);
    // The call names one node, yet the other user of the object must end up on the same new
    // derived object. That object becomes the second entry of the list.
    EXPECT_EQ(shared->NodeAddModifier(new NullModifier, nullptr, FALSE, FALSE, &collected), 2);
    EXPECT_EQ(shared->GetObjectField(), other->GetObjectField()) << "every user of the object moved over";
    EXPECT_EQ(collected.Count(), 2);

    // A node without an object has nothing to put a modifier on.
    Node* none = NewTestNode("none", nullptr, false);
    EXPECT_EQ(none->NodeAddModifier(new NullModifier, nullptr, TRUE, FALSE, nullptr), 0);
}

// The derived object frees the result of its last evaluation whenever a
// modifier goes in or out; the node must not go on drawing that result.
TEST_F(NodeTransformTest, AModifierAddedOrDeletedInTheDerivedObjectDropsTheNodesWorldState)
{
    // The field baseAfter says whether the pipeline ends in the base object itself, which happens
    // when no modifier is left; with one or more, the result is another object.
    struct Case {
        const char* name;
        int modifiersBefore;
        bool add;
        bool baseAfter;
    } cases[] = {
        {"the only modifier deleted", 1, false, true},
        {"one of two deleted", 2, false, false},
        {"one added to an emptied stack", 0, true, false},
        {"a second one added", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = NodeWith(CreateNewTriObject());
        Object* base = node->GetObjectField();
        auto* derived = CreateDerivedObject(base);
        node->SetNodeObjectRef(derived);
        for (int i = 0; i < c.modifiersBefore; ++i)
            ASSERT_TRUE(derived->AddModifier(new NullModifier, nullptr, 0));
        // Fills the node's stored state. The pointer is only compared, and only before the stack
        // changes, because the change may free the object behind it.
        const Object* before = node->EvalWorldStateAt(0).obj;
        ASSERT_EQ(before == base, c.modifiersBefore == 0);

        if (c.add)
            ASSERT_TRUE(derived->AddModifier(new NullModifier, nullptr, 0));
        else
            ASSERT_TRUE(derived->DeleteModifier(0));
        // Has to be checked before the next evaluation, which would fill the state again and hide
        // a missed drop.
        EXPECT_TRUE(node->m_objectValid.Empty());
        const Object* after = node->EvalWorldStateAt(0).obj;
        EXPECT_EQ(after == base, c.baseAfter);
        EXPECT_EQ(after, derived->Eval(0).obj) << "the node shows what its pipeline gives now";
    }
}

// Two space warps must share one derived object, and the node's ordinary object must stay
// reachable beneath it.
TEST_F(NodeTransformTest, SpaceWarpGoesIntoOneDerivedObjectAboveThePipeline)
{
    Node* node = NewTestNode("warped");
    Object* base = node->GetObjectField();
    EXPECT_EQ(node->GetWSMDerivedObject(), nullptr);

    node->NodeAddSpaceWarpModifier(new NullModifier);
    node->NodeAddSpaceWarpModifier(new NullModifier);
    auto* wsm = dynamic_cast<DerivedObject*>(node->GetWSMDerivedObject());
    ASSERT_NE(wsm, nullptr);
    EXPECT_EQ(wsm->NumModifiers(), 2);
    EXPECT_EQ(node->GetObjectBelowSpaceWarps(), base);
    EXPECT_EQ(node->GetOrCreateWSMDerivedObject(), wsm);

    // Replacing the object must not cost the node its space warps: the same derived object stays
    // on top, and only what lies below it changes.
    auto* replacement = new TestObject;
    node->SetNodeObjectRef(replacement);
    EXPECT_EQ(node->GetWSMDerivedObject(), wsm) << "the new object goes under the space warps";
    EXPECT_EQ(node->GetObjectBelowSpaceWarps(), replacement);

    // Without an object there is nothing to wrap, so even the creating call answers null.
    Node* empty = NewTestNode("empty", nullptr, false);
    EXPECT_EQ(empty->GetOrCreateWSMDerivedObject(), nullptr);
}

// ---- deletion notice and foreground ----

TEST_F(NodeTransformTest, DeletionNoticeDropsOnlyTheWatchersOfDeletedNodes)
{
    Node* node = NewTestNode("doomed");
    // The two dependents refer to the same node and differ in superclass, which is what decides
    // who is told and dropped.
    auto* watcher = new RecordingRefMaker(node, static_cast<SClass_ID>(-255));
    auto* user = new RecordingRefMaker(node, REF_MAKER_CLASS_ID);

    // Only sends the notice; the node itself lives on and is read below.
    node->NotifyNodeDeleted();
    EXPECT_EQ(watcher->messages, (std::vector<RefMessage>{REFMSG_TARGET_DELETED}));
    EXPECT_TRUE(user->messages.empty());
    ASSERT_EQ(node->NumDependents(), 1);
    EXPECT_EQ(node->GetDependent(0), user);
}

TEST_F(NodeTransformTest, ForegroundMarkReachesTheOpenGroupsHead)
{
    Node* head = NewTestNode("head");
    Node* member = NewTestNode("member", head);
    // The flags alone describe an open group here, together with the parent link from member to
    // head.
    head->m_flags |= NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;
    member->m_flags |= NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN | NODE_IN_BACKGROUND;

    member->SetNodeForegroundAt(0, FALSE);
    // Masking with both bits and expecting one checks two things at once: the foreground bit was
    // set and the background bit was cleared.
    EXPECT_EQ(member->m_flags & (NODE_FOREGROUND | NODE_IN_BACKGROUND), NODE_FOREGROUND);
    EXPECT_TRUE(head->m_flags & NODE_FOREGROUND);
}

} // namespace
