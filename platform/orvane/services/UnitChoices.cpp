/*
 * Hands out unit display names one at a time and keeps interaction settings in file-level
 * variables. Each GetFirst function rewinds its list and returns the first name; the matching
 * GetNext then steps on until it returns null. Setters that check their input ignore a bad value
 * and keep the old one, and only a change of the US default unit is broadcast.
 */
#include <orvane/services/UnitChoices.h>

#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>

#include <cmath>

namespace {

// One walk over a fixed list of names; the position is the next entry.
struct NameList {
    const char* const* names;
    int count;
    int next;

    const char* First()
    {
        next = 0;
        return Next();
    }
    const char* Next()
    {
        // At the end the position stays at count, so further calls keep returning null until First
        // rewinds. With the four metric names, First returns entry 0 and the fourth Next finds
        // position 4 and returns null.
        if (next < 0 || next >= count)
            return nullptr;
        return names[next++];
    }
};

// Indices follow the MetricDisp, USDisp and UnitType values.
const char* const kMetricNames[] = {"Millimeters", "Centimeters", "Meters", "Kilometers"};
const char* const kUSNames[] = {"Frac. Inches", "Dec. Inches",         "Frac. Feet",
                                "Dec. Feet",    "Feet w/Frac. Inches", "Feet w/Dec. Inches"};
const char* const kFractionNames[] = {"1/1", "1/2", "1/4", "1/8", "1/10", "1/16", "1/32", "1/64", "1/100"};
const char* const kUnitNames[] = {"Inches", "Feet", "Miles", "Millimeters", "Centimeters", "Meters", "Kilometers"};
// Checks the number of names only; their order must still be kept in step with the unit type
// values by hand.
static_assert(sizeof(kUnitNames) / sizeof(kUnitNames[0]) == UNITS_COUNT, "one name per unit type");

template <int N> NameList MakeList(const char* const (&names)[N])
{
    // Starting at N, the end position, makes Next return null until First has been called.
    return NameList{names, N, N};
}

// Each list has one position shared by all its callers, so a second walk over the same list moves
// the first one; walks over different lists are independent.
NameList g_metric = MakeList(kMetricNames);
NameList g_us = MakeList(kUSNames);
NameList g_fraction = MakeList(kFractionNames);
NameList g_unit = MakeList(kUnitNames);

const float kDefaultSnapSpinValue = 1.0f;
const float kDefaultPerspMouseSpeed = -1.0f;
const float kDefaultRotationIncrement = 0.5f;
const int kDefaultMoveModeType = 1;

int g_usDefaultUnit = US_DEFAULT_UNIT_FEET;
BOOL g_snapSpinner = FALSE;
float g_snapSpinValue = kDefaultSnapSpinValue;
BOOL g_spinnerWrap = FALSE;
BOOL g_spinDragNotify = TRUE;
int g_moveModeType = kDefaultMoveModeType;
float g_perspMouseSpeed = kDefaultPerspMouseSpeed;
float g_rotationIncrement = kDefaultRotationIncrement;
BOOL g_isolatePatchSmoothing = FALSE;

bool IsPositive(float value)
{
    // The finite test is needed for infinity, which would pass the comparison with zero.
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

const char* GetFirstMetricDisp()
{
    return g_metric.First();
}

const char* GetNextMetricDisp()
{
    return g_metric.Next();
}

const char* GetFirstUSDisp()
{
    return g_us.First();
}

const char* GetNextUSDisp()
{
    return g_us.Next();
}

const char* GetFirstFraction()
{
    return g_fraction.First();
}

const char* GetNextFraction()
{
    return g_fraction.Next();
}

const char* GetFirstUnitName()
{
    return g_unit.First();
}

const char* GetNextUnitName()
{
    return g_unit.Next();
}

int GetUSDefaultUnit()
{
    return g_usDefaultUnit;
}

void SetUSDefaultUnit(int unit)
{
    if (unit != US_DEFAULT_UNIT_FEET && unit != US_DEFAULT_UNIT_INCHES)
        return;
    // Setting the unit already in use sends no notification.
    if (unit == g_usDefaultUnit)
        return;
    // Stored before the broadcast, so a handler that calls GetUSDefaultUnit reads the new unit.
    g_usDefaultUnit = unit;
    BroadcastNotification(NOTIFY_UNITS_CHANGE);
}

BOOL GetSnapSpinner()
{
    return g_snapSpinner;
}

void SetSnapSpinner(BOOL on)
{
    g_snapSpinner = on ? TRUE : FALSE;
}

float GetSnapSpinValue()
{
    return g_snapSpinValue;
}

void SetSnapSpinValue(float step)
{
    if (IsPositive(step))
        g_snapSpinValue = step;
}

BOOL GetSpinnerWrap()
{
    return g_spinnerWrap;
}

void SetSpinnerWrap(BOOL on)
{
    g_spinnerWrap = on ? TRUE : FALSE;
}

BOOL GetSpinDragNotify()
{
    return g_spinDragNotify;
}

void SetSpinDragNotify(BOOL on)
{
    g_spinDragNotify = on ? TRUE : FALSE;
}

int GetMoveModeType()
{
    return g_moveModeType;
}

void SetMoveModeType(int type)
{
    g_moveModeType = type;
}

float GetPerspMouseSpeed()
{
    return g_perspMouseSpeed;
}

void SetPerspMouseSpeed(float speed)
{
    // Zero and negative speeds are accepted, as the default itself is -1; only NaN and infinities
    // are ignored.
    if (std::isfinite(speed))
        g_perspMouseSpeed = speed;
}

float GetRotationIncrement()
{
    return g_rotationIncrement;
}

void SetRotationIncrement(float increment)
{
    if (IsPositive(increment))
        g_rotationIncrement = increment;
}

BOOL GetIsolatePatchSmoothing()
{
    return g_isolatePatchSmoothing;
}

void SetIsolatePatchSmoothing(BOOL on)
{
    g_isolatePatchSmoothing = on ? TRUE : FALSE;
}
