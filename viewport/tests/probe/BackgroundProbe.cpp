// A test helper for the screenshot check of a viewport background image.
// It writes a flat-coloured BMP (RGB 220, 60, 160), starts a private copy
// of Lumo with a fresh ini file; FixtureScene.gup then gives the viewports
// that image as their background and shows it in the active viewport
// (bottom right).  It finds the "ViewPanel" window and prints, in screen
// pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// It then waits for a line on standard input, closes the program and
// prints "exit <code>".  Its own exit code is 0 when the program started,
// showed its panel and ended with code 0.
#include <testsupport/BmpImage.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace BackgroundProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
// No to saving the scene the background changed, at the close.
constexpr const wchar_t* kAnswers = L"NO";
constexpr int kImageWidth = 64;
constexpr int kImageHeight = 48;
constexpr unsigned char kRed = 220;
constexpr unsigned char kGreen = 60;
constexpr unsigned char kBlue = 160;

} // namespace

LUMO_PROBE(Background)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring image = dir.File(L"flat.bmp");
    if (!lumotest::WriteFileBytes(image, lumotest::FlatBmp(kImageWidth, kImageHeight, kRed, kGreen, kBlue)) ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"", kAnswers, L"LUMO_FIXTURE_BACKGROUND=" + image))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace BackgroundProbe
