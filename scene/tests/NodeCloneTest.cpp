// Cloning nodes: the bare clone, the object each clone type gives it
// (plain, world-space and space-warped objects), the sharing of transform
// controllers, and the redirection of a cloned look-at to the cloned
// target.
#include "SceneFixture.h"

#include <scene/NodeClone.h>
#include <scene/NodeProperties.h>

#include <orvane/Hold.h>
#include <orvane/Notify.h>

#include <string>
#include <vector>

using scenetest::SceneFixture;
using scenetest::TestObject;

namespace {

// A geometry object that copies itself; optionally world-space.
class CopyableObject : public TestObject {
  public:
    explicit CopyableObject(bool worldSpace = false) : worldSpace(worldSpace) {}
    RefTargetHandle Clone(RemapDir&) override { return new CopyableObject(worldSpace); }
    BOOL IsWorldSpaceObject() override { return worldSpace; }
    bool worldSpace;
};

// A transform controller whose sharing answers the test sets; it copies
// itself, counts the post-clone words and may answer interface 0x1010.
class SharingControl : public Control {
  public:
    SharingControl(bool shareable, bool master, SClass_ID kind = CTRL_MATRIX3_CLASS_ID)
        : shareable(shareable), master(master), kind(kind)
    {
    }
    SClass_ID SuperClassID() override { return kind; }
    void GetValue(TimeValue, void* val, Interval&, int method) override
    {
        if (method == CTRL_RELATIVE)
            return;
        static_cast<Matrix3*>(val)->IdentityMatrix();
    }
    void SetValue(TimeValue, void*, int, int) override {}
    RefTargetHandle Clone(RemapDir&) override { return new SharingControl(shareable, master, kind); }
    void* GetInterface(ULONG id) override { return master && id == I_MASTER ? this : Control::GetInterface(id); }
    using Control::GetInterface;
    BOOL IsShareableOnClone() override { return shareable; }
    void PostCloneNode() override { ++postClones; }
    bool shareable;
    bool master;
    SClass_ID kind;
    int postClones = 0;
};

// A look-at that copies itself still aiming at the same target.
class CopyableLookat : public scenetest::LookatControl {
  public:
    using LookatControl::LookatControl;
    RefTargetHandle Clone(RemapDir&) override { return new CopyableLookat(GetTarget()); }
    BOOL IsShareableOnClone() override { return FALSE; }
};

class NodeCloneTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        RegisterNotification(CountCreated, this, NOTIFY_NODE_CREATED);
    }
    void TearDown() override
    {
        UnRegisterNotification(CountCreated, this);
        SetShareTMControllerOnClone(TRUE);
        SceneFixture::TearDown();
    }
    static void CountCreated(void* param, NotifyInfo* info)
    {
        static_cast<NodeCloneTest*>(param)->created.push_back(static_cast<Node*>(info->callParam));
    }

    // The three steps over one node, as a cloning tool takes them.
    Node* Clone(Node* original, int cloneType, int shareController = FALSE, int keepShared = FALSE,
                int uniqueController = FALSE)
    {
        RemapDir* remap = NewRemapDir();
        Node* clone = original->CloneNode(shareController, *remap);
        remap->AddEntry(original, clone);
        clone->ApplyCloneType(cloneType, keepShared, uniqueController, *remap, TRUE);
        clone->RemapNodeRefs(*remap);
        remap->Backpatch();
        remap->DeleteThis();
        return clone;
    }

    Node* NodeWith(Object* object)
    {
        Node* node = NewTestNode("Box01", nullptr, false);
        node->ReplaceReference(NODE_REF_OBJECT, object);
        return node;
    }

    std::vector<Node*> created;
};

} // namespace

TEST_F(NodeCloneTest, ABareCloneIsANewUnlinkedNodeOfTheSameName)
{
    Node* original = NodeWith(new CopyableObject);
    original->m_flags |= NODE_SELECTED | NODE_FROZEN;
    original->SetWireColour(0x123456);
    original->SetUserPropText("mass = 3");
    original->SetObjOffsetPos(Point3(1.0f, 2.0f, 3.0f));
    DWORD word = 0x55;
    original->SetNodeProperty(NODE_PROP_WORD, &word);

    Node* clone = Clone(original, kCloneInstance);
    EXPECT_NE(original->GetNodeHandle(), clone->GetNodeHandle());
    EXPECT_EQ(nullptr, clone->GetParentOfNode());
    EXPECT_STREQ("Box01", clone->GetNodeName());
    EXPECT_EQ(NODE_FROZEN, clone->m_flags & (NODE_SELECTED | NODE_FROZEN)) << "selection stays with the original";
    EXPECT_EQ(0x123456u, clone->GetWireColour());
    CStr props;
    clone->GetUserPropText(props);
    EXPECT_STREQ("mass = 3", props.data());
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), clone->GetObjOffsetPos());
    EXPECT_EQ(word, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(clone->GetNodeProperty(NODE_PROP_WORD))));
    ASSERT_EQ(1u, created.size()) << "the node-created notification goes out once";
    EXPECT_EQ(clone, created[0]);
    EXPECT_FALSE(original->GetObjectField()->TestAFlag(NODE_AFLAG_CLONE_MARK)) << "the marks go with the directory";
}

