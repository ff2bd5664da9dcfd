// The application interface's views and command-mode family: the region
// selection keys, the node pick mode, the select-by-name dialog with a
// plug-in's filter, the coordinate type-ins, cursors and the directory
// chooser's neutral answer.
#include <app/ApplicationInterface.h>

#include <modes/ModeSubsystem.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <drawsy/AutoCross.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/PickMode.h>
#include <pravel/ConfigManager.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aiviews {
namespace {

int Pump()
{
    return 1;
}
void Wrap(BYTE) {}
MouseManager* NoMouse()
{
    return nullptr;
}

// ---- the region selection keys ----

class SelectionTypeKeys : public ::testing::Test {
  protected:
    // Points the program-wide configuration at a file in this test's own temporary directory, so
    // the keys written here never mix with another test's or a user's settings.
    void SetUp() override { getCfgMgr()->setIniFile(m_ini.c_str()); }
    void TearDown() override
    {
        // Both settings are program-wide and outlive the fixture, whose directory goes away, so
        // they are put back for the tests that follow.
        getCfgMgr()->setIniFile(nullptr);
        setAutoCross(FALSE);
    }
    // The default of -1 stands for a key that is not in the file, which keeps "not written" apart
    // from a written 0.
    int Key(const char* key) { return GetPrivateProfileIntA("Performance", key, -1, m_ini.c_str()); }

    lumotest::TempDir m_dir;
    // Built from m_dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
};

TEST_F(SelectionTypeKeys, AutoCrossingWritesItsDirectionAndPlainCrossingItsMethod)
{
    Interface& ip = GetApplicationInterface();
    // With automatic crossing on, the second argument is the direction: (TRUE, 1) writes
    // AutoCross=1 and AutoCrossDir=1, and Crossing stays unwritten, read as -1.
    EXPECT_EQ(TRUE, ip.setSelectionType(TRUE, 1));
    EXPECT_EQ(1, Key("AutoCross"));
    EXPECT_EQ(1, Key("AutoCrossDir"));
    EXPECT_EQ(1, getAutoCrossDir());
    EXPECT_EQ(-1, Key("Crossing"));

    // With automatic crossing off, the same argument is the crossing method: (FALSE, 0) writes
    // AutoCross=0 and Crossing=0.
    EXPECT_EQ(TRUE, ip.setSelectionType(FALSE, 0));
    EXPECT_EQ(0, Key("AutoCross"));
    EXPECT_EQ(0, Key("Crossing"));
    // The direction of automatic crossing is left as it was.
    EXPECT_EQ(1, Key("AutoCrossDir"));
}

// ---- the node pick mode ----

// The command-mode stack and the one viewport the mouse is in.
class PickNeighbours : public NeutralModeServices, public NeutralViewportServices {
  public:
    // Installs itself as both services for its whole lifetime; the destructor takes both out
    // again, so no later call reaches a dead object.
    PickNeighbours()
    {
        InstallModeServices(this);
        InstallViewportServices(this);
    }
    ~PickNeighbours() override
    {
        InstallModeServices(nullptr);
        InstallViewportServices(nullptr);
    }
    CommandMode* ModeStackGetTop() override { return stack.empty() ? nullptr : stack.back(); }
    void ModeStackPush(CommandMode* mode) override
    {
        stack.push_back(mode);
        log += "push ";
    }
    // Going to a standard mode empties the stack and logs the id. No mode is told that it left, so
    // an "exit" in a test's log comes from the pick code and not from this fake.
    void ModeStackSetStd(int id) override
    {
        stack.clear();
        log += "std" + std::to_string(id) + " ";
    }
    void ModeStackDelete(CommandMode* mode) override
    {
        // Removes every entry of the mode, not just the top one; erase returns the next position,
        // so the loop steps forward only where nothing was erased. The call is logged even if the
        // mode was not on the stack.
        for (auto it = stack.begin(); it != stack.end();)
            it = *it == mode ? stack.erase(it) : it + 1;
        log += "delete ";
    }
    // Just the one made-up handle counts as a viewport, at index 0; any other window answers -1.
    int FindViewportIndex(HWND window) override { return window == viewWindow ? 0 : -1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? &viewport : nullptr; }

