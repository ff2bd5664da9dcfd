// Viewport tooltips with the neighbours faked: when the timer starts, when
// the tip gives up, its text for a group member and where it is placed.
#include <viewport/ViewportTips.h>
#include <viewport/ViewportWnd.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/Viewport.h>

#include <orvane/INode.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name and parent are kept as plain pointers, not copied, so whatever is passed in must
// outlive the node.
class TipNode : public INode {
  public:
    TipNode(const char* name, INode* parent, BOOL inGroup) : m_name(name), m_parent(parent), m_inGroup(inGroup) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const char* GetNodeName() override { return m_name; }
    INode* GetParentOfNode() override { return m_parent; }
    BOOL IsInGroup() override { return m_inGroup; }

  private:
    const char* m_name;
    INode* m_parent;
    BOOL m_inGroup;
};

// One object answers for four service interfaces. The fields below are the answers, so a test
// changes the viewport's surroundings by assigning a field.
class TipNeighbours : public NeutralAppShellServices,
                      public NeutralCmdPanelServices,
                      public FixedTimeModeServices,
                      public NeutralSelectServices {
  public:
    BOOL GetViewportTipsPref() override { return tips; }
    HWND GetAppMainWindow() override { return main; }
    int GetModifyPanelSubObjectLevel() override { return subObjectLevel; }
    int ModeStackGetTopID() override { return topMode; }
    BOOL CmdIsAnimPlaying() override { return playing; }
    BOOL NodeSelIsLocked() override { return locked; }
    INode* HitNodeAtPoint(HWND, TimeValue, int x, int y, int flags, HitNodeFilter*) override
    {
        // Logged as "flags@x,y", for example "25@100,80". The query with flags 25 is answered from
        // blocking and any other from object, so a test can let the two find different nodes.
        hits.push_back(std::to_string(flags) + "@" + std::to_string(x) + "," + std::to_string(y));
        return flags == 25 ? blocking : object;
    }

    // Leaves main and hits alone: main is the window made in SetUp, and hits keeps growing until
    // the fixture goes.
    void Reset(INode* hit)
    {
        tips = TRUE;
        subObjectLevel = topMode = 0;
        playing = locked = FALSE;
        blocking = nullptr;
        object = hit;
    }

    BOOL tips = TRUE;
    HWND main = nullptr;
    int subObjectLevel = 0;
    int topMode = 0;
    BOOL playing = FALSE;
    BOOL locked = FALSE;
    INode* blocking = nullptr;
    INode* object = nullptr;
    std::vector<std::string> hits;
};

// The query function takes no arguments, so the window it reports has to live outside the fixture.
HWND g_tipCursorWindow = nullptr;
HWND TipCursorWindow()
{
    return g_tipCursorWindow;
}

HWND MakeTipWindow(HWND parent, int x, int y, int width, int height)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TipTestWindow";
    // Registering the same name again fails harmlessly on later calls, because the class from the
    // first call is still there for CreateWindowExA. Neither style has a border, so the client
    // area is exactly width by height, which the edge test relies on.
    RegisterClassA(&wc);
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    return CreateWindowExA(0, wc.lpszClassName, "", style, x, y, width, height, parent, nullptr, wc.hInstance, nullptr);
}

class ViewportTipsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_n);
        InstallCmdPanelServices(&m_n);
        InstallModeServices(&m_n);
        InstallSelectServices(&m_n);
        RegisterViewportTipClasses(GetModuleHandleA(nullptr));
        m_n.main = MakeTipWindow(nullptr, 0, 0, 640, 480);
        // The child sits at 40,30 in its parent, so a position worked out against the wrong window
        // would be off by that much.
        m_window = MakeTipWindow(m_n.main, 40, 30, 300, 200);
        g_tipCursorWindow = m_window;
        m_oldQuery = SetTipCursorWindowQuery(TipCursorWindow);
        m_n.object = &m_box;
    }
    void TearDown() override
    {
        // The tip goes while its viewport window still exists; destroying main then takes the
        // child m_window with it. The null installs withdraw m_n, which dies with the fixture.
        RemoveViewportTip(m_vp);
        SetTipCursorWindowQuery(m_oldQuery);
        DestroyWindow(m_n.main);
        InstallSelectServices(nullptr);
        InstallModeServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallAppShellServices(nullptr);
    }
    // Moves to the point and lets the timer fire.
    void RestAt(int x, int y)
    {
        // The point is handed over here and not to ShowViewportTip, so the two calls must come in
        // this order. The second is made directly, with no waiting and no message loop.
        ScheduleViewportTip(m_window, 0, MAKELPARAM(x, y));
        ShowViewportTip(m_vp, m_window);
    }
    // Gives an empty string when there is no tip window, which is what the cases without a tip
    // compare against.
    std::string TipTextShown()
    {
        char text[128] = {};
        if (m_vp.tooltipWindow)
            GetWindowTextA(m_vp.tooltipWindow, text, sizeof text);
        return text;
    }
    // The tip's rectangle in the viewport window.
    RECT TipRect()
    {
        RECT r;
        GetWindowRect(m_vp.tooltipWindow, &r);
        // A RECT is passed as two points, top-left and bottom-right, and a null source window
        // means screen coordinates. A tip must be up before this is called.
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    TipNeighbours m_n;
    TipNode m_box{"Box01", nullptr, FALSE};
    TipNode m_other{"Gizmo", nullptr, FALSE};
    Viewport m_vp;
    HWND m_window = nullptr;
    TipCursorWindowQuery m_oldQuery = nullptr;
};

