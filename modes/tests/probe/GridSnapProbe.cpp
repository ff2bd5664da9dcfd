// A test helper for the screenshot check of the Grid and Snap Settings
// floater.  It starts a private copy of Lumo, posts command 40098 and
// prints, in screen pixels,
//   strip <left> <top> <right> <bottom>     the tab strip (the top of the
//                                           tab control; item rectangles
//                                           cannot be asked across processes)
//   toolbar <left> <top> <right> <bottom>   the snaps page's vertical toolbar
//   tool <left> <top> <right> <bottom>      each button of that toolbar (the
//                                           test plug-ins' snap types)
//   ready
// Then it reads a line: "close" posts 40098 again, waits until the floater
// is gone and prints "closed" and "ready".  "quit" (or the end of the input)
// closes the program; its exit code is 0 only when the copy ended cleanly.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr WPARAM kGridSnapCommand = 40098;
constexpr const wchar_t* kTitle = L"Grid and Snap Settings";
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,560\r\nPlace=0,460\r\n";

HWND FindFloater(DWORD process)
{
    return runtest::FindWindowOfProcess(process, L"#32770", kTitle);
}

constexpr int kStripHeight = 20;
// The snap types the test plug-ins register ("Test Snap" has two).
constexpr size_t kTestSnapTypes = 2;

void PrintStrip(HWND tabs)
{
    RECT r{};
    GetWindowRect(tabs, &r);
    std::printf("strip %ld %ld %ld %ld\n", r.left, r.top, r.right, r.top + kStripHeight);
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
    if (!mainWindow)
        return probe::Fail(program, "no main window", true);
    PostMessageA(mainWindow, WM_COMMAND, kGridSnapCommand, 0);
    const DWORD process = program.ProcessId();
    // The command waits behind the program's start-up, which a loaded
    // machine makes long.
    HWND floater = probe::WaitForWindow([process] { return FindFloater(process); }, runtest::kWaitMs);
    if (!floater)
        return probe::Fail(program, "the floater did not open", true);
    runtest::MoveClearAbove(floater, mainWindow);
    HWND tabs = probe::FindChild(floater, WC_TABCONTROLA);
    HWND toolbar = probe::WaitForWindow([floater] { return probe::FindChild(floater, "VertToolbar"); });
    if (!tabs || !toolbar)
        return probe::Fail(program, "the floater has no tab strip or no snaps toolbar", true);
    // The page fills its toolbar after the floater shows.
    runtest::WaitUntil([toolbar] { return probe::FindChildren(toolbar, "CustButton").size() >= kTestSnapTypes; },
                       probe::kWindowWaitMs);
    PrintStrip(tabs);
    probe::PrintWindowRect("toolbar", toolbar);
    for (HWND tool : probe::FindChildren(toolbar, "CustButton"))
        probe::PrintWindowRect("tool", tool);
    probe::PrintReady();
    std::string line;
    while (probe::ReadInputLine(line) && line == "close") {
        PostMessageA(mainWindow, WM_COMMAND, kGridSnapCommand, 0);
        if (!runtest::WaitUntil([process] { return FindFloater(process) == nullptr; }))
            return probe::Fail(program, "the floater did not close");
        std::printf("closed\n");
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}
