// What the session tests share: recording doubles of the sets the session
// calls, one viewport in slot 0, the test renderer, and settings of a small
// frame whose files go to the test's own folder.
#pragma once

#include <render/RenderDialog.h>
#include <render/RenderGlobals.h>
#include <render/RenderSession.h>
#include <render/RenderSettings.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/TimeUnits.h>
#include <pixmor/BitmapManager.h>
#include <testrenderer/TestRenderer.h>

#include <modal/ModalQuestion.h>
#include <lexari/ResourceManager.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sessiontest {

// Lets tests run a render session without the rest of the program and see what it asked for. The
// doubles answer the session's service calls with fixed or test-set values and record others in
// counters and lists. SessionTest owns them along with a renderer, a view and the settings; a test
// adjusts these, calls Run and then reads the records. The shell, viewport, file and panel doubles
// install themselves when built and uninstall when destroyed, so only one of each may exist at a
// time.
struct LogLine {
    DWORD type;
    BOOL shown;
    std::string text;
};

class ShellDouble : public NeutralAppShellServices {
  public:
    ShellDouble() { InstallAppShellServices(this); }
    ~ShellDouble() override { InstallAppShellServices(nullptr); }
    // The unnamed third argument is not recorded. The text is copied into a string, so it must not
    // be null.
    void AppLogEntry(DWORD type, BOOL showBox, const char*, const char* text) override
    {
        lines.push_back({type, showBox, text});
    }
    void DisableSceneRedraw() override { ++redrawHolds; }
    void EnableSceneRedraw() override { --redrawHolds; }
    std::vector<LogLine> lines;
    // Goes up with each hold and down with each release, so 0 after a run means they were
    // balanced.
    int redrawHolds = 0;
};

class ViewportDouble : public NeutralViewportServices {
  public:
    ViewportDouble() { InstallViewportServices(this); }
    ~ViewportDouble() override { InstallViewportServices(nullptr); }
    // Without a view there is no active slot, hence -1, although the viewport count stays at 1.
    int GetActiveViewportIndex() override { return view ? 0 : -1; }
    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? view : nullptr; }
    BOOL IsSlotHosted(int) override { return FALSE; }
    const char* GetViewportName(Viewport*) override { return "Front"; }
    void AddViewportDamageRect(Viewport*, const RECT*) override { ++damages; }
    BOOL ViewportGetBkgDisplay(Viewport*) override { return backgroundShown; }
    void MarkBackgroundDirty(Viewport* vp) override { dirtyBackgrounds.push_back(vp); }
    Viewport* view = nullptr;
    int damages = 0;
    BOOL backgroundShown = FALSE;
    std::vector<Viewport*> dirtyBackgrounds;
};

class ModeDouble : public FixedTimeModeServices {
  public:
    TimeValue CmdGetAnimStart() override { return 0; }
    // The end is a time in ticks, not a frame number: the start of frame 3.
    TimeValue CmdGetAnimEnd() override { return 3 * GetTicksPerFrame(); }
    void ModeStackPushStd(int id) override { pushed.push_back(id); }
    int ModeStackGetTopID() override { return topMode; }
    void ResetNodeDisplayCaches() override { ++cacheResets; }
    int cacheResets = 0;
    int topMode = 0;
    std::vector<int> pushed;
};

class FileDouble : public NeutralFileServices {
  public:
    FileDouble() { InstallFileServices(this); }
    ~FileDouble() override { InstallFileServices(nullptr); }
    BOOL XRefsBeginRender() override
    {
        ++begins;
        // TRUE reports a successful start; a test compares begins with ends to see that each start
        // was closed.
        return TRUE;
    }
    void XRefsEndRender() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

class PanelDouble : public NeutralCmdPanelServices {
  public:
    PanelDouble() { InstallCmdPanelServices(this); }
    ~PanelDouble() override { InstallCmdPanelServices(nullptr); }
    BOOL GetHideFrozenObjects() override { return hideFrozen; }
    BOOL hideFrozen = FALSE;
};

// Width and height differ, so swapping them shows in the result.
constexpr int kWidth = 8;
constexpr int kHeight = 6;

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : m_settings(kRenderModeProduction)
    {
        // Clears what an earlier test left in the shared control before this test's renderer is
        // created.
        TestRendererReset();
        m_viewports.view = &m_view;
        m_settings.m_width = kWidth;
        m_settings.m_height = kHeight;
        m_renderer = TestRendererCreate();
    }
    ~SessionTest() override
    {
        // This body runs before any member is destroyed, so the doubles are still installed while
        // the session's buffer, the renderer and the dialog are released.
        GetRenderSession().FreeFrameBuffer();
        // The renderer disposes of itself, so it must not be deleted here as well.
        m_renderer->DeleteThis();
        FreeRenderDialog();
        ResetRenderGlobals();
        TestRendererReset();
    }

    TestRendererControl& Renderer() { return *TestRendererGetControl(); }
    // Builds a path inside the test's own folder. The folder helper takes wide text and the
    // settings take narrow text, hence both conversions.
    std::string File(const char* name) const { return lumotest::Narrow(m_dir.File(lumotest::Widen(name))); }
    void SaveTo(const char* name)
    {
        m_settings.m_saveFile = 1;
        m_settings.m_output.SetName(File(name).c_str());
    }
    void Range(int first, int last, int step = 1)
    {
        m_settings.m_timeType = kTimeTypeRange;
        // Frames become ticks: at 160 ticks a frame, Range(1, 3) sets 160 to 480. A step below 1
        // is stored as 1.
        m_settings.m_rangeStart = first * GetTicksPerFrame();
        m_settings.m_rangeEnd = last * GetTicksPerFrame();
        m_settings.SetEveryNth(step);
    }
    int Run(Viewport* view = nullptr, BOOL preview = FALSE, RenderEnvironmentAccess* environment = nullptr,
            int type = RENDTYPE_NORMAL)
    {
        return RunRenderSession(nullptr, &m_settings, m_renderer, environment, type, view, preview);
    }
    // Frame numbers in the order the renderer recorded them, so order and repeats can be checked
    // too.
    std::vector<int> RenderedFrames()
    {
        std::vector<int> frames;
        for (const TestRendererFrame& frame : Renderer().frames)
            frames.push_back(frame.frame);
        return frames;
    }
    // A folder of that name counts as existing too.
    bool Exists(const std::string& path) const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // Puts a one-byte file in place, for tests that need one there before the session runs.
    void Touch(const char* name) const { lumotest::WriteFileBytes(m_dir.File(lumotest::Widen(name)), "x"); }

    // Declared first and so destroyed last, after the members that may still use files in it.
    lumotest::TempDir m_dir;
    ShellDouble m_shell;
    ViewportDouble m_viewports;
    ModeDouble m_modes;
    FileDouble m_files;
    PanelDouble m_panel;
    Viewport m_view;
    // Declared after the doubles, so it is constructed once they exist.
    RenderSettings m_settings;
    ::Renderer* m_renderer = nullptr;
};

} // namespace sessiontest
