// A test helper for the screenshot check of the selection floater.  It
// opens the fixture scene in a private copy of Lumo, selects all, opens the
// floater and prints, in screen pixels,
//   list <left> <top> <right> <bottom>   the floater's node list
//   row <height>                         the list's row height
//   highlight <r> <g> <b>                the system highlight colour
//   ready
// Then it reads a line: "move" moves the floater 40 pixels right and 30
// down, closes it, closes the program (answering No to saving) and copies
// the program's lumo.ini into the folder named by its argument, printing
//   moved <left> <top>
//   exit <code>
// Anything else just closes the program.  Its exit code is 0 only when the
// copy ended cleanly.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace SelectionFloaterProbe {
namespace {

constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kSelectionFloater = 40266;
constexpr int kNodeList = 1164;
constexpr int kMoveX = 40;
constexpr int kMoveY = 30;
constexpr const wchar_t* kAnswers = L"NO,NO";
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,560\r\nPlace=0,460\r\n";

HWND FindFloater(DWORD process)
{
    return runtest::FindWindowOfProcess(process, L"#32770", L"Selection Floater");
}

bool MoveAndClose(HWND floater, POINT& moved)
{
    RECT rect{};
    GetWindowRect(floater, &rect);
    moved = {rect.left + kMoveX, rect.top + kMoveY};
    SetWindowPos(floater, nullptr, moved.x, moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!runtest::WaitUntil([&] {
            GetWindowRect(floater, &rect);
            return rect.left == moved.x && rect.top == moved.y;
        }))
        return false;
    PostMessageA(floater, WM_CLOSE, 0, 0);
    return runtest::WaitUntil([floater] { return !IsWindow(floater); });
}

} // namespace

LUMO_PROBE(SelectionFloater)
{
    const std::string outFolder = argc > 1 ? argv[1] : "";
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow)
        return probe::Fail(program, "no main window", true);
    PostMessageA(mainWindow, WM_COMMAND, kSelectAll, 0);
    PostMessageA(mainWindow, WM_COMMAND, kSelectionFloater, 0);
    const DWORD process = program.ProcessId();
    HWND floater = probe::WaitForWindow([process] { return FindFloater(process); });
    if (!floater)
        return probe::Fail(program, "the selection floater did not open", true);
    runtest::MoveClearAbove(floater, mainWindow);
    HWND list = GetDlgItem(floater, kNodeList);
    probe::PrintWindowRect("list", list);
    std::printf("row %d\n", static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    std::printf("highlight %d %d %d\n", GetRValue(highlight), GetGValue(highlight), GetBValue(highlight));
    probe::PrintReady();
    std::string line;
    const bool move = probe::ReadInputLine(line) && line == "move";
    POINT moved{};
    if (move && !MoveAndClose(floater, moved))
        return probe::Fail(program, "the floater did not move and close", true);
    const int closed = probe::CloseAndReport(program, mainWindow);
    if (move) {
        const std::string target = outFolder + "\\lumo.ini";
        const std::wstring ini = program.File(L"lumo.ini");
        if (!CopyFileW(ini.c_str(), std::wstring(target.begin(), target.end()).c_str(), FALSE))
            return probe::Fail(program, "the ini file could not be copied");
        std::printf("moved %ld %ld\n", moved.x, moved.y);
        std::fflush(stdout);
    }
    return closed;
}

} // namespace SelectionFloaterProbe
