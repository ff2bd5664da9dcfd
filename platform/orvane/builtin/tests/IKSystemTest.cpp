#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/IKSystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// A node holding its transform relative to its parent: the world transform
// is composed on demand, so moving a parent carries its children along as
// in a scene.
class ChainNode : public INode {
  public:
    ChainNode(ChainNode* parent, const Point3& offset, bool sceneRoot = false)
        : m_parent(parent), m_sceneRoot(sceneRoot)
    {
        m_local.SetTrans(offset);
    }
    Matrix3 GetNodeTransform(TimeValue t, Interval*) override
    {
        return m_parent ? m_local * m_parent->GetNodeTM(t) : m_local;
    }
    void SetNodeTransform(TimeValue t, const Matrix3& tm) override
    {
        m_local = m_parent ? tm * Inverse(m_parent->GetNodeTM(t)) : tm;
    }
    INode* GetParentOfNode() override { return m_parent; }
    BOOL IsSceneRoot() override { return m_sceneRoot ? TRUE : FALSE; }
    // The controller only stands by for the keys: the transform is the one
    // held above.
    Control* GetTransformController() override { return m_control; }
    void SetController(Control* control) { m_control = control; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    Point3 Pos() { return GetNodeTransform(0, nullptr).GetTrans(); }
    Point3 Row(int i) { return GetNodeTransform(0, nullptr).GetRow(i); }

  private:
    ChainNode* m_parent;
    bool m_sceneRoot;
    Matrix3 m_local;
    Control* m_control = nullptr;
};

const float kBone = 10.0f;
const float kPosThreshold = 0.01f;
const float kRotThreshold = 0.001f;
const float kLoose = 0.02f;

Matrix3 At(const Point3& p)
{
    Matrix3 tm;
    tm.SetTrans(p);
    return tm;
}

bool Finite(const Matrix3& m)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(m.GetRow(r)[c]))
                return false;
        }
    }
    return true;
}

void IKSystemExpectNear(const Point3& a, const Point3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void DeleteSystem(IKSystem* s)
{
    s->DeleteThis();
}

// Scene root, then a shoulder at the origin, an elbow and a hand each one
// bone further along x: a two-bone arm reaching 20 units.
struct ArmRig {
    ChainNode root{nullptr, Point3(0.0f, 0.0f, 0.0f), true};
    ChainNode shoulder{&root, Point3(0.0f, 0.0f, 0.0f)};
    ChainNode elbow{&shoulder, Point3(kBone, 0.0f, 0.0f)};
    ChainNode hand{&elbow, Point3(kBone, 0.0f, 0.0f)};
    std::unique_ptr<IKSystem, void (*)(IKSystem*)> ik{CreateIKSystem(200), DeleteSystem};

    BOOL Reach(const Matrix3& target, DWORD bindPos = 1, DWORD bindRot = 0)
    {
        ik->AddNode(&hand, target, FALSE, bindPos, bindRot);
        ik->Prepare(0);
        return ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1);
    }
    void ExpectBonesKept()
    {
        EXPECT_NEAR(Length(elbow.Pos() - shoulder.Pos()), kBone, kLoose);
        EXPECT_NEAR(Length(hand.Pos() - elbow.Pos()), kBone, kLoose);
        IKSystemExpectNear(shoulder.Pos(), Point3(0.0f, 0.0f, 0.0f), 1e-4f);
    }
};

class IKSystemTest : public ::testing::Test, public ArmRig {};

TEST_F(IKSystemTest, ReachesTargetsWithinTheArm)
{
    // The last two fold the arm straight back: on the shoulder pivot and
    // behind it.
    const Point3 targets[] = {Point3(10.0f, 10.0f, 0.0f), Point3(0.0f, 0.0f, 15.0f), Point3(-5.0f, 8.0f, 6.0f),
                              Point3(-19.0f, 0.5f, 0.0f), Point3(0.0f, 0.0f, 0.0f)};
    for (const Point3& target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << "," << target.y << "," << target.z);
        ArmRig rig;
        EXPECT_TRUE(rig.Reach(At(target)));
        EXPECT_LE(Length(rig.hand.Pos() - target), kPosThreshold);
        rig.ExpectBonesKept();
    }
}

