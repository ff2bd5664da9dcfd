// A test helper for the screenshot check of the clipping slider: starts a
// private copy of Lumo with a fresh ini file, turns clipping on in the top
// left viewport through its label menu's command and prints the panel and
// slot rectangles (screen pixels) and "ready".  It then waits for a line on
// standard input, closes the program and prints "exit <code>".
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace ClipSliderProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr const char* kLabelClass = "Label";
constexpr WPARAM kViewportClippingCommand = 40369;

// The label window of the top left slot.
HWND TopLeftLabel(HWND panel)
{
    HWND best = nullptr;
    RECT bestRect = {};
    for (HWND label : probe::FindChildren(panel, kLabelClass)) {
        RECT r;
        GetWindowRect(label, &r);
        if (!best || r.top < bestRect.top || (r.top == bestRect.top && r.left < bestRect.left)) {
            best = label;
            bestRect = r;
        }
    }
    return best;
}

} // namespace

LUMO_PROBE(ClipSlider)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND label = panel ? TopLeftLabel(panel) : nullptr;
    if (!label)
        return probe::Fail(program, "no visible viewport panel");
    probe::KeepOnTop(mainWindow);
    PostMessageA(label, WM_COMMAND, kViewportClippingCommand, 0);
    probe::PrintViewportPanel(panel);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace ClipSliderProbe
