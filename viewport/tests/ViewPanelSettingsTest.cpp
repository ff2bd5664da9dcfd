// What the panel reads at creation (the graphics driver keys, the
// "Performance" keys, the home grid's colours), its time-change callback
// and what a change of the active viewport tells its neighbours.
#include <viewport/ViewPanel.h>

#include <scene/SceneServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One object plays all five neighbour services, so calls the panel makes to different services
// land in a single list in the order they were made. The overrides here record or answer what the
// tests look at; the other services come from the neutral base classes.
class Neighbours : public NeutralAppShellServices,
                   public NeutralModeServices,
                   public NeutralStatusServices,
                   public NeutralViewportServices,
                   public SceneServices {
  public:
    // Batch mode makes the panel pick the headless driver, so creating it needs no real graphics
    // driver.
    BOOL IsAppBatchMode() override { return TRUE; }
    void UpdateAllViewTransforms() override { calls.push_back("UpdateAllViewTransforms"); }
    void AddTimeChangeCallback(TimeChangeCallback* callback) override { timeCallback = callback; }
    // The pointer is cleared only when the same callback comes back. A null timeCallback after
    // destruction therefore proves that the panel removed the very object it had registered.
    void RemoveTimeChangeCallback(TimeChangeCallback* callback) override
    {
        if (callback == timeCallback)
            timeCallback = nullptr;
    }
    void GridSetIntensity(float value) override { intensity = value; }
    void GridSetWhiteOrigin(int on) override { whiteOrigin = on; }
    void GridSetUseGridColor(int on) override { useGridColor = on; }
    // The button number and state are joined into one text, for example "StatusSetButtonCheck 216
    // 1", so a whole run can be compared with a list of strings.
    void StatusSetButtonCheck(int button, BOOL on) override
    {
        if (button == kAdaptiveDegradationButton)
            return; // the redraw pass's own switch, tested with the pass
        calls.push_back("StatusSetButtonCheck " + std::to_string(button) + " " + std::to_string(on));
    }
    void SetSafeFrameMask(int mask) override { calls.push_back("SetSafeFrameMask " + std::to_string(mask)); }
    void UpdateViewControlButtons(int kind, int type) override
    {
        calls.push_back("UpdateViewControlButtons " + std::to_string(kind) + " " + std::to_string(type));
    }
    BOOL IsArcRotateGizmoEnabled() override { return gizmo; }
    BOOL GetCrossHairCursor() override { return crossHair; }
    // Viewports are kept as pointers in a list of their own. Their order among themselves is
    // checked, but not their order relative to the texts in calls.
    void InvalidateViewport(Viewport* vp, int) override { invalidated.push_back(vp); }
    void NotifyAndRedrawAll(Viewport* old) override { notifiedOld.push_back(old); }
    void RedrawViews(int, int type) override { calls.push_back("RedrawViews " + std::to_string(type)); }

    std::vector<std::string> calls;
    TimeChangeCallback* timeCallback = nullptr;
    // The three grid values start at -1, which no case expects, so a setter that was not called
    // cannot pass as a correct value in the first case.
    float intensity = -1.0f;
    int whiteOrigin = -1;
    int useGridColor = -1;
    BOOL gizmo = FALSE;
    BOOL crossHair = FALSE;
    std::vector<Viewport*> invalidated;
    std::vector<Viewport*> notifiedOld;
};

