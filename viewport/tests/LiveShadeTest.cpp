// LiveShade over the test renderer's interactive interface, on a real
// panel: construction and its failures, the progress callback and its
// message pump, closing while the renderer is busy, drops, the viewer's
// hooks (region drag, select list), the commands and the service object.
#include <viewport/LiveShadeHosting.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportSubsystem.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/interact/ActionManager.h>
#include <orvane/services/SceneState.h>
#include <plugins/testrenderer/TestRenderer.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr int kLiveShadePanelWidth = 400;
constexpr int kLiveShadePanelHeight = 300;
// The image rectangle includes its last pixel, so a 160 by 120 picture has right 159 and bottom
// 119.
constexpr int kRenderWidth = 160;
constexpr int kRenderHeight = 120;

class NamedNode : public INode {
  public:
    // The name pointer is kept and not copied, so the string has to outlive the node; the tests
    // pass literals.
    explicit NamedNode(const char* name) : m_name(name) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const char* GetNodeName() override { return m_name; }
    void SetNodeMaterial(Mtl* mtl) override { material = mtl; }
    Mtl* material = nullptr;

  private:
    const char* m_name;
};

// The drop test compares addresses only, so the material needs no behaviour beyond filling in what
// Mtl requires.
class DroppedMaterial : public Mtl {
  public:
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    void Shade(ShadeContext&) override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// The core as LiveShade asks it: the interactive role's renderer, nodes by
// handle, the render size, the prompt and selection it is given.
class LiveShadeCore : public Interface, public NeutralAppShellServices {
  public:
    // Any mode but LiveShade's own gets null, so a window that asked for another role would turn
    // out invalid in every test here.
    Renderer* GetRendererByMode(int mode) override { return mode == kLiveShadeRendererMode ? renderer : nullptr; }
    INode* getNodeByHandle(ULONG handle) override
    {
        // An unknown handle gives null, as the test that selects handle 99 needs; find is used so
        // that a lookup doesn't add an entry.
        auto found = nodes.find(handle);
        return found == nodes.end() ? nullptr : found->second;
    }
    int GetRendWidth() override { return kRenderWidth; }
    int GetRendHeight() override { return kRenderHeight; }
    // A null text is logged as an empty string, so the number of entries still equals the number
    // of calls.
    void ReplacePrompt(const char* text) override { prompts.push_back(text ? text : ""); }
    void SelectSceneNode(INode* node, BOOL clear) override
    {
        selected = node;
        selectCleared = clear;
    }
    int RealTimeMessagePump() override { return 1; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BOOL IsAppBatchMode() override { return FALSE; }
    BOOL MainLoopPreTranslate(MSG*) override { return FALSE; }
    HWND GetAppMainWindow() override { return mainWindow; }

    Renderer* renderer = nullptr;
    std::map<ULONG, INode*> nodes;
    std::vector<std::string> prompts;
    INode* selected = nullptr;
    BOOL selectCleared = FALSE;
    HWND mainWindow = nullptr;
    alignas(8) char m_bitmapInfo[8] = {};
};

// The colour the viewer shows at a point of its client area, painted as
// it paints itself.
COLORREF ShownPixel(HWND viewer, int x, int y)
{
    RECT client;
    GetClientRect(viewer, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context, because a new memory context holds a
    // monochrome bitmap and one compatible with it would lose the colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, picture);
    // The window paints into the memory context on request, so the pixel read doesn't depend on
    // what covers the window on the screen.
    SendMessageA(viewer, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF colour = GetPixel(dc, x, y);
    // The bitmap has to be out of the context before it is deleted, since GDI doesn't delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    return colour;
}

class LiveShadeTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The floating rectangle is kept in the ini file: a file of the
        // test's own, so that no run sees another's.
        m_previousIni = getCfgMgr()->getIniFile();
        const std::wstring ini = m_dir.File(L"liveshade.ini");
        getCfgMgr()->setIniFile(std::string(ini.begin(), ini.end()).c_str());
        // putString takes no section, so the section is chosen first, and in the test's own ini
        // file set just above.
        getCfgMgr()->setSection("WindowState");
        getCfgMgr()->putString("GFXType", "Torva");
        getCfgMgr()->putString("GFXRenderer", "SZB7.tvx");
        getCfgMgr()->putString("GFXDevice", "GDI7.tvx");
        TestRendererReset();
        // Set after the reset, so the reset can't undo it. Without the interactive interface no
        // window in these tests would be valid.
        TestRendererGetControl()->interactive.answerInterface = true;
        m_core.renderer = TestRendererCreate();
        m_previousCore = GetCOREInterface();
        // The previous core is remembered and put back in TearDown, since m_core is a member and
        // goes away with the fixture.
        SetCOREInterface(&m_core);
        InstallAppShellServices(&m_core);
        InstallViewportSubsystem();
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kLiveShadePanelWidth,
                                   kLiveShadePanelHeight, nullptr, nullptr, nullptr, nullptr);
        m_core.mainWindow = m_parent;
        // The panel comes from the viewport services, so the subsystem has to be installed before
        // this point.
        m_panel = GetViewportServices().NewViewPanel(m_parent, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(nullptr, m_panel);
        MoveWindow(m_panel->GetWindow(), 0, 0, kLiveShadePanelWidth, kLiveShadePanelHeight, TRUE);
        m_panel->SetActiveViewportIndex(0);
        // Questions take their answers from a queue and are noted in a transcript. Both are
        // emptied here, so the counts in a test are its own.
        Modal::SetScripted(true);
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // The loop ends because Delete takes the window out of the list. The windows go first,
        // while the panel, the core and the renderer they were made with still exist.
        while (!GetLiveShadeWindows().empty())
            GetLiveShadeWindows().back()->Delete();
        m_panel->DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallViewportServices(nullptr);
        InstallAppShellServices(nullptr);
        SetCOREInterface(m_previousCore);
        // The renderer is reached through m_core, so a test that sets the pointer to null has to
        // put it back before it ends.
        m_core.renderer->DeleteThis();
        Modal::ClearAnswers();
        TestRendererReset();
        getCfgMgr()->setIniFile(m_previousIni.c_str());
    }
    static TestRendererInteractive& Interactive() { return TestRendererGetControl()->interactive; }
    // A floating window, made current as activating it would.
    LiveShadeWindow* OpenFloating()
    {
        // The maker hands back an object even when it is invalid, so validity is asked before
        // activation and callers check both the pointer and IsValid.
        LiveShadeWindow* window = MakeLiveShadeWindow(m_parent, kLiveShadeFloating, -1);
        if (window && window->IsValid())
            window->SetActive(TRUE);
        return window;
    }
    LRESULT Hook(LiveShadeWindow& window, UINT message, WPARAM wParam, int x, int y)
    {
        // The hook is called directly with packed client coordinates. No message is queued, so a
        // test decides the exact order of presses, moves and releases.
        return window.GetMessageHook()->hook(window.GetHWnd(), message, wParam, MAKELPARAM(x, y));
    }

    lumotest::TempDir m_dir;
    std::string m_previousIni;
    LiveShadeCore m_core;
    Interface* m_previousCore = nullptr;
    HWND m_parent = nullptr;
    ViewPanel* m_panel = nullptr;
};

TEST_F(LiveShadeTest, AWindowIsValidOnlyWithRendererInterfaceViewportAndViewer)
{
    struct Case {
        const char* name;
        bool renderer;
        bool answersInterface;
        int activeViewport;
        bool valid;
    };
    // The first row has everything and is valid; each other row takes away one requirement. Only
    // the missing viewport is told to the user, so that is the one row that expects a question.
    const Case cases[] = {
        {"all there", true, true, 0, true},
        {"no renderer for the role", false, true, 0, false},
        {"a renderer without the interactive interface", true, false, 0, false},
        {"no active viewport", true, true, -1, false},
    };
    Renderer* renderer = m_core.renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_core.renderer = c.renderer ? renderer : nullptr;
        Interactive().answerInterface = c.answersInterface;
        // Makes viewport 0 active again for each row, so that a row can't inherit the inactive
        // state the last one creates.
        m_panel->SetActiveViewportIndex(0);
        if (c.activeViewport < 0) {
            m_panel->GetViewport(0)->SetViewportActive(0);
            // The answer is queued before the window is made, because the question comes up during
            // construction.
            Modal::QueueAnswer(IDOK);
        }
        LiveShadeWindow* window = MakeLiveShadeWindow(m_parent, kLiveShadeFloating, -1);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(c.valid, window->IsValid() != FALSE);
        // An invalid window isn't listed, so code that walks the list doesn't meet one, yet its
        // maker still holds it and has to call Delete.
        EXPECT_EQ(c.valid ? 1u : 0u, GetLiveShadeWindows().size());
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        EXPECT_EQ(c.activeViewport < 0 ? 1u : 0u, asked.size());
        if (c.valid) {
            RECT client;
            GetClientRect(window->GetHWnd(), &client);
            EXPECT_EQ(kRenderWidth - 1, window->GetImageRect().right);
            EXPECT_EQ(kRenderHeight - 1, window->GetImageRect().bottom);
        }
        window->Delete();
        EXPECT_TRUE(GetLiveShadeWindows().empty());
    }
    // TearDown deletes the renderer through this pointer, which the rows have been switching to
    // null.
    m_core.renderer = renderer;
}

TEST_F(LiveShadeTest, BeginRenderHandsTheRendererItsSettingsThenStartsAndTheDestructorReleasesTheClone)
{
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    window->BeginRender();
    // The whole list is compared, so the order counts: the settings and the progress callback have
    // to be in place before BeginSession, which starts drawing and reporting at once.
    const std::vector<std::string> expected = {
        "SetOwnerWnd", "SetHost",   "SetBitmap",        "SetSceneINode",       "SetUseViewINode", "SetViewINode",
        "SetViewExp",  "SetRegion", "SetDefaultLights", "SetProgressCallback", "BeginSession"};
    EXPECT_EQ(expected, Interactive().calls);
    EXPECT_EQ(window->GetHWnd(), Interactive().owner);
    EXPECT_EQ(window->GetBitmap(), Interactive().bitmap);
    EXPECT_FALSE(Interactive().useViewNode);
    EXPECT_TRUE(Interactive().region.IsEmpty());
    // The picture has 120 rows and no region is set, so a full render reports 120 times.
    EXPECT_EQ(kRenderHeight, Interactive().rowsReported) << "the whole picture, a progress call per row";
    // The fraction falls back to 0 when the render is done and doesn't stay at 1.
    EXPECT_EQ(0.0f, window->GetProgressFraction()) << "finished";
    window->Delete();
    // Exactly one release: none would leak the interface, and a second would release it after it
    // is gone.
    EXPECT_EQ(1, Interactive().releases);
}

TEST_F(LiveShadeTest, ProgressPromptsAreBoundedAndTotalZeroOnlyPumps)
{
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    RendProgressCallback* progress = window->GetProgress();
    // Opening the window may have written prompts, so the log is emptied to make the counts below
    // those of the Progress calls.
    m_core.prompts.clear();
    // A total of 0 gives no fraction to work out, so the call goes on without a prompt and the
    // fraction stays 0.
    EXPECT_EQ(RENDPROG_CONTINUE, progress->Progress(0, 0));
    EXPECT_TRUE(m_core.prompts.empty());
    EXPECT_EQ(0.0f, window->GetProgressFraction());

    // One of four is 0.25, which shows as 25 in the prompt and as the exact fraction in the
    // window.
    EXPECT_EQ(RENDPROG_CONTINUE, progress->Progress(1, 4));
    ASSERT_EQ(1u, m_core.prompts.size());
    EXPECT_NE(std::string::npos, m_core.prompts[0].find("25")) << m_core.prompts[0];
    EXPECT_EQ(0.25f, window->GetProgressFraction());

    // A renderer's long name can neither overrun the prompt nor the title.
    const std::string longName(300, 'n');
    window->GetProgress()->SetTitle(longName.c_str());
    // The text is cut to one less than the buffer size, which leaves room for the closing zero.
    EXPECT_EQ(std::string(kLiveShadeTextSize - 1, 'n'), window->GetTitle());
    static_cast<LiveShadeProgressCallback*>(progress)->SetProgressName(longName.c_str());
    // The name stands first in the prompt, so 300 letters fill it to the limit and the percentage
    // no longer fits; the result is letters alone.
    progress->Progress(3, 4);
    EXPECT_EQ(std::string(kLiveShadeTextSize - 1, 'n'), window->GetPrompt());
}

// What the pump does with each queued message while a render runs: the
// ones that stop the render are queued again for later, other windows'
// input is thrown away and their other messages stay queued.
TEST_F(LiveShadeTest, ThePumpStopsOnCloseEscapeAndSysCloseAndKeepsThemQueued)
{
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    HWND viewer = window->GetHWnd();
    // goesOn is what the pump returns, and requeued tells whether the message can still be found
    // in the queue afterwards. The two are independent: the other window's notice stays queued
    // while the render goes on.
    struct Case {
        const char* name;
        HWND target;
        UINT message;
        WPARAM wParam;
        bool goesOn;
        bool requeued;
    };
    const Case cases[] = {
        {"close", viewer, WM_CLOSE, 0, false, true},
        {"escape", viewer, WM_KEYDOWN, VK_ESCAPE, false, true},
        {"system close", viewer, WM_SYSCOMMAND, SC_CLOSE, false, true},
        {"menu loop", viewer, WM_ENTERMENULOOP, 0, true, false},
        {"another window's key", m_parent, WM_KEYDOWN, 'A', true, false},
        {"a key of the viewer", viewer, WM_KEYDOWN, 'A', true, false},
        // Fault mended: every other window's posted message was thrown
        // away, and with it what it told (a command, a socket's notice).
        {"another window's notice", m_parent, WM_APP + 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks that nothing is left from the previous row; a leftover close would already stop
        // the pump here.
        EXPECT_TRUE(LiveShadePumpMessages(*window, viewer)) << "an empty queue";
        // The message is posted and not sent, since the pump reads the queue and a sent message
        // would go past it.
        PostMessageA(c.target, c.message, c.wParam, 0);
        EXPECT_EQ(c.goesOn, LiveShadePumpMessages(*window, viewer));
        MSG left;
        // Looks for exactly the posted message and removes it, so a requeued one doesn't reach the
        // next row.
        EXPECT_EQ(c.requeued, PeekMessageA(&left, c.target, c.message, c.message, PM_REMOVE) != FALSE);
    }
}

TEST_F(LiveShadeTest, ClosingWhileTheRendererIsBusyOnlyPostsTheCloseAndNotificationsClose)
{
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    HWND viewer = window->GetHWnd();
    Interactive().renderingNow = TRUE;
    // The window must outlive a render that draws into its bitmap, so Close posts WM_CLOSE to the
    // viewer and sets the pending mark instead of destroying anything.
    window->Close();
    EXPECT_TRUE(IsWindow(viewer));
    EXPECT_TRUE(window->IsClosePending());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, viewer, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    // The renderer has to be idle before the message is dispatched, otherwise the close would be
    // put off once more.
    Interactive().renderingNow = FALSE;
    DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_TRUE(GetLiveShadeWindows().empty());
    EXPECT_EQ(nullptr, GetCurrentLiveShadeWindow());

    // Each code gets a window of its own, since the broadcast closes it, and the renderer is idle,
    // so the close happens at once and isn't posted.
    for (int code : {73, 5, 9}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(OpenFloating()->IsValid());
        BroadcastNotification(code);
        EXPECT_TRUE(GetLiveShadeWindows().empty());
    }
}

// Fault mended: the node under a drop is found by its whole handle, not
// its low 16 bits, which here name another node.
TEST_F(LiveShadeTest, AMaterialDropReplacesTheMaterialOfTheNodeUnderItByItsWholeHandle)
{
    NamedNode wanted("Wanted");
    NamedNode lowHalf("LowHalf");
    // The low 16 bits of 0x10001 are 0x0001, the handle of the second node. A handle cut to 16
    // bits would therefore give the material to LowHalf.
    m_core.nodes = {{0x10001, &wanted}, {0x0001, &lowHalf}};
    // The renderer answers 0x10001 inside this rectangle, so (15, 15) hits the node and (50, 40)
    // hits nothing.
    Interactive().nodeAreas = {{{10, 10, 30, 30}, 0x10001}};
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    HWND viewer = window->GetHWnd();
    DroppedMaterial material;
    const POINT onNode{15, 15};
    const POINT empty{50, 40};
    // Two refusals, each with one thing wrong: a texture map over the node, then a material over
    // the background. The third call has both right.
    EXPECT_FALSE(window->OkToDrop(&material, nullptr, viewer, onNode, TEXMAP_CLASS_ID, FALSE));
    EXPECT_FALSE(window->OkToDrop(&material, nullptr, viewer, empty, MATERIAL_CLASS_ID, FALSE));
    EXPECT_TRUE(window->OkToDrop(&material, nullptr, viewer, onNode, MATERIAL_CLASS_ID, FALSE));
    // The flag is global, so it is lowered first; only then does its later value show what Drop
    // did.
    SetSaveRequiredFlag(0);
    // Drop looks for the node itself and does nothing on the background, even when the caller
    // hasn't asked OkToDrop first.
    window->Drop(&material, viewer, empty, MATERIAL_CLASS_ID);
    EXPECT_EQ(nullptr, m_core.selected);
    EXPECT_FALSE(GetSaveRequiredFlag());
    window->Drop(&material, viewer, onNode, MATERIAL_CLASS_ID);
    EXPECT_EQ(&material, wanted.material);
    EXPECT_EQ(nullptr, lowHalf.material);
    EXPECT_EQ(&wanted, m_core.selected);
    // The node replaces the earlier selection and isn't added to it.
    EXPECT_TRUE(m_core.selectCleared);
    EXPECT_TRUE(GetSaveRequiredFlag());
    SetSaveRequiredFlag(0);
}

TEST_F(LiveShadeTest, TheRegionDragSetsTheRegionBeyondFourPixelsAndARightClickKeepsTheOldOne)
{
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    // The press, move and release are read as a region drag only in this mode; in select mode a
    // press picks a node.
    window->SetCommandMode(kLiveShadeModeRegion);
    struct Case {
        const char* name;
        POINT from, to;
        bool rightClick;
        RECT region; // empty: left > right
    };
    // The first drag runs up and to the left, so its corners are swapped into 10, 12, 40, 30. The
    // second ends at (500, 500) and is clamped to (159, 119). The third moves exactly four pixels
    // each way, which still counts as a click and leaves the empty region 0, 0, -1, -1.
    const Case cases[] = {
        {"a drag sets the region, rectified", {40, 30}, {10, 12}, false, {10, 12, 40, 30}},
        {"clamped into the image", {5, 5}, {500, 500}, false, {5, 5, kRenderWidth - 1, kRenderHeight - 1}},
        {"four pixels are not a drag: the whole image again", {20, 20}, {24, 24}, false, {0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FALSE, Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON, c.from.x, c.from.y));
        Hook(*window, WM_MOUSEMOVE, MK_LBUTTON, c.to.x, c.to.y);
        Hook(*window, WM_LBUTTONUP, 0, c.to.x, c.to.y);
        const Box2& region = window->GetRegion();
        EXPECT_EQ(c.region.left, region.left);
        EXPECT_EQ(c.region.top, region.top);
        EXPECT_EQ(c.region.right, region.right);
        EXPECT_EQ(c.region.bottom, region.bottom);
        // The renderer must get the same region as the window keeps, or it would draw another part
        // than the one shown as chosen.
        EXPECT_EQ(region.left, Interactive().region.left) << "handed to the renderer";
        EXPECT_EQ(region.right, Interactive().region.right);
    }
    Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    Hook(*window, WM_MOUSEMOVE, MK_LBUTTON, 30, 30);
    // The right press ends the drag, so the left release after it finds no drag to complete.
    Hook(*window, WM_RBUTTONDOWN, MK_RBUTTON, 30, 30);
    Hook(*window, WM_LBUTTONUP, 0, 30, 30);
    EXPECT_TRUE(window->GetRegion().IsEmpty()) << "the press emptied it; the cancelled drag set nothing";
}

TEST_F(LiveShadeTest, SelectClicksBuildTheListThatTheNodeFilterPasses)
{
    NamedNode box("Box");
    NamedNode ball("Ball");
    m_core.nodes = {{7, &box}, {8, &ball}};
    // The click at (5, 5) falls on Box, the one at (35, 5) on Ball and the one at (60, 40) on
    // neither.
    Interactive().nodeAreas = {{{0, 0, 20, 20}, 7}, {{30, 0, 50, 20}, 8}};
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    GetLiveShadeActionCallback().ExecuteAction(40709);
    ASSERT_EQ(kLiveShadeModeSelect, window->GetCommandMode());
    // The empty list stands for no restriction. Once a node is listed the filter turns strict, so
    // Ball stops passing after the click on Box although nothing was done to Ball.
    EXPECT_TRUE(window->NodePasses(&box)) << "an empty list passes every node";
    Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    EXPECT_TRUE(window->NodePasses(&box));
    EXPECT_FALSE(window->NodePasses(&ball));
    // Ctrl adds to the list, so Box and Ball are both listed.
    Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 35, 5);
    EXPECT_EQ(2u, window->SelectedNodes().size());
    Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 60, 40);
    EXPECT_EQ(2u, window->SelectedNodes().size()) << "Ctrl on empty background changes nothing";
    // A plain click on Ball, which is listed, takes it out and leaves Box; it doesn't reduce the
    // list to the clicked node.
    Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON, 35, 5);
    EXPECT_EQ(std::vector<INode*>{&box}, window->SelectedNodes()) << "a listed node is removed";
    Hook(*window, WM_LBUTTONDOWN, MK_LBUTTON, 60, 40);
    EXPECT_TRUE(window->SelectedNodes().empty()) << "a plain click on empty background clears";
}

