/*
 * Connects the service set that other folders call to the objects that do the work, such as the
 * mode stack, playback, the transform state, the gizmo, the snaps and the grid manager.
 * InstallModeSubsystem hands over the program's callbacks and makes s_services the installed set;
 * from then on a call through GetModeServices() lands in an override here, which fetches its
 * object through a static accessor and forwards to it. The set has no data members, so all state
 * lives in those objects. InitCommandModes and DeleteModeSelDependency bracket the working life,
 * and both have to run while the set is installed.
 */
#include <modes/ModeSubsystem.h>

#include <modes/Align.h>
#include <modes/AnimPrefs.h>
#include <modes/AxisAlign.h>
#include <modes/Mirror.h>
#include <modes/Snapshot.h>
#include <modes/ClickProcs.h>
#include <modes/CreationManager.h>
#include <modes/GridManager.h>
#include <modes/GridPrefs.h>
#include <modes/GridSnapFloater.h>
#include <modes/HomeGrid.h>
#include <modes/ManipulateMode.h>
#include <modes/ModeStack.h>
#include <modes/ModeStackWindow.h>
#include <modes/Playback.h>
#include <modes/RegionEdit.h>
#include <modes/NewScene.h>
#include <modes/NormalAlign.h>
#include <modes/PlaceHighlight.h>
#include <modes/SceneOps.h>
#include <modes/SetKeyMode.h>
#include <modes/SnapSettings.h>
#include <modes/StdModes.h>
#include <modes/UnitsSetup.h>
#include <modes/ViewNavDrags.h>
#include <modes/ViewNavSteps.h>
#include <modes/ViewNavigation.h>
#include <modes/ZoomExtents.h>
#include <modes/TrackViewSlot.h>
#include <modes/TransformGizmo.h>
#include <modes/TransformMouseProc.h>
#include <modes/TransformSelectionProcessor.h>
#include <modes/TransformTypeIn.h>
#include <modes/XformState.h>

#include <services/ModeServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/interact/SelectionProcessor.h>

#include <baskel/DebugPrint.h>

namespace {

// Mostly one-line forwards. Where an override has the same name as the free function it calls, the
// leading :: is essential: without it the name would resolve to the member itself, and the call
// would either recurse without end or fail to compile.
class ModeSubsystemServices : public ModeServices {
  public:
    // ---- current time and playback ----
    TimeValue CmdGetTime() override { return Time().GetTime(); }
    TimeValue CmdGetAnimStart() override { return Time().GetAnimStart(); }
    TimeValue CmdGetAnimEnd() override { return Time().GetAnimEnd(); }
    // The slider has already moved to the step's time.
    void CmdScrubToTime(TimeValue) override { Time().ScrubToTime(); }
    BOOL CmdIsAnimPlaying() override { return Time().IsPlaying(); }
    void CmdStopAnimPlayback() override { Time().StopAnimPlayback(); }
    void CmdStartAnimPlayback(int selectedOnly) override { Time().StartAnimPlayback(selectedOnly); }
    void CmdSetTime(TimeValue t, int notify, int redraw) override { Time().SetTime(t, notify, redraw); }
    void PrevFrame() override { Time().PrevFrame(); }
    void NextFrame() override { Time().NextFrame(); }
    int CmdGetPlaybackDirection() override { return Time().GetDirection(); }
    // Playback keeps its switches as integers. The getters turn any nonzero value into TRUE and
    // the setters store exactly 1 or 0, so a BOOL such as 5 is stored as 1.
    BOOL CmdGetPlaybackLoop() override { return Time().GetLoop() != 0; }
    BOOL IsPlaybackTickSuspended() override { return Time().IsTickSuspended(); }
    void CmdBeginTimeScrub() override { Time().BeginTimeScrub(); }
    void CmdEndTimeScrub() override { Time().EndTimeScrub(); }
    void CmdSetAnimStart(TimeValue t) override { Time().SetAnimStart(t); }
    void CmdSetAnimEnd(TimeValue t) override { Time().SetAnimEnd(t); }
    void CmdSetAnimRange(Interval range) override { Time().SetAnimRange(range); }
    void AddTimeChangeCallback(TimeChangeCallback* callback) override { Time().AddTimeChangeCallback(callback); }
    void RemoveTimeChangeCallback(TimeChangeCallback* callback) override { Time().RemoveTimeChangeCallback(callback); }
    int CmdGetPlaybackSpeed() override { return Time().GetSpeed(); }
    void CmdSetPlaybackSpeed(int speed) override { Time().SetSpeed(speed); }
    void CmdSetPlaybackLoop(BOOL loop) override { Time().SetLoop(loop ? 1 : 0); }
    void CmdSetPlaybackDirection(int direction) override { Time().SetDirection(direction); }
    BOOL CmdGetRealTimePlayback() override { return Time().GetRealTime() != 0; }
    void CmdSetRealTimePlayback(BOOL on) override { Time().SetRealTime(on ? 1 : 0); }
    BOOL CmdGetPlayActiveOnly() override { return Time().GetPlayActiveOnly() != 0; }
    void CmdSetPlayActiveOnly(BOOL on) override { Time().SetPlayActiveOnly(on ? 1 : 0); }
    BOOL GetBkgUpdateOnPlay() override { return Time().GetBkgUpdateOnPlay() != 0; }
    void SetBkgUpdateOnPlay(BOOL on) override { Time().SetBkgUpdateOnPlay(on ? 1 : 0); }
    void SuspendPlaybackTicks() override { Time().SuspendTicks(); }
    void ResumePlaybackTicks() override { Time().ResumeTicks(); }
    void ForceStopPlayback() override { Time().ForceStopPlayback(); }
    BOOL GetKeyStepSwitch(int index) override { return Time().GetKeyStepSwitch(index); }
    // Needs the :: because the member hides the free function of the same name; an unqualified
    // call would recurse.
    BOOL GetSetKeyMode() override { return ::GetSetKeyMode(); }
    void RevertSetKeys() override { RevertSetKeysStep(); }
    void CommitSetKeys() override { CommitSetKeysStep(); }
    void SetKeyStepSwitch(int index, BOOL on) override { Time().SetKeyStepSwitch(index, on); }

