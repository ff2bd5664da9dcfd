#include <services/SelectServices.h>

// ---- selection: the one node selection and its prompt ----

NodeSelection* GetSelectionSet()
{
    return GetSelectServices().GetSelectionSet();
}

int NodeSelGetCount(NodeSelection* selection)
{
    return GetSelectServices().NodeSelGetCount(selection);
}

INode* NodeSelGetNode(NodeSelection* selection, int i)
{
    return GetSelectServices().NodeSelGetNode(selection, i);
}

void UpdateSelectionPrompt(NodeSelection* selection)
{
    GetSelectServices().UpdateSelectionPrompt(selection);
}

// ---- groups ----

void InvalidateGroupBoxes(INode* node)
{
    GetSelectServices().InvalidateGroupBoxes(node);
}

void RecalcGroupHeadBox(INode* node)
{
    GetSelectServices().RecalcGroupHeadBox(node);
}

// ---- named selection sets ----

ReferenceTarget* NewNamedSelSetList()
{
    return GetSelectServices().NewNamedSelSetList();
}

// ---- selection filters ----

int SelectFilterComboCount()
{
    return GetSelectServices().SelectFilterComboCount();
}

DWORD SelectFilterComboHitFlags(int combo)
{
    return GetSelectServices().SelectFilterComboHitFlags(combo);
}

BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node)
{
    return GetSelectServices().SelectFilterEntryAccepts(index, superClass, classA, classB, node);
}

// ---- link messages ----

void ShowLinkLoopMessage()
{
    GetSelectServices().ShowLinkLoopMessage();
}