TEST_F(LiveShadeTest, TheCommandsToggleModesAndAnswerAsHandledWithoutAWindow)
{
    struct Step {
        int command;
        int mode;
    };
    // The commands count as handled even with no window to act on, so they aren't passed on as
    // unknown. 40708 isn't one of them and answers false.
    for (int command : {40706, 40707, 40709, 40710, 40713, 40714})
        EXPECT_TRUE(GetLiveShadeActionCallback().ExecuteAction(command)) << command << " without a window";
    EXPECT_FALSE(GetLiveShadeActionCallback().ExecuteAction(40708));
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    // The same command twice goes back to no mode, while the other mode's command replaces the
    // mode directly, as the step from select to region shows.
    const Step steps[] = {{40709, kLiveShadeModeSelect},
                          {40709, kLiveShadeModeNone},
                          {40709, kLiveShadeModeSelect},
                          {40707, kLiveShadeModeRegion},
                          {40707, kLiveShadeModeNone}};
    for (const Step& s : steps) {
        GetLiveShadeActionCallback().ExecuteAction(s.command);
        EXPECT_EQ(s.mode, window->GetCommandMode()) << s.command;
    }
    // The command flips the flag, which a new window starts with set, so one call clears it.
    GetLiveShadeActionCallback().ExecuteAction(40714);
    EXPECT_FALSE(window->GetRendererFlag());
    // This command closes the current window, so it has to be the last one run here.
    GetLiveShadeActionCallback().ExecuteAction(40713);
    EXPECT_TRUE(GetLiveShadeWindows().empty());
}

