// A test helper for the screenshot check of the button set dialog.  It
// starts a private copy of Lumo with the test utilities on the Utilities
// task's buttons and the modal seam left unscripted, opens the task's
// button set dialog (its configure button, 1411) and prints, in screen
// pixels,
//   dialog <left> <top> <right> <bottom>   moved clear above the main window
//   slot0 <left> <top> <right> <bottom>
//   slot1 <left> <top> <right> <bottom>
//   ready
// Then it reads lines: "select" clicks the second slot and prints "ready"
// once the dialog has handled it; anything else cancels the dialog, closes
// the program and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <string>

namespace SetsDialogProbe {
namespace {

constexpr WPARAM kUtilitiesTaskCommand = 305;
constexpr int kFirstUtilityButton = 1055;
constexpr int kConfigureButton = 1411;
constexpr int kFirstSlot = 1256;
constexpr int kSecondSlot = 1257;
// 0x7E57000A and 0x7E57000B: the test utility and the broken one, the
// current set's buttons.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,560\r\nPlace=0,460\r\n"
                                  "[UtilitySets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                  "SetName1=Tests\r\nSetButtons1=2119630858,0,2119630859,0\r\nCurrentSet=1\r\n";

std::string TextOf(HWND window)
{
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

LUMO_PROBE(SetsDialog)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.LeaveQuestionsUnscripted();
    if (!probe::StartFreshCopy(program, std::wstring(fixture::kPlugins) + L" TestUtilities.dlu", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow)
        return probe::Fail(program, "no main window");
    PostMessageA(mainWindow, WM_COMMAND, kUtilitiesTaskCommand, 0);
    HWND first = probe::WaitForWindow([mainWindow] {
        HWND button = runtest::FindTaskControl(mainWindow, "UtilTask", kFirstUtilityButton);
        return TextOf(button) == "Test Utility" ? button : nullptr;
    });
    if (!first)
        return probe::Fail(program, "the Utilities task shows no test utility", true);
    PostMessageA(GetParent(first), WM_COMMAND, MAKEWPARAM(kConfigureButton, BN_CLICKED), 0);
    HWND dialog = runtest::WaitForDialog(program, L"Configure Button Sets");
    if (!dialog)
        return probe::Fail(program, "the button set dialog did not open", true);
    runtest::MoveClearAbove(dialog, mainWindow);
    probe::KeepOnTop(dialog);
    runtest::Settle(dialog);
    probe::PrintWindowRect("dialog", dialog);
    probe::PrintWindowRect("slot0", GetDlgItem(dialog, kFirstSlot));
    probe::PrintWindowRect("slot1", GetDlgItem(dialog, kSecondSlot));
    probe::PrintReady();
    std::string line;
    while (probe::ReadInputLine(line) && line == "select") {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSecondSlot, BN_CLICKED), 0);
        runtest::Settle(dialog);
        probe::PrintReady();
    }
    runtest::PressButton(dialog, IDCANCEL);
    if (!runtest::WaitUntil([dialog] { return !IsWindow(dialog); }))
        return probe::Fail(program, "Cancel did not close the button set dialog");
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace SetsDialogProbe
