#include <app/MainWindow.h>

#include <app/CrashGuard.h>
#include <app/commands/CommandDispatch.h>

#include <scene/Scene.h>

namespace {

LRESULT HandleMainMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return DispatchMainCommand(window, wParam, lParam);
    case WM_DESTROY:
        // The scene's nodes go with the main window.
        if (Scene* scene = GetScene())
            scene->DeleteRootNode();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallbackBoundary<LRESULT>([&] { return HandleMainMessage(window, message, wParam, lParam); });
}

LRESULT MainLayoutRefresh(HWND)
{
    return 0;
}
