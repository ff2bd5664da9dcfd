// The panel's redraw pass on a real panel with headless graphics windows:
// the order of a pass, the budget, the frame-rate readout, the degradation
// switches with their ini key, and the timing thread.
#include <viewport/RedrawPass.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <drawsy/GraphicsWindow.h>
#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records what the pass tells the status panel; a mouse press "waits" from
// the given CheckForInterrupt call on.
class RecordingStatus : public NeutralStatusServices {
  public:
    // The count goes up before it is compared, so call numbers start at 1: with m_interruptAt at
    // 3, two calls return false and the third and every later one true. Nothing here resets the
    // count, so a test that runs several passes must do it.
    BOOL CheckForInterrupt() override { return ++m_interruptCalls >= m_interruptAt; }
    void StatusSetInterruptPollState(int state) override { m_pollStates.push_back(state); }
    BOOL StatusIsFPSReadoutOn() override { return m_readoutOn; }
    void StatusSetFPSField(const char* text) override { m_overall.push_back(text); }
    void StatusSetViewportFPSField(int index, const char* text) override
    {
        // Index and text are joined into one string so that a test can compare order, index and
        // padding at once. A cleared field shows as the bare prefix, such as "1:".
        m_fields.push_back(std::to_string(index) + ":" + text);
    }
    HWND StatusGetWindow() override { return m_window; }
    void StatusSetButtonCheck(int command, BOOL checked) override
    {
        if (command != kAdaptiveDegradationButton)
            return; // other settings' buttons, tested with the panel
        // The sign is the button's check state, not the state of the setting: the tests below
        // expect "-" while degradation is on and "+" while it is off.
        m_checks.push_back(std::to_string(command) + (checked ? "+" : "-"));
    }

    HWND m_window = nullptr;
    int m_interruptCalls = 0;
    // High enough that a pass over the few viewports runs to its end unless a test lowers it.
    int m_interruptAt = 1000;
    BOOL m_readoutOn = TRUE;
    std::vector<int> m_pollStates;
    std::vector<std::string> m_overall;
    std::vector<std::string> m_fields;
    std::vector<std::string> m_checks;
};

class PlaybackModes : public NeutralModeServices {
  public:
    BOOL CmdIsAnimPlaying() override { return m_playing; }
    BOOL CmdGetRealTimePlayback() override { return m_realTime; }
    BOOL m_playing = FALSE;
    BOOL m_realTime = FALSE;
};

// The fake time in milliseconds. It is shared by the whole process and SetUp does not reset it, so
// a test must set it before each moment it wants to measure.
long s_now = 0;
long FakeClock()
{
    return s_now;
}

HWND MakePassParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RedrawPassTestParent";
    // The result is not checked: when several tests run in one process, later registrations fail
    // because the class already exists, and CreateWindowExA then uses the first one.
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

std::string TempIniPath()
{
    char folder[MAX_PATH] = "";
    // The path from GetTempPathA ends with a backslash, so the file name can be appended directly.
    GetTempPathA(sizeof folder, folder);
    // Test cases run as parallel processes: each has its own file.
    return std::string(folder) + "redrawpass-test-" + std::to_string(GetCurrentProcessId()) + ".ini";
}

class RedrawPassTest : public ::testing::Test {
  protected:
    // Everything the panel reads while it is created has to be in place first: the ini file, the
    // services and the clock. The panel itself is left to CreatePanel, so that a test can still
    // write ini keys or set overrides before it.
    void SetUp() override
    {
        m_savedIni = getCfgMgr()->getIniFile();
        m_ini = TempIniPath();
        // A file left by an earlier process with the same id would otherwise supply keys to tests
        // that expect the defaults.
        DeleteFileA(m_ini.c_str());
        getCfgMgr()->setIniFile(m_ini.c_str());
        InstallStatusServices(&m_status);
        InstallModeServices(&m_modes);
        SetViewportRedrawClock(FakeClock);
        m_parent = MakePassParent();
    }
    // The panel goes first, while its parent window, services, clock and ini file are still there;
    // the rest is then put back. The timing thread test has already destroyed its panel by now, so
    // DestroyViewPanel must accept a second call.
    void TearDown() override
    {
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        SetViewportRedrawClock(nullptr);
        InstallModeServices(nullptr);
        InstallStatusServices(nullptr);
        getCfgMgr()->setIniFile(m_savedIni.c_str());
        DeleteFileA(m_ini.c_str());
    }
    void CreatePanel()
    {
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(400, 300);
    }
    // The indexes one whole pass draws.
    std::vector<int> RunPass()
    {
        RedrawPass& pass = m_panel.GetRedrawPass();
        std::vector<int> order;
        pass.StartRedrawTimer();
        while (Viewport* vp = pass.NextViewportToRedraw()) {
            // The pass hands out pointers; looking each one up among the slots turns it into an
            // index that the case tables can name.
            for (int i = 0; i < kViewportSlotCount; ++i) {
                if (m_panel.GetViewport(i) == vp)
                    order.push_back(i);
            }
            if (order.size() > kViewportSlotCount)
                break; // a pass that never ends
        }
        pass.EndRedrawTimer();
        return order;
    }

