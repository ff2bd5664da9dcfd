// Time settings (frame rate, display mode, animation range, animate and
// set-key modes) and units (the master unit and the display units).  Every
// change of the frame rate, ticks per frame or time display mode broadcasts
// NOTIFY_TIMEUNITS_CHANGE; every change of units broadcasts
// NOTIFY_UNITS_CHANGE.
#pragma once

#include <orvane/Interval.h>

#include <baskel/CStr.h>

// ---- time ----
enum TimeDisp { DISPTIME_FRAMES = 0, DISPTIME_SMPTE = 1, DISPTIME_FRAMETICKS = 2, DISPTIME_TIMETICKS = 3 };

ORVANE_API int GetTicksPerFrame();
ORVANE_API void SetTicksPerFrame(int ticks);
ORVANE_API int GetFrameRate();
// Takes the nearest legal rate.
ORVANE_API void SetFrameRate(int rate);
// The legal rate nearest to `rate` (a rate whose frames are whole ticks).
ORVANE_API int LegalFrameRate(int rate);
ORVANE_API TimeDisp GetTimeDisplayMode();
ORVANE_API void SetTimeDisplayMode(TimeDisp mode);
ORVANE_API void TimeToString(TimeValue t, CStr& text);
// False (and t unchanged) when the text is not a time in the current mode.
ORVANE_API BOOL StringToTime(const char* text, TimeValue& t);
ORVANE_API void SetAnimStart(TimeValue t);
ORVANE_API void SetAnimEnd(TimeValue t);
ORVANE_API TimeValue GetAnimStart();
ORVANE_API TimeValue GetAnimEnd();

ORVANE_API BOOL GetSetKeyMode();
ORVANE_API void SetSetKeyMode(BOOL on);
ORVANE_API BOOL IsSetKeyModeFeatureEnabled();
ORVANE_API void EnableSetKeyModeFeature(BOOL on);
ORVANE_API void SuspendSetKeyMode();
ORVANE_API void ResumeSetKeyMode();

// ---- units ----
enum UnitType {
    UNITS_INCHES = 0,
    UNITS_FEET = 1,
    UNITS_MILES = 2,
    UNITS_MILLIMETERS = 3,
    UNITS_CENTIMETERS = 4,
    UNITS_METERS = 5,
    UNITS_KILOMETERS = 6,
    UNITS_COUNT = 7
};

enum UnitDispType { UNITDISP_GENERIC = 0, UNITDISP_METRIC = 1, UNITDISP_US = 2, UNITDISP_CUSTOM = 3 };
enum MetricDisp { UNIT_METRIC_DISP_MM = 0, UNIT_METRIC_DISP_CM = 1, UNIT_METRIC_DISP_M = 2, UNIT_METRIC_DISP_KM = 3 };
enum USDisp { UNIT_US_DISP_FRAC_IN = 0, UNIT_US_DISP_DEC_IN = 1, UNIT_US_DISP_FRAC_FT = 2, UNIT_US_DISP_DEC_FT = 3 };

// Unit display settings.  The name is one pointer wide (a CStr), so the
// record keeps the layout the viewport configuration chunk relies on.
struct DispInfo {
    int dispType = UNITDISP_GENERIC;
    int metricDisp = UNIT_METRIC_DISP_M;
    int usDisp = UNIT_US_DISP_DEC_IN;
    int usFrac = 8;
    CStr customName;
    float customValue = 1.0f;
    int customUnit = UNITS_FEET;
};

ORVANE_API void GetMasterUnitInfo(int* type, float* scale);
ORVANE_API void SetMasterUnitInfo(int type, float scale);
// Length of one system unit measured in units of `type`.
ORVANE_API double GetMasterScale(int type);
ORVANE_API void GetUnitDisplayInfo(DispInfo* info);
ORVANE_API void SetUnitDisplayInfo(DispInfo* info);
ORVANE_API int GetUnitDisplayType();
ORVANE_API int GetSpinnerPrecision();
ORVANE_API void SetSpinnerPrecision(int digits);
// A world distance (system units) in the current display units.
ORVANE_API CStr FormatUniverseValue(float value);
// The inverse: text in display units (a unit suffix may name others) back
// to system units; `valid` (optional) tells whether the text was a value.
ORVANE_API float DecodeUniverseValue(const char* text, BOOL* valid = nullptr);
// "1.500" -> "1.5", "2.000" -> "2".
ORVANE_API void StripTrailingZeros(CStr& text);
