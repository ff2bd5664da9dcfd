/*
 * Drives the shared command mode stack with recording test modes and checks two things after an
 * operation: the stack's contents as text, bottom first, and the log of modes exited and entered.
 * Further tests follow a mode change outward to the mouse manager, the change listeners, the scene
 * redraw handler and animation playback. The last ones check the table of standard modes and the
 * middle-mouse setting kept in the ini file. The stack outlives a single table row, so it has to
 * be reset, given its mouse manager and filled, in that order, before an operation is measured.
 */
#include <modes/tests/ModeTestSupport.h>

#include <modes/StdModes.h>

#include <scene/Redraw.h>

#include <baskel/Assert.h>
#include <orvane/interact/TransformMode.h>
#include <pravel/ConfigManager.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <functional>

using namespace modetest;

namespace {

// The members are public because the table's lambdas reach them through a ModeStackTest reference;
// protected members would be refused there, since the test body belongs to a derived class.
class ModeStackTest : public ::testing::Test {
  public:
    ModeFixture fx;
    // A reference to the shared stack, not a stack per test, so what one sequence leaves on it is
    // still there for the next until ResetForTest runs.
    CommandModeStack& stack = GetCommandModeStack();
    TestMode select{"select", MODE_ID_SELECT, SELECT_COMMAND, CHANGE_FG_SELECTED};
    TestMode move{"move", MODE_ID_MOVE, MOVE_COMMAND, CHANGE_FG_SELECTED};
    TestMode panelSelect{"P", 7001, SELECT_COMMAND, CHANGE_FG_SELECTED};
    TestMode zoom{"zoom", 200, VIEWPORT_COMMAND};
    TestMode pan{"pan", 202, VIEWPORT_COMMAND};
    // The trailing 1 is the point count. The mouse test below depends on it: one press finishes
    // play's interaction, while select, left at the default, also needs the release.
    TestMode play{"play", MODE_ID_PLAY, ANIMATION_COMMAND, CHANGE_FG_ANIMATED, 1};
    TestMode null{"null", MODE_ID_NULL, NULL_COMMAND};
    TestMode create{"create", MODE_ID_CREATE, CREATE_COMMAND};

    void SetUp() override { fx.modes = {&select, &move, &panelSelect, &zoom, &pan, &play, &null, &create}; }
    // Builds the stack bottom first without calling any mode.
    void Build(std::vector<TestMode*> list)
    {
        // These are ordinary pushes, so the stack's own rules apply to the list: with zoom
        // directly followed by pan, pan would replace zoom and the stack would come out shorter
        // than the list.
        for (TestMode* mode : list)
            stack.Push(mode);
        // The pushes above log their own enters and exits; clearing here leaves just the tested
        // operation's entries for JoinLog.
        Log().clear();
    }
};

// One row of the rule table. The names in before are looked up among the fixture's modes and
// pushed bottom first; after uses the same order, so the current mode is the last name in the
// brackets.
struct StackCase {
    const char* name;
    std::vector<const char*> before;
    std::function<void(ModeStackTest&)> op;
    const char* after;
    const char* log; // enters and exits, in order
};

} // namespace

