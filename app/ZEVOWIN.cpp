// The program entry: start-up, the message loop and shutdown.
#include "InfoSwitches.h"
#include "resource.h"

#include <windows.h>

#include <cstdlib>

#include <ModalQuestion.h>

namespace {

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance, const char* className)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWndProc;
    // Extra word 0: nonzero when this instance runs in batch mode.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = className;
    return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    if (HandleInfoSwitches(instance, __argc, __argv))
        return 0;

    char className[64] = "";
    LoadStringA(instance, IDS_MAIN_WINDOW_CLASS, className, sizeof className);
    if (!RegisterMainWindowClass(instance, className))
        return 0;

    constexpr int kDefaultWidth = 800;
    constexpr int kDefaultHeight = 600;
    HWND mainWindow = CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                      kDefaultWidth, kDefaultHeight, nullptr, nullptr, instance, nullptr);
    if (!mainWindow)
        return 0;
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