    // Members are destroyed in reverse order, so the shell, status and mode services declared
    // above the panel outlive it.
    BatchModeShellServices m_shell;
    RecordingStatus m_status;
    PlaybackModes m_modes;
    HWND m_parent = nullptr;
    ViewPanel m_panel;
    std::string m_ini;
    std::string m_savedIni;
};

TEST_F(RedrawPassTest, DrawsTheActiveViewportFirstThenTheEnabledOnesByIndex)
{
    CreatePanel();
    struct Case {
        const char* name;
        int layout;
        int active; // -1: none
        // Bit i disables viewport i: 0x5 disables 0 and 2, 0xF all four.
        int disabledMask;
        int interruptAt; // CheckForInterrupt call that sees a mouse press
        std::vector<int> order;
    };
    const Case cases[] = {
        {"no active, 0 and 2 disabled", kLayoutFour, -1, 0x5, 1000, {1, 3}},
        {"active and disabled viewport still first", kLayoutFour, 1, 0x2, 1000, {1, 0, 2, 3}},
        {"active drawn once", kLayoutFour, 2, 0, 1000, {2, 0, 1, 3}},
        {"disabled inactive never drawn", kLayoutFour, 3, 0x3, 1000, {3, 2}},
        {"nothing enabled, nothing active", kLayoutFour, -1, 0xF, 1000, {}},
        {"only the shown viewports", kLayoutThreeTopFull, -1, 0, 1000, {0, 1, 2}},
        {"an active viewport that is not shown", kLayoutThreeTopFull, 3, 0, 1000, {0, 1, 2}},
        {"a mouse press ends the pass", kLayoutFour, 3, 0, 3, {3, 0}},
        {"a press before the first call", kLayoutFour, 0, 0, 1, {}},
    };
    // The cases share one panel, so each sets the layout and both flags of every slot; nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel.SetViewportLayout(c.layout, 1);
        for (int i = 0; i < kViewportSlotCount; ++i) {
            Viewport* vp = m_panel.GetViewport(i);
            // An active value of -1 equals no index, which leaves every viewport inactive.
            vp->SetViewportActive(i == c.active);
            vp->enabled = !(c.disabledMask & (1 << i));
        }
        // Reset last, so that the calls are counted from the start of the pass. Each request for a
        // viewport polls once: with interruptAt 3 and viewport 3 active, the first two requests
        // give 3 and 0, and the third ends the pass.
        m_status.m_interruptCalls = 0;
        m_status.m_interruptAt = c.interruptAt;
        EXPECT_EQ(c.order, RunPass());
    }
}

