// The mouse manager's message table, one case per row, driven by posting
// window messages straight into MouseWinProc.
#include <orvane/interact/MouseManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One recorded callback. Comparing whole calls lets a test state the expected sequence as a list,
// order and count included.
struct Call {
    int msg, point, flags, x, y;
    bool operator==(const Call& o) const
    {
        return msg == o.msg && point == o.point && flags == o.flags && x == o.x && y == o.y;
    }
};

// Lets the test framework print readable calls when two sequences differ.
std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << "{msg " << c.msg << ", point " << c.point << ", flags " << c.flags << ", " << c.x << "," << c.y << "}";
}

class RecordingProc : public MouseCallBack {
  public:
    // The answer is what steers the manager: nonzero lets the interaction go on, 0 ends it.
    int proc(HWND, int msg, int point, int flags, IPoint2 m) override
    {
        m_calls.push_back({msg, point, flags, m.x, m.y});
        return m_answer;
    }
    void pan(IPoint2 d) override { m_panned = d; }
    std::vector<Call> m_calls;
    int m_answer = 1;
    IPoint2 m_panned{0, 0};
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Three procs record separately, so a test can also show that a message did not reach the wrong
// button's proc.
class MouseManagerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Never shown. It serves as a real handle for capture and binding, while messages go
        // straight to the manager.
        m_hwnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        // With two points, the press completes point 0 and the release completes point 1, which
        // ends the drag.
        m_manager.SetMouseProc(&m_left, LEFT_BUTTON, 2);
        m_manager.SetMouseProc(&m_middle, MIDDLE_BUTTON, 2);
        m_manager.SetMouseProc(&m_right, RIGHT_BUTTON, 1);
    }
    void TearDown() override { DestroyWindow(m_hwnd); }
    void Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { m_manager.MouseWinProc(m_hwnd, msg, wp, lp); }
    void StartDrag()
    {
        // Leaves an interaction active with point 0 placed at (10, 20). The press is then cleared
        // from the log, so the next recorded call carries point 1.
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 20));
        m_left.m_calls.clear();
    }

    HWND m_hwnd = nullptr;
    MouseManager m_manager;
    RecordingProc m_left, m_middle, m_right;
};

// Row: button down starts the interaction with point 0 and captures.
TEST_F(MouseManagerTest, ButtonDownSendsPointZeroAndCaptures)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL, At(10, 20));
    // The pressed button itself adds no flag; only Shift and Ctrl are translated.
    EXPECT_EQ(m_left.m_calls, (std::vector<Call>{{MOUSE_POINT, 0, MOUSE_SHIFT | MOUSE_CTRL, 10, 20}}));
    EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_ACTIVE);
    EXPECT_EQ(GetCapture(), m_hwnd);
}

// Rows: move while interacting, then the release completes the last point.
TEST_F(MouseManagerTest, MoveThenReleaseEndsAtThePointCount)
{
    StartDrag();
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(15, 25));
    Send(WM_LBUTTONUP, 0, At(16, 26));
    // The move already carries the number of the point being placed, so it and the release both
    // report 1.
    EXPECT_EQ(m_left.m_calls, (std::vector<Call>{{MOUSE_MOVE, 1, 0, 15, 25}, {MOUSE_POINT, 1, 0, 16, 26}}));
    EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_IDLE);
    EXPECT_NE(GetCapture(), m_hwnd);
}

// Creation procedures take many points: up and down both complete points.
TEST_F(MouseManagerTest, UnboundedProcKeepsCountingPoints)
{
    // Replaces the two-point setup, under which the release would already have ended the
    // interaction.
    m_manager.SetMouseProc(&m_left, LEFT_BUTTON, CREATE_NUM_POINTS_UNBOUNDED);
    Send(WM_LBUTTONDOWN, 0, At(1, 1));
    Send(WM_LBUTTONUP, 0, At(2, 2));
    Send(WM_LBUTTONDOWN, 0, At(3, 3));
    ASSERT_EQ(m_left.m_calls.size(), 3u);
    EXPECT_EQ(m_left.m_calls[2], (Call{MOUSE_POINT, 2, 0, 3, 3}));
    EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_ACTIVE);
}

