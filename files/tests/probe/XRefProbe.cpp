// A test helper for the screenshot check of xref objects.  Run in the
// build's Wine prefix, it starts a private copy of Lumo whose autorun script
// adds Box01 of a copy of the fixture scene (source.lumo) as an xref object
// and saves the scene as xscene.lumo, redraws the views, finds the viewport
// panel and prints, in screen pixels,
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// Then, one line of standard input at a time: "objects" opens File > XRef
// Objects, prints "files <count>" (the files it lists), closes the dialog
// and prints "ready"; any other line closes the program and prints
// "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace XRefProbe {
namespace {

constexpr WPARAM kXRefObjectsCommand = 40376;
constexpr WPARAM kRedrawAllViewsCommand = 40130;
// The exit's save question, as the script's additions leave the scene.
constexpr const wchar_t* kAnswers = L"NO";
constexpr int kXRefFileList = 1685;
// As the Reset probe: the lower left of the screen.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

bool ListFiles(ProgramCopy& program, HWND mainWindow)
{
    PostMessageA(mainWindow, WM_COMMAND, kXRefObjectsCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"XRef Objects");
    if (!dialog)
        return false;
    std::printf("files %d\n", static_cast<int>(SendDlgItemMessageW(dialog, kXRefFileList, LB_GETCOUNT, 0, 0)));
    runtest::PressButton(dialog, IDOK);
    return runtest::WaitUntil([dialog] { return !IsWindow(dialog); });
}

} // namespace

LUMO_PROBE(XRef)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring source = fixture::CopyScene(dir.Path(), L"source.lumo", &error);
    if (source.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    const std::wstring saved = dir.File(L"xscene.lumo");
    program.AddPlugins(L"plugins", fixture::kPlugins);
    if (!runtest::WriteAutorun(dir, "objXRefs.addNewXRefObject(" + runtest::ScriptString(source) +
                                        ", \"Box01\", false)\nsaveKivFile(" + runtest::ScriptString(saved) + ")\n") ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"", kAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    if (!runtest::WaitUntil([&] { return runtest::FileExists(saved); }) || !runtest::Settle(mainWindow))
        return probe::Fail(program, "the autorun script did not run", true);
    // A script draws nothing by itself: the views show its work once redrawn.
    PostMessageA(mainWindow, WM_COMMAND, kRedrawAllViewsCommand, 0);
    runtest::Settle(mainWindow);
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "objects") {
            if (!ListFiles(program, mainWindow))
                return probe::Fail(program, "the XRef Objects dialog did not open", true);
        } else {
            break;
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace XRefProbe