    // ---- command-mode stack ----
    // The set's listener is a mode-change callback (the scene's snap
    // manager hears through one).
    void ModeStackAddChangeListener(void* listener) override
    {
        // The cast back from void* is right only if the caller converted a
        // CommandModeChangedCallback pointer to void*. A pointer to a derived class with several
        // bases must be converted to the callback type first, or the address may be off.
        if (listener)
            Stack().AddChangeListener(static_cast<CommandModeChangedCallback*>(listener));
    }
    void ModeStackRemoveChangeListener(void* listener) override
    {
        // The stack compares addresses, so this must be the same callback pointer that was added.
        if (listener)
            Stack().RemoveChangeListener(static_cast<CommandModeChangedCallback*>(listener));
    }
    void RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback) override
    {
        // Feeds the same list as ModeStackAddChangeListener. A callback added through both is told
        // twice of each change and has to be removed twice.
        Stack().AddChangeListener(callback);
    }
    void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback) override
    {
        Stack().RemoveChangeListener(callback);
    }
    // The shutdown's release of the modes' scene ties.
    void DeleteModeSelDependency() override
    {
        // Undoes what InitCommandModes set up, step for step: the selection dependency made at the
        // end of the stack's start-up, the creation manager, the grid preferences and the set-key
        // handler stack. A step added to one of the two methods usually needs its partner in the
        // other.
        DestroyModeSelDependency();
        ShutdownCreationManager();
        UnregisterGridPrefs();
        RegisterSetKeyHandlerStack(nullptr);
    }
    int GetPanelTaskId() override { return Stack().GetPanelTaskId(); }
    // The stack's PopToCreate compares this id with kCreateTaskId (60000) and does nothing for
    // another task, so the id has to follow the panel.
    void SetPanelTaskId(int id) override { Stack().SetPanelTaskId(id); }
    CommandMode* ModeStackGetTop() override { return Stack().GetTop(); }
    // Uses the quiet query, so asking while the stack is empty gives 0 without an assertion
    // report.
    int ModeStackGetTopID() override { return Stack().TopIDOrZero(); }
    void ModeStackSetStd(int id) override { Stack().SetStd(id); }
    void ModeStackPushStd(int id) override { Stack().PushStd(id); }
    // Finds the drag procedure behind the top mode by two run-time type checks: the mode's mouse
    // procedure must be a TransformSelectionProcessor, and the drag procedure that one holds must
    // be a TransformMouseProc. An empty stack, or a failed check at either stage, gives a null
    // pointer that carries through to FALSE.
    BOOL RepeatTransformStep() override
    {
        CommandMode* mode = Stack().GetTop();
        // The point count is not wanted here, hence the null argument; a mode that can be on top
        // must accept null in MouseProc.
        auto* processor = mode ? dynamic_cast<TransformSelectionProcessor*>(mode->MouseProc(nullptr)) : nullptr;
        auto* drag = processor ? dynamic_cast<TransformMouseProc*>(processor->GetDragProc()) : nullptr;
        if (!drag)
            return FALSE;
        drag->RepeatStep();
        // TRUE says that a transform drag was found and asked to repeat, not that anything moved;
        // RepeatStep's effect is not looked at.
        return TRUE;
    }
    void ToggleModeStackWindow() override { ToggleModeStackWindowOpen(); }
    // Removing takes away the mode and everything stacked above it, whereas ModeStackDelete takes
    // out the one mode and leaves those above in place.
    void ModeStackRemoveStd(int id) override { Stack().RemoveStd(id); }
    void ModeStackSet(CommandMode* mode) override { Stack().Set(mode); }
    void ModeStackPush(CommandMode* mode) override { Stack().Push(mode); }
    // With fewer than two entries the stack reports an assertion and stays as it is, so the last
    // mode cannot be popped.
    void ModeStackPop() override { Stack().Pop(); }
    void ModeStackRemove(CommandMode* mode) override { Stack().Remove(mode); }
    void ModeStackDelete(CommandMode* mode) override { Stack().Delete(mode); }
    void ModeStackCollapse() override { Stack().Collapse(); }
    int ModeStackGetSize() override { return Stack().GetSize(); }
    CommandMode* ModeStackGetEntry(int index) override { return Stack().GetEntry(index); }
    // The value is stored, not counted: after two calls with 1, a single call with 0 clears the
    // flag. Nested users must therefore agree on who clears it.
    void SetModeStackBusy(int busy) override { Stack().SetBusy(busy); }
    // Also true while animation plays, even when the flag is 0.
    BOOL IsModeStackBusy() override { return Stack().IsBusy(); }
    int GetMiddleMouseMode() override { return Stack().GetMiddleMouseMode(); }
    // Also saves a changed mode to the configuration and installs the matching middle-button
    // procedure, so this is more than a plain setter.
    void SetMiddleMouseMode(int mode) override { Stack().SetMiddleMouseMode(mode); }
    // The hit type is static in SelectionProcessor, so it is not tied to the mode on top and
    // survives a change of mode.
    void SetRegionHitType(int type) override { SelectionProcessor::setHitType(type); }
    void SetRightClickSelectedOnly(BOOL on) override { SetRightClickSelectedOnlySwitch(on); }
    void CmdToggleSingleView() override { ToggleSingleView(); }
    void ShowTrackViewInActiveViewport(LPARAM savedLayout) override
    {
        // On 64-bit Windows an LPARAM is wider than an int, so only a value that fits an int
        // arrives unchanged.
        ShowTrackViewInActiveViewportNow(static_cast<int>(savedLayout));
    }
    void ShowTrackViewInViewport(int slot, int savedLayout) override { ShowTrackViewInViewportNow(slot, savedLayout); }
    // The window argument is dropped; only the number reaches the command.
    BOOL OpenTrackView(HWND, int n) override { return OpenTrackViewCommand(n); }

    // ---- navigation preferences ----
    void SetDollyMode(int mode) override { SetDollyModePreference(mode); }
    // Answers with the effective mode and not with a field of the preferences, unlike the getters
    // that follow, so it need not equal the value last set.
    int GetDollyMode() override { return GetEffectiveDollyMode(); }
    void SetUseOrbit(BOOL on) override { SetUseOrbitPreference(on); }
    // These getters read the preferences record directly, while the setters go through functions
    // of their own. Code that changes a preference should use the setter, so that whatever the
    // function does besides storing is not bypassed.
    BOOL GetUseOrbit() override { return GetNavigationPreferences().useOrbit; }
    void SetPerspZoomRegion(int on) override { SetPerspZoomRegionPreference(on); }
    int GetPerspZoomRegion() override { return GetNavigationPreferences().perspZoomRegion; }
    void SetRotUseSelSet(BOOL on) override { SetRotUseSelSetPreference(on); }
    BOOL GetRotUseSelSet() override { return GetNavigationPreferences().rotUseSelSet; }
    void SetVptSnapAngle(float degrees) override { SetVptSnapAnglePreference(degrees); }
    void SetZoomAboutMouse(int perspective, int on) override { SetZoomAboutMousePreference(perspective, on); }
    BOOL GetExtUseSelSet() override { return GetNavigationPreferences().extUseSelSet; }
    void SetExtUseSelSet(BOOL on) override { SetExtUseSelSetPreference(on); }
    BOOL GetExtAllUseSelSet() override { return GetNavigationPreferences().extAllUseSelSet; }
    void SetExtAllUseSelSet(BOOL on) override { SetExtAllUseSelSetPreference(on); }
    void AbortViewNavigationDrags() override { AbortViewNavigationDragsNow(); }
    BOOL IsViewNavigationDragActive() override { return IsAnyViewNavigationDragActive(); }
    void ZoomActiveViewStep(int widen) override { ZoomActiveViewStepNow(widen); }
    void WheelZoomActiveView(int wheelDelta) override { WheelZoomActiveViewNow(wheelDelta); }
    void RotateActiveViewStep(int axis, int reverse, int big) override { RotateActiveViewStepNow(axis, reverse, big); }
    // Only the key code is used; the message's LPARAM is dropped, so repeat counts and key flags
    // have no effect.
    void NavigateViewByArrowKey(int key, LPARAM) override { NavigateViewByArrowKeyNow(key); }
    void PanViewToCursor() override { PanViewToCursorNow(); }
    void CmdZoomExtents(BOOL allViews, BOOL skipPerspective) override { ZoomExtentsNow(allViews, skipPerspective); }
    // The same operation as CmdZoomExtents with all views chosen and perspective views not
    // skipped.
    void CmdZoomExtentsAll() override { ZoomExtentsNow(TRUE, FALSE); }
    void CmdZoomToBounds(BOOL allViews, const Box3& box) override { ZoomToBoundsNow(allViews, box); }
    BOOL GetCurrentExtUseSelSet() override { return GetCurrentExtUseSelSetNow(); }
    void GetRenderFrameRect(RECT* out, Viewport* vp) override { GetRenderFrameRectOf(out, vp); }
    CommandMode* GetStdCommandMode(int id) override { return GetStdCommandModeObject(id); }
    // The stack comes first: it pushes the Select mode, sets the constraint defaults and creates
    // the selection dependency. The creation manager, grid preferences and set-key handlers
    // follow. DeleteModeSelDependency is the matching release.
    void InitCommandModes() override
    {
        Stack().InitCommandModes();
        InitCreationManager();
        RegisterGridPrefs();
        // Only an address is registered, so the release passes null to withdraw it.
        RegisterSetKeyHandlerStack(&GetSetKeyModeStack());
    }
    void InitTransformGizmo() override { Gizmo().Init(); }

    // ---- transform state ----
    int XformGetRefCoordSys(int resolve) override { return Xform().GetRefCoordSys(resolve); }
    void XformSetRefCoordSys(int index) override { Xform().SetRefCoordSys(index); }
    int XformGetAxisConstraint() override { return Xform().GetAxisConstraint(); }
    void XformSetAxisConstraint(int button, int noCycle) override { Xform().SetAxisConstraint(button, noCycle); }
    void XformCycleAxisConstraint() override { Xform().CycleAxisConstraint(); }
    void XformPushAxisConstraint(int button) override { Xform().PushAxisConstraint(button); }
    void XformPopAxisConstraint() override { Xform().PopAxisConstraint(); }
    int XformGetPlaneConstraint() override { return Xform().GetPlaneConstraint(); }
    void XformSetPlaneConstraint(int type) override { Xform().SetPlaneConstraint(type); }
    void XformCyclePlaneConstraint() override { Xform().CyclePlaneConstraint(); }
    int XformGetCenterType() override { return Xform().GetCenterType(); }
    void XformSetCenterType(int type) override { Xform().SetCenterType(type); }
    void XformSetCenterTypeByIndex(int index) override { Xform().SetCenterTypeByIndex(index); }
    void XformAddCoordSysListener(CoordSysChangeCallback* listener) override { Xform().AddCoordSysListener(listener); }
    void XformRemoveCoordSysListener(CoordSysChangeCallback* listener) override
    {
        Xform().RemoveCoordSysListener(listener);
    }
    void XformResetModeTables() override { Xform().ResetModeTables(); }

    // ---- animation preferences and key brackets ----
    void LoadAnimationPreferences() override { GetAnimationPreferences().Load(); }
    BOOL GetLocalCenterAnimate() override { return GetAnimationPreferences().GetLocalCenterAnimate(); }
    int SetKeysForTransform(INode* node) override { return GetAnimationPreferences().SetKeysForTransform(node); }
    void CreateLockKey(int kind) override { GetAnimationPreferences().CreateLockKey(kind); }
    // The time is read from playback at the moment of the call, so the answer can change as the
    // slider moves.
    BOOL HasTransformKeyNow(INode* node) override { return NodeHasTransformKeyAt(node, Time().GetTime()); }

    // ---- tools: align to view ----
    void AxisAlignCommand() override { AxisAlignCommandRun(); }
    void MirrorCommand() override { MirrorCommandRun(); }
    void SnapshotCommand() override { SnapshotCommandRun(); }
    void NormalAlignCommand() override { NormalAlignCommandRun(); }
    void AlignCommand() override { AlignCommandRun(); }
    void PlaceHighlightCommand() override { PlaceHighlightCommandRun(); }
    // The name differs from what runs: this starts the camera alignment command, while
    // NormalAlignCommand above starts the one for normals.
    void AlignToPickedNormalCommand() override { AlignCameraCommandRun(); }
    void ResetAlignDialogState() override { ResetAlignState(); }
    void ResetAxisAlignDialogState() override { ResetAxisAlignState(); }
    void ResetMirrorDialogState() override { ResetMirrorState(); }
    void ResetSnapshotDialogState() override { ResetSnapshotState(); }

    // ---- the transform type-in ----
    void ShowTransformTypeIn() override { ShowTypeInWindow(); }
    void HideTransformTypeIn(BOOL hide) override { HideTypeInWindow(hide); }
    void CloseTransformTypeIn() override { CloseTypeInWindow(); }
    // Only marks the type-in for a refresh, as the stack does on each activation, so the fields
    // need not be up to date when this returns.
    void UpdateTransformTypeIn() override { MarkTypeInForRefresh(); }

    // ---- Modify task: the sub-object level ----
    void XformSaveModeState(int which) override { ::XformSaveModeState(which); }
    void XformRestoreModeState(int which, int update) override { ::XformRestoreModeState(which, update); }
    // A null record is not ignored: it is passed on as a null mode table.
    void SetTransformModeOverrides(TransformModeRecord* record) override
    {
        ::SetTransformModeOverrides(record ? record->modes : nullptr);
    }

    // ---- transform axes ----
    int InvalidateTransformAxes() override { return Gizmo().GizmoRebuild(); }
    // Locking is done by suspending the gizmo's rebuild, so InvalidateTransformAxes and this call
    // act on the same object and its one suspend state.
    int LockTransformAxes(int lock) override { return Gizmo().GizmoSuspendRebuild(lock); }
    int AreTransformAxesLocked() override { return Gizmo().AreAxesLocked(); }
    Matrix3 GetNodeTransformAxis(int node, int key, int* pivotCentred) override
    {
        return Gizmo().GizmoGetNodeTM(node, key, pivotCentred);
    }
    int CountTransformAxes() override { return Gizmo().CountTransformAxes(); }
    // The matrix comes back through the reference, unlike GetNodeTransformAxis, which returns it
    // by value.
    void GetTransformAxisByIndex(Matrix3& tm, int index) override { Gizmo().GetTransformAxisByIndex(tm, index); }
    int GetTransformAxisKind() override { return Gizmo().GetTransformAxisKind(); }
    void RefreshViewDependentAxes() override { Gizmo().RefreshViewDependentAxes(); }

    // ---- transform gizmo ----
    void ShutdownTransformGizmo() override { Gizmo().Shutdown(); }
    void GizmoRefresh() override { Gizmo().Refresh(); }
    void GizmoRefreshIfShown() override { Gizmo().RefreshIfShown(); }
    BOOL GizmoHitTestAxes(IPoint2* point, Viewport* vp, int flags) override
    {
        return Gizmo().HitTestAxes(point, vp, flags);
    }
    void GizmoRestoreSnapState() override { Gizmo().RestoreSnapState(); }
    // The selection's calls name the highlight first; the gizmo redraws
    // whenever its highlight changes.
    void GizmoSetHighlightAxis(int axis, int) override { Gizmo().SetHighlightAxis(axis != kGizmoNone, axis); }
    // Asks about the display style. The hidden switch set by GizmoSetTripodHidden has its own
    // query, GizmoIsTripodHidden.
    BOOL GizmoIsDisplayed() override { return Gizmo().IsGizmoStyle(); }
    void GizmoSetTripodHidden(BOOL hidden) override { Gizmo().SetHidden(hidden ? 1 : 0); }
    BOOL GizmoIsTripodHidden() override { return Gizmo().IsHidden(); }
    BOOL GetTransformGizmoCenter() override { return Gizmo().GetCentreHandle(); }
    void SetTransformGizmoCenter(int on) override { Gizmo().SetCentreHandle(on); }
    BOOL GetTransformGizmoLabels() override { return Gizmo().GetLabels(); }
    void SetTransformGizmoLabels(int on) override { Gizmo().SetLabels(on); }
    BOOL GetTransformGizmoPlanes() override { return Gizmo().GetPlaneHandles(); }
    void SetTransformGizmoPlanes(int on) override { Gizmo().SetPlaneHandles(on); }
    int GetTransformGizmoSize() override { return Gizmo().GetSize(); }
    void SetTransformGizmoSize(int size) override { Gizmo().SetSize(size); }
    int GetTransformGizmoRestoreAxis() override { return Gizmo().GetRestoreAxis(); }
    void GizmoSetRestoreAxis(int on) override { Gizmo().SetRestoreAxis(on); }

    // ---- manipulate mode ----
    BOOL IsManipulateModeOn() override { return TheManipulateMode().IsOn(); }
    void ToggleManipulateMode() override { TheManipulateMode().Toggle(); }
    // Manipulators work on the scene's own node class, so the public INode pointer is converted
    // first; the hit test and the display do the same.
    BOOL ManipulatorsGetBoundBox(INode* node, TimeValue t, Box3& box) override
    {
        return ::ManipulatorsGetBoundBox(AsBaseNode(node), t, box);
    }
    BOOL ManipulatorsHitTest(INode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p,
                             ViewExp* vpt) override
    {
        // The objects' hit tests take the region's points unchanged.
        return ::ManipulatorsHitTest(AsBaseNode(node), t, type, crossing, flags, const_cast<IPoint2*>(p), vpt);
    }
    void ManipulatorsDisplay(INode* node, TimeValue t, ViewExp* vpt, int flags) override
    {
        ::ManipulatorsDisplay(AsBaseNode(node), t, vpt, flags);
    }

    // ---- home grid display: the settings of the UI layout file ----
    void GridSetIntensity(float intensity) override { ::GridSetIntensity(intensity); }
    void GridSetWhiteOrigin(int on) override { ::GridSetWhiteOrigin(on); }
    void GridSetUseGridColor(int on) override { ::GridSetUseGridColor(on); }

    // ---- snaps ----
    BOOL IsOsnapActive() override { return Snaps().IsOsnapActive(); }
    void SnapSetOsnapActive(BOOL on) override { Snaps().SetOsnapActive(on); }
    void ToggleOsnap() override { Snaps().ToggleOsnap(); }
    void CycleOsnap() override { Snaps().CycleOsnap(); }
    int SnapGetType() override { return Snaps().GetType(); }
    BOOL SnapSetType(int type) override { return Snaps().SetType(type); }
    BOOL SnapGetSettings(SnapInfo* info) override { return Snaps().GetSettings(info); }
    void SnapToggleAngle() override { Snaps().ToggleAngle(); }
    void SnapTogglePercent() override { Snaps().TogglePercent(); }
    BOOL SnapIsAngleOn() override { return Snaps().IsAngleOn(); }
    BOOL SnapIsPercentOn() override { return Snaps().IsPercentOn(); }
    void CycleSnapCounter() override { Snaps().UpdateButtons(); }
    float SnapRoundAngle(float angle, BOOL scaled, BOOL force) override
    {
        return Snaps().RoundAngle(angle, scaled, force);
    }
    float SnapRoundPercent(float value) override { return Snaps().RoundPercent(value); }
    float SnapGetAngleStep() override { return Snaps().GetAngleStep(); }
    void SnapSetAngleStep(float degrees) override { Snaps().SetAngleStep(degrees); }
    float SnapGetPercentStep() override { return Snaps().GetPercentStep(); }
    void SnapSetPercentStep(float percent) override { Snaps().SetPercentStep(percent); }
    float HomeGridGetSpacing() override { return Snaps().GetGridSpacing(); }
    void HomeGridSetSpacing(float spacing) override { Snaps().SetGridSpacing(spacing); }
    // The count is read as an int but set as a float, so a fractional value such as 10.5 cannot be
    // read back as given.
    int HomeGridGetMajorLines() override { return Snaps().GetGridMajorLines(); }
    void HomeGridSetMajorLines(float lines) override { Snaps().SetGridMajorLines(lines); }
    void ResetSnapSettings() override { Snaps().Reset(); }
    // Saving and loading return the snap state's own result, so a failure reaches the caller of
    // the file operation unchanged.
    IOResult SaveSnapSettings(ISave* isave) override { return Snaps().Save(isave); }
    IOResult LoadSnapSettings(ILoad* iload) override { return Snaps().Load(iload); }

    // ---- construction grids and the grid manager ----
    INode* GridGetActiveNode() override { return TheGridManager().GetActive(); }
    // Every transform mode offers the snap override menu, the program's and
    // the panels' alike.
    BOOL ModeOffersSnapOverride(CommandMode*) override { return TRUE; }
    // The home grid has no node of its own here: it counts as active exactly when the grid manager
    // has no active grid node, so this and GridGetActiveNode cannot disagree.
    BOOL IsHomeGridActive() override { return TheGridManager().GetActive() == nullptr; }
    // Hands out the address of the one manager object, which this set neither creates nor deletes.
    ReferenceTarget* GetGridManager() override { return &TheGridManager(); }
    ClassDesc* GetGridReferenceValueClass() override { return GridManagerClassDesc(); }
    void GridActivate(INode* grid) override { GridMgrActivate(grid); }
    INode* GetSingleSelectedGrid() override { return GridMgrSingleSelectedGrid(); }
    INode* GetGridNodeByIndex(int index) override { return GridMgrNodeByIndex(index); }
    // The test behind this is whether the active grid was created automatically, not whether it is
    // visible, despite the name. GridHideObjectDisplay clears that mark.
    INode* GetActiveGridNodeIfShown() override { return GridMgrActiveIfAutoCreated(); }
    // The grid stays once the user keeps it: it is no longer deleted by itself.
    void GridHideObjectDisplay(INode* grid) override { GridMgrClearAutoCreated(grid); }
    void GridToggleFloatingGrid() override { GridMgrToggleFloating(); }
    BOOL IsGridAndSnapSettingsOpen() override { return GridSnapFloaterIsOpen(); }
    void ShowGridAndSnapSettings(HWND owner, HINSTANCE instance, int page) override
    {
        ShowGridSnapFloater(owner, instance, page);
    }
    void CloseGridAndSnapSettings() override { CloseGridSnapFloater(); }
    void RefreshGridAndSnapSettings() override { RefreshGridSnapFloater(); }
    DWORD GridManagerOptions() override { return TheGridManager().options; }
    void SetGridDisplayToggle(int on) override { GridMgrSetDisplayToggle(on); }
    BOOL GridManagerIsFloatingOnly() override { return GridMgrIsFloatingOnly(); }
    void NudgeActiveGrid(float distance) override { GridMgrNudge(distance); }
    float GetGridNudgeDistance() override { return GridMgrGetNudgeDistance(); }
    void SetGridNudgeDistance(float distance) override { GridMgrSetNudgeDistance(distance); }
    void GridTrackSurface(ViewExp* vpt, const IPoint2& m, Matrix3* plane, ULONG hitFlags) override
    {
        GridMgrTrackSurface(vpt, m, plane, hitFlags);
    }
    void GridPlaceFloatingGrid(ViewExp* vpt, const IPoint2& m, BOOL keep, Matrix3* plane) override
    {
        GridMgrPlaceFloatingGrid(vpt, m, keep, plane);
    }
    void GridResetFloatingGrid() override { GridMgrResetFloatingGrid(); }
    BOOL MouseProcWantsGrid() override { return MouseProcWantsAutoGrid(); }

    // ---- units ----
    void DoUnitsSetupDialog() override
    {
        // Without a core interface the dialog still runs, only with no owner window. The null
        // module name stands for the executable of the process, not for the library this code may
        // be linked into.
        Interface* ip = GetCOREInterface();
        RunUnitsSetupDialog(ip ? ip->GetMainWindow() : nullptr, GetModuleHandleA(nullptr));
    }

    // ---- scene-wide operations ----
    void InvalidateAllViewports() override { InvalidateEveryViewport(); }
    void ResetUndoKeepSaveFlag() override { ResetUndoKeepingSaveFlag(); }
    void SetAllUIEnabled(BOOL on) override
    {
        if (on)
            EnableAllUI();
        else
            DisableAllUI();
    }
    void CmdFlashNodes(TimeValue t, Tab<INode*>& nodes) override { FlashNodes(t, nodes); }
    // The viewport argument is dropped, so the notice and the redraw are not limited to the view
    // the caller names.
    void NotifyAndRedrawAll(Viewport*) override { NotifyViewportChangeAndRedraw(); }
    // These pivot and child switches also share names with the free functions they call;
    // SetAffectChildren and SetPivotMode pass the function's int result back to the caller.
    int GetAffectChildren() override { return ::GetAffectChildren(); }
    int SetAffectChildren(int on) override { return ::SetAffectChildren(on); }
    int SetPivotMode(int mode) override { return ::SetPivotMode(mode); }
    int GetPivotMode() override { return ::GetPivotMode(); }
    BOOL IsPivotOnlyTransform() override { return PivotOnlyTransformApplies(); }
    void FileNew() override { FileNewCommand(); }
    void ResetSceneGlobals(int closing) override { ResetSceneGlobalsFor(closing); }
    void ClearNoteTracksAndAppData() override { ClearSceneNoteTracksAndAppData(); }
    void CloseAllTreeEntries() override { CloseSceneTreeEntries(); }
    void UpdateObjectCount() override { CountSceneObjects(); }
    void ResetAnimTree(INode* node) override { RemoveAllKeys(node); }
    // Works on the scene that is current at the time of the call.
    void ResetNodeDisplayCaches() override { ResetSceneNodeDisplayCaches(GetScene()); }

    // ---- object creation ----
    int StartObjectCreation(Interface* ip, ClassDesc* cd) override { return Creation().Start(ip, cd); }
    int EndObjectCreation(Interface* ip, ClassDesc* cd) override { return Creation().Stop(ip, cd); }
    Object* CreationMgrCreateNode(const Matrix3& tm) override { return Creation().CreateNodeAt(tm); }
    void CreationMgrSetCreateTM(const Matrix3& tm) override { Creation().SetCreateTM(tm); }

  private:
    // The objects are fetched anew on every call and never stored. That keeps the construction of
    // the static s_services independent of the order in which other files' static objects are
    // built.
    static SnapState& Snaps() { return GetSnapState(); }
    static TimeAndPlayback& Time() { return GetTimeAndPlayback(); }
    static CommandModeStack& Stack() { return GetCommandModeStack(); }
    static XformState& Xform() { return GetXformState(); }
    static TransformGizmo& Gizmo() { return GetTransformGizmo(); }
    static CreationManager& Creation() { return TheCreationManager(); }
};

