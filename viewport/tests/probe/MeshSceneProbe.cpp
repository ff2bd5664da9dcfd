// A test helper for the screenshot checks of an opened scene.  It starts a
// private copy of Lumo with a fresh ini file and the fixture scene on its
// command line, finds its "ViewPanel" window and prints, in screen pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per viewport slot
//   ready
// With "--light R,G,B" FixtureScene.gup adds a Test Light of that colour in
// front of the scene.  With "--merge" the copy starts with an empty scene
// and the fixture comes in through File Merge, its file dialog and its
// object list (Select All, OK), before the lines are printed, and closing
// answers No to saving the changed scene.  The probe then waits for a line
// on standard input, closes the program and prints "exit <code>".  Its own
// exit code is 0 when the program started, showed its panel and ended with
// code 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <cstring>
#include <string>

namespace MeshSceneProbe {
namespace {

// The lower left of the screen, as the four-viewport probe places it, but
// larger, so the scene's small objects cover enough pixels.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,520\r\nPlace=0,500\r\n";
constexpr WPARAM kMergeCommand = 40195;
constexpr int kSelectAllButton = 1108;
constexpr const wchar_t* kSaveQuestionTitle = L"lumo";

// File Merge of the scene through the real dialogs; false when a dialog
// did not show or stayed.
bool MergeThroughTheDialogs(const ProgramCopy& program, HWND mainWindow, const std::wstring& scene)
{
    PostMessageW(mainWindow, WM_COMMAND, kMergeCommand, 0);
    if (!runtest::ChooseInFileDialog(program, L"Merge File", scene))
        return false;
    HWND list = runtest::WaitForDialog(program, L"Merge - fixture.lumo");
    if (!list)
        return false;
    runtest::PressButton(list, kSelectAllButton);
    runtest::PressButton(list, IDOK);
    return probe::WaitForWindow([list] { return IsWindow(list) ? nullptr : list; }) != nullptr &&
           runtest::Settle(mainWindow);
}

} // namespace

LUMO_PROBE(MeshScene)
{
    const bool light = argc == 3 && std::strcmp(argv[1], "--light") == 0;
    const bool merge = argc == 2 && std::strcmp(argv[1], "--merge") == 0;
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", light ? fixture::kReportPlugins : fixture::kPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    const std::wstring environment = light ? L"LUMO_FIXTURE_LIGHT=" + lumotest::Widen(argv[2]) : L"";
    if (merge)
        program.LeaveQuestionsUnscripted();
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(merge ? L"" : L"\"" + scene + L"\"", L"", environment))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (mainWindow && light)
        mainWindow = probe::WaitForFixtureStarted(mainWindow);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel", true);
    if (merge && !MergeThroughTheDialogs(program, mainWindow, scene))
        return probe::Fail(program, "File Merge did not run through its dialogs", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    if (merge) {
        // The merge changed the scene: No to the question whether to save it.
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        if (HWND question = runtest::WaitForDialog(program, kSaveQuestionTitle))
            runtest::PressButton(question, IDNO);
        program.Wait();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace MeshSceneProbe
