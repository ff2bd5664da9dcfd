/*
 * Keeps the process-wide time and unit settings and converts ticks and lengths to text and back
 * under them. Time text depends on the display mode and the ticks per frame, length text on the
 * master unit, the display info and the precision, so a string has to be read back under the
 * settings it was written with. Accepted changes to frame length, display mode and units are
 * broadcast; animation range, set-key state and precision change silently.
 */
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>

#include <orvane/services/UnitChoices.h>

#include "intern/CoreAssert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int kDefaultTicksPerFrame = 160; // 30 frames per second

int g_ticksPerFrame = kDefaultTicksPerFrame;
TimeDisp g_timeDisp = DISPTIME_FRAMES;
TimeValue g_animStart = 0;
// Held in ticks, so a new frame rate moves the frame number: 16000 ticks are frame 100 at 30
// frames per second and frame 80 at 24.
TimeValue g_animEnd = 100 * kDefaultTicksPerFrame;
BOOL g_setKeyMode = FALSE;
BOOL g_setKeyFeature = TRUE;
int g_setKeySuspend = 0;

int g_masterType = UNITS_INCHES;
float g_masterScale = 1.0f;
DispInfo g_dispInfo;
int g_precision = 3;

// Length of one unit of each type, in inches.
const double kInches[UNITS_COUNT] = {1.0, 12.0, 63360.0, 1.0 / 25.4, 1.0 / 2.54, 100.0 / 2.54, 100000.0 / 2.54};

const char* const kMetricSuffix[] = {"mm", "cm", "m", "km"};
const int kMetricUnit[] = {UNITS_MILLIMETERS, UNITS_CENTIMETERS, UNITS_METERS, UNITS_KILOMETERS};

int FramesPerSecond()
{
    // Whole division; SetTicksPerFrame keeps the frame length between 1 and TIME_TICKSPERSEC, so
    // the result is at least 1 and can serve as a divisor.
    return TIME_TICKSPERSEC / g_ticksPerFrame;
}

// Reads one to maxParts integers divided by sep and requires the text to end after the last. An
// empty part, as in "1:", or one part too many fails, with count left at what was read.
bool ParseInts(const char* text, char sep, int* parts, int maxParts, int& count)
{
    count = 0;
    const char* p = text;
    while (count < maxParts) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p)
            return false;
        parts[count++] = static_cast<int>(v);
        while (*end == ' ')
            ++end;
        if (*end == '\0')
            return true;
        if (*end != sep)
            return false;
        p = end + 1;
    }
    return false;
}

} // namespace

int GetTicksPerFrame()
{
    return g_ticksPerFrame;
}

void SetTicksPerFrame(int ticks)
{
    if (!ORV_CHECK(ticks > 0 && ticks <= TIME_TICKSPERSEC) || ticks == g_ticksPerFrame)
        return;
    g_ticksPerFrame = ticks;
    BroadcastNotification(NOTIFY_TIMEUNITS_CHANGE);
}

int GetFrameRate()
{
    return FramesPerSecond();
}

int LegalFrameRate(int rate)
{
    if (rate <= 1)
        return 1;
    if (rate >= TIME_TICKSPERSEC)
        return TIME_TICKSPERSEC;
    // The nearest divisor of the ticks per second; the lower one on a tie.
    for (int d = 0; d < TIME_TICKSPERSEC; ++d) {
        // With 4800 ticks per second, 31 lies between the divisors 30 and 32 and gives 30; 29 also
        // gives 30, as 28 is no divisor. The test against 1 keeps the modulus off zero.
        if (rate - d >= 1 && TIME_TICKSPERSEC % (rate - d) == 0)
            return rate - d;
        if (TIME_TICKSPERSEC % (rate + d) == 0)
            return rate + d;
    }
    return rate;
}

void SetFrameRate(int rate)
{
    SetTicksPerFrame(TIME_TICKSPERSEC / LegalFrameRate(rate));
}

TimeDisp GetTimeDisplayMode()
{
    return g_timeDisp;
}

void SetTimeDisplayMode(TimeDisp mode)
{
    if (!ORV_CHECK(mode >= DISPTIME_FRAMES && mode <= DISPTIME_TIMETICKS) || mode == g_timeDisp)
        return;
    g_timeDisp = mode;
    BroadcastNotification(NOTIFY_TIMEUNITS_CHANGE);
}

