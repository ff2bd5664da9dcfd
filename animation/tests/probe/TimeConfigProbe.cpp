// A test helper for the screenshot check of Time Configuration.  It starts
// a private copy of Lumo whose scripted answer to its dialog is a command
// the dialog ignores, so that the dialog stays open for the probe to work
// as a user would.  The seam ends a scripted dialog still open ten seconds
// after it drove it; while the dialog is open the probe has the seam drive
// it again every few seconds (its drive message), which starts those ten
// seconds anew, so a slow screen capture never meets the watchdog.  It opens the
// dialog with the main window's command 329 and prints, in screen pixels:
//   placed <left> <top> <right> <bottom>   the dialog where it opened
//   main <left> <top> <right> <bottom>     the main window
//   dialog <left> <top> <right> <bottom>   the dialog moved clear above it
//   ready
// (The X server of the tests has no window manager: a dialog over the
// viewports stays black on its screen, so the probe moves it clear before
// it is looked at.)  Then it reads lines: "end <text>" types the text into
// the End Time field, presses Enter and then OK, and prints "closed" once
// the dialog is gone; "time <text>" types the text into the time panel's
// time field, presses Enter and prints "field <text>" with what the field
// shows once it settles; each ends with "ready".  Anything else closes the
// program, prints "exit <code>" and ends.
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <cstdio>
#include <string>

namespace TimeConfigProbe {
namespace {

constexpr int kTimeConfigCommand = 329;
constexpr int kEndEdit = 1240;
constexpr const char* kPanelClass = "TimePanel";
constexpr int kTimeField = 60007;
constexpr const char* kEndLine = "end ";
constexpr const char* kTimeLine = "time ";
constexpr int kFieldLimit = 64;
constexpr DWORD kSettleMs = 100;
constexpr int kSettleTries = 50;
// The dialog's answer, a command no control of it has, and No to saving
// the changed scene when the program closes.
constexpr const wchar_t* kAnswers = L"0,NO";
constexpr const char* kFreshIni = "[WindowState]\r\nSize=800,560\r\nPlace=0,460\r\n";

HWND FindTimeField(HWND mainWindow)
{
    HWND panel = probe::FindChild(mainWindow, kPanelClass);
    for (HWND child = panel ? GetWindow(panel, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HWND field = GetDlgItem(child, kTimeField))
            return field;
    }
    return nullptr;
}

std::string TextOf(HWND window)
{
    char text[kFieldLimit] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Types into a field, presses Enter and waits until the program has
// rewritten the text; answers what it shows then.
std::string Type(HWND field, const std::string& text)
{
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
    std::string shown = text;
    for (int i = 0; i < kSettleTries && shown == text; i++) {
        Sleep(kSettleMs);
        shown = TextOf(field);
    }
    return shown;
}

void SetEndAndClose(HWND dialog, const std::string& text)
{
    Type(GetDlgItem(dialog, kEndEdit), text);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < kSettleTries && IsWindow(dialog); i++)
        Sleep(kSettleMs);
    std::printf("%s\n", IsWindow(dialog) ? "open" : "closed");
    std::fflush(stdout);
}

} // namespace

LUMO_PROBE(TimeConfig)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"", kAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND field = mainWindow ? probe::WaitForWindow([mainWindow] { return FindTimeField(mainWindow); }) : nullptr;
    if (!field)
        return probe::Fail(program, "no main window with the time panel's field", true);
    PostMessageA(mainWindow, WM_COMMAND, kTimeConfigCommand, 0);
    HWND dialog = runtest::WaitForDialog(program, L"Time Configuration");
    if (!dialog)
        return probe::Fail(program, "Time Configuration did not open", true);
    runtest::KeepDialogDriven driven(dialog);
    probe::PrintWindowRect("placed", dialog);
    probe::PrintWindowRect("main", mainWindow);
    runtest::MoveClearAbove(dialog, mainWindow);
    probe::PrintWindowRect("dialog", dialog);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line)) {
        if (line.rfind(kEndLine, 0) == 0) {
            SetEndAndClose(dialog, line.substr(std::string(kEndLine).size()));
        } else if (line.rfind(kTimeLine, 0) == 0) {
            std::printf("field %s\n", Type(field, line.substr(std::string(kTimeLine).size())).c_str());
            std::fflush(stdout);
        } else {
            break;
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TimeConfigProbe
