// A test helper for the screenshot check of the splitter bars.  It starts a
// private copy of Lumo with a fresh ini file, finds its "ViewPanel" window
// and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per shown viewport slot
//   bar <left> <top> <right> <bottom>      one line per splitter bar
//   ready
// Then, for a line "drag <x>", it drags the vertical bar to <x> pixels from
// the panel's left edge as a mouse would (press on the bar, move, release),
// waits until the slots follow and prints them again.  Any other line
// closes the program and prints "exit <code>".
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace SplitterProbe {
namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr const char* kBarClass = "VptSplitterBar";
constexpr size_t kSlotCount = 4;
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";

std::vector<HWND> Shown(HWND panel, const char* className)
{
    std::vector<HWND> shown;
    for (HWND child : probe::FindChildren(panel, className)) {
        if (IsWindowVisible(child))
            shown.push_back(child);
    }
    return shown;
}

HWND VerticalBar(HWND panel)
{
    for (HWND bar : Shown(panel, kBarClass)) {
        RECT r;
        GetWindowRect(bar, &r);
        if (r.bottom - r.top > r.right - r.left)
            return bar;
    }
    return nullptr;
}

void PrintPanel(HWND panel)
{
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : Shown(panel, kSlotWindowClass))
        probe::PrintWindowRect("slot", slot);
    for (HWND bar : Shown(panel, kBarClass))
        probe::PrintWindowRect("bar", bar);
    probe::PrintReady();
}

LPARAM BarPoint(HWND panel, HWND bar, int x, int y)
{
    POINT p = {x, y};
    MapWindowPoints(panel, bar, &p, 1);
    return MAKELPARAM(p.x, p.y);
}

// Drags the vertical bar to panel client x; true once slot 0's right edge
// has followed.
bool DragVerticalBar(HWND panel, int x)
{
    HWND bar = VerticalBar(panel);
    if (!bar)
        return false;
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
    // Press at the top quarter of the bar, away from the crossing.
    const int y = r.top + (r.bottom - r.top) / 4;
    PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, BarPoint(panel, bar, (r.left + r.right) / 2, y));
    PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, BarPoint(panel, bar, x, y));
    PostMessageA(bar, WM_LBUTTONUP, 0, BarPoint(panel, bar, x, y));
    return probe::WaitForWindow([panel, x] {
               HWND moved = VerticalBar(panel);
               if (!moved)
                   return static_cast<HWND>(nullptr);
               RECT now;
               GetWindowRect(moved, &now);
               MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&now), 2);
               return std::abs(now.left + 2 - x) <= 2 ? moved : nullptr;
           }) != nullptr;
}

} // namespace

LUMO_PROBE(Splitter)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] {
        HWND found = probe::FindChild(mainWindow, kViewPanelClass);
        return found && Shown(found, kSlotWindowClass).size() == kSlotCount ? found : nullptr;
    })
                            : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    PrintPanel(panel);

    std::string line;
    while (probe::ReadInputLine(line) && line.rfind("drag ", 0) == 0) {
        const int x = std::atoi(line.c_str() + 5);
        if (!DragVerticalBar(panel, x))
            return probe::Fail(program, "the vertical bar did not move to " + std::to_string(x));
        PrintPanel(panel);
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace SplitterProbe
