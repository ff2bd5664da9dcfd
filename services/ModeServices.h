// What other folders call in the command modes and transforms.  Until that
// subsystem has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does nothing
// and answers 0 or false, and says once on the debug output that it stood
// in.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>

#include <windows.h>

class Box3;
class ClassDesc;
class CommandMode;
class INode;
class IPoint2;
class ReferenceTarget;
class ViewExp;

// The end of the animation range while there is no time slider.
constexpr TimeValue kDefaultAnimEnd = 16000;

class ModeServices {
  public:
    static constexpr const char* kServiceSetName = "mode services";

    virtual ~ModeServices() = default;

    // ---- current time and playback: the time slider's time and range ----
    // The current animation time (0 without a time slider).
    virtual TimeValue CmdGetTime()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual TimeValue CmdGetAnimStart()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual TimeValue CmdGetAnimEnd()
    {
        NEUTRAL_ANSWER();
        return kDefaultAnimEnd;
    }
    // One time slider drag step to `t`.
    virtual void CmdScrubToTime(TimeValue) { NEUTRAL_ANSWER(); }

    // ---- command-mode stack ----
    // Command-mode change listeners (the scene's snap manager is one).
    virtual void ModeStackAddChangeListener(void*) { NEUTRAL_ANSWER(); }
    virtual void ModeStackRemoveChangeListener(void*) { NEUTRAL_ANSWER(); }
    // Shutdown releases the command-mode selection dependency.
    virtual void DeleteModeSelDependency() { NEUTRAL_ANSWER(); }
    // The command panel's current task as the modes record it, 60000
    // (Create) to 60005; 0 while there is no panel.
    virtual int GetPanelTaskId()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The current command mode; null while there is none.
    virtual CommandMode* ModeStackGetTop()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The id of the current command mode; 0 while there is none.
    virtual int ModeStackGetTopID()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Makes the standard mode of an id current.
    virtual void ModeStackSetStd(int) { NEUTRAL_ANSWER(); }
    // The debug window that lists the command-mode stack.
    virtual void ToggleModeStackWindow() { NEUTRAL_ANSWER(); }

