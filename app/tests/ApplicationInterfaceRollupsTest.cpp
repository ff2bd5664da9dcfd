// The application interface's rollup positions, driven by raw position
// against a real rollup window standing for the current task's rollups.
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/MessageLoop.h>

#include <services/AppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/RawTable.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/testing/InMemoryRollupPage.h>
#include <orvane/services/ModifyPanel.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using orvane::CallRaw;

// Positions in the interface's method table. The B suffix does not mean the same for both pairs:
// 172 adds from a template in memory and 173 from a resource, while 175 replaces from a resource
// and 176 from memory.
constexpr int kAddRollupPageB = 172;
constexpr int kAddRollupPage = 173;
constexpr int kDeleteRollupPage = 174;
constexpr int kReplaceRollupPageB = 175;
constexpr int kReplaceRollupPage = 176;
constexpr int kGetCommandPanelRollup = 177;
constexpr int kRollupMouseMessage = 178;
// The rollup page template of resource module 3.
constexpr int kPageDialog = 209;
constexpr int kPageModule = 3;
const char* const kParentClass = "AppRollupsTestParent";

// The static page is built on the first call and kept until the program ends, so the template
// pointer stays valid for every test. The cast only fits it to the string parameter that both
// kinds of template share.
const char* InMemoryPage()
{
    static const InMemoryRollupPage page(30);
    return reinterpret_cast<const char*>(page.Template());
}

// Supplies the rollup window that the interface treats as the current task's. A null rollup stands
// for a program without one, and a test may switch to it midway.
class CurrentTask : public NeutralCmdPanelServices {
  public:
    IRollupWindow* CurrentTaskRollupWindow() override { return rollup; }
    IRollupWindow* rollup = nullptr;
};

// Page i (from the callback's first page) starts closed when its bit is set.
class PageStates : public RollupStateCallback {
  public:
    // With mask 0x2, page 0 gives 0 and starts open, page 1 gives 1 and starts closed, and page 2
    // is open again.
    BOOL IsPageClosed(int page) override { return (closedMask >> page) & 1; }
    BOOL HasPageStates() override { return active; }
    unsigned closedMask = 0;
    BOOL active = TRUE;
};

class RollupPositions : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Must come before the windows are made, because the rollup window's class has to be
        // registered by then.
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kParentClass;
        // The class is not unregistered between tests, so from the second test on this call fails
        // and the existing class is used. That is why its result is not checked.
        RegisterClassA(&wc);
        m_parent = CreateWindowExA(0, kParentClass, "", WS_POPUP, 0, 0, 220, 200, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_window = CreateWindowExA(0, ROLLUPWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 220, 200, m_parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_task.rollup = GetIRollup(m_window);
        // A second pointer to the same rollups, because a test may null the one in m_task while
        // TearDown still has to walk the pages.
        m_columnRollup = m_task.rollup;
        ASSERT_NE(m_task.rollup, nullptr);
        InstallCmdPanelServices(&m_task);
        // Tasks reach the page-state callback through the shell services.
        InstallApplicationShell();
        // Tests compare against this count and not against zero, so dialogs registered earlier do
        // not disturb them.
        m_dialogsBefore = ModelessDialogCount();
    }
    void TearDown() override
    {
        SetRollupStateCallback(nullptr, 0);
        InstallAppShellServices(nullptr);
        InstallCmdPanelServices(nullptr);
        // Pages are taken off the modeless dialog list while their windows still exist. They are
        // not removed from the rollups, so the indices hold during the loop; destroying the parent
        // then destroys the rollup window and its pages.
        for (int i = 0; i < m_columnRollup->GetNumPanels(); ++i)
            UnregisterModelessDialog(m_columnRollup->GetPanelDlg(i));
        DestroyWindow(m_parent);
    }
    Interface* Ip() { return &GetApplicationInterface(); }
    IRollupWindow* Rollup() { return m_task.rollup; }
    HWND Add(int position, const char* dialog, const char* title, DWORD flags = 0)
    {
        // A resource template is found through its module's instance, while a template in memory
        // needs none. The dialog argument must therefore match the position passed in.
        HINSTANCE instance = position == kAddRollupPage ? getResMgr()->getHInst(kPageModule) : nullptr;
        return CallRaw<HWND, Interface, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int>(
            Ip(), position, instance, dialog, InMemoryRollupPage::Proc, title, 0, flags, ROLLUP_CAT_STANDARD);
    }
    HWND AddByName(const char* title, DWORD flags = 0)
    {
        return Add(kAddRollupPage, MAKEINTRESOURCEA(kPageDialog), title, flags);
    }
    std::string TitleOf(int index)
    {
        // Holds 31 characters and the terminator; a longer title would be cut short.
        char text[32] = {};
        GetWindowTextA(Rollup()->GetPanel(Rollup()->GetPanelDlg(index))->GetTitleWnd(), text, sizeof text);
        return text;
    }

    HWND m_parent = nullptr;
    HWND m_window = nullptr;
    CurrentTask m_task;
    IRollupWindow* m_columnRollup = nullptr;
    int m_dialogsBefore = 0;
};

} // namespace

