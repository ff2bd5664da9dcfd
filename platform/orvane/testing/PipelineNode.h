// A node that is nothing but its pipeline: one object reference, the
// group-head flag and the space-warp rule of the scene's nodes (a node
// bound to space warps refers to a space-warp derived object, which holds
// the node's own object).  The reference is real, so the instance query
// counts the node as a user of its object.  Free it with Release, then
// DeleteThis.
#pragma once

#include <orvane/INode.h>
#include <orvane/Object.h>

class PipelineNode : public INode {
  public:
    explicit PipelineNode(Object* object = nullptr, bool groupHead = false) : m_groupHead(groupHead)
    {
        if (object)
            MakeRefByID(FOREVER, 0, object);
    }
    void Release() { DeleteAllRefsFromMe(); }

    // Binds the node to a space-warp derived object, which must hold the
    // node's object (new DerivedObject(object, true)).
    void BindSpaceWarps(DerivedObject* spaceWarps) { ReplaceReference(0, spaceWarps, FALSE); }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_object; }
    void SetReference(int, RefTargetHandle target) override { m_object = static_cast<Object*>(target); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    Object* GetObjectBelowSpaceWarps() override
    {
        Object* wsm = GetWSMDerivedObject();
        return wsm ? static_cast<DerivedObject*>(wsm)->GetObjRef() : m_object;
    }
    Object* GetWSMDerivedObject() override
    {
        return m_object && m_object->ClassID() == WSMDerivObjClassID ? m_object : nullptr;
    }
    BOOL IsGroupHeadNode() override { return m_groupHead ? TRUE : FALSE; }

  private:
    Object* m_object = nullptr;
    bool m_groupHead;
};
