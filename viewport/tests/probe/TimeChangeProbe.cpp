// A test helper for the screenshot check of the views after a time change.
// It starts a private copy of Lumo with the fixture scene on its command
// line and a start-up script that keys Box01 (and so its child Box02) to
// move between frames 0 and 50, leaves the time at frame 0 and selects
// nothing.  Once the script has run it prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// Then it reads lines, each answered with "ready" once the copy has handled
// what it posted: "end" clicks the time panel's Go to End button, "start"
// its Go to Start button, "time <text>" types the text into the time field
// and presses Enter, "redraw" sends Views > Redraw All Views.  Anything
// else closes the program and prints "exit <code>"; the question whether
// to save the changed scene is answered No.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <string>
#include <vector>

namespace TimeChangeProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr const wchar_t* kCloseAnswers = L"NO";
constexpr const char* kTimePanelClass = "TimePanel";
constexpr int kGoToStartButton = 50019;
constexpr int kGoToEndButton = 50023;
constexpr int kTimeField = 60007;
constexpr WPARAM kRedrawAllViewsCommand = 40130;
constexpr const char* kTimeLine = "time ";

HWND FindShownPanel(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, kTimePanelClass);
    RECT rect{};
    return panel && IsWindowVisible(panel) && GetWindowRect(panel, &rect) && rect.right > rect.left ? panel : nullptr;
}

// A control of the panel by its id, at any depth (the playback buttons sit
// in the panel's toolbars).
HWND FindControl(HWND panel, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        panel,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != s->id)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindField(HWND panel)
{
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HWND field = GetDlgItem(child, kTimeField))
            return field;
    }
    return nullptr;
}

// The mouse messages a user's click on a panel button makes.
void ClickButton(HWND button)
{
    RECT r{};
    GetClientRect(button, &r);
    const LPARAM centre = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageA(button, WM_LBUTTONUP, 0, centre);
}

void EnterTime(HWND field, const std::string& text)
{
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
}

} // namespace

LUMO_PROBE(TimeChange)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    // The last line writes a file, which tells the probe the script is done.
    const std::wstring done = dir.File(L"keyed.lumo");
    const std::vector<std::string> script = {
        "set animate on",     "sliderTime = 0t",        "move $Box01 [0,5,0]",
        "sliderTime = 8000t", "move $Box01 [60,-40,0]", "set animate off",
        "sliderTime = 0t",    "clearSelection()",       "saveKivFile(" + runtest::ScriptString(done) + ")"};
    const std::wstring report = dir.File(L"report.txt");
    if (!runtest::WriteAutorunLines(dir, script) || !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kCloseAnswers, L"LUMO_FIXTURE_SCREEN=" + report))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND viewPanel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND timePanel = mainWindow ? probe::WaitForWindow([mainWindow] { return FindShownPanel(mainWindow); }) : nullptr;
    HWND goToStart = timePanel ? FindControl(timePanel, kGoToStartButton) : nullptr;
    HWND goToEnd = timePanel ? FindControl(timePanel, kGoToEndButton) : nullptr;
    HWND field = timePanel ? FindField(timePanel) : nullptr;
    if (!viewPanel || !goToStart || !goToEnd || !field)
        return probe::Fail(program, "no viewport panel, Go to Start, Go to End or time field", true);
    if (!runtest::WaitUntil([&] { return runtest::FileExists(done); }) || !runtest::WaitForPostedHandled(program))
        return probe::Fail(program, "the start-up script did not run", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(viewPanel);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "end")
            ClickButton(goToEnd);
        else if (line == "start")
            ClickButton(goToStart);
        else if (line.rfind(kTimeLine, 0) == 0)
            EnterTime(field, line.substr(std::string(kTimeLine).size()));
        else if (line == "redraw")
            PostMessageA(mainWindow, WM_COMMAND, kRedrawAllViewsCommand, 0);
        else
            break;
        if (!runtest::WaitForPostedHandled(program))
            return probe::Fail(program, "the program did not handle \"" + line + "\"", true);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TimeChangeProbe
