// A test helper for the screenshot check of the saved views.  It starts a
// fresh private copy of Lumo and prints, in screen pixels:
//   view <left> <top> <right> <bottom>     the perspective view (active)
//   ready
// Then, one step per line on standard input, each answered by "ready":
//   "save"    the Save Active View command;
//   "zoom"    zooms the view one step (Ctrl and a right click on the zoom
//             button);
//   "restore" the Restore Active View command;
//   anything else closes the program and prints "exit <code>".
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr UINT kSaveActiveViewCommand = 40227;
constexpr UINT kRestoreActiveViewCommand = 40228;
constexpr const char* kNavigationPanelClass = "ViewControlPanel";
constexpr WORD kZoomButton = 50013;
constexpr WORD kRightClickCode = 8183;
constexpr DWORD kInputSettleMs = 200;
constexpr UINT kSendTimeoutMs = 20000;

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result);
}

void KeyInput(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// A right click on the zoom button with Ctrl held zooms the active view one
// step in.  The key is real input, as the panel reads the key state.
void ZoomStep(HWND mainWindow)
{
    HWND navigation = probe::FindChild(mainWindow, kNavigationPanelClass);
    SetForegroundWindow(mainWindow);
    Sleep(kInputSettleMs);
    KeyInput(VK_CONTROL, 0);
    Sleep(kInputSettleMs);
    Send(mainWindow, WM_NULL, 0, 0);
    Send(navigation, WM_COMMAND, MAKEWPARAM(kZoomButton, kRightClickCode), 0);
    KeyInput(VK_CONTROL, KEYEVENTF_KEYUP);
    Send(mainWindow, WM_NULL, 0, 0);
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND view = panel ? probe::CornerViewSlot(panel, probe::SlotCorner::BottomRight) : nullptr;
    if (!view)
        return probe::Fail(program, "no visible perspective view", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("view", view);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "save")
            Send(mainWindow, WM_COMMAND, kSaveActiveViewCommand, 0);
        else if (line == "zoom")
            ZoomStep(mainWindow);
        else if (line == "restore")
            Send(mainWindow, WM_COMMAND, kRestoreActiveViewCommand, 0);
        else
            break;
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}
