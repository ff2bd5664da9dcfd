/*
 * Exercises the built-in controllers through the Control interface: which class the default
 * factories make, how the on/off controller steps between keys, how keys are made per transform
 * channel, and how the look-at controller aims and rolls. FloatAt, SetFloat and TMAt wrap the
 * untyped GetValue and SetValue calls so that the tests can compare typed results. Animate mode,
 * the hold's step sink and the default-controller table outlive a single test, so whoever changes
 * one of them puts it back. For undo, a sink catches the accepted step in a unique_ptr, and the
 * test then runs Undo and Redo on it directly.
 */
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/builtin/DefaultControls.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// In animate mode SetValue adds a key at its time; otherwise it changes the value in effect. The
// destructor ends the mode on every way out of the block, so later calls do not make keys by
// accident.
struct AnimateScope {
    AnimateScope() { AnimateOn(); }
    ~AnimateScope() { AnimateOff(); }
};

float FloatAt(Control* c, TimeValue t, Interval* validOut = nullptr)
{
    // GetValue narrows the interval it is given, so it must start at FOREVER for the result to be
    // the controller's own validity. The -1 below is a value none of the tests expects, which
    // shows up a controller that writes nothing.
    Interval valid = FOREVER;
    float v = -1.0f;
    c->GetValue(t, &v, valid, CTRL_ABSOLUTE);
    if (validOut)
        *validOut = valid;
    return v;
}

// The same call adds a key or edits the one in effect depending on animate mode, so callers that
// want keys open an AnimateScope first.
void SetFloat(Control* c, TimeValue t, float v)
{
    c->SetValue(t, &v);
}

// A controller class of some superclass, as a plug-in would supply it.
template <SClass_ID SCLASS> class PluginControl : public Control {
  public:
    SClass_ID SuperClassID() override { return SCLASS; }
    // The superclass is part of the id, so instances for two superclasses never compare equal.
    Class_ID ClassID() override { return Class_ID(0x777, SCLASS); }
    void GetValue(TimeValue, void* val, Interval&, int) override { *static_cast<float*>(val) = 42.0f; }
    void SetValue(TimeValue, void*, int, int) override {}
};

template <typename T> class PluginDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // A void pointer loses its type, so the object is first converted to the base class its
    // receiver will cast back to.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T); }
    const char* ClassName() override { return "Plug-in Controller"; }
    // The ids are asked of a temporary T, so the descriptor cannot disagree with the objects it
    // creates. T must therefore be default-constructible.
    SClass_ID SuperClassID() override { return T().SuperClassID(); }
    Class_ID ClassID() override { return T().ClassID(); }
    const char* Category() override { return ""; }
};

// The table keeps the address of a descriptor that lives on a test's stack. TearDown runs even
// when an ASSERT ends the body early, so no later test finds an entry for a descriptor that is
// gone.
class DefaultControllerTest : public ::testing::Test {
  protected:
    void TearDown() override { SetDefaultController(CTRL_FLOAT_CLASS_ID, nullptr); }
};

TEST_F(DefaultControllerTest, FactoriesMakeTheClassSetForTheSuperclass)
{
    PluginDesc<PluginControl<CTRL_FLOAT_CLASS_ID>> floatDesc;
    EXPECT_EQ(GetDefaultController(CTRL_FLOAT_CLASS_ID), nullptr);
    SetDefaultController(CTRL_FLOAT_CLASS_ID, &floatDesc);
    EXPECT_EQ(GetDefaultController(CTRL_FLOAT_CLASS_ID), &floatDesc);

    Control* c = NewDefaultFloatController();
    EXPECT_TRUE(c->ClassID() == floatDesc.ClassID());
    EXPECT_EQ(FloatAt(c, 0), 42.0f);
    c->DeleteThis();

    // Other superclasses keep their built-in class.
    Control* pos = NewDefaultPositionController();
    EXPECT_TRUE(pos->ClassID() == Class_ID(LININTERP_POSITION_CLASS_A, 0));
    pos->DeleteThis();

    // A null descriptor clears the entry, and the factory goes back to the built-in linear class.
    SetDefaultController(CTRL_FLOAT_CLASS_ID, nullptr);
    c = NewDefaultFloatController();
    EXPECT_TRUE(c->ClassID() == Class_ID(LININTERP_FLOAT_CLASS_A, 0));
    c->DeleteThis();
}

