// The right button's procedure over a table of situations (which viewport
// is active, the current mode, playback, the application's click handler,
// the selection lock, the panel's claim, "SelectedOnly", a node under the
// mouse, modifier keys), the menu it shows from the menu library's
// context, and the play and null modes' click procedure.
#include <modes/ClickProcs.h>
#include <modes/StdModes.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <listro/MenuContexts.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/RightClickMenu.h>
#include <orvane/interact/TransformMode.h>
#include <orvane/interact/ViewportClickHandler.h>
#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the right-click procedure against fake services and compares what it did as one short
// string. The fake mode stack, the fake playback and the test window's procedure append to this
// log, while RecordMenu stands in for the real menu tracking and fills s_shownMenus. The fixture's
// Click sends a press and a release, then joins both records into the text a test expects. Both
// records outlive a test, so they have to be emptied before a click whose result is compared.
std::vector<std::string> s_clickLog;

// A mode of a given class; a transform mode when asked, with its
// procedure's option flag.
class ClickTestMode : public TransformCommandMode {
  public:
    ClickTestMode(int modeClass, bool transform) : m_class(modeClass), m_transform(transform) {}
    int Class() override { return m_class; }
    // The superclass is the one answer that tells a transform mode from the others here; the C++
    // base class and the procedure are the same either way.
    int SuperClass() override { return m_transform ? TRANSFORM_MODE_SUPERCLASS : 0; }
    int ID() override { return 7000 + m_class; }
    MouseCallBack* MouseProc(int*) override { return &m_proc; }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_NONE; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}
    // The same object MouseProc returns, so an option flag set through this pointer is on the
    // procedure the mode really uses.
    TransformModeProc* GetTransformModeProc() override { return &m_proc; }

  private:
    class Proc : public TransformModeProc {
      public:
        Transformer* GetTransformer() override { return nullptr; }
    };
    int m_class;
    bool m_transform;
    Proc m_proc;
};

// Holds the mode and playback state that the procedure asks for and changes. `top` is not owned:
// the tests point it at modes on their own stack.
class ClickModes : public FixedTimeModeServices {
  public:
    CommandMode* ModeStackGetTop() override { return top; }
    void ModeStackPop() override
    {
        s_clickLog.push_back("pop");
        // Popping leaves no mode at all, so a later question for the top mode gets null rather
        // than the mode just left.
        top = nullptr;
    }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        s_clickLog.push_back("stop");
        // Cleared so that playback reads as stopped from here on; the "stop menu" row then goes on
        // to show its menu.
        playing = FALSE;
    }
    CommandMode* top = nullptr;
    BOOL playing = FALSE;
};

// Viewport 0 is active; a click in `other` makes viewport 1 active.
class ClickPanel : public NeutralViewportServices {
  public:
    int GetActiveViewportIndex() override { return active; }
    // Activation goes one way: `other` sets 1, and a different window leaves the value alone. A
    // test that clicks repeatedly must set `active` back to 0 itself.
    void SetActiveViewportByWindow(HWND window, int) override { active = window == other ? 1 : active; }
    int active = 0;
    HWND other = nullptr;
};

class ClickSelection : public NeutralSelectServices {
  public:
    // The fake's own address is a non-null token, not a real NodeSelection. It may be compared
    // with null or handed back to NodeSelGetCount, which ignores it, but not dereferenced.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return selected; }
    BOOL NodeSelIsLocked() override { return locked; }
    INode* HitNodeAtPoint(HWND, TimeValue, int, int, int flags, HitNodeFilter*) override
    {
        // Keeps the flags of the latest hit test so that a test can check them after the click.
        // The node returned below is again just a non-null token.
        hitFlags = flags;
        return hit ? reinterpret_cast<INode*>(this) : nullptr;
    }
    int selected = 0;
    BOOL locked = FALSE;
    bool hit = false;
    int hitFlags = 0;
};

class ClickTask : public NeutralCmdPanelServices {
  public:
    int CommandPanelRightClick(HWND, int, int, int) override { return claims; }
    int claims = 0;
};

class ClickHandler : public ViewportClickHandler {
  public:
    int ViewportClick(HWND, IPoint2) override { return claims; }
    int claims = 0;
};

