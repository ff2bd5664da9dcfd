// The pivot modes of the node's move, rotate and scale on a node whose
// parent is turned and scaled, with an object offset and two children:
// where the node, its object and its children end up, within 1e-5.
#include "SceneFixture.h"

#include <scene/NodeMoves.h>

#include <orvane/Hold.h>

#include <tessal/Decomp.h>

#include <cmath>

using scenetest::SceneFixture;

namespace {

enum class Change { Move, Rotate, Scale };

Matrix3 TurnedAt(float angle, const Point3& at)
{
    Matrix3 tm = RotateZMatrix(angle);
    tm.SetTrans(at);
    return tm;
}

void ExpectMatrixNear(const Matrix3& want, const Matrix3& got, const char* what)
{
    SCOPED_TRACE(what);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(want.GetRow(r)[c], got.GetRow(r)[c], 1e-5f) << "row " << r << " column " << c;
    }
}

Matrix3 WithTrans(Matrix3 tm, const Point3& p)
{
    tm.SetTrans(p);
    return tm;
}

class NodePivotModesTest : public SceneFixture {
  protected:
    void Build()
    {
        m_parent = NewTestNode("parent");
        Matrix3 parentTM = ScaleMatrix(Point3(2, 2, 2)) * TurnedAt(0.5f, Point3(4, -2, 1));
        m_parent->SetNodeTransform(0, parentTM);
        m_node = NewTestNode("node", m_parent);
        m_node->SetNodeTransform(0, TurnedAt(0.9f, Point3(6, 3, 1)));
        m_node->SetObjOffsetPos(Point3(1, 0.5f, 0));
        m_node->SetObjOffsetRot(Quat(RotateZMatrix(0.35f)));
        m_kids[0] = NewTestNode("kid 1", m_node);
        m_kids[0]->SetNodeTransform(0, TurnedAt(-0.2f, Point3(8, 5, 2)));
        m_kids[1] = NewTestNode("kid 2", m_node);
        m_kids[1]->SetNodeTransform(0, TurnedAt(1.3f, Point3(2, 7, -1)));
    }
    void TearDown() override
    {
        m_parent->DeleteNodeTree(0, TRUE, FALSE);
        SceneFixture::TearDown();
    }

    Node* m_parent = nullptr;
    Node* m_node = nullptr;
    Node* m_kids[2] = {};
};

} // namespace

