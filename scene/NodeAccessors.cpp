#include "BaseNode.h"

void BaseNode::SetNodeHidden(BOOL on)
{
    (void)on;
}

BOOL BaseNode::IsNodeHidden(DWORD categoryFlags, BOOL mode)
{
    (void)categoryFlags;
    (void)mode;
    return 0;
}

BOOL BaseNode::IsNodeHiddenByDisplay()
{
    return 0;
}

void BaseNode::SetNodeFrozen(BOOL on)
{
    (void)on;
}

BOOL BaseNode::IsNodeFrozen()
{
    return 0;
}

void BaseNode::SetDisplayFlag19(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetDisplayFlag19()
{
    return 0;
}

void BaseNode::SetSeeThrough(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetSeeThrough()
{
    return 0;
}

void BaseNode::SetLeftOutOfExtents(BOOL on)
{
    (void)on;
}

BOOL BaseNode::IsLeftOutOfExtents()
{
    return 0;
}

void BaseNode::SetDisplayAsBox(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetDisplayAsBox()
{
    return 0;
}

void BaseNode::SetAllEdges(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetAllEdges()
{
    return 0;
}

void BaseNode::SetVertexTicks(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetVertexTicks()
{
    return 0;
}

void BaseNode::SetBackfaceCull(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetBackfaceCull()
{
    return 0;
}

void BaseNode::SetRenderFlag9(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag9()
{
    return 0;
}

void BaseNode::SetRenderFlag10(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag10()
{
    return 0;
}

void BaseNode::SetRenderFlag23(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag23()
{
    return 0;
}

void BaseNode::SetRenderFlag24(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag24()
{
    return 0;
}

void BaseNode::SetApplyAtmospherics(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetApplyAtmospherics()
{
    return 0;
}

void BaseNode::SetRenderFlag26(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag26()
{
    return 0;
}

void BaseNode::SetRenderFlag27(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag27()
{
    return 0;
}

void BaseNode::SetTriStateRenderMode(int mode)
{
    (void)mode;
}

int BaseNode::GetTriStateRenderMode()
{
    return 0;
}

void BaseNode::SetRenderFlag15(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag15()
{
    return 0;
}

void BaseNode::SetPrimaryVisibility(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetPrimaryVisibility()
{
    return 0;
}

void BaseNode::SetSecondaryVisibility(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetSecondaryVisibility()
{
    return 0;
}

void BaseNode::SetShowVertexColors(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetShowVertexColors()
{
    return 0;
}

void BaseNode::SetShadeVertexColors(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetShadeVertexColors()
{
    return 0;
}

int BaseNode::GetVertexColorType()
{
    return 0;
}

void BaseNode::SetVertexColorType(int type)
{
    (void)type;
}

BOOL BaseNode::IsTrajectoryShown()
{
    return 0;
}

void BaseNode::SetTrajectoryShown(BOOL on)
{
    (void)on;
}

void BaseNode::SetDisplayLinks(BOOL mode)
{
    (void)mode;
}

void BaseNode::SetDisplayFlag26(BOOL on)
{
    (void)on;
}

BOOL BaseNode::ShowsLinks()
{
    return 0;
}

BOOL BaseNode::GetLinkReplacesObject()
{
    return 0;
}

void BaseNode::SetNodeLinkReplacesObject(BOOL on)
{
    (void)on;
}

void BaseNode::SetRenderFlag19(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag19()
{
    return 0;
}

DWORD BaseNode::GetWireColour()
{
    return 0;
}

void BaseNode::SetWireColour(DWORD rgb)
{
    (void)rgb;
}

BOOL BaseNode::IsSelectedNode()
{
    return 0;
}

void BaseNode::SetNodeSelectedBit()
{
}

void BaseNode::ClearNodeSelectedBit()
{
}

int BaseNode::GetSubObjectFlag()
{
    return 0;
}

void BaseNode::SetSubObjectFlag(int level, int notify)
{
    (void)level;
    (void)notify;
}

BOOL BaseNode::IsLookatTarget()
{
    return 0;
}

void BaseNode::SetLookatTarget(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetFlagGridBit(int row, int column)
{
    (void)row;
    (void)column;
    return 0;
}

DWORD BaseNode::SetFlagGridBit(int row, int column, BOOL on)
{
    (void)row;
    (void)column;
    (void)on;
    return 0;
}

INode* BaseNode::GetLookatTarget()
{
    return nullptr;
}

INode* BaseNode::GetLookatOwner()
{
    return nullptr;
}

BOOL BaseNode::GetLookatTargetTM(TimeValue t, Matrix3& tm)
{
    (void)t;
    (void)tm;
    return 0;
}

BOOL BaseNode::GetInheritsVisibility()
{
    return 0;
}

void BaseNode::SetInheritsVisibility(BOOL on)
{
    (void)on;
}

void BaseNode::SetRenderFlag22(BOOL on)
{
    (void)on;
}

BOOL BaseNode::GetRenderFlag22()
{
    return 0;
}

int BaseNode::GetValueD()
{
    return 0;
}

int BaseNode::GetValueE()
{
    return 0;
}

BOOL BaseNode::IsActiveGridNode()
{
    return 0;
}

BOOL BaseNode::IsInGroup()
{
    return 0;
}

BOOL BaseNode::IsGroupHeadNode()
{
    return 0;
}

BOOL BaseNode::IsInOpenGroup()
{
    return 0;
}

BOOL BaseNode::IsOpenGroupHeadNode()
{
    return 0;
}

void BaseNode::SetInGroup(BOOL on)
{
    (void)on;
}

void BaseNode::SetGroupHeadNode(BOOL on)
{
    (void)on;
}

void BaseNode::SetInOpenGroup(BOOL on)
{
    (void)on;
}

void BaseNode::SetOpenGroupHeadNode(BOOL on)
{
    (void)on;
}
