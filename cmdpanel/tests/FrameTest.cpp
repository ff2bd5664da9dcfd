// The command panel frame with real windows: tasks made on first need,
// task switches by the main window's three notifications, the tab order
// mirrored and not, the width rules in whole columns, the ini key and the
// tab tooltips.
#include "PanelFixture.h"

#include <cmdpanel/ModifyTask.h>
#include <cmdpanel/intern/FrameIntern.h>

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/Reference.h>

#include <cstring>

using cmdpaneltest::PanelFixture;

namespace {

// Checks, when the Modify task's window is shown, that the frame gave the
// task its button layout first.
WNDPROC s_modifyProc = nullptr;
CommandPanelTask* s_modifyTask = nullptr;
int s_layoutWhenShown = -1;

LRESULT CALLBACK WatchModifyShow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SHOWWINDOW && wParam)
        s_layoutWhenShown = ModifyTaskGetButtonLayout(s_modifyTask);
    return CallWindowProcA(s_modifyProc, window, message, wParam, lParam);
}

using FrameTest = PanelFixture;

const char* const kTaskClasses[kTaskCount] = {"CreateTask", "ModifyTask",  "HierarchyTask",
                                              "MotionTask", "DisplayTask", "UtilTask"};

RECT ScreenRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Only the Create task is made at start; the others are made, hidden, when
// first asked for.
TEST_F(FrameTest, StartsWithTheCreateTaskShownAndItsTabSelected)
{
    EXPECT_EQ(m_neighbours.panelTaskIds, std::vector<int>{kCreateTaskId});
    EXPECT_EQ(SelectedTab(), 0);
    EXPECT_TRUE(Shown(0));
    for (int i = 1; i < kTaskCount; i++) {
        EXPECT_EQ(m_frame->MadeTaskAtIndex(i), nullptr) << i;
        EXPECT_EQ(FindWindowExA(Tabs(), nullptr, kTaskClasses[i], nullptr), nullptr) << i;
    }
    EXPECT_EQ(m_frame->GetCurrentTask(), m_frame->GetCreateTask());
    EXPECT_NE(GetDlgCtrlID(Tabs()), static_cast<int>(kTabChangeFromProgram));
    EXPECT_EQ(SendMessageA(Tabs(), TCM_GETITEMCOUNT, 0, 0), kTaskCount);

    for (int i = 1; i < kTaskCount; i++) {
        EXPECT_FALSE(Shown(i)) << i;
        EXPECT_EQ(m_frame->MadeTaskAtIndex(i), m_frame->TaskAtIndex(i)) << i;
    }
    for (int i = 0; i < kTaskCount; i++) {
        char name[64] = "";
        GetClassNameA(m_frame->TaskAtIndex(i)->TaskGetWindow(), name, sizeof name);
        EXPECT_STREQ(name, kTaskClasses[i]);
        EXPECT_EQ(GetParent(m_frame->TaskAtIndex(i)->TaskGetWindow()), Tabs());
        EXPECT_NE(m_frame->TaskAtIndex(i)->TaskGetRollupWindow(), nullptr) << i;
    }
}

// Each switch hides the old task and shows the new one, tells the mode
// stack, redraws the views and hands the focus to the active viewport.
TEST_F(FrameTest, TheThreeNotificationsOfATaskCommandSwitchTasks)
{
    s_modifyTask = m_frame->GetModifyTask();
    s_modifyProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(s_modifyTask->TaskGetWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchModifyShow)));
    const int order[] = {1, 4, 2, 5, 3, 0, 1};
    int previous = 0;
    for (int index : order) {
        SCOPED_TRACE(index);
        m_neighbours.redraws.clear();
        SetFocus(m_main);
        SwitchByCommand(index);
        EXPECT_EQ(m_neighbours.panelTaskId, kCreateTaskId + index);
        EXPECT_EQ(SelectedTab(), index);
        EXPECT_TRUE(Shown(index));
        EXPECT_FALSE(Shown(previous));
        EXPECT_EQ(m_frame->GetCurrentTask(), m_frame->TaskAtIndex(index));
        // The frame redraws once; a task that shows or hides pages may too.
        EXPECT_FALSE(m_neighbours.redraws.empty());
        for (const std::string& redraw : m_neighbours.redraws)
            EXPECT_EQ(redraw, "160/2");
        EXPECT_EQ(GetFocus(), m_neighbours.viewWindow);
        previous = index;
    }
    EXPECT_EQ(s_layoutWhenShown, 1);
    SetWindowLongPtrA(s_modifyTask->TaskGetWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_modifyProc));
}

