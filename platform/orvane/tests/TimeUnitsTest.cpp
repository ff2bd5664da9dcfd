/*
 * Checks that times and lengths survive the trip to text and back, and that changed settings send
 * a notice. The settings are shared by the whole process, so the time tests end by putting back 30
 * frames per second and the frame display, while the unit tests use a fixture that saves and
 * restores. Count tallies notices into a local counter of the test, which therefore unregisters it
 * before returning.
 */
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/UnitChoices.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Count(void* param, NotifyInfo*)
{
    ++*static_cast<int*>(param);
}

TEST(Time, LegalRatesAndTheirNotice)
{
    int last = 0;
    bool seen24 = false, seen25 = false, seen30 = false;
    for (int i = 1; i < TIME_TICKSPERSEC; ++i) {
        int r = LegalFrameRate(i);
        // A legal rate divides the ticks of a second evenly, so a frame is a whole number of
        // ticks, and a higher request must not give a lower rate.
        EXPECT_EQ(TIME_TICKSPERSEC % r, 0) << i;
        EXPECT_GE(r, last) << i;
        last = r;
        seen24 = seen24 || r == 24;
        seen25 = seen25 || r == 25;
        seen30 = seen30 || r == 30;
    }
    EXPECT_TRUE(seen24 && seen25 && seen30);
    EXPECT_EQ(LegalFrameRate(29), 30);

    int notices = 0;
    RegisterNotification(Count, &notices, NOTIFY_TIMEUNITS_CHANGE);
    // 4800 ticks over 30 frames make 160 a frame; over 25 they make 192.
    EXPECT_EQ(GetTicksPerFrame(), 160);
    SetFrameRate(30); // unchanged: no notice
    EXPECT_EQ(notices, 0);
    SetFrameRate(25);
    EXPECT_EQ(GetTicksPerFrame(), 192);
    SetTimeDisplayMode(DISPTIME_SMPTE);
    // One notice for the rate and one for the display mode, which share the same code.
    EXPECT_EQ(notices, 2);
    SetTimeDisplayMode(DISPTIME_FRAMES);
    SetFrameRate(30);
    UnRegisterNotification(Count, &notices);
}

TEST(Time, TextRoundTripsInEveryMode)
{
    struct Case {
        TimeDisp mode;
        TimeValue t;
        const char* text;
    };
    // The texts assume 160 ticks a frame. 4800 * 61 + 320 is 61 seconds and 2 frames, so 1:1:2;
    // 1610 is 10 frames and 10 ticks; 125 seconds and 7 ticks read 2:5:7.
    const Case cases[] = {
        {DISPTIME_FRAMES, 4800, "30"},
        {DISPTIME_FRAMES, -320, "-2"},
        {DISPTIME_SMPTE, 4800 * 61 + 320, "1:1:2"},
        {DISPTIME_FRAMETICKS, 1610, "10:10"},
        {DISPTIME_TIMETICKS, 4800 * 125 + 7, "2:5:7"},
    };
    for (const Case& c : cases) {
        SetTimeDisplayMode(c.mode);
        CStr text;
        TimeToString(c.t, text);
        EXPECT_STREQ(text.data(), c.text) << c.mode;
        TimeValue back = 0;
        EXPECT_TRUE(StringToTime(c.text, back)) << c.text;
        EXPECT_EQ(back, c.t) << c.text;
    }
    SetTimeDisplayMode(DISPTIME_FRAMES);
    TimeValue t = 77;
    for (const char* bad : {"", "abc", "1:2", "--3", "99999999999"})
        EXPECT_FALSE(StringToTime(bad, t)) << bad;
    // A refused text leaves the caller's value as it was.
    EXPECT_EQ(t, 77);
}

// Restores the unit settings a test changes.
class UnitsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        GetMasterUnitInfo(&m_type, &m_scale);
        GetUnitDisplayInfo(&m_disp);
    }
    // The US default unit is not saved here, so a test that changes it must set it back itself.
    void TearDown() override
    {
        SetMasterUnitInfo(m_type, m_scale);
        SetUnitDisplayInfo(&m_disp);
    }
    int m_type = 0;
    float m_scale = 1.0f;
    DispInfo m_disp;
};

