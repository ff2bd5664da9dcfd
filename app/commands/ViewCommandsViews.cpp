// The view and viewport commands: view types, camera and spot views,
// saved views, backgrounds, the gizmo, display levels and switches,
// hosted windows and LiveShade.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>

#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>

#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/ids.h>

#include <algorithm>

namespace {

// Strings of the camera and spot light views.
constexpr int kNoCameraText = 20508;
constexpr int kNoSpotLightText = 20509;

// The command 40184 takes from a window other than the main window.
constexpr LPARAM kAdaptiveDegradationMarker = 43690;
// The command 306 sends the active viewport's window.
constexpr int kTextureCorrectionCommand = 40125;
// 40702 with this lParam opens LiveShade in its other mode.
constexpr LPARAM kLiveShadeOtherMode = 4660;

// The bounds of the gizmo size and its steps.
constexpr int kGizmoSizeMax = 100;
constexpr int kGizmoSizeMin = 1;
constexpr double kGizmoGrowFactor = 1.2;
constexpr double kGizmoShrinkFactor = 0.8;

// Scene chunks of the viewport display switches, with their "on" values.
struct DisplaySwitch {
    int command;
    int chunk;
    int onValue;
};
// The off value is 0 for every row, so only the on value is listed. It differs by chunk and must
// be stored exactly as given here.
constexpr DisplaySwitch kDisplaySwitches[] = {
    {369, 0x2836, 128},
    {370, 0x3054, 1},
    {371, 0x3058, 65536},
};
// This switch is kept out of the table because its handler stores a plain 0 or 1 and redraws all
// viewports.
constexpr int kSwitchChunk305C = 0x305C;
// The switch whose change also refreshes the buttons.
constexpr int kButtonRefreshSwitch = 371;

// The grid plane each grid view command chooses.
struct GridPlane {
    int command;
    int plane;
};
constexpr GridPlane kGridPlanes[] = {
    {40135, -1}, {40315, 0}, {40316, 2}, {40317, 5}, {40318, 3}, {40319, 1}, {40320, 4},
};

// The level each display-level toggle chooses, and whether it applies to
// every viewport of the layout.
struct LevelToggle {
    int command;
    int level;
    bool allViewports;
};
// The second line repeats the levels of the first in the same order, for all viewports instead of
// the active one.
constexpr LevelToggle kLevelToggles[] = {
    {272, kDisplaySmoothHighlights, false}, {273, kDisplayFacetsHighlights, false}, {415, kDisplaySmooth, false},
    {335, kDisplaySmoothHighlights, true},  {336, kDisplayFacetsHighlights, true},  {416, kDisplaySmooth, true},
};

// What the camera view and the spot light view differ in.
struct ViewNodeKind {
    int viewType;
    BOOL spotLights;
    // The string resource id of the message shown when the scene has no such node.
    int noneText;
    int buttonsKind;
};
constexpr ViewNodeKind kCameraKind = {kViewTypeCamera, FALSE, kNoCameraText, kNavButtonsCamera};
constexpr ViewNodeKind kSpotKind = {kViewTypeSpot, TRUE, kNoSpotLightText, kNavButtonsSpot};

void InvalidateActive()
{
    // This only marks the viewport as needing a redraw; the drawing is left to the caller. Without
    // an active viewport it does nothing.
    if (Viewport* vp = ActiveViewport())
        InvalidateViewport(vp, 0);
}

// The camera a node stands for: itself, or for a camera's target the
// camera it belongs to.
INode* CameraOfNode(INode* node)
{
    // A target without an owner stands for itself, so the result is never null. The node passed in
    // must not be null.
    if (node->IsLookatTarget() && node->GetLookatOwner())
        return node->GetLookatOwner();
    return node;
}

BOOL IsSpotLightNode(INode* node)
{
    // The object is evaluated at the current time, so the test applies to what the node yields at
    // that moment.
    return IsSpotLightObject(node->EvalWorldState(CmdGetTime()).obj);
}

// The one selected camera (or spot light) of the view commands; null when
// the selection is not exactly one such node.
INode* SelectedViewNode(const ViewNodeKind& kind)
{
    NodeSelection* selection = GetSelectionSet();
    if (NodeSelGetCount(selection) != 1)
        return nullptr;
    INode* node = NodeSelGetNode(selection, 0);
    if (!node)
        return nullptr;
    // A spot light must be selected itself. Only the camera branch goes on to CameraOfNode, and
    // only after the node's class at the current time has been found to be a camera.
    if (kind.spotLights)
        return IsSpotLightNode(node) ? node : nullptr;
    if (GetNodeSuperClassID(node, CmdGetTime()) != CAMERA_CLASS_ID)
        return nullptr;
    return CameraOfNode(node);
}

void ShowViewNode(const ViewNodeKind& kind, INode* node)
{
    Viewport* vp = ActiveViewport();
    // A null node is accepted and ignored, because callers pass on the result of a lookup by
    // number without testing it.
    if (!vp || !node)
        return;
    if (kind.spotLights)
        SetSpotView(vp, node);
    else
        SetCameraView(vp, node);
}

// Chooses the node the camera or spot light view looks through; false when
// the scene has none or the user cancelled the chooser.
bool ChooseViewNode(const ViewNodeKind& kind, HWND window)
{
    // The choices are tried from the least to the most intrusive: a maximized layout's own view of
    // this type, the selected node, the only node in the scene, and last a dialog. The first that
    // succeeds ends the search.
    if (IsViewLayoutMaximized() && ActivateMaximizedViewType(kind.viewType))
        return true;
    if (INode* node = SelectedViewNode(kind)) {
        ShowViewNode(kind, node);
        return true;
    }
    // The menu is null because only the returned counts are wanted: cameras in the low word, spot
    // lights in the high word. For example, 0x00020001 means one camera and two spot lights.
    const DWORD counts = FillViewsMenu(nullptr);
    const int count = kind.spotLights ? HIWORD(counts) : LOWORD(counts);
    if (count == 0) {
        ModalMessageBoxA(window, getResMgr()->getString(kind.noneText), AppTitle(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // With a single candidate there is nothing to ask. The lookups by number count from 0, so this
    // is the first and only node.
    if (count == 1) {
        ShowViewNode(kind, kind.spotLights ? GetNthSpotLightNode(0) : GetNthCameraNode(0));
        return true;
    }
    // ShowViewNode is not called on this path, so showing the picked node is left to the dialog.
    // Anything but IDOK counts as a cancel, and the callers then leave the buttons and the view
    // alone.
    return ShowCameraPickDialog(window, kind.spotLights) == IDOK;
}

// Every viewport of the current layout.
template <class Visit> void ForEachLayoutViewport(Visit visit)
{
    // The count comes from the current layout, so this can visit fewer viewports than
    // ForEachPanelViewport. An index without a viewport is skipped, and visit never receives null.
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        if (Viewport* vp = GetLayoutViewport(i))
            visit(vp);
    }
}

// The panel's four viewports, whatever the layout shows.
template <class Visit> void ForEachPanelViewport(Visit visit)
{
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (Viewport* vp = GetLayoutViewport(i))
            visit(vp);
    }
}

} // namespace

LRESULT OnChooseViewType(const CommandMessage& message)
{
    const int type = ViewCommandToViewType(message.id);
    // An index of 0 or more means a hosted window has the focus. The command then changes what the
    // active slot holds instead of the type of a view.
    if (FindFocusedHostedIndex() >= 0)
        SetActiveSlotKind(type);
    else
        SetActiveViewType(type);
    UpdateViewControlButtons(kNavButtonsView, type);
    InvalidateActive();
    // The clip planes are fitted after the type has changed and before anything is drawn, so the
    // redraw below already uses them.
    FitActiveClipPlanes();
    // A command the program sent itself only brings the render dialog up to
    // date; its sender redraws.
    if (message.lParam == kBroadcastMarker)
        RefreshRenderDialog();
    else
        ViewRedraw();
    return 0;
}

LRESULT OnCameraView(const CommandMessage& message)
{
    // On false no view was chosen, so the navigation buttons must not switch to the camera set.
    if (!ChooseViewNode(kCameraKind, message.window))
        return 0;
    UpdateViewControlButtons(kNavButtonsCamera, 0);
    ViewRedraw();
    return 0;
}

LRESULT OnSpotView(const CommandMessage& message)
{
    if (!ChooseViewNode(kSpotKind, message.window))
        return 0;
    UpdateViewControlButtons(kNavButtonsSpot, 0);
    // Spot light views are fitted as well as redrawn, here and in OnNthSpotView, while the camera
    // handlers only redraw.
    FitAndRedraw();
    return 0;
}

LRESULT OnNthCameraView(const CommandMessage& message)
{
    // Command 160 shows camera 0 and 163 shows camera 3.
    ShowViewNode(kCameraKind, GetNthCameraNode(message.id - 160));
    UpdateViewControlButtons(kNavButtonsCamera, 0);
    ViewRedraw();
    return 0;
}

LRESULT OnNthSpotView(const CommandMessage& message)
{
    // Command 228 shows spot light 0 and 230 shows spot light 2.
    ShowViewNode(kSpotKind, GetNthSpotLightNode(message.id - 228));
    UpdateViewControlButtons(kNavButtonsSpot, 0);
    FitAndRedraw();
    return 0;
}

LRESULT OnShapeView(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport())
        SetShapeView(vp);
    UpdateViewControlButtons(kNavButtonsView, kViewTypeShape);
    FitAndRedraw();
    return 0;
}

