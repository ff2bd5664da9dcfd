// The render dialog's state: its settings per mode, the current mode, the
// renderer slots, the render view, reset and its scene chunks.
#include <render/RenderDialog.h>

#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/ids.h>
#include <orvane/services/Render.h>
#include <orvane/testing/MemoryChunks.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Counts parameter resets, and also serves as the object the default renderer class creates.
class CountingRenderer : public Renderer {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void ResetParams() override { ++resets; }
    // Valid only for instances made with new. The reset test keeps its renderers on the stack and
    // therefore takes them out of the slots itself.
    void DeleteThis() override { delete this; }
    int resets = 0;
};

// Keeps the toolbar calls as pairs of command and entry, so a test can check both what the flyout
// was told and that it was left alone.
class FlyoutRecorder : public NeutralStatusServices {
  public:
    FlyoutRecorder() { InstallStatusServices(this); }
    ~FlyoutRecorder() override { InstallStatusServices(nullptr); }
    BOOL MainToolbarSetFlyout(int command, int entry) override
    {
        calls.emplace_back(command, entry);
        return TRUE;
    }
    std::vector<std::pair<int, int>> calls;
};

// Each test gets a state of its own.
class RenderDialogTest : public ::testing::Test {
  protected:
    // The dialog is one shared object that GetRenderDialog builds on demand, so freeing it gives
    // the next test fresh defaults. m_flyout is still installed at this point, since members are
    // destroyed after TearDown.
    void TearDown() override { FreeRenderDialog(); }
    FlyoutRecorder m_flyout;
};

TEST_F(RenderDialogTest, ConstructionBuildsThreeSettingsAndTheCustomPresets)
{
    lumotest::TempDir dir;
    const std::string ini = lumotest::Narrow(dir.File(L"lumo.ini"));
    lumotest::WriteFileBytes(dir.File(L"lumo.ini"), "[PresetOutputSize3]\r\nPresetWidth=1280\r\nPresetHeight=720\r\n");
    // The ini has to be in place before the first GetRenderDialog call, because the presets are
    // read during construction. It can be taken away right afterwards, and presets[3] still holds
    // 1280 x 720.
    getCfgMgr()->setIniFile(ini.c_str());
    RenderDialog& dialog = GetRenderDialog();
    getCfgMgr()->setIniFile(nullptr);

    for (int mode = 0; mode < kRenderModeCount; ++mode)
        EXPECT_EQ(mode, dialog.GetSettings(mode).GetMode());
    EXPECT_EQ(0, dialog.GetSettings(kRenderModeLiveShade).m_atmospherics) << "LiveShade is the mode-2 variant";
    EXPECT_EQ(kRenderModeProduction, dialog.GetMode());
    EXPECT_EQ(1, dialog.m_offerRenderElements);
    EXPECT_EQ(36.0f, dialog.m_workAperture);
    EXPECT_EQ(0.0f, dialog.m_workImageAspect);
    EXPECT_EQ(0, dialog.m_workWidth);
    for (int mode = 0; mode < kRenderModeCount; ++mode)
        EXPECT_EQ(nullptr, dialog.GetRenderer(mode));
    const CustomPreset* presets = dialog.GetCustomPresets();
    // The ini has no section for preset 1, so these are the built-in values, whereas section 3
    // overrides the preset with index 3.
    EXPECT_EQ(256, presets[1].width);
    EXPECT_EQ(1.265625f, presets[1].pixelAspect);
    EXPECT_EQ(1280, presets[3].width) << "the presets come from the ini";
    EXPECT_EQ(720, presets[3].height);
    // Asking again gives the same object, not a second dialog.
    EXPECT_EQ(&dialog, &GetRenderDialog());
}

