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

void CmdScrubToTime(TimeValue t)
{
    GetModeServices().CmdScrubToTime(t);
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

CommandMode* ModeStackGetTop()
{
    return GetModeServices().ModeStackGetTop();
}

int ModeStackGetTopID()
{
    return GetModeServices().ModeStackGetTopID();
}

void ModeStackSetStd(int id)
{
    GetModeServices().ModeStackSetStd(id);
}

void ToggleModeStackWindow()
{
    GetModeServices().ToggleModeStackWindow();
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

int SnapGetType()
{
    return GetModeServices().SnapGetType();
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

void FileNew()
{
    GetModeServices().FileNew();
}

void ResetNodeDisplayCaches()
{
    GetModeServices().ResetNodeDisplayCaches();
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

// ---- tools: transform dialogs, mirror, snapshot and align ----

void ShowTransformTypeIn()
{
    GetModeServices().ShowTransformTypeIn();
}

void MirrorCommand()
{
    GetModeServices().MirrorCommand();
}

void SnapshotCommand()
{
    GetModeServices().SnapshotCommand();
}

void AlignCommand()
{
    GetModeServices().AlignCommand();
}

void NormalAlignCommand()
{
    GetModeServices().NormalAlignCommand();
}

void PlaceHighlightCommand()
{
    GetModeServices().PlaceHighlightCommand();
}

void AlignToPickedNormalCommand()
{
    GetModeServices().AlignToPickedNormalCommand();
}

void AxisAlignCommand()
{
    GetModeServices().AxisAlignCommand();
}

// ---- units, grid and snap settings ----

void DoUnitsSetupDialog()
{
    GetModeServices().DoUnitsSetupDialog();
}

BOOL IsGridAndSnapSettingsOpen()
{
    return GetModeServices().IsGridAndSnapSettingsOpen();
}

void ShowGridAndSnapSettings(HWND owner, HINSTANCE instance, int page)
{
    GetModeServices().ShowGridAndSnapSettings(owner, instance, page);
}

void CloseGridAndSnapSettings()
{
    GetModeServices().CloseGridAndSnapSettings();
}
