// The neutral answers of the mode services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/ModeServices.h>

// Adds no data members, so a call that sets, pushes or registers something changes no later
// answer. The constant answers fit together in groups, for example a mode stack of size 0 whose
// top is null. Apart from ModeOffersSnapOverride, which returns TRUE directly, each body runs
// NEUTRAL_ANSWER before it answers. A subclass that makes one member of such a group real should
// override its partners as well, or the answers contradict each other.
class NeutralModeServices : public ModeServices {
  public:
    ~NeutralModeServices() override;

    // ---- current time and playback: the time slider's time and range ----
    TimeValue CmdGetTime() override
    {
        NEUTRAL_ANSWER();
        // The current time coincides with the start that CmdGetAnimStart gives, and neither
        // CmdSetTime nor CmdScrubToTime moves it.
        return 0;
    }
    TimeValue CmdGetAnimStart() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    TimeValue CmdGetAnimEnd() override
    {
        NEUTRAL_ANSWER();
        // The start is 0, so this constant is also the length of the range: end minus start is
        // kDefaultAnimEnd - 0.
        return kDefaultAnimEnd;
    }
    void CmdScrubToTime(TimeValue) override { NEUTRAL_ANSWER(); }
    BOOL CmdIsAnimPlaying() override
    {
        NEUTRAL_ANSWER();
        // FALSE even after CmdStartAnimPlayback. A loop that waits for playback to stop ends at
        // once, while one that waits for it to start would not end.
        return FALSE;
    }
    void CmdStopAnimPlayback() override { NEUTRAL_ANSWER(); }
    void CmdStartAnimPlayback(int /*playMode*/) override { NEUTRAL_ANSWER(); }
    void CmdSetTime(TimeValue /*t*/, int /*propagate*/, int /*redraw*/) override { NEUTRAL_ANSWER(); }
    void PrevFrame() override { NEUTRAL_ANSWER(); }
    void NextFrame() override { NEUTRAL_ANSWER(); }
    void CreateLockKey(int /*kind*/) override { NEUTRAL_ANSWER(); }

    // ---- command-mode stack ----
    void ModeStackAddChangeListener(void*) override { NEUTRAL_ANSWER(); }
    // Accepts a pointer that was not added first, since ModeStackAddChangeListener keeps no list
    // to search.
    void ModeStackRemoveChangeListener(void*) override { NEUTRAL_ANSWER(); }
    void DeleteModeSelDependency() override { NEUTRAL_ANSWER(); }
    int GetPanelTaskId() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Null stands for an empty stack and agrees with the 0 from ModeStackGetTopID and
    // ModeStackGetSize. Callers have to test the pointer before using it, even right after
    // ModeStackPush, which stores nothing.
    CommandMode* ModeStackGetTop() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int ModeStackGetTopID() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ModeStackSetStd(int) override { NEUTRAL_ANSWER(); }
    void ToggleModeStackWindow() override { NEUTRAL_ANSWER(); }
    void ModeStackPushStd(int /*id*/) override { NEUTRAL_ANSWER(); }
    BOOL RepeatTransformStep() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetRegionHitType(int /*type*/) override { NEUTRAL_ANSWER(); }
    int GetMiddleMouseMode() override
    {
        NEUTRAL_ANSWER();
        // Fixed at 1, so SetMiddleMouseMode(0) followed by this call still reads 1.
        return 1;
    }
    void SetMiddleMouseMode(int /*mode*/) override { NEUTRAL_ANSWER(); }