class ClickShell : public NeutralAppShellServices {
  public:
    ViewportClickHandler* GetViewportClickHandler() override { return handler; }
    // Null until a test sets it, so apart from the table test the clicks run with no application
    // click handler.
    ViewportClickHandler* handler = nullptr;
};

// Records the menus shown and chooses nothing.
std::vector<std::string> s_shownMenus;
// Each item becomes its id and a space, in menu order, so two items with ids 50001 and 12345 give
// "50001 12345 ". The result 0 is how a menu tracker says that no item was picked.
int RecordMenu(HMENU menu, HWND, POINT)
{
    std::string items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        items += std::to_string(GetMenuItemID(menu, i)) + " ";
    s_shownMenus.push_back(items);
    return 0;
}

LRESULT CALLBACK ClickTestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Logs a fixed text when the click is handed back. The tests run no message loop of their own,
    // so the message has to be sent directly to be in the log when Click reads it.
    if (msg == kViewportClickBackMessage)
        s_clickLog.push_back("8858");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeClickWindow()
{
    static const char* kClass = "ClickProcsTestWindow";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ClickTestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    // SetUp makes two windows per test, so this fails from the second call on because the class
    // already exists. The result is ignored, as CreateWindowA then uses the class registered
    // first.
    RegisterClassA(&wc);
    return CreateWindowA(kClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, wc.hInstance, nullptr);
}

void HoldKey(int key, bool held)
{
    BYTE keys[256] = {};
    // The whole table is read first so that changing one key leaves the others as they were. The
    // high bit, 0x80, means "down" to GetKeyState; GetAsyncKeyState does not see this table.
    GetKeyboardState(keys);
    keys[key] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

class ClickProcsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallViewportServices(&panel);
        InstallSelectServices(&selection);
        InstallCmdPanelServices(&task);
        InstallAppShellServices(&shell);
        window = MakeClickWindow();
        // A second window, distinct from `window`, is what lets ClickPanel recognize a click in
        // the inactive viewport.
        panel.other = MakeClickWindow();
        MenuContext* context = RegisterMenuContext(kViewportMenuContext, kRightClickContextType);
        MenuEntry move;
        move.kind = MenuEntry::Action;
        move.actionId = 50001;
        // Adds the one-entry menu only when the context has none, and makes it current through the
        // index AddMenu returns.
        if (context->MenuCount() == 0)
            context->SetCurrentMenu(context->AddMenu({move}));
        SetContextMenuTracker(RecordMenu);
        s_clickLog.clear();
        s_shownMenus.clear();
    }
    // The services are members of the fixture, so their pointers are withdrawn before the fixture
    // is destroyed. The switch, the key state and the menu contexts also live outside it and would
    // carry over into the next test.
    void TearDown() override
    {
        SetContextMenuTracker(nullptr);
        ClearMenuContexts();
        SetRightClickSelectedOnlySwitch(FALSE);
        HoldKey(VK_CONTROL, false);
        DestroyWindow(window);
        DestroyWindow(panel.other);
        InstallAppShellServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
        InstallViewportServices(nullptr);
    }
    // What one right-click did: the log, then "menu" when a menu showed.
    std::string Click(HWND target, IPoint2 m = IPoint2(20, 20))
    {
        MouseCallBack* proc = GetRightClickProc();
        // Both halves of the click must answer 1, even when nothing visible comes of it.
        EXPECT_EQ(1, proc->proc(target, MOUSE_RIGHTCLICK, 0, 0, m));
        EXPECT_EQ(1, proc->proc(target, MOUSE_RIGHTRELEASE, 0, 0, m));
        std::string what;
        for (const std::string& line : s_clickLog)
            what += line + " ";
        // Adds "menu" once however many menus were shown; a test that cares about the number
        // checks s_shownMenus itself. With "stop" logged and a menu shown the result is "stop
        // menu".
        if (!s_shownMenus.empty())
            what += "menu";
        return what;
    }

    ClickModes modes;
    ClickPanel panel;
    ClickSelection selection;
    ClickTask task;
    ClickShell shell;
    ClickHandler handler;
    HWND window = nullptr;
};

