// Scene-file chunks of the core's controllers: round trips through the
// in-memory chunk stream, and damaged chunks that must be refused without
// touching the track already there.
#include <orvane/builtin/DefaultControls.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct ControllerAnimateScope {
    ControllerAnimateScope() { AnimateOn(); }
    ~ControllerAnimateScope() { AnimateOff(); }
};

// Floats, point3s, quaternions and scale values are all plain floats, so
// one array of seven serves every controller's SetValue and GetValue.
const int kMaxComponents = 7;
using Value = std::vector<float>;

Value ValueAt(Control* c, TimeValue t, int components)
{
    float v[kMaxComponents] = {};
    Interval valid = FOREVER;
    c->GetValue(t, v, valid, CTRL_ABSOLUTE);
    return Value(v, v + components);
}

void SetValueAt(Control* c, TimeValue t, float seed)
{
    // Any floats do: the tests compare a loaded controller with the one
    // saved.  The on/off controller reads the first as its state.
    float v[kMaxComponents] = {seed, seed + 1.0f, seed + 2.0f, 0.8f, seed, seed, seed};
    c->SetValue(t, v);
}

struct ControllerKind {
    const char* name;
    std::function<Control*()> make;
    int components;
};

const ControllerKind kControllers[] = {
    {"float", NewDefaultFloatController, 1},       {"point3", NewDefaultPoint3Controller, 3},
    {"position", NewDefaultPositionController, 3}, {"rotation", NewDefaultRotationController, 4},
    {"scale", NewDefaultScaleController, 7},       {"colour", NewDefaultColorController, 3},
    {"on/off", NewDefaultBoolController, 1},
};

const TimeValue kProbeTimes[] = {-4800, 0, 100, 800, 1600, 2000, 4800, 9600};

// A controller with keys at 0, 800 and 4800.
Control* Animated(const ControllerKind& kind)
{
    Control* c = kind.make();
    ControllerAnimateScope animate;
    SetValueAt(c, 0, 2.0f);
    SetValueAt(c, 800, 0.0f);
    SetValueAt(c, 4800, 5.0f);
    return c;
}

std::vector<BYTE> Saved(ReferenceTarget* obj)
{
    MemorySave save;
    EXPECT_EQ(obj->Save(&save), IO_OK);
    return save.bytes;
}

TEST(ControllerFiles, KeysAndTheValueWithoutKeysComeBack)
{
    for (const ControllerKind& kind : kControllers) {
        SCOPED_TRACE(kind.name);
        Control* still = kind.make();
        SetValueAt(still, 0, 3.0f);
        Control* animated = Animated(kind);
        for (Control* original : {still, animated}) {
            Control* back = kind.make();
            SetValueAt(back, 0, 7.0f); // overwritten by the load
            MemoryLoad load(Saved(original));
            ASSERT_EQ(back->Load(&load), IO_OK);
            ASSERT_EQ(back->NumKeys(), original->NumKeys());
            for (int i = 0; i < original->NumKeys(); ++i)
                EXPECT_EQ(back->GetKeyTime(i), original->GetKeyTime(i));
            for (TimeValue t : kProbeTimes)
                EXPECT_EQ(ValueAt(back, t, kind.components), ValueAt(original, t, kind.components)) << t;
            back->DeleteThis();
        }
        still->DeleteThis();
        animated->DeleteThis();
    }
}

// Offsets into the position controller's chunk body: components, count,
// the constant (three f32), then keys of sixteen bytes.
const size_t kCountAt = 4;
const size_t kFirstKeyAt = 8 + 12;
const size_t kKeyBytes = 16;

void PutU32(std::vector<BYTE>& body, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        body[at + i] = static_cast<BYTE>(v >> (8 * i));
}

