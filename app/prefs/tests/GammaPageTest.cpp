// The gamma settings: the start-up read, the page's apply (what it writes
// and whom it tells) and the two swatches a user matches by eye.
#include <app/prefs/GammaPreferences.h>
#include <app/prefs/PreferencesDialog.h>

#include <services/TabbedDialog.h>

#include <render/RenderGlobals.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Gamma.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace gammapage {
namespace {

// These tests follow the gamma settings between the ini file, the global gammaMgr and the dialog's
// gamma page. The fixture copies the manager, gives it known values and puts the copy back
// afterwards. It also registers a listener whose count shows whether the file side was told of a
// change. The page tests run the dialog through OnGammaPage, and their drive has to end the dialog
// itself with OK or Cancel.
constexpr int kEnableCheck = 1123;
constexpr int kDisplaySpinner = 1125;
constexpr int kPatternSwatch = 1126;
constexpr int kGreySwatch = 1127;
constexpr int kInputSpinner = 1133;
constexpr int kOutputSpinner = 1135;

// Kept at file level because the callback is a plain function. SetUp zeroes it, and so does each
// case that counts afresh.
int s_bitmapNotes = 0;

void CountBitmapNote(void*, NotifyInfo*)
{
    ++s_bitmapNotes;
}

class GammaTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_saved = gammaMgr;
        gammaMgr.Enable(TRUE);
        // The three gammas start equal, so a value that moves, or one that should have stayed,
        // stands out from 2.2.
        gammaMgr.SetDisplayGamma(2.2f);
        gammaMgr.SetFileInGamma(2.2f);
        gammaMgr.SetFileOutGamma(2.2f);
        s_bitmapNotes = 0;
        // The callback and this together identify the registration, so TearDown has to pass the
        // same pair to remove it.
        RegisterNotification(CountBitmapNote, this, NOTIFY_BITMAP_CHANGED);
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        UnRegisterNotification(CountBitmapNote, this);
        gammaMgr = m_saved;
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
    }
    // Runs the preferences on the gamma page with `drive` on the page.
    void OnGammaPage(const std::function<void(HWND frame, HWND page)>& drive)
    {
        // Index 4 is the gamma tab, counted from zero; the same number fetches its page window
        // below.
        SetPrefsStartPage(4);
        ModalAnswer answer;
        answer.drive = [&](HWND frame) { drive(frame, TabbedDialog::Of(frame)->PageWindow(4)); };
        Modal::QueueAnswer(answer);
        RunPreferencesDialog(nullptr);
        Modal::ClearAnswers();
    }
    std::string Ini(const char* key)
    {
        char text[32] = "";
        // The default "-" marks a missing key, which keeps it apart from a key that is present but
        // empty.
        GetPrivateProfileStringA("Gamma", key, "-", text, sizeof text, m_ini.c_str());
        return text;
    }

    lumotest::TempDir m_dir;
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    GammaMgr m_saved;
};

void Spin(HWND page, int id, float value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    ASSERT_NE(nullptr, spinner);
    spinner->SetValue(value, TRUE);
    ReleaseISpinner(spinner);
}

// Each gamma covers one case: 1.8 is accepted, the absent input key leaves 2.2 alone, and 40 is
// refused so the output gamma also stays at 2.2.
TEST_F(GammaTest, TheStartReadTakesOnlyPresentKeysAndTheManagerRefusesOutOfRangeOnes)
{
    WritePrivateProfileStringA("Gamma", "DisplayGamma", "1.8", m_ini.c_str());
    WritePrivateProfileStringA("Gamma", "OutputGamma", "40", m_ini.c_str());
    WritePrivateProfileStringA("Gamma", "Enable", "0", m_ini.c_str());
    ReadGammaPreferences();
    EXPECT_FLOAT_EQ(1.8f, gammaMgr.GetDisplayGamma());
    EXPECT_FLOAT_EQ(2.2f, gammaMgr.GetFileInGamma());
    EXPECT_FLOAT_EQ(2.2f, gammaMgr.GetFileOutGamma());
    EXPECT_FALSE(gammaMgr.IsEnabled());
}