LRESULT OnGridView(const CommandMessage& message)
{
    const auto* plane = std::find_if(std::begin(kGridPlanes), std::end(kGridPlanes),
                                     [&](const GridPlane& entry) { return entry.command == message.id; });
    // A command without a row changes neither the view nor the buttons.
    if (plane == std::end(kGridPlanes))
        return 0;
    if (Viewport* vp = ActiveViewport()) {
        // The plane is set before the view becomes a grid view, so SetGridView already finds the
        // right one.
        SetViewSubType(vp, plane->plane);
        SetGridView(vp);
    }
    UpdateViewControlButtons(kNavButtonsView, kViewTypeGrid);
    FitAndRedraw();
    return 0;
}

LRESULT OnSaveActiveView(const CommandMessage&)
{
    SaveActiveView();
    return 0;
}

LRESULT OnRestoreActiveView(const CommandMessage&)
{
    RestoreActiveView();
    return 0;
}

LRESULT OnUndoViewChange(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport())
        ViewportUndoViewChange(vp);
    return 0;
}

LRESULT OnRedoViewChange(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport())
        ViewportRedoViewChange(vp);
    return 0;
}

LRESULT OnMatchCameraToView(const CommandMessage&)
{
    if (CanMatchCameraToView())
        MatchCameraToView();
    // The redraw happens whether or not a camera could be matched.
    RedrawAtCurrentTime();
    return 0;
}