    // ---- transform state: coordinate system, constraints and centre ----
    // The transform-centre type, 0 (pivot) to 2.
    virtual int XformGetCenterType()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void XformSetCenterType(int) { NEUTRAL_ANSWER(); }
    // While a transform moves the pivot only.
    virtual BOOL IsPivotOnlyTransform()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- animation preferences and key brackets ----
    // The "LocalCenterAnimate" preference.
    virtual BOOL GetLocalCenterAnimate()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True when the node has a transform key at the current time (its
    // key brackets show).
    virtual BOOL HasTransformKeyNow(INode*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- transform gizmo ----
    // Shutdown releases the transform gizmo and its companions.
    virtual void ShutdownTransformGizmo() { NEUTRAL_ANSWER(); }

    // ---- snaps ----
    // Whether the object-snap manager is active.
    virtual BOOL IsOsnapActive()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The snap type 1 to 3 (initially 3).
    virtual int SnapGetType()
    {
        NEUTRAL_ANSWER();
        return 3;
    }

    // ---- construction grids and the grid manager ----
    // The node of the active construction grid; null for the home grid.
    virtual INode* GridGetActiveNode()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The grid manager the scene holds, and its reference value class.
    virtual ReferenceTarget* GetGridManager()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetGridReferenceValueClass()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- new scene and scene-wide operations ----
    // Marks every viewport for a full redraw, without drawing.
    virtual void InvalidateAllViewports() { NEUTRAL_ANSWER(); }
    // File New: asks what to keep, then clears the scene.
    virtual void FileNew() { NEUTRAL_ANSWER(); }
    // Zeroes the cached display word of every scene node.
    virtual void ResetNodeDisplayCaches() { NEUTRAL_ANSWER(); }

    // ---- zoom extents ----
    // True during a zoom-extents pass that uses the selection.
    virtual BOOL GetCurrentExtUseSelSet()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- manipulate mode ----
    virtual BOOL IsManipulateModeOn()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The node's manipulators: their box (false when none), their hit
    // test (true on a hit) and their drawing.
    virtual BOOL ManipulatorsGetBoundBox(INode*, TimeValue, Box3&)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL ManipulatorsHitTest(INode*, TimeValue, int /*type*/, int /*crossing*/, int /*flags*/, const IPoint2*,
                                     ViewExp*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void ManipulatorsDisplay(INode*, TimeValue, ViewExp*, int /*flags*/) { NEUTRAL_ANSWER(); }

    // ---- tools: transform dialogs, mirror, snapshot and align ----
    virtual void ShowTransformTypeIn() { NEUTRAL_ANSWER(); }
    virtual void MirrorCommand() { NEUTRAL_ANSWER(); }
    virtual void SnapshotCommand() { NEUTRAL_ANSWER(); }
    // The align flyout's commands.
    virtual void AlignCommand() { NEUTRAL_ANSWER(); }
    virtual void NormalAlignCommand() { NEUTRAL_ANSWER(); }
    virtual void PlaceHighlightCommand() { NEUTRAL_ANSWER(); }
    virtual void AlignToPickedNormalCommand() { NEUTRAL_ANSWER(); }
    virtual void AxisAlignCommand() { NEUTRAL_ANSWER(); }

    // ---- units, grid and snap settings ----
    virtual void DoUnitsSetupDialog() { NEUTRAL_ANSWER(); }
    // The grid and snap settings floater, opened on a page or closed.
    virtual BOOL IsGridAndSnapSettingsOpen()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void ShowGridAndSnapSettings(HWND, HINSTANCE, int) { NEUTRAL_ANSWER(); }
    virtual void CloseGridAndSnapSettings() { NEUTRAL_ANSWER(); }
};

inline ModeServices& GetModeServices()
{
    return ServiceSet<ModeServices>::Get();
}

inline void InstallModeServices(ModeServices* services)
{
    ServiceSet<ModeServices>::Install(services);
}

// ---- current time and playback ----
TimeValue CmdGetTime();
TimeValue CmdGetAnimStart();
TimeValue CmdGetAnimEnd();
void CmdScrubToTime(TimeValue t);

// ---- command-mode stack ----
void ModeStackAddChangeListener(void* listener);
void ModeStackRemoveChangeListener(void* listener);
void DeleteModeSelDependency();
int GetPanelTaskId();
CommandMode* ModeStackGetTop();
int ModeStackGetTopID();
void ModeStackSetStd(int id);
void ToggleModeStackWindow();

// ---- transform state ----
int XformGetCenterType();
void XformSetCenterType(int type);
BOOL IsPivotOnlyTransform();

// ---- animation preferences and key brackets ----
BOOL GetLocalCenterAnimate();
BOOL HasTransformKeyNow(INode* node);

// ---- transform gizmo ----
void ShutdownTransformGizmo();

// ---- snaps ----
BOOL IsOsnapActive();
int SnapGetType();

// ---- construction grids and the grid manager ----
INode* GridGetActiveNode();
ReferenceTarget* GetGridManager();
ClassDesc* GetGridReferenceValueClass();

// ---- new scene and scene-wide operations ----
void InvalidateAllViewports();
void FileNew();
void ResetNodeDisplayCaches();

// ---- zoom extents ----
BOOL GetCurrentExtUseSelSet();

// ---- manipulate mode ----
BOOL IsManipulateModeOn();
BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box);
BOOL ManipulatorsHitTest(INode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
void ManipulatorsDisplay(INode* node, TimeValue t, ViewExp* vpt, int flags);

// ---- tools: transform dialogs, mirror, snapshot and align ----
void ShowTransformTypeIn();
void MirrorCommand();
void SnapshotCommand();
void AlignCommand();
void NormalAlignCommand();
void PlaceHighlightCommand();
void AlignToPickedNormalCommand();
void AxisAlignCommand();

// ---- units, grid and snap settings ----
void DoUnitsSetupDialog();
BOOL IsGridAndSnapSettingsOpen();
void ShowGridAndSnapSettings(HWND owner, HINSTANCE instance, int page);
void CloseGridAndSnapSettings();