// The second notification only selects the tab: TCM_SETCURSEL itself sends
// no change notice, which is why the third one exists.
TEST_F(FrameTest, TheProgrammaticNotificationOnlySelectsTheTab)
{
    Notify(static_cast<UINT>(TCN_SELCHANGE), kTabChangeFromProgram, 4);
    EXPECT_EQ(SelectedTab(), 4);
    EXPECT_EQ(m_neighbours.panelTaskId, kCreateTaskId);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(4));
    EXPECT_TRUE(m_neighbours.redraws.empty());
}

TEST_F(FrameTest, HiddenTabsIgnoreEveryTabNotification)
{
    m_frame->HideTaskTabs();
    EXPECT_FALSE(IsWindowVisible(Tabs()));
    SwitchByCommand(2);
    EXPECT_EQ(m_neighbours.panelTaskId, kCreateTaskId);
    EXPECT_EQ(SelectedTab(), 0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(2));
}

// A click on a tab goes through the tab control's own notifications; once
// the tabs are hidden, a click where they were switches nothing.
TEST_F(FrameTest, ClickingATabSwitchesUntilTheTabsAreHidden)
{
    auto click = [&](int tab) {
        RECT item = {};
        SendMessageA(Tabs(), TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageA(Tabs(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(Tabs(), WM_LBUTTONUP, 0, at);
    };
    click(2);
    EXPECT_EQ(m_neighbours.panelTaskIds, (std::vector<int>{kCreateTaskId, kHierarchyTaskId}));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));

    m_frame->HideTaskTabs();
    click(4);
    EXPECT_EQ(m_neighbours.panelTaskId, kHierarchyTaskId);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(4));
}

TEST_F(FrameTest, UnknownTaskIdsSelectNothing)
{
    EXPECT_EQ(m_frame->SelectTaskTab(60009), 9);
    EXPECT_EQ(m_frame->SelectTaskTab(59999), -1);
    EXPECT_EQ(SelectedTab(), 0);
    m_neighbours.panelTaskId = 0;
    EXPECT_EQ(m_frame->GetCurrentTask(), nullptr);
    m_neighbours.panelTaskId = 60006;
    EXPECT_EQ(m_frame->GetCurrentTask(), nullptr);
}

int TabImage(HWND tabs, int tab)
{
    TCITEMA item = {};
    item.mask = TCIF_IMAGE;
    SendMessageA(tabs, TCM_GETITEMA, tab, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

// Mirrored, tab t shows task 5 - t; the index mapping works both ways and
// a rebuild keeps the selected task's tab selected.
TEST_F(FrameTest, TabIndexMapsBothWaysMirroredOrNot)
{
    ASSERT_TRUE(m_frame->MirroringAvailable());
    SwitchByCommand(1);
    for (int i = 0; i < kTaskCount; i++) {
        EXPECT_EQ(m_frame->TaskTabIndex(i), i);
        EXPECT_EQ(TabImage(Tabs(), i), i);
    }
    m_frame->RebuildTaskTabs(true);
    SetWindowLongPtrA(Tabs(), GWL_EXSTYLE, 0x500000);
    for (int i = 0; i < kTaskCount; i++) {
        EXPECT_EQ(m_frame->TaskTabIndex(i), kTaskCount - 1 - i);
        EXPECT_EQ(m_frame->TaskTabIndex(m_frame->TaskTabIndex(i)), i);
        EXPECT_EQ(TabImage(Tabs(), i), kTaskCount - 1 - i);
    }
    EXPECT_EQ(m_frame->TaskTabIndex(SelectedTab()), 1);
    SwitchByCommand(4);
    EXPECT_EQ(m_neighbours.panelTaskId, kCreateTaskId + 4);
    EXPECT_EQ(SelectedTab(), 1);
    EXPECT_TRUE(Shown(4));

    m_frame->RebuildTaskTabs(false);
    SetWindowLongPtrA(Tabs(), GWL_EXSTYLE, 0);
    EXPECT_EQ(SelectedTab(), 4);
}

// Docked at the left the tabs mirror and the strip moves to the inner
// edge; back at the right they read left to right again, on the same task.
TEST_F(FrameTest, DockingLeftAndBackKeepsTheSelectedTask)
{
    SwitchByCommand(3);
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    ASSERT_TRUE(frames->DockCUIWindow(Window(), CUI_LEFT_DOCK));
    EXPECT_EQ(m_frame->TaskTabIndex(0), kTaskCount - 1);
    EXPECT_EQ(m_frame->TaskTabIndex(SelectedTab()), 3);
    RECT client = {}, strip = {};
    GetClientRect(Window(), &client);
    GetWindowRect(m_frame->ResizeStrip(), &strip);
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&strip), 2);
    EXPECT_EQ(strip.left, client.right - 7);

    ASSERT_TRUE(frames->DockCUIWindow(Window(), CUI_RIGHT_DOCK));
    EXPECT_EQ(m_frame->TaskTabIndex(0), 0);
    EXPECT_EQ(SelectedTab(), 3);
    GetWindowRect(m_frame->ResizeStrip(), &strip);
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&strip), 2);
    EXPECT_EQ(strip.left, 0);
    EXPECT_TRUE(IsWindowEnabled(m_frame->ResizeStrip()));
}

