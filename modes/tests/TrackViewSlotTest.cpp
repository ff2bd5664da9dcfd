// Track views in viewport slots through a fake track view: the slot
// window's operations, putting one into the active slot (also over a
// maximized viewport), the maximize toggle's choice of a hosted slot, and
// the command that brings up or opens a floating track view.
#include <modes/TrackViewSlot.h>
#include <modes/ViewNavigation.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/Interface.h>
#include <orvane/testing/FakeTrackView.h>
#include <quenta/MacroRecorder.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvanetest::FakeTrackView;

// The panel as a table of four slots, each a viewport or a hosted window,
// the track views the animation set makes, and the mode, scene and render
// calls the commands make, in one log.
class TrackViewWorld : public NeutralViewportServices,
                       public NeutralAnimationServices,
                       public FixedTimeModeServices,
                       public SceneServices,
                       public NeutralRenderServices {
  public:
    // Members are initialised before this body runs, so the scene exists when it becomes the
    // current one. A test must build its world before any slot window, since creating a window
    // goes through the services installed here.
    TrackViewWorld()
    {
        InstallViewportServices(this);
        InstallAnimationServices(this);
        InstallModeServices(this);
        InstallSceneServices(this);
        InstallRenderServices(this);
        SetCurrentScene(&scene);
    }
    // Undoes the constructor in reverse order. The body runs before the members are destroyed, so
    // windows still held in the slots are deleted after the services have been uninstalled.
    ~TrackViewWorld() override
    {
        SetCurrentScene(nullptr);
        InstallRenderServices(nullptr);
        InstallSceneServices(nullptr);
        InstallModeServices(nullptr);
        InstallAnimationServices(nullptr);
        InstallViewportServices(nullptr);
    }
    // The services hold the plain address of this object, and the destructor of a copy would
    // uninstall them while the first one was still in use.
    TrackViewWorld(const TrackViewWorld&) = delete;
    TrackViewWorld& operator=(const TrackViewWorld&) = delete;

    // ---- viewport services ----
    int GetActiveViewportIndex() override { return active; }
    Viewport* GetActiveViewport() override { return nullptr; }
    // A null slot counts as a viewport: the answer is 4 with nothing hosted and 0 once all four
    // slots hold windows, the case in which the toggle falls back to the first hosted slot.
    int GetNumViewports() override
    {
        int count = 0;
        for (auto& hosted : slots)
            count += hosted ? 0 : 1;
        return count;
    }
    HWND GetViewPanelWindow() override { return panelWindow; }
    BOOL IsViewLayoutMaximized() override { return maximized; }
    void ToggleMaximizeViewport() override
    {
        // The flag flips before the entry is written, so the log names the state just entered.
        maximized = !maximized;
        log.push_back(maximized ? "maximize" : "restore");
    }
    // Only the request is logged; the maximized flag stays as it was.
    void ToggleMaximizeHostedWindow(int serial) override { log.push_back("maximize hosted " + std::to_string(serial)); }
    BOOL IsSlotHosted(int slot) override { return slots[slot] != nullptr; }
    HostedSlotWindow* GetHostedSlotWindow(int slot) override { return slots[slot].get(); }
    // With no hosted slot before it, slot s shows viewport s.
    int GetViewportOfSlot(int slot) override { return slot; }
    // Takes ownership of the window and deletes whatever the slot held before. The log entry is
    // written first, from the window's own serial.
    void SetSlotWindow(int viewport, HostedSlotWindow* hosted) override
    {
        log.push_back("slot " + std::to_string(viewport) + " serial " + std::to_string(hosted->GetHostedSerial()));
        slots[viewport].reset(hosted);
    }
    int NextHostedWindowSerial() override { return nextSerial++; }
    void InvalidateViewport(Viewport*, int) override { log.push_back("invalidate"); }

    // ---- animation services ----
    ITrackView* CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id,
                                        DWORD layout) override
    {
        // Logged before the checks below, so a request that is refused still leaves its entry.
        log.push_back("embed " + std::to_string(style) + " " + std::to_string(id) + " " + std::to_string(layout));
        // A null answer for a wrong root or parent means that a test which gets a view has also
        // shown that the slot passed the current scene and the panel window.
        if (!makeViews || root != &scene || parent != panelWindow)
            return nullptr;
        return new FakeTrackView(&log, "Embedded");
    }
    HWND OpenTrackViewWindow(ReferenceTarget*, HWND, DWORD, int, int layoutIndex) override
    {
        log.push_back("open " + std::to_string(layoutIndex));
        if (!makeViews)
            return nullptr;
        // The view is given no log, so it adds no entries of its own. Its name is what the
        // recorded macro line must contain.
        opened = std::make_unique<FakeTrackView>(nullptr, "Track View 3");
        return panelWindow;
    }
    // The index counts from zero: with openLayout at 2, index 2 finds the view named Keys and
    // index 1 finds nothing.
    ITrackView* GetTrackViewInterface(int index) override { return index == openLayout ? &openView : nullptr; }
    ITrackView* GetTrackViewInterfaceFromWindow(HWND) override { return opened.get(); }
    BOOL OpenTrackViewByName(const char* name) override
    {
        log.push_back(std::string("bring up ") + name);
        return TRUE;
    }

    // ---- mode, scene and render services ----
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        log.push_back("stop");
    }
    void RedrawViews(int, int flags) override
    {
        // Reads the wait-cursor word at the moment of the redraw, so the log shows whether the
        // caller had put it back by then.
        log.push_back("redraw " + std::to_string(flags) + " wait " + std::to_string(scene.waitCursorOnRedraw));
    }
    void RefreshRenderDialog() override { log.push_back("render dialog"); }

    std::string Joined() const
    {
        std::string all;
        for (const std::string& e : log)
            all += (all.empty() ? "" : "; ") + e;
        return all;
    }

    // First, so that the track views still log while the slots go.
    std::vector<std::string> log;
    Scene scene;
    HWND panelWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4242));
    // A null entry is a viewport; anything else is a hosted window that the slot owns.
    std::unique_ptr<HostedSlotWindow> slots[4];
    int active = 0;
    BOOL maximized = FALSE;
    BOOL playing = FALSE;
    bool makeViews = true;
    // The expected strings depend on this start value: the first window a world makes gets 45342
    // and the second 45343.
    int nextSerial = 45342;
    int openLayout = -1;
    FakeTrackView openView{nullptr, "Keys"};
    std::unique_ptr<FakeTrackView> opened;
};

