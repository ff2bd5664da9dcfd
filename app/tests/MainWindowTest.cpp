// The main window procedure: closing and destruction, sizing, the playback
// tick, the deferred xref updates, the time slider drag and the smaller
// messages.
#include "MainWindowFixture.h"

#include <app/KeyRouting.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

namespace {

// Sends single messages to the main window's procedure and compares the answer, the calls recorded
// in m_neighbours, the messages left in the queue and the settings written to test.ini. Questions
// are answered from a queue that a test fills before the message is sent, and their transcript is
// read afterwards. Playback runs on a clock the tests control, which makes the frames of a tick
// exact. Save flag, playback wraps, menu layout and current scene live outside the fixture, so the
// tests that change them put them back. Expected texts are read from the resources by id.
std::string MainWindowText(int id)
{
    return getResMgr()->getString(id);
}

// ---- closing ----

class MainWindowClose : public MainWindowTest {
  protected:
    void TearDown() override
    {
        // The flag is not part of the fixture: left raised, it would bring up the save question in
        // a later test that closes its window without queuing an answer.
        SetSaveRequiredFlag(0);
        MainWindowTest::TearDown();
    }
    // Reads the file afresh at each call. The tests take an empty text as the sign that no
    // placement was written.
    std::string IniText() { return lumotest::ReadFileBytes(m_dir.File(L"test.ini")); }
};

TEST_F(MainWindowClose, PlacementIsWrittenOutsideBatchModeOnly)
{
    for (BOOL batch : {TRUE, FALSE}) {
        SCOPED_TRACE(batch);
        m_neighbours.batch = batch;
        SetSaveRequiredFlag(1);
        Modal::QueueAnswer(IDCANCEL); // asked only outside batch mode
        if (batch)
            Modal::ClearAnswers();
        Send(WM_CLOSE);
        const std::string ini = IniText();
        EXPECT_EQ(!batch, ini.find("Place=") != std::string::npos) << ini;
        EXPECT_EQ(!batch, ini.find("Maximized=0") != std::string::npos) << ini;
        Modal::TakeTranscript();
        if (batch) {
            // Batch mode never asks; the window went.
            EXPECT_FALSE(IsWindow(m_window));
            return;
        }
    }
}

TEST_F(MainWindowClose, AWindowClosingDuringATimeSliderDragStays)
{
    // A time slider drag is simulated by making this mode the top one while playback is on.
    FakeCommandMode play(300, ANIMATION_COMMAND);
    m_neighbours.topMode = &play;
    m_neighbours.playing = TRUE;
    EXPECT_EQ(0, Send(WM_CLOSE));
    EXPECT_TRUE(IsWindow(m_window));
    // The whole list is compared: the refused close stops playback and does nothing else that is
    // recorded.
    EXPECT_EQ((std::vector<std::string>{"stop playback"}), m_neighbours.calls);
    EXPECT_EQ("", IniText());
}

// A task's modal dialog disables the window; a close posted meanwhile
// (another program, the taskbar) must not pull the scene and the panels
// from under the task's handler, which runs on when the dialog ends.
TEST_F(MainWindowClose, AWindowDisabledByAModalDialogClosesOnlyOnceTheDialogEnds)
{
    // Raised so that a close that got through would have to ask, which the empty transcript below
    // rules out.
    SetSaveRequiredFlag(1);
    EnableWindow(m_window, FALSE);
    EXPECT_EQ(0, Send(WM_CLOSE));
    EXPECT_TRUE(IsWindow(m_window));
    EXPECT_FALSE(IsAppExiting());
    EXPECT_TRUE(Modal::TakeTranscript().empty()); // not even the save question
    EXPECT_EQ("", IniText());

    // The dialog ends: the close comes back once, then asks as ever.
    EnableWindow(m_window, TRUE);
    // EnableWindow already sends WM_ENABLE when the state changes, so the window hears twice that
    // it is enabled. Still only one close may be waiting.
    Send(WM_ENABLE, TRUE);
    MSG close;
    ASSERT_TRUE(PeekMessageA(&close, m_window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&close, m_window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    // The kept close was used up: enabling the window once more must not bring it back.
    Send(WM_ENABLE, TRUE);
    EXPECT_FALSE(PeekMessageA(&close, m_window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    Modal::QueueAnswer(IDNO);
    // The answer is 1 when the window really closes and 0 when the close is refused or put off.
    EXPECT_EQ(1, Send(WM_CLOSE));
    EXPECT_FALSE(IsWindow(m_window));
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
}

// Vetoes the exit by answering FALSE, to show that one callback is enough to keep the window.
class RefusingExit : public ExitCallback {
  public:
    BOOL Exit(HWND) override { return FALSE; }
};

TEST_F(MainWindowClose, TheSaveQuestionAndTheExitCallbacksCanCancel)
{
    // One window serves all the cases, so the one that closes it has to stay last.
    struct Case {
        const char* name;
        INT_PTR answer;
        int saveResult;
        bool refusingCallback;
        bool closes;
    } cases[] = {
        {"Cancel", IDCANCEL, 1, false, false},
        {"Yes, save fails", IDYES, 0, false, false},
        {"No, a callback refuses", IDNO, 1, true, false},
        {"No", IDNO, 1, false, true},
    };
    RefusingExit refusing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_neighbours.calls.clear();
        m_neighbours.saveResult = c.saveResult;
        // Raised again for each case, so that every close has a reason to ask, whatever the case
        // before did to the flag.
        SetSaveRequiredFlag(1);
        Modal::QueueAnswer(c.answer);
        if (c.refusingCallback)
            RegisterExitCallback(&refusing);
        EXPECT_EQ(c.closes ? 1 : 0, Send(WM_CLOSE));
        // Taken out straight away: the next case expects the close to succeed, and the callback is
        // a local object that must not stay registered after the test.
        if (c.refusingCallback)
            UnregisterExitCallback(&refusing);
        // A refused close has to leave everything as it was: the window stays, the application is
        // not marked as exiting and the mode is not changed.
        EXPECT_EQ(c.closes, !IsWindow(m_window));
        EXPECT_EQ(c.closes, IsAppExiting() != FALSE);
        EXPECT_EQ(c.closes, m_neighbours.Called("std mode 6"));
        // No never saves.
        EXPECT_EQ(c.answer == IDYES, m_neighbours.Called("save"));
        // The question is asked exactly once in each case, also when a callback refuses after the
        // user said No.
        EXPECT_EQ(1u, Modal::TakeTranscript().size());
    }
}

TEST_F(MainWindowClose, ClosingTheUtilitiesTaskClosesItsUtility)
{
    m_neighbours.currentTask = kUtilitiesTaskId;
    // The save flag is down, so the close goes through without a question and no answer is queued.
    EXPECT_EQ(1, Send(WM_CLOSE));
    EXPECT_TRUE(m_neighbours.Called("close utility"));
}

TEST_F(MainWindowClose, DestructionDropsTheSceneBeforeTheLoopEnds)
{
    // Fetched beforehand, because the scene object is examined after the message: it survives and
    // only loses its root node and references.
    Scene* scene = GetScene();
    ASSERT_TRUE(scene != nullptr);
    EXPECT_EQ(0, Send(WM_DESTROY));
    EXPECT_EQ(nullptr, scene->GetRootNode());
    for (ReferenceTarget* ref : scene->refs)
        EXPECT_EQ(nullptr, ref);
    EXPECT_TRUE(m_neighbours.Called("drop 0"));
    MSG quit;
    // WM_QUIT belongs to the thread and not to a window, hence the null window in the search.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, quit.wParam);
}

TEST_F(MainWindowClose, TheWindowsSessionEndsOnlyWithoutUnsavedChanges)
{
    SetSaveRequiredFlag(0);
    // Answering 1 lets Windows end the session, 0 holds it up.
    EXPECT_EQ(1, Send(WM_QUERYENDSESSION));
    SetSaveRequiredFlag(1);
    // With unsaved changes the user only gets a notice with an OK button, not a choice to save, so
    // OK is the one answer to queue.
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, Send(WM_QUERYENDSESSION));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(lumotest::Widen(MainWindowText(20753)), asked[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK), asked[0].style);
}

// ---- playback tick ----

// Each clock() read advances 10 ms, so a tick runs four frames (0, 10, 20,
// 30 < 33 ms; the read at 40 ends it).
clock_t s_clockNow = 0;
DWORD s_tickNow = 0;
// The first function moves the time on at every read, so the length of a tick does not depend on
// the machine's speed. The second returns s_tickNow unchanged, so the frame rate measure sees only
// the time a test sets.
const PlaybackClock kTestClock = {[] { return s_clockNow += 10 * CLOCKS_PER_SEC / 1000; }, [] { return s_tickNow; }};

class PlaybackTickTest : public MainWindowTest {
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        s_clockNow = 0;
        s_tickNow = 0;
        SetPlaybackClock(&kTestClock);
        SetPlaybackStartWrap(0);
        // Cleared by its own call, because setting the start wrap to 0 leaves the turn wrap as it
        // is.
        ClearPlaybackTurnWrap();
        m_neighbours.start = 0;
        // Both ends belong to the range: playback runs over frames 0 to 10, eleven in all.
        m_neighbours.end = 10 * GetTicksPerFrame();
    }
    void TearDown() override
    {
        // Takes the test clock away again, so that later tests do not run on its artificial time.
        SetPlaybackClock(nullptr);
        SetPlaybackStartWrap(0);
        ClearPlaybackTurnWrap();
        MainWindowTest::TearDown();
    }
    // The frames of one tick, in frames.
    std::vector<int> Tick()
    {
        // Only the times set during this tick are wanted. Each is a time value, turned back into a
        // frame number: 3 * GetTicksPerFrame() gives 3.
        m_neighbours.times.clear();
        Send(WM_TIMER, kPlaybackTimer);
        std::vector<int> frames;
        for (TimeValue t : m_neighbours.times)
            frames.push_back(t / GetTicksPerFrame());
        return frames;
    }
};

TEST_F(PlaybackTickTest, DirectionsLoopAndWrapFlags)
{
    // Direction 0 is forward, 1 reverse and 2 ping-pong; from is the frame shown before the tick.
    // Looping forward from 9 gives 10, then starts over with 0, 1, 2. Without loop the step after
    // 10 shows 10 again and stops playback, so only two frames come instead of four. A ping-pong
    // turn also shows the end frame twice, then goes back: 10, 10, 9, 8.
    struct Case {
        const char* name;
        int direction;
        BOOL loop;
        BYTE startWrap;
        BYTE turnWrap;
        int pingPongForward;
        int from;
        std::vector<int> frames;
        bool stops;
    } cases[] = {
        {"forward", 0, FALSE, 0, 0, 1, 2, {3, 4, 5, 6}, false},
        {"forward loops", 0, TRUE, 0, 0, 1, 9, {10, 0, 1, 2}, false},
        {"forward stops at the end", 0, FALSE, 0, 0, 1, 9, {10, 10}, true},
        {"forward wraps once from the end", 0, FALSE, 1, 0, 1, 10, {0, 1, 2, 3}, false},
        {"reverse", 1, FALSE, 0, 0, 1, 8, {7, 6, 5, 4}, false},
        {"reverse loops", 1, TRUE, 0, 0, 1, 1, {0, 10, 9, 8}, false},
        {"reverse stops at the start", 1, FALSE, 0, 0, 1, 1, {0, 0}, true},
        {"reverse wraps once from the start", 1, FALSE, 1, 0, 1, 0, {10, 9, 8, 7}, false},
        {"ping-pong turns when looping", 2, TRUE, 0, 0, 1, 9, {10, 10, 9, 8}, false},
        {"ping-pong stops without loop or wrap", 2, FALSE, 0, 0, 1, 9, {10, 10}, true},
        {"ping-pong turns once with the turn wrap", 2, FALSE, 0, 1, 1, 9, {10, 10, 9, 8}, false},
        {"ping-pong backward stops at the start", 2, FALSE, 0, 0, 0, 1, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_neighbours.calls.clear();
        m_neighbours.direction = c.direction;
        m_neighbours.loop = c.loop;
        m_neighbours.time = c.from * GetTicksPerFrame();
        // Set for each case, since the one before may have stopped playback.
        m_neighbours.playing = TRUE;
        // Only the start wrap setter raises the turn wrap.
        ClearPlaybackTurnWrap();
        // In the rows with startWrap 1 the turn wrap ends up raised as well, whatever their
        // turnWrap column says.
        if (c.turnWrap)
            SetPlaybackStartWrap(1);
        // Set after the turn wrap, to the row's own value: with startWrap 0 and turnWrap 1 the
        // start wrap is lowered again and only the turn wrap remains.
        SetPlaybackStartWrap(c.startWrap);
        // Set for each case, because a ping-pong turn in the case before changes the direction
        // kept in the window's state.
        GetMainWindowState().pingPongForward = c.pingPongForward;
        EXPECT_EQ(c.frames, Tick());
        // The recorded stop also explains the short lists: a tick that stops playback ends early.
        EXPECT_EQ(c.stops, m_neighbours.Called("stop playback"));
        // The start wrap serves one tick only.
        EXPECT_EQ(0, GetPlaybackStartWrap());
    }
}

TEST_F(PlaybackTickTest, PingPongWithTheTurnWrapTurnsOnceThenStopsAtTheOtherEnd)
{
    m_neighbours.direction = 2;
    // A short range, so that two ticks of four frames are enough to reach both ends.
    m_neighbours.end = 3 * GetTicksPerFrame();
    m_neighbours.time = 2 * GetTicksPerFrame();
    SetPlaybackStartWrap(1); // sets the turn wrap too
    // Lowers only the start wrap, so the tick begins with the turn wrap alone.
    SetPlaybackStartWrap(0);
    // From frame 2 the tick reaches the end at 3, shows 3 again as it turns, then goes back over 2
    // and 1.
    EXPECT_EQ((std::vector<int>{3, 3, 2, 1}), Tick());
    EXPECT_EQ(0, GetPlaybackTurnWrap());
    // The turn is used up: after 0 the next step shows 0 again and stops, though the tick had time
    // for four frames.
    EXPECT_EQ((std::vector<int>{0, 0}), Tick());
    EXPECT_TRUE(m_neighbours.Called("stop playback"));
}

TEST_F(PlaybackTickTest, TheFrameRateReadoutRestartsAfter1000FramesAndWaitsForTheFirstMillisecond)
{
    m_neighbours.fpsReadout = TRUE;
    // Looping keeps playback going over the three ticks, so each of them runs its full four
    // frames.
    m_neighbours.loop = TRUE;
    // A reference to the measure the tick itself uses, so the test can set its counters directly
    // and must reset them at the end.
    PlaybackRateMeasure& measure = GetPlaybackRateMeasure();
    measure.frames = 0;
    measure.startTick = 0;
    // No millisecond has passed: no rate (and no division by zero).
    Tick();
    EXPECT_TRUE(m_neighbours.fpsTexts.empty());
    // The frames are counted even while no rate can be shown, so they enter the first rate that
    // is.
    EXPECT_EQ(4, measure.frames);

    s_tickNow = 200;
    Tick();
    // One text for each of the tick's four frames, now that time has passed since the measure
    // began.
    ASSERT_EQ(4u, m_neighbours.fpsTexts.size());
    EXPECT_EQ("40.00", m_neighbours.fpsTexts.back()); // 8 frames in 200 ms

    // One below the limit, so that the restart falls inside the next tick and a single tick shows
    // both sides of it.
    measure.frames = 999;
    s_tickNow = 5000;
    m_neighbours.fpsTexts.clear();
    Tick();
    // Frame 1000 is shown, frame 1001 restarts the measure, then 1 and 2 in
    // no time.
    EXPECT_EQ(1u, m_neighbours.fpsTexts.size());
    EXPECT_EQ(2, measure.frames);
    EXPECT_EQ(5000u, measure.startTick);
    measure = PlaybackRateMeasure();
}

// ---- timers, xref updates, time slider ----

TEST_F(MainWindowTest, ThreeQueuedXRefSceneUpdatesGiveOne)
{
    // A scene whose one xref scene changed on disk.
    Scene scene;
    // Made with new because it is released through DeleteThis, while the scene that points to it
    // is a local object.
    auto* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    root->AddXRefSceneFile("C:\\x\\street.lumo", FALSE);
    // Marks the file as changed on disk; the handler has to clear the flag again, as checked
    // below.
    root->SetXRefSceneFlags(0, XREF_UPDATE_PENDING, TRUE);
    for (int i = 0; i < 3; ++i)
        PostMessageA(m_window, kUpdateXRefScenesMessage, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, m_window, kUpdateXRefScenesMessage, kUpdateXRefScenesMessage, PM_REMOVE));
    // Only one of the three messages is dispatched. The other two must be gone afterwards, so the
    // handler itself takes them out of the queue, and a burst of changes costs one merge.
    DispatchMessageA(&message);
    EXPECT_FALSE(PeekMessageA(&message, m_window, kUpdateXRefScenesMessage, kUpdateXRefScenesMessage, PM_NOREMOVE));
    // Dropping files is switched off before the merge and on again after it.
    EXPECT_EQ((std::vector<std::string>{"drop 0", "merge C:\\x\\street.lumo", "drop 1"}), m_neighbours.calls);
    EXPECT_EQ(0u, root->GetXRefSceneFlags(0) & XREF_UPDATE_PENDING);
    // The scene stops being the current one before its root node is released, so that nothing
    // reaches a dead node through it.
    SetCurrentScene(nullptr);
    root->DeleteThis();
}

TEST_F(MainWindowTest, TheXRefTimersPostTheirUpdateOnce)
{
    const struct {
        UINT_PTR timer;
        UINT message;
    } cases[] = {{kXRefFilesTimer, kUpdateXRefFilesMessage}, {kXRefScenesTimer, kUpdateXRefScenesMessage}};
    for (const auto& c : cases) {
        // A real timer is set so that there is one to kill, but its message is sent by hand and
        // the test does not wait the 500 ms.
        SetTimer(m_window, c.timer, 500, nullptr);
        Send(WM_TIMER, c.timer);
        MSG message;
        EXPECT_TRUE(PeekMessageA(&message, m_window, c.message, c.message, PM_REMOVE));
        // The timer was killed: it answers false when killed again.
        EXPECT_FALSE(KillTimer(m_window, c.timer));
    }
}

TEST_F(MainWindowTest, ATimeSliderDragScrubsAndPlaysSoundBackward)
{
    // The step from 100 to 160 goes forward and only scrubs. The step from 160 back to 40 first
    // plays the sound of that stretch, given with the earlier time first, and then scrubs.
    m_neighbours.time = 100;
    Send(kTimeSliderDragBegin);
    Send(kTimeSliderDragStep, 0, 160);
    Send(kTimeSliderDragStep, 0, 40);
    Send(kTimeSliderDragEnd);
    EXPECT_EQ((std::vector<std::string>{"begin scrub", "scrub 160", "sound 40 160", "scrub 40", "end scrub"}),
              m_neighbours.calls);
}

// ---- other messages ----

TEST(TooltipText, IsSplitAtTheBar)
{
    // Only the first bar splits, so later bars stay in the prompt. Without a bar both parts are
    // the whole text.
    struct Case {
        const char* text;
        const char* tooltip;
        const char* prompt;
    } cases[] = {
        {"Undo|Undoes the last operation", "Undo", "Undoes the last operation"},
        {"Redo", "Redo", "Redo"},
        {"|Only a prompt", "", "Only a prompt"},
        {"Two|bars|here", "Two", "bars|here"},
    };
    for (const Case& c : cases) {
        // The split cuts the text in place, so it needs a writable copy: a string literal must not
        // be changed.
        char text[64];
        lstrcpynA(text, c.text, sizeof text);
        // This check has to come first, as its call does the splitting; the next one reads what is
        // left in the buffer.
        EXPECT_STREQ(c.prompt, SplitTooltipText(text)) << c.text;
        EXPECT_STREQ(c.tooltip, text) << c.text;
    }
}

TEST_F(MainWindowTest, ATooltipShowsItsTextAsATemporaryPromptWhileShown)
{
    // A string without a bar is shown whole both ways.
    struct Case {
        int id;
        std::string tooltip;
        std::string prompt;
    } cases[] = {
        {20012, MainWindowText(20012), MainWindowText(20012)},
    };
    for (const Case& c : cases) {
        m_neighbours.calls.clear();
        // The order matters: a request for the text sets a prompt only between the show and the
        // pop notification.
        NMHDR show{m_window, 0, static_cast<UINT>(TTN_SHOW)};
        Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&show));
        NMTTDISPINFOA info{};
        info.hdr.code = TTN_GETDISPINFOA;
        info.hdr.idFrom = static_cast<UINT_PTR>(c.id);
        EXPECT_EQ(0, Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(c.tooltip, info.lpszText);
        EXPECT_EQ((std::vector<std::string>{"temp prompt " + c.prompt}), m_neighbours.calls);
        NMHDR pop{m_window, 0, static_cast<UINT>(TTN_POP)};
        Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
        EXPECT_TRUE(m_neighbours.Called("remove temp prompt"));
        // Without a shown tooltip no prompt is shown.
        m_neighbours.calls.clear();
        // The same request as above, now after the pop, so the difference lies only in the
        // window's own record of the tooltip.
        Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_TRUE(m_neighbours.calls.empty());
    }
}

TEST_F(MainWindowTest, HelpForMenuItemsComesFromTheMenuHelpTable)
{
    // A menu item is looked up by its id. A window uses its context id instead, and its control id
    // 7 plays no part; with context 0 the contents page opens.
    struct Case {
        int contextType;
        int item;
        DWORD context;
        int type;
        DWORD_PTR data;
    } cases[] = {
        {HELPINFO_MENUITEM, 40004, 0, HELP_TYPE_CONTEXT, 3110},
        {HELPINFO_MENUITEM, 60220, 0, HELP_TYPE_CONTEXT, 4340},
        // Unlisted: the end pair's id.
        {HELPINFO_MENUITEM, 12345, 0, HELP_TYPE_CONTEXT, 3000},
        {HELPINFO_WINDOW, 7, 77, HELP_TYPE_CONTEXT, 77},
        {HELPINFO_WINDOW, 7, 0, HELP_TYPE_CONTENTS, 0},
    };
    for (const Case& c : cases) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = c.contextType;
        info.iCtrlId = c.item;
        info.dwContextId = c.context;
        // The help system keeps its record between cases, so it is emptied for the count below to
        // mean this case alone.
        getHelpSys()->clearRecordedCalls();
        Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        const std::vector<HelpCall> calls = getHelpSys()->getRecordedCalls();
        ASSERT_EQ(1u, calls.size()) << c.item;
        EXPECT_EQ(c.type, calls[0].type) << c.item;
        EXPECT_EQ(c.data, calls[0].data) << c.item;
    }
}