    std::vector<CommandMode*> stack;
    std::string log;
    HWND viewWindow = reinterpret_cast<HWND>(0x1234);
    Viewport viewport;
};

// Answers as the test sets it and writes each call to the test's log. Two picks may share one log,
// so the order of calls between them shows as well.
class ScriptedPick : public PickModeCallback {
  public:
    explicit ScriptedPick(std::string* log) : m_log(log) {}
    // Logs the flags with the call, as in "hit8", and adds "-noview" if no view was passed, so a
    // lost viewport fails the comparison of the logs.
    BOOL HitTest(Interface*, HWND, ViewExp* vpt, IPoint2, int flags) override
    {
        *m_log += "hit" + std::to_string(flags) + (vpt ? "" : "-noview") + " ";
        return hits;
    }
    BOOL Pick(Interface*, ViewExp*) override
    {
        *m_log += "pick ";
        return picked;
    }
    BOOL RightClick(Interface*, ViewExp*) override
    {
        *m_log += "right ";
        return TRUE;
    }
    void EnterMode(Interface*) override { *m_log += "enter "; }
    void ExitMode(Interface*) override { *m_log += "exit "; }
    HCURSOR GetHitCursor(Interface*) override { return hitCursor; }

    BOOL hits = TRUE;
    BOOL picked = TRUE;
    HCURSOR hitCursor = nullptr;