// Each row changes one thing from a state that shows a tip. The preference, the sub-object level
// and a pressed button already stop the timer; the other obstacles let it start and are found when
// it fires.
TEST_F(ViewportTipsTest, ATipNamesTheObjectUnderTheRestingCursorUnlessSomethingKeepsItAway)
{
    struct Case {
        const char* what;
        void (*set)(TipNeighbours&, HWND& cursorWindow, INode* other);
        int keyState;
        bool timer;
        bool shown;
        int line;
    };
    const Case cases[] = {
        {"nothing in the way", [](TipNeighbours&, HWND&, INode*) {}, 0, true, true, __LINE__},
        {"tips off", [](TipNeighbours& n, HWND&, INode*) { n.tips = FALSE; }, 0, false, false, __LINE__},
        {"sub-object level", [](TipNeighbours& n, HWND&, INode*) { n.subObjectLevel = 1; }, 0, false, false, __LINE__},
        {"a button down", [](TipNeighbours&, HWND&, INode*) {}, MK_LBUTTON, false, false, __LINE__},
        {"middle button", [](TipNeighbours&, HWND&, INode*) {}, MK_MBUTTON, false, false, __LINE__},
        {"manipulate mode", [](TipNeighbours& n, HWND&, INode*) { n.topMode = 900; }, 0, true, false, __LINE__},
        {"mode 205", [](TipNeighbours& n, HWND&, INode*) { n.topMode = 205; }, 0, true, false, __LINE__},
        {"playing", [](TipNeighbours& n, HWND&, INode*) { n.playing = TRUE; }, 0, true, false, __LINE__},
        {"selection locked", [](TipNeighbours& n, HWND&, INode*) { n.locked = TRUE; }, 0, true, false, __LINE__},
        {"cursor elsewhere", [](TipNeighbours& n, HWND& w, INode*) { w = n.main; }, 0, true, false, __LINE__},
        {"first hit finds", [](TipNeighbours& n, HWND&, INode* o) { n.blocking = o; }, 0, true, false, __LINE__},
        {"nothing hit", [](TipNeighbours& n, HWND&, INode*) { n.object = nullptr; }, 0, true, false, __LINE__},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row leaves a tip up. Without this, the following rows would still read its
        // "Box01".
        RemoveViewportTip(m_vp);
        m_n.Reset(&m_box);
        g_tipCursorWindow = m_window;
        // Must follow the two resets above, which would undo it. The cursor window is passed by
        // reference so that a row can point it elsewhere.
        c.set(m_n, g_tipCursorWindow, &m_other);
        // A timer only starts when the move may show a tip; it fires here.
        ScheduleViewportTip(m_window, c.keyState, MAKELPARAM(100, 80));
        // KillTimer succeeds only if the timer existed, so this both tells whether one was started
        // and clears it for the next row.
        const bool timer = KillTimer(m_window, kViewportTooltipTimer) != 0;
        EXPECT_EQ(c.timer, timer);
        if (timer)
            ShowViewportTip(m_vp, m_window);
        // The first-hit row returns "Gizmo", so a tip wrongly built from that hit would show that
        // name and not pass as empty.
        EXPECT_EQ(c.shown ? "Box01" : "", TipTextShown());
    }
    // A tip already shown stays the only one.
    m_n.Reset(&m_box);
    g_tipCursorWindow = m_window;
    RestAt(100, 80);
    HWND first = m_vp.tooltipWindow;
    // Without this check, two null windows would compare equal below and prove nothing.
    ASSERT_NE(nullptr, first);
    ShowViewportTip(m_vp, m_window);
    EXPECT_EQ(first, m_vp.tooltipWindow);
}

TEST_F(ViewportTipsTest, TheSecondHitTakesTheFlagsOfTheDisplayLevel)
{
    m_vp.displayLevel = m_vp.currentLevel = 6; // wireframe
    RestAt(100, 80);
    m_vp.currentLevel = m_vp.displayLevel = 0;
    RemoveViewportTip(m_vp);
    RestAt(100, 80);
    // Each rest makes two queries at the same point: flags 25 first, then flags that depend on the
    // level, 4 for level 6 and 36 for level 0.
    const std::vector<std::string> expected = {"25@100,80", "4@100,80", "25@100,80", "36@100,80"};
    EXPECT_EQ(expected, m_n.hits);
}

TEST_F(ViewportTipsTest, AGroupMemberShowsTheOutermostGroupInBrackets)
{
    TipNode outer("Outer", nullptr, FALSE);
    // The climb goes from Sphere01 through Inner to Outer, which is itself not in a group and so
    // ends it. Inner does not appear in the text.
    TipNode inner("Inner", &outer, TRUE);
    TipNode member("Sphere01", &inner, TRUE);
    m_n.object = &member;
    RestAt(100, 80);
    EXPECT_EQ("[Outer] Sphere01", TipTextShown());
}

TEST_F(ViewportTipsTest, ATipStaysInsideTheViewportAtItsEdges)
{
    RestAt(100, 80);
    RECT middle = TipRect();
    EXPECT_EQ(100, middle.left);
    EXPECT_LT(middle.bottom, 80) << "above the cursor";

    RemoveViewportTip(m_vp);
    // At x 295 of 300 there are 5 pixels to the right, and at y 5 there are 5 above, so the tip
    // has to give way in both directions at once.
    RestAt(295, 5);
    RECT corner = TipRect();
    EXPECT_LE(corner.right, 300) << "moved left to fit";
    EXPECT_GT(corner.top, 5) << "below the cursor near the top";
}

} // namespace
