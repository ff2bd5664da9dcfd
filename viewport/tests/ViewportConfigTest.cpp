// The viewport panel's configuration chunks on a real panel with headless
// graphics windows: what a save writes, that a load brings it back, a
// maximized panel saved and loaded, and files with bad or short values.
#include <viewport/BkgImage.h>
#include <viewport/DefaultViews.h>
#include <viewport/NodeViews.h>
#include <viewport/SavedViews.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewTypeSwitch.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportConfig.h>
#include <viewport/ViewportSubsystem.h>
#include <viewport/ViewWindows.h>
#include <viewport/ViewsMenu.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/RecordingRenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <orvane/TimeUnits.h>
#include <orvane/services/ViewWindow.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The main window is a plain field, null until HostedConfigTest points it at a window that records
// the commands a load sends.
class ConfigShell : public BatchModeShellServices {
  public:
    HWND GetAppMainWindow() override { return mainWindow; }
    HWND mainWindow = nullptr;
};

// Keeps the hide-frozen flag in memory, so a test can set it before a save, change it, and see
// whether the load puts it back.
class ConfigCmdPanel : public NeutralCmdPanelServices {
  public:
    BOOL GetHideFrozenObjects() override { return hideFrozen; }
    void SetHideFrozenObjects(BOOL on) override { hideFrozen = on; }
    BOOL hideFrozen = FALSE;
};

// Registering fails harmlessly from the second test on, as the class name is then taken; the
// window is created from the class registered first.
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

std::vector<BYTE> FloatPayload(float value)
{
    std::vector<BYTE> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Writes each character as two bytes, low byte first, with no terminator: "AB" becomes 41 00 42 00
// and an empty text an empty payload. This holds for ASCII text, which is what the tests use.
std::vector<BYTE> WidePayload(const char* text)
{
    std::vector<BYTE> bytes;
    for (const char* c = text; *c; ++c) {
        bytes.push_back(static_cast<BYTE>(*c));
        bytes.push_back(0);
    }
    return bytes;
}

// A payload of any other size gives a record of zeros instead of a read past its end.
ViewRecord RecordOf(const std::vector<BYTE>& data)
{
    ViewRecord record;
    std::memset(&record, 0, sizeof record);
    if (data.size() == sizeof record)
        std::memcpy(&record, data.data(), sizeof record);
    return record;
}

// Returns the first chunk with the id, as a pointer into the given list, so the list must outlive
// it. Null means the id was not written; tests that go on to use the data assert on that first
// where it matters.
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
        // The shell and command panel services are in place before the panel is created and are
        // removed only after it is destroyed, so the panel can reach them for its whole life.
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
        // EXPECT is used because a googletest ASSERT can only stand in a function that returns
        // void.
        EXPECT_EQ(IO_OK, m_panel.SaveViewportConfig(&save));
        return save.TopChunks();
    }
    // Each call wraps the chunks in a fresh loader, so the same saved list can be loaded more than
    // once and always starts at its first chunk.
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
    // The references front and persp are kept across two layout changes and a load, so the checks
    // at the end look at the same Viewport objects that were set here.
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
    // The load sets the level in use along with the chosen one, though the test itself only ever
    // wrote displayLevel.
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
    // Row 3 is the translation, so the loop compares the rotation and the (1, 2, -300) offset
    // alike.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_FLOAT_EQ(tm.GetRow(row)[col], persp.worldToView.GetRow(row)[col]) << row << col;
    }
    EXPECT_EQ(kViewTop, Vp(0).viewType);
    EXPECT_FLOAT_EQ(3.0f, Vp(0).zoom);
    EXPECT_EQ(2, m_panel.GetActiveViewportIndex());
    EXPECT_TRUE(m_cmdPanel.hideFrozen);
}

// The preview settings are the render services' own: the panel only opens
// their chunk and hands it to them both ways.
TEST_F(ViewportConfigTest, ThePreviewChunkHoldsWhatTheRenderServicesWroteAndGoesBackToThem)
{
    // Nothing hands this object to the panel: making it is enough to put it in place, so it must
    // be declared before the save.
    RecordingRenderServices render;
    const Chunks saved = Save();
    const Chunk* preview = FindChunk(saved, kCfgPreview);
    ASSERT_TRUE(preview != nullptr);
    // The chunk holds a single int, the one value the recording services write, which makes it
    // easy to compare both ways.
    ASSERT_EQ(sizeof(int), preview->data.size());
    int written = 0;
    std::memcpy(&written, preview->data.data(), sizeof written);
    EXPECT_EQ(render.previewSaved, written);

    ASSERT_EQ(IO_OK, Load(saved));
    EXPECT_EQ(render.previewSaved, render.previewLoaded);
}

