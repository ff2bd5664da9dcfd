// The panel window's procedure.
#include <viewport/ViewPanel.h>
#include <viewport/intern/ViewPanelIntern.h>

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

LRESULT OnPaint(ViewPanel& panel, HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // FIXME: the redraw-disable count and the full redraw of drivers that
    // ask for one come with the redraw pass; the cached images are shown.
    Viewport* first = panel.GetViewport(0);
    if (!first->gw || !first->gw->querySupport(kGWCapNoInvalidateOnPaint)) {
        // Windows beyond the shown viewports are in the hidden state.
        for (int i = 0; i < panel.GetNumViewports(); ++i) {
            GraphicsWindow* gw = panel.GetViewport(i)->gw;
            if (gw) {
                gw->invalidateRect(nullptr);
                gw->endUpdate();
            }
        }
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
