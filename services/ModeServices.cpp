#include <services/ModeServices.h>

// ---- current time and playback ----

TimeValue CmdGetTime()
{
    return GetModeServices().CmdGetTime();
}

TimeValue CmdGetAnimStart()
{
    return GetModeServices().CmdGetAnimStart();
}

TimeValue CmdGetAnimEnd()
{
    return GetModeServices().CmdGetAnimEnd();
}

// ---- command-mode stack ----

void ModeStackAddChangeListener(void* listener)
{
    GetModeServices().ModeStackAddChangeListener(listener);
}

void ModeStackRemoveChangeListener(void* listener)
{
    GetModeServices().ModeStackRemoveChangeListener(listener);
}

void DeleteModeSelDependency()
{
    GetModeServices().DeleteModeSelDependency();
}

int GetPanelTaskId()
{
    return GetModeServices().GetPanelTaskId();
}

// ---- transform state ----

int XformGetCenterType()
{
    return GetModeServices().XformGetCenterType();
}

void XformSetCenterType(int type)
{
    GetModeServices().XformSetCenterType(type);
}

BOOL IsPivotOnlyTransform()
{
    return GetModeServices().IsPivotOnlyTransform();
}

// ---- animation preferences and key brackets ----

BOOL GetLocalCenterAnimate()
{
    return GetModeServices().GetLocalCenterAnimate();
}

BOOL HasTransformKeyNow(INode* node)
{
    return GetModeServices().HasTransformKeyNow(node);
}

// ---- transform gizmo ----

void ShutdownTransformGizmo()
{
    GetModeServices().ShutdownTransformGizmo();
}

// ---- snaps ----

BOOL IsOsnapActive()
{
    return GetModeServices().IsOsnapActive();
}

// ---- construction grids and the grid manager ----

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

// ---- new scene and scene-wide operations ----

void InvalidateAllViewports()
{
    GetModeServices().InvalidateAllViewports();
}

// ---- zoom extents ----

BOOL GetCurrentExtUseSelSet()
{
    return GetModeServices().GetCurrentExtUseSelSet();
}

// ---- manipulate mode ----

BOOL IsManipulateModeOn()
{
    return GetModeServices().IsManipulateModeOn();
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