TEST_F(RollupPositions, PagesAreAddedReplacedAndDeletedAsModelessDialogs)
{
    HWND byName = AddByName("Name");
    HWND inMemory = Add(kAddRollupPageB, InMemoryPage(), "Memory");
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(inMemory, nullptr);
    EXPECT_EQ(Rollup()->GetPanelDlg(0), byName);
    EXPECT_EQ(Rollup()->GetPanelDlg(1), inMemory);
    // Every page counts as one modeless dialog besides being a page of the rollups, so the two
    // adds raise the count by 2.
    EXPECT_EQ(ModelessDialogCount(), m_dialogsBefore + 2);
    EXPECT_EQ(CallRaw<IRollupWindow*>(Ip(), kGetCommandPanelRollup), Rollup());

    // Each replace form takes the other kind of template from its add form.
    HWND replaced = CallRaw<HWND, Interface, HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int>(
        Ip(), kReplaceRollupPage, inMemory, nullptr, InMemoryPage(), InMemoryRollupPage::Proc, "Memory 2", 0, 0,
        ROLLUP_CAT_STANDARD);
    ASSERT_NE(replaced, nullptr);
    // The new page takes the old one's place and is not appended. The old handle is no longer a
    // page after this.
    EXPECT_EQ(Rollup()->GetPanelIndex(replaced), 1);
    EXPECT_EQ(TitleOf(1), "Memory 2");
    HWND replacedByName =
        CallRaw<HWND, Interface, HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int>(
            Ip(), kReplaceRollupPageB, byName, getResMgr()->getHInst(kPageModule), MAKEINTRESOURCEA(kPageDialog),
            InMemoryRollupPage::Proc, "Name 2", 0, 0, ROLLUP_CAT_STANDARD);
    EXPECT_EQ(Rollup()->GetPanelIndex(replacedByName), 0);
    // Still 2 after both replacements: each one registers the new dialog and takes the old one off
    // the list.
    EXPECT_EQ(ModelessDialogCount(), m_dialogsBefore + 2);
    // A page that is not in the rollups is not replaced.
    EXPECT_EQ((CallRaw<HWND, Interface, HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int>(
                  Ip(), kReplaceRollupPage, m_parent, nullptr, InMemoryPage(), InMemoryRollupPage::Proc, "X", 0, 0, 0)),
              nullptr);

    CallRaw<void, Interface, HWND>(Ip(), kDeleteRollupPage, replacedByName);
    EXPECT_EQ(Rollup()->GetNumPanels(), 1);
    // Removing page 0 moves the remaining page down from index 1.
    EXPECT_EQ(TitleOf(0), "Memory 2");
    EXPECT_EQ(ModelessDialogCount(), m_dialogsBefore + 1);
}

