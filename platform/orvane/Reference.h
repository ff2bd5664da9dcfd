// References between scene objects.
//
// A ReferenceMaker holds references to ReferenceTargets through numbered
// slots that the class itself stores (NumRefs / GetReference /
// SetReference); the core never stores a slot itself, it calls SetReference.
// Each target keeps the list of its dependents (the makers that refer to it,
// once per slot) and each maker the matching list of the targets it is
// registered with, so a maker freed while still holding references can
// leave its targets without calling its own (by then destroyed) slot
// operations.  While theHold is holding, every change of a slot made
// through the core records a restore, so undo brings the old reference and
// the dependents lists back.  A target that loses its last dependent is
// offered for automatic deletion, unless it is locked (A_LOCK_TARGET) or a
// restore record still refers to it.
#pragma once

#include <orvane/Animatable.h>

#include <unordered_set>

class ReferenceTarget;
class ReferenceMaker;
class RemapDir;
typedef ReferenceTarget* RefTargetHandle;

// Answers of a reference-hierarchy visitor.
const int REF_ENUM_CONTINUE = 0;
const int REF_ENUM_HALT = 1;
const int REF_ENUM_SKIP = 2;

// Visits the makers of a reference hierarchy (ReferenceMaker::
// EnumRefHierarchy).  The walk asks CheckIfAndSetVisited before each maker
// and passes only makers not met before; the default keeps the set of
// makers met during the outermost walk.  A visitor may instead mark the
// makers themselves (a flag bit), e.g. to share the marks between walks.
class ORVANE_API RefEnumProc {
  public:
    virtual int proc(ReferenceMaker* maker) = 0;
    virtual bool CheckIfAndSetVisited(ReferenceMaker* maker);
    virtual void BeginEnumeration();
    virtual void EndEnumeration();

    // Core use: nesting of walks that share this visitor.
    int m_walkDepth = 0;

  protected:
    RefEnumProc() = default;
    ~RefEnumProc();

  private:
    std::unordered_set<ReferenceMaker*> m_visited;
};

class ORVANE_API ReferenceMaker : public Animatable {
  public:
    virtual int NumRefs();
    virtual RefTargetHandle GetReference(int i);
    // Stores the slot; called only by the core.  A maker refuses a target
    // it cannot hold by leaving the slot as it was.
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
    // The base part writes and reads the custom attributes: a list of the
    // attributes' reference ids (chunk CUSTATTRIB_LIST_CHUNK: u32 count,
    // then one i32 id per attribute, -1 for one not saved).  While the
    // object's own Save or Load runs (flag A_WORK3 set by the scene file
    // code) the base part does nothing, so a class that leaves Save to the
    // base does not write the list twice.
    virtual int Save(ISave* isave);
    virtual int Load(ILoad* iload);
    // The reference index that slot `savedIndex` of a scene file stands for
    // now: a class whose references moved since the file was written maps
    // the old slots to the new ones; -1 drops the reference.  The scene
    // file reader asks once per saved slot.
    virtual int RemapRefOnLoad(int savedIndex) { return savedIndex; }

