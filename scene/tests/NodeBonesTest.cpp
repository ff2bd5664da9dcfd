// Bones: the record a node carries once it is a bone, its undo, the stretch
// its bone children ask of its object, realigning and resetting, the
// children's parked poses and the IK task settings.
#include "SceneFixture.h"

#include <scene/NodeBones.h>
#include <scene/NodeProperties.h>
#include <scene/NodeScript.h>

#include <holdra/ParamBlock.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>

#include <tessal/Decomp.h>

#include <cmath>
#include <memory>
#include <vector>

namespace scenetest {
namespace {

constexpr float kTolerance = 1e-4f;

// Compares each component with an absolute tolerance, so a failure shows which one is off. The
// label tells apart the several points a test may check.
void ExpectPointNear(const Point3& want, const Point3& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, kTolerance) << what;
    EXPECT_NEAR(want.y, got.y, kTolerance) << what;
    EXPECT_NEAR(want.z, got.z, kTolerance) << what;
}

// A default matrix is the identity, so the result moves to the point without turning or scaling.
Matrix3 At(const Point3& p)
{
    Matrix3 tm;
    tm.SetTrans(p);
    return tm;
}

// Keeps and owns all the steps the hold hands over, in order, so a test can check their number as
// well as undo and redo them.
struct BoneHoldSteps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    static void Take(HoldStep* step, const char*, void* context)
    {
        static_cast<BoneHoldSteps*>(context)->steps.emplace_back(step);
    }
};

// The bone geometry class: its block's parameter 3 is its length.
const Class_ID kBoneGeometry(0x28BF6E8D, 0x2ECCA840);
const ParamBlockDesc kBoneBlockDesc(PARAMETER_BLOCK_CLASS_ID,
                                    {{0, TYPE_FLOAT}, {1, TYPE_FLOAT}, {2, TYPE_FLOAT}, {3, TYPE_FLOAT}});

// Poses as the bone geometry by its class id and offers a parameter block as its one reference,
// which is what a stretch reset needs to write the length.
class BoneGeometry : public TestObject {
  public:
    BoneGeometry() { MakeRefByID(FOREVER, 0, new ParamBlock(&kBoneBlockDesc)); }
    Class_ID ClassID() override { return kBoneGeometry; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // The reference made in the constructor arrives here and fills the block pointer. A target of
    // another type leaves it null.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<ParamBlock*>(target); }
    ParamBlock* block = nullptr;
};

class NodeBonesTest : public SceneFixture {
  protected:
    // A bone at `at` with a bone child at `childAt` (world places).
    Node* BoneWithChild(const Point3& at, const Point3& childAt, Node** child = nullptr)
    {
        Node* bone = NewTestNode("Bone01");
        bone->SetNodeTM(0, At(at));
        Node* kid = NewTestNode("Bone02", bone);
        kid->SetNodeTM(0, At(childAt));
        // The child becomes a bone before its parent does, because enabling the parent measures
        // the vector to the bone children it has at that moment. The other way round, the parent
        // would store the vector towards the world origin.
        SetBoneEnable(kid, TRUE, 0);
        SetBoneEnable(bone, TRUE, 0);
        if (child)
            *child = kid;
        return bone;
    }
};

TEST_F(NodeBonesTest, ANodeWithoutARecordAnswersTheDefaultsAndItsSettersChangeNothing)
{
    Node* node = NewTestNode("Box01");
    EXPECT_FALSE(node->GetBoneNodeOnOff());
    EXPECT_EQ(TRUE, node->GetBoneAutoAlign());
    EXPECT_EQ(TRUE, node->GetBoneFreezeLen());
    EXPECT_EQ(1, node->GetBoneScaleType());
    EXPECT_EQ(0, node->GetBoneAxis());
    EXPECT_FALSE(node->GetBoneAxisFlip());
    // Without a bone record these setters have nowhere to write. They must not create one, and the
    // getters go on answering the defaults.
    node->SetBoneAxis(2);
    node->SetBoneScaleType(2);
    node->SetBoneAutoAlign(FALSE);
    EXPECT_FALSE(HasBoneData(node));
    EXPECT_EQ(0, node->GetBoneAxis());
    EXPECT_EQ(0, GetBoneStretchType(node));

    // A bone takes the settings; an unknown stretch type leaves none.
    node->SetBoneNodeOnOff(TRUE, 0);
    // The cases run on one node, so each starts from the one before. Type 3 follows type 2 and
    // reads back as 0, which shows that an unknown type replaces the old setting instead of
    // keeping it. Axis 7 also reads back as 0.
    const struct {
        int type;
        int axis;
        int wantType;
        int wantAxis;
    } cases[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 0, 0, 0}, {0, 7, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " axis " << c.axis);
        node->SetBoneScaleType(c.type);
        node->SetBoneAxis(c.axis);
        EXPECT_EQ(c.wantType, node->GetBoneScaleType());
        EXPECT_EQ(c.wantAxis, node->GetBoneAxis());
    }
    node->SetBoneAxisFlip(TRUE);
    node->SetBoneAutoAlign(FALSE);
    EXPECT_TRUE(node->GetBoneAxisFlip());
    EXPECT_FALSE(node->GetBoneAutoAlign());
}

