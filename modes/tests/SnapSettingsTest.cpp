// The snap state: the rounders, the type and step setters, the reset, and
// the three configuration chunks byte for byte, with old files, damaged
// chunks and values that would divide by zero or never settle the grid.
#include <modes/GridManager.h>
#include <modes/HomeGrid.h>
#include <modes/SnapSettings.h>

#include <services/neutral/NeutralStatusServices.h>

#include <scene/Scene.h>

#include <orvane/interact/OsnapManager.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
// The boundary between two layouts of the steps chunk: a file of this version has no extra field,
// while one version lower carries four more bytes that the load drops.
constexpr DWORD kCurrentVersion = 0xF3C0000;

// The table values are easier to read in degrees, while RoundAngle takes and answers radians.
float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

class StatusRecorder : public NeutralStatusServices {
  public:
    void StatusSetButtonCheck(int command, BOOL checked) override
    {
        log.push_back("check " + std::to_string(command) + "=" + std::to_string(checked));
    }
    // Entries count from 0 while snap types count from 1, so type 2 is logged as entry 1.
    BOOL StatusSetButtonFlyout(int command, int entry) override
    {
        log.push_back("flyout " + std::to_string(command) + "=" + std::to_string(entry));
        return TRUE;
    }
    std::vector<std::string> log;
};

// Copies the bits instead of converting the value, and then writes them low byte first, as the
// chunk holds them.
std::vector<BYTE> FloatBytes(float value)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::vector<BYTE> out;
    AppendU32LE(out, bits);
    return out;
}

// Builds a chunk body with all floats ahead of all ints, the order both the grid and the steps
// chunk use. Two floats and nine ints make 44 bytes.
std::vector<BYTE> Fields(std::initializer_list<float> floats, std::initializer_list<int> ints)
{
    std::vector<BYTE> out;
    for (float f : floats) {
        const std::vector<BYTE> b = FloatBytes(f);
        out.insert(out.end(), b.begin(), b.end());
    }
    for (int i : ints)
        AppendU32LE(out, static_cast<DWORD>(i));
    return out;
}

// A fresh reset state over a scene with a snap manager and a recording
// status panel.
class SnapFixture : public ::testing::Test {
  protected:
    // The manager has to be in the current scene before Reset, which also sets the manager's
    // options. Reset reports to the status panel too, so the log is emptied last and a test sees
    // only its own entries.
    void SetUp() override
    {
        scene.osnapManager = NewOsnapManager();
        SetCurrentScene(&scene);
        InstallStatusServices(&status);
        Snaps().Reset();
        status.log.clear();
    }
    // The scene is withdrawn before its manager is destroyed, so nothing can reach the manager
    // through the current scene in between.
    void TearDown() override
    {
        InstallStatusServices(nullptr);
        SetCurrentScene(nullptr);
        DestroyOsnapManager(scene.osnapManager);
        scene.osnapManager = nullptr;
    }
    // The snap state is global and shared by the tests, hence the reset in SetUp.
    static SnapState& Snaps() { return GetSnapState(); }
    OsnapManager& Manager() { return *scene.osnapManager; }

    Scene scene;
    StatusRecorder status;
};

TEST_F(SnapFixture, RoundersRoundHalvesAwayFromZeroOnTheirSteps)
{
    // 7.5 / 5 is 1.5 and goes up to 2 steps, 7.4 / 5 is 1.48 and goes down to 1. The negative half
    // moves away from zero as well, to -10 and not -5.
    EXPECT_FLOAT_EQ(10.0f, RoundToMultiple(7.5f, 5.0f));
    EXPECT_FLOAT_EQ(-10.0f, RoundToMultiple(-7.5f, 5.0f));
    EXPECT_FLOAT_EQ(5.0f, RoundToMultiple(7.4f, 5.0f));

    // Both switches are off after a reset, so one toggle turns them on.
    Snaps().ToggleAngle();
    Snaps().TogglePercent();
    // The step is the reset value of 5 degrees. In the scaled rows 3 degrees still goes up to 5
    // and 1 degree down to 0, the same as plain rounding to that step would give.
    const struct {
        float degrees;
        BOOL scaled;
        float expected;
    } angles[] = {
        {7.4f, FALSE, 5.0f}, {7.6f, FALSE, 10.0f}, {-7.6f, FALSE, -10.0f}, {3.0f, TRUE, 5.0f}, {1.0f, TRUE, 0.0f},
    };
    for (const auto& c : angles) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(Radians(c.expected), Snaps().RoundAngle(Radians(c.degrees), c.scaled, FALSE), 1e-5f);
    }
    // The step is in percent and the value is a fraction: with a step of 10, 0.149 is 1.49 steps
    // and becomes 0.1, while 0.151 becomes 0.2.
    EXPECT_NEAR(0.1f, Snaps().RoundPercent(0.149f), 1e-6f);
    EXPECT_NEAR(0.2f, Snaps().RoundPercent(0.151f), 1e-6f);
    const Quat q = Snaps().RoundQuatAngle(QFromAngAxis(Radians(7.6f), Point3(0, 0, 1)));
    float angle = 0.0f;
    Point3 axis;
    AngAxisFromQ(q, &angle, axis);
    // A rotation can come back as the opposite axis with a negated angle, so only the size of the
    // angle is compared.
    EXPECT_NEAR(Radians(10.0f), std::fabs(angle), 1e-5f);

    Snaps().ToggleAngle();
    Snaps().TogglePercent();
    EXPECT_FLOAT_EQ(Radians(7.4f), Snaps().RoundAngle(Radians(7.4f), TRUE, FALSE)) << "off: unchanged";
    // The last argument rounds even with the angle snap off: 7.4 degrees becomes 5.
    EXPECT_NEAR(Radians(5.0f), Snaps().RoundAngle(Radians(7.4f), FALSE, TRUE), 1e-5f) << "forced";
    EXPECT_FLOAT_EQ(0.149f, Snaps().RoundPercent(0.149f));
    EXPECT_EQ((std::vector<std::string>{"check 40074=1", "check 40223=1", "check 40074=0", "check 40223=0"}),
              status.log);
}

