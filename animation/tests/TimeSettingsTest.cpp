// The time settings in scene files, their reset, and re-timing the scene's
// keys: on doubles that keep the range, time and switches as the modes do,
// and a real scene of nodes with keyed controllers.
#include <animation/AnimationSubsystem.h>
#include <animation/TimeSettings.h>

#include "TimeModesDouble.h"

#include <scene/Node.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using timetest::kFrame;
using timetest::TimeModes;

// Time tags: a marker chunk of their own, and the map they were handed.
class TimeTags : public NeutralStatusServices {
  public:
    // Writes the bare four bytes with no chunk header of its own. The save path puts them in chunk
    // 0x100, so the marker shows up as the ninth value in the order test.
    IOResult SaveTimeTags(ISave* isave) override
    {
        const int marker = kMarker;
        ULONG written = 0;
        return isave->Write(&marker, sizeof marker, &written);
    }
    IOResult LoadTimeTags(ILoad* iload) override
    {
        ULONG got = 0;
        return iload->Read(&loaded, sizeof loaded, &got);
    }
    // Records where the map sends frame 50 instead of keeping the map. One number is enough to
    // tell which mapping arrived: stretching 0-100 to 0-200 gives frame 100, and a second call
    // would add a second entry.
    void RemapTimeTags(TimeMap* map) override { remapped.push_back(map->map(50 * kFrame)); }

    static constexpr int kMarker = 77;
    int loaded = 0;
    std::vector<TimeValue> remapped;
};

class Redraws : public SceneServices {
  public:
    void RedrawViews(int t, int) override { times.push_back(t); }
    std::vector<int> times;
};

// SetUp puts the three doubles in place before the animation subsystem is installed, and TearDown
// shuts the subsystem down before taking them out. Frame rate and display mode live outside the
// doubles, so both are set to 30 and frames at each end; otherwise one test's settings would leak
// into the next.
class TimeSettingsTest : public testing::Test {
  protected:
    void SetUp() override
    {
        InstallModeServices(&m_modes);
        InstallStatusServices(&m_tags);
        InstallSceneServices(&m_redraws);
        InstallAnimationSubsystem();
        SetFrameRate(30);
        SetTimeDisplayMode(DISPTIME_FRAMES);
    }
    void TearDown() override
    {
        // A scene exists just in the tests that called KeyedNode. Its nodes go first, then the
        // scene, while the services are still installed; the current-scene pointer is cleared
        // before the fixture's destructor frees the object.
        if (m_scene) {
            m_scene->DeleteAllSceneNodes();
            m_scene->Destroy();
            SetCurrentScene(nullptr);
        }
        ShutdownAnimationSubsystem();
        InstallSceneServices(nullptr);
        InstallStatusServices(nullptr);
        InstallModeServices(nullptr);
        SetFrameRate(30);
        SetTimeDisplayMode(DISPTIME_FRAMES);
    }

    // A node under the scene's root whose position is keyed at the frames.
    INode* KeyedNode(std::initializer_list<int> frames)
    {
        // The first call builds the scene and later calls add to it, so several nodes can share
        // one root. The scene is made current before Construct runs.
        if (!m_scene) {
            m_scene = std::make_unique<Scene>();
            SetCurrentScene(m_scene.get());
            m_scene->Construct();
        }
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        m_scene->GetRootNode()->AttachChild(node, FALSE);
        // Keys are created between AnimateOn and AnimateOff, so animate mode does not stay on for
        // the calls under test. An empty list leaves a node with no keys made here, which suits a
        // test that needs a key at a tick of its own choosing.
        AnimateOn();
        for (int frame : frames)
            Position(node)->CreateKeys(frame * kFrame, KEY_CHANNEL_POS);
        AnimateOff();
        return node;
    }
    static Control* Position(INode* node) { return node->GetTMController()->GetPositionController(); }
    static std::vector<TimeValue> KeyTimes(Control* c)
    {
        std::vector<TimeValue> times;
        for (int i = 0; i < c->NumKeys(); ++i)
            times.push_back(c->GetKeyTime(i));
        return times;
    }

    // SetUp installs the addresses of these doubles, so they have to be members: they stay alive
    // until TearDown has uninstalled them.
    TimeModes m_modes;
    TimeTags m_tags;
    Redraws m_redraws;
    std::unique_ptr<Scene> m_scene;
};

