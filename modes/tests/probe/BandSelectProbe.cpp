// A test helper for the screenshot check of a selection made with the
// mouse.  Run in the build's Wine prefix, it opens the fixture scene in a
// private copy of Lumo (its fixture plug-in answering the nodes' window
// points), finds the top view and prints, in screen pixels,
//   view <left> <top> <right> <bottom>   the top view's client area
//   box <x> <y>                          the pivots of Box01 and Box02
//   ready
// Then, one line of standard input at a time: "band" drags a rectangle in
// the top view from empty space left of Box01 to just past Box02's pivot,
// as the mouse would, and prints "ready" once the program has taken it; any
// other line closes the program (answering No to saving) and prints
// "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace BandSelectProbe {
namespace {

constexpr int kBox01 = 0;
constexpr int kBox02 = 1;
// Box01 and Box02 stand this many units apart; a test box is 20 wide.
constexpr double kPivotsApart = 35.0;
constexpr double kBandStartUnits = 40.0;
constexpr int kBandMoves = 4;
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

void PrintPoint(HWND view, POINT at)
{
    ClientToScreen(view, &at);
    std::printf("box %ld %ld\n", static_cast<long>(at.x), static_cast<long>(at.y));
}

void Drag(HWND view, POINT from, POINT to)
{
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= kBandMoves; ++step)
        PostMessageW(
            view, WM_MOUSEMOVE, MK_LBUTTON,
            MAKELPARAM(from.x + (to.x - from.x) * step / kBandMoves, from.y + (to.y - from.y) * step / kBandMoves));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

} // namespace

LUMO_PROBE(BandSelect)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel =
        mainWindow && probe::WaitForFixtureStarted(mainWindow) ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND view = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::TopLeft) : nullptr;
    if (!view)
        return probe::Fail(program, "no top view", true);
    POINT box01{};
    POINT box02{};
    if (!runtest::WaitUntil([&] {
            return runtest::RunningNodePoint(program, view, kBox01, box01) &&
                   runtest::RunningNodePoint(program, view, kBox02, box02);
        }))
        return probe::Fail(program, "the top view shows no Box01 and Box02", true);
    // The band starts in empty space left of Box01, two box widths from its
    // pivot, and ends just past Box02's: crossing, it takes both boxes.
    const double perUnit = std::hypot(box02.x - box01.x, box02.y - box01.y) / kPivotsApart;
    const POINT from{box01.x - static_cast<LONG>(kBandStartUnits * perUnit), box01.y};
    if (from.x <= 0)
        return probe::Fail(program, "the top view shows no room left of Box01");
    probe::KeepOnTop(mainWindow);
    probe::PrintClientRect("view", view);
    PrintPoint(view, box01);
    PrintPoint(view, box02);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && line == "band") {
        Drag(view, from, POINT{box02.x + 3, box02.y});
        if (!runtest::Settle(view))
            return probe::Fail(program, "the top view did not take the band", true);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace BandSelectProbe