// Mode 0 carries node and object, 1 the node alone, 2 the object alone, 3
// the pivot positions of the node and its children; with affectKids 0 the
// children stay where they were.
TEST_F(NodePivotModesTest, EachModeLeavesNodeObjectAndChildrenWhereItSays)
{
    const Matrix3 axisTM = TurnedAt(0.4f, Point3(3, 1, 0));
    const Point3 v(2, -1, 0.5f);
    const Quat q(RotateZMatrix(0.6f) * RotateXMatrix(0.3f));
    const Point3 s(2, 2, 2);
    const struct {
        Change change;
        int mode;
        BOOL affectKids;
    } cases[] = {
        {Change::Move, 0, TRUE},    {Change::Move, 0, FALSE},   {Change::Move, 1, FALSE},  {Change::Move, 1, TRUE},
        {Change::Move, 2, TRUE},    {Change::Move, 3, TRUE},    {Change::Move, 3, FALSE},  {Change::Rotate, 0, TRUE},
        {Change::Rotate, 0, FALSE}, {Change::Rotate, 1, FALSE}, {Change::Rotate, 1, TRUE}, {Change::Rotate, 2, TRUE},
        {Change::Rotate, 3, TRUE},  {Change::Scale, 0, TRUE},   {Change::Scale, 0, FALSE}, {Change::Scale, 1, FALSE},
        {Change::Scale, 3, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "change " << static_cast<int>(c.change) << " mode " << c.mode
                                        << " affectKids " << c.affectKids);
        Build();
        const Matrix3 node = m_node->GetNodeTM(0);
        const Matrix3 object = m_node->GetObjectTM(0);
        const Matrix3 kids[2] = {m_kids[0]->GetNodeTM(0), m_kids[1]->GetNodeTM(0)};
        Matrix3 world; // the change in world space
        theHold.Begin();
        switch (c.change) {
        case Change::Move:
            world = TransMatrix(axisTM.VectorTransform(v));
            m_node->Move(0, axisTM, v, FALSE, c.affectKids, c.mode, FALSE);
            break;
        case Change::Rotate:
            world = Inverse(axisTM) * RotateMatrix(q) * axisTM;
            m_node->Rotate(0, axisTM, q, FALSE, c.affectKids, c.mode, FALSE);
            break;
        case Change::Scale:
            world = Inverse(axisTM) * ScaleMatrix(s) * axisTM;
            m_node->Scale(0, axisTM, s, FALSE, c.affectKids, c.mode, FALSE);
            break;
        }
        theHold.Accept("Change");
        const bool nodeChanges = c.mode == 0 || c.mode == 1 || (c.change == Change::Scale && c.mode == 1);
        const bool objectStays = c.mode == 1 && c.change != Change::Scale;
        if (c.mode == 3) {
            const Point3 moved = node.GetTrans() * world;
            ExpectMatrixNear(WithTrans(node, moved), m_node->GetNodeTM(0), "node: its pivot carried");
            ExpectMatrixNear(object * TransMatrix(moved - node.GetTrans()), m_node->GetObjectTM(0), "object");
            // A move carries the pivots as mode 0 does, children kept by
            // affectKids; a rotation or scale carries each child's pivot.
            const bool kidsStay = c.change == Change::Move && !c.affectKids;
            for (int k = 0; k < 2; ++k) {
                const Matrix3 want = kidsStay ? kids[k] : WithTrans(kids[k], kids[k].GetTrans() * world);
                ExpectMatrixNear(want, m_kids[k]->GetNodeTM(0), "child");
            }
            m_parent->DeleteNodeTree(0, TRUE, FALSE);
            continue;
        }
        ExpectMatrixNear(nodeChanges ? node * world : node, m_node->GetNodeTM(0), "node");
        ExpectMatrixNear(objectStays ? object : object * world, m_node->GetObjectTM(0), "object");
        const bool kidsFollow = c.mode != 2 && c.affectKids;
        for (int k = 0; k < 2; ++k)
            ExpectMatrixNear(kidsFollow ? kids[k] * world : kids[k], m_kids[k]->GetNodeTM(0), "child");
        m_parent->DeleteNodeTree(0, TRUE, FALSE);
    }
    Build();
}

// Scaling the object alone: about its own origin the offset's factors
// multiply; along axes the offset does not share, the two scalings are
// decomposed into factors along new axes that give the same stretch.
TEST_F(NodePivotModesTest, ObjectOnlyScalingKeepsTheStretchInTheOffset)
{
    Build();
    m_node->SetObjOffsetScale(ScaleValue(Point3(2, 1, 1)));
    const Matrix3 node = m_node->GetNodeTM(0);
    theHold.Begin();
    m_node->Scale(0, node, Point3(1, 3, 1), TRUE, TRUE, 2, FALSE);
    theHold.Accept("Scale");
    EXPECT_EQ(Point3(2, 3, 1), m_node->GetObjOffsetScale().s);
    ExpectMatrixNear(node, m_node->GetNodeTM(0), "the node stays");

    // Skew axes: 45 degrees about the node's Z, against an offset stretch
    // that is round about Z, so that the two scalings make one stretch
    // along new axes.
    m_node->SetObjOffsetScale(ScaleValue(Point3(2, 2, 1)));
    Matrix3 axes = RotateZMatrix(0.7853982f) * node;
    axes.SetTrans(node.GetTrans());
    AffineParts parts;
    decomp_affine(axes * Inverse(RotateMatrix(m_node->GetObjOffsetRot()) * m_parent->GetNodeTM(0)), &parts);
    Matrix3 want;
    ApplyScaling(want, ScaleValue(Point3(2, 2, 1)));
    ApplyScaling(want, ScaleValue(Point3(3, 1, 1), parts.q));
    theHold.Begin();
    m_node->Scale(0, axes, Point3(3, 1, 1), FALSE, TRUE, 2, FALSE);
    theHold.Accept("Scale");
    ExpectMatrixNear(want, ScaleValueMatrix(m_node->GetObjOffsetScale()), "the offset's stretch");
    ExpectMatrixNear(node, m_node->GetNodeTM(0), "scaled about its own pivot, the node stays");
}