TEST_F(IKSystemTest, UnreachableTargetStretchesTowardsIt)
{
    const Point3 target(0.0f, 40.0f, 0.0f);
    EXPECT_FALSE(Reach(At(target)));
    IKSystemExpectNear(hand.Pos(), Point3(0.0f, 2.0f * kBone, 0.0f), 0.05f);
    ExpectBonesKept();
}

TEST_F(IKSystemTest, ForbiddenRotationAxesStayFixed)
{
    // Shoulder and elbow may turn about their own z only: the arm stays in
    // the xy plane and cannot lift the hand.
    const DWORD onlyZ = IK_AXES_POSITION | 0x20;
    ik->SetAxes(ik->AddNode(&shoulder, shoulder.GetNodeTM(0), FALSE, 0, 0), onlyZ);
    ik->SetAxes(ik->AddNode(&elbow, elbow.GetNodeTM(0), FALSE, 0, 0), onlyZ);
    EXPECT_FALSE(Reach(At(Point3(10.0f, 10.0f, 6.0f))));
    EXPECT_NEAR(hand.Pos().z, 0.0f, 1e-4f);
    IKSystemExpectNear(shoulder.Row(2), Point3(0.0f, 0.0f, 1.0f), 1e-4f);
    IKSystemExpectNear(elbow.Row(2), Point3(0.0f, 0.0f, 1.0f), 1e-4f);
    // In that plane the hand still comes as close as it can.
    EXPECT_NEAR(hand.Pos().x, 10.0f, kLoose);
    EXPECT_NEAR(hand.Pos().y, 10.0f, kLoose);
}

TEST_F(IKSystemTest, PositionAxisBitsChooseTheCountedComponents)
{
    // Only x counts: y and z of the target are out of reach but ignored.
    ik->SetAxes(ik->AddNode(&hand, At(Point3(15.0f, 99.0f, 99.0f)), FALSE, 1, 0), 0x1 | IK_AXES_ROTATION);
    ik->Prepare(0);
    EXPECT_TRUE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1));
    EXPECT_NEAR(hand.Pos().x, 15.0f, kPosThreshold);
}

TEST_F(IKSystemTest, AutoTerminationLimitsTheJointsMoved)
{
    const Matrix3 shoulderBefore = shoulder.GetNodeTM(0);
    ik->SetAutoTermination(1);
    EXPECT_TRUE(Reach(At(Point3(10.0f, 10.0f, 0.0f))));
    EXPECT_TRUE(shoulder.GetNodeTM(0).Equals(shoulderBefore));

    // Beyond what the elbow alone can reach; Solve's own level cap works
    // the same way.
    ArmRig rig;
    rig.ik->SetAutoTermination(1);
    EXPECT_FALSE(rig.Reach(At(Point3(0.0f, 15.0f, 0.0f))));
    EXPECT_TRUE(rig.shoulder.GetNodeTM(0).Equals(shoulderBefore));
    ArmRig capped;
    capped.ik->AddNode(&capped.hand, At(Point3(0.0f, 15.0f, 0.0f)), FALSE, 1, 0);
    capped.ik->Prepare(0);
    EXPECT_FALSE(capped.ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, 1));
    EXPECT_TRUE(capped.shoulder.GetNodeTM(0).Equals(shoulderBefore));
}

TEST_F(IKSystemTest, OrientationBindingTurnsTheEndToTheTargetOrientation)
{
    Matrix3 target = RotateXMatrix(0.7f) * RotateZMatrix(1.2f);
    target.SetTrans(Point3(8.0f, 12.0f, 3.0f));
    EXPECT_TRUE(Reach(target, 1, 1));
    EXPECT_LE(Length(hand.Pos() - target.GetTrans()), kPosThreshold);
    for (int r = 0; r < 3; ++r)
        IKSystemExpectNear(hand.Row(r), target.GetRow(r), 0.005f);
    ExpectBonesKept();
}

