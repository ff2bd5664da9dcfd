// References between scene objects.
//
// A ReferenceMaker holds references to ReferenceTargets through numbered
// slots that the class itself stores (NumRefs / GetReference /
// SetReference); the core never stores a slot itself, it calls SetReference.
// Each target keeps the list of its dependents (the makers that refer to it,
// once per slot).  While theHold is holding, every change of a slot made
// through the core records a restore, so undo brings the old reference and
// the dependents lists back.  A target that loses its last dependent is
// offered for automatic deletion, unless it is locked (A_LOCK_TARGET) or a
// restore record still refers to it.
#pragma once

#include <orvane/Animatable.h>

class ReferenceTarget;
class RemapDir;
typedef ReferenceTarget* RefTargetHandle;

class ORVANE_API ReferenceMaker : public Animatable {
  public:
    virtual int NumRefs();
    virtual RefTargetHandle GetReference(int i);
    // Stores the slot; called only by the core.
    virtual void SetReference(int i, RefTargetHandle target);
    virtual void SaveEnum(void* saveEnum, BOOL isNodeCall);
    // Makers have no dependents; targets override.
    virtual RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                                       SClass_ID superClassFilter = NOTIFY_ALL, BOOL propagate = TRUE,
                                       RefTargetHandle target = nullptr);
    virtual RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID,
                                       RefMessage message) = 0;
    virtual void RefNoOpA() {}
    virtual void RefNoOpB() {}
    virtual void RefNoOpC() {}
    virtual void RefNoOpD() {}

    virtual BOOL IsRefTarget() { return FALSE; }
    // Makers that only watch (holders) answer false.
    virtual BOOL IsRealDependency(ReferenceTarget*) { return TRUE; }
    virtual int Save(ISave* isave);
    virtual int Load(ILoad* iload);

    // Makes slot `which` (-1: append at NumRefs()) refer to `target`.
    // Refuses an index out of range and a reference that would close a cycle.
    BOOL MakeRefByID(Interval refInterval, int which, RefTargetHandle target);
    BOOL MakeReference(Interval refInterval, RefTargetHandle target, int which = -1)
    {
        return MakeRefByID(refInterval, which, target);
    }
    BOOL ReplaceReference(int which, RefTargetHandle target, BOOL deleteOld = TRUE);
    BOOL DeleteReference(int which);
    void DeleteAllRefsFromMe();
    int FindRef(RefTargetHandle target);
    // The standard handling of one message for this maker: the message goes
    // on to its own dependents when it is a target and `propagate` is set.
    RefResult StdNotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID partID, RefMessage message,
                                  BOOL propagate = TRUE);

  protected:
    ~ReferenceMaker() override;
};

// Answers of a dependents enumeration callback.
const int DEP_ENUM_CONTINUE = 0;
const int DEP_ENUM_HALT = 1;
const int DEP_ENUM_SKIP = 2;

class DependentEnumProc {
  public:
    virtual int proc(ReferenceMaker* rmaker) = 0;

  protected:
    ~DependentEnumProc() = default;
};

class ORVANE_API ReferenceTarget : public ReferenceMaker {
  public:
    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                               SClass_ID superClassFilter = NOTIFY_ALL, BOOL propagate = TRUE,
                               RefTargetHandle target = nullptr) override;
    BOOL IsRefTarget() override { return TRUE; }

    virtual RefTargetHandle Clone(RemapDir& remap);
    virtual void RefAdded(ReferenceMaker*) {}
    virtual void RefDeleted() {}
    // Called when the last real dependent is gone; the default deletes.
    virtual void MaybeAutoDelete();
    virtual void AutoDelete();

    // Tells dependents the target is deleted, lets them drop their
    // references, then deletes it (deferred while a restore record holds it).
    void DeleteMe();
    void DeleteAllRefsToMe();
    void DeleteAllRefs();
    // Fails when a reference from `maker` to this target would close a cycle.
    BOOL TestForLoop(Interval refInterval, ReferenceMaker* maker);
    int EnumDependents(DependentEnumProc* proc);

    int NumDependents() const { return static_cast<int>(m_dependents.size()); }
    ReferenceMaker* GetDependent(int i) const;
    BOOL HasDependents() const { return !m_dependents.empty(); }

    // Core use: dependents bookkeeping and the keep-alive count of restore
    // records that refer to this target.
    void AddDependent(ReferenceMaker* maker);
    bool RemoveDependent(ReferenceMaker* maker);
    void AddHoldLock() { ++m_holdLocks; }
    void ReleaseHoldLock();
    // Offers the target for deletion once nothing keeps it any longer; a
    // target kept by a restore record is offered when the record goes.
    void CheckAutoDeleteFromCore();

  protected:
    ~ReferenceTarget() override;

  private:
    std::vector<ReferenceMaker*> m_dependents;
    int m_holdLocks = 0;
    bool m_autoDeletePending = false;
    bool m_inAutoDelete = false;
};

// Re-points every reference to `from` at `to`.
ORVANE_API void TransferReferences(RefTargetHandle from, RefTargetHandle to, BOOL deleteOld = TRUE);

// Iterates the distinct makers that refer to a target.
class ORVANE_API DependentIterator {
  public:
    explicit DependentIterator(ReferenceTarget* target) : m_target(target) {}
    ReferenceMaker* Next();
    void Reset() { m_index = 0; }

  private:
    ReferenceTarget* m_target;
    int m_index = 0;
};

// Reference-target base for clone remapping; the directory itself comes
// with node cloning.
class RemapDir {
  public:
    virtual RefTargetHandle FindMapping(RefTargetHandle from) = 0;
    virtual void AddEntry(RefTargetHandle from, RefTargetHandle to) = 0;
    virtual RefTargetHandle CloneRef(RefTargetHandle target) = 0;
    virtual void DeleteThis() = 0;

  protected:
    ~RemapDir() = default;
};
