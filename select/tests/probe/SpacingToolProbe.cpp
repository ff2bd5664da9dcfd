// A test helper for the screenshot check of the spacing tool's dialog.  It
// opens the fixture scene in a private copy of Lumo, selects all, opens the
// spacing tool and prints, in screen pixels,
//   dialog <left> <top> <right> <bottom>   the dialog
//   startlock <l> <t> <r> <b>              the start offset's lock button
//   endlock <l> <t> <r> <b>                the end offset's lock button
//   ready
// Then it reads lines: "lock" clicks the start offset's lock and prints
// "ready"; anything else closes the dialog (its Close button) and the program
// (answering No to saving), printing "exit <code>".  Its exit code is 0
// only when the copy ended cleanly.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace SpacingToolProbe {
namespace {

constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kSpacingTool = 30;
constexpr int kStartLock = 1014;
constexpr int kEndLock = 1018;
constexpr int kClose = 1027;
constexpr const wchar_t* kAnswers = L"NO,NO";

HWND FindSpacingTool(DWORD process)
{
    return runtest::FindWindowOfProcess(process, L"#32770", L"Spacing Tool");
}

} // namespace

LUMO_PROBE(SpacingTool)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    if (!program.Start(L"\"" + scene + L"\"", kAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow)
        return probe::Fail(program, "no main window", true);
    PostMessageA(mainWindow, WM_COMMAND, kSelectAll, 0);
    PostMessageA(mainWindow, WM_COMMAND, kSpacingTool, 0);
    const DWORD process = program.ProcessId();
    HWND tool = probe::WaitForWindow([process] { return FindSpacingTool(process); });
    if (!tool)
        return probe::Fail(program, "the spacing tool did not open", true);
    runtest::MoveClearAbove(tool, mainWindow);
    probe::PrintWindowRect("dialog", tool);
    probe::PrintWindowRect("startlock", GetDlgItem(tool, kStartLock));
    probe::PrintWindowRect("endlock", GetDlgItem(tool, kEndLock));
    probe::PrintReady();
    std::string line;
    // The buttons are clicked as the mouse clicks them, which activates the
    // dialog first: the tool ignores its commands while it is not the active
    // window, and a program starting beside this one takes that away.
    while (probe::ReadInputLine(line) && line == "lock") {
        runtest::ClickButton(tool, kStartLock);
        if (!runtest::WaitUntil([tool] { return IsDlgButtonChecked(tool, kStartLock) == BST_CHECKED; }))
            return probe::Fail(program, "the start lock did not close", true);
        probe::PrintReady();
    }
    runtest::ClickButton(tool, kClose);
    if (!runtest::WaitUntil([tool] { return !IsWindow(tool); }))
        return probe::Fail(program, "the spacing tool did not close", true);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace SpacingToolProbe
