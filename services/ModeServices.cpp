#include <services/ModeServices.h>

void DeleteModeSelDependency()
{
    GetModeServices().DeleteModeSelDependency();
}

void ShutdownTransformGizmo()
{
    GetModeServices().ShutdownTransformGizmo();
}

BOOL GetLocalCenterAnimate()
{
    return GetModeServices().GetLocalCenterAnimate();
}

int XformGetCenterType()
{
    return GetModeServices().XformGetCenterType();
}

void XformSetCenterType(int type)
{
    GetModeServices().XformSetCenterType(type);
}

BOOL IsOsnapActive()
{
    return GetModeServices().IsOsnapActive();
}

// ---- node transforms and materials ----

int GetPanelTaskId()
{
    return GetModeServices().GetPanelTaskId();
}

TimeValue CmdGetTime()
{
    return GetModeServices().CmdGetTime();
}

INode* GridGetActiveNode()
{
    return GetModeServices().GridGetActiveNode();
}

ReferenceTarget* GetGridManager()
{
    return GetModeServices().GetGridManager();
}

ClassDesc* GetGridReferenceValueClass()
{
    return GetModeServices().GetGridReferenceValueClass();
}

void ModeStackAddChangeListener(void* listener)
{
    GetModeServices().ModeStackAddChangeListener(listener);
}

void ModeStackRemoveChangeListener(void* listener)
{
    GetModeServices().ModeStackRemoveChangeListener(listener);
}

void InvalidateAllViewports()
{
    GetModeServices().InvalidateAllViewports();
}

BOOL IsPivotOnlyTransform()
{
    return GetModeServices().IsPivotOnlyTransform();
}

BOOL IsManipulateModeOn()
{
    return GetModeServices().IsManipulateModeOn();
}

TimeValue CmdGetAnimStart()
{
    return GetModeServices().CmdGetAnimStart();
}

TimeValue CmdGetAnimEnd()
{
    return GetModeServices().CmdGetAnimEnd();
}

// ---- the nodes' display walk and hit tests ----
BOOL HasTransformKeyNow(INode* node)
{
    return GetModeServices().HasTransformKeyNow(node);
}

BOOL GetCurrentExtUseSelSet()
{
    return GetModeServices().GetCurrentExtUseSelSet();
}

BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box)
{
    return GetModeServices().ManipulatorsGetBoundBox(node, t, box);
}

BOOL ManipulatorsHitTest(INode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt)
{
    return GetModeServices().ManipulatorsHitTest(node, t, type, crossing, flags, p, vpt);
}

void ManipulatorsDisplay(INode* node, TimeValue t, ViewExp* vpt, int flags)
{
    GetModeServices().ManipulatorsDisplay(node, t, vpt, flags);
}
