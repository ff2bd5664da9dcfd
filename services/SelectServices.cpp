#include <services/SelectServices.h>

void ShowLinkLoopMessage()
{
    GetSelectServices().ShowLinkLoopMessage();
}

void InvalidateGroupBoxes(INode* node)
{
    GetSelectServices().InvalidateGroupBoxes(node);
}

// ---- the scene's redraw of the views ----

NodeSelection* GetSelectionSet()
{
    return GetSelectServices().GetSelectionSet();
}

int NodeSelGetCount(NodeSelection* selection)
{
    return GetSelectServices().NodeSelGetCount(selection);
}

void UpdateSelectionPrompt(NodeSelection* selection)
{
    GetSelectServices().UpdateSelectionPrompt(selection);
}

// ---- the scene object and the scene walks ----

ReferenceTarget* NewNamedSelSetList()
{
    return GetSelectServices().NewNamedSelSetList();
}

INode* NodeSelGetNode(NodeSelection* selection, int i)
{
    return GetSelectServices().NodeSelGetNode(selection, i);
}

int SelectFilterComboCount()
{
    return GetSelectServices().SelectFilterComboCount();
}

DWORD SelectFilterComboHitFlags(int combo)
{
    return GetSelectServices().SelectFilterComboHitFlags(combo);
}

// ---- the nodes' picking and display ----
BOOL SelectFilterEntryAccepts(int index, ULONG superClass, ULONG classA, ULONG classB, INode* node)
{
    return GetSelectServices().SelectFilterEntryAccepts(index, superClass, classA, classB, node);
}

void RecalcGroupHeadBox(INode* node)
{
    GetSelectServices().RecalcGroupHeadBox(node);
}
