// A test helper that works on the main window ("ZEVOKIV") of a running
// program, found by process id:
//   wndctl wait <pid> [timeoutMs]      waits until the window exists
//   wndctl placement <pid>             prints "show=N rect=l,t,r,b
//                                      normal=l,t,r,b zoomed=0|1 iconic=0|1"
//   wndctl post <pid> <msg> [wParam] [lParam]   posts a message
// Exit code 0 on success, 2 when the window is not found, 1 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kMainWindowClass[] = "ZEVOKIV";
constexpr int kNotFound = 2;
constexpr int kBadUsage = 1;
constexpr DWORD kPollMs = 50;

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindInProcess(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (owner != search->processId || std::strcmp(className, kMainWindowClass) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindMainWindow(DWORD processId)
{
    Search search{processId, nullptr};
    EnumWindows(FindInProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Wait(DWORD processId, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!FindMainWindow(processId)) {
        if (GetTickCount() - start >= timeoutMs)
            return kNotFound;
        Sleep(kPollMs);
    }
    return 0;
}

int Placement(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT rect{};
    GetWindowRect(window, &rect);
    const RECT& normal = placement.rcNormalPosition;
    std::printf("show=%u rect=%ld,%ld,%ld,%ld normal=%ld,%ld,%ld,%ld zoomed=%d iconic=%d\n", placement.showCmd,
                rect.left, rect.top, rect.right, rect.bottom, normal.left, normal.top, normal.right, normal.bottom,
                IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0);
    return 0;
}

int Post(HWND window, int argc, char** argv)
{
    const UINT message = static_cast<UINT>(std::strtoul(argv[3], nullptr, 0));
    const WPARAM wParam = argc > 4 ? static_cast<WPARAM>(std::strtoull(argv[4], nullptr, 0)) : 0;
    const LPARAM lParam = argc > 5 ? static_cast<LPARAM>(std::strtoll(argv[5], nullptr, 0)) : 0;
    return PostMessageA(window, message, wParam, lParam) ? 0 : kNotFound;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return kBadUsage;
    const DWORD processId = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0));
    if (std::strcmp(argv[1], "wait") == 0)
        return Wait(processId, argc > 3 ? static_cast<DWORD>(std::strtoul(argv[3], nullptr, 0)) : 30000);
    HWND window = FindMainWindow(processId);
    if (!window)
        return kNotFound;
    if (std::strcmp(argv[1], "placement") == 0)
        return Placement(window);
    if (std::strcmp(argv[1], "post") == 0 && argc > 3)
        return Post(window, argc, argv);
    return kBadUsage;
}
