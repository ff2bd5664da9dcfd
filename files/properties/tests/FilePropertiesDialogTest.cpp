// File Properties driven through the modal seam: OK stores only the edited
// summary texts and the Custom page's entries (a known name updated in
// place, numbers as whole or real, yes or no as 1 or 0), Cancel stores
// nothing; and the dates a user's locale writes.
#include <files/properties/FilePropertiesDialog.h>
#include <files/properties/FilePropertyStore.h>
#include <files/properties/PropVariantOps.h>
#include <files/properties/PropertySet.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// These ids must match the dialog's templates. Pages also relies on the Subject and Name ids to
// tell the pages apart.
constexpr int kTitle = 1642;
constexpr int kSubject = 1643;
constexpr int kAuthor = 1644;
constexpr int kCustomName = 1032;
constexpr int kCustomType = 1650;
constexpr int kCustomNo = 1001;
constexpr int kCustomYes = 1000;
constexpr int kCustomValue = 1002;
constexpr int kCustomAdd = 1649;
// Positions in the type list, not control ids: AddCustom passes them to CB_SETCURSEL.
constexpr int kNumberType = 2;
constexpr int kYesNoType = 3;

std::string Text(const PROPVARIANT* value)
{
    return value && value->vt == VT_LPSTR && value->pszVal ? value->pszVal : "<none>";
}

void SetText(FilePropertyStore& store, PROPID id, const char* text)
{
    PROPVARIANT value;
    ASSERT_TRUE(MakeStringValue(text, &value));
    store.SetSummaryProp(MakeIdSpec(id), value);
    // The value is freed right after it is stored, so this relies on the store keeping its own
    // copy.
    ClearPropValue(&value);
}

// The result belongs to the store: do not clear it. Null means that there is no property of this
// name.
const PROPVARIANT* UserValue(FilePropertyStore& store, const wchar_t* name)
{
    const int at = store.UserSet().Find(MakeNameSpec(name));
    return at >= 0 ? store.GetUserPropValue(at) : nullptr;
}

// The three pages: Summary (the one with a Subject), Contents, Custom (the
// one with a Name).
std::vector<HWND> Pages(HWND dialog)
{
    std::vector<HWND> pages(3, nullptr);
    int found = 0;
    // #32770 is the window class of dialogs. Passing the previous page back in moves the search on
    // to the next child window.
    for (HWND page = FindWindowExA(dialog, nullptr, "#32770", nullptr); page;
         page = FindWindowExA(dialog, page, "#32770", nullptr)) {
        const int slot = GetDlgItem(page, kSubject) ? 0 : GetDlgItem(page, kCustomName) ? 2 : 1;
        pages[slot] = page;
        ++found;
    }
    // Two pages falling into one slot leave another slot null. Any such mismatch gives an empty
    // list, so callers need only check for a size of 3.
    if (found != 3 || !pages[0] || !pages[1] || !pages[2])
        pages.clear();
    return pages;
}

// Types into an edit as a user does: the text and the modified flag.
void Type(HWND page, int control, const char* text)
{
    // The text must come first, because setting an edit's text clears its modified flag.
    SetDlgItemTextA(page, control, text);
    SendDlgItemMessageA(page, control, EM_SETMODIFY, TRUE, 0);
}

void Command(HWND page, int control, int code)
{
    // Sends the page the notification that a control would send. Changing a control by message,
    // such as CB_SETCURSEL, does not raise the notification a user's action does.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(control, code), reinterpret_cast<LPARAM>(GetDlgItem(page, control)));
}

// Fills the Custom page's controls and presses Add; answers the Add
// button's text before the press.
std::string AddCustom(HWND page, const char* name, int type, const char* value, int yesNo = kCustomYes)
{
    SetDlgItemTextA(page, kCustomName, name);
    // The page must hear of the name before the button is read, since the button's text depends on
    // whether the name is known: "Update" for Client, "Add" for a new one.
    Command(page, kCustomName, CBN_EDITCHANGE);
    SendDlgItemMessageA(page, kCustomType, CB_SETCURSEL, type, 0);
    Command(page, kCustomType, CBN_SELCHANGE);
    SetDlgItemTextA(page, kCustomValue, value);
    // Clears the radio buttons with ids 1000 to 1001 and checks the chosen one. It is done for
    // every type, though only yes or no entries have a use for it.
    CheckRadioButton(page, kCustomYes, kCustomNo, yesNo);
    char button[32] = {};
    GetDlgItemTextA(page, kCustomAdd, button, sizeof button);
    Command(page, kCustomAdd, BN_CLICKED);
    return button;
}

class FilePropertiesDialog : public ::testing::Test {
  protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        // Each test starts with a title, an author and one custom entry, Client, which the tests
        // then update or leave alone.
        SetText(store, kPidTitle, "Crates");
        SetText(store, kPidAuthor, "Ann");
        PROPVARIANT client;
        ASSERT_TRUE(MakeStringValue("Acme", &client));
        store.SetUserProp(MakeNameSpec(L"Client"), client);
        ClearPropValue(&client);
    }
    void TearDown() override
    {
        // Drops answers a test did not use, so that the next test's dialog does not get them.
        Modal::ClearAnswers();
        Modal::SetUnexpectedHandler(m_previousHandler);
    }
    // Queue before the dialog is shown: the function runs while the dialog is open, so what it
    // captures by reference is still alive.
    void Queue(std::function<void(HWND)> drive)
    {
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
    }

    FilePropertyStore store;

  private:
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

