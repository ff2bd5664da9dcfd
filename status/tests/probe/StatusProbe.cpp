// A test helper for the screenshot check of the status panel.  Run in the
// build's Wine prefix, it starts a private copy of Lumo with a fresh ini
// file, waits until its status panel shows both rows and prints, in screen
// pixels,
//   panel <left> <top> <right> <bottom>
//   button <command id> <left> <top> <right> <bottom>   (one per button)
//   ready
// Then, one line of standard input at a time:
//   angle    posts the angle snap toggle (40074), lets the program handle
//            it and prints "ready";
// any other line closes the program and prints "exit <code>".  Its own exit
// code is 0 when the program started, showed its panel and ended with 0.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr WPARAM kAngleSnap = 40074;
const int kButtons[] = {59231, 40716, 30761, 202, 40184, 40072, 40074, 40223, 280};
// Wide enough for the whole lower row, clear of the screen's lower right.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=1260,640\r\nPlace=0,300\r\n";
constexpr int kMinimumPanelWidth = 400;

std::vector<HWND> ChildrenOfClass(HWND parent, const char* className)
{
    struct Search {
        const char* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == s->className)
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The panel once it shows both rows at its full width.
HWND WaitForPanel(HWND mainWindow)
{
    HWND panel = nullptr;
    runtest::WaitUntil([&] {
        const std::vector<HWND> panels = ChildrenOfClass(mainWindow, "StatusPanel");
        panel = panels.size() == 1 ? panels[0] : nullptr;
        RECT place{};
        if (panel)
            GetWindowRect(panel, &place);
        return panel && IsWindowVisible(panel) && place.right - place.left > kMinimumPanelWidth &&
               ChildrenOfClass(panel, "CustToolbar").size() == 2;
    });
    return panel;
}

void PrintButtons(HWND panel)
{
    for (int id : kButtons) {
        for (HWND row : ChildrenOfClass(panel, "CustToolbar")) {
            if (HWND button = GetDlgItem(row, id)) {
                RECT r{};
                GetWindowRect(button, &r);
                std::printf("button %d %ld %ld %ld %ld\n", id, r.left, r.top, r.right, r.bottom);
            }
        }
    }
    std::fflush(stdout);
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? WaitForPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no status panel with its two rows");
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("panel", panel);
    PrintButtons(panel);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && line == "angle") {
        PostMessageA(mainWindow, WM_COMMAND, kAngleSnap, 0);
        runtest::Settle(mainWindow);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}