// The stack's rules, one row each: what the stack holds afterwards and which
// modes were exited and entered.
TEST_F(ModeStackTest, ChangesFollowTheViewModeAndPlaybackRules)
{
    // Answers null for an unknown name, and that null would go straight to Push, so a row may name
    // only modes listed in SetUp. The cast gives both returns the same type, which the deduced
    // return type requires.
    auto find = [this](const char* name) {
        for (TestMode* m : fx.modes)
            if (m->Name() == name)
                return m;
        return static_cast<TestMode*>(nullptr);
    };
    // Only the current mode is exited when the stack changes. Set(move) on [select zoom] drops
    // both modes but logs just "exit zoom", and removing null from [select null zoom] never
    // mentions null. Deleting a mode below the top therefore expects an empty log. The std6 and
    // std1 entries are standard modes the stack supplies itself, not the fixture's select and
    // move.
    const StackCase cases[] = {
        {"set over a view mode replaces the working mode",
         {"select", "zoom"},
         [](ModeStackTest& t) { t.stack.Set(&t.move); },
         "[move]",
         "exit zoom, enter move"},
        {"push over a view mode replaces the view mode",
         {"select", "zoom"},
         [](ModeStackTest& t) { t.stack.Push(&t.pan); },
         "[select pan]",
         "exit zoom, enter pan"},
        {"play stacks on a view mode",
         {"select", "zoom"},
         [](ModeStackTest& t) { t.stack.Push(&t.play); },
         "[select zoom play]",
         "exit zoom, enter play"},
        {"set on an empty stack pushes",
         {},
         [](ModeStackTest& t) { t.stack.Set(&t.select); },
         "[select]",
         "enter select"},
        {"delete under a view mode puts the default in place",
         {"P", "zoom"},
         [](ModeStackTest& t) { t.stack.Delete(&t.panelSelect); },
         "[std6 zoom]",
         ""},
        {"delete under a working mode removes it",
         {"P", "move"},
         [](ModeStackTest& t) { t.stack.Delete(&t.panelSelect); },
         "[move]",
         ""},
        {"delete of the only mode sets move",
         {"P"},
         [](ModeStackTest& t) { t.stack.Delete(&t.panelSelect); },
         "[std1]",
         "exit P"},
        {"delete of a mode not on the stack",
         {"select"},
         [](ModeStackTest& t) { t.stack.Delete(&t.move); },
         "[select]",
         ""},
        {"remove of the null mode when absent",
         {"select", "zoom"},
         [](ModeStackTest& t) { t.stack.Remove(nullptr); },
         "[select zoom]",
         ""},
        {"remove pops down to and including the mode",
         {"select", "null", "zoom"},
         [](ModeStackTest& t) { t.stack.Remove(&t.null); },
         "[select]",
         "exit zoom, enter select"},
        {"collapse under play keeps the bottom",
         {"select", "zoom", "play"},
         [](ModeStackTest& t) { t.stack.Collapse(); },
         "[select play]",
         ""},
        {"collapse under a working mode keeps only it",
         {"select", "move"},
         [](ModeStackTest& t) { t.stack.Collapse(); },
         "[move]",
         ""},
        {"pop enters the mode beneath",
         {"select", "zoom"},
         [](ModeStackTest& t) { t.stack.Pop(); },
         "[select]",
         "exit zoom, enter select"},
        {"pop to create outside the Create task does nothing",
         {"create", "move"},
         [](ModeStackTest& t) { t.stack.PopToCreate(); },
         "[create move]",
         ""},
        {"pop to create in the Create task",
         {"create", "move", "zoom"},
         [](ModeStackTest& t) {
             // The task id must be set before the call; without it PopToCreate leaves the stack
             // alone, as the row above shows. Here [create move zoom] shrinks to [create] in one
             // step, so move is passed over without being entered.
             t.stack.SetPanelTaskId(kCreateTaskId);
             t.stack.PopToCreate();
         },
         "[create]",
         "exit zoom, enter create"},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous row left, which would otherwise lie beneath this row's modes and
        // show up in its expected text.
        stack.ResetForTest();
        // Comes after the reset and before Build, so that the pushes already have a manager to
        // install their mouse procedures in.
        stack.SetMouseManager(&fx.mouse);
        std::vector<TestMode*> list;
        for (const char* name : c.before)
            list.push_back(find(name));
        Build(list);
        c.op(*this);
        EXPECT_EQ(c.after, fx.StackNames());
        EXPECT_EQ(c.log, JoinLog());
    }
}

TEST_F(ModeStackTest, OutOfRangeReadsAndAShortPopReportAndAnswerNeutrally)
{
    Build({&select});
    // The assert count keeps running across tests, so the check at the end compares against this
    // starting value instead of a fixed number.
    const int reports = GetAssertCount();
    // With one mode on the stack the sole valid index is 0, so 1 is the first index past the end
    // and -1 the first before it.
    EXPECT_EQ(nullptr, stack.GetEntry(1));
    EXPECT_EQ(nullptr, stack.GetEntry(-1));
    // The last mode cannot be popped: select stays, and no exit is logged.
    stack.Pop();
    EXPECT_EQ("[select]", fx.StackNames());
    EXPECT_EQ("", JoinLog());
    stack.ResetForTest();
    EXPECT_EQ(0, stack.GetTopID());
    // Four reports: the two bad indices, the pop of the last mode, and the top id asked of an
    // empty stack, which answers 0.
    EXPECT_EQ(reports + 4, GetAssertCount());
}