// The core interface as far as it hands out the macro recorder.
class RecorderCore : public Interface {
  public:
    // The recorder is borrowed, so it must outlive this object.
    explicit RecorderCore(MacroRecorder* recorder) : m_recorder(recorder) {}
    MacroRecorder* GetMacroRecorder() override { return m_recorder; }
    // Never asked here.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

  private:
    MacroRecorder* m_recorder;
    alignas(8) char m_bitmapInfo[64] = {};
};

// Keeps the low 24 bits, the colour in the order 0xBBGGRR.
COLORREF PixelAt(HDC dc, int x, int y)
{
    return GetPixel(dc, x, y) & 0xFFFFFF;
}

TEST(TrackViewSlotWindow, OperationsGoToTheTrackView)
{
    TrackViewWorld world;
    auto slot = std::make_unique<TrackViewSlotWindow>(world.panelWindow, 2);
    EXPECT_EQ("embed 3 45342 2", world.Joined()) << "no frame of its own, the serial as its id, the saved layout";
    // The cast holds because the world's CreateEmbeddedTrackView makes no other kind of view.
    auto* view = static_cast<FakeTrackView*>(slot->GetTrackView());
    ASSERT_TRUE(view);
    EXPECT_EQ(45342, slot->GetHostedSerial());
    EXPECT_EQ(kViewTypeTrackView, slot->GetViewType());
    EXPECT_EQ(0, slot->GetSlotExtra());
    EXPECT_STREQ("Embedded", slot->GetHostedName());
    // Set after the slot was built, so the slot has to ask the view for its window at the time of
    // the call rather than keep an earlier answer.
    view->window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x77));
    EXPECT_EQ(view->window, slot->GetHostedHwnd());

    world.log.clear();
    slot->SetViewportPosition(10, 20, 300, 200);
    slot->ShowViewport();
    slot->SetHostedActive(TRUE);
    EXPECT_TRUE(slot->IsHostedActive());
    slot->DeactivateHosted();
    EXPECT_FALSE(slot->IsHostedActive());
    slot->HideViewport();
    EXPECT_EQ("move 10,20,300,200; show; active 1; active 0; hide", world.Joined());

    world.log.clear();
    // The view is already inactive here, yet the log expects another "active 0": the slot
    // deactivates it on destruction without regard to its state.
    slot.reset();
    EXPECT_EQ("active 0; deleted", world.Joined()) << "deactivated, then deleted";
}

