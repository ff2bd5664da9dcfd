// The node's move, rotate and scale on real nodes with children: the
// controller's packet, the transform locks and the children kept in place.
#include "SceneFixture.h"

#include <scene/NodeMoves.h>

#include <orvane/Hold.h>

using scenetest::SceneFixture;

namespace {

constexpr float kQuarter = 1.5707964f;
constexpr float kEps = 1e-4f;

void NodeMovesExpectNear(const Point3& got, const Point3& want)
{
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

void ExpectSameMatrix(const Matrix3& got, const Matrix3& want)
{
    for (int row = 0; row < 4; ++row)
        NodeMovesExpectNear(got.GetRow(row), want.GetRow(row));
}

Matrix3 At(const Point3& p)
{
    Matrix3 m;
    m.SetTrans(p);
    return m;
}

class NodeMovesTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_parent = NewTestNode("parent");
        m_parent->SetNodeTransform(0, At(Point3(10, 0, 0)));
        m_child = NewTestNode("child", m_parent);
        m_child->SetNodeTransform(0, At(Point3(10, 5, 0)));
    }

    Point3 Pos(INode* node) { return node->GetNodeTransform(0).GetTrans(); }

    Node* m_parent = nullptr;
    Node* m_child = nullptr;
};

// Affect-children 1 carries the children along; 0 leaves them where they
// were in world space, for each of the three changes.
TEST_F(NodeMovesTest, ChildrenFollowOrStayByTheAffectChildrenSwitch)
{
    struct Case {
        const char* name;
        int kind; // 0 move, 1 rotate, 2 scale
        BOOL affectKids;
        Point3 wantParentPos;
        Point3 wantChildPos;
    };
    const Case cases[] = {
        {"move, children follow", 0, TRUE, Point3(13, 4, 0), Point3(13, 9, 0)},
        {"move, children stay", 0, FALSE, Point3(13, 4, 0), Point3(10, 5, 0)},
        {"rotate about the origin, children follow", 1, TRUE, Point3(0, 10, 0), Point3(-5, 10, 0)},
        {"rotate about the origin, children stay", 1, FALSE, Point3(0, 10, 0), Point3(10, 5, 0)},
        {"scale about the origin, children follow", 2, TRUE, Point3(20, 0, 0), Point3(20, 10, 0)},
        {"scale about the origin, children stay", 2, FALSE, Point3(20, 0, 0), Point3(10, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent->SetNodeTransform(0, At(Point3(10, 0, 0)));
        m_child->SetNodeTransform(0, At(Point3(10, 5, 0)));
        const Matrix3 childBefore = m_child->GetNodeTransform(0);
        const Matrix3 world; // world axes about the origin
        switch (c.kind) {
        case 0:
            m_parent->Move(0, world, Point3(3, 4, 0), FALSE, c.affectKids, 0, FALSE);
            break;
        case 1:
            m_parent->RotateAngAxis(0, world, AngAxis(Point3(0, 0, 1), kQuarter), FALSE, c.affectKids, 0, FALSE);
            break;
        default:
            m_parent->Scale(0, world, Point3(2, 2, 2), FALSE, c.affectKids, 0, FALSE);
            break;
        }
        NodeMovesExpectNear(Pos(m_parent), c.wantParentPos);
        NodeMovesExpectNear(Pos(m_child), c.wantChildPos);
        if (!c.affectKids)
            ExpectSameMatrix(m_child->GetNodeTransform(0), childBefore);
    }
}

// The move locks of flag word B hold a move to the node's free axes.
TEST_F(NodeMovesTest, MoveLocksHoldTheMoveToTheFreeAxes)
{
    struct Case {
        const char* name;
        DWORD locks;
        Point3 move;
        Point3 want;
    };
    const Case cases[] = {
        {"no locks", 0x0, Point3(3, 4, 5), Point3(13, 4, 5)},
        {"all three locked: refused", 0x7, Point3(3, 4, 5), Point3(10, 0, 0)},
        {"x and y locked: a diagonal move goes along z only", 0x3, Point3(3, 4, 5), Point3(10, 0, 5)},
        {"x and y locked: a move along x becomes one along z", 0x3, Point3(6, 0, 0), Point3(10, 0, 6)},
        {"rotate and scale locks leave a move alone", 0x1F8, Point3(3, 4, 5), Point3(13, 4, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent->SetNodeTransform(0, At(Point3(10, 0, 0)));
        m_parent->m_flags2 = (m_parent->m_flags2 & ~NODE2_LOCK_BITS) | c.locks;
        m_parent->Move(0, Matrix3(), c.move, FALSE, TRUE, 0, FALSE);
        NodeMovesExpectNear(Pos(m_parent), c.want);
        // Ignoring the locks moves freely.
        m_parent->SetNodeTransform(0, At(Point3(10, 0, 0)));
        m_parent->Move(0, Matrix3(), c.move, FALSE, TRUE, 0, TRUE);
        NodeMovesExpectNear(Pos(m_parent), Point3(10, 0, 0) + c.move);
    }
}

// The locks are the node's own axes, not the axes the move is given in.
TEST(TransformLocks, LockInTheNodesOwnAxes)
{
    Matrix3 turned = RotateZMatrix(kQuarter); // node X is world Y
    Point3 v(4, 5, 0);
    ASSERT_EQ(ApplyTransformLocks(v, Matrix3(), turned, 0x1, 0.0f, 0.0f), 1);
    NodeMovesExpectNear(v, Point3(4, 0, 0)); // the world-Y part was along the locked node X
    Point3 all(1, 2, 3);
    EXPECT_EQ(ApplyTransformLocks(all, Matrix3(), Matrix3(), 0x7, 9.0f, 0.0f), 0);
    Point3 scale(2, 2, 2); // a scale lock leaves 1 on its axis
    ASSERT_EQ(ApplyTransformLocks(scale, Matrix3(), Matrix3(), 0x2, 2.0f, 1.0f), 1);
    NodeMovesExpectNear(scale, Point3(2, 1, 2));
    EXPECT_EQ(LargestComponent(Point3(1, -3, 3)), -3.0f);
}

// A locked rotation axis turns about the free axis left (fallback 1 on X).
TEST_F(NodeMovesTest, RotateLocksTurnOnlyAboutFreeAxes)
{
    m_parent->m_flags2 |= 0x20; // rotation about Z locked
    m_parent->RotateAngAxis(0, Matrix3(), AngAxis(Point3(0, 0, 1), kQuarter), TRUE, TRUE, 0, FALSE);
    const Matrix3 tm = m_parent->GetNodeTransform(0);
    NodeMovesExpectNear(tm.GetTrans(), Point3(10, 0, 0));
    NodeMovesExpectNear(tm.GetRow(0), Point3(1, 0, 0)); // turned about X: X stays
    NodeMovesExpectNear(tm.GetRow(1), Point3(0, 0, 1));
}

// The controller records the change in the open hold; a cancel puts the
// node and its children back.
TEST_F(NodeMovesTest, AMoveInsideAHoldIsUndoneByItsCancel)
{
    theHold.Begin();
    m_parent->Move(0, Matrix3(), Point3(0, 0, 7), FALSE, FALSE, 0, FALSE);
    NodeMovesExpectNear(Pos(m_parent), Point3(10, 0, 7));
    theHold.Cancel();
    NodeMovesExpectNear(Pos(m_parent), Point3(10, 0, 0));
    NodeMovesExpectNear(Pos(m_child), Point3(10, 5, 0));
}

} // namespace
