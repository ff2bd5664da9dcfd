// What single-precision world coordinates can still resolve: the general
// preferences page shows, for a distance from the origin, the smallest step
// a float keeps there.  The slider runs over powers of two from 2^-10 to
// 2^24, the largest range of exactly held integers.
#pragma once

namespace unitprecision {

constexpr int kSliderMax = 34;
constexpr int kSliderOne = 11;
// 2^24 - 1: the largest integer every smaller one of which a float holds.
constexpr float kLargestExactInteger = 16777215.0f;

// The distance slider position k stands for: 1 at k = 11, else
// 2^(k-10) - 2^(k-34).
double DistanceAtSlider(int k);
// The gap between |d| and the float next to it (its lowest mantissa bit
// flipped); the smallest normal float for anything at or below it.
double ResolutionAt(double distance);
// The largest distance whose resolution is `resolution`; 0 for 0.
double DistanceForResolution(double resolution);
// The slider position of a distance: 34 from 2^24 - 1 on, else its binary
// exponent plus 11, held to the slider.
int SliderForDistance(double distance);

} // namespace unitprecision
