// A test helper for the screenshot check of view navigation.  Run in the
// build's Wine prefix, it opens the fixture scene in a private copy of Lumo,
// finds the perspective view (the lower right slot) and prints, in screen
// pixels,
//   view <left> <top> <right> <bottom>   the perspective view's client area
//   ready
// Then, one line of standard input at a time, each answered by "ready" once
// the program has taken it, with messages to the program's windows only
// (the pointer stays where it is):
//   click     a click in an empty corner of the view, which makes it active
//   extents   zoom extents of the active view (command 310)
//   wheel     one wheel notch towards the user (a zoom step out)
//   pan       the pan mode (50017) and a drag of 40 by 30 pixels
//   rotate    the rotate view mode (50018), the same drag and the select
//             mode (50027) again, which takes the rotate view's circle away
//   undo      undo of the view (40104)
//   region    the main toolbar's render type Region and the render button
//             (50031): the region edit mode; prints "ok" with the screen
//             rectangle of the OK button it shows in the view, and
//             "panel enabled|disabled" for the command panel
//   regiondrag a drag of 40 by 30 pixels from the view's centre
//   escape    a press and a move in the view, then the Escape key, which
//             ends the region edit; prints "ok none" once the button is
//             gone, and the command panel's state
//   maximize  the single-view toggle (50026), 150 ms after the last one;
//             prints "shown <n>" with the number of shown slot windows
//             and "view <rectangle>" of the first shown one
//   trackview a track view in the active slot (40196); prints "hosted
//             <rectangle>" of the track view the panel hosts
//   hosted    prints that line again once the rectangle changed
// Any other line closes the program (answering No to saving) and prints
// "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace NavigateProbe {
namespace {

constexpr int kZoomExtentsCommand = 310;
constexpr int kPanModeCommand = 50017;
constexpr int kRotateModeCommand = 50018;
constexpr int kSelectModeCommand = 50027;
constexpr int kUndoViewCommand = 40104;
constexpr int kRenderButtonCommand = 50031;
constexpr int kSingleViewCommand = 50026;
constexpr int kTrackViewInSlotCommand = 40196;
constexpr int kRenderTypeList = 30104;
constexpr int kRegionRenderType = 2;
constexpr DWORD kToggleSpacingMs = 150;
constexpr DWORD kRegionWaitMs = 10000;
constexpr int kWheelTowardsUser = -WHEEL_DELTA;
constexpr int kPanMoves = 4;
constexpr POINT kPanFrom = {60, 60};
constexpr POINT kPanBy = {40, 30};
constexpr POINT kEmptyCorner = {4, 4};
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n";

void Click(HWND view, POINT at)
{
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void DragFrom(HWND view, POINT from)
{
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= kPanMoves; ++step)
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(from.x + kPanBy.x * step / kPanMoves, from.y + kPanBy.y * step / kPanMoves));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(from.x + kPanBy.x, from.y + kPanBy.y));
}

void Drag(HWND mainWindow, HWND view, int mode)
{
    PostMessageW(mainWindow, WM_COMMAND, mode, 0);
    DragFrom(view, kPanFrom);
}

HWND FindById(HWND parent, int id)
{
    for (HWND child : probe::FindChildren(parent, "ComboBox")) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

// The command panel is the main window's child that the region edit
// disables; no other child of the main window is ever disabled.
bool AnyChildDisabled(HWND mainWindow)
{
    for (HWND child = GetWindow(mainWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && !IsWindowEnabled(child))
            return true;
    }
    return false;
}

// Prints the command panel's state once it is the expected one, or after
// the wait.
void PrintCommandPanel(HWND mainWindow, bool disabled)
{
    probe::WaitForWindow(
        [mainWindow, disabled]() -> HWND { return AnyChildDisabled(mainWindow) == disabled ? mainWindow : nullptr; },
        kRegionWaitMs);
    std::printf("panel %s\n", AnyChildDisabled(mainWindow) ? "disabled" : "enabled");
}

// The region edit's OK button, once it came (`shown`) or went; the render
// button's command may reach the mode stack after the messages posted
// before it were handled.
void PrintOkButton(HWND panel, bool shown)
{
    HWND ok = probe::WaitForWindow(
        [panel, shown]() -> HWND {
            HWND button = probe::FindChild(panel, "Button");
            return shown ? button : button ? nullptr : panel;
        },
        kRegionWaitMs);
    ok = shown ? ok : nullptr;
    if (ok)
        probe::PrintWindowRect("ok", ok);
    else
        std::printf("ok none\n");
}

int CountShownSlots(HWND panel)
{
    int shown = 0;
    for (HWND slot : probe::FindChildren(panel, "Label"))
        shown += IsWindowVisible(slot) ? 1 : 0;
    return shown;
}

// Once the number of shown slot windows differs from `before` (or after
// the wait): "shown <n>" and the first shown one's rectangle.
void PrintShownSlots(HWND panel, int before)
{
    probe::WaitForWindow([panel, before]() -> HWND { return CountShownSlots(panel) != before ? panel : nullptr; },
                         kRegionWaitMs);
    std::printf("shown %d\n", CountShownSlots(panel));
    for (HWND slot : probe::FindChildren(panel, "Label")) {
        if (IsWindowVisible(slot)) {
            probe::PrintWindowRect("view", slot);
            break;
        }
    }
}

// The track view the panel hosts, once it is shown with a rectangle other
// than `before` (or after the wait).
void PrintHosted(HWND panel, RECT& before)
{
    const auto placed = [panel, &before]() -> HWND {
        HWND hosted = probe::FindChild(panel, "TVWindow");
        RECT now;
        if (!hosted || !IsWindowVisible(hosted) || !GetWindowRect(hosted, &now) || EqualRect(&now, &before))
            return nullptr;
        return hosted;
    };
    HWND hosted = probe::WaitForWindow(placed, kRegionWaitMs);
    if (!hosted) {
        std::printf("hosted none\n");
        return;
    }
    GetWindowRect(hosted, &before);
    probe::PrintWindowRect("hosted", hosted);
}

void Wheel(HWND view)
{
    RECT rc;
    GetWindowRect(view, &rc);
    PostMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(kWheelTowardsUser)),
                 MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
}

} // namespace