TEST_F(MouseManagerTest, ProcAnsweringZeroEndsTheInteraction)
{
    m_left.m_answer = 0;
    Send(WM_LBUTTONDOWN, 0, At(1, 1));
    // The first point would normally leave the drag active, so the idle state comes from the
    // proc's answer alone.
    EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_IDLE);
}

// Row: free move when idle.
TEST_F(MouseManagerTest, IdleMoveIsAFreeMove)
{
    Send(WM_MOUSEMOVE, MK_SHIFT, At(7, 8));
    EXPECT_EQ(m_left.m_calls, (std::vector<Call>{{MOUSE_FREEMOVE, 0, MOUSE_SHIFT, 7, 8}}));
}

// Row: double click.
TEST_F(MouseManagerTest, DoubleClickIsForwarded)
{
    Send(WM_LBUTTONDBLCLK, 0, At(4, 5));
    EXPECT_EQ(m_left.m_calls, (std::vector<Call>{{MOUSE_DBLCLICK, 0, 0, 4, 5}}));
}

// Rows: every way an interaction is aborted.
TEST_F(MouseManagerTest, AbortsEndTheInteraction)
{
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wp;
    } cases[] = {
        {"right button", WM_RBUTTONDOWN, 0},
        {"escape", WM_KEYDOWN, VK_ESCAPE},
        {"cancel message", WM_MOUSE_CANCEL_INTERACTION, 0},
        {"focus lost", WM_KILLFOCUS, 0},
    };
    // The rounds share one manager, so each new drag also shows that the previous abort left
    // nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDrag();
        m_right.m_calls.clear();
        Send(c.msg, c.wp, At(10, 20));
        ASSERT_EQ(m_left.m_calls.size(), 1u);
        EXPECT_EQ(m_left.m_calls[0].msg, MOUSE_ABORT);
        EXPECT_EQ(m_left.m_calls[0].point, 1);
        EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_IDLE);
        // A right press that aborts is used up by the abort and must not also count as a right
        // click.
        EXPECT_TRUE(m_right.m_calls.empty());
    }
}

TEST_F(MouseManagerTest, CaptureTakenByAnotherWindowAborts)
{
    HWND other = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    StartDrag();
    // The message parameter names the window that gained the capture. Without this abort, the drag
    // would wait for a release that goes elsewhere.
    Send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(other));
    ASSERT_EQ(m_left.m_calls.size(), 1u);
    EXPECT_EQ(m_left.m_calls[0].msg, MOUSE_ABORT);
    DestroyWindow(other);
}

// Row: right button when idle goes to the left proc and the right proc;
// its release only to the right proc.
TEST_F(MouseManagerTest, IdleRightButtonIsARightClick)
{
    Send(WM_RBUTTONDOWN, MK_CONTROL, At(3, 4));
    Send(WM_RBUTTONUP, 0, At(3, 4));
    EXPECT_EQ(m_left.m_calls, (std::vector<Call>{{MOUSE_RIGHTCLICK, 0, MOUSE_CTRL, 3, 4}}));
    EXPECT_EQ(m_right.m_calls,
              (std::vector<Call>{{MOUSE_RIGHTCLICK, 0, MOUSE_CTRL, 3, 4}, {MOUSE_RIGHTRELEASE, 0, 0, 3, 4}}));
}

// Row: keys other than Escape reach the proc with the key code.
TEST_F(MouseManagerTest, KeysReachTheProc)
{
    // Sent while idle and then wiped by StartDrag, so the single call checked below is the Shift
    // key.
    Send(WM_KEYDOWN, 'A');
    StartDrag();
    Send(WM_KEYDOWN, VK_SHIFT);
    ASSERT_EQ(m_left.m_calls.size(), 1u);
    // The flags field holds the key code here. Key messages bring no position, so the last mouse
    // position (10, 20) is reported.
    EXPECT_EQ(m_left.m_calls[0], (Call{MOUSE_KEYBOARD, 1, VK_SHIFT, 10, 20}));
    EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_ACTIVE);
}

