#include "BaseNode.h"

int BaseNode::NodeHitTest(TimeValue t, ViewExp* vpt, int type, int crossing, int flags, const IPoint2* p)
{
    (void)t;
    (void)vpt;
    (void)type;
    (void)crossing;
    (void)flags;
    (void)p;
    return 0;
}

void BaseNode::NodeSnap(TimeValue t, ViewExp* vpt, void* snapInfo, const IPoint2* p)
{
    (void)t;
    (void)vpt;
    (void)snapInfo;
    (void)p;
}

int BaseNode::DrawSceneTree(TimeValue t, Viewport* vp, int flags)
{
    (void)t;
    (void)vp;
    (void)flags;
    return 0;
}

int BaseNode::DrawNodeTree(TimeValue t, Viewport* vp, int flags)
{
    (void)t;
    (void)vp;
    (void)flags;
    return 0;
}

int BaseNode::HitTestNodeTree(TimeValue t, int type, int crossing, int flags, HitRegion* region, Viewport* vp,
                              void* nodeFilter)
{
    (void)t;
    (void)type;
    (void)crossing;
    (void)flags;
    (void)region;
    (void)vp;
    (void)nodeFilter;
    return 0;
}

void BaseNode::SnapNodeTree(TimeValue t, Viewport* vp, const IPoint2* p, void* snapInfo)
{
    (void)t;
    (void)vp;
    (void)p;
    (void)snapInfo;
}
