// The rollup container: pages flowing over the columns by the break
// threshold, the global page numbering, re-sorting, drops that reorder
// pages, the order kept per class, and the column geometry.
#include <cmdpanel/CmdPanelScript.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/CmdPanelScriptIntern.h>
#include <cmdpanel/intern/RollupFrameLinks.h>
#include <cmdpanel/testing/FakeTask.h>

#include <orvane/BaseObject.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/controls/testing/InMemoryRollupPage.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using cmdpaneltest::FakeTask;

namespace {

// The column width the frame answers in these tests (c).
const int kColumn = 180;
// The parent is a borderless popup, so its client area has this full height and a column holds 300
// pixels before it overflows.
const int kHeight = 300;
const char* const kTestParentClass = "RollupContainerTestParent";

// Stands in for the panel frame, which the container asks for column width, docking side and the
// role of a task. Tests set the fields directly.
class FakeFrameLinks : public RollupFrameLinks {
  public:
    int ColumnWidth(HWND) override { return kColumn; }
    bool IsDockedLeft(HWND) override { return dockedLeft; }
    // The null check matters: with no Create task set, a null task would otherwise compare equal
    // and count as one. `IsModifyTask` does the same.
    bool IsCreateTask(PanelTaskInterface* task) override { return task && task == createTask; }
    bool IsModifyTask(PanelTaskInterface* task) override { return task && task == modifyTask; }
    bool dockedLeft = false;
    PanelTaskInterface* createTask = nullptr;
    PanelTaskInterface* modifyTask = nullptr;
};

// A single template serves all pages. They are told apart by their titles, and their heights are
// set afterwards.
const InMemoryRollupPage kPage(20);

class RollupContainerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        // Ini file, threshold, frame links and order store are global to the process. They are set
        // up here and put back in `TearDown`, so the tests don't influence each other.
        m_savedIni = getCfgMgr()->getIniFile();
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"lumo.ini")).c_str());
        // Read again only after the ini file has been switched, so that a threshold loaded from
        // another file does not linger.
        cmdpanel_intern::ReloadRollupThreshold();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kTestParentClass;
        // The result is ignored on purpose: from the second test on the class is already
        // registered, the call fails and the window can still be created.
        RegisterClassA(&wc);
        // Wide enough for three columns; the client height is the column
        // height of every column but the first.
        m_parent = CreateWindowExA(0, kTestParentClass, "", WS_POPUP, 0, 0, 3 * kColumn, kHeight, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        InstallRollupFrameLinks(&m_frame);
        GetRollupOrderStore()->Reset();
    }
    void TearDown() override
    {
        // The containers go first, while the parent of their columns and the frame links they ask
        // still exist.
        m_containers.clear();
        InstallRollupFrameLinks(nullptr);
        DestroyWindow(m_parent);
        GetRollupOrderStore()->Reset();
        SetRollupThreshold(kDefaultRollupThreshold);
        getCfgMgr()->setIniFile(m_savedIni.c_str());
    }

    // The fixture owns the container; the returned pointer is valid until it is popped or
    // `TearDown` clears the list. Tests that pop a container remove the newest one, so they must
    // not create another in between.
    RollupContainer* NewContainer(FakeTask* task, int columns)
    {
        m_containers.emplace_back(NewRollupContainer(task, m_parent, GetModuleHandleA(nullptr)));
        RollupContainer* container = m_containers.back().get();
        container->SetColumnCount(columns);
        // The -1 addresses all columns at once, and FALSE asks for no repaint.
        container->MoveColumns(0, 0, columns * kColumn, kHeight, -1, FALSE);
        return container;
    }
    // Appends pages whose dialogs are `heights` pixels high, laid out once
    // at the end.
    static void AddPages(RollupContainer* container, const std::vector<int>& heights,
                         const std::vector<int>& categories = {})
    {
        // Without the suspension each append and height change could already move pages between
        // columns, and the result would depend on intermediate heights.
        container->SetLayoutSuspended(true);
        for (size_t i = 0; i < heights.size(); ++i) {
            // Pages are titled A, B, C by position in `heights`, so the letters show the original
            // order after any move.
            std::string title(1, static_cast<char>('A' + i));
            // A short or empty category list leaves the remaining pages in the standard category.
            int category = i < categories.size() ? categories[i] : ROLLUP_CAT_STANDARD;
            int index = container->AppendRollup(GetModuleHandleA(nullptr), kPage.Template(), InMemoryRollupPage::Proc,
                                                title.c_str(), 0, 0, category);
            container->SetPageDlgHeight(index, heights[i]);
        }
        container->SetLayoutSuspended(false);
        // The forced layout also sorts the pages by category, which an unforced one does not do by
        // itself.
        container->Layout(true);
    }
    // The pages' titles column by column, "AB|C".
    static std::string Columns(RollupContainer* container)
    {
        std::string text;
        // Empty columns still get their separator: three columns with everything in the first give
        // "ABCD||".
        for (int c = 0; c < container->GetColumnCount(); ++c) {
            if (c > 0)
                text += '|';
            IRollupWindow* column = container->GetColumn(c);
            for (int i = 0; i < column->GetNumPanels(); ++i) {
                char title[16] = {};
                // A panel is looked up by its dialog window, not by index, hence the two steps
                // from index to dialog to panel.
                GetWindowTextA(column->GetPanel(column->GetPanelDlg(i))->GetTitleWnd(), title, sizeof title);
                text += title;
            }
        }
        return text;
    }
    // The page height the container's column control adds besides the
    // dialog (title bar and gap), measured on a spare column.
    int PageOverhead()
    {
        FakeTask task(m_parent);
        RollupContainer* probe = NewContainer(&task, 1);
        // The scroll height is content minus column height, so it is negative while there is room.
        // The difference between an empty column and one holding a page of dialog height 0 is
        // exactly what a page adds.
        int empty = probe->GetScrollHeight();
        AddPages(probe, {0});
        int overhead = probe->GetScrollHeight() - empty;
        // The probe must be gone before `task`, which it was made with, leaves the scope. It also
        // leaves the list as the caller had it.
        m_containers.pop_back();
        return overhead;
    }

    lumotest::TempDir m_dir;
    std::string m_savedIni;
    HWND m_parent = nullptr;
    FakeFrameLinks m_frame;
    std::vector<std::unique_ptr<RollupContainer>> m_containers;
};

