// What the Time Configuration and Re-scale Time dialogs share: their
// control ids and the range fields both keep in step.
#pragma once

#include <orvane/Interval.h>
#include <orvane/controls/CustCtrl.h>

#include <windows.h>

namespace timeconfig {

// Frame rate.
constexpr int kNtscRadio = 1228;
constexpr int kPalRadio = 1229;
constexpr int kFilmRadio = 1230;
constexpr int kCustomRadio = 1231;
constexpr int kFpsSpinner = 1236;
constexpr int kFpsEdit = 1237;
// Time display: the four radios in mode order.
constexpr int kFramesRadio = 1232;
constexpr int kDisplayRadioCount = 4;
// Range fields: edit, spinner.
constexpr int kStartEdit = 1238;
constexpr int kStartSpinner = 1239;
constexpr int kEndEdit = 1240;
constexpr int kEndSpinner = 1241;
constexpr int kLengthEdit = 1242;
constexpr int kLengthSpinner = 1243;
constexpr int kCurrentEdit = 1244;
constexpr int kCurrentSpinner = 1245;
constexpr int kCountSpinner = 1248;
constexpr int kCountEdit = 1249;
// Playback.
constexpr int kRealTimeCheck = 1246;
constexpr int kActiveOnlyCheck = 1247;
constexpr int kLoopCheck = 1251;
constexpr int kSpeedQuarterRadio = 1000;
constexpr int kSpeedHalfRadio = 1001;
constexpr int kSpeedNormalRadio = 1005;
constexpr int kSpeedDoubleRadio = 1006;
constexpr int kSpeedFourRadio = 1007;
constexpr int kForwardRadio = 1631;
constexpr int kDirectionCount = 3;
// Key steps, in the order of the switches.
constexpr int kUseTrackBarCheck = 1669;
constexpr int kSelectedOnlyCheck = 1015;
constexpr int kCurrentTransformCheck = 1002;
constexpr int kPositionCheck = 1003;
constexpr int kRotationCheck = 1004;
constexpr int kScaleCheck = 1253;
constexpr int kRescaleButton = 1261;
// Re-scale Time's texts of the current range.
constexpr int kCurrentStartText = 1262;
constexpr int kCurrentEndText = 1263;
constexpr int kCurrentLengthText = 1264;
constexpr int kCurrentCountText = 1265;

constexpr int kTimeConfigHelp = 9210;
constexpr int kRescaleTimeHelp = 9200;
constexpr float kTimeSpinnerScale = 10.0f;
constexpr int kNoTimeLimit = 1000000000;

// One step of the range fields: a frame in the frame and SMPTE displays, a
// tick in the others.
TimeValue RangeStep();

// The range as the Start, End, Length and Frame Count fields show it.
struct RangeFields {
    TimeValue start = 0;
    TimeValue end = 0;
    TimeValue length = 0;
    TimeValue count = 0;
};

RangeFields MeasureRange(TimeValue start, TimeValue end, TimeValue step);
// The fields after one of them was changed to `value`, repaired so that
// the range is never empty or reversed.
RangeFields RangeAfterStart(RangeFields fields, TimeValue value, TimeValue step);
RangeFields RangeAfterEnd(RangeFields fields, TimeValue value, TimeValue step);
RangeFields RangeAfterLength(RangeFields fields, TimeValue value, TimeValue step);
RangeFields RangeAfterCount(RangeFields fields, TimeValue value, TimeValue step);

// The four range spinners of a dialog (Start, End, Length, Frame Count).
struct RangeSpinners {
    ISpinnerControl* start = nullptr;
    ISpinnerControl* end = nullptr;
    ISpinnerControl* length = nullptr;
    ISpinnerControl* count = nullptr;

    // Finds and links them as time fields, showing the range.
    void Setup(HWND dialog, TimeValue start, TimeValue end);
    RangeFields Read() const;
    void Show(const RangeFields& fields) const;
    // The fields after the spinner with id `spinner` changed; false for
    // another id.
    bool Changed(int spinner, RangeFields* fields) const;
};

// A spinner linked to its edit as a time field with the dialogs' scale.
ISpinnerControl* SetupTimeSpinner(HWND dialog, int spinner, int edit, int low, int high, TimeValue value);

} // namespace timeconfig
