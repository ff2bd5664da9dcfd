/*
 * Checks the saved colour scheme and the customisation dialog through the public functions of the
 * library. The colour test changes two colours, saves to a temporary layout file, then reads each
 * row back and compares it with the live table, once with the user's decimal separator and once
 * with a comma. The dialog test follows one window through opening, page changes and closing. The
 * layout file name is shared through s_layoutFile, which the installed query returns.
 */
#include <dialma/Dialma.h>

#include <dialma/ColorRows.h>
#include "../resource.h"

#include <drawsy/UIColors.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// At namespace level because the query is a plain function pointer without context. The string
// must outlive its installation, as LayoutFile hands out its internal buffer.
std::string s_layoutFile;
const char* LayoutFile()
{
    return s_layoutFile.c_str();
}

// A missing key or file gives "", which the test uses to show that nothing was written.
std::string ReadKey(const std::string& file, const char* key)
{
    char value[256] = "";
    GetPrivateProfileStringA("Colors", key, "", value, sizeof value, file.c_str());
    return value;
}

// Reads a value back the way the program's colour loader does: three
// blank-separated numbers written with `separator`.
bool ParseColor(std::string value, const std::string& separator, Point3* out)
{
    // Turns "0,125" into "0.125" for strtod. The search resumes at at + 1, so the loop still ends
    // when the separator is itself a point.
    for (size_t at = value.find(separator); at != std::string::npos; at = value.find(separator, at + 1))
        value.replace(at, separator.size(), ".");
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t blank; (blank = value.find(' ', start)) != std::string::npos; start = blank + 1)
        pieces.push_back(value.substr(start, blank - start));
    // The last number has no blank after it, so the loop leaves it for this line. Two blanks in a
    // row would give an empty extra piece and fail the count of three.
    pieces.push_back(value.substr(start));
    if (pieces.size() != 3)
        return false;
    *out = Point3(strtod(pieces[0].c_str(), nullptr), strtod(pieces[1].c_str(), nullptr),
                  strtod(pieces[2].c_str(), nullptr));
    return true;
}

// Puts a colour the case changes back as it was, so that later cases of the
// same process find the table as the program starts with it.
class KeptColor {
  public:
    // Reads the old colour on construction, so the object must be created before the test calls
    // SetUIColor.
    explicit KeptColor(int id) : m_id(id), m_was(GetUIColor(id)) {}
    ~KeptColor() { SetUIColor(m_id, m_was); }
    KeptColor(const KeptColor&) = delete;
    KeptColor& operator=(const KeptColor&) = delete;

  private:
    int m_id;
    Point3 m_was;
};

TEST(DialmaColors, EverySavedColourReadsBackWithEitherSeparator)
{
    KeptColor keptSelection(kUIColorSelection);
    KeptColor keptSoft(kUIColorSubSelectionSoft);
    lumotest::TempDir dir;
    std::wstring wfile = dir.File(L"layout.cui");
    s_layoutFile.assign(wfile.begin(), wfile.end());
    SaveColors(); // no layout file known yet: nothing is written
    EXPECT_EQ("", ReadKey(s_layoutFile, "Selection"));

    Point3 odd(0.125f, 0.5f, 1.0f);
    SetUIColor(kUIColorSelection, odd);
    Point3 grey(0.333f, 0.667f, 0.0f);
    SetUIColor(kUIColorSubSelectionSoft, grey);
    SetUIConfigFileQuery(LayoutFile);
    SaveColors();
    EXPECT_EQ("", ReadKey(s_layoutFile, "GridIntensity")); // not a colour row

    for (const char* separator : {".", ","}) {
        SCOPED_TRACE(separator);
        if (std::string(separator) == ",") {
            // Only the difference matters, since earlier saves in the same process have already
            // raised the counter.
            const long writes = IniFileWriteCount();
            ASSERT_TRUE(SaveColorsToFile(s_layoutFile.c_str(), separator));
            EXPECT_EQ(1, IniFileWriteCount() - writes) << "the section is written in one write of the file";
        } else {
            // Null marks the pass that checks the file SaveColors wrote above; it must come first,
            // because the comma pass overwrites that file.
            separator = nullptr; // SaveColors used the user locale's
        }
        char user[10] = ".";
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, user, sizeof user);
        std::string sep = separator ? separator : user;
        for (const ColorRow& row : kColorRows) {
            SCOPED_TRACE(row.key);
            std::string value = ReadKey(s_layoutFile, row.key);
            EXPECT_NE(std::string::npos, value.find(sep));
            Point3 back;
            ASSERT_TRUE(ParseColor(value, sep, &back)) << value;
            Point3 want = GetUIColor(row.id);
            // Three decimals round by at most half of 0.001, hence 0.0005.
            EXPECT_NEAR(want.x, back.x, 0.0005);
            EXPECT_NEAR(want.y, back.y, 0.0005);
            EXPECT_NEAR(want.z, back.z, 0.0005);
        }
    }
    // The comma pass ran last, so its text is what remains: 0.125, 0.5 and 1 with three decimals
    // each.
    EXPECT_EQ("0,125 0,500 1,000", ReadKey(s_layoutFile, "Selection"));
    EXPECT_FALSE(SaveColorsToFile("", "."));
    // Removes the query so that a later SaveColors in this process does not write to the temporary
    // file.
    SetUIConfigFileQuery(nullptr);
}

int SelectedTab(HWND dialog)
{
    return TabCtrl_GetCurSel(GetDlgItem(dialog, IDC_DIALMA_TABS));
}

TEST(DialmaDialog, OneModelessDialogThatRemembersItsPage)
{
    DestroyCustomizationDialog(); // none yet: nothing happens
    EXPECT_EQ(nullptr, GetCustomizationDialog());

    DoUICustomization(kPageMenus);
    HWND dialog = GetCustomizationDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(kPageMenus, SelectedTab(dialog));

    // Reopening without a page must reuse the same window and keep the Menus tab.
    DoCUICustomizeDialog();
    EXPECT_EQ(dialog, GetCustomizationDialog());
    EXPECT_EQ(kPageMenus, SelectedTab(dialog));
    DoUICustomization(0);
    EXPECT_EQ(0, SelectedTab(dialog));
    DoUICustomization(99);
    EXPECT_EQ(0, SelectedTab(dialog));

    DestroyCustomizationDialog();
    // DestroyWindow works synchronously, so the old handle is already invalid here.
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(nullptr, GetCustomizationDialog());
}

} // namespace