// A chunk that is not exactly four bytes becomes -1 instead of being skipped, so positions still
// line up with IdsOf and a value of the wrong size fails the comparison.
std::vector<int> IntsOf(const Chunks& chunks)
{
    std::vector<int> values;
    for (const Chunk& c : chunks)
        values.push_back(c.data.size() == 4 ? static_cast<int>(ReadU32LE(c.data.data())) : -1);
    return values;
}

std::vector<USHORT> IdsOf(const Chunks& chunks)
{
    std::vector<USHORT> ids;
    for (const Chunk& c : chunks)
        ids.push_back(c.id);
    return ids;
}

TEST_F(TimeSettingsTest, ResetBringsTheDefaultsBackInOrder)
{
    // Each setting assigned here differs from its default, so the reset has to change it and
    // cannot pass by leaving it alone.
    SetFrameRate(25);
    SetTimeDisplayMode(DISPTIME_SMPTE);
    m_modes.start = 800;
    m_modes.end = 4000;
    m_modes.time = 1600;
    m_modes.realTime = m_modes.activeOnly = m_modes.loop = FALSE;
    m_modes.direction = 2;

    ResetTimeConfiguration();

    EXPECT_EQ(30, GetFrameRate());
    EXPECT_EQ(DISPTIME_FRAMES, GetTimeDisplayMode());
    const std::vector<std::string> expected = {"start 0",   "end 16000",   "start 0",   "time 0",    "realtime 1",
                                               "active 1",  "direction 0", "loop 1",    "keystep 0", "keystep 1",
                                               "keystep 2", "keystep 3",   "keystep 4", "keystep 5"};
    // The whole call list is compared, so an extra, absent or reordered call fails. The start is
    // told twice, on both sides of the end, and the six key steps come last.
    EXPECT_EQ(expected, m_modes.log);
    for (BOOL on : m_modes.keySteps)
        EXPECT_TRUE(on);
}

TEST_F(TimeSettingsTest, SaveWritesTheChunksInOrderAndLoadTakesThemBackWithTheTimeAtTheStart)
{
    SetFrameRate(25);
    SetTimeDisplayMode(DISPTIME_FRAMETICKS);
    m_modes.realTime = FALSE;
    m_modes.start = 1920;
    m_modes.end = 9600;
    // The time lies inside the range but away from its start. It is saved as 4800, yet the load
    // must give 1920, which shows that the stored time is not what comes back.
    m_modes.time = 4800;
    m_modes.direction = 1;
    m_modes.loop = FALSE;

    MemorySave save;
    ASSERT_EQ(IO_OK, SaveTimeConfiguration(&save));
    const Chunks chunks = ChunksIn(save.bytes);
    EXPECT_EQ((std::vector<USHORT>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x100, 0x110, 0x120}), IdsOf(chunks));
    EXPECT_EQ((std::vector<int>{25, 2, 0, 1, 1920, 9600, 4800, TimeTags::kMarker, 1, 0}), IntsOf(chunks));

    // A second double, together with the rate and display mode set back by hand, makes sure that
    // the values checked below came from the bytes and were not left over from the save.
    TimeModes fresh;
    InstallModeServices(&fresh);
    SetFrameRate(30);
    SetTimeDisplayMode(DISPTIME_FRAMES);
    MemoryLoad load(save.bytes);
    EXPECT_EQ(IO_OK, LoadTimeConfiguration(&load));
    EXPECT_EQ(25, GetFrameRate());
    EXPECT_EQ(DISPTIME_FRAMETICKS, GetTimeDisplayMode());
    EXPECT_EQ(1920, fresh.start);
    EXPECT_EQ(9600, fresh.end);
    EXPECT_EQ(1920, fresh.time);
    EXPECT_FALSE(fresh.realTime);
    EXPECT_TRUE(fresh.activeOnly);
    EXPECT_EQ(1, fresh.direction);
    EXPECT_FALSE(fresh.loop);
    EXPECT_EQ(TimeTags::kMarker, m_tags.loaded);
    // The local double is about to go out of scope, so the fixture's own must be installed again
    // before TearDown shuts the subsystem down.
    InstallModeServices(&m_modes);
}

