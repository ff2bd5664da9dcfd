// A test helper for the screenshot check of a viewport layout kept in a
// scene file.  A first private copy of Lumo opens the fixture scene; its
// fixture plug-in gives the panel layout 0x43 (three slots), makes the
// active viewport look through a Test Camera and shows a flat-coloured
// background image (RGB 220, 60, 160) in it, and with "maximized" as the
// argument then shows that viewport alone.  Once the panel shows that, the
// File Save command saves the scene and the copy is closed.  A second
// copy opens the saved scene from its command line and this helper prints,
// in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per shown slot
//   ready
// Both copies carry the fixture plug-in with a scene report: the report's
// file appears at the end of the copy's start-up, once the scene is open
// and the plug-in has done what it was asked.  The slots are looked at only
// from then on: while a layout is applied its slots show one by one.
// It then waits for a line on standard input, closes the second copy and
// prints "exit <code>".  Its own exit code is 0 when both copies ran, the
// scene was saved and the second copy showed its panel and ended with 0.
#include <testsupport/BmpImage.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace SavedLayoutProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
// No to saving the changed scene at a close.
constexpr const wchar_t* kAnswers = L"NO";
constexpr const wchar_t* kThreeVerticalRight = L"LUMO_FIXTURE_LAYOUT=67"; // 0x43
constexpr WPARAM kFileSaveCommand = 40006;
constexpr int kThreeSlots = 3;
constexpr const char* kSlotClass = "Label";
constexpr int kImageWidth = 64;
constexpr int kImageHeight = 48;
constexpr unsigned char kRed = 220;
constexpr unsigned char kGreen = 60;
constexpr unsigned char kBlue = 160;

FILETIME WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

int ShownSlots(HWND panel)
{
    int shown = 0;
    for (HWND slot : probe::FindChildren(panel, kSlotClass))
        shown += IsWindowVisible(slot) ? 1 : 0;
    return shown;
}

// The first copy: the fixture scene with the layout, camera and background
// (and the maximize), saved over itself by the File Save command once the
// panel shows the layout.  Answers the saved scene, or empty with the
// reason in `error`.
std::wstring WriteScene(const lumotest::TempDir& dir, bool maximized, std::string* error)
{
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", error);
    const std::wstring image = dir.File(L"flat.bmp");
    const std::wstring started = dir.File(L"started.txt");
    std::wstring environment = std::wstring(kThreeVerticalRight) +
                               L"\nLUMO_FIXTURE_CAMERA=1\nLUMO_FIXTURE_BACKGROUND=" + image + L"\nLUMO_SCENE_REPORT=" +
                               started;
    if (maximized)
        environment += L"\nLUMO_FIXTURE_MAXIMIZE=1";
    if (scene.empty() ||
        !lumotest::WriteFileBytes(image, lumotest::FlatBmp(kImageWidth, kImageHeight, kRed, kGreen, kBlue)) ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kAnswers, environment)) {
        if (error && error->empty())
            *error = "the first copy did not start";
        return L"";
    }
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow && !runtest::WaitUntil([&started] { return runtest::FileExists(started); }))
        mainWindow = nullptr;
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    const int slots = maximized ? 1 : kThreeSlots;
    const bool laidOut = panel && runtest::WaitUntil([panel, slots] { return ShownSlots(panel) == slots; });
    const FILETIME before = WriteTime(scene);
    if (laidOut)
        PostMessageA(mainWindow, WM_COMMAND, kFileSaveCommand, 0);
    const bool saved = laidOut && runtest::WaitUntil([&scene, &before] {
                           const FILETIME now = WriteTime(scene);
                           return CompareFileTime(&now, &before) != 0;
                       });
    if (mainWindow)
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    if (!saved || code != 0) {
        if (error)
            *error = std::string(laidOut ? "" : "the first copy never showed the layout; ") +
                     (saved ? "" : "the first copy saved nothing; ") + "it ended with " + std::to_string(code) +
                     "; questions: " + program.Transcript() +
                     "; log: " + lumotest::ReadFileBytes(program.File(L"lumo.log"));
        return L"";
    }
    return scene;
}

} // namespace

LUMO_PROBE(SavedLayout)
{
    const bool maximized = argc > 1 && std::string(argv[1]) == "maximized";
    lumotest::TempDir first;
    std::string error;
    const std::wstring saved = WriteScene(first, maximized, &error);
    if (saved.empty()) {
        std::printf("error: %s\n", error.c_str());
        return probe::kFailed;
    }

    lumotest::TempDir second;
    ProgramCopy program(second);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring started = second.File(L"started.txt");
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + saved + L"\"", kAnswers, L"LUMO_SCENE_REPORT=" + started))
        return probe::Fail(program, "the second copy did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow && !runtest::WaitUntil([&started] { return runtest::FileExists(started); }))
        return probe::Fail(program, "the second copy never ended its start-up", true);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel", true);
    const int slots = maximized ? 1 : kThreeSlots;
    runtest::WaitUntil([panel, slots] { return ShownSlots(panel) == slots; });
    probe::KeepOnTop(mainWindow);
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : probe::FindChildren(panel, kSlotClass)) {
        if (IsWindowVisible(slot))
            probe::PrintWindowRect("slot", slot);
    }
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace SavedLayoutProbe