    // ---- transform state: coordinate system, constraints and centre ----
    int XformGetCenterType() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void XformSetCenterType(int) override { NEUTRAL_ANSWER(); }
    BOOL IsPivotOnlyTransform() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void XformSetAxisConstraint(int /*button*/, int /*flag*/) override { NEUTRAL_ANSWER(); }
    void XformCycleAxisConstraint() override { NEUTRAL_ANSWER(); }
    void XformCyclePlaneConstraint() override { NEUTRAL_ANSWER(); }
    void XformSetRefCoordSys(int /*index*/) override { NEUTRAL_ANSWER(); }
    void XformSetCenterTypeByIndex(int /*index*/) override { NEUTRAL_ANSWER(); }
    // resolve makes no difference: 0 and 1 both give 0.
    int XformGetRefCoordSys(int /*resolve*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int XformGetAxisConstraint() override
    {
        NEUTRAL_ANSWER();
        // A fixed non-zero value, so code that switches on the constraint has to expect it even
        // when XformSetAxisConstraint was last called with another flag.
        return 50005;
    }
    int XformGetPlaneConstraint() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    void XformSetPlaneConstraint(int /*type*/) override { NEUTRAL_ANSWER(); }
    // No depth is counted, so pushes and pops need not balance here, and a pop with nothing pushed
    // does nothing. An override that keeps a real stack has to handle both cases.
    void XformPushAxisConstraint(int /*button*/) override { NEUTRAL_ANSWER(); }
    void XformPopAxisConstraint() override { NEUTRAL_ANSWER(); }
    // The listener is not kept, so it gets no call from this object and may be destroyed without
    // being removed first.
    void XformAddCoordSysListener(CoordSysChangeCallback* /*listener*/) override { NEUTRAL_ANSWER(); }
    void XformRemoveCoordSysListener(CoordSysChangeCallback* /*listener*/) override { NEUTRAL_ANSWER(); }