void TimeToString(TimeValue t, CStr& text)
{
    char buf[64];
    const char* sign = t < 0 ? "-" : "";
    // Sign and magnitude are split so that quotients and remainders are not negative; widening
    // first lets the most negative value be negated.
    long long a = std::llabs(static_cast<long long>(t));
    int fps = FramesPerSecond();
    // At 160 ticks per frame, 10000 ticks give 62 as frames, 0:2:2 as SMPTE, 62:80 as frames and
    // ticks, and 0:2:400 as minutes, seconds and ticks. Whatever is finer than the last field is
    // cut off, not rounded.
    switch (g_timeDisp) {
    case DISPTIME_FRAMES:
        std::snprintf(buf, sizeof(buf), "%s%lld", sign, a / g_ticksPerFrame);
        break;
    case DISPTIME_SMPTE: {
        long long frames = a / g_ticksPerFrame;
        std::snprintf(buf, sizeof(buf), "%s%lld:%lld:%lld", sign, frames / fps / 60, frames / fps % 60, frames % fps);
        break;
    }
    case DISPTIME_FRAMETICKS:
        std::snprintf(buf, sizeof(buf), "%s%lld:%lld", sign, a / g_ticksPerFrame, a % g_ticksPerFrame);
        break;
    case DISPTIME_TIMETICKS: {
        long long secs = a / TIME_TICKSPERSEC;
        std::snprintf(buf, sizeof(buf), "%s%lld:%lld:%lld", sign, secs / 60, secs % 60, a % TIME_TICKSPERSEC);
        break;
    }
    }
    text = buf;
}

BOOL StringToTime(const char* text, TimeValue& t)
{
    if (!text)
        return FALSE;
    while (*text == ' ')
        ++text;
    bool negative = *text == '-';
    if (negative)
        ++text;
    int parts[3] = {0, 0, 0};
    int n = 0;
    // One minus sign, taken above, covers the whole time. strtol would accept another sign, so it
    // is refused here and, for negative later parts, in the loop below.
    if (*text == '-' || *text == '+' || !ParseInts(text, ':', parts, 3, n))
        return FALSE;
    for (int i = 0; i < n; ++i) {
        if (parts[i] < 0)
            return FALSE;
    }
    long long ticks = 0;
    int fps = FramesPerSecond();
    switch (g_timeDisp) {
    case DISPTIME_FRAMES:
        if (n != 1)
            return FALSE;
        ticks = 1LL * parts[0] * g_ticksPerFrame;
        break;
    case DISPTIME_SMPTE:
        if (n != 3)
            return FALSE;
        // Reverses TimeToString: 0:2:2 at 30 frames per second is 62 frames, or 9920 ticks.
        // Seconds are not held below 60. The long long factor prevents overflow before the range
        // check.
        ticks = ((1LL * parts[0] * 60 + parts[1]) * fps + parts[2]) * g_ticksPerFrame;
        break;
    case DISPTIME_FRAMETICKS:
        if (n != 2)
            return FALSE;
        ticks = 1LL * parts[0] * g_ticksPerFrame + parts[1];
        break;
    case DISPTIME_TIMETICKS:
        if (n != 3)
            return FALSE;
        ticks = (1LL * parts[0] * 60 + parts[1]) * TIME_TICKSPERSEC + parts[2];
        break;
    }
    // Checked before narrowing to TimeValue; t is written only on success.
    if (ticks > TIME_PosInfinity)
        return FALSE;
    t = static_cast<TimeValue>(negative ? -ticks : ticks);
    return TRUE;
}

void SetAnimStart(TimeValue t)
{
    g_animStart = t;
}

void SetAnimEnd(TimeValue t)
{
    g_animEnd = t;
}

TimeValue GetAnimStart()
{
    return g_animStart;
}

TimeValue GetAnimEnd()
{
    return g_animEnd;
}

BOOL GetSetKeyMode()
{
    // Suspension and the feature switch mask the stored mode without clearing it, so it returns
    // when they lift.
    return g_setKeyMode && g_setKeyFeature && g_setKeySuspend == 0;
}

void SetSetKeyMode(BOOL on)
{
    g_setKeyMode = on;
}

BOOL IsSetKeyModeFeatureEnabled()
{
    return g_setKeyFeature;
}

void EnableSetKeyModeFeature(BOOL on)
{
    g_setKeyFeature = on;
}

void SuspendSetKeyMode()
{
    // Suspensions nest; each needs its own ResumeSetKeyMode.
    ++g_setKeySuspend;
}

void ResumeSetKeyMode()
{
    if (ORV_CHECK(g_setKeySuspend > 0))
        --g_setKeySuspend;
}

// ---- units ----

void GetMasterUnitInfo(int* type, float* scale)
{
    if (type)
        *type = g_masterType;
    if (scale)
        *scale = g_masterScale;
}

void SetMasterUnitInfo(int type, float scale)
{
    if (!ORV_CHECK(type >= 0 && type < UNITS_COUNT && scale > 0.0f && std::isfinite(scale)))
        return;
    if (type == g_masterType && scale == g_masterScale)
        return;
    g_masterType = type;
    g_masterScale = scale;
    BroadcastNotification(NOTIFY_UNITS_CHANGE);
}

double GetMasterScale(int type)
{
    if (type < 0 || type >= UNITS_COUNT)
        return g_masterScale;
    // How many units of the given type one system unit measures: with inches at scale 1, feet give
    // 1/12.
    return g_masterScale * kInches[g_masterType] / kInches[type];
}

void GetUnitDisplayInfo(DispInfo* info)
{
    if (info)
        *info = g_dispInfo;
}

void SetUnitDisplayInfo(DispInfo* info)
{
    if (!ORV_CHECK(info != nullptr))
        return;
    g_dispInfo = *info;
    BroadcastNotification(NOTIFY_UNITS_CHANGE);
}

