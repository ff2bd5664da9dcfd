// A test helper for the screenshot check of the File Properties dialog.  It
// opens the fixture scene in a private copy of Lumo with nothing scripted,
// posts the File Properties command, moves the dialog clear above the main
// window and prints, in screen pixels and colours,
//   dialog <left> <top> <right> <bottom>
//   tabs <count of the tab control's pages>
//   face <r> <g> <b>                        the button face colour
//   ready
// Any line read then presses Cancel, closes the program and prints
// "exit <code>"; its own exit code is 0 only when the copy ended cleanly.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace FilePropertiesProbe {
namespace {

constexpr WPARAM kFilePropertiesCommand = 40374;
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,560\r\nPlace=0,460\r\n";

} // namespace

LUMO_PROBE(FileProperties)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    program.LeaveQuestionsUnscripted();
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"\"" + scene + L"\""))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow || !runtest::Settle(mainWindow))
        return probe::Fail(program, "no main window", true);
    PostMessageA(mainWindow, WM_COMMAND, kFilePropertiesCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"File Properties");
    if (!dialog)
        return probe::Fail(program, "the File Properties dialog did not open", true);
    runtest::MoveClearAbove(dialog, mainWindow);
    HWND tab = FindWindowExW(dialog, nullptr, L"SysTabControl32", nullptr);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    probe::PrintWindowRect("dialog", dialog);
    std::printf("tabs %d\nface %d %d %d\n", tab ? static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)) : 0,
                GetRValue(face), GetGValue(face), GetBValue(face));
    probe::PrintReady();
    std::string line;
    probe::ReadInputLine(line);
    runtest::PressButton(dialog, IDCANCEL);
    if (!runtest::WaitUntil([dialog] { return !IsWindow(dialog); }))
        return probe::Fail(program, "Cancel did not close the dialog", true);
    return probe::CloseAndReport(program, mainWindow) == 0 ? 0 : probe::kFailed;
}

} // namespace FilePropertiesProbe
