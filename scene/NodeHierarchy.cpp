#include "BaseNode.h"

int BaseNode::CountChildren()
{
    return 0;
}

INode* BaseNode::ChildAt(int i)
{
    (void)i;
    return nullptr;
}

void BaseNode::AddChild(BaseNode* child, int index)
{
    (void)child;
    (void)index;
}

void BaseNode::DetachChild(BaseNode* child)
{
    (void)child;
}

void BaseNode::LinkChild(INode* child, BOOL keepPos)
{
    (void)child;
    (void)keepPos;
}

void BaseNode::LinkToSceneRoot(TimeValue t, BOOL keepPos)
{
    (void)t;
    (void)keepPos;
}

BOOL BaseNode::IsDescendantOf(BaseNode* node)
{
    (void)node;
    return 0;
}

BOOL BaseNode::IsDirectChild(BaseNode* node)
{
    (void)node;
    return 0;
}

BOOL BaseNode::HasSelectedAncestor()
{
    return 0;
}

void BaseNode::RemoveNode(TimeValue t, BOOL keepChildPosition)
{
    (void)t;
    (void)keepChildPosition;
}

void BaseNode::DeleteNodeTree(TimeValue t, BOOL detach, BOOL damage)
{
    (void)t;
    (void)detach;
    (void)damage;
}

int BaseNode::EnumNodeTree(ITreeEnumProc* proc)
{
    (void)proc;
    return 0;
}

int BaseNode::EnumNodeTreeFlags(ITreeEnumProc* proc, int flags)
{
    (void)proc;
    (void)flags;
    return 0;
}

void BaseNode::EvaluateNodeTree(TimeValue t)
{
    (void)t;
}

void BaseNode::SaveEnum(void* saveEnum, BOOL isNodeCall)
{
    (void)saveEnum;
    (void)isNodeCall;
}

void BaseNode::InvalidateSubtreeTransforms()
{
}

void BaseNode::InvalidateTreeWorldState()
{
}

void BaseNode::NotifyAncestors()
{
}