TEST_F(ClickProcsTest, ARightClickActivatesLeavesAViewModeHandsBackOrShowsTheMenu)
{
    ClickTestMode view(VIEWPORT_COMMAND, false);
    ClickTestMode move(MOVE_COMMAND, true);
    ClickTestMode create(CREATE_COMMAND, false);
    ClickTestMode manipulate(MANIPULATE_COMMAND, false);
    ClickTestMode play(ANIMATION_COMMAND, false);
    struct Row {
        const char* name;
        CommandMode* top;
        bool inactiveViewport;
        BOOL playing;
        int handlerClaims;
        BOOL locked;
        int taskClaims;
        BOOL selectedOnly;
        bool nodeHit;
        bool ctrl;
        const char* expected;
    };
    // Most rows differ from a neighbour in one condition. Play mode alone gives "8858 ", and
    // adding Ctrl, a locked selection or the panel's claim turns that into "menu". SelectedOnly
    // overrides the mode in both directions: move mode over empty space hands back, play mode over
    // a node shows the menu.
    const Row rows[] = {
        {"an inactive viewport is only activated", &move, true, FALSE, 0, FALSE, 0, FALSE, false, false, ""},
        {"a view mode is left", &view, false, FALSE, 0, FALSE, 0, FALSE, false, false, "pop "},
        {"playback stops, the menu shows in move mode", &move, false, TRUE, 0, FALSE, 0, FALSE, false, false,
         "stop menu"},
        {"the click handler claims it", &move, false, FALSE, 1, FALSE, 0, FALSE, false, false, ""},
        {"move mode shows the menu over empty space", &move, false, FALSE, 0, FALSE, 0, FALSE, false, false, "menu"},
        {"manipulate mode shows the menu", &manipulate, false, FALSE, 0, FALSE, 0, FALSE, false, false, "menu"},
        {"play mode hands the click back", &play, false, FALSE, 0, FALSE, 0, FALSE, false, false, "8858 "},
        {"creation mode hands the click back", &create, false, FALSE, 0, FALSE, 0, FALSE, false, false, "8858 "},
        {"Ctrl in play mode shows the menu", &play, false, FALSE, 0, FALSE, 0, FALSE, false, true, "menu"},
        {"a locked selection shows the menu", &play, false, FALSE, 0, TRUE, 0, FALSE, false, false, "menu"},
        {"the panel's claim shows the menu", &play, false, FALSE, 0, FALSE, 1, FALSE, false, false, "menu"},
        {"SelectedOnly over empty space hands back", &move, false, FALSE, 0, FALSE, 0, TRUE, false, false, "8858 "},
        {"SelectedOnly over a node shows the menu", &play, false, FALSE, 0, FALSE, 0, TRUE, true, false, "menu"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        modes.top = row.top;
        modes.playing = row.playing;
        // Needed because the first row leaves viewport 1 active, and the fake never returns to 0
        // by itself.
        panel.active = 0;
        handler.claims = row.handlerClaims;
        shell.handler = &handler;
        selection.locked = row.locked;
        // A locked row also gets one selected node, so the lock is never tested with an empty
        // selection.
        selection.selected = row.locked ? 1 : 0;
        selection.hit = row.nodeHit;
        task.claims = row.taskClaims;
        SetRightClickSelectedOnlySwitch(row.selectedOnly);
        HoldKey(VK_CONTROL, row.ctrl);
        // Click reports everything logged so far, so without this a row would also show the
        // results of the rows before it.
        s_clickLog.clear();
        s_shownMenus.clear();
        EXPECT_EQ(row.expected, Click(row.inactiveViewport ? panel.other : window));
    }
    // Checked once after the loop: the value is left from the latest hit test, and the last row
    // depends on one finding a node.
    EXPECT_EQ(25, selection.hitFlags);
}

// The menu is the context's current menu with the providers' items after
// it; the release that follows a shown menu does not show it again.
TEST_F(ClickProcsTest, TheMenuHoldsTheContextsEntriesAndTheProvidersItems)
{
    class Provider : public RightClickMenu {
      public:
        void Init(RightClickMenuManager* manager, HWND, IPoint2) override
        {
            // The 1 is the provider's own id for the item. The menu shown carries 12345 for it
            // instead, as the expected text below checks.
            manager->AddMenu(this, MF_STRING, 1, "Provided");
        }
        void Selected(UINT) override {}
    } provider;
    GetRightClickMenuManager()->Register(&provider);
    ClickTestMode move(MOVE_COMMAND, true);
    modes.top = &move;
    EXPECT_EQ("menu", Click(window));
    // The provider is a local object, so it is unregistered before the ASSERT below, which would
    // leave the test at once on failure.
    GetRightClickMenuManager()->Unregister(&provider);
    ASSERT_EQ(1u, s_shownMenus.size());
    EXPECT_EQ("50001 12345 ", s_shownMenus[0]);
}

// A release whose press ended a drag: the transform procedure's option
// flag keeps the menu away; without it the menu shows.
TEST_F(ClickProcsTest, AReleaseAloneShowsTheMenuUnlessTheOptionFlagIsSet)
{
    ClickTestMode move(MOVE_COMMAND, true);
    modes.top = &move;
    MouseCallBack* proc = GetRightClickProc();
    // With the flag set, the lone release answers 0 and shows nothing; with it cleared, the same
    // release answers 1 and shows one menu.
    move.GetTransformModeProc()->SetOptionFlag(1);
    EXPECT_EQ(0, proc->proc(window, MOUSE_RIGHTRELEASE, 0, 0, IPoint2(5, 5)));
    EXPECT_TRUE(s_shownMenus.empty());
    move.GetTransformModeProc()->SetOptionFlag(0);
    EXPECT_EQ(1, proc->proc(window, MOUSE_RIGHTRELEASE, 0, 0, IPoint2(5, 5)));
    EXPECT_EQ(1u, s_shownMenus.size());
}

// A click not from the mouse (both coordinates negative): the creation
// mode gets it back, any other mode nothing.
TEST_F(ClickProcsTest, AClickNotFromTheMouseGoesBackOnlyInCreationMode)
{
    ClickTestMode create(CREATE_COMMAND, false);
    ClickTestMode move(MOVE_COMMAND, true);
    modes.top = &create;
    EXPECT_EQ("8858 ", Click(window, IPoint2(-1, -1)));
    // Without this the "8858" of the creation mode's click would appear again in the move mode's
    // result.
    s_clickLog.clear();
    modes.top = &move;
    EXPECT_EQ("", Click(window, IPoint2(-1, -1)));
}

// A missing context, menu or index shows nothing and answers 1.
TEST_F(ClickProcsTest, AMissingMenuPieceShowsNoMenu)
{
    ClickTestMode move(MOVE_COMMAND, true);
    modes.top = &move;
    // Three cases, each lacking more: a menu exists but none is current, then a context of another
    // type with no menu, then no context at all.
    GetMenuContext(kViewportMenuContext)->SetCurrentMenu(-1);
    EXPECT_EQ("", Click(window));
    ClearMenuContexts();
    RegisterMenuContext(kViewportMenuContext, kRightClickContextType + 1)->SetCurrentMenu(-1);
    EXPECT_EQ("", Click(window));
    ClearMenuContexts();
    EXPECT_EQ("", Click(window));
}

TEST_F(ClickProcsTest, SelectedOnlyIsKeptInItsSection)
{
    SetRightClickSelectedOnlySwitch(TRUE);
    EXPECT_TRUE(GetRightClickSelectedOnlySwitch());
    ConfigManager* config = getCfgMgr();
    config->setSection("RIghtClickMenu");
    // Starts at 0 so that the 1 expected below can only have come from the stored setting, not
    // from the variable's initial value.
    int value = 0;
    EXPECT_TRUE(config->getInt("SelectedOnly", &value, 1));
    EXPECT_EQ(1, value);
}

// Play and null modes: a click activates the viewport under the mouse.
TEST_F(ClickProcsTest, APlayOrNullModeClickActivatesTheViewport)
{
    for (int id : {MODE_ID_PLAY, MODE_ID_NULL}) {
        // Reset for each mode; otherwise the second would pass on the activation left by the
        // first.
        panel.active = 0;
        int points = 0;
        MouseCallBack* proc = GetStdCommandModeObject(id)->MouseProc(&points);
        EXPECT_EQ(1, proc->proc(panel.other, MOUSE_POINT, 0, 0, IPoint2(3, 3)));
        EXPECT_EQ(1, panel.active) << id;
    }
}

} // namespace
