#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/TimeMap.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct AnimateScope {
    AnimateScope() { AnimateOn(); }
    ~AnimateScope() { AnimateOff(); }
};

float FloatAt(Control* c, TimeValue t, Interval* validOut = nullptr)
{
    Interval valid = FOREVER;
    float v = 0.0f;
    c->GetValue(t, &v, valid, CTRL_ABSOLUTE);
    if (validOut)
        *validOut = valid;
    return v;
}

TEST(Controllers, LinearKeysInterpolateAndStep)
{
    Control* c = NewDefaultFloatController();
    float v = 3.0f;
    c->SetValue(0, &v); // not animating, no keys: the constant
    EXPECT_EQ(c->NumKeys(), 0);
    EXPECT_EQ(FloatAt(c, 999), 3.0f);
    {
        AnimateScope animate;
        v = 0.0f;
        c->SetValue(0, &v);
        v = 10.0f;
        c->SetValue(4800, &v);
    }
    ASSERT_EQ(c->NumKeys(), 2);
    EXPECT_TRUE(c->IsAnimated());

    struct Case {
        TimeValue t;
        float value;
        Interval valid;
    };
    const Case cases[] = {
        {-100, 0.0f, Interval(TIME_NegInfinity, 0)},
        {0, 0.0f, Interval(TIME_NegInfinity, 0)},
        {1200, 2.5f, Interval(1200, 1200)},
        {4800, 10.0f, Interval(4800, TIME_PosInfinity)},
        {9600, 10.0f, Interval(4800, TIME_PosInfinity)},
    };
    for (const Case& k : cases) {
        Interval valid;
        EXPECT_FLOAT_EQ(FloatAt(c, k.t, &valid), k.value) << k.t;
        EXPECT_TRUE(valid == k.valid) << k.t;
    }

    TimeValue next = 0;
    EXPECT_TRUE(c->GetNextKeyTime(100, NEXTKEY_RIGHT, next));
    EXPECT_EQ(next, 4800);
    EXPECT_TRUE(c->GetNextKeyTime(100, NEXTKEY_LEFT, next));
    EXPECT_EQ(next, 0);

    // Outside animate mode the whole track moves.
    v = 5.0f;
    c->SetValue(0, &v);
    EXPECT_FLOAT_EQ(FloatAt(c, 4800), 15.0f);
    c->DeleteThis();
}

TEST(Controllers, KeyChangesAreUndoable)
{
    Control* c = NewDefaultFloatController();
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    theHold.Begin();
    {
        AnimateScope animate;
        float v = 7.0f;
        c->SetValue(160, &v);
    }
    theHold.Accept("Key");
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(c->NumKeys(), 1);
    steps[0]->Undo();
    EXPECT_EQ(c->NumKeys(), 0);
    steps[0]->Redo();
    EXPECT_EQ(c->NumKeys(), 1);
    EXPECT_FLOAT_EQ(FloatAt(c, 160), 7.0f);
    delete steps[0];
    c->DeleteThis();
}

// A drag restores its hold and sets the value again at every mouse move:
// each track keeps one record per hold level, however many moves, so a
// move late in a long drag replays no more than an early one.  The step
// still undoes to the value before the drag and redoes to its end; an inner
// level records the track again, so cancelling it restores the inner change.
TEST(Controllers, ATrackIsRecordedOncePerHoldLevelHoweverOftenADragRestores)
{
    struct Case {
        const char* name;
        Control* (*make)();
    } cases[] = {
        {"linear float", NewDefaultFloatController},
        {"on/off", NewDefaultBoolController},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const int moves : {1, 50}) {
            SCOPED_TRACE(moves);
            Control* c = k.make();
            float v = 0.0f;
            c->SetValue(0, &v);
            std::vector<HoldStep*> steps;
            theHold.SetStepSink(
                [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); },
                &steps);
            theHold.Begin();
            for (int i = 1; i <= moves; ++i) {
                theHold.Restore();
                EXPECT_FLOAT_EQ(FloatAt(c, 0), 0.0f) << "each move starts from the press state";
                v = static_cast<float>(i % 2);
                c->SetValue(0, &v);
            }
            theHold.Begin();
            float inner = 1.0f - v;
            c->SetValue(0, &inner);
            theHold.Cancel();
            EXPECT_FLOAT_EQ(FloatAt(c, 0), v) << "the inner level's change is cancelled";
            theHold.Accept("Drag");
            theHold.SetStepSink(nullptr, nullptr);
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(steps[0]->NumRecords(), 1);
            steps[0]->Undo();
            EXPECT_FLOAT_EQ(FloatAt(c, 0), 0.0f);
            steps[0]->Redo();
            EXPECT_FLOAT_EQ(FloatAt(c, 0), v);
            delete steps[0];

            // The next hold records the track again.
            theHold.SetStepSink(
                [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); },
                &steps);
            steps.clear();
            theHold.Begin();
            inner = 1.0f - v;
            c->SetValue(0, &inner);
            theHold.Accept("Again");
            theHold.SetStepSink(nullptr, nullptr);
            ASSERT_EQ(steps.size(), 1u);
            steps[0]->Undo();
            EXPECT_FLOAT_EQ(FloatAt(c, 0), v);
            delete steps[0];
            c->DeleteThis();
        }
    }
}