LRESULT OnViewportBackground(const CommandMessage&)
{
    ShowViewportBkgDialog(GetAppWindow(), ResourceInstance());
    return 0;
}

LRESULT OnUpdateBackground(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport()) {
        // The background is marked before the viewport is invalidated, so the next drawing finds
        // it out of date.
        MarkBackgroundDirty(vp);
        InvalidateViewport(vp, 0);
    }
    return 0;
}

LRESULT OnResetBackgroundTransform(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport()) {
        FitBkgToViewport(vp);
        InvalidateViewport(vp, 0);
    }
    return 0;
}

LRESULT OnToggleBackgroundDisplay(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport()) {
        ViewportSetBkgDisplay(vp, !ViewportGetBkgDisplay(vp));
        InvalidateViewport(vp, 0);
    }
    return 0;
}

LRESULT OnToggleBackgroundLock(const CommandMessage&)
{
    // An environment-map background always follows the view.
    // Every viewport's background moved with its lock: each is drawn again.
    ForEachPanelViewport([](Viewport* vp) {
        // Each viewport flips its own lock, so two that differ still differ afterwards: on and off
        // become off and on. Those with an environment background are forced to TRUE however often
        // the command is used.
        SetBkgLockZoomPan(vp, ViewportUsesEnvironmentBkg(vp) ? TRUE : !GetBkgLockZoomPan(vp));
        InvalidateViewport(vp, 0);
    });
    return 0;
}

