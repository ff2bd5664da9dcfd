// The panel window's procedure.
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/intern/ViewPanelIntern.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <drawsy/UIColors.h>

namespace {

ViewPanel* PanelOf(HWND window)
{
    return reinterpret_cast<ViewPanel*>(GetWindowLongPtrA(window, 0));
}

LRESULT OnSize(ViewPanel& panel, LPARAM lParam)
{
    panel.ResizeViewPanel(LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// While scene redraws are held off (a rendering, a minimised window) the
// cached images may be stale: the panel shows a flat background and asks
// for the viewports to be drawn once redraws are allowed again.
void FillWithViewportBackground(HWND window, HDC dc)
{
    HBRUSH brush = CreateSolidBrush(UIColorToRGB(GetUIColor(kUIColorViewportBackground)));
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetViewportsNeedRedraw(1);
}

// Drivers that keep no image of their own, and the mode that follows every
// redraw, need the views drawn again rather than their cached images shown.
bool NeedsFullRedraw(ViewPanel& panel)
{
    GraphicsWindow* first = panel.GetViewport(0)->gw;
    if (first && first->querySupport(kGWCapFullRedrawOnRepaint))
        return true;
    return ModeStackGetTopID() == kRedrawFollowingModeId;
}

void ShowCachedImages(ViewPanel& panel)
{
    Viewport* first = panel.GetViewport(0);
    if (first->gw && first->gw->querySupport(kGWCapNoInvalidateOnPaint))
        return;
    // Windows beyond the shown viewports are in the hidden state.
    for (int i = 0; i < panel.GetNumViewports(); ++i) {
        GraphicsWindow* gw = panel.GetViewport(i)->gw;
        if (gw) {
            gw->invalidateRect(nullptr);
            gw->endUpdate();
        }
    }
}

LRESULT OnPaint(ViewPanel& panel, HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (GetSceneRedrawDisableCount() != 0) {
        FillWithViewportBackground(window, dc);
    } else if (NeedsFullRedraw(panel)) {
        // Playback draws every frame itself.
        if (!CmdIsAnimPlaying())
            GetAppShellServices().RedrawAllViewports();
    } else {
        ShowCachedImages(panel);
    }
    panel.DrawViewportBorders(dc);
    EndPaint(window, &ps);
    return 0;
}

} // namespace

LRESULT CALLBACK ViewPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ViewPanel* panel = PanelOf(window);
    if (!panel)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        return OnSize(*panel, lParam);
    case WM_PAINT:
        return OnPaint(*panel, window);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