TEST_F(RedrawPassTest, StartSetsTheDeadlineAndLowersTheTimingFlag)
{
    CreatePanel();
    RedrawPass& pass = m_panel.GetRedrawPass();
    pass.StopTimingThread(); // no thread raising the flag behind the test
    // 4 frames per second leave 1000 / 4 = 250 ms, so a pass started at 5000 has its deadline at
    // 5250.
    pass.SetDegradeFrameRate(4.0f);
    s_now = 5000;
    // Raised beforehand, so that the 0 checked below can only come from StartRedrawTimer.
    SetRedrawAbortState(1);
    m_status.m_pollStates.clear();
    pass.StartRedrawTimer();
    EXPECT_EQ(5000, pass.GetPassStart());
    EXPECT_EQ(5250, pass.GetPassDeadline());
    EXPECT_EQ(0, GetRedrawAbortState());
    EXPECT_EQ(std::vector<int>{0}, m_status.m_pollStates);

    // The deadline reaches the viewports' level choice: level 6 took longer
    // than what is left of the budget, so an inactive viewport drops to boxes.
    Viewport* vp = m_panel.GetViewport(0);
    vp->SetViewportActive(0);
    vp->degradationOn = 1;
    vp->SetDegradeLevels(0, kDegradeMaskInactive);
    vp->displayLevel = vp->currentLevel = kDisplayLevelWireframe;
    vp->redrawTimes[kDisplayLevelWireframe] = 300;
    // At 5100 there are 5250 - 5100 = 150 ms left, less than the 300 ms recorded for wireframe.
    s_now = 5100;
    EXPECT_TRUE(ChooseDegradeLevel(*vp, 0));
    EXPECT_EQ(kDisplayLevelBox, vp->currentLevel);
}