TEST_F(NodeBonesTest, EnablingStoresTheBoneChildCentreInTheNodesFrameAndUndoesWithItsVector)
{
    Node* lone = NewTestNode("Lone");
    // With no bone child the vector runs to the world origin: from (5, 0, 0) that is (-5, 0, 0) in
    // the frame of the node.
    lone->SetNodeTM(0, At(Point3(5, 0, 0)));
    SetBoneEnable(lone, TRUE, 0);
    ExpectPointNear(Point3(-5, 0, 0), GetBoneData(lone)->boneVector, "no bone child: the world origin");
    // The dirty bit is left out, so the check covers the default settings whatever that bit says.
    EXPECT_EQ(kDefaultBoneFlags, GetBoneData(lone)->boneFlags & ~kBoneDirty);

    BoneHoldSteps taken;
    theHold.SetStepSink(&BoneHoldSteps::Take, &taken);
    Node* bone = NewTestNode("Bone");
    bone->SetNodeTM(0, At(Point3(1, 0, 0)));
    Node* child = NewTestNode("Child", bone);
    child->SetNodeTM(0, At(Point3(1, 4, 0)));
    // Done before the hold begins, so the recorded step covers the enabling of the parent alone.
    SetBoneEnable(child, TRUE, 0);
    theHold.Begin();
    EXPECT_EQ(1, SetBoneEnable(bone, TRUE, 0));
    theHold.Accept("Bone On");
    // The child stands at (1, 4, 0) and the bone at (1, 0, 0), so the stored vector is their
    // difference (0, 4, 0).
    ExpectPointNear(Point3(0, 4, 0), GetBoneData(bone)->boneVector, "the child seen from the bone");
    EXPECT_EQ(TRUE, SetBoneEnable(bone, TRUE, 0)) << "already a bone";

    ASSERT_EQ(1u, taken.steps.size());
    // Undo removes the whole record, not just a flag. Redo has to bring it back with the vector it
    // had.
    taken.steps[0]->Undo();
    EXPECT_FALSE(HasBoneData(bone));
    taken.steps[0]->Redo();
    ASSERT_TRUE(HasBoneData(bone));
    ExpectPointNear(Point3(0, 4, 0), GetBoneData(bone)->boneVector, "redone with its vector");
    EXPECT_EQ(1, SetBoneEnable(lone, FALSE, 0));
    EXPECT_FALSE(HasBoneData(lone));
    EXPECT_EQ(0, SetBoneEnable(lone, FALSE, 0)) << "no record: nothing to switch off";
    // The sink points at a local object, so it is removed before the steps are destroyed.
    theHold.SetStepSink(nullptr, nullptr);
}

