// Curve-bone correction through the client's event sinks.
#include "SkinTestSupport.h"

#include <cmath>
#include <vector>

using namespace skintest;

namespace {

// Checks how a weighted curve bone's entry moves a mapped point with the curve point and tangent
// that connected sinks supply. Each test builds an engine with one flagged bone, stores a single
// entry, connects sinks with preset answers and then maps a point, which is what fires the events.
// The expected results separate two effects: the weighted shift from the bind curve point to the
// current one, and the turn from the bind tangent to the current one. Other tests cover failing
// sinks, several sinks and handlers that change the connections during a call. The entry's storage
// must outlive the mapping calls, since the engine reads it then.
constexpr unsigned kCurveBone = 4;

// One curve-bone entry on bone 0 with its bind-time tangent and curve point.
struct CurvePoint {
    int bone = 0;
    // Has no default, like the tangent and curve point: the tests choose these to suit the effect
    // they check.
    float weight;
    int curve = 3;
    int segment = 7;
    float distance = 0.25f;
    float tangent[3];
    float curvePoint[3];

    // All strides are 0, which is enough for one entry because no second one is ever stepped to.
    // The engine is given the addresses of these members, so the struct must stay in place while
    // points are mapped.
    void Apply(ISkinEngine* engine)
    {
        engine->SetNumPoints(1);
        engine->SetPointData(0, 1, 0, &bone, 0, &weight, 0, &curve, 0, &segment, 0, &distance, 0, tangent, 0,
                             curvePoint);
    }
};

// InitTM and the bone at the identity unless a test turns the bone: the
// curve frame F is then the identity.
Ref<ISkinEngine>* NewCurveEngine(const Floats12& current = Identity12())
{
    // Allocated with new, so the caller takes ownership; the tests put the result in a unique_ptr.
    auto* engine = new Ref<ISkinEngine>(NewEngine());
    SetUpBones(engine->Get(), {current});
    (*engine)->SetBoneFlags(0, kCurveBone);
    return engine;
}

// Had both events succeeded, the curve point would have shifted the result by 0.5 * (1, 1, 0).
// S_FALSE is not a COM failure code, yet it has to leave the point alone just as E_FAIL does.
TEST(SkinCurve, FailedEventsLeaveThePoint)
{
    struct Case {
        const char* name;
        bool connect;
        HRESULT curveResult;
        HRESULT tangentResult;
    };
    const Case cases[] = {
        {"no sink", false, S_OK, S_OK},
        {"curve point S_FALSE", true, S_FALSE, S_OK},
        {"tangent S_FALSE", true, S_OK, S_FALSE},
        {"tangent failure", true, S_OK, E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
        CurvePoint point{0, 0.5f, 3, 7, 0.25f, {1, 0, 0}, {0, 0, 0}};
        point.Apply(engine->Get());
        TestSink sink;
        sink.curvePoint = {1, 1, 0};
        sink.curveResult = c.curveResult;
        sink.tangentResult = c.tangentResult;
        if (c.connect)
            Advise(engine->Get(), &sink);
        ExpectNear3({2, 3, 4}, Map(engine->Get(), {2, 3, 4}));
    }
}

// The curve point moved from (0, 0, 0) to (1, 1, 0). At weight 0.5 that adds (0.5, 0.5, 0) to (2,
// 3, 4), and equal tangents add no turn.
TEST(SkinCurve, EqualTangentsOnlyShiftByTheWeightedDisplacement)
{
    std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
    CurvePoint point{0, 0.5f, 3, 7, 0.25f, {1, 0, 0}, {0, 0, 0}};
    point.Apply(engine->Get());
    TestSink sink;
    sink.curvePoint = {1, 1, 0};
    sink.tangent = {1, 0, 0};
    Advise(engine->Get(), &sink);
    ExpectNear3({2.5f, 3.5f, 4}, Map(engine->Get(), {2, 3, 4}));
    // One entry and one mapping call give one event of each kind.
    EXPECT_EQ(1, sink.curveCalls);
    EXPECT_EQ(1, sink.tangentCalls);
    // The entry's place on the curve reaches the client as stored.
    EXPECT_EQ(std::make_tuple(0, 3, 7, 0.25f), sink.lastArgs);
}

TEST(SkinCurve, ZeroWeightFiresNoEvent)
{
    // The bone is moved by 10 so that the blend, too, is seen to ignore an entry of weight 0: p +
    // (q - p) * 0 is p.
    std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine(Translation12(10, 0, 0)));
    CurvePoint point{0, 0.0f, 3, 7, 0.25f, {1, 0, 0}, {0, 0, 0}};
    point.Apply(engine->Get());
    TestSink sink;
    Advise(engine->Get(), &sink);
    ExpectNear3({1, 2, 3}, Map(engine->Get(), {1, 2, 3}));
    EXPECT_EQ(0, sink.curveCalls + sink.tangentCalls);
}

TEST(SkinCurve, TangentTurnCarriesThePointAboutTheCurvePoint)
{
    std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
    CurvePoint point{0, 1.0f, 0, 0, 0.0f, {1, 0, 0}, {0, 0, 0}};
    point.Apply(engine->Get());
    TestSink sink;
    // The curve point stays at its bind position, so there is no shift and the turn is seen alone.
    sink.curvePoint = {0, 0, 0};
    sink.tangent = {0, 1, 0};
    Advise(engine->Get(), &sink);
    const std::array<float, 3> out = Map(engine->Get(), {2, 0, 0});
    // A turn must keep the distance from the curve point, here 2; the check below then fixes the
    // direction.
    EXPECT_NEAR(2.0f, std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]), 1e-5f);
    // The turn that carries T0 = x onto T = y carries the point the same way.
    ExpectNear3({0, 2, 0}, out);
}