// What changed decides who hears of it; all five keys are written each time.
TEST_F(GammaTest, ApplyTellsTheDisplayOrTheFileSideOfWhatChanged)
{
    // The cases build on each other, as the manager is not reset between them. Output becomes 1.5,
    // then input 1.6, then display 1.7, which is why the display column still reads 2.2 in the
    // first two rows. Only the input gamma brings a bitmap notification.
    const struct {
        int spinner;
        float value;
        int bitmapNotes;
        float display;
    } cases[] = {
        {kOutputSpinner, 1.5f, 0, 2.2f},
        {kInputSpinner, 1.6f, 1, 2.2f},
        {kDisplaySpinner, 1.7f, 0, 1.7f},
    };
    for (const auto& c : cases) {
        s_bitmapNotes = 0;
        // A null key removes the whole section, so finding all five keys afterwards proves that
        // this run wrote them.
        WritePrivateProfileStringA("Gamma", nullptr, nullptr, m_ini.c_str());
        OnGammaPage([&](HWND frame, HWND page) {
            Spin(page, c.spinner, c.value);
            SendMessageA(frame, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(c.bitmapNotes, s_bitmapNotes) << c.spinner;
        EXPECT_FLOAT_EQ(c.display, gammaMgr.GetDisplayGamma()) << c.spinner;
        for (const char* key : {"Enable", "LoadEnableState", "DisplayGamma", "InputGamma", "OutputGamma"})
            EXPECT_NE("-", Ini(key)) << key;
    }
    // Set in the first case and written again by the later ones, the output gamma must still be
    // there. 1.5 is exact in binary, so plain equality will do.
    EXPECT_EQ(1.5f, static_cast<float>(std::atof(Ini("OutputGamma").c_str())));
}

TEST_F(GammaTest, UncheckingCorrectionGreysTheSpinnersAndSwitchesItOff)
{
    bool greyed = false;
    OnGammaPage([&](HWND frame, HWND page) {
        CheckDlgButton(page, kEnableCheck, BST_UNCHECKED);
        // CheckDlgButton changes the tick without notifying the page, so the click is reported
        // separately to make it grey the spinners.
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(kEnableCheck, BN_CLICKED), 0);
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, kDisplaySpinner));
        greyed = spinner && !spinner->IsEnabled();
        ReleaseISpinner(spinner);
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(greyed);
    EXPECT_FALSE(gammaMgr.IsEnabled());
    EXPECT_EQ("0", Ini("Enable"));
    // The display side hears of it, which takes the file side along.
    EXPECT_EQ(0, s_bitmapNotes);
}

// A pixel of what the swatch paints, as it paints for a print.
COLORREF PrintedPixel(HWND swatch, int x, int y)
{
    RECT client;
    GetClientRect(swatch, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and
    // one compatible with that would lose the colours.
    HBITMAP bits = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bits);
    // Asks the control to paint straight into this context, so the result does not depend on the
    // window being visible or uncovered.
    SendMessageA(swatch, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF pixel = GetPixel(dc, x, y);
    // The pixel has been read by now. The bitmap must be deselected before it is deleted, since
    // GDI does not delete one still selected into a context.
    SelectObject(dc, old);
    DeleteObject(bits);
    DeleteDC(dc);
    return pixel;
}

// The grey swatch shows half brightness corrected with the display gamma;
// the pattern swatch is half its pixels black.
TEST_F(GammaTest, TheGreySwatchIsHalfBrightnessCorrectedAndThePatternHalfOn)
{
    // Starts as the value GetPixel returns on failure, so an unread pixel is caught before its
    // channels are compared.
    COLORREF grey = CLR_INVALID;
    int lit = 0;
    int total = 0;
    OnGammaPage([&](HWND frame, HWND page) {
        grey = PrintedPixel(GetDlgItem(page, kGreySwatch), 5, 5);
        // Samples an 8 by 8 block four pixels in from the corner: 64 pixels, of which 32 must be
        // white.
        for (int y = 4; y < 12; ++y) {
            for (int x = 4; x < 12; ++x) {
                lit += PrintedPixel(GetDlgItem(page, kPatternSwatch), x, y) == RGB(255, 255, 255) ? 1 : 0;
                ++total;
            }
        }
        SendMessageA(frame, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_NE(CLR_INVALID, grey);
    // Half brightness at display gamma 2.2 is 255 * 0.5^(1/2.2), about 186.1. The tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(186, GetRValue(grey), 1);
    EXPECT_NEAR(186, GetGValue(grey), 1);
    EXPECT_NEAR(186, GetBValue(grey), 1);
    EXPECT_EQ(total / 2, lit);
}

} // namespace
} // namespace gammapage
