// What other folders call in the command modes and transforms: a pure port,
// each operation one virtual.  modes/ implements it (ModeSubsystemServices,
// modes/ModeSubsystem.cpp) and app/ installs it at start-up
// (InstallModeSubsystem).  Before that, and in tests, NeutralModeServices
// (services/neutral/) answers; every test double derives from it.  The free
// functions at the end are inline forwarders to the installed set.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

#include <baskel/Tab.h>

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
    virtual TimeValue CmdGetTime() = 0;
    virtual TimeValue CmdGetAnimStart() = 0;
    virtual TimeValue CmdGetAnimEnd() = 0;
    // One time slider drag step to `t`.
    virtual void CmdScrubToTime(TimeValue) = 0;
    // Viewport playback: running, stop, start with a play mode (the play flyout's entry).
    virtual BOOL CmdIsAnimPlaying() = 0;
    virtual void CmdStopAnimPlayback() = 0;
    virtual void CmdStartAnimPlayback(int playMode) = 0;
    // Moves the time slider to the time and propagates the change.
    virtual void CmdSetTime(TimeValue t, int propagate, int redraw) = 0;
    // One frame (or key) back or forward, wrapping at the range ends.
    virtual void PrevFrame() = 0;
    virtual void NextFrame() = 0;
    // Creates a lock key on every selected node at the current time.
    virtual void CreateLockKey(int kind) = 0;

    // ---- command-mode stack ----
    // Command-mode change listeners (the scene's snap manager is one).
    virtual void ModeStackAddChangeListener(void*) = 0;
    virtual void ModeStackRemoveChangeListener(void*) = 0;
    // Shutdown releases the command-mode selection dependency.
    virtual void DeleteModeSelDependency() = 0;
    // The command panel's current task as the modes record it, 60000
    // (Create) to 60005; 0 while there is no panel.
    virtual int GetPanelTaskId() = 0;
    // The current command mode; null while there is none.
    virtual CommandMode* ModeStackGetTop() = 0;
    // The id of the current command mode; 0 while there is none.
    virtual int ModeStackGetTopID() = 0;
    // Makes the standard mode of an id current.
    virtual void ModeStackSetStd(int) = 0;
    // The debug window that lists the command-mode stack.
    virtual void ToggleModeStackWindow() = 0;
    virtual void ModeStackPushStd(int id) = 0;
    // The current transform mode applies its last drag's change once more
    // to the selection, without undo records (the further copies of a
    // Shift-drag); FALSE when the current mode is no transform mode.
    virtual BOOL RepeatTransformStep() = 0;
    // The region kind of the select mode's band (the selection processor's hit type).
    virtual void SetRegionHitType(int type) = 0;
    // The middle-mouse mode, 1 or 2.
    virtual int GetMiddleMouseMode() = 0;
    virtual void SetMiddleMouseMode(int mode) = 0;

    // ---- transform state: coordinate system, constraints and centre ----
    // The transform-centre type, 0 (pivot) to 2.
    virtual int XformGetCenterType() = 0;
    virtual void XformSetCenterType(int) = 0;
    // While a transform moves the pivot only.
    virtual BOOL IsPivotOnlyTransform() = 0;
    // Sets the axis-constraint button (50004-50007).
    virtual void XformSetAxisConstraint(int button, int flag) = 0;
    virtual void XformCycleAxisConstraint() = 0;
    virtual void XformCyclePlaneConstraint() = 0;
    // The reference coordinate system by index.
    virtual void XformSetRefCoordSys(int index) = 0;
    // The transform centre by its flyout entry 0..2.
    virtual void XformSetCenterTypeByIndex(int index) = 0;

    // The coordinate system (resolve 1 answers the view system as screen or
    // world by the active viewport), the axis button (50004-50007), the
    // plane type (1 XY, 2 YZ, 3 ZX) and the push stack of axis buttons.
    virtual int XformGetRefCoordSys(int resolve) = 0;
    virtual int XformGetAxisConstraint() = 0;
    virtual int XformGetPlaneConstraint() = 0;
    virtual void XformSetPlaneConstraint(int type) = 0;
    virtual void XformPushAxisConstraint(int button) = 0;
    virtual void XformPopAxisConstraint() = 0;
    // Listeners told whenever the coordinate system, constraint or centre changes.
    virtual void XformAddCoordSysListener(CoordSysChangeCallback* listener) = 0;
    virtual void XformRemoveCoordSysListener(CoordSysChangeCallback* listener) = 0;

    // ---- animation preferences and key brackets ----
    // The "LocalCenterAnimate" preference.
    virtual BOOL GetLocalCenterAnimate() = 0;
    // True when the node has a transform key at the current time (its
    // key brackets show).
    virtual BOOL HasTransformKeyNow(INode*) = 0;
    // After a transform in animate mode: keys the channels the key
    // brackets name on the node's transform controller at the current
    // time; answers the controller's count of keys made.
    virtual int SetKeysForTransform(INode*) = 0;

    // ---- transform gizmo ----
    // Shutdown releases the transform gizmo and its companions.
    virtual void ShutdownTransformGizmo() = 0;
    // Rebuilds the transform gizmo from the selection and redraws.
    virtual void GizmoRefresh() = 0;
    // The gizmo options (each setter writes its ini key); the size is 1 to 100.
    virtual BOOL GetTransformGizmoCenter() = 0;
    virtual void SetTransformGizmoCenter(int on) = 0;
    virtual BOOL GetTransformGizmoLabels() = 0;
    virtual void SetTransformGizmoLabels(int on) = 0;
    virtual BOOL GetTransformGizmoPlanes() = 0;
    virtual void SetTransformGizmoPlanes(int on) = 0;
    virtual int GetTransformGizmoSize() = 0;
    virtual void SetTransformGizmoSize(int size) = 0;

    // ---- snaps ----
    // Whether the object-snap manager is active.
    virtual BOOL IsOsnapActive() = 0;
    // The snap type 1 to 3 (initially 3).
    virtual int SnapGetType() = 0;
    // Object snapping, angle snap and percent snap on or off.
    virtual void ToggleOsnap() = 0;
    virtual void CycleOsnap() = 0;
    virtual void SnapToggleAngle() = 0;
    virtual void SnapTogglePercent() = 0;
    virtual void CycleSnapCounter() = 0;

    // ---- construction grids and the grid manager ----
    // The node of the active construction grid; null for the home grid.
    virtual INode* GridGetActiveNode() = 0;
    // The grid manager the scene holds, and its reference value class.
    virtual ReferenceTarget* GetGridManager() = 0;
    virtual ClassDesc* GetGridReferenceValueClass() = 0;
    // Makes a grid node (null: the home grid) the active construction plane.
    virtual void GridActivate(INode* grid) = 0;
    // The only selected node when it is a grid helper; the n-th grid helper of the scene; the active grid node when its
    // object shows.
    virtual INode* GetSingleSelectedGrid() = 0;
    virtual INode* GetGridNodeByIndex(int index) = 0;
    virtual INode* GetActiveGridNodeIfShown() = 0;
    // Clears the display flag of the grid node's grid object.
    virtual void GridHideObjectDisplay(INode* grid) = 0;
    // The grid manager's floating-grid option.
    virtual void GridToggleFloatingGrid() = 0;
    // The grid manager's option bits (1: the floating grid is on).
    virtual DWORD GridManagerOptions() = 0;
    // True while the current mouse procedure places objects on a grid.
    virtual BOOL MouseProcWantsGrid() = 0;
    // Sets (0, 1) or toggles (-1) the grid display switch.
    virtual void SetGridDisplayToggle(int on) = 0;
    // True when only a floating grid is in use (no active grid node).
    virtual BOOL GridManagerIsFloatingOnly() = 0;
    // Moves the active grid node along its own Z.
    virtual void NudgeActiveGrid(float distance) = 0;
    virtual float GetGridNudgeDistance() = 0;
    // The floating (auto) grid a view offers while the mouse moves over a
    // surface, places on a click and takes away again.
    virtual void GridTrackSurface(ViewExp*, const IPoint2&, Matrix3* plane, ULONG hitFlags) = 0;
    virtual void GridPlaceFloatingGrid(ViewExp*, const IPoint2&, BOOL keep, Matrix3* plane) = 0;
    virtual void GridResetFloatingGrid() = 0;

    // ---- new scene and scene-wide operations ----
    // Marks every viewport for a full redraw, without drawing.
    virtual void InvalidateAllViewports() = 0;
    // File New: asks what to keep, then clears the scene.
    virtual void FileNew() = 0;
    // Zeroes the cached display word of every scene node.
    virtual void ResetNodeDisplayCaches() = 0;

    // ---- zoom extents ----
    // True during a zoom-extents pass that uses the selection.
    virtual BOOL GetCurrentExtUseSelSet() = 0;
    // Zoom extents of the active view or of all views.
    virtual void CmdZoomExtents(BOOL allViews, BOOL skipPerspective) = 0;
    // The "ExtUseSelSet" and "ExtAllUseSelSet" preferences (the setters save them).
    virtual BOOL GetExtUseSelSet() = 0;
    virtual void SetExtUseSelSet(BOOL on) = 0;
    virtual BOOL GetExtAllUseSelSet() = 0;
    virtual void SetExtAllUseSelSet(BOOL on) = 0;
    // Enlarges one view to the whole panel, or restores the layout.
    virtual void CmdToggleSingleView() = 0;

    // ---- manipulate mode ----
    virtual BOOL IsManipulateModeOn() = 0;
    // The node's manipulators: their box (false when none), their hit
    // test (true on a hit) and their drawing.
    virtual BOOL ManipulatorsGetBoundBox(INode*, TimeValue, Box3&) = 0;
    virtual BOOL ManipulatorsHitTest(INode*, TimeValue, int type, int crossing, int flags, const IPoint2*,
                                     ViewExp*) = 0;
    virtual void ManipulatorsDisplay(INode*, TimeValue, ViewExp*, int flags) = 0;

    // ---- tools: transform dialogs, mirror, snapshot and align ----
    virtual void ShowTransformTypeIn() = 0;
    // Hides (non-zero) or shows again (zero) the transform type-in dialog
    // when it is open; the status panel's long jobs use it.
    virtual void HideTransformTypeIn(BOOL hide) = 0;
    virtual void MirrorCommand() = 0;
    virtual void SnapshotCommand() = 0;
    // The align flyout's commands.
    virtual void AlignCommand() = 0;
    virtual void NormalAlignCommand() = 0;
    virtual void PlaceHighlightCommand() = 0;
    virtual void AlignToPickedNormalCommand() = 0;
    virtual void AxisAlignCommand() = 0;

    // ---- units, grid and snap settings ----
    virtual void DoUnitsSetupDialog() = 0;
    // The grid and snap settings floater, opened on a page or closed.
    virtual BOOL IsGridAndSnapSettingsOpen() = 0;
    virtual void ShowGridAndSnapSettings(HWND, HINSTANCE, int) = 0;
    virtual void CloseGridAndSnapSettings() = 0;
    virtual void ToggleManipulateMode() = 0;

    // ---- view navigation ----
    // One zoom step of the active view (1 widening).
    virtual void ZoomActiveViewStep(int out) = 0;
    virtual void PanViewToCursor() = 0;
    // One rotation step of the active view about an axis, either way, large or small.
    virtual void RotateActiveViewStep(int axis, int direction, int large) = 0;

    // ---- track views ----
    // Replaces the active viewport's window with a track view (a saved one by number, 0 the default).
    virtual void ShowTrackViewInActiveViewport(LPARAM which) = 0;
    // Brings up track view n (-1 the first free one, 0 a new one); false when none can open.
    virtual BOOL OpenTrackView(HWND owner, int which) = 0;

    // ---- command modes, grids and snaps: the states the main UI shows ----
    // The standard command mode of an id; null when none.
    virtual CommandMode* GetStdCommandMode(int) = 0;
    // Whether a mode of superclass 1 (a transform mode) offers the snap
    // override menu: every one does, the program's and the panels' alike.
    virtual BOOL ModeOffersSnapOverride(CommandMode*) = 0;
    // Whether the home grid (no grid node) is the active grid.
    virtual BOOL IsHomeGridActive() = 0;
    // The grid and snap settings floater shows the snap options again.
    virtual void RefreshGridAndSnapSettings() = 0;
    // ---- main window start-up and closing ----
    virtual void InitTransformGizmo() = 0;
    virtual void InitCommandModes() = 0;
    virtual void LoadAnimationPreferences() = 0;
    // Resets the scene-wide transform and mode state (closing passes 1).
    virtual void ResetSceneGlobals(int closing) = 0;
    virtual void ModeStackPop() = 0;
    // ---- playback and time scrub ----
    // 0 forward, 1 reverse, 2 ping-pong.
    virtual int CmdGetPlaybackDirection() = 0;
    virtual BOOL CmdGetPlaybackLoop() = 0;
    // True while the playback timer's ticks must do nothing.
    virtual BOOL IsPlaybackTickSuspended() = 0;
    // A time slider drag: its start, each step and its end.
    virtual void CmdBeginTimeScrub() = 0;
    virtual void CmdEndTimeScrub() = 0;
    // ---- set-key mode ----
    // True while set-key mode is on.
    virtual BOOL GetSetKeyMode() = 0;
    // Drops the keys buffered in set-key mode (nothing without any); the
    // time slider does so before every time change it makes.
    virtual void RevertSetKeys() = 0;
    // Turns the keys buffered in set-key mode into real keys.
    virtual void CommitSetKeys() = 0;
    // The six key-step switches of the time configuration, by index
    // (kKeyStepUseTrackBar ... kKeyStepScale); each is on at start.
    virtual BOOL GetKeyStepSwitch(int index) = 0;
    virtual void SetKeyStepSwitch(int index, BOOL on) = 0;

    // ---- scene file configuration ----
    // The snap and grid settings, inside Config chunk 0x20E0.
    virtual IOResult SaveSnapSettings(ISave* isave) = 0;
    // The snap and grid settings, from Config chunk 0x20E0.
    virtual IOResult LoadSnapSettings(ILoad* iload) = 0;
    // ---- command-mode stack: changes from other folders ----
    // Makes a mode current in place of the working mode (a view mode on top goes first).
    virtual void ModeStackSet(CommandMode* mode) = 0;
    // Pushes a mode over the current one.
    virtual void ModeStackPush(CommandMode* mode) = 0;
    // Pops down to and including the mode (null: the null mode); nothing when it is not on the stack.
    virtual void ModeStackRemove(CommandMode* mode) = 0;
    // Takes the mode out wherever it sits.
    virtual void ModeStackDelete(CommandMode* mode) = 0;
    // ModeStackRemove of the standard mode of an id.
    virtual void ModeStackRemoveStd(int id) = 0;
    // Keeps the current mode and drops the modes beneath it.
    virtual void ModeStackCollapse() = 0;
    // The number of modes on the stack.
    virtual int ModeStackGetSize() = 0;
    // Entry i counted from the top (0 = top); null out of range.
    virtual CommandMode* ModeStackGetEntry(int index) = 0;
    // The command panel reports its current task (60000 Create to 60005).
    virtual void SetPanelTaskId(int taskId) = 0;
    // Make-preview marks the modes busy while it runs.
    virtual void SetModeStackBusy(int busy) = 0;
    // The busy flag, else whether playback runs.
    // The rotate, zoom and pan procedures each abandon a drag under way (a
    // viewport background is about to ask a question).
    virtual void AbortViewNavigationDrags() = 0;
    virtual BOOL IsModeStackBusy() = 0;
    // ---- current time and playback: range, time callbacks and playback switches ----
    // The animation range; neither setter leaves it empty (the start stays below the end).
    virtual void CmdSetAnimStart(TimeValue t) = 0;
    virtual void CmdSetAnimEnd(TimeValue t) = 0;
    virtual void CmdSetAnimRange(Interval range) = 0;
    // Callbacks told the new time after every time change; removing takes the first equal entry.
    virtual void AddTimeChangeCallback(TimeChangeCallback* callback) = 0;
    virtual void RemoveTimeChangeCallback(TimeChangeCallback* callback) = 0;
    // Playback speed 1, 2, 4, -2 or -4; the setter writes its ini key and refreshes the play button.
    virtual int CmdGetPlaybackSpeed() = 0;
    virtual void CmdSetPlaybackSpeed(int speed) = 0;
    // Loop (wrap at the range ends) and direction (0 forward, 1 reverse, 2 ping-pong).
    virtual void CmdSetPlaybackLoop(BOOL loop) = 0;
    virtual void CmdSetPlaybackDirection(int direction) = 0;
    // Real-time playback by the scene's sound, playback in the active viewport only and the background update while
    // playing; each setter writes its ini key.
    virtual BOOL CmdGetRealTimePlayback() = 0;
    virtual void CmdSetRealTimePlayback(BOOL on) = 0;
    virtual BOOL CmdGetPlayActiveOnly() = 0;
    virtual void CmdSetPlayActiveOnly(BOOL on) = 0;
    virtual BOOL GetBkgUpdateOnPlay() = 0;
    virtual void SetBkgUpdateOnPlay(BOOL on) = 0;
    // The playback tick does nothing while suspended; resuming more often than suspending leaves it running.
    virtual void SuspendPlaybackTicks() = 0;
    virtual void ResumePlaybackTicks() = 0;
    // Ends a time slider drag and stops playback, whatever runs.
    virtual void ForceStopPlayback() = 0;
    // ---- command-mode stack: typed change listeners ----
    // Typed mode-change listeners (the application interface's positions 185 and 186): told (old, new) after every
    // activation, in the order added.
    virtual void RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback) = 0;
    virtual void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback) = 0;

    // ---- scene open ----
    // Zoom extents in every viewport.
    virtual void CmdZoomExtentsAll() = 0;
    // Drops the scene-wide note tracks and app data before a scene is read.
    virtual void ClearNoteTracksAndAppData() = 0;
    // Refreshes the object count the status panel shows.
    virtual void UpdateObjectCount() = 0;
    // ---- viewport window input: keys, wheel and navigation drags ----
    // The arrow keys while the rotate view mode is current.
    virtual void NavigateViewByArrowKey(int virtualKey, LPARAM keyData) = 0;
    // One zoom step of the active view per wheel message (signed delta).
    virtual void WheelZoomActiveView(int wheelDelta) = 0;
    // Whether one of the view navigation procedures is in a drag.
    virtual BOOL IsViewNavigationDragActive() = 0;
    // After the active viewport changed (the old one, or null): tells the
    // scene and redraws the views.
    virtual void NotifyAndRedrawAll(Viewport* oldViewport) = 0;
    // ---- home grid display: the settings of the UI layout file ----
    // No free functions: the home grid's own functions carry these names.
    virtual void GridSetIntensity(float intensity) = 0;
    virtual void GridSetWhiteOrigin(int on) = 0;
    virtual void GridSetUseGridColor(int on) = 0;

    // ---- scene reset ----
    virtual void CloseTransformTypeIn() = 0;
    virtual void ResetAxisAlignDialogState() = 0;
    virtual void ResetMirrorDialogState() = 0;
    virtual void ResetAlignDialogState() = 0;
    virtual void ResetSnapshotDialogState() = 0;
    virtual void ResetSnapSettings() = 0;
    virtual void CloseAllTreeEntries() = 0;
    virtual void XformResetModeTables() = 0;

    // ---- node flash ----
    // Shows the nodes highlighted for a moment (500 ms).
    virtual void CmdFlashNodes(TimeValue t, Tab<INode*>& nodes) = 0;

    // ---- transform axes: the cache the transforms and the gizmo share ----
    // Invalidates the cache (after a change of the selection, the
    // constraint, the centre or the plane); answers the selection count.
    virtual int InvalidateTransformAxes() = 0;
    // 1 builds the cache and freezes it; 0 unfreezes and invalidates it.
    virtual int LockTransformAxes(int lock) = 0;
    virtual int AreTransformAxesLocked() = 0;
    // The axis of selected node `node` for sub-object key `key` (-1 its
    // first entry); `pivotCentred`, when given, tells whether the node
    // turns about its own pivot-centred axis.
    virtual Matrix3 GetNodeTransformAxis(int node, int key, int* pivotCentred) = 0;
    // 1 with a common centre, else the entries of all selected nodes.
    virtual int CountTransformAxes() = 0;
    // The entry at a running index over all nodes; past the end the identity.
    virtual void GetTransformAxisByIndex(Matrix3& tm, int index) = 0;
    // 1 with a common centre, 2 with per-node axes.
    virtual int GetTransformAxisKind() = 0;
    // Rebuilds when the coordinate system follows the view (now or before).
    virtual void RefreshViewDependentAxes() = 0;
    // Rebuilds the gizmo and redraws when the gizmo preference is on.
    virtual void GizmoRefreshIfShown() = 0;

    // ---- transform gizmo: what the selection asks of it ----
    // Highlights a handle (0 none, 1-3 axes, 4-6 planes), redrawing on request.
    virtual void GizmoSetHighlightAxis(int axis, int redraw) = 0;
    // Puts back the snap state and the constraint a gizmo press saved.
    virtual void GizmoRestoreSnapState() = 0;
    // Whether the gizmo is displayed, and its axis-tripod hidden switch.
    virtual BOOL GizmoIsDisplayed() = 0;
    virtual void GizmoSetTripodHidden(BOOL hidden) = 0;
    virtual BOOL GizmoIsTripodHidden() = 0;

    // ---- material editor ----
    // Resets the undo history and restores the scene's save-required flag
    // to what it was.
    virtual void ResetUndoKeepSaveFlag() = 0;

    // ---- modal work of other subsystems ----
    // Greys (FALSE) or gives back (TRUE) the main toolbar's buttons and the
    // floating and docked panels while a modal dialog or a long operation
    // of another subsystem runs.
    virtual void SetAllUIEnabled(BOOL on) = 0;

    // ---- transform gizmo: handles ----
    // Hit-tests the gizmo's handles at the point (flags 0x40 hover: the
    // handle is highlighted; 0x80 press: its constraint is set); true when
    // any handle is under the point.
    virtual BOOL GizmoHitTestAxes(IPoint2* point, Viewport* vp, int flags) = 0;
    virtual int GetTransformGizmoRestoreAxis() = 0;
    virtual void GizmoSetRestoreAxis(int on) = 0;

    // ---- Modify task: the sub-object level ----
    // (No free functions: modes/ declares its own of these names.)
    // Keeps (save) and takes back (restore) the transform state of the
    // current mode around a sub-object level change; `which` 0 is the
    // sub-object level's state.
    virtual void XformSaveModeState(int which) = 0;
    virtual void XformRestoreModeState(int which, int update) = 0;
    // The working modes of the active sub-object level replace the
    // standard transform modes; null puts the standard ones back.
    virtual void SetTransformModeOverrides(TransformModeRecord* modes) = 0;
    virtual void UpdateTransformTypeIn() = 0;

    // ---- snaps: settings, steps and rounding ----
    // The type, strength and four snap-to switches; true while snaps apply.
    virtual BOOL SnapGetSettings(SnapInfo* info) = 0;
    // 1 when set; 0 for the current type or one outside 1..3.
    virtual BOOL SnapSetType(int type) = 0;
    virtual BOOL SnapIsAngleOn() = 0;
    virtual BOOL SnapIsPercentOn() = 0;
    virtual void SnapSetOsnapActive(BOOL on) = 0;
    // The angle (radians) and percent rounders; unchanged while off.
    virtual float SnapRoundAngle(float angle, BOOL scaled, BOOL force) = 0;
    virtual float SnapRoundPercent(float value) = 0;
    // The steps and the strength; a setter refuses a value that is not positive.
    virtual float SnapGetAngleStep() = 0;
    virtual void SnapSetAngleStep(float degrees) = 0;
    virtual float SnapGetPercentStep() = 0;
    virtual void SnapSetPercentStep(float percent) = 0;
    // The home grid as the user sets it: setters redraw every viewport and
    // refuse a spacing that is not positive or fewer than 2 major lines.
    virtual float HomeGridGetSpacing() = 0;
    virtual void HomeGridSetSpacing(float spacing) = 0;
    virtual int HomeGridGetMajorLines() = 0;
    virtual void HomeGridSetMajorLines(float lines) = 0;

    // ---- animation keys ----
    // Deletes every animation key of the tree under `node`.
    virtual void ResetAnimTree(INode*) = 0;

    // ---- transform switches ----
    // Whether a node's transform carries its children (1, the default).
    virtual int GetAffectChildren() = 0;
    // Sets the switch and answers the previous value (app/ and modes/ call
    // modes/' own SetAffectChildren).
    virtual int SetAffectChildren(int on) = 0;
    // The pivot mode node moves, rotations and scales get: 0 the node, 1 the
    // pivot only, 2 the object only, 3 the hierarchy only.  Answers the
    // previous mode.
    virtual int SetPivotMode(int mode) = 0;
    // The pivot mode in force.
    virtual int GetPivotMode() = 0;

    // ---- object creation by clicks in the viewports ----
    // Starts creating objects of the class (the creation mode goes on the
    // stack); answers 1.  The end takes the mode off and drops the object
    // made in advance when it never got a node.
    virtual int StartObjectCreation(Interface* ip, ClassDesc* cd) = 0;
    virtual int EndObjectCreation(Interface* ip, ClassDesc* cd) = 0;
    // A node of the class being created, at `tm` on the construction plane,
    // without the mouse; answers its object (null when none was made).
    virtual Object* CreationMgrCreateNode(const Matrix3& tm) = 0;
    // Moves the node being created to `tm` on the construction plane.
    virtual void CreationMgrSetCreateTM(const Matrix3& tm) = 0;

    // ---- start-up preferences ----
    // Settings the start-up reads from the ini file: the region zoom in perspective views, the viewport
    // snap angle, the grid nudge, zooming about the mouse (0 orthographic, 1 perspective views), the
    // selection set rotation and orbit switches, the dolly mode and the right-click menu's selection
    // switch.
    virtual void SetPerspZoomRegion(int on) = 0;
    virtual void SetVptSnapAngle(float degrees) = 0;
    virtual void SetGridNudgeDistance(float distance) = 0;
    virtual void SetZoomAboutMouse(int perspective, int on) = 0;
    virtual void SetRotUseSelSet(BOOL on) = 0;
    virtual void SetUseOrbit(BOOL on) = 0;
    virtual void SetDollyMode(int mode) = 0;
    virtual void SetRightClickSelectedOnly(BOOL on) = 0;
    // The navigation preferences as last set (the flyout choices of the
    // navigation panel show them).
    virtual int GetDollyMode() = 0;
    virtual BOOL GetUseOrbit() = 0;
    virtual int GetPerspZoomRegion() = 0;
    virtual BOOL GetRotUseSelSet() = 0;
    // Puts the track view of a saved layout into a slot of the viewport panel.
    virtual void ShowTrackViewInViewport(int slot, int savedLayout) = 0;

    // ---- zoom to a box ----
    // Zooms the active view, or all views, to a world box.
    virtual void CmdZoomToBounds(BOOL allViews, const Box3& box) = 0;

    // ---- the render frame ----
    // The rectangle the rendered frame covers in the viewport's window;
    // an empty rectangle when unknown.
    virtual void GetRenderFrameRect(RECT* out, Viewport* vp) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> ModeServices& ServiceSet<ModeServices>::Default();

