// The core's small services: scene state, random values, the unit lists and
// preferences, and the Modify panel callbacks.
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/ModifyPanel.h>
#include <orvane/services/RandGenerator.h>
#include <orvane/services/SceneState.h>
#include <orvane/services/UnitChoices.h>

#include <revoka/UndoManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Has nothing to undo; its presence in the undo list is what matters.
struct Step : UndoObject {
    void UndoRedo(int) override {}
};

TEST(SceneState, UndoStepsAndTheFlagBothMarkTheSceneChanged)
{
    // Sets a known baseline, since the flag and the undo list are shared by the whole process.
    SetSaveRequiredFlag(0);
    EXPECT_FALSE(IsSaveRequired());
    // A non-zero value is stored as a plain TRUE: 5 goes in and 1 comes out.
    SetSaveRequiredFlag(5);
    EXPECT_EQ(GetSaveRequiredFlag(), TRUE);
    SetSaveRequiredFlag(0);
    EXPECT_FALSE(IsSaveRequired());

    getUndoMgr()->addOp(new Step, "Move");
    EXPECT_TRUE(IsSaveRequired()) << "an undo step is a change";
    // Flushing the undo list keeps the state when it is kept and restored
    // around the reset.
    BOOL kept = GetSaveRequiredFlag();
    getUndoMgr()->reset(1, 0);
    SetSaveRequiredFlag(kept);
    EXPECT_TRUE(IsSaveRequired());
    SetSaveRequiredFlag(0);
    EXPECT_FALSE(IsSaveRequired()) << "saving forgets the steps counted so far";
}

TEST(SceneState, ClampedSettings)
{
    // Out-of-range values are raised to the lowest allowed one and not refused: -3 becomes 0
    // objects, and a layer depth of 0 becomes 1.
    SetCurObjectCount(-3);
    EXPECT_EQ(GetCurObjectCount(), 0);
    SetMaximumGBufferLayerDepth(0);
    EXPECT_EQ(GetMaximumGBufferLayerDepth(), 1);
    BuildHotTable(1);
    BuildHotTable(7); // not a colour standard: the table stays
    EXPECT_EQ(GetHotTableStandard(), 1);
}

TEST(RandGenerator, SeededSequenceRepeatsAndStaysIn16Bits)
{
    // Two generators share a seed and one differs by 1, so the loop can check repetition and
    // dependence on the seed together.
    RandGenerator a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        // Drawn once per pass and kept, so that a and b stay in step for the comparison.
        int va = a.Rand16();
        ASSERT_GE(va, 0);
        ASSERT_LE(va, 0xFFFF);
        ASSERT_EQ(va, b.Rand16());
        // Once a difference is found the short circuit stops drawing from c, which is fine because
        // one difference is enough.
        differs = differs || va != c.Rand16();
    }
    EXPECT_TRUE(differs);

    // Seeding again restarts the sequence; the values are not constant.
    a.Seed(1234);
    std::vector<int> values;
    for (int i = 0; i < 16; ++i)
        values.push_back(a.Rand16());
    EXPECT_NE(values.front(), values.back());
    b.Seed(1234);
    // b has drawn 1000 values by now, so an equal first value shows that Seed resets the whole
    // state.
    EXPECT_EQ(b.Rand16(), values.front());
}

// Collects a list through its First and Next pair, stopping at the null. The position is kept
// behind the functions, not in an argument, so two walks of one list must not be interleaved.
std::vector<std::string> Walk(const char* (*first)(), const char* (*next)())
{
    std::vector<std::string> names;
    for (const char* name = first(); name; name = next())
        names.push_back(name);
    return names;
}