TEST_F(TimeSettingsTest, SaveStopsAtTheFirstWriteError)
{
    MemorySave save;
    save.failFromWrite = 2;
    EXPECT_EQ(IO_ERROR, SaveTimeConfiguration(&save));
}

// Hand-built blocks: what the modes are told, and what the load answers.
TEST_F(TimeSettingsTest, LoadTable)
{
    const auto value = [](USHORT id, int v) { return Chunk{id, Int32Bytes(v)}; };
    // The log holds the calls the modes receive, in order. In the first case 20000 is not below
    // the current end, so the end goes to 20001, then start and time to 20000, and the block's own
    // end of 24000 follows. INT_MAX has no larger end, so that start is dropped while the loop
    // chunk after it still counts. The two-byte 0x30 stops the load: direction 2, already applied,
    // stays, and the loop chunk behind it is not reached.
    struct Case {
        const char* what;
        Chunks block;
        IOResult result;
        std::vector<std::string> log;
    } cases[] = {
        {"a start not below the end moves the end first",
         {value(0x50, 20000), value(0x60, 24000)},
         IO_OK,
         {"end 20001", "start 20000", "time 20000", "end 24000"}},
        {"a start no end can follow is refused", {value(0x50, INT_MAX), value(0x120, 1)}, IO_OK, {"loop 1"}},
        {"the stored time is not read", {value(0x70, 3200)}, IO_OK, {}},
        {"unknown chunks are passed over", {value(0x99, 1), value(0x120, 0)}, IO_OK, {"loop 0"}},
        {"a cut value stops the load with its error",
         {value(0x110, 2), Chunk{0x30, {1, 0}}, value(0x120, 0)},
         IO_ERROR,
         {"direction 2"}},
        {"an empty block answers at once", {}, IO_OK, {}},
    };
    // Each case gets a new double, because the range left by one case would alter the calls that
    // the next one makes.
    for (const Case& c : cases) {
        TimeModes modes;
        InstallModeServices(&modes);
        MemoryLoad load(c.block);
        EXPECT_EQ(c.result, LoadTimeConfiguration(&load)) << c.what;
        EXPECT_EQ(c.log, modes.log) << c.what;
    }
    InstallModeServices(&m_modes);

    // A display mode a damaged file made up changes nothing.
    SetTimeDisplayMode(DISPTIME_SMPTE);
    // SMPTE was chosen because it is not the default: a load that fell back to frames on the
    // unknown value 9 would be noticed, not just one that stored it.
    MemoryLoad damaged(Chunks{value(0x20, 9)});
    EXPECT_EQ(IO_OK, LoadTimeConfiguration(&damaged));
    EXPECT_EQ(DISPTIME_SMPTE, GetTimeDisplayMode());
}

TEST(TimeMaps, RangeAndFactorExamples)
{
    // Inside the old range times are scaled; outside it they are shifted with the nearer end.
    // Frame 50 of 0-100 becomes 100 of 0-200, but frame 150 is 50 past the end and becomes 200 +
    // 50 = 250, not 300. Frame -10 becomes 50 - 10 = 40. The last row would reach 3999999999 and
    // is held at the largest int.
    struct RangeCase {
        TimeValue t, oldStart, oldEnd, newStart, newEnd, expected;
    } ranges[] = {
        {50 * kFrame, 0, 100 * kFrame, 0, 200 * kFrame, 100 * kFrame},
        {150 * kFrame, 0, 100 * kFrame, 0, 200 * kFrame, 250 * kFrame},
        {-10 * kFrame, 0, 100 * kFrame, 50 * kFrame, 200 * kFrame, 40 * kFrame},
        {1, 0, 3, 0, 2, 0},          // truncated
        {500, 500, 500, 0, 1000, 0}, // an empty old range counts as one tick
        {2000000000, 0, 1, 0, 2000000000, 2147483647},
    };
    for (const RangeCase& c : ranges)
        EXPECT_EQ(c.expected, MapTimeToRange(c.t, c.oldStart, c.oldEnd, c.newStart, c.newEnd)) << c.t;

    // The product is formed before the division, so 300 * 4 / 3 is exactly 400. Division truncates
    // toward zero (-7 / 2 gives -3), results beyond an int are held at its limits, and a zero
    // denominator returns the time unchanged.
    struct FactorCase {
        TimeValue t;
        int numerator, denominator;
        TimeValue expected;
    } factors[] = {
        {300, 4, 1, 1200},
        {300, 4, 3, 400},
        {-7, 1, 2, -3},
        {1000000000, 4, 1, 2147483647},
        {-1000000000, 4, 1, -2147483647 - 1},
        {300, 4, 0, 300},
    };
    for (const FactorCase& c : factors)
        EXPECT_EQ(c.expected, ScaleTimeByFactor(c.t, c.numerator, c.denominator)) << c.t << " " << c.denominator;
}