TEST_F(FilePropertiesDialog, OkStoresTheEditedTextsAndTheCustomEntries)
{
    std::vector<std::string> buttons;
    std::string shownTitle;
    size_t pageCount = 0;
    Queue([&](HWND dialog) {
        const std::vector<HWND> pages = Pages(dialog);
        // Kept for a second check outside: an ASSERT in here leaves only the lambda, not the test.
        pageCount = pages.size();
        ASSERT_EQ(pages.size(), 3u);
        char title[64] = {};
        GetDlgItemTextA(pages[0], kTitle, title, sizeof title);
        shownTitle = title;
        Type(pages[0], kSubject, "Shipping");
        // SetDlgItemTextA alone leaves the modified flag off, so OK must keep "Ann" although the
        // edit shows "Bob".
        SetDlgItemTextA(pages[0], kAuthor, "Bob"); // changed without the user
        // "12" must become a VT_I4 and "12.5" a VT_R8, both under the same number type. Client
        // also changes from text to a number.
        buttons.push_back(AddCustom(pages[2], "Client", kNumberType, "12"));
        buttons.push_back(AddCustom(pages[2], "Ratio", kNumberType, "12.5"));
        buttons.push_back(AddCustom(pages[2], "Done", kYesNoType, "", kCustomNo));
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(fileprops::ShowFilePropertiesDialog(store, nullptr), 1);
    EXPECT_EQ(pageCount, 3u);
    EXPECT_EQ(shownTitle, "Crates");
    EXPECT_EQ(Text(store.GetSummaryPropValue(store.FindSummaryProp(kPidSubject))), "Shipping");
    EXPECT_EQ(Text(store.GetSummaryPropValue(store.FindSummaryProp(kPidAuthor))), "Ann") << "only edits the user made";
    EXPECT_EQ(buttons, (std::vector<std::string>{"Update", "Add", "Add"}));
    ASSERT_EQ(store.CountUserProps(), 3);
    // Index 0 shows that the entry was not deleted and added again at the end.
    EXPECT_EQ(store.UserSet().Find(MakeNameSpec(L"Client")), 0) << "replaced in place";
    const PROPVARIANT* client = UserValue(store, L"Client");
    const PROPVARIANT* ratio = UserValue(store, L"Ratio");
    const PROPVARIANT* done = UserValue(store, L"Done");
    ASSERT_TRUE(client && ratio && done);
    EXPECT_EQ(client->vt, VT_I4);
    EXPECT_EQ(client->lVal, 12);
    EXPECT_EQ(ratio->vt, VT_R8);
    EXPECT_DOUBLE_EQ(ratio->dblVal, 12.5);
    EXPECT_EQ(done->vt, VT_BOOL);
    EXPECT_EQ(done->boolVal, 0);
}

TEST_F(FilePropertiesDialog, CancelLeavesTheStoreAsItWas)
{
    Queue([](HWND dialog) {
        const std::vector<HWND> pages = Pages(dialog);
        ASSERT_EQ(pages.size(), 3u);
        Type(pages[0], kTitle, "Other");
        // One known name and one new name: neither may reach the store before OK.
        AddCustom(pages[2], "Client", 0, "Zenith");
        AddCustom(pages[2], "Owner", 0, "Cy");
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(fileprops::ShowFilePropertiesDialog(store, nullptr), 0);
    EXPECT_EQ(Text(store.GetSummaryPropValue(store.FindSummaryProp(kPidTitle))), "Crates");
    EXPECT_EQ(store.CountUserProps(), 1);
    EXPECT_EQ(Text(UserValue(store, L"Client")), "Acme");
}

TEST(ParseLocaleDate, DatesFollowTheLocalesOrderAndSeparator)
{
    // The second member is the order: 0 is month first, 1 day first, 2 year first.
    const fileprops::DateLocale dayFirst{'.', 1};
    const fileprops::DateLocale monthFirst{'/', 0};
    const fileprops::DateLocale yearFirst{'-', 2};
    const struct {
        const char* text;
        fileprops::DateLocale locale;
        bool parsed;
        int year, month, day;
    } cases[] = {
        {"3.4.27", dayFirst, true, 2027, 4, 3},     {"3.4.28", dayFirst, true, 1928, 4, 3},
        {"4/3/2027", monthFirst, true, 2027, 4, 3}, {"2027-04-03", yearFirst, true, 2027, 4, 3},
        {"3.4", dayFirst, false, 0, 0, 0},          {"3.4.", dayFirst, false, 0, 0, 0},
        {"3/4/27", dayFirst, false, 0, 0, 0},       {"31.2.2027", dayFirst, false, 0, 0, 0},
    };
    // Two-digit years split between 27 and 28: "27" is 2027 and "28" is 1928. A missing part, a
    // foreign separator and a day the month lacks, such as 31 February, are refused.
    for (const auto& c : cases) {
        FILETIME time = {};
        ASSERT_EQ(fileprops::ParseLocaleDate(c.text, c.locale, &time), c.parsed) << c.text;
        if (!c.parsed)
            continue;
        SYSTEMTIME date = {};
        ASSERT_TRUE(FileTimeToSystemTime(&time, &date));
        EXPECT_EQ(date.wYear, c.year) << c.text;
        EXPECT_EQ(date.wMonth, c.month) << c.text;
        EXPECT_EQ(date.wDay, c.day) << c.text;
        // A parsed date stands at noon, so a shift of less than twelve hours leaves the day as it
        // is.
        EXPECT_EQ(date.wHour, 12) << c.text;
    }
    // The user's own locale under Wine: a separator and an order it knows.
    const fileprops::DateLocale user = fileprops::UserDateLocale();
    // The machine decides the actual values, so only their ranges can be checked.
    EXPECT_NE(user.separator, '\0');
    EXPECT_TRUE(user.order >= 0 && user.order <= 2);
}

} // namespace
