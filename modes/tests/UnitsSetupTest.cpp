// The Units Setup dialog driven through the modal seam on its real
// template: the enabling rules, OK and the close box applying, Cancel,
// the custom name's length and a custom value of 0, and the ini keys; the
// home grid plane's ray mapping.
#include <modes/UnitsSetup.h>

#include <services/neutral/NeutralFileServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/services/UnitChoices.h>

#include <modal/ModalQuestion.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The table below also clicks a fourth radio, id 1000, the one that enables none of the choices.
constexpr int kMetricRadio = 1001;
constexpr int kUSRadio = 1002;
constexpr int kCustomRadio = 1003;

// CheckDlgButton sets the button without a WM_COMMAND, so the notification a real click sends is
// sent by hand. SendMessage returns once the dialog procedure has handled it, so a caller may
// check the controls at once.
void Click(HWND dialog, int id)
{
    CheckDlgButton(dialog, id, BST_CHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// CB_SETCURSEL does not raise CBN_SELCHANGE either; without the second message the dialog would
// not learn of the new choice.
void ChooseUS(HWND dialog, int choice)
{
    SendDlgItemMessageA(dialog, 1158, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1158, CBN_SELCHANGE), 0);
}

// Answers false for an id the dialog lacks too, so only a row that expects true shows that the
// control is there.
bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// The units and the ini path outlive a single test, so both are saved and put back around each
// one. Every test gets a new fixture and so an ini file in a directory of its own.
class UnitsSetupTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_saved = getCfgMgr()->getIniFile();
        // Redirected before any dialog runs, so the keys an OK writes land in the test's own file.
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"units.ini")).c_str());
        GetUnitDisplayInfo(&m_before);
        m_usBefore = GetUSDefaultUnit();
    }
    void TearDown() override
    {
        // The units go back while the ini path is still the test's, so a write caused by restoring
        // them cannot reach the saved file.
        SetUnitDisplayInfo(&m_before);
        SetUSDefaultUnit(m_usBefore);
        getCfgMgr()->setIniFile(m_saved.c_str());
    }
    // Runs the dialog with the driver; answers its result.
    static INT_PTR Run(std::function<void(HWND)> drive)
    {
        // Queued before the dialog opens, because ModalDialogBoxA does not return until the dialog
        // has ended. Each driver here therefore finishes with a message that closes it: IDOK,
        // IDCANCEL or WM_CLOSE.
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
        return ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kUnitsSetupDialog), nullptr,
                               UnitsSetupDlgProc, 0);
    }
    static DispInfo Current()
    {
        DispInfo info;
        GetUnitDisplayInfo(&info);
        return info;
    }

    // Destroyed with the fixture, after TearDown has pointed the config manager elsewhere.
    lumotest::TempDir m_dir;
    std::string m_saved;
    DispInfo m_before;
    int m_usBefore = 0;
};