TEST_F(TimeSettingsTest, RescaleTimeMovesEveryKeyOnceAndTheRangeTimeAndTags)
{
    INode* a = KeyedNode({0, 50, 150});
    INode* b = KeyedNode({10});
    // b's transform shares a's position track: it must move once.
    ASSERT_TRUE(b->GetTMController()->AssignController(Position(a), 0));
    INode* c = KeyedNode({20, 100});
    m_modes.time = 100 * kFrame;

    RescaleTime(0, 100 * kFrame, 0, 200 * kFrame);

    // Frame 50 goes to 100 once. Had the shared track been visited through both nodes, 100 would
    // have moved again to 200. Frame 150 lies past the old end and shifts by 100 to 250.
    EXPECT_EQ((std::vector<TimeValue>{0, 100 * kFrame, 250 * kFrame}), KeyTimes(Position(a)));
    EXPECT_EQ(Position(a), Position(b));
    EXPECT_EQ((std::vector<TimeValue>{40 * kFrame, 200 * kFrame}), KeyTimes(Position(c)));
    EXPECT_EQ((std::vector<TimeValue>{100 * kFrame}), m_tags.remapped);
    EXPECT_EQ(0, m_modes.start);
    EXPECT_EQ(200 * kFrame, m_modes.end);
    // The current time is not mapped as the keys are: frame 100 is still inside 0-200, so it
    // stays, although a key at frame 100 went to 200.
    EXPECT_EQ(100 * kFrame, m_modes.time);
    EXPECT_EQ(std::vector<int>{100 * kFrame}, m_redraws.times);
}

TEST_F(TimeSettingsTest, RescaleTimeToALaterRangeSetsItWholeAndClampsTheTime)
{
    INode* a = KeyedNode({0, 100});
    m_modes.time = 20 * kFrame;

    // The new start lies beyond the old end, so the two ends cannot simply be stored start first
    // without passing through an inverted range. Frame 20 falls below the new start and is raised
    // to 200.
    RescaleTime(0, 100 * kFrame, 200 * kFrame, 300 * kFrame);

    EXPECT_EQ((std::vector<TimeValue>{200 * kFrame, 300 * kFrame}), KeyTimes(Position(a)));
    EXPECT_EQ(200 * kFrame, m_modes.start);
    EXPECT_EQ(300 * kFrame, m_modes.end);
    EXPECT_EQ(200 * kFrame, m_modes.time);
}

TEST_F(TimeSettingsTest, AFileAtAnotherTickRateIsConvertedAndABadDenominatorChangesNothing)
{
    INode* a = KeyedNode({});
    AnimateOn();
    Position(a)->CreateKeys(300, KEY_CHANNEL_POS);
    AnimateOff();
    m_modes.start = 100;
    m_modes.end = 200;
    m_modes.time = 150;

    RescaleKeysForFrameRate(4, 0);
    RescaleKeysForFrameRate(4, -1);
    EXPECT_EQ(std::vector<TimeValue>{300}, KeyTimes(Position(a)));
    // The log is empty, so a refused denominator does not even write the same range back. The
    // direct assignments to the double's fields above are not logged.
    EXPECT_TRUE(m_modes.log.empty());

    // Here the current time is scaled along with keys and range, unlike in RescaleTime: times
    // four, 150 becomes 600 within 400-800.
    RescaleKeysForFrameRate(4, 1);
    EXPECT_EQ(std::vector<TimeValue>{1200}, KeyTimes(Position(a)));
    EXPECT_EQ(400, m_modes.start);
    EXPECT_EQ(800, m_modes.end);
    EXPECT_EQ(600, m_modes.time);
}

} // namespace
