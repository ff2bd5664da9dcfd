// The restore record of a whole key track kept in a vector plus a constant:
// undo puts the state from before the hold level's first change back, redo
// the state after its last.  The owner puts one per level: `heldIn` is its
// note of the level, cleared at the end of hold.
#pragma once

#include <orvane/Hold.h>

#include <vector>

namespace orvane {

template <typename Key, typename Value> class TrackRestore : public RestoreObj {
  public:
    TrackRestore(std::vector<Key>* keys, Value* constant, DWORD* heldIn)
        : m_keys(keys), m_constant(constant), m_heldIn(heldIn), m_level(theHold.CurrentHoldId()), m_undoKeys(*keys),
          m_undoConstant(*constant)
    {
    }
    void EndHold() override
    {
        if (*m_heldIn == m_level)
            *m_heldIn = 0;
    }
    void Restore(int isUndo) override
    {
        if (isUndo) {
            m_redoKeys = *m_keys;
            m_redoConstant = *m_constant;
        }
        *m_keys = m_undoKeys;
        *m_constant = m_undoConstant;
    }
    void Redo() override
    {
        *m_keys = m_redoKeys;
        *m_constant = m_redoConstant;
    }

  private:
    std::vector<Key>* m_keys;
    Value* m_constant;
    DWORD* m_heldIn;
    DWORD m_level;
    std::vector<Key> m_undoKeys, m_redoKeys;
    Value m_undoConstant, m_redoConstant;
};

} // namespace orvane
