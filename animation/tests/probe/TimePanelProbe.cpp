// A test helper for the screenshot check of the time panel.  It starts a
// private copy of Lumo with a fresh ini file, finds its "TimePanel" window
// and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   client <left> <top> <right> <bottom>    the main window's client area
//   animate <left> <top> <right> <bottom>   the Animate button
//   ready
// Then it reads lines: "animate" clicks the Animate button with the mouse
// messages a user's click makes; "time <text>" types the text into the
// time field and presses Enter, then prints "field <text>" with what the
// field shows once it settles; each ends with "ready".  Anything else
// closes the program, prints "exit <code>" and ends.
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <string>

namespace TimePanelProbe {
namespace {

constexpr const char* kPanelClass = "TimePanel";
constexpr int kAnimateButton = 50024;
constexpr int kTimeField = 60007;
constexpr const char* kAnimateLine = "animate";
constexpr const char* kTimeLine = "time ";
constexpr int kFieldLimit = 64;
constexpr DWORD kSettleMs = 100;
constexpr int kSettleTries = 50;
// Wide enough that the panel stands clear of the status panel.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,460\r\nPlace=0,560\r\n";

HWND FindShownPanel(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, kPanelClass);
    RECT rect{};
    return panel && IsWindowVisible(panel) && GetWindowRect(panel, &rect) && rect.right > rect.left ? panel : nullptr;
}

HWND FindField(HWND panel)
{
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HWND field = GetDlgItem(child, kTimeField))
            return field;
    }
    return nullptr;
}

std::string FieldText(HWND field)
{
    char text[kFieldLimit] = {};
    SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void ClickButton(HWND button)
{
    RECT r{};
    GetClientRect(button, &r);
    const LPARAM centre = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageA(button, WM_LBUTTONUP, 0, centre);
}

// Types into the field, presses Enter and waits until the program has
// rewritten the text.
void EnterTime(HWND field, const std::string& text)
{
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
    std::string shown = text;
    for (int i = 0; i < kSettleTries && shown == text; i++) {
        Sleep(kSettleMs);
        shown = FieldText(field);
    }
    std::printf("field %s\n", shown.c_str());
    std::fflush(stdout);
}

} // namespace

LUMO_PROBE(TimePanel)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = program.WaitForMainWindow();
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] { return FindShownPanel(mainWindow); }) : nullptr;
    HWND animate = panel ? GetDlgItem(panel, kAnimateButton) : nullptr;
    HWND field = panel ? FindField(panel) : nullptr;
    if (!animate || !field)
        return probe::Fail(program, "no visible time panel with its Animate button and time field", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("panel", panel);
    probe::PrintClientRect("client", mainWindow);
    probe::PrintWindowRect("animate", animate);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line.rfind(kAnimateLine, 0) == 0)
            ClickButton(animate);
        else if (line.rfind(kTimeLine, 0) == 0)
            EnterTime(field, line.substr(std::string(kTimeLine).size()));
        else
            break;
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TimePanelProbe