LUMO_PROBE(Navigate)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", L"NO", L"LUMO_FIXTURE_SCREEN=" + dir.File(L"report.txt")))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    HWND panel =
        mainWindow && probe::WaitForFixtureStarted(mainWindow) ? probe::WaitForViewportPanel(mainWindow) : nullptr;
    HWND view = panel ? probe::WaitForCornerViewSlot(panel, probe::SlotCorner::BottomRight) : nullptr;
    if (!view)
        return probe::Fail(program, "no perspective view", true);
    probe::KeepOnTop(mainWindow);
    probe::PrintClientRect("view", view);
    probe::PrintReady();

    std::string line;
    int shownBefore = 0;
    RECT hostedBefore = {0, 0, 0, 0};
    while (probe::ReadInputLine(line)) {
        if (line == "click") {
            Click(view, kEmptyCorner);
        } else if (line == "extents") {
            PostMessageW(mainWindow, WM_COMMAND, kZoomExtentsCommand, 0);
        } else if (line == "wheel") {
            Wheel(view);
        } else if (line == "pan") {
            Drag(mainWindow, view, kPanModeCommand);
        } else if (line == "rotate") {
            Drag(mainWindow, view, kRotateModeCommand);
            PostMessageW(mainWindow, WM_COMMAND, kSelectModeCommand, 0);
        } else if (line == "undo") {
            PostMessageW(mainWindow, WM_COMMAND, kUndoViewCommand, 0);
        } else if (line == "region") {
            HWND types = FindById(mainWindow, kRenderTypeList);
            if (!types)
                return probe::Fail(program, "no render type list", true);
            SendMessageW(types, CB_SETCURSEL, kRegionRenderType, 0);
            PostMessageW(mainWindow, WM_COMMAND, kRenderButtonCommand, 0);
        } else if (line == "regiondrag") {
            RECT rc;
            GetClientRect(view, &rc);
            DragFrom(view, POINT{rc.right / 2, rc.bottom / 2});
        } else if (line == "escape") {
            PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kPanFrom.x, kPanFrom.y));
            PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kPanFrom.x + kPanBy.x, kPanFrom.y));
            PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(view, WM_KEYUP, VK_ESCAPE, 0);
        } else if (line == "maximize") {
            shownBefore = CountShownSlots(panel);
            Sleep(kToggleSpacingMs);
            PostMessageW(mainWindow, WM_COMMAND, kSingleViewCommand, 0);
        } else if (line == "trackview") {
            PostMessageW(mainWindow, WM_COMMAND, kTrackViewInSlotCommand, 0);
        } else if (line != "hosted") {
            break;
        }
        // The states between (a track view shown at the panel's size
        // before it takes its slot, slots hidden one by one) are never
        // printed.
        if (!runtest::WaitForPostedHandled(program))
            return probe::Fail(program, "the program did not take " + line, true);
        if (line == "region" || line == "escape") {
            PrintOkButton(panel, line == "region");
            PrintCommandPanel(mainWindow, line == "region");
        } else if (line == "maximize") {
            PrintShownSlots(panel, shownBefore);
        } else if (line == "trackview" || line == "hosted") {
            PrintHosted(panel, hostedBefore);
        }
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace NavigateProbe
