// The viewport panel's configuration chunks on a real panel with headless
// graphics windows: what a save writes, that a load brings it back, a
// maximized panel saved and loaded, and files with bad or short values.
#include <viewport/BkgImage.h>
#include <viewport/DefaultViews.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportConfig.h>
#include <viewport/ViewportSubsystem.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ConfigShell : public AppShellServices {
  public:
    BOOL IsAppBatchMode() override { return TRUE; }
};

class ConfigCmdPanel : public CmdPanelServices {
  public:
    BOOL GetHideFrozenObjects() override { return hideFrozen; }
    void SetHideFrozenObjects(BOOL on) override { hideFrozen = on; }
    BOOL hideFrozen = FALSE;
};

HWND MakeConfigParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ConfigTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

std::vector<BYTE> IntPayload(int value)
{
    return Int32Bytes(value);
}

std::vector<BYTE> RecordPayload(const ViewRecord& record)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(p, p + sizeof record);
}

const Chunk* FindChunk(const Chunks& chunks, USHORT id)
{
    for (const Chunk& c : chunks) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

class ViewportConfigTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_shell);
        InstallCmdPanelServices(&m_cmdPanel);
        InstallViewportSubsystem();
        m_parent = MakeConfigParent();
        ASSERT_TRUE(m_panel.CreateViewPanel(m_parent, WS_CHILD | WS_VISIBLE));
        m_panel.SetAspectLock(0.0f);
        m_panel.ResizeViewPanel(400, 300);
    }
    void TearDown() override
    {
        m_panel.DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallViewportServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallAppShellServices(nullptr);
    }
    Chunks Save()
    {
        MemorySave save;
        EXPECT_EQ(IO_OK, m_panel.SaveViewportConfig(&save));
        return save.TopChunks();
    }
    IOResult Load(const Chunks& chunks)
    {
        MemoryLoad load(chunks);
        return m_panel.LoadViewportConfig(&load);
    }
    Viewport& Vp(int i) { return *m_panel.GetViewport(i); }

    ConfigShell m_shell;
    ConfigCmdPanel m_cmdPanel;
    HWND m_parent = nullptr;
    ViewPanel m_panel;
};

TEST_F(ViewportConfigTest, ASavedConfigurationComesBackWhole)
{
    m_panel.SetViewportLayout(kLayoutThreeTopFull, 1);
    Viewport& front = Vp(1);
    front.displayLevel = 3;
    front.transparencyMode = 1;
    front.edgesOnShaded = 0x80;
    front.showGrid = 0;
    front.clippingOn = 1;
    front.nearClipFraction = 0.25f;
    front.farClipFraction = 0.75f;
    front.renderRegion[0] = 0.2f;
    front.forceTwoSided = 0x200;
    front.suppressBrackets = 1;
    front.fastView = 1;
    front.fastViewNthFace = 9;
    front.magnifyFactor = 3.0f;
    front.useDefaultLights = 1;
    Matrix3 tm = RotateXMatrix(-0.5f);
    tm.SetTrans(Point3(1.0f, 2.0f, -300.0f));
    Viewport& persp = Vp(2);
    SetPerspUserView(persp, tm, 0.6f, 300.0f);
    SetViewportZoom(Vp(0), 3.0f, nullptr);
    m_panel.SetActiveViewportIndex(2);
    m_cmdPanel.hideFrozen = TRUE;
    const Chunks saved = Save();

    // Another configuration, then the saved one read back.
    m_panel.SetViewportLayout(kLayoutFour, 1);
    front.displayLevel = 6;
    front.transparencyMode = 2;
    front.edgesOnShaded = 0;
    front.showGrid = 1;
    front.clippingOn = 0;
    front.renderRegion[0] = 0.1f;
    front.forceTwoSided = 0;
    front.fastView = 0;
    front.useDefaultLights = 0;
    SetPerspUserView(persp, Matrix3(), 0.9f, 100.0f);
    m_panel.SetActiveViewportIndex(0);
    m_cmdPanel.hideFrozen = FALSE;
    ASSERT_EQ(IO_OK, Load(saved));

    EXPECT_EQ(kLayoutThreeTopFull, m_panel.GetLayoutCode());
    EXPECT_EQ(3, front.displayLevel);
    EXPECT_EQ(3, front.currentLevel);
    EXPECT_EQ(1, front.transparencyMode);
    EXPECT_EQ(0x80, front.edgesOnShaded);
    EXPECT_EQ(0, front.showGrid);
    EXPECT_EQ(1, front.clippingOn);
    EXPECT_FLOAT_EQ(0.25f, front.nearClipFraction);
    EXPECT_FLOAT_EQ(0.75f, front.farClipFraction);
    EXPECT_FLOAT_EQ(0.2f, front.renderRegion[0]);
    EXPECT_EQ(0x200, front.forceTwoSided);
    EXPECT_EQ(1, front.suppressBrackets);
    EXPECT_EQ(1, front.fastView);
    EXPECT_EQ(9, front.fastViewNthFace);
    EXPECT_FLOAT_EQ(3.0f, front.magnifyFactor);
    EXPECT_EQ(1, front.useDefaultLights);
    EXPECT_EQ(kViewPerspective, persp.viewType);
    EXPECT_FLOAT_EQ(0.6f, persp.projWords[2]);
    EXPECT_FLOAT_EQ(300.0f, persp.focalDist);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_FLOAT_EQ(tm.GetRow(row)[col], persp.worldToView.GetRow(row)[col]) << row << col;
    }
    EXPECT_EQ(kViewTop, Vp(0).viewType);
    EXPECT_FLOAT_EQ(3.0f, Vp(0).zoom);
    EXPECT_EQ(2, m_panel.GetActiveViewportIndex());
    EXPECT_TRUE(m_cmdPanel.hideFrozen);
}

