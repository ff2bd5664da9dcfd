// A test helper for the screenshot check of the Viewport Configuration
// dialog.  It starts a private copy of Lumo whose questions and dialogs
// show for real, opens the dialog by its main-window command, moves it
// clear above the main window, turns to its layout page and prints, in
// screen pixels:
//   dialog <left> <top> <right> <bottom>
//   ready
// On any input line it clicks the "3 VR" layout button and OK, waits for
// the dialog to close and prints the viewport panel:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per shown slot
//   ready
// On the next line it closes the program and prints "exit <code>".  Its
// own exit code is 0 when the program started, showed the dialog and the
// panel and ended with code 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <commctrl.h>

#include <string>

namespace ViewportConfigProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr WPARAM kViewportConfigurationCommand = 40023;
constexpr int kLayoutTab = 1;
constexpr int kThreeVerticalRightButton = 1098;
constexpr const char* kSlotClass = "Label";

// The shown page of the frame: its child dialog that is visible.
BOOL CALLBACK TakeShownPage(HWND child, LPARAM out)
{
    char name[16] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(child))
        return TRUE;
    *reinterpret_cast<HWND*>(out) = child;
    return FALSE;
}

HWND ShownPage(HWND dialog)
{
    HWND page = nullptr;
    EnumChildWindows(dialog, TakeShownPage, reinterpret_cast<LPARAM>(&page));
    return page;
}

void PrintShownSlots(HWND panel)
{
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : probe::FindChildren(panel, kSlotClass)) {
        if (IsWindowVisible(slot))
            probe::PrintWindowRect("slot", slot);
    }
}

} // namespace

LUMO_PROBE(ViewportConfig)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.LeaveQuestionsUnscripted();
    if (!probe::StartFreshCopy(program, fixture::kPlugins, kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel", true);
    PostMessageA(mainWindow, WM_COMMAND, kViewportConfigurationCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Viewport Configuration");
    if (!dialog)
        return probe::Fail(program, "the Viewport Configuration dialog did not open", true);
    runtest::MoveClearAbove(dialog, mainWindow);
    HWND tabs = probe::FindChild(dialog, WC_TABCONTROLA);
    if (!tabs)
        return probe::Fail(program, "the dialog has no tabs", true);
    SendMessageA(tabs, TCM_SETCURFOCUS, kLayoutTab, 0);
    runtest::Settle(dialog);
    probe::PrintWindowRect("dialog", dialog);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    HWND page = ShownPage(dialog);
    if (page) {
        PostMessageA(page, WM_COMMAND, kThreeVerticalRightButton, 0);
        runtest::Settle(page);
    }
    runtest::PressButton(dialog, IDOK);
    if (!page || !runtest::WaitUntil([dialog] { return !IsWindow(dialog); }))
        return probe::Fail(program, "the dialog did not close", true);
    probe::KeepOnTop(mainWindow);
    PrintShownSlots(panel);
    probe::PrintReady();

    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace ViewportConfigProbe