TEST_F(RenderDialogTest, CurrentModeChoosesTheSettingsAndShowsOnTheFlyout)
{
    RenderDialog& dialog = GetRenderDialog();
    dialog.GetSettings(kRenderModeDraft).m_customWidth = 111;
    dialog.GetSettings(kRenderModeLiveShade).m_customAperture = 12.5f;
    // The rows build on each other: the mode goes from 0 to 1, stays at 1, goes to 2, refuses 7
    // and -1, then returns to 0. The flyout is told about real changes only, so repeated and
    // refused modes expect no call.
    struct Case {
        int mode;
        int current;
        bool flyout;
    } cases[] = {{1, 1, true}, {1, 1, false}, {2, 2, true}, {7, 2, false}, {-1, 2, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_flyout.calls.clear();
        RenderDialogSetMode(c.mode);
        EXPECT_EQ(c.current, dialog.GetMode());
        EXPECT_EQ(&dialog.GetSettings(c.current), &dialog.GetCurrentRenderSettings());
        using Calls = std::vector<std::pair<int, int>>;
        const Calls expected = c.flyout ? Calls{{50031, c.current}} : Calls{};
        EXPECT_EQ(expected, m_flyout.calls);
        // The dialog has custom fields of its own, which follow the settings of the mode just
        // chosen. In the refused rows the mode stays 2, and the value 12.5 must survive.
        if (c.current == 1) {
            EXPECT_EQ(111, dialog.m_customWidth) << "the new mode's custom values are remembered";
        }
        if (c.current == 2) {
            EXPECT_EQ(12.5f, dialog.m_customAperture);
        }
    }
}

// The draft slot is left empty on purpose, so the reset also has to cope with a mode that has no
// renderer.
TEST_F(RenderDialogTest, ResetGoesToProductionEmptiesOutputsAndResetsRenderers)
{
    RenderDialog& dialog = GetRenderDialog();
    CountingRenderer production;
    CountingRenderer liveShade;
    dialog.SetRendererSlot(kRenderModeProduction, &production);
    dialog.SetRendererSlot(kRenderModeLiveShade, &liveShade);
    // Slot 3 is outside the three modes and the call is ignored. The same renderer is already in
    // the production slot, so a stored duplicate could also show up as a second reset.
    dialog.SetRendererSlot(3, &production);
    EXPECT_EQ(nullptr, dialog.GetRenderer(3));
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        dialog.GetSettings(mode).m_output.SetName("c:\\out.bmp");
        dialog.GetSettings(mode).m_saveFile = 1;
        dialog.GetSettings(mode).m_width = 99;
    }
    // Leaves production first, as otherwise the return to it could not be seen.
    RenderDialogSetMode(kRenderModeDraft);
    ResetRenderDialog();

    EXPECT_EQ(kRenderModeProduction, dialog.GetMode());
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_STREQ("", dialog.GetSettings(mode).m_output.Name());
        EXPECT_EQ(0, dialog.GetSettings(mode).m_saveFile);
        EXPECT_EQ(640, dialog.GetSettings(mode).m_width);
    }
    EXPECT_EQ(1, production.resets);
    EXPECT_EQ(1, liveShade.resets);
    // Both renderers are locals that die at the end of this test, before TearDown frees the
    // dialog, so the slots must not keep pointing at them.
    dialog.SetRendererSlot(kRenderModeProduction, nullptr);
    dialog.SetRendererSlot(kRenderModeLiveShade, nullptr);
}

