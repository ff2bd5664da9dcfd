// Changes to a derived object's modifiers that undo can take back.  The
// derived object adds and deletes its modifiers with the hold suspended, so
// each change the Modify task makes puts its own record: the undo of an
// added modifier takes it out again, that of a deleted one puts it back at
// its place with a copy of its context.
#pragma once

#include <baskel/CStr.h>
#include <orvane/Hold.h>

#include <windows.h>

#include <string>

class DerivedObject;
class ModContext;
class Modifier;
class ModifyTaskInterface;

// Adds `modifier` at `index` (0 the top); the derived object owns `context`
// (deleted here when the add is refused).  FALSE when refused.
BOOL AddStackModifier(DerivedObject* derived, Modifier* modifier, ModContext* context, int index);
// Deletes modifier `index`; FALSE when there is none.
BOOL DeleteStackModifier(DerivedObject* derived, int index);
// Records a modifier something else already added at `index`.
void RecordStackModifierAdded(DerivedObject* derived, int index);
// Swaps modifier `index` for `replacement` in place, keeping its context.
BOOL ReplaceStackModifier(DerivedObject* derived, int index, Modifier* replacement);

// Asks the Modify task for a deferred rebuild of its stack when a change
// that replaced objects is undone, so the list follows the restored ones;
// `onRedo` asks on redo too (and on undo only when undoing).
class StackRebuildRestore : public RestoreObj {
  public:
    StackRebuildRestore(ModifyTaskInterface* task, const char* description, bool onRedo)
        : m_task(task), m_description(description), m_onRedo(onRedo)
    {
    }
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override { text = m_description.c_str(); }

  private:
    ModifyTaskInterface* m_task;
    std::string m_description;
    bool m_onRedo;
};
