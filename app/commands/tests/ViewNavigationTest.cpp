// The navigation rows: the modes they push by view type, zoom extents,
// the single-view toggle and the view steps.
#include "ViewCommandDoubles.h"

#include <app/Application.h>

#include <orvane/interact/MouseManager.h>

namespace viewcmds {
namespace {

using NavigationRows = ViewCommandFixture;

// A mode's procedure that keeps the mouse until the button comes up.
class HeldProc : public MouseCallBack {
  public:
    int proc(HWND, int, int, int, IPoint2) override { return 1; }
};

// Compares the whole log, so a missing or extra stop of playback fails too: 50013 leaves playback
// running in type 2 but stops it in type 8.
TEST_F(NavigationRows, NavigationModesFollowTheActiveViewType)
{
    struct ModeCase {
        int command;
        int viewType;
        BOOL playing;
        std::string calls;
    };
    const ModeCase cases[] = {
        {50013, 2, TRUE, "ModeStackPushStd(200)"},
        {50013, 8, TRUE, "CmdStopAnimPlayback(); ModeStackPushStd(211)"},
        {153, 7, FALSE, "ModeStackPushStd(200)"},
        // A spot view navigates as a camera: pan trucks the light.
        {50017, 12, FALSE, "ModeStackPushStd(213)"},
        {154, 2, FALSE, "ModeStackPushStd(202)"},
        // 40202 trucks only a camera view.
        {40202, 12, FALSE, "ModeStackPushStd(202)"},
        {40202, 8, TRUE, "CmdStopAnimPlayback(); ModeStackPushStd(213)"},
        {40203, 2, FALSE, "ModeStackPushStd(203)"},
        {40203, 9, FALSE, "ModeStackPushStd(214)"},
        {156, 2, TRUE, "CmdStopAnimPlayback(); ModeStackPushStd(214)"},
        {50018, 8, TRUE, "ModeStackPushStd(203)"},
        {50014, 8, FALSE, "ModeStackPushStd(201)"},
        {155, 2, FALSE, "ModeStackPushStd(212)"},
        {158, 2, FALSE, "ModeStackPushStd(215)"},
        {159, 2, FALSE, "ModeStackPushStd(210)"},
        {1, 8, FALSE, "ModeStackPushStd(204)"},
    };
    for (const ModeCase& c : cases) {
        // Both inputs are set anew for each case because stopping playback clears modes.playing in
        // the doubles.
        log.calls.clear();
        viewports.viewType = c.viewType;
        modes.playing = c.playing;
        Run(c.command);
        EXPECT_EQ(c.calls, log.Joined()) << c.command << " in view type " << c.viewType;
    }
}

TEST_F(NavigationRows, StepCommandsPassTheirArguments)
{
    // The rotation rows fit a count from 350: the offset modulo 3 is the first argument, each
    // group of three flips the second, and the third is 1 for the first six ids. So 360 has offset
    // 10 and gives 1, 1, 0.
    ExpectCalls({
        {320, "ZoomActiveViewStep(1)"},
        {321, "ZoomActiveViewStep(0)"},
        {322, "PanViewToCursor()"},
        {350, "RotateActiveViewStep(0,0,1)"},
        {351, "RotateActiveViewStep(1,0,1)"},
        {355, "RotateActiveViewStep(2,1,1)"},
        {356, "RotateActiveViewStep(0,0,0)"},
        {360, "RotateActiveViewStep(1,1,0)"},
        {361, "RotateActiveViewStep(2,1,0)"},
        {40205, "TaskSubObjectCommand()"},
    });
}

TEST_F(NavigationRows, ZoomExtentsUsesTheSelectionPreferencesOnlyForItsDuration)
{
    // CmdZoomExtents(all views, skip perspective) also logs both
    // preferences as the call saw them.
    modes.playing = TRUE;
    // Only the first row stops playback, since the flag is clear afterwards. 310 and 311 raise the
    // first preference during the call, and 330 and 331 lower the second; each following row would
    // show a value that was not put back.
    ExpectCalls({
        {50016, "CmdStopAnimPlayback(); CmdZoomExtents(0,0,0,1)"},
        {50100, "CmdZoomExtents(1,1,0,1)", 0, 1},
        {310, "CmdZoomExtents(0,0,1,1)"},
        {311, "CmdZoomExtents(1,0,1,1)"},
        {330, "CmdZoomExtents(0,0,0,0)"},
        {331, "CmdZoomExtents(1,0,0,0)"},
    });
    // These are the values the 50016 row saw before any command changed them.
    EXPECT_FALSE(modes.extUseSel);
    EXPECT_TRUE(modes.extAllUseSel);
}

TEST_F(NavigationRows, SingleViewToggleHidesTheCrossHairMeanwhile)
{
    // With the cross hair on, it must be hidden and the views redrawn before the toggle, and it
    // comes back only after the second pause.
    viewports.crossHair = TRUE;
    modes.playing = TRUE;
    Run(50026);
    EXPECT_EQ("CmdStopAnimPlayback(); SetCrossHairCursor(0); RedrawViews(160,2); Pause(250); "
              "ReleaseViewportTextures(); CmdToggleSingleView(); Pause(250); SetCrossHairCursor(1)",
              log.Joined());

    // Without a cross hair there is nothing to hide, so the redraw and both pauses drop out;
    // playback was already stopped by the first run.
    viewports.crossHair = FALSE;
    log.calls.clear();
    Run(50026);
    EXPECT_EQ("ReleaseViewportTextures(); CmdToggleSingleView()", log.Joined());

    // A control's capture, as a spinner drag takes it, does not stop it.
    CommandCapture spinner;
    SetCapture(spinner.window);
    log.calls.clear();
    Run(50026);
    // The capture is given up before the check so that it does not linger into the next part.
    ReleaseCapture();
    EXPECT_EQ("ReleaseViewportTextures(); CmdToggleSingleView()", log.Joined());

    // A mode holding the mouse does.
    Application app(GetModuleHandleA(nullptr), "", SW_SHOW);
    SetApplication(&app);
    HeldProc held;
    // The manager keeps a pointer to held, which has to live until the button comes up.
    app.m_mouseManager.SetMouseProc(&held, LEFT_BUTTON, 2);
    // The press makes held take the mouse; its result of 1 keeps the mode going while the command
    // runs.
    app.m_mouseManager.MouseWinProc(spinner.window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    log.calls.clear();
    Run(50026);
    EXPECT_EQ("", log.Joined());
    // The release ends the mode before held and app leave scope, and the application pointer is
    // cleared for the same reason.
    app.m_mouseManager.MouseWinProc(spinner.window, WM_LBUTTONUP, 0, 0);
    SetApplication(nullptr);
}

TEST_F(NavigationRows, ZoomButtonClicksForceTheirDirectionForOneClick)
{
    // The button clicks arrive as messages, which the log does not show, so a capturing window
    // stands where the control panel would be.
    CommandCapture panel;
    viewports.controlPanelWindow = panel.window;
    ExpectCalls({
        {297, "SetZoomClickMode(1); SetZoomClickMode(0)"},
        {298, "SetZoomClickMode(2); SetZoomClickMode(0)"},
        {323, "SetZoomClickMode(2); SetZoomClickMode(0)"},
        {324, "SetZoomClickMode(1); SetZoomClickMode(0)"},
    });
    ASSERT_EQ(4u, panel.received.size());
    // The first two commands click button 50013 and the last two click button 1. Direction is
    // separate from the button: 297 and 324 force mode 1, 298 and 323 force mode 2.
    const int buttons[] = {50013, 50013, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i], panel.received[i].id);
        EXPECT_EQ(8183, panel.received[i].code);
    }
}

TEST_F(NavigationRows, CancelOnlyStopsPlaybackWhenItRuns)
{
    modes.playing = TRUE;
    Run(40197);
    EXPECT_EQ("CmdStopAnimPlayback()", log.Joined());
}

} // namespace
} // namespace viewcmds
