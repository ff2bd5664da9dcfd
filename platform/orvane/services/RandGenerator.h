// A small pseudo-random source for values that must differ between runs
// (per-file values of scene files), not for anything secret.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

class ORVANE_API RandGenerator {
  public:
    // Seeded with the current time.
    RandGenerator();
    explicit RandGenerator(DWORD seed) { Seed(seed); }

    void Seed(DWORD seed) { m_state = seed; }
    // The next value, 0 to 0xFFFF.
    int Rand16();

  private:
    DWORD m_state = 0;
};