// Gives the three modes different widths, 800, 400 and 200, so that settings loaded into the wrong
// mode would be noticed.
TEST_F(RenderDialogTest, SceneChunksKeepTheSettingsAndTheMode)
{
    RenderDialog& dialog = GetRenderDialog();
    dialog.GetSettings(kRenderModeProduction).m_width = 800;
    dialog.GetSettings(kRenderModeDraft).m_width = 400;
    dialog.GetSettings(kRenderModeDraft).m_customHeight = 222;
    dialog.GetSettings(kRenderModeLiveShade).m_width = 200;
    RenderDialogSetMode(kRenderModeDraft);
    MemorySave save;
    ASSERT_EQ(IO_OK, SaveRenderDialog(&save));
    const Chunks chunks = save.TopChunks();
    ASSERT_EQ(4u, chunks.size());
    // The order of the blocks is part of what is checked. The mode comes last, in 0x2400, as a
    // four-byte integer with 1 for draft.
    EXPECT_EQ(0x2000, chunks[0].id);
    EXPECT_EQ(0x2100, chunks[1].id);
    EXPECT_EQ(0x2300, chunks[2].id);
    EXPECT_EQ(0x2400, chunks[3].id);
    EXPECT_EQ(Int32Bytes(1), chunks[3].data);
    // Ends the life of the object behind the dialog reference, which must not be used from here
    // on. The next GetRenderDialog starts from defaults, so the values checked below can come only
    // from the chunks.
    FreeRenderDialog();

    m_flyout.calls.clear();
    RenderDialog& loaded = GetRenderDialog();
    MemoryLoad load(chunks);
    ASSERT_EQ(IO_OK, LoadRenderDialog(&load));
    EXPECT_EQ(kRenderModeDraft, loaded.GetMode());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{50031, 1}}), m_flyout.calls);
    EXPECT_EQ(800, loaded.GetSettings(kRenderModeProduction).m_width);
    EXPECT_EQ(400, loaded.GetSettings(kRenderModeDraft).m_width);
    EXPECT_EQ(200, loaded.GetSettings(kRenderModeLiveShade).m_width);
    // 222 was set on the draft settings, and it reaches the dialog's own field because loading
    // makes draft the current mode.
    EXPECT_EQ(222, loaded.m_customHeight) << "the current settings' custom values are remembered";
}