// A class set for the wrong superclass cannot stand in for the default.
TEST_F(DefaultControllerTest, AClassOfAnotherSuperclassFallsBackToTheBuiltIn)
{
    PluginDesc<PluginControl<CTRL_POINT3_CLASS_ID>> wrong;
    SetDefaultController(CTRL_FLOAT_CLASS_ID, &wrong);
    Control* c = NewDefaultFloatController();
    ASSERT_NE(c, nullptr);
    // Callers pass a float pointer to whatever this factory returns, so the superclass has to be
    // right whatever was registered.
    EXPECT_EQ(c->SuperClassID(), CTRL_FLOAT_CLASS_ID);
    EXPECT_TRUE(c->ClassID() == Class_ID(LININTERP_FLOAT_CLASS_A, 0));
    c->DeleteThis();
}

TEST(OnOffController, StepsBetweenKeysWithTheirValidity)
{
    Control* c = NewDefaultBoolController();
    EXPECT_EQ(c->SuperClassID(), CTRL_FLOAT_CLASS_ID);
    EXPECT_EQ(FloatAt(c, 0), 1.0f); // on until told otherwise
    {
        AnimateScope animate;
        SetFloat(c, 0, 1.0f);
        SetFloat(c, 100, 0.0f);
        // Stored as on: the case at 200 below expects exactly 1, not 0.7.
        SetFloat(c, 200, 0.7f); // anything above one half is on
    }
    struct Case {
        TimeValue t;
        float value;
        Interval valid;
    };
    // A key governs from its own tick to the one before the next key: at 150 the key at 100 is in
    // effect and the next is at 200, giving 100 to 199. Before the first key its value already
    // applies, and after the last the interval is open.
    const Case cases[] = {
        {-50, 1.0f, Interval(TIME_NegInfinity, -1)},
        {0, 1.0f, Interval(0, 99)},
        {99, 1.0f, Interval(0, 99)},
        {100, 0.0f, Interval(100, 199)},
        {150, 0.0f, Interval(100, 199)},
        {200, 1.0f, Interval(200, TIME_PosInfinity)},
    };
    for (const Case& k : cases) {
        Interval valid;
        EXPECT_EQ(FloatAt(c, k.t, &valid), k.value) << k.t;
        EXPECT_TRUE(valid == k.valid) << k.t;
    }
    c->DeleteThis();
}

TEST(OnOffController, TakesOverAFloatTrackAndUndoesItsChanges)
{
    Control* old = NewDefaultFloatController();
    {
        AnimateScope animate;
        SetFloat(old, 0, 0.0f);
        SetFloat(old, 300, 1.0f);
    }
    Control* c = NewDefaultBoolController();
    // Copy takes over the keys, not just a value. Between 0 at 0 and 1 at 300 a linear track would
    // give about 0.997 at 299, while this controller still holds the first key's 0.
    c->Copy(old);
    ASSERT_EQ(c->NumKeys(), 2);
    EXPECT_EQ(FloatAt(c, 299), 0.0f); // no blending on the way
    EXPECT_EQ(FloatAt(c, 300), 1.0f);

    std::unique_ptr<HoldStep> step;
    // The lambda captures nothing, as it has to convert to a plain function pointer, so the
    // unique_ptr travels through the context argument and takes ownership of the step. The sink is
    // cleared after Accept because it points at a local.
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::unique_ptr<HoldStep>*>(ctx)->reset(s); }, &step);
    theHold.Begin();
    SetFloat(c, 400, 0.0f); // not animating: the key in effect changes
    theHold.Accept("off");
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_TRUE(step);
    EXPECT_EQ(FloatAt(c, 400), 0.0f);
    step->Undo();
    EXPECT_EQ(FloatAt(c, 400), 1.0f);
    step->Redo();
    EXPECT_EQ(FloatAt(c, 400), 0.0f);
    c->DeleteThis();
    old->DeleteThis();
}

