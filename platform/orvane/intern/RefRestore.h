// The restore record of one reference slot change.  It keeps the maker and
// both targets alive (hold locks) as long as it exists, so undo and redo
// always find them.
#pragma once

#include <orvane/Hold.h>
#include <orvane/Reference.h>

namespace orvane {

// Sets a slot and keeps the dependents lists in step, recording nothing.
// A maker refuses a target by leaving the slot as it was; then nothing
// changes and the answer is false.
bool SetRefRaw(ReferenceMaker* maker, int which, RefTargetHandle target, bool mayAutoDelete);

// SetRefRaw from `old` to `target`, recorded while theHold is holding; a
// refused change records nothing.
bool ChangeRef(ReferenceMaker* maker, int which, RefTargetHandle old, RefTargetHandle target, bool mayAutoDelete);

class RefRestore : public RestoreObj {
  public:
    RefRestore(ReferenceMaker* maker, int which, RefTargetHandle before, RefTargetHandle after);
    ~RefRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;

  private:
    void Lock(ReferenceMaker* m);
    void Unlock(ReferenceMaker* m);

    ReferenceMaker* m_maker;
    int m_which;
    RefTargetHandle m_before;
    RefTargetHandle m_after;
};

} // namespace orvane
