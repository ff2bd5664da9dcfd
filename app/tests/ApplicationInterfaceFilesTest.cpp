// The application interface's scene file, group, background and playback
// positions.
#include <app/Application.h>
#include <app/ApplicationInterface.h>

#include <files/FileOptions.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/testing/BackgroundViewportServices.h>
#include <services/testing/RecordingFileServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <gtest/gtest.h>

#include <orvane/INode.h>
#include <orvane/INodeTab.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aifiles {
namespace {

// ---- saving by name ----

std::string FullPathOf(const char* name)
{
    // The expected path is worked out against the current directory at run time, so the test does
    // not depend on where it is started.
    char full[MAX_PATH];
    char* filePart = nullptr;
    GetFullPathNameA(name, MAX_PATH, full, &filePart);
    return full;
}

// The scene saves quietly and whole; a relative name becomes the current
// full path, but only when the save wrote the file.
TEST(AppFiles, SaveToFileMakesTheFullPathCurrentOnlyWhenTheFileWasWritten)
{
    RecordingFileServices files;
    // A known path is made current first, so that the refused save below can be seen to leave it
    // alone.
    SceneFiles::SetCurrentFilePath("C:\\scenes\\before.lumo", "before.lumo");
    Interface& ip = GetApplicationInterface();

    files.answer = FALSE;
    EXPECT_FALSE(ip.SaveToFile("failed.lumo"));
    EXPECT_STREQ("C:\\scenes\\before.lumo", SceneFiles::GetSceneFilePath());

    files.answer = TRUE;
    EXPECT_TRUE(ip.SaveToFile("relative.lumo"));
    EXPECT_EQ(FullPathOf("relative.lumo"), SceneFiles::GetSceneFilePath());
    EXPECT_STREQ("relative.lumo", SceneFiles::GetSceneFileName());

    // Both attempts are logged, the refused one too, and each carries the name as the caller gave
    // it: the full path is formed for the current file name, not for the save call.
    const std::vector<std::string> saves = {"failed.lumo 1 0 0", "relative.lumo 1 0 0"};
    EXPECT_EQ(saves, files.saves);
    // The current file name is set through static functions and outlives this test, so it is
    // cleared for the tests that run after it.
    SceneFiles::ClearCurrentFileName();
}

// ---- groups ----

// A node that stands for another, as an xref proxy does.
class StandInNode : public INode {
  public:
    explicit StandInNode(INode* actual = nullptr) : m_actual(actual) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // A node made without an actual node answers itself, so plain nodes and proxies can share one
    // table.
    INode* AnswerSelf() override { return m_actual ? m_actual : this; }

