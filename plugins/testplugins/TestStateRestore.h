// The undo record of a test plug-in's own state, read and written through
// two functions: undo puts back the state at the record's making, redo the
// state undo found.
#pragma once

#include <orvane/Hold.h>

template <class Owner, class State> class TestStateRestore : public RestoreObj {
  public:
    using ReadFn = State (*)(const Owner&);
    using WriteFn = void (*)(Owner&, const State&);

    TestStateRestore(Owner* owner, ReadFn read, WriteFn write)
        : m_owner(owner), m_read(read), m_write(write), m_undo(read(*owner)), m_redo(m_undo)
    {
    }
    void Restore(int isUndo) override
    {
        if (isUndo)
            m_redo = m_read(*m_owner);
        m_write(*m_owner, m_undo);
    }
    void Redo() override { m_write(*m_owner, m_redo); }

  private:
    Owner* m_owner;
    ReadFn m_read;
    WriteFn m_write;
    State m_undo;
    State m_redo;
};
