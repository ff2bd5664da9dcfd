#include <baskel/Random.h>

int Random::rand()
{
    // The constants of the common C library generator.
    m_state = m_state * 1103515245u + 12345u;
    return static_cast<int>((m_state >> 16) & kMax);
}
