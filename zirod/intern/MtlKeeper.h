// Keeps one material alive for an undo record without counting as its
// user, and forgets it when it is deleted all the same.
#pragma once

#include <orvane/Hold.h>
#include <orvane/builtin/Mtl.h>

class MtlKeeper : public ReferenceMaker {
  public:
    explicit MtlKeeper(MtlBase* mtl)
    {
        theHold.Suspend();
        MakeRefByID(FOREVER, 0, mtl);
        theHold.Resume();
    }
    ~MtlKeeper() override { DeleteAllRefsFromMe(); }
    MtlKeeper(const MtlKeeper&) = delete;
    MtlKeeper& operator=(const MtlKeeper&) = delete;

    SClass_ID SuperClassID() override { return SYSTEM_HOLDER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_mtl; }
    void SetReference(int, RefTargetHandle target) override { m_mtl = static_cast<MtlBase*>(target); }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override
    {
        if (message == REFMSG_TARGET_DELETED && target == m_mtl)
            m_mtl = nullptr;
        return REF_SUCCEED;
    }
    MtlBase* Mtl() const { return m_mtl; }

  private:
    MtlBase* m_mtl = nullptr;
};