TEST(Controllers, TransformControllerComposesWithTheParent)
{
    Control* prs = NewDefaultMatrix3Controller();
    ASSERT_NE(prs->GetPositionController(), nullptr);

    Matrix3 parent;
    parent.SetTrans(Point3(100.0f, 0.0f, 0.0f));
    SetXFormPacket move;
    move.command = XFORM_MOVE;
    move.tmParent = parent;
    move.p = Point3(0.0f, 5.0f, 0.0f);
    prs->SetValue(0, &move);

    SetXFormPacket scale;
    scale.command = XFORM_SCALE;
    scale.p = Point3(2.0f, 2.0f, 2.0f);
    scale.localOrigin = TRUE; // about its own position: the position stays
    prs->SetValue(0, &scale);

    Matrix3 tm = parent;
    Interval valid = FOREVER;
    prs->GetValue(0, &tm, valid, CTRL_RELATIVE);
    EXPECT_FLOAT_EQ(tm.GetTrans().x, 100.0f);
    EXPECT_FLOAT_EQ(tm.GetTrans().y, 5.0f);
    EXPECT_FLOAT_EQ(tm.GetRow(0).Length(), 2.0f);
    EXPECT_TRUE(valid.IsForever());

    // Setting a whole transform splits it into the three tracks.
    SetXFormPacket set;
    set.command = XFORM_SET;
    set.tmAxis.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    prs->SetValue(0, &set);
    Matrix3 abs;
    prs->GetValue(0, &abs, valid, CTRL_ABSOLUTE);
    EXPECT_TRUE(abs.Equals(set.tmAxis, 1e-5f));
    EXPECT_EQ(prs->GetInterface(I_CONTROL), prs);
    prs->DeleteAllRefsFromMe();
    prs->DeleteThis();
}