TEST(UnitChoices, ListsFollowTheStoredIndices)
{
    struct Case {
        const char* (*first)();
        const char* (*next)();
        size_t count;
        size_t index;
        const char* name;
    };
    const Case cases[] = {
        {GetFirstMetricDisp, GetNextMetricDisp, 4, UNIT_METRIC_DISP_CM, "Centimeters"},
        {GetFirstUSDisp, GetNextUSDisp, 6, UNIT_US_DISP_DEC_FT, "Dec. Feet"},
        {GetFirstFraction, GetNextFraction, 9, 3, "1/8"},
        {GetFirstUnitName, GetNextUnitName, UNITS_COUNT, UNITS_MILLIMETERS, "Millimeters"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = Walk(c.first, c.next);
        // Stops the test on a wrong length, because the next line indexes the vector without a
        // bounds check.
        ASSERT_EQ(names.size(), c.count) << c.name;
        EXPECT_EQ(names[c.index], c.name);
        // The walk has already received one null; asking again must not wrap round to entry 0.
        EXPECT_EQ(c.next(), nullptr) << "stays at the end";
        EXPECT_EQ(Walk(c.first, c.next), names) << "First starts again";
    }
}

int g_unitsChanges = 0;
// Notifications take a plain function pointer, so the count lives in a global.
void CountUnitsChange(void*, NotifyInfo*)
{
    ++g_unitsChanges;
}

TEST(UnitChoices, UsDefaultUnitRefusesOtherValuesAndTellsChanges)
{
    // Set before registering, so that a change from whatever unit was active is not counted.
    SetUSDefaultUnit(US_DEFAULT_UNIT_FEET);
    RegisterNotification(CountUnitsChange, nullptr, NOTIFY_UNITS_CHANGE);
    g_unitsChanges = 0;
    // The refused 2 and -1 send nothing, the first switch to inches sends one broadcast and
    // repeating it sends none, which makes the count 1.
    SetUSDefaultUnit(2);
    SetUSDefaultUnit(-1);
    EXPECT_EQ(GetUSDefaultUnit(), US_DEFAULT_UNIT_FEET);
    SetUSDefaultUnit(US_DEFAULT_UNIT_INCHES);
    SetUSDefaultUnit(US_DEFAULT_UNIT_INCHES);
    EXPECT_EQ(GetUSDefaultUnit(), US_DEFAULT_UNIT_INCHES);
    EXPECT_EQ(g_unitsChanges, 1) << "one broadcast per real change";
    // The same function, parameter and code as at registration identify the entry to remove. The
    // unit is restored afterwards, without a call to the counter.
    UnRegisterNotification(CountUnitsChange, nullptr, NOTIFY_UNITS_CHANGE);
    SetUSDefaultUnit(US_DEFAULT_UNIT_FEET);
}

TEST(UnitChoices, PreferencesRefuseValuesThatWouldBreakSpinnersAndViews)
{
    struct Case {
        void (*set)(float);
        float (*get)();
        float good;
        float bad;
    };
    // Each bad value follows a good one, which must survive it. NaN has its own row because it
    // compares false with everything, so a plain "step <= 0" check would let it pass. Speed
    // accepts a negative value but not an infinite one.
    const Case cases[] = {
        {SetSnapSpinValue, GetSnapSpinValue, 0.5f, 0.0f},
        {SetSnapSpinValue, GetSnapSpinValue, 2.0f, -1.0f},
        {SetRotationIncrement, GetRotationIncrement, 0.25f, std::nanf("")},
        {SetRotationIncrement, GetRotationIncrement, 0.75f, -0.5f},
        {SetPerspMouseSpeed, GetPerspMouseSpeed, -100.0f, INFINITY},
    };
    for (const Case& c : cases) {
        c.set(c.good);
        c.set(c.bad);
        EXPECT_EQ(c.get(), c.good) << "refused " << c.bad;
    }
    SetSnapSpinner(7);
    EXPECT_EQ(GetSnapSpinner(), TRUE);
    SetSnapSpinner(FALSE);
}

// Counts its calls and can unregister another callback, or itself, in the middle of a rebuild
// request.
struct Rebuilds : ModifyPanelCallback {
    void RequestStackRebuild() override
    {
        ++count;
        if (dropOnCall)
            UnRegisterModifyPanelCallback(dropOnCall);
    }
    int count = 0;
    ModifyPanelCallback* dropOnCall = nullptr;
};

// Registering a twice must still give one call, and null is ignored. In the first request a runs
// and drops b, so b neither counts nor drops a, and c is still reached although the list shrank
// during the walk.
TEST(ModifyPanel, EachRegisteredCallbackRebuildsOnceEvenWhenOneUnregistersAnother)
{
    Rebuilds a, b, c;
    RegisterModifyPanelCallback(&a);
    RegisterModifyPanelCallback(&a);
    RegisterModifyPanelCallback(&b);
    RegisterModifyPanelCallback(&c);
    RegisterModifyPanelCallback(nullptr);
    a.dropOnCall = &b;
    b.dropOnCall = &a;
    RequestModifyPanelStackRebuild();
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 0) << "dropped before its turn";
    EXPECT_EQ(c.count, 1);

    a.dropOnCall = nullptr;
    RequestModifyPanelStackRebuild();
    EXPECT_EQ(a.count, 2);
    // The callbacks are locals, so they must leave the registry before the test returns; b was
    // already dropped by a.
    UnRegisterModifyPanelCallback(&a);
    UnRegisterModifyPanelCallback(&c);
    // With a and c gone this request reaches neither, so c stays at the 2 calls from the earlier
    // requests.
    RequestModifyPanelStackRebuild();
    EXPECT_EQ(c.count, 2);
}

} // namespace
