// The panel window's procedure.
#include <modal/CallbackBoundary.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportConfigDialog.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/intern/ViewPanelIntern.h>

#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <drawsy/UIColors.h>
#include <orvane/controls/UIServices.h>

namespace {

// The panel pointer sits at offset 0 of the window's extra bytes. Windows clears those bytes at
// creation, so messages that arrive before the pointer is stored see null and the window procedure
// passes them on.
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
    // The brush is made anew for each fill and belongs to this function; without the delete every
    // such paint would leak a GDI object.
    DeleteObject(brush);
    SetViewportsNeedRedraw(1);
}

// Drivers that keep no image of their own, and the mode that follows every
// redraw, need the views drawn again rather than their cached images shown.
bool NeedsFullRedraw(ViewPanel& panel)
{
    // Viewport 0 answers for the driver. If it has no graphics window, the mode on top of the
    // stack decides alone.
    GraphicsWindow* first = panel.GetViewport(0)->gw;
    if (first && first->querySupport(kGWCapFullRedrawOnRepaint))
        return true;
    return ModeStackGetTopID() == kRedrawFollowingModeId;
}

void ShowCachedImages(ViewPanel& panel)
{
    // A driver that reports this capability gets no invalidation here; OnPaint still draws the
    // borders.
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

// Fills the window in one of three ways, tested in this order: a flat background while redraws are
// held off, a full redraw, or the cached images. The borders come last in each case, so the
// content cannot cover them.
LRESULT OnPaint(ViewPanel& panel, HWND window)
{
    PAINTSTRUCT ps;
    // Every branch runs on to EndPaint. BeginPaint also validates the update region, without which
    // Windows would keep sending WM_PAINT.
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

// The first slot without a hosted window names the viewport (by the same
// index) whose graphics window hears about sizing and the palette.
void TellFirstGraphicsWindow(ViewPanel& panel, UINT message)
{
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        if (panel.IsSlotHosted(slot))
            continue;
        GraphicsWindow* gw = panel.GetViewport(slot)->gw;
        HWND target = gw ? gw->getHWnd() : nullptr;
        if (target)
            SendMessageA(target, message, reinterpret_cast<WPARAM>(target), 0);
        // The search ends at the first slot that is not hosted, even when its viewport has no
        // window to send to.
        return;
    }
}

// The message number travels in the enumeration's LPARAM, and each child receives its own handle
// as wParam. Returning TRUE keeps the enumeration going past hidden children.
BOOL CALLBACK SendToVisibleChild(HWND child, LPARAM message)
{
    if (IsWindowVisible(child))
        SendMessageA(child, static_cast<UINT>(message), reinterpret_cast<WPARAM>(child), 0);
    return TRUE;
}

LRESULT OnSizeMoveOrPalette(ViewPanel& panel, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_EXITSIZEMOVE) {
        // Once the drag ends, the viewports of all slots are invalidated, including those the
        // current layout does not show.
        for (int i = 0; i < kViewportSlotCount; ++i)
            InvalidateViewport(panel.GetViewport(i), 0);
    }
    // These two palette messages go to every visible child window; the other messages handled here
    // go to a single graphics window.
    if (message == WM_PALETTEISCHANGING || message == WM_PALETTECHANGED)
        EnumChildWindows(window, GuardedEnumProc<SendToVisibleChild>, static_cast<LPARAM>(message));
    else
        TellFirstGraphicsWindow(panel, message);
    InvalidateRect(window, nullptr, TRUE);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT OnPrivateMessage(ViewPanel& panel, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kPanelMsgChoiceMade:
        ApplyHostedSlotChoice(panel);
        RedrawViews(CmdGetTime(), kRedrawAllViews);
        return 0;
    case kPanelMsgChooserClosed:
        CloseHostedSlotChooser();
        RedrawViews(CmdGetTime(), kRedrawAllViews);
        return 0;
    case kPanelMsgChooseForTrackView:
    case kPanelMsgChooseForViewWindow:
    case kPanelMsgChooseForLiveShade:
        // The halves of wParam are read as signed 16-bit values, so 0xFFF6 arrives as -10 and not
        // as 65526. The message is passed along because three requests share this call and the
        // chooser has to tell them apart.
        OpenHostedSlotChooser(panel, reinterpret_cast<HWND>(lParam), static_cast<short>(LOWORD(wParam)),
                              static_cast<short>(HIWORD(wParam)), message);
        return 0;
    case kPanelMsgMaximizeHosted:
        panel.ToggleMaximizeHostedWindow(static_cast<int>(wParam));
        RedrawViews(CmdGetTime(), kRedrawAllViews);
        return 0;
    case kPanelMsgDeactivateOthers:
        panel.DeactivateOtherHostedWindows(static_cast<int>(wParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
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
    // DefWindowProcA of a child window forwards this message to its parent, so clicks in children
    // can arrive here too. Hosted windows are deactivated and accelerators enabled before the
    // default handling gives the activation result.
    case WM_MOUSEACTIVATE:
        panel->DeactivateHostedWindows();
        EnableAccelerators();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
        // Windows paints the static control's background with this brush and does not free it, so
        // it has to outlive the call.
        return reinterpret_cast<LRESULT>(panel->GetStaticBrush());
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTEISCHANGING:
    case WM_PALETTECHANGED:
        return OnSizeMoveOrPalette(*panel, window, message, wParam, lParam);
    case kPanelMsgChoiceMade:
    case kPanelMsgChooserClosed:
    case kPanelMsgChooseForTrackView:
    case kPanelMsgChooseForViewWindow:
    case kPanelMsgChooseForLiveShade:
    case kPanelMsgMaximizeHosted:
    case kPanelMsgDeactivateOthers:
        return OnPrivateMessage(*panel, window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
