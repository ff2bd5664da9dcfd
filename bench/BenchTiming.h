// Timing for the benchmarks: the performance counter, read around a run
// of steps, in milliseconds per step; and the process's own processor time
// (user and kernel), which a loaded machine moves far less than the clock.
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

// The processor time this process has used so far, user and kernel, in
// milliseconds.  Under Wine it moves in steps of 10 ms: a figure means
// something only as the mean of many runs.
inline double ProcessCpuMilliseconds()
{
    FILETIME created;
    FILETIME ended;
    FILETIME kernel;
    FILETIME user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0.0;
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}
