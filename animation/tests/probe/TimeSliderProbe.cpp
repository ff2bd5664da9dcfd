// A test helper for the screenshot check of the time slider.  X tools see no
// Win32 classes, so this program, run in the same Wine prefix, starts a
// private copy of Lumo with a fresh ini file, finds its "TimeSlider" window
// and prints, in screen pixels:
//   slider <left> <top> <right> <bottom>
//   thumb <left> <top> <right> <bottom>
//   prev <left> <top> <right> <bottom>      the "<" button
//   next <left> <top> <right> <bottom>      the ">" button
//   ready
// Then it reads lines: "animate" switches animate mode on with the Animate
// command (code 1, as the time panel sends it) and prints "ready" again;
// anything else closes the program, prints "exit <code>" and ends (0 when
// the program started, showed its slider and ended with code 0).
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace TimeSliderProbe {
namespace {

constexpr const char* kSliderClass = "TimeSlider";
constexpr const char* kThumbClass = "TimeSliderThumb";
constexpr int kPrevButton = 50020;
constexpr int kNextButton = 50022;
constexpr int kAnimateCommand = 50024;
constexpr WORD kFromTimePanel = 1;
constexpr const char* kAnimateLine = "animate";
// The lower left of the screen, as the viewport probe does: clear of the
// start-up screens of parallel runs.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";

// The slider once it is shown and laid out.
HWND FindShownSlider(HWND mainWindow)
{
    HWND slider = probe::FindChild(mainWindow, kSliderClass);
    RECT rect{};
    return slider && IsWindowVisible(slider) && GetWindowRect(slider, &rect) && rect.right > rect.left ? slider
                                                                                                       : nullptr;
}

} // namespace

LUMO_PROBE(TimeSlider)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = program.WaitForMainWindow();
    HWND slider = mainWindow ? probe::WaitForWindow([mainWindow] { return FindShownSlider(mainWindow); }) : nullptr;
    if (!slider)
        return probe::Fail(program, "no visible time slider");
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("slider", slider);
    probe::PrintWindowRect("thumb", probe::FindChild(slider, kThumbClass));
    probe::PrintWindowRect("prev", GetDlgItem(slider, kPrevButton));
    probe::PrintWindowRect("next", GetDlgItem(slider, kNextButton));
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && line.rfind(kAnimateLine, 0) == 0) {
        PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(kAnimateCommand, kFromTimePanel), 0);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TimeSliderProbe
