// A test helper for the screenshot check of the material/map browser.  It
// opens the fixture scene in a private copy of Lumo with the test renderer
// as the default renderer, gives Box01 and Box02 the first two slots'
// materials by a start-up script, sends Material/Map Browser (40312) twice
// and prints, in screen pixels,
//   browsers <count>                       browser windows of the copy
//   browser <left> <top> <right> <bottom>
//   row0 / row1 <left> <top> <right> <bottom>  the first two rows' stamps
//   ready
// On the input line "grid" it switches the browser to the grid view
// (40057) and prints the first two grid stamps as cell0 and cell1, then
// "ready"; any other line closes the program and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>
#include <vector>

namespace MtlBrowserProbe {
namespace {

constexpr WPARAM kMtlBrowser = 40312;
constexpr WPARAM kListViewToggle = 40057;
constexpr const char* kListClass = "MatBrowseList";
constexpr int kListControl = 1380;
constexpr const char* kFreshIni = "[WindowState]\r\nSize=640,420\r\nPlace=0,560\r\n"
                                  "[MaterialBrowserDialogPosition]\r\nDimension=660,20,600,460\r\nMaximized=0\r\n";
constexpr const wchar_t* kAnswers = L"NO";
constexpr const char* kAssignments = "select $Box01\n$.material = zirodMaterials[1]\n"
                                     "select $Box02\n$.material = zirodMaterials[2]\n";
constexpr const wchar_t* kMaterialReport = L"\nLUMO_SCENE_REPORT_MTL=1";

// The browser windows the copy's main window owns: other programs on the
// display may have browsers of their own.
std::vector<HWND> OwnedBrowsers(HWND mainWindow)
{
    struct Search {
        HWND owner;
        std::vector<HWND> found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param)
        {
            auto* search = reinterpret_cast<Search*>(param);
            if (GetWindow(window, GW_OWNER) == search->owner && probe::FindChild(window, kListClass))
                search->found.push_back(window);
            return TRUE;
        }
    } search{mainWindow, {}};
    EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A 32 x 32 stamp at (x, y) of the list's client area, in screen pixels.
void PrintStamp(const char* name, HWND list, int x, int y)
{
    POINT origin = {x, y};
    ClientToScreen(list, &origin);
    std::printf("%s %ld %ld %ld %ld\n", name, origin.x, origin.y, origin.x + 32, origin.y + 32);
}

} // namespace

LUMO_PROBE(MtlBrowser)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", std::wstring(fixture::kReportPlugins) + L" TestRenderer.dlo");
    const std::wstring report = dir.File(L"report.txt");
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !runtest::WriteAutorun(dir, kAssignments) ||
        !program.Start(L"\"" + scene + L"\"", kAnswers, L"LUMO_FIXTURE_SCREEN=" + report + kMaterialReport))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow || !probe::WaitForViewportPanel(mainWindow))
        return probe::Fail(program, "no main window");
    // The start-up script has run once both boxes report a material.
    const bool assigned = runtest::WaitUntil([&] {
        const std::string text = runtest::RunningSceneReport(program, report);
        return runtest::ReportLine(text, "Box01 ").find(" mtl=") != std::string::npos &&
               runtest::ReportLine(text, "Box02 ").find(" mtl=") != std::string::npos;
    });
    if (!assigned)
        return probe::Fail(program, "the start-up script gave the boxes no materials", true);
    PostMessageA(mainWindow, WM_COMMAND, kMtlBrowser, 0);
    HWND browser = probe::WaitForWindow([mainWindow] {
        const std::vector<HWND> found = OwnedBrowsers(mainWindow);
        return found.empty() ? nullptr : found.front();
    });
    if (!browser)
        return probe::Fail(program, "Material/Map Browser opened no window", true);
    // A second time raises the same window.
    PostMessageA(mainWindow, WM_COMMAND, kMtlBrowser, 0);
    runtest::Settle(browser);
    HWND list = GetDlgItem(browser, kListControl);
    probe::KeepOnTop(browser);
    runtest::Settle(browser);
    std::printf("browsers %d\n", static_cast<int>(OwnedBrowsers(mainWindow).size()));
    probe::PrintWindowRect("browser", browser);
    // List rows: 36 apart from 4, the stamp 15 right of a root entry's 13.
    PrintStamp("row0", list, 28, 5);
    PrintStamp("row1", list, 28, 41);
    probe::PrintReady();
    std::string line;
    probe::ReadInputLine(line);
    if (line == "grid") {
        PostMessageA(browser, WM_COMMAND, kListViewToggle, 0);
        runtest::Settle(browser);
        // Grid cells: 37 apart from 12, the stamp one pixel in.
        PrintStamp("cell0", list, 13, 5);
        PrintStamp("cell1", list, 50, 5);
        probe::PrintReady();
        probe::ReadInputLine(line);
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace MtlBrowserProbe