LRESULT OnToggleAxisTripod(const CommandMessage&)
{
    if (IsAxisTripodShown())
        HideAxisTripod();
    else
        ShowAxisTripod();
    RefreshButtonStates();
    return 0;
}

LRESULT OnToggleGizmoOption(const CommandMessage& message)
{
    switch (message.id) {
    case 401:
        SetTransformGizmoPref(!GetTransformGizmoPref());
        break;
    case 402:
        SetTransformGizmoCenter(!GetTransformGizmoCenter());
        break;
    case 403:
        SetTransformGizmoLabels(!GetTransformGizmoLabels());
        break;
    case 404:
        SetTransformGizmoPlanes(!GetTransformGizmoPlanes());
        break;
    default:
        // An unknown id returns before the refresh, since no option has changed.
        return 0;
    }
    GizmoRefresh();
    return 0;
}

LRESULT OnGizmoSize(const CommandMessage& message)
{
    const int size = GetTransformGizmoSize();
    // Size 30 grows to 31 * 1.2 = 37.2, cut to 37, and shrinks to 30 * 0.8 - 1 = 23. Adding 1
    // before growing matters at the bottom: 1 * 1.2 would be cut back to 1 and never grow, while 2
    // * 1.2 gives 2. At the limits, 90 would grow to 109 and is held at 100, and 1 would shrink to
    // 0 and is held at 1. Any id other than 418 shrinks.
    const int next = message.id == 418 ? std::min(kGizmoSizeMax, static_cast<int>((size + 1) * kGizmoGrowFactor))
                                       : std::max(kGizmoSizeMin, static_cast<int>(size * kGizmoShrinkFactor - 1));
    SetTransformGizmoSize(next);
    GizmoRefresh();
    return 0;
}

