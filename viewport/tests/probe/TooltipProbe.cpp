// A test helper for the screenshot check of the viewport tooltips.  It
// starts a private copy of Lumo with the fixture scene, rests the mouse on
// the left edge of the quad Mesh02 (world x 40, y 35 to 51) in the top view
// and prints, in screen pixels:
//   tip <left> <top> <right> <bottom> <text>
//   ready
// A line on standard input then closes the program and prints "exit
// <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <string>

namespace TooltipProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr const char* kTipClass = "VptTip";
// The top view shows 400 world units across its slot.
constexpr float kOrthoUnitsAcross = 400.0f;
constexpr float kEdgeX = 40.0f;
constexpr float kEdgeY = 43.0f;
constexpr int kNudges[] = {0, -1, 1, -2, 2};
constexpr DWORD kTipWaitMs = 4000;

// Rests the cursor at the client point of the view and waits for a tip.
HWND RestAt(HWND mainWindow, HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    return probe::WaitForWindow(
        [mainWindow] {
            HWND tip = probe::FindChild(mainWindow, kTipClass);
            return tip && IsWindowVisible(tip) ? tip : nullptr;
        },
        kTipWaitMs);
}

} // namespace

LUMO_PROBE(Tooltip)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"\"" + scene + L"\""))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND view = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::TopLeft) : nullptr;
    if (!view)
        return probe::Fail(program, "no visible top view", true);
    probe::KeepOnTop(mainWindow);
    RECT client;
    GetClientRect(view, &client);
    const float perUnit = static_cast<float>(client.right) / kOrthoUnitsAcross;
    const int x = static_cast<int>(client.right / 2.0f + kEdgeX * perUnit);
    const int y = static_cast<int>(client.bottom / 2.0f - kEdgeY * perUnit);
    HWND tip = nullptr;
    for (int nudge : kNudges) {
        // Away and back, so that every rest is a new move.
        RestAt(mainWindow, view, POINT{x + nudge + 20, y});
        tip = RestAt(mainWindow, view, POINT{x + nudge, y});
        if (tip)
            break;
    }
    if (!tip)
        return probe::Fail(program, "no tooltip over the edge of Mesh02");
    char text[128] = {};
    GetWindowTextA(tip, text, sizeof text);
    RECT r;
    GetWindowRect(tip, &r);
    std::printf("tip %ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom, text);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TooltipProbe