// Has static lifetime because InstallModeServices keeps only the pointer.
ModeSubsystemServices s_services;
// A lasting copy of the program's two playback callbacks. Playback is given its address, so it
// cannot be a local of the installing function.
PlaybackAppCalls s_playbackCalls = {nullptr, nullptr};

} // namespace

// Makes this folder's code live. The callbacks are put in place before the set is installed, so a
// service call that arrives through the set already finds them. Calling it again replaces the
// earlier callbacks.
void InstallModeSubsystem(const ModeAppCalls& calls)
{
    s_playbackCalls = {calls.pumpPendingMessages, calls.setPlaybackStartWrap};
    // The playback callbacks count only as a pair. If the message pump is given but the start-wrap
    // setter is null, playback receives null and not a half-filled table.
    const bool complete = calls.pumpPendingMessages && calls.setPlaybackStartWrap;
    SetPlaybackAppCalls(complete ? &s_playbackCalls : nullptr);
    // May be null too; the stack's Mouse() then falls back to the core's application manager.
    GetCommandModeStack().SetMouseManagerSource(calls.getMouseManager);
    InstallModeServices(&s_services);
}

// Detaches the callbacks and returns to the neutral set. The modes on the stack are neither exited
// nor removed here.
void UninstallModeSubsystem()
{
    SetPlaybackAppCalls(nullptr);
    GetCommandModeStack().SetMouseManagerSource(nullptr);
    // From here on the free functions reach the neutral set, whose shutdown methods do nothing.
    // DeleteModeSelDependency and ShutdownTransformGizmo must therefore be called before this, or
    // the dependency and the gizmo are not released.
    InstallModeServices(nullptr);
}
