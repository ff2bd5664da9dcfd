// A test helper for the screenshot check of the Object Color dialog.  It
// opens the fixture scene in a private copy of Lumo whose scripted answer
// to the dialog is a command the dialog ignores, so that the dialog stays
// open for the probe to work as a user would (the seam is made to drive it
// again every few seconds, which keeps its watchdog away).  It selects all,
// clicks the Create task's colour swatch and prints, in screen pixels,
//   dialog <left> <top> <right> <bottom>   moved clear above the main window
//   ready
// Then it reads lines: "xci" and "palette" click the palette buttons,
// "choose" clicks the palette swatch 519 and OK, saves the scene and prints
// "saved" once the file is written; each ends with "ready".  Anything else
// closes the program and reads the saved scene back in a fresh copy,
// printing "wire <name> <r>,<g>,<b>" for each node, then "exit <code>".  Its
// own exit code is 0 only when the copy ended cleanly and every node of the
// saved scene has the chosen colour.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace ObjectColorProbe {
namespace {

constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kFileSave = 40006;
constexpr int kSwatchControl = 1109;
constexpr int kPaletteRadio = 1000;
constexpr int kXciRadio = 1001;
constexpr int kChosenSwatch = 519;
// The chosen swatch's colour: the palette's (150, 7, 7) after the start-up
// adjustment.
constexpr const char* kChosenWire = "134,6,6";
constexpr int kFixtureNodes = 5;
// The dialog's answer, a command no control of it has, and No to any
// question about saving the scene.
constexpr const wchar_t* kAnswers = L"0,NO";
constexpr DWORD kSettleMs = 100;
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,560\r\nPlace=0,460\r\n";

// The Create task's colour swatch: a control 1109 on a shown page.
BOOL CALLBACK TakeShownSwatch(HWND child, LPARAM out)
{
    if (GetDlgCtrlID(child) != kSwatchControl || !IsWindowVisible(GetParent(child)))
        return TRUE;
    *reinterpret_cast<HWND*>(out) = child;
    return FALSE;
}

HWND FindSwatch(HWND mainWindow)
{
    HWND found = nullptr;
    EnumChildWindows(mainWindow, TakeShownSwatch, reinterpret_cast<LPARAM>(&found));
    return found;
}

void Click(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    Sleep(kSettleMs);
}

bool ChooseAndSave(HWND dialog, HWND mainWindow, const std::wstring& scene)
{
    const ULONGLONG before = runtest::WriteTime(scene);
    Click(dialog, kChosenSwatch);
    Click(dialog, IDOK);
    if (!runtest::WaitUntil([dialog] { return !IsWindow(dialog); }))
        return false;
    Sleep(1100); // a later write time than the fixture's
    PostMessageA(mainWindow, WM_COMMAND, kFileSave, 0);
    return runtest::WaitUntil([&] { return runtest::WriteTime(scene) != before; });
}

// Prints each node's wire colour; true when the fixture's nodes all have
// the chosen one.
bool ReportWires(const std::wstring& scene)
{
    std::string error;
    const std::string report = fixture::SceneReport(scene, &error, L"LUMO_SCENE_REPORT_WIRE=1");
    if (report.empty()) {
        std::printf("error: no report of the saved scene: %s\n", error.c_str());
        return false;
    }
    std::istringstream lines(report);
    int chosen = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" wire=");
        const std::string wire = at == std::string::npos ? "-" : line.substr(at + 6, line.find(' ', at + 6) - at - 6);
        std::printf("wire %s %s\n", line.substr(0, line.find(' ')).c_str(), wire.c_str());
        chosen += wire == kChosenWire ? 1 : 0;
    }
    std::fflush(stdout);
    return chosen == kFixtureNodes;
}

} // namespace

LUMO_PROBE(ObjectColor)
{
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
    HWND swatch = mainWindow ? probe::WaitForWindow([mainWindow] { return FindSwatch(mainWindow); }) : nullptr;
    if (!swatch)
        return probe::Fail(program, "no colour swatch in the command panel", true);
    PostMessageA(mainWindow, WM_COMMAND, kSelectAll, 0);
    PostMessageA(GetParent(swatch), WM_COMMAND, MAKEWPARAM(kSwatchControl, BN_CLICKED),
                 reinterpret_cast<LPARAM>(swatch));
    HWND dialog = runtest::WaitForDialog(program, L"Object Color");
    if (!dialog)
        return probe::Fail(program, "the Object Color dialog did not open", true);
    bool saved = false;
    {
        runtest::KeepDialogDriven driven(dialog);
        runtest::MoveClearAbove(dialog, mainWindow);
        probe::PrintWindowRect("dialog", dialog);
        probe::PrintReady();
        std::string line;
        while (probe::ReadInputLine(line)) {
            if (line == "xci" || line == "palette") {
                Click(dialog, line == "xci" ? kXciRadio : kPaletteRadio);
            } else if (line == "choose") {
                saved = ChooseAndSave(dialog, mainWindow, scene);
                std::printf("%s\n", saved ? "saved" : "error: the choice was not saved");
                std::fflush(stdout);
            } else {
                break;
            }
            probe::PrintReady();
        }
    }
    const int closed = probe::CloseAndReport(program, mainWindow);
    const bool wires = saved && ReportWires(scene);
    return closed == 0 && wires ? 0 : probe::kFailed;
}

} // namespace ObjectColorProbe
