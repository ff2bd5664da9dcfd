// A test helper for the screenshot check of the maximize button.  It
// starts a private copy of Lumo with a fresh ini file, finds its
// "ViewPanel" window and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per shown viewport slot
//   ready
// Then, for each line "toggle <n>" on standard input, it sends the main
// window the maximize command, waits until n slots show and prints them
// again the same way.  Any other line closes the program and prints "exit
// <code>".  Its own exit code is 0 when the program started, showed its
// panel and ended with code 0.
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace MaximizeProbe {
namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr size_t kSlotCount = 4;
constexpr WPARAM kMaximizeCommand = 50026;
// The lower left of the screen, as the four viewports' probe uses it.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";

std::vector<HWND> ShownSlots(HWND panel)
{
    std::vector<HWND> shown;
    for (HWND slot : probe::FindChildren(panel, kSlotWindowClass)) {
        if (IsWindowVisible(slot))
            shown.push_back(slot);
    }
    return shown;
}

// The slots once exactly `count` of them show, the same ones at two looks
// in a row: the layout hides and shows slots one by one.
std::vector<HWND> WaitForShownSlots(HWND panel, size_t count)
{
    std::vector<HWND> last;
    std::vector<HWND> settled;
    probe::WaitForWindow([&] {
        std::vector<HWND> now = ShownSlots(panel);
        const bool same = now.size() == count && now == last;
        last = now;
        if (same)
            settled = now;
        return same ? panel : nullptr;
    });
    return settled;
}

void PrintPanel(HWND panel, const std::vector<HWND>& slots)
{
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : slots)
        probe::PrintWindowRect("slot", slot);
    probe::PrintReady();
}

} // namespace

LUMO_PROBE(Maximize)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] {
        HWND found = probe::FindChild(mainWindow, kViewPanelClass);
        return found && ShownSlots(found).size() == kSlotCount ? found : nullptr;
    })
                            : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    PrintPanel(panel, WaitForShownSlots(panel, kSlotCount));

    std::string line;
    while (probe::ReadInputLine(line) && line.rfind("toggle ", 0) == 0) {
        const size_t count = std::strtoul(line.c_str() + 7, nullptr, 10);
        PostMessageA(mainWindow, WM_COMMAND, kMaximizeCommand, 0);
        const std::vector<HWND> slots = WaitForShownSlots(panel, count);
        if (slots.empty())
            return probe::Fail(program, "the maximize command did not show " + std::to_string(count) + " slots");
        PrintPanel(panel, slots);
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace MaximizeProbe