TEST_F(ViewportConfigTest, TheFileHoldsTheUnmaximizedLayoutAndTheMaximizeComesBackOnTheSameViewport)
{
    m_panel.SetActiveViewportIndex(2);
    Viewport* left = m_panel.GetViewport(2);
    m_panel.ToggleMaximizeViewport();
    const Chunks saved = Save();
    ASSERT_NE(nullptr, FindChunk(saved, kCfgLayoutCode));
    EXPECT_EQ(IntPayload(kLayoutFour), FindChunk(saved, kCfgLayoutCode)->data);
    EXPECT_EQ(IntPayload(2), FindChunk(saved, kCfgActiveViewport)->data);
    EXPECT_NE(nullptr, FindChunk(saved, kCfgViewRecord + 3)) << "all four views";
    EXPECT_NE(nullptr, FindChunk(saved, kCfgMaximized));
    EXPECT_TRUE(m_panel.IsLayoutMaximized()) << "the save left the panel as it was";
    EXPECT_EQ(left, m_panel.GetViewport(0));

    m_panel.ToggleMaximizeViewport();
    ASSERT_EQ(IO_OK, Load(saved));
    EXPECT_TRUE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(left, m_panel.GetViewport(0));
    EXPECT_EQ(2, m_panel.GetMaximizedIndex());

    // Without the maximize chunk the panel loads unmaximized.
    Chunks plain;
    for (const Chunk& c : saved) {
        if (c.id != kCfgMaximized)
            plain.push_back(c);
    }
    ASSERT_EQ(IO_OK, Load(plain));
    EXPECT_FALSE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
}

TEST_F(ViewportConfigTest, BadValuesFromTheFileLeaveTheViewportAsItWas)
{
    ViewRecord unknown;
    std::memset(&unknown, 0, sizeof unknown);
    unknown.viewType = 20;
    unknown.orthographic = 1;
    unknown.matrix[0] = unknown.matrix[4] = unknown.matrix[8] = 1.0f;
    unknown.fovOrZoom = 2.0f;
    ViewRecord camera = unknown;
    camera.viewType = kViewCamera;
    camera.nodeRef = 7; // no object has this id
    std::vector<BYTE> huge = IntPayload(0x7FFFFFFF);
    huge.push_back(1);
    const Chunks chunks = {
        {kCfgLayoutCode, IntPayload(0x75)},
        {0x2830 + 1, IntPayload(9)},
        {0x2830 + 2, {3, 0}}, // short
        {kCfgMaskInactive, IntPayload(0x1FF)},
        {kCfgViewRecord + 0, RecordPayload(unknown)},
        {kCfgViewRecord + 1, RecordPayload(camera)},
        {kCfgDeviceData, huge},
        {0x2830 + 3, IntPayload(2)},
    };
    Vp(1).displayLevel = 4;
    Vp(2).displayLevel = 5;
    ASSERT_EQ(IO_OK, Load(chunks));
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ(4, Vp(1).displayLevel);
    EXPECT_EQ(5, Vp(2).displayLevel);
    EXPECT_EQ(kDegradeMaskInactive, Vp(0).degradeEnabled[0]);
    EXPECT_EQ(kViewUser, Vp(0).viewType) << "an unknown type is the orthographic user view";
    EXPECT_EQ(0, Vp(0).perspective);
    EXPECT_EQ(kViewFront, Vp(1).viewType) << "a camera view of no node keeps the view";
    EXPECT_EQ(nullptr, Vp(1).cameraRef->GetNode());
    EXPECT_EQ(2, Vp(3).displayLevel) << "reading goes on after the device block";
}

