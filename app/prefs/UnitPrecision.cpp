/*
 * Converts between a distance from the origin, the gap between neighbouring floats there and a
 * slider position, by way of binary exponents. The functions share no state, and the two slider
 * conversions undo each other at the slider's own stops: position 12 gives just under 4, whose
 * exponent 1 plus 11 is 12 again.
 */
#include <app/prefs/UnitPrecision.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace unitprecision {
namespace {

constexpr double kSmallestNormal = 1.1754944e-38;
constexpr int kMantissaBits = 23;
constexpr int kSliderPowerOffset = 10;

} // namespace

double DistanceAtSlider(int k)
{
    if (k == kSliderOne)
        return 1.0;
    return std::ldexp(1.0, k - kSliderPowerOffset) - std::ldexp(1.0, k - kSliderMax);
}

double ResolutionAt(double distance)
{
    const float held = static_cast<float>(std::fabs(distance));
    if (held <= kSmallestNormal)
        return kSmallestNormal;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &held, sizeof bits);
    bits ^= 1u;
    float flipped = 0.0f;
    std::memcpy(&flipped, &bits, sizeof flipped);
    return std::fabs(static_cast<double>(held) - static_cast<double>(flipped));
}

double DistanceForResolution(double resolution)
{
    if (resolution == 0.0 || !std::isfinite(resolution))
        return 0.0;
    // A resolution of 1 gives 16777215 here, whose exponent is 23, so the answer is 2^24 - 2^0 =
    // 16777215.
    const double e = std::logb(std::fabs(resolution) * kLargestExactInteger);
    return std::ldexp(1.0, static_cast<int>(e) + 1) - std::ldexp(1.0, static_cast<int>(e) - kMantissaBits);
}

int SliderForDistance(double distance)
{
    const double magnitude = std::fabs(distance);
    if (magnitude >= kLargestExactInteger)
        return kSliderMax;
    if (magnitude == 0.0 || !std::isfinite(magnitude))
        return 0;
    return std::clamp(static_cast<int>(std::logb(magnitude)) + kSliderOne, 0, kSliderMax);
}

} // namespace unitprecision
