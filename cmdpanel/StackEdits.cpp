// The Modify task's undoable modifier changes: one record per added,
// deleted or replaced modifier of a derived object.
#include <cmdpanel/intern/StackEdits.h>

#include <cmdpanel/ModifyTask.h>

#include <orvane/Hold.h>
#include <orvane/Object.h>

#include <memory>

namespace {

// The position of `modifier` in `derived`, trying `hint` first; -1 when it
// is not there.
int FindModifier(DerivedObject* derived, Modifier* modifier, int hint)
{
    if (derived->GetModifier(hint) == modifier)
        return hint;
    for (int i = 0; i < derived->NumModifiers(); ++i)
        if (derived->GetModifier(i) == modifier)
            return i;
    return -1;
}

void Lock(ReferenceTarget* target)
{
    if (target)
        target->AddHoldLock();
}

void Unlock(ReferenceTarget* target)
{
    if (target)
        target->ReleaseHoldLock();
}

// One modifier in one slot of a derived object: present after the change
// (`added`) or absent.  The record keeps both objects alive while undo may
// need them.
class StackModifierRestore : public RestoreObj {
  public:
    StackModifierRestore(DerivedObject* derived, Modifier* modifier, int index, bool added)
        : m_derived(derived), m_modifier(modifier), m_index(index), m_added(added)
    {
        Lock(m_derived);
        Lock(m_modifier);
        Remember();
    }
    ~StackModifierRestore() override
    {
        Unlock(m_modifier);
        Unlock(m_derived);
    }
    StackModifierRestore(const StackModifierRestore&) = delete;
    StackModifierRestore& operator=(const StackModifierRestore&) = delete;

    void Restore(int) override { m_added ? TakeOut() : PutBack(); }
    void Redo() override { m_added ? PutBack() : TakeOut(); }
    int Size() override { return 1; }

  private:
    // The context of the modifier while it is in place.
    void Remember()
    {
        const int at = FindModifier(m_derived, m_modifier, m_index);
        ModContext* context = at >= 0 ? m_derived->GetModContext(at) : nullptr;
        if (context)
            m_context.reset(context->Clone());
    }
    void TakeOut()
    {
        const int at = FindModifier(m_derived, m_modifier, m_index);
        if (at < 0)
            return;
        Remember();
        m_derived->DeleteModifier(at);
    }
    void PutBack()
    {
        // Already in its slot.  Another slot may hold the same modifier (an
        // instance pasted or dropped into the same stack): that one is not
        // this one's place.
        if (m_index < m_derived->NumModifiers() && m_derived->GetModifier(m_index) == m_modifier)
            return;
        const int at = m_index <= m_derived->NumModifiers() ? m_index : m_derived->NumModifiers();
        ModContext* context = m_context ? m_context->Clone() : new ModContext;
        if (!m_derived->AddModifier(m_modifier, context, at))
            delete context;
    }

    DerivedObject* m_derived;
    Modifier* m_modifier;
    int m_index;
    bool m_added;
    std::unique_ptr<ModContext> m_context;
};

void Record(DerivedObject* derived, Modifier* modifier, int index, bool added)
{
    if (theHold.Holding() && !theHold.IsSuspended())
        theHold.Put(new StackModifierRestore(derived, modifier, index, added));
}

} // namespace

BOOL AddStackModifier(DerivedObject* derived, Modifier* modifier, ModContext* context, int index)
{
    if (!derived || !modifier || !derived->AddModifier(modifier, context, index)) {
        delete context;
        return FALSE;
    }
    Record(derived, modifier, index, true);
    return TRUE;
}

BOOL DeleteStackModifier(DerivedObject* derived, int index)
{
    Modifier* modifier = derived ? derived->GetModifier(index) : nullptr;
    if (!modifier)
        return FALSE;
    // The record must hold the modifier before the derived object lets it
    // go; it goes into the hold only once the modifier is out.
    std::unique_ptr<StackModifierRestore> record;
    if (theHold.Holding() && !theHold.IsSuspended())
        record = std::make_unique<StackModifierRestore>(derived, modifier, index, false);
    if (!derived->DeleteModifier(index))
        return FALSE;
    if (record)
        theHold.Put(record.release());
    return TRUE;
}

void RecordStackModifierAdded(DerivedObject* derived, int index)
{
    if (Modifier* modifier = derived ? derived->GetModifier(index) : nullptr)
        Record(derived, modifier, index, true);
}

BOOL ReplaceStackModifier(DerivedObject* derived, int index, Modifier* replacement)
{
    ModContext* context = derived ? derived->GetModContext(index) : nullptr;
    if (!context || !replacement)
        return FALSE;
    ModContext* copy = context->Clone();
    if (!DeleteStackModifier(derived, index)) {
        delete copy;
        return FALSE;
    }
    return AddStackModifier(derived, replacement, copy, index);
}

void StackRebuildRestore::Restore(int isUndo)
{
    if (isUndo || !m_onRedo)
        m_task->TaskRequestStackRebuild();
}

void StackRebuildRestore::Redo()
{
    if (m_onRedo)
        m_task->TaskRequestStackRebuild();
}
