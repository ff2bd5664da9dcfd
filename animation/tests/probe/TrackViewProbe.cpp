// A test helper for the screenshot check of a track view.  It starts a
// private copy of Lumo on the fixture scene with Box02 keyed at frames 0,
// 50 and 100 and selected, and the fixture plug-in opening the view
// "Keys".  In the view it shows the selected track (Box02's row comes to
// the top), fits the time axis to the animation range, opens Box02's
// tracks and its transform's (each open box found by its depth: a click
// that opens one adds rows).  It prints, in screen pixels:
//   frame <left> <top> <right> <bottom>
//   labels ... / keys ... / ruler ...   (label pane, key pane, time ruler)
//   timepos <position of the time scroll bar>
//   ready
// On a line "scroll" it scrolls the rows one line down and prints "ready".
// On a line "params" (after the scroll) it opens Box02's object row (the
// fifth line, below the transform's three tracks) and that object's
// parameter block, then prints "params <depth>", the depth of the block's
// parameter rows (the lines 6 to 8), and "ready".  On any other line it
// closes the program and prints "exit <code>".
#include <animation/tests/TrackViewRunRows.h>
#include <animation/tests/probe/TrackViewProbeStart.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace TrackViewProbe {
namespace {

constexpr const wchar_t* kCloseAnswers = L"NO";
constexpr const wchar_t* kEnvironment = L"LUMO_FIXTURE_KEYS=Box02\nLUMO_FIXTURE_TRACKVIEW=Keys\n";
constexpr const char* kFreshIni = "[WindowState]\r\nSize=900,640\r\nPlace=0,0\r\n";
constexpr int kShowSelectedTrackCommand = 1120;
constexpr UINT kFitTimeAxisMessage = 0xBDA1;
// Box02's object row once the view scrolled one line: below the transform
// and its three tracks.
constexpr int kObjectLine = 4;
} // namespace

LUMO_PROBE(TrackView)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    tvprobe::StartedView started;
    if (!tvprobe::StartTrackView(dir, program, {kFreshIni, nullptr, kCloseAnswers, kEnvironment, nullptr, false},
                                 started))
        return probe::kFailed;
    const HWND mainWindow = started.mainWindow, frame = started.frame, view = started.view;
    const HWND labels = started.labels, keys = started.keys, ruler = started.ruler, rowBar = started.rowBar;

    // The fixture keys and selects Box02 from its message loop too: show the
    // selected track until its parent opened down to it.
    const int closed = tvrows::LastRow(rowBar);
    const bool shown = runtest::WaitUntil([&] {
        SendMessageA(view, WM_COMMAND, kShowSelectedTrackCommand, 0);
        return tvrows::LastRow(rowBar) > closed;
    });
    SendMessageA(view, kFitTimeAxisMessage, 0, 0);
    const int depth = shown ? tvrows::OpenRow(labels, rowBar, 0, 0) : -1;
    if (depth < 0 || tvrows::OpenRow(labels, rowBar, 1, depth + 1) < 0)
        return probe::Fail(program,
                           "Box02's tracks did not open (" + std::to_string(closed) + " lines, then " +
                               std::to_string(tvrows::LastRow(rowBar)) + ", depth " + std::to_string(depth) + ")",
                           true);
    // Box02's name chooses its row.
    const LPARAM name = MAKELPARAM(depth * tvrows::kIndent + 4 + 9 + 2 + 16 + 2 + 4, tvrows::kRowHeight / 2);
    SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, name);
    SendMessageA(labels, WM_LBUTTONUP, 0, name);
    UpdateWindow(frame);

    HWND timeBar = nullptr;
    for (HWND bar : probe::FindChildren(view, "ScrollBar")) {
        RECT rc{}, keyRect{};
        GetWindowRect(bar, &rc);
        GetWindowRect(keys, &keyRect);
        if ((GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) == 0 && rc.left > keyRect.left - 8)
            timeBar = bar;
    }
    if (!timeBar)
        return probe::Fail(program, "no time scroll bar", true);
    probe::PrintWindowRect("frame", frame);
    probe::PrintWindowRect("labels", labels);
    probe::PrintWindowRect("keys", keys);
    probe::PrintWindowRect("ruler", ruler);
    std::printf("timepos %d\n", static_cast<int>(SendMessageA(timeBar, SBM_GETPOS, 0, 0)));
    probe::PrintReady();

    std::string line;
    while (probe::ReadInputLine(line) && (line == "scroll" || line == "params")) {
        if (line == "scroll") {
            SendMessageA(view, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(rowBar));
        } else {
            const int object = tvrows::OpenRow(labels, rowBar, kObjectLine, depth + 1);
            const int block = object < 0 ? -1 : tvrows::OpenRow(labels, rowBar, kObjectLine + 1, object + 1);
            if (block < 0)
                return probe::Fail(program, "the box's parameter block did not open", true);
            std::printf("params %d\n", block + 1);
        }
        UpdateWindow(frame);
        probe::PrintReady();
    }
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TrackViewProbe
