// The command rows on views, navigation, grids and snaps, transform modes,
// time, the Display task and rendering, and the helpers their handlers
// share.  The handlers live by family in ViewCommands<Family>.cpp.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/controls/CUIFrame.h>

#include <lexari/ResourceManager.h>

#include <tessal/Box3.h>

namespace {

// The flag of an ordinary redraw of the views.
constexpr int kNormalRedrawFlag = 2;

// Stands in for Sleep in PauseViewCommand. While it is null, the real Sleep runs.
ViewCommandPause s_pause = nullptr;
// Stands in for PlayMediaFile in PlayViewCommandMedia. While it is null, the real player runs.
ViewCommandPlayer s_player = nullptr;

using T = CommandTail;

} // namespace

// One row per command id or id range.  The tail ends the message after the
// handler; "view redraw" and "fit and redraw" are the handlers' own work.
const CommandRow kViewCommandRows[] = {
    // ---- views and viewports ----
    {40059, 40064, OnChooseViewType, T::Default},
    {40182, 40183, OnChooseViewType, T::Default},
    {40068, 40068, OnCameraView, T::Default},
    {217, 217, OnSpotView, T::Default},
    {160, 175, OnNthCameraView, T::Default},
    {228, 243, OnNthSpotView, T::Default},
    {40215, 40215, OnShapeView, T::Default},
    {40135, 40135, OnGridView, T::Default},
    {40315, 40320, OnGridView, T::Default},
    {40227, 40227, OnSaveActiveView, T::Default},
    {40228, 40228, OnRestoreActiveView, T::Redraw},
    {40104, 40104, OnUndoViewChange, T::Redraw},
    {40101, 40101, OnRedoViewChange, T::Redraw},
    {40249, 40249, OnMatchCameraToView, T::Zero},
    {40095, 40095, OnViewportBackground, T::Default},
    {40321, 40321, OnUpdateBackground, T::Redraw},
    {40337, 40337, OnResetBackgroundTransform, T::Redraw},
    {342, 342, OnToggleBackgroundDisplay, T::Redraw},
    {343, 343, OnToggleBackgroundLock, T::Redraw},
    {40105, 40105, OnToggleAxisTripod, T::Redraw},
    {401, 404, OnToggleGizmoOption, T::Default},
    {418, 419, OnGizmoSize, T::Default},
    {40212, 40212, OnShadeSelected, T::Default},
    {40130, 40130, OnRedrawAllViews, T::Zero},
    {309, 309, OnMarkAllViews, T::Zero},
    {375, 375, OnToggleSceneActive, T::Default},
    {40184, 40184, OnAdaptiveDegradation, T::HandlerResult},
    {272, 273, OnToggleDisplayLevel, T::Redraw},
    {415, 416, OnToggleDisplayLevel, T::Redraw},
    {335, 336, OnToggleDisplayLevel, T::Redraw},
    {326, 326, OnToggleBoxMode, T::Redraw},
    {362, 367, OnMagnifyCommand, T::Default},
    {368, 368, OnToggleMagnify, T::Redraw},
    {369, 371, OnToggleDisplaySwitch, T::Default},
    {59230, 59230, OnToggleSwitch305C, T::Default},
    {374, 374, OnToggleClipping, T::Zero},
    {376, 376, OnToggleCrossHair, T::Default},
    {216, 216, OnToggleBufferCaching, T::Default},
    {299, 299, OnToggleDefaultLights, T::Redraw},
    {40077, 40078, OnToggleHomeGrid, T::Redraw},
    {340, 340, OnToggleAllHomeGrids, T::Redraw},
    {40313, 40313, OnToggleGhosting, T::Redraw},
    {40126, 40126, OnDisableView, T::Default},
    {306, 306, OnTextureCorrection, T::Zero},
    {40196, 40196, OnTrackViewInViewport, T::Default},
    {40299, 40311, OnSavedTrackViewInViewport, T::Default},
    {40404, 40423, OnViewWindowInViewport, T::Default},
    {40701, 40701, OnLiveShadeWindow, T::Default},
    {40702, 40702, OnLiveShadeInViewport, T::Default},

    // ---- navigation ----
    {50013, 50014, OnNavigationMode, T::Default},
    {50017, 50018, OnNavigationMode, T::Default},
    {153, 156, OnNavigationMode, T::Default},
    {158, 159, OnNavigationMode, T::Default},
    {40202, 40203, OnNavigationMode, T::Default},
    {1, 1, OnNavigationMode, T::Default},
    {50016, 50016, OnZoomExtents, T::Default},
    {50100, 50100, OnZoomExtents, T::Default},
    {310, 311, OnZoomExtentsSelected, T::Default},
    {330, 331, OnZoomExtentsUnselected, T::Default},
    {50026, 50026, OnToggleSingleView, T::Default, false, 100},
    {320, 321, OnZoomStep, T::Default},
    {322, 322, OnPanToCursor, T::Default},
    {297, 298, OnZoomButtonClick, T::Default},
    {323, 324, OnZoomButtonClick, T::Default},
    {350, 361, OnRotateStep, T::Default},
    {40197, 40197, OnCancelMouseOperation, T::Default},
    {40205, 40205, OnSubObjectCommand, T::Default},

    // ---- grids and snaps ----
    {40083, 40083, OnActivateHomeGrid, T::Redraw},
    {40084, 40084, OnActivateGridObject, T::Redraw},
    {40380, 40389, OnActivateNthGrid, T::Default},
    {40391, 40391, OnActivateSelectedGridOrHome, T::Default},
    {40392, 40393, OnActivateHomeGridOnly, T::Default},
    {40394, 40394, OnUnusedGridCommand, T::Default},
    {40395, 40395, OnHideActiveGrid, T::Redraw},
    {40173, 40173, OnAlignGridToView, T::Redraw},
    {40461, 40462, OnToggleFloatingGrid, T::Default},
    {40244, 40244, OnToggleGridDisplay, T::Default},
    {60011, 60011, OnToggleGridDisplay, T::Default},
    {227, 227, OnNudgeGrid, T::Default},
    {271, 271, OnNudgeGrid, T::Default},
    {40225, 40226, OnNudgeGrid, T::Default},
    {40072, 40072, OnToggleOsnap, T::Default},
    {50032, 50032, OnToggleOsnap, T::Default},
    {40074, 40074, OnToggleAngleSnap, T::Default},
    {50033, 50033, OnToggleAngleSnap, T::Default},
    {40223, 40223, OnTogglePercentSnap, T::Default},
    {50051, 50051, OnTogglePercentSnap, T::Default},
    {40345, 40345, OnCycleOsnap, T::Default},
    {60157, 60157, OnCycleSnapCounter, T::Default},
    {280, 280, OnToggleSnapSpinner, T::Default},
    {20901, 20901, OnToggleMiddleMouse, T::Default},

    // ---- transform modes and constraints ----
    {50001, 50002, OnStandardMode, T::Redraw},
    {50003, 50003, OnScaleMode, T::Redraw},
    {278, 278, OnCycleScaleMode, T::Redraw},
    {50027, 50027, OnStandardMode, T::Default},
    {50010, 50010, OnStandardMode, T::Default},
    {50036, 50036, OnStandardMode, T::Default},
    {50011, 50011, OnUnlinkSelection, T::Default},
    {59225, 59225, OnToggleManipulate, T::Default},
    {50004, 50007, OnAxisConstraint, T::Redraw},
    {59229, 59229, OnPlaneConstraint, T::Redraw},
    {40065, 40065, OnCycleAxisConstraint, T::Redraw},
    {40067, 40067, OnCyclePlaneConstraint, T::Redraw},
    {30101, 30101, OnRefCoordSys, T::Default},
    {50009, 50009, OnCenterType, T::Redraw},
    {40235, 40235, OnCycleCenterType, T::Redraw},
    {50028, 50028, OnRegionKind, T::Default},
    {325, 325, OnCycleRegionKind, T::Default},

    // ---- time, playback and animation ----
    {50021, 50021, OnPlay, T::Default},
    {225, 225, OnPlay, T::Default},
    {50019, 50019, OnGoToStart, T::Default},
    {50023, 50023, OnGoToEnd, T::Default},
    {50020, 50020, OnPreviousFrame, T::Default},
    {50022, 50022, OnNextFrame, T::Default},
    {50024, 50024, OnToggleAnimate, T::Zero},
    {40204, 40204, OnToggleSound, T::Default},
    {329, 329, OnTimeConfiguration, T::Default},
    {339, 339, OnToggleTimeDisplay, T::Default},
    {341, 341, OnTimeSliderCapture, T::Default},
    {59224, 59224, OnCreateKeyDialog, T::Default},
    {40338, 40339, OnCreateLockKey, T::Default},
    {50025, 50025, OnOpenFirstFreeTrackView, T::Zero},
    {40278, 40278, OnOpenNewTrackView, T::Zero},
    {40280, 40292, OnOpenNthTrackView, T::Default},
    {40279, 40279, OnDeleteTrackView, T::Zero},
    {315, 315, OnTimePanelCommand, T::Default},
    {318, 318, OnApplyIK, T::Default},
    {313, 313, OnToggleInteractiveIK, T::Default},
    {279, 279, OnToggleIKTerminator, T::Default},
    {295, 296, OnStepStackSelection, T::Default},
    {226, 226, OnCycleSubObjectLevel, T::Default},

    // ---- Display task commands ----
    {223, 223, OnHideSelection, T::Redraw},
    {224, 224, OnFreezeSelection, T::Redraw},
    {274, 276, OnToggleSelectionProperty, T::Redraw},
    {373, 373, OnToggleSelectionProperty, T::Redraw},
    {377, 377, OnToggleSelectionProperty, T::Redraw},
    {277, 277, OnDisplaySceneCommand, T::Redraw},
    {281, 283, OnDisplaySceneCommand, T::Redraw},
    {284, 285, OnDisplayByNameCommand, T::Default},
    {344, 347, OnDisplayPickCommand, T::Default},
    {327, 327, OnDisplayPickCommand, T::Default},
    {332, 332, OnToggleEdgesOnly, T::Redraw},
    {334, 334, OnToggleVertexTicks, T::Redraw},
    {372, 372, OnDisplayTaskButton, T::ButtonRefresh},
    {40185, 40191, OnHideByCategory, T::ButtonRefresh},
    {40276, 40276, OnToggleKeyTimes, T::Default},
    {40139, 40139, OnToggleShowDependencies, T::ButtonRefresh},
    {40314, 40314, OnToggleSpinDragNotify, T::ButtonRefresh},
    {40222, 40222, OnToggleMenuOnly, T::Default},

    // ---- previews and rendering ----
    {40033, 40033, OnMakePreview, T::Default},
    {40170, 40170, OnViewPreview, T::Default},
    {40171, 40171, OnRenamePreview, T::Default},
    {40229, 40229, OnMediaPlayer, T::Default},
    {40026, 40026, OnOpenRenderDialog, T::Zero},
    {40049, 40049, OnOpenRenderDialog, T::Zero},
    {60010, 60010, OnOpenRenderDialog, T::Zero},
    {50031, 50031, OnRenderButton, T::HandlerResult},
    {50030, 50030, OnRenderLastView, T::Zero},
    {319, 319, OnShowLastRendering, T::Default},
    {40029, 40029, OnEnvironment, T::Default},
    {40367, 40367, OnEffects, T::Default},
    {40028, 40028, OnViewportColors, T::Default},
};
// Counts rows, not command ids: {160, 175, ...} covers a range of ids but adds one. It is worked
// out from the array's size, so a new row needs no change here, but it has to stay where the
// initialised array is visible, as sizeof needs the full bound.
const std::size_t kViewCommandRowCount = sizeof kViewCommandRows / sizeof kViewCommandRows[0];