inline ModeServices& GetModeServices()
{
    return ServiceSet<ModeServices>::Get();
}

inline void InstallModeServices(ModeServices* services)
{
    ServiceSet<ModeServices>::Install(services);
}

// clang-format off
// ---- current time and playback ----
inline TimeValue CmdGetTime() { return GetModeServices().CmdGetTime(); }
inline TimeValue CmdGetAnimStart() { return GetModeServices().CmdGetAnimStart(); }
inline TimeValue CmdGetAnimEnd() { return GetModeServices().CmdGetAnimEnd(); }
inline void CmdScrubToTime(TimeValue t) { GetModeServices().CmdScrubToTime(t); }
inline BOOL CmdIsAnimPlaying() { return GetModeServices().CmdIsAnimPlaying(); }
inline void CmdStopAnimPlayback() { GetModeServices().CmdStopAnimPlayback(); }
inline void CmdStartAnimPlayback(int playMode) { GetModeServices().CmdStartAnimPlayback(playMode); }
inline void CmdSetTime(TimeValue t, int propagate, int redraw) { GetModeServices().CmdSetTime(t, propagate, redraw); }
inline void PrevFrame() { GetModeServices().PrevFrame(); }
inline void NextFrame() { GetModeServices().NextFrame(); }
inline void CreateLockKey(int kind) { GetModeServices().CreateLockKey(kind); }