TEST_F(ViewportConfigTest, TheFileHoldsTheUnmaximizedLayoutAndTheMaximizeComesBackOnTheSameViewport)
{
    m_panel.SetActiveViewportIndex(2);
    // Maximizing moves this viewport to index 0 while the file still calls it 2. The pointer
    // follows the object itself, so the test can tell a maximize of the right viewport from one of
    // whatever sits at index 0.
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

    // The panel is put back to four views first, so the maximized state checked below can only
    // come from the load.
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
    // Elements 0, 4 and 8 are the diagonal of the 3x3 part, so the record has a valid identity
    // rotation and only its view type is bad.
    unknown.matrix[0] = unknown.matrix[4] = unknown.matrix[8] = 1.0f;
    unknown.fovOrZoom = 2.0f;
    ViewRecord camera = unknown;
    camera.viewType = kViewCamera;
    camera.nodeRef = 7; // no object has this id
    // A device block starts with its length. This one claims 0x7FFFFFFF bytes and holds one, so
    // the reader must check the length against the chunk before it allocates or copies.
    std::vector<BYTE> huge = IntPayload(0x7FFFFFFF);
    huge.push_back(1);
    // The bad chunks come first and a good level for viewport 3 comes last. The load must pass
    // over each bad one, return IO_OK, and still reach the end.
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
    // Levels 4 and 5 are marks: the 9 meant for viewport 1 and the two-byte value meant for
    // viewport 2 must leave them standing.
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
    // The reference object exists even when no node was found; only the node it holds is null.
    EXPECT_EQ(nullptr, Vp(1).cameraRef->GetNode());
    EXPECT_EQ(2, Vp(3).displayLevel) << "reading goes on after the device block";
}

TEST_F(ViewportConfigTest, FloatsOutsideTheirRangeLeaveTheViewportsValuesAsTheyWere)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        USHORT id;
        std::vector<float> values;
    } cases[] = {
        {0x3040, {nan, 0.5f, 0.5f}},
        {0x3040, {2.0f, nan, 0.5f}},
        {0x3040, {2.0f, 0.5f, nan}},
        {0x3040, {0.5f, 0.5f, 0.5f}},
        {0x3040, {8.0f, 0.5f, 0.5f}},
        {0x3040, {2.0f, 1.5f, 0.5f}},
        {0x3064, {nan}},
        {0x3064, {2.0f}},
        {0x3068, {inf}},
        {0x3068, {-1.0f}},
        {0x4040, {nan}},
        {0x4040, {-1.0f}},
        {0x3008, {0.0f}},
        {0x3008, {-2.0f}},
        {0x3008, {nan}},
    };
    // Gathers the seven values the chunk ids in the table can reach in viewport 0. Comparing the
    // whole list also shows a bad value landing in a field it was not meant for, and a NaN that
    // got through would fail since NaN equals nothing.
    auto values = [](Viewport& vp) {
        return std::vector<float>{vp.magnifyFactor,           vp.magnifyX,        vp.magnifyY,
                                  vp.nearClipFraction,        vp.farClipFraction, vp.background->gamma,
                                  vp.background->scalePerZoom};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.values[0]);
        // The floats are joined end to end, so the 0x3040 cases carry 12 bytes and the others 4.
        // The payload has its proper size and only the values are wrong.
        std::vector<BYTE> payload;
        for (float v : c.values) {
            const std::vector<BYTE> bytes = FloatPayload(v);
            payload.insert(payload.end(), bytes.begin(), bytes.end());
        }
        // Taken anew for each case, so every case is judged against the state it started from.
        const std::vector<float> before = values(Vp(0));
        ASSERT_EQ(IO_OK, Load({{kCfgLayoutCode, IntPayload(kLayoutFour)}, {c.id, payload}}));
        EXPECT_EQ(before, values(Vp(0)));
    }
}

TEST_F(ViewportConfigTest, BackgroundSettingsComeBackWithTheirDeviceBlock)
{
    Viewport& vp = Vp(1);
    SetBkgFileName(vp, "C:\\maps\\clouds.bmp");
    const BYTE block[3] = {7, 8, 9};
    // The block has three bytes of its own, none of them zero, so a lost or shortened block cannot
    // pass for a default one.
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

    // Clearing the name, the block and the other values here makes sure that what is found after
    // the load came from the file.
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
    // The saved value was 1, so the load turns the flag off in a batch run instead of copying it.
    EXPECT_EQ(0, b.shown) << "a batch run shows no background";
    EXPECT_EQ(1, b.reload);
    EXPECT_TRUE(Vp(0).background->fileName.empty());

    // A device block longer than its chunk is skipped; an empty one is
    // taken.
    std::vector<BYTE> longer = IntPayload(5);
    longer.insert(longer.end(), {1, 2, 3});
    const Chunks blocks = {{kCfgDeviceData + 1, longer}, {kCfgDeviceData + 2, IntPayload(0)}};
    // Viewport 2 gets a block first, so that the stored length of 0 can be seen to empty it.
    SetBkgDeviceData(Vp(2), 3, block);
    ASSERT_EQ(IO_OK, Load(blocks));
    EXPECT_TRUE(Vp(1).background->deviceData.empty());
    EXPECT_TRUE(Vp(2).background->deviceData.empty());
}

TEST_F(ViewportConfigTest, ResettingTheViewsGivesTheNewScenePanel)
{
    // The panel is moved away from a new scene in many ways at once: layout, active viewport,
    // maximize, level, enabling, clipping, background and regions. The reset has to undo each of
    // them.
    m_panel.SetViewportLayout(kLayoutThreeLeftFull, 1);
    m_panel.SetActiveViewportIndex(0);
    m_panel.ToggleMaximizeViewport();
    Vp(1).displayLevel = 2;
    Vp(2).enabled = 0;
    Vp(2).clippingOn = 1;
    SetBkgFileName(Vp(0), "C:\\maps\\clouds.bmp");
    Vp(0).background->shown = 1;
    Vp(1).renderRegion[0] = 0.3f;
    Vp(1).blowupRegion[3] = 0.4f;

    m_panel.ResetDefaultViews();
    EXPECT_FLOAT_EQ(0.1f, Vp(1).renderRegion[0]);
    EXPECT_FLOAT_EQ(0.9f, Vp(1).blowupRegion[3]);
    EXPECT_FALSE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ(3, m_panel.GetActiveViewportIndex());
    const int types[4] = {kViewTop, kViewFront, kViewLeft, kViewPerspective};
    // The three orthographic views start at level 6 and the perspective view at 0.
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
        // Two bytes are too few for either chunk. Unlike a short display level, which is passed
        // over with IO_OK, a short layout code or view record stops the load, so the level of 1
        // that follows must not reach viewport 3.
        const Chunks chunks = {{c.id, {1, 2}}, {0x2830 + 3, IntPayload(1)}};
        EXPECT_NE(IO_OK, Load(chunks)) << c.id;
        EXPECT_EQ(6, Vp(3).displayLevel) << c.id;
    }
}

