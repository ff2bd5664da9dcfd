// The selection gesture, driven through the mouse manager as the select
// mode (no drag procedure) and as a transform mode (with one).
#include <orvane/interact/MouseManager.h>
#include <orvane/interact/SelectionProcessor.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scene of one object at (50, 50); a region hits it when it covers that
// point.  Every hook appends to a journal.
class Processor : public SelectionProcessor {
  public:
    using SelectionProcessor::SelectionProcessor;

    // Records the outcome in m_hit, which AnyHits reports afterwards. A point hits within 2 pixels
    // of the object, unless HIT_UNSELONLY is given and the object is already selected; a box may
    // arrive with its corners in either order.
    BOOL HitTest(ViewExp*, IPoint2* p, int type, int flags) override
    {
        m_lastFlags = flags;
        m_hit = false;
        if (type == HITTYPE_POINT)
            m_hit = abs(p->x - 50) <= 2 && abs(p->y - 50) <= 2 && !((flags & HIT_UNSELONLY) && m_selected);
        else if (type == HITTYPE_BOX)
            m_hit = std::min(p[0].x, p[1].x) <= 50 && std::max(p[0].x, p[1].x) >= 50 &&
                    std::min(p[0].y, p[1].y) <= 50 && std::max(p[0].y, p[1].y) >= 50;
        else if (type == HITTYPE_FENCE)
            m_hit = p[0].x < 50; // enough to prove the fence arrives closed
        m_journal += type == HITTYPE_FENCE ? "fence " : "";
        // The handle at (150, 50) stands for the selection: a hit, but no
        // node hit.
        const bool handle = type == HITTYPE_POINT && abs(p->x - 150) <= 2 && abs(p->y - 50) <= 2;
        // Only presses are written down, so hovering over the handle leaves no entry and a second
        // press test in one gesture would show as a second "handle".
        if (handle && (flags & HIT_PRESS))
            m_journal += "handle ";
        // On the handle this returns true while m_hit stays false. That difference lets the caller
        // tell a handle from a node: something was hit, but AnyHits says no.
        return m_hit || handle;
    }
    BOOL AnyHits(ViewExp*) override { return m_hit; }
    // The journal word spells out the arguments, for example "select-all-clear" when both all and
    // clear are set.
    void Select(ViewExp*, BOOL all, BOOL clear, BOOL) override
    {
        m_selected = true;
        m_journal += std::string("select") + (all ? "-all" : "") + (clear ? "-clear" : "") + " ";
    }
    void DeSelect(ViewExp*, BOOL all) override
    {
        m_selected = false;
        m_journal += std::string("deselect") + (all ? "-all" : "") + " ";
    }
    void ClearSelection() override
    {
        m_selected = false;
        m_journal += "clear ";
    }
    void SelectChildren(ViewExp*) override { m_journal += "children "; }
    void BeginOuterHold() override { m_journal += "hold "; }
    void CancelOuterHold() override { m_journal += "cancel "; }
    void AcceptOuterHold() override { m_journal += "accept "; }
    void CloneSelected() override { m_journal += "clone "; }
    void AbortClone() override { m_journal += "abort-clone "; }
    void AcceptClone() override { m_journal += "accept-clone "; }
    void DragEnd() override { m_journal += "drag-end "; }

    std::string m_journal;
    bool m_selected = false;
    bool m_hit = false;
    int m_lastFlags = 0;
};

// Stands for the transform that receives the drag and records each call it gets.
class DragProc : public MouseCallBack {
  public:
    int proc(HWND, int msg, int point, int, IPoint2) override
    {
        // Packs message and point into one number: 21 is message 2 with point 1, and a plain 1 is
        // message 0 with point 1.
        m_calls.push_back(msg * 10 + point);
        return TRUE;
    }
    std::vector<int> m_calls;
};

class SelectionProcessorTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_hwnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_hwnd);
        // The region kind is static and outlives each processor, so it is put back to the box for
        // the tests that follow.
        SelectionProcessor::setHitType(HITTYPE_BOX);
    }
    void Use(SelectionProcessor& p) { m_manager.SetMouseProc(&p, LEFT_BUTTON, 2); }
    void Send(UINT msg, WPARAM wp, int x, int y) { m_manager.MouseWinProc(m_hwnd, msg, wp, MAKELPARAM(x, y)); }
    // Press and release at the same place with no move between them, so no region or drag comes
    // about.
    void Click(WPARAM keys, int x, int y)
    {
        Send(WM_LBUTTONDOWN, keys, x, y);
        Send(WM_LBUTTONUP, keys, x, y);
    }

    HWND m_hwnd = nullptr;
    MouseManager m_manager;
};

TEST_F(SelectionProcessorTest, ClickPicksWithTheModifiers)
{
    struct Case {
        WPARAM keys;
        bool wasSelected;
        const char* journal;
    } cases[] = {
        {0, false, "select-clear "}, {MK_CONTROL, false, "select "}, {0, true, ""}, // already selected: stays as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        Processor p;
        p.m_selected = c.wasSelected;
        Use(p);
        Click(c.keys, 50, 50);
        EXPECT_EQ(p.m_journal, c.journal);
        EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_IDLE);
    }
}