    // ---- animation preferences and key brackets ----
    BOOL GetLocalCenterAnimate() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL HasTransformKeyNow(INode*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Creates no key, so HasTransformKeyNow answers FALSE for the same node before and after.
    int SetKeysForTransform(INode*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- transform gizmo ----
    void ShutdownTransformGizmo() override { NEUTRAL_ANSWER(); }
    void GizmoRefresh() override { NEUTRAL_ANSWER(); }
    BOOL GetTransformGizmoCenter() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The centre, label and plane switches and the size follow one pattern: the setter drops its
    // argument, and the getter goes on giving FALSE, or 0 for the size.
    void SetTransformGizmoCenter(int /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetTransformGizmoLabels() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetTransformGizmoLabels(int /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetTransformGizmoPlanes() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetTransformGizmoPlanes(int /*on*/) override { NEUTRAL_ANSWER(); }
    int GetTransformGizmoSize() override
    {
        NEUTRAL_ANSWER();
        // A caller that divides by the size has to allow for 0; used as a factor it collapses a
        // length, as in 20 * 0 = 0.
        return 0;
    }
    void SetTransformGizmoSize(int /*size*/) override { NEUTRAL_ANSWER(); }

    // ---- snaps ----
    BOOL IsOsnapActive() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    int SnapGetType() override
    {
        NEUTRAL_ANSWER();
        // 3 is reported although IsOsnapActive gives FALSE, so the type alone does not tell
        // whether snapping is on. ToggleOsnap and CycleOsnap change neither answer.
        return 3;
    }
    void ToggleOsnap() override { NEUTRAL_ANSWER(); }
    void CycleOsnap() override { NEUTRAL_ANSWER(); }
    void SnapToggleAngle() override { NEUTRAL_ANSWER(); }
    void SnapTogglePercent() override { NEUTRAL_ANSWER(); }
    void CycleSnapCounter() override { NEUTRAL_ANSWER(); }

    // ---- construction grids and the grid manager ----
    INode* GridGetActiveNode() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Null, like the class from GetGridReferenceValueClass, so code that wants to refer to the
    // manager needs a null test first.
    ReferenceTarget* GetGridManager() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    ClassDesc* GetGridReferenceValueClass() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void GridActivate(INode* /*grid*/) override { NEUTRAL_ANSWER(); }
    INode* GetSingleSelectedGrid() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Takes the index unchecked and gives null for any value, so a walk that counts up from 0
    // until it meets null stops at its first step.
    INode* GetGridNodeByIndex(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    INode* GetActiveGridNodeIfShown() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void GridHideObjectDisplay(INode* /*grid*/) override { NEUTRAL_ANSWER(); }
    void GridToggleFloatingGrid() override { NEUTRAL_ANSWER(); }
    // No bits are set, so a test of the form options & flag comes out 0.
    DWORD GridManagerOptions() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL MouseProcWantsGrid() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetGridDisplayToggle(int /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GridManagerIsFloatingOnly() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void NudgeActiveGrid(float /*distance*/) override { NEUTRAL_ANSWER(); }
    // Feeding this into NudgeActiveGrid asks for a move of 0.0, and SetGridNudgeDistance does not
    // raise it.
    float GetGridNudgeDistance() override
    {
        NEUTRAL_ANSWER();
        return 0.0f;
    }
    // plane is neither read nor written, so it may be null, and a matrix passed in keeps its
    // value. A caller that reads it afterwards must have initialised it, unlike the one given to
    // GetTransformAxisByIndex, which is set to identity.
    void GridTrackSurface(ViewExp*, const IPoint2&, Matrix3* /*plane*/, ULONG /*hitFlags*/) override
    {
        NEUTRAL_ANSWER();
    }
    void GridPlaceFloatingGrid(ViewExp*, const IPoint2&, BOOL /*keep*/, Matrix3* /*plane*/) override
    {
        NEUTRAL_ANSWER();
    }
    void GridResetFloatingGrid() override { NEUTRAL_ANSWER(); }

    // ---- new scene and scene-wide operations ----
    void InvalidateAllViewports() override { NEUTRAL_ANSWER(); }
    void FileNew() override { NEUTRAL_ANSWER(); }
    void ResetNodeDisplayCaches() override { NEUTRAL_ANSWER(); }

    // ---- zoom extents ----
    BOOL GetCurrentExtUseSelSet() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void CmdZoomExtents(BOOL /*allViews*/, BOOL /*skipPerspective*/) override { NEUTRAL_ANSWER(); }
    BOOL GetExtUseSelSet() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetExtUseSelSet(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetExtAllUseSelSet() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetExtAllUseSelSet(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void CmdToggleSingleView() override { NEUTRAL_ANSWER(); }

    // ---- manipulate mode ----
    BOOL IsManipulateModeOn() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The box is left alone when FALSE comes back, so merge it into a larger bound only on TRUE.
    BOOL ManipulatorsGetBoundBox(INode*, TimeValue, Box3&) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Reports no hit whatever the point, type or flags; neither the node nor the view is read.
    BOOL ManipulatorsHitTest(INode*, TimeValue, int /*type*/, int /*crossing*/, int /*flags*/, const IPoint2*,
                             ViewExp*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ManipulatorsDisplay(INode*, TimeValue, ViewExp*, int /*flags*/) override { NEUTRAL_ANSWER(); }

    // ---- tools: transform dialogs, mirror, snapshot and align ----
    void ShowTransformTypeIn() override { NEUTRAL_ANSWER(); }
    void HideTransformTypeIn(BOOL /*hide*/) override { NEUTRAL_ANSWER(); }
    void MirrorCommand() override { NEUTRAL_ANSWER(); }
    void SnapshotCommand() override { NEUTRAL_ANSWER(); }
    void AlignCommand() override { NEUTRAL_ANSWER(); }
    void NormalAlignCommand() override { NEUTRAL_ANSWER(); }
    void PlaceHighlightCommand() override { NEUTRAL_ANSWER(); }
    void AlignToPickedNormalCommand() override { NEUTRAL_ANSWER(); }
    void AxisAlignCommand() override { NEUTRAL_ANSWER(); }

    // ---- units, grid and snap settings ----
    void DoUnitsSetupDialog() override { NEUTRAL_ANSWER(); }
    BOOL IsGridAndSnapSettingsOpen() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Opens no window, so IsGridAndSnapSettingsOpen stays FALSE, and a caller that uses that
    // answer as a toggle will come here again rather than call CloseGridAndSnapSettings.
    void ShowGridAndSnapSettings(HWND, HINSTANCE, int) override { NEUTRAL_ANSWER(); }
    void CloseGridAndSnapSettings() override { NEUTRAL_ANSWER(); }
    void ToggleManipulateMode() override { NEUTRAL_ANSWER(); }

    // ---- view navigation ----
    void ZoomActiveViewStep(int /*out*/) override { NEUTRAL_ANSWER(); }
    void PanViewToCursor() override { NEUTRAL_ANSWER(); }
    void RotateActiveViewStep(int /*axis*/, int /*direction*/, int /*large*/) override { NEUTRAL_ANSWER(); }

    // ---- track views ----
    void ShowTrackViewInActiveViewport(LPARAM /*which*/) override { NEUTRAL_ANSWER(); }
    BOOL OpenTrackView(HWND /*owner*/, int /*which*/) override
    {
        NEUTRAL_ANSWER();
        // FALSE because no window is made; the owner is not used and may be null.
        return FALSE;
    }

    // ---- command modes, grids and snaps: the states the main UI shows ----
    CommandMode* GetStdCommandMode(int) override
    {
        NEUTRAL_ANSWER();
        // Null for any id, the same as ModeStackGetTop. Comparing the two pointers therefore gives
        // equality, so test for null before concluding that a standard mode is active.
        return nullptr;
    }
    // Whether a mode of superclass 1 (a transform mode) offers the snap
    // override menu: every one does, the program's and the panels' alike.
    BOOL ModeOffersSnapOverride(CommandMode*) override { return TRUE; }
    // TRUE goes with GridGetActiveNode giving null: with no grid node active, the home grid is the
    // one in use. GridActivate changes neither, so override the three together.
    BOOL IsHomeGridActive() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void RefreshGridAndSnapSettings() override { NEUTRAL_ANSWER(); }

    // ---- main window start-up and closing ----
    void InitTransformGizmo() override { NEUTRAL_ANSWER(); }
    void InitCommandModes() override { NEUTRAL_ANSWER(); }
    void LoadAnimationPreferences() override { NEUTRAL_ANSWER(); }
    void ResetSceneGlobals(int /*closing*/) override { NEUTRAL_ANSWER(); }
    void ModeStackPop() override { NEUTRAL_ANSWER(); }

    // ---- playback and time scrub ----
    int CmdGetPlaybackDirection() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL CmdGetPlaybackLoop() override
    {
        NEUTRAL_ANSWER();
        // Looping stays on after CmdSetPlaybackLoop(FALSE), just as CmdGetPlaybackDirection stays
        // 0 whatever CmdSetPlaybackDirection is given.
        return TRUE;
    }
    BOOL IsPlaybackTickSuspended() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void CmdBeginTimeScrub() override { NEUTRAL_ANSWER(); }
    void CmdEndTimeScrub() override { NEUTRAL_ANSWER(); }

    // ---- set-key mode ----
    BOOL GetSetKeyMode() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void RevertSetKeys() override { NEUTRAL_ANSWER(); }
    void CommitSetKeys() override { NEUTRAL_ANSWER(); }
    // TRUE for any index, even after SetKeyStepSwitch(index, FALSE). The index is not range
    // checked, so a loop over the switches sees them all on.
    BOOL GetKeyStepSwitch(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void SetKeyStepSwitch(int /*index*/, BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    IOResult SaveSnapSettings(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        // Nothing is written to isave. Success is still the answer, because an error code could
        // make the save that asks give up on the rest of the file.
        return IO_OK;
    }
    IOResult LoadSnapSettings(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        // No chunk is read, and the snap answers keep their constants. IO_OK tells the caller that
        // nothing failed, not that settings were found.
        return IO_OK;
    }

    // ---- command-mode stack: changes from other folders ----
    void ModeStackSet(CommandMode* /*mode*/) override { NEUTRAL_ANSWER(); }
    void ModeStackPush(CommandMode* /*mode*/) override { NEUTRAL_ANSWER(); }
    void ModeStackRemove(CommandMode* /*mode*/) override { NEUTRAL_ANSWER(); }
    // Does not destroy the mode object or take it over, so the pointer is as valid after the call
    // as before.
    void ModeStackDelete(CommandMode* /*mode*/) override { NEUTRAL_ANSWER(); }
    void ModeStackRemoveStd(int /*id*/) override { NEUTRAL_ANSWER(); }
    void ModeStackCollapse() override { NEUTRAL_ANSWER(); }
    int ModeStackGetSize() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // No index is in range while ModeStackGetSize gives 0, but null is returned for one passed
    // anyway, as by a caller that asks for the last entry at size - 1 = -1.
    CommandMode* ModeStackGetEntry(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetPanelTaskId(int /*taskId*/) override { NEUTRAL_ANSWER(); }
    void SetModeStackBusy(int /*busy*/) override { NEUTRAL_ANSWER(); }
    void AbortViewNavigationDrags() override { NEUTRAL_ANSWER(); }
    // SetModeStackBusy(1) leaves this FALSE, so it cannot serve as a guard against re-entry on
    // this object.
    BOOL IsModeStackBusy() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- current time and playback: range, time callbacks and playback switches ----
    void CmdSetAnimStart(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    void CmdSetAnimEnd(TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    // Takes the Interval by value and drops it: after a range of 10 to 50 is set, CmdGetAnimStart
    // still gives 0 and CmdGetAnimEnd still gives kDefaultAnimEnd.
    void CmdSetAnimRange(Interval /*range*/) override { NEUTRAL_ANSWER(); }
    void AddTimeChangeCallback(TimeChangeCallback* /*callback*/) override { NEUTRAL_ANSWER(); }
    void RemoveTimeChangeCallback(TimeChangeCallback* /*callback*/) override { NEUTRAL_ANSWER(); }
    int CmdGetPlaybackSpeed() override
    {
        NEUTRAL_ANSWER();
        // 1 rather than 0 keeps a step multiplied or divided by the speed as it is: 160 * 1 = 160.
        return 1;
    }
    void CmdSetPlaybackSpeed(int /*speed*/) override { NEUTRAL_ANSWER(); }
    void CmdSetPlaybackLoop(BOOL /*loop*/) override { NEUTRAL_ANSWER(); }
    void CmdSetPlaybackDirection(int /*direction*/) override { NEUTRAL_ANSWER(); }
    BOOL CmdGetRealTimePlayback() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void CmdSetRealTimePlayback(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL CmdGetPlayActiveOnly() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void CmdSetPlayActiveOnly(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL GetBkgUpdateOnPlay() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetBkgUpdateOnPlay(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    // No suspend count is kept, so IsPlaybackTickSuspended reads FALSE even between this call and
    // ResumePlaybackTicks, and unequal numbers of the two do not matter.
    void SuspendPlaybackTicks() override { NEUTRAL_ANSWER(); }
    void ResumePlaybackTicks() override { NEUTRAL_ANSWER(); }
    void ForceStopPlayback() override { NEUTRAL_ANSWER(); }

    // ---- command-mode stack: typed change listeners ----
    void RegisterCommandModeChangedCallback(CommandModeChangedCallback* /*callback*/) override { NEUTRAL_ANSWER(); }
    void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* /*callback*/) override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    void CmdZoomExtentsAll() override { NEUTRAL_ANSWER(); }
    void ClearNoteTracksAndAppData() override { NEUTRAL_ANSWER(); }
    void UpdateObjectCount() override { NEUTRAL_ANSWER(); }

    // ---- viewport window input: keys, wheel and navigation drags ----
    void NavigateViewByArrowKey(int /*virtualKey*/, LPARAM /*keyData*/) override { NEUTRAL_ANSWER(); }
    void WheelZoomActiveView(int /*wheelDelta*/) override { NEUTRAL_ANSWER(); }
    // Stays FALSE after NavigateViewByArrowKey or WheelZoomActiveView, and agrees with
    // AbortViewNavigationDrags having nothing to end.
    BOOL IsViewNavigationDragActive() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void NotifyAndRedrawAll(Viewport* /*oldViewport*/) override { NEUTRAL_ANSWER(); }

    // ---- home grid display: the settings of the UI layout file ----
    void GridSetIntensity(float /*intensity*/) override { NEUTRAL_ANSWER(); }
    void GridSetWhiteOrigin(int /*on*/) override { NEUTRAL_ANSWER(); }
    void GridSetUseGridColor(int /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    void CloseTransformTypeIn() override { NEUTRAL_ANSWER(); }
    void ResetAxisAlignDialogState() override { NEUTRAL_ANSWER(); }
    void ResetMirrorDialogState() override { NEUTRAL_ANSWER(); }
    void ResetAlignDialogState() override { NEUTRAL_ANSWER(); }
    void ResetSnapshotDialogState() override { NEUTRAL_ANSWER(); }
    // Has nothing to put back: the angle and percent steps read 5.0 and 10.0 before and after.
    void ResetSnapSettings() override { NEUTRAL_ANSWER(); }
    void CloseAllTreeEntries() override { NEUTRAL_ANSWER(); }
    void XformResetModeTables() override { NEUTRAL_ANSWER(); }

    // ---- node flash ----
    void CmdFlashNodes(TimeValue /*t*/, Tab<INode*>& /*nodes*/) override { NEUTRAL_ANSWER(); }

    // ---- transform axes: the cache the transforms and the gizmo share ----
    int InvalidateTransformAxes() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // LockTransformAxes(1) gives 0, and AreTransformAxesLocked still answers 0 after it, so code
    // that relies on the axes being held needs both overridden.
    int LockTransformAxes(int /*lock*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int AreTransformAxesLocked() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    Matrix3 GetNodeTransformAxis(int /*node*/, int /*key*/, int* pivotCentred) override
    {
        NEUTRAL_ANSWER();
        // pivotCentred is optional, and null skips the write. Otherwise it is set to 0 so that the
        // caller does not read its own old value, say a 1 left from the previous node.
        if (pivotCentred)
            *pivotCentred = 0;
        return Matrix3();
    }
    int CountTransformAxes() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Works for any index although CountTransformAxes gives 0, so a caller that asks for axis 0
    // without checking the count gets an identity tm rather than its old contents.
    void GetTransformAxisByIndex(Matrix3& tm, int /*index*/) override
    {
        NEUTRAL_ANSWER();
        tm.IdentityMatrix();
    }
    int GetTransformAxisKind() override
    {
        NEUTRAL_ANSWER();
        // 1 although there are 0 axes; read CountTransformAxes to learn whether any exist.
        return 1;
    }
    void RefreshViewDependentAxes() override { NEUTRAL_ANSWER(); }
    void GizmoRefreshIfShown() override { NEUTRAL_ANSWER(); }

    // ---- transform gizmo: what the selection asks of it ----
    void GizmoSetHighlightAxis(int /*axis*/, int /*redraw*/) override { NEUTRAL_ANSWER(); }
    void GizmoRestoreSnapState() override { NEUTRAL_ANSWER(); }
    BOOL GizmoIsDisplayed() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void GizmoSetTripodHidden(BOOL /*hidden*/) override { NEUTRAL_ANSWER(); }
    // GizmoIsDisplayed is FALSE as well, so a tripod that is not hidden is not thereby on screen.
    // Ask both.
    BOOL GizmoIsTripodHidden() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- material editor ----
    void ResetUndoKeepSaveFlag() override { NEUTRAL_ANSWER(); }

    // ---- modal work of other subsystems ----
    void SetAllUIEnabled(BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- transform gizmo: handles ----
    BOOL GizmoHitTestAxes(IPoint2* /*point*/, Viewport* /*vp*/, int /*flags*/) override
    {
        NEUTRAL_ANSWER();
        // No handle is hit, and point is not changed, so it still holds the position the caller
        // passed.
        return FALSE;
    }
    int GetTransformGizmoRestoreAxis() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void GizmoSetRestoreAxis(int /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- Modify task: the sub-object level ----
    void XformSaveModeState(int /*which*/) override { NEUTRAL_ANSWER(); }
    void XformRestoreModeState(int /*which*/, int /*update*/) override { NEUTRAL_ANSWER(); }
    void SetTransformModeOverrides(TransformModeRecord* /*modes*/) override { NEUTRAL_ANSWER(); }
    void UpdateTransformTypeIn() override { NEUTRAL_ANSWER(); }

    // ---- snaps: settings, steps and rounding ----
    BOOL SnapGetSettings(SnapInfo* /*info*/) override
    {
        NEUTRAL_ANSWER();
        // info is not filled in, so its fields may be read only when the result is TRUE. The
        // single-value getters, such as SnapGetAngleStep, do give usable numbers.
        return FALSE;
    }
    BOOL SnapSetType(int /*type*/) override
    {
        NEUTRAL_ANSWER();
        // FALSE even when the type asked for is 3, the one SnapGetType already gives, so the
        // result does not tell whether the two match.
        return FALSE;
    }
    BOOL SnapIsAngleOn() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL SnapIsPercentOn() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SnapSetOsnapActive(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    // Passes the angle through: 37.3 gives 37.3, although SnapGetAngleStep reports 5.0, and force
    // has no influence. This fits SnapIsAngleOn giving FALSE; an override that turns angle snap on
    // has to round here too.
    float SnapRoundAngle(float angle, BOOL /*scaled*/, BOOL /*force*/) override
    {
        NEUTRAL_ANSWER();
        return angle;
    }
    // The same pass-through for percentages, 12.5 in and 12.5 out, in step with SnapIsPercentOn
    // giving FALSE.
    float SnapRoundPercent(float value) override
    {
        NEUTRAL_ANSWER();
        return value;
    }
    float SnapGetAngleStep() override
    {
        NEUTRAL_ANSWER();
        // Non-zero, so a caller that divides by the step gets a finite count, as in 45.0 / 5.0 =
        // 9, even though angle snap is off.
        return 5.0f;
    }
    void SnapSetAngleStep(float /*degrees*/) override { NEUTRAL_ANSWER(); }
    float SnapGetPercentStep() override
    {
        NEUTRAL_ANSWER();
        return 10.0f;
    }
    void SnapSetPercentStep(float /*percent*/) override { NEUTRAL_ANSWER(); }
    float HomeGridGetSpacing() override
    {
        NEUTRAL_ANSWER();
        // Together with HomeGridGetMajorLines, 10 lines at a spacing of 10.0 cover 100.0. Both
        // values are non-zero and so can be used as divisors.
        return 10.0f;
    }
    void HomeGridSetSpacing(float /*spacing*/) override { NEUTRAL_ANSWER(); }
    int HomeGridGetMajorLines() override
    {
        NEUTRAL_ANSWER();
        return 10;
    }
    // Takes a float while the getter gives an int, so an override that stores the value has to
    // decide how 7.5 is converted.
    void HomeGridSetMajorLines(float /*lines*/) override { NEUTRAL_ANSWER(); }

    // ---- animation keys ----
    void ResetAnimTree(INode*) override { NEUTRAL_ANSWER(); }

    // ---- transform switches ----
    int GetAffectChildren() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // The result is not an echo of the argument: SetAffectChildren(0) gives 1, and
    // GetAffectChildren gives 1 after it.
    int SetAffectChildren(int /*on*/) override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // SetPivotMode(2) gives 0, which agrees with GetPivotMode afterwards; the mode asked for is
    // not stored.
    int SetPivotMode(int /*mode*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int GetPivotMode() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- object creation by clicks in the viewports ----
    int StartObjectCreation(Interface* /*ip*/, ClassDesc* /*cd*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Needs no StartObjectCreation before it, since that call leaves no creation in progress here.
    // Neither ip nor cd is used.
    int EndObjectCreation(Interface* /*ip*/, ClassDesc* /*cd*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // No node is made, even after CreationMgrSetCreateTM, so test for null before using the
    // object.
    Object* CreationMgrCreateNode(const Matrix3& /*tm*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void CreationMgrSetCreateTM(const Matrix3& /*tm*/) override { NEUTRAL_ANSWER(); }

    // ---- start-up preferences ----
    void SetPerspZoomRegion(int /*on*/) override { NEUTRAL_ANSWER(); }
    void SetVptSnapAngle(float /*degrees*/) override { NEUTRAL_ANSWER(); }
    void SetGridNudgeDistance(float /*distance*/) override { NEUTRAL_ANSWER(); }
    void SetZoomAboutMouse(int /*perspective*/, int /*on*/) override { NEUTRAL_ANSWER(); }
    // GetRotUseSelSet gives FALSE even after TRUE is set here. SetUseOrbit, SetDollyMode and
    // SetPerspZoomRegion stand in the same relation to their getters.
    void SetRotUseSelSet(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void SetUseOrbit(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    void SetDollyMode(int /*mode*/) override { NEUTRAL_ANSWER(); }
    void SetRightClickSelectedOnly(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    int GetDollyMode() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL GetUseOrbit() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    int GetPerspZoomRegion() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    BOOL GetRotUseSelSet() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void ShowTrackViewInViewport(int /*slot*/, int /*savedLayout*/) override { NEUTRAL_ANSWER(); }

    // ---- zoom to a box ----
    void CmdZoomToBounds(BOOL /*allViews*/, const Box3& /*box*/) override { NEUTRAL_ANSWER(); }

    // ---- the render frame ----
    void GetRenderFrameRect(RECT* out, Viewport* /*vp*/) override
    {
        NEUTRAL_ANSWER();
        // All four edges become 0, so the width is 0 - 0 = 0 and the height likewise. A caller
        // that computes an aspect ratio has to test for an empty rectangle before dividing. out
        // must point to the caller's own RECT; the viewport is not read.
        SetRectEmpty(out);
    }
};