TEST_F(MainWindowTest, MinimumTrackingSize)
{
    // Zeroed first, so the sizes checked must have been filled in by the handler.
    MINMAXINFO info{};
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(480, info.ptMinTrackSize.x);
    EXPECT_EQ(360, info.ptMinTrackSize.y);
}

TEST_F(MainWindowTest, MenuCharPostsTheNavigationMessageAndAnswers196610)
{
    // 196610 is 3 * 65536 + 2. In an answer to WM_MENUCHAR the high word 3 is MNC_SELECT and the
    // low word is the position of the item to select.
    EXPECT_EQ(196610, Send(WM_MENUCHAR, 'f'));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, m_window, kMenuNavigationMessage, kMenuNavigationMessage, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>('f'), message.wParam);
    // Nothing answers it: the default procedure's 0.
    EXPECT_EQ(0, Send(kMenuNavigationMessage, 102));
}

TEST_F(MainWindowTest, MenuSelectRules)
{
    // With MF_POPUP the low word is a position in the menu, otherwise an item's id. Flags of
    // 0xFFFF together with a null menu are how Windows reports that the menu was closed. Only a
    // pop-up reached by keyboard posts the navigation message; the same entry under the mouse does
    // not.
    struct Case {
        const char* name;
        WPARAM wParam;
        bool menu;
        bool posts;
    } cases[] = {
        {"closed", MAKEWPARAM(0, 0xFFFF), false, false},
        {"separator", MAKEWPARAM(0, MF_SEPARATOR), true, false},
        {"pop-up by keyboard", MAKEWPARAM(2, MF_POPUP), true, true},
        {"pop-up by mouse", MAKEWPARAM(2, MF_POPUP | MF_MOUSESELECT), true, false},
        {"system menu item", MAKEWPARAM(SC_CLOSE, MF_SYSMENU), true, false},
        {"command", MAKEWPARAM(40004, 0), true, false},
    };
    HMENU menu = CreatePopupMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, Send(WM_MENUSELECT, c.wParam, c.menu ? reinterpret_cast<LPARAM>(menu) : 0));
        MSG message;
        // Removes the message as well, so that one posted in this case is not counted in the next.
        const bool posted =
            PeekMessageA(&message, m_window, kMenuNavigationMessage, kMenuNavigationMessage, PM_REMOVE) != FALSE;
        EXPECT_EQ(c.posts, posted);
        if (posted) {
            EXPECT_EQ(102u, message.wParam);
        }
    }
    DestroyMenu(menu);
}

