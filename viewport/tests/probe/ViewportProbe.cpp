// A test helper for the screenshot check of the four viewports.  X tools see
// no Win32 classes, so this program, run in the same Wine prefix, starts a
// private copy of Lumo with a fresh ini file, finds its "ViewPanel" window
// and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// It then waits for a line on standard input, closes the program and
// prints "exit <code>".  Its own exit code is 0 when the program started,
// showed its panel and ended with code 0.
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr int kSlotCount = 4;
// The lower left of the screen: clear of the start-up screens of parallel
// runs (centred) and of the window other tests place at the lower right;
// kept above the windows of parallel runs.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr int kPollCount = 100;
constexpr DWORD kPollMs = 100;
constexpr int kFailed = 1;

struct ChildSearch {
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ChildSearch*>(param);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, search->className) == 0)
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> FindChildren(HWND parent, const char* className)
{
    ChildSearch search{className, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PrintRect(const char* name, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%s %ld %ld %ld %ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
}

// The panel once it is visible and its slot windows are laid out.
HWND WaitForPanel(HWND mainWindow)
{
    for (int i = 0; i < kPollCount; ++i) {
        const std::vector<HWND> panels = FindChildren(mainWindow, kViewPanelClass);
        if (!panels.empty() && IsWindowVisible(mainWindow) &&
            FindChildren(panels[0], kSlotWindowClass).size() == kSlotCount)
            return panels[0];
        Sleep(kPollMs);
    }
    return nullptr;
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni);
    if (!program.Start(L"")) {
        std::printf("error: the program did not start\n");
        return kFailed;
    }
    HWND mainWindow = program.WaitForMainWindow();
    HWND panel = mainWindow ? WaitForPanel(mainWindow) : nullptr;
    if (!panel) {
        std::printf("error: no visible viewport panel; questions: %s\n", program.Transcript().c_str());
        program.Wait(1);
        return kFailed;
    }
    SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PrintRect("panel", panel);
    for (HWND slot : FindChildren(panel, kSlotWindowClass))
        PrintRect("slot", slot);
    std::printf("ready\n");
    std::fflush(stdout);

    char line[64];
    std::fgets(line, sizeof line, stdin);
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    std::printf("exit %ld\n", code);
    std::printf("questions: %s\n", program.Transcript().c_str());
    std::fflush(stdout);
    return code == 0 ? 0 : kFailed;
}