// The class is registered again for each test. Later registrations fail because the name is taken,
// but the window is still made from the class already there, so the result is not looked at. The
// window has no WS_VISIBLE and stays hidden.
HWND ViewPanelSettingsMakeParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewPanelSettingsTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// The neighbours installed, and the ini and UI layout files in a folder of
// their own.
class ViewPanelSettingsTest : public ::testing::Test {
  protected:
    // The services go in before any panel exists, because the panel talks to them while it is
    // being created. No panel is made here: each test first writes the keys that creation is going
    // to read.
    void SetUp() override
    {
        InstallAppShellServices(&m_neighbours);
        InstallModeServices(&m_neighbours);
        InstallStatusServices(&m_neighbours);
        InstallViewportServices(&m_neighbours);
        InstallSceneServices(&m_neighbours);
        // Both paths belong to managers shared by the whole process, so they are remembered before
        // being pointed into the temporary folder and put back in TearDown.
        m_savedIni = getCfgMgr()->getIniFile();
        m_savedLayout = GetCUIFrameMgr()->GetConfigFile();
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"lumo.ini")).c_str());
        GetCUIFrameMgr()->SetConfigFile(LayoutFile().c_str());
        m_parent = ViewPanelSettingsMakeParent();
    }
    void TearDown() override
    {
        // The panel goes first, while its parent window and the services it unregisters from are
        // still in place.
        m_panel.reset();
        DestroyWindow(m_parent);
        GetCUIFrameMgr()->SetConfigFile(m_savedLayout.c_str());
        getCfgMgr()->setIniFile(m_savedIni.c_str());
        InstallSceneServices(nullptr);
        InstallViewportServices(nullptr);
        InstallStatusServices(nullptr);
        InstallModeServices(nullptr);
        InstallAppShellServices(nullptr);
    }
    std::string LayoutFile() { return lumotest::Narrow(m_dir.File(L"layout.cui")); }
    // The section is state inside the configuration manager, and putString writes to whichever one
    // is current. Setting it on every call keeps a key from landing in the section used before.
    void PutIni(int sectionId, const char* key, const char* value)
    {
        getCfgMgr()->setSection(getResMgr()->getString(sectionId));
        getCfgMgr()->putString(key, value);
    }
    // A panel is made once: destroying it lets its viewports go.
    ViewPanel& Create()
    {
        // The new object is built first, then the assignment destroys the previous panel, and only
        // then does CreateViewPanel register anything. The old panel's clean-up thus cannot remove
        // what the new one registers.
        m_panel = std::make_unique<ViewPanel>();
        EXPECT_TRUE(m_panel->CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel->ResizeViewPanel(400, 300);
        return *m_panel;
    }

    lumotest::TempDir m_dir;
    Neighbours m_neighbours;
    std::string m_savedIni;
    std::string m_savedLayout;
    HWND m_parent = nullptr;
    std::unique_ptr<ViewPanel> m_panel;
};

// Section names are string resources, so these are the ids handed to getString and not the names
// themselves.
constexpr int kDriverSection = 20166;
constexpr int kPerformanceSection = 20167;