// A task first shown after the panel was laid out (docked at the left, the
// tabs mirrored) fills the area the others have, and later layouts move it
// with them.
TEST_F(FrameTest, ATaskMadeLateTakesTheAreaOfTheOthers)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    ASSERT_TRUE(frames->DockCUIWindow(Window(), CUI_LEFT_DOCK));
    HWND create = m_frame->GetCreateTask()->TaskGetWindow();
    for (int index : {3, 1, 4, 5}) {
        SCOPED_TRACE(index);
        ASSERT_EQ(m_frame->MadeTaskAtIndex(index), nullptr);
        SwitchByCommand(index);
        ASSERT_NE(m_frame->MadeTaskAtIndex(index), nullptr);
        EXPECT_TRUE(Shown(index));
        EXPECT_EQ(m_frame->TaskTabIndex(SelectedTab()), index);
        EXPECT_TRUE(SameRect(ScreenRect(m_frame->TaskAtIndex(index)->TaskGetWindow()), ScreenRect(create)));
    }
    RECT floating = {40, 40, 40 + 2 * c, 560};
    ASSERT_TRUE(frames->FloatCUIWindow(Window(), &floating));
    m_frame->TaskAtIndex(2);
    for (int index : {1, 2, 3, 4, 5})
        EXPECT_TRUE(SameRect(ScreenRect(m_frame->TaskAtIndex(index)->TaskGetWindow()), ScreenRect(create))) << index;
}

