// The pivot tools on a scaled node under a turned and scaled parent, with
// an object offset, an off-centre object box and two children: where the
// pivot, the object and the children end up, within 1e-5.  Scales are
// uniform: a turn cannot keep a child of a node stretched along one axis
// where it was without shearing it.
#include "SceneFixture.h"

#include <services/neutral/NeutralModeServices.h>

#include <orvane/Hold.h>

#include <tessal/Decomp.h>

#include <functional>

using scenetest::SceneFixture;

namespace {

Matrix3 PlacedAt(const Matrix3& linear, const Point3& at)
{
    Matrix3 tm = linear;
    tm.SetTrans(at);
    return tm;
}

void ExpectNear(const Matrix3& want, const Matrix3& got, const char* what)
{
    SCOPED_TRACE(what);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(want.GetRow(r)[c], got.GetRow(r)[c], 1e-5f) << "row " << r << " column " << c;
    }
}

Matrix3 Linear(Matrix3 tm)
{
    tm.NoTrans();
    return tm;
}

// A matrix's rotation, its scale and position left out.
Matrix3 RotationPart(const Matrix3& tm)
{
    AffineParts parts;
    decomp_affine(tm, &parts);
    return RotateMatrix(parts.q);
}

class ChildSwitch : public NeutralModeServices {
  public:
    int GetAffectChildren() override { return affectChildren; }
    int affectChildren = 0;
};

class NodePivotToolsTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        InstallModeServices(&m_modes);
        m_parent = NewTestNode("parent");
        m_parent->SetNodeTransform(0, PlacedAt(ScaleMatrix(Point3(2, 2, 2)) * RotateZMatrix(0.5f), Point3(4, -2, 1)));
        m_node = NewTestNode("node", m_parent);
        m_node->SetNodeTransform(
            0, PlacedAt(ScaleMatrix(Point3(1.5f, 1.5f, 1.5f)) * RotateXMatrix(0.3f) * RotateZMatrix(0.9f),
                        Point3(6, 3, 1)));
        m_node->SetObjOffsetPos(Point3(1, 0.5f, 0));
        m_node->SetObjOffsetRot(Quat(RotateZMatrix(0.35f) * RotateYMatrix(0.2f)));
        TestObjectOf(m_node)->box = Box3(Point3(0, 0, 0), Point3(4, 2, 2));
        m_kids[0] = NewTestNode("kid 1", m_node);
        m_kids[0]->SetNodeTransform(0, PlacedAt(RotateZMatrix(-0.2f), Point3(8, 5, 2)));
        m_kids[1] = NewTestNode("kid 2", m_node);
        m_kids[1]->SetNodeTransform(0, PlacedAt(RotateXMatrix(1.3f), Point3(2, 7, -1)));
    }
    void TearDown() override
    {
        m_parent->DeleteNodeTree(0, TRUE, FALSE);
        InstallModeServices(nullptr);
        SceneFixture::TearDown();
    }

    void ExpectKidsStay(const Matrix3 kids[2])
    {
        ExpectNear(kids[0], m_kids[0]->GetNodeTM(0), "first child");
        ExpectNear(kids[1], m_kids[1]->GetNodeTM(0), "second child");
    }

    ChildSwitch m_modes;
    Node* m_parent = nullptr;
    Node* m_node = nullptr;
    Node* m_kids[2] = {};
};

} // namespace

