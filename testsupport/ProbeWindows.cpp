/*
 * Starts a copy of the program, polls until the windows a probe needs are there, and writes
 * rectangles and results to standard output for a reader in another process. The repeated looks go
 * through WaitForWindow, which asks a small lambda again and again; the class lookups go through
 * Search and its EnumChildWindows callback. Rectangle lines stay in the output buffer until
 * PrintReady, Fail or CloseAndReport flushes them, so a probe prints its rectangles before one of
 * these. A run begins with StartFreshCopy and ends with Fail or CloseAndReport, both of which wait
 * for the copy's process.
 */
#include <testsupport/ProbeWindows.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>

#include <cstdio>

namespace probe {

namespace {

constexpr DWORD kPollMs = 100;
constexpr size_t kInputLineLength = 256;
constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr size_t kSlotCount = 4;

// Handed to CollectChild by address. It may live on Search's stack because EnumChildWindows
// returns only after its last callback.
struct ChildSearch {
    lumotest::WindowClassTest isOfClass;
    bool firstOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (!search->isOfClass(window))
        return TRUE;
    search->found.push_back(window);
    return search->firstOnly ? FALSE : TRUE;
}

std::vector<HWND> Search(HWND parent, const char* className, bool firstOnly)
{
    ChildSearch search{lumotest::WindowClassTest(className), firstOnly, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PrintRect(const char* name, const RECT& rect)
{
    std::printf("%s %ld %ld %ld %ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

// The ini is in place before Start, which adds driver keys to the same file where it has none. If
// the ini cannot be written, nothing is started.
bool StartFreshCopy(ProgramCopy& program, const std::wstring& plugins, const char* ini)
{
    program.AddPlugins(L"plugins", plugins);
    return lumotest::WriteFileBytes(program.File(L"lumo.ini"), ini) && program.Start(L"");
}

HWND FindChild(HWND parent, const char* className)
{
    const std::vector<HWND> found = Search(parent, className, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<HWND> FindChildren(HWND parent, const char* className)
{
    return Search(parent, className, false);
}

// Asks at least once, even with a time-out of 0. The unsigned subtraction stays right when the
// tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
HWND WaitForWindow(const std::function<HWND()>& find, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = find())
            return found;
        if (GetTickCount() - start >= timeoutMs)
            return nullptr;
        Sleep(kPollMs);
    }
}

// Two waits in a row, each with its own limit: the window's creation under WaitForMainWindow's
// default, then its showing under `timeoutMs`.
HWND WaitForShownMainWindow(ProgramCopy& program, DWORD timeoutMs)
{
    HWND mainWindow = program.WaitForMainWindow();
    if (!mainWindow)
        return nullptr;
    return WaitForWindow([mainWindow] { return IsWindowVisible(mainWindow) ? mainWindow : nullptr; }, timeoutMs);
}

HWND WaitForFixtureStarted(HWND mainWindow, DWORD timeoutMs)
{
    return WaitForWindow(
        [mainWindow] { return GetPropA(mainWindow, fixture::kStartedProperty) ? mainWindow : nullptr; }, timeoutMs);
}

void KeepOnTop(HWND window)
{
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PrintWindowRect(const char* name, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    PrintRect(name, rect);
}

void PrintClientRect(const char* name, HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are a width and a height: 800 by
    // 600 with its corner at 10,30 on the screen prints 10 30 810 630.
    POINT topLeft{client.left, client.top};
    ClientToScreen(window, &topLeft);
    PrintRect(name, RECT{topLeft.x, topLeft.y, topLeft.x + client.right, topLeft.y + client.bottom});
}

HWND WaitForViewportPanel(HWND mainWindow, DWORD timeoutMs)
{
    return WaitForWindow(
        [mainWindow] {
            HWND panel = FindChild(mainWindow, kViewPanelClass);
            return panel && FindChildren(panel, kSlotWindowClass).size() == kSlotCount ? panel : nullptr;
        },
        timeoutMs);
}

HWND WaitForCornerViewSlot(HWND panel, SlotCorner corner, DWORD timeoutMs)
{
    // A sign of -1 turns each "less than" below into "greater than". With slots at tops 100 and
    // 500 and lefts 0 and 400, TopLeft ends at left 0, top 100, and BottomRight at left 400, top
    // 500, since -500 < -100 and -400 < 0.
    const int sign = corner == SlotCorner::TopLeft ? 1 : -1;
    return WaitForWindow(
        [panel, sign]() -> HWND {
            HWND best = nullptr;
            RECT bestRect = {};
            for (HWND slot : FindChildren(panel, kSlotWindowClass)) {
                // One hidden slot spoils the whole round, as the corner could otherwise be picked
                // from only some of the slots; WaitForWindow then asks again.
                if (!IsWindowVisible(slot))
                    return nullptr;
                RECT r;
                GetWindowRect(slot, &r);
                if (!best || sign * r.top < sign * bestRect.top ||
                    (r.top == bestRect.top && sign * r.left < sign * bestRect.left)) {
                    best = slot;
                    bestRect = r;
                }
            }
            return best;
        },
        timeoutMs);
}

void PrintViewportPanel(HWND panel)
{
    PrintWindowRect("panel", panel);
    for (HWND slot : FindChildren(panel, kSlotWindowClass))
        PrintWindowRect("slot", slot);
}

void PrintReady()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

bool ReadInputLine(std::string& line)
{
    // A line of more than 255 characters comes back in pieces over several calls. An empty line is
    // still a line and answers true.
    char buffer[kInputLineLength];
    if (!std::fgets(buffer, sizeof buffer, stdin))
        return false;
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return true;
}

int Fail(ProgramCopy& program, const std::string& what, bool withLog)
{
    std::string detail = "; questions: " + program.Transcript();
    if (withLog) {
        // The program's log says why a step did not happen.
        std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
        for (char& c : log) {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        detail += "; log: " + log;
    }
    std::printf("error: %s%s\n", what.c_str(), detail.c_str());
    std::fflush(stdout);
    // Leaves the copy one millisecond to end by itself, after which Wait terminates it.
    program.Wait(1);
    return kFailed;
}

int CloseAndReport(ProgramCopy& program, HWND mainWindow)
{
    // Posted, so that the probe does not hang in the window's closing. A copy that outlasts Wait
    // is reported as "exit -1" and counts as failed.
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    std::printf("exit %ld\n", code);
    std::printf("questions: %s\n", program.Transcript().c_str());
    std::fflush(stdout);
    return code == 0 ? 0 : kFailed;
}

} // namespace probe