// A bone moves and turns as a whole: pivot-only carries its object along
// and keeps the children in place, object-only changes nothing, and
// hierarchy-only is the plain change.
TEST_F(NodePivotModesTest, ABoneMovesAsAWholeAndNeverItsObjectAlone)
{
    const Matrix3 axisTM = TurnedAt(0.4f, Point3(3, 1, 0));
    const Point3 v(2, -1, 0.5f);
    const struct {
        bool rotate;
        int mode;
        bool changes;
        bool kidsFollow;
    } cases[] = {
        {false, 1, true, false}, {false, 2, false, false}, {false, 3, true, true},
        {true, 1, true, false},  {true, 2, false, false},  {true, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rotate ? "rotate" : "move") << " mode " << c.mode);
        Build();
        m_node->SetBoneNodeOnOff(TRUE, 0);
        const Matrix3 node = m_node->GetNodeTM(0);
        const Matrix3 object = m_node->GetObjectTM(0);
        const Matrix3 kid = m_kids[0]->GetNodeTM(0);
        const Quat q(RotateZMatrix(0.6f));
        const Matrix3 world =
            c.rotate ? Inverse(axisTM) * RotateMatrix(q) * axisTM : TransMatrix(axisTM.VectorTransform(v));
        theHold.Begin();
        if (c.rotate)
            m_node->Rotate(0, axisTM, q, FALSE, TRUE, c.mode, FALSE);
        else
            m_node->Move(0, axisTM, v, FALSE, TRUE, c.mode, FALSE);
        theHold.Accept("Change");
        ExpectMatrixNear(c.changes ? node * world : node, m_node->GetNodeTM(0), "bone");
        ExpectMatrixNear(c.changes ? object * world : object, m_node->GetObjectTM(0), "its object");
        ExpectMatrixNear(c.kidsFollow ? kid * world : kid, m_kids[0]->GetNodeTM(0), "child");
        m_parent->DeleteNodeTree(0, TRUE, FALSE);
    }
    Build();
}

// A bone moved under a parent bone that aligns itself turns the parent to
// point at its new place; it keeps its new distance from the parent's
// pivot unless the parent freezes its length while children follow.
TEST_F(NodePivotModesTest, AMovedBoneTurnsItsAligningParentTowardsItsNewPlace)
{
    const float moved = std::sqrt(200.0f);
    const struct {
        BOOL freeze;
        BOOL affectKids;
        float distance;
    } cases[] = {{FALSE, TRUE, moved}, {TRUE, TRUE, 10.0f}, {TRUE, FALSE, moved}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "freeze " << c.freeze << " affectKids " << c.affectKids);
        Node* upper = NewTestNode("upper");
        Node* lower = NewTestNode("lower", upper);
        lower->SetNodeTransform(0, TurnedAt(0.0f, Point3(10, 0, 0)));
        lower->SetBoneNodeOnOff(TRUE, 0);
        upper->SetBoneNodeOnOff(TRUE, 0);
        upper->SetBoneAutoAlign(TRUE);
        upper->SetBoneFreezeLen(c.freeze);
        theHold.Begin();
        lower->Move(0, Matrix3(), Point3(0, 10, 0), FALSE, c.affectKids, 0, FALSE);
        theHold.Accept("Move");
        const Matrix3 upperTM = upper->GetNodeTM(0);
        const Point3 along = Normalize(upperTM.GetRow(0));
        EXPECT_NEAR(along.x, 0.70710678f, 1e-5f);
        EXPECT_NEAR(along.y, 0.70710678f, 1e-5f);
        EXPECT_NEAR(upperTM.GetTrans().x, 0.0f, 1e-5f);
        const Point3 at = lower->GetNodeTM(0).GetTrans();
        EXPECT_NEAR(at.x, 0.70710678f * c.distance, 1e-4f);
        EXPECT_NEAR(at.y, 0.70710678f * c.distance, 1e-4f);
        upper->DeleteNodeTree(0, TRUE, FALSE);
    }
    Build();
}
