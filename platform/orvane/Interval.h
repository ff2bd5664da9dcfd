// Time in ticks and validity intervals.
#pragma once

#include <orvane/Export.h>

typedef int TimeValue;

// Stored in scene files: never change.
const int TIME_TICKSPERSEC = 4800;
const TimeValue TIME_NegInfinity = static_cast<TimeValue>(0x80000000);
const TimeValue TIME_PosInfinity = static_cast<TimeValue>(0x7FFFFFFF);

// A closed range of times.  "Forever" covers every time; "never" (empty)
// has both ends at the smallest time and contains nothing.
class Interval {
  public:
    Interval() : m_start(TIME_NegInfinity), m_end(TIME_NegInfinity) {}
    Interval(TimeValue start, TimeValue end) : m_start(start), m_end(end) {}

    TimeValue Start() const { return m_start; }
    TimeValue End() const { return m_end; }
    void Set(TimeValue start, TimeValue end)
    {
        m_start = start;
        m_end = end;
    }
    void SetStart(TimeValue t) { m_start = t; }
    void SetEnd(TimeValue t) { m_end = t; }
    void SetInfinite() { Set(TIME_NegInfinity, TIME_PosInfinity); }
    void SetEmpty() { Set(TIME_NegInfinity, TIME_NegInfinity); }
    void SetInstant(TimeValue t) { Set(t, t); }

    bool Empty() const { return m_start == TIME_NegInfinity && m_end == TIME_NegInfinity; }
    bool IsForever() const { return m_start == TIME_NegInfinity && m_end == TIME_PosInfinity; }
    bool InInterval(TimeValue t) const { return !Empty() && t >= m_start && t <= m_end; }
    bool InInterval(const Interval& other) const
    {
        return !other.Empty() && InInterval(other.m_start) && InInterval(other.m_end);
    }
    TimeValue Duration() const { return Empty() ? 0 : m_end - m_start + 1; }

    // Intersection: the result is empty when the two do not overlap.
    Interval operator&(const Interval& other) const
    {
        if (Empty() || other.Empty())
            return Interval();
        TimeValue start = m_start > other.m_start ? m_start : other.m_start;
        TimeValue end = m_end < other.m_end ? m_end : other.m_end;
        if (start > end)
            return Interval();
        return Interval(start, end);
    }
    Interval& operator&=(const Interval& other) { return *this = *this & other; }
    bool operator==(const Interval& other) const { return m_start == other.m_start && m_end == other.m_end; }
    bool operator!=(const Interval& other) const { return !(*this == other); }

  private:
    TimeValue m_start;
    TimeValue m_end;
};

#define FOREVER Interval(TIME_NegInfinity, TIME_PosInfinity)
#define NEVER Interval(TIME_NegInfinity, TIME_NegInfinity)