    // Controller assignment through the reference of a sub-animatable: the
    // new controller must be of the superclass of the one it replaces.
    BOOL AssignController(Animatable* control, int subAnim) override;
    BOOL CanAssignController(int subAnim) override;
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags) override;

    // Visits this maker, then depth first every reference target reachable
    // through its references, its custom attributes and the nodes its save
    // walk offers below it (SaveEnum: a node's children, in save-marked-only
    // mode only the marked ones), each once and in that order, so a parent
    // comes before its children.  False when the visitor halted the walk.
    BOOL EnumRefHierarchy(RefEnumProc& proc, bool includeCustAttribs = true);

    // Makes slot `which` (-1: append at NumRefs()) refer to `target`.
    // Refuses an index out of range, a reference that would close a cycle
    // and a target the maker refuses (SetReference).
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
    // Takes the maker out of its targets' dependents lists, so a maker
    // freed with references still held leaves no dangling dependent.  It
    // does not offer those targets for automatic deletion: drop the
    // references (DeleteAllRefsFromMe) before deleting a maker for that.
    ~ReferenceMaker() override;

  private:
    friend class ReferenceTarget;
    // The core's record of the targets this maker is registered with, once
    // per registration (kept by ReferenceTarget::AddDependent and
    // RemoveDependent).
    std::vector<ReferenceTarget*> m_registeredWith;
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
    // Copies the core's part of `from` to `to`: application data, note
    // tracks and custom attributes (cloned through `remap`).  Every Clone
    // should call it.
    virtual void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);
    virtual void RefAdded(ReferenceMaker*) {}
    virtual void RefDeleted() {}
    // The same two events when an undo or a redo brings them about.
    virtual void RefAddedUndoRedo(ReferenceMaker*) {}
    virtual void RefDeletedUndoRedo() {}
    // Called when the last real dependent is gone; the default deletes.
    virtual void MaybeAutoDelete();
    virtual void AutoDelete();

    // Tells dependents the target is deleted, lets them drop their
    // references, then deletes it (deferred while a restore record holds it).
    void DeleteMe();
    void DeleteAllRefsToMe();
    void DeleteAllRefs();
    // Fails when a reference from `maker` to this target would close a cycle
    // through the references the core made (the dependents lists).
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

// Run by RemapDir::Backpatch after the pointers are patched.
class PostPatchProc {
  public:
    virtual ~PostPatchProc() = default;
    virtual int Proc(RemapDir& remap) = 0;
};

// The directory of one clone operation: it maps every original cloned so
// far to its copy, so parts shared among the originals stay shared among
// the copies.
class ORVANE_API RemapDir {
  public:
    virtual RefTargetHandle FindMapping(RefTargetHandle from) = 0;
    virtual void AddEntry(RefTargetHandle from, RefTargetHandle to) = 0;
    // The copy of `target`: the one made before in this operation, else a
    // new clone (entered in the directory).  Null for null.
    virtual RefTargetHandle CloneRef(RefTargetHandle target) = 0;
    // Sets *patchThis to the copy of `org` now when there is one; else
    // Backpatch sets it to the copy made by then, or to `org` itself.
    virtual void PatchPointer(RefTargetHandle* patchThis, RefTargetHandle org) = 0;
    // Runs at Backpatch; the directory deletes it afterwards when asked.
    virtual void AddPostPatchProc(PostPatchProc* proc, bool toDelete) = 0;
    // The two completion operations: fill the pending pointers and run the
    // post-patch procedures; then forget every entry (and clear the work
    // marks the directory set).
    virtual void Backpatch() = 0;
    virtual void Clear() = 0;
    virtual void DeleteThis() = 0;

  protected:
    ~RemapDir() = default;
};

// A new directory.  With `useWorkMark` every original entered is marked
// with A_WORK2 until Clear (callers test it to see what was cloned).
ORVANE_API RemapDir* NewRemapDir(BOOL useWorkMark = FALSE);
// The directory that remembers nothing: every CloneRef makes a new copy
// (a deep copy that shares nothing).  A shared object; never delete it.
ORVANE_API RemapDir& NoRemap();
// A deep copy of `target` through a directory of its own.
ORVANE_API RefTargetHandle CloneRefHierarchy(RefTargetHandle target);

// ---- global reference makers ----
// A registered global reference maker receives every reference message
// sent through NotifyDependents, after the ordinary dependents of the
// sender.  Its answers do not change the walk.
class GlobalReferenceMaker {
  public:
    virtual RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID,
                                       RefMessage message) = 0;

  protected:
    ~GlobalReferenceMaker() = default;
};

ORVANE_API void RegisterGlobalReference(GlobalReferenceMaker* maker);
ORVANE_API void UnRegisterGlobalReference(GlobalReferenceMaker* maker);
