// A test helper for the screenshot check of the navigation panel.  It starts
// a private copy of Lumo with a fresh ini file, finds its "ViewControlPanel"
// window once both rows hold their buttons and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   button <id> <left> <top> <right> <bottom>     one line per button
//   ready
// On the line "press <id>" it clicks that button with the left mouse button
// (posted to the button's window) and prints "ready" again.  On "hold <id>"
// it presses that button and keeps it down until the button's fly-off shows,
// prints "flyoff <left> <top> <right> <bottom>" and "ready"; on
// "release <id> <entry>" it releases the press over that entry's cell (the
// cells rise from the button) and prints "ready" once the fly-off is gone.
// Any other line closes the program and prints "exit <code>".
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace NavigationProbe {
namespace {

constexpr const char* kPanelClass = "ViewControlPanel";
constexpr const char* kRowClass = "CustToolbar";
constexpr const char* kButtonClass = "CustButton";
constexpr size_t kButtonsPerRow = 4;
// The lower left of the screen, as the other viewport probes place it.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr DWORD kPressSettleMs = 300;
constexpr const wchar_t* kFlyOffClass = L"CustButtonFlyOff";
constexpr DWORD kFlyOffTimeoutMs = 20000;

std::vector<HWND> Buttons(HWND panel)
{
    std::vector<HWND> buttons;
    for (HWND row : probe::FindChildren(panel, kRowClass))
        for (HWND button : probe::FindChildren(row, kButtonClass))
            buttons.push_back(button);
    return buttons;
}

bool IsShownButton(HWND button)
{
    RECT rc;
    return GetDlgCtrlID(button) != 0 && GetWindowRect(button, &rc) && rc.right > rc.left;
}

// The panel once both rows hold four shown buttons, the same for a second:
// the start-up rebuilds the buttons while the layout and the active viewport
// settle.
constexpr int kSettledPolls = 10;

HWND FindFilledPanel(HWND mainWindow)
{
    static std::vector<HWND> s_previous;
    static int s_samePolls = 0;
    HWND panel = probe::FindChild(mainWindow, kPanelClass);
    if (!panel || !IsWindowVisible(panel))
        return nullptr;
    const std::vector<HWND> buttons = Buttons(panel);
    const bool filled =
        buttons.size() == 2 * kButtonsPerRow && std::all_of(buttons.begin(), buttons.end(), IsShownButton);
    s_samePolls = filled && buttons == s_previous ? s_samePolls + 1 : 0;
    s_previous = filled ? buttons : std::vector<HWND>();
    return s_samePolls >= kSettledPolls ? panel : nullptr;
}

// The buttons' lines, or nothing when one changed under the enumeration.
std::vector<std::string> ButtonLines(HWND panel)
{
    std::vector<std::string> lines;
    for (HWND button : Buttons(panel)) {
        RECT rc;
        if (!IsShownButton(button) || !GetWindowRect(button, &rc))
            return {};
        lines.push_back("button " + std::to_string(GetDlgCtrlID(button)) + " " + std::to_string(rc.left) + " " +
                        std::to_string(rc.top) + " " + std::to_string(rc.right) + " " + std::to_string(rc.bottom));
    }
    return lines.size() == 2 * kButtonsPerRow ? lines : std::vector<std::string>();
}

HWND ButtonOf(HWND panel, int id)
{
    for (HWND button : Buttons(panel))
        if (GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

HWND ShownFlyOff(DWORD process)
{
    return runtest::FindWindowOfProcess(process, kFlyOffClass, nullptr);
}

// Presses the button and waits for its fly-off: the press's timer runs in
// the program's message loop.
HWND Hold(DWORD process, HWND panel, int id)
{
    HWND button = ButtonOf(panel, id);
    if (!button)
        return nullptr;
    RECT rc;
    GetClientRect(button, &rc);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right / 2, rc.bottom / 2));
    return probe::WaitForWindow([process] { return ShownFlyOff(process); }, kFlyOffTimeoutMs);
}

bool Release(DWORD process, HWND panel, int id, int entry)
{
    HWND button = ButtonOf(panel, id);
    if (!button)
        return false;
    RECT rc;
    GetClientRect(button, &rc);
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2 - entry * rc.bottom);
    PostMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, at);
    PostMessageA(button, WM_LBUTTONUP, 0, at);
    return probe::WaitForWindow([process] { return ShownFlyOff(process) ? nullptr : GetDesktopWindow(); },
                                kFlyOffTimeoutMs) != nullptr;
}

void Press(HWND panel, int id)
{
    for (HWND button : Buttons(panel)) {
        if (GetDlgCtrlID(button) != id)
            continue;
        RECT rc;
        GetClientRect(button, &rc);
        const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
        PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(button, WM_LBUTTONUP, 0, at);
    }
    Sleep(kPressSettleMs);
}

} // namespace

LUMO_PROBE(Navigation)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] { return FindFilledPanel(mainWindow); }) : nullptr;
    if (!panel)
        return probe::Fail(program, "no navigation panel with two rows of four buttons");
    probe::KeepOnTop(mainWindow);
    std::vector<std::string> lines = ButtonLines(panel);
    for (int tries = 0; lines.empty() && tries < kSettledPolls; ++tries) {
        panel = probe::WaitForWindow([mainWindow] { return FindFilledPanel(mainWindow); });
        lines = panel ? ButtonLines(panel) : std::vector<std::string>();
    }
    if (lines.empty())
        return probe::Fail(program, "the navigation buttons never settled");
    probe::PrintWindowRect("panel", panel);
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line.rfind("press ", 0) == 0) {
            Press(panel, std::atoi(line.c_str() + 6));
        } else if (line.rfind("hold ", 0) == 0) {
            HWND flyOff = Hold(program.ProcessId(), panel, std::atoi(line.c_str() + 5));
            if (!flyOff)
                return probe::Fail(program, "no fly-off while the button was held", true);
            probe::PrintWindowRect("flyoff", flyOff);
        } else if (line.rfind("release ", 0) == 0) {
            int id = 0;
            int entry = 0;
            if (std::sscanf(line.c_str() + 8, "%d %d", &id, &entry) != 2 ||
                !Release(program.ProcessId(), panel, id, entry))
                return probe::Fail(program, "the fly-off did not close on the release", true);
        } else {
            break;
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace NavigationProbe
