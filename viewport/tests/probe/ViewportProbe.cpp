// A test helper for the screenshot check of the four viewports.  X tools see
// no Win32 classes, so this program, run in the same Wine prefix, starts a
// private copy of Lumo with a fresh ini file, finds its "ViewPanel" window
// and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// It then waits for a line on standard input, closes the program and
// prints "exit <code>".  Its own exit code is 0 when the program started,
// showed its panel and ended with code 0.
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace ViewportProbe {
namespace {

// The lower left of the screen: clear of the start-up screens of parallel
// runs (centred) and of the window other tests place at the lower right;
// kept above the windows of parallel runs.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";

} // namespace

LUMO_PROBE(Viewport)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace ViewportProbe
