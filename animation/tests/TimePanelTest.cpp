// The time panel with real windows under Xvfb: its texts, what each button
// does with a click and a right click, the time field, the play flyout and
// its indices, the scene reset, and its notifications.
#include <animation/AnimationSubsystem.h>
#include <animation/TimePanel.h>
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TimePanelIntern.h>

#include <scene/SceneServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <testsupport/LumoTest.h>

#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <quenta/MacroRecorder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string Hex(WPARAM value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

// All the doubles and the owner window write to one log, so a test can compare the order of calls
// across them.
class PanelModes : public NeutralModeServices {
  public:
    explicit PanelModes(Log* log) : m_log(log) {}
    // Only logs the call and leaves `time` alone; a test that needs another current time sets the
    // field itself.
    void CmdSetTime(TimeValue t, int, int) override { m_log->push_back("CmdSetTime " + std::to_string(t)); }
    TimeValue CmdGetTime() override
    {
        // Counts the reads, so that a test can prove the panel did not ask for the time.
        ++timeReads;
        return time;
    }
    TimeValue CmdGetAnimStart() override { return 0; }
    TimeValue CmdGetAnimEnd() override { return 16000; }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        m_log->push_back("stop playback");
    }
    BOOL GetSetKeyMode() override { return setKey; }
    void CommitSetKeys() override { m_log->push_back("commit set keys"); }
    void RevertSetKeys() override { m_log->push_back("revert set keys"); }
    int CmdGetPlaybackSpeed() override { return speed; }
    BOOL CmdGetRealTimePlayback() override { return realTime; }

    TimeValue time = 0;
    int timeReads = 0;
    BOOL playing = FALSE;
    BOOL setKey = FALSE;
    int speed = 1;
    BOOL realTime = TRUE;

  private:
    Log* m_log;
};

// The real animation services with two calls replaced: one would open a modal dialog, the other
// would reach for the slider. Creating, moving and destroying the panel run through the real code.
class PanelAnimation : public AnimationServicesImpl {
  public:
    explicit PanelAnimation(Log* log) : m_log(log) {}
    void ShowTimeConfigDialog() override { m_log->push_back("time configuration"); }
    void TimeSliderRefreshAnimateColor() override { m_log->push_back("slider colour"); }

  private:
    Log* m_log;
};

class PanelStatus : public NeutralStatusServices {
  public:
    explicit PanelStatus(Log* log) : m_log(log) {}
    void StatusPushPrompt(const char* text) override { m_log->push_back(std::string("push prompt ") + text); }
    void StatusPopPrompt() override { m_log->push_back("pop prompt"); }

  private:
    Log* m_log;
};

class PanelScene : public SceneServices {
  public:
    explicit PanelScene(Log* log) : m_log(log) {}
    void RedrawViews(int t, int kind) override
    {
        m_log->push_back("redraw " + std::to_string(t) + " " + std::to_string(kind));
    }

  private:
    Log* m_log;
};

class PanelShell : public NeutralAppShellServices {
  public:
    int GetAppAnimateMode() override { return 0; }
};

// Lets the static window procedure reach the running test's log; null outside a test, when
// commands are not recorded.
Log* s_panelOwnerLog = nullptr;