// Counts the state questions the menu bar asks when it refreshes.
class CountingMenuSource : public MenuActionSource {
  public:
    bool GetMenuText(int, int, std::string& text) override
    {
        text = "item";
        return true;
    }
    bool GetDescription(int, int, std::string&) override { return false; }
    bool IsChecked(int, int) override { return false; }
    // The one method that counts. Each refresh asks it once for an item, so with a single item in
    // the menu the count is the number of refreshes.
    bool IsEnabled(int, int) override
    {
        ++asked;
        return true;
    }
    bool IsVisible(int, int) override { return true; }
    bool Execute(int, int) override { return false; }
    int asked = 0;
};

TEST_F(MainWindowTest, InitMenuRefreshesTheMenuBarUnlessAKeystrokeIsRouted)
{
    MenuManager* menus = GetMenuManager();
    // Source and layout are both kept for the end: the counting source is a local object, and the
    // manager must not hold on to it after the test.
    MenuActionSource* savedSource = menus->ActionSource();
    const std::vector<MenuEntry> savedLayout = menus->Layout();
    CountingMenuSource source;
    menus->SetActionSource(&source);
    MenuEntry file;
    file.kind = MenuEntry::Submenu;
    file.title = "&File";
    MenuEntry item;
    item.kind = MenuEntry::Action;
    item.actionId = 40004;
    file.children.push_back(item);
    menus->SetLayout({file});
    // Builds the bar from the source and layout set above, so it has to follow both; only then can
    // it be installed in the window.
    menus->SetUpMainMenuBar();
    InstallMainMenuBar(m_window);
    const WPARAM bar = reinterpret_cast<WPARAM>(GetMenu(m_window));

    // Building the bar may already have asked, so counting starts here.
    source.asked = 0;
    // While a keystroke is being routed the message is still answered with 0, but the items are
    // not asked for their state.
    GetKeyRouting().translating = true;
    EXPECT_EQ(0, Send(WM_INITMENU, bar));
    GetKeyRouting().translating = false;
    EXPECT_EQ(0, source.asked);
    EXPECT_EQ(0, Send(WM_INITMENU, bar));
    EXPECT_EQ(1, source.asked);

    // The bar leaves the window first; then source and layout are put back and the manager's own
    // bar is built from them again.
    SetMenu(m_window, nullptr);
    menus->SetActionSource(savedSource);
    menus->SetLayout(savedLayout);
    menus->SetUpMainMenuBar();
}