// A scale given in axes turned against the node's own keeps the whole
// change: the local transform afterwards is the one before times the
// scaling, shear included, also over a scale of its own along other axes.
// A scale along the scale track's own axes only changes its factors and
// leaves the rotation track without a key.
TEST(Controllers, TransformControllerKeepsAScaleAcrossTurnedAxes)
{
    const Quat turn45 = QFromAngAxis(0.785398f, Point3(0.0f, 0.0f, 1.0f));
    const Quat tilt = QFromAngAxis(0.5f, Point3(1.0f, 1.0f, 0.0f));
    const Point3 place(5.0f, -2.0f, 1.0f);
    const ScaleValue none(Point3(1.0f, 1.0f, 1.0f));
    const ScaleValue stretched(Point3(1.0f, 3.0f, 1.0f), tilt);
    const struct {
        const char* name;
        Quat rotation;  // the node's own turn before the scale
        ScaleValue own; // and its own scale
        Quat axes;      // the axes the scale is given in
        Point3 factors; // the scale along them
        bool keepsTurn; // the rotation track gets no key
    } cases[] = {
        {"along its own axes", turn45, none, turn45, Point3(2.0f, 1.0f, 1.0f), true},
        {"uniform in world axes", turn45, stretched, Quat(), Point3(3.0f, 3.0f, 3.0f), true},
        {"along its own stretch's axes", Quat(), stretched, tilt, Point3(1.0f, 0.5f, 2.0f), true},
        {"stretch in world axes", turn45, none, Quat(), Point3(2.0f, 1.0f, 1.0f), false},
        {"stretch across its own stretch", turn45, stretched, Quat(), Point3(2.0f, 1.0f, 0.5f), false},
        {"stretch and mirror in tilted axes", tilt, none, turn45, Point3(-1.5f, 0.5f, 2.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Control* prs = NewDefaultMatrix3Controller();
        Point3 position = place;
        Quat rotation = c.rotation;
        ScaleValue own = c.own;
        prs->GetPositionController()->SetValue(0, &position);
        prs->GetRotationController()->SetValue(0, &rotation);
        prs->GetScaleController()->SetValue(0, &own);
        Matrix3 before;
        Interval valid = FOREVER;
        prs->GetValue(0, &before, valid, CTRL_ABSOLUTE);
        {
            // Keys at 0 first: the scale keys at 160.
            AnimateScope animate;
            prs->CreateKeys(0, KEY_CHANNEL_ALL);
            SetXFormPacket scale;
            scale.command = XFORM_SCALE;
            scale.tmAxis = RotateMatrix(c.axes);
            scale.p = c.factors;
            scale.localOrigin = TRUE;
            prs->SetValue(160, &scale);
        }
        const Matrix3 axes = RotateMatrix(c.axes);
        Matrix3 expected = before;
        expected.NoTrans();
        expected = expected * Inverse(axes) * ScaleMatrix(c.factors) * axes;
        expected.SetTrans(place);
        Matrix3 after;
        prs->GetValue(160, &after, valid, CTRL_ABSOLUTE);
        EXPECT_TRUE(after.Equals(expected, 1e-4f));
        if (c.keepsTurn) {
            EXPECT_EQ(prs->GetRotationController()->NumKeys(), 1);
        }
        EXPECT_EQ(prs->GetScaleController()->NumKeys(), 2);
        prs->GetValue(0, &after, valid, CTRL_ABSOLUTE);
        EXPECT_TRUE(after.Equals(before, 1e-4f)) << "the key before the scale stays";
        prs->DeleteAllRefsFromMe();
        prs->DeleteThis();
    }
}

bool NearValue(const Point3& a, const Point3& b)
{
    return Length(a - b) < 1e-4f;
}

bool NearValue(const Quat& a, const Quat& b)
{
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1.0f - 1e-4f;
}

bool NearValue(const ScaleValue& a, const ScaleValue& b)
{
    return NearValue(a.s, b.s) && NearValue(a.q, b.q);
}

template <typename T> T ValueAt(Control* c, TimeValue t)
{
    Interval valid = FOREVER;
    T v;
    c->GetValue(t, &v, valid, CTRL_ABSOLUTE);
    return v;
}

// A track holding `before` is changed to `after` in animate mode at `at`,
// then again at a later time: the key times it ends with, and whether the
// values at the animation start and at `at` are the ones set.
template <typename T>
std::vector<TimeValue> FirstKeys(Control* (*make)(), const T& before, const T& after, TimeValue at, bool* valuesHold)
{
    Control* c = make();
    T v = before;
    c->SetValue(0, &v);
    {
        AnimateScope animate;
        v = after;
        c->SetValue(at, &v);
        v = before;
        c->SetValue(at + 3200, &v);
    }
    std::vector<TimeValue> times;
    for (int i = 0; i < c->NumKeys(); ++i)
        times.push_back(c->GetKeyTime(i));
    *valuesHold = NearValue(ValueAt<T>(c, at), after) &&
                  (at == GetAnimStart() || NearValue(ValueAt<T>(c, GetAnimStart()), before));
    c->DeleteThis();
    return times;
}

// The first animated change of a position, rotation or scale track away
// from the animation start keys the value it had at the start too, so the
// time before the change keeps it; at the start only the change is keyed.
// Later changes key only themselves.
TEST(Controllers, TheFirstAnimatedTransformChangeAwayFromTheStartAlsoKeysTheOldValueThere)
{
    struct Case {
        const char* name;
        TimeValue start;
        TimeValue at;
        std::vector<TimeValue> keys;
    } cases[] = {
        {"at the start", 0, 0, {0, 3200}},
        {"after the start", 0, 8000, {0, 8000, 11200}},
        {"before a later start", 1600, 800, {800, 1600, 4000}},
        {"at a later start", 1600, 1600, {1600, 4800}},
    };
    const Point3 from(1.0f, 2.0f, 3.0f), to(11.0f, -2.0f, 3.0f);
    const Quat turn = QFromAngAxis(0.5f, Point3(0.0f, 0.0f, 1.0f));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetAnimStart(k.start);
        bool pos = false, rot = false, scale = false;
        EXPECT_EQ(k.keys, FirstKeys(NewDefaultPositionController, from, to, k.at, &pos));
        EXPECT_EQ(k.keys, FirstKeys(NewDefaultRotationController, Quat(), turn, k.at, &rot));
        EXPECT_EQ(k.keys, FirstKeys(NewDefaultScaleController, ScaleValue(Point3(1, 1, 1)), ScaleValue(Point3(2, 1, 1)),
                                    k.at, &scale));
        EXPECT_TRUE(pos && rot && scale) << pos << rot << scale;
    }
    SetAnimStart(0);
}

// Each channel bit copies its own track's value at the source into a key at
// the destination, and one undo takes all of them back.
TEST(Controllers, TransformControllerCopiesKeysOfTheNamedChannels)
{
    struct Case {
        DWORD channels;
        int made;
        bool pos, rot, scale;
    };
    const Case cases[] = {
        {0, 0, false, false, false},
        {KEY_CHANNEL_POS, 1, true, false, false},
        {KEY_CHANNEL_ROT, 1, false, true, false},
        {KEY_CHANNEL_SCALE, 1, false, false, true},
        {KEY_CHANNEL_POS | KEY_CHANNEL_SCALE, 2, true, false, true},
        {KEY_CHANNEL_ALL, 3, true, true, true},
    };
    const TimeValue src = 160;
    const TimeValue dst = 800;
    for (const Case& k : cases) {
        Control* prs = NewDefaultMatrix3Controller();
        Control* pos = prs->GetPositionController();
        {
            AnimateScope animate;
            Point3 p(1.0f, 2.0f, 3.0f);
            pos->SetValue(0, &p);
            p = Point3(11.0f, 2.0f, 3.0f);
            pos->SetValue(320, &p);
        }
        std::vector<HoldStep*> steps;
        theHold.SetStepSink(
            [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); },
            &steps);
        theHold.Begin();
        EXPECT_EQ(prs->CopyKeysFromTime(src, dst, k.channels), k.made) << k.channels;
        theHold.Accept("Copy");
        theHold.SetStepSink(nullptr, nullptr);

        EXPECT_EQ(pos->IsKeyAtTime(dst, 0) != FALSE, k.pos) << k.channels;
        EXPECT_EQ(prs->GetRotationController()->IsKeyAtTime(dst, 0) != FALSE, k.rot) << k.channels;
        EXPECT_EQ(prs->GetScaleController()->IsKeyAtTime(dst, 0) != FALSE, k.scale) << k.channels;
        if (k.pos) {
            Point3 at;
            Interval valid = FOREVER;
            pos->GetValue(dst, &at, valid);
            EXPECT_FLOAT_EQ(at.x, 6.0f); // the value half way between the keys
        }
        if (k.made) {
            ASSERT_EQ(steps.size(), 1u);
            steps[0]->Undo();
            EXPECT_FALSE(pos->IsKeyAtTime(dst, 0));
            EXPECT_FALSE(prs->GetScaleController()->IsKeyAtTime(dst, 0));
        }
        for (HoldStep* step : steps)
            delete step;
        prs->DeleteAllRefsFromMe();
        prs->DeleteThis();
    }
}

} // namespace