TEST_F(ViewportConfigTest, BackgroundSettingsComeBackWithTheirDeviceBlock)
{
    Viewport& vp = Vp(1);
    SetBkgFileName(vp, "C:\\maps\\clouds.bmp");
    const BYTE block[3] = {7, 8, 9};
    SetBkgDeviceData(vp, 3, block);
    SetBkgDeviceFlag(vp, TRUE);
    SetBkgBitmapFlags(vp, 0x24);
    SetBkgGamma(vp, 1.8f);
    SetBkgAspect(vp, kBkgAspectRenderOutput);
    SetBkgAnimate(vp, TRUE);
    SetBkgFrameRange(vp, 2, 40, 2);
    SetBkgOutOfRange(vp, 1, 2);
    SetBkgStartTime(vp, 320);
    SetBkgSyncFrame(vp, 5);
    vp.background->offsets[2] = 0.5f;
    vp.background->scalePerZoom = 4.0f;
    vp.background->imageScale = 2.5f;
    vp.background->shown = 1;
    const Chunks saved = Save();

    SetBkgFileName(vp, nullptr);
    SetBkgDeviceData(vp, 0, nullptr);
    SetBkgAnimate(vp, FALSE);
    SetBkgFrameRange(vp, 0, 30, 1);
    vp.background->scalePerZoom = 1.0f;
    ASSERT_EQ(IO_OK, Load(saved));

    const ViewportBackground& b = *vp.background;
    EXPECT_EQ("C:\\maps\\clouds.bmp", b.fileName);
    EXPECT_EQ((std::vector<BYTE>{7, 8, 9}), b.deviceData);
    EXPECT_EQ(1, b.device);
    EXPECT_EQ(0x24, b.bitmapFlags);
    EXPECT_FLOAT_EQ(1.8f, b.gamma);
    EXPECT_EQ(kBkgAspectRenderOutput, b.aspect);
    EXPECT_EQ(1, b.animate);
    EXPECT_EQ(2, b.first);
    EXPECT_EQ(40, b.last);
    EXPECT_EQ(2, b.step);
    EXPECT_EQ(2, b.outOfRange[1]);
    EXPECT_EQ(320, b.startTime);
    EXPECT_EQ(5, b.syncFrame);
    EXPECT_FLOAT_EQ(0.5f, b.offsets[2]);
    EXPECT_FLOAT_EQ(4.0f, b.scalePerZoom);
    EXPECT_FLOAT_EQ(2.5f, b.imageScale);
    EXPECT_EQ(0, b.shown) << "a batch run shows no background";
    EXPECT_EQ(1, b.reload);
    EXPECT_TRUE(Vp(0).background->fileName.empty());

    // A device block longer than its chunk is skipped; an empty one is
    // taken.
    std::vector<BYTE> longer = IntPayload(5);
    longer.insert(longer.end(), {1, 2, 3});
    const Chunks blocks = {{kCfgDeviceData + 1, longer}, {kCfgDeviceData + 2, IntPayload(0)}};
    SetBkgDeviceData(Vp(2), 3, block);
    ASSERT_EQ(IO_OK, Load(blocks));
    EXPECT_TRUE(Vp(1).background->deviceData.empty());
    EXPECT_TRUE(Vp(2).background->deviceData.empty());
}

TEST_F(ViewportConfigTest, ResettingTheViewsGivesTheNewScenePanel)
{
    m_panel.SetViewportLayout(kLayoutThreeLeftFull, 1);
    m_panel.SetActiveViewportIndex(0);
    m_panel.ToggleMaximizeViewport();
    Vp(1).displayLevel = 2;
    Vp(2).enabled = 0;
    Vp(2).clippingOn = 1;
    SetBkgFileName(Vp(0), "C:\\maps\\clouds.bmp");
    Vp(0).background->shown = 1;

    m_panel.ResetDefaultViews();
    EXPECT_FALSE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ(3, m_panel.GetActiveViewportIndex());
    const int types[4] = {kViewTop, kViewFront, kViewLeft, kViewPerspective};
    const int levels[4] = {6, 6, 6, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i], Vp(i).viewType) << i;
        EXPECT_EQ(levels[i], Vp(i).displayLevel) << i;
        EXPECT_EQ(1, Vp(i).enabled) << i;
        EXPECT_EQ(0, Vp(i).clippingOn) << i;
        EXPECT_EQ(0, Vp(i).background->shown) << i;
        EXPECT_TRUE(Vp(i).background->fileName.empty()) << i;
    }
    // Layout B is the three-slot layout again.
    m_panel.SetLayoutIndex(1);
    EXPECT_EQ(kLayoutThreeTopFull, m_panel.GetLayoutCode());
    m_panel.SetLayoutIndex(0);
}

TEST_F(ViewportConfigTest, AShortLayoutCodeOrViewRecordEndsTheReader)
{
    const struct {
        USHORT id;
    } cases[] = {{kCfgLayoutCode}, {kCfgViewRecord + 2}};
    for (const auto& c : cases) {
        Vp(3).displayLevel = 6;
        const Chunks chunks = {{c.id, {1, 2}}, {0x2830 + 3, IntPayload(1)}};
        EXPECT_NE(IO_OK, Load(chunks)) << c.id;
        EXPECT_EQ(6, Vp(3).displayLevel) << c.id;
    }
}

} // namespace