// With a column of 300 and a threshold of 50, pages of 120, 120 and 120 reach 360. That is 60 too
// many, so C moves on. With a last page of 100 they reach 340, the excess of 40 is tolerated and C
// stays.
TEST_F(RollupContainerTest, PagesFlowOverTheColumnsByTheBreakThreshold)
{
    const int overhead = PageOverhead();
    // Page heights as they stand in a column, title and gap included.
    struct Case {
        // The row's own source line, used as the trace, so a failure names the row and not the
        // loop.
        int line;
        int columns;
        int threshold;
        std::vector<int> heights;
        // Categories 5, 3, 5, 3 sort to B, D, A, C. B and D fill 240 pixels, and A would bring the
        // column to 360, so the break falls after D.
        std::vector<int> categories;
        const char* expected;
    } cases[] = {
        {__LINE__, 2, 50, {120, 120, 120}, {}, "AB|C"},
        {__LINE__, 2, 50, {120, 120, 100}, {}, "ABC|"}, // runs 40 past: within the threshold
        {__LINE__, 3, 50, {120, 120, 120, 120, 120}, {}, "AB|CD|E"},
        {__LINE__, 2, 50, {500, 40}, {}, "A|B"},              // a page taller than its column stays
        {__LINE__, 3, 0, {120, 120, 120, 120}, {}, "ABCD||"}, // no threshold: gathered, never spread
        {__LINE__, 3, -5, {120, 120}, {}, "AB||"},
        {__LINE__, 1, 50, {120, 120, 120}, {}, "ABC"}, // the last column scrolls
        // A re-sort orders by category and keeps the order within one.
        {__LINE__, 2, 50, {120, 120, 120, 120}, {5, 3, 5, 3}, "BD|AC"},
        {__LINE__, 1, 50, {20, 20, 20}, {9, 7, 9}, "BAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set before any page is added, since the layout reads the threshold when it distributes
        // the pages.
        SetRollupThreshold(c.threshold);
        FakeTask task(m_parent);
        RollupContainer* container = NewContainer(&task, c.columns);
        std::vector<int> dialogs;
        // The table gives whole page heights, while `AddPages` expects dialog heights.
        for (int height : c.heights)
            dialogs.push_back(height - overhead);
        AddPages(container, dialogs, c.categories);
        EXPECT_EQ(Columns(container), c.expected);
        // The container is dropped in each round, before the task declared in the loop body.
        m_containers.pop_back();
    }
}

TEST_F(RollupContainerTest, APageComesBackOnlyWhenItFitsBelowTheThreshold)
{
    const int overhead = PageOverhead();
    FakeTask task(m_parent);
    RollupContainer* container = NewContainer(&task, 2);
    // Two pages of 200 reach 400, which is 100 past the column, so B starts in the second column.
    AddPages(container, {200 - overhead, 200 - overhead});
    ASSERT_EQ(Columns(container), "A|B");
    // Column 0 has 100 pixels of room (overflow -100): B comes back while
    // its height plus that is below 50.
    const int room = -container->GetColumn(0)->GetScrollHeight();
    // What page 1 adds to its dialog height according to `GetPanelHeight`. It is measured here
    // instead of reusing `overhead`, which came from scroll heights.
    const int chrome = container->GetPanelHeight(1) - (200 - overhead);
    // Makes B exactly 150 high: 150 - 100 = 50 is not below the threshold, so B stays. Ten pixels
    // less gives 40 and B returns. No explicit layout is needed, as setting the height lays the
    // pages out.
    container->SetPageDlgHeight(1, room + kDefaultRollupThreshold - chrome);
    EXPECT_EQ(container->GetPanelHeight(1) - room, kDefaultRollupThreshold);
    EXPECT_EQ(Columns(container), "A|B");
    container->SetPageDlgHeight(1, room + kDefaultRollupThreshold - chrome - 10);
    EXPECT_EQ(Columns(container), "AB|");
}

TEST_F(RollupContainerTest, PagesAreNumberedAcrossTheColumns)
{
    const int overhead = PageOverhead();
    FakeTask task(m_parent);
    RollupContainer* container = NewContainer(&task, 3);
    // Each page of 250 fills a column, since two would run 200 past it. D has to share the last
    // column with C.
    AddPages(container, {250 - overhead, 250 - overhead, 250 - overhead, 20});
    ASSERT_EQ(Columns(container), "A|B|CD");
    EXPECT_EQ(container->GetNumPanels(), 4);
    // Columns 0 and 1 hold one page each, so column 2 starts at global index 2, and page 3 is its
    // second page, local index 1.
    EXPECT_EQ(container->FirstPageIndex(2), 2);
    int column = -1;
    int local = -1;
    ASSERT_TRUE(container->FindPage(3, column, local));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(local, 1);
    EXPECT_FALSE(container->FindPage(4, column, local));
    HWND d = container->GetColumn(2)->GetPanelDlg(1);
    EXPECT_EQ(container->GetPanelDlg(3), d);
    EXPECT_EQ(container->GetPanelIndex(d), 3);
    EXPECT_EQ(container->GetPanel(d), container->GetColumn(2)->GetPanel(d));
    // An index past the end is answered with `ROLLUP_NO_PAGE` or null instead of failing.
    EXPECT_EQ(container->GetPanelHeight(9), ROLLUP_NO_PAGE);
    EXPECT_EQ(container->GetPanelDlg(9), nullptr);

    // Goes in by the global index and is read back both from the column and from the container, so
    // the two numberings must agree.
    container->SetPanelOpen(3, FALSE);
    EXPECT_FALSE(container->GetColumn(2)->IsPanelOpen(1));
    EXPECT_FALSE(container->IsPanelOpen(3));
    container->HandleOpenAll();
    EXPECT_TRUE(container->IsPanelOpen(3));
    container->HandleCloseAll();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(container->IsPanelOpen(i)) << i;

    // Replacing keeps the place; past the last page nothing changes.
    container->HandleOpenAll();
    // The replacement is told its position and returns the same one. Index 4 is one past the last
    // of four pages, so that call is refused and the count stays 4.
    int index = container->ReplaceRollup(1, GetModuleHandleA(nullptr), kPage.Template(), InMemoryRollupPage::Proc, "R",
                                         0, 0, ROLLUP_CAT_STANDARD);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(container->ReplaceRollup(4, GetModuleHandleA(nullptr), kPage.Template(), InMemoryRollupPage::Proc, "S"),
              ROLLUP_NO_PAGE);
    EXPECT_EQ(container->GetNumPanels(), 4);

    // A run of pages is deleted across columns.
    container->DeleteRollup(1, 2);
    EXPECT_EQ(container->GetNumPanels(), 2);
    EXPECT_EQ(Columns(container), "AD||");
}

TEST_F(RollupContainerTest, ShrinkingToOneColumnKeepsThePageOrder)
{
    const int overhead = PageOverhead();
    FakeTask task(m_parent);
    RollupContainer* container = NewContainer(&task, 3);
    AddPages(container, {120 - overhead, 120 - overhead, 120 - overhead, 120 - overhead, 120 - overhead});
    ASSERT_EQ(Columns(container), "AB|CD|E");
    // The handle is fetched while the column exists, to check afterwards that its window was
    // really destroyed.
    HWND removed = container->GetColumnWindow(2);
    container->SetColumnCount(1);
    EXPECT_EQ(Columns(container), "ABCDE");
    EXPECT_FALSE(IsWindow(removed));
    // At least one column remains; a count of 0 is taken as 1.
    container->SetColumnCount(0);
    EXPECT_EQ(container->GetColumnCount(), 1);
}

// A forced layout of one container makes the next layout of any container
// re-sort.
TEST_F(RollupContainerTest, AForcedLayoutMakesTheNextLayoutOfAnyContainerResort)
{
    FakeTask task(m_parent);
    RollupContainer* waiting = NewContainer(&task, 1);
    RollupContainer* other = NewContainer(&task, 2);
    AddPages(other, {500, 500});
    // Puts A behind B by category. The unforced layout that follows leaves the order alone, which
    // shows that a changed category alone triggers no sort.
    other->GetPanel(other->GetPanelDlg(0))->SetCategory(ROLLUP_CAT_STANDARD + 1);
    other->Layout(false);
    ASSERT_EQ(Columns(other), "A|B");
    // While suspended, `waiting` does no layout itself, so its forced request is not used up and
    // stays pending for the next container that lays out, here `other`.
    waiting->SetLayoutSuspended(true);
    waiting->Layout(true);
    other->Layout(false);
    EXPECT_EQ(Columns(other), "B|A");
}

TEST_F(RollupContainerTest, ColumnsStandSideBySideMirroredWhenDockedLeft)
{
    FakeTask task(m_parent);
    RollupContainer* container = NewContainer(&task, 3);
    // Gives the whole rectangle of a column in the parent's client coordinates, not just its left
    // edge.
    auto leftOf = [&](int column) {
        RECT rc;
        GetWindowRect(container->GetColumnWindow(column), &rc);
        MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    struct Case {
        bool dockedLeft;
        // The slot, counted from the left, in which each column stands. Docked left, column 0
        // takes the rightmost slot.
        int slots[3];
    } cases[] = {{false, {0, 1, 2}}, {true, {2, 1, 0}}};
    for (const Case& c : cases) {
        m_frame.dockedLeft = c.dockedLeft;
        EXPECT_EQ(container->MoveColumns(5, 40, 3 * kColumn, kHeight - 40, -1, FALSE), 1);
        for (int i = 0; i < 3; ++i) {
            RECT rc = leftOf(i);
            // Neighbours overlap by one pixel, so the step is 179 and not 180. Slot 2 therefore
            // starts at 5 + 2 * 179 = 363.
            EXPECT_EQ(rc.left, 5 + c.slots[i] * (kColumn - 1)) << c.dockedLeft << i;
            EXPECT_EQ(rc.right - rc.left, kColumn) << i;
            // Column 0 lies below the task's own controls, the others use the
            // whole height.
            EXPECT_EQ(rc.top, i == 0 ? 40 : 0) << i;
            EXPECT_EQ(rc.bottom, kHeight) << i;
        }
    }
    // One column by its index, mirrored too.
    container->MoveColumns(1, 2, 30, 40, 0, FALSE);
    EXPECT_EQ(leftOf(2).left, 1);
    m_frame.dockedLeft = false;
    // Fractions are cut off, not rounded: 10.7 moves the column by 10. Its bottom is then at 310,
    // and growing by -20.2 takes away 20, which leaves 290.
    container->OffsetColumns(10.7f, 1, FALSE);
    EXPECT_EQ(leftOf(1).top, 10);
    container->GrowColumns(-20.2f, 1, FALSE);
    EXPECT_EQ(leftOf(1).bottom, kHeight - 10);
}

// ---- drops and the order kept per class ----

// An object under edit that is only a superclass.
class EditedThing : public BaseObject {
  public:
    // The superclass is the one property the drop rows vary.
    explicit EditedThing(SClass_ID superClassId) : m_superClassId(superClassId) {}
    SClass_ID SuperClassID() override { return m_superClassId; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    SClass_ID m_superClassId;
};

class RollupDropTest : public RollupContainerTest {
  protected:
    // Calls the drop handler directly, without the mouse. TRUE is expected in every case, also
    // when the drop leaves the order as it was.
    void DropBefore(RollupContainer* container, int src, int target, bool before)
    {
        IRollupPanel* dragged = container->GetPanel(container->GetPanelDlg(src));
        IRollupPanel* onto = container->GetPanel(container->GetPanelDlg(target));
        EXPECT_EQ(container->HandleDrop(dragged, onto, before), TRUE);
    }
    int CategoryOf(RollupContainer* container, int index)
    {
        return container->GetPanel(container->GetPanelDlg(index))->GetCategory();
    }
};

TEST_F(RollupDropTest, ADroppedPageTakesItsPlaceAndTheCategoriesAreRenumbered)
{
    // The Modify task's owner answers only the object it edits; the class
    // it shows is not asked.
    EditedThing modifier(0x810);
    EditedThing worldSpaceModifier(0x820);
    EditedThing object(16);
    // The order of the values matters: everything from `kModifyModifier` on is treated as owned by
    // the Modify task.
    enum Owner { kOther, kCreate, kModifyModifier, kModifyWorldSpaceModifier, kModifyObject, kModifyNothing };
    struct Case {
        int line;
        Owner owner;
        int columns;
        int src;
        int target;
        bool before;
        const char* expected;
        // Shows where the renumbering begins. It starts at 1 in most rows, but at 3 when the
        // Modify task edits a plain object. A value of 0 expects page 0 to keep the standard
        // category, because nothing was renumbered.
        int firstCategory; // of page 0 after the drop; 0: unchanged
    } cases[] = {
        {__LINE__, kOther, 1, 0, 0, true, "ABCD", 0},  // onto itself
        {__LINE__, kOther, 1, 1, 0, false, "ABCD", 0}, // just after the page before it
        {__LINE__, kOther, 1, 0, 3, false, "BCDA", 1}, // after the last page
        {__LINE__, kOther, 2, 3, 1, true, "AD|BC", 1},
        {__LINE__, kOther, 2, 0, 2, true, "BA|CD", 1},
        // The Create task's own two pages (categories 1 and 2) stay first.
        {__LINE__, kCreate, 1, 2, 0, true, "ABCD", 1},
        {__LINE__, kCreate, 1, 1, 3, false, "ABCD", 1},
        {__LINE__, kCreate, 1, 3, 2, true, "ABDC", 1},
        {__LINE__, kModifyModifier, 1, 3, 0, true, "DABC", 1},
        {__LINE__, kModifyWorldSpaceModifier, 1, 3, 0, true, "DABC", 1},
        {__LINE__, kModifyObject, 1, 3, 0, true, "DABC", 3},
        {__LINE__, kModifyNothing, 1, 3, 0, true, "DABC", 1},
    };
    const int overhead = PageOverhead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FakeTask task(m_parent);
        m_frame.createTask = c.owner == kCreate ? &task : nullptr;
        m_frame.modifyTask = c.owner >= kModifyModifier ? &task : nullptr;
        task.edited = c.owner == kModifyModifier             ? &modifier
                      : c.owner == kModifyWorldSpaceModifier ? &worldSpaceModifier
                      : c.owner == kModifyObject             ? &object
                                                             : nullptr;
        RollupContainer* container = NewContainer(&task, c.columns);
        // In one column small pages will do. For two columns each page takes 140, so two of them
        // fit (280) and a third would run 120 past, which gives AB|CD before the drop.
        int height = c.columns == 1 ? 20 : 140 - overhead;
        std::vector<int> categories;
        // The Create rows need two pages with categories 1 and 2 in front, as those are the ones a
        // drop may not displace. Dropping C before A thus leaves ABCD, while D before C gives
        // ABDC.
        if (c.owner == kCreate)
            categories = {1, 2, ROLLUP_CAT_STANDARD, ROLLUP_CAT_STANDARD};
        AddPages(container, {height, height, height, height}, categories);
        DropBefore(container, c.src, c.target, c.before);
        EXPECT_EQ(Columns(container), c.expected);
        EXPECT_EQ(CategoryOf(container, 0), c.firstCategory ? c.firstCategory : ROLLUP_CAT_STANDARD);
        m_containers.pop_back();
        // A drop may leave an order in the global store, which could rearrange the pages of the
        // next row.
        GetRollupOrderStore()->Reset();
    }
}

// The user's road: a page title dragged with the mouse onto a title in
// another column.
TEST_F(RollupDropTest, ATitleDraggedOntoAnotherColumnMovesThePage)
{
    const int overhead = PageOverhead();
    FakeTask task(m_parent);
    RollupContainer* container = NewContainer(&task, 2);
    AddPages(container, {140 - overhead, 140 - overhead, 140 - overhead, 140 - overhead});
    ASSERT_EQ(Columns(container), "AB|CD");
    HWND a = container->GetPanel(container->GetPanelDlg(0))->GetTitleWnd();
    HWND d = container->GetPanel(container->GetPanelDlg(3))->GetTitleWnd();
    RECT rc;
    GetWindowRect(d, &rc);
    // Two pixels above the lower edge of D's title, so the page is dropped after D, not before it.
    POINT pt = {rc.left + 4, rc.bottom - 2};
    // The messages go to A's title, so the point over D has to be expressed in A's client
    // coordinates, although it lies outside that window.
    ScreenToClient(a, &pt);
    SendMessageA(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(a, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageA(a, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // A moves behind D, giving the order B, C, D, A, and the layout again breaks after two pages.
    EXPECT_EQ(Columns(container), "BC|DA");
}

TEST_F(RollupDropTest, TheDraggedOrderComesBackForTheSameClassUntilReset)
{
    FakeTask task(m_parent);
    task.showsClass = true;
    task.shownSuperClass = 16;
    // Superclass and class identify what the task shows, and the dragged order is remembered for
    // them.
    task.shownClass = Class_ID(0x77, 0);
    RollupContainer* first = NewContainer(&task, 1);
    AddPages(first, {20, 20, 20});
    // C is dropped before A. A second container for the same task then starts in this order by
    // itself, even with a different number of columns.
    DropBefore(first, 2, 0, true);
    ASSERT_EQ(Columns(first), "CAB");

    RollupContainer* second = NewContainer(&task, 2);
    AddPages(second, {20, 20, 20});
    EXPECT_EQ(Columns(second), "CAB|");

    // Another class keeps the default order.
    FakeTask other(m_parent);
    other.showsClass = true;
    other.shownSuperClass = 16;
    // The superclass is the same and just the class id differs, which is enough to be treated as
    // another class.
    other.shownClass = Class_ID(0x78, 0);
    RollupContainer* third = NewContainer(&other, 1);
    AddPages(third, {20, 20, 20});
    EXPECT_EQ(Columns(third), "ABC");

    // "Reset Rollup Order" on a title of any column forgets the order and
    // has the task rebuild its pages.
    task.onRefresh = [&] {
        second->DeleteRollup(0, second->GetNumPanels());
        AddPages(second, {20, 20, 20});
    };
    // Static, so that the chooser below can reach it without capturing anything. It is cleared
    // because a static outlives the test and would carry old entries into a repeated run.
    static std::vector<std::string> s_shown;
    s_shown.clear();
    // Replaces the interactive menu: it records the item texts and returns the id of the wanted
    // command, or 0 for no choice.
    PopupMenuChooser previous = SetPopupMenuChooser([](HMENU menu, HWND, POINT) -> UINT {
        UINT chosen = 0;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            s_shown.push_back(text);
            if (s_shown.back() == "Reset Rollup Order")
                chosen = GetMenuItemID(menu, i);
        }
        return chosen;
    });
    HWND title = second->GetColumn(0)->GetPanel(second->GetPanelDlg(0))->GetTitleWnd();
    // Releasing the right button on a title opens the menu, and the chooser answers at once.
    SendMessageA(title, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
    SetPopupMenuChooser(previous);
    // The container has two columns, yet the command must not be listed once per column.
    EXPECT_EQ(std::count(s_shown.begin(), s_shown.end(), "Reset Rollup Order"), 1);
    EXPECT_EQ(task.refreshes, 1);
    EXPECT_EQ(Columns(second), "ABC|");
}

TEST_F(RollupDropTest, MenuItemsAreOnEveryColumnOnceLaterColumnsIncluded)
{
    class Item : public IRollupRCMenuItem {
      public:
        const char* RRCMMenuText() override { return "Extra"; }
        // Counts the runs, so the test can tell a chosen item from one that was merely listed.
        void RRCMExecute() override { ++runs; }
        bool RRCMShowChecked() override { return false; }
        bool RRCMHasSeparator() override { return false; }
        int runs = 0;
    } item;
    FakeTask task(m_parent);
    RollupContainer* container = NewContainer(&task, 1);
    // The same item is registered by both routes while there is just one column. It must still
    // appear once per menu, and the columns added afterwards must have it too.
    container->RegisterRCMenuItem(&item);
    container->RegisterRollupMenuItem(&item);
    container->SetColumnCount(3);
    // Each page is taller than its column, so every column gets one page and thus a title to
    // click.
    AddPages(container, {500, 500, 500});
    ASSERT_EQ(Columns(container), "A|B|C");

    static int s_extras;
    PopupMenuChooser previous = SetPopupMenuChooser([](HMENU menu, HWND, POINT) -> UINT {
        UINT chosen = 0;
        // Reset for each menu, so the value tells how often the item stood in the latest one.
        s_extras = 0;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            if (std::string(text) == "Extra") {
                ++s_extras;
                chosen = GetMenuItemID(menu, i);
            }
        }
        return chosen;
    });
    for (int c = 0; c < 3; ++c) {
        IRollupWindow* column = container->GetColumn(c);
        SendMessageA(column->GetPanel(column->GetPanelDlg(0))->GetTitleWnd(), WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_EQ(s_extras, 1) << c;
    }
    // One run for each of the three menus, so every column passes the choice on to the item.
    EXPECT_EQ(item.runs, 3);
    // This one call takes the item out of the menu, though it was registered twice. It also has to
    // happen here, because `item` is a local and the container lives on until `TearDown`.
    container->UnRegisterRCMenuItem(&item);
    IRollupWindow* last = container->GetColumn(2);
    SendMessageA(last->GetPanel(last->GetPanelDlg(0))->GetTitleWnd(), WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(s_extras, 0);
    SetPopupMenuChooser(previous);
}

} // namespace