TEST_F(SnapFixture, SetTypeRefusesTheCurrentTypeAndTypesOutsideOneToThree)
{
    // Type 3 is in the list because it is the current one after a reset; setting it again is
    // refused like an invalid type.
    for (int type : {0, 4, 3, -1})
        EXPECT_FALSE(Snaps().SetType(type)) << type;
    EXPECT_TRUE(status.log.empty());
    EXPECT_TRUE(Snaps().SetType(2));
    EXPECT_EQ(2, Snaps().GetType());
    EXPECT_EQ(std::vector<std::string>{"flyout 40072=1"}, status.log);
}

// Zero or negative steps would divide by zero in the rounders; a grid with
// fewer than two lines per major line never settles.
TEST_F(SnapFixture, SettersKeepTheirValueForStepsAndGridsThatCannotWork)
{
    // NaN and infinity need their own rows: NaN makes every ordering comparison false, so a test
    // for "zero or less" would let it through, and infinity is greater than zero.
    const float bad[] = {0.0f, -1.0f, NAN, INFINITY};
    for (float step : bad) {
        EXPECT_FALSE(Snaps().SetAngleStep(step));
        EXPECT_FALSE(Snaps().SetPercentStep(step));
        EXPECT_FALSE(Snaps().SetGridSpacing(step));
    }
    EXPECT_FALSE(Snaps().SetStrength(0));
    // The count is cut to a whole number, so 1.9 means one line and is refused, while 4.9 below is
    // accepted as 4.
    for (float lines : {1.9f, 0.0f, -3.0f, NAN})
        EXPECT_FALSE(Snaps().SetGridMajorLines(lines));
    EXPECT_EQ(5.0f, Snaps().GetAngleStep());
    EXPECT_EQ(10.0f, Snaps().GetPercentStep());
    EXPECT_EQ(8, Snaps().GetStrength());
    EXPECT_EQ(10.0f, Snaps().GetGridSpacing());
    EXPECT_EQ(10, Snaps().GetGridMajorLines());

    EXPECT_TRUE(Snaps().SetGridMajorLines(4.9f));
    EXPECT_EQ(4, Snaps().GetGridMajorLines()) << "truncated";
    EXPECT_TRUE(Snaps().SetGridSpacing(25.0f));
    // The spacing is not kept in the snap state alone; the setter passes it on to the home grid.
    EXPECT_EQ(25.0f, GetHomeGridSpacing());
}