// Fault mended: without a current window the service does nothing and
// answers false or null; destroying the current window ends its session
// and takes its viewer away before freeing it.
TEST_F(LiveShadeTest, TheServiceWithoutAWindowAnswersNothingAndDestroyEndsTheSessionFirst)
{
    LiveShadeInterface& service = GetLiveShadeServiceObject();
    EXPECT_EQ(&service, GetViewportServices().GetLiveShadeInterface());
    // With no current window each of these calls has to return quietly; the empty call log further
    // down shows that none of them reached the renderer.
    service.StartCurrent();
    service.CloseCurrent();
    service.DestroyCurrent();
    service.SetImageRect(Box2());
    service.ClearNodeSelection();
    service.SetNodeSelected(7, TRUE);
    EXPECT_FALSE(service.NodeIsSelected(7));
    EXPECT_FALSE(service.ExecuteRendererAction(1));
    EXPECT_FALSE(service.HasRendererAction(1));
    EXPECT_EQ(0, service.QueryRendererAction(1));
    EXPECT_EQ(nullptr, service.GetCurrentWindow());
    EXPECT_EQ(nullptr, service.GetInteractiveRenderInterface());
    EXPECT_EQ(nullptr, service.RendererQuery());
    EXPECT_EQ(nullptr, service.GetViewer());
    EXPECT_TRUE(Interactive().calls.empty());

    // The window made for this call is invalid, so OpenFloating has to free it again as well as
    // answer false.
    Interactive().answerInterface = false;
    EXPECT_FALSE(service.OpenFloating(kLiveShadeFloating, -1)) << "an invalid window is not handed settings";
    EXPECT_TRUE(GetLiveShadeWindows().empty());
    Interactive().answerInterface = true;

    NamedNode box("Box");
    m_core.nodes = {{7, &box}};
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    EXPECT_FALSE(service.OpenFloating(kLiveShadeFloating, -1)) << "one is current";
    EXPECT_TRUE(service.NodeIsSelected(7)) << "an empty list passes every node";
    service.SetNodeSelected(7, FALSE);
    EXPECT_TRUE(window->SelectedNodes().empty()) << "an unlisted node is not removed";
    // Fault mended: the empty list passing every node kept "on" from ever
    // listing a first node.
    service.SetNodeSelected(7, TRUE);
    service.SetNodeSelected(7, TRUE);
    EXPECT_EQ(std::vector<INode*>{&box}, window->SelectedNodes()) << "listed once";
    service.SetNodeSelected(7, FALSE);
    EXPECT_TRUE(window->SelectedNodes().empty());
    service.SetNodeSelected(99, TRUE);
    EXPECT_TRUE(window->SelectedNodes().empty()) << "no node has that handle";
    HWND viewer = window->GetHWnd();
    // Opening has already been logged, so the log is emptied to leave the calls that come from
    // destroying.
    Interactive().calls.clear();
    service.DestroyCurrent();
    EXPECT_EQ(std::vector<std::string>{"EndSession"}, Interactive().calls);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(nullptr, service.GetCurrentWindow());
}

