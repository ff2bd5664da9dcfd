// A test helper for the screenshot check of the saved views.  It starts a
// fresh private copy of Lumo and prints, in screen pixels:
//   view <left> <top> <right> <bottom>     the perspective view (active)
//   ready
// Then, one step per line on standard input, each answered by "ready":
//   "save"    the Save Active View command;
//   "zoom"    zooms the view one step in (the zoom button's click
//             command, which needs no keyboard: real keys would reach
//             whichever program side by side had the focus);
//   "restore" the Restore Active View command;
//   anything else closes the program and prints "exit <code>".
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <string>

namespace SavedViewProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr UINT kSaveActiveViewCommand = 40227;
constexpr UINT kRestoreActiveViewCommand = 40228;
constexpr UINT kZoomInStepCommand = 298;
constexpr UINT kSendTimeoutMs = 20000;

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result);
}

} // namespace

LUMO_PROBE(SavedView)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND view = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight) : nullptr;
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
            Send(mainWindow, WM_COMMAND, kZoomInStepCommand, 0);
        else if (line == "restore")
            Send(mainWindow, WM_COMMAND, kRestoreActiveViewCommand, 0);
        else
            break;
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace SavedViewProbe
