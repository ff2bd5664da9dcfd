// A test helper for the screenshot check of a camera view.  It starts a
// private copy of Lumo with a fresh ini file; FixtureScene.gup then adds
// an orthographic Test Camera straight above the origin and makes the
// active viewport (bottom right) look through it.  It finds the
// "ViewPanel" window and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// With LUMO_CAMERA_PROBE_VIA_COMMAND set, it first turns that viewport
// back into the perspective view and then looks through the scene's one
// camera again by the camera view command, as a user would.
// It then waits for a line on standard input, closes the program and
// prints "exit <code>".  Its own exit code is 0 when the program started,
// showed its panel and ended with code 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdlib>
#include <string>

namespace CameraViewProbe {
namespace {

// The lower left of the screen, as the four viewports' probe uses it.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr const wchar_t* kTopCamera = L"LUMO_FIXTURE_CAMERA=1";
constexpr const char* kViaCommandVariable = "LUMO_CAMERA_PROBE_VIA_COMMAND";
constexpr WPARAM kPerspectiveViewCommand = 40182;
constexpr WPARAM kCameraViewCommand = 40068;

} // namespace

LUMO_PROBE(CameraView)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"", L"", kTopCamera))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel", true);
    probe::KeepOnTop(mainWindow);
    if (std::getenv(kViaCommandVariable)) {
        // Sent, not posted: each is done when the call returns.
        SendMessageA(mainWindow, WM_COMMAND, kPerspectiveViewCommand, 0);
        SendMessageA(mainWindow, WM_COMMAND, kCameraViewCommand, 0);
    }
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace CameraViewProbe
