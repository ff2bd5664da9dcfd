// A test helper for the screenshot check of the axis tripod.  Run in the
// build's Wine prefix, it opens the fixture scene in a private copy of Lumo
// with a fresh ini file, finds its viewport panel and prints, in screen
// pixels,
//   panel <left> <top> <right> <bottom>
//   ShowAxisIcon <value in lumo.ini, -1 when absent>
//   ready
// Then, one line of standard input at a time:
//   select   posts Select All (40021) and prints "ready";
//   toggle   posts Show Transform Gizmo (40105), waits (at most ten
//            seconds) until the ini key changes, prints it and "ready";
// any other line closes the program and prints "exit <code>".  Its own exit
// code is 0 when the program started, showed its panel and ended with 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <string>

namespace TripodProbe {
namespace {

constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kToggleTripod = 40105;
constexpr int kAbsent = -1;
// Select All changes the scene: closing asks whether to save it.
constexpr const wchar_t* kAnswers = L"NO";
constexpr DWORD kKeyWaitMs = 10000;
constexpr DWORD kPollMs = 100;
// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

int ShowAxisIcon(ProgramCopy& program)
{
    const std::string ini = lumotest::Narrow(program.File(L"lumo.ini"));
    return static_cast<int>(GetPrivateProfileIntA("Performance", "ShowAxisIcon", kAbsent, ini.c_str()));
}

void PrintKey(int value)
{
    std::printf("ShowAxisIcon %d\n", value);
    std::fflush(stdout);
}

// Posts the toggle and waits until the program has written the key anew.
int Toggle(ProgramCopy& program, HWND mainWindow)
{
    const int before = ShowAxisIcon(program);
    PostMessageA(mainWindow, WM_COMMAND, kToggleTripod, 0);
    int now = before;
    for (DWORD waited = 0; now == before && waited < kKeyWaitMs; waited += kPollMs) {
        Sleep(kPollMs);
        now = ShowAxisIcon(program);
    }
    return now;
}

} // namespace

LUMO_PROBE(Tripod)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("panel", panel);
    PrintKey(ShowAxisIcon(program));
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "select") {
            PostMessageA(mainWindow, WM_COMMAND, kSelectAll, 0);
        } else if (line == "toggle") {
            PrintKey(Toggle(program, mainWindow));
        } else {
            break;
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TripodProbe