// ---- shared helpers ----

Viewport* ActiveViewport()
{
    // Callers must be ready for null, as FitActiveClipPlanes is.
    return GetActiveViewport();
}

// Redraws the views only. Use ViewRedraw when the render dialog has to follow the change as well.
void RedrawAtCurrentTime()
{
    // The time is read at the moment of the call, so a handler that moves the time must do so
    // before it asks for the redraw.
    RedrawViews(CmdGetTime(), kNormalRedrawFlag);
}

// The "view redraw" that handlers do themselves, apart from the redraw a row's tail can ask for.
void ViewRedraw()
{
    RedrawAtCurrentTime();
    // Comes after the redraw, so the dialog is refreshed once the views have been dealt with.
    RefreshRenderDialog();
}

// Changes the clip planes of the active viewport and leaves the others alone. It draws nothing;
// FitAndRedraw adds that step.
void FitActiveClipPlanes()
{
    // The box is measured at the current time, because animated objects can move out of planes
    // fitted at another frame, and it is measured for this same viewport. With no active viewport
    // nothing is fitted.
    if (Viewport* vp = ActiveViewport())
        FitClipPlanesToBox(vp, GetSceneBoundBox(GetScene(), CmdGetTime(), vp));
}

// For handlers whose change can move the scene outside the present clip planes.
void FitAndRedraw()
{
    // The fit has to come first. In the other order the views would be drawn with the old planes,
    // and the new ones would show only at some later redraw. Without an active viewport the fit is
    // skipped and the redraw still runs.
    FitActiveClipPlanes();
    ViewRedraw();
}

