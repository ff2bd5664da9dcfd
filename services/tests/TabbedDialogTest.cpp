// The tabbed dialog on real windows: tabs in page order, the start page,
// the show and hide messages as a user switches tabs, the apply message
// to shown pages only, a page whose template is missing, and the modal
// form.
#include <services/TabbedDialog.h>

#include <modal/ModalQuestion.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a TabbedDialog through real windows and reads back what its pages and owner were told.
// The fixture initialises the dialog with a frame template and OwnerProc, tests add pages before
// creating the frame, and LoggingPageProc writes each page message to PageLog. Tab switches are
// sent to the tab control itself, so they take the path of a user's click. The modal test queues
// an answer whose callback acts while the frame is open.
constexpr int kTabsFrame = 900;
constexpr int kTabsPageA = 901;
constexpr int kTabsMissingPage = 999;

// Lets the plain page procedure turn a window into a page index; the fixture sets it before any
// page exists and clears it at the end.
const TabbedDialog* s_tabsUnderTest = nullptr;

// "<page index> <message>" for each page message the pages hear.
std::vector<std::string>& PageLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

INT_PTR CALLBACK LoggingPageProc(HWND page, UINT msg, WPARAM, LPARAM)
{
    if (msg != kTabbedPageHidden && msg != kTabbedPageShown && msg != kTabbedPageApply)
        return FALSE;
    // Stays -1 if the dialog has not yet recorded this window, so the expected "0 1026" also
    // proves that the window is stored before the page is told it is shown.
    int index = -1;
    for (int i = 0; s_tabsUnderTest && i < s_tabsUnderTest->PageCount(); ++i) {
        if (s_tabsUnderTest->PageWindow(i) == page)
            index = i;
    }
    PageLog().push_back(std::to_string(index) + " " + std::to_string(msg));
    return TRUE;
}

std::vector<std::string> s_ownerLog;

// Ends a modal frame with the command's id.
INT_PTR CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        s_ownerLog.push_back("init");
    // WM_NCDESTROY is the last message a window gets, so "gone" marks the true end of the frame.
    if (msg == WM_NCDESTROY)
        s_ownerLog.push_back("gone");
    if (msg == WM_COMMAND) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

std::string TabText(HWND tab, int i)
{
    char text[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    return text;
}

class TabbedDialogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        PageLog().clear();
        s_ownerLog.clear();
        s_tabsUnderTest = &dialog;
        dialog.Init(nullptr, GetModuleHandleA(nullptr), kTabsFrame, OwnerProc, FALSE, 0);
    }
    void TearDown() override
    {
        // Tests may leave a modeless frame open. One that is already destroyed must answer null
        // from Window(), or it would be destroyed twice.
        if (dialog.Window())
            DestroyWindow(dialog.Window());
        s_tabsUnderTest = nullptr;
    }
    void AddThree()
    {
        // Gives tabs "A", "B" and "C" the templates 901, 902 and 903.
        for (int i = 0; i < 3; ++i)
            dialog.AddPage(std::string(1, static_cast<char>('A' + i)).c_str(), TCIF_TEXT, 0, kTabsPageA + i,
                           LoggingPageProc, 0);
    }
    TabbedDialog dialog;
};