TEST_F(SnapFixture, ResetPutsBackTheStartValuesAndTheManagerOptions)
{
    // Everything the reset is expected to restore is first moved away from its start value, or the
    // checks below would pass without a reset.
    Snaps().SetAngleStep(15.0f);
    Snaps().SetGridSpacing(40.0f);
    Snaps().SetType(1);
    Snaps().ToggleAngle();
    Manager().setactive(1);
    Manager().SetAFlag(kOsnapAxisConstraints | kOsnapSnapToFrozen);
    Manager().ClearAFlag(kOsnapDisplayBits);
    Manager().SetMarkerSize(4);
    Manager().sethilite(Color(1.0f, 0.0f, 0.0f));
    GridMgrToggleFloating();
    GridMgrSetDisplaySwitch(0);
    status.log.clear();

    Snaps().Reset();
    EXPECT_EQ(5.0f, Snaps().GetAngleStep());
    EXPECT_EQ(10.0f, GetHomeGridSpacing());
    EXPECT_EQ(3, Snaps().GetType());
    EXPECT_FALSE(Snaps().IsAngleOn());
    EXPECT_FALSE(Manager().getactive());
    EXPECT_TRUE(Manager().TestAFlag(2) && Manager().TestAFlag(4));
    EXPECT_FALSE(Manager().TestAFlag(kOsnapAxisConstraints) || Manager().TestAFlag(kOsnapSnapToFrozen));
    EXPECT_EQ(kOsnapResetMarkerSize, Manager().GetMarkerSize());
    EXPECT_EQ(0.0f, Manager().gethilite().r);
    EXPECT_EQ(0u, GridMgrOptions() & (kGridOptFloating | kGridOptAutoActivation | kGridOptObjectSpaceAlign));
    EXPECT_EQ(1, GridMgrGetDisplaySwitch());
    // The reset reports all three buttons, including the percent one that had not changed, and
    // then the flyout entry for type 3.
    EXPECT_EQ((std::vector<std::string>{"check 40072=0", "check 40074=0", "check 40223=0", "flyout 40072=2"}),
              status.log);
    // GetSettings fills the structure even when it answers FALSE, so the fields can be checked
    // after the refusal.
    SnapInfo info;
    EXPECT_FALSE(Snaps().GetSettings(&info)) << "nothing sets the snaps-apply switch";
    EXPECT_EQ(3, info.snapType);
    EXPECT_EQ(8, info.strength);
    EXPECT_EQ(4, info.snapSwitch[3]);
}

TEST_F(SnapFixture, TheChunksAreWrittenFieldByField)
{
    Snaps().SetGridSpacing(25.0f);
    Snaps().SetGridMajorLines(5.0f);
    Snaps().SetAngleStep(15.0f);
    // Percent is switched on and angle left off, so that the last ints of the steps chunk differ
    // and a swapped pair would show.
    Snaps().TogglePercent();
    Manager().setactive(1);
    MemorySave save;
    EXPECT_EQ(IO_OK, Snaps().Save(&save));
    const Chunks chunks = save.TopChunks();
    ASSERT_EQ(3u, chunks.size());
    EXPECT_EQ(kHomeGridChunk, chunks[0].id);
    EXPECT_EQ(Fields({25.0f}, {5, 1}), chunks[0].data);
    EXPECT_EQ(kSnapStepsChunk, chunks[1].id);
    // After the angle and percent steps come the type, the strength, four switches, and then the
    // on states of the snap manager, the angle snap and the percent snap.
    EXPECT_EQ(Fields({15.0f, 10.0f}, {3, 8, 1, 2, 3, 4, 1, 0, 1}), chunks[1].data);
    EXPECT_EQ(44u, chunks[1].data.size());
    EXPECT_EQ(kOsnapManagerChunk, chunks[2].id);

    // The write fails from the start, and Save has to pass that on instead of answering IO_OK.
    MemorySave failing;
    failing.failFromWrite = 1;
    EXPECT_EQ(IO_ERROR, Snaps().Save(&failing));
}

TEST_F(SnapFixture, AFileBringsBackWhatWasSaved)
{
    Snaps().SetGridSpacing(25.0f);
    Snaps().SetGridMajorLines(5.0f);
    Snaps().SetAngleStep(15.0f);
    Snaps().ToggleAngle();
    Manager().SetMarkerSize(7);
    MemorySave save;
    ASSERT_EQ(IO_OK, Snaps().Save(&save));
    // Puts the start values back, so what the checks find afterwards can only have come from the
    // file.
    Snaps().Reset();

    MemoryLoad load(save.bytes);
    load.fileVersion = kCurrentVersion;
    EXPECT_EQ(IO_OK, Snaps().Load(&load));
    EXPECT_EQ(25.0f, GetHomeGridSpacing());
    EXPECT_EQ(5, GetHomeGridMajorLines());
    EXPECT_EQ(15.0f, Snaps().GetAngleStep());
    EXPECT_TRUE(Snaps().IsAngleOn());
    EXPECT_EQ(7, Manager().GetMarkerSize());
}

