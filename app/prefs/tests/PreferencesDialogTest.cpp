// The preference settings dialog run through the modal seam with its real
// pages: the start page, what OK and Cancel do, the general page's notes,
// its live system unit and the unit precision display.
#include <app/prefs/PreferencesDialog.h>
#include <app/prefs/UnitPrecision.h>

#include <app/Application.h>
#include <app/AutoBackup.h>
#include <app/Preferences.h>
#include <app/RecentFiles.h>
#include <app/init/SystemLog.h>
#include <app/StartupPreferences.h>
#include <services/TabbedDialog.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace prefsdialog {
namespace {

// The tests run the whole preferences dialog again and again, each time handing Run a lambda that
// works on the frame and closes it. Controls are driven by message, and because many Win32 setters
// notify nobody, the helpers send the notifications a user's action would cause. Results are read
// from process-wide state such as the master unit, the system log and the current colour picker,
// and from a temporary ini file. That shared state is saved or reset by the fixtures, and the
// derived fixtures add their own part around the base one. The arithmetic behind the precision
// slider is tested first, without a dialog.
constexpr int kFlyOffSpinner = 1148;
constexpr int kUnitTypeList = 1155;
constexpr int kUnitScaleEdit = 1004;
constexpr int kDistanceEdit = 1268;
constexpr int kResolutionEdit = 1269;
constexpr int kPrecisionSlider = 1270;
constexpr int kPickerList = 1156;
// The test plug-ins' colour picker.
const Class_ID kTestPicker(0x7E57000E, 0);
// The message is compared in full, so changing its wording in the program means changing it here
// too.
const wchar_t kFlyOffNote[] = L"The new fly-off time takes effect the next time the program starts.";

// ---- the precision display's arithmetic ----

TEST(UnitPrecision, TheSliderDistanceResolutionAndBackAgree)
{
    using namespace unitprecision;
    // Positions 0, 12 and 34 give 2^(s-10) - 2^(s-34), the largest float below that power of two:
    // 12 gives 4 - 2^-22 and 34 gives 2^24 - 1 = 16777215. Position 11 is the exception, with a
    // plain 1.0 in place of 2 - 2^-23.
    EXPECT_EQ(1.0, DistanceAtSlider(11));
    EXPECT_EQ(16777215.0, DistanceAtSlider(34));
    EXPECT_EQ(std::ldexp(1.0, -10) - std::ldexp(1.0, -34), DistanceAtSlider(0));
    EXPECT_EQ(4.0 - std::ldexp(1.0, -22), DistanceAtSlider(12));

    // The resolution is the gap between neighbouring floats at that distance, and the sign is
    // ignored: -3 lies between 2 and 4, so the gap is 2^-22 and the slider 12. 1e9 lies between
    // 2^29 and 2^30 with a gap of 64, but the slider stops at 34. Zero gives the smallest normal
    // float and the lowest position.
    const struct {
        double distance;
        double resolution;
        int slider;
    } cases[] = {
        {1.0, std::ldexp(1.0, -23), 11}, {-3.0, std::ldexp(1.0, -22), 12}, {16777215.0, 1.0, 34}, {1e9, 64.0, 34},
        {0.0, 1.1754944e-38, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(static_cast<float>(c.resolution), static_cast<float>(ResolutionAt(c.distance))) << c.distance;
        EXPECT_EQ(c.slider, SliderForDistance(c.distance)) << c.distance;
    }
    // A resolution gives the largest distance that still resolves it.
    EXPECT_EQ(16777215.0, DistanceForResolution(1.0));
    // Differs on purpose from the slider's 1.0 at position 11: this is the last float before 2,
    // where the gap doubles.
    EXPECT_EQ(2.0 - std::ldexp(1.0, -23), DistanceForResolution(std::ldexp(1.0, -23)));
}

// ---- the dialog ----

HWND Page(HWND frame, int index)
{
    TabbedDialog* tabs = TabbedDialog::Of(frame);
    // A frame without a tabbed dialog gives null, which lets a caller test the page instead of
    // crashing here.
    return tabs ? tabs->PageWindow(index) : nullptr;
}

// As a click on a tab: the tab control's two notifications around the
// change of selection (selecting by message sends none).
void ChooseTab(HWND frame, int index)
{
    TabbedDialog* tabs = TabbedDialog::Of(frame);
    HWND tab = tabs->TabControl();
    // One header serves both notifications, with just its code changed in between. The control id
    // goes in both the header and the message, as the tab control itself would send it.
    NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGING)};
    // Goes out while the old page is still selected, which is the dialog's chance to hide it. The
    // reply is ignored, so a page cannot hold the switch back here.
    SendMessageA(frame, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    header.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessageA(frame, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The spinner is borrowed and handed back within the call. If it is missing, the failure ends this
// helper while the drive goes on to close the dialog.
void SetSpinnerValue(HWND page, int id, int value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    ASSERT_NE(nullptr, spinner);
    spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

// Types `text` into a custom edit of the page and presses Enter.
void TypeAndEnter(HWND page, int id, const char* text)
{
    HWND edit = GetDlgItem(page, id);
    SetWindowTextA(edit, text);
    // Sent straight to the edit, the key bypasses the dialog's keyboard handling, so Enter commits
    // the field and does not press the default button.
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
}

// Gives at most 127 characters, which is ample for the short figures read here.
std::string Text(HWND page, int id)
{
    char text[128] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// Common ground for the dialog tests. It keeps the master unit found at the start and restores it,
// because a test may change it live and other tests of the program share it.
class PreferencesDialogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        getCfgMgr()->setIniFile(m_ini.c_str());
        ResetPreferences();
        ResetLastPreferencesPage();
        // Taking the requested start page uses it up, so a request left by another test cannot
        // decide where the first run opens.
        TakePrefsStartPage();
        SetApplication(&m_app);
        // Saved here and not in the constructor; TearDown writes these two values back.
        GetMasterUnitInfo(&m_unitType, &m_unitScale);
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        SetMasterUnitInfo(m_unitType, m_unitScale);
        SetApplication(nullptr);
        getCfgMgr()->setIniFile(nullptr);
        ResetPreferences();
        Modal::ClearAnswers();
    }
    // Runs the dialog with `drive` on its frame; the frame's own question
    // and the message boxes asked after it.
    std::vector<ModalQuestion> Run(const std::function<void(HWND)>& drive, int boxes = 0)
    {
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
        // These follow the frame's answer in the queue, since a message box can only come up while
        // the frame is being driven.
        for (int i = 0; i < boxes; ++i)
            Modal::QueueAnswer(IDOK);
        // The result is 1 for confirmed and cancelled runs alike, so tests that need to tell them
        // apart look at what was applied.
        EXPECT_EQ(1, RunPreferencesDialog(nullptr));
        EXPECT_EQ(0u, Modal::PendingAnswers());
        Modal::ClearAnswers();
        std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // The frame's own entry is checked and dropped, which leaves the caller with just the
        // message boxes. The guard matters because front() on an empty vector is undefined.
        if (!asked.empty()) {
            EXPECT_EQ(L"#159", asked.front().text);
            asked.erase(asked.begin());
        }
        return asked;
    }
    // A missing key reads as -1, which the tests use to tell "not written" from a stored 0.
    int IniInt(const char* section, const char* key) { return GetPrivateProfileIntA(section, key, -1, m_ini.c_str()); }

    lumotest::TempDir m_dir;
    // Depends on m_dir being initialised first, so the two declarations must keep this order.
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    Application m_app{GetModuleHandleA(nullptr), "", SW_HIDE};
    int m_unitType = 0;
    float m_unitScale = 1.0f;
};

// The first run confirms on page 5 and makes it the remembered page. The second opens there, moves
// to 2 and cancels, and the memory must still say 5.
TEST_F(PreferencesDialogTest, TheSevenPagesAreTabbedInOrderAndOKKeepsThePageItEndedOn)
{
    int tabs = 0;
    std::vector<std::string> titles;
    Run([&](HWND frame) {
        HWND tab = TabbedDialog::Of(frame)->TabControl();
        tabs = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
        // The control's own count sets the bound, so an extra or missing tab shows up in the list
        // of titles as well as in the number.
        for (int i = 0; i < tabs; ++i) {
            char text[32] = "";
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            titles.push_back(text);
            EXPECT_NE(nullptr, Page(frame, i)) << i;
        }
        ChooseTab(frame, 5);
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(7, tabs);
    EXPECT_EQ((std::vector<std::string>{"General", "Inverse Kinematics", "Animation", "Files", "Gamma", "Viewports",
                                        "KIVScript"}),
              titles);
    EXPECT_EQ(5, LastPreferencesPage());

    // Cancelled, the next run starts where the last confirmed one ended.
    int current = -1;
    Run([&](HWND frame) {
        current = TabbedDialog::Of(frame)->CurrentPage();
        ChooseTab(frame, 2);
        SendMessageA(frame, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(5, current);
    EXPECT_EQ(5, LastPreferencesPage());
}

// A panel's request opens its page once; confirming does not make it the
// page the next run starts on.
TEST_F(PreferencesDialogTest, ARequestedStartPageIsUsedOnceAndLeavesTheLastPage)
{
    std::vector<int> opened;
    // The same drive serves both runs, so a different opening page can come only from the request
    // having been used up.
    const auto noteAndConfirm = [&](HWND frame) {
        opened.push_back(TabbedDialog::Of(frame)->CurrentPage());
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    };
    SetPrefsStartPage(3);
    Run(noteAndConfirm);
    Run(noteAndConfirm);
    // The first run opens on the requested page 3. The second falls back to 0, the reset value,
    // which shows that confirming did not record the 3.
    EXPECT_EQ((std::vector<int>{3, 0}), opened);
    EXPECT_EQ(0, LastPreferencesPage());
}

TEST_F(PreferencesDialogTest, OKTellsOfANewFlyOffTimeOnceAndWritesIt)
{
    // The rows depend on their order: 400 is new and brings a note, 400 again is no change and
    // brings none, and 300 is new once more.
    const struct {
        int typed;
        size_t notes;
    } cases[] = {{400, 1}, {400, 0}, {300, 1}};
    for (const auto& c : cases) {
        const std::vector<ModalQuestion> asked = Run(
            [&](HWND frame) {
                SetSpinnerValue(Page(frame, 0), kFlyOffSpinner, c.typed);
                SendMessageA(frame, WM_COMMAND, IDOK, 0);
            },
            static_cast<int>(c.notes));
        ASSERT_EQ(c.notes, asked.size()) << c.typed;
        if (c.notes) {
            EXPECT_EQ(kFlyOffNote, asked[0].text);
        }
        EXPECT_EQ(c.typed, m_app.m_flyOffTime);
    }
    // The ini file holds the last value typed. The two keys after it show that OK writes the
    // page's other settings along with the one that changed.
    EXPECT_EQ(300, IniInt("Performance", "FlyOffTime"));
    EXPECT_EQ(getUndoMgr()->getMaxLevels(), IniInt("Performance", "UndoLevels"));
    EXPECT_EQ(1, IniInt("WindowState", "SaveUIonExit"));
}

// Only pages that were shown apply: the general page writes nothing when
// the dialog ran on another page.
TEST_F(PreferencesDialogTest, APageNeverShownAppliesNothing)
{
    // Opens on the gamma page, so the general page at index 0 is never shown during the run.
    SetPrefsStartPage(4);
    Run([&](HWND frame) { SendMessageA(frame, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(-1, IniInt("Performance", "UndoLevels"));
    EXPECT_EQ(-1, IniInt("WindowState", "SaveUIonExit"));
}

// The system unit changes while the page is open; giving up puts it back
// whichever page is current, and however the dialog is left.
TEST_F(PreferencesDialogTest, GivingUpPutsTheLiveSystemUnitBackFromAnyPage)
{
    // A known starting unit, different in both type and scale from what the drive sets, so the
    // restored values cannot be mistaken for the live ones.
    SetMasterUnitInfo(0, 1.0f);
    // The cases leave from the page that made the change, from another page, and through the
    // window's close message in place of the Cancel command.
    const struct {
        int pageAtEnd;
        UINT message;
        WPARAM command;
    } cases[] = {{0, WM_COMMAND, IDCANCEL}, {3, WM_COMMAND, IDCANCEL}, {6, WM_CLOSE, 0}};
    for (const auto& c : cases) {
        int liveType = -1;
        float liveScale = 0.0f;
        Run([&](HWND frame) {
            HWND general = Page(frame, 0);
            SendDlgItemMessageA(general, kUnitTypeList, CB_SETCURSEL, 2, 0);
            // CB_SETCURSEL does not notify the page, so the selection change is reported by hand;
            // without it the unit type would not follow.
            SendMessageA(general, WM_COMMAND, MAKEWPARAM(kUnitTypeList, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(general, kUnitTypeList)));
            TypeAndEnter(general, kUnitScaleEdit, "2.5");
            // Read while the dialog is still open, which proves that the change takes effect
            // before OK or Cancel.
            GetMasterUnitInfo(&liveType, &liveScale);
            // Page 0 is already current, so the first case needs no change of tab.
            if (c.pageAtEnd)
                ChooseTab(frame, c.pageAtEnd);
            SendMessageA(frame, c.message, c.command, 0);
        });
        EXPECT_EQ(2, liveType) << c.pageAtEnd;
        EXPECT_EQ(2.5f, liveScale) << c.pageAtEnd;
        int type = -1;
        float scale = 0.0f;
        GetMasterUnitInfo(&type, &scale);
        EXPECT_EQ(0, type) << c.pageAtEnd;
        EXPECT_EQ(1.0f, scale) << c.pageAtEnd;
    }
}

TEST_F(PreferencesDialogTest, AUnitScaleOfZeroOrTextIsRefused)
{
    // 1.5 is not the usual 1.0, so a refusal that fell back to a default would be noticed.
    SetMasterUnitInfo(0, 1.5f);
    for (const char* typed : {"0", "-2", "abc"}) {
        std::string shown;
        Run([&](HWND frame) {
            TypeAndEnter(Page(frame, 0), kUnitScaleEdit, typed);
            // Taken right after Enter and before OK: the field itself must already show the old
            // scale again, with three decimals.
            shown = Text(Page(frame, 0), kUnitScaleEdit);
            SendMessageA(frame, WM_COMMAND, IDOK, 0);
        });
        int type = -1;
        float scale = 0.0f;
        GetMasterUnitInfo(&type, &scale);
        EXPECT_EQ(1.5f, scale) << typed;
        EXPECT_EQ("1.500", shown) << typed;
    }
}

TEST_F(PreferencesDialogTest, TypingADistanceOrAResolutionMovesThePrecisionSlider)
{
    SetMasterUnitInfo(0, 1.0f);
    // A default display setting makes the distances appear as bare numbers, which the expected
    // strings rely on.
    DispInfo generic;
    SetUnitDisplayInfo(&generic);
    // 3 lies between 2 and 4, hence position 12. 20000000 is beyond 16777215, so the slider stops
    // at 34 while the text stays as typed. A resolution of 1 gives back 16777215, and 1e30 has no
    // distance that can be shown, so a message takes its place.
    const struct {
        int edit;
        const char* typed;
        int slider;
        const char* distance;
    } cases[] = {
        {kDistanceEdit, "3", 12, "3"},
        {kDistanceEdit, "20000000", 34, "20000000"},
        {kResolutionEdit, "1", 34, "16777215"},
        {kResolutionEdit, "1e30", 34, "Exceeds Display Limit"},
    };
    for (const auto& c : cases) {
        int slider = -1;
        std::string distance;
        Run([&](HWND frame) {
            HWND general = Page(frame, 0);
            // Each run starts at distance 1, position 11. Every expected position differs from it,
            // so a slider that did not move fails.
            EXPECT_EQ(11, SendDlgItemMessageA(general, kPrecisionSlider, TBM_GETPOS, 0, 0));
            TypeAndEnter(general, c.edit, c.typed);
            slider = static_cast<int>(SendDlgItemMessageA(general, kPrecisionSlider, TBM_GETPOS, 0, 0));
            distance = Text(general, kDistanceEdit);
            SendMessageA(frame, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(c.slider, slider) << c.typed;
        EXPECT_EQ(c.distance, distance) << c.typed;
    }
}

// The precision figures are bare numbers ("1", "0.0000001192",
// "16777215"): each has its label just above it or before it.
TEST_F(PreferencesDialogTest, EachPrecisionFigureHasItsLabel)
{
    // Finding labels by their place on the page, and not by an id, tests what the user sees next
    // to each figure.
    const struct {
        int figure;
        const char* label;
    } cases[] = {{kDistanceEdit, "Distance:"}, {kResolutionEdit, "Resolution:"}, {1271, "Largest exact integer:"}};
    std::vector<std::string> found;
    Run([&](HWND frame) {
        HWND general = Page(frame, 0);
        for (const auto& c : cases) {
            RECT figure;
            GetWindowRect(GetDlgItem(general, c.figure), &figure);
            std::string label;
            // Goes through all direct children of the page. The search does not stop at a match,
            // so if two labels qualified the later one would win.
            for (HWND child = GetWindow(general, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT at;
                GetWindowRect(child, &at);
                // Above means sharing the left edge and ending less than 8 pixels higher: with the
                // figure's top at 105, a label ending at 100 qualifies and one ending at 95 does
                // not.
                const bool above = at.bottom <= figure.top && figure.top - at.bottom < 8 && at.left == figure.left;
                // Before means ending at or left of the figure's left edge with exactly the same
                // top.
                const bool before = at.right <= figure.left && at.top == figure.top;
                char text[64] = {};
                char className[16] = {};
                GetWindowTextA(child, text, sizeof text);
                GetClassNameA(child, className, sizeof className);
                // Requires a static control with text, which rules out edits, frames without a
                // caption and other neighbours that happen to fit the geometry.
                if ((above || before) && text[0] && lstrcmpiA(className, "Static") == 0)
                    label = text;
            }
            // An empty string is added when nothing matched, so the found labels stay lined up
            // with the cases.
            found.push_back(label);
        }
        SendMessageA(frame, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ((std::vector<std::string>{"Distance:", "Resolution:", "Largest exact integer:"}), found);
}

// ---- the files page ----

constexpr int kFilesPage = 3;
constexpr int kRecentSpinner = 1146;
constexpr int kBackupMinutesEdit = 1115;
constexpr int kLogDaysSpinner = 1149;
constexpr int kLogSizeSpinner = 1272;
// The three radio ids must stay consecutive, with this one first and the size radio last, because
// ClickRadio passes them as a range.
constexpr int kKeepLogRadio = 1184;
constexpr int kLogDaysRadio = 1185;
constexpr int kLogSizeRadio = 1186;
constexpr int kUnsupportedCheck = 1235;

// A spinner that cannot be found counts as disabled, so a wrong id fails the cases that expect it
// enabled.
bool SpinnerEnabled(HWND page, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    const bool on = spinner && spinner->IsEnabled();
    ReleaseISpinner(spinner);
    return on;
}

void ClickRadio(HWND page, int id)
{
    // Ticks the one radio and clears the rest of the range, but tells the page nothing; the
    // message after it does that.
    CheckRadioButton(page, kKeepLogRadio, kLogSizeRadio, id);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// The system log belongs to the whole process, and the page changes it even when the dialog is
// cancelled. Its four settings are therefore captured before the test and written back after it.
class FilesPageTest : public PreferencesDialogTest {
  protected:
    void TearDown() override
    {
        GetAutoBackup().Reset();
        SystemLog* log = GetSystemLog();
        log->SetLogTypes(m_log.types);
        log->SetLongevity(m_log.longevity);
        log->SetLogDays(m_log.days);
        log->SetLogSize(m_log.size);
        // The base comes last because it detaches the application and the ini file that the lines
        // above may still work with.
        PreferencesDialogTest::TearDown();
    }
    // Runs the dialog on the files page.
    void OnFilesPage(const std::function<void(HWND frame, HWND page)>& drive)
    {
        // Opening directly on the files page matters, since a page that was never shown applies
        // nothing.
        SetPrefsStartPage(kFilesPage);
        Run([&](HWND frame) { drive(frame, Page(frame, kFilesPage)); });
    }
    // A snapshot taken by its constructor, so that TearDown has something to restore whatever the
    // test did.
    struct SystemLogSettings {
        explicit SystemLogSettings(SystemLog* log)
            : types(log->GetLogTypes()), longevity(log->GetLongevity()), days(log->GetLogDays()),
              size(log->GetLogSize())
        {
        }
        DWORD types;
        int longevity;
        DWORD days;
        DWORD size;
    };
    // Initialised when the fixture is constructed, which is before SetUp and the test body can
    // touch the log.
    SystemLogSettings m_log{GetSystemLog()};
};

// Each way of trimming the log enables its own limit only; the log takes
// the settings when the page is hidden, and keeps them through Cancel.
TEST_F(FilesPageTest, TheLogRadiosEnableTheirLimitAndHidingThePageHandsThemOver)
{
    // The last column is the longevity each radio stands for: 0 keeps everything, 1 trims by days
    // and 2 by size. Keeping everything enables neither limit.
    const struct {
        int radio;
        bool days;
        bool size;
        int longevity;
    } cases[] = {{kLogDaysRadio, true, false, 1}, {kLogSizeRadio, false, true, 2}, {kKeepLogRadio, false, false, 0}};
    for (const auto& c : cases) {
        bool daysOn = false;
        bool sizeOn = false;
        OnFilesPage([&](HWND frame, HWND page) {
            ClickRadio(page, c.radio);
            daysOn = SpinnerEnabled(page, kLogDaysSpinner);
            sizeOn = SpinnerEnabled(page, kLogSizeSpinner);
            // Both limits are set whether or not their spinner is enabled, and both values must
            // arrive in the log.
            SetSpinnerValue(page, kLogDaysSpinner, 30);
            SetSpinnerValue(page, kLogSizeSpinner, 512);
            // Leaving the page is what hands the settings over. The Cancel that follows must not
            // take them back.
            ChooseTab(frame, 0);
            SendMessageA(frame, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(c.days, daysOn) << c.radio;
        EXPECT_EQ(c.size, sizeOn) << c.radio;
        EXPECT_EQ(c.longevity, GetSystemLog()->GetLongevity()) << c.radio;
    }
    EXPECT_EQ(30u, GetSystemLog()->GetLogDays());
    EXPECT_EQ(512u, GetSystemLog()->GetLogSize());
}

// The ini file starts empty, so the page shows its defaults and the keys found afterwards come
// from this one OK.
TEST_F(FilesPageTest, ApplyHoldsTheBackupIntervalToItsRangeAndWritesTheKeysTheStartReads)
{
    bool unsupportedShown = false;
    OnFilesPage([&](HWND frame, HWND page) {
        unsupportedShown = IsDlgButtonChecked(page, kUnsupportedCheck) == BST_CHECKED;
        // 0.005 minutes is below the smallest interval allowed and must be raised to 0.01, both in
        // the running backup and in the file.
        TypeAndEnter(page, kBackupMinutesEdit, "0.005");
        SetSpinnerValue(page, kRecentSpinner, 0);
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(unsupportedShown) << "a missing key shows the option on";
    EXPECT_FLOAT_EQ(0.01f, GetAutoBackup().GetMinutes());
    char text[32] = "";
    GetPrivateProfileStringA("Performance", "ABInterval", "", text, sizeof text, m_ini.c_str());
    EXPECT_FLOAT_EQ(0.01f, static_cast<float>(std::atof(text)));
    // Zero is a valid count of recent files and must be kept as 0, not replaced by a default.
    EXPECT_EQ(0, GetRecentFileCount());
    EXPECT_EQ(0, IniInt("Filelist", "FileCount"));
    EXPECT_EQ(1, IniInt("Performance", "ShowUnsupportedObjects"));
    // The last two keys are checked for presence alone; their values depend on defaults this test
    // does not fix.
    EXPECT_NE(-1, IniInt("Performance", "AutoBackup"));
    EXPECT_NE(-1, IniInt("Performance", "AutoIncrement"));
}

// The test plug-ins' colour picker, loaded as the program loads it.
class ColourPickerChoice : public PreferencesDialogTest {
  protected:
    void SetUp() override
    {
        // The base goes first because it makes m_app the current application, and the classes are
        // loaded into that.
        PreferencesDialogTest::SetUp();
        char program[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string plugins = program;
        plugins = plugins.substr(0, plugins.find_last_of('\\')) + "\\plugins";
        // The core's own classes, as the program's start registers them.
        m_app.m_dllDir.AddBuiltinClasses();
        ASSERT_EQ(1, m_app.m_dllDir.LoadDllsFromDir(plugins.c_str(), "TestPlugins.dlo"));
        // Checks that the plug-in's picker is registered. If it is not, the test body is skipped,
        // but TearDown still runs.
        ASSERT_NE(nullptr, GetSecondWord()->FindClass(COLPICK_CLASS_ID, kTestPicker));
    }
    void TearDown() override
    {
        // No picker from the plug-in may stay current once its library, and with it the picker's
        // code, is unloaded.
        SetCurColPick(nullptr);
        m_app.m_dllDir.UnloadAllDlls();
        PreferencesDialogTest::TearDown();
    }
    // Runs the dialog choosing the picker list's entry `name` ("" keeps the
    // selection); the entries the list offered.
    std::vector<std::string> ChoosePicker(const std::string& name)
    {
        std::vector<std::string> offered;
        shownChosen.clear();
        Run([&](HWND frame) {
            HWND list = GetDlgItem(Page(frame, 0), kPickerList);
            for (int i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
                char text[64] = "";
                SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                offered.push_back(text);
                // Noted before the selection is changed below, so it is the choice the page itself
                // made on opening.
                if (SendMessageA(list, CB_GETCURSEL, 0, 0) == i)
                    shownChosen = text;
            }
            if (!name.empty())
                SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
            SendMessageA(frame, WM_COMMAND, IDOK, 0);
        });
        // Sorted so that the comparison does not depend on the order in which the classes were
        // registered.
        std::sort(offered.begin(), offered.end());
        return offered;
    }
    // The entry the list showed chosen when the dialog opened.
    std::string shownChosen;
};

TEST_F(ColourPickerChoice, ChoosingAPickerMakesItCurrentAndTheNextStartReadsItBack)
{
    // The test has to begin with no current picker, as the first run expects the core's picker to
    // be shown chosen in that case.
    ASSERT_EQ(nullptr, GetCurColPick());
    // The core's own picker is listed beside the plug-in's, and chosen while
    // no other is current.
    EXPECT_EQ((std::vector<std::string>{"Default Color Picker", "Test Picker"}), ChoosePicker("Test Picker"));
    EXPECT_EQ("Default Color Picker", shownChosen);
    ColPick* chosen = GetCurColPick();
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(kTestPicker, chosen->ClassID());
    // Both halves of the class id are stored as integers. The second is 0, which still differs
    // from the -1 of a missing key.
    EXPECT_EQ(static_cast<int>(kTestPicker.PartA()), IniInt("ColorPicker", "ClassID_A"));
    EXPECT_EQ(0, IniInt("ColorPicker", "ClassID_B"));

    // The picker already current: nothing is made and nothing written.
    const long writes = IniFileWriteCount();
    ChoosePicker("Test Picker");
    // Compares pointers, not class ids: a second picker of the same class would mean that one had
    // been made needlessly.
    EXPECT_EQ(chosen, GetCurColPick());
    // Plants a false id as a marker. If OK rewrote the picker's keys without a change, the 7 would
    // be gone.
    WritePrivateProfileStringA("ColorPicker", "ClassID_A", "7", m_ini.c_str());
    ChoosePicker("");
    EXPECT_EQ(7, IniInt("ColorPicker", "ClassID_A"));
    EXPECT_LT(0, IniFileWriteCount() - writes); // the page's other keys

    // The start-up read makes the named class's picker current.
    SetCurColPick(nullptr);
    // Replaces the marker with the real id. The other half is still the 0 written when the picker
    // was first chosen.
    WritePrivateProfileStringA("ColorPicker", "ClassID_A", std::to_string(kTestPicker.PartA()).c_str(), m_ini.c_str());
    ReadStartupPreferences();
    ASSERT_NE(nullptr, GetCurColPick());
    EXPECT_EQ(kTestPicker, GetCurColPick()->ClassID());

    // The core's picker chosen back is current and kept for the next start.
    ChoosePicker("Default Color Picker");
    ASSERT_NE(nullptr, GetCurColPick());
    // The core's picker is now an explicit choice with its id in the file, unlike at the start,
    // where it was merely shown because nothing was current.
    EXPECT_EQ(CORE_COLPICK_CLASS_ID, GetCurColPick()->ClassID());
    EXPECT_EQ(static_cast<int>(CORE_COLPICK_CLASS_ID.PartA()), IniInt("ColorPicker", "ClassID_A"));
}

} // namespace
} // namespace prefsdialog
