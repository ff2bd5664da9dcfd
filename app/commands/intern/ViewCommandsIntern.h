// Private to the view command rows: the handlers of each family (one file
// per family: views, navigation, grids and snaps, transforms, time, display,
// rendering) and the small helpers they share.  The rows themselves are
// one table, kViewCommandRows, in ViewCommands.cpp.
#pragma once

#include <app/MainWindowOps.h>
#include <app/commands/CommandDispatch.h>

#include <windows.h>

class Viewport;

// An lParam of HWND_BROADCAST marks a command the program sent itself.
constexpr LPARAM kBroadcastMarker = 65535;

// Standard command-mode ids of the view commands.
constexpr int CID_OBJMOVE = 1;
constexpr int CID_OBJROTATE = 2;
constexpr int CID_OBJSCALE = 3;
constexpr int CID_OBJUSCALE = 4;
constexpr int CID_OBJSQUASH = 5;
constexpr int CID_OBJSELECT = 6;
constexpr int CID_LINK = 100;
constexpr int CID_BINDWSM = 110;
constexpr int CID_ZOOMVIEW = 200;
constexpr int CID_ZOOMREGION = 201;
constexpr int CID_PANVIEW = 202;
constexpr int CID_ROTATEVIEW = 203;
constexpr int kStdMode204 = 204;
constexpr int kStdModeRegionRenderPick = 205;
constexpr int kStdMode210 = 210;
constexpr int CID_CAMDOLLY = 211;
constexpr int CID_CAMPERSP = 212;
constexpr int CID_CAMTRUCK = 213;
constexpr int CID_CAMROTATE = 214;
constexpr int CID_CAMROLL = 215;
// The pick mode, which a cancel also tells to stop.
constexpr int kPickModeId = 710;

// View types (the viewports' own numbering).
constexpr int kViewTypeUser = 6;
constexpr int kViewTypePerspective = 7;
constexpr int kViewTypeCamera = 8;
constexpr int kViewTypeGrid = 9;
constexpr int kViewTypeSpot = 12;
constexpr int kViewTypeShape = 13;

// Display levels of a viewport, by index.
constexpr int kDisplaySmoothHighlights = 0;
constexpr int kDisplaySmooth = 1;
constexpr int kDisplayFacetsHighlights = 2;
constexpr int kDisplayPlainWireframe = 6;

// Kinds UpdateViewControlButtons rebuilds the navigation buttons for.
constexpr int kNavButtonsView = 0;
constexpr int kNavButtonsCamera = 1;
constexpr int kNavButtonsSpot = 2;

// ---- shared helpers (ViewCommands.cpp) ----
// The active viewport; null while there is no viewport panel.
Viewport* ActiveViewport();
// RedrawViews at the current time with the normal redraw flag.
void RedrawAtCurrentTime();
// The redraw, then the render dialog is refreshed.
void ViewRedraw();
// The active viewport fits its clipping planes to the scene's box at the
// current time.
void FitActiveClipPlanes();
// The fit, then the view redraw.
void FitAndRedraw();
// The macro buttons take the states of their commands.
void RefreshButtonStates();
// Stops viewport playback when it runs.
void StopPlayback();
// The instance whose resources the dialogs of these commands come from.
HINSTANCE ResourceInstance();
// Sends the command on to another window with the same code and lParam.
LRESULT ForwardCommand(HWND target, const CommandMessage& message);
// Pauses of the single-view toggle; tests replace Sleep with a recorder
// (null restores Sleep).
using ViewCommandPause = void (*)(DWORD milliseconds);
void SetViewCommandPause(ViewCommandPause pause);
void PauseViewCommand(DWORD milliseconds);
// The media player of the preview commands (PlayMediaFile); tests replace it
// so that no player starts (null restores PlayMediaFile).
using ViewCommandPlayer = BOOL (*)(const char* file);
void SetViewCommandPlayer(ViewCommandPlayer player);
BOOL PlayViewCommandMedia(const char* file);