// ---- command-mode stack ----
inline void ModeStackAddChangeListener(void* listener) { GetModeServices().ModeStackAddChangeListener(listener); }
inline void ModeStackRemoveChangeListener(void* listener) { GetModeServices().ModeStackRemoveChangeListener(listener); }
inline void DeleteModeSelDependency() { GetModeServices().DeleteModeSelDependency(); }
inline int GetPanelTaskId() { return GetModeServices().GetPanelTaskId(); }
inline CommandMode* ModeStackGetTop() { return GetModeServices().ModeStackGetTop(); }
inline int ModeStackGetTopID() { return GetModeServices().ModeStackGetTopID(); }
inline void ModeStackSetStd(int id) { GetModeServices().ModeStackSetStd(id); }
inline void ToggleModeStackWindow() { GetModeServices().ToggleModeStackWindow(); }
inline void ModeStackPushStd(int id) { GetModeServices().ModeStackPushStd(id); }
inline BOOL RepeatTransformStep() { return GetModeServices().RepeatTransformStep(); }
inline void SetRegionHitType(int type) { GetModeServices().SetRegionHitType(type); }
inline int GetMiddleMouseMode() { return GetModeServices().GetMiddleMouseMode(); }
inline void SetMiddleMouseMode(int mode) { GetModeServices().SetMiddleMouseMode(mode); }

