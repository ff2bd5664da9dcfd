// Unit choices for the units dialog (the names that fill its lists, the US
// default unit) and the small interaction preferences the core keeps for
// spinners and viewport navigation.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// ---- name lists ----
// Each pair walks one list from its start: First answers entry 0, every
// Next the following entry, null past the end (and Next before First).
// List indices are the values DispInfo and the master unit type store.
ORVANE_API const char* GetFirstMetricDisp();
ORVANE_API const char* GetNextMetricDisp();
ORVANE_API const char* GetFirstUSDisp();
ORVANE_API const char* GetNextUSDisp();
ORVANE_API const char* GetFirstFraction();
ORVANE_API const char* GetNextFraction();
ORVANE_API const char* GetFirstUnitName();
ORVANE_API const char* GetNextUnitName();

// ---- US default unit ----
// The unit a bare number means in the feet-and-inches displays.
enum USDefaultUnit { US_DEFAULT_UNIT_FEET = 0, US_DEFAULT_UNIT_INCHES = 1 };
ORVANE_API int GetUSDefaultUnit();
// Another value is refused (kept as it was); a change broadcasts
// NOTIFY_UNITS_CHANGE.
ORVANE_API void SetUSDefaultUnit(int unit);

// ---- spinner preferences ----
ORVANE_API BOOL GetSnapSpinner();
ORVANE_API void SetSnapSpinner(BOOL on);
// Snap step of spinners; not positive or not a number is refused.
ORVANE_API float GetSnapSpinValue();
ORVANE_API void SetSnapSpinValue(float step);
ORVANE_API BOOL GetSpinnerWrap();
ORVANE_API void SetSpinnerWrap(BOOL on);
ORVANE_API BOOL GetSpinDragNotify();
ORVANE_API void SetSpinDragNotify(BOOL on);

// ---- viewport navigation preferences ----
ORVANE_API int GetMoveModeType();
ORVANE_API void SetMoveModeType(int type);
// Kept as given (the program stores it negated).
ORVANE_API float GetPerspMouseSpeed();
ORVANE_API void SetPerspMouseSpeed(float speed);
// Not positive or not a number is refused.
ORVANE_API float GetRotationIncrement();
ORVANE_API void SetRotationIncrement(float increment);
ORVANE_API BOOL GetIsolatePatchSmoothing();
ORVANE_API void SetIsolatePatchSmoothing(BOOL on);
