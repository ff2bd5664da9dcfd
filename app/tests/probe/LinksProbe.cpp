// A test helper for the screenshot check of the nodes' links.  Run in the
// build's Wine prefix, it opens the fixture scene in a private copy of Lumo
// with a fresh ini file, finds its viewport panel and prints, in screen
// pixels,
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// Then, one line of standard input at a time: "links" posts the debug
// menu's Display Links (40172) and prints "ready"; any other line closes
// the program and prints "exit <code>".  Its own exit code is 0 when the
// program started, showed its panel and ended with 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace LinksProbe {
namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr size_t kSlotCount = 4;
constexpr WPARAM kDisplayLinks = 40172;
// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

HWND FindLaidOutPanel(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, kViewPanelClass);
    return panel && probe::FindChildren(panel, kSlotWindowClass).size() == kSlotCount ? panel : nullptr;
}

} // namespace

LUMO_PROBE(Links)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"\"" + scene + L"\""))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] { return FindLaidOutPanel(mainWindow); }) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : probe::FindChildren(panel, kSlotWindowClass))
        probe::PrintWindowRect("slot", slot);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && line == "links") {
        PostMessageA(mainWindow, WM_COMMAND, kDisplayLinks, 0);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace LinksProbe