// ---- transform state ----
inline int XformGetCenterType() { return GetModeServices().XformGetCenterType(); }
inline void XformSetCenterType(int type) { GetModeServices().XformSetCenterType(type); }
inline BOOL IsPivotOnlyTransform() { return GetModeServices().IsPivotOnlyTransform(); }
inline void XformSetAxisConstraint(int button, int flag) { GetModeServices().XformSetAxisConstraint(button, flag); }
inline void XformCycleAxisConstraint() { GetModeServices().XformCycleAxisConstraint(); }
inline void XformCyclePlaneConstraint() { GetModeServices().XformCyclePlaneConstraint(); }
inline void XformSetRefCoordSys(int index) { GetModeServices().XformSetRefCoordSys(index); }
inline void XformSetCenterTypeByIndex(int index) { GetModeServices().XformSetCenterTypeByIndex(index); }
inline int XformGetRefCoordSys(int resolve) { return GetModeServices().XformGetRefCoordSys(resolve); }
inline int XformGetAxisConstraint() { return GetModeServices().XformGetAxisConstraint(); }
inline int XformGetPlaneConstraint() { return GetModeServices().XformGetPlaneConstraint(); }
inline void XformSetPlaneConstraint(int type) { GetModeServices().XformSetPlaneConstraint(type); }
inline void XformPushAxisConstraint(int button) { GetModeServices().XformPushAxisConstraint(button); }
inline void XformPopAxisConstraint() { GetModeServices().XformPopAxisConstraint(); }
inline void XformAddCoordSysListener(CoordSysChangeCallback* listener) { GetModeServices().XformAddCoordSysListener(listener); }
inline void XformRemoveCoordSysListener(CoordSysChangeCallback* listener) { GetModeServices().XformRemoveCoordSysListener(listener); }

