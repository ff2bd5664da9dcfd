// A test helper for the real program's render command.  X tools see no
// Win32 classes, so this program, run in the same Wine prefix, starts a
// private copy of Lumo with the test renderer in its plug-in folder, sends
// the main window's render command (50031) and the command that shows the
// last rendering (319), finds the frame buffer window and prints, in screen
// pixels:
//   frame <left> <top> <right> <bottom>     the window's client area
//   ready
// It then waits for a line on standard input, closes the program and
// prints "exit <code>".  Its own exit code is 0 when the program started,
// rendered, showed the frame and ended with code 0.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const wchar_t* kFrameWindowClass = L"LumoFrameBuffer";
constexpr WPARAM kRenderCommand = 50031;
constexpr WPARAM kShowLastRenderingCommand = 319;
// The main window at the lower left, clear of the frame window that is
// moved to the top left.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
// Loading the renderer and rendering take longer than showing a window.
constexpr DWORD kWaitMs = 20000;
// Lets the frame window paint after it came to the top.
constexpr DWORD kSettleMs = 500;
// The program's log says why a render did not happen.
constexpr bool kWithLog = true;

// The copy's frame buffer window once it is shown.
HWND FindShownFrameWindow(DWORD processId)
{
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, kFrameWindowClass, nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo TestRenderer.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start", kWithLog);
    HWND mainWindow = probe::WaitForShownMainWindow(program, kWaitMs);
    if (!mainWindow ||
        !probe::WaitForWindow([mainWindow] { return FindWindowExA(mainWindow, nullptr, kViewPanelClass, nullptr); },
                              kWaitMs))
        return probe::Fail(program, "no main window with its viewports", kWithLog);

    // Posted after the window is shown, the commands queue behind the
    // program's posted start-up step, which makes a viewport active.
    PostMessageA(mainWindow, WM_COMMAND, kRenderCommand, 0);
    PostMessageA(mainWindow, WM_COMMAND, kShowLastRenderingCommand, 0);
    const DWORD processId = program.ProcessId();
    HWND frame = probe::WaitForWindow([processId] { return FindShownFrameWindow(processId); }, kWaitMs);
    if (!frame)
        return probe::Fail(program, "no frame buffer window", kWithLog);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Sleep(kSettleMs);
    probe::PrintClientRect("frame", frame);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}