TEST_F(ViewportConfigTest, AResetPanelSavesBothLayoutsAndItsViewportSettings)
{
    m_panel.ResetDefaultViews();
    const Chunks saved = Save();
    // Gives -99 when the chunk is missing or is not exactly one int, so such a chunk fails its
    // comparison instead of passing as 0.
    auto intOf = [&](USHORT id) {
        const Chunk* c = FindChunk(saved, id);
        int value = -99;
        if (c && c->data.size() == sizeof value)
            std::memcpy(&value, c->data.data(), sizeof value);
        return value;
    };
    // Reads the float at place i of a chunk that may hold several. The size test is against i + 1
    // floats: place 3 needs at least 16 bytes, and a shorter chunk gives -99.
    auto floatsOf = [&](USHORT id, int i) {
        const Chunk* c = FindChunk(saved, id);
        float value = -99.0f;
        if (c && c->data.size() >= (i + 1) * sizeof value)
            std::memcpy(&value, c->data.data() + i * sizeof value, sizeof value);
        return value;
    };
    EXPECT_EQ(0, intOf(kCfgCurrentLayout));
    EXPECT_EQ(kLayoutFour, intOf(kCfgLayoutCode));
    // The second layout uses the same ids moved up by 0x100. The view records, slot levels and
    // hosted names below follow the same rule.
    EXPECT_EQ(kLayoutThreeTopFull, intOf(kCfgLayoutCode + 0x100));
    EXPECT_EQ(3, intOf(kCfgActiveViewport));
    const int types[4] = {kViewTop, kViewFront, kViewLeft, kViewPerspective};
    const int levels[4] = {6, 6, 6, 0};
    for (int k = 0; k < 4; ++k) {
        const USHORT id = static_cast<USHORT>(kCfgViewRecord + k);
        ASSERT_NE(nullptr, FindChunk(saved, id)) << k;
        EXPECT_EQ(types[k], RecordOf(FindChunk(saved, id)->data).viewType) << k;
        EXPECT_EQ(levels[k], intOf(static_cast<USHORT>(kCfgSlotLevel + k))) << k;
        EXPECT_FLOAT_EQ(2.0f, floatsOf(static_cast<USHORT>(0x3040 + k), 0)) << k;
        EXPECT_FLOAT_EQ(0.5f, floatsOf(static_cast<USHORT>(0x3040 + k), 1)) << k;
        EXPECT_FLOAT_EQ(0.1f, floatsOf(static_cast<USHORT>(0x28a0 + k), 0)) << k;
        EXPECT_FLOAT_EQ(0.9f, floatsOf(static_cast<USHORT>(0x28a0 + k), 3)) << k;
        EXPECT_FLOAT_EQ(0.9f, floatsOf(static_cast<USHORT>(0x2890 + k), 2)) << k;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(0.5f, floatsOf(kCfgSplitters, i)) << i;

    // Layout B (three slots): a track view with no name, the top view at
    // zoom 1 and the default perspective view, each at wireframe.
    const struct {
        int type;
        int orthographic;
        float fovOrZoom;
        float focal;
        int level;
    } layoutB[] = {{11, 1, 0.0f, 0.0f, 0}, {kViewTop, 1, 1.0f, 0.0f, 6}, {kViewPerspective, 0, 0.7853982f, 250.0f, 6}};
    for (int i = 0; i < 3; ++i) {
        const Chunk* c = FindChunk(saved, static_cast<USHORT>(kCfgViewRecord + 0x100 + i));
        ASSERT_NE(nullptr, c) << i;
        const ViewRecord r = RecordOf(c->data);
        EXPECT_EQ(layoutB[i].type, r.viewType) << i;
        EXPECT_EQ(layoutB[i].orthographic, r.orthographic) << i;
        EXPECT_FLOAT_EQ(layoutB[i].fovOrZoom, r.fovOrZoom) << i;
        EXPECT_FLOAT_EQ(layoutB[i].focal, r.focalDistance) << i;
        EXPECT_EQ(layoutB[i].level, intOf(static_cast<USHORT>(kCfgSlotLevel + 0x100 + i))) << i;
    }
    EXPECT_EQ(nullptr, FindChunk(saved, kCfgViewRecord + 0x103)) << "0x63 has three slots";
    // The first slot of Layout B is a track view, so its name chunk is written even though the
    // name is empty. A chunk that is there with no data is not the same as no chunk.
    ASSERT_NE(nullptr, FindChunk(saved, kCfgHostedName + 0x100));
    EXPECT_TRUE(FindChunk(saved, kCfgHostedName + 0x100)->data.empty());
    ASSERT_NE(nullptr, FindChunk(saved, kCfgSavedViews));
    EXPECT_EQ(static_cast<size_t>(kSavedViewsBlockBytes), FindChunk(saved, kCfgSavedViews)->data.size());
}

TEST_F(ViewportConfigTest, SavedWhileLayoutBIsCurrentLayoutAComesBackCurrentAndBIsStored)
{
    // Layout A: a front view zoomed in the first slot of 0x74.  Then Layout
    // B becomes current with three slots of its own.
    SetFixedView(Vp(0), kViewFront, 0);
    SetViewportZoom(Vp(0), 4.0f, nullptr);
    Vp(0).displayLevel = 2;
    // Layout A's views are put into the store before the switch. While Layout B is shown the
    // viewports hold B's views, so this store is what the save has for A.
    m_panel.StoreShownSlots(0);
    m_panel.SetLayoutIndex(1);
    m_panel.SetViewportLayout(kLayoutThreeTopFull, 1);
    SetFixedView(Vp(0), kViewBack, 0);
    Vp(0).displayLevel = 3;
    Vp(0).edgesOnShaded = 0x80;
    SetViewportZoom(Vp(1), 2.0f, nullptr);
    const Chunks saved = Save();
    // The file records that index 1 was current, yet the load below leaves the panel at index 0
    // with Layout A shown.
    EXPECT_EQ(IntPayload(1), FindChunk(saved, kCfgCurrentLayout)->data);
    EXPECT_EQ(IntPayload(kLayoutFour), FindChunk(saved, kCfgLayoutCode)->data);
    EXPECT_EQ(IntPayload(kLayoutThreeTopFull), FindChunk(saved, kCfgLayoutCode + 0x100)->data);

    ASSERT_EQ(IO_OK, Load(saved));
    EXPECT_EQ(0, m_panel.GetLayoutIndex());
    EXPECT_EQ(kLayoutFour, m_panel.GetLayoutCode());
    EXPECT_EQ(kViewFront, Vp(0).viewType);
    EXPECT_FLOAT_EQ(4.0f, Vp(0).zoom);
    const StoredLayoutSlots& stored = m_panel.GetStoredSlots();
    // Records are indexed by layout, then by slot: [1][0] is the back view of Layout B's first
    // slot and [1][1] its second slot, with the zoom of 2.
    EXPECT_EQ(kViewBack, stored.records[1][0].viewType);
    EXPECT_EQ(3, stored.records[1][0].level);
    EXPECT_FLOAT_EQ(2.0f, stored.records[1][1].fovOrZoom);
    // Two sources meet in one viewport. The level 2 comes from Layout A's slot, while the edge
    // setting, which belongs to the viewport and not to a slot, is the one set after the switch to
    // B.
    EXPECT_EQ(2, Vp(0).displayLevel) << "Layout A's slot level";
    EXPECT_EQ(0x80, Vp(0).edgesOnShaded) << "the settings saved under Layout B's ids are read back";
    // Switching now shows that Layout B came back with its own code and not just with its slot
    // records.
    m_panel.SetLayoutIndex(1);
    EXPECT_EQ(kLayoutThreeTopFull, m_panel.GetLayoutCode());
    m_panel.SetLayoutIndex(0);
}

TEST_F(ViewportConfigTest, SavedViewsComeBackFromTheFileAndAFileWithoutThemClearsThem)
{
    Viewport& persp = Vp(3);
    m_panel.SetActiveViewportIndex(3);
    Matrix3 tm = RotateXMatrix(-0.7f);
    tm.SetTrans(Point3(5.0f, 0.0f, -120.0f));
    SetPerspUserView(persp, tm, 0.5f, 120.0f);
    // Views are saved by view type, so this fills the perspective entry only and the top view's
    // stays invalid, as checked after the load.
    m_panel.GetSavedViews().Save(persp);
    const Chunks saved = Save();
    ASSERT_NE(nullptr, FindChunk(saved, kCfgSavedViews));

    // The block carries a focus offset the program never writes itself.
    Chunks withFocus = saved;
    for (Chunk& c : withFocus) {
        if (c.id != kCfgSavedViews)
            continue;
        const float offset = 2.0f;
        // The block is an array of equal records indexed by view type. The offset is the record's
        // start plus 64 bytes, the x part of the focus offset.
        std::memcpy(c.data.data() + kViewPerspective * kSavedViewBytes + 64, &offset, sizeof offset);
    }
    // Both the saved view and the live one are spoiled before the load, so the 0.5 field of view
    // and the 120 distance have to come from the file.
    m_panel.GetSavedViews().Invalidate();
    SetPerspUserView(persp, Matrix3(), 0.9f, 80.0f);
    ASSERT_EQ(IO_OK, Load(withFocus));
    const SavedViewRecord& r = m_panel.GetSavedViews().Record(kViewPerspective);
    EXPECT_EQ(1, r.valid);
    EXPECT_FLOAT_EQ(0.5f, r.zoomOrFov);
    EXPECT_FLOAT_EQ(120.0f, r.focalDistance);
    EXPECT_TRUE(r.tm == tm) << "the same matrix and flag word";
    EXPECT_FALSE(m_panel.GetSavedViews().Record(kViewTop).valid);

    // Restore adds the offset to the pan the view has at that moment, so the pan is noted just
    // before: the x part must grow by exactly 2.
    const Point3 pan = persp.panOffset;
    ASSERT_TRUE(m_panel.GetSavedViews().Restore(persp));
    EXPECT_FLOAT_EQ(0.5f, persp.projWords[2]);
    EXPECT_FLOAT_EQ(pan.x + 2.0f, persp.panOffset.x) << "the focus moves by the saved offset";

    // A record under another type's place is none; a file without the
    // block leaves no saved view.
    Chunks misplaced = saved;
    const int otherType = kViewTop;
    for (Chunk& c : misplaced) {
        // Byte 8 of a record is its own view type. With the top view's type written into the
        // perspective place the two disagree, and the load must drop the record.
        if (c.id == kCfgSavedViews)
            std::memcpy(c.data.data() + kViewPerspective * kSavedViewBytes + 8, &otherType, sizeof otherType);
    }
    ASSERT_EQ(IO_OK, Load(misplaced));
    EXPECT_FALSE(m_panel.GetSavedViews().Record(kViewPerspective).valid);
    // A valid view is saved again first; otherwise the entry would already be empty and the last
    // check would prove nothing.
    m_panel.GetSavedViews().Save(persp);
    ASSERT_EQ(IO_OK, Load({{kCfgLayoutCode, IntPayload(kLayoutFour)}}));
    EXPECT_FALSE(m_panel.GetSavedViews().Record(kViewPerspective).valid);
}

TEST_F(ViewportConfigTest, TheUnitDisplayComesBackUnlessTheLoadKeepsTheCurrentOne)
{
    DispInfo before;
    // The unit display is shared by the whole process, not owned by the panel, so it is noted here
    // and put back at the end for the tests that follow.
    GetUnitDisplayInfo(&before);
    DispInfo metric = before;
    metric.dispType = UNITDISP_CUSTOM;
    metric.customName = "furlong";
    metric.customValue = 660.0f;
    metric.customUnit = UNITS_FEET;
    metric.usFrac = 16;
    SetUnitDisplayInfo(&metric);
    const Chunks saved = Save();
    ASSERT_NE(nullptr, FindChunk(saved, kCfgUnitDisplay));
    // 28 bytes are seven four-byte values. The name's place among them holds 0, so the text
    // "furlong" read back below has to come from elsewhere in the file.
    EXPECT_EQ(28u, FindChunk(saved, kCfgUnitDisplay)->data.size()) << "field by field, 0 for the name";

    SetUnitDisplayInfo(&before);
    ASSERT_EQ(IO_OK, Load(saved));
    DispInfo loaded;
    GetUnitDisplayInfo(&loaded);
    EXPECT_EQ(UNITDISP_CUSTOM, loaded.dispType);
    EXPECT_STREQ("furlong", loaded.customName.data());
    EXPECT_FLOAT_EQ(660.0f, loaded.customValue);
    EXPECT_EQ(16, loaded.usFrac);

    // Kept when the load is told to; refused whole when a code is out of
    // range.
    SetUnitDisplayInfo(&before);
    m_panel.SetRestoreUnits(FALSE);
    ASSERT_EQ(IO_OK, Load(saved));
    // Put back straight away, since the next load is meant to read the units and refuse them for
    // their content.
    m_panel.SetRestoreUnits(TRUE);
    GetUnitDisplayInfo(&loaded);
    EXPECT_EQ(before.dispType, loaded.dispType);
    Chunks bad = saved;
    for (Chunk& c : bad) {
        if (c.id == kCfgUnitDisplay)
            c.data[0] = 9;
    }
    ASSERT_EQ(IO_OK, Load(bad));
    GetUnitDisplayInfo(&loaded);
    EXPECT_EQ(before.dispType, loaded.dispType);
    EXPECT_STREQ(before.customName.data(), loaded.customName.data());
    SetUnitDisplayInfo(&before);
}

TEST_F(ViewportConfigTest, OlderFilesBackgroundChunksReachAllFourViewports)
{
    // These ids carry no viewport number: each chunk appears once and its value is copied to all
    // four viewports. The values avoid the usual ones, such as a range of 3 to 12 with step 3, so
    // a default cannot pass as loaded.
    const Chunks older = {
        {0x2860, WidePayload("C:\\maps\\sky.bmp")},
        {0x2865, IntPayload(kBkgAspectRenderOutput)},
        {0x2866, IntPayload(3)},
        {0x2867, IntPayload(12)},
        {0x2868, IntPayload(3)},
        {0x2869, IntPayload(160)},
        {0x286a, IntPayload(4)},
        {0x286b, IntPayload(1)},
        {0x286c, IntPayload(1)},
        {0x286d, IntPayload(2)},
        {0x286e, IntPayload(1)},
        {0x28f0, IntPayload(0x24)},
        {0x28f1, FloatPayload(2.2f)},
    };
    ASSERT_EQ(IO_OK, Load(older));
    for (int k = 0; k < 4; ++k) {
        const ViewportBackground& b = *Vp(k).background;
        EXPECT_EQ("C:\\maps\\sky.bmp", b.fileName) << k;
        EXPECT_EQ(kBkgAspectRenderOutput, b.aspect) << k;
        EXPECT_EQ(3, b.first) << k;
        EXPECT_EQ(12, b.last) << k;
        EXPECT_EQ(3, b.step) << k;
        EXPECT_EQ(160, b.startTime) << k;
        EXPECT_EQ(4, b.syncFrame) << k;
        EXPECT_EQ(1, b.animate) << k;
        EXPECT_EQ(1, b.outOfRange[0]) << k;
        EXPECT_EQ(2, b.outOfRange[1]) << k;
        EXPECT_EQ(1, b.device) << k;
        EXPECT_EQ(0x24, b.bitmapFlags) << k;
        EXPECT_FLOAT_EQ(2.2f, b.gamma) << k;
    }
}

// Every fixed view comes back as itself (Left and Right came back as user
// views), and so do the user and perspective views.
TEST_F(ViewportConfigTest, EveryFixedViewTypeComesBackFromItsRecord)
{
    // Relies on the view type numbers running without a gap from kViewLeft to kViewPerspective; a
    // type added between them joins the test by itself.
    for (int type = kViewLeft; type <= kViewPerspective; ++type) {
        SCOPED_TRACE(type);
        SetActiveViewType(Vp(0), type);
        const Chunks saved = Save();
        // The reset makes viewport 0 a top view, so for any other type the load has to bring the
        // type back from the record.
        m_panel.ResetDefaultViews();
        ASSERT_EQ(IO_OK, Load(saved));
        EXPECT_EQ(type, Vp(0).viewType);
    }
}

TEST_F(ViewportConfigTest, AShapeViewComesBackWithItsZoomPanAndFocalDistance)
{
    SetShapeView(Vp(0));
    SetViewportZoom(Vp(0), 2.5f, nullptr);
    // The two parts differ in size and in sign, so swapped or negated pan values would be caught.
    Vp(0).panOffset = Point3(3.0f, -4.0f, 0.0f);
    Vp(0).focalDist = 77.0f;
    const Chunks saved = Save();
    m_panel.ResetDefaultViews();
    ASSERT_EQ(IO_OK, Load(saved));
    EXPECT_EQ(kViewShape, Vp(0).viewType);
    EXPECT_EQ(0, Vp(0).perspective);
    EXPECT_FLOAT_EQ(2.5f, Vp(0).zoom);
    EXPECT_FLOAT_EQ(3.0f, Vp(0).panOffset.x);
    EXPECT_FLOAT_EQ(-4.0f, Vp(0).panOffset.y);
    EXPECT_FLOAT_EQ(77.0f, Vp(0).focalDist);
}

// A view window kind whose windows are plain static controls.
class StaticViewKind : public ViewWindow {
  public:
    // This name is what a save writes for a slot with such a window, what a load looks up to find
    // the kind again, and what the views menu shows.
    const char* GetName() override { return "Static View"; }
    HWND CreateViewWindow(HWND parent, int x, int y, int width, int height) override
    {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    void DestroyViewWindow(HWND window) override { DestroyWindow(window); }
};

// A hosted window of another kind (a track view's place) with a name.
class NamedHostedWindow : public HostedSlotWindow {
  public:
    // The name is kept as a pointer and not copied, so it must outlive the window; the test passes
    // a string literal.
    NamedHostedWindow(int type, const char* name) : m_type(type), m_name(name) {}
    void DrawViewportBorder(HDC) override {}
    void SetViewportPosition(int, int, int, int) override {}
    void ShowViewport() override {}
    void HideViewport() override {}
    BOOL IsViewportVisible() override { return TRUE; }
    int GetViewType() override { return m_type; }
    int GetHostedSerial() override { return 1; }
    const char* GetHostedName() override { return m_name; }
    void DeactivateHosted() override {}
    BOOL IsHostedActive() override { return FALSE; }
    void SetHostedActive(BOOL) override {}
    HWND GetHostedHwnd() override { return nullptr; }

  private:
    int m_type;
    const char* m_name;
};

// The main window as a load reaches it: each command with its
// notification code, lParam and the active viewport at the time; the view
// window commands open their kind as the program's command does.
struct SentCommand {
    int id;
    int code;
    LPARAM lParam;
    // Taken when the command arrives, because the load makes the target slot's viewport active
    // just before it sends the command.
    int active;
    bool operator==(const SentCommand& o) const
    {
        return id == o.id && code == o.code && lParam == o.lParam && active == o.active;
    }
};
// A window procedure takes no extra argument, so the list and the panel reach it through these two
// globals. SetUp sets them and TearDown clears them; while either is null, messages get the
// default handling.
std::vector<SentCommand>* g_sent = nullptr;
ViewPanel* g_commandPanel = nullptr;

LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || !g_sent || !g_commandPanel)
        return DefWindowProcA(window, message, wParam, lParam);
    const int id = LOWORD(wParam);
    // The command is recorded before it is carried out, since opening a window replaces the active
    // viewport and would change the index noted here.
    g_sent->push_back({id, HIWORD(wParam), lParam, g_commandPanel->GetActiveViewportIndex()});
    // Twenty ids stand for the registered kinds by index: 40404 opens kind 0 and 40423 would open
    // kind 19. Other commands are recorded but open nothing.
    if (id >= 40404 && id < 40424)
        viewwindows::OpenInActiveSlot(*g_commandPanel, id - 40404);
    return 0;
}