// ---- animation preferences and key brackets ----
inline BOOL GetLocalCenterAnimate() { return GetModeServices().GetLocalCenterAnimate(); }
inline BOOL HasTransformKeyNow(INode* node) { return GetModeServices().HasTransformKeyNow(node); }
inline int SetKeysForTransform(INode* node) { return GetModeServices().SetKeysForTransform(node); }

// ---- transform gizmo ----
inline void ShutdownTransformGizmo() { GetModeServices().ShutdownTransformGizmo(); }
inline void GizmoRefresh() { GetModeServices().GizmoRefresh(); }
inline BOOL GetTransformGizmoCenter() { return GetModeServices().GetTransformGizmoCenter(); }
inline void SetTransformGizmoCenter(int on) { GetModeServices().SetTransformGizmoCenter(on); }
inline BOOL GetTransformGizmoLabels() { return GetModeServices().GetTransformGizmoLabels(); }
inline void SetTransformGizmoLabels(int on) { GetModeServices().SetTransformGizmoLabels(on); }
inline BOOL GetTransformGizmoPlanes() { return GetModeServices().GetTransformGizmoPlanes(); }
inline void SetTransformGizmoPlanes(int on) { GetModeServices().SetTransformGizmoPlanes(on); }
inline int GetTransformGizmoSize() { return GetModeServices().GetTransformGizmoSize(); }
inline void SetTransformGizmoSize(int size) { GetModeServices().SetTransformGizmoSize(size); }

// ---- snaps ----
inline BOOL IsOsnapActive() { return GetModeServices().IsOsnapActive(); }
inline int SnapGetType() { return GetModeServices().SnapGetType(); }
inline void ToggleOsnap() { GetModeServices().ToggleOsnap(); }
inline void CycleOsnap() { GetModeServices().CycleOsnap(); }
inline void SnapToggleAngle() { GetModeServices().SnapToggleAngle(); }
inline void SnapTogglePercent() { GetModeServices().SnapTogglePercent(); }
inline void CycleSnapCounter() { GetModeServices().CycleSnapCounter(); }

