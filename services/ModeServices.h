// What other folders call in the command modes and transforms.  Until that
// subsystem has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does nothing
// and answers 0 or false, and says once on the debug output that it stood
// in.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

#include <baskel/Tab.h>

#include <tessal/Matrix3.h>

#include <tessal/Matrix3.h>

#include <windows.h>

struct TransformModeRecord;
class Box3;
class ClassDesc;
class CommandMode;
class CommandModeChangedCallback;
class INode;
class Interface;
class Object;
class CoordSysChangeCallback;
class IPoint2;
class Matrix3;
class ReferenceTarget;
class SnapInfo;
class TimeChangeCallback;
class ViewExp;
class Viewport;

// The end of the animation range while there is no time slider.
constexpr TimeValue kDefaultAnimEnd = 16000;

class CommandModeChangedCallback;

// The key-step switches, in the order the time configuration lists them.
constexpr int kKeyStepUseTrackBar = 0;
constexpr int kKeyStepSelectedOnly = 1;
constexpr int kKeyStepUseCurrentTransform = 2;
constexpr int kKeyStepPosition = 3;
constexpr int kKeyStepRotation = 4;
constexpr int kKeyStepScale = 5;
constexpr int kKeyStepSwitchCount = 6;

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
    // Viewport playback: running, stop, start with a play mode (the play flyout's entry).
    virtual BOOL CmdIsAnimPlaying()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void CmdStopAnimPlayback() { NEUTRAL_ANSWER(); }
    virtual void CmdStartAnimPlayback(int /*playMode*/) { NEUTRAL_ANSWER(); }
    // Moves the time slider to the time and propagates the change.
    virtual void CmdSetTime(TimeValue /*t*/, int /*propagate*/, int /*redraw*/) { NEUTRAL_ANSWER(); }
    // One frame (or key) back or forward, wrapping at the range ends.
    virtual void PrevFrame() { NEUTRAL_ANSWER(); }
    virtual void NextFrame() { NEUTRAL_ANSWER(); }
    // Creates a lock key on every selected node at the current time.
    virtual void CreateLockKey(int /*kind*/) { NEUTRAL_ANSWER(); }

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
    virtual void ModeStackPushStd(int /*id*/) { NEUTRAL_ANSWER(); }
    // The current transform mode applies its last drag's change once more
    // to the selection, without undo records (the further copies of a
    // Shift-drag); FALSE when the current mode is no transform mode.
    virtual BOOL RepeatTransformStep()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The region kind of the select mode's band (the selection processor's hit type).
    virtual void SetRegionHitType(int /*type*/) { NEUTRAL_ANSWER(); }
    // The middle-mouse mode, 1 or 2.
    virtual int GetMiddleMouseMode()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    virtual void SetMiddleMouseMode(int /*mode*/) { NEUTRAL_ANSWER(); }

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
    // Sets the axis-constraint button (50004-50007).
    virtual void XformSetAxisConstraint(int /*button*/, int /*flag*/) { NEUTRAL_ANSWER(); }
    virtual void XformCycleAxisConstraint() { NEUTRAL_ANSWER(); }
    virtual void XformCyclePlaneConstraint() { NEUTRAL_ANSWER(); }
    // The reference coordinate system by index.
    virtual void XformSetRefCoordSys(int /*index*/) { NEUTRAL_ANSWER(); }
    // The transform centre by its flyout entry 0..2.
    virtual void XformSetCenterTypeByIndex(int /*index*/) { NEUTRAL_ANSWER(); }

    // The coordinate system (resolve 1 answers the view system as screen or
    // world by the active viewport), the axis button (50004-50007), the
    // plane type (1 XY, 2 YZ, 3 ZX) and the push stack of axis buttons.
    virtual int XformGetRefCoordSys(int /*resolve*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int XformGetAxisConstraint()
    {
        NEUTRAL_ANSWER();
        return 50005;
    }
    virtual int XformGetPlaneConstraint()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    virtual void XformSetPlaneConstraint(int /*type*/) { NEUTRAL_ANSWER(); }
    virtual void XformSetPlaneConstraintByIndex(int /*index*/) { NEUTRAL_ANSWER(); }
    virtual void XformPushAxisConstraint(int /*button*/) { NEUTRAL_ANSWER(); }
    virtual void XformPopAxisConstraint() { NEUTRAL_ANSWER(); }
    // Listeners told whenever the coordinate system, constraint or centre changes.
    virtual void XformAddCoordSysListener(CoordSysChangeCallback* /*listener*/) { NEUTRAL_ANSWER(); }
    virtual void XformRemoveCoordSysListener(CoordSysChangeCallback* /*listener*/) { NEUTRAL_ANSWER(); }
    // Whether one common centre serves the whole selection, and whether the
    // coordinate system follows the view.
    virtual BOOL XformUsesCommonCenter()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL XformIsViewDependentCoordSys()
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
    // After a transform in animate mode: keys the channels the key
    // brackets name on the node's transform controller at the current
    // time; answers the controller's count of keys made.
    virtual int SetKeysForTransform(INode*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- transform gizmo ----
    // Shutdown releases the transform gizmo and its companions.
    virtual void ShutdownTransformGizmo() { NEUTRAL_ANSWER(); }
    // Rebuilds the transform gizmo from the selection and redraws.
    virtual void GizmoRefresh() { NEUTRAL_ANSWER(); }
    // The gizmo options (each setter writes its ini key); the size is 1 to 100.
    virtual BOOL GetTransformGizmoCenter()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetTransformGizmoCenter(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetTransformGizmoLabels()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetTransformGizmoLabels(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetTransformGizmoPlanes()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetTransformGizmoPlanes(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual int GetTransformGizmoSize()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void SetTransformGizmoSize(int /*size*/) { NEUTRAL_ANSWER(); }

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
    // Object snapping, angle snap and percent snap on or off.
    virtual void ToggleOsnap() { NEUTRAL_ANSWER(); }
    virtual void CycleOsnap() { NEUTRAL_ANSWER(); }
    virtual void SnapToggleAngle() { NEUTRAL_ANSWER(); }
    virtual void SnapTogglePercent() { NEUTRAL_ANSWER(); }
    virtual void CycleSnapCounter() { NEUTRAL_ANSWER(); }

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
    // Makes a grid node (null: the home grid) the active construction plane.
    virtual void GridActivate(INode* /*grid*/) { NEUTRAL_ANSWER(); }
    // The only selected node when it is a grid helper; the n-th grid helper of the scene; the active grid node when its
    // object shows.
    virtual INode* GetSingleSelectedGrid()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual INode* GetGridNodeByIndex(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual INode* GetActiveGridNodeIfShown()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Clears the display flag of the grid node's grid object.
    virtual void GridHideObjectDisplay(INode* /*grid*/) { NEUTRAL_ANSWER(); }
    // The grid manager's floating-grid option.
    virtual void GridToggleFloatingGrid() { NEUTRAL_ANSWER(); }
    // The grid manager's option bits (1: the floating grid is on).
    virtual DWORD GridManagerOptions()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // True while the current mouse procedure places objects on a grid.
    virtual BOOL MouseProcWantsGrid()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Sets (0, 1) or toggles (-1) the grid display switch.
    virtual void SetGridDisplayToggle(int /*on*/) { NEUTRAL_ANSWER(); }
    // The grid display switch the home grid reads in perspective views.
    virtual int GetGridDisplayToggle()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // True when only a floating grid is in use (no active grid node).
    virtual BOOL GridManagerIsFloatingOnly()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Moves the active grid node along its own Z.
    virtual void NudgeActiveGrid(float /*distance*/) { NEUTRAL_ANSWER(); }
    virtual float GetGridNudgeDistance()
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    // The floating (auto) grid a view offers while the mouse moves over a
    // surface, places on a click and takes away again.
    virtual void GridTrackSurface(ViewExp*, const IPoint2&, Matrix3* /*plane*/, ULONG /*hitFlags*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void GridPlaceFloatingGrid(ViewExp*, const IPoint2&, BOOL /*keep*/, Matrix3* /*plane*/)
    {
        NEUTRAL_ANSWER();
    }
    virtual void GridResetFloatingGrid() { NEUTRAL_ANSWER(); }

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
    // Zoom extents of the active view or of all views.
    virtual void CmdZoomExtents(BOOL /*allViews*/, BOOL /*skipPerspective*/) { NEUTRAL_ANSWER(); }
    // The "ExtUseSelSet" and "ExtAllUseSelSet" preferences (the setters save them).
    virtual BOOL GetExtUseSelSet()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetExtUseSelSet(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetExtAllUseSelSet()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetExtAllUseSelSet(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // Enlarges one view to the whole panel, or restores the layout.
    virtual void CmdToggleSingleView() { NEUTRAL_ANSWER(); }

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
    // Hides (non-zero) or shows again (zero) the transform type-in dialog
    // when it is open; the status panel's long jobs use it.
    virtual void HideTransformTypeIn(BOOL /*hide*/) { NEUTRAL_ANSWER(); }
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
    virtual void ToggleManipulateMode() { NEUTRAL_ANSWER(); }

    // ---- view navigation ----
    // One zoom step of the active view (1 widening).
    virtual void ZoomActiveViewStep(int /*out*/) { NEUTRAL_ANSWER(); }
    virtual void PanViewToCursor() { NEUTRAL_ANSWER(); }
    // One rotation step of the active view about an axis, either way, large or small.
    virtual void RotateActiveViewStep(int /*axis*/, int /*direction*/, int /*large*/) { NEUTRAL_ANSWER(); }

    // ---- track views ----
    // Replaces the active viewport's window with a track view (a saved one by number, 0 the default).
    virtual void ShowTrackViewInActiveViewport(LPARAM /*which*/) { NEUTRAL_ANSWER(); }
    // Brings up track view n (-1 the first free one, 0 a new one); false when none can open.
    virtual BOOL OpenTrackView(HWND /*owner*/, int /*which*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- command modes, grids and snaps: the states the main UI shows ----
    // The standard command mode of an id; null when none.
    virtual CommandMode* GetStdCommandMode(int)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Whether a mode of superclass 1 (a transform mode) offers the snap
    // override menu: every one does, the program's and the panels' alike.
    virtual BOOL ModeOffersSnapOverride(CommandMode*) { return TRUE; }
    // Whether the home grid (no grid node) is the active grid.
    virtual BOOL IsHomeGridActive()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // The grid and snap settings floater shows the snap options again.
    virtual void RefreshGridAndSnapSettings() { NEUTRAL_ANSWER(); }
    // ---- main window start-up and closing ----
    virtual void InitTransformGizmo() { NEUTRAL_ANSWER(); }
    virtual void InitCommandModes() { NEUTRAL_ANSWER(); }
    virtual void LoadAnimationPreferences() { NEUTRAL_ANSWER(); }
    // Resets the scene-wide transform and mode state (closing passes 1).
    virtual void ResetSceneGlobals(int /*closing*/) { NEUTRAL_ANSWER(); }
    virtual void ModeStackPop() { NEUTRAL_ANSWER(); }
    // ---- playback and time scrub ----
    // 0 forward, 1 reverse, 2 ping-pong.
    virtual int CmdGetPlaybackDirection()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual BOOL CmdGetPlaybackLoop()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // True while the playback timer's ticks must do nothing.
    virtual BOOL IsPlaybackTickSuspended()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // A time slider drag: its start, each step and its end.
    virtual void CmdBeginTimeScrub() { NEUTRAL_ANSWER(); }
    virtual void CmdEndTimeScrub() { NEUTRAL_ANSWER(); }
    // ---- set-key mode ----
    // True while set-key mode is on.
    virtual BOOL GetSetKeyMode()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Drops the keys buffered in set-key mode (nothing without any); the
    // time slider does so before every time change it makes.
    virtual void RevertSetKeys() { NEUTRAL_ANSWER(); }
    // Turns the keys buffered in set-key mode into real keys.
    virtual void CommitSetKeys() { NEUTRAL_ANSWER(); }
    // The six key-step switches of the time configuration, by index
    // (kKeyStepUseTrackBar ... kKeyStepScale); each is on at start.
    virtual BOOL GetKeyStepSwitch(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void SetKeyStepSwitch(int /*index*/, BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    // The snap and grid settings, inside Config chunk 0x20E0.
    virtual IOResult SaveSnapSettings(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The snap and grid settings, from Config chunk 0x20E0.
    virtual IOResult LoadSnapSettings(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // ---- command-mode stack: changes from other folders ----
    // Makes a mode current in place of the working mode (a view mode on top goes first).
    virtual void ModeStackSet(CommandMode* /*mode*/) { NEUTRAL_ANSWER(); }
    // Pushes a mode over the current one.
    virtual void ModeStackPush(CommandMode* /*mode*/) { NEUTRAL_ANSWER(); }
    // Pops down to and including the mode (null: the null mode); nothing when it is not on the stack.
    virtual void ModeStackRemove(CommandMode* /*mode*/) { NEUTRAL_ANSWER(); }
    // Takes the mode out wherever it sits.
    virtual void ModeStackDelete(CommandMode* /*mode*/) { NEUTRAL_ANSWER(); }
    // ModeStackRemove of the standard mode of an id.
    virtual void ModeStackRemoveStd(int /*id*/) { NEUTRAL_ANSWER(); }
    // Keeps the current mode and drops the modes beneath it.
    virtual void ModeStackCollapse() { NEUTRAL_ANSWER(); }
    // The number of modes on the stack.
    virtual int ModeStackGetSize()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Entry i counted from the top (0 = top); null out of range.
    virtual CommandMode* ModeStackGetEntry(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The command panel reports its current task (60000 Create to 60005).
    virtual void SetPanelTaskId(int /*taskId*/) { NEUTRAL_ANSWER(); }
    // Make-preview marks the modes busy while it runs.
    virtual void SetModeStackBusy(int /*busy*/) { NEUTRAL_ANSWER(); }
    // The busy flag, else whether playback runs.
    // The rotate, zoom and pan procedures each abandon a drag under way (a
    // viewport background is about to ask a question).
    virtual void AbortViewNavigationDrags() { NEUTRAL_ANSWER(); }
    virtual BOOL IsModeStackBusy()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- current time and playback: range, time callbacks and playback switches ----
    // The animation range; neither setter leaves it empty (the start stays below the end).
    virtual void CmdSetAnimStart(TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void CmdSetAnimEnd(TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    virtual void CmdSetAnimRange(Interval /*range*/) { NEUTRAL_ANSWER(); }
    // Callbacks told the new time after every time change; removing takes the first equal entry.
    virtual void AddTimeChangeCallback(TimeChangeCallback* /*callback*/) { NEUTRAL_ANSWER(); }
    virtual void RemoveTimeChangeCallback(TimeChangeCallback* /*callback*/) { NEUTRAL_ANSWER(); }
    // Playback speed 1, 2, 4, -2 or -4; the setter writes its ini key and refreshes the play button.
    virtual int CmdGetPlaybackSpeed()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    virtual void CmdSetPlaybackSpeed(int /*speed*/) { NEUTRAL_ANSWER(); }
    // Loop (wrap at the range ends) and direction (0 forward, 1 reverse, 2 ping-pong).
    virtual void CmdSetPlaybackLoop(BOOL /*loop*/) { NEUTRAL_ANSWER(); }
    virtual void CmdSetPlaybackDirection(int /*direction*/) { NEUTRAL_ANSWER(); }
    // Real-time playback by the scene's sound, playback in the active viewport only and the background update while
    // playing; each setter writes its ini key.
    virtual BOOL CmdGetRealTimePlayback()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void CmdSetRealTimePlayback(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL CmdGetPlayActiveOnly()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void CmdSetPlayActiveOnly(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GetBkgUpdateOnPlay()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetBkgUpdateOnPlay(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The playback tick does nothing while suspended; resuming more often than suspending leaves it running.
    virtual void SuspendPlaybackTicks() { NEUTRAL_ANSWER(); }
    virtual void ResumePlaybackTicks() { NEUTRAL_ANSWER(); }
    // Ends a time slider drag and stops playback, whatever runs.
    virtual void ForceStopPlayback() { NEUTRAL_ANSWER(); }
    // ---- command-mode stack: typed change listeners ----
    // Typed mode-change listeners (the application interface's positions 185 and 186): told (old, new) after every
    // activation, in the order added.
    virtual void RegisterCommandModeChangedCallback(CommandModeChangedCallback* /*callback*/) { NEUTRAL_ANSWER(); }
    virtual void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* /*callback*/) { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    // Zoom extents in every viewport.
    virtual void CmdZoomExtentsAll() { NEUTRAL_ANSWER(); }
    // Drops the scene-wide note tracks and app data before a scene is read.
    virtual void ClearNoteTracksAndAppData() { NEUTRAL_ANSWER(); }
    // Refreshes the object count the status panel shows.
    virtual void UpdateObjectCount() { NEUTRAL_ANSWER(); }
    // ---- viewport window input: keys, wheel and navigation drags ----
    // The arrow keys while the rotate view mode is current.
    virtual void NavigateViewByArrowKey(int /*virtualKey*/, LPARAM /*keyData*/) { NEUTRAL_ANSWER(); }
    // One zoom step of the active view per wheel message (signed delta).
    virtual void WheelZoomActiveView(int /*wheelDelta*/) { NEUTRAL_ANSWER(); }
    // Whether one of the view navigation procedures is in a drag.
    virtual BOOL IsViewNavigationDragActive()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // After the active viewport changed (the old one, or null): tells the
    // scene and redraws the views.
    virtual void NotifyAndRedrawAll(Viewport* /*oldViewport*/) { NEUTRAL_ANSWER(); }
    // ---- home grid display: the settings of the UI layout file ----
    // No free functions: the home grid's own functions carry these names.
    virtual void GridSetIntensity(float /*intensity*/) { NEUTRAL_ANSWER(); }
    virtual void GridSetWhiteOrigin(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void GridSetUseGridColor(int /*on*/) { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    virtual void CloseTransformTypeIn() { NEUTRAL_ANSWER(); }
    virtual void ResetAxisAlignDialogState() { NEUTRAL_ANSWER(); }
    virtual void ResetMirrorDialogState() { NEUTRAL_ANSWER(); }
    virtual void ResetAlignDialogState() { NEUTRAL_ANSWER(); }
    virtual void ResetSnapshotDialogState() { NEUTRAL_ANSWER(); }
    virtual void ResetSnapSettings() { NEUTRAL_ANSWER(); }
    virtual void CloseAllTreeEntries() { NEUTRAL_ANSWER(); }
    virtual void XformResetModeTables() { NEUTRAL_ANSWER(); }

    // ---- node flash ----
    // Shows the nodes highlighted for a moment (500 ms).
    virtual void CmdFlashNodes(TimeValue /*t*/, Tab<INode*>& /*nodes*/) { NEUTRAL_ANSWER(); }

    // ---- transform axes: the cache the transforms and the gizmo share ----
    // Invalidates the cache (after a change of the selection, the
    // constraint, the centre or the plane); answers the selection count.
    virtual int InvalidateTransformAxes()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void InvalidateAxesForConstraint() { NEUTRAL_ANSWER(); }
    virtual void InvalidateAxesForCentre() { NEUTRAL_ANSWER(); }
    virtual void InvalidateAxesForPlane() { NEUTRAL_ANSWER(); }
    // 1 builds the cache and freezes it; 0 unfreezes and invalidates it.
    virtual int LockTransformAxes(int /*lock*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int AreTransformAxesLocked()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The axis of selected node `node` for sub-object key `key` (-1 its
    // first entry); `pivotCentred`, when given, tells whether the node
    // turns about its own pivot-centred axis.
    virtual Matrix3 GetNodeTransformAxis(int /*node*/, int /*key*/, int* pivotCentred)
    {
        NEUTRAL_ANSWER();
        if (pivotCentred)
            *pivotCentred = 0;
        return Matrix3();
    }
    // 1 with a common centre, else the entries of all selected nodes.
    virtual int CountTransformAxes()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The entry at a running index over all nodes; past the end the identity.
    virtual void GetTransformAxisByIndex(Matrix3& tm, int /*index*/)
    {
        NEUTRAL_ANSWER();
        tm.IdentityMatrix();
    }
    // 1 with a common centre, 2 with per-node axes.
    virtual int GetTransformAxisKind()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // Rebuilds when the coordinate system follows the view (now or before).
    virtual void RefreshViewDependentAxes() { NEUTRAL_ANSWER(); }
    // Rebuilds the gizmo and redraws when the gizmo preference is on.
    virtual void GizmoRefreshIfShown() { NEUTRAL_ANSWER(); }

    // ---- transform gizmo: what the selection asks of it ----
    // Highlights a handle (0 none, 1-3 axes, 4-6 planes), redrawing on request.
    virtual void GizmoSetHighlightAxis(int /*axis*/, int /*redraw*/) { NEUTRAL_ANSWER(); }
    // Puts back the snap state and the constraint a gizmo press saved.
    virtual void GizmoRestoreSnapState() { NEUTRAL_ANSWER(); }
    // Whether the gizmo is displayed, and its axis-tripod hidden switch.
    virtual BOOL GizmoIsDisplayed()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void GizmoSetTripodHidden(BOOL /*hidden*/) { NEUTRAL_ANSWER(); }
    virtual BOOL GizmoIsTripodHidden()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- material editor ----
    // Resets the undo history and restores the scene's save-required flag
    // to what it was.
    virtual void ResetUndoKeepSaveFlag() { NEUTRAL_ANSWER(); }

    // ---- modal work of other subsystems ----
    // Greys (FALSE) or gives back (TRUE) the main toolbar's buttons and the
    // floating and docked panels while a modal dialog or a long operation
    // of another subsystem runs.
    virtual void SetAllUIEnabled(BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- transform gizmo: handles ----
    // Hit-tests the gizmo's handles at the point (flags 0x40 hover: the
    // handle is highlighted; 0x80 press: its constraint is set); true when
    // any handle is under the point.
    virtual BOOL GizmoHitTestAxes(IPoint2* /*point*/, Viewport* /*vp*/, int /*flags*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual int GetTransformGizmoRestoreAxis()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void GizmoSetRestoreAxis(int /*on*/) { NEUTRAL_ANSWER(); }

    // ---- Modify task: the sub-object level ----
    // (No free functions: modes/ declares its own of these names.)
    // Keeps (save) and takes back (restore) the transform state of the
    // current mode around a sub-object level change; `which` 0 is the
    // sub-object level's state.
    virtual void XformSaveModeState(int /*which*/) { NEUTRAL_ANSWER(); }
    virtual void XformRestoreModeState(int /*which*/, int /*update*/) { NEUTRAL_ANSWER(); }
    // The working modes of the active sub-object level replace the
    // standard transform modes; null puts the standard ones back.
    virtual void SetTransformModeOverrides(TransformModeRecord* /*modes*/) { NEUTRAL_ANSWER(); }
    virtual void UpdateTransformTypeIn() { NEUTRAL_ANSWER(); }

    // ---- snaps: settings, steps and rounding ----
    // The type, strength and four snap-to switches; true while snaps apply.
    virtual BOOL SnapGetSettings(SnapInfo* /*info*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // 1 when set; 0 for the current type or one outside 1..3.
    virtual BOOL SnapSetType(int /*type*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL SnapIsAngleOn()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL SnapIsPercentOn()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SnapSetOsnapActive(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The angle (radians) and percent rounders; unchanged while off.
    virtual float SnapRoundAngle(float angle, BOOL /*scaled*/, BOOL /*force*/)
    {
        NEUTRAL_ANSWER();
        return angle;
    }
    virtual float SnapRoundPercent(float value)
    {
        NEUTRAL_ANSWER();
        return value;
    }
    // The steps and the strength; a setter refuses a value that is not positive.
    virtual float SnapGetAngleStep()
    {
        NEUTRAL_ANSWER();
        return 5.0f;
    }
    virtual void SnapSetAngleStep(float /*degrees*/) { NEUTRAL_ANSWER(); }
    virtual float SnapGetPercentStep()
    {
        NEUTRAL_ANSWER();
        return 10.0f;
    }
    virtual void SnapSetPercentStep(float /*percent*/) { NEUTRAL_ANSWER(); }
    virtual int SnapGetStrength()
    {
        NEUTRAL_ANSWER();
        return 8;
    }
    virtual void SnapSetStrength(int /*pixels*/) { NEUTRAL_ANSWER(); }
    // The home grid as the user sets it: setters redraw every viewport and
    // refuse a spacing that is not positive or fewer than 2 major lines.
    virtual float HomeGridGetSpacing()
    {
        NEUTRAL_ANSWER();
        return 10.0f;
    }
    virtual void HomeGridSetSpacing(float /*spacing*/) { NEUTRAL_ANSWER(); }
    virtual int HomeGridGetMajorLines()
    {
        NEUTRAL_ANSWER();
        return 10;
    }
    virtual void HomeGridSetMajorLines(float /*lines*/) { NEUTRAL_ANSWER(); }

    // ---- animation keys ----
    // Deletes every animation key of the tree under `node`.
    virtual void ResetAnimTree(INode*) { NEUTRAL_ANSWER(); }

    // ---- transform switches ----
    // Whether a node's transform carries its children (1, the default).
    virtual int GetAffectChildren()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // Sets the switch and answers the previous value (app/ and modes/ call
    // modes/' own SetAffectChildren).
    virtual int SetAffectChildren(int /*on*/)
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // The pivot mode node moves, rotations and scales get: 0 the node, 1 the
    // pivot only, 2 the object only, 3 the hierarchy only.  Answers the
    // previous mode.
    virtual int SetPivotMode(int /*mode*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The pivot mode in force.
    virtual int GetPivotMode()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- object creation by clicks in the viewports ----
    // Starts creating objects of the class (the creation mode goes on the
    // stack); answers 1.  The end takes the mode off and drops the object
    // made in advance when it never got a node.
    virtual int StartObjectCreation(Interface* /*ip*/, ClassDesc* /*cd*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int EndObjectCreation(Interface* /*ip*/, ClassDesc* /*cd*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // A node of the class being created, at `tm` on the construction plane,
    // without the mouse; answers its object (null when none was made).
    virtual Object* CreationMgrCreateNode(const Matrix3& /*tm*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Moves the node being created to `tm` on the construction plane.
    virtual void CreationMgrSetCreateTM(const Matrix3& /*tm*/) { NEUTRAL_ANSWER(); }

    // ---- start-up preferences ----
    // Settings the start-up reads from the ini file: the region zoom in perspective views, the viewport
    // snap angle, the grid nudge, zooming about the mouse (0 orthographic, 1 perspective views), the
    // selection set rotation and orbit switches, the dolly mode and the right-click menu's selection
    // switch.
    virtual void SetPerspZoomRegion(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetVptSnapAngle(float /*degrees*/) { NEUTRAL_ANSWER(); }
    virtual void SetGridNudgeDistance(float /*distance*/) { NEUTRAL_ANSWER(); }
    virtual void SetZoomAboutMouse(int /*perspective*/, int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetRotUseSelSet(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetUseOrbit(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetDollyMode(int /*mode*/) { NEUTRAL_ANSWER(); }
    virtual void SetRightClickSelectedOnly(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The navigation preferences as last set (the flyout choices of the
    // navigation panel show them).
    virtual int GetDollyMode()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual BOOL GetUseOrbit()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual int GetPerspZoomRegion()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual BOOL GetRotUseSelSet()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Puts the track view of a saved layout into a slot of the viewport panel.
    virtual void ShowTrackViewInViewport(int /*slot*/, int /*savedLayout*/) { NEUTRAL_ANSWER(); }

    // ---- zoom to a box ----
    // Zooms the active view, or all views, to a world box.
    virtual void CmdZoomToBounds(BOOL /*allViews*/, const Box3& /*box*/) { NEUTRAL_ANSWER(); }

    // ---- the render frame ----
    // The rectangle the rendered frame covers in the viewport's window;
    // an empty rectangle when unknown.
    virtual void GetRenderFrameRect(RECT* out, Viewport* /*vp*/)
    {
        NEUTRAL_ANSWER();
        SetRectEmpty(out);
    }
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
BOOL CmdIsAnimPlaying();
void CmdStopAnimPlayback();
void CmdStartAnimPlayback(int playMode);
void CmdSetTime(TimeValue t, int propagate, int redraw);
void PrevFrame();
void NextFrame();
void CreateLockKey(int kind);

// ---- command-mode stack ----
void ModeStackAddChangeListener(void* listener);
void ModeStackRemoveChangeListener(void* listener);
void DeleteModeSelDependency();
int GetPanelTaskId();
CommandMode* ModeStackGetTop();
int ModeStackGetTopID();
void ModeStackSetStd(int id);
void ToggleModeStackWindow();
void ModeStackPushStd(int id);
BOOL RepeatTransformStep();
void SetRegionHitType(int type);
int GetMiddleMouseMode();
void SetMiddleMouseMode(int mode);

// ---- transform state ----
int XformGetCenterType();
void XformSetCenterType(int type);
BOOL IsPivotOnlyTransform();
void XformSetAxisConstraint(int button, int flag);
void XformCycleAxisConstraint();
void XformCyclePlaneConstraint();
void XformSetRefCoordSys(int index);
void XformSetCenterTypeByIndex(int index);
int XformGetRefCoordSys(int resolve);
int XformGetAxisConstraint();
int XformGetPlaneConstraint();
void XformSetPlaneConstraint(int type);
void XformSetPlaneConstraintByIndex(int index);
void XformPushAxisConstraint(int button);
void XformPopAxisConstraint();
void XformAddCoordSysListener(CoordSysChangeCallback* listener);
void XformRemoveCoordSysListener(CoordSysChangeCallback* listener);
BOOL XformUsesCommonCenter();
BOOL XformIsViewDependentCoordSys();

// ---- animation preferences and key brackets ----
BOOL GetLocalCenterAnimate();
BOOL HasTransformKeyNow(INode* node);
int SetKeysForTransform(INode* node);

// ---- transform gizmo ----
void ShutdownTransformGizmo();
void GizmoRefresh();
BOOL GetTransformGizmoCenter();
void SetTransformGizmoCenter(int on);
BOOL GetTransformGizmoLabels();
void SetTransformGizmoLabels(int on);
BOOL GetTransformGizmoPlanes();
void SetTransformGizmoPlanes(int on);
int GetTransformGizmoSize();
void SetTransformGizmoSize(int size);

// ---- snaps ----
BOOL IsOsnapActive();
int SnapGetType();
void ToggleOsnap();
void CycleOsnap();
void SnapToggleAngle();
void SnapTogglePercent();
void CycleSnapCounter();

// ---- construction grids and the grid manager ----
INode* GridGetActiveNode();
ReferenceTarget* GetGridManager();
ClassDesc* GetGridReferenceValueClass();
void GridActivate(INode* grid);
INode* GetSingleSelectedGrid();
INode* GetGridNodeByIndex(int index);
INode* GetActiveGridNodeIfShown();
void GridHideObjectDisplay(INode* grid);
void GridToggleFloatingGrid();
DWORD GridManagerOptions();
BOOL MouseProcWantsGrid();
void SetGridDisplayToggle(int on);
int GetGridDisplayToggle();
BOOL GridManagerIsFloatingOnly();
void NudgeActiveGrid(float distance);
float GetGridNudgeDistance();
void GridTrackSurface(ViewExp* vpt, const IPoint2& point, Matrix3* plane, ULONG hitFlags);
void GridPlaceFloatingGrid(ViewExp* vpt, const IPoint2& point, BOOL keep, Matrix3* plane);
void GridResetFloatingGrid();

// ---- new scene and scene-wide operations ----
void InvalidateAllViewports();
void FileNew();
void ResetNodeDisplayCaches();

// ---- zoom extents ----
BOOL GetCurrentExtUseSelSet();
void CmdZoomExtents(BOOL allViews, BOOL skipPerspective);
BOOL GetExtUseSelSet();
void SetExtUseSelSet(BOOL on);
BOOL GetExtAllUseSelSet();
void SetExtAllUseSelSet(BOOL on);
void CmdToggleSingleView();

// ---- manipulate mode ----
BOOL IsManipulateModeOn();
BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box);
BOOL ManipulatorsHitTest(INode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
void ManipulatorsDisplay(INode* node, TimeValue t, ViewExp* vpt, int flags);

// ---- tools: transform dialogs, mirror, snapshot and align ----
void ShowTransformTypeIn();
void HideTransformTypeIn(BOOL hide);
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
void ToggleManipulateMode();

// ---- view navigation ----
void ZoomActiveViewStep(int out);
void PanViewToCursor();
void RotateActiveViewStep(int axis, int direction, int large);

// ---- track views ----
void ShowTrackViewInActiveViewport(LPARAM which);
BOOL OpenTrackView(HWND owner, int which);

// ---- command modes, grids and snaps: the states the main UI shows ----
CommandMode* GetStdCommandMode(int id);
BOOL ModeOffersSnapOverride(CommandMode* mode);
BOOL IsHomeGridActive();
void RefreshGridAndSnapSettings();

// ---- main window start-up and closing ----
void InitTransformGizmo();
void InitCommandModes();
void LoadAnimationPreferences();
void ResetSceneGlobals(int closing);
void ModeStackPop();

// ---- playback and time scrub ----
// The frame-rate readout's measurement, shared by playback start (which
// restarts it) and the main window's playback tick (which counts frames).
struct PlaybackRateMeasure {
    int frames = 0;      // frames counted since the measure started
    DWORD startTick = 0; // GetTickCount at the start
};
PlaybackRateMeasure& GetPlaybackRateMeasure();
int CmdGetPlaybackDirection();
BOOL CmdGetPlaybackLoop();
BOOL IsPlaybackTickSuspended();
void CmdBeginTimeScrub();
void CmdEndTimeScrub();

// ---- set-key mode ----
// The mode itself is the core's GetSetKeyMode (orvane/TimeUnits.h), which
// the set answers.
void RevertSetKeys();
void CommitSetKeys();
BOOL GetKeyStepSwitch(int index);
void SetKeyStepSwitch(int index, BOOL on);

// ---- scene file configuration ----
IOResult SaveSnapSettings(ISave* isave);
IOResult LoadSnapSettings(ILoad* iload);

// ---- command-mode stack: changes from other folders ----
void ModeStackSet(CommandMode* mode);
void ModeStackPush(CommandMode* mode);
void ModeStackRemove(CommandMode* mode);
void ModeStackDelete(CommandMode* mode);
void ModeStackRemoveStd(int id);
void ModeStackCollapse();
int ModeStackGetSize();
CommandMode* ModeStackGetEntry(int index);
void SetPanelTaskId(int taskId);
void SetModeStackBusy(int busy);
BOOL IsModeStackBusy();
void AbortViewNavigationDrags();

// ---- current time and playback: range, time callbacks and playback switches ----
void CmdSetAnimStart(TimeValue t);
void CmdSetAnimEnd(TimeValue t);
void CmdSetAnimRange(Interval range);
void AddTimeChangeCallback(TimeChangeCallback* callback);
void RemoveTimeChangeCallback(TimeChangeCallback* callback);
int CmdGetPlaybackSpeed();
void CmdSetPlaybackSpeed(int speed);
void CmdSetPlaybackLoop(BOOL loop);
void CmdSetPlaybackDirection(int direction);
BOOL CmdGetRealTimePlayback();
void CmdSetRealTimePlayback(BOOL on);
BOOL CmdGetPlayActiveOnly();
void CmdSetPlayActiveOnly(BOOL on);
BOOL GetBkgUpdateOnPlay();
void SetBkgUpdateOnPlay(BOOL on);
void SuspendPlaybackTicks();
void ResumePlaybackTicks();
void ForceStopPlayback();

// ---- command-mode stack: typed change listeners ----
void RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback);
void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback);

// ---- scene open ----
void CmdZoomExtentsAll();
void ClearNoteTracksAndAppData();
void UpdateObjectCount();

// ---- viewport window input: keys, wheel and navigation drags ----
void NavigateViewByArrowKey(int virtualKey, LPARAM keyData);
void WheelZoomActiveView(int wheelDelta);
BOOL IsViewNavigationDragActive();
void NotifyAndRedrawAll(Viewport* oldViewport);

// ---- scene reset ----
void CloseTransformTypeIn();
// The open transform type-in refreshes at its next paint.
void UpdateTransformTypeIn();
void ResetAxisAlignDialogState();
void ResetMirrorDialogState();
void ResetAlignDialogState();
void ResetSnapshotDialogState();
void ResetSnapSettings();
void CloseAllTreeEntries();
void XformResetModeTables();

// ---- node flash ----
void CmdFlashNodes(TimeValue t, Tab<INode*>& nodes);

// ---- transform axes: the cache the transforms and the gizmo share ----
int InvalidateTransformAxes();
void InvalidateAxesForConstraint();
void InvalidateAxesForCentre();
void InvalidateAxesForPlane();
int LockTransformAxes(int lock);
int AreTransformAxesLocked();
Matrix3 GetNodeTransformAxis(int node, int key, int* pivotCentred);
int CountTransformAxes();
void GetTransformAxisByIndex(Matrix3& tm, int index);
int GetTransformAxisKind();
void RefreshViewDependentAxes();
void GizmoRefreshIfShown();

// ---- transform gizmo: what the selection asks of it ----
void GizmoSetHighlightAxis(int axis, int redraw);
void GizmoRestoreSnapState();
BOOL GizmoIsDisplayed();
void GizmoSetTripodHidden(BOOL hidden);
BOOL GizmoIsTripodHidden();

// ---- material editor ----
void ResetUndoKeepSaveFlag();
void SetAllUIEnabled(BOOL on);

// ---- transform gizmo: handles ----
BOOL GizmoHitTestAxes(IPoint2* point, Viewport* vp, int flags);
int GetTransformGizmoRestoreAxis();
void GizmoSetRestoreAxis(int on);

// ---- Modify task: the sub-object level ----
// modes/ has functions of these names of its own: callers reach these
// operations through GetModeServices().

// ---- snaps: settings, steps and rounding ----
BOOL SnapGetSettings(SnapInfo* info);
BOOL SnapSetType(int type);
BOOL SnapIsAngleOn();
BOOL SnapIsPercentOn();
void SnapSetOsnapActive(BOOL on);
float SnapRoundAngle(float angle, BOOL scaled, BOOL force);
float SnapRoundPercent(float value);
float SnapGetAngleStep();
void SnapSetAngleStep(float degrees);
float SnapGetPercentStep();
void SnapSetPercentStep(float percent);
int SnapGetStrength();
void SnapSetStrength(int pixels);
float HomeGridGetSpacing();
void HomeGridSetSpacing(float spacing);
int HomeGridGetMajorLines();
void HomeGridSetMajorLines(float lines);

// ---- animation keys ----
void ResetAnimTree(INode* node);

// ---- object creation by clicks in the viewports ----
int StartObjectCreation(Interface* ip, ClassDesc* cd);
int EndObjectCreation(Interface* ip, ClassDesc* cd);
Object* CreationMgrCreateNode(const Matrix3& tm);
void CreationMgrSetCreateTM(const Matrix3& tm);

// ---- start-up preferences ----
void SetPerspZoomRegion(int on);
void SetVptSnapAngle(float degrees);
void SetGridNudgeDistance(float distance);
void SetZoomAboutMouse(int perspective, int on);
void SetRotUseSelSet(BOOL on);
void SetUseOrbit(BOOL on);
void SetDollyMode(int mode);
void SetRightClickSelectedOnly(BOOL on);
int GetDollyMode();
BOOL GetUseOrbit();
int GetPerspZoomRegion();
BOOL GetRotUseSelSet();
void ShowTrackViewInViewport(int slot, int savedLayout);

// ---- zoom to a box ----
void CmdZoomToBounds(BOOL allViews, const Box3& box);

// ---- the render frame ----
void GetRenderFrameRect(RECT* out, Viewport* vp);