TEST_F(SelectionProcessorTest, RegionSelectsClearsOrKeeps)
{
    struct Case {
        WPARAM keys;
        int fromX, toX;
        const char* journal;
    } cases[] = {
        {0, 10, 90, "select-all-clear "},
        {MK_CONTROL, 10, 90, "select-all "},
        {0, 100, 150, "clear "},
        {MK_CONTROL, 100, 150, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        Processor p;
        Use(p);
        Send(WM_LBUTTONDOWN, c.keys, c.fromX, 10);
        // Halfway along the region, so the band has been drawn at least once before the release
        // has to remove it.
        Send(WM_MOUSEMOVE, c.keys, (c.fromX + c.toX) / 2, 60);
        Send(WM_LBUTTONUP, c.keys, c.toX, 90);
        EXPECT_EQ(p.m_journal, c.journal);
        EXPECT_EQ(p.m_lastFlags, HIT_PRESS);
        EXPECT_FALSE(doingXORDraw()); // the band is gone
    }
}

TEST_F(SelectionProcessorTest, FenceArrivesClosed)
{
    Processor p;
    p.setHitType(HITTYPE_FENCE);
    p.setHitType(4); // not a region kind: ignored
    EXPECT_EQ(p.getHitType(), HITTYPE_FENCE);
    Use(p);
    Send(WM_LBUTTONDOWN, 0, 10, 10);
    Send(WM_MOUSEMOVE, 0, 90, 10);
    Send(WM_LBUTTONUP, 0, 90, 90);
    // The scene counts a fence as a hit when its first point lies left of x 50; here it is 10, so
    // the object is selected as with a box.
    EXPECT_EQ(p.m_journal, "fence select-all-clear ");
}

TEST_F(SelectionProcessorTest, DragGoesToTheTransformUnderOneHold)
{
    DragProc drag;
    Processor p(&drag);
    Use(p);
    Send(WM_LBUTTONDOWN, MK_SHIFT, 50, 50);
    Send(WM_MOUSEMOVE, MK_SHIFT, 60, 50);
    Send(WM_LBUTTONUP, MK_SHIFT, 70, 50);
    // The object is selected before the hold opens, and the clones are made inside it. On release
    // the clones are accepted first, then the hold around them, and the drag end comes last.
    EXPECT_EQ(p.m_journal, "select-clear hold clone accept-clone accept drag-end ");
    // Press with point 0, move with point 1, release with point 1.
    EXPECT_EQ(drag.m_calls, (std::vector<int>{10, 21, 11}));
}

TEST_F(SelectionProcessorTest, AbortedDragCancelsClonesAndHold)
{
    DragProc drag;
    Processor p(&drag);
    Use(p);
    Send(WM_LBUTTONDOWN, MK_SHIFT, 50, 50);
    Send(WM_MOUSEMOVE, MK_SHIFT, 60, 50);
    Send(WM_KEYDOWN, VK_ESCAPE, 0, 0);
    // Undone from the inside out: first the clones, then the hold that encloses them. DragEnd is
    // still called, as after a normal release.
    EXPECT_EQ(p.m_journal, "select-clear hold clone abort-clone cancel drag-end ");
    // The last call is message 0 where a finished drag would have sent 11; that is how the
    // transform learns of the abort.
    EXPECT_EQ(drag.m_calls, (std::vector<int>{10, 21, 1}));
    EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_IDLE);
}

// A press won by a handle drags the selection as it is, selecting nothing;
// the handle is pressed once per gesture, and an abort ends the drag too.
TEST_F(SelectionProcessorTest, PressOnAHandleDragsTheSelection)
{
    struct Case {
        bool abort;
        const char* journal;
        std::vector<int> calls;
    } cases[] = {
        {false, "handle hold accept drag-end ", {10, 21, 11}},
        {true, "handle hold cancel drag-end ", {10, 21, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        DragProc drag;
        Processor p(&drag);
        Use(p);
        // No Shift here, so no clone entries are expected, and the object at x 50 is too far away
        // to be picked instead.
        Send(WM_LBUTTONDOWN, 0, 150, 50);
        Send(WM_MOUSEMOVE, 0, 160, 50);
        if (c.abort)
            Send(WM_KEYDOWN, VK_ESCAPE, 0, 0);
        else
            Send(WM_LBUTTONUP, 0, 170, 50);
        EXPECT_EQ(p.m_journal, c.journal);
        EXPECT_EQ(drag.m_calls, c.calls);
        EXPECT_EQ(m_manager.GetDragMode(), MOUSE_DRAG_IDLE);
    }
}

TEST_F(SelectionProcessorTest, HoverAndDoubleClick)
{
    Processor p;
    Use(p);
    // A move with no button down still runs a hit test, marked as hovering.
    Send(WM_MOUSEMOVE, 0, 50, 50);
    EXPECT_EQ(p.m_lastFlags, HIT_HOVER);
    Send(WM_LBUTTONDBLCLK, 0, 50, 50);
    // The double-click only asks for the children; no ordinary select is written before it.
    EXPECT_EQ(p.m_journal, "children ");
}

} // namespace