// ---- construction grids and the grid manager ----
inline INode* GridGetActiveNode() { return GetModeServices().GridGetActiveNode(); }
inline ReferenceTarget* GetGridManager() { return GetModeServices().GetGridManager(); }
inline ClassDesc* GetGridReferenceValueClass() { return GetModeServices().GetGridReferenceValueClass(); }
inline void GridActivate(INode* grid) { GetModeServices().GridActivate(grid); }
inline INode* GetSingleSelectedGrid() { return GetModeServices().GetSingleSelectedGrid(); }
inline INode* GetGridNodeByIndex(int index) { return GetModeServices().GetGridNodeByIndex(index); }
inline INode* GetActiveGridNodeIfShown() { return GetModeServices().GetActiveGridNodeIfShown(); }
inline void GridHideObjectDisplay(INode* grid) { GetModeServices().GridHideObjectDisplay(grid); }
inline void GridToggleFloatingGrid() { GetModeServices().GridToggleFloatingGrid(); }
inline DWORD GridManagerOptions() { return GetModeServices().GridManagerOptions(); }
inline BOOL MouseProcWantsGrid() { return GetModeServices().MouseProcWantsGrid(); }
inline void SetGridDisplayToggle(int on) { GetModeServices().SetGridDisplayToggle(on); }
inline BOOL GridManagerIsFloatingOnly() { return GetModeServices().GridManagerIsFloatingOnly(); }
inline void NudgeActiveGrid(float distance) { GetModeServices().NudgeActiveGrid(distance); }
inline float GetGridNudgeDistance() { return GetModeServices().GetGridNudgeDistance(); }
inline void GridTrackSurface(ViewExp* vpt, const IPoint2& point, Matrix3* plane, ULONG hitFlags) { GetModeServices().GridTrackSurface(vpt, point, plane, hitFlags); }
inline void GridPlaceFloatingGrid(ViewExp* vpt, const IPoint2& point, BOOL keep, Matrix3* plane) { GetModeServices().GridPlaceFloatingGrid(vpt, point, keep, plane); }
inline void GridResetFloatingGrid() { GetModeServices().GridResetFloatingGrid(); }

// ---- new scene and scene-wide operations ----
inline void InvalidateAllViewports() { GetModeServices().InvalidateAllViewports(); }
inline void FileNew() { GetModeServices().FileNew(); }
inline void ResetNodeDisplayCaches() { GetModeServices().ResetNodeDisplayCaches(); }

// ---- zoom extents ----
inline BOOL GetCurrentExtUseSelSet() { return GetModeServices().GetCurrentExtUseSelSet(); }
inline void CmdZoomExtents(BOOL allViews, BOOL skipPerspective) { GetModeServices().CmdZoomExtents(allViews, skipPerspective); }
inline BOOL GetExtUseSelSet() { return GetModeServices().GetExtUseSelSet(); }
inline void SetExtUseSelSet(BOOL on) { GetModeServices().SetExtUseSelSet(on); }
inline BOOL GetExtAllUseSelSet() { return GetModeServices().GetExtAllUseSelSet(); }
inline void SetExtAllUseSelSet(BOOL on) { GetModeServices().SetExtAllUseSelSet(on); }
inline void CmdToggleSingleView() { GetModeServices().CmdToggleSingleView(); }

// ---- manipulate mode ----
inline BOOL IsManipulateModeOn() { return GetModeServices().IsManipulateModeOn(); }
inline BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box) { return GetModeServices().ManipulatorsGetBoundBox(node, t, box); }
inline BOOL ManipulatorsHitTest(INode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt) { return GetModeServices().ManipulatorsHitTest(node, t, type, crossing, flags, p, vpt); }
inline void ManipulatorsDisplay(INode* node, TimeValue t, ViewExp* vpt, int flags) { GetModeServices().ManipulatorsDisplay(node, t, vpt, flags); }

// ---- tools: transform dialogs, mirror, snapshot and align ----
inline void ShowTransformTypeIn() { GetModeServices().ShowTransformTypeIn(); }
inline void HideTransformTypeIn(BOOL hide) { GetModeServices().HideTransformTypeIn(hide); }
inline void MirrorCommand() { GetModeServices().MirrorCommand(); }
inline void SnapshotCommand() { GetModeServices().SnapshotCommand(); }
inline void AlignCommand() { GetModeServices().AlignCommand(); }
inline void NormalAlignCommand() { GetModeServices().NormalAlignCommand(); }
inline void PlaceHighlightCommand() { GetModeServices().PlaceHighlightCommand(); }
inline void AlignToPickedNormalCommand() { GetModeServices().AlignToPickedNormalCommand(); }
inline void AxisAlignCommand() { GetModeServices().AxisAlignCommand(); }

// ---- units, grid and snap settings ----
inline void DoUnitsSetupDialog() { GetModeServices().DoUnitsSetupDialog(); }
inline BOOL IsGridAndSnapSettingsOpen() { return GetModeServices().IsGridAndSnapSettingsOpen(); }
inline void ShowGridAndSnapSettings(HWND owner, HINSTANCE instance, int page) { GetModeServices().ShowGridAndSnapSettings(owner, instance, page); }
inline void CloseGridAndSnapSettings() { GetModeServices().CloseGridAndSnapSettings(); }
inline void ToggleManipulateMode() { GetModeServices().ToggleManipulateMode(); }

// ---- view navigation ----
inline void ZoomActiveViewStep(int out) { GetModeServices().ZoomActiveViewStep(out); }
inline void PanViewToCursor() { GetModeServices().PanViewToCursor(); }
inline void RotateActiveViewStep(int axis, int direction, int large) { GetModeServices().RotateActiveViewStep(axis, direction, large); }

// ---- track views ----
inline void ShowTrackViewInActiveViewport(LPARAM which) { GetModeServices().ShowTrackViewInActiveViewport(which); }
inline BOOL OpenTrackView(HWND owner, int which) { return GetModeServices().OpenTrackView(owner, which); }

// ---- command modes, grids and snaps: the states the main UI shows ----
inline CommandMode* GetStdCommandMode(int id) { return GetModeServices().GetStdCommandMode(id); }
inline BOOL ModeOffersSnapOverride(CommandMode* mode) { return GetModeServices().ModeOffersSnapOverride(mode); }
inline BOOL IsHomeGridActive() { return GetModeServices().IsHomeGridActive(); }
inline void RefreshGridAndSnapSettings() { GetModeServices().RefreshGridAndSnapSettings(); }

// ---- main window start-up and closing ----
inline void InitTransformGizmo() { GetModeServices().InitTransformGizmo(); }
inline void InitCommandModes() { GetModeServices().InitCommandModes(); }
inline void LoadAnimationPreferences() { GetModeServices().LoadAnimationPreferences(); }
inline void ResetSceneGlobals(int closing) { GetModeServices().ResetSceneGlobals(closing); }
inline void ModeStackPop() { GetModeServices().ModeStackPop(); }

