// Frames dock inside the edges the main window reserves, in rank order.
#include "TestWindows.h"

#include <orvane/controls/CUIFrame.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using controltest::RecordingParent;

namespace {

// Checks where frames end up inside a main window and which messages their handlers see. The tests
// create frames through the shared manager, dock or hide them, and compare their rectangles in the
// main window's client coordinates. Two handlers serve them: one answers the position-data request
// with an object that names a width, the other records messages and either takes or leaves them.
// Each test unbinds its main window again, since the manager keeps its state between tests.
class WideData : public CUIPosData {
  public:
    int GetWidth(int, int) override { return 123; }
};

class SizeHandler : public CUIFrameMsgHandler {
  public:
    LRESULT ProcessMessage(UINT msg, WPARAM, LPARAM) override
    {
        // The answer is a pointer carried in the LRESULT, so the handler must stay alive while a
        // frame can ask for it.
        return msg == CUI_POSDATA_MSG ? reinterpret_cast<LRESULT>(&data) : FALSE;
    }
    WideData data;
};

// Records what reaches it; answers `answer` for every message but the
// position-data request.
class RecordingHandler : public CUIFrameMsgHandler {
  public:
    LRESULT ProcessMessage(UINT msg, WPARAM, LPARAM) override
    {
        // This request is answered with a pointer, so `answer` must not be used for it: a 1 would
        // be read as an address. 0 means there is no data.
        if (msg == CUI_POSDATA_MSG)
            return 0;
        seen.push_back(msg);
        return answer;
    }
    std::vector<UINT> seen;
    LRESULT answer = 0;
};

RECT ClientRectIn(HWND child, HWND parent)
{
    RECT rc;
    GetWindowRect(child, &rc);
    // Maps from screen to client coordinates; the RECT is passed as its two corner points, hence
    // the count of 2.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// With 20 reserved at the top, the outer frame takes 20 to 50 and the inner one 50 to 75, and the
// side frame starts at 75. With 5 reserved at the left, the side frame runs from 5 to 155.
TEST(CUIFrame, DockedFramesStackInsideTheReservedEdgesByRank)
{
    RecordingParent app(400, 300, WS_POPUP);
    ICUIFrameMgr* mgr = GetCUIFrameMgr();
    mgr->SetAppHWnd(app.Hwnd());
    mgr->SetReservedSize(CUI_TOP_DOCK, 20);
    mgr->SetReservedSize(CUI_LEFT_DOCK, 5);
    HWND outer = mgr->CreateCUIFrameWindow(app.Hwnd(), "Main Toolbar", 0, 0, 100, 30);
    HWND inner = mgr->CreateCUIFrameWindow(app.Hwnd(), "Second", 0, 0, 100, 25);
    HWND side = mgr->CreateCUIFrameWindow(app.Hwnd(), "Command Panel", 0, 0, 150, 100);
    // The frame with rank 2 is docked first, so the positions below show that rank decides and not
    // the order of docking.
    GetICUIFrame(inner)->SetPosRank(2);
    GetICUIFrame(outer)->SetPosRank(1);
    GetICUIFrame(side)->SetPosType(CUI_LEFT_DOCK | CUI_RIGHT_DOCK | CUI_FLOATING);
    ASSERT_TRUE(mgr->DockCUIWindow(inner, CUI_TOP_DOCK));
    ASSERT_TRUE(mgr->DockCUIWindow(outer, CUI_TOP_DOCK));
    EXPECT_FALSE(mgr->DockCUIWindow(side, CUI_TOP_DOCK)); // not an allowed position
    ASSERT_TRUE(mgr->DockCUIWindow(side, CUI_LEFT_DOCK));

    RECT rcOuter = ClientRectIn(outer, app.Hwnd());
    RECT rcInner = ClientRectIn(inner, app.Hwnd());
    RECT rcSide = ClientRectIn(side, app.Hwnd());
    EXPECT_EQ(rcOuter.top, 20);
    EXPECT_EQ(rcOuter.left, 5);
    EXPECT_EQ(rcOuter.right, 400);
    EXPECT_EQ(rcInner.top, 50);
    EXPECT_EQ(rcSide.top, 75);
    EXPECT_EQ(rcSide.left, 5);
    EXPECT_EQ(rcSide.right, 155);
    // The two heights, 30 and 25, without the 20 that are reserved.
    EXPECT_EQ(mgr->GetPanelSize(CUI_TOP_DOCK, TRUE), 55);
    EXPECT_EQ(mgr->GetReservedSize(CUI_FLOATING), 0);

    // Frames are found by name without regard to case.
    EXPECT_EQ(mgr->GetICUIFrame("command panel"), GetICUIFrame(side));
    EXPECT_EQ(mgr->GetICUIFrame("none"), nullptr);
    EXPECT_EQ(GetICUIFrame(app.Hwnd()), nullptr);
    mgr->SetAppHWnd(nullptr);
}

TEST(CUIFrame, FloatersHideTogetherAndHandlersAnswerTheSizeRequest)
{
    RecordingParent app(400, 300, WS_POPUP);
    ICUIFrameMgr* mgr = GetCUIFrameMgr();
    HWND floater = mgr->CreateCUIFrameWindow(app.Hwnd(), "Floater", 10, 10, 80, 80);
    HWND docked = mgr->CreateCUIFrameWindow(app.Hwnd(), "Docked", 0, 0, 80, 20);
    ASSERT_TRUE(mgr->DockCUIWindow(docked, CUI_BOTTOM_DOCK));
    EXPECT_TRUE(GetICUIFrame(floater)->IsFloating());
    EXPECT_FALSE(mgr->AllFloatersAreHidden());
    mgr->HideFloaters(TRUE);
    EXPECT_TRUE(mgr->AllFloatersAreHidden());
    // The docked frame keeps its visible style while the floaters are hidden.
    EXPECT_TRUE(GetWindowLongA(docked, GWL_STYLE) & WS_VISIBLE);
    mgr->HideFloaters(FALSE);
    EXPECT_FALSE(mgr->AllFloatersAreHidden());

    SizeHandler handler;
    GetICUIFrame(floater)->InstallMsgHandler(&handler);
    EXPECT_EQ(SendMessageA(floater, CUI_POSDATA_MSG, 0, 0), reinterpret_cast<LRESULT>(&handler.data));
    // Docked at a side, the frame takes the width its contents want.
    mgr->SetAppHWnd(app.Hwnd());
    GetICUIFrame(floater)->SetPosType(CUI_RIGHT_DOCK | CUI_FLOATING);
    ASSERT_TRUE(mgr->DockCUIWindow(floater, CUI_RIGHT_DOCK));
    RECT rc = ClientRectIn(floater, app.Hwnd());
    // The frame was created 80 wide, so 123 can only come from the handler's data.
    EXPECT_EQ(rc.right - rc.left, 123);
    EXPECT_EQ(rc.right, 400);
    // Locals are destroyed in reverse order, the handler before the main window, so the frame must
    // drop its pointer first.
    GetICUIFrame(floater)->InstallMsgHandler(nullptr);
    mgr->SetAppHWnd(nullptr);

    mgr->SetImageSize(20); // only 16 and 24 exist
    // A size of 20 ends up as 24, not 16.
    EXPECT_EQ(mgr->GetImageSize(), 24);
    mgr->SetImageSize(16);
    EXPECT_EQ(mgr->GetImageSize(), 16);
}

// The contents' handler sees sizes, moves and notifications; what it
// leaves goes on (a notification to the main window), what it takes stops.
TEST(CUIFrame, HandlerGetsSizeMovesAndNotificationsAndAZeroAnswerPassesThemOn)
{
    RecordingParent app(400, 300, WS_POPUP);
    ICUIFrameMgr* mgr = GetCUIFrameMgr();
    mgr->SetAppHWnd(app.Hwnd());
    HWND frame = mgr->CreateCUIFrameWindow(app.Hwnd(), "Handled", 0, 0, 80, 80);
    RecordingHandler handler;
    GetICUIFrame(frame)->InstallMsgHandler(&handler);

    // Changes both the position and the size, so that WM_MOVE and WM_SIZE are both sent.
    SetWindowPos(frame, nullptr, 5, 6, 90, 70, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT sizing = {0, 0, 50, 50};
    SendMessageA(frame, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
    NMHDR header = {frame, 0, static_cast<UINT>(TCN_SELCHANGE)};
    app.Take();
    SendMessageA(frame, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    SendMessageA(frame, WM_COMMAND, 42, 0);
    EXPECT_EQ(app.Take(WM_COMMAND).size(), 1u); // passed on
    for (UINT msg : {UINT(WM_SIZE), UINT(WM_SIZING), UINT(WM_MOVE), UINT(WM_NOTIFY), UINT(WM_COMMAND)})
        EXPECT_NE(std::find(handler.seen.begin(), handler.seen.end(), msg), handler.seen.end()) << msg;

    // From here on the handler takes every message but the position-data request, so the same
    // command no longer reaches the main window.
    handler.answer = 1;
    SendMessageA(frame, WM_COMMAND, 42, 0);
    EXPECT_EQ(app.Take(WM_COMMAND).size(), 0u); // taken
    EXPECT_EQ(SendMessageA(frame, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing)), TRUE);
    GetICUIFrame(frame)->InstallMsgHandler(nullptr);
    DestroyWindow(frame);
    mgr->SetAppHWnd(nullptr);
}

} // namespace