class HostedConfigTest : public ViewportConfigTest {
  protected:
    void SetUp() override
    {
        ViewportConfigTest::SetUp();
        // The list of kinds is global, so it is cleared before registering and again in TearDown.
        // That keeps this test's kind at index 0, which command 40404 depends on.
        viewwindows::Clear();
        viewwindows::Register(&m_kind);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CommandWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ConfigTestCommands";
        RegisterClassA(&wc);
        m_shell.mainWindow =
            CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        g_sent = &m_sent;
        g_commandPanel = &m_panel;
    }
    void TearDown() override
    {
        // Clearing the globals first keeps commands sent while the panel closes from reaching the
        // list or the panel. The main window is destroyed only after the panel, which may still
        // ask the shell for it.
        g_sent = nullptr;
        g_commandPanel = nullptr;
        ViewportConfigTest::TearDown();
        DestroyWindow(m_shell.mainWindow);
        viewwindows::Clear();
    }

    StaticViewKind m_kind;
    std::vector<SentCommand> m_sent;
};

// Hosted windows of the current layout are written from the last slot
// down and opened again by the main window's commands in their slots, so
// the viewports' views land in the slots they were saved from.
TEST_F(HostedConfigTest, HostedWindowsComeBackInTheirSlotsThroughTheMainWindowsCommands)
{
    m_panel.SetViewportLayout(kLayoutFour, 1);
    m_panel.SetActiveViewportIndex(1);
    viewwindows::OpenInActiveSlot(m_panel, 0);
    ASSERT_EQ(kSlotFirstPluginView, m_panel.GetSlotObject(1)->GetViewType());
    m_panel.SetSlotWindow(m_panel.GetViewportOfSlot(3), new NamedHostedWindow(kSlotTrackView, "Curves"));
    // Two of the four slots now hold hosted windows, so viewport numbers and slot numbers no
    // longer match. From here on slot 2's view has to be looked up through GetViewportOfSlot.
    ASSERT_EQ(2, m_panel.GetNumViewports());
    const int slot2View = m_panel.GetViewport(m_panel.GetViewportOfSlot(2))->viewType;
    m_panel.SetActiveViewportIndex(0);

    const Chunks saved = Save();
    std::vector<USHORT> hostedIds;
    for (const Chunk& c : saved) {
        if (c.id == 0x2855 || c.id == 0x2857)
            hostedIds.push_back(c.id);
    }
    // The id is 0x2854 plus the slot, so slot 3 is written before slot 1. Opening the highest slot
    // first leaves the viewports below it with their numbers, so slot 1 is still viewport 1 when
    // its turn comes.
    EXPECT_EQ((std::vector<USHORT>{0x2857, 0x2855}), hostedIds);
    EXPECT_EQ(WidePayload("Static View"), FindChunk(saved, 0x2855)->data);

    m_panel.ResetDefaultViews();
    ASSERT_EQ(4, m_panel.GetNumViewports());
    ASSERT_EQ(IO_OK, Load(saved));
    // The unknown name goes to the track views as a new one (no saved
    // track view of that name); the kind's name to the kind's command.
    EXPECT_EQ((std::vector<SentCommand>{{40196, 1, 0, 3}, {40404, 1, 0, 1}}), m_sent);
    ASSERT_TRUE(m_panel.IsSlotHosted(1));
    EXPECT_EQ(kSlotFirstPluginView, m_panel.GetSlotObject(1)->GetViewType());
    EXPECT_STREQ("Static View", m_panel.GetHostedSlotWindow(1)->GetHostedName());
    EXPECT_EQ(slot2View, m_panel.GetViewport(m_panel.GetViewportOfSlot(2))->viewType);
    EXPECT_EQ(0, m_panel.GetActiveViewportIndex());
}

