// A test helper for the screenshot check of the trackbar.  It starts a
// private copy of Lumo with a fresh ini file, the fixture scene on its
// command line and a start-up script that keys Box01 at frames 0 and 50,
// selects it and sets the trackbar's key transparency to 300 through the
// published `trackbar`.  It prints, in screen pixels:
//   slider <left> <top> <right> <bottom>
//   trackbar <left> <top> <right> <bottom>
//   ready
// It then waits for a line on standard input, closes the program, copies
// the copy's lumo.ini to the path given as its first argument (for the
// host's ini reader) and its lumo.log to the second when given, and prints
// "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <cwchar>
#include <string>

namespace TrackBarProbe {
namespace {

constexpr const char* kSliderClass = "TimeSlider";
constexpr const char* kTrackBarClass = "TrackBar";
// The keyed scene is changed: closing answers No to saving it.
constexpr const wchar_t* kCloseAnswers = L"NO";
constexpr const char* kFreshIni = "[WindowState]\r\nSize=700,460\r\nPlace=0,560\r\n";
// Keys at frames 0 and 50 (8000 ticks); the time cursor goes to frame 75,
// clear of both.  One line per script file, run in name order, so that a
// line that fails shows by its missing effect alone.
const std::vector<std::string> kScriptLines = {"select $Box01",
                                               "set animate on",
                                               "sliderTime = 0t",
                                               "move $Box01 [0,5,0]",
                                               "sliderTime = 8000t",
                                               "move $Box01 [10,0,0]",
                                               "set animate off",
                                               "sliderTime = 12000t",
                                               "trackbar.keyTransparency = 300",
                                               "trackbar.redraw(forceRedraw:true)"};

HWND FindShown(HWND mainWindow, const char* className)
{
    HWND window = probe::FindChild(mainWindow, className);
    RECT rect{};
    return window && IsWindowVisible(window) && GetWindowRect(window, &rect) && rect.right > rect.left ? window
                                                                                                       : nullptr;
}

} // namespace

LUMO_PROBE(TrackBar)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    if (!runtest::WriteAutorunLines(dir, kScriptLines) ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kCloseAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND slider =
        mainWindow ? probe::WaitForWindow([mainWindow] { return FindShown(mainWindow, kSliderClass); }) : nullptr;
    HWND bar =
        mainWindow ? probe::WaitForWindow([mainWindow] { return FindShown(mainWindow, kTrackBarClass); }) : nullptr;
    if (!slider || !bar)
        return probe::Fail(program, "no visible time slider and trackbar", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("slider", slider);
    probe::PrintWindowRect("trackbar", bar);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    const int result = probe::CloseAndReport(program, mainWindow);
    if (argc > 1)
        CopyFileW(program.File(L"lumo.ini").c_str(), lumotest::Widen(argv[1]).c_str(), FALSE);
    if (argc > 2)
        CopyFileW(program.File(L"lumo.log").c_str(), lumotest::Widen(argv[2]).c_str(), FALSE);
    return result;
}

} // namespace TrackBarProbe