TEST_F(RollupPositions, ANeighbourlessProgramAddsNothing)
{
    // The window still exists, but the interface no longer gets it from the services. Adding and
    // asking must then answer null, and a mouse message must pass without effect.
    m_task.rollup = nullptr;
    EXPECT_EQ(AddByName("Name"), nullptr);
    EXPECT_EQ(CallRaw<IRollupWindow*>(Ip(), kGetCommandPanelRollup), nullptr);
    CallRaw<void, Interface, HWND, UINT, WPARAM, LPARAM>(Ip(), kRollupMouseMessage, nullptr, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(ModelessDialogCount(), m_dialogsBefore);
}

// While a task's page-state callback is active, it decides for every page
// from its base on whether the page starts closed; pages before the base
// and an inactive callback keep the caller's flags.
TEST_F(RollupPositions, ThePageStateCallbackDecidesWhichPagesStartClosed)
{
    PageStates states;
    states.closedMask = 0x2; // the callback's second page
    EXPECT_EQ(SetRollupStateCallback(&states, 1), &states);
    AddByName("Before base", APPENDROLL_CLOSED);
    AddByName("First");
    AddByName("Second");
    AddByName("Third", APPENDROLL_CLOSED);
    states.active = FALSE;
    AddByName("Inactive", APPENDROLL_CLOSED);
    // With base 1, page n asks the callback for n - 1. Page 0 keeps its closed flag. Page 1 asks
    // for 0 and opens, page 2 asks for 1 and closes, and page 3 asks for 2 and opens despite its
    // closed flag. Page 4 is added while the callback is inactive, so its own flag closes it.
    const BOOL open[] = {FALSE, TRUE, FALSE, TRUE, FALSE};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Rollup()->IsPanelOpen(i), open[i]) << TitleOf(i);

    SetRollupStateCallback(nullptr, 0);
    AddByName("After");
    EXPECT_TRUE(Rollup()->IsPanelOpen(5));
}

TEST_F(RollupPositions, MouseMessagesOfAPageScrollTheRollups)
{
    for (const char* title : {"A", "B", "C", "D", "E"})
        AddByName(title);
    // Five pages must overflow the window by more than the 40 pixels dragged below, or the scroll
    // position would stop at its limit.
    ASSERT_GT(Rollup()->GetScrollHeight(), 40);
    HWND page = Rollup()->GetPanelDlg(0);
    auto send = [&](UINT message, int y) {
        CallRaw<void, Interface, HWND, UINT, WPARAM, LPARAM>(Ip(), kRollupMouseMessage, page, message, 0,
                                                             MAKELPARAM(5, y));
    };
    // Dragging up from y = 100 to y = 60 scrolls by 100 - 60 = 40. The release at the same y adds
    // nothing.
    send(WM_LBUTTONDOWN, 100);
    send(WM_MOUSEMOVE, 60);
    send(WM_LBUTTONUP, 60);
    EXPECT_EQ(Rollup()->GetScrollPos(), 40);
}

// A task's own interface object is of the program's class: plug-ins given
// it reach the same rollups, and it keeps the task's redraw callback.
TEST_F(RollupPositions, ATasksInterfaceObjectAnswersAsTheProgramsAndKeepsItsRedrawCallback)
{
    // The callbacks do nothing because only the object's address is compared. It is a local, so
    // the interface object that keeps it is deleted before the test ends.
    struct Redraw : EditedObjectRedrawCallback {
        void ClearFlag() override {}
        void SetFlag() override {}
        void RedrawAt(TimeValue) override {}
    } redraw;
    Interface* ip = NewTaskInterface(&redraw);
    ASSERT_NE(ip, nullptr);
    EXPECT_NE(ip, Ip());
    auto* own = dynamic_cast<ApplicationInterface*>(ip);
    // The cast yields null for an object of any other class, so this check must stop the test
    // before the pointer is used.
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetEditedObjectRedraw(), &redraw);
    EXPECT_EQ(CallRaw<IRollupWindow*>(ip, kGetCommandPanelRollup),
              CallRaw<IRollupWindow*>(Ip(), kGetCommandPanelRollup));
    DeleteTaskInterface(ip);
}
