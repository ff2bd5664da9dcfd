// The material editor's track view host: the view's root is the editor, and
// the bar's radio buttons become the view's material filter commands.
#include <modal/CallbackBoundary.h>
#include <animation/intern/TrackList.h>
#include <animation/intern/TrackViewWindow.h>
#include <animation/intern/ZIrodTrackViewHost.h>

#include <scene/Scene.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/Drawing.h>
#include <orvane/services/TrackView.h>

namespace {

// The editor's place among the scene's sub-animatables.
constexpr int kZIrodEditorSubNum = 8;
constexpr int kZIrodViewInset = 2;

// Shared by all hosts and kept after a window closes, so the next window opens with the filter
// last chosen.
int s_zirodPreset = kZIrodShowAll;

// An id outside the three buttons gives 0, which ZIrodApplyButton takes as "nothing to do".
int ZIrodCommandOfButton(int button)
{
    switch (button) {
    case kZIrodShowAll:
        return 40031;
    case kZIrodMapsOnly:
        return 40029;
    case kZIrodParamsOnly:
        return 40030;
    default:
        return 0;
    }
}

ZIrodTrackViewHost* ZIrodHostOf(HWND window)
{
    return reinterpret_cast<ZIrodTrackViewHost*>(GetWindowLongPtrA(window, 0));
}

INT_PTR CALLBACK ZIrodTrackViewBarProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND) {
        // The parent is the host window, so the click reaches ZIrodTrackViewWndProc, which reads
        // the button id from the low word of wp.
        SendMessageA(GetParent(bar), WM_COMMAND, wp, lp);
        return TRUE;
    }
    return FALSE;
}

void ZIrodApplyButton(ZIrodTrackViewHost& host, int button)
{
    const int command = ZIrodCommandOfButton(button);
    // Leaving before the assignment keeps an unknown id out of the preset.
    if (!command)
        return;
    s_zirodPreset = button;
    SendMessageA(host.view->GetHWnd(), WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// Without a host object, or when no view can be made (every slot taken),
// the window is not created.
LRESULT ZIrodCreate(HWND window, const CREATESTRUCTA& create)
{
    auto* host = static_cast<ZIrodTrackViewHost*>(create.lpCreateParams);
    if (!host)
        return -1;
    Scene* scene = GetScene();
    ReferenceTarget* editor = scene ? scene->GetReference(SCENE_REF_MTL_EDITOR) : nullptr;
    ITrackView* view = CreateEmbeddedTrackViewHandle(editor, window, 0, 0, -2);
    if (!view)
        return -1;
    host->window = window;
    host->view = view;
    // Stored only once the view exists: until then, and after a failed create, ZIrodHostOf returns
    // null and messages get default handling. The window class must reserve room for a pointer at
    // offset 0.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(host));
    view->SetSpareFlag();
    view->SetRoot(editor, scene, kZIrodEditorSubNum);
    view->SetNoLabelEdge(TRUE);
    view->Show();
    host->bar = ModelessDialogA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kZIrodBarDialog),
                                window, ZIrodTrackViewBarProc, 0);
    // Stays 0 if the bar cannot be made, and ZIrodLayout then gives its space to the view.
    host->barHeight = 0;
    if (host->bar) {
        RECT client;
        GetClientRect(host->bar, &client);
        host->barHeight = client.bottom;
        CheckRadioButton(host->bar, kZIrodShowAll, kZIrodParamsOnly, s_zirodPreset);
    }
    // CheckRadioButton only sets the marks and sends no WM_COMMAND, so a remembered filter has to
    // be sent to the view here.
    if (s_zirodPreset != kZIrodShowAll)
        ZIrodApplyButton(*host, s_zirodPreset);
    return 0;
}

void ZIrodLayout(ZIrodTrackViewHost& host, int width, int height)
{
    if (host.bar)
        MoveWindow(host.bar, 0, 0, width, host.barHeight, TRUE);
    // With a 300 by 200 client area and a bar 30 high, the view sits at (2, 32) and is 296 by 166,
    // leaving a 2-pixel margin for the edge ZIrodPaint draws.
    host.view->MoveWindow(kZIrodViewInset, host.barHeight + kZIrodViewInset, width - 2 * kZIrodViewInset,
                          height - host.barHeight - 2 * kZIrodViewInset);
    InvalidateRect(host.window, nullptr, TRUE);
}

void ZIrodPaint(HWND window, const ZIrodTrackViewHost& host)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT frame;
    GetClientRect(window, &frame);
    frame.top = host.barHeight;
    WhiteRect3D(dc, frame, RECT3D_IN);
    EndPaint(window, &ps);
}

// The parent is told first, while the view still exists. The slot is cleared before the delete, so
// a message arriving during it finds no host instead of a null view. The host object itself is not
// freed here.
void ZIrodDestroy(HWND window, ZIrodTrackViewHost& host)
{
    SendMessageA(GetParent(window), kZIrodTrackViewClosed, 0, 0);
    RemoveTrackViewPopUp(window);
    SetWindowLongPtrA(window, 0, 0);
    ITrackView* view = host.view;
    host.view = nullptr;
    delete view;
}

} // namespace

LRESULT CALLBACK ZIrodTrackViewWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE)
        return ZIrodCreate(window, *reinterpret_cast<CREATESTRUCTA*>(lp));
    // Windows sends some messages before WM_CREATE, when no host is stored yet.
    ZIrodTrackViewHost* host = ZIrodHostOf(window);
    if (!host)
        return DefWindowProcA(window, msg, wp, lp);
    switch (msg) {
    case WM_SIZE:
        ZIrodLayout(*host, LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_PAINT:
        ZIrodPaint(window, *host);
        return 0;
    case WM_COMMAND:
        ZIrodApplyButton(*host, LOWORD(wp));
        return 0;
    case WM_DESTROY:
        ZIrodDestroy(window, *host);
        return 0;
    default:
        return DefWindowProcA(window, msg, wp, lp);
    }
}

int GetZIrodTrackViewPreset()
{
    return s_zirodPreset;
}

// Changes only the remembered value; windows already open keep their filter and button marks.
void ResetZIrodTrackViewPreset()
{
    s_zirodPreset = kZIrodShowAll;
}