LRESULT OnShadeSelected(const CommandMessage&)
{
    // The new setting goes in first, so the panel repaint and the redraw of all viewports both
    // show it.
    SetViewportsNoDegrade(!GetViewportsNoDegrade());
    if (HWND panel = GetViewPanelWindow())
        InvalidateRect(panel, nullptr, TRUE);
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnRedrawAllViews(const CommandMessage&)
{
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnMarkAllViews(const CommandMessage&)
{
    RedrawAllViewports(TRUE, TRUE);
    return 0;
}

LRESULT OnToggleSceneActive(const CommandMessage&)
{
    // The flag belongs to the scene and not to one viewport, so all of them are redrawn.
    if (Scene* scene = GetScene())
        scene->sceneActive = !scene->sceneActive;
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnAdaptiveDegradation(const CommandMessage& message)
{
    HWND active = GetActiveWindow();
    // The switch is flipped here when the main window is active, when no window of this thread is,
    // or when the marker is present. The marker also stops a loop: a floating window can send the
    // command back with it and will not have it forwarded again.
    if (active == message.window || message.lParam == kAdaptiveDegradationMarker || !active) {
        SetAdaptiveDegradation(!GetAdaptiveDegradation());
        return 0;
    }
    // The key belongs to the floating window that has the focus.
    return ForwardCommand(active, message);
}

LRESULT OnToggleDisplayLevel(const CommandMessage& message)
{
    const auto* toggle = std::find_if(std::begin(kLevelToggles), std::end(kLevelToggles),
                                      [&](const LevelToggle& entry) { return entry.command == message.id; });
    // The active viewport is needed even by the toggles for all viewports, because its level
    // decides the direction.
    Viewport* active = ActiveViewport();
    if (toggle == std::end(kLevelToggles) || !active)
        return 0;
    // The second use of a toggle goes back to the plain wireframe.
    const int level = active->displayLevel == kDisplayPlainWireframe ? toggle->level : kDisplayPlainWireframe;
    // The level is fixed once and captured by value, so all viewports end up alike instead of each
    // flipping on its own. If the active one is in plain wireframe, command 335 gives every
    // viewport smooth shading with highlights; if it shows any other level, even one from a
    // different toggle, all go to wireframe.
    auto apply = [level](Viewport* vp) {
        SetViewportDisplayLevel(vp, level);
        ResetDegradeTimes(vp);
        InvalidateViewport(vp, 0);
    };
    if (toggle->allViewports)
        ForEachLayoutViewport(apply);
    else
        apply(active);
    return 0;
}

LRESULT OnToggleBoxMode(const CommandMessage&)
{
    ToggleActiveViewportBoxMode();
    return 0;
}

LRESULT OnMagnifyCommand(const CommandMessage& message)
{
    Viewport* vp = ActiveViewport();
    // Magnify commands mean something only while the active viewport is magnified; otherwise they
    // are dropped without a redraw.
    if (!vp || !GetViewportMagnify(vp))
        return 0;
    MagnifyCommand(vp, message.id);
    InvalidateViewport(vp, 0);
    RedrawAtCurrentTime();
    return 0;
}

LRESULT OnToggleMagnify(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport()) {
        SetViewportMagnify(vp, !GetViewportMagnify(vp));
        InvalidateViewport(vp, 0);
    }
    return 0;
}

LRESULT OnToggleDisplaySwitch(const CommandMessage& message)
{
    const auto* entry = std::find_if(std::begin(kDisplaySwitches), std::end(kDisplaySwitches),
                                     [&](const DisplaySwitch& row) { return row.command == message.id; });
    Viewport* vp = ActiveViewport();
    if (entry == std::end(kDisplaySwitches) || !vp)
        return 0;
    // Any nonzero value counts as on. Command 369, for example, stores 128 in chunk 0x2836 when it
    // finds 0 there, and 0 when it finds anything else.
    const int value = GetViewportDisplaySwitch(vp, entry->chunk) ? 0 : entry->onValue;
    // The value is stored even in a disabled viewport; only the drawing below is skipped for it.
    SetViewportDisplaySwitch(vp, entry->chunk, value);
    if (message.id == kButtonRefreshSwitch)
        RefreshButtonStates();
    // A disabled viewport shows nothing that could change.
    if (vp->enabled) {
        InvalidateViewport(vp, 0);
        RedrawAtCurrentTime();
    }
    return 0;
}

LRESULT OnToggleSwitch305C(const CommandMessage&)
{
    // Only the active viewport's switch changes, although the redraw that follows covers all
    // viewports.
    if (Viewport* vp = ActiveViewport())
        SetViewportDisplaySwitch(vp, kSwitchChunk305C, !GetViewportDisplaySwitch(vp, kSwitchChunk305C));
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnToggleClipping(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport())
        ToggleViewportClipping(vp);
    return 0;
}

LRESULT OnToggleCrossHair(const CommandMessage&)
{
    SetCrossHairCursor(!GetCrossHairCursor());
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnToggleBufferCaching(const CommandMessage&)
{
    SetViewportBufferCaching(!GetViewportBufferCaching());
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnToggleDefaultLights(const CommandMessage&)
{
    Viewport* vp = ActiveViewport();
    if (!vp)
        return 0;
    SetViewportDefaultLights(vp, !vp->useDefaultLights);
    // The light entries are reset between the switch and the invalidation, so the next drawing
    // does not rely on entries kept for the previous lighting.
    ResetLightEntryValidity();
    InvalidateViewport(vp, 0);
    return 0;
}

LRESULT OnToggleHomeGrid(const CommandMessage&)
{
    if (Viewport* vp = ActiveViewport()) {
        SetViewportGridDisplay(vp, !GetViewportGridDisplay(vp));
        InvalidateViewport(vp, 0);
    }
    RefreshButtonStates();
    return 0;
}

LRESULT OnToggleAllHomeGrids(const CommandMessage&)
{
    Viewport* active = ActiveViewport();
    if (!active)
        return 0;
    // The active viewport decides for the whole layout. If its grid is shown and the others are
    // hidden, every grid ends up hidden; flipping each one separately would only swap them.
    const BOOL show = !GetViewportGridDisplay(active);
    ForEachLayoutViewport([show](Viewport* vp) {
        SetViewportGridDisplay(vp, show);
        InvalidateViewport(vp, 0);
    });
    RefreshButtonStates();
    return 0;
}

LRESULT OnToggleGhosting(const CommandMessage&)
{
    // The ghosting state lives in the view panel and can be absent; the buttons are refreshed
    // either way.
    if (ViewPanelGhosting* ghosting = GetViewPanelGhosting())
        ghosting->ghostingOn = !ghosting->ghostingOn;
    RefreshButtonStates();
    return 0;
}

LRESULT OnDisableView(const CommandMessage& message)
{
    StopPlayback();
    // The active viewport's own window carries out the command. Playback has been stopped by the
    // time it arrives there.
    ForwardCommand(GetViewportWindow(GetActiveViewportIndex()), message);
    return 0;
}

LRESULT OnTextureCorrection(const CommandMessage& message)
{
    // The message is const, so a copy gets the new id. The window, code and lParam travel on
    // unchanged.
    CommandMessage correction = message;
    correction.id = kTextureCorrectionCommand;
    ForwardCommand(GetViewportWindow(GetActiveViewportIndex()), correction);
    return 0;
}

LRESULT OnTrackViewInViewport(const CommandMessage& message)
{
    // The marker only says that the program sent the command itself; it does not name a track
    // view, so 0 is passed in its place.
    ShowTrackViewInActiveViewport(message.lParam == kBroadcastMarker ? 0 : message.lParam);
    RefreshRenderDialog();
    return 0;
}

LRESULT OnSavedTrackViewInViewport(const CommandMessage& message)
{
    // Command 40298 shows saved track view 0 and 40300 shows number 2.
    ShowTrackViewInActiveViewport(message.id - 40298);
    RefreshRenderDialog();
    return 0;
}

LRESULT OnViewWindowInViewport(const CommandMessage& message)
{
    // Command 40404 opens view window 0 and 40406 opens number 2.
    OpenViewWindowInActiveViewport(message.id - 40404);
    RefreshRenderDialog();
    return 0;
}

LRESULT OnLiveShadeWindow(const CommandMessage& message)
{
    // The question comes before anything is created, so a refusal leaves nothing to undo.
    if (!AskCloseExistingLiveShade())
        return 0;
    constexpr int kLiveShadeKind = 0;
    constexpr int kLiveShadeNoSlot = -1;
    LiveShadeWindow* liveShade = CreateLiveShadeWindow(message.window, kLiveShadeKind, kLiveShadeNoSlot);
    if (!liveShade)
        return 0;
    HWND window = GetLiveShadeWindowHandle(liveShade);
    // The object can exist without a window. Nothing else has taken charge of it at this point, so
    // it has to be deleted here or it would leak. Once the window exists, this function no longer
    // deletes it.
    if (!window) {
        DeleteLiveShadeWindow(liveShade);
        return 0;
    }
    // The window is made visible before rendering starts in it.
    ShowWindow(window, SW_SHOW);
    LiveShadeBeginRender(liveShade);
    return 0;
}

LRESULT OnLiveShadeInViewport(const CommandMessage& message)
{
    // The command is ignored while one view fills the layout. Otherwise an lParam of 4660 passes 0
    // and any other value passes 1.
    if (!IsViewLayoutMaximized())
        OpenLiveShadeInActiveViewport(message.lParam == kLiveShadeOtherMode ? 0 : 1);
    return 0;
}
