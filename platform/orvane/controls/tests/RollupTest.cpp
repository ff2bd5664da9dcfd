// The rollup window: its fixed slot order, pages that open, close, scroll
// and keep their categories, and the rollup-order store.
#include "TestWindows.h"

#include <modal/CallbackBoundary.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/RawTable.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>

using controltest::DialogTemplate;
using controltest::RecordingParent;
using controltest::ScriptedMenu;
using orvane::CallRaw;

namespace {

const int kRollupId = 1280;
// In pixels, unlike the page heights given to Append, which are dialog units. The focus test also
// uses it to place its edit box just below the rollup.
const int kRollupHeight = 200;

// Shown by its own style, whatever its (hidden) test parent.
bool Shown(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// TRUE for WM_INITDIALOG asks the dialog manager to set the default focus, which is the very case
// the focus test needs.
INT_PTR CALLBACK PageProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Gives each test a fresh, empty rollup inside a recording parent. Tests add pages with Append and
// then judge the layout by the title windows, whose text and position show which page stands
// where.
class RollupTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The window class must be registered before AddChild can create a rollup. A failed ASSERT
        // here also keeps the test body from running with a null m_rollup.
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        m_hwnd = m_parent.AddChild(ROLLUPWINDOWCLASS, kRollupId, 0, 0, 200, kRollupHeight);
        m_rollup = GetIRollup(m_hwnd);
        ASSERT_NE(m_rollup, nullptr);
    }
    // Builds a one-label dialog template in memory and returns the index the page got, which
    // depends on its category and not just on the order of the calls. The template object lives
    // only until this method returns.
    int Append(const char* title, int heightDlu, int category = ROLLUP_CAT_STANDARD, DWORD flags = 0)
    {
        DialogTemplate page(100, heightDlu);
        page.AddItem("STATIC", 1, 4, 4, 60, 8, 0, title);
        return m_rollup->AppendRollup(GetModuleHandleA(nullptr), page.Get(), PageProc, title, 0, flags, category);
    }
    // Measured in the rollup's client area, so the value falls as the column scrolls down and does
    // not depend on where the window is on the screen.
    int TopOf(HWND child)
    {
        RECT rc;
        GetWindowRect(child, &rc);
        POINT pt = {rc.left, rc.top};
        ScreenToClient(m_hwnd, &pt);
        return pt.y;
    }
    // The index must belong to an existing page: GetPanelDlg gives null for an unknown one, and
    // the panel pointer is used here without a check.
    HWND TitleOf(int index) { return m_rollup->GetPanel(m_rollup->GetPanelDlg(index))->GetTitleWnd(); }

    RecordingParent m_parent;
    HWND m_hwnd = nullptr;
    IRollupWindow* m_rollup = nullptr;
};

// A page whose procedure asks the dialog manager for the default focus
// leaves the focus with the window that has it (a viewport in a drag).
TEST_F(RollupTest, AddingAPageLeavesTheKeyboardFocusWhereItWas)
{
    // Placed below the rollup and outside it, so the focus starts in a window that belongs to no
    // page.
    HWND focused = m_parent.AddChild("EDIT", 7, 0, kRollupHeight, 100, 20, WS_TABSTOP);
    SetFocus(focused);
    ASSERT_EQ(focused, GetFocus());
    DialogTemplate page(100, 30, WS_CHILD | DS_SETFONT);
    // A tab stop inside the page is what the dialog manager would pick for the default focus.
    // Without one the test could pass with nothing trying to take it.
    page.AddItem("EDIT", 1, 4, 4, 60, 12, WS_TABSTOP | WS_BORDER);
    ASSERT_EQ(
        0, m_rollup->AppendRollup(GetModuleHandleA(nullptr), page.Get(), PageProc, "Focus", 0, 0, ROLLUP_CAT_STANDARD));
    EXPECT_EQ(focused, GetFocus());
    // Replacing creates a page dialog again, so it needs the same care with the focus as
    // appending; the page keeps index 0.
    EXPECT_EQ(0, m_rollup->ReplaceRollup(0, GetModuleHandleA(nullptr), page.Get(), PageProc, "Again", 0, 0,
                                         ROLLUP_CAT_STANDARD));
    EXPECT_EQ(focused, GetFocus());
}