  private:
    std::string* m_log;
};

class PickMode : public ::testing::Test {
  protected:
    // The pick mode belongs to the program and can be left over from an earlier test. It is
    // cleared first and the log emptied after, so that the clearing itself does not show in the
    // test's log.
    void SetUp() override
    {
        GetApplicationInterface().ClearPickMode();
        m_neighbours.log.clear();
    }
    void TearDown() override { GetApplicationInterface().ClearPickMode(); }
    // Calls the pick mode's mouse procedure directly, without asking the mode stack, so a message
    // gets through even after the fake stack was emptied. For keyboard messages the flags carry
    // the key.
    int Mouse(HWND window, int message, int flags = 0)
    {
        int points = 0;
        return GetPickCommandMode()->MouseProc(&points)->proc(window, message, 0, flags, IPoint2(3, 4));
    }
    PickNeighbours m_neighbours;
    std::string m_log;
};

TEST_F(PickMode, TheSameCallbackTogglesAndAnotherIsToldItLostTheMode)
{
    Interface& ip = GetApplicationInterface();
    ScriptedPick first(&m_log), second(&m_log);
    // A null callback with no mode running answers 0 and leaves the stack alone.
    EXPECT_EQ(0, ip.SetPickMode(nullptr));
    EXPECT_EQ("", m_neighbours.log);

    EXPECT_EQ(1, ip.SetPickMode(&first));
    EXPECT_EQ(&first, ip.GetCurPickCallback());
    // A second callback replaces the first: the first gets its ExitMode and the mode is pushed
    // again, without a standard mode in between.
    EXPECT_EQ(1, ip.SetPickMode(&second));
    EXPECT_EQ("exit ", m_log);
    EXPECT_EQ(&second, ip.GetCurPickCallback());
    // Setting the current callback again switches the mode off. The answer is still 1, so the
    // return value does not tell on from off; the "std1" in the log and the null callback do.
    EXPECT_EQ(1, ip.SetPickMode(&second));
    EXPECT_EQ("push push std1 ", m_neighbours.log);
    EXPECT_EQ(nullptr, ip.GetCurPickCallback());
}

TEST_F(PickMode, MouseMessagesReachTheCallback)
{
    ScriptedPick pick(&m_log);
    // Set once for all the cases: those after a case that ends the mode still expect their calls.
    GetApplicationInterface().SetPickMode(&pick);
    const HWND view = m_neighbours.viewWindow;
    const struct {
        const char* name;
        int message;
        int flags;
        BOOL hits;
        BOOL picked;
        const char* calls;
        const char* modes;
    } cases[] = {
        {"a pick ends the mode", MOUSE_POINT, 0, TRUE, TRUE, "hit0 pick ", "std1 "},
        {"a refused pick keeps it", MOUSE_POINT, 0, TRUE, FALSE, "hit0 pick ", ""},
        {"a miss picks nothing", MOUSE_POINT, 0, FALSE, TRUE, "hit0 ", ""},
        {"a free move only hit-tests", MOUSE_FREEMOVE, 0, TRUE, TRUE, "hit8 ", ""},
        {"Escape asks the right click", MOUSE_KEYBOARD, 27, TRUE, TRUE, "right ", "std1 "},
        {"another key does nothing", MOUSE_KEYBOARD, 65, TRUE, TRUE, "", ""},
        {"an abort asks the right click", MOUSE_ABORT, 0, TRUE, TRUE, "right ", "std1 "},
        {"a right click", MOUSE_RIGHTCLICK, 0, TRUE, TRUE, "right ", "std1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pick.hits = c.hits;
        pick.picked = c.picked;
        m_log.clear();
        m_neighbours.log.clear();
        // The mouse procedure answers 1 for each of these messages in a known viewport, even for a
        // miss or an ignored key.
        EXPECT_EQ(1, Mouse(view, c.message, c.flags));
        EXPECT_EQ(c.calls, m_log);
        EXPECT_EQ(c.modes, m_neighbours.log);
    }
    m_log.clear();
    // FindViewportIndex gives -1 for this window, so the message is refused with 0 and the
    // callback hears nothing.
    EXPECT_EQ(0, Mouse(reinterpret_cast<HWND>(0x99), MOUSE_POINT));
    EXPECT_EQ("", m_log);
}

// Without cursors of its own the callback gets the standard ones.
TEST_F(PickMode, AFreeMoveFallsBackToTheStandardCursors)
{
    Interface& ip = GetApplicationInterface();
    ScriptedPick pick(&m_log);
    ip.SetPickMode(&pick);
    pick.hits = FALSE;
    Mouse(m_neighbours.viewWindow, MOUSE_FREEMOVE);
    // On a miss the pick supplies no cursor, and system cursor 7, the arrow, is set.
    EXPECT_EQ(ip.GetSysCursor(7), GetCursor());
    pick.hits = TRUE;
    // On a hit the callback's own cursor wins. A cross is used because it differs from the arrow
    // the miss has just set.
    pick.hitCursor = LoadCursor(nullptr, IDC_CROSS);
    Mouse(m_neighbours.viewWindow, MOUSE_FREEMOVE);
    EXPECT_EQ(pick.hitCursor, GetCursor());
}

// ---- coordinate type-ins, cursors and the directory chooser ----

class CoordFields : public NeutralStatusServices {
  public:
    CoordFields() { InstallStatusServices(this); }
    ~CoordFields() override { InstallStatusServices(nullptr); }
    void StatusSetCoordFieldText(int field, const char* text) override
    {
        shown += std::to_string(field) + "=" + text + " ";
    }
    void StatusShowCoordValues(const Point3& values) override
    {
        // Cut to a whole number, which is enough to see that the values came here unformatted and
        // not through the text fields.
        shown += "plain " + std::to_string(static_cast<int>(values.x)) + " ";
    }
    std::string shown;
};

TEST(TypeIns, ValuesAreFormattedByKind)
{
    // Kind 2 shows percent, 0.123 as 12. Kind 3 turns radians into degrees: 0.5 gives 28.65, while
    // 0.00005 is about 0.003 degrees and shows as 0, without a minus sign for the negative one.
    // Kind 4 hands the values on as plain numbers.
    const struct {
        Point3 values;
        int kind;
        const char* shown;
    } cases[] = {
        {Point3(0.123f, 0.5f, 1.0f), 2, "1=12 2=50 3=100 "},
        {Point3(0.00005f, -0.00005f, 0.5f), 3, "1=0 2=0 3=28.65 "},
        {Point3(3.14159265f / 2, 0.0f, -3.14159265f), 3, "1=90 2=0 3=-180 "},
        {Point3(7.0f, 0.0f, 0.0f), 4, "plain 7 "},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the text shown starts empty.
        CoordFields fields;
        GetApplicationInterface().ShowTypeInValues(c.values, c.kind);
        EXPECT_EQ(c.shown, fields.shown) << c.kind;
    }
}

// Whole turns show: a rotation of two turns and a quarter about z shows
// 810 degrees there.
TEST(TypeIns, WholeTurnsOfARotationAreShown)
{
    CoordFields fields;
    const float quarter = 3.14159265f / 2;
    // The angle is about 14.14 radians, 720 + 90 degrees; a conversion that reduced it to one turn
    // would show 90.
    GetApplicationInterface().ShowTypeInRotation(AngAxis(Point3(0, 0, 1), 2 * 6.2831855f + quarter));
    EXPECT_EQ("1=0 2=0 3=810 ", fields.shown);
}

TEST(SysCursors, FourAndFiveAreTheSameAndUnknownIdsAreNone)
{
    // The subsystem and the gizmo are set up before any cursor is asked for, and the subsystem is
    // taken down at the end so that the stubs do not stay installed.
    InstallModeSubsystem({Pump, Wrap, NoMouse});
    InitTransformGizmo();
    Interface& ip = GetApplicationInterface();
    EXPECT_NE(nullptr, ip.GetSysCursor(4));
    EXPECT_EQ(ip.GetSysCursor(4), ip.GetSysCursor(5));
    EXPECT_NE(ip.GetSysCursor(1), ip.GetSysCursor(2));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), ip.GetSysCursor(7));
    EXPECT_EQ(nullptr, ip.GetSysCursor(9));
    EXPECT_EQ(nullptr, ip.GetSysCursor(0));
    UninstallModeSubsystem();
}