// ---- playback and time scrub ----
// The frame-rate readout's measurement, shared by playback start (which
// restarts it) and the main window's playback tick (which counts frames).
struct PlaybackRateMeasure {
    int frames = 0;      // frames counted since the measure started
    DWORD startTick = 0; // GetTickCount at the start
};
inline PlaybackRateMeasure& GetPlaybackRateMeasure() { static PlaybackRateMeasure s_measure; return s_measure; }
inline int CmdGetPlaybackDirection() { return GetModeServices().CmdGetPlaybackDirection(); }
inline BOOL CmdGetPlaybackLoop() { return GetModeServices().CmdGetPlaybackLoop(); }
inline BOOL IsPlaybackTickSuspended() { return GetModeServices().IsPlaybackTickSuspended(); }
inline void CmdBeginTimeScrub() { GetModeServices().CmdBeginTimeScrub(); }
inline void CmdEndTimeScrub() { GetModeServices().CmdEndTimeScrub(); }

// ---- set-key mode ----
// The mode itself is the core's GetSetKeyMode (orvane/TimeUnits.h), which
// the set answers.
inline void RevertSetKeys() { GetModeServices().RevertSetKeys(); }
inline void CommitSetKeys() { GetModeServices().CommitSetKeys(); }
inline BOOL GetKeyStepSwitch(int index) { return GetModeServices().GetKeyStepSwitch(index); }
inline void SetKeyStepSwitch(int index, BOOL on) { GetModeServices().SetKeyStepSwitch(index, on); }

// ---- scene file configuration ----
inline IOResult SaveSnapSettings(ISave* isave) { return GetModeServices().SaveSnapSettings(isave); }
inline IOResult LoadSnapSettings(ILoad* iload) { return GetModeServices().LoadSnapSettings(iload); }

// ---- command-mode stack: changes from other folders ----
inline void ModeStackSet(CommandMode* mode) { GetModeServices().ModeStackSet(mode); }
inline void ModeStackPush(CommandMode* mode) { GetModeServices().ModeStackPush(mode); }
inline void ModeStackRemove(CommandMode* mode) { GetModeServices().ModeStackRemove(mode); }
inline void ModeStackDelete(CommandMode* mode) { GetModeServices().ModeStackDelete(mode); }
inline void ModeStackRemoveStd(int id) { GetModeServices().ModeStackRemoveStd(id); }
inline void ModeStackCollapse() { GetModeServices().ModeStackCollapse(); }
inline int ModeStackGetSize() { return GetModeServices().ModeStackGetSize(); }
inline CommandMode* ModeStackGetEntry(int index) { return GetModeServices().ModeStackGetEntry(index); }
inline void SetPanelTaskId(int taskId) { GetModeServices().SetPanelTaskId(taskId); }
inline void SetModeStackBusy(int busy) { GetModeServices().SetModeStackBusy(busy); }
inline BOOL IsModeStackBusy() { return GetModeServices().IsModeStackBusy(); }
inline void AbortViewNavigationDrags() { GetModeServices().AbortViewNavigationDrags(); }

// ---- current time and playback: range, time callbacks and playback switches ----
inline void CmdSetAnimStart(TimeValue t) { GetModeServices().CmdSetAnimStart(t); }
inline void CmdSetAnimEnd(TimeValue t) { GetModeServices().CmdSetAnimEnd(t); }
inline void CmdSetAnimRange(Interval range) { GetModeServices().CmdSetAnimRange(range); }
inline void AddTimeChangeCallback(TimeChangeCallback* callback) { GetModeServices().AddTimeChangeCallback(callback); }
inline void RemoveTimeChangeCallback(TimeChangeCallback* callback) { GetModeServices().RemoveTimeChangeCallback(callback); }
inline int CmdGetPlaybackSpeed() { return GetModeServices().CmdGetPlaybackSpeed(); }
inline void CmdSetPlaybackSpeed(int speed) { GetModeServices().CmdSetPlaybackSpeed(speed); }
inline void CmdSetPlaybackLoop(BOOL loop) { GetModeServices().CmdSetPlaybackLoop(loop); }
inline void CmdSetPlaybackDirection(int direction) { GetModeServices().CmdSetPlaybackDirection(direction); }
inline BOOL CmdGetRealTimePlayback() { return GetModeServices().CmdGetRealTimePlayback(); }
inline void CmdSetRealTimePlayback(BOOL on) { GetModeServices().CmdSetRealTimePlayback(on); }
inline BOOL CmdGetPlayActiveOnly() { return GetModeServices().CmdGetPlayActiveOnly(); }
inline void CmdSetPlayActiveOnly(BOOL on) { GetModeServices().CmdSetPlayActiveOnly(on); }
inline BOOL GetBkgUpdateOnPlay() { return GetModeServices().GetBkgUpdateOnPlay(); }
inline void SetBkgUpdateOnPlay(BOOL on) { GetModeServices().SetBkgUpdateOnPlay(on); }
inline void SuspendPlaybackTicks() { GetModeServices().SuspendPlaybackTicks(); }
inline void ResumePlaybackTicks() { GetModeServices().ResumePlaybackTicks(); }
inline void ForceStopPlayback() { GetModeServices().ForceStopPlayback(); }

// ---- command-mode stack: typed change listeners ----
inline void RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback) { GetModeServices().RegisterCommandModeChangedCallback(callback); }
inline void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback) { GetModeServices().UnregisterCommandModeChangedCallback(callback); }

// ---- scene open ----
inline void CmdZoomExtentsAll() { GetModeServices().CmdZoomExtentsAll(); }
inline void ClearNoteTracksAndAppData() { GetModeServices().ClearNoteTracksAndAppData(); }
inline void UpdateObjectCount() { GetModeServices().UpdateObjectCount(); }

// ---- viewport window input: keys, wheel and navigation drags ----
inline void NavigateViewByArrowKey(int virtualKey, LPARAM keyData) { GetModeServices().NavigateViewByArrowKey(virtualKey, keyData); }
inline void WheelZoomActiveView(int wheelDelta) { GetModeServices().WheelZoomActiveView(wheelDelta); }
inline BOOL IsViewNavigationDragActive() { return GetModeServices().IsViewNavigationDragActive(); }
inline void NotifyAndRedrawAll(Viewport* oldViewport) { GetModeServices().NotifyAndRedrawAll(oldViewport); }

// ---- scene reset ----
inline void CloseTransformTypeIn() { GetModeServices().CloseTransformTypeIn(); }
// The open transform type-in refreshes at its next paint.
inline void UpdateTransformTypeIn() { GetModeServices().UpdateTransformTypeIn(); }
inline void ResetAxisAlignDialogState() { GetModeServices().ResetAxisAlignDialogState(); }
inline void ResetMirrorDialogState() { GetModeServices().ResetMirrorDialogState(); }
inline void ResetAlignDialogState() { GetModeServices().ResetAlignDialogState(); }
inline void ResetSnapshotDialogState() { GetModeServices().ResetSnapshotDialogState(); }
inline void ResetSnapSettings() { GetModeServices().ResetSnapSettings(); }
inline void CloseAllTreeEntries() { GetModeServices().CloseAllTreeEntries(); }
inline void XformResetModeTables() { GetModeServices().XformResetModeTables(); }

