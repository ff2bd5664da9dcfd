/*
 * Carries out the panel's buffer caching switch, keeps the redraw flag, forwards the box mode
 * toggle and paints the "VVPicture" window class. Switching caching goes through the viewports
 * first, then the panel, the configuration and the status display, so what is saved and shown
 * follows what was applied. The redraw flag lives in this file's memory and starts cleared in each
 * run.
 */
#include <viewport/DisplaySwitches.h>
#include <modal/CallbackBoundary.h>

#include <viewport/FrameCache.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>

#include <services/StatusServices.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

namespace {

constexpr int kCachingSectionId = 20167;
constexpr int kCachingKeyId = 20160;
constexpr int kCachingButton = 216;
constexpr int kCachingOnPromptId = 20728;
constexpr int kCachingOffPromptId = 20729;
constexpr int kCachingPromptMs = 2000;

int s_viewportsNeedRedraw = 0;

void OnVVPicturePaint(HWND window)
{
    // BeginPaint also marks the window as painted. Without the BeginPaint and EndPaint pair,
    // WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // A null pen leaves the right and bottom edge out: one pixel more fills them.
    Rectangle(dc, 0, 0, client.right + 1, client.bottom + 1);
    // The old pen and brush go back before EndPaint gives up the device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EndPaint(window, &paint);
}

} // namespace

void SetPanelBufferCaching(ViewPanel& panel, int on)
{
    for (int i = 0; i < kViewportSlotCount; ++i) {
        Viewport* vp = panel.GetViewport(i);
        if (!vp || !vp->gw)
            continue;
        for (int buffer = 0; buffer < kGWStateCount; ++buffer)
            vp->gw->setStateValue(buffer, static_cast<DWORD>(on));
        // The frames are freed once caching is off for both buffers of this window, and only in
        // that direction.
        if (!on)
            FreeViewportFrameBuffers(*vp);
    }
    panel.SetBufferCaching(on);
    ConfigManager* config = getCfgMgr();
    // putInt writes into the section selected last, so the section has to be set first.
    config->setSection(getResMgr()->getString(kCachingSectionId));
    config->putInt(getResMgr()->getString(kCachingKeyId), on);
    StatusSetButtonCheck(kCachingButton, on ? TRUE : FALSE);
    StatusDisplayTempPrompt(getResMgr()->getString(on ? kCachingOnPromptId : kCachingOffPromptId), kCachingPromptMs);
}

int GetViewportsNeedRedrawFlag()
{
    return s_viewportsNeedRedraw;
}

void SetViewportsNeedRedrawFlag(int on)
{
    s_viewportsNeedRedraw = on;
}

void ToggleActiveViewportBoxModeOf(ViewPanel& panel)
{
    if (Viewport* vp = panel.GetActiveViewport())
        ToggleViewportBoxMode(*vp);
}

void RegisterVVPictureClass(HINSTANCE instance)
{
    // The empty initializer leaves the class without a background brush, so default erasing paints
    // nothing and the gray fill in WM_PAINT has to cover the whole client area.
    WNDCLASSA picture = {};
    picture.lpfnWndProc = GuardedWindowProc<VVPictureWndProc>;
    picture.hInstance = instance;
    picture.hCursor = LoadCursor(nullptr, IDC_ARROW);
    picture.lpszClassName = kVVPictureClass;
    RegisterClassA(&picture);
}

LRESULT CALLBACK VVPictureWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        OnVVPicturePaint(window);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
