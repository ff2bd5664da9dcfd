// The viewports page in the real dialog through the modal seam: what apply
// hands over and writes, the ghost type's radio group, the light
// attenuation switch and the driver's capabilities, over one viewport with
// a headless graphics window.
#include <app/prefs/PreferencesDialog.h>

#include <services/TabbedDialog.h>
#include <services/testing/PlaneViewServices.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <drawsy/GraphicsWindow.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/services/UnitChoices.h>
#include <pravel/ConfigManager.h>
#include <vertane/MeshDisplay.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace viewportspagetest {
namespace {

// Opens the real preferences dialog on the viewports page, works its controls and checks what OK
// passes to the program and writes to the Performance section of a temporary ini file. OnPage does
// the whole round: it queues the test's function, runs the dialog, and sends IDOK after the
// function returns. Whatever depends on the open page is therefore copied into locals inside the
// function, while applied values are checked after OnPage. The fixture supplies a viewport with a
// null-driver graphics window and restores the global settings that the tests change.
constexpr int kViewportsPage = 5;
constexpr int kVisEdgeCheck = 1022;
constexpr int kBufferCachingCheck = 1130;
constexpr int kLightAttenCheck = 1140;
constexpr int kSensitivitySpinner = 1144;
constexpr int kGhostBeforeRadio = 1190;
constexpr int kGhostAfterRadio = 1191;
constexpr int kGhostBothRadio = 1192;
constexpr int kConfigureDriverButton = 1215;
constexpr int kColorBufferCapability = 3;
constexpr int kConfigureCapability = 7;

// BM_CLICK acts like a user's click, so the button changes its own state and notifies its parent.
// SendMessage returns only after that is handled, so the state can be read on the next line.
void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class ViewportsPageTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_speed = GetPerspMouseSpeed();
        m_visEdge = getUseVisEdge();
        GWinSetup setup;
        setup.type = kGWDriverNull;
        m_views.view.gw = createGW(nullptr, setup);
        ASSERT_NE(nullptr, m_views.view.gw);
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // Both overrides go to -1, outside the 0 and 1 that the tests set, so a forced capability
        // does not carry over into the next test.
        for (int capability : {kColorBufferCapability, kConfigureCapability})
            SetGWSupportOverride(capability, -1);
        m_views.view.gw->DeleteThis();
        // m_views is destroyed only after TearDown, so its view must not keep a pointer to the
        // deleted window.
        m_views.view.gw = nullptr;
        SetPerspMouseSpeed(m_speed);
        setUseVisEdge(m_visEdge);
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
    }
    // Runs the preferences on the viewports page with `drive` on it, then OK.
    void OnPage(const std::function<void(HWND page)>& drive)
    {
        SetPrefsStartPage(kViewportsPage);
        ModalAnswer answer;
        answer.drive = [&](HWND frame) {
            drive(TabbedDialog::Of(frame)->PageWindow(kViewportsPage));
            // Sent here and not by the tests. An ASSERT that fails inside drive leaves only that
            // function, so the dialog still closes.
            SendMessageA(frame, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(answer);
        RunPreferencesDialog(nullptr);
        // An answer still pending would mean that the dialog never ran and drive was not called.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        Modal::ClearAnswers();
    }
    // A missing key reads as "-", which tells a key that was never written from one holding 0.
    std::string Ini(const char* key)
    {
        char text[32] = "";
        GetPrivateProfileStringA("Performance", key, "-", text, sizeof text, m_ini.c_str());
        return text;
    }

    lumotest::TempDir m_dir;
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    PlaneViewServices m_views{100, 1.0f};
    float m_speed = 0.0f;
    int m_visEdge = 1;
};

// The sensitivity is the speed's negative both ways; the visible-edge box
// applies what it shows; a light attenuation switched and switched back
// leaves the light list and its key alone.
TEST_F(ViewportsPageTest, ApplyHandsOverTheShownValuesAndWritesTheirKeys)
{
    // Starting at -40, the spinner must show 40; entering 100 must then store -100.
    SetPerspMouseSpeed(-40.0f);
    setUseVisEdge(1);
    float shown = 0.0f;
    BOOL visEdgeShown = FALSE;
    OnPage([&](HWND page) {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, kSensitivitySpinner));
        ASSERT_NE(nullptr, spinner);
        shown = spinner->GetFVal();
        spinner->SetValue(100.0f, FALSE);
        ReleaseISpinner(spinner);
        visEdgeShown = IsDlgButtonChecked(page, kVisEdgeCheck);
        // The box starts checked because the setting is 1, so one click turns it off and 0 is
        // applied and written.
        Click(page, kVisEdgeCheck);
        Click(page, kLightAttenCheck);
        // The second click brings the box back to its initial state. With no net change, its key
        // must stay absent from the file, which the "-" below confirms.
        Click(page, kLightAttenCheck);
    });
    EXPECT_FLOAT_EQ(40.0f, shown);
    EXPECT_FLOAT_EQ(-100.0f, GetPerspMouseSpeed());
    // Compared as a number, so the count of decimals in the file does not matter.
    EXPECT_FLOAT_EQ(-100.0f, static_cast<float>(std::atof(Ini("PerspMouseSens").c_str())));
    EXPECT_TRUE(visEdgeShown);
    EXPECT_EQ(0, getUseVisEdge());
    EXPECT_EQ("0", Ini("VisEdgeMethod"));
    EXPECT_EQ("-", Ini("VptLightAtten"));
    EXPECT_EQ("1", Ini("ZoomAboutMouse")) << "the start-up reader's key";
}

TEST_F(ViewportsPageTest, TheGhostTypeIsTheClickedButtonOfTheThree)
{
    bool alone = false;
    OnPage([&](HWND page) {
        Click(page, kGhostBothRadio);
        // Read while the page is still open, since the buttons are gone once OnPage returns.
        alone = IsDlgButtonChecked(page, kGhostBothRadio) && !IsDlgButtonChecked(page, kGhostBeforeRadio) &&
                !IsDlgButtonChecked(page, kGhostAfterRadio);
    });
    EXPECT_TRUE(alone);
    // The third button of the group is stored as 3.
    EXPECT_EQ("3", Ini("GhostType"));
}

TEST_F(ViewportsPageTest, TheDriversCapabilitiesEnableCachingAndConfiguration)
{
    const struct {
        int color;
        int configure;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The four cases cover each combination of the two capabilities, so a control that followed
    // the wrong one would fail: with {1, 0} caching must be enabled and configuration disabled.
    for (const auto& c : cases) {
        // The overrides come before OnPage because each case opens a new dialog, whose page has to
        // find them already in place.
        SetGWSupportOverride(kColorBufferCapability, c.color);
        SetGWSupportOverride(kConfigureCapability, c.configure);
        // Neither 0 nor 1, so a case whose function never ran cannot pass.
        BOOL caching = -1;
        BOOL configure = -1;
        OnPage([&](HWND page) {
            caching = IsWindowEnabled(GetDlgItem(page, kBufferCachingCheck));
            configure = IsWindowEnabled(GetDlgItem(page, kConfigureDriverButton));
        });
        EXPECT_EQ(c.color, caching) << c.color << c.configure;
        EXPECT_EQ(c.configure, configure) << c.color << c.configure;
    }
}

} // namespace
} // namespace viewportspagetest
