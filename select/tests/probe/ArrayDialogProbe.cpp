// A test helper for the screenshot check of the Array dialog.  It opens the
// fixture scene in a private copy of Lumo, selects all, opens the Array
// dialog and prints, in screen pixels,
//   dialog <left> <top> <right> <bottom>   the dialog
//   uniform <l> <t> <r> <b>                the Uniform check box
//   reorient <l> <t> <r> <b>               the Re-Orient check box
//   field <l> <t> <r> <b>                  each edit and spinner of the Scale row
//   ready
// Then it reads lines: "uniform" clicks the Uniform check box and prints
// "ready" once it is checked; anything else cancels the dialog and closes
// the program (answering No to saving), printing "exit <code>".  Its exit
// code is 0 only when the copy ended cleanly.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <string>

namespace ArrayDialogProbe {
namespace {

constexpr WPARAM kSelectAll = 40021;
constexpr WPARAM kArray = 40114;
constexpr int kUniform = 1098;
constexpr int kReorient = 1097;
// The Scale row: increment X, Y, Z and total X, Y, Z edits with their
// spinners.
constexpr int kScaleFields[] = {1083, 1084, 1089, 1090, 1095, 1096, 1107, 1112, 1108, 1115, 1109, 1118};
// The dialog's answer, a command no control of it has, then No to any
// question about saving the scene.
constexpr const wchar_t* kAnswers = L"0,NO";

} // namespace

LUMO_PROBE(ArrayDialog)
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
    PostMessageA(mainWindow, WM_COMMAND, kArray, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Array");
    if (!dialog)
        return probe::Fail(program, "the Array dialog did not open", true);
    {
        runtest::KeepDialogDriven driven(dialog);
        runtest::MoveClearAbove(dialog, mainWindow);
        probe::PrintWindowRect("dialog", dialog);
        probe::PrintWindowRect("uniform", GetDlgItem(dialog, kUniform));
        probe::PrintWindowRect("reorient", GetDlgItem(dialog, kReorient));
        for (int id : kScaleFields)
            probe::PrintWindowRect("field", GetDlgItem(dialog, id));
        probe::PrintReady();
        std::string line;
        while (probe::ReadInputLine(line) && line == "uniform") {
            runtest::ClickButton(dialog, kUniform);
            if (!runtest::WaitUntil([dialog] { return IsDlgButtonChecked(dialog, kUniform) == BST_CHECKED; }))
                return probe::Fail(program, "the Uniform check box was not checked", true);
            probe::PrintReady();
        }
        runtest::PressButton(dialog, IDCANCEL);
        if (!runtest::WaitUntil([dialog] { return !IsWindow(dialog); }))
            return probe::Fail(program, "the Array dialog did not close", true);
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace ArrayDialogProbe