// For switches that can also be changed outside their toolbar button, so that the button doesn't
// go on showing the old state. OnToggleKeyTimes calls it right after flipping its switch.
void RefreshButtonStates()
{
    // With no frame manager there are no buttons to bring up to date, so the call is simply
    // skipped.
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->SetMacroButtonStates(FALSE);
}

// Handlers can call this without asking first whether an animation is playing; when none is, it
// does nothing.
void StopPlayback()
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
}

// The module that the resource manager reports. Dialogs and strings loaded through this handle
// come from that module, which need not be the program itself.
HINSTANCE ResourceInstance()
{
    return getResMgr()->getHInst();
}

// Passes a command on to another window as an ordinary WM_COMMAND and hands back that window's
// answer.
LRESULT ForwardCommand(HWND target, const CommandMessage& message)
{
    // A missing target also gives 0, so the caller can't tell it from a window that answered 0.
    if (!target)
        return 0;
    // The id goes in the low word and the code in the high word, as WM_COMMAND expects: id 40197
    // (0x9D05) with code 1 becomes 0x00019D05. Each half keeps 16 bits, enough for the ids in the
    // table, the largest being 60157. The message is sent, not posted, so the target has finished
    // with lParam when this returns.
    return SendMessageA(target, WM_COMMAND, MAKEWPARAM(message.id, message.code), message.lParam);
}

// Null brings back the real Sleep. The old function isn't returned, unlike with SetSaveQuestion,
// so a caller that wants it back must remember it. Only the pointer is kept, so the function has
// to stay callable until it is replaced.
void SetViewCommandPause(ViewCommandPause pause)
{
    s_pause = pause;
}

// Handlers that wait should go through here and not call Sleep themselves, or a replacement set by
// SetViewCommandPause won't reach them.
void PauseViewCommand(DWORD milliseconds)
{
    // The replacement receives the same number of milliseconds and decides itself how long to
    // wait. Sleep blocks the thread, so no messages are handled until it ends.
    if (s_pause)
        s_pause(milliseconds);
    else
        Sleep(milliseconds);
}

// Works like SetViewCommandPause: null restores PlayMediaFile, and the previous player is not
// handed back.
void SetViewCommandPlayer(ViewCommandPlayer player)
{
    s_player = player;
}

BOOL PlayViewCommandMedia(const char* file)
{
    // The replacement takes over completely. Its result goes to the caller as it is, and a FALSE
    // from it does not lead to a second try with PlayMediaFile.
    return s_player ? s_player(file) : PlayMediaFile(file);
}