int GetUnitDisplayType()
{
    return g_dispInfo.dispType;
}

int GetSpinnerPrecision()
{
    return g_precision;
}

void SetSpinnerPrecision(int digits)
{
    if (ORV_CHECK(digits >= 0 && digits <= 10))
        g_precision = digits;
}

void StripTrailingZeros(CStr& text)
{
    std::string s(text.data());
    size_t dot = s.find('.');
    // Without a point the zeros are significant: 100 must not become 1.
    if (dot == std::string::npos)
        return;
    // Only the digits right after the point are trimmed and what follows them is kept: 1.500in
    // becomes 1.5in, and 2.000 becomes 2.
    size_t end = s.find_first_not_of("0123456789", dot + 1);
    std::string tail = end == std::string::npos ? std::string() : s.substr(end);
    std::string head = s.substr(0, end == std::string::npos ? s.size() : end);
    while (!head.empty() && head.back() == '0')
        head.pop_back();
    if (!head.empty() && head.back() == '.')
        head.pop_back();
    text = (head + tail).c_str();
}

namespace {

CStr FormatNumber(double v, const char* suffix)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%.*f", g_precision, v);
    CStr text(buf);
    StripTrailingZeros(text);
    // A small negative such as -0.0001 at three digits strips down to -0.
    if (std::strcmp(text.data(), "-0") == 0)
        text = "0";
    std::string s = std::string(text.data()) + suffix;
    return CStr(s.c_str());
}

// The unit and suffix the current display uses.
// The two US displays of feet with inches.
constexpr int kUSDispFeetFracInches = 4;
constexpr int kUSDispFeetDecInches = 5;

int DisplayUnit(const char** suffix)
{
    switch (g_dispInfo.dispType) {
    case UNITDISP_METRIC: {
        int m = g_dispInfo.metricDisp >= 0 && g_dispInfo.metricDisp <= 3 ? g_dispInfo.metricDisp : 2;
        *suffix = kMetricSuffix[m];
        return kMetricUnit[m];
    }
    case UNITDISP_US: {
        // Fractions are written as decimals; feet with inches take the
        // unit a bare number means.
        const int us = g_dispInfo.usDisp;
        bool feet = us == UNIT_US_DISP_DEC_FT || us == UNIT_US_DISP_FRAC_FT;
        if (us == kUSDispFeetFracInches || us == kUSDispFeetDecInches)
            feet = GetUSDefaultUnit() != US_DEFAULT_UNIT_INCHES;
        *suffix = feet ? "'" : "\"";
        return feet ? UNITS_FEET : UNITS_INCHES;
    }
    default:
        *suffix = "";
        // No unit: callers take the value in system units, unscaled.
        return -1;
    }
}

} // namespace

CStr FormatUniverseValue(float value)
{
    const char* suffix = "";
    if (g_dispInfo.dispType == UNITDISP_CUSTOM) {
        double perCustom = g_dispInfo.customValue > 0.0f ? g_dispInfo.customValue : 1.0f;
        // With inches at scale 1 and a custom unit of 3 feet, 72 becomes 72 / 12 / 3 = 2. A
        // customValue that is not positive counts as 1.
        double v = value * GetMasterScale(g_dispInfo.customUnit) / perCustom;
        return FormatNumber(v, g_dispInfo.customName.data());
    }
    int unit = DisplayUnit(&suffix);
    double v = unit < 0 ? value : value * GetMasterScale(unit);
    return FormatNumber(v, suffix);
}

float DecodeUniverseValue(const char* text, BOOL* valid)
{
    // Failure returns 0, so only valid tells it from a real zero.
    if (valid)
        *valid = FALSE;
    if (!text)
        return 0.0f;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v))
        return 0.0f;
    while (*end == ' ')
        ++end;
    std::string suffix(end);
    while (!suffix.empty() && suffix.back() == ' ')
        suffix.pop_back();
    int unit = -1;
    const char* dispSuffix = "";
    // A bare number takes the display unit; a typed suffix overrides it, so 2.54cm is 1 with
    // inches at scale 1 under any display.
    if (suffix.empty()) {
        if (g_dispInfo.dispType == UNITDISP_CUSTOM) {
            double perCustom = g_dispInfo.customValue > 0.0f ? g_dispInfo.customValue : 1.0f;
            if (valid)
                *valid = TRUE;
            return static_cast<float>(v * perCustom / GetMasterScale(g_dispInfo.customUnit));
        }
        unit = DisplayUnit(&dispSuffix);
    } else if (suffix == "\"") {
        unit = UNITS_INCHES;
    } else if (suffix == "'") {
        unit = UNITS_FEET;
    } else {
        for (int m = 0; m < 4 && unit < 0; ++m) {
            if (lstrcmpiA(suffix.c_str(), kMetricSuffix[m]) == 0)
                unit = kMetricUnit[m];
        }
        if (unit < 0)
            return 0.0f;
    }
    if (valid)
        *valid = TRUE;
    return static_cast<float>(unit < 0 ? v : v / GetMasterScale(unit));
}