// The manager the command table registers its context with.
class ContextRecorder : public ActionManager {
  public:
    BOOL RegisterActionContext(ActionContextId id, const char* name) override
    {
        contexts[id] = name ? name : "";
        return TRUE;
    }
    std::map<ActionContextId, std::string> contexts;
};

TEST_F(LiveShadeTest, TheCommandTableBindsDRAndSpaceAndChecksTheCurrentWindowsModes)
{
    ContextRecorder manager;
    // The table registers its context with the manager while it is created, so the recorder has to
    // exist before it.
    ActionTable* table = CreateLiveShadeActionTable(manager, GetModuleHandleA(nullptr));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(kLiveShadeActionTableId, table->GetId());
    ASSERT_EQ(1u, manager.contexts.count(table->GetContextId()));
    EXPECT_NE(0u, table->GetContextId()) << "the main context is set aside while LiveShade is active";
    EXPECT_EQ("LiveShade", manager.contexts[table->GetContextId()]);

    std::map<WORD, WORD> keys;
    ACCEL accels[8];
    // The call returns how many entries it copied, at most the eight the array holds, and the loop
    // reads no further than that.
    const int count = CopyAcceleratorTableA(table->GetHAccel(), accels, 8);
    for (int i = 0; i < count; ++i) {
        // The mask picks out the key kind and all three modifiers, so equality means a virtual key
        // pressed alone.
        EXPECT_EQ(FVIRTKEY, accels[i].fVirt & (FVIRTKEY | FSHIFT | FCONTROL | FALT)) << "no modifier";
        keys[accels[i].key] = accels[i].cmd;
    }
    EXPECT_EQ((std::map<WORD, WORD>{{'D', 40707}, {'R', 40706}, {VK_SPACE, 40710}}), keys);
    for (int command : {40706, 40707, 40709, 40710, 40713, 40714}) {
        CStr text;
        EXPECT_TRUE(table->GetMenuText(command, text) && text.Length() > 0) << command;
    }

    EXPECT_FALSE(table->IsChecked(40714)) << "no current window";
    LiveShadeWindow* window = OpenFloating();
    ASSERT_TRUE(window && window->IsValid());
    // The check marks follow the window's state: 40709 the select mode, 40707 the region mode and
    // 40714 the renderer flag. They are read from the current window, hence the unchecked answer
    // before one was open.
    window->SetCommandMode(kLiveShadeModeSelect);
    EXPECT_TRUE(table->IsChecked(40709));
    EXPECT_FALSE(table->IsChecked(40707));
    EXPECT_TRUE(table->IsChecked(40714));
    window->SetRendererFlag(FALSE);
    EXPECT_FALSE(table->IsChecked(40714));
    table->~ActionTable();
    ::operator delete(table);
}

