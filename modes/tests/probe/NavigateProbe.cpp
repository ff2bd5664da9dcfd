// A test helper for the screenshot check of view navigation.  Run in the
// build's Wine prefix, it opens the fixture scene in a private copy of Lumo,
// finds the perspective view (the lower right slot) and prints, in screen
// pixels,
//   view <left> <top> <right> <bottom>   the perspective view's client area
//   ready
// Then, one line of standard input at a time, each answered by "ready" once
// the program has taken it, with messages to the program's windows only
// (the pointer stays where it is):
//   click     a click in an empty corner of the view, which makes it active
//   extents   zoom extents of the active view (command 310)
//   wheel     one wheel notch towards the user (a zoom step out)
//   pan       the pan mode (50017) and a drag of 40 by 30 pixels
//   rotate    the rotate view mode (50018), the same drag and the select
//             mode (50027) again, which takes the rotate view's circle away
//   undo      undo of the view (40104)
// Any other line closes the program (answering No to saving) and prints
// "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace NavigateProbe {
namespace {

constexpr int kZoomExtentsCommand = 310;
constexpr int kPanModeCommand = 50017;
constexpr int kRotateModeCommand = 50018;
constexpr int kSelectModeCommand = 50027;
constexpr int kUndoViewCommand = 40104;
constexpr int kWheelTowardsUser = -WHEEL_DELTA;
constexpr int kPanMoves = 4;
constexpr POINT kPanFrom = {60, 60};
constexpr POINT kPanBy = {40, 30};
constexpr POINT kEmptyCorner = {4, 4};
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

void Click(HWND view, POINT at)
{
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void Drag(HWND mainWindow, HWND view, int mode)
{
    PostMessageW(mainWindow, WM_COMMAND, mode, 0);
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kPanFrom.x, kPanFrom.y));
    for (int step = 1; step <= kPanMoves; ++step)
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(kPanFrom.x + kPanBy.x * step / kPanMoves, kPanFrom.y + kPanBy.y * step / kPanMoves));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(kPanFrom.x + kPanBy.x, kPanFrom.y + kPanBy.y));
}

void Wheel(HWND view)
{
    RECT rc;
    GetWindowRect(view, &rc);
    PostMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(kWheelTowardsUser)),
                 MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
}

} // namespace

LUMO_PROBE(Navigate)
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
    HWND view = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight) : nullptr;
    if (!view)
        return probe::Fail(program, "no perspective view", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintClientRect("view", view);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "click")
            Click(view, kEmptyCorner);
        else if (line == "extents")
            PostMessageW(mainWindow, WM_COMMAND, kZoomExtentsCommand, 0);
        else if (line == "wheel")
            Wheel(view);
        else if (line == "pan")
            Drag(mainWindow, view, kPanModeCommand);
        else if (line == "rotate") {
            Drag(mainWindow, view, kRotateModeCommand);
            PostMessageW(mainWindow, WM_COMMAND, kSelectModeCommand, 0);
        } else if (line == "undo")
            PostMessageW(mainWindow, WM_COMMAND, kUndoViewCommand, 0);
        else
            break;
        if (!runtest::Settle(view))
            return probe::Fail(program, "the view did not take " + line, true);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace NavigateProbe