TEST_F(RedrawPassTest, DegradeFrameRateGivesTheBudget)
{
    CreatePanel();
    RedrawPass& pass = m_panel.GetRedrawPass();
    EXPECT_EQ(200, pass.GetBudget()); // 5 frames per second at creation
    // The budget is 1000 / rate in whole milliseconds, so 3.0 gives 333. Rates below 0.01 are
    // stored as 0.01, which caps the budget at 100000 ms. NaN must end there too, although it
    // compares false with every number and slips past a plain "less than" check.
    struct Case {
        float rate;
        int budget;
        float storedRate;
    } const cases[] = {
        {0.0f, 100000, 0.01f},          {3.0f, 333, 3.0f},      {-2.0f, 100000, 0.01f},
        {std::nanf(""), 100000, 0.01f}, {0.01f, 100000, 0.01f}, {1000.0f, 1, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(c.budget, pass.SetDegradeFrameRate(c.rate));
        EXPECT_EQ(c.budget, pass.GetBudget());
        EXPECT_FLOAT_EQ(c.storedRate, pass.GetDegradeFrameRate());
    }
}

TEST_F(RedrawPassTest, ShowsTheFrameRatesOfThePass)
{
    CreatePanel();
    RedrawPass& pass = m_panel.GetRedrawPass();
    // A field shows 1000 / time, padded to five characters: 50 ms gives "20.00" and 200 ms gives "
    // 5.00". Viewport 1 has a time as well, but it is disabled below, so its field is cleared.
    const long times[kViewportSlotCount] = {50, 80, 0, 200};
    for (int i = 0; i < kViewportSlotCount; ++i) {
        Viewport* vp = m_panel.GetViewport(i);
        vp->currentLevel = kDisplayLevelWireframe;
        vp->redrawTimes[kDisplayLevelWireframe] = times[i];
        vp->enabled = i != 1;
    }
    // No viewport is drawn between start and end: the fields come from the stored redrawTimes, and
    // only the overall rate comes from the clock, 1000 / 250 = " 4.00".
    auto pass250ms = [&] {
        m_status.m_fields.clear();
        m_status.m_overall.clear();
        s_now = 1000;
        pass.StartRedrawTimer();
        s_now = 1250;
        pass.EndRedrawTimer();
    };

    // Viewport 2 has no measured time: its field keeps its text.
    pass250ms();
    EXPECT_EQ(250, pass.GetPassDuration());
    EXPECT_EQ((std::vector<std::string>{"0:20.00", "1:", "3: 5.00"}), m_status.m_fields);
    EXPECT_EQ(std::vector<std::string>{" 4.00"}, m_status.m_overall);

    // Real-time playback clears every field and leaves the overall one.
    m_modes.m_playing = m_modes.m_realTime = TRUE;
    pass250ms();
    EXPECT_EQ((std::vector<std::string>{"0:", "1:", "2:", "3:"}), m_status.m_fields);
    EXPECT_TRUE(m_status.m_overall.empty());

    // Playback that is not real time shows the rates.
    m_modes.m_realTime = FALSE;
    pass250ms();
    // The same three fields as in the first pass: 0, 1 and 3, with 2 again left out.
    EXPECT_EQ(3u, m_status.m_fields.size());

    // A pass under 10 ms leaves the overall field.
    m_status.m_overall.clear();
    // This pass lasts 9 ms, just under the limit, and is written out because the helper always
    // takes 250 ms.
    s_now = 1000;
    pass.StartRedrawTimer();
    s_now = 1009;
    pass.EndRedrawTimer();
    EXPECT_TRUE(m_status.m_overall.empty());

    // With the readout off nothing is shown.
    m_status.m_readoutOn = FALSE;
    pass250ms();
    EXPECT_TRUE(m_status.m_fields.empty());
    EXPECT_TRUE(m_status.m_overall.empty());
}

// A new layout clears the rates measured in the old one, once the status
// panel is there.
TEST_F(RedrawPassTest, ALayoutChangeClearsTheFrameRateFields)
{
    CreatePanel();
    // The desktop window merely serves as a handle that is not null. The null case comes first and
    // expects no calls at all.
    for (HWND window : {static_cast<HWND>(nullptr), GetDesktopWindow()}) {
        m_status.m_window = window;
        m_status.m_fields.clear();
        m_status.m_overall.clear();
        m_panel.SetViewportLayout(kLayoutFour, 1);
        const bool panel = window != nullptr;
        EXPECT_EQ(m_status.m_fields,
                  panel ? (std::vector<std::string>{"0:", "1:", "2:", "3:"}) : std::vector<std::string>{});
        EXPECT_EQ(m_status.m_overall, panel ? std::vector<std::string>{""} : std::vector<std::string>{});
    }
    m_status.m_window = nullptr;
}

TEST_F(RedrawPassTest, InterruptedPassStillShowsItsRates)
{
    CreatePanel();
    m_panel.GetViewport(3)->redrawTimes[m_panel.GetViewport(3)->currentLevel] = 100;
    m_panel.SetActiveViewportIndex(3);
    // The first poll lets viewport 3 through and the second sees the press. The count is not reset
    // here, so the test also relies on panel creation not polling.
    m_status.m_interruptAt = 2;
    s_now = 0;
    RedrawPass& pass = m_panel.GetRedrawPass();
    pass.StartRedrawTimer();
    EXPECT_EQ(m_panel.GetViewport(3), pass.NextViewportToRedraw());
    EXPECT_EQ(nullptr, pass.NextViewportToRedraw());
    s_now = 100;
    pass.EndRedrawTimer();
    // The overall rate uses the time up to the interruption: 1000 / 100 ms = 10.00.
    EXPECT_EQ(std::vector<std::string>{"10.00"}, m_status.m_overall);
    EXPECT_FALSE(m_status.m_fields.empty());
}

TEST_F(RedrawPassTest, DegradationSwitchesReachEveryViewportAndTheIniFile)
{
    CreatePanel();
    RedrawPass& pass = m_panel.GetRedrawPass();
    pass.SetViewportsNoDegrade(TRUE);
    EXPECT_TRUE(pass.GetViewportsNoDegrade());
    for (int i = 0; i < kViewportSlotCount; ++i)
        EXPECT_TRUE(m_panel.GetViewport(i)->forceDepthBuffer);

    // Off comes second, so the test also shows that an existing key is overwritten. The reader's
    // default of -1 equals neither TRUE nor FALSE, so a missing key fails the check.
    for (BOOL on : {TRUE, FALSE}) {
        SCOPED_TRACE(on);
        // Creating the panel already set the button once; without this the list would hold two
        // entries.
        m_status.m_checks.clear();
        pass.SetAdaptiveDegradation(on);
        for (int i = 0; i < kViewportSlotCount; ++i)
            EXPECT_EQ(on, m_panel.GetViewport(i)->degradationOn);
        EXPECT_EQ(std::vector<std::string>{on ? "40184-" : "40184+"}, m_status.m_checks);
        // Read back by the system's own ini reader.
        EXPECT_EQ(on,
                  static_cast<BOOL>(GetPrivateProfileIntA("Performance", "AdaptiveDegradation", -1, m_ini.c_str())));
    }
}

TEST_F(RedrawPassTest, CreationTakesGhostingAndDegradationFromTheIniFile)
{
    // The keys must be in the file before CreatePanel, because creation is what reads them. Apart
    // from the refused step, each value differs from the default checked in the next test, so a
    // key that was ignored would show.
    WritePrivateProfileStringA("Performance", "GhostFrames", "7", m_ini.c_str());
    WritePrivateProfileStringA("Performance", "GhostIncr", "0", m_ini.c_str()); // refused: keeps 1
    WritePrivateProfileStringA("Performance", "GhostWire", "0", m_ini.c_str());
    WritePrivateProfileStringA("Performance", "GhostType", "2", m_ini.c_str());
    WritePrivateProfileStringA("Performance", "AdaptiveDegradation", "1", m_ini.c_str());
    CreatePanel();
    const ViewPanelGhosting* ghosting = m_panel.GetGhosting();
    EXPECT_EQ(0, ghosting->ghostingOn);
    EXPECT_EQ(7, ghosting->ghostFrames);
    EXPECT_EQ(1, ghosting->ghostStep);
    EXPECT_EQ(kGhostAfter, ghosting->ghostBits);
    EXPECT_FALSE(m_panel.GetGhostInWireframe());
    EXPECT_TRUE(m_panel.GetRedrawPass().GetAdaptiveDegradation());
    EXPECT_EQ(std::vector<std::string>{"40184-"}, m_status.m_checks);
    EXPECT_EQ(kTimingIntervalMs, m_panel.GetRedrawPass().GetTimingInterval());
}

TEST_F(RedrawPassTest, CreationWithoutIniKeysUsesTheDefaults)
{
    CreatePanel();
    const ViewPanelGhosting* ghosting = m_panel.GetGhosting();
    EXPECT_EQ(5, ghosting->ghostFrames);
    EXPECT_EQ(1, ghosting->ghostStep);
    EXPECT_EQ(kGhostBefore, ghosting->ghostBits);
    EXPECT_TRUE(m_panel.GetGhostInWireframe());
    EXPECT_FALSE(m_panel.GetRedrawPass().GetAdaptiveDegradation());
    EXPECT_EQ(std::vector<std::string>{"40184+"}, m_status.m_checks);
    // Nothing was written back: the ini file was not even made.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(m_ini.c_str()));
}

// Polls every 10 ms for about two seconds, since the flag is changed by another thread at a time
// the test can't know. It returns as soon as the state is seen; the limit keeps a dead thread from
// hanging the test.
bool WaitForAbortState(int state)
{
    for (int i = 0; i < 200; ++i) {
        if (GetRedrawAbortState() == state)
            return true;
        Sleep(10);
    }
    return false;
}

TEST_F(RedrawPassTest, TimingThreadRaisesTheFlagAndEndsWithThePanel)
{
    CreatePanel();
    RedrawPass& pass = m_panel.GetRedrawPass();
    ASSERT_NE(nullptr, pass.GetTimingThread());
    pass.SetTimingInterval(5);
    // Lowered by hand after the interval is set, so that the 1 awaited next is one the thread
    // raised anew.
    SetRedrawAbortState(0);
    EXPECT_TRUE(WaitForAbortState(1));

    // Interval 0 keeps the flag lowered.
    pass.SetTimingInterval(0);
    EXPECT_TRUE(WaitForAbortState(0));

    // Destroying the panel also gives up its own thread handle, as the null check below shows. A
    // duplicate, with just the right to wait, lets the test ask about the thread afterwards.
    HANDLE thread = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), pass.GetTimingThread(), GetCurrentProcess(), &thread, SYNCHRONIZE,
                                FALSE, 0));
    m_panel.DestroyViewPanel();
    // The timeout is 0, so the thread must already have ended when DestroyViewPanel returns;
    // ending shortly afterwards is not enough.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0));
    EXPECT_EQ(nullptr, pass.GetTimingThread());
    CloseHandle(thread);
}

TEST_F(RedrawPassTest, NoTimingIntervalWhenTheDepthBufferCannotBeKept)
{
    // The override has to be set before creation, where the interval is chosen, and is taken back
    // straight after so that it doesn't reach other tests. An interval of 0 means the timing
    // thread does not raise the abort flag.
    SetGWSupportOverride(kGWCapDepthBufferKeepable, 0);
    CreatePanel();
    SetGWSupportOverride(kGWCapDepthBufferKeepable, -1);
    EXPECT_EQ(0, m_panel.GetRedrawPass().GetTimingInterval());
}

} // namespace