TEST_F(TabbedDialogTest, TabsFollowThePagesAndAStartPageOutsideThemMeansTheFirst)
{
    AddThree();
    // With three pages the valid starts are 0 to 2, so 7 falls back to page 0.
    HWND frame = dialog.CreateModeless(7);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(&dialog, TabbedDialog::Of(frame));
    EXPECT_EQ((std::vector<std::string>{"init"}), s_ownerLog);
    ASSERT_EQ(3, static_cast<int>(SendMessageA(dialog.TabControl(), TCM_GETITEMCOUNT, 0, 0)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(1, static_cast<char>('A' + i)), TabText(dialog.TabControl(), i));
        ASSERT_NE(nullptr, dialog.PageWindow(i));
        // The pages are children of the frame, not of the tab control.
        EXPECT_EQ(frame, GetParent(dialog.PageWindow(i)));
    }
    EXPECT_EQ(0, dialog.CurrentPage());
    EXPECT_EQ(0, static_cast<int>(SendMessageA(dialog.TabControl(), TCM_GETCURSEL, 0, 0)));
    // The style bit is read because IsWindowVisible would also depend on whether the frame is
    // visible.
    EXPECT_NE(0, GetWindowLongA(dialog.PageWindow(0), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(0, GetWindowLongA(dialog.PageWindow(1), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(dialog.PageWasShown(0));
    EXPECT_FALSE(dialog.PageWasShown(1));
    DestroyWindow(frame);
    EXPECT_EQ((std::vector<std::string>{"init", "gone"}), s_ownerLog);
}

// A user switching from the first tab to the third: the first hears that
// it is hidden, the third that it is shown; applying reaches those two.
TEST_F(TabbedDialogTest, SwitchingTabsHidesAndShowsAndOnlyShownPagesApply)
{
    AddThree();
    HWND frame = dialog.CreateModeless(0);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ((std::vector<std::string>{"0 1026"}), PageLog());
    PageLog().clear();
    // TCM_SETCURFOCUS makes the control send its selection notifications, which TCM_SETCURSEL does
    // not.
    SendMessageA(dialog.TabControl(), TCM_SETCURFOCUS, 2, 0);
    EXPECT_EQ((std::vector<std::string>{"0 1025", "2 1026"}), PageLog());
    EXPECT_EQ(2, dialog.CurrentPage());
    EXPECT_EQ(0, GetWindowLongA(dialog.PageWindow(0), GWL_STYLE) & WS_VISIBLE);
    EXPECT_NE(0, GetWindowLongA(dialog.PageWindow(2), GWL_STYLE) & WS_VISIBLE);

    PageLog().clear();
    dialog.ApplyPages();
    // Page 0 is hidden by now but was shown once, so it still applies; page 1 was not shown and
    // hears nothing.
    EXPECT_EQ((std::vector<std::string>{"0 1027", "2 1027"}), PageLog());
}

TEST_F(TabbedDialogTest, APageThatCannotBeCreatedIsReportedAndTheOthersWork)
{
    dialog.AddPage("A", TCIF_TEXT, 0, kTabsPageA, LoggingPageProc, 0);
    dialog.AddPage("gone", TCIF_TEXT, 0, kTabsMissingPage, LoggingPageProc, 0);
    // Queued before the frame is made, since the error question comes up during CreateModeless.
    Modal::QueueAnswer(IDOK);
    HWND frame = dialog.CreateModeless(0);
    ASSERT_NE(nullptr, frame);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Can't create dialog page 1", asked[0].text);
    EXPECT_EQ(L"TABDLG ERROR", asked[0].caption);
    // The failed page keeps its tab, so tab numbers and page numbers still match.
    EXPECT_EQ(2, static_cast<int>(SendMessageA(dialog.TabControl(), TCM_GETITEMCOUNT, 0, 0)));
    EXPECT_NE(nullptr, dialog.PageWindow(0));
    EXPECT_EQ(nullptr, dialog.PageWindow(1));
}

TEST_F(TabbedDialogTest, NoPagesNoFrame)
{
    EXPECT_EQ(nullptr, dialog.CreateModeless(0));
    EXPECT_EQ(0, dialog.RunTabbedDialog(0)); // asks nothing
}

// The modal form goes through the modal seam, starts on its start page and
// answers what the owner's procedure ended it with.
TEST_F(TabbedDialogTest, TheModalFormStartsOnItsPageAndAnswersTheOwnersResult)
{
    AddThree();
    // Empties the transcript, so that the count below covers this run alone.
    Modal::TakeTranscript();
    int current = -1;
    ModalAnswer answer;
    answer.drive = [&](HWND frame) {
        // Read while the frame is open, before the switch below changes it.
        current = dialog.CurrentPage();
        SendMessageA(dialog.TabControl(), TCM_SETCURFOCUS, 0, 0);
        dialog.ApplyPages();
        SendMessageA(frame, WM_COMMAND, IDRETRY, 0);
    };
    Modal::QueueAnswer(answer);
    EXPECT_EQ(IDRETRY, dialog.RunTabbedDialog(2));
    EXPECT_EQ(2, current);
    // Page 2 is shown at the start, hidden by the switch, and page 0 shown. Apply then runs in
    // page order, not in the order of showing.
    EXPECT_EQ((std::vector<std::string>{"2 1026", "2 1025", "0 1026", "0 1027", "2 1027"}), PageLog());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    // The question's text is the frame's template number, kTabsFrame, behind a "#".
    EXPECT_EQ(L"#900", asked[0].text);
    EXPECT_EQ(nullptr, dialog.Window());
}

} // namespace