// ---- select by name with a plug-in's filter ----

INode* const kFirstNode = reinterpret_cast<INode*>(0x1000);
// Made-up addresses that serve as identities: the nodes are compared and stored here, and must not
// be dereferenced.
INode* const kSecondNode = reinterpret_cast<INode*>(0x2000);

// Answers what no default does, so that each forwarded operation shows.
class PluginFilter final : public SelectByNameFilter {
  public:
    const char* Title() override { return "Pick a Bone"; }
    const char* ButtonText() override { return "Link"; }
    BOOL SingleSelection() override { return TRUE; }
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode* node) override { return node == kFirstNode; }
    BOOL UseProcedure() override { return TRUE; }
    // Keeps what it was handed before adding to the table, so the added node does not appear in
    // the record.
    void Procedure(Tab<INode*>& nodes) override
    {
        for (int i = 0; i < nodes.Count(); ++i)
            handed.push_back(nodes[i]);
        // A plug-in may change the table it was given.
        nodes.Append(1, &kFirstNode);
    }
    BOOL CustomHighlight() override { return TRUE; }
    BOOL Highlight(INode* node) override { return node == kSecondNode; }
    BOOL ShowHidden() override { return TRUE; }

    std::vector<INode*> handed;
};

// The dialog asks the plug-in's filter for everything; the highlighted
// nodes reach it as a copy and the dialog's table is freed after the call.
TEST(SelectByName, APluginsFilterAnswersTheDialogAndGetsTheChosenNodes)
{
    RecordingSelectServices select;
    PluginFilter filter;
    std::vector<std::string> answers;
    int tableAfterProcedure = -1;
    // Plays the dialog's part while DoSelectByNameDialog runs. The answers are copied into strings
    // so they can be checked after the call.
    select.dialog = [&](HitByNameDlgCallback* callback) {
        answers = {callback->Title(), callback->ButtonText(),
                   std::to_string(callback->SingleSelection()) + std::to_string(callback->UseFilter()) +
                       std::to_string(callback->Filter(kFirstNode)) + std::to_string(callback->Filter(kSecondNode)) +
                       std::to_string(callback->UseProcedure()) + std::to_string(callback->CustomHighlight()) +
                       std::to_string(callback->Highlight(kFirstNode)) +
                       std::to_string(callback->Highlight(kSecondNode)) + std::to_string(callback->ShowHidden())};
        Tab<INode*> chosen;
        // Second before first, so the check on the handed nodes also proves that their order is
        // kept.
        chosen.Append(1, &kSecondNode);
        chosen.Append(1, &kFirstNode);
        callback->Procedure(chosen);
        tableAfterProcedure = chosen.Count();
        return 1;
    };
    Interface& ip = GetApplicationInterface();

    EXPECT_EQ(1, ip.DoSelectByNameDialog(&filter));
    // The digits follow the order of the questions: the filter takes the first node and not the
    // second (1, 0), and the highlight is the other way round (0, 1), so swapped calls would show.
    EXPECT_EQ((std::vector<std::string>{"Pick a Bone", "Link", "111011011"}), answers);
    EXPECT_EQ((std::vector<INode*>{kSecondNode, kFirstNode}), filter.handed);
    EXPECT_EQ(0, tableAfterProcedure);

    // Without a filter the dialog runs on its own.
    select.dialog = [](HitByNameDlgCallback* callback) { return callback ? 7 : 3; };
    // The scripted dialog answers 3 only for a null callback, so this shows that no wrapper is
    // made around a missing filter.
    EXPECT_EQ(3, ip.DoSelectByNameDialog(nullptr));
    EXPECT_EQ((std::vector<std::string>{"RunSelectObjectsDialog(callback)", "RunSelectObjectsDialog(none)"}),
              select.calls);
}

TEST(DirectoryChooser, UntilTheChooserExistsTheDirectoryComesBackEmpty)
{
    // Starts with a path, so that an empty result proves the call cleared it.
    CStr directory("C:\\scenes");
    GetApplicationInterface().DoChooseDirectoryDialog(nullptr, "Pick", directory, nullptr);
    EXPECT_STREQ("", directory.data());
}

} // namespace
} // namespace aiviews
