// A test helper for the screenshot check of a track view's curve mode.  It
// starts a private copy of Lumo on the fixture scene with Box02 keyed at
// frames 0, 50 and 100 and selected, and a start-up script that opens the
// view "Curve View" through `trackviews` and switches it to the curve mode
// through its `TrackView` interface.  In the view it shows the selected
// track, opens Box02's tracks and its transform's, selects the position
// track (the third row) so that its curve
// is drawn, makes the view taller, fits the time axis to the animation
// range and the values to the curve.  It prints, in screen pixels:
//   frame <left> <top> <right> <bottom>
//   keys ... / ruler ...   (the first key pane, the time ruler)
//   ready
// On any line it closes the program and prints "exit <code>".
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

namespace TrackViewCurveProbe {
namespace {

constexpr const wchar_t* kCurveCloseAnswers = L"NO";
constexpr const wchar_t* kCurveEnvironment = L"LUMO_FIXTURE_KEYS=Box02\n";
constexpr const char* kCurveIni = "[WindowState]\r\nSize=900,640\r\nPlace=0,0\r\n";
constexpr const char* kCurveScript = "v = trackviews.getTrackView(\"Curve View\")\n"
                                     "v.editMode = #editFCurves\n";
constexpr int kShowSelectedCommand = 1120;
constexpr int kZoomValueExtentsCommand = 1040;
constexpr UINT kFitTimeMessage = 0xBDA1;
// Box02's rows once shown at the top: itself, its transform and the
// transform's position.
constexpr int kTransformRow = 1;
constexpr int kPositionRow = 2;
// Tall enough for the curves to stand apart.
constexpr int kCurveViewWidth = 860;
constexpr int kCurveViewHeight = 600;
} // namespace

LUMO_PROBE(TrackViewCurve)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    tvprobe::StartedView started;
    if (!tvprobe::StartTrackView(dir, program,
                                 {kCurveIni, kCurveScript, kCurveCloseAnswers, kCurveEnvironment, L"Curve View", true},
                                 started))
        return probe::kFailed;
    const HWND mainWindow = started.mainWindow, frame = started.frame, view = started.view;
    const HWND labels = started.labels, keys = started.keys, ruler = started.ruler, rowBar = started.rowBar;

    const int closed = tvrows::LastRow(rowBar);
    const bool shown = runtest::WaitUntil([&] {
        SendMessageA(view, WM_COMMAND, kShowSelectedCommand, 0);
        return tvrows::LastRow(rowBar) > closed;
    });
    const int depth = shown ? tvrows::OpenRow(labels, rowBar, 0, 0) : -1;
    if (depth < 0 || tvrows::OpenRow(labels, rowBar, kTransformRow, depth + 1) < 0)
        return probe::Fail(program,
                           "Box02's tracks did not open (" + std::to_string(closed) + " lines, then " +
                               std::to_string(tvrows::LastRow(rowBar)) + ", depth " + std::to_string(depth) + ")",
                           true);
    const LPARAM name = MAKELPARAM((depth + 2) * tvrows::kIndent + 4 + 9 + 2 + 16 + 2 + 4,
                                   kPositionRow * tvrows::kRowHeight + tvrows::kRowHeight / 2);
    SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, name);
    SendMessageA(labels, WM_LBUTTONUP, 0, name);
    SetWindowPos(frame, nullptr, 0, 0, kCurveViewWidth, kCurveViewHeight, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(view, kFitTimeMessage, 0, 0);
    SendMessageA(view, WM_COMMAND, kZoomValueExtentsCommand, 0);
    UpdateWindow(frame);

    probe::PrintWindowRect("frame", frame);
    probe::PrintWindowRect("keys", keys);
    probe::PrintWindowRect("ruler", ruler);
    probe::PrintReady();
    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace TrackViewCurveProbe