TEST_F(IKSystemTest, ZeroWeightDropsTheGoal)
{
    const int i = ik->AddNode(&hand, At(Point3(0.0f, 40.0f, 0.0f)), FALSE, 1, 0);
    ik->SetWeight(i, IK_WEIGHT_POSITION, 0.0f);
    const Point3 before = hand.Pos();
    ik->Prepare(0);
    EXPECT_TRUE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1));
    IKSystemExpectNear(hand.Pos(), before, 1e-5f);
}

TEST_F(IKSystemTest, EndNodeIsAimedInsteadOfTheNode)
{
    const Point3 target(5.0f, 12.0f, 0.0f);
    ik->AddNode(&shoulder, At(target), FALSE, 1, 0, &hand);
    ik->Prepare(0);
    EXPECT_TRUE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1));
    EXPECT_LE(Length(hand.Pos() - target), kPosThreshold);
}

TEST_F(IKSystemTest, PrepareRecordsAndFinishEnds)
{
    EXPECT_FALSE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1)); // nothing added
    ik->AddNode(&hand, At(Point3(10.0f, 10.0f, 0.0f)), FALSE, 1, 0);
    EXPECT_FALSE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1)); // not prepared
    ik->Prepare(0);
    EXPECT_TRUE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1));
    Matrix3 start;
    ASSERT_TRUE(ik->GetStartTM(&hand, start));
    IKSystemExpectNear(start.GetTrans(), Point3(2.0f * kBone, 0.0f, 0.0f), 0.0f);
    ik->Finish(0);
    EXPECT_FALSE(ik->IsPrepared());
    EXPECT_FALSE(ik->GetStartTM(&hand, start));
    EXPECT_FALSE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1));
}

// Bad input answers FALSE and leaves every transform finite.
TEST_F(IKSystemTest, DegenerateInputFailsWithoutHarm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ik->AddNode(nullptr, Matrix3(), FALSE, 1, 0), -1);

    ChainNode lonely(nullptr, Point3(1.0f, 2.0f, 3.0f));
    ChainNode base(&root, Point3(0.0f, 0.0f, 0.0f));
    ChainNode zeroBone(&base, Point3(0.0f, 0.0f, 0.0f));
    struct Case {
        const char* what;
        INode* node;
        Matrix3 target;
        float posThreshold;
    };
    const Case cases[] = {
        {"node without parent", &lonely, At(Point3(9.0f, 9.0f, 9.0f)), kPosThreshold},
        {"zero-length bone", &zeroBone, At(Point3(5.0f, 0.0f, 0.0f)), kPosThreshold},
        {"target not a number", &hand, At(Point3(nan, 0.0f, 0.0f)), kPosThreshold},
        {"negative threshold", &hand, At(Point3(10.0f, 10.0f, 0.0f)), -1.0f},
        {"threshold not a number", &hand, At(Point3(10.0f, 10.0f, 0.0f)), nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IKSystem* s = CreateIKSystem(20);
        s->AddNode(c.node, c.target, FALSE, 1, 1);
        s->Prepare(0);
        EXPECT_FALSE(s->Solve(0, c.posThreshold, kRotThreshold, FALSE, 0, -1));
        for (INode* n : {static_cast<INode*>(&shoulder), static_cast<INode*>(&elbow), static_cast<INode*>(&hand),
                         static_cast<INode*>(&zeroBone), static_cast<INode*>(&lonely)})
            EXPECT_TRUE(Finite(n->GetNodeTM(0)));
        s->Finish(0);
        s->DeleteThis();
    }
}

// Keys at 0, 160, 320 and 480 in a transform controller's position,
// rotation and scale tracks, and an ease curve with keys at the same times.
struct KeyedControl {
    Control* prs = NewDefaultMatrix3Controller();
    Control* ease = NewDefaultFloatController();

