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
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const wchar_t* kFrameWindowClass = L"LumoFrameBuffer";
constexpr WPARAM kRenderCommand = 50031;
constexpr WPARAM kShowLastRenderingCommand = 319;
// The main window at the lower left, clear of the frame window that is
// moved to the top left.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr int kPollCount = 200;
constexpr DWORD kPollMs = 100;
constexpr int kFailed = 1;

HWND WaitForWindow(HWND parent, const char* className)
{
    for (int i = 0; i < kPollCount; ++i) {
        if (HWND found = FindWindowExA(parent, nullptr, className, nullptr))
            return found;
        Sleep(kPollMs);
    }
    return nullptr;
}

// The main window is shown once its creation, which posts the start-up
// step, has returned.
bool WaitUntilShown(HWND window)
{
    for (int i = 0; i < kPollCount; ++i) {
        if (IsWindowVisible(window))
            return true;
        Sleep(kPollMs);
    }
    return false;
}

HWND WaitForFrameWindow(DWORD processId)
{
    for (int i = 0; i < kPollCount; ++i) {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, kFrameWindowClass, nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == processId && IsWindowVisible(window))
                return window;
        }
        Sleep(kPollMs);
    }
    return nullptr;
}

int Fail(ProgramCopy& program, const char* what)
{
    // The program's log says why a render did not happen.
    std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    for (char& c : log) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    std::printf("error: %s; questions: %s; log: %s\n", what, program.Transcript().c_str(), log.c_str());
    std::fflush(stdout);
    program.Wait(1);
    return kFailed;
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo TestRenderer.dlo");
    lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni);
    if (!program.Start(L""))
        return Fail(program, "the program did not start");
    HWND mainWindow = program.WaitForMainWindow();
    if (!mainWindow || !WaitForWindow(mainWindow, kViewPanelClass) || !WaitUntilShown(mainWindow))
        return Fail(program, "no main window with its viewports");

    // Posted after the window is shown, the commands queue behind the
    // program's posted start-up step, which makes a viewport active.
    PostMessageA(mainWindow, WM_COMMAND, kRenderCommand, 0);
    PostMessageA(mainWindow, WM_COMMAND, kShowLastRenderingCommand, 0);
    HWND frame = WaitForFrameWindow(program.ProcessId());
    if (!frame)
        return Fail(program, "no frame buffer window");
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Sleep(kPollMs * 5);
    RECT client{};
    GetClientRect(frame, &client);
    POINT topLeft{client.left, client.top};
    ClientToScreen(frame, &topLeft);
    std::printf("frame %ld %ld %ld %ld\n", topLeft.x, topLeft.y, topLeft.x + client.right, topLeft.y + client.bottom);
    std::printf("ready\n");
    std::fflush(stdout);

    char line[64];
    std::fgets(line, sizeof line, stdin);
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    std::printf("exit %ld\n", code);
    std::printf("questions: %s\n", program.Transcript().c_str());
    std::fflush(stdout);
    return code == 0 ? 0 : kFailed;
}