// The selection as the tasks refer to it.
class SelectionTarget : public ReferenceTarget {
  public:
    SelectionTarget() { SetAFlag(A_LOCK_TARGET); }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

struct SelectionOnly : NeutralSelectServices {
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    SelectionTarget target;
};

// A task made in the middle of an undo step is made as at start: its
// references to the selection go into no record, which an undo would take
// back.
TEST_F(FrameTest, ATaskMadeInAnUndoStepPutsNothingInIt)
{
    SelectionOnly selection;
    InstallSelectServices(&selection);
    theHold.Begin();
    const DWORD puts = theHold.GetGlobalPutCount();
    for (int i = 1; i < kTaskCount; i++)
        ASSERT_NE(m_frame->TaskAtIndex(i), nullptr) << i;
    EXPECT_EQ(theHold.GetGlobalPutCount(), puts);
    EXPECT_TRUE(theHold.Holding());
    theHold.Cancel();
    delete m_frame;
    m_frame = nullptr;
    InstallSelectServices(nullptr);
}

// The extra width is the room the columns leave at the left edge, and only
// while docked there.
TEST_F(FrameTest, DockedExtraWidthOnlyAtTheLeft)
{
    CommandPanelTask* task = m_frame->GetCreateTask();
    EXPECT_EQ(task->TaskGetDockedExtraWidth(), 0);
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    ASSERT_TRUE(frames->DockCUIWindow(Window(), CUI_LEFT_DOCK));
    RECT client = {};
    GetClientRect(task->TaskGetWindow(), &client);
    EXPECT_EQ(task->TaskGetDockedExtraWidth(), client.right + 2 * GetSystemMetrics(SM_CXFRAME) - c + 1);
    RECT floating = {50, 50, 50 + 2 * c, 500};
    ASSERT_TRUE(frames->FloatCUIWindow(Window(), &floating));
    EXPECT_EQ(task->TaskGetDockedExtraWidth(), 0);
    EXPECT_FALSE(IsWindowEnabled(m_frame->ResizeStrip()));
}

// Sizing the floating frame snaps its width: up to 30 pixels past whole
// columns fall back, 31 take one more column.
TEST_F(FrameTest, SizingSnapsToWholeColumns)
{
    ASSERT_TRUE(GetCUIFrameMgr()->FloatCUIWindow(Window()));
    const int frame = 2 * GetSystemMetrics(SM_CXFRAME);
    struct Case {
        int columns;
        int extra;
        WPARAM edge;
        int wanted;
    } cases[] = {
        {2, 30, WMSZ_RIGHT, 2},   {2, 31, WMSZ_RIGHT, 3},       {1, 0, WMSZ_LEFT, 1},
        {3, 30, WMSZ_TOPLEFT, 3}, {0, 10, WMSZ_BOTTOMRIGHT, 1}, // never below one column
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.columns << "c+" << t.extra);
        const int width = t.columns * c + t.extra;
        RECT rect = {100, 50, 100 + width - 1, 400};
        EXPECT_EQ(SendMessageA(Window(), WM_SIZING, t.edge, reinterpret_cast<LPARAM>(&rect)), TRUE);
        EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), t.wanted * c);
        EXPECT_EQ(ColumnsInIni(), t.wanted);
        if (t.edge == WMSZ_RIGHT || t.edge == WMSZ_BOTTOMRIGHT) {
            EXPECT_EQ(rect.left, 100);
            EXPECT_EQ(rect.right, 100 + frame + t.wanted * c);
        } else {
            EXPECT_EQ(rect.right, 100 + width - 1);
            EXPECT_EQ(rect.left, 100 + width - 1 - frame - t.wanted * c);
        }
    }
}

// Dragging the strip: outward more than 30 pixels adds a column, inward
// more than a column removes one; the main window lays out again.
TEST_F(FrameTest, TheResizeStripAddsAndRemovesColumns)
{
    HWND strip = m_frame->ResizeStrip();
    auto drag = [&](int from, int to) {
        SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
        SendMessageA(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(static_cast<short>(to)), 5));
        SendMessageA(strip, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(static_cast<short>(to)), 5));
    };
    ASSERT_EQ(m_frame->Sizer().GetCommandPanelWidth(), c);
    drag(3, 3 - 30); // not past the threshold
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), c);
    drag(3, 3 - 31); // docked at the right, leftwards widens
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), 2 * c);
    EXPECT_EQ(ColumnsInIni(), 2);
    drag(3, 3 + c + 1);
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), c);
    EXPECT_EQ(ColumnsInIni(), 1);
    // Not dragging: a move alone changes nothing.
    SendMessageA(strip, WM_MOUSEMOVE, 0, MAKELPARAM(200, 5));
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), c);
}

// The frame manager asks for the panel's width through the position data.
TEST_F(FrameTest, TheDockedFrameTakesTheSizersWidth)
{
    auto* data = reinterpret_cast<CUIPosData*>(SendMessageA(Window(), CUI_POSDATA_MSG, 0, 0));
    ASSERT_EQ(data, static_cast<CUIPosData*>(&m_frame->Sizer()));
    EXPECT_EQ(data->GetHeight(0, CUI_VERT), 300);
    EXPECT_EQ(data->GetHeight(1, CUI_VERT), -1);
    m_frame->Sizer().SetCommandPanelWidth(2 * c);
    GetCUIFrameMgr()->RecalcLayout(FALSE);
    RECT frame = {}, main = {};
    GetWindowRect(Window(), &frame);
    GetClientRect(m_main, &main);
    EXPECT_EQ(frame.right - frame.left, 2 * c);
    MapWindowPoints(nullptr, m_main, reinterpret_cast<POINT*>(&frame), 2);
    EXPECT_EQ(frame.right, main.right);
}

