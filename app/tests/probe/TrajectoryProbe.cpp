// A test helper for the screenshot check of a node's trajectory.  Run in
// the build's Wine prefix, it opens the fixture scene in a private copy of
// Lumo with "Box01" keyed to move by (20, -30, 0) over the animation range
// and selected, finds its viewport panel and prints, in screen pixels,
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// Then, one line of standard input at a time: "trajectory" posts the
// Display command that switches the selection's trajectory (276), "times"
// posts Show Key Times (40276), each printing "ready"; any other line
// closes the program and prints "exit <code>".  Its own exit code is 0
// when the program started, showed its panel and ended with 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <map>
#include <string>

namespace TrajectoryProbe {
namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr size_t kSlotCount = 4;
constexpr WPARAM kRedrawAllViewsCommand = 40130;
const std::map<std::string, WPARAM> kCommands = {{"trajectory", 276}, {"times", 40276}};
constexpr const wchar_t* kAnimated = L"LUMO_FIXTURE_TRAJECTORY=Box01:20,-30,0";
// The keys make the scene modified: closing answers "No" to saving it.
constexpr const wchar_t* kNoSave = L"NO";
// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

HWND FindLaidOutPanel(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, kViewPanelClass);
    return panel && probe::FindChildren(panel, kSlotWindowClass).size() == kSlotCount ? panel : nullptr;
}

} // namespace

LUMO_PROBE(Trajectory)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kNoSave, kAnimated))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] { return FindLaidOutPanel(mainWindow); }) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    // Sent, so done when the call returns: the views are drawn whole, with
    // the keyed selection, before the script takes its first picture.
    SendMessageA(mainWindow, WM_COMMAND, kRedrawAllViewsCommand, 0);
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : probe::FindChildren(panel, kSlotWindowClass))
        probe::PrintWindowRect("slot", slot);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && kCommands.count(line)) {
        PostMessageA(mainWindow, WM_COMMAND, kCommands.at(line), 0);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TrajectoryProbe
