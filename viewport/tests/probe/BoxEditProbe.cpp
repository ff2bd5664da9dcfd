// A test helper for the screenshot check of a box made in the perspective
// view.  It starts a private copy of Lumo with a fresh ini file and no
// scene, presses the Create task's Test Box button and drags a box out in
// the perspective view.  It then prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   box <the fixture's report line of the box: its transform and size>
//   ready
// Then it reads lines, each answered with the box's new "box" line and
// "ready" once the copy has handled it: "move" drags the box to the right
// in the perspective view with the Move tool, "undo" undoes the last step.
// Any other line closes the program and prints "exit <code>"; the question
// whether to save the changed scene is answered No.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace BoxEditProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr WPARAM kCreateTaskCommand = 300;
constexpr int kGroupList = 1062;
constexpr UINT kReportMessage = WM_APP + 20;
constexpr WPARAM kMoveModeCommand = 50001;
constexpr WPARAM kUndoCommand = 40015;
constexpr POINT kBaseDrag{40, 20};
constexpr int kMovePixels = 36;

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

HWND FindVisible(HWND parent, bool (*match)(HWND))
{
    struct Search {
        bool (*match)(HWND);
        HWND found;
    } search{match, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (!IsWindowVisible(child) || !s->match(child))
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ChooseTestGroup(HWND main)
{
    HWND list = FindVisible(main, [](HWND w) { return GetDlgCtrlID(w) == kGroupList && ClassOf(w) == L"ComboBox"; });
    if (!list)
        return false;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (std::wstring(text) != L"Test Objects")
            continue;
        SendMessageW(list, CB_SETCURSEL, i, 0);
        PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kGroupList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        return true;
    }
    return false;
}

void Drag(HWND view, POINT from, POINT to)
{
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 4; ++step)
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// Asks for the report behind the messages already posted to the program, so
// that it describes the scene after them (a sent request would overtake a
// drag still queued on a slow machine).
bool PostReportRequest(ProgramCopy& program, const std::wstring& file)
{
    HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
    DeleteFileW(file.c_str());
    return answers && PostMessageW(answers, kReportMessage, 0, 0);
}

// The report's line of the one node, empty while there is none.
std::string BoxLine(const std::string& report)
{
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(" object=Test Box ") != std::string::npos)
            return line;
    }
    return "";
}

} // namespace

LUMO_PROBE(BoxEdit)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring report = dir.File(L"report.txt");
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"", L"NO", L"LUMO_SCENE_REPORT_SIZE=1\nLUMO_FIXTURE_SCREEN=" + report))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND persp = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight) : nullptr;
    if (!persp)
        return probe::Fail(program, "no perspective view", true);
    RECT client{};
    GetClientRect(persp, &client);
    PostMessageW(mainWindow, WM_COMMAND, kCreateTaskCommand, 0);
    if (!runtest::WaitUntil([&] { return ChooseTestGroup(mainWindow); }))
        return probe::Fail(program, "no test group in the Create task", true);
    HWND button = nullptr;
    if (!runtest::WaitUntil([&] {
            return (button = FindVisible(mainWindow, [](HWND w) { return TextOf(w) == L"Test Box"; })) != nullptr;
        }))
        return probe::Fail(program, "no Test Box button", true);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const POINT start{client.right / 2, client.bottom / 2};
    Drag(persp, start, {start.x + kBaseDrag.x, start.y + kBaseDrag.y});
    std::string line;
    if (!PostReportRequest(program, report) ||
        !runtest::WaitUntil([&] { return !(line = BoxLine(lumotest::ReadFileBytes(report))).empty(); }))
        return probe::Fail(program, "no box was made", true);
    runtest::Settle(mainWindow);
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    std::printf("box %s\n", line.c_str());
    std::fflush(stdout);
    probe::PrintReady();
    while (probe::ReadInputLine(line)) {
        if (line == "move") {
            // The middle of the base the creation drag spanned lies on the
            // box.
            const POINT at{start.x + kBaseDrag.x / 2, start.y + kBaseDrag.y / 2};
            PostMessageW(mainWindow, WM_COMMAND, kMoveModeCommand, 0);
            Drag(persp, at, {at.x + kMovePixels, at.y});
        } else if (line == "undo") {
            PostMessageW(mainWindow, WM_COMMAND, kUndoCommand, 0);
        } else {
            break;
        }
        std::string moved;
        if (!runtest::WaitForPostedHandled(program) || !PostReportRequest(program, report) ||
            !runtest::WaitUntil([&] { return !(moved = BoxLine(lumotest::ReadFileBytes(report))).empty(); }))
            return probe::Fail(program, "the program did not handle \"" + line + "\"", true);
        std::printf("box %s\n", moved.c_str());
        std::fflush(stdout);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace BoxEditProbe