// ---- views and viewports (ViewCommandsViews.cpp) ----
LRESULT OnChooseViewType(const CommandMessage& message);
LRESULT OnCameraView(const CommandMessage& message);
LRESULT OnSpotView(const CommandMessage& message);
LRESULT OnNthCameraView(const CommandMessage& message);
LRESULT OnNthSpotView(const CommandMessage& message);
LRESULT OnShapeView(const CommandMessage& message);
LRESULT OnGridView(const CommandMessage& message);
LRESULT OnSaveActiveView(const CommandMessage& message);
LRESULT OnRestoreActiveView(const CommandMessage& message);
LRESULT OnUndoViewChange(const CommandMessage& message);
LRESULT OnRedoViewChange(const CommandMessage& message);
LRESULT OnMatchCameraToView(const CommandMessage& message);
LRESULT OnViewportBackground(const CommandMessage& message);
LRESULT OnUpdateBackground(const CommandMessage& message);
LRESULT OnResetBackgroundTransform(const CommandMessage& message);
LRESULT OnToggleBackgroundDisplay(const CommandMessage& message);
LRESULT OnToggleBackgroundLock(const CommandMessage& message);
LRESULT OnToggleAxisTripod(const CommandMessage& message);
LRESULT OnToggleGizmoOption(const CommandMessage& message);
LRESULT OnGizmoSize(const CommandMessage& message);
LRESULT OnShadeSelected(const CommandMessage& message);
LRESULT OnRedrawAllViews(const CommandMessage& message);
LRESULT OnMarkAllViews(const CommandMessage& message);
LRESULT OnToggleSceneActive(const CommandMessage& message);
LRESULT OnAdaptiveDegradation(const CommandMessage& message);
LRESULT OnToggleDisplayLevel(const CommandMessage& message);
LRESULT OnToggleBoxMode(const CommandMessage& message);
LRESULT OnMagnifyCommand(const CommandMessage& message);
LRESULT OnToggleMagnify(const CommandMessage& message);
LRESULT OnToggleDisplaySwitch(const CommandMessage& message);
LRESULT OnToggleSwitch305C(const CommandMessage& message);
LRESULT OnToggleClipping(const CommandMessage& message);
LRESULT OnToggleCrossHair(const CommandMessage& message);
LRESULT OnToggleBufferCaching(const CommandMessage& message);
LRESULT OnToggleDefaultLights(const CommandMessage& message);
LRESULT OnToggleHomeGrid(const CommandMessage& message);
LRESULT OnToggleAllHomeGrids(const CommandMessage& message);
LRESULT OnToggleGhosting(const CommandMessage& message);
LRESULT OnDisableView(const CommandMessage& message);
LRESULT OnTextureCorrection(const CommandMessage& message);
LRESULT OnTrackViewInViewport(const CommandMessage& message);
LRESULT OnSavedTrackViewInViewport(const CommandMessage& message);
LRESULT OnViewWindowInViewport(const CommandMessage& message);
LRESULT OnLiveShadeWindow(const CommandMessage& message);
LRESULT OnLiveShadeInViewport(const CommandMessage& message);

// ---- navigation (ViewCommandsNavigation.cpp) ----
LRESULT OnNavigationMode(const CommandMessage& message);
LRESULT OnZoomExtents(const CommandMessage& message);
LRESULT OnZoomExtentsSelected(const CommandMessage& message);
LRESULT OnZoomExtentsUnselected(const CommandMessage& message);
LRESULT OnToggleSingleView(const CommandMessage& message);
LRESULT OnZoomStep(const CommandMessage& message);
LRESULT OnPanToCursor(const CommandMessage& message);
LRESULT OnZoomButtonClick(const CommandMessage& message);
LRESULT OnRotateStep(const CommandMessage& message);
LRESULT OnCancelMouseOperation(const CommandMessage& message);
LRESULT OnSubObjectCommand(const CommandMessage& message);

// ---- grids and snaps (ViewCommandsGrids.cpp) ----
LRESULT OnActivateHomeGrid(const CommandMessage& message);
LRESULT OnActivateGridObject(const CommandMessage& message);
LRESULT OnActivateNthGrid(const CommandMessage& message);
LRESULT OnActivateSelectedGridOrHome(const CommandMessage& message);
LRESULT OnActivateHomeGridOnly(const CommandMessage& message);
LRESULT OnUnusedGridCommand(const CommandMessage& message);
LRESULT OnHideActiveGrid(const CommandMessage& message);
LRESULT OnAlignGridToView(const CommandMessage& message);
LRESULT OnToggleFloatingGrid(const CommandMessage& message);
LRESULT OnToggleGridDisplay(const CommandMessage& message);
LRESULT OnNudgeGrid(const CommandMessage& message);
LRESULT OnToggleOsnap(const CommandMessage& message);
LRESULT OnToggleAngleSnap(const CommandMessage& message);
LRESULT OnTogglePercentSnap(const CommandMessage& message);
LRESULT OnCycleOsnap(const CommandMessage& message);
LRESULT OnCycleSnapCounter(const CommandMessage& message);
LRESULT OnToggleSnapSpinner(const CommandMessage& message);
LRESULT OnToggleMiddleMouse(const CommandMessage& message);

