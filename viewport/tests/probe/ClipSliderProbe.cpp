// A test helper for the screenshot check of the clipping slider and of
// LiveShade in a slot: starts a private copy of Lumo with a fresh ini file
// and the test renderer answering the interactive interface, turns
// clipping on in the top left viewport through its label menu's command,
// prints the panel and slot rectangles (screen pixels), makes the bottom
// right viewport active, opens LiveShade there (command 40702) and prints
// the viewer's rectangle as "liveshade" once the renderer has drawn, then
// "ready".  It then waits for a line on standard input, closes the program
// and prints "exit <code>".
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>

#include <string>

namespace ClipSliderProbe {
namespace {

constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr const char* kLabelClass = "Label";
constexpr WPARAM kViewportClippingCommand = 40369;
constexpr WPARAM kLiveShadeInSlotCommand = 40702;
constexpr const char* kViewerClass = "KivBitmapViewer";

// The label window of the top left slot, or with `last` of the bottom
// right one.
HWND CornerLabel(HWND panel, bool last)
{
    HWND best = nullptr;
    RECT bestRect = {};
    for (HWND label : probe::FindChildren(panel, kLabelClass)) {
        RECT r;
        GetWindowRect(label, &r);
        const bool before = r.top < bestRect.top || (r.top == bestRect.top && r.left < bestRect.left);
        if (!best || before != last) {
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
    SetEnvironmentVariableW(L"LUMO_TESTRENDERER_INTERACTIVE", L"1");
    if (!probe::StartFreshCopy(program, L"TestPlugins.dlo TestRenderer.dlo", kFreshIni))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel = mainWindow ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND label = panel ? CornerLabel(panel, false) : nullptr;
    HWND last = panel ? CornerLabel(panel, true) : nullptr;
    if (!label || !last)
        return probe::Fail(program, "no visible viewport panel");
    HWND slot = probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight);
    if (!slot)
        return probe::Fail(program, "no bottom right viewport slot");
    probe::KeepOnTop(mainWindow);
    PostMessageA(label, WM_COMMAND, kViewportClippingCommand, 0);
    PostMessageA(last, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(last, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    PostMessageA(mainWindow, WM_COMMAND, kLiveShadeInSlotCommand, 0);
    // The viewer shows at the panel's size before the panel moves it into
    // the slot: its rectangle counts only once it lies there.  The slot is
    // measured anew each time: the panel, shown, may not yet have been laid
    // out at the main window's size (its slots are then a few pixels wide).
    RECT slotRect{};
    HWND viewer = probe::WaitForWindow([&]() -> HWND {
        HWND found = probe::FindChild(panel, kViewerClass);
        RECT shown{};
        if (!found || !IsWindowVisible(found) || !GetWindowRect(found, &shown) || !GetWindowRect(slot, &slotRect))
            return nullptr;
        const bool inSlot = shown.left >= slotRect.left && shown.top >= slotRect.top && shown.right <= slotRect.right &&
                            shown.bottom <= slotRect.bottom;
        return inSlot ? found : nullptr;
    });
    if (!viewer) {
        HWND found = probe::FindChild(panel, kViewerClass);
        RECT shown{};
        if (found)
            GetWindowRect(found, &shown);
        char where[200];
        wsprintfA(where, " (viewer %p visible %d at %d %d %d %d; slot %d %d %d %d)", static_cast<void*>(found),
                  found ? IsWindowVisible(found) : 0, shown.left, shown.top, shown.right, shown.bottom, slotRect.left,
                  slotRect.top, slotRect.right, slotRect.bottom);
        return probe::Fail(program, std::string("LiveShade did not open in the slot") + where, true);
    }
    // The layout that placed the viewer: the main window's.
    probe::PrintViewportPanel(panel);
    probe::PrintWindowRect("liveshade", viewer);
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace ClipSliderProbe