TEST_F(LiveShadeTest, ASecondWindowAsksOnceAndCancelKeepsTheFirst)
{
    ASSERT_TRUE(OpenFloating()->IsValid());
    // Cancel has to leave the first window alone and answer false, which tells the caller not to
    // open a second one.
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_FALSE(LiveShadeAskCloseExisting());
    EXPECT_EQ(1u, GetLiveShadeWindows().size());
    Modal::QueueAnswer(IDOK);
    EXPECT_TRUE(LiveShadeAskCloseExisting());
    EXPECT_TRUE(GetLiveShadeWindows().empty());
    // Two calls and two questions, so each call asks exactly once.
    EXPECT_EQ(2u, Modal::TakeTranscript().size());
}

TEST_F(LiveShadeTest, TheViewportCommandHostsLiveShadeInTheActiveSlotAndClosingGivesTheSlotBack)
{
    m_panel->SetActiveViewportIndex(1);
    // The slot is asked from the panel, since a viewport's index needn't be the number of the slot
    // that shows it.
    const int slot = m_panel->GetSlotOfViewport(1);
    GetViewportServices().OpenLiveShadeInActiveViewport(1);
    ASSERT_TRUE(m_panel->IsSlotHosted(slot));
    HostedSlotWindow* hosted = m_panel->GetHostedSlotWindow(slot);
    EXPECT_EQ(kViewTypeLiveShade, hosted->GetViewType());
    LiveShadeWindow* window = GetCurrentLiveShadeWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(kLiveShadeHosted, window->GetDisplayStyle());
    EXPECT_EQ(window->GetHWnd(), hosted->GetHostedHwnd());
    EXPECT_EQ(Interactive().calls.back(), "BeginSession");
    EXPECT_FALSE(Interactive().stopped);
    // A hosted picture takes its size from the slot, so the rows are compared with the bitmap's
    // height and not with kRenderHeight.
    EXPECT_EQ(window->GetBitmap()->Height(), Interactive().rowsReported);
    EXPECT_EQ(window->GetBitmap(), Interactive().bitmap);
    {
        RECT c;
        GetClientRect(window->GetHWnd(), &c);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP dib = CreateCompatibleBitmap(screen, c.right, c.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, dib);
        SendMessageA(window->GetHWnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // A point three pixels from the far corner is painted only if the picture reaches the end
        // of the client area; a bitmap of the wrong size would miss it.
        const COLORREF corner = GetPixel(dc, c.right - 3, c.bottom - 3);
        EXPECT_GT(GetRValue(corner), 200) << std::hex << corner;
        EXPECT_GT(GetGValue(corner), 200) << std::hex << corner;
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
    RECT client;
    GetClientRect(window->GetHWnd(), &client);
    EXPECT_EQ(client.right - 1, window->GetImageRect().right) << "the bitmap follows the slot";
    const COLORREF corner = ShownPixel(window->GetHWnd(), client.right - 3, client.bottom - 3);
    EXPECT_GT(GetRValue(corner), 200) << "the renderer's picture, yellow at the bottom right";
    EXPECT_GT(GetGValue(corner), 200);
    // The renderer is idle, so the close takes effect at once and the slot can be checked without
    // dispatching a message.
    window->Close();
    EXPECT_FALSE(m_panel->IsSlotHosted(slot));
    EXPECT_TRUE(GetLiveShadeWindows().empty());
}

// Fault mended: the service freed a window in a slot behind the slot's back;
// the next layout reached the freed window and the panel freed it again.
// It goes through its slot now, and waits while its renderer is busy.
TEST_F(LiveShadeTest, DestroyingTheCurrentWindowInASlotGivesTheSlotBackAndWaitsForABusyRenderer)
{
    LiveShadeInterface& service = GetLiveShadeServiceObject();
    m_panel->SetActiveViewportIndex(1);
    const int slot = m_panel->GetSlotOfViewport(1);
    GetViewportServices().OpenLiveShadeInActiveViewport(1);
    ASSERT_TRUE(m_panel->IsSlotHosted(slot));
    // The window handle is kept because the LiveShade object is freed later, while IsWindow can
    // still be asked about the handle.
    HWND viewer = GetCurrentLiveShadeWindow()->GetHWnd();

    Interactive().renderingNow = TRUE;
    Interactive().calls.clear();
    // While the renderer is busy, destroying turns into a posted close: viewer, slot and session
    // all stay, and only the pending mark changes.
    service.DestroyCurrent();
    EXPECT_TRUE(IsWindow(viewer)) << "kept while the renderer draws into it";
    EXPECT_TRUE(m_panel->IsSlotHosted(slot));
    EXPECT_TRUE(GetCurrentLiveShadeWindow()->IsClosePending());
    EXPECT_TRUE(Interactive().calls.empty()) << "the session is not ended under the renderer";
    Interactive().renderingNow = FALSE;
    MSG msg;
    // The test has no message loop, so it takes the posted close out of the queue itself and
    // dispatches it once the renderer is idle.
    ASSERT_TRUE(PeekMessageA(&msg, viewer, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_FALSE(m_panel->IsSlotHosted(slot));

    // The second round has an idle renderer, so the same call ends the session, destroys the
    // viewer and frees the slot before it returns.
    GetViewportServices().OpenLiveShadeInActiveViewport(1);
    ASSERT_TRUE(m_panel->IsSlotHosted(slot));
    viewer = GetCurrentLiveShadeWindow()->GetHWnd();
    Interactive().calls.clear();
    service.DestroyCurrent();
    EXPECT_EQ(std::vector<std::string>{"EndSession"}, Interactive().calls);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_FALSE(m_panel->IsSlotHosted(slot)) << "the slot holds its viewport again";
    EXPECT_TRUE(GetLiveShadeWindows().empty());
    EXPECT_EQ(nullptr, service.GetCurrentWindow());
    // A layout after it must not reach the freed window.
    MoveWindow(m_panel->GetWindow(), 0, 0, kLiveShadePanelWidth - 20, kLiveShadePanelHeight - 20, TRUE);
    EXPECT_NE(nullptr, m_panel->GetViewport(1));
}

// A layout being applied opens LiveShade in its slot without asking about
// other windows, in place of what the slot held.
TEST_F(LiveShadeTest, OpeningInASlotReplacesWhatTheSlotHoldsWithoutAsking)
{
    m_panel->SetActiveViewportIndex(1);
    // The slot belongs to viewport 2 while viewport 1 is active, so the test shows that LiveShade
    // opens in the slot it is given and not in the active one.
    const int slot = m_panel->GetSlotOfViewport(2);
    OpenLiveShadeInViewportSlot(*m_panel, slot, true);
    ASSERT_TRUE(m_panel->IsSlotHosted(slot));
    HostedSlotWindow* first = m_panel->GetHostedSlotWindow(slot);
    EXPECT_EQ(kViewTypeLiveShade, first->GetViewType());
    EXPECT_EQ(Interactive().calls.back(), "BeginSession");
    // The serial number is kept instead of the pointer, because the first hosted window is freed
    // and a new one could get the same address.
    const int firstSerial = first->GetHostedSerial();

    m_panel->SetActiveViewportIndex(1);
    Interactive().calls.clear();
    // The last argument decides whether the render starts: true led to BeginSession above, and
    // false has to leave it out of the emptied log.
    OpenLiveShadeInViewportSlot(*m_panel, slot, false);
    ASSERT_TRUE(m_panel->IsSlotHosted(slot));
    EXPECT_NE(firstSerial, m_panel->GetHostedSlotWindow(slot)->GetHostedSerial());
    EXPECT_EQ(1u, GetLiveShadeWindows().size()) << "the slot's window went first";
    EXPECT_EQ(0, std::count(Interactive().calls.begin(), Interactive().calls.end(), "BeginSession")) << "not started";
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    // Empties the slot, so that the check at the end can tell that the failed attempt hosted
    // nothing.
    GetLiveShadeWindows().back()->Close();
    m_panel->SetActiveViewportIndex(0);
    // Setting the index makes viewport 0 the active one, and switching it off leaves the panel
    // with none, so LiveShade has no view to render.
    m_panel->GetViewport(0)->SetViewportActive(0);
    Modal::QueueAnswer(IDOK);
    OpenLiveShadeInViewportSlot(*m_panel, slot, true);
    EXPECT_FALSE(m_panel->IsSlotHosted(slot));
    EXPECT_EQ(1u, Modal::TakeTranscript().size()) << "no active viewport is told";
}

} // namespace