// ---- transform modes and constraints (ViewCommandsTransforms.cpp) ----
LRESULT OnStandardMode(const CommandMessage& message);
LRESULT OnScaleMode(const CommandMessage& message);
LRESULT OnCycleScaleMode(const CommandMessage& message);
LRESULT OnUnlinkSelection(const CommandMessage& message);
LRESULT OnToggleManipulate(const CommandMessage& message);
LRESULT OnAxisConstraint(const CommandMessage& message);
LRESULT OnPlaneConstraint(const CommandMessage& message);
LRESULT OnCycleAxisConstraint(const CommandMessage& message);
LRESULT OnCyclePlaneConstraint(const CommandMessage& message);
LRESULT OnRefCoordSys(const CommandMessage& message);
LRESULT OnCenterType(const CommandMessage& message);
LRESULT OnCycleCenterType(const CommandMessage& message);
LRESULT OnRegionKind(const CommandMessage& message);
LRESULT OnCycleRegionKind(const CommandMessage& message);

// ---- time, playback and animation (ViewCommandsTime.cpp) ----
LRESULT OnPlay(const CommandMessage& message);
LRESULT OnGoToStart(const CommandMessage& message);
LRESULT OnGoToEnd(const CommandMessage& message);
LRESULT OnPreviousFrame(const CommandMessage& message);
LRESULT OnNextFrame(const CommandMessage& message);
LRESULT OnToggleAnimate(const CommandMessage& message);
LRESULT OnToggleSound(const CommandMessage& message);
LRESULT OnTimeConfiguration(const CommandMessage& message);
LRESULT OnToggleTimeDisplay(const CommandMessage& message);
LRESULT OnTimeSliderCapture(const CommandMessage& message);
LRESULT OnCreateKeyDialog(const CommandMessage& message);
LRESULT OnCreateLockKey(const CommandMessage& message);
LRESULT OnOpenFirstFreeTrackView(const CommandMessage& message);
LRESULT OnOpenNewTrackView(const CommandMessage& message);
LRESULT OnOpenNthTrackView(const CommandMessage& message);
LRESULT OnDeleteTrackView(const CommandMessage& message);
LRESULT OnTimePanelCommand(const CommandMessage& message);
LRESULT OnApplyIK(const CommandMessage& message);
LRESULT OnToggleInteractiveIK(const CommandMessage& message);
LRESULT OnToggleIKTerminator(const CommandMessage& message);
LRESULT OnStepStackSelection(const CommandMessage& message);
LRESULT OnCycleSubObjectLevel(const CommandMessage& message);

// ---- Display task commands (ViewCommandsDisplay.cpp) ----
LRESULT OnHideSelection(const CommandMessage& message);
LRESULT OnFreezeSelection(const CommandMessage& message);
LRESULT OnToggleSelectionProperty(const CommandMessage& message);
LRESULT OnDisplaySceneCommand(const CommandMessage& message);
LRESULT OnDisplayByNameCommand(const CommandMessage& message);
LRESULT OnDisplayPickCommand(const CommandMessage& message);
LRESULT OnToggleEdgesOnly(const CommandMessage& message);
LRESULT OnToggleVertexTicks(const CommandMessage& message);
LRESULT OnDisplayTaskButton(const CommandMessage& message);
LRESULT OnHideByCategory(const CommandMessage& message);
LRESULT OnToggleKeyTimes(const CommandMessage& message);
LRESULT OnToggleShowDependencies(const CommandMessage& message);
LRESULT OnToggleSpinDragNotify(const CommandMessage& message);
LRESULT OnToggleMenuOnly(const CommandMessage& message);

// ---- previews and rendering (ViewCommandsRender.cpp) ----
LRESULT OnMakePreview(const CommandMessage& message);
LRESULT OnViewPreview(const CommandMessage& message);
LRESULT OnRenamePreview(const CommandMessage& message);
LRESULT OnMediaPlayer(const CommandMessage& message);
LRESULT OnOpenRenderDialog(const CommandMessage& message);
LRESULT OnRenderButton(const CommandMessage& message);
LRESULT OnRenderLastView(const CommandMessage& message);
LRESULT OnShowLastRendering(const CommandMessage& message);
LRESULT OnEnvironment(const CommandMessage& message);
LRESULT OnEffects(const CommandMessage& message);
LRESULT OnViewportColors(const CommandMessage& message);