// Loads of hand-made chunks: what each leaves and what the load answers.
TEST_F(SnapFixture, LoadsOfOldUnknownDamagedAndUnworkableChunks)
{
    const std::vector<BYTE> steps = Fields({15.0f, 20.0f}, {2, 9, 0, 0, 0, 1, 0, 1, 0});
    // The 99 stands where the older layout has its extra four bytes. If the load did not drop
    // them, its bits would be taken for the type and each later field would be read one place off.
    const std::vector<BYTE> oldSteps = Fields({15.0f, 20.0f, 99.0f}, {1, 9, 0, 0, 0, 1, 0, 1, 0});
    const std::vector<BYTE> badType = Fields({15.0f, 20.0f}, {7, 9, 0, 0, 0, 1, 0, 1, 0});
    // Both steps are unusable here, yet the type and strength in the same chunk are applied: a bad
    // field of this chunk is refused on its own.
    const std::vector<BYTE> zeroSteps = Fields({0.0f, -2.0f}, {2, 9, 0, 0, 0, 1, 0, 1, 0});
    const std::vector<BYTE> zeroStrength = Fields({15.0f, 20.0f}, {2, 0, 0, 0, 0, 1, 0, 1, 0});
    const std::vector<BYTE> negativeStrength = Fields({15.0f, 20.0f}, {2, -3, 0, 0, 0, 1, 0, 1, 0});
    std::vector<BYTE> cut = steps;
    // 20 bytes hold the two floats and three of the nine ints, so the data ends within the chunk
    // after valid steps have been read.
    cut.resize(20);
    // The reset values are type 3, steps 5 and 10, spacing 10 and strength 8; where a row expects
    // them, the load left that value alone. A grid chunk with a bad line count is refused whole,
    // so its good spacing of 30 is not taken. Refused values still answer IO_OK and later chunks
    // are read, while a chunk that ends early answers IO_ERROR and stops the load.
    const struct {
        const char* name;
        Chunks chunks;
        DWORD version;
        IOResult result;
        int type;
        float angleStep;
        float percentStep;
        float spacing;
        int strength;
    } cases[] = {
        {"current", {{kSnapStepsChunk, steps}}, kCurrentVersion, IO_OK, 2, 15.0f, 20.0f, 10.0f, 9},
        {"old file drops one int",
         {{kSnapStepsChunk, oldSteps}},
         kCurrentVersion - 1,
         IO_OK,
         1,
         15.0f,
         20.0f,
         10.0f,
         9},
        {"type outside 1-3", {{kSnapStepsChunk, badType}}, kCurrentVersion, IO_OK, 3, 15.0f, 20.0f, 10.0f, 9},
        {"zero steps kept", {{kSnapStepsChunk, zeroSteps}}, kCurrentVersion, IO_OK, 2, 5.0f, 10.0f, 10.0f, 9},
        {"unknown skipped",
         {{0x777, {1, 2, 3}}, {kHomeGridChunk, Fields({30.0f}, {4, 0})}},
         kCurrentVersion,
         IO_OK,
         3,
         5.0f,
         10.0f,
         30.0f,
         8},
        {"one line per major line refused, load goes on",
         {{kHomeGridChunk, Fields({30.0f}, {1, 0})}, {kSnapStepsChunk, steps}},
         kCurrentVersion,
         IO_OK,
         2,
         15.0f,
         20.0f,
         10.0f,
         9},
        {"zero spacing refused",
         {{kHomeGridChunk, Fields({0.0f}, {4, 0})}},
         kCurrentVersion,
         IO_OK,
         3,
         5.0f,
         10.0f,
         10.0f,
         8},
        {"half-read chunk applies nothing and ends the load",
         {{kSnapStepsChunk, cut}, {kHomeGridChunk, Fields({30.0f}, {4, 0})}},
         kCurrentVersion,
         IO_ERROR,
         3,
         5.0f,
         10.0f,
         10.0f,
         8},
        {"zero strength refused", {{kSnapStepsChunk, zeroStrength}}, kCurrentVersion, IO_OK, 2, 15.0f, 20.0f, 10.0f, 8},
        {"negative strength refused",
         {{kSnapStepsChunk, negativeStrength}},
         kCurrentVersion,
         IO_OK,
         2,
         15.0f,
         20.0f,
         10.0f,
         8},
        {"half-read grid",
         {{kHomeGridChunk, Fields({30.0f}, {4})}},
         kCurrentVersion,
         IO_ERROR,
         3,
         5.0f,
         10.0f,
         10.0f,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is global, so without this a row would start from what the previous one
        // loaded.
        Snaps().Reset();
        MemoryLoad load(c.chunks);
        load.fileVersion = c.version;
        EXPECT_EQ(c.result, Snaps().Load(&load));
        EXPECT_EQ(c.type, Snaps().GetType());
        EXPECT_EQ(c.angleStep, Snaps().GetAngleStep());
        EXPECT_EQ(c.percentStep, Snaps().GetPercentStep());
        EXPECT_EQ(c.spacing, GetHomeGridSpacing());
        EXPECT_EQ(c.strength, Snaps().GetStrength());
    }
    Snaps().Reset();
    MemoryLoad load({{kSnapStepsChunk, steps}});
    load.fileVersion = kCurrentVersion;
    Snaps().Load(&load);
    EXPECT_EQ(9, Snaps().GetStrength());
    // The last three ints of the chunk are 0, 1, 0: manager off, angle on, percent off.
    EXPECT_TRUE(Manager().getactive() == 0 && Snaps().IsAngleOn() && !Snaps().IsPercentOn());
}

} // namespace
