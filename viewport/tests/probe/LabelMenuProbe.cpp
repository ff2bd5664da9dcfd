// A test helper for the screenshot check of the viewport label menu.  It
// starts a fresh private copy of Lumo and prints, in screen pixels:
//   view <left> <top> <right> <bottom>     the top view
//   ready
// Then, one step per line on standard input:
//   "menu" right-clicks the top view's label and prints "click <x> <y>",
//          "menu <left> <top> <right> <bottom>" once the menu shows, "ready";
//   "grid" chooses "Show Grid" with the keyboard, waits for the menu to
//          close and prints "ready";
//   anything else closes the program and prints "exit <code>".
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <cstdio>
#include <string>
#include <vector>

namespace LabelMenuProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr const wchar_t* kPopupMenuClass = L"#32768";
// Inside the label "Top" at the view's top-left corner.
constexpr int kLabelX = 8;
constexpr int kLabelY = 6;
constexpr DWORD kMenuTimeoutMs = 20000;
constexpr DWORD kKeyGapMs = 100;
// "Show Grid" is the fifth item that is not a separator.
const std::vector<WPARAM> kShowGridKeys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};

// The copy's own menu: a program beside the test may show one of its own.
HWND ShownLabelMenu(DWORD process)
{
    return runtest::FindWindowOfProcess(process, kPopupMenuClass, nullptr);
}

HWND OpenMenu(DWORD process, HWND view)
{
    POINT screen = {kLabelX, kLabelY};
    ClientToScreen(view, &screen);
    std::printf("click %ld %ld\n", screen.x, screen.y);
    PostMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(kLabelX, kLabelY));
    PostMessageA(view, WM_RBUTTONUP, 0, MAKELPARAM(kLabelX, kLabelY));
    return probe::WaitForWindow([process] { return ShownLabelMenu(process); }, kMenuTimeoutMs);
}

bool ChooseWithKeys(DWORD process, HWND menu, const std::vector<WPARAM>& keys)
{
    for (WPARAM key : keys) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        Sleep(kKeyGapMs);
    }
    return probe::WaitForWindow([process] { return ShownLabelMenu(process) ? nullptr : GetDesktopWindow(); },
                                kMenuTimeoutMs) != nullptr;
}

} // namespace

LUMO_PROBE(LabelMenu)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND view = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::TopLeft) : nullptr;
    if (!view)
        return probe::Fail(program, "no visible top view", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("view", view);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "menu") {
            HWND menu = OpenMenu(program.ProcessId(), view);
            if (!menu)
                return probe::Fail(program, "no menu after a right click on the label", true);
            probe::PrintWindowRect("menu", menu);
        } else if (line == "grid") {
            HWND menu = ShownLabelMenu(program.ProcessId());
            if (!menu || !ChooseWithKeys(program.ProcessId(), menu, kShowGridKeys))
                return probe::Fail(program, "the menu did not take Show Grid", true);
        } else {
            break;
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace LabelMenuProbe