// Each tool keeps the object in the world unless it is meant to move it,
// and keeps the children where they are.
TEST_F(NodePivotToolsTest, EachToolPlacesPivotAndObjectAndKeepsTheChildren)
{
    const Matrix3 node = m_node->GetNodeTM(0);
    const Matrix3 object = m_node->GetObjectTM(0);
    const Matrix3 parent = m_parent->GetNodeTM(0);
    const Matrix3 kids[2] = {m_kids[0]->GetNodeTM(0), m_kids[1]->GetNodeTM(0)};
    const Point3 boxCentre = Point3(2, 1, 1) * object;
    struct Case {
        const char* name;
        std::function<void(Node*)> tool;
        // The node and object transforms wanted; an empty function skips.
        std::function<Matrix3()> wantNode;
        std::function<Matrix3()> wantObject;
    };
    const Case cases[] = {
        {"pivot to the box centre", [](Node* n) { n->CenterPivot(0, FALSE); },
         [&] { return PlacedAt(node, boxCentre); }, [&] { return object; }},
        {"object centred on the pivot", [](Node* n) { n->CenterPivot(0, TRUE); }, [&] { return node; },
         [&] { return object * TransMatrix(node.GetTrans() - boxCentre); }},
        {"pivot turned to the object", [](Node* n) { n->AlignPivot(0, FALSE); },
         [&] { return PlacedAt(Linear(object), node.GetTrans()); }, [&] { return object; }},
        {"object turned to the pivot", [](Node* n) { n->AlignPivot(0, TRUE); }, [&] { return node; }, nullptr},
        {"pivot turned to the world", [](Node* n) { n->WorldAlignPivot(0, FALSE); },
         [&] { return PlacedAt(Linear(node) * Inverse(RotationPart(node)), node.GetTrans()); }, [&] { return object; }},
        {"object turned to the world", [](Node* n) { n->WorldAlignPivot(0, TRUE); }, [&] { return node; }, nullptr},
        {"pivot reset onto the object", [](Node* n) { n->ResetPivot(0); }, [&] { return object; },
         [&] { return object; }},
        {"rotation and scale reset", [](Node* n) { n->ResetTransform(0, FALSE); },
         [&] { return PlacedAt(Linear(parent), node.GetTrans()); }, [&] { return object; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling the step restores what it recorded, as an undo does.
        theHold.Begin();
        c.tool(m_node);
        if (c.wantNode)
            ExpectNear(c.wantNode(), m_node->GetNodeTM(0), "node");
        if (c.wantObject)
            ExpectNear(c.wantObject(), m_node->GetObjectTM(0), "object");
        ExpectKidsStay(kids);
        theHold.Cancel();
        ExpectNear(node, m_node->GetNodeTM(0), "node after undo");
        ExpectNear(object, m_node->GetObjectTM(0), "object after undo");
        ExpectKidsStay(kids);
    }
}

// Turning the object alone: to the pivot the offset's rotation goes, to the
// world the object's world rotation does; the offset keeps its position.
TEST_F(NodePivotToolsTest, ObjectAlignmentsClearTheRotationThatWasAsked)
{
    const Point3 offset = m_node->GetObjOffsetPos();
    theHold.Begin();
    m_node->AlignPivot(0, TRUE);
    theHold.Accept("Pivot");
    EXPECT_TRUE(m_node->GetObjOffsetRot() == Quat());
    EXPECT_EQ(offset, m_node->GetObjOffsetPos());

    theHold.Begin();
    m_node->WorldAlignPivot(0, TRUE);
    theHold.Accept("Pivot");
    ExpectNear(Matrix3(), RotationPart(m_node->GetObjectTM(0)), "object's world rotation");
    EXPECT_EQ(offset, m_node->GetObjOffsetPos());
}

// Keeping the rotation: only the scale goes into the offset.
TEST_F(NodePivotToolsTest, AScaleResetKeepsTheRotation)
{
    const Matrix3 node = m_node->GetNodeTM(0);
    const Matrix3 object = m_node->GetObjectTM(0);
    const Matrix3 kids[2] = {m_kids[0]->GetNodeTM(0), m_kids[1]->GetNodeTM(0)};
    theHold.Begin();
    m_node->ResetTransform(0, TRUE);
    theHold.Accept("Scale");
    const Matrix3 parent = m_parent->GetNodeTM(0);
    const Matrix3 local = m_node->GetNodeTM(0) * Inverse(parent);
    ExpectNear(RotationPart(node * Inverse(parent)), Linear(local), "the local rotation alone remains");
    ExpectNear(object, m_node->GetObjectTM(0), "object");
    ExpectKidsStay(kids);
}

// Aligning node and object to the parent or the world turns both; the
// children follow only with the affect-children switch on.
TEST_F(NodePivotToolsTest, AlignmentsOfTheNodeTurnItsObjectAndFollowTheChildSwitch)
{
    const Matrix3 node = m_node->GetNodeTM(0);
    const Matrix3 object = m_node->GetObjectTM(0);
    const Matrix3 kids[2] = {m_kids[0]->GetNodeTM(0), m_kids[1]->GetNodeTM(0)};
    for (int affect = 0; affect < 2; ++affect) {
        for (int toWorld = 0; toWorld < 2; ++toWorld) {
            SCOPED_TRACE(testing::Message() << "affect children " << affect << " to world " << toWorld);
            m_modes.affectChildren = affect;
            theHold.Begin();
            if (toWorld)
                m_node->AlignToWorld(0);
            else
                m_node->AlignToParent(0);
            const Matrix3 now = m_node->GetNodeTM(0);
            const Matrix3 frame = toWorld ? Matrix3() : m_parent->GetNodeTM(0);
            ExpectNear(Matrix3(), RotationPart(now * Inverse(frame)), "rotation left");
            // The change is a turn about the pivot; object and children
            // (when they follow) take the same turn.
            const Matrix3 change = Inverse(node) * now;
            ExpectNear(object * change, m_node->GetObjectTM(0), "object");
            for (int k = 0; k < 2; ++k)
                ExpectNear(affect ? kids[k] * change : kids[k], m_kids[k]->GetNodeTM(0), "child");
            theHold.Cancel();
        }
    }
}

namespace {

// A transform controller that refuses the reset: a fixed local transform
// that records every change asked of it.
class RefusingControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue, void* value, Interval&, int) override
    {
        Matrix3* tm = static_cast<Matrix3*>(value);
        *tm = local * *tm;
    }
    void SetValue(TimeValue, void*, int, int) override { ++changes; }
    BOOL PreventNodeReset() override { return TRUE; }

    Matrix3 local = ScaleMatrix(Point3(2, 1, 1));
    int changes = 0;
};

} // namespace

TEST_F(NodePivotToolsTest, AControllerThatRefusesTheResetKeepsEverything)
{
    auto* control = new RefusingControl;
    m_node->SetTMControllerRaw(control);
    const Matrix3 object = m_node->GetObjectTM(0);
    theHold.Begin();
    m_node->ResetTransform(0, FALSE);
    m_node->ResetTransform(0, TRUE);
    theHold.Accept("Reset");
    EXPECT_EQ(0, control->changes);
    ExpectNear(object, m_node->GetObjectTM(0), "object");
}
