// A test helper for the screenshot check of the transform type-in.  Run in
// the build's Wine prefix, it opens the fixture scene in a private copy of
// Lumo with Box01 selected, opens the type-in (40093) in the move mode
// (50001) and prints, in screen pixels,
//   group <left> <top> <right> <bottom>   the absolute and offset groups
//   field <left> <top> <right> <bottom>   the three edits of each group
//   ready
// Then any line of standard input closes the program (answering No to
// saving) and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <string>

namespace TypeInProbe {
namespace {

constexpr WPARAM kTypeInCommand = 40093;
constexpr WPARAM kMoveModeCommand = 50001;
constexpr int kGroups[] = {1170, 1171};
constexpr int kFields[] = {1158, 1160, 1162, 1164, 1166, 1168};
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

} // namespace

LUMO_PROBE(TypeIn)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !runtest::WriteAutorunLines(dir, {"select $Box01"}) || !program.Start(L"\"" + scene + L"\"", L"NO"))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow || !probe::WaitForFixtureStarted(mainWindow))
        return probe::Fail(program, "no main window", true);
    PostMessageW(mainWindow, WM_COMMAND, kMoveModeCommand, 0);
    PostMessageW(mainWindow, WM_COMMAND, kTypeInCommand, 0);
    const DWORD process = program.ProcessId();
    HWND typeIn = probe::WaitForWindow(
        [process] { return runtest::FindWindowOfProcess(process, L"#32770", L"Move Transform Type-In"); },
        runtest::kWaitMs);
    if (!typeIn)
        return probe::Fail(program, "the type-in did not open in the move mode", true);
    // The selection reaches the fields at the window's next paint.
    if (!runtest::WaitUntil([typeIn] { return IsWindowEnabled(GetDlgItem(typeIn, kFields[0])) != FALSE; }))
        return probe::Fail(program, "the type-in's fields stayed disabled", true);
    runtest::MoveClearAbove(typeIn, mainWindow);
    for (int id : kGroups)
        probe::PrintWindowRect("group", GetDlgItem(typeIn, id));
    for (int id : kFields)
        probe::PrintWindowRect("field", GetDlgItem(typeIn, id));
    probe::PrintReady();
    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TypeInProbe
