// Wall-clock timing for the benchmarks: the performance counter, read
// around a run of steps, in milliseconds per step.
#pragma once

#include <windows.h>

inline double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Runs step(0) .. step(steps - 1) and answers the mean milliseconds of one.
template <class Step> double TimeSteps(int steps, Step step)
{
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < steps; ++i)
        step(i);
    QueryPerformanceCounter(&end);
    return Milliseconds(start, end) / steps;
}