// A rotation or scale turns and scales about the axis centre (the node's
// own position with a local origin), in the axes the packet names, and the
// track keeps the result in the parent's frame.
TEST(Controllers, RotateAndScalePacketsActAboutTheAxisCentreInItsAxes)
{
    constexpr float kQuarter = 1.5707964f;
    struct Case {
        const char* name;
        XFormCommand command;
        BOOL localOrigin;
        Point3 wantPos;  // world position after the change
        Point3 wantXRow; // world direction and length of the local X axis
    };
    const Case cases[] = {
        {"turn about the axis centre", XFORM_ROTATE, FALSE, Point3(30, 20, 0), Point3(0, 1, 0)},
        {"turn in place", XFORM_ROTATE, TRUE, Point3(30, 0, 0), Point3(0, 1, 0)},
        {"scale about the axis centre", XFORM_SCALE, FALSE, Point3(50, -20, 0), Point3(3, 0, 0)},
        {"scale in place", XFORM_SCALE, TRUE, Point3(30, 0, 0), Point3(3, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control* prs = NewDefaultMatrix3Controller();
        Matrix3 parent; // the parent sits at (10, 0, 0)
        parent.SetTrans(Point3(10, 0, 0));
        SetXFormPacket move;
        move.command = XFORM_MOVE;
        move.tmParent = parent;
        move.p = Point3(20, 0, 0);
        prs->SetValue(0, &move);

        SetXFormPacket change;
        change.command = c.command;
        change.tmParent = parent;
        change.tmAxis.SetTrans(Point3(20, 10, 0)); // world axes, centre (20, 10, 0)
        change.localOrigin = c.localOrigin;
        change.q = QFromAngAxis(kQuarter, Point3(0, 0, 1));
        change.aa = AngAxis(Point3(0, 0, 1), kQuarter);
        change.p = Point3(3, 3, 3);
        prs->SetValue(0, &change);

        Matrix3 tm = parent;
        Interval valid = FOREVER;
        prs->GetValue(0, &tm, valid, CTRL_RELATIVE);
        EXPECT_NEAR(tm.GetTrans().x, c.wantPos.x, 1e-4f);
        EXPECT_NEAR(tm.GetTrans().y, c.wantPos.y, 1e-4f);
        EXPECT_NEAR(tm.GetTrans().z, c.wantPos.z, 1e-4f);
        EXPECT_NEAR(tm.GetRow(0).x, c.wantXRow.x, 1e-4f);
        EXPECT_NEAR(tm.GetRow(0).y, c.wantXRow.y, 1e-4f);
        prs->DeleteThis();
    }
}

// Sliding joints are the position controller's, rotational ones the
// rotation controller's; a copy pastes only as its own kind.
TEST(Controllers, TransformControllersCopyAndPasteJointParametersOfTheirKinds)
{
    Control* from = NewDefaultMatrix3Controller();
    Control* to = NewDefaultMatrix3Controller();
    EXPECT_FALSE(from->HasJointParams(0));
    EXPECT_FALSE(from->GetScaleController()->HasJointParams(JOINT_PARAMS_SLIDING));
    for (int kind : {JOINT_PARAMS_SLIDING, JOINT_PARAMS_ROTATIONAL}) {
        const int other = kind == JOINT_PARAMS_SLIDING ? JOINT_PARAMS_ROTATIONAL : JOINT_PARAMS_SLIDING;
        EXPECT_TRUE(from->HasJointParams(kind)) << kind;
        JointParams* copy = from->CopyJointParams(kind);
        ASSERT_NE(copy, nullptr) << kind;
        EXPECT_TRUE(to->CanPasteJointParams(kind, copy)) << kind;
        EXPECT_FALSE(to->CanPasteJointParams(other, copy)) << kind;
        to->PasteJointParams(kind, copy);
        to->MirrorJointParams(kind, 1);
        copy->DeleteThis();
    }
    EXPECT_EQ(from->GetScaleController()->CopyJointParams(JOINT_PARAMS_SLIDING), nullptr);
    from->DeleteThis();
    to->DeleteThis();
}

// Deleting a span of time and inserting it again keeps the later keys.
TEST(Controllers, InsertedTimeMovesOnlyTheLaterKeys)
{
    Control* c = NewDefaultPositionController();
    AnimateOn();
    for (TimeValue t : {0, 160, 320}) {
        Point3 p(static_cast<float>(t), 0.0f, 0.0f);
        c->SetValue(t, &p, 1, CTRL_ABSOLUTE);
    }
    AnimateOff();
    c->DeleteTime(Interval(0, 160), 0);
    ASSERT_EQ(c->NumKeys(), 1);
    EXPECT_EQ(c->GetKeyTime(0), 160);
    c->InsertTime(0, 160);
    EXPECT_EQ(c->GetKeyTime(0), 320);
    c->DeleteThis();
}

namespace {

// Sets the value of any default controller kind from one number `s`: a
// position (s, 2s, -3s), a turn of s/10 about z, a scale of 1 + s/10, the
// float s, or a whole transform made of the position and the turn.
void SetFromNumber(Control* c, TimeValue t, float s)
{
    const Point3 pos(s, 2.0f * s, -3.0f * s);
    const Quat turn = QFromAngAxis(s * 0.1f, Point3(0.0f, 0.0f, 1.0f));
    switch (c->SuperClassID()) {
    case CTRL_POSITION_CLASS_ID: {
        Point3 v = pos;
        c->SetValue(t, &v);
        break;
    }
    case CTRL_ROTATION_CLASS_ID: {
        Quat v = turn;
        c->SetValue(t, &v);
        break;
    }
    case CTRL_SCALE_CLASS_ID: {
        ScaleValue v(Point3(1.0f, 1.0f, 1.0f) * (1.0f + s * 0.1f));
        c->SetValue(t, &v);
        break;
    }
    case CTRL_FLOAT_CLASS_ID: {
        float v = s;
        c->SetValue(t, &v);
        break;
    }
    default: {
        SetXFormPacket set;
        set.command = XFORM_SET;
        turn.MakeMatrix(set.tmAxis);
        set.tmAxis.SetTrans(pos);
        c->SetValue(t, &set);
        break;
    }
    }
}

// Every kind's value as the transform it makes of the identity.
Matrix3 TransformAt(Control* c, TimeValue t)
{
    Matrix3 tm;
    Interval valid = FOREVER;
    c->GetValue(t, &tm, valid, CTRL_RELATIVE);
    return tm;
}

bool Near(const Point3& a, const Point3& b)
{
    return (a - b).Length() < 1e-4f;
}

} // namespace

// A rescale scales the positions (the value without keys, each key and so
// what lies between keys) and keeps turns, scales and plain numbers.
TEST(Controllers, RescalingWorldUnitsScalesPositionsOnly)
{
    const float kFactor = 2.54f;
    struct Case {
        const char* name;
        Control* (*make)();
        bool keyed;
        bool moves;
    } cases[] = {
        {"position value", NewDefaultPositionController, false, true},
        {"position keys", NewDefaultPositionController, true, true},
        {"rotation keys", NewDefaultRotationController, true, false},
        {"scale keys", NewDefaultScaleController, true, false},
        {"float keys", NewDefaultFloatController, true, false},
        {"transform value", NewDefaultMatrix3Controller, false, true},
        {"transform keys", NewDefaultMatrix3Controller, true, true},
        {"look-at keys", CreateLookatControl, true, true},
    };
    const TimeValue times[] = {-100, 0, 2400, 4800};
    for (const Case& c : cases) {
        Control* ctrl = c.make();
        if (c.keyed) {
            AnimateScope animate;
            SetFromNumber(ctrl, 0, 1.0f);
            SetFromNumber(ctrl, 4800, 4.0f);
        } else {
            SetFromNumber(ctrl, 0, 3.0f);
        }
        std::vector<Matrix3> before;
        for (TimeValue t : times)
            before.push_back(TransformAt(ctrl, t));

        ctrl->ClearAFlagInHierarchy(A_WORK1);
        ctrl->RescaleWorldUnits(kFactor);
        for (size_t i = 0; i < before.size(); ++i) {
            Matrix3 want = before[i];
            if (c.moves)
                want.SetTrans(before[i].GetTrans() * kFactor);
            EXPECT_TRUE(TransformAt(ctrl, times[i]).Equals(want, 1e-4f)) << c.name << " at " << times[i];
        }
        ctrl->DeleteAllRefsFromMe();
        ctrl->DeleteThis();
    }
}

// A position reached twice in one rescale (shared by two transforms) is
// scaled once, and a rescale inside a hold is undone with it.
TEST(Controllers, RescalingWorldUnitsScalesSharedTracksOnceAndUndoes)
{
    Control* first = NewDefaultMatrix3Controller();
    Control* second = NewDefaultMatrix3Controller();
    Control* shared = first->GetPositionController();
    second->ReplaceReference(0, shared);
    SetFromNumber(shared, 0, 1.0f);

    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    theHold.Begin();
    first->ClearAFlagInHierarchy(A_WORK1);
    second->ClearAFlagInHierarchy(A_WORK1);
    first->RescaleWorldUnits(2.0f);
    second->RescaleWorldUnits(2.0f);
    theHold.Accept("Rescale");
    theHold.SetStepSink(nullptr, nullptr);

    EXPECT_TRUE(Near(TransformAt(second, 0).GetTrans(), Point3(2.0f, 4.0f, -6.0f)));
    ASSERT_EQ(steps.size(), 1u);
    steps[0]->Undo();
    EXPECT_TRUE(Near(TransformAt(first, 0).GetTrans(), Point3(1.0f, 2.0f, -3.0f)));
    steps[0]->Redo();
    EXPECT_TRUE(Near(TransformAt(first, 0).GetTrans(), Point3(2.0f, 4.0f, -6.0f)));
    delete steps[0];
    first->DeleteAllRefsFromMe();
    second->DeleteAllRefsFromMe();
    first->DeleteThis();
    second->DeleteThis();
}

namespace {

// A float track with keys 0 at 0 and 10 at 100 ticks, and 5 at 50.
Control* RampTrack()
{
    Control* c = NewDefaultFloatController();
    AnimateScope animate;
    for (float v : {0.0f, 5.0f, 10.0f}) {
        float value = v;
        c->SetValue(static_cast<TimeValue>(v * 10.0f), &value);
    }
    return c;
}

// A float curve through (time, value) pairs.
Control* CurveThrough(std::initializer_list<std::pair<TimeValue, float>> keys)
{
    Control* c = NewDefaultFloatController();
    AnimateScope animate;
    for (const auto& k : keys) {
        float v = k.second;
        c->SetValue(k.first, &v);
    }
    return c;
}

} // namespace

TEST(Controllers, OutOfRangeTypesShapeTheTrackBeyondItsKeys)
{
    struct Case {
        int ort;
        float before;  // at -30
        float after;   // at 130
        float further; // at 280
    };
    const Case cases[] = {
        {ORT_CONSTANT, 0.0f, 10.0f, 10.0f},
        {ORT_CYCLE, 7.0f, 3.0f, 8.0f},
        {ORT_LOOP, 7.0f, 3.0f, 8.0f},
        {ORT_OSCILLATE, 3.0f, 7.0f, 8.0f},
        {ORT_LINEAR, -3.0f, 13.0f, 28.0f},
        {ORT_IDENTITY, -30.0f, 40.0f, 190.0f},
        {ORT_RELATIVE_REPEAT, -3.0f, 13.0f, 28.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ort);
        Control* c = RampTrack();
        c->SetORT(k.ort, ORT_BEFORE);
        c->SetORT(k.ort, ORT_AFTER);
        EXPECT_EQ(c->GetORT(ORT_BEFORE), k.ort);
        EXPECT_EQ(c->GetORT(ORT_AFTER), k.ort);
        Interval valid;
        EXPECT_FLOAT_EQ(FloatAt(c, -30, &valid), k.before);
        EXPECT_FLOAT_EQ(FloatAt(c, 130), k.after);
        EXPECT_FLOAT_EQ(FloatAt(c, 280), k.further);
        EXPECT_FLOAT_EQ(FloatAt(c, 30), 3.0f) << "inside the keys nothing changes";
        if (k.ort != ORT_CONSTANT) {
            EXPECT_TRUE(valid == Interval(-30, -30));
        }
        c->DeleteThis();
    }

    // The sides are set apart; a side or type out of range changes nothing.
    Control* c = RampTrack();
    c->SetORT(ORT_CYCLE, ORT_AFTER);
    c->SetORT(8, ORT_BEFORE);
    c->SetORT(ORT_CYCLE, 3);
    EXPECT_EQ(c->GetORT(ORT_BEFORE), ORT_CONSTANT);
    EXPECT_FLOAT_EQ(FloatAt(c, -30), 0.0f);
    EXPECT_FLOAT_EQ(FloatAt(c, 130), 3.0f);
    c->DeleteThis();
}

// The ease curve maps the time the keys are read at, the multiplier curve
// scales the value read; one curve serves every controller it was given to.
TEST(Controllers, EaseAndMultiplierCurvesReshapeTimeAndScaleTheValue)
{
    Control* a = RampTrack();
    Control* b = RampTrack();
    Control* position = NewDefaultPositionController();
    Control* rotation = NewDefaultRotationController();
    EXPECT_TRUE(a->CanApplyEaseMultCurves() && position->CanApplyEaseMultCurves());
    EXPECT_FALSE(rotation->CanApplyEaseMultCurves());
    EXPECT_EQ(a->GetInterface(I_EASE_LIST), a);
    EXPECT_EQ(rotation->GetInterface(I_MULT_LIST), nullptr);

    // Twice as fast: time 25 reads the keys at 50.
    Control* ease = CurveThrough({{0, 0.0f}, {100, 200.0f}});
    ease->SetORT(ORT_LINEAR, ORT_AFTER);
    Control* mult = CurveThrough({{0, 1.0f}, {100, 3.0f}});
    for (Control* c : {a, b}) {
        c->AppendEaseCurve(ease);
        c->AppendMultCurve(mult);
    }
    rotation->AppendEaseCurve(ease);
    EXPECT_EQ(rotation->NumEaseCurves(), 0);

    EXPECT_FLOAT_EQ(FloatAt(a, 25), 5.0f * 1.5f);
    EXPECT_FLOAT_EQ(FloatAt(b, 50), 10.0f * 2.0f);
    ASSERT_EQ(a->NumSubs(), 2);
    EXPECT_EQ(a->SubAnim(0), ease);
    EXPECT_EQ(a->SubAnim(1), mult);
    EXPECT_STREQ(a->SubAnimName(1).data(), "Multiplier Curve");

    a->DisableEaseCurve(0);
    EXPECT_FALSE(a->IsEaseEnabled(0));
    EXPECT_TRUE(a->IsMultEnabled(0));
    EXPECT_FLOAT_EQ(FloatAt(a, 25), 2.5f * 1.5f);
    a->DisableMultCurve(0);
    EXPECT_FLOAT_EQ(FloatAt(a, 25), 2.5f);

    // Deleting the curve from one controller leaves the other's.
    a->DeleteEaseCurve(0);
    a->DeleteMultCurve(0);
    EXPECT_EQ(a->NumSubs(), 0);
    EXPECT_EQ(b->NumEaseCurves(), 1);
    EXPECT_EQ(b->SubAnim(0), ease);
    EXPECT_FLOAT_EQ(FloatAt(b, 25), 5.0f * 1.5f);

    // A point track scales every component.
    {
        AnimateScope animate;
        Point3 p(1.0f, 2.0f, 3.0f);
        position->SetValue(0, &p);
    }
    position->AppendMultCurve(mult);
    Interval valid = FOREVER;
    Point3 p;
    position->GetValue(100, &p, valid, CTRL_ABSOLUTE);
    EXPECT_TRUE(p == Point3(3.0f, 6.0f, 9.0f));
    for (Control* c : {a, b, position, rotation})
        c->DeleteThis();
}

TEST(Controllers, CurveListChangesAreUndoable)
{
    Control* c = RampTrack();
    Control* ease = CurveThrough({{0, 0.0f}, {100, 200.0f}});
    Control* mult = CurveThrough({{0, 2.0f}});
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    const auto step = [](const std::function<void()>& change) {
        theHold.Begin();
        change();
        theHold.Accept("Curves");
    };
    step([&] { c->AppendMultCurve(mult); });
    step([&] { c->AppendEaseCurve(ease); }); // before the multiplier curve
    step([&] { c->DisableMultCurve(0); });
    step([&] { c->DeleteEaseCurve(0); });
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_EQ(steps.size(), 4u);

    struct State {
        int eases, mults;
        Animatable* first;
        float at25;
    };
    const State states[] = {
        {0, 0, nullptr, 2.5f}, {0, 1, mult, 5.0f}, {1, 1, ease, 10.0f}, {1, 1, ease, 5.0f}, {0, 1, mult, 2.5f},
    };
    const auto expect = [&](const State& s, int line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(c->NumEaseCurves(), s.eases);
        EXPECT_EQ(c->NumMultCurves(), s.mults);
        EXPECT_EQ(c->NumRefs(), s.eases + s.mults);
        EXPECT_EQ(c->GetReference(0), s.first);
        EXPECT_FLOAT_EQ(FloatAt(c, 25), s.at25);
    };
    expect(states[4], __LINE__);
    for (int i = 3; i >= 0; --i) {
        steps[i]->Undo();
        expect(states[i], __LINE__);
    }
    for (int i = 0; i < 4; ++i) {
        steps[i]->Redo();
        expect(states[i + 1], __LINE__);
    }
    for (HoldStep* s : steps)
        delete s;
    c->DeleteThis();
}

namespace {

class RecordingReduceStatus : public KeyReduceStatus {
  public:
    void Init(int total) override { totals.push_back(total); }
    int Progress(int done) override
    {
        progress.push_back(done);
        return stopAt > 0 && done >= stopAt ? 0 : KEYREDUCE_CONTINUE;
    }
    std::vector<int> totals, progress;
    int stopAt = 0;
};

std::vector<TimeValue> KeyTimes(Control* c)
{
    std::vector<TimeValue> times;
    for (int i = 0; i < c->NumKeys(); ++i)
        times.push_back(c->GetKeyTime(i));
    return times;
}

} // namespace

TEST(Controllers, KeyReductionRemovesTheKeysTheirNeighboursReproduce)
{
    // A line from 0 to 40 with a bump of 1 at 20 and a step of 0.2 at 30.
    const std::pair<TimeValue, float> line[] = {{0, 0.0f},  {10, 1.0f}, {20, 3.0f}, {30, 3.2f},
                                                {40, 4.0f}, {50, 4.0f}, {60, 4.0f}};
    const auto build = [&line] {
        Control* c = NewDefaultFloatController();
        AnimateScope animate;
        for (const auto& k : line) {
            float v = k.second;
            c->SetValue(k.first, &v);
        }
        return c;
    };
    struct Case {
        const char* what;
        Interval range;
        float threshold;
        std::vector<TimeValue> left;
    };
    const Case cases[] = {
        {"tight", FOREVER, 0.01f, {0, 10, 20, 30, 40, 60}},
        {"above the step", FOREVER, 0.4f, {0, 10, 20, 50, 60}},
        {"above the bump", FOREVER, 1.5f, {0, 50, 60}},
        {"the range's ends stay", Interval(10, 50), 5.0f, {0, 10, 50, 60}},
        {"two keys in the range", Interval(5, 25), 5.0f, {0, 10, 20, 30, 40, 50, 60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Control* c = build();
        RecordingReduceStatus status;
        EXPECT_EQ(ApplyKeyReduction(c, k.range, k.threshold, 160, &status), KEYREDUCE_CONTINUE);
        EXPECT_EQ(KeyTimes(c), k.left);
        ASSERT_EQ(status.totals.size(), 1u);
        EXPECT_EQ(status.progress.back(), status.totals[0]) << "ends at 100 %";
        c->DeleteThis();
    }

    // The reduction is one step with the caller's hold; a rotation is left
    // to its turns, and no controller is an error.
    Control* c = build();
    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    theHold.Begin();
    ApplyKeyReduction(c, FOREVER, 1.5f, 160, nullptr);
    theHold.Accept("Reduce");
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    steps[0]->Undo();
    EXPECT_EQ(c->NumKeys(), 7);
    delete steps[0];
    c->DeleteThis();
    EXPECT_EQ(ApplyKeyReduction(nullptr, FOREVER, 1.0f, 160, nullptr), KEYREDUCE_CANCELLED);
}

// A status that stops keeps what was found by then; no keys still end at
// 100 %.
TEST(Controllers, KeyReductionStopsWhenItsStatusSaysSo)
{
    Control* c = NewDefaultFloatController();
    {
        AnimateScope animate;
        for (int i = 0; i < 1000; ++i) {
            float v = static_cast<float>(i);
            c->SetValue(i * 10, &v);
        }
    }
    RecordingReduceStatus status;
    status.stopAt = 128;
    EXPECT_EQ(ApplyKeyReduction(c, FOREVER, 0.1f, 160, &status), KEYREDUCE_STOPPED);
    EXPECT_EQ(status.totals, std::vector<int>{1000});
    EXPECT_EQ(status.progress.back(), 128);
    EXPECT_EQ(c->NumKeys(), 1000 - 127) << "the keys between the first and key 128 went";
    EXPECT_FLOAT_EQ(FloatAt(c, 505), 50.5f);
    c->DeleteThis();

    Control* empty = NewDefaultFloatController();
    RecordingReduceStatus none;
    EXPECT_EQ(ApplyKeyReduction(empty, FOREVER, 0.1f, 160, &none), KEYREDUCE_CONTINUE);
    EXPECT_EQ(none.totals, std::vector<int>{0});
    EXPECT_EQ(none.progress, std::vector<int>{0});
    empty->DeleteThis();
}
