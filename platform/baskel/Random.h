// A small seeded generator (linear congruential): the same seed gives the
// same sequence on every machine.
#pragma once

#include <baskel/BaskelExport.h>

class Random {
  public:
    explicit Random(unsigned int seed = 1) : m_state(seed) {}
    void srand(unsigned int seed) { m_state = seed; }
    // A non-negative int up to kMax.
    BASKEL_API int rand();
    // A float in [0, 1).
    float getf() { return static_cast<float>(rand()) / (kMax + 1.0f); }

    static constexpr int kMax = 0x7fff;

  private:
    unsigned int m_state;
};
