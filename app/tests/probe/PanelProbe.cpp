// A test helper for the screenshot check of the command panel.  Run in the
// build's Wine prefix, it starts a private copy of Lumo with a fresh ini
// file, waits for its main window and prints
//   pid <process id>
//   ready
// The test then drives the program through wndctl.  On a line on standard
// input the helper closes the program and prints "exit <code>"; its own
// exit code is 0 when the program started and ended with code 0.
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>

#include <windows.h>

#include <cstdio>

namespace {

// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";
constexpr int kFailed = 1;

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni);
    if (!program.Start(L"")) {
        std::printf("error: the program did not start\n");
        return kFailed;
    }
    HWND mainWindow = program.WaitForMainWindow();
    if (!mainWindow) {
        std::printf("error: no main window; questions: %s\n", program.Transcript().c_str());
        program.Wait(1);
        return kFailed;
    }
    SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::printf("pid %lu\nready\n", static_cast<unsigned long>(program.ProcessId()));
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