TEST(SkinCurve, CurveDataIsTakenThroughTheBonesCurrentFrame)
{
    // The bone turned a quarter about z: F turns the client's curve point
    // (1, 0, 0) onto (0, 1, 0) in object space.
    std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine({0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}));
    CurvePoint point{0, 1.0f, 0, 0, 0.0f, {1, 0, 0}, {0, 0, 0}};
    point.Apply(engine->Get());
    TestSink sink;
    sink.curvePoint = {1, 0, 0};
    sink.tangent = {1, 0, 0};
    Advise(engine->Get(), &sink);
    // The origin is a fixed point of the bone's turn and also the bind curve point, so the
    // expected value is the displacement from (0, 0, 0) to (0, 1, 0) at full weight.
    ExpectNear3({0, 1, 0}, Map(engine->Get(), {0, 0, 0}));
}

TEST(SkinCurve, FrameFollowsAChangeOfTheBoneOrInitTMAfterMapping)
{
    // The curve point (1, 0, 0) of the client's frame, first seen through
    // the identity, then through the changed frame: a quarter turn of the
    // bone carries it onto y, a quarter turn of InitTM onto -y.  The blend
    // leaves the origin where it is (the bone's cached matrix keeps the old
    // InitTM), so the result is the curve point's displacement alone.
    struct Case {
        const char* name;
        bool turnInitTM;
        std::array<float, 3> expected;
    };
    const Case cases[] = {
        {"bone turned", false, {0, 1, 0}},
        {"InitTM turned", true, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
        CurvePoint point{0, 1.0f, 0, 0, 0.0f, {1, 0, 0}, {0, 0, 0}};
        point.Apply(engine->Get());
        TestSink sink;
        sink.curvePoint = {1, 0, 0};
        sink.tangent = {1, 0, 0};
        Advise(engine->Get(), &sink);
        // This first mapping has to come before the change: it makes the engine compute its
        // matrices, so that the second mapping would reveal a stale curve frame.
        ExpectNear3({1, 0, 0}, Map(engine->Get(), {0, 0, 0}));
        Floats12 turn = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
        if (c.turnInitTM)
            (*engine)->SetInitTM(turn.data());
        else
            (*engine)->SetBoneTM(0, turn.data());
        ExpectNear3(c.expected, Map(engine->Get(), {0, 0, 0}));
    }
}

// Vectors that are parallel or opposite define no single turning axis. In all three cases the
// expected result is the shift alone: 0.5 * (2, 0, 0) takes (1, 2, 3) to (2, 2, 3).
TEST(SkinCurve, NearlyEqualAndOppositeTangentsStayFinite)
{
    struct Case {
        const char* name;
        std::array<float, 3> bindTangent;
        std::array<float, 3> tangent;
    };
    const Case cases[] = {
        {"last bit apart", {0.6f, 0.8f, 0}, {0.6f, std::nextafter(0.8f, 1.0f), 0}},
        {"last bit apart, long", {3, 4, 0}, {std::nextafter(3.0f, 4.0f), 4, 0}},
        {"opposite", {1, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
        CurvePoint point{0, 0.5f, 0, 0, 0.0f, {}, {0, 0, 0}};
        for (int i = 0; i < 3; ++i)
            point.tangent[i] = c.bindTangent[i];
        point.Apply(engine->Get());
        TestSink sink;
        sink.curvePoint = {2, 0, 0};
        sink.tangent = c.tangent;
        Advise(engine->Get(), &sink);
        const std::array<float, 3> out = Map(engine->Get(), {1, 2, 3});
        for (float v : out)
            EXPECT_TRUE(std::isfinite(v));
        // The tolerance is given explicitly because tangents one bit apart may still cause a tiny
        // turn.
        ExpectNear3({2, 2, 3}, out, 1e-4f);
    }
}

// Every sink is called, but only the last one's answer and result code count. From (1, 2, 3) the
// second sink's (1, 1, 1) gives (2, 3, 4), whereas using the first sink's (5, 5, 5) would give (6,
// 7, 8). If the last one fails, the point stays even though the first succeeded.
TEST(SkinCurve, LastSinkDecides)
{
    struct Case {
        const char* name;
        HRESULT first;
        HRESULT second;
        std::array<float, 3> expected;
    };
    const Case cases[] = {
        {"both answer", S_OK, S_OK, {2, 3, 4}},
        {"second fails", S_OK, S_FALSE, {1, 2, 3}},
        {"first fails", E_FAIL, S_OK, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
        CurvePoint point{0, 1.0f, 0, 0, 0.0f, {1, 0, 0}, {0, 0, 0}};
        point.Apply(engine->Get());
        TestSink first;
        TestSink second;
        first.curvePoint = {5, 5, 5};
        first.curveResult = c.first;
        second.curvePoint = {1, 1, 1};
        second.curveResult = c.second;
        Advise(engine->Get(), &first);
        Advise(engine->Get(), &second);
        ExpectNear3(c.expected, Map(engine->Get(), {1, 2, 3}));
        // The first sink's failure must not end the round, and the second's must not cause a
        // repeat.
        EXPECT_EQ(1, first.curveCalls);
        EXPECT_EQ(1, second.curveCalls);
    }
}

// What a handler does to the connections while the engine calls it.
struct Reentry {
    IUnknown* engine;
    // Known only once Advise has returned, so it is filled in after the handler has been set up.
    DWORD ownCookie;
    TestSink* late;
    // Zero until the late sink is connected.
    DWORD lateCookie;
};

// Runs inside the event call, so the engine's list of connections shrinks while it is being
// walked.
void UnadviseSelf(TestSink* self)
{
    auto* r = static_cast<Reentry*>(self->context);
    Unadvise(r->engine, r->ownCookie);
}

void AdviseAnother(TestSink* self)
{
    auto* r = static_cast<Reentry*>(self->context);
    // The handler runs on each call it receives; the cookie test keeps the late sink from being
    // connected twice.
    if (!r->lateCookie)
        r->lateCookie = Advise(r->engine, r->late);
}

TEST(SkinCurve, HandlersMayChangeTheConnections)
{
    std::unique_ptr<Ref<ISkinEngine>> engine(NewCurveEngine());
    CurvePoint point{0, 1.0f, 0, 0, 0.0f, {1, 0, 0}, {0, 0, 0}};
    point.Apply(engine->Get());
    TestSink leaving;
    TestSink adding;
    TestSink last;
    TestSink late;
    Reentry leave{engine->Get(), 0, nullptr, 0};
    Reentry add{engine->Get(), 0, &late, 0};
    leaving.onCall = UnadviseSelf;
    leaving.context = &leave;
    adding.onCall = AdviseAnother;
    adding.context = &add;
    // The leaving sink is connected first on purpose: its removal could shift the ones after it,
    // and a walk by position would then skip one.
    leave.ownCookie = Advise(engine->Get(), &leaving);
    Advise(engine->Get(), &adding);
    Advise(engine->Get(), &last);

    Map(engine->Get(), {1, 2, 3});
    EXPECT_EQ(1, leaving.curveCalls);
    EXPECT_EQ(1, adding.curveCalls);
    EXPECT_EQ(1, last.curveCalls);
    EXPECT_EQ(0, late.curveCalls) << "connected after the event started";
    EXPECT_EQ(1, leaving.refs) << "the engine keeps no reference to a sink that left";

    // The second round uses the changed list: the sink that left stays at 1 call, the two that
    // remained reach 2, and the late one gets its first.
    Map(engine->Get(), {1, 2, 3});
    EXPECT_EQ(1, leaving.curveCalls);
    EXPECT_EQ(2, adding.curveCalls);
    EXPECT_EQ(2, last.curveCalls);
    EXPECT_EQ(1, late.curveCalls);
}

} // namespace
