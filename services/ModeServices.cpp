/*
 * Gives the rest of the program plain free functions for time and playback, command modes,
 * transforms, the gizmo, snaps, grids, view navigation and related dialogs. With one exception,
 * each function fetches the services object through GetModeServices() and calls the member of the
 * same name with the same arguments in the same order, handing back its result where there is one.
 * No function here checks an argument, converts a unit or remembers a call, so rules on order and
 * range lie with the caller and the service. The exception is GetPlaybackRateMeasure, which owns
 * the one object that lives in this layer.
 */
#include <services/ModeServices.h>

// ---- current time and playback ----

TimeValue CmdGetTime()
{
    // The object before the dot is what selects the member function. Without it the name would
    // resolve to this free function, which would then call itself without end; the same holds for
    // the other forwarders.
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

// Takes a time alone, whereas CmdSetTime also passes a propagate and a redraw choice. A caller
// that needs to control those two must use CmdSetTime.
void CmdScrubToTime(TimeValue t)
{
    GetModeServices().CmdScrubToTime(t);
}

// BOOL is an int in Windows and the value is returned as it comes, so test it for nonzero instead
// of comparing it with TRUE: a result of 2 counts as true but is not equal to TRUE.
BOOL CmdIsAnimPlaying()
{
    return GetModeServices().CmdIsAnimPlaying();
}

void CmdStopAnimPlayback()
{
    GetModeServices().CmdStopAnimPlayback();
}

void CmdStartAnimPlayback(int playMode)
{
    GetModeServices().CmdStartAnimPlayback(playMode);
}

// Times are in the 3ds Max SDK's ticks, 4800 to the second, not in frames. At 30 frames a second a
// frame is 160 ticks, so frame 10 is passed as 1600; passing 10 would ask for a small fraction of
// the first frame. The two int flags after it can be swapped without a compile error.
void CmdSetTime(TimeValue t, int propagate, int redraw)
{
    GetModeServices().CmdSetTime(t, propagate, redraw);
}

void PrevFrame()
{
    GetModeServices().PrevFrame();
}

void NextFrame()
{
    GetModeServices().NextFrame();
}

void CreateLockKey(int kind)
{
    GetModeServices().CreateLockKey(kind);
}

// ---- command-mode stack ----

void ModeStackAddChangeListener(void* listener)
{
    // The parameter is a void*, so the compiler accepts a pointer to an object of any type. With
    // multiple inheritance the address can differ between base classes of one object, so convert
    // the pointer in the same way here and when removing the listener.
    // RegisterCommandModeChangedCallback is the separate, typed way in.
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

// Names the mode by an int id, while ModeStackSet takes a CommandMode pointer. The two are not
// interchangeable, and a literal 0 given to ModeStackSet compiles as a null pointer, not as id 0.
void ModeStackSetStd(int id)
{
    GetModeServices().ModeStackSetStd(id);
}

void ToggleModeStackWindow()
{
    GetModeServices().ToggleModeStackWindow();
}

void ModeStackPushStd(int id)
{
    GetModeServices().ModeStackPushStd(id);
}

BOOL RepeatTransformStep()
{
    return GetModeServices().RepeatTransformStep();
}

void SetRegionHitType(int type)
{
    GetModeServices().SetRegionHitType(type);
}

int GetMiddleMouseMode()
{
    return GetModeServices().GetMiddleMouseMode();
}

void SetMiddleMouseMode(int mode)
{
    GetModeServices().SetMiddleMouseMode(mode);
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

// Both parameters are int, so the compiler cannot catch a swapped call: (0, 1) and (1, 0) both
// build and ask for different things. The button comes first.
void XformSetAxisConstraint(int button, int flag)
{
    GetModeServices().XformSetAxisConstraint(button, flag);
}

void XformCycleAxisConstraint()
{
    GetModeServices().XformCycleAxisConstraint();
}

void XformCyclePlaneConstraint()
{
    GetModeServices().XformCyclePlaneConstraint();
}

void XformSetRefCoordSys(int index)
{
    GetModeServices().XformSetRefCoordSys(index);
}

// Takes an index where XformSetCenterType takes a type. Both are plain ints and nothing is
// translated here, so a value read with XformGetCenterType belongs in XformSetCenterType, not in
// this call.
void XformSetCenterTypeByIndex(int index)
{
    GetModeServices().XformSetCenterTypeByIndex(index);
}

// The resolve argument goes on as given and has no default in this definition. The int that comes
// back must be read in the light of the value that was passed.
int XformGetRefCoordSys(int resolve)
{
    return GetModeServices().XformGetRefCoordSys(resolve);
}

int XformGetAxisConstraint()
{
    return GetModeServices().XformGetAxisConstraint();
}

int XformGetPlaneConstraint()
{
    return GetModeServices().XformGetPlaneConstraint();
}

void XformSetPlaneConstraint(int type)
{
    GetModeServices().XformSetPlaneConstraint(type);
}

// The plane constraint has the same split as the centre type: one setter takes a type and this one
// an index, and the compiler sees no difference between them.
void XformSetPlaneConstraintByIndex(int index)
{
    GetModeServices().XformSetPlaneConstraintByIndex(index);
}

void XformPushAxisConstraint(int button)
{
    GetModeServices().XformPushAxisConstraint(button);
}

void XformPopAxisConstraint()
{
    GetModeServices().XformPopAxisConstraint();
}

// The raw pointer goes on without being copied or deleted at this level, so ownership does not
// change hands here. XformRemoveCoordSysListener takes the same pointer type, and an object that
// registers itself should pass the same address to both.
void XformAddCoordSysListener(CoordSysChangeCallback* listener)
{
    GetModeServices().XformAddCoordSysListener(listener);
}

void XformRemoveCoordSysListener(CoordSysChangeCallback* listener)
{
    GetModeServices().XformRemoveCoordSysListener(listener);
}

BOOL XformUsesCommonCenter()
{
    return GetModeServices().XformUsesCommonCenter();
}

BOOL XformIsViewDependentCoordSys()
{
    return GetModeServices().XformIsViewDependentCoordSys();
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

int SetKeysForTransform(INode* node)
{
    return GetModeServices().SetKeysForTransform(node);
}

// ---- transform gizmo ----

void ShutdownTransformGizmo()
{
    GetModeServices().ShutdownTransformGizmo();
}

void GizmoRefresh()
{
    GetModeServices().GizmoRefresh();
}

BOOL GetTransformGizmoCenter()
{
    return GetModeServices().GetTransformGizmoCenter();
}

// The setter takes an int and the getter returns a BOOL. They are the same type underneath, so a
// value saved from the getter can be handed back without conversion.
void SetTransformGizmoCenter(int on)
{
    GetModeServices().SetTransformGizmoCenter(on);
}

BOOL GetTransformGizmoLabels()
{
    return GetModeServices().GetTransformGizmoLabels();
}

void SetTransformGizmoLabels(int on)
{
    GetModeServices().SetTransformGizmoLabels(on);
}

BOOL GetTransformGizmoPlanes()
{
    return GetModeServices().GetTransformGizmoPlanes();
}

void SetTransformGizmoPlanes(int on)
{
    GetModeServices().SetTransformGizmoPlanes(on);
}

int GetTransformGizmoSize()
{
    return GetModeServices().GetTransformGizmoSize();
}

void SetTransformGizmoSize(int size)
{
    GetModeServices().SetTransformGizmoSize(size);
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

void ToggleOsnap()
{
    GetModeServices().ToggleOsnap();
}

void CycleOsnap()
{
    GetModeServices().CycleOsnap();
}

void SnapToggleAngle()
{
    GetModeServices().SnapToggleAngle();
}

void SnapTogglePercent()
{
    GetModeServices().SnapTogglePercent();
}

void CycleSnapCounter()
{
    GetModeServices().CycleSnapCounter();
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

void GridActivate(INode* grid)
{
    GetModeServices().GridActivate(grid);
}

INode* GetSingleSelectedGrid()
{
    return GetModeServices().GetSingleSelectedGrid();
}

// The index is passed on without a range test, so the result should be tested for null before it
// is used.
INode* GetGridNodeByIndex(int index)
{
    return GetModeServices().GetGridNodeByIndex(index);
}

INode* GetActiveGridNodeIfShown()
{
    return GetModeServices().GetActiveGridNodeIfShown();
}

void GridHideObjectDisplay(INode* grid)
{
    GetModeServices().GridHideObjectDisplay(grid);
}

void GridToggleFloatingGrid()
{
    GetModeServices().GridToggleFloatingGrid();
}

DWORD GridManagerOptions()
{
    return GetModeServices().GridManagerOptions();
}

BOOL MouseProcWantsGrid()
{
    return GetModeServices().MouseProcWantsGrid();
}

void SetGridDisplayToggle(int on)
{
    GetModeServices().SetGridDisplayToggle(on);
}

int GetGridDisplayToggle()
{
    return GetModeServices().GetGridDisplayToggle();
}

BOOL GridManagerIsFloatingOnly()
{
    return GetModeServices().GridManagerIsFloatingOnly();
}

void NudgeActiveGrid(float distance)
{
    GetModeServices().NudgeActiveGrid(distance);
}

float GetGridNudgeDistance()
{
    return GetModeServices().GetGridNudgeDistance();
}

// The point is a const reference and must refer to a real object, while plane is a non-const
// pointer through which the service is able to change the caller's matrix. Code that needs the old
// matrix afterwards should keep a copy.
void GridTrackSurface(ViewExp* vpt, const IPoint2& point, Matrix3* plane, ULONG hitFlags)
{
    GetModeServices().GridTrackSurface(vpt, point, plane, hitFlags);
}

// The argument order differs from GridTrackSurface: keep stands between the point and the plane.
// Since keep is an int underneath, a literal 0 there compiles whatever the caller meant by it.
void GridPlaceFloatingGrid(ViewExp* vpt, const IPoint2& point, BOOL keep, Matrix3* plane)
{
    GetModeServices().GridPlaceFloatingGrid(vpt, point, keep, plane);
}

void GridResetFloatingGrid()
{
    GetModeServices().GridResetFloatingGrid();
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

// The two BOOLs are easily confused at the call: (TRUE, FALSE) sets allViews alone and (FALSE,
// TRUE) sets skipPerspective alone.
void CmdZoomExtents(BOOL allViews, BOOL skipPerspective)
{
    GetModeServices().CmdZoomExtents(allViews, skipPerspective);
}

// This getter and its setter form a pair apart from GetExtAllUseSelSet and SetExtAllUseSelSet.
// GetCurrentExtUseSelSet is a third query with no setter of its own here, so a save and restore
// has to use the two pairs.
BOOL GetExtUseSelSet()
{
    return GetModeServices().GetExtUseSelSet();
}

void SetExtUseSelSet(BOOL on)
{
    GetModeServices().SetExtUseSelSet(on);
}

BOOL GetExtAllUseSelSet()
{
    return GetModeServices().GetExtAllUseSelSet();
}

void SetExtAllUseSelSet(BOOL on)
{
    GetModeServices().SetExtAllUseSelSet(on);
}

void CmdToggleSingleView()
{
    GetModeServices().CmdToggleSingleView();
}

// ---- manipulate mode ----

BOOL IsManipulateModeOn()
{
    return GetModeServices().IsManipulateModeOn();
}

// The box is a non-const reference, so the answer can be written into the caller's own box. The
// BOOL is a separate result, to be looked at before relying on the contents of the box.
BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box)
{
    return GetModeServices().ManipulatorsGetBoundBox(node, t, box);
}

// The point is a pointer here, not a reference as in the grid functions, so null is something the
// language allows through. The ints type, crossing and flags stand side by side and must keep this
// order.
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

void HideTransformTypeIn(BOOL hide)
{
    GetModeServices().HideTransformTypeIn(hide);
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

void ToggleManipulateMode()
{
    GetModeServices().ToggleManipulateMode();
}

// ---- view navigation ----

void ZoomActiveViewStep(int out)
{
    GetModeServices().ZoomActiveViewStep(out);
}

void PanViewToCursor()
{
    GetModeServices().PanViewToCursor();
}

void RotateActiveViewStep(int axis, int direction, int large)
{
    GetModeServices().RotateActiveViewStep(axis, direction, large);
}

// ---- track views ----

void ShowTrackViewInActiveViewport(LPARAM which)
{
    // The parameter is an LPARAM, which is 64 bits wide on 64-bit Windows, while OpenTrackView
    // takes an int. Narrowing loses the upper half: 0x100000002 would become 2, so the two
    // arguments should not be treated as one kind of value.
    GetModeServices().ShowTrackViewInActiveViewport(which);
}

BOOL OpenTrackView(HWND owner, int which)
{
    return GetModeServices().OpenTrackView(owner, which);
}

// ---- command modes, grids and snaps: the states the main UI shows ----

CommandMode* GetStdCommandMode(int id)
{
    // Turns an id into a mode pointer, which links the functions that take ids with those that
    // take a CommandMode, such as ModeOffersSnapOverride and ModeStackPush.
    return GetModeServices().GetStdCommandMode(id);
}

BOOL ModeOffersSnapOverride(CommandMode* mode)
{
    return GetModeServices().ModeOffersSnapOverride(mode);
}

BOOL IsHomeGridActive()
{
    return GetModeServices().IsHomeGridActive();
}

void RefreshGridAndSnapSettings()
{
    GetModeServices().RefreshGridAndSnapSettings();
}

// ---- main window start-up and closing ----

void InitTransformGizmo()
{
    GetModeServices().InitTransformGizmo();
}

// No record is kept here of whether the start-up calls have run, or in what order. A caller that
// moves one of them gets no warning from this layer.
void InitCommandModes()
{
    GetModeServices().InitCommandModes();
}

void LoadAnimationPreferences()
{
    GetModeServices().LoadAnimationPreferences();
}

void ResetSceneGlobals(int closing)
{
    GetModeServices().ResetSceneGlobals(closing);
}

void ModeStackPop()
{
    GetModeServices().ModeStackPop();
}

// ---- playback and time scrub ----

PlaybackRateMeasure& GetPlaybackRateMeasure()
{
    // A function-local static is built on the first call and lives until the program ends, so
    // there is no start-up order to arrange. Later calls give the same object. Bind the result to
    // a reference: a copy would be a second measure whose changes the others do not see. The
    // language guards the construction against concurrent first calls, but not later use of the
    // object.
    static PlaybackRateMeasure s_measure;
    return s_measure;
}

int CmdGetPlaybackDirection()
{
    return GetModeServices().CmdGetPlaybackDirection();
}

BOOL CmdGetPlaybackLoop()
{
    return GetModeServices().CmdGetPlaybackLoop();
}

BOOL IsPlaybackTickSuspended()
{
    return GetModeServices().IsPlaybackTickSuspended();
}

// Begin and end are two plain calls with no guard object to join them. A caller that returns early
// after the first must still call CmdEndTimeScrub itself.
void CmdBeginTimeScrub()
{
    GetModeServices().CmdBeginTimeScrub();
}

void CmdEndTimeScrub()
{
    GetModeServices().CmdEndTimeScrub();
}

// ---- set-key mode ----

void RevertSetKeys()
{
    // Neither this nor CommitSetKeys returns a value, so a caller cannot learn from the call
    // whether any key was changed.
    GetModeServices().RevertSetKeys();
}

void CommitSetKeys()
{
    GetModeServices().CommitSetKeys();
}

BOOL GetKeyStepSwitch(int index)
{
    return GetModeServices().GetKeyStepSwitch(index);
}

void SetKeyStepSwitch(int index, BOOL on)
{
    GetModeServices().SetKeyStepSwitch(index, on);
}

// ---- scene file configuration ----
IOResult SaveSnapSettings(ISave* isave)
{
    // The IOResult has to travel back unchanged, because it is how the code saving or loading the
    // scene file learns of a failure. Dropping it would make a failed read or write look like
    // success. LoadSnapSettings does the same for reading.
    return GetModeServices().SaveSnapSettings(isave);
}

IOResult LoadSnapSettings(ILoad* iload)
{
    return GetModeServices().LoadSnapSettings(iload);
}

// ---- command-mode stack: changes from other folders ----

void ModeStackSet(CommandMode* mode)
{
    GetModeServices().ModeStackSet(mode);
}

void ModeStackPush(CommandMode* mode)
{
    GetModeServices().ModeStackPush(mode);
}

// Removing and deleting are separate requests to the service. In both the pointer is passed by
// value, so the caller's own variable still holds the old address afterwards, and after
// ModeStackDelete it should not be used again.
void ModeStackRemove(CommandMode* mode)
{
    GetModeServices().ModeStackRemove(mode);
}

void ModeStackDelete(CommandMode* mode)
{
    GetModeServices().ModeStackDelete(mode);
}

void ModeStackRemoveStd(int id)
{
    GetModeServices().ModeStackRemoveStd(id);
}

void ModeStackCollapse()
{
    GetModeServices().ModeStackCollapse();
}

int ModeStackGetSize()
{
    return GetModeServices().ModeStackGetSize();
}

// The index is not compared with ModeStackGetSize here. Code that walks the stack while pushing or
// removing modes should read the size again, as an earlier count may no longer fit.
CommandMode* ModeStackGetEntry(int index)
{
    return GetModeServices().ModeStackGetEntry(index);
}

void SetPanelTaskId(int taskId)
{
    GetModeServices().SetPanelTaskId(taskId);
}

// The value is passed on as it is, with no count of nested calls kept here. Code that sets it for
// a while can read IsModeStackBusy first and restore that value.
void SetModeStackBusy(int busy)
{
    GetModeServices().SetModeStackBusy(busy);
}

BOOL IsModeStackBusy()
{
    return GetModeServices().IsModeStackBusy();
}

void AbortViewNavigationDrags()
{
    GetModeServices().AbortViewNavigationDrags();
}

// ---- current time and playback: range, time callbacks and playback switches ----

void CmdSetAnimStart(TimeValue t)
{
    GetModeServices().CmdSetAnimStart(t);
}

void CmdSetAnimEnd(TimeValue t)
{
    GetModeServices().CmdSetAnimEnd(t);
}

// Hands over both ends in one call. With the separate setters there is a moment with one new end
// and one old: moving 0..16000 to 32000..48000 by setting the start first asks for 32000..16000 in
// between. The Interval is passed by value, so the caller's own copy is not altered.
void CmdSetAnimRange(Interval range)
{
    GetModeServices().CmdSetAnimRange(range);
}

void AddTimeChangeCallback(TimeChangeCallback* callback)
{
    GetModeServices().AddTimeChangeCallback(callback);
}

void RemoveTimeChangeCallback(TimeChangeCallback* callback)
{
    GetModeServices().RemoveTimeChangeCallback(callback);
}

int CmdGetPlaybackSpeed()
{
    return GetModeServices().CmdGetPlaybackSpeed();
}

void CmdSetPlaybackSpeed(int speed)
{
    GetModeServices().CmdSetPlaybackSpeed(speed);
}

void CmdSetPlaybackLoop(BOOL loop)
{
    GetModeServices().CmdSetPlaybackLoop(loop);
}

void CmdSetPlaybackDirection(int direction)
{
    GetModeServices().CmdSetPlaybackDirection(direction);
}

BOOL CmdGetRealTimePlayback()
{
    return GetModeServices().CmdGetRealTimePlayback();
}

void CmdSetRealTimePlayback(BOOL on)
{
    GetModeServices().CmdSetRealTimePlayback(on);
}

BOOL CmdGetPlayActiveOnly()
{
    return GetModeServices().CmdGetPlayActiveOnly();
}

void CmdSetPlayActiveOnly(BOOL on)
{
    GetModeServices().CmdSetPlayActiveOnly(on);
}

BOOL GetBkgUpdateOnPlay()
{
    return GetModeServices().GetBkgUpdateOnPlay();
}

void SetBkgUpdateOnPlay(BOOL on)
{
    GetModeServices().SetBkgUpdateOnPlay(on);
}

// Suspending and resuming are independent calls, and no nesting depth is kept in this layer. Each
// path that leaves the suspended stretch has to reach ResumePlaybackTicks, early returns included.
void SuspendPlaybackTicks()
{
    GetModeServices().SuspendPlaybackTicks();
}

void ResumePlaybackTicks()
{
    GetModeServices().ResumePlaybackTicks();
}

void ForceStopPlayback()
{
    GetModeServices().ForceStopPlayback();
}

// ---- command-mode stack: typed change listeners ----

void RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback)
{
    GetModeServices().RegisterCommandModeChangedCallback(callback);
}

void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback)
{
    GetModeServices().UnregisterCommandModeChangedCallback(callback);
}

// ---- scene open ----

void CmdZoomExtentsAll()
{
    GetModeServices().CmdZoomExtentsAll();
}

void ClearNoteTracksAndAppData()
{
    GetModeServices().ClearNoteTracksAndAppData();
}

void UpdateObjectCount()
{
    GetModeServices().UpdateObjectCount();
}

// ---- viewport window input: keys, wheel and navigation drags ----

void NavigateViewByArrowKey(int virtualKey, LPARAM keyData)
{
    GetModeServices().NavigateViewByArrowKey(virtualKey, keyData);
}

// The delta is not scaled here. Windows reports 120 for one wheel notch, so two notches in one
// message arrive as 240, and turning the wheel towards the user gives a negative value.
void WheelZoomActiveView(int wheelDelta)
{
    GetModeServices().WheelZoomActiveView(wheelDelta);
}

BOOL IsViewNavigationDragActive()
{
    return GetModeServices().IsViewNavigationDragActive();
}

void NotifyAndRedrawAll(Viewport* oldViewport)
{
    GetModeServices().NotifyAndRedrawAll(oldViewport);
}

// ---- scene reset ----

void CloseTransformTypeIn()
{
    GetModeServices().CloseTransformTypeIn();
}

void UpdateTransformTypeIn()
{
    GetModeServices().UpdateTransformTypeIn();
}

void ResetAxisAlignDialogState()
{
    GetModeServices().ResetAxisAlignDialogState();
}

void ResetMirrorDialogState()
{
    GetModeServices().ResetMirrorDialogState();
}

void ResetAlignDialogState()
{
    GetModeServices().ResetAlignDialogState();
}

void ResetSnapshotDialogState()
{
    GetModeServices().ResetSnapshotDialogState();
}

void ResetSnapSettings()
{
    GetModeServices().ResetSnapSettings();
}

void CloseAllTreeEntries()
{
    GetModeServices().CloseAllTreeEntries();
}

void XformResetModeTables()
{
    GetModeServices().XformResetModeTables();
}

// ---- node flash ----

void CmdFlashNodes(TimeValue t, Tab<INode*>& nodes)
{
    // The table is a non-const reference, so no copy is made on the way through. It must exist for
    // the whole call, and a temporary cannot be passed under standard C++.
    GetModeServices().CmdFlashNodes(t, nodes);
}

// ---- transform axes: the cache the transforms and the gizmo share ----

int InvalidateTransformAxes()
{
    return GetModeServices().InvalidateTransformAxes();
}

void InvalidateAxesForConstraint()
{
    GetModeServices().InvalidateAxesForConstraint();
}

// Spelt Centre here but Center in XformSetCenterType and the gizmo functions, so a text search for
// one spelling misses the others.
void InvalidateAxesForCentre()
{
    GetModeServices().InvalidateAxesForCentre();
}

void InvalidateAxesForPlane()
{
    GetModeServices().InvalidateAxesForPlane();
}

// Unlike most setters here it returns an int, as InvalidateTransformAxes does. Ignoring it
// compiles without complaint, so check at each call whether the result matters.
int LockTransformAxes(int lock)
{
    return GetModeServices().LockTransformAxes(lock);
}

int AreTransformAxesLocked()
{
    return GetModeServices().AreTransformAxesLocked();
}

// The node is an int here, not an INode pointer. The matrix comes back by value and is the
// caller's own copy, while pivotCentred is a second result written through a pointer.
Matrix3 GetNodeTransformAxis(int node, int key, int* pivotCentred)
{
    return GetModeServices().GetNodeTransformAxis(node, key, pivotCentred);
}

int CountTransformAxes()
{
    return GetModeServices().CountTransformAxes();
}

// Delivers the matrix through its first parameter, with the index second, and returns nothing. A
// bad index therefore cannot be reported through the return value; CountTransformAxes gives the
// count to compare against beforehand.
void GetTransformAxisByIndex(Matrix3& tm, int index)
{
    GetModeServices().GetTransformAxisByIndex(tm, index);
}

int GetTransformAxisKind()
{
    return GetModeServices().GetTransformAxisKind();
}

void RefreshViewDependentAxes()
{
    GetModeServices().RefreshViewDependentAxes();
}

void GizmoRefreshIfShown()
{
    GetModeServices().GizmoRefreshIfShown();
}

// ---- transform gizmo: what the selection asks of it ----

void GizmoSetHighlightAxis(int axis, int redraw)
{
    GetModeServices().GizmoSetHighlightAxis(axis, redraw);
}

void GizmoRestoreSnapState()
{
    GetModeServices().GizmoRestoreSnapState();
}

BOOL GizmoIsDisplayed()
{
    return GetModeServices().GizmoIsDisplayed();
}

void GizmoSetTripodHidden(BOOL hidden)
{
    GetModeServices().GizmoSetTripodHidden(hidden);
}

BOOL GizmoIsTripodHidden()
{
    return GetModeServices().GizmoIsTripodHidden();
}

// ---- material editor ----

void ResetUndoKeepSaveFlag()
{
    GetModeServices().ResetUndoKeepSaveFlag();
}

void SetAllUIEnabled(BOOL on)
{
    GetModeServices().SetAllUIEnabled(on);
}

// ---- transform gizmo: handles ----

BOOL GizmoHitTestAxes(IPoint2* point, Viewport* vp, int flags)
{
    return GetModeServices().GizmoHitTestAxes(point, vp, flags);
}

int GetTransformGizmoRestoreAxis()
{
    return GetModeServices().GetTransformGizmoRestoreAxis();
}

void GizmoSetRestoreAxis(int on)
{
    GetModeServices().GizmoSetRestoreAxis(on);
}

// ---- snaps: settings, steps and rounding ----

BOOL SnapGetSettings(SnapInfo* info)
{
    return GetModeServices().SnapGetSettings(info);
}

BOOL SnapSetType(int type)
{
    return GetModeServices().SnapSetType(type);
}

BOOL SnapIsAngleOn()
{
    return GetModeServices().SnapIsAngleOn();
}

BOOL SnapIsPercentOn()
{
    return GetModeServices().SnapIsPercentOn();
}

void SnapSetOsnapActive(BOOL on)
{
    GetModeServices().SnapSetOsnapActive(on);
}

// No rounding is done at this level: the angle and both flags reach the service unchanged. The
// flags are adjacent BOOLs, so (a, TRUE, FALSE) and (a, FALSE, TRUE) both compile and differ in
// meaning.
float SnapRoundAngle(float angle, BOOL scaled, BOOL force)
{
    return GetModeServices().SnapRoundAngle(angle, scaled, force);
}

float SnapRoundPercent(float value)
{
    return GetModeServices().SnapRoundPercent(value);
}

float SnapGetAngleStep()
{
    return GetModeServices().SnapGetAngleStep();
}

// The step is handed over in the caller's unit, so 5.0f arrives as 5.0f. A caller that holds
// radians has to convert before the call.
void SnapSetAngleStep(float degrees)
{
    GetModeServices().SnapSetAngleStep(degrees);
}

float SnapGetPercentStep()
{
    return GetModeServices().SnapGetPercentStep();
}

void SnapSetPercentStep(float percent)
{
    GetModeServices().SnapSetPercentStep(percent);
}

int SnapGetStrength()
{
    return GetModeServices().SnapGetStrength();
}

void SnapSetStrength(int pixels)
{
    GetModeServices().SnapSetStrength(pixels);
}

float HomeGridGetSpacing()
{
    return GetModeServices().HomeGridGetSpacing();
}

void HomeGridSetSpacing(float spacing)
{
    GetModeServices().HomeGridSetSpacing(spacing);
}

int HomeGridGetMajorLines()
{
    return GetModeServices().HomeGridGetMajorLines();
}

// Takes a float although HomeGridGetMajorLines returns an int. A count of 10 read from the getter
// goes back as 10.0f with nothing lost, but a setting of 7.5f could not be read back exactly
// through an int.
void HomeGridSetMajorLines(float lines)
{
    GetModeServices().HomeGridSetMajorLines(lines);
}

// ---- animation keys ----

void ResetAnimTree(INode* node)
{
    GetModeServices().ResetAnimTree(node);
}

// ---- object creation by clicks in the viewports ----

int StartObjectCreation(Interface* ip, ClassDesc* cd)
{
    return GetModeServices().StartObjectCreation(ip, cd);
}

// Takes the same two pointers as StartObjectCreation. This layer does not remember which class was
// started, so the caller has to keep the pair and supply it again.
int EndObjectCreation(Interface* ip, ClassDesc* cd)
{
    return GetModeServices().EndObjectCreation(ip, cd);
}

// Returns an Object pointer despite the name. A caller that needs the INode cannot use the result
// as one.
Object* CreationMgrCreateNode(const Matrix3& tm)
{
    return GetModeServices().CreationMgrCreateNode(tm);
}

void CreationMgrSetCreateTM(const Matrix3& tm)
{
    GetModeServices().CreationMgrSetCreateTM(tm);
}

void SetPerspZoomRegion(int on)
{
    GetModeServices().SetPerspZoomRegion(on);
}

void SetVptSnapAngle(float degrees)
{
    GetModeServices().SetVptSnapAngle(degrees);
}

void SetGridNudgeDistance(float distance)
{
    GetModeServices().SetGridNudgeDistance(distance);
}

// Both parameters are ints and the first is not the switch: (1, 0) passes perspective as 1 with on
// as 0, and (0, 1) is the reverse.
void SetZoomAboutMouse(int perspective, int on)
{
    GetModeServices().SetZoomAboutMouse(perspective, on);
}

void SetRotUseSelSet(BOOL on)
{
    GetModeServices().SetRotUseSelSet(on);
}

void SetUseOrbit(BOOL on)
{
    GetModeServices().SetUseOrbit(on);
}

void SetDollyMode(int mode)
{
    GetModeServices().SetDollyMode(mode);
}

void SetRightClickSelectedOnly(BOOL on)
{
    GetModeServices().SetRightClickSelectedOnly(on);
}

int GetDollyMode()
{
    return GetModeServices().GetDollyMode();
}

BOOL GetUseOrbit()
{
    return GetModeServices().GetUseOrbit();
}

int GetPerspZoomRegion()
{
    return GetModeServices().GetPerspZoomRegion();
}

BOOL GetRotUseSelSet()
{
    return GetModeServices().GetRotUseSelSet();
}

// Takes a slot number and a second int, whereas ShowTrackViewInActiveViewport takes a single
// LPARAM and no slot. The slot is not range-checked here.
void ShowTrackViewInViewport(int slot, int savedLayout)
{
    GetModeServices().ShowTrackViewInViewport(slot, savedLayout);
}

// ---- zoom to a box ----

void CmdZoomToBounds(BOOL allViews, const Box3& box)
{
    // The box is const here and serves as input, unlike the one given to ManipulatorsGetBoundBox,
    // which can be written to.
    GetModeServices().CmdZoomToBounds(allViews, box);
}

// ---- the render frame ----

void GetRenderFrameRect(RECT* out, Viewport* vp)
{
    // The result goes into the caller's RECT, passed first, and the void return leaves no way to
    // signal failure. By Windows convention the right and bottom edges lie outside the rectangle,
    // so left 10 and right 650 mean a width of 640.
    GetModeServices().GetRenderFrameRect(out, vp);
}