TEST_F(MainWindowTest, SizeMessages)
{
    // Both parameters 0: only the layout refresh, which the first time
    // draws nothing.
    EXPECT_EQ(0, Send(WM_SIZE, 0, 0));
    // From here on a layout refresh would draw, which gives the check of the minimised case its
    // meaning.
    EXPECT_EQ(1, GetMainWindowState().firstLayoutDone);
    EXPECT_TRUE(m_neighbours.calls.empty());
    // Minimised: no layout refresh.
    EXPECT_EQ(0, Send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0)));
    EXPECT_FALSE(m_neighbours.Called("redraw 2"));
    // Restored: the size is kept and the views redrawn.
    EXPECT_EQ(0, Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400)));
    EXPECT_TRUE(m_neighbours.Called("redraw 2"));
    const std::string ini = lumotest::ReadFileBytes(m_dir.File(L"test.ini"));
    // The message carries 600 by 400, yet 640,480 is written: the size kept is not the one in the
    // message.
    EXPECT_NE(std::string::npos, ini.find("Size=640,480")) << ini;
    EXPECT_EQ(1, GetMainWindowState().appActive);
}

TEST_F(MainWindowTest, TheCaptionStaysActiveWhileTheApplicationIs)
{
    EXPECT_EQ(1, Send(WM_ACTIVATEAPP, 1));
    // A request to draw the caption inactive, answered with 1 while the application is active.
    EXPECT_EQ(1, Send(WM_NCACTIVATE, 0));
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(0, GetMainWindowState().appActive);
    MSG message;
    // Once the application goes inactive the caption has to follow, so a fresh WM_NCACTIVATE is
    // waiting in the queue.
    EXPECT_TRUE(PeekMessageA(&message, m_window, WM_NCACTIVATE, WM_NCACTIVATE, PM_REMOVE));
}

TEST_F(MainWindowTest, AutoBackupAndThePlaybackStopTimer)
{
    Send(WM_TIMER, kAutoBackupTimer);
    Send(WM_TIMER, kPlaybackStopTimer);
    // The whole list in order: each timer leads to its own single call and to nothing else that is
    // recorded.
    EXPECT_EQ((std::vector<std::string>{"auto backup", "stop playback"}), m_neighbours.calls);
}

} // namespace
