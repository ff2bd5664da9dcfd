// A test helper for the screenshot check of the command panel.  Run in the
// build's Wine prefix, it starts a private copy of Lumo with a fresh ini
// file, waits for its main window and prints
//   pid <process id>
//   ready
// The test then drives the program through wndctl.  On a line on standard
// input the helper closes the program and prints "exit <code>"; its own
// exit code is 0 when the program started and ended with code 0.
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <string>

namespace PanelProbe {
namespace {

// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

} // namespace

LUMO_PROBE(Panel)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = program.WaitForMainWindow();
    if (!mainWindow)
        return probe::Fail(program, "no main window");
    probe::KeepOnTop(mainWindow);
    std::printf("pid %lu\n", static_cast<unsigned long>(program.ProcessId()));
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace PanelProbe