int s_pageFailures = 0;
std::string s_pageFailure;

// The bare throw raises the exception now being handled, so this may run only from inside a catch
// block; elsewhere it would end the program. An exception other than KivException passes straight
// through and is not counted.
void RecordPageFailure()
{
    try {
        throw;
    } catch (const KivException& error) {
        s_pageFailure = error.message.data();
    }
    ++s_pageFailures;
}

// A page whose button runs a script that fails.
INT_PTR CALLBACK FailingPageProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    // The low word holds the control's ID, and 2 is the button that the test puts on its page.
    if (msg == WM_COMMAND && LOWORD(wParam) == 2)
        throw KivException("the page's script failed");
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// A failure in a page's handler (a plug-in's page among them) goes to the
// program's failure handler; the page stays and answers the next click.
TEST_F(RollupTest, APageHandlersFailureGoesToTheFailureHandler)
{
    Modal::SetCallbackFailureHandler(RecordPageFailure);
    // The counter outlives the test, so a repeated run in the same process would otherwise start
    // from the old count.
    s_pageFailures = 0;
    DialogTemplate page(100, 30);
    page.AddItem("BUTTON", 2, 4, 4, 60, 12, BS_PUSHBUTTON, "Run");
    ASSERT_EQ(0, m_rollup->AppendRollup(GetModuleHandleA(nullptr), page.Get(), FailingPageProc, "Failing", 0, 0,
                                        ROLLUP_CAT_STANDARD));
    HWND button = GetDlgItem(m_rollup->GetPanelDlg(0), 2);
    ASSERT_TRUE(button != nullptr);
    // BM_CLICK makes the button send WM_COMMAND to the page, whose procedure throws. This all
    // happens before SendMessageA returns, so the count can be checked at once.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(1, s_pageFailures);
    EXPECT_EQ("the page's script failed", s_pageFailure);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(2, s_pageFailures);
    EXPECT_EQ(1, m_rollup->GetNumPanels());
    // The handler is set for the whole program, so it is taken out before other tests run.
    Modal::SetCallbackFailureHandler(nullptr);
}

// Calls operations by their number in the interface's table and compares them with the named
// methods. Inserting or reordering virtual methods would shift the numbers and send these calls
// elsewhere.
TEST_F(RollupTest, NamedSlotsReachTheirOperations)
{
    ASSERT_EQ(Append("One", 40), 0);
    HWND dlg = m_rollup->GetPanelDlg(0);
    EXPECT_EQ(CallRaw<HWND>(m_rollup, 3), m_hwnd);
    EXPECT_EQ(CallRaw<HWND>(m_rollup, 13, 0), dlg);
    EXPECT_EQ(CallRaw<int>(m_rollup, 14, dlg), 0);
    EXPECT_EQ(CallRaw<int>(m_rollup, 25), 1);
    // Slot 27 takes the index, the open flag and a third flag, like SetPanelOpen; slot 26 then
    // reads the page as closed.
    CallRaw<void>(m_rollup, 27, 0, FALSE, TRUE);
    EXPECT_EQ(CallRaw<BOOL>(m_rollup, 26, 0), FALSE);
    EXPECT_EQ(CallRaw<int>(m_rollup, 31, 0), m_rollup->GetPanelHeight(0));
    // Page 5 does not exist. The answer is ROLLUP_NO_PAGE, so that it cannot be taken for a
    // height.
    EXPECT_EQ(CallRaw<int>(m_rollup, 31, 5), ROLLUP_NO_PAGE);
    EXPECT_EQ(CallRaw<int>(m_rollup, 40), 0);
    CallRaw<void>(m_rollup, 20, 0, 1);
    EXPECT_EQ(m_rollup->GetNumPanels(), 0);
    EXPECT_EQ(CallRaw<INT_PTR>(m_rollup, 8, 1, ULONG_PTR(2), ULONG_PTR(3), ULONG_PTR(4)), 0);
}

