// A test helper for the screenshot check of the preference settings
// dialog.  It starts a private copy of Lumo with the modal seam left
// unscripted, sends the main window the Preferences command (60222) and
// prints, in screen pixels,
//   tabs <count>
//   dialog <left> <top> <right> <bottom>   moved clear above the main window
//   slider <left> <top> <right> <bottom>   the general page's precision slider
//   ready
// Then it reads lines: "gamma" clicks the gamma tab and prints the gamma
// page's two swatches ("pattern" 1126, "grey" 1127) and "ready"; anything
// else cancels the dialog, closes the program and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace PreferencesProbe {
namespace {

constexpr int kGammaPage = 4;
constexpr int kPrecisionSlider = 1270;
constexpr int kPatternSwatch = 1126;
constexpr int kGreySwatch = 1127;
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

// The dialog's page that holds the control, shown or not.
HWND PageWith(HWND dialog, int control)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgItem(child, control))
            return GetDlgItem(child, control);
    }
    return nullptr;
}

} // namespace

LUMO_PROBE(Preferences)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.LeaveQuestionsUnscripted();
    if (!probe::StartFreshCopy(program, fixture::kPlugins, kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow)
        return probe::Fail(program, "no main window");
    HWND dialog = runtest::OpenPreferences(program, mainWindow);
    if (!dialog)
        return probe::Fail(program, "the preferences did not open", true);
    runtest::MoveClearAbove(dialog, mainWindow);
    probe::KeepOnTop(dialog);
    runtest::Settle(dialog);
    HWND tabs = probe::FindChild(dialog, WC_TABCONTROLA);
    std::printf("tabs %d\n", tabs ? static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0);
    probe::PrintWindowRect("dialog", dialog);
    probe::PrintWindowRect("slider", PageWith(dialog, kPrecisionSlider));
    probe::PrintReady();
    std::string line;
    while (probe::ReadInputLine(line) && line == "gamma") {
        runtest::ShowTabPage(dialog, kGammaPage);
        runtest::Settle(dialog);
        probe::PrintWindowRect("pattern", PageWith(dialog, kPatternSwatch));
        probe::PrintWindowRect("grey", PageWith(dialog, kGreySwatch));
        probe::PrintReady();
    }
    runtest::PressButton(dialog, IDCANCEL);
    if (!runtest::WaitUntil([dialog] { return !IsWindow(dialog); }))
        return probe::Fail(program, "Cancel did not close the preferences");
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace PreferencesProbe
