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
    // The number of keys the reduction will look at.
    virtual void Init(int total) = 0;
    // Answers KEYREDUCE_CONTINUE to go on, anything else to stop.
    virtual int Progress(int done) = 0;

  protected:
    ~KeyReduceStatus() = default;
};

// Answers of ApplyKeyReduction.
const int KEYREDUCE_CONTINUE = 1;
// The track could not be reduced: the caller undoes what it reduced.
const int KEYREDUCE_CANCELLED = -1;
// The status asked to stop: the keys found so far are gone, and the caller
// keeps what it reduced.
const int KEYREDUCE_STOPPED = 0;

// Removes the keys of `ctrl` inside `range` whose neighbours reproduce them
// within `threshold` (in internal units, per component of the value; the
// first and last key inside the range stay), undoably.  Float, point,
// position, colour, rotation and scale tracks are reduced; other
// controllers are left as they are.  The status hears the keys inside the
// range and the progress through them.  Answers KEYREDUCE_CONTINUE when the
// whole range was looked at, KEYREDUCE_STOPPED when the status stopped it
// and KEYREDUCE_CANCELLED without a controller.
ORVANE_API int ApplyKeyReduction(Control* ctrl, Interval range, float threshold, TimeValue ticksPerFrame,
                                 KeyReduceStatus* status);
