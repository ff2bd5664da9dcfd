// A test helper for the screenshot check of the trackbar's right-click
// menu.  It starts a private copy of Lumo on the fixture scene with a
// start-up script that keys Box01 at frames 0 and 50 and selects it, and
// prints, in screen pixels:
//   trackbar <left> <top> <right> <bottom>
//   ready
// Then, one step per line on standard input:
//   "menu"   right-clicks the trackbar at frame 50's column and prints
//            "click <x> <y>", "menu <left> <top> <right> <bottom>" once the
//            menu shows, "ready";
//   "delete" chooses "Delete Key" > "All" with the keyboard, waits for the
//            menu to close and prints "ready";
//   "goto"   right-clicks at frame 30's column, chooses "Go to Time" and
//            prints "time <text of the time field>", "ready";
//   anything else closes the program and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace TrackBarMenuProbe {
namespace {

constexpr const char* kTrackBarClass = "TrackBar";
constexpr const wchar_t* kPopupMenuClass = L"#32768";
constexpr const wchar_t* kCloseAnswers = L"NO";
constexpr const char* kFreshIni = "[WindowState]\r\nSize=700,460\r\nPlace=0,560\r\n";
const std::vector<std::string> kScriptLines = {"select $Box01",       "set animate on",     "sliderTime = 0t",
                                               "move $Box01 [0,5,0]", "sliderTime = 8000t", "move $Box01 [10,0,0]",
                                               "set animate off",     "sliderTime = 12000t"};
constexpr int kTimePanelField = 60007;
constexpr int kRangeEnd = 16000;
constexpr int kTicksPerFrame = 160;
constexpr int kClickY = 8;
constexpr int kMenuTimeoutMs = 20000;
constexpr int kFieldPolls = 50;
constexpr int kFieldPollMs = 100;
// "Delete Key" is the fifth item from the bottom of the menu: five steps up
// from none, into its submenu, one up to its last item "All".
const std::vector<WPARAM> kDeleteAllKeys = {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_UP, VK_RETURN};
const std::vector<WPARAM> kGoToTimeKeys = {VK_UP, VK_RETURN};

HWND FindShown(HWND mainWindow, const char* className)
{
    HWND window = probe::FindChild(mainWindow, className);
    RECT rect{};
    return window && IsWindowVisible(window) && GetWindowRect(window, &rect) && rect.right > rect.left ? window
                                                                                                       : nullptr;
}

// The copy's own menu: a program beside the test may show one of its own.
HWND ShownMenu(DWORD process)
{
    return runtest::FindWindowOfProcess(process, kPopupMenuClass, nullptr);
}

// The trackbar's column of a frame, as its layout maps time.
int ColumnOf(HWND bar, int frame)
{
    RECT client{};
    GetClientRect(bar, &client);
    const int width = client.right;
    const double frames = (kRangeEnd + 1.0) / kTicksPerFrame;
    const double d = width / (frames + 1.0) * 0.5;
    int half = static_cast<int>(d > 7 ? d - 1 : d);
    if (half < 3)
        half = 3;
    return half + static_cast<int>((width - 2 * half) * static_cast<double>(frame * kTicksPerFrame) / kRangeEnd + 0.5);
}

HWND RightClick(DWORD process, HWND bar, int frame)
{
    const int x = ColumnOf(bar, frame);
    POINT screen = {x, kClickY};
    ClientToScreen(bar, &screen);
    std::printf("click %ld %ld\n", screen.x, screen.y);
    PostMessageA(bar, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, kClickY));
    PostMessageA(bar, WM_RBUTTONUP, 0, MAKELPARAM(x, kClickY));
    return probe::WaitForWindow([process] { return ShownMenu(process); }, kMenuTimeoutMs);
}

bool Choose(DWORD process, HWND menu, const std::vector<WPARAM>& keys)
{
    for (WPARAM key : keys) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        Sleep(100);
    }
    return probe::WaitForWindow([process] { return ShownMenu(process) ? nullptr : GetDesktopWindow(); },
                                kMenuTimeoutMs) != nullptr;
}

HWND FindTimeField(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, "TimePanel");
    for (HWND child = panel ? GetWindow(panel, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HWND field = GetDlgItem(child, kTimePanelField))
            return field;
    }
    return nullptr;
}

std::string TextOf(HWND window)
{
    char text[64] = {};
    if (window)
        SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The field's text once it differs from `before` (or as it is after a while).
std::string NewText(HWND field, const std::string& before)
{
    std::string text = TextOf(field);
    for (int i = 0; i < kFieldPolls && text == before; ++i) {
        Sleep(kFieldPollMs);
        text = TextOf(field);
    }
    return text;
}

} // namespace

LUMO_PROBE(TrackBarMenu)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    if (!runtest::WriteAutorunLines(dir, kScriptLines) ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kCloseAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND bar =
        mainWindow ? probe::WaitForWindow([mainWindow] { return FindShown(mainWindow, kTrackBarClass); }) : nullptr;
    if (!bar)
        return probe::Fail(program, "no visible trackbar", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("trackbar", bar);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "menu") {
            HWND menu = RightClick(program.ProcessId(), bar, 50);
            if (!menu)
                return probe::Fail(program, "no menu after a right click on the trackbar", true);
            probe::PrintWindowRect("menu", menu);
        } else if (line == "delete") {
            HWND menu = ShownMenu(program.ProcessId());
            if (!menu || !Choose(program.ProcessId(), menu, kDeleteAllKeys))
                return probe::Fail(program, "the menu did not take Delete Key > All", true);
        } else if (line == "goto") {
            HWND field = FindTimeField(mainWindow);
            const std::string before = TextOf(field);
            HWND menu = RightClick(program.ProcessId(), bar, 30);
            if (!menu || !Choose(program.ProcessId(), menu, kGoToTimeKeys))
                return probe::Fail(program, "the menu did not take Go to Time", true);
            std::printf("time %s\n", NewText(field, before).c_str());
        } else {
            break;
        }
        probe::PrintReady();
    }
    const int result = probe::CloseAndReport(program, mainWindow);
    if (argc > 1)
        CopyFileW(program.File(L"lumo.log").c_str(), lumotest::Widen(argv[1]).c_str(), FALSE);
    return result;
}

} // namespace TrackBarMenuProbe
