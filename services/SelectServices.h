// What other folders call in the selection and object operations.  Until
// select/ has its own code, every call goes to a replaceable service set: the
// installed one when there is one, else a neutral set that does nothing and
// answers 0, false or null.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class INode;
class NodeSelection;
class ReferenceTarget;

class SelectServices {
  public:
    static constexpr const char* kServiceSetName = "select services";

    virtual ~SelectServices() = default;

    // ---- selection: the one node selection and its prompt ----
    // The scene selection set; null while there is none.
    virtual NodeSelection* GetSelectionSet()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual int NodeSelGetCount(NodeSelection*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Selected node i of the selection set (null out of range).
    virtual INode* NodeSelGetNode(NodeSelection*, int)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Writes the selection summary to the status line.
    virtual void UpdateSelectionPrompt(NodeSelection*) { NEUTRAL_ANSWER(); }

    // ---- groups ----
    // Invalidates the boxes of the group heads from the node up its
    // parent chain.
    virtual void InvalidateGroupBoxes(INode*) { NEUTRAL_ANSWER(); }
    // Recomputes a group head's box from its members.
    virtual void RecalcGroupHeadBox(INode*) { NEUTRAL_ANSWER(); }

    // ---- named selection sets ----
    // The named selection sets list the scene holds (null until it exists).
    virtual ReferenceTarget* NewNamedSelSetList()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- selection filters ----
    // The stored selection filter combinations and the hit flags of one.
    virtual int SelectFilterComboCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual DWORD SelectFilterComboHitFlags(int)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The decision of custom select filter `index` for a node of that class.
    virtual BOOL SelectFilterEntryAccepts(int /*index*/, ULONG /*superClass*/, ULONG /*classA*/, ULONG /*classB*/,
                                          INode*)
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- link messages ----
    // Tells the user a link was refused because it would close a loop.
    virtual void ShowLinkLoopMessage() { NEUTRAL_ANSWER(); }
};

inline SelectServices& GetSelectServices()
{
    return ServiceSet<SelectServices>::Get();
}

inline void InstallSelectServices(SelectServices* services)
{
    ServiceSet<SelectServices>::Install(services);
}

// ---- selection: the one node selection and its prompt ----
NodeSelection* GetSelectionSet();
int NodeSelGetCount(NodeSelection* selection);
INode* NodeSelGetNode(NodeSelection* selection, int i);
void UpdateSelectionPrompt(NodeSelection* selection);

// ---- groups ----
void InvalidateGroupBoxes(INode* node);
void RecalcGroupHeadBox(INode* node);

// ---- named selection sets ----
ReferenceTarget* NewNamedSelSetList();

// ---- selection filters ----
int SelectFilterComboCount();
DWORD SelectFilterComboHitFlags(int combo);
BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node);

// ---- link messages ----
void ShowLinkLoopMessage();
