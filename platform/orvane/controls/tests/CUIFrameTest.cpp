// Frames dock inside the edges the main window reserves, in rank order.
#include "TestWindows.h"

#include <orvane/controls/CUIFrame.h>

#include <gtest/gtest.h>

using controltest::RecordingParent;

namespace {

class SizeHandler : public CUIFrameMsgHandler {
  public:
    int ProcessMessage(UINT msg, WPARAM, LPARAM) override { return msg == CUI_POSDATA_MSG ? 77 : FALSE; }
};

RECT ClientRectIn(HWND child, HWND parent)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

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
    EXPECT_EQ(mgr->GetPanelSize(CUI_TOP_DOCK, TRUE), 55);
    EXPECT_EQ(mgr->GetReservedSize(CUI_FLOATING), 0);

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
    EXPECT_TRUE(GetWindowLongA(docked, GWL_STYLE) & WS_VISIBLE);
    mgr->HideFloaters(FALSE);
    EXPECT_FALSE(mgr->AllFloatersAreHidden());

    SizeHandler handler;
    GetICUIFrame(floater)->InstallMsgHandler(&handler);
    EXPECT_EQ(SendMessageA(floater, CUI_POSDATA_MSG, 0, 0), 77);

    mgr->SetImageSize(20); // only 16 and 24 exist
    EXPECT_EQ(mgr->GetImageSize(), 24);
    mgr->SetImageSize(16);
    EXPECT_EQ(mgr->GetImageSize(), 16);
}

} // namespace