// What each clone type gives each kind of object.  "same" is the original's
// (base) object, "copy" another of its class, "over" a new derived object
// over the original's base object.
TEST_F(NodeCloneTest, EachCloneTypeGivesEachKindOfObjectItsOwnObject)
{
    enum Kind { Plain, WorldSpace, WarpedPlain, WarpedWorldSpace };
    enum Expect { Same, Copy, Over };
    const struct {
        Kind kind;
        int cloneType;
        Expect base;
    } cases[] = {
        {Plain, kCloneCopy, Copy},
        {Plain, kCloneInstance, Same},
        {Plain, kCloneReference, Over},
        {WorldSpace, kCloneCopy, Copy},
        {WorldSpace, kCloneInstance, Copy},
        {WorldSpace, kCloneReference, Copy},
        {WarpedPlain, kCloneCopy, Copy},
        {WarpedPlain, kCloneInstance, Same},
        {WarpedPlain, kCloneReference, Over},
        {WarpedWorldSpace, kCloneCopy, Copy},
        {WarpedWorldSpace, kCloneInstance, Copy},
        {WarpedWorldSpace, kCloneReference, Copy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " type " + std::to_string(c.cloneType));
        CopyableObject* object = new CopyableObject(c.kind == WorldSpace || c.kind == WarpedWorldSpace);
        Node* original = NodeWith(object);
        const bool warped = c.kind == WarpedPlain || c.kind == WarpedWorldSpace;
        if (warped)
            original->GetOrCreateWSMDerivedObject();

        Node* clone = Clone(original, c.cloneType);
        if (warped) {
            ASSERT_NE(nullptr, clone->GetWSMDerivedObject());
            EXPECT_NE(original->GetWSMDerivedObject(), clone->GetWSMDerivedObject()) << "space warps are per node";
        }
        Object* below = clone->GetObjectBelowSpaceWarps();
        ASSERT_NE(nullptr, below);
        switch (c.base) {
        case Same:
            EXPECT_EQ(object, below);
            break;
        case Copy:
            EXPECT_NE(object, below);
            EXPECT_NE(nullptr, dynamic_cast<CopyableObject*>(below));
            break;
        case Over:
            ASSERT_EQ(GEN_DERIVOB_CLASS_ID, below->SuperClassID());
            EXPECT_EQ(object, static_cast<DerivedObject*>(below)->GetObjRef());
            EXPECT_TRUE(below->TestObjectFlag(OBJECT_FLAG_200));
            break;
        }
        EXPECT_EQ(object, original->GetObjectBelowSpaceWarps()) << "the original keeps its object";
    }
}

// Reference clones of one object in one operation share one derived object.
TEST_F(NodeCloneTest, ReferenceClonesOfOneObjectShareTheirDerivedObject)
{
    CopyableObject* object = new CopyableObject;
    Node* a = NodeWith(object);
    Node* b = NewTestNode("Box02", nullptr, false);
    b->ReplaceReference(NODE_REF_OBJECT, object);
    const std::vector<Node*> clones = CloneNodesInScene({a, b}, kCloneReference);
    ASSERT_EQ(2u, clones.size());
    EXPECT_EQ(clones[0]->GetObjectField(), clones[1]->GetObjectField());
    EXPECT_NE(object, clones[0]->GetObjectField());
}

