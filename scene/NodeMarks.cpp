#include "BaseNode.h"

void BaseNode::MarkNodeForRedraw(int mask)
{
    (void)mask;
}

void BaseNode::InvalidateNodeRect(TimeValue t, BOOL useStored, int mask)
{
    (void)t;
    (void)useStored;
    (void)mask;
}

Box2 BaseNode::GetStoredViewRect(Viewport* vp)
{
    (void)vp;
    return Box2();
}

void BaseNode::GetNodeScreenRect(TimeValue t, ViewExp* vpt, RECT* rect)
{
    (void)t;
    (void)vpt;
    (void)rect;
}

void BaseNode::GetNodeScreenRectIn(TimeValue t, Viewport* vp, RECT* rect)
{
    (void)t;
    (void)vp;
    (void)rect;
}

void BaseNode::ComputeNodeScreenRect(TimeValue t, Viewport* vp, float box[4])
{
    (void)t;
    (void)vp;
    (void)box;
}

void BaseNode::GetNodeScreenExtent(TimeValue t, Viewport* vp, float box[4])
{
    (void)t;
    (void)vp;
    (void)box;
}

void BaseNode::GetNodeWorldBox(TimeValue t, Box3& box, ViewExp* vpt)
{
    (void)t;
    (void)box;
    (void)vpt;
}

void BaseNode::GetNodeLocalBox(TimeValue t, Box3& box, ViewExp* vpt)
{
    (void)t;
    (void)box;
    (void)vpt;
}

void BaseNode::GetNodeDeformBox(TimeValue t, Box3& box, ViewExp* vpt)
{
    (void)t;
    (void)box;
    (void)vpt;
}

int BaseNode::EvalNodeForDisplay(TimeValue t)
{
    (void)t;
    return 0;
}
