// A test helper for the screenshot check of the Grid and Snap Settings
// floater.  It starts a private copy of Lumo, posts command 40098 and
// prints, in screen pixels,
//   tab <left> <top> <right> <bottom>       each tab of the tab strip
//   toolbar <left> <top> <right> <bottom>   the snaps page's vertical toolbar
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

void PrintTabs(HWND tabs)
{
    const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&item), 2);
        std::printf("tab %ld %ld %ld %ld\n", item.left, item.top, item.right, item.bottom);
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
    if (!mainWindow)
        return probe::Fail(program, "no main window", true);
    PostMessageA(mainWindow, WM_COMMAND, kGridSnapCommand, 0);
    const DWORD process = program.ProcessId();
    HWND floater = probe::WaitForWindow([process] { return FindFloater(process); });
    if (!floater)
        return probe::Fail(program, "the floater did not open", true);
    runtest::MoveClearAbove(floater, mainWindow);
    HWND tabs = probe::FindChild(floater, WC_TABCONTROLA);
    HWND toolbar = probe::FindChild(floater, "VertToolbar");
    if (!tabs || !toolbar)
        return probe::Fail(program, "the floater has no tab strip or no snaps toolbar", true);
    PrintTabs(tabs);
    probe::PrintWindowRect("toolbar", toolbar);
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
