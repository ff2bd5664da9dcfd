// A test helper for the screenshot check of an xref scene's display
// switches.  Run in the build's Wine prefix, it starts a private copy of
// Lumo with the fixture scene and Box01 selected, opens File > XRef Scenes
// and makes the selection an xref scene of its own file with Convert
// Selected (its Save File As dialog), keeping the dialog open, clear of the
// main window, with the entry selected.  It prints, in screen pixels,
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// Then, one line of standard input at a time, each answered with "ready"
// once the copy has handled it: "visible" clicks the dialog's Visible
// switch; "add" presses Add and chooses a second copy of the fixture scene
// in the open dialog, which then joins the list.
// Any other line closes the program and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace XRefSceneProbe {
namespace {

constexpr WPARAM kXRefScenesCommand = 40368;
constexpr int kSceneList = 1685;
constexpr int kConvertSelected = 1732;
constexpr int kVisible = 1688;
constexpr int kAdd = 1686;
// The question whether to save the changed scene, as the program asks it
// on exit.
constexpr const wchar_t* kSaveQuestionTitle = L"lumo";
// As the other xref probe: the lower left of the screen.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

HWND AddScene(ProgramCopy& program, HWND mainWindow, const std::wstring& file)
{
    PostMessageW(mainWindow, WM_COMMAND, kXRefScenesCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"XRef Scenes");
    if (!dialog)
        return nullptr;
    runtest::MoveClearAbove(dialog, mainWindow);
    runtest::PressButton(dialog, kConvertSelected);
    if (!runtest::ChooseInFileDialog(program, L"Save File As", file) ||
        !runtest::WaitUntil([dialog] { return SendDlgItemMessageW(dialog, kSceneList, LB_GETCOUNT, 0, 0) == 1; }))
        return nullptr;
    return runtest::PickListLine(dialog, kSceneList, L"box") ? dialog : nullptr;
}

} // namespace

LUMO_PROBE(XRefScene)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    const std::wstring converted = dir.File(L"box.lumo");
    const std::wstring added = fixture::CopyScene(dir.Path(), L"street.lumo", &error);
    if (added.empty())
        return probe::Fail(program, "no copy of the fixture scene to add: " + error);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    // The file dialog of Convert Selected shows for real.
    program.LeaveQuestionsUnscripted();
    const std::wstring report = dir.File(L"report.txt");
    if (!runtest::WriteAutorunLines(dir, {"select $Box01"}) ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", L"", L"LUMO_FIXTURE_SCREEN=" + report))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel || !runtest::WaitForPostedHandled(program))
        return probe::Fail(program, "no visible viewport panel", true);
    // The dialogs first: the main window kept on top would hide them.
    HWND dialog = AddScene(program, mainWindow, converted);
    if (!dialog || !runtest::WaitForPostedHandled(program))
        return probe::Fail(program, "the XRef Scenes dialog did not convert the selection", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line == "visible") {
            runtest::ClickButton(dialog, kVisible);
        } else if (line == "add") {
            runtest::PressButton(dialog, kAdd);
            if (!runtest::ChooseInFileDialog(program, L"XRef", added) || !runtest::WaitUntil([dialog] {
                    return SendDlgItemMessageW(dialog, kSceneList, LB_GETCOUNT, 0, 0) == 2;
                }))
                return probe::Fail(program, "Add did not list the chosen scene", true);
        } else {
            break;
        }
        if (!runtest::WaitForPostedHandled(program))
            return probe::Fail(program, "the program did not handle \"" + line + "\"", true);
        probe::PrintReady();
    }
    runtest::PressButton(dialog, IDOK);
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(program, kSaveQuestionTitle))
        runtest::PressButton(question, IDNO);
    const long code = program.Wait();
    std::printf("exit %ld\n", code);
    std::fflush(stdout);
    return code == 0 ? 0 : 1;
}

} // namespace XRefSceneProbe