// With nothing to abort, Escape is an ordinary key, and point -1 tells the proc that no
// interaction is running.
TEST_F(MouseManagerTest, IdleKeyCarriesNoPoint)
{
    Send(WM_KEYDOWN, VK_ESCAPE);
    ASSERT_EQ(m_left.m_calls.size(), 1u);
    EXPECT_EQ(m_left.m_calls[0].msg, MOUSE_KEYBOARD);
    EXPECT_EQ(m_left.m_calls[0].point, -1);
}

TEST_F(MouseManagerTest, MiddleButtonDrivesTheNavigationProc)
{
    Send(WM_MBUTTONDOWN, 0, At(1, 2));
    Send(WM_LBUTTONDOWN, 0, At(1, 2)); // another button is ignored meanwhile
    Send(WM_MBUTTONUP, 0, At(5, 6));
    EXPECT_EQ(m_middle.m_calls, (std::vector<Call>{{MOUSE_POINT, 0, 0, 1, 2}, {MOUSE_POINT, 1, 0, 5, 6}}));
    EXPECT_TRUE(m_left.m_calls.empty());
}

TEST_F(MouseManagerTest, AltComesFromTheKeyboardState)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as down. Mouse messages carry no Alt bit, so it has to be looked up
    // in the keyboard state.
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    Send(WM_MOUSEMOVE, 0, At(1, 1));
    // Restored before the assertions, because a failed ASSERT returns at once and would leave Alt
    // pressed for later tests.
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    ASSERT_EQ(m_left.m_calls.size(), 1u);
    EXPECT_EQ(m_left.m_calls[0].flags, MOUSE_ALT);
}

LRESULT ConsumeMoves(HWND, UINT msg, WPARAM, LPARAM)
{
    // Nonzero means consumed, so moves stop at the hook and other messages continue to the proc.
    return msg == WM_MOUSEMOVE;
}

TEST_F(MouseManagerTest, HookConsumesBeforeTheProc)
{
    m_manager.m_hook = ConsumeMoves;
    Send(WM_MOUSEMOVE, 0, At(1, 1));
    Send(WM_LBUTTONDOWN, 0, At(1, 1));
    ASSERT_EQ(m_left.m_calls.size(), 1u);
    EXPECT_EQ(m_left.m_calls[0].msg, MOUSE_POINT);
}

TEST_F(MouseManagerTest, PanReachesTheInteractingProc)
{
    // Pan is delivered to the proc of the running interaction, so one has to be started first.
    StartDrag();
    m_manager.Pan(IPoint2(3, -4));
    EXPECT_EQ(m_left.m_panned, IPoint2(3, -4));
}

TEST_F(MouseManagerTest, StaticFormPrefersTheBoundManager)
{
    MouseManager app;
    RecordingProc appProc;
    app.SetMouseProc(&appProc, LEFT_BUTTON, 2);
    MouseManager::SetApplicationManager(&app);
    // With no manager bound to the window, this message falls back to the application's manager;
    // after binding, the same message goes to the window's own.
    MouseManager::DispatchMouseMessage(m_hwnd, WM_MOUSEMOVE, 0, At(1, 1));
    MouseManager::BindToWindow(m_hwnd, &m_manager);
    MouseManager::DispatchMouseMessage(m_hwnd, WM_MOUSEMOVE, 0, At(1, 1));
    // Both registrations outlive the test unless undone, and app is a local object, so they are
    // removed before it is destroyed.
    MouseManager::BindToWindow(m_hwnd, nullptr);
    MouseManager::SetApplicationManager(nullptr);
    EXPECT_EQ(appProc.m_calls.size(), 1u);
    EXPECT_EQ(m_left.m_calls.size(), 1u);
}

} // namespace