// Key brackets: only the channels asked for get a key, holding the value
// the track had there; undo takes the keys away again.
TEST(TransformKeys, CreateKeysKeysTheNamedChannelsOnly)
{
    Control* prs = NewDefaultMatrix3Controller();
    Control* pos = prs->GetPositionController();
    Control* rot = prs->GetRotationController();
    Control* scale = prs->GetScaleController();
    Point3 p(1.0f, 2.0f, 3.0f);
    // Set outside animate mode, so the track has a value but no key. That is why undo can bring
    // the key count back to zero.
    pos->SetValue(0, &p);

    std::unique_ptr<HoldStep> step;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::unique_ptr<HoldStep>*>(ctx)->reset(s); }, &step);
    theHold.Begin();
    EXPECT_EQ(prs->CreateKeys(480, KEY_CHANNEL_POS | KEY_CHANNEL_SCALE), 2);
    theHold.Accept("keys");
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_TRUE(pos->IsKeyAtTime(480, 0));
    EXPECT_FALSE(rot->IsKeyAtTime(480, 0));
    EXPECT_TRUE(scale->IsKeyAtTime(480, 0));
    Interval valid = FOREVER;
    Point3 at;
    pos->GetValue(480, &at, valid);
    EXPECT_TRUE(at == p);

    // Index 1 stands for the rotation track; 7 names no track and makes no key. These calls come
    // after Accept, so the undo below does not cover them.
    EXPECT_EQ(prs->CreateLockKey(960, 1), 1);
    EXPECT_TRUE(rot->IsKeyAtTime(960, 0));
    EXPECT_EQ(prs->CreateLockKey(960, 7), 0);

    ASSERT_TRUE(step);
    step->Undo();
    EXPECT_EQ(pos->NumKeys(), 0);
    EXPECT_EQ(scale->NumKeys(), 0);
    // The step is released before the controllers it acts on are deleted.
    step.reset();
    prs->DeleteAllRefsFromMe();
    prs->DeleteThis();
}