TEST_F(UnitsSetupTest, EachDisplayTypeEnablesItsOwnChoices)
{
    // Within the US type, choices 0, 2 and 4 enable the fraction list and 4 and 5 the default
    // unit. The last row leaves US choice 4 selected under the custom radio, to show that the
    // choice counts only while its own type is checked.
    const struct {
        int radio;
        int usChoice;
        bool metric, us, fraction, defaultUnit, custom;
    } cases[] = {
        {1000, 0, false, false, false, false, false},        {kMetricRadio, 0, true, false, false, false, false},
        {kUSRadio, 0, false, true, true, false, false},      {kUSRadio, 1, false, true, false, false, false},
        {kUSRadio, 2, false, true, true, false, false},      {kUSRadio, 3, false, true, false, false, false},
        {kUSRadio, 4, false, true, true, true, false},       {kUSRadio, 5, false, true, false, true, false},
        {kCustomRadio, 4, false, false, false, false, true},
    };
    Run([&](HWND dialog) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.radio) + " US " + std::to_string(c.usChoice));
            // The choice comes first, so the enabling seen below is that of the radio clicked with
            // this choice already in place.
            ChooseUS(dialog, c.usChoice);
            Click(dialog, c.radio);
            EXPECT_EQ(c.metric, Enabled(dialog, 1157));
            EXPECT_EQ(c.us, Enabled(dialog, 1158));
            EXPECT_EQ(c.fraction, Enabled(dialog, 1159));
            EXPECT_EQ(c.defaultUnit, Enabled(dialog, 1607));
            EXPECT_EQ(c.defaultUnit, Enabled(dialog, 1609));
            EXPECT_EQ(c.custom, Enabled(dialog, 1004));
            EXPECT_EQ(c.custom, Enabled(dialog, 1160));
        }
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(UnitsSetupTest, OkAndTheCloseBoxApplyAndCancelChangesNothing)
{
    const DispInfo start = Current();
    EXPECT_EQ(IDCANCEL, Run([](HWND dialog) {
                  Click(dialog, kMetricRadio);
                  SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
              }));
    EXPECT_EQ(start.dispType, Current().dispType);

    EXPECT_EQ(IDOK, Run([](HWND dialog) {
                  Click(dialog, kMetricRadio);
                  // Sent without a CBN_SELCHANGE: the dialog has to read the metric list when it
                  // applies, which the metricDisp of 1 below confirms.
                  SendDlgItemMessageA(dialog, 1157, CB_SETCURSEL, 1, 0);
                  SendMessageA(dialog, WM_CLOSE, 0, 0);
              }));
    EXPECT_EQ(UNITDISP_METRIC, Current().dispType);
    EXPECT_EQ(1, Current().metricDisp);

    Run([](HWND dialog) {
        Click(dialog, kUSRadio);
        // Choice 4 is one of the two that enable the default unit controls, so it precedes the
        // click on 1608, which stands for inches.
        ChooseUS(dialog, 4);
        Click(dialog, 1608);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(UNITDISP_US, Current().dispType);
    EXPECT_EQ(4, Current().usDisp);
    EXPECT_EQ(US_DEFAULT_UNIT_INCHES, GetUSDefaultUnit());
}

// A long name is cut to 31 characters; a custom value of 0 would divide
// every custom length by it, so the value before stays.
TEST_F(UnitsSetupTest, TheCustomUnitKeepsAShortNameAndAPositiveValue)
{
    const std::string longName(40, 'n');
    Run([&](HWND dialog) {
        Click(dialog, kCustomRadio);
        SetDlgItemTextA(dialog, 1005, longName.c_str());
        SetDlgItemTextA(dialog, 1004, "2.5");
        SendDlgItemMessageA(dialog, 1160, CB_SETCURSEL, 5, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(std::string(31, 'n'), Current().customName.data());
    // Exact comparison works because 2.5 has an exact binary form.
    EXPECT_EQ(2.5f, Current().customValue);
    // Zero, a negative number and text that is no number. The type is still custom from the first
    // run, so these drivers need not click the radio.
    for (const char* bad : {"0", "-3", "x"}) {
        Run([&](HWND dialog) {
            SetDlgItemTextA(dialog, 1004, bad);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(2.5f, Current().customValue) << bad;
    }

    ConfigManager* config = getCfgMgr();
    // The reads below look in the section selected here.
    config->setSection("Performance");
    const struct {
        const char* key;
        int value;
    } ints[] = {{"UnitDispType", UNITDISP_CUSTOM}, {"UnitDispCustomUnit", 5}, {"USDefaultUnit", GetUSDefaultUnit()}};
    for (const auto& k : ints) {
        int stored = -7;
        EXPECT_TRUE(config->getInt(k.key, &stored)) << k.key;
        EXPECT_EQ(k.value, stored) << k.key;
    }
    // This test never chooses these three, so only their presence is checked. As the ini file is
    // new, finding them means that applying a custom unit writes the other types' keys as well.
    for (const char* key : {"UnitDispMetricType", "UnitDispUSType", "UnitDispUSFraction"}) {
        int stored = -7;
        EXPECT_TRUE(config->getInt(key, &stored)) << key;
    }
    // Large enough for all 40 characters, so a name stored uncut would show up instead of being
    // shortened by this buffer.
    char name[64] = "";
    EXPECT_TRUE(config->getString("UnitDispCustomName", name, sizeof name));
    EXPECT_EQ(std::string(31, 'n'), name);
    float value = 0.0f;
    EXPECT_TRUE(config->getFloat("UnitDispCustomValue", &value));
    EXPECT_EQ(2.5f, value);
}

TEST(HomeGridPlaneRay, ARayAlongThePlaneMeetsItAtTheOrigin)
{
    Viewport vp;
    vp.width = 400;
    vp.height = 300;
    vp.perspective = 1;
    vp.viewType = kViewPerspective;
    Matrix3 viewToWorld;
    // A quarter turn about X makes the view look level from a height of 50, so the ray through the
    // centre pixel (200, 150) runs parallel to the grid and has no real meeting point.
    viewToWorld.RotateX(1.5707964f);
    viewToWorld.SetTrans(Point3(5.0f, 7.0f, 50.0f));
    vp.SetViewportTM(Inverse(viewToWorld));
    const Point3 along = IntersectHomeGridPlane(vp, IPoint2(200, 150));
    EXPECT_EQ(Point3(0.0f, 0.0f, 0.0f), along);

    // Unrotated, the view looks down world Z, so the centre ray from (5, 7, 50) lands at (5, 7,
    // 0).
    Matrix3 down;
    down.SetTrans(Point3(5.0f, 7.0f, 50.0f));
    vp.SetViewportTM(Inverse(down));
    const Point3 below = IntersectHomeGridPlane(vp, IPoint2(200, 150));
    EXPECT_NEAR(5.0f, below.x, 1e-3f);
    EXPECT_NEAR(7.0f, below.y, 1e-3f);
    EXPECT_NEAR(0.0f, below.z, 1e-3f);
}

// The cursor's point on the active construction plane: one world unit per
// pixel, the plane moved up by 3; inside the active viewport's window the
// answer is true, outside only while that window holds the capture.
class CursorPanel : public NeutralViewportServices {
  public:
    Viewport* GetActiveViewport() override { return vp; }
    int GetActiveViewportIndex() override { return vp ? 0 : -1; }
    HWND GetViewportWindow(int) override { return window; }
    // Screen y grows downwards and world y upwards, hence the sign: pixel (20, 30) becomes (20,
    // -30, 0). The height is left at 0, so a 3 in an answer can come only from the plane's
    // transform.
    void GetPointOnConstructionPlane(Viewport*, const IPoint2& p, Point3* out) override
    {
        *out = Point3(static_cast<float>(p.x), static_cast<float>(-p.y), 0.0f);
    }
    Viewport* vp = nullptr;
    HWND window = nullptr;
};

class CursorPlane : public NeutralFileServices {
  public:
    void GetActiveConstructionTM(Matrix3& out) override
    {
        // SetTrans replaces just the translation, so the rest of the caller's matrix has to be
        // reset first.
        out.IdentityMatrix();
        out.SetTrans(Point3(0.0f, 0.0f, 3.0f));
    }
};

TEST(CursorWorldPoint, InsideTheActiveViewportOrWhileItHoldsTheCapture)
{
    CursorPanel panel;
    CursorPlane plane;
    InstallViewportServices(&panel);
    InstallFileServices(&plane);
    // Filled with nines so that the zeros expected after the failed call must have been written by
    // it.
    Point3 out(9, 9, 9);
    EXPECT_FALSE(CursorWorldPoint(IPoint2(10, 10), out)) << "no active viewport";
    EXPECT_EQ(Point3(0, 0, 0), out);

    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 150, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    Viewport vp;
    vp.width = 200;
    vp.height = 150;
    panel.vp = &vp;
    panel.window = window;
    POINT origin{0, 0};
    // CursorWorldPoint takes screen coordinates; offsets from the client corner keep the expected
    // points independent of where the window stands.
    ClientToScreen(window, &origin);
    EXPECT_TRUE(CursorWorldPoint(IPoint2(origin.x + 20, origin.y + 30), out));
    EXPECT_EQ(Point3(20, -30, 3), out);
    // 250 is beyond the window's width of 200.
    EXPECT_FALSE(CursorWorldPoint(IPoint2(origin.x + 250, origin.y + 30), out));
    EXPECT_EQ(Point3(250, -30, 3), out) << "the point is answered all the same";
    SetCapture(window);
    // Whether the capture was really obtained decides the expected answer, so the check also holds
    // where SetCapture has no effect.
    const bool captured = GetCapture() == window;
    EXPECT_EQ(captured, CursorWorldPoint(IPoint2(origin.x + 250, origin.y + 30), out) != FALSE);
    ReleaseCapture();
    DestroyWindow(window);
    // Both services live on this test's stack, so they are uninstalled before it returns.
    InstallFileServices(nullptr);
    InstallViewportServices(nullptr);
}

} // namespace