    KeyedControl()
    {
        for (TimeValue t : {0, 160, 320, 480}) {
            prs->GetPositionController()->AddNewKey(t, 0);
            prs->GetRotationController()->AddNewKey(t, 0);
            prs->GetScaleController()->AddNewKey(t, 0);
            ease->AddNewKey(t, 0);
        }
        prs->GetPositionController()->AppendEaseCurve(ease);
        EXPECT_EQ(prs->GetPositionController()->NumEaseCurves(), 1);
    }
    ~KeyedControl()
    {
        prs->DeleteAllRefsFromMe();
        prs->DeleteThis();
    }
    // The key times of position, rotation, scale and the ease curve.
    std::string Keys()
    {
        std::string text;
        for (Animatable* track :
             {static_cast<Animatable*>(prs->GetPositionController()),
              static_cast<Animatable*>(prs->GetRotationController()),
              static_cast<Animatable*>(prs->GetScaleController()), static_cast<Animatable*>(ease)}) {
            for (int i = 0; i < track->NumKeys(); ++i)
                text += std::to_string(track->GetKeyTime(i)) + (i + 1 < track->NumKeys() ? "," : "");
            text += " ";
        }
        return text;
    }
};

// Clear Keys of Apply IK: the keys of the range go from the controllers a
// solve moves (the aimed node and its joints), in one undoable step; the
// ease curves' keys, the keys outside the range and the keys of a node
// that only takes part stay.
TEST_F(IKSystemTest, ClearKeysEmptiesTheRangeOfTheMovedNodesOnly)
{
    ChainNode marker(&root, Point3(30.0f, 0.0f, 0.0f));
    KeyedControl shoulderKeys, elbowKeys, handKeys, markerKeys;
    shoulder.SetController(shoulderKeys.prs);
    elbow.SetController(elbowKeys.prs);
    hand.SetController(handKeys.prs);
    marker.SetController(markerKeys.prs);
    const std::string all = "0,160,320,480 0,160,320,480 0,160,320,480 0,160,320,480 ";
    ASSERT_EQ(handKeys.Keys(), all);
    ik->AddNode(&hand, At(Point3(10.0f, 10.0f, 0.0f)), TRUE, 1, 0);
    ik->AddNode(&marker, marker.GetNodeTM(0), FALSE, 0, 0);
    ik->Prepare(0);

    std::unique_ptr<HoldStep> step;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::unique_ptr<HoldStep>*>(ctx)->reset(s); }, &step);
    theHold.Begin();
    ik->ClearKeys(400, 100); // either order
    theHold.Accept("Apply IK");
    theHold.SetStepSink(nullptr, nullptr);

    const std::string cleared = "0,480 0,480 0,480 0,160,320,480 ";
    EXPECT_EQ(shoulderKeys.Keys(), cleared);
    EXPECT_EQ(elbowKeys.Keys(), cleared);
    EXPECT_EQ(handKeys.Keys(), cleared);
    EXPECT_EQ(markerKeys.Keys(), all);
    ASSERT_TRUE(step);
    step->Undo();
    for (KeyedControl* keys : {&shoulderKeys, &elbowKeys, &handKeys})
        EXPECT_EQ(keys->Keys(), all);
    step->Redo();
    EXPECT_EQ(handKeys.Keys(), cleared);

    // The ends of the range are inside it.
    ik->ClearKeys(0, 0);
    EXPECT_EQ(handKeys.Keys(), "480 480 480 0,160,320,480 ");
}

} // namespace

// An interactive drag moves the goal between solves; each solve aims at
// the goal set last.
TEST_F(IKSystemTest, ANewTargetIsAimedAtByTheNextSolve)
{
    const int entry = ik->AddNode(&hand, At(Point3(2.0f * kBone, 0.0f, 0.0f)), TRUE, 1, 0);
    ik->Prepare(0);
    const Point3 goals[] = {Point3(10.0f, 10.0f, 0.0f), Point3(0.0f, 12.0f, 5.0f)};
    for (const Point3& goal : goals) {
        ik->SetTarget(entry, At(goal));
        EXPECT_TRUE(ik->Solve(0, kPosThreshold, kRotThreshold, FALSE, 0, -1));
        EXPECT_LE(Length(hand.Pos() - goal), kPosThreshold);
    }
    ik->SetTarget(entry + 1, At(Point3(0, 0, 0))); // no such entry: refused, nothing changes
    IKSystemExpectNear(hand.Pos(), goals[1], kPosThreshold);
}
