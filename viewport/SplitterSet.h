// The viewport panel's splitter set: the three split fractions F0, F1 and F2
// that LayoutViewports reads, and the lock that keeps them while a layout is
// rebuilt (dragging a bar, maximize and restore).  The bar windows come
// later; until then the set holds only the fractions.
#pragma once

#include <viewport/ViewportLayout.h>

class SplitterSet {
  public:
    // Sets F0-F2 to the code's defaults; nothing while locked.
    void ResetSplitterFractions(int code);
    // Nothing while locked, or for an index outside 0-2 (assertion report).
    void SetSplitterFraction(int index, float value);
    // 0.5 for an index outside 0-2 (assertion report).
    float GetSplitterFraction(int index) const;
    LayoutFractions GetSplitterFractions() const { return m_fractions; }

    void LockSplitterSet() { m_locked = 1; }
    void UnlockSplitterSet() { m_locked = 0; }
    int IsSplitterSetLocked() const { return m_locked; }

  private:
    LayoutFractions m_fractions = {{0.5f, 0.5f, 0.5f}};
    int m_locked = 0;
};
