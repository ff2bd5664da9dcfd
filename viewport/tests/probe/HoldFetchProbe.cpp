// A test helper for the screenshot check of a maximized panel kept in a
// scene file.  It starts a private copy of Lumo with a fresh ini file,
// maximizes the active viewport (the maximize command), holds the scene
// (the scene goes to the hold file through the program's save), restores
// the four viewports and fetches the scene again (its question answered
// Yes), so the panel comes back from the file.  It then prints, in screen
// pixels:
//   panel <left> <top> <right> <bottom>
//   slot <left> <top> <right> <bottom>     one line per shown viewport slot
//   ready
// and waits for a line on standard input, closes the program and prints
// "exit <code>".  Its own exit code is 0 when every step showed the slots
// it should and the program ended with code 0.
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>
#include <vector>

namespace HoldFetchProbe {
namespace {

constexpr DWORD kSettleMs = 500;
constexpr const char* kViewPanelClass = "ViewPanel";
constexpr const char* kSlotWindowClass = "Label";
constexpr size_t kSlotCount = 4;
constexpr WPARAM kMaximizeCommand = 50026;
constexpr WPARAM kHoldCommand = 40087;
constexpr WPARAM kFetchCommand = 40088;
constexpr const wchar_t* kFetchAnswer = L"YES";
// The lower left of the screen, as the four viewports' probe uses it.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";

std::vector<HWND> ShownSlots(HWND panel)
{
    std::vector<HWND> shown;
    for (HWND slot : probe::FindChildren(panel, kSlotWindowClass)) {
        if (IsWindowVisible(slot))
            shown.push_back(slot);
    }
    return shown;
}

bool WaitForShownSlots(HWND panel, size_t count)
{
    return probe::WaitForWindow([panel, count] { return ShownSlots(panel).size() == count ? panel : nullptr; }) !=
           nullptr;
}

// The panel lays itself out more than once after a maximize, a restore or a
// fetch: `count` slots count once they still show a moment later.
bool WaitForSteadySlots(HWND panel, size_t count)
{
    bool steady = false;
    for (DWORD waited = 0; !steady && waited < probe::kWindowWaitMs; waited += kSettleMs) {
        steady = WaitForShownSlots(panel, count);
        Sleep(kSettleMs);
        steady = steady && ShownSlots(panel).size() == count;
    }
    return steady;
}

} // namespace

LUMO_PROBE(HoldFetch)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) || !program.Start(L"", kFetchAnswer))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForWindow([mainWindow] {
        HWND found = probe::FindChild(mainWindow, kViewPanelClass);
        return found && ShownSlots(found).size() == kSlotCount ? found : nullptr;
    })
                            : nullptr;
    if (!panel)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    PostMessageA(mainWindow, WM_COMMAND, kMaximizeCommand, 0);
    if (!WaitForSteadySlots(panel, 1))
        return probe::Fail(program, "the maximize command showed no single slot");
    SendMessageA(mainWindow, WM_COMMAND, kHoldCommand, 0);
    PostMessageA(mainWindow, WM_COMMAND, kMaximizeCommand, 0);
    if (!WaitForSteadySlots(panel, kSlotCount))
        return probe::Fail(program, "restoring showed no four slots");
    PostMessageA(mainWindow, WM_COMMAND, kFetchCommand, 0);
    if (!WaitForSteadySlots(panel, 1))
        return probe::Fail(program, "the fetched scene did not bring the maximized viewport back", true);
    probe::PrintWindowRect("panel", panel);
    for (HWND slot : ShownSlots(panel))
        probe::PrintWindowRect("slot", slot);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace HoldFetchProbe