  private:
    INode* m_actual;
};

// A table gives the nodes its entries stand for; no table gives the
// selection; an empty table gives no nodes (not the selection).
TEST(AppFiles, GroupPositionsTakeTheTablesActualNodesElseTheSelection)
{
    RecordingSelectServices select;
    StandInNode actual, plain, selectedA, selectedB;
    StandInNode proxy(&actual);
    // The selection shares no node with the table, so the recorded operands tell which of the two
    // a call worked on.
    select.selected = {&selectedA, &selectedB};
    select.groupHead = &plain;
    INodeTab table;
    // The first entry must be recorded as the actual node it stands for, the second as itself.
    INode* entries[] = {&proxy, &plain};
    table.Append(2, entries);
    INodeTab empty;
    Interface& ip = GetApplicationInterface();

    EXPECT_EQ(&plain, ip.GroupNodes(&table, "Crate", TRUE));
    // A null table and an empty one are different requests: null falls back to the two selected
    // nodes, while the empty table in the next call must give an empty operand list.
    ip.UngroupNodes(nullptr);
    ip.ExplodeNodes(&empty);
    ip.OpenGroup(&table, FALSE);
    ip.CloseGroup(nullptr, TRUE);

    const std::vector<std::string> calls = {"GroupSelection(Crate,1)", "UngroupSelection", "ExplodeSelection",
                                            "OpenGroups(0)", "CloseGroups(1)"};
    // There is one operand list for each call, in the order of the call names above; the third,
    // for the empty table, has no nodes.
    const std::vector<std::vector<INode*>> operands = {
        {&actual, &plain}, {&selectedA, &selectedB}, {}, {&actual, &plain}, {&selectedA, &selectedB}};
    EXPECT_EQ(calls, select.calls);
    EXPECT_EQ(operands, select.groupOperands);
    // The caller's table is left as it was.
    EXPECT_EQ(&proxy, table[0]);
}

// ---- backgrounds ----

// Setters reach each of the four viewports; getters read the active one.
TEST(AppBackground, SettersReachEveryViewportAndGettersReadTheActiveOne)
{
    BackgroundViewportServices views;
    Interface& ip = GetApplicationInterface();
    // Only the last viewport refuses, so the FALSE expected below cannot be the first viewport's
    // answer, nor a yes given because some viewport accepted.
    views.nameAnswers = {TRUE, TRUE, TRUE, FALSE};
    EXPECT_EQ(FALSE, ip.SetBkgImageName("sky.bmp")) << "the last viewport's answer";
    ip.SetBkgImageAspect(2);
    ip.SetBkgImageAnimate(TRUE);
    ip.SetBkgFrameRange(2, 40, 3);
    ip.SetBkgORType(1, 2);
    ip.SetBkgStartTime(960);
    ip.SetBkgSyncFrame(7);
    // Of the frame range only the step is checked here; the first and last frame, 2 and 40, are
    // read back through the getters further down.
    for (int i = 0; i < BackgroundViewportServices::kViewports; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("sky.bmp", views.names[i]);
        EXPECT_EQ(2, views.settings[i].aspect);
        EXPECT_EQ(TRUE, views.settings[i].animate);
        EXPECT_EQ(3, views.settings[i].step);
        EXPECT_EQ(2, views.settings[i].outOfRange[1]);
        EXPECT_EQ(960, views.settings[i].startTime);
        EXPECT_EQ(7, views.settings[i].syncFrame);
    }

    // The active viewport now differs from the others, with step 5 against 3 and another image
    // name, so a getter that read a different viewport would fail.
    views.active = 2;
    views.settings[2].step = 5;
    views.settings[2].outOfRange[0] = 1;
    views.names[2] = "ground.bmp";
    // The getters run while this table is being initialised, so the active viewport and its
    // changed values have to be in place before it.
    const struct {
        const char* what;
        int value;
        int expected;
    } cases[] = {
        {"first", ip.GetBkgFrameRangeVal(0), 2},    {"last", ip.GetBkgFrameRangeVal(1), 40},
        {"step", ip.GetBkgFrameRangeVal(2), 5},     {"no such value", ip.GetBkgFrameRangeVal(3), 0},
        {"before start", ip.GetBkgORType(0), 1},    {"after end", ip.GetBkgORType(1), 2},
        {"no such end", ip.GetBkgORType(2), 0},     {"aspect", ip.GetBkgImageAspect(), 2},
        {"animate", ip.GetBkgImageAnimate(), TRUE}, {"start", ip.GetBkgStartTime(), 960},
        {"sync", ip.GetBkgSyncFrame(), 7},          {"frame at time", ip.GetBkgFrameNum(4), 2004},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.value) << c.what;
    EXPECT_STREQ("ground.bmp", ip.GetBkgImageName());

    // With -1 no viewport is active: the name comes back as an empty string rather than null, and
    // the frame number as -1.
    views.active = -1;
    EXPECT_STREQ("", ip.GetBkgImageName());
    EXPECT_EQ(1, ip.GetBkgFrameRangeVal(2)) << "a viewport's defaults without an active one";
    EXPECT_EQ(-1, ip.GetBkgFrameNum(0));
}

// ---- playback ----

class PlaybackOwners : public NeutralModeServices, public NeutralAnimationServices {
  public:
    PlaybackOwners()
    {
        // One object serves both interfaces, so mode and animation calls land in a single log and
        // their relative order can be checked.
        InstallModeServices(this);
        InstallAnimationServices(this);
    }
    ~PlaybackOwners() override
    {
        // The services were given a pointer to this object, so it is withdrawn before the object
        // goes.
        InstallModeServices(nullptr);
        InstallAnimationServices(nullptr);
    }
    BOOL CmdIsAnimPlaying() override { return playing; }
    // Stopping is only logged; the playing flag keeps the value the test gave it.
    void CmdStopAnimPlayback() override { log.push_back("stop"); }
    void CmdSetRealTimePlayback(BOOL on) override { log.push_back("real time " + std::to_string(on)); }
    int GetPlayModeIndex() override { return playMode; }
    void SetPlayModeIndex(int index) override
    {
        // The new index is stored as well as logged, whereas a pending index is only logged and
        // leaves playMode as it was.
        log.push_back("mode " + std::to_string(index));
        playMode = index;
    }
    void SetPendingPlayModeIndex(int index) override { log.push_back("pending " + std::to_string(index)); }

