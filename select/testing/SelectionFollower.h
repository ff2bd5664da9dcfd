// A stand-in for what follows the selection in the program (the transform
// gizmo): it refers to the selection (reference 0) and to each selected
// node (references 1..n), and whenever the selection says it changed it
// drops every node reference and makes them again, outside any undo step.
// A node that leaves the selection so loses its last dependent while it is
// still in the scene, as it does in the program.
#pragma once

#include <select/NodeSelection.h>

#include <orvane/Hold.h>
#include <orvane/Reference.h>

#include <vector>

class SelectionFollower : public ReferenceMaker {
  public:
    SelectionFollower()
    {
        m_refs.push_back(nullptr);
        MakeRefByID(FOREVER, 0, Selection::GetSelectionSet());
        Follow();
    }
    ~SelectionFollower() override { DeleteAllRefsFromMe(); }
    SelectionFollower(const SelectionFollower&) = delete;
    SelectionFollower& operator=(const SelectionFollower&) = delete;

    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[static_cast<size_t>(i)]; }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == NumRefs())
            m_refs.push_back(target);
        else
            m_refs[static_cast<size_t>(i)] = target;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override
    {
        if (message == REFMSG_CHANGE && target == m_refs[0])
            Follow();
        return REF_SUCCEED;
    }

  private:
    void Follow()
    {
        theHold.Suspend();
        for (int i = NumRefs() - 1; i >= 1; --i)
            DeleteReference(i);
        m_refs.resize(1);
        for (int i = 0; i < Selection::NodeSelGetCount(); ++i)
            MakeRefByID(FOREVER, -1, Selection::NodeSelGetNode(i));
        theHold.Resume();
    }

    std::vector<RefTargetHandle> m_refs;
};