TEST_F(UnitsTest, DisplayUnitsRoundTrip)
{
    SetMasterUnitInfo(UNITS_CENTIMETERS, 1.0f);
    EXPECT_NEAR(GetMasterScale(UNITS_METERS), 0.01, 1e-9);

    struct Case {
        int dispType;
        int sub;
        float value; // system units (cm)
        const char* text;
    };
    // Values are in centimetres: an inch is 2.54 and a foot 30.48, so 45.72 is one and a half
    // feet.
    const Case cases[] = {
        {UNITDISP_GENERIC, 0, 12.5f, "12.5"},
        {UNITDISP_METRIC, UNIT_METRIC_DISP_M, 250.0f, "2.5m"},
        {UNITDISP_METRIC, UNIT_METRIC_DISP_MM, 2.0f, "20mm"},
        {UNITDISP_US, UNIT_US_DISP_DEC_IN, 2.54f, "1\""},
        {UNITDISP_US, UNIT_US_DISP_DEC_FT, 30.48f, "1'"},
        {UNITDISP_US, UNIT_US_DISP_FRAC_IN, 3.81f, "1.5\""},
        {UNITDISP_US, UNIT_US_DISP_FRAC_FT, 45.72f, "1.5'"},
        {UNITDISP_US, 4, 30.48f, "1'"},
        {UNITDISP_US, 5, 45.72f, "1.5'"},
    };
    for (const Case& c : cases) {
        DispInfo d;
        d.dispType = c.dispType;
        d.metricDisp = c.sub;
        d.usDisp = c.sub;
        SetUnitDisplayInfo(&d);
        CStr text = FormatUniverseValue(c.value);
        EXPECT_STREQ(text.data(), c.text);
        BOOL valid = FALSE;
        EXPECT_NEAR(DecodeUniverseValue(text, &valid), c.value, 1e-3) << c.text;
        EXPECT_TRUE(valid) << c.text;
    }
    // Feet with inches follow the unit a bare number means.
    SetUSDefaultUnit(US_DEFAULT_UNIT_INCHES);
    DispInfo inches;
    inches.dispType = UNITDISP_US;
    inches.usDisp = 5;
    SetUnitDisplayInfo(&inches);
    // 45.72 cm is 18 inches, the length the table above expects as 1.5'.
    EXPECT_STREQ("18\"", FormatUniverseValue(45.72f).data());
    SetUSDefaultUnit(US_DEFAULT_UNIT_FEET);
    // A suffix names its own unit whatever the display.
    BOOL valid = FALSE;
    EXPECT_NEAR(DecodeUniverseValue("1km", &valid), 100000.0f, 1e-1);
    DecodeUniverseValue("3 parsecs", &valid);
    EXPECT_FALSE(valid);
}

TEST_F(UnitsTest, BadMasterUnitsAreRefusedAndChangesAnnounced)
{
    int notices = 0;
    RegisterNotification(Count, &notices, NOTIFY_UNITS_CHANGE);
    // Only the first of these five calls may take effect: the second repeats it, and a negative
    // scale, an unknown type and NaN are refused. Hence one notice, and metres at 2 remain.
    SetMasterUnitInfo(UNITS_METERS, 2.0f);
    SetMasterUnitInfo(UNITS_METERS, 2.0f);
    SetMasterUnitInfo(UNITS_METERS, -1.0f);
    SetMasterUnitInfo(99, 1.0f);
    SetMasterUnitInfo(UNITS_METERS, NAN);
    int type = -1;
    float scale = 0.0f;
    GetMasterUnitInfo(&type, &scale);
    EXPECT_EQ(type, UNITS_METERS);
    EXPECT_EQ(scale, 2.0f);
    EXPECT_EQ(notices, 1);
    UnRegisterNotification(Count, &notices);

    // The zeros to strip end the number, not the string, as a unit follows.
    CStr s("1.2500 mm");
    StripTrailingZeros(s);
    EXPECT_STREQ(s.data(), "1.25 mm");
}

} // namespace