// ChooseGraphicsDriver is static, so the choice is checked without making a panel. Batch mode
// outranks the command line, which outranks the ini type: an "OpenGL" key with an OpenGL choice
// still yields kGWDriverNull in batch mode.
TEST_F(ViewPanelSettingsTest, DriverComesFromTheIniTheCommandLineAndBatchMode)
{
    struct Case {
        const char* name;
        const char* renderer; // null: key missing
        const char* device;
        const char* type;
        int choice;
        BOOL batch;
        const char* expectedRenderer;
        const char* expectedDevice;
        int expectedType;
    };
    // The device name depends on the final type, not on the key alone. "my.drv" stays as written
    // when the type is Custom, but becomes "D:\drv\my.drv" when the command line turns the same
    // keys into Direct3D.
    const Case cases[] = {
        {"nothing named", nullptr, nullptr, nullptr, kNoDriverChoice, FALSE, "", "", kGWDriverSoftwareZ},
        {"software on the command line", nullptr, nullptr, nullptr, 0, FALSE, "D:\\drv\\SZB7.tvx", "D:\\drv\\GDI7.tvx",
         kGWDriverSoftwareZ},
        {"another command-line choice", nullptr, nullptr, nullptr, kGWDriverOpenGL, FALSE, "", "", kGWDriverOpenGL},
        {"keys joined to the drivers folder", "R.tvx", "G.tvx", "OpenGL", kNoDriverChoice, FALSE, "D:\\drv\\R.tvx",
         "D:\\drv\\G.tvx", kGWDriverOpenGL},
        {"type by its first letter, any case", nullptr, nullptr, "opengl", kNoDriverChoice, FALSE, "", "",
         kGWDriverOpenGL},
        {"Direct3D", nullptr, nullptr, "direct3D", kNoDriverChoice, FALSE, "", "", kGWDriverDirect3D},
        {"a type beginning with 3", nullptr, nullptr, "3D", kNoDriverChoice, FALSE, "", "", kGWDriverType3},
        {"custom names its own device", "", "my.drv", "Custom", kNoDriverChoice, FALSE, "D:\\drv\\", "my.drv",
         kGWDriverCustom},
        {"any other type", nullptr, nullptr, "Torva", kNoDriverChoice, FALSE, "", "", kGWDriverSoftwareZ},
        {"the command line beats the key", nullptr, "my.drv", "Custom", kGWDriverDirect3D, FALSE, "", "D:\\drv\\my.drv",
         kGWDriverDirect3D},
        {"batch mode draws headless", nullptr, nullptr, "OpenGL", kGWDriverOpenGL, TRUE, "", "", kGWDriverNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one ini file, so the three keys are deleted first. Otherwise a null
        // entry would read the value of an earlier case. deleteKey works on the current section,
        // hence the setSection before it.
        getCfgMgr()->setSection(getResMgr()->getString(kDriverSection));
        getCfgMgr()->deleteKey("GFXRenderer");
        getCfgMgr()->deleteKey("GFXDevice");
        getCfgMgr()->deleteKey("GFXType");
        if (c.renderer)
            PutIni(kDriverSection, "GFXRenderer", c.renderer);
        if (c.device)
            PutIni(kDriverSection, "GFXDevice", c.device);
        if (c.type)
            PutIni(kDriverSection, "GFXType", c.type);
        const GraphicsDriverChoice driver = ViewPanel::ChooseGraphicsDriver("D:\\drv", c.choice, c.batch);
        EXPECT_EQ(c.expectedRenderer, driver.renderer);
        EXPECT_EQ(c.expectedDevice, driver.device);
        EXPECT_EQ(c.expectedType, driver.type);
    }
}

TEST_F(ViewPanelSettingsTest, PerformanceKeysReachTheButtonTheWindowsAndTheSafeFrame)
{
    struct Case {
        const char* name;
        const char* caching; // null: keys missing
        const char* mask;
        const char* attenuation;
        DWORD expectedCaching;
        int expectedAttenuation;
        std::vector<std::string> calls;
    };
    // The defaults must come first: nothing deletes these keys between cases, so once the second
    // case has written them they stay in the file.
    const Case cases[] = {
        {"defaults", nullptr, nullptr, nullptr, 1, 0, {"StatusSetButtonCheck 216 1", "SetSafeFrameMask 1"}},
        {"from the ini", "0", "3", "1", 0, 1, {"StatusSetButtonCheck 216 0", "SetSafeFrameMask 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.caching) {
            PutIni(kPerformanceSection, getResMgr()->getString(20160), c.caching);
            PutIni(kPerformanceSection, "SFMask", c.mask);
            PutIni(kPerformanceSection, "VptLightAtten", c.attenuation);
        }
        // Cleared just before Create, which also destroys the previous case's panel. The
        // comparison is exact, so an extra call from either panel would fail it.
        m_neighbours.calls.clear();
        ViewPanel& panel = Create();
        EXPECT_EQ(c.calls, m_neighbours.calls);
        EXPECT_EQ(c.expectedAttenuation, panel.GetLightAttenuation());
        for (int i = 0; i < 4; ++i) {
            // One caching key drives both state values 0 and 1 in each of the four windows: "0" in
            // the ini gives 0 in both, and a missing key gives 1.
            EXPECT_EQ(c.expectedCaching, panel.GetViewport(i)->gw->getStateValue(0));
            EXPECT_EQ(c.expectedCaching, panel.GetViewport(i)->gw->getStateValue(1));
        }
    }
}

TEST_F(ViewPanelSettingsTest, HomeGridColoursComeFromTheLayoutFile)
{
    struct Case {
        const char* intensity; // null: no keys
        const char* flags;
        float expectedIntensity;
        int expectedFlags;
    };
    // The stored number is divided by 255: "51" gives 51 / 255 = 0.2 and "255" gives 1.0. A value
    // out of range or not a number falls back to 0.62 without affecting the flags, which are still
    // read as 1.
    const Case cases[] = {
        {nullptr, nullptr, 0.62f, 0}, {"51", "1", 0.2f, 1},
        {"255", "0", 1.0f, 0},        {"256", "1", 0.62f, 1}, // past the range: the default stands
        {"half", "1", 0.62f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity ? c.intensity : "none");
        const std::string file = LayoutFile();
        // A null key name removes the whole section, so no case sees the keys of the one before.
        WritePrivateProfileStringA("Colors", nullptr, nullptr, file.c_str());
        if (c.intensity) {
            WritePrivateProfileStringA("Colors", "GridIntensity", c.intensity, file.c_str());
            WritePrivateProfileStringA("Colors", "WhiteOrigin", c.flags, file.c_str());
            WritePrivateProfileStringA("Colors", "UseGridColor", c.flags, file.c_str());
        }
        Create();
        EXPECT_FLOAT_EQ(c.expectedIntensity, m_neighbours.intensity);
        EXPECT_EQ(c.expectedFlags, m_neighbours.whiteOrigin);
        EXPECT_EQ(c.expectedFlags, m_neighbours.useGridColor);
    }
}

TEST_F(ViewPanelSettingsTest, TimeChangesRefreshTheViewsUntilThePanelIsDestroyed)
{
    Create();
    // An ASSERT, because the pointer is called through two lines further on.
    ASSERT_NE(nullptr, m_neighbours.timeCallback);
    // Drops what creation recorded, so the time change must account for the whole list: one
    // refresh and nothing else.
    m_neighbours.calls.clear();
    m_neighbours.timeCallback->TimeChanged(160);
    EXPECT_EQ(std::vector<std::string>{"UpdateAllViewTransforms"}, m_neighbours.calls);
    m_panel->DestroyViewPanel();
    // m_panel still holds the object here, so it is DestroyViewPanel itself that takes the
    // callback back, not the destructor.
    EXPECT_EQ(nullptr, m_neighbours.timeCallback);
}

TEST_F(ViewPanelSettingsTest, ActivationTellsTheNeighbours)
{
    ViewPanel& panel = Create();
    Viewport* top = panel.GetViewport(0);
    Viewport* perspective = panel.GetViewport(3);
    struct Case {
        const char* name;
        BOOL gizmo;
        BOOL crossHair;
        bool redraws;
    };
    const Case cases[] = {
        {"plain", FALSE, FALSE, false},
        {"arc-rotate gizmo shown", TRUE, FALSE, true},
        {"crosshair cursor", FALSE, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to viewport 0 makes the later switch to 3 a real change in each case. It
        // comes before the lists are cleared, so its own notifications are not counted.
        panel.SetActiveViewportIndex(0);
        m_neighbours.gizmo = c.gizmo;
        m_neighbours.crossHair = c.crossHair;
        m_neighbours.calls.clear();
        m_neighbours.invalidated.clear();
        m_neighbours.notifiedOld.clear();
        panel.SetActiveViewportIndex(3);
        // The buttons are told the type of the viewport being entered, and before any redraw is
        // asked for.
        std::vector<std::string> expected = {"UpdateViewControlButtons 0 " + std::to_string(perspective->viewType)};
        if (c.redraws)
            expected.push_back("RedrawViews 2");
        EXPECT_EQ(expected, m_neighbours.calls);
        // With the gizmo or the crosshair on, both viewports are invalidated, the one being left
        // first. In the plain case neither is.
        EXPECT_EQ(c.redraws ? std::vector<Viewport*>({top, perspective}) : std::vector<Viewport*>{},
                  m_neighbours.invalidated);
        // The old viewport is passed on in all three cases, whether or not the views are redrawn.
        EXPECT_EQ(std::vector<Viewport*>{top}, m_neighbours.notifiedOld);
    }
    // Activating the active one again tells nobody.
    m_neighbours.calls.clear();
    m_neighbours.notifiedOld.clear();
    panel.SetActiveViewportIndex(3);
    EXPECT_TRUE(m_neighbours.calls.empty());
    EXPECT_TRUE(m_neighbours.notifiedOld.empty());
}

} // namespace