TEST_F(RollupTest, PagesStackInCategoryOrderAndClosingMovesTheRestUp)
{
    EXPECT_EQ(Append("Params", 60, 100), 0);
    // Category 50 sorts before 100, so this page takes index 0 and pushes "Params" to 1. "Late"
    // shares category 100 with "Params" and goes behind it, at 2.
    EXPECT_EQ(Append("Early", 30, 50), 0);
    EXPECT_EQ(Append("Late", 30, 100), 2);
    EXPECT_EQ(Append("Closed", 30, 200, APPENDROLL_CLOSED), 3);
    EXPECT_FALSE(m_rollup->IsPanelOpen(3));
    EXPECT_FALSE(Shown(m_rollup->GetPanelDlg(3)));
    EXPECT_TRUE(Shown(m_rollup->GetPanelDlg(2)));
    EXPECT_EQ(m_rollup->GetLastPanel(), 3);

    // Taken while page 1 is open; the checks below compare against these two values, so they must
    // be read before it closes.
    int lateTop = TopOf(TitleOf(2));
    int paramsHeight = m_rollup->GetPanelHeight(1);
    m_rollup->SetPanelOpen(1, FALSE);
    int closedHeight = m_rollup->GetPanelHeight(1);
    EXPECT_LT(closedHeight, paramsHeight);
    // The title below moves up by exactly the height that closing took away, leaving no gap and no
    // overlap.
    EXPECT_EQ(TopOf(TitleOf(2)), lateTop - (paramsHeight - closedHeight));

    // A click on a title opens or closes its page.
    SendMessageA(TitleOf(1), WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(m_rollup->IsPanelOpen(1));
    EXPECT_EQ(TopOf(TitleOf(2)), lateTop);

    // Category 300 is now the highest, so "Early" goes from index 0 to 3 at once and the others
    // move up by one. No UpdateLayout call is needed here.
    m_rollup->SetPanelCategory(0, 300);
    EXPECT_EQ(m_rollup->GetPanelIndex(m_rollup->GetPanelDlg(3)), 3);
    char title[32] = {};
    GetWindowTextA(TitleOf(3), title, sizeof(title));
    EXPECT_STREQ(title, "Early");
    // "Early" gets back the category 50 it was added with, and so returns to the front.
    m_rollup->ResetCategories(true);
    GetWindowTextA(TitleOf(0), title, sizeof(title));
    EXPECT_STREQ(title, "Early");
}

TEST_F(RollupTest, ScrollStaysWithinTheOverflow)
{
    Append("A", 150);
    Append("B", 150);
    // The height by which the pages exceed the window, which is also the largest scroll position.
    int overflow = m_rollup->GetScrollHeight();
    ASSERT_GT(overflow, 0);
    int firstTop = TopOf(TitleOf(0));
    m_rollup->SetScrollPos(30);
    EXPECT_EQ(m_rollup->GetScrollPos(), 30);
    // Scrolling down by 30 moves the titles up by 30 in the client area.
    EXPECT_EQ(TopOf(TitleOf(0)), firstTop - 30);
    // Positions outside the range are pulled to the nearer end, not refused: too large gives the
    // overflow, negative gives 0.
    m_rollup->SetScrollPos(overflow + 500);
    EXPECT_EQ(m_rollup->GetScrollPos(), overflow);
    m_rollup->SetScrollPos(-5);
    EXPECT_EQ(m_rollup->GetScrollPos(), 0);

    // A hand drag on a page scrolls the column the other way.
    HWND page = m_rollup->GetPanelDlg(0);
    // The pointer goes from y = 100 up to y = 60, so the page follows it by 40 pixels and the
    // scroll position grows from 0 to 40.
    m_rollup->DlgMouseMessage(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
    m_rollup->DlgMouseMessage(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 60));
    m_rollup->DlgMouseMessage(page, WM_LBUTTONUP, 0, MAKELPARAM(5, 60));
    EXPECT_EQ(m_rollup->GetScrollPos(), 40);

    // Closing everything leaves nothing to scroll; the overflow height then
    // tells the room left, negative, and follows the pages' heights.
    m_rollup->SetPanelOpen(0, FALSE);
    m_rollup->SetPanelOpen(1, FALSE);
    int room = m_rollup->GetScrollHeight();
    EXPECT_LT(room, 0);
    EXPECT_EQ(m_rollup->GetScrollPos(), 0);
    // The height is in pixels and page 0 is still closed, so it counts only once the page opens.
    // The overflow then rises by just 50: a room of -150 would become -100.
    m_rollup->SetPageDlgHeight(0, 50);
    m_rollup->SetPanelOpen(0, TRUE);
    EXPECT_EQ(m_rollup->GetScrollHeight(), room + 50);
    // While the pages fit, the position stays 0. Using the negative overflow as the upper limit
    // would push the column down instead.
    m_rollup->SetScrollPos(10);
    EXPECT_EQ(m_rollup->GetScrollPos(), 0);
}

TEST_F(RollupTest, UpdateLayoutPutsPagesBackInCategoryOrder)
{
    Append("A", 20, 10);
    Append("B", 20, 20);
    Append("C", 20, 20);
    // Setting the category on the panel only records it. "A" stays first until UpdateLayout,
    // unlike with SetPanelCategory, which moves the page right away.
    m_rollup->GetPanel(m_rollup->GetPanelDlg(0))->SetCategory(30);
    char title[32] = {};
    GetWindowTextA(TitleOf(0), title, sizeof(title));
    EXPECT_STREQ(title, "A");
    m_rollup->UpdateLayout();
    // The categories are now 30 for "A" and 20 for "B" and "C". The two equal ones keep the order
    // they had.
    const char* const order[] = {"B", "C", "A"};
    for (int i = 0; i < 3; ++i) {
        GetWindowTextA(TitleOf(i), title, sizeof(title));
        EXPECT_STREQ(title, order[i]) << i;
    }
}

TEST_F(RollupTest, StateRoundTripsAndPagesMoveBetweenRollups)
{
    Append("A", 40);
    Append("B", 40);
    RollupState state;
    // Saved while both pages are open, so restoring must reopen page 0 after it has been closed.
    m_rollup->SaveState(&state);
    m_rollup->SetPanelOpen(0, FALSE);
    m_rollup->RestoreState(&state);
    EXPECT_TRUE(m_rollup->IsPanelOpen(0));

    HWND otherHwnd = m_parent.AddChild(ROLLUPWINDOWCLASS, kRollupId + 1, 210, 0, 200, 200);
    IRollupWindow* other = GetIRollup(otherHwnd);
    HWND moved = m_rollup->GetPanelDlg(1);
    // The page window itself moves and is not created again: the same handle turns up in the other
    // rollup, which becomes its parent.
    EXPECT_TRUE(other->MoveRollupPanelFrom(m_rollup, moved, TRUE));
    EXPECT_EQ(m_rollup->GetNumPanels(), 1);
    EXPECT_EQ(other->GetPanelDlg(0), moved);
    EXPECT_EQ(GetParent(moved), otherHwnd);
    // The source no longer holds this page, so a second move must fail and change nothing.
    EXPECT_FALSE(other->MoveRollupPanelFrom(m_rollup, moved, TRUE));

    // Hiding covers both the title and the page, whereas a closed page keeps its title. Show
    // without an index brings them back.
    m_rollup->Hide(0);
    EXPECT_FALSE(Shown(TitleOf(0)));
    EXPECT_FALSE(Shown(m_rollup->GetPanelDlg(0)));
    m_rollup->Show();
    EXPECT_TRUE(Shown(TitleOf(0)));
    EXPECT_TRUE(Shown(m_rollup->GetPanelDlg(0)));
    EXPECT_EQ(m_rollup->GetPanelDlg(7), nullptr);
    EXPECT_EQ(m_rollup->GetPanelIndex(otherHwnd), ROLLUP_NO_PAGE);
}

// A menu entry that counts its runs. It reports itself checked and asks for a separator in every
// case, so only the enabled state differs between the two used below.
class CountingItem : public IRollupRCMenuItem {
  public:
    CountingItem(const char* text, bool enabled) : m_text(text), m_enabled(enabled) {}
    const char* RRCMMenuText() override { return m_text; }
    void RRCMExecute() override { ++runs; }
    bool RRCMShowChecked() override { return true; }
    bool RRCMHasSeparator() override { return true; }
    bool RRCMIsEnabled() override { return m_enabled; }
    int runs = 0;

  private:
    const char* m_text;
    bool m_enabled;
};

// Counts the requests and opens or closes nothing, so a test can tell whether the rollup also
// acted by itself.
class OpenAllOwner : public IRollupCallback {
  public:
    BOOL HandleDrop(IRollupPanel*, IRollupPanel*, bool) override { return FALSE; }
    BOOL GetEditObjClassID(DWORD&, Class_ID&) override { return FALSE; }
    void HandleOpenAll() override { ++opened; }
    void HandleCloseAll() override { ++closed; }
    int opened = 0;
    int closed = 0;
};

// SendMessageA returns only after the title has handled the click, so callers can check the effect
// on the next line.
void RightClick(HWND title)
{
    SendMessageA(title, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(RollupTest, TitleMenuOpensAndClosesPagesAndRunsRegisteredEntries)
{
    Append("One", 30);
    Append("Two", 30);
    CountingItem reset("Reset Order", true);
    CountingItem greyed("Not Now", false);
    m_rollup->RegisterRCMenuItem(&reset);
    m_rollup->RegisterRCMenuItem(&greyed);
    m_rollup->SetPanelOpen(1, FALSE, TRUE);

    ScriptedMenu menu("Close All");
    RightClick(TitleOf(0));
    // Three commands (Close Page, Open All, Close All), two pages and two registered entries make
    // seven. The separators are not counted, so the pages sit at 3 and 4 and the registered
    // entries at 5 and 6.
    ASSERT_EQ(menu.Shown().size(), 7u);
    EXPECT_EQ(menu.Shown()[3].text, "One");
    // The marks show the state when the menu opened. "One" was still open then, although choosing
    // "Close All" has closed it by now.
    EXPECT_TRUE(menu.Shown()[3].checked);
    EXPECT_FALSE(menu.Shown()[4].checked); // "Two" is closed
    EXPECT_TRUE(menu.Shown()[5].checked);
    EXPECT_TRUE(menu.Shown()[6].grayed);
    EXPECT_FALSE(m_rollup->IsPanelOpen(0));

    // The steps build on each other: "Two" toggles the page that "Open All" had opened, and "Close
    // Page" closes the page whose title was clicked. The last step must leave both as they were.
    struct Step {
        const char* choose;
        bool open0, open1;
    } steps[] = {{"Open All", true, true}, {"Two", true, false}, {"Close Page", false, false}, {"", false, false}};
    for (const Step& step : steps) {
        menu.Choose(step.choose);
        RightClick(TitleOf(0));
        EXPECT_EQ(m_rollup->IsPanelOpen(0), step.open0) << step.choose;
        EXPECT_EQ(m_rollup->IsPanelOpen(1), step.open1) << step.choose;
    }

    menu.Choose("Reset Order");
    RightClick(TitleOf(1));
    EXPECT_EQ(reset.runs, 1);
    // The script still asks for "Reset Order", but the entry is gone: nothing runs and the menu is
    // down to six entries.
    m_rollup->UnRegisterRCMenuItem(&reset);
    RightClick(TitleOf(1));
    EXPECT_EQ(reset.runs, 1);
    EXPECT_EQ(menu.Shown().size(), 6u);
    // The entries are locals while the rollup lives on in the fixture, so both are unregistered
    // before they go out of scope.
    m_rollup->UnRegisterRCMenuItem(&greyed);
}

// An owner of several rollups opens and closes every column itself.
TEST_F(RollupTest, OpenAllGoesToTheRegisteredOwner)
{
    // Starts closed, so the page would visibly open if the rollup handled "Open All" itself as
    // well as telling the owner.
    Append("One", 30, ROLLUP_CAT_STANDARD, APPENDROLL_CLOSED);
    OpenAllOwner owner;
    m_rollup->RegisterRollupCallback(&owner);
    ScriptedMenu menu("Open All");
    RightClick(TitleOf(0));
    menu.Choose("Close All");
    RightClick(TitleOf(0));
    EXPECT_EQ(owner.opened, 1);
    EXPECT_EQ(owner.closed, 1);
    EXPECT_FALSE(m_rollup->IsPanelOpen(0));
    m_rollup->UnRegisterRollupCallback(&owner);
}

// Records the last drop and returns TRUE without moving anything, so a page that still changes
// place was moved by the rollup.
class DropOwner : public IRollupCallback {
  public:
    BOOL HandleDrop(IRollupPanel* src, IRollupPanel* target, bool before) override
    {
        dropped = src;
        onto = target;
        droppedBefore = before;
        return TRUE;
    }
    BOOL GetEditObjClassID(DWORD&, Class_ID&) override { return FALSE; }
    void HandleOpenAll() override {}
    void HandleCloseAll() override {}
    IRollupPanel* dropped = nullptr;
    IRollupPanel* onto = nullptr;
    bool droppedBefore = false;
};

// Presses a title, moves to a point of another title (`lowerHalf` picks its
// half) and lets go there.
void DragTitle(HWND title, HWND onto, bool lowerHalf)
{
    RECT rc;
    GetWindowRect(onto, &rc);
    POINT pt = {rc.left + 4, lowerHalf ? rc.bottom - 2 : rc.top + 2};
    // Mouse messages carry positions relative to the window that gets them, and here the dragged
    // title gets all three. The drop point can therefore lie outside that title or be negative.
    ScreenToClient(title, &pt);
    SendMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(title, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageA(title, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

TEST_F(RollupTest, ATitleDraggedOntoAnotherMovesItsPage)
{
    Append("A", 20);
    Append("B", 20);
    Append("C", 20);
    HWND a = TitleOf(0);
    HWND c = TitleOf(2);
    // Nobody owns the pages: the rollup moves the page itself.
    DragTitle(a, c, true);
    char title[8] = {};
    const char* const order[] = {"B", "C", "A"};
    for (int i = 0; i < 3; ++i) {
        GetWindowTextA(TitleOf(i), title, sizeof title);
        EXPECT_STREQ(title, order[i]) << i;
    }
    // A press and release in place still opens and closes the page.
    SendMessageA(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(a, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(m_rollup->IsPanelOpen(2));

    // An owner decides, also for a drop onto a rollup beside this one.
    HWND besideHwnd = m_parent.AddChild(ROLLUPWINDOWCLASS, kRollupId + 1, 210, 0, 200, 200);
    IRollupWindow* beside = GetIRollup(besideHwnd);
    DialogTemplate page(100, 20);
    beside->AppendRollup(GetModuleHandleA(nullptr), page.Get(), PageProc, "D", 0, 0, ROLLUP_CAT_STANDARD);
    DropOwner owner;
    m_rollup->RegisterRollupCallback(&owner);
    HWND d = beside->GetPanel(beside->GetPanelDlg(0))->GetTitleWnd();
    // The upper half of the title means before, so droppedBefore must be true although the target
    // belongs to another rollup.
    DragTitle(a, d, false);
    EXPECT_EQ(owner.dropped, m_rollup->GetPanel(m_rollup->GetPanelDlg(2)));
    EXPECT_EQ(owner.onto, beside->GetPanel(beside->GetPanelDlg(0)));
    EXPECT_TRUE(owner.droppedBefore);
    // The owner said it had handled the drop but moved nothing, so the page count beside stays at
    // 1.
    EXPECT_EQ(beside->GetNumPanels(), 1);
    m_rollup->UnRegisterRollupCallback(&owner);
}

TEST(RollupOrderStore, IsAlwaysRegisteredAndRemembersCategories)
{
    FPInterface* published = GetCOREInterface(ROLLUP_ORDER_INTERFACE);
    ASSERT_NE(published, nullptr);
    IRollupOrderStore* store = GetRollupOrderStore();
    // The store is shared by the whole program, so categories remembered earlier could answer in
    // place of the fallback.
    store->Reset();
    const Class_ID box(0x10, 0);
    // With nothing remembered, the caller's last argument comes back. 4000 and 1234 differ so that
    // the two cases can be told apart.
    EXPECT_EQ(store->GetCategory(0x10, box, "Parameters", 4000), 4000);
    store->Remember(0x10, box, "Parameters", 1234);
    EXPECT_EQ(store->GetCategory(0x10, box, "Parameters", 4000), 1234);
    // The class ID is part of the key: the same title under another class still gets the fallback.
    EXPECT_EQ(store->GetCategory(0x10, Class_ID(0x11, 0), "Parameters", 4000), 4000);

    // The same through the published functions.
    FunctionID fn = published->FindFn("getCategory");
    ASSERT_NE(fn, FP_NO_FUNCTION);
    FPParams params;
    // The arguments go in the order of the direct call: the first number, then the two halves of
    // the class ID (0x10 and 0), then the title and the fallback.
    const DWORD words[] = {0x10, 0x10, 0};
    for (DWORD w : words) {
        FPValue v;
        v.Load(TYPE_DWORD, w);
        params.Add(v);
    }
    FPValue title, fallback, result;
    title.Load(TYPE_STRING, "Parameters");
    // Not 1234, so a lookup that missed the remembered entry would show up as 7.
    fallback.Load(TYPE_INT, 7);
    params.Add(title);
    params.Add(fallback);
    ASSERT_EQ(published->Invoke(fn, result, &params), FPS_OK);
    EXPECT_EQ(result.AsInt(), 1234);

    store->Forget(0x10, box);
    EXPECT_EQ(store->GetCategory(0x10, box, "Parameters", 4000), 4000);
    ResetRollupOrder();
}

TEST(RollupOrderStore, SavesAndReadsBackSkippingDamagedLines)
{
    lumotest::TempDir dir;
    char path[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, dir.File(L"rollup.ord").c_str(), -1, path, MAX_PATH, nullptr, nullptr);
    IRollupOrderStore* store = GetRollupOrderStore();
    // The file does not exist yet, so nothing is read and the call returns FALSE. The path is kept
    // all the same, since Save below succeeds.
    EXPECT_FALSE(SetRollupOrderFile(path));
    store->Remember(0x10, Class_ID(1, 2), "Two words", 55);
    // A line break inside a title would split its entry in the file, so it comes back as a space
    // and is looked up that way below.
    store->Remember(0x20, Class_ID(3, 4), "Line\nbreak", 66);
    ASSERT_TRUE(store->Save());

    std::string bytes = lumotest::ReadFileBytes(dir.File(L"rollup.ord"));
    // The two unreadable lines come first, so a reader that stopped at the first error would lose
    // both good entries.
    lumotest::WriteFileBytes(dir.File(L"rollup.ord"), "garbage line\nzz 1\n" + bytes);
    // Naming the file again reads it from disk. TRUE means it was read, even with lines skipped.
    ASSERT_TRUE(SetRollupOrderFile(path));
    EXPECT_EQ(store->GetCategory(0x10, Class_ID(1, 2), "Two words", 0), 55);
    EXPECT_EQ(store->GetCategory(0x20, Class_ID(3, 4), "Line break", 0), 66);
    // Without a file the store is emptied too: the lookup falls back to 0, and Save fails because
    // it has nowhere to write.
    SetRollupOrderFile(nullptr);
    EXPECT_EQ(store->GetCategory(0x10, Class_ID(1, 2), "Two words", 0), 0);
    EXPECT_FALSE(store->Save());
}

} // namespace