// Whether the clone shares the original's transform controller: the bare
// clone shares it only when the switch is on, the tool asks and the
// controller allows it (a master never); the clone type then copies a
// shared one unless it allows sharing and the tool does not ask for a
// unique controller, or keeps shared ones.
TEST_F(NodeCloneTest, TheTransformControllerIsSharedOnlyWhereAllAgree)
{
    const struct {
        bool shareable, master;
        BOOL switchOn;
        int shareController, keepShared, uniqueController;
        bool shared;
    } cases[] = {
        {true, false, TRUE, TRUE, FALSE, FALSE, true},   {true, false, TRUE, TRUE, FALSE, TRUE, false},
        {true, false, TRUE, TRUE, TRUE, TRUE, true},     {true, false, FALSE, TRUE, FALSE, FALSE, false},
        {true, false, TRUE, FALSE, FALSE, FALSE, false}, {false, false, TRUE, TRUE, TRUE, FALSE, false},
        {true, true, TRUE, TRUE, FALSE, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "shareable " << c.shareable << " master " << c.master << " switch " << c.switchOn << " share "
                     << c.shareController << " keep " << c.keepShared << " unique " << c.uniqueController);
        Node* original = NodeWith(new CopyableObject);
        SharingControl* control = new SharingControl(c.shareable, c.master);
        original->SetNodeTMController(control);
        SetShareTMControllerOnClone(c.switchOn);

        Node* clone = Clone(original, kCloneInstance, c.shareController, c.keepShared, c.uniqueController);
        EXPECT_EQ(c.shared, clone->GetTransformController() == control);
        EXPECT_EQ(control, original->GetTransformController());
        auto* own = dynamic_cast<SharingControl*>(clone->GetTransformController());
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(1, own->postClones) << "the clone's controller hears that cloning is done";
    }
}

// Instances share the tracks that allow it; copies and references copy
// them.
TEST_F(NodeCloneTest, InstancesShareTheTracksThatAllowItCopiesCopyThem)
{
    for (int cloneType : {kCloneCopy, kCloneInstance, kCloneReference}) {
        for (bool shareable : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "type " << cloneType << " shareable " << shareable);
            Node* original = NodeWith(new CopyableObject);
            SharingControl* visibility = new SharingControl(shareable, false, CTRL_FLOAT_CLASS_ID);
            ASSERT_TRUE(original->ReplaceReference(NODE_REF_VISIBILITY, visibility));
            Node* clone = Clone(original, cloneType);
            EXPECT_EQ(cloneType == kCloneInstance && shareable, clone->GetVisibilityController() == visibility);
        }
    }
}

// A look-at cloned with its target aims at the target's clone; the
// original still aims at the original target.
TEST_F(NodeCloneTest, AClonedLookatAimsAtTheClonedTarget)
{
    Node* target = NewTestNode("Aim01");
    Node* camera = NewTestNode("Camera01");
    camera->SetNodeTMController(new CopyableLookat(target));

    const std::vector<Node*> clones = CloneNodesInScene({target, camera}, kCloneCopy);
    ASSERT_EQ(2u, clones.size());
    Control* cloned = clones[1]->GetTransformController();
    ASSERT_NE(camera->GetTransformController(), cloned);
    EXPECT_EQ(clones[0], cloned->GetTarget());
    EXPECT_EQ(target, camera->GetTransformController()->GetTarget());
    EXPECT_STREQ("Camera02", clones[1]->GetNodeName());
}

// A look-at cloned without its target still aims at it, and the target,
// outside the operation, keeps the object it shares with the camera.
TEST_F(NodeCloneTest, ANodeLeftOutOfTheOperationKeepsItsReferences)
{
    CopyableObject* shared = new CopyableObject;
    Node* target = NodeWith(shared);
    Node* camera = NodeWith(shared);
    camera->SetNodeTMController(new CopyableLookat(target));

    const std::vector<Node*> clones = CloneNodesInScene({camera}, kCloneCopy);
    ASSERT_EQ(1u, clones.size());
    EXPECT_NE(shared, clones[0]->GetObjectField());
    EXPECT_EQ(target, clones[0]->GetTransformController()->GetTarget());
    EXPECT_EQ(shared, target->GetObjectField());
}

// The plain cloning links each clone beside its original under a free
// name, and cancelling the step takes the clones out again.
TEST_F(NodeCloneTest, ClonesJoinTheSceneBesideTheirOriginalsUndoably)
{
    Node* parent = NewTestNode("Box01");
    Node* child = NewTestNode("Box02", parent);
    NewTestNode("Box07");
    theHold.Begin();
    const std::vector<Node*> clones = CloneNodesInScene({child}, kCloneCopy);
    ASSERT_EQ(1u, clones.size());
    EXPECT_STREQ("Box08", clones[0]->GetNodeName());
    EXPECT_EQ(parent, clones[0]->GetParentOfNode());
    EXPECT_EQ(2, parent->NumberOfChildren());

    theHold.Cancel();
    EXPECT_EQ(1, parent->NumberOfChildren());
}
