// The trackbar's arithmetic: its height from the options, the key width
// from the pixels per frame, time to pixel and back, and the steps of the
// ticks and frame numbers.  Pure functions, so the tables of the tests
// check them without a window.
#pragma once

#include <orvane/Interval.h>

// The bands below the key band, in pixels.
constexpr int kTrackBarSoundBandHeight = 35;
constexpr int kTrackBarRangeBandHeight = 12;
constexpr int kTrackBarFramesHeight = 12;
constexpr int kTrackBarAllOptionsHeight = 74;
constexpr int kTrackBarMinKeyHalfWidth = 3;
constexpr int kTrackBarTickHeight = 11;
// Ticks closer than this many pixels are thinned out.
constexpr int kTrackBarMinTickSpacing = 6;

// 74, less each band whose option is off (27 with the default options).
int TrackBarHeightFor(bool showFrames, bool showSound, bool showSelectionRange);

// Half the drawn width of a key for `pixelsPerFrame`: one less above 7,
// never below 3.
int TrackBarKeyHalfWidth(double pixelsPerFrame);

// Pixels per frame of a strip `width` wide over [start, end], counting one
// frame of margin.
double TrackBarPixelsPerFrame(int width, TimeValue start, TimeValue end, int ticksPerFrame);

// The mapping between the strip's pixels and the animation range.
struct TrackBarScale {
    int width = 0;
    int halfWidth = kTrackBarMinKeyHalfWidth;
    TimeValue start = 0;
    TimeValue end = 0;
    int ticksPerFrame = 160;

    // -1 for a time outside the range.
    int TimeToX(TimeValue t) const;
    // With `snap`, rounded to the nearest frame (halves away from zero).
    // A strip narrower than two key widths maps every x to the start.
    TimeValue XToTime(int x, bool snap) const;
    TimeValue Snap(TimeValue t) const;
};

// The first of 1, 2, 5, 10, 20, 50, ... whose frames span at least
// `minPixels` at `pixelsPerFrame`.
int TrackBarStepFor(double pixelsPerFrame, double minPixels);