TEST_F(ModeStackTest, ActivationInstallsTheProcedureAndTellsPanelAndListeners)
{
    // Records the old and new mode of each notice in order, so both the number of notices and
    // their contents can be checked.
    struct Listener : CommandModeChangedCallback {
        void ModeChanged(CommandMode* o, CommandMode* n) override { seen.emplace_back(o, n); }
        std::vector<std::pair<CommandMode*, CommandMode*>> seen;
    } first, second;
    stack.AddChangeListener(&first);
    stack.AddChangeListener(&second);
    // Removed before the first push, so second must end up with no notices while first hears both.
    stack.RemoveChangeListener(&second);
    stack.Push(&select);
    stack.Push(&play);
    EXPECT_EQ(play.Proc(), fx.mouse.GetMouseProc(LEFT_BUTTON));
    EXPECT_EQ(2, fx.panel.notices);
    ASSERT_EQ(2u, first.seen.size());
    // The stack was empty before select was pushed, so the first notice has no old mode.
    EXPECT_EQ(nullptr, first.seen[0].first);
    EXPECT_EQ(&select, first.seen[1].first);
    EXPECT_EQ(&play, first.seen[1].second);
    EXPECT_TRUE(second.seen.empty());

    // The manager ends an interaction at the mode's point count: play takes
    // one point, so a press completes it; select takes two.
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    fx.mouse.MouseWinProc(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(MOUSE_DRAG_IDLE, fx.mouse.GetDragMode());
    // Brings select and its two-point procedure back to the left button. The press at (5, 5) is
    // then the first point and leaves the drag active; the release at (6, 6) is the second and
    // ends it.
    stack.Pop();
    fx.mouse.MouseWinProc(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(MOUSE_DRAG_ACTIVE, fx.mouse.GetDragMode());
    fx.mouse.MouseWinProc(window, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    EXPECT_EQ(MOUSE_DRAG_IDLE, fx.mouse.GetDragMode());
    DestroyWindow(window);
}

// Code 2 installs the stack's own handler; code 0 leaves the previous mode's.
TEST_F(ModeStackTest, RedrawHandlerCodesChooseTheSceneHandler)
{
    stack.Push(&play);
    // Setting a handler returns the one it replaces, so this reads play's handler and clears it at
    // the same time. The null read back after zoom is pushed then proves that zoom installed
    // nothing.
    EXPECT_EQ(&GetAnimatedRedrawHandler(), SetSceneRedrawHandler(nullptr));
    stack.Push(&zoom);
    EXPECT_EQ(nullptr, SetSceneRedrawHandler(nullptr)) << "code 0 installs nothing";
}

TEST_F(ModeStackTest, StandardNullModeAtASubObjectLevelBecomesSelect)
{
    // The level is looked up when SetStd is called: the same request for the null mode gives
    // select at level 1 and the null mode at level 0.
    fx.panel.subObjectLevel = 1;
    stack.SetStd(MODE_ID_NULL);
    EXPECT_EQ(MODE_ID_SELECT, stack.GetTopID());
    fx.panel.subObjectLevel = 0;
    stack.SetStd(MODE_ID_NULL);
    EXPECT_EQ(MODE_ID_NULL, stack.GetTopID());
}

// A switch to a working mode stops playback and collapses the stack, unless
// a creation is under way; view modes and play animation keep it running.
TEST_F(ModeStackTest, WorkingModeDuringPlaybackStopsItUnlessCreating)
{
    Build({&select});
    GetTimeAndPlayback().StartAnimPlayback(0);
    // Stops the test here if playback did not start, since the later checks that it keeps running
    // would mean nothing.
    ASSERT_TRUE(IsAnimPlaybackRunning());
    stack.Push(&zoom);
    EXPECT_TRUE(IsAnimPlaybackRunning());
    // While the panel reports a creation, even the working mode move leaves playback running. With
    // the flag cleared, setting select stops it.
    fx.panel.creating = TRUE;
    stack.Set(&move);
    EXPECT_TRUE(IsAnimPlaybackRunning());
    fx.panel.creating = FALSE;
    stack.Set(&select);
    EXPECT_FALSE(IsAnimPlaybackRunning());
    EXPECT_EQ("[select]", fx.StackNames());
    EXPECT_FALSE(stack.IsBusy());
    // Busy can also be set by hand, independent of playback, which has already stopped at this
    // point.
    stack.SetBusy(1);
    EXPECT_TRUE(stack.IsBusy());
}

TEST(StdModesTest, TableAnswersEachIdWithItsClassPointsAndCode)
{
    struct Row {
        int id, modeClass, superClass, points;
        SceneRedrawHandler* code;
    };
    const Row rows[] = {
        {1, 2, 1, 2, CHANGE_FG_SELECTED},    {2, 3, 1, 2, CHANGE_FG_SELECTED},   {3, 4, 1, 2, CHANGE_FG_SELECTED},
        {4, 5, 1, 2, CHANGE_FG_SELECTED},    {5, 6, 1, 2, CHANGE_FG_SELECTED},   {6, 7, 0, 2, CHANGE_FG_SELECTED},
        {100, 8, 0, 2, CHANGE_FG_SELECTED},  {110, 8, 0, 2, CHANGE_FG_SELECTED}, {200, 1, 0, 2, CHANGE_FG_NONE},
        {205, 1, 0, 2, CHANGE_FG_NONE},      {210, 13, 0, 2, CHANGE_FG_NONE},    {215, 13, 0, 2, CHANGE_FG_NONE},
        {300, 12, 0, 1, CHANGE_FG_ANIMATED}, {600, 14, 0, 1, CHANGE_FG_NONE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        CommandMode* mode = GetStdCommandModeObject(r.id);
        ASSERT_NE(nullptr, mode);
        EXPECT_EQ(r.id, mode->ID());
        EXPECT_EQ(r.modeClass, mode->Class());
        EXPECT_EQ(r.superClass, mode->SuperClass());
        // Starts at 0, a count no row expects, so a mode that fails to write its point count is
        // caught.
        int points = 0;
        EXPECT_NE(nullptr, mode->MouseProc(&points));
        EXPECT_EQ(r.points, points);
        EXPECT_EQ(r.code, mode->ChangeFGProc());
        // Superclass 1 marks the transform modes, here ids 1 to 5; those must have a transform
        // procedure and the others must not.
        EXPECT_EQ(r.superClass == 1, TransformModeProcOf(mode) != nullptr);
    }
    // Ids just outside the known ones, such as 0 and 7 around 1 to 6, must give null and not a
    // neighbouring mode.
    for (int id : {0, 7, 206, 216, 400, 500, 700})
        EXPECT_EQ(nullptr, GetStdCommandModeObject(id)) << id;
    // A selection-code mode needs a new foreground after any other code.
    CommandMode* move = GetStdCommandModeObject(1);
    // The argument is the mode being left. Modes 1 and 6 share the selection code, so nothing
    // changes; 200 has no code, so coming from it does. Mode 200 itself asks for no new
    // foreground.
    EXPECT_FALSE(move->ChangeFG(GetStdCommandModeObject(6)));
    EXPECT_TRUE(move->ChangeFG(GetStdCommandModeObject(200)));
    EXPECT_FALSE(GetStdCommandModeObject(200)->ChangeFG(move));
}

// The middle-mouse key is written only when the value changes; start-up
// reads it and does not write it back.
TEST_F(ModeStackTest, MiddleMouseModeIsWrittenOnlyOnChange)
{
    lumotest::TempDir dir;
    const std::string ini = lumotest::Narrow(dir.File(L"modes.ini"));
    ConfigManager* config = getCfgMgr();
    // Copied into a string before the path is changed, so it can be put back at the end.
    const std::string saved = config->getIniFile();
    config->setIniFile(ini.c_str());

    // The value is already 1, so no section appears in the file, yet the middle button still gets
    // its pan procedure.
    stack.SetMiddleMouseMode(1);
    EXPECT_FALSE(config->sectionExists("MiddleMouseButton"));
    EXPECT_EQ(GetMiddlePanProc(), fx.mouse.GetMouseProc(MIDDLE_BUTTON));
    stack.SetMiddleMouseMode(2);
    // getInt reads from the current section, so the section has to be chosen first.
    config->setSection("MiddleMouseButton");
    int stored = 0;
    EXPECT_TRUE(config->getInt("MiddleMouseMode", &stored));
    EXPECT_EQ(2, stored);

    // Imitates a restart: the reset stack has to get the value 2 back from the ini file through
    // InitCommandModes.
    stack.ResetForTest();
    stack.SetMouseManager(&fx.mouse);
    stack.InitCommandModes();
    EXPECT_EQ(2, stack.GetMiddleMouseMode());
    EXPECT_EQ(MODE_ID_SELECT, stack.GetTopID());
    EXPECT_EQ(GetRightClickProc(), fx.mouse.GetMouseProc(RIGHT_BUTTON));
    // Comparing the file's bytes shows that setting the same value again writes nothing, not even
    // an identical entry.
    const std::string before = lumotest::ReadFileBytes(dir.File(L"modes.ini"));
    stack.SetMiddleMouseMode(2);
    EXPECT_EQ(before, lumotest::ReadFileBytes(dir.File(L"modes.ini")));

    // The configuration is shared with other tests. The checks above are EXPECTs, so this line is
    // reached even when one fails; an ASSERT would return before it.
    config->setIniFile(saved.c_str());
}
