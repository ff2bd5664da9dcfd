#include <orvane/services/RandGenerator.h>

namespace {

// A full-period linear congruential step; the high half of the state is
// the better-distributed one, so values come from there.
const DWORD kMultiplier = 1664525u;
const DWORD kIncrement = 1013904223u;
const int kValueShift = 16;
const DWORD kValueMask = 0xFFFFu;

} // namespace

RandGenerator::RandGenerator()
{
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    Seed(GetTickCount() ^ static_cast<DWORD>(counter.QuadPart) ^ GetCurrentProcessId());
}

int RandGenerator::Rand16()
{
    m_state = m_state * kMultiplier + kIncrement;
    return static_cast<int>((m_state >> kValueShift) & kValueMask);
}
