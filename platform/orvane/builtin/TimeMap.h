// Time maps (re-timing keys) and key reduction.  The program derives the
// concrete maps (offset, scale about a time, linear, key alignment and the
// trackbar's); controllers apply them through Animatable::MapKeys.
#pragma once

#include <orvane/Interval.h>

class Control;

class ORVANE_API TimeMap {
  public:
    virtual TimeValue map(TimeValue t) = 0;
    // The map as it stood before its parameters last changed.
    virtual TimeValue prevmap(TimeValue t) { return map(t); }
    virtual void NoOp() {}
    // Makes the current parameters the "previous" ones.
    virtual void Accept() {}

  protected:
    ~TimeMap() = default;
};

class ORVANE_API KeyReduceStatus {
  public:
    virtual void Init(int total) = 0;
    // Answers KEYREDUCE_CONTINUE to go on, anything else to stop.
    virtual int Progress(int done) = 0;

  protected:
    ~KeyReduceStatus() = default;
};

const int KEYREDUCE_CONTINUE = 1;
const int KEYREDUCE_CANCELLED = -1;

// Removes keys of `ctrl` inside `range` that the remaining keys reproduce
// within `threshold`.  Answers KEYREDUCE_CONTINUE, KEYREDUCE_CANCELLED when
// the status stopped it, or another value for a stop.  The core's default
// controllers keep linear keys only; until reduction is needed, the track is
// left unchanged and the answer is KEYREDUCE_CONTINUE.
ORVANE_API int ApplyKeyReduction(Control* ctrl, Interval range, float threshold, TimeValue ticksPerFrame,
                                 KeyReduceStatus* status);