LRESULT CALLBACK PanelOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && s_panelOwnerLog)
        s_panelOwnerLog->push_back("command " + Hex(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

class TimePanelTest : public testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PanelOwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TimePanelTestOwner";
        RegisterClassA(&wc);
        m_owner = CreateWindowA(wc.lpszClassName, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 200, nullptr,
                                nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_owner, nullptr);
        s_panelOwnerLog = &m_log;
        // The services have to be in place before the panel is made, as the panel may call them
        // while it is being created.
        InstallModeServices(&m_modes);
        InstallAppShellServices(&m_shell);
        InstallStatusServices(&m_status);
        InstallSceneServices(&m_scene);
        InstallAnimationServices(&m_animation);
        m_oldMode = GetTimeDisplayMode();
        SetTimeDisplayMode(DISPTIME_FRAMES);
        // The play mode and its pending value are kept outside the panel and would otherwise carry
        // over from the test before.
        TimePanelSetPlayModeIndex(0);
        TimePanelSetPendingPlayModeIndex(kNoPendingPlayMode);
        m_panel = m_animation.NewTimePanel(m_owner, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(m_panel, nullptr);
        m_animation.TimePanelMove(0, 0, 176, 48);
        // Drops whatever creation and layout logged, so each test compares only its own calls.
        m_log.clear();
    }

    void TearDown() override
    {
        // The panel goes while its services are still installed, and before the owner window,
        // which would otherwise destroy it as a child.
        m_animation.TimePanelDestroy();
        s_panelOwnerLog = nullptr;
        SetTimeDisplayMode(m_oldMode);
        InstallAnimationServices(nullptr);
        InstallSceneServices(nullptr);
        InstallStatusServices(nullptr);
        InstallAppShellServices(nullptr);
        InstallModeServices(nullptr);
        DestroyWindow(m_owner);
        unsigned char keys[256] = {};
        SetKeyboardState(keys);
    }

    // A control is either a direct child of the panel or sits one level deeper, inside a toolbar.
    // GetDlgItem looks only at immediate children, so each child is searched in turn. Gives null
    // when neither level has the id.
    HWND Control(int id) const
    {
        for (HWND child = GetWindow(m_panel->GetWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(child) == id)
                return child;
            if (HWND inner = GetDlgItem(child, id))
                return inner;
        }
        return nullptr;
    }

    // Sends both halves of the click at a point inside the button, so that the button itself
    // decides what to report to its parent.
    static void Click(HWND button)
    {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    static void RightClick(HWND button)
    {
        SendMessageA(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        SendMessageA(button, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // SetKeyboardState changes the key table of the calling thread, which GetKeyState reads; no
    // real key is pressed. The state stays until it is set again.
    static void HoldShift(bool down)
    {
        unsigned char keys[256] = {};
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    // The text a toolbar tooltip asks the panel for.
    std::string TipOf(int id)
    {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = nullptr;
        // The tool is named by its window handle and not by its control id, so the panel has to
        // derive the id from the handle.
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(Control(id));
        info.hdr.code = static_cast<UINT>(-520);
        // The text pointer starts at the structure's own buffer, so the answer is read correctly
        // whether the panel fills the buffer or points to a string elsewhere.
        info.lpszText = info.szText;
        SendMessageA(m_panel->GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }

    void SendTipNotify(int code)
    {
        NMHDR header = {};
        header.code = static_cast<UINT>(code);
        SendMessageA(m_panel->GetWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    }

    std::string FieldText()
    {
        char text[64] = {};
        GetWindowTextA(Control(kTimePanelTimeField), text, sizeof text);
        return text;
    }

    // Writing the text changes only what the field shows; the Enter key makes the panel take it.
    void EnterTime(const char* text)
    {
        SetWindowTextA(Control(kTimePanelTimeField), text);
        SendMessageA(Control(kTimePanelTimeField), WM_KEYDOWN, VK_RETURN, 1);
    }

    // Declared ahead of the doubles, which keep a pointer to it: it is built before them and
    // destroyed after them.
    Log m_log;
    PanelModes m_modes{&m_log};
    PanelShell m_shell;
    PanelStatus m_status{&m_log};
    PanelScene m_scene{&m_log};
    PanelAnimation m_animation{&m_log};
    HWND m_owner = nullptr;
    TimePanel* m_panel = nullptr;
    TimeDisp m_oldMode = DISPTIME_FRAMES;
};

TEST(TimePanelTexts, TooltipsFollowKeyModePlaybackFlyoutAndSpeed)
{
    struct Case {
        const char* what;
        int id;
        TimePanelTipState state;
        const char* tip;
    };
    // The arguments follow the order of the case rows below: key mode, playing, flyout entry, real
    // time, speed.
    auto state = [](BOOL keyMode, BOOL playing, int entry, BOOL realTime, int speed) {
        TimePanelTipState s;
        s.keyMode = keyMode;
        s.playing = playing;
        s.flyoutEntry = entry;
        s.realTime = realTime;
        s.speed = speed;
        return s;
    };
    // Playing wins over the flyout entry and the speed. The speed is added only in real time and
    // only when it is not 1; a negative value is a divisor, so -4 reads as 1/4x.
    const Case cases[] = {
        {"previous by frame", 50020, state(FALSE, FALSE, 0, TRUE, 1), "Previous Frame"},
        {"previous in key mode", 50020, state(TRUE, FALSE, 0, TRUE, 1), "Previous Key"},
        {"next in key mode", 50022, state(TRUE, FALSE, 0, TRUE, 1), "Next Key"},
        {"next by frame", 50022, state(FALSE, FALSE, 0, TRUE, 1), "Next Frame"},
        {"play while playing", 50021, state(FALSE, TRUE, 1, TRUE, 2), "Stop Animation"},
        {"play the selection", 50021, state(FALSE, FALSE, 1, TRUE, 1), "Play Selected"},
        {"play at 2x in real time", 50021, state(FALSE, FALSE, 0, TRUE, 2), "Play Animation (2x)"},
        {"play at 2x without real time", 50021, state(FALSE, FALSE, 0, FALSE, 2), "Play Animation"},
        {"selection at 4x", 50021, state(FALSE, FALSE, 1, TRUE, 4), "Play Selected (4x)"},
        {"play at a quarter", 50021, state(FALSE, FALSE, 0, TRUE, -4), "Play Animation (1/4x)"},
        {"play at half", 50021, state(FALSE, FALSE, 0, TRUE, -2), "Play Animation (1/2x)"},
        {"other controls: their own id", 60009, state(TRUE, TRUE, 1, TRUE, 2), "Time Configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(TimePanelTipText(c.id, c.state), c.tip);
    }

    CStr tip, prompt;
    // One text holds both the tip and the status prompt. A text without a prompt part must give an
    // empty prompt, not the tip repeated.
    SplitTimePanelTip(TimePanelTipText(50019, TimePanelTipState()), tip, prompt);
    EXPECT_STREQ(tip, "Go to Start");
    EXPECT_STREQ(prompt, "Moves the time to the start of the animation range");
    SplitTimePanelTip("Key Mode Toggle", tip, prompt);
    EXPECT_STREQ(tip, "Key Mode Toggle");
    EXPECT_STREQ(prompt, "");
}

TEST(TimePanelTexts, AnimateCaptionAndPlayImages)
{
    EXPECT_EQ(AnimateCaptionId(FALSE, 8), 30667);
    EXPECT_EQ(AnimateCaptionId(TRUE, 8), 31218);
    EXPECT_EQ(AnimateCaptionId(FALSE, 9), 30668);
    EXPECT_EQ(AnimateCaptionId(TRUE, 9), 31219);

    struct Case {
        int entry;
        BOOL realTime;
        int speed;
        BOOL pressedLook;
        int normal;
        int pressed;
    };
    // Without real time the speed is ignored, so entry 0 at speed 4 keeps the plain pair 7 and 9.
    // In real time any speed but 1, slower ones included, picks the other pair: 25 and 26 for
    // entry 0, 27 and 28 for entry 1. Without the pressed look both states use the normal image.
    const Case cases[] = {
        {0, TRUE, 1, TRUE, 7, 9},    {1, TRUE, 1, TRUE, 21, 23},  {0, FALSE, 4, TRUE, 7, 9},
        {0, TRUE, 4, TRUE, 25, 26},  {1, TRUE, -2, TRUE, 27, 28}, {0, TRUE, 1, FALSE, 7, 7},
        {1, TRUE, 2, FALSE, 27, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " speed " << c.speed);
        const PlayFlyoutImages images = PlayButtonImages(c.entry, c.realTime, c.speed, c.pressedLook);
        EXPECT_EQ(images.normal, c.normal);
        EXPECT_EQ(images.pressed, c.pressed);
    }
}

TEST_F(TimePanelTest, LayoutPlacesTheAnimateButtonAndBothToolbars)
{
    char name[32] = {};
    GetClassNameA(m_panel->GetWindow(), name, sizeof name);
    EXPECT_STREQ(name, "TimePanel");
    EXPECT_EQ(m_animation.GetTimePanelWindow(), m_panel->GetWindow());

    // GetWindowRect answers in screen coordinates; mapping both corners gives the place inside the
    // panel, which is what the layout sets.
    auto rectOf = [this](HWND window) {
        RECT r = {};
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, m_panel->GetWindow(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT animate = rectOf(Control(kTimePanelAnimate));
    EXPECT_EQ(animate.left, 3);
    EXPECT_EQ(animate.top, 3);
    EXPECT_EQ(animate.right - animate.left, 48);
    // The button's height follows the panel's: 48 less 7 gives 41. Its width is fixed at 48, so
    // with a left edge of 3 and a gap of 3 the toolbars start at 54.
    EXPECT_EQ(animate.bottom - animate.top, 48 - 7);
    // The button's parent is its toolbar, and it is the toolbar that the panel places.
    const RECT start = rectOf(GetParent(Control(kTimePanelGoToStart)));
    EXPECT_EQ(start.left, 54);
    EXPECT_EQ(start.top, 3);
    const RECT keyMode = rectOf(GetParent(Control(kTimePanelKeyMode)));
    EXPECT_EQ(keyMode.left, 54);
    EXPECT_EQ(keyMode.top, 25);
    for (int id : {50019, 50020, 50021, 50022, 50023, 60006, 60007, 60009})
        EXPECT_NE(Control(id), nullptr) << id;
}

TEST_F(TimePanelTest, ARightClickOnAnyButtonOpensTimeConfigurationAndNothingElse)
{
    for (int id : {50019, 50020, 50021, 50022, 50023, 60006, 60009, 50024}) {
        SCOPED_TRACE(id);
        m_log.clear();
        RightClick(Control(id));
        // Comparing the whole log also proves that no command reached the owner window.
        EXPECT_EQ(m_log, Log{"time configuration"});
    }
    // The right click on the key mode button must not have toggled it as a left click would.
    EXPECT_FALSE(m_animation.GetTimePanelButtonState(kTimePanelKeyMode));
}

TEST_F(TimePanelTest, ClicksForwardWithCodeOneExceptKeyModeAndTimeConfiguration)
{
    struct Case {
        int id;
        BOOL playing;
        Log expected;
    };
    // The owner gets the control id in the low word and 1 in the high word: 50019 is 0xC363, so
    // the logged value is 0x1C363. Key mode sends nothing to the owner, and Time Configuration
    // stops a running playback before it opens.
    const Case cases[] = {
        {50019, FALSE, {"command 0x1C363"}},
        {50020, FALSE, {"command 0x1C364"}},
        {50022, FALSE, {"command 0x1C366"}},
        {50023, FALSE, {"command 0x1C367"}},
        {50021, FALSE, {"command 0x1C365"}},
        {50024, FALSE, {"command 0x1C368"}},
        {60006, FALSE, {}},
        {60009, FALSE, {"time configuration"}},
        {60009, TRUE, {"stop playback", "time configuration"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_modes.playing = c.playing;
        m_log.clear();
        Click(Control(c.id));
        EXPECT_EQ(m_log, c.expected);
    }
}

TEST_F(TimePanelTest, AnimateInSetKeyModeCommitsOrReverts)
{
    // In this mode the Animate button works on the pending keys, so even its right click reverts
    // them and does not open Time Configuration.
    m_modes.setKey = TRUE;
    m_modes.time = 480;
    struct Case {
        const char* what;
        bool shift;
        bool right;
        Log expected;
    };
    // Each action is followed by a redraw at the current time, 480 ticks, and the redraw has to
    // come after the commit or revert so that the views show its result.
    const Case cases[] = {
        {"click commits", false, false, {"commit set keys", "redraw 480 2"}},
        {"shift-click reverts", true, false, {"revert set keys", "redraw 480 2"}},
        {"right click reverts", false, true, {"revert set keys", "redraw 480 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        // The key state is set before the message is sent, because the panel looks at Shift while
        // it handles the click.
        HoldShift(c.shift);
        if (c.right)
            RightClick(Control(kTimePanelAnimate));
        else
            SendMessageA(m_panel->GetWindow(), WM_COMMAND, MAKEWPARAM(kTimePanelAnimate, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Control(kTimePanelAnimate)));
        EXPECT_EQ(m_log, c.expected);
    }
    // Releases Shift, so that nothing after this sees it held.
    HoldShift(false);
}

TEST_F(TimePanelTest, KeyModeSwitchesTheStepTooltipsAndIsResetWithTheFlyout)
{
    EXPECT_EQ(TipOf(kTimePanelNext), "Next Frame");
    Click(Control(kTimePanelKeyMode));
    EXPECT_TRUE(m_animation.GetTimePanelButtonState(kTimePanelKeyMode));
    EXPECT_EQ(TipOf(kTimePanelNext), "Next Key");
    EXPECT_EQ(TipOf(kTimePanelPrevious), "Previous Key");
    // The keyboard's toggle reaches the panel from the main window.
    SendMessageA(m_panel->GetWindow(), WM_COMMAND, MAKEWPARAM(kTimePanelKeyModeToggleCommand, 1), 0);
    EXPECT_FALSE(m_animation.GetTimePanelButtonState(kTimePanelKeyMode));
    // The same command is sent again: it toggles and does not set a fixed state, so the second one
    // turns key mode back on.
    SendMessageA(m_panel->GetWindow(), WM_COMMAND, MAKEWPARAM(kTimePanelKeyModeToggleCommand, 1), 0);
    EXPECT_TRUE(m_animation.GetTimePanelButtonState(kTimePanelKeyMode));
    // Neither the clicks nor the toggle commands left a line, so key mode is handled within the
    // panel and not passed on to the owner.
    EXPECT_TRUE(m_log.empty());

    // A flyout change takes the entry as the play mode and plays.
    ICustButton* play = GetICustButton(Control(kTimePanelPlay));
    // TRUE makes the button notify the panel, as a user's choice from the flyout does. The panel
    // must store the entry as the play mode and also send the play command, 0x1C365 for id 50021.
    play->SetCurFlyOff(1, TRUE);
    EXPECT_EQ(m_animation.GetPlayModeIndex(), 1);
    EXPECT_EQ(m_log, Log{"command 0x1C365"});
    EXPECT_EQ(TipOf(kTimePanelPlay), "Play Selected");
    m_modes.playing = TRUE;
    EXPECT_EQ(TipOf(kTimePanelPlay), "Stop Animation");

    // The reset has to bring the button's own flyout entry and the stored play mode back together;
    // if only one changed, the image and what Play does would disagree.
    m_animation.ResetTimePanelButtons();
    EXPECT_EQ(play->GetCurFlyOff(), 0);
    EXPECT_EQ(m_animation.GetPlayModeIndex(), 0);
    EXPECT_FALSE(m_animation.GetTimePanelButtonState(kTimePanelKeyMode));
    ReleaseICustButton(play);
}

TEST_F(TimePanelTest, PendingPlayModeIsAppliedOnce)
{
    m_animation.SetPlayModeIndex(1);
    // Nothing is pending after SetUp, so applying must leave the 1 alone.
    m_animation.ApplyPendingPlayModeIndex();
    EXPECT_EQ(m_animation.GetPlayModeIndex(), 1);
    // Setting a pending mode changes nothing until it is applied. 0 is a valid pending mode, so
    // the mark for "none" has to be a different value.
    m_animation.SetPendingPlayModeIndex(0);
    EXPECT_EQ(m_animation.GetPlayModeIndex(), 1);
    m_animation.ApplyPendingPlayModeIndex();
    EXPECT_EQ(m_animation.GetPlayModeIndex(), 0);
    m_animation.SetPlayModeIndex(1);
    // The pending 0 was used up by the call before. If it were still there, this call would
    // wrongly turn the 1 back into 0.
    m_animation.ApplyPendingPlayModeIndex();
    EXPECT_EQ(m_animation.GetPlayModeIndex(), 1);
}

TEST_F(TimePanelTest, TheTimeFieldClampsRecordsAndRestores)
{
    MacroRecorder recorder;
    // The recorder is a global pointer; the old one is put back below, before the local recorder
    // goes out of scope.
    MacroRecorder* previous = macroRecorder;
    macroRecorder = &recorder;
    recorder.SetEnabled(TRUE);
    // Frame 200 is 32000 ticks, past the end of the range at 16000, so the time is clamped to the
    // end. The recorded line must carry the clamped value.
    EnterTime("200");
    EXPECT_EQ(m_log, Log{"CmdSetTime 16000"});
    // The recorder can hold a line back, so it is told to emit what is pending before the lines
    // are taken.
    recorder.EmitPending();
    const std::string lines = recorder.TakeLines();
    EXPECT_NE(lines.find("sliderTime = 16000t"), std::string::npos) << lines;
    macroRecorder = previous;

    m_log.clear();
    m_modes.time = 480;
    // Text that is not a time must set nothing, and the field goes back to the current time: 480
    // ticks is frame 3.
    EnterTime("not a time");
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(FieldText(), "3");
}

TEST_F(TimePanelTest, TooltipPromptsFollowTheTipAndTheAnimateState)
{
    // The text is asked for before the notifications are sent, because the panel takes the prompt
    // from the tip it last gave.
    EXPECT_EQ(TipOf(kTimePanelGoToStart), "Go to Start");
    SendTipNotify(-521);
    SendTipNotify(-522);
    // The second -522 finds no prompt left to pop and must do nothing. An extra pop would remove a
    // prompt that the panel did not push.
    SendTipNotify(-522);
    EXPECT_EQ(m_log, (Log{"push prompt Moves the time to the start of the animation range", "pop prompt"}));

    m_log.clear();
    m_animation.SetTimePanelButtonState(kTimePanelAnimate, 1);
    EXPECT_EQ(m_log, Log{"slider colour"});
    m_animation.SetTimePanelButtonState(kTimePanelPlay, 1);
    EXPECT_TRUE(m_animation.GetTimePanelButtonState(kTimePanelPlay));
    m_animation.EnableAnimateButton(FALSE);
    EXPECT_FALSE(m_animation.IsAnimateButtonEnabled());
    m_animation.EnableAnimateButton(TRUE);
    EXPECT_TRUE(m_animation.IsAnimateButtonEnabled());
}

// The Animate button's tooltip is made when the mouse first comes to the
// button, not with the panel, and gives the program's text.
TEST_F(TimePanelTest, TheAnimateButtonsTipIsMadeWhenTheMouseFirstComesToIt)
{
    HWND panel = m_panel->GetWindow();
    HWND animate = Control(kTimePanelAnimate);
    ASSERT_TRUE(animate);
    EXPECT_TRUE(lumotest::ThreadTipsHolding(panel, animate).empty());

    SendMessageA(animate, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    // A second move over the button must reuse the tooltip made by the first, so exactly one is
    // found below.
    SendMessageA(animate, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    const std::vector<HWND> tips = lumotest::ThreadTipsHolding(panel, animate);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(lumotest::TipText(tips[0], panel, animate), "Toggle Animation Mode");
}

TEST_F(TimePanelTest, NotificationsReachThePanelOnlyWhileItExists)
{
    // The count runs on across tests, so only the difference is compared.
    const int reloads = TimePanelColorReloadCount();
    m_modes.time = 800;
    BroadcastNotification(NOTIFY_COLOR_CHANGE);
    EXPECT_EQ(TimePanelColorReloadCount(), reloads + 1);
    // The new time was set in the double without telling the panel. The field shows 5, which is
    // 800 / 160, because this notification makes the panel read the time again.
    BroadcastNotification(NOTIFY_TIMEUNITS_CHANGE);
    EXPECT_EQ(FieldText(), "5");

    // TearDown calls this a second time, so destroying has to cope with there being no panel.
    m_animation.TimePanelDestroy();
    EXPECT_EQ(m_animation.GetTimePanelWindow(), nullptr);
    const int reads = m_modes.timeReads;
    BroadcastNotification(NOTIFY_COLOR_CHANGE);
    BroadcastNotification(NOTIFY_TIMEUNITS_CHANGE);
    EXPECT_EQ(TimePanelColorReloadCount(), reloads + 1);
    // With the panel gone the broadcasts must not reach its handlers; an unchanged read count
    // shows that nobody asked for the time.
    EXPECT_EQ(m_modes.timeReads, reads);
}

} // namespace