// Shows what loading accepts besides the layout written today: settings chunks without an
// enclosing block, the marker 0x2200 and a mode number out of range. A production width of 640
// means the default was left untouched.
TEST_F(RenderDialogTest, OlderBlocksAndDamagedModes)
{
    struct Case {
        const char* name;
        Chunks chunks;
        int mode;
        int productionWidth;
    } cases[] = {
        {"single settings record goes to production", {{0x100, Int32Bytes(1283)}, {0x190, Int32Bytes(321)}}, 0, 321},
        {"0x2200 makes draft current", {{0x2200, {}}}, 1, 640},
        {"a mode outside 0-2 is production", {{0x2400, Int32Bytes(7)}}, 0, 640},
        {"LiveShade mode", {{0x2400, Int32Bytes(2)}}, 2, 640},
        {"draft mode", {{0x2400, Int32Bytes(1)}}, 1, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderDialog& dialog = GetRenderDialog();
        MemoryLoad load(c.chunks);
        m_flyout.calls.clear();
        ASSERT_EQ(IO_OK, dialog.Load(&load));
        EXPECT_EQ(c.mode, dialog.GetMode());
        // The flyout is checked for rows that store a mode number. The last call counts, so for
        // the stored 7 the toolbar must end up showing 0, the mode really in use.
        if (c.chunks[0].id == 0x2400) {
            ASSERT_FALSE(m_flyout.calls.empty());
            EXPECT_EQ(std::make_pair(kRenderFlyoutCommand, c.mode), m_flyout.calls.back())
                << "the render flyout shows the mode";
        }
        EXPECT_EQ(c.productionWidth, dialog.GetSettings(kRenderModeProduction).m_width);
        FreeRenderDialog();
    }
    // Two bytes are too few for the mode integer, so the load reports an error and does not accept
    // a partial value.
    MemoryLoad shortMode(Chunks{{0x2400, {1, 0}}});
    EXPECT_EQ(IO_ERROR, GetRenderDialog().Load(&shortMode));
}

// A layout in which one slot can host a foreign window. The slot gives the window, and the window
// gives the index of the viewport it belongs to, or -1.
class FourViewports : public NeutralViewportServices {
  public:
    FourViewports() { InstallViewportServices(this); }
    ~FourViewports() override { InstallViewportServices(nullptr); }
    int GetActiveViewportIndex() override { return active; }
    int GetNumViewports() override { return count; }
    Viewport* GetLayoutViewport(int index) override { return index >= 0 && index < 4 ? &viewports[index] : nullptr; }
    BOOL IsSlotHosted(int slot) override { return slot == hostedSlot; }
    HWND GetHostedWindow(int slot) override { return slot == hostedSlot ? hostedWindow : nullptr; }
    // The check for a null window matters because hostedWindow is null by default; without it a
    // null argument would match and return hostedOwner.
    int FindViewportIndex(HWND window) override { return window && window == hostedWindow ? hostedOwner : -1; }

    Viewport viewports[4];
    int active = 3;
    int count = 4;
    int hostedSlot = -1;
    HWND hostedWindow = nullptr;
    int hostedOwner = -1;
};

TEST_F(RenderDialogTest, RenderViewFollowsTheActiveSlotOrTheLockedView)
{
    FourViewports panel;
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    // Just a recognisable handle value. The panel compares it and does not treat it as a real
    // window.
    const HWND hosted = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    // In the hosted row, slot 2 is active but its window belongs to viewport 1, so viewport 1 is
    // the render view. With a count of 2, active slot 2 is the first one past the end and gives
    // none. A locked view wins over the active slot 3, and when its serial is gone the answer is
    // null, with no fallback to the active view.
    struct Case {
        const char* name;
        int active;
        int count;
        int hostedSlot;
        int hostedOwner;
        int useActiveView;
        int lockedSerialOf; // viewport whose serial is locked; -1 for a serial nobody has
        int expected;       // viewport index, -1 for none
    } cases[] = {
        {"active viewport", 3, 4, -1, -1, 1, 0, 3},
        {"no active slot", -1, 4, -1, -1, 1, 0, -1},
        {"active slot past the layout's viewports", 2, 2, -1, -1, 1, 0, -1},
        {"hosted window of viewport 1", 2, 4, 2, 1, 1, 0, 1},
        {"hosted window of no viewport", 2, 4, 2, -1, 1, 0, -1},
        {"locked view", 3, 4, -1, -1, 0, 2, 2},
        {"locked view that is gone", 3, 4, -1, -1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.active = c.active;
        panel.count = c.count;
        panel.hostedSlot = c.hostedSlot;
        panel.hostedWindow = hosted;
        panel.hostedOwner = c.hostedOwner;
        settings.m_useActiveView = c.useActiveView;
        // The lock stores a serial number and not an index, so the row's index is translated here.
        // -12345 stands for a serial that none of the four viewports has.
        settings.m_lockedView = c.lockedSerialOf >= 0 ? panel.viewports[c.lockedSerialOf].GetViewportSerial() : -12345;
        EXPECT_EQ(c.expected >= 0 ? &panel.viewports[c.expected] : nullptr, GetRenderView());
    }
}

class DefaultRendererClass : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // The caller owns the new renderer and releases it through DeleteThis, which deletes it.
    void* Create(BOOL) override { return new CountingRenderer; }
    const char* ClassName() override { return "Default Renderer"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(1, 0); }
    const char* Category() override { return ""; }
};

// An application interface with little more than a class directory. The directory is public so the
// test can add a class to it after the first lookup has failed.
class DirectoryCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return m_info; }
    BitmapInfo& GetRendDeviceBI() override { return m_info; }
    DllDir* GetDllDir() override { return &dir; }
    DllDir dir;

  private:
    BitmapInfo m_info;
};

TEST(DefaultRenderer, ComesFromTheClassDirectoryOrIsNull)
{
    // The interface pointer is global, so the earlier one is kept and put back at the end, before
    // core goes out of scope.
    Interface* previous = GetCOREInterface();
    SetCOREInterface(nullptr);
    EXPECT_EQ(nullptr, CreateDefaultRenderer());

    DirectoryCore core;
    SetCOREInterface(&core);
    EXPECT_EQ(nullptr, CreateDefaultRenderer()) << "no renderer class loaded";

    DefaultRendererClass cd;
    core.dir.ClassDir().AddClass(&cd, -1, 0);
    Renderer* renderer = CreateDefaultRenderer();
    ASSERT_NE(nullptr, renderer);
    // The type check proves that the renderer was made by the class registered above.
    EXPECT_NE(nullptr, dynamic_cast<CountingRenderer*>(renderer));
    renderer->DeleteThis();
    SetCOREInterface(previous);
}

} // namespace
