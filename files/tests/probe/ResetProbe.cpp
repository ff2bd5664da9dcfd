// A test helper for the screenshot check of File Reset.  Run in the build's
// Wine prefix, it opens the fixture scene in a private copy of Lumo with a
// fresh ini file, finds its viewport panel and prints, in screen pixels,
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// Then, one line of standard input at a time: "reset" posts File Reset
// (40005), its question answered Yes through the modal seam, and prints
// "ready"; any other line closes the program and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace ResetProbe {
namespace {

constexpr WPARAM kFileReset = 40005;
// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

} // namespace

LUMO_PROBE(Reset)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"\"" + scene + L"\"", L"OK"))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && line == "reset") {
        PostMessageA(mainWindow, WM_COMMAND, kFileReset, 0);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace ResetProbe