// ---- node flash ----
inline void CmdFlashNodes(TimeValue t, Tab<INode*>& nodes) { GetModeServices().CmdFlashNodes(t, nodes); }

// ---- transform axes: the cache the transforms and the gizmo share ----
inline int InvalidateTransformAxes() { return GetModeServices().InvalidateTransformAxes(); }
inline int LockTransformAxes(int lock) { return GetModeServices().LockTransformAxes(lock); }
inline int AreTransformAxesLocked() { return GetModeServices().AreTransformAxesLocked(); }
inline Matrix3 GetNodeTransformAxis(int node, int key, int* pivotCentred) { return GetModeServices().GetNodeTransformAxis(node, key, pivotCentred); }
inline int CountTransformAxes() { return GetModeServices().CountTransformAxes(); }
inline void GetTransformAxisByIndex(Matrix3& tm, int index) { GetModeServices().GetTransformAxisByIndex(tm, index); }
inline int GetTransformAxisKind() { return GetModeServices().GetTransformAxisKind(); }
inline void RefreshViewDependentAxes() { GetModeServices().RefreshViewDependentAxes(); }
inline void GizmoRefreshIfShown() { GetModeServices().GizmoRefreshIfShown(); }

// ---- transform gizmo: what the selection asks of it ----
inline void GizmoSetHighlightAxis(int axis, int redraw) { GetModeServices().GizmoSetHighlightAxis(axis, redraw); }
inline void GizmoRestoreSnapState() { GetModeServices().GizmoRestoreSnapState(); }
inline BOOL GizmoIsDisplayed() { return GetModeServices().GizmoIsDisplayed(); }
inline void GizmoSetTripodHidden(BOOL hidden) { GetModeServices().GizmoSetTripodHidden(hidden); }
inline BOOL GizmoIsTripodHidden() { return GetModeServices().GizmoIsTripodHidden(); }

// ---- material editor ----
inline void ResetUndoKeepSaveFlag() { GetModeServices().ResetUndoKeepSaveFlag(); }
inline void SetAllUIEnabled(BOOL on) { GetModeServices().SetAllUIEnabled(on); }

// ---- transform gizmo: handles ----
inline BOOL GizmoHitTestAxes(IPoint2* point, Viewport* vp, int flags) { return GetModeServices().GizmoHitTestAxes(point, vp, flags); }
inline int GetTransformGizmoRestoreAxis() { return GetModeServices().GetTransformGizmoRestoreAxis(); }
inline void GizmoSetRestoreAxis(int on) { GetModeServices().GizmoSetRestoreAxis(on); }

// ---- Modify task: the sub-object level ----
// modes/ has functions of these names of its own: callers reach these
// operations through GetModeServices().

// ---- snaps: settings, steps and rounding ----
inline BOOL SnapGetSettings(SnapInfo* info) { return GetModeServices().SnapGetSettings(info); }
inline BOOL SnapSetType(int type) { return GetModeServices().SnapSetType(type); }
inline BOOL SnapIsAngleOn() { return GetModeServices().SnapIsAngleOn(); }
inline BOOL SnapIsPercentOn() { return GetModeServices().SnapIsPercentOn(); }
inline void SnapSetOsnapActive(BOOL on) { GetModeServices().SnapSetOsnapActive(on); }
inline float SnapRoundAngle(float angle, BOOL scaled, BOOL force) { return GetModeServices().SnapRoundAngle(angle, scaled, force); }
inline float SnapRoundPercent(float value) { return GetModeServices().SnapRoundPercent(value); }
inline float SnapGetAngleStep() { return GetModeServices().SnapGetAngleStep(); }
inline void SnapSetAngleStep(float degrees) { GetModeServices().SnapSetAngleStep(degrees); }
inline float SnapGetPercentStep() { return GetModeServices().SnapGetPercentStep(); }
inline void SnapSetPercentStep(float percent) { GetModeServices().SnapSetPercentStep(percent); }
inline float HomeGridGetSpacing() { return GetModeServices().HomeGridGetSpacing(); }
inline void HomeGridSetSpacing(float spacing) { GetModeServices().HomeGridSetSpacing(spacing); }
inline int HomeGridGetMajorLines() { return GetModeServices().HomeGridGetMajorLines(); }
inline void HomeGridSetMajorLines(float lines) { GetModeServices().HomeGridSetMajorLines(lines); }

// ---- animation keys ----
inline void ResetAnimTree(INode* node) { GetModeServices().ResetAnimTree(node); }

// ---- object creation by clicks in the viewports ----
inline int StartObjectCreation(Interface* ip, ClassDesc* cd) { return GetModeServices().StartObjectCreation(ip, cd); }
inline int EndObjectCreation(Interface* ip, ClassDesc* cd) { return GetModeServices().EndObjectCreation(ip, cd); }
inline Object* CreationMgrCreateNode(const Matrix3& tm) { return GetModeServices().CreationMgrCreateNode(tm); }
inline void CreationMgrSetCreateTM(const Matrix3& tm) { GetModeServices().CreationMgrSetCreateTM(tm); }

// ---- start-up preferences ----
inline void SetPerspZoomRegion(int on) { GetModeServices().SetPerspZoomRegion(on); }
inline void SetVptSnapAngle(float degrees) { GetModeServices().SetVptSnapAngle(degrees); }
inline void SetGridNudgeDistance(float distance) { GetModeServices().SetGridNudgeDistance(distance); }
inline void SetZoomAboutMouse(int perspective, int on) { GetModeServices().SetZoomAboutMouse(perspective, on); }
inline void SetRotUseSelSet(BOOL on) { GetModeServices().SetRotUseSelSet(on); }
inline void SetUseOrbit(BOOL on) { GetModeServices().SetUseOrbit(on); }
inline void SetDollyMode(int mode) { GetModeServices().SetDollyMode(mode); }
inline void SetRightClickSelectedOnly(BOOL on) { GetModeServices().SetRightClickSelectedOnly(on); }
inline int GetDollyMode() { return GetModeServices().GetDollyMode(); }
inline BOOL GetUseOrbit() { return GetModeServices().GetUseOrbit(); }
inline int GetPerspZoomRegion() { return GetModeServices().GetPerspZoomRegion(); }
inline BOOL GetRotUseSelSet() { return GetModeServices().GetRotUseSelSet(); }
inline void ShowTrackViewInViewport(int slot, int savedLayout) { GetModeServices().ShowTrackViewInViewport(slot, savedLayout); }

// ---- zoom to a box ----
inline void CmdZoomToBounds(BOOL allViews, const Box3& box) { GetModeServices().CmdZoomToBounds(allViews, box); }

// ---- the render frame ----
inline void GetRenderFrameRect(RECT* out, Viewport* vp) { GetModeServices().GetRenderFrameRect(out, vp); }
// clang-format on