TEST(TrackViewSlotWindow, BorderIsBlueWhenActiveAndGreyOtherwise)
{
    TrackViewWorld world;
    TrackViewSlotWindow slot(world.panelWindow, 0);
    slot.SetViewportPosition(10, 10, 40, 30);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the border's colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A COLORREF has blue in its high colour byte, so 0xC80000 is a blue of 200 with no red or
    // green.
    struct Case {
        BOOL active;
        COLORREF inner;
    } cases[] = {{TRUE, 0xC80000}, {FALSE, 0xC0C0C0}};
    for (const Case& c : cases) {
        // Painted white again for each case, so that no pixel of the previous border can satisfy a
        // check.
        RECT all = {0, 0, 64, 64};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        slot.SetHostedActive(c.active);
        slot.DrawViewportBorder(dc);
        // The slot's left edge is at x = 10 and row 20 crosses it away from the corners. Going
        // outwards, x = 9 has the state's colour, 8 and 7 are black and 6 is still white, which
        // makes the border three pixels wide.
        EXPECT_EQ(c.inner, PixelAt(dc, 9, 20)) << "one pixel outside, active " << c.active;
        EXPECT_EQ(0u, PixelAt(dc, 8, 20)) << "two pixels outside";
        EXPECT_EQ(0u, PixelAt(dc, 7, 20)) << "three pixels outside";
        EXPECT_EQ(0xFFFFFFu, PixelAt(dc, 20, 20)) << "the inside is left alone";
        EXPECT_EQ(0xFFFFFFu, PixelAt(dc, 6, 20));
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(ShowTrackViewInActiveViewport, TakesTheActiveSlotAndKeepsAMaximizedPanelMaximized)
{
    {
        TrackViewWorld world;
        world.active = -1;
        ShowTrackViewInActiveViewportNow(0);
        EXPECT_EQ("", world.Joined()) << "no active viewport: nothing";
    }
    {
        // Each block has a world of its own, so the log starts empty and the serials start at
        // 45342 again.
        TrackViewWorld world;
        world.active = 1;
        ShowTrackViewInActiveViewportNow(0);
        EXPECT_EQ("embed 3 45342 0; slot 1 serial 45342", world.Joined());
        EXPECT_EQ(kViewTypeTrackView, world.slots[1]->GetViewType());
    }
    {
        TrackViewWorld world;
        world.maximized = TRUE;
        // The order matters: the view is made first, then the panel is restored, the window put
        // into slot 0, and that window maximized by its serial.
        ShowTrackViewInActiveViewportNow(4);
        EXPECT_EQ("embed 3 45342 4; restore; slot 0 serial 45342; maximize hosted 45342", world.Joined());
    }
    {
        TrackViewWorld world;
        // The view is refused before the layout is touched, so neither a restore nor a slot entry
        // may follow.
        world.makeViews = false;
        world.maximized = TRUE;
        ShowTrackViewInActiveViewportNow(0);
        EXPECT_EQ("embed 3 45342 0", world.Joined()) << "no track view: the layout stays as it is";
    }
    {
        TrackViewWorld world;
        // The viewport comes first and the layout second; the active slot, still 0, plays no part.
        ShowTrackViewInViewportNow(2, 1);
        EXPECT_EQ("embed 3 45342 1; slot 2 serial 45342", world.Joined());
    }
}

TEST(ToggleSingleView, StopsPlaybackAndPicksTheHostedSlotByTheRule)
{
    {
        TrackViewWorld world;
        world.playing = TRUE;
        world.scene.waitCursorOnRedraw = 1;
        ToggleSingleView();
        EXPECT_EQ("stop; maximize; invalidate; redraw 2 wait 1; render dialog", world.Joined())
            << "the wait-cursor word is back before the redraw";
    }
    // Slot 0 an inactive track view, slot 2 the active one, slot 3 a
    // LiveShade-like window (type 15) that never enlarges.
    struct Case {
        const char* what;
        bool activeTrackView;
        bool allHosted;
        const char* expected;
    } cases[] = {
        {"the active one", true, false, "maximize hosted 45343"},
        {"none active", false, false, ""},
        {"no viewport left: the first", false, true, "maximize hosted 45342"},
    };
    for (const Case& c : cases) {
        TrackViewWorld world;
        world.active = -1;
        // Serials follow the order of creation, not the slot number: slot 0 gets 45342 and slot 2
        // gets 45343, which is how the expected strings tell the two apart. Slots 1 and 3, when
        // filled, get the next two.
        world.slots[0] = std::make_unique<TrackViewSlotWindow>(world.panelWindow, 0);
        world.slots[2] = std::make_unique<TrackViewSlotWindow>(world.panelWindow, 0);
        if (c.allHosted)
            world.slots[1] = std::make_unique<TrackViewSlotWindow>(world.panelWindow, 0);
        if (c.allHosted)
            world.slots[3] = std::make_unique<TrackViewSlotWindow>(world.panelWindow, 0);
        world.slots[2]->SetHostedActive(c.activeTrackView);
        // Drops the entries made by building and activating the windows.
        world.log.clear();
        ToggleSingleView();
        std::string hosted;
        // Only requests to maximize a hosted window are compared. A plain "maximize" does not
        // match the prefix, so the toggle's other calls are left out of the check.
        for (const std::string& e : world.log) {
            if (e.rfind("maximize hosted", 0) == 0)
                hosted = e;
        }
        EXPECT_EQ(c.expected, hosted) << c.what;
    }
}

TEST(OpenTrackViewCommand, BringsUpAnOpenLayoutOrOpensAndRecordsANewOne)
{
    MacroRecorder recorder;
    recorder.SetEnabled(TRUE);
    RecorderCore core(&recorder);
    SetCOREInterface(&core);

    TrackViewWorld world;
    world.openLayout = 2;
    // The command counts layouts from one and the interface lookup from zero, so 3 finds the open
    // layout at index 2. It is brought up by its name and nothing is recorded.
    EXPECT_EQ(1, OpenTrackViewCommand(3));
    EXPECT_EQ("bring up Keys", world.Joined()) << "layout 2 is open";
    EXPECT_EQ("", recorder.TakeLines());

    world.log.clear();
    EXPECT_EQ(1, OpenTrackViewCommand(0));
    EXPECT_EQ("open 0", world.Joined()) << "0 always opens a new one";
    const std::string recorded = recorder.TakeLines();
    // The name can only come from the view reached through the new window's handle.
    EXPECT_NE(std::string::npos, recorded.find("trackViews.Open(\"Track View 3\")")) << recorded;

    world.log.clear();
    // Here 2 looks up index 1, which is not open, so a new window is opened, with the command's
    // own number passed on.
    EXPECT_EQ(1, OpenTrackViewCommand(2));
    EXPECT_EQ("open 2", world.Joined()) << "layout 1 is not open";
    // Throws away the line recorded for this window, so the last check sees only what the failing
    // command records.
    recorder.TakeLines();

    // With no window to be had, the command answers 0 and must leave the recorder empty.
    world.makeViews = false;
    EXPECT_EQ(0, OpenTrackViewCommand(-1));
    EXPECT_EQ("", recorder.TakeLines());
    // The core lives on this test's stack, so its pointer is withdrawn before the test returns.
    // The checks above are all EXPECTs, which do not leave early, so this line is reached even
    // when one fails.
    SetCOREInterface(nullptr);
}

} // namespace
