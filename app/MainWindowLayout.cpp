// The main window's size changes and the layout refresh that keeps the
// docked panels and the viewports in step with the window.
#include <app/MainWindow.h>
#include <app/MainWindowIntern.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/SceneRedrawSwitch.h>

#include <services/AppShellServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>

namespace {

// While this layout is current the views keep drawing when minimised.
constexpr int kKeepDrawingLayout = 193;
constexpr int kMainWindowLayoutWindowStateSection = 20166;
constexpr int kMainWindowLayoutWindowSizeKey = 20161;
// The frame whose hidden state the first refresh flips twice, so that the
// frames lay themselves out once the window has its size.
constexpr int kFirstLayoutFrameName = 20952;
constexpr int kNavigateView = 0;
constexpr int kNavigateCamera = 1;
constexpr int kNavigateLight = 2;

// Keeps the outer size, caption and borders included: a window from (100, 50) to (1380, 1010) is
// stored as 1280, 960. OnSize calls it only for a restored window, so a maximized or minimized
// size never replaces the stored one.
void SaveRestoredSize(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int size[2] = {rect.right - rect.left, rect.bottom - rect.top};
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kMainWindowLayoutWindowStateSection));
    config->putIntArray(getResMgr()->getString(kMainWindowLayoutWindowSizeKey), size, 2);
}

int NavigationKind(Viewport* vp)
{
    // The camera is tested first; a viewport with neither a camera nor a light node counts as a
    // plain view.
    if (GetViewportCameraNode(vp))
        return kNavigateCamera;
    if (GetViewportLightNode(vp))
        return kNavigateLight;
    return kNavigateView;
}

} // namespace

LRESULT OnSize(HWND window, WPARAM wParam, LPARAM lParam)
{
    // SIZE_RESTORED is 0, so both parameters at zero mean a restored window with an empty client
    // area. This is taken as a bare request for a refresh: no size is saved and the cancel flag
    // stays untouched, even in batch mode.
    if (wParam == 0 && lParam == 0)
        return MainLayoutRefresh(window);
    if (IsAppBatchMode()) {
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    }
    // No layout is done for a minimized window, so the panels keep their last places until it is
    // shown again.
    if (wParam == SIZE_MINIMIZED) {
        if (GetViewPanelLayoutCode() != kKeepDrawingLayout)
            DisableAppSceneRedraw();
        return 0;
    }
    if (wParam == SIZE_MAXIMIZED) {
        // Both ways out of the minimized state turn redrawing on again, since minimizing may have
        // turned it off.
        EnableAppSceneRedraw();
    } else if (wParam == SIZE_RESTORED) {
        EnableAppSceneRedraw();
        SaveRestoredSize(window);
        StatusSetCancelFlag(TRUE);
    }
    MainWindowState& state = GetMainWindowState();
    // Skipped while the user drags the border, when these messages come in quick succession.
    // WM_NCPAINT is sent, not posted, so the whole frame (wParam 1) is painted while appActive is
    // 0; a posted message would arrive after it is back to 1.
    if (!state.sizeMove && wParam == SIZE_RESTORED) {
        RaiseMainWindowChildren();
        state.appActive = 0;
        SendMessageA(window, WM_NCPAINT, 1, 0);
        state.appActive = 1;
    }
    if (HWND panel = GetViewPanelWindow())
        SendMessageA(panel, WM_QUERYNEWPALETTE, 0, 0);
    return MainLayoutRefresh(window);
}

// The window argument is not used: RecalcMainLayout measures the application's own main window.
LRESULT MainLayoutRefresh(HWND)
{
    if (Application* app = GetApplication())
        app->RecalcMainLayout();
    StartRedrawTimer(0);
    // Runs until no viewport is left to hand out, which a null answer signals.
    while (Viewport* vp = NextViewportToRedraw())
        InvalidateViewport(vp, 0);
    EndRedrawTimer(0);

    MainWindowState& state = GetMainWindowState();
    if (!state.firstLayoutDone) {
        // Set before the flips, so that a refresh they might cause takes the ordinary path below
        // instead of flipping again.
        state.firstLayoutDone = 1;
        if (ICUIFrame* frame = GetCUIFrameMgr()->GetICUIFrame(getResMgr()->getString(kFirstLayoutFrameName))) {
            // Each call reads the state anew: a visible frame is hidden and then shown, a hidden
            // one shown and then hidden, so it ends as it began.
            frame->Hide(!frame->IsHidden());
            frame->Hide(!frame->IsHidden());
        }
        return 0;
    }
    RedrawAllViewports(FALSE, TRUE);
    // The navigation buttons follow the active viewport; without one they stay as they are.
    if (Viewport* active = GetActiveViewport())
        UpdateViewControlButtons(NavigationKind(active), GetViewportViewType(active));
    return 0;
}