// Older track view slots and LiveShade slots ask for their windows with
// their own commands; an open refused by a kind leaves the viewport.
TEST_F(HostedConfigTest, OlderTrackViewAndLiveShadeSlotsSendTheirCommands)
{
    const struct {
        USHORT id;
        std::vector<BYTE> payload;
        SentCommand sent;
    } cases[] = {
        {0x2852, {}, {40196, 1, 0xFFFF, 2}},
        {0x4131, WidePayload(""), {40702, 1, 0x1234, 1}},
        {0x2857, WidePayload("Static View"), {40404, 1, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_sent.clear();
        ASSERT_EQ(IO_OK, Load({{0x2800, IntPayload(kLayoutFour)}, {c.id, c.payload}}));
        EXPECT_EQ((std::vector<SentCommand>{c.sent}), m_sent);
    }
    // The panel is not reset between the cases. Only the last command opens a window here, so one
    // window in slot 3 is all there should be.
    EXPECT_TRUE(m_panel.IsSlotHosted(3));
    EXPECT_EQ(1, viewwindows::CountOpen(&m_kind));
}

// A hosted window shown alone moved no viewport: the save writes the
// viewports where they are (an earlier viewport maximize leaves its index
// behind), and a load first shows the layout again.
TEST_F(HostedConfigTest, AHostedWindowShownAloneIsSavedAsItsLayoutAndALoadEndsIt)
{
    m_panel.SetViewportLayout(kLayoutFour, 1);
    m_panel.SetActiveViewportIndex(2);
    // Maximizing viewport 2 and ending it again leaves the layout as it was but the maximized
    // index set, which the save must not mistake for a viewport that has been moved.
    m_panel.ToggleMaximizeViewport();
    m_panel.ToggleMaximizeViewport();
    int types[4];
    for (int i = 0; i < 4; ++i)
        types[i] = Vp(i).viewType;
    m_panel.SetActiveViewportIndex(1);
    viewwindows::OpenInActiveSlot(m_panel, 0);
    m_panel.ToggleMaximizeHostedWindow(m_panel.GetHostedSlotWindow(1)->GetHostedSerial());
    ASSERT_TRUE(m_panel.IsHostedWindowMaximized());

    const Chunks saved = Save();
    // Slot 1 is hosted, so three viewports remain, from slots 0, 2 and 3. They are written as
    // records 0, 1 and 2 in that order, with no gap for the hosted slot.
    EXPECT_EQ(types[0], RecordOf(FindChunk(saved, 0x2810)->data).viewType);
    EXPECT_EQ(types[2], RecordOf(FindChunk(saved, 0x2811)->data).viewType);
    EXPECT_EQ(types[3], RecordOf(FindChunk(saved, 0x2812)->data).viewType);

    // The file holds nothing but another layout code, so ending the single window view is the
    // load's own doing and not the effect of a chunk.
    ASSERT_EQ(IO_OK, Load({{0x2800, IntPayload(kLayoutThreeTopFull)}}));
    EXPECT_FALSE(m_panel.IsHostedWindowMaximized());
    EXPECT_FALSE(m_panel.IsLayoutMaximized());
    EXPECT_EQ(kLayoutThreeTopFull, m_panel.GetLayoutCode());
    EXPECT_EQ(3, m_panel.GetNumViewports());
}

// A view type chosen while no viewport is active goes to the slot of the
// hosted window that has the focus (slot 0 too), else to slot 0; with a
// viewport active, to its slot.
TEST_F(HostedConfigTest, AChosenViewTypeGoesToTheActiveOrFocusedSlot)
{
    const struct {
        int hostedSlot; // -1 none
        bool focused;
        int activeSlot; // -1 none
        int target;
    } cases[] = {
        {-1, false, 2, 2},
        {0, true, -1, 0},
        {2, true, -1, 2},
        {1, false, -1, 0},
    };
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: -8, 0, 22 and 10.
        SCOPED_TRACE(c.hostedSlot * 10 + c.target);
        m_panel.ResetDefaultViews();
        if (c.hostedSlot >= 0) {
            // A window opens in the active slot, so the wanted slot's viewport is made active
            // first. Afterwards the hosted window has the focus and no viewport is active, which
            // is what the cases with -1 need.
            m_panel.SetActiveViewportIndex(m_panel.GetViewportOfSlot(c.hostedSlot));
            viewwindows::OpenInActiveSlot(m_panel, 0);
            ASSERT_TRUE(m_panel.IsSlotHosted(c.hostedSlot));
            if (!c.focused)
                m_panel.DeactivateHostedWindows();
        }
        if (c.activeSlot >= 0)
            m_panel.SetActiveViewportIndex(m_panel.GetViewportOfSlot(c.activeSlot));
        // Checks that the setup reached the state the case describes before the view type is
        // chosen.
        ASSERT_EQ(c.activeSlot >= 0, m_panel.GetActiveViewportIndex() >= 0);
        m_panel.SetActiveSlotKind(kViewBottom);
        ASSERT_FALSE(m_panel.IsSlotHosted(c.target));
        EXPECT_EQ(kViewBottom, m_panel.GetViewport(m_panel.GetViewportOfSlot(c.target))->viewType);
        // A hosted window is replaced only when its own slot is the target. In the last case the
        // one in slot 1 stays while slot 0 changes; with no hosted window, slot -1 must answer
        // that it is not hosted.
        EXPECT_EQ(c.hostedSlot >= 0 && c.hostedSlot != c.target, m_panel.IsSlotHosted(c.hostedSlot) != 0);
    }
}

// A kind that allows one window at a time.
class SingleViewKind : public StaticViewKind {
  public:
    int NumberCanCreate() override { return 1; }
};

// The views menu offers each registered kind by name, grayed once it shows
// as many windows as it allows; a kind registered twice and removed once
// stays listed.
TEST_F(HostedConfigTest, TheViewsMenuOffersAKindUntilItShowsItsMostWindows)
{
    SingleViewKind single;
    viewwindows::Clear();
    viewwindows::Register(&single);
    viewwindows::Register(&single);
    // One removal of two registrations succeeds and the kind stays listed, once. The call after it
    // fails because m_kind was dropped by the Clear above.
    EXPECT_TRUE(viewwindows::Unregister(&single));
    EXPECT_FALSE(viewwindows::Unregister(&m_kind));
    ASSERT_EQ(1, viewwindows::Count());
    EXPECT_EQ(nullptr, viewwindows::Get(1));

    // Builds a new menu on every call, so the text and the gray state are those of the moment.
    // Command 40404 is the first registered kind, here the only one.
    const auto offered = [] {
        HMENU menu = CreatePopupMenu();
        FillViewsMenuItems(menu, true);
        char text[64] = {};
        GetMenuStringA(menu, 40404, text, sizeof text, MF_BYCOMMAND);
        const UINT state = GetMenuState(menu, 40404, MF_BYCOMMAND);
        DestroyMenu(menu);
        return std::string(text) + ((state & MF_GRAYED) ? " grayed" : "");
    };
    EXPECT_EQ("Static View", offered());
    m_panel.SetActiveViewportIndex(1);
    viewwindows::OpenInActiveSlot(m_panel, 0);
    EXPECT_EQ("Static View grayed", offered());
    m_panel.SetActiveViewportIndex(0);
    // Another slot is made active and the same kind is asked for again. The limit holds in the
    // open itself and not only in the menu: the count stays at one.
    viewwindows::OpenInActiveSlot(m_panel, 0);
    EXPECT_EQ(1, viewwindows::CountOpen(&single));
    EXPECT_EQ(1, m_panel.CountHostedWindows());
}

} // namespace
