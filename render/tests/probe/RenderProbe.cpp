// A test helper for the real program's render command.  X tools see no
// Win32 classes, so this program, run in the same Wine prefix, starts a
// private copy of Lumo with the test renderer in its plug-in folder, sends
// the main window's render command (50031) and the command that shows the
// last rendering (319), finds the frame buffer window and prints, in screen
// pixels:
//   frame <left> <top> <right> <bottom>     the window's client area
//   ready
// Told "dialog", it opens the render dialog (40026) beside the frame, asks
// it to be 200 pixels wider and as tall as the screen allows, and prints
//   dialog <left> <top> <right> <bottom>    the dialog's rectangle
//   widths <before> <after>                 its width before and after
//   title<n> <left> <top> <right> <bottom>  each rollup page title the
//                                           rollup shows whole
//   image<id> <left> <top> <right> <bottom> the copy (1592) and lock-view
//                                           (1049) buttons
//   ready
// Told "quit" (or at the end of its input), it closes the program and
// prints "exit <code>".  Its own exit code is 0 when the program started,
// rendered, showed the frame and ended with code 0.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const wchar_t* kFrameWindowClass = L"LumoFrameBuffer";
constexpr WPARAM kRenderCommand = 50031;
constexpr WPARAM kShowLastRenderingCommand = 319;
constexpr WPARAM kRenderDialogCommand = 40026;
constexpr const wchar_t* kDialogClass = L"#32770";
constexpr const wchar_t* kRenderDialogTitle = L"Render Scene";
constexpr const char* kRollupClass = "RollupWindow";
constexpr const char* kRollupTitleClass = "RollupPanelTitle";
// The dialog beside the frame window, which is 640 pixels wide.
constexpr int kDialogLeft = 660;
constexpr int kWiderBy = 200;
constexpr int kDialogHeight = 1000;
// The main window at the lower left, clear of the frame window that is
// moved to the top left.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
// Loading the renderer and rendering take longer than showing a window.
constexpr DWORD kWaitMs = 20000;
// The program's log says why a render did not happen.
constexpr bool kWithLog = true;

// Paints the window and its children now, in the program's own thread,
// and returns once they are painted: after a move or a resize a loaded
// machine may leave them unpainted for longer than any fixed wait.
void PaintNow(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

int Width(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

// The frame's buttons that show a lock image: copy settings, lock view.
constexpr int kImageButtons[] = {1592, 1049};

// Opens the render dialog, tries to widen it and prints what it shows;
// null when it did not open.
HWND ShowRenderDialog(HWND mainWindow, DWORD processId)
{
    PostMessageA(mainWindow, WM_COMMAND, kRenderDialogCommand, 0);
    HWND dialog = probe::WaitForWindow(
        [processId] { return runtest::FindWindowOfProcess(processId, kDialogClass, kRenderDialogTitle); }, kWaitMs);
    if (!dialog)
        return nullptr;
    SetWindowPos(dialog, HWND_TOPMOST, kDialogLeft, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    const int before = Width(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, before + kWiderBy, kDialogHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintNow(dialog);
    probe::PrintWindowRect("dialog", dialog);
    std::printf("widths %d %d\n", before, Width(dialog));
    RECT shown{};
    if (HWND rollup = probe::FindChild(dialog, kRollupClass))
        GetWindowRect(rollup, &shown);
    int index = 0;
    for (HWND title : probe::FindChildren(dialog, kRollupTitleClass)) {
        RECT rect{};
        GetWindowRect(title, &rect);
        if (!IsWindowVisible(title) || rect.top < shown.top || rect.bottom > shown.bottom)
            continue;
        const std::string name = "title" + std::to_string(index++);
        probe::PrintWindowRect(name.c_str(), title);
    }
    for (int id : kImageButtons) {
        if (HWND button = GetDlgItem(dialog, id))
            probe::PrintWindowRect(("image" + std::to_string(id)).c_str(), button);
    }
    probe::PrintReady();
    return dialog;
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo TestRenderer.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start", kWithLog);
    HWND mainWindow = probe::WaitForShownMainWindow(program, kWaitMs);
    if (!mainWindow ||
        !probe::WaitForWindow([mainWindow] { return FindWindowExA(mainWindow, nullptr, kViewPanelClass, nullptr); },
                              kWaitMs))
        return probe::Fail(program, "no main window with its viewports", kWithLog);

    // Posted after the window is shown, the commands queue behind the
    // program's posted start-up step, which makes a viewport active.
    PostMessageA(mainWindow, WM_COMMAND, kRenderCommand, 0);
    PostMessageA(mainWindow, WM_COMMAND, kShowLastRenderingCommand, 0);
    const DWORD processId = program.ProcessId();
    HWND frame = probe::WaitForWindow(
        [processId] { return runtest::FindWindowOfProcess(processId, kFrameWindowClass, nullptr); }, kWaitMs);
    if (!frame)
        return probe::Fail(program, "no frame buffer window", kWithLog);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    PaintNow(frame);
    probe::PrintClientRect("frame", frame);
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && line == "dialog") {
        if (!ShowRenderDialog(mainWindow, processId))
            return probe::Fail(program, "no render dialog", kWithLog);
    }
    return probe::CloseAndReport(program, mainWindow);
}
