// The restore record of a whole key track kept in a vector plus a constant:
// undo puts the state from before the change back, redo the state after.
#pragma once

#include <orvane/Hold.h>

#include <vector>

namespace orvane {

template <typename Key, typename Value> class TrackRestore : public RestoreObj {
  public:
    TrackRestore(std::vector<Key>* keys, Value* constant)
        : m_keys(keys), m_constant(constant), m_undoKeys(*keys), m_undoConstant(*constant)
    {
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
    std::vector<Key> m_undoKeys, m_redoKeys;
    Value m_undoConstant, m_redoConstant;
};

} // namespace orvane