// A target whose place the tests change directly, without a notification, so the look-at
// controller has to ask for it on each evaluation. It claims validity for tick 0 only, which lets
// a test see that interval reach the controller's answer.
class TargetNode : public INode {
  public:
    Matrix3 GetNodeTransform(TimeValue, Interval* valid) override
    {
        if (valid)
            *valid = Interval(0, 0);
        Matrix3 tm;
        tm.SetTrans(position);
        return tm;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    Point3 position = Point3(0.0f, 0.0f, 0.0f);
};

// With CTRL_RELATIVE the matrix is both input and output: it goes in as the parent's transform and
// comes back with the controller's own applied under it.
Matrix3 TMAt(Control* c, const Matrix3& parent, Interval* validOut = nullptr)
{
    Matrix3 tm = parent;
    Interval valid = FOREVER;
    c->GetValue(0, &tm, valid, CTRL_RELATIVE);
    if (validOut)
        *validOut = valid;
    return tm;
}

void ExpectNear(const Point3& a, const Point3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(LookAtController, AimsMinusZAtTheTargetFromItsPlaceUnderTheParent)
{
    Control* c = CreateLookatControl();
    EXPECT_EQ(c->SuperClassID(), CTRL_MATRIX3_CLASS_ID);
    auto* target = new TargetNode;
    target->position = Point3(10.0f, 0.0f, 5.0f);
    ASSERT_TRUE(c->SetTarget(target));
    EXPECT_EQ(c->GetTarget(), target);

    Matrix3 parent;
    parent.SetTrans(Point3(0.0f, 0.0f, 5.0f));
    Interval valid;
    Matrix3 tm = TMAt(c, parent, &valid);
    ExpectNear(tm.GetTrans(), Point3(0.0f, 0.0f, 5.0f));
    // Row 2 is the frame's z axis. From (0, 0, 5) to the target at (10, 0, 5) the direction is +x,
    // so minus z must be (1, 0, 0).
    ExpectNear(-tm.GetRow(2), Point3(1.0f, 0.0f, 0.0f));
    ExpectNear(tm.GetRow(1), Point3(0.0f, 0.0f, 1.0f)); // world up kept up
    EXPECT_TRUE(valid == Interval(0, 0)) << "the target's validity narrows the answer";

    // Straight overhead the aim still gives an orthonormal frame.
    target->position = Point3(0.0f, 0.0f, 20.0f);
    tm = TMAt(c, parent);
    ExpectNear(-tm.GetRow(2), Point3(0.0f, 0.0f, 1.0f));
    // The aim is now parallel to world up, which leaves the roll undefined, so only perpendicular
    // axes of unit length are checked and no particular x or y.
    EXPECT_NEAR(DotProd(tm.GetRow(0), tm.GetRow(1)), 0.0f, 1e-4f);
    EXPECT_NEAR(tm.GetRow(0).Length(), 1.0f, 1e-4f);

    // A moved controller keeps aiming.
    SetXFormPacket move;
    move.command = XFORM_MOVE;
    move.p = Point3(0.0f, 10.0f, 0.0f);
    c->SetValue(0, &move);
    tm = TMAt(c, Matrix3());
    ExpectNear(tm.GetTrans(), Point3(0.0f, 10.0f, 0.0f));
    // From (0, 10, 0) to the target at (0, 0, 20) the direction is (0, -10, 20).
    ExpectNear(-tm.GetRow(2), (Point3(0.0f, -10.0f, 20.0f)).Normalize());

    // The target deleted, the controller answers without it.
    target->DeleteMe();
    EXPECT_EQ(c->GetTarget(), nullptr);
    tm = TMAt(c, Matrix3());
    // With no target the frame is unrotated, so minus z points straight down.
    ExpectNear(-tm.GetRow(2), Point3(0.0f, 0.0f, -1.0f));
    c->DeleteAllRefsFromMe();
    c->DeleteThis();
}

// The roll turns the aimed frame about its aim axis.  A rotation keeps
// only its turn about that axis, as roll: about the aim axis the node
// turns as a free node would, about a crossing axis it does not turn.
TEST(LookAtController, RollTurnsTheAimedFrameAboutTheAimAxisOnly)
{
    Control* c = CreateLookatControl();
    auto* target = new TargetNode;
    target->position = Point3(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(c->SetTarget(target));
    Control* roll = GetRollController(c);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->SuperClassID(), CTRL_FLOAT_CLASS_ID);
    Control* prs = NewDefaultMatrix3Controller();
    EXPECT_EQ(GetRollController(prs), nullptr);
    EXPECT_EQ(GetRollController(nullptr), nullptr);

    const Matrix3 aimed = TMAt(c, Matrix3());
    SetFloat(roll, 0, 1.5707964f);
    Matrix3 rolled = TMAt(c, Matrix3());
    ExpectNear(rolled.GetRow(2), aimed.GetRow(2));
    // A quarter turn, positive about z, carries the x axis to where y was.
    ExpectNear(rolled.GetRow(0), aimed.GetRow(1));

    const struct {
        const char* name;
        Point3 axis;
        float rollAfter;
    } cases[] = {
        {"about the aim axis", Point3(0.0f, 0.0f, 1.0f), 0.3f},
        {"about the aim axis reversed", Point3(0.0f, 0.0f, -1.0f), -0.3f},
        {"about its own X", Point3(1.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SetFloat(roll, 0, 0.0f);
        SetXFormPacket place;
        // Puts the free controller in the same frame, so that one turn packet can be applied to
        // both and the results compared.
        place.tmAxis = aimed;
        prs->SetValue(0, &place);
        SetXFormPacket turn;
        turn.command = XFORM_ROTATE;
        turn.tmAxis = aimed;
        turn.q = QFromAngAxis(0.3f, k.axis);
        turn.localOrigin = TRUE;

        std::unique_ptr<HoldStep> step;
        theHold.SetStepSink(
            [](HoldStep* s, const char*, void* ctx) { static_cast<std::unique_ptr<HoldStep>*>(ctx)->reset(s); }, &step);
        theHold.Begin();
        c->SetValue(0, &turn);
        theHold.Accept("roll");
        theHold.SetStepSink(nullptr, nullptr);
        EXPECT_NEAR(FloatAt(roll, 0), k.rollAfter, 1e-4f);
        const Matrix3 after = TMAt(c, Matrix3());
        ExpectNear(after.GetRow(2), aimed.GetRow(2));
        // Only a turn about the aim axis leaves both frames equal; about X the free controller
        // would turn and the look-at one would not.
        if (k.rollAfter != 0.0f) {
            prs->SetValue(0, &turn);
            const Matrix3 free = TMAt(prs, Matrix3());
            for (int row = 0; row < 3; ++row)
                ExpectNear(after.GetRow(row), free.GetRow(row));
        }
        ASSERT_TRUE(step);
        step->Undo();
        EXPECT_EQ(FloatAt(roll, 0), 0.0f);
    }
    target->DeleteMe();
    prs->DeleteAllRefsFromMe();
    prs->DeleteThis();
    c->DeleteAllRefsFromMe();
    c->DeleteThis();
}

} // namespace