TEST_F(NodeBonesTest, TheBoneChildrenStretchTheObjectByScaleOrSquash)
{
    Node* child = nullptr;
    Node* bone = BoneWithChild(Point3(0, 0, 0), Point3(10, 0, 0), &child);
    // The rest vector was stored at length 10 when the bone was enabled. Moving the child to 20
    // afterwards gives a stretch factor of 20 / 10 = 2.
    child->SetNodeTM(0, At(Point3(20, 0, 0)));
    // Type 1 scales the bone axis alone. Type 2 also divides the other two axes by the factor,
    // here to 0.5. Type 0 applies nothing and answers 0.
    const struct {
        int type;
        Point3 scale;
    } cases[] = {{1, Point3(2, 1, 1)}, {2, Point3(2, 0.5f, 0.5f)}, {0, Point3(1, 1, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        bone->SetBoneScaleType(c.type);
        // Starts as the identity for each case, so its diagonal afterwards is the applied scale.
        Matrix3 objectTM;
        Interval valid = FOREVER;
        EXPECT_EQ(c.type ? 1 : 0, ApplyBoneStretch(bone, 0, objectTM, valid));
        ExpectPointNear(c.scale, Point3(objectTM.GetRow(0).x, objectTM.GetRow(1).y, objectTM.GetRow(2).z),
                        "the object transform");
        const Matrix3 stretch = bone->GetStretchTM(0);
        ExpectPointNear(c.scale, Point3(stretch.GetRow(0).x, stretch.GetRow(1).y, stretch.GetRow(2).z),
                        "the stretch transform");
    }

    // A bone child at the pivot has no length to stretch.
    Node* flat = BoneWithChild(Point3(0, 5, 0), Point3(0, 5, 0));
    Matrix3 objectTM = At(Point3(0, 5, 0));
    Interval valid = FOREVER;
    // The call still answers 1, but with a rest length of 0 there is no ratio to form, so the
    // matrix must come back unchanged.
    EXPECT_EQ(1, ApplyBoneStretch(flat, 0, objectTM, valid));
    EXPECT_TRUE(objectTM == At(Point3(0, 5, 0)));
    EXPECT_TRUE(flat->GetStretchTM(0) == Matrix3());
}

TEST_F(NodeBonesTest, RealigningTurnsTheAxisOntoTheChildrenAndBehindThemByHalfATurn)
{
    // The bone axis starts along X. A child on the Y axis needs a quarter turn; one at (-10, 0, 0)
    // lies exactly opposite, where the two directions alone do not settle an axis to turn about.
    const struct {
        Point3 child;
        Point3 axisAfter; // where the bone's X axis points afterwards
    } cases[] = {{Point3(0, 10, 0), Point3(0, 1, 0)}, {Point3(-10, 0, 0), Point3(-1, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.child.x << "," << c.child.y);
        Node* child = nullptr;
        Node* bone = BoneWithChild(Point3(0, 0, 0), Point3(10, 0, 0), &child);
        child->SetNodeTM(0, At(c.child));
        bone->RealignBoneToChild(0);
        // Normalised because the direction is what counts here, not the length of the row.
        ExpectPointNear(c.axisAfter, bone->GetNodeTM(0).GetRow(0).Normalize(), "the bone axis");
        ExpectPointNear(Point3(0, 0, 0), bone->GetNodeTM(0).GetTrans(), "the bone stays");
    }
}

TEST_F(NodeBonesTest, ResettingTheStretchTakesTheChildrenAndReachesTheGeometryLength)
{
    Node* child = nullptr;
    Node* bone = BoneWithChild(Point3(0, 0, 0), Point3(10, 0, 0), &child);
    auto* geometry = new BoneGeometry;
    bone->ReplaceReference(NODE_REF_OBJECT, geometry);
    // The rest vector still has length 10, so the bone is stretched by 2.5 until the reset makes
    // 25 its new rest length.
    child->SetNodeTM(0, At(Point3(25, 0, 0)));
    bone->ResetBoneStretch(0);
    ExpectPointNear(Point3(25, 0, 0), GetBoneData(bone)->boneVector, "the new rest length");
    // A single float parameter is read back in the x component of the returned value.
    EXPECT_NEAR(25.0f, geometry->block->GetValue(3, 0).x, kTolerance);
    const Matrix3 stretch = bone->GetStretchTM(0);
    // Rest length and current length are now both 25, so the factor is 1. All four rows are
    // compared, which includes the translation.
    for (int row = 0; row < 4; ++row)
        ExpectPointNear(Matrix3().GetRow(row), stretch.GetRow(row), "no stretch left");
}

TEST_F(NodeBonesTest, ChildPosesAreParkedOnceAndTakenBack)
{
    Node* parent = NewTestNode("Parent");
    Node* child = NewTestNode("Child", parent);
    Node* grandchild = NewTestNode("Grandchild", child);
    Matrix3 placed = RotateZMatrix(0.5f);
    placed.SetTrans(Point3(3, 4, 5));
    child->SetNodeTM(0, placed);
    // Storing reaches below the direct children: the grandchild carries the pose property as well.
    StoreChildPoses(parent, 0);
    EXPECT_NE(nullptr, grandchild->GetPropertyList().FindProperty(0x10032));
    // Moves the child and stores again. The parked pose must survive this, so a repeated store
    // does not replace the first one before it is taken.
    child->SetNodeTM(0, At(Point3(9, 9, 9)));
    StoreChildPoses(parent, 0);

    Point3 position;
    Quat rotation;
    ASSERT_TRUE(TakeChildPose(parent, 0, position, rotation));
    ExpectPointNear(Point3(3, 4, 5), position, "the first pose stays");
    AffineParts parts;
    // The rotation is compared exactly, so the expected value comes from decomposing the same
    // matrix and not from the angle.
    decomp_affine(placed, &parts);
    EXPECT_TRUE(rotation == parts.q);
    // Taking the pose also removes it, so the same request now answers FALSE.
    EXPECT_FALSE(TakeChildPose(parent, 0, position, rotation)) << "taken once";
    EXPECT_FALSE(TakeChildPose(parent, 5, position, rotation));
}

TEST_F(NodeBonesTest, TaskSettingsDefaultUntilSetAndAClearedBitMakesTheMask)
{
    Node* node = NewTestNode("Box01");
    EXPECT_EQ(1.0f, node->GetPosTaskWeight());
    EXPECT_EQ(1.0f, node->GetRotTaskWeight());
    node->SetRotTaskWeight(0.25f);
    EXPECT_EQ(0.25f, node->GetRotTaskWeight());
    EXPECT_EQ(1.0f, node->GetPosTaskWeight());

    // A setting has bit kind * 3 + axis, so (1, 2) is bit 5. That bit is already on in the default
    // mask 0x7F, so no property is created.
    node->SetTaskAxisState(1, 2, TRUE);
    EXPECT_EQ(nullptr, node->GetPropertyList().FindProperty(NODE_PROP_TASK_AXIS_MASK));
    EXPECT_EQ(0x7Fu, node->GetTaskAxisStateBits());
    // Bit 3 goes off: 0x7F without 0x08 is 0x77, and the mask is now stored with the node.
    node->SetTaskAxisState(1, 0, FALSE);
    EXPECT_EQ(0x77u, node->GetTaskAxisStateBits());
    EXPECT_FALSE(node->GetTaskAxisState(1, 0));
    // Bit 8 lies outside the default mask: 0x77 | 0x100 is 0x177.
    node->SetTaskAxisState(2, 2, TRUE);
    EXPECT_EQ(0x177u, node->GetTaskAxisStateBits());
}

// Counts the deletions a scripting part tells its listeners of.
struct PartDeletions : FPInterfaceCallback {
    void InterfaceDeleted(FPMixinInterface*) override { ++count; }
    int count = 0;
};

// Calls a function without parameters and checks its status here, so callers can use the result
// directly. The id in the message tells which call failed.
FPValue Invoked(BaseInterface* fpi, FunctionID fid, TimeValue t = 0)
{
    FPValue result;
    FPParams none;
    EXPECT_EQ(FPS_OK, fpi->Invoke(fid, t, result, &none)) << "id " << fid;
    return result;
}

// Calls a setter that takes one value. A function with more parameters, such as the bone enable,
// needs its own list.
void InvokeWith(BaseInterface* fpi, FunctionID fid, const FPValue& value, TimeValue t = 0)
{
    FPParams params;
    params.Add(value);
    FPValue ignored;
    EXPECT_EQ(FPS_OK, fpi->Invoke(fid, t, ignored, &params)) << "id " << fid;
}

TEST_F(NodeBonesTest, ScriptsReachTheBoneSettingsThroughTheNodesInterface)
{
    Node* child = nullptr;
    Node* bone = BoneWithChild(Point3(0, 0, 0), Point3(10, 0, 0), &child);
    Node* box = NewTestNode("Box01");
    // The interface is compared by address: asking the same node twice must give the same part,
    // and another node must give a different one.
    BaseInterface* fpi = box->GetInterface(NODE_FP_INTERFACE_ID);
    ASSERT_NE(nullptr, fpi);
    EXPECT_EQ(fpi, box->GetInterface(NODE_FP_INTERFACE_ID)) << "one part per node";
    EXPECT_NE(fpi, bone->GetInterface(NODE_FP_INTERFACE_ID));
    ASSERT_NE(nullptr, fpi->GetDescriptor());
    EXPECT_EQ(static_cast<BaseInterface*>(fpi->GetDescriptor()), FindCOREInterfaceByName("INode"));

    // A node without a record answers the defaults.
    EXPECT_EQ(1, Invoked(fpi, kNodeGetBoneScaleType).i);
    EXPECT_EQ(0, Invoked(fpi, kNodeGetBoneAxis).i);
    EXPECT_EQ(1.0f, Invoked(fpi, kNodeGetPosTaskWeight).f);
    EXPECT_EQ(0, Invoked(fpi, kNodeGetBoneEnable).i);
    EXPECT_EQ(box->GetNodeHandle(), Invoked(fpi, kNodeGetHandle).d);
    FPValue ignored;
    FPParams none;
    // An id outside the published functions must give its own status instead of a default result.
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, DispatchNodeInterface(box, 99, 0, ignored, &none));

    // Setters and functions reach the node.
    FPValue on;
    on.Load(TYPE_BOOL, TRUE);
    FPValue later;
    later.Load(TYPE_TIMEVALUE, 100);
    // The bone enable takes two parameters, the switch and then a time, and they must be added in
    // that order.
    FPParams enable;
    enable.Add(on);
    enable.Add(later);
    EXPECT_EQ(FPS_OK, fpi->Invoke(kNodeSetBoneEnable, 0, ignored, &enable));
    EXPECT_TRUE(box->GetBoneNodeOnOff());
    FPValue axisZ;
    axisZ.Load(TYPE_ENUM, 2);
    InvokeWith(fpi, kNodeSetBoneAxis, axisZ);
    EXPECT_EQ(2, box->GetBoneAxis());
    FPValue weight;
    weight.Load(TYPE_FLOAT, 0.5);
    InvokeWith(fpi, kNodeSetRotTaskWeight, weight);
    EXPECT_EQ(0.5f, box->GetRotTaskWeight());

    BaseInterface* boneScript = bone->GetInterface(NODE_FP_INTERFACE_ID);
    child->SetNodeTM(0, At(Point3(20, 0, 0)));
    const FPValue stretch = Invoked(boneScript, kNodeGetStretchTM);
    // The matrix comes back through a pointer to its rows, so it is checked for null before the
    // first row is read.
    ASSERT_NE(nullptr, stretch.p3);
    EXPECT_NEAR(bone->GetStretchTM(0).GetRow(0).x, stretch.p3[0], kTolerance);
    EXPECT_NEAR(2.0f, stretch.p3[0], kTolerance) << "the child twice as far stretches the bone twice";
    // Resetting takes the present distance of 20 as the rest length, so the factor falls from 2 to
    // 1.
    Invoked(boneScript, kNodeResetBoneStretch);
    EXPECT_NEAR(1.0f, Invoked(boneScript, kNodeGetStretchTM).p3[0], kTolerance);

    // The part goes with its node and tells its listeners.
    PartDeletions deletions;
    // Registered last, so the count covers the deletion that follows. The listener must outlive
    // that call.
    static_cast<FPMixinInterface*>(fpi)->RegisterNotifyCallback(&deletions);
    // Deleting the node also ends its part, so neither box nor fpi may be used after this.
    box->DeleteNodeTree(0, TRUE, FALSE);
    EXPECT_EQ(1, deletions.count);
}

} // namespace
} // namespace scenetest