// A docked panel always leaves the main window a column.
class NarrowMainWindow : public PanelFixture {
    int MainWidth() const override { return 420; }
};

TEST_F(NarrowMainWindow, TheDockedWidthIsClampedToLeaveAColumn)
{
    RECT main = {};
    GetClientRect(m_main, &main);
    const int W = main.right + 1;
    ASSERT_LT(W, 4 * c) << "the main window should be narrow in columns";
    m_frame->Sizer().SetCommandPanelWidth(4 * c);
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), ((W - c) / c) * c);
    EXPECT_EQ(ColumnsInIni(), 4); // the count stays as asked
    ASSERT_TRUE(GetCUIFrameMgr()->FloatCUIWindow(Window()));
    m_frame->Sizer().SetCommandPanelWidth(4 * c);
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), 4 * c);
}

TEST_F(FrameTest, ColumnsAreOneWhenTheIniHasNone)
{
    EXPECT_EQ(ColumnsInIni(), 1);
    EXPECT_EQ(m_frame->Sizer().Columns(), 1);
}

class ThreeColumnsInIni : public PanelFixture {
    int MainWidth() const override { return 1200; }
    void BeforeFrame() override
    {
        getCfgMgr()->setSection("CommandPanel");
        getCfgMgr()->putInt("Columns", 3);
    }
};

TEST_F(ThreeColumnsInIni, TheIniColumnCountGivesTheWidth)
{
    EXPECT_EQ(m_frame->Sizer().Columns(), 3);
    EXPECT_EQ(m_frame->Sizer().GetCommandPanelWidth(), 3 * c);
}

TEST(TooltipText, SplitsAtTheBarAndIsBounded)
{
    const std::string longText(300, 'x');
    struct Case {
        std::string text;
        std::string tip;
        std::string status;
    } cases[] = {
        {"Modify", "Modify", "Modify"},
        {"Modify|Modify the selection", "Modify", "Modify the selection"},
        {"|only status", "", "only status"},
        {"only tip|", "only tip", ""},
        {longText, std::string(255, 'x'), std::string(255, 'x')},
        {"a|" + longText, "a", std::string(253, 'x')},
    };
    for (const Case& t : cases) {
        char tip[kTooltipMax];
        char status[kTooltipMax];
        SplitTooltipText(t.text.c_str(), tip, status);
        EXPECT_EQ(tip, t.tip) << t.text;
        EXPECT_EQ(status, t.status) << t.text;
    }
}

// The tip names the task of the tab; the status line says it only while
// the tip shows.
TEST_F(FrameTest, TabTooltipsShowTheTaskAndTheStatusTextWhileShown)
{
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = Tabs();
    info.hdr.idFrom = 1;
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "Modify");
    EXPECT_TRUE(m_neighbours.prompts.empty());

    Notify(TTN_SHOW, 0, 5, Tabs());
    info.hdr.idFrom = 5;
    SendMessageA(Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, "Utilities");
    Notify(TTN_POP, 0, 5, Tabs());
    EXPECT_EQ(m_neighbours.prompts, (std::vector<std::string>{"Utilities/0", "removed"}));

    // Mirrored, tab 5 is the Create task's.
    m_frame->RebuildTaskTabs(true);
    SetWindowLongPtrA(Tabs(), GWL_EXSTYLE, 0x500000);
    SendMessageA(Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, "Create");
}

TEST_F(FrameTest, AColourChangeReloadsTheTabPictures)
{
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(Tabs(), TCM_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), kTaskCount);
    BroadcastNotification(NOTIFY_COLOR_CHANGE);
    EXPECT_EQ(ImageList_GetImageCount(images), kTaskCount);

    // Once the frame is gone, the notification reaches nothing of it.
    delete m_frame;
    m_frame = nullptr;
    BroadcastNotification(NOTIFY_COLOR_CHANGE);
    EXPECT_EQ(GetRollupColumnWidth(), 0);
    EXPECT_EQ(GetCommandPanelFrame(), nullptr);
}

} // namespace
