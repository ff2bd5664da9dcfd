/*
 * Converts between the strip's pixels and the animation's times, and derives the strip's height,
 * key width and tick steps, without a window or stored state of its own. TrackBarScale carries the
 * mapping that TimeToX and XToTime apply, and XToTime passes its result through Snap on request.
 * The two are not exact inverses: TimeToX spreads end - start over the usable width and rounds,
 * while XToTime spreads one tick more and truncates.
 */
#include <animation/TrackBarGeometry.h>

#include <cmath>
#include <limits>

namespace {

// Above this many pixels per frame a key is drawn one pixel narrower, so
// neighbouring keys keep a gap.
constexpr double kKeyGapThreshold = 7.0;
// The step sequence never passes this many frames.
constexpr int kLargestStep = 1000000000;

} // namespace

int TrackBarHeightFor(bool showFrames, bool showSound, bool showSelectionRange)
{
    int height = kTrackBarAllOptionsHeight;
    if (!showSound)
        height -= kTrackBarSoundBandHeight;
    if (!showSelectionRange)
        height -= kTrackBarRangeBandHeight;
    if (!showFrames)
        height -= kTrackBarFramesHeight;
    return height;
}

// The gap applies once half a frame exceeds 7 pixels: 14 pixels per frame give 7, 16 give 8 - 1 =
// 7, and 4 give 2, raised to 3.
int TrackBarKeyHalfWidth(double pixelsPerFrame)
{
    const double d = pixelsPerFrame * 0.5;
    const int half = static_cast<int>(d > kKeyGapThreshold ? d - 1.0 : d);
    return half < kTrackBarMinKeyHalfWidth ? kTrackBarMinKeyHalfWidth : half;
}

double TrackBarPixelsPerFrame(int width, TimeValue start, TimeValue end, int ticksPerFrame)
{
    if (ticksPerFrame <= 0)
        return 0.0;
    const double frames = (static_cast<double>(end) - start + 1.0) / ticksPerFrame;
    return width / (frames + 1.0);
}

int TrackBarScale::TimeToX(TimeValue t) const
{
    if (t < start || t > end)
        return -1;
    if (end == start)
        return halfWidth;
    const double span = static_cast<double>(width - 2 * halfWidth);
    return halfWidth +
           static_cast<int>(span * (static_cast<double>(t) - start) / (static_cast<double>(end) - start) + 0.5);
}

TimeValue TrackBarScale::Snap(TimeValue t) const
{
    if (ticksPerFrame <= 0)
        return t;
    const double frames = std::round(static_cast<double>(t) / ticksPerFrame);
    return static_cast<TimeValue>(frames * ticksPerFrame);
}

TimeValue TrackBarScale::XToTime(int x, bool snap) const
{
    const int span = width - 2 * halfWidth;
    if (span <= 0)
        return start; // a minimised window lays the strip out at width 0
    const double t = static_cast<double>(x - halfWidth) / span * (static_cast<double>(end) - start + 1.0) + start;
    // An x far off the strip can give a time beyond TimeValue, and casting such a double is
    // undefined, so it is clamped first.
    const double clamped =
        std::fmax(std::fmin(t, std::numeric_limits<TimeValue>::max()), std::numeric_limits<TimeValue>::min());
    const TimeValue time = static_cast<TimeValue>(clamped);
    return snap ? Snap(time) : time;
}

int TrackBarStepFor(double pixelsPerFrame, double minPixels)
{
    static const int kMantissas[3] = {1, 2, 5};
    int power = 1;
    for (int k = 0;; ++k) {
        const int step = power * kMantissas[k % 3];
        // At 0.5 pixels per frame and a minimum of 6, steps 1 to 10 fall short and 20 gives 10
        // pixels. At 0 pixels per frame the loop ends at 100000000.
        if (step * pixelsPerFrame >= minPixels || step >= kLargestStep / 10)
            return step;
        if (k % 3 == 2)
            power *= 10;
    }
}