TEST(ControllerFiles, DamagedTracksAreRefusedAndTheTrackIsKept)
{
    const ControllerKind& position = kControllers[2];
    Control* original = Animated(position);
    const Chunk good = ChunksIn(Saved(original)).at(0);
    ASSERT_EQ(good.data.size(), kFirstKeyAt + 3 * kKeyBytes);

    Control* floatTrack = Animated(kControllers[0]);
    const Chunk floatChunk = ChunksIn(Saved(floatTrack)).at(0);
    floatTrack->DeleteThis();

    struct Case {
        const char* what;
        std::function<void(Chunk&)> damage;
    } cases[] = {
        {"one byte short", [](Chunk& c) { c.data.pop_back(); }},
        {"one byte too many", [](Chunk& c) { c.data.push_back(0); }},
        {"header only", [](Chunk& c) { c.data.resize(8); }},
        {"count one more than the keys", [](Chunk& c) { PutU32(c.data, kCountAt, 4); }},
        {"huge count", [](Chunk& c) { PutU32(c.data, kCountAt, 0xFFFFFFFF); }},
        {"another controller's chunk", [&floatChunk](Chunk& c) { c.data = floatChunk.data; }},
        {"times out of order", [](Chunk& c) { PutU32(c.data, kFirstKeyAt + kKeyBytes, 9600); }},
        {"two keys at one time", [](Chunk& c) { PutU32(c.data, kFirstKeyAt + kKeyBytes, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chunk damaged = good;
        c.damage(damaged);
        Control* back = Animated(position);
        SetValueAt(back, 100, 9.0f); // a fourth key, which must survive
        const Value before = ValueAt(back, 100, 3);
        MemoryLoad load(Chunks{damaged});
        EXPECT_EQ(back->Load(&load), IO_ERROR);
        EXPECT_EQ(back->NumKeys(), 3);
        EXPECT_EQ(ValueAt(back, 100, 3), before);
        back->DeleteThis();
    }
    original->DeleteThis();
}

// Out-of-range types and the curve lists' shape are chunks beside the
// keys; the curves come back through the reference slots the load makes.
// A file from before them (the key chunk alone) loads as it did.
TEST(ControllerFiles, OutOfRangeTypesAndCurveSlotsComeBack)
{
    Control* original = Animated(kControllers[0]);
    const Chunks keysOnly = ChunksIn(Saved(original));
    ASSERT_EQ(keysOnly.size(), 1u);
    Control* ease = NewDefaultFloatController();
    Control* mult = NewDefaultFloatController();
    original->SetORT(ORT_LOOP, ORT_BEFORE);
    original->SetORT(ORT_IDENTITY, ORT_AFTER);
    original->AppendEaseCurve(ease);
    original->AppendMultCurve(mult);
    original->DisableMultCurve(0);
    const std::vector<BYTE> bytes = Saved(original);
    EXPECT_EQ(ChunksIn(bytes).size(), 3u);

    Control* back = NewDefaultFloatController();
    MemoryLoad load(bytes);
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_EQ(back->GetORT(ORT_BEFORE), ORT_LOOP);
    EXPECT_EQ(back->GetORT(ORT_AFTER), ORT_IDENTITY);
    ASSERT_EQ(back->NumRefs(), 2);
    EXPECT_EQ(back->GetReference(0), nullptr) << "the scene reader fills the slots";
    EXPECT_TRUE(back->ReplaceReference(0, NewDefaultFloatController()));
    EXPECT_FALSE(back->ReplaceReference(1, NewDefaultPositionController())) << "only float curves fit";
    EXPECT_TRUE(back->IsEaseEnabled(0));
    EXPECT_FALSE(back->IsMultEnabled(0));
    back->DeleteThis();

    Control* older = NewDefaultFloatController();
    MemoryLoad oldLoad(keysOnly);
    ASSERT_EQ(older->Load(&oldLoad), IO_OK);
    EXPECT_EQ(older->NumKeys(), 3);
    EXPECT_EQ(older->GetORT(ORT_BEFORE), ORT_CONSTANT);
    EXPECT_EQ(older->NumRefs(), 0);
    older->DeleteThis();

    struct Case {
        const char* what;
        Chunk chunk;
    } damaged[] = {
        {"type 0", {0x5710, {0, 0, 0, 0, 1, 0, 0, 0}}},
        {"type 8", {0x5710, {1, 0, 0, 0, 8, 0, 0, 0}}},
        {"short types", {0x5710, {1, 0, 0, 0}}},
        {"flags missing", {0x5720, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}},
        {"huge count", {0x5720, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        Control* target = NewDefaultFloatController();
        MemoryLoad bad(Chunks{keysOnly[0], c.chunk});
        EXPECT_EQ(target->Load(&bad), IO_ERROR);
        EXPECT_EQ(target->NumRefs(), 0);
        target->DeleteThis();
    }
    original->DeleteThis();
}

TEST(ControllerFiles, ATrackTooLongToReadBackFailsTheSave)
{
    // Scale keys take 32 bytes each; the reader takes chunks of at most
    // kMaxChunkBody bytes.
    const int keys = static_cast<int>(kMaxChunkBody / 32) + 1;
    Control* c = NewDefaultScaleController();
    {
        ControllerAnimateScope animate;
        for (int i = 0; i < keys; ++i)
            SetValueAt(c, i, 1.0f);
    }
    MemorySave save;
    EXPECT_EQ(c->Save(&save), IO_ERROR);
    EXPECT_EQ(save.ChunkDepth(), 0);
    c->DeleteThis();
}

// The transform and look-at controllers keep everything in references:
// they write nothing, and a loaded one takes its sub-controllers the way
// the scene reader hands them over.
TEST(ControllerFiles, TransformControllersComeBackThroughTheirReferences)
{
    Control* prs = NewDefaultMatrix3Controller();
    {
        ControllerAnimateScope animate;
        Point3 p(1.0f, 2.0f, 3.0f);
        prs->GetPositionController()->SetValue(0, &p);
        p = Point3(10.0f, 0.0f, 0.0f);
        prs->GetPositionController()->SetValue(4800, &p);
    }
    Control* lookAt = CreateLookatControl();
    for (Control* c : {prs, lookAt})
        EXPECT_TRUE(Saved(c).empty());

    const std::function<Control*()> subFactories[] = {NewDefaultPositionController, NewDefaultRotationController,
                                                      NewDefaultScaleController};
    Control* back = NewDefaultMatrix3Controller();
    MemoryLoad nothing(std::vector<BYTE>{});
    ASSERT_EQ(back->Load(&nothing), IO_OK);
    ASSERT_EQ(back->NumRefs(), 3);
    for (int i = 0; i < 3; ++i) {
        Control* sub = subFactories[i]();
        MemoryLoad load(Saved(prs->GetReference(i)));
        ASSERT_EQ(sub->Load(&load), IO_OK);
        ASSERT_TRUE(back->ReplaceReference(i, sub));
    }
    for (TimeValue t : kProbeTimes) {
        Matrix3 a, b;
        Interval valid = FOREVER;
        prs->GetValue(t, &a, valid, CTRL_ABSOLUTE);
        back->GetValue(t, &b, valid, CTRL_ABSOLUTE);
        EXPECT_TRUE(a == b) << t;
    }
    prs->DeleteThis();
    lookAt->DeleteThis();
    back->DeleteThis();
}

} // namespace