    BOOL playing = FALSE;
    int playMode = 0;
    std::vector<std::string> log;
};

// A message-only main window whose posted commands a test takes.
class PostedToMainWindow {
  public:
    PostedToMainWindow() : m_app(GetModuleHandleA(nullptr), "", SW_HIDE)
    {
        // A message-only window is not shown and gets no broadcasts, yet posted messages still
        // queue for it. STATIC is a system class, so nothing has to be registered.
        m_app.m_mainWindow = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetApplication(&m_app);
    }
    ~PostedToMainWindow()
    {
        // The application is withdrawn while its window and the member object still exist; the
        // member is destroyed only after this body has run.
        SetApplication(nullptr);
        DestroyWindow(m_app.m_mainWindow);
    }
    std::vector<WPARAM> TakeCommands()
    {
        std::vector<WPARAM> commands;
        MSG message;
        // The filter takes WM_COMMAND alone and removes it, so a second call returns only commands
        // posted since. It does not wait when the queue is empty. A command that was sent instead
        // of posted would go straight to the window procedure and not appear here.
        while (PeekMessageA(&message, m_app.m_mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            commands.push_back(message.wParam);
        return commands;
    }

  private:
    Application m_app;
};

// Starting remembers the flyout entry, shows the mode and posts the play
// command; while playback runs it answers that and does nothing.
TEST(AppPlayback, StartingPlaybackPostsThePlayCommandOnlyWhileNothingPlays)
{
    PlaybackOwners owners;
    PostedToMainWindow main;
    Interface& ip = GetApplicationInterface();
    // The start asks for mode 3 while mode 1 is set, so "pending 1" in the log shows that the old
    // mode is remembered before the new one is set.
    owners.playMode = 1;
    EXPECT_EQ(FALSE, ip.StartAnimPlayback(3));
    EXPECT_EQ((std::vector<std::string>{"pending 1", "mode 3"}), owners.log);
    // The low word is the command, 50021, and the high word the notification, 1.
    EXPECT_EQ(std::vector<WPARAM>{MAKEWPARAM(50021, 1)}, main.TakeCommands());

    owners.log.clear();
    owners.playing = TRUE;
    EXPECT_EQ(TRUE, ip.StartAnimPlayback(0));
    EXPECT_TRUE(owners.log.empty());
    EXPECT_TRUE(main.TakeCommands().empty());

    // The playing flag is still set, so playback must be stopped before the real time setting
    // changes; the log checks that order.
    ip.SetRealTimePlayback(FALSE);
    EXPECT_EQ((std::vector<std::string>{"stop", "real time 0"}), owners.log);
}

// One counter for the program, whichever interface object a plug-in holds.
TEST(AppPlayback, TheChangeCounterIsProgramWide)
{
    ApplicationInterface other;
    Interface& ip = GetApplicationInterface();
    // The counter may already have been raised by other tests in the process, so the checks are
    // relative: one bump through each object makes two, whichever object is asked.
    const int before = ip.GetChangeCounter();
    ip.BumpChangeCounter();
    other.BumpChangeCounter();
    EXPECT_EQ(before + 2, ip.GetChangeCounter());
    EXPECT_EQ(before + 2, other.GetChangeCounter());
}

} // namespace
} // namespace aifiles
