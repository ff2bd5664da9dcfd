// What the viewports show besides the scene and the settings behind it:
// the render and blow-up regions against the render frame, the display
// preferences.
#include <viewport/ArcRotateGizmo.h>
#include <viewport/BrowserHelp.h>
#include <viewport/RenderRegionRects.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewWindows.h>
#include <viewport/ViewportOverlays.h>
#include <viewport/intern/PanelServices.h>

#include <scene/SceneServices.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/ViewExpAdapter.h>
#include <services/neutral/NeutralViewportServices.h>

#include <services/testing/FixedTimeModeServices.h>

#include <drawsy/UIColors.h>
#include <drawsy/testing/RecordingGW.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/services/SceneDisplay.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Answers with whatever the test last stored, so the frame can change between setting a region and
// reading it back.
class DisplayFrameModes : public FixedTimeModeServices {
  public:
    void GetRenderFrameRect(RECT* out, Viewport*) override { *out = frame; }
    RECT frame = {};
    BOOL SnapIsAngleOn() override { return angleSnap; }
    BOOL angleSnap = FALSE;
};

// Rectangles are compared as text, so a failure prints all four sides at once.
std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(RenderRegionRectsTest, RegionsAreFractionsOfTheRenderFrame)
{
    DisplayFrameModes modes;
    // One rectangle set under one frame and read back under a second. Only the fractions live in
    // the viewport, so the second frame alone decides the pixels.
    struct Case {
        const char* name;
        RECT frameWhenSet;
        RECT set;
        RECT frameWhenRead;
        const char* read;
    };
    // In the second case 100 / 400 and 75 / 300 are 0.25, 300 / 400 and 225 / 300 are 0.75, and on
    // 800 by 600 that makes 200,150,600,450. In the third -1 / 4 is -0.25, times 10 is -2.5, cut
    // to -2 where rounding down would give -3; 3 / 4 gives 7.5, cut to 7.
    const Case cases[] = {
        {"the full frame reads back as set",
         {20, 10, 420, 310},
         {20, 10, 420, 310},
         {20, 10, 420, 310},
         "20,10,420,310"},
        {"a part follows the frame when the viewport grows",
         {0, 0, 400, 300},
         {100, 75, 300, 225},
         {0, 0, 800, 600},
         "200,150,600,450"},
        {"truncated toward zero outside the frame", {0, 0, 4, 4}, {-1, -1, 3, 3}, {0, 0, 10, 10}, "-2,-2,7,7"},
    };
    // Both regions go through the same table, each case on a fresh viewport, so that the region
    // not set still has its defaults.
    for (bool blowup : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (blowup ? " (blow-up)" : " (region)"));
            Viewport vp;
            modes.frame = c.frameWhenSet;
            RECT out = {};
            if (blowup)
                ViewportSetBlowupRect(&vp, c.set);
            else
                ViewportSetRegionRect(&vp, c.set);
            modes.frame = c.frameWhenRead;
            if (blowup)
                ViewportGetBlowupRect(&vp, &out);
            else
                ViewportGetRegionRect(&vp, &out);
            EXPECT_EQ(c.read, RectText(out));
            // The other region keeps its defaults.
            const float* other = blowup ? vp.renderRegion : vp.blowupRegion;
            EXPECT_FLOAT_EQ(0.1f, other[0]);
            EXPECT_FLOAT_EQ(0.9f, other[3]);
        }
    }
    // Without a frame a region is kept as it was.
    Viewport vp;
    // An empty frame has no width or height to take a fraction of, so the call must leave the
    // region alone.
    modes.frame = {};
    ViewportSetRegionRect(&vp, {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(0.1f, vp.renderRegion[1]);
}

TEST(RenderRegionRectsTest, TheSafeFrameMaskAndAutoDPlanesAreWrittenAtOnceTheObjectSizeNever)
{
    lumotest::TempDir dir;
    // The ini path is shared by the whole program. It points into a temporary folder during the
    // test, so the settings written here stay out of the file in use.
    const std::string saved = getCfgMgr()->getIniFile();
    const std::string ini = lumotest::Narrow(dir.File(L"lumo.ini"));
    getCfgMgr()->setIniFile(ini.c_str());
    SetViewportSafeFrameMask(5);
    SetAutoDPlanes(1);
    SetViewportNonScaleObjSize(2.5f);
    EXPECT_EQ(5, GetSafeFrameMask());
    EXPECT_EQ(1, GetAutoDPlanes());
    EXPECT_FLOAT_EQ(2.5f, GetViewportNonScaleObjSize());
    char value[16] = "";
    // Read with "-" as the default, past the setters' own memory: "5" proves that the file was
    // written, while "-" means the key isn't there.
    GetPrivateProfileStringA("Performance", "SFMask", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("5", value);
    GetPrivateProfileStringA("Performance", "AutoDPlanes", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("1", value);
    GetPrivateProfileStringA("Performance", "NonScaleObjSize", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("-", value);
    // Put back before the ini path is, because the first two setters write to the file at once and
    // would otherwise write into the restored one.
    SetViewportSafeFrameMask(1);
    SetAutoDPlanes(0);
    SetViewportNonScaleObjSize(1.0f);
    getCfgMgr()->setIniFile(saved.c_str());
}

// ---- the overlays ----

// A recording graphics window over a real window of the viewport's size,
// whose client rectangle and visibility the overlays read.
class OverlayWindowGW : public drawsytest::RecordingGW {
  public:
    OverlayWindowGW(int width, int height)
    {
        // A popup has no border, so its client area is exactly width by height. It counts as
        // visible but lies at -2000, away from the screen's origin.
        m_window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, -2000, -2000, width, height,
                                   nullptr, nullptr, nullptr, nullptr);
    }
    ~OverlayWindowGW() { DestroyWindow(m_window); }
    HWND getHWnd() override { return m_window; }

    // "kind r g b", "text x y 'text'", "line x0 y0 x1 y1", "closed n",
    // "marker x y type" of what was drawn.
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            // Cuts each recorded value to a whole number, so the texts compare pixels and not
            // fractions.
            auto n = [&c](size_t i) { return std::to_string(static_cast<int>(c.values[i])); };
            if (c.name == "text")
                out.push_back("text " + n(0) + " " + n(1) + " '" + c.text + "'");
            else if (c.name == "polyline" && c.values[0] == 2)
                out.push_back("line " + n(2) + " " + n(3) + " " + n(5) + " " + n(6));
            else if (c.name == "polyline")
                out.push_back("closed " + n(0));
            else if (c.name == "marker")
                out.push_back("marker " + n(0) + " " + n(1) + " " + n(3));
            else if (c.name == "setColor")
                out.push_back("colour " + n(0));
        }
        return out;
    }

  private:
    HWND m_window;
};

// The neighbours the overlays tell: invalidations and redraws.
class OverlayTestNeighbours : public NeutralViewportServices, public SceneServices {
  public:
    // Counts invalidations, while the redraws below keep their kind, so a test can check that each
    // change causes one of both.
    void InvalidateViewport(Viewport*, int) override { ++invalidated; }
    void RedrawViews(int, int type) override { redraws.push_back(type); }
    int invalidated = 0;
    std::vector<int> redraws;
};

TEST(ViewportOverlaysTest, TheLabelAreaAndTextFollowTheViewportsState)
{
    struct Case {
        const char* name;
        int fullArea;
        int enabled;
        int active;
        RECT area;
        int foreground;
        std::vector<std::string> drawn;
    };
    // These viewports are outside a panel and have no name, so the label's text is empty or just
    // the suffix. Being disabled makes the area deeper, 110 instead of 20, to take in the notice
    // that an inactive viewport also gets in its middle.
    const Case cases[] = {
        // Still foreground: the saved frame never keeps the label.
        {"the full area while the cache is drawn", 1, 1, 1, {0, 0, 300, 200}, 1, {"colour 2", "text 4 16 ''"}},
        {"enabled", 0, 1, 0, {0, 0, 192, 20}, 1, {"colour 2", "text 4 16 ''"}},
        {"disabled and active", 0, 0, 1, {0, 0, 192, 110}, 1, {"colour 2", "text 4 16 ' (Disabled)'"}},
        {"disabled and inactive",
         0,
         0,
         0,
         {0, 0, 192, 110},
         1,
         {"colour 2", "text 4 16 ' (Disabled)'", "colour 2", "text 99 105 'Viewport Disabled'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayWindowGW gw(300, 200);
        // The label clears bit 0x20 and leaves the others: 0x23 becomes 0x03, and it is still so
        // after drawing.
        gw.rndLimits = 0x23;
        Viewport vp;
        vp.gw = &gw;
        vp.width = 300;
        vp.height = 200;
        vp.enabled = c.enabled;
        vp.active = c.active;
        ViewExpAdapter view(&vp);
        // The switch belongs to the one label object, not to the viewport, so it is set for each
        // case and turned off after the last.
        SetLabelDisplayFullArea(c.fullArea);
        SceneDisplayCallback* label = GetViewportLabelDisplay();
        RECT area = {};
        label->CallbackGetRect(0, &view, &area);
        // The area may reach farther, to the letters' foot and end as the
        // window writes them (the next case).
        EXPECT_TRUE(area.left == c.area.left && area.top == c.area.top && area.right >= c.area.right &&
                    area.bottom >= c.area.bottom)
            << area.left << "," << area.top << "," << area.right << "," << area.bottom;
        EXPECT_EQ(c.foreground, label->CallbackIsForeground());
        EXPECT_EQ(0, label->CallbackDisplay(0, &view, 0));
        EXPECT_EQ(c.drawn, gw.Drawn());
        EXPECT_EQ(0x03u, gw.rndLimits);
    }
    SetLabelDisplayFullArea(0);
}

// The redraw restores the label's area before each foreground pass draws
// the label again: a letter the real window writes outside it is drawn over
// itself, pass after pass, and its smoothed edge grows heavy.
TEST(ViewportOverlaysTest, TheLabelAreaHoldsEveryLetterTheWindowWrites)
{
    constexpr int kW = 300;
    constexpr int kH = 200;
    HWND parent =
        CreateWindowExA(0, "STATIC", "parent", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    GWinSetup setup;
    setup.w = kW;
    setup.h = kH;
    Viewport vp;
    // Unlike the recording window used elsewhere, this one really draws, so the letters can be
    // found as pixels.
    vp.SetViewportGraphicsWindow(createGW(parent, setup));
    ASSERT_NE(vp.gw, nullptr);
    vp.width = kW;
    vp.height = kH;
    ViewExpAdapter view(&vp);
    SceneDisplayCallback* label = GetViewportLabelDisplay();
    // Disabled, so that the label has letters without a panel: its suffix
    // at the label's point, and the notice in the middle when inactive.
    vp.enabled = 0;
    for (int active : {1, 0}) {
        SCOPED_TRACE(active);
        vp.active = active;
        // Cleared to black, so that a pixel of another colour must belong to a letter.
        vp.gw->setColor(kGWColorBackground, 0.0f, 0.0f, 0.0f);
        vp.gw->clearScreen(nullptr, 0);
        EXPECT_EQ(0, label->CallbackDisplay(0, &view, 0));
        int size = 0;
        // The size is asked for first and is in bytes; with four bytes to a pixel the vector needs
        // a quarter as many entries.
        ASSERT_TRUE(vp.gw->getBufferSize(kGWColorBuffer, &size));
        std::vector<DWORD> pixels(size / 4);
        vp.gw->getBuffer(kGWColorBuffer, size, pixels.data());
        RECT area = {};
        label->CallbackGetRect(0, &view, &area);
        int letters = 0;
        int outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Leaves out the top byte, which is not part of the colour.
                if (!(pixels[y * kW + x] & 0xFFFFFF))
                    continue;
                ++letters;
                const POINT p = {x, y};
                // PtInRect takes the right and bottom sides as outside, so a pixel in the row at
                // area.bottom counts as a miss.
                outside += PtInRect(&area, p) ? 0 : 1;
            }
        // Without this a window that drew nothing would pass, having no letter outside the area.
        EXPECT_GT(letters, 20);
        EXPECT_EQ(0, outside) << "area bottom " << area.bottom;
    }
    // The graphics window goes before the parent it was made over, and the viewport's pointer is
    // cleared so that nothing uses it later.
    vp.gw->DeleteThis();
    vp.gw = nullptr;
    DestroyWindow(parent);
}

TEST(ViewportOverlaysTest, TheClipSliderDrawsItsStripAndMarkersWhileClippingIsOn)
{
    // For a height of 200 the marker stands at 180 - 160 x fraction, so larger fractions are
    // higher up. -0.1 would give 196 and 1.1 would give 4, which is why both are held.
    EXPECT_EQ(180, ClipSliderMarkerY(200, 0.0f));
    EXPECT_EQ(20, ClipSliderMarkerY(200, 1.0f));
    EXPECT_EQ(195, ClipSliderMarkerY(200, -0.1f)); // held inside [5, h - 5]
    EXPECT_EQ(5, ClipSliderMarkerY(200, 1.1f));

    OverlayWindowGW gw(300, 200);
    Viewport vp;
    vp.gw = &gw;
    vp.width = 300;
    vp.height = 200;
    vp.nearClipFraction = 0.25f;
    vp.farClipFraction = 0.75f;
    ViewExpAdapter view(&vp);
    SceneDisplayCallback* slider = GetClipSliderDisplay();
    RECT area = {};
    slider->CallbackGetRect(0, &view, &area);
    // With clipping off the slider takes no area and draws nothing.
    EXPECT_TRUE(IsRectEmpty(&area));
    slider->CallbackDisplay(0, &view, 0);
    EXPECT_TRUE(gw.calls.empty());

    vp.clippingOn = 1;
    slider->CallbackGetRect(0, &view, &area);
    // The strip is the rightmost 15 pixels over the full height.
    const RECT strip = {285, 0, 300, 200};
    EXPECT_TRUE(EqualRect(&strip, &area));
    slider->CallbackDisplay(0, &view, 0);
    // The edge of the strip, a tick at 20 for fraction 1 and one at 180 for fraction 0, then a
    // triangle for each limit.
    EXPECT_EQ((std::vector<std::string>{"colour 0", "line 285 1 285 199", "line 285 20 290 20", "line 285 180 290 180",
                                        "closed 3", "closed 3"}),
              gw.Drawn());
    const auto firstMarker = std::find_if(gw.calls.begin(), gw.calls.end(), [](const drawsytest::RecordingGW::Call& c) {
        return c.name == "polyline" && c.values[0] == 3;
    });
    ASSERT_NE(gw.calls.end(), firstMarker);
    const auto& nearMarker = firstMarker->values;
    // The near limit is drawn first: 180 - 160 x 0.25 is 140. Its point touches the strip's edge
    // at 285 and its base stands at 295, five pixels above and below.
    EXPECT_EQ((std::vector<float>{3, 1, 285, 140, 0, 295, 135, 0, 295, 145, 0}), nearMarker);
    const Point3 colour = GetUIColor(72);
    // The slider sets its colour once, so the last setColor holds for lines and markers alike.
    EXPECT_EQ((std::vector<float>{0, colour.x, colour.y, colour.z}), gw.Last("setColor")->values);
}

TEST(ViewportOverlaysTest, DraggingTheClipMarkersSwapsLimitsAndRecordsOneViewUndoStep)
{
    OverlayTestNeighbours neighbours;
    DisplayFrameModes modes;
    // One object stands in both slots, since a change has to reach the viewport services as well
    // as the scene's redraw.
    InstallViewportServices(&neighbours);
    InstallSceneServices(&neighbours);
    Viewport vp;
    vp.width = 300;
    vp.height = 200;
    vp.clippingOn = 1;
    vp.nearClipFraction = 0.25f; // its marker at y 140
    vp.farClipFraction = 0.75f;  // at y 60
    // One mouse message and the state expected after it. The steps share a viewport and each
    // starts from where the one before ended, so they can't be reordered or run alone.
    struct Step {
        const char* name;
        UINT message;
        int flags;
        int x;
        int y;
        int consumed;
        float nearAfter;
        float farAfter;
        int drag;
        int undoSteps;
    };
    // A move turns y back into a fraction: y 100 is (180 - 100) / 160 = 0.5. At y 20 the near
    // limit becomes 1.0, passes the far 0.75 and they swap. The drag still writes the near limit,
    // so at y -50 the held 1.1 replaces that 0.75, passes 1.0 and swaps again, giving 1.0 and 1.1.
    // Dragging the far one to y 300 gives -0.1 and swaps the same way.
    const Step steps[] = {
        {"left of the strip", WM_LBUTTONDOWN, 0, 100, 140, 0, 0.25f, 0.75f, 0, 0},
        {"beside no marker", WM_LBUTTONDOWN, 0, 290, 100, 0, 0.25f, 0.75f, 0, 0},
        {"its release records a step", WM_LBUTTONUP, 0, 290, 100, 0, 0.25f, 0.75f, 0, 1},
        {"the near marker taken", WM_LBUTTONDOWN, 0, 293, 143, 1, 0.25f, 0.75f, 1, 1},
        {"moved", WM_MOUSEMOVE, MK_LBUTTON, 290, 100, 1, 0.5f, 0.75f, 1, 1},
        {"above the far one: they swap", WM_MOUSEMOVE, MK_LBUTTON, 290, 20, 1, 0.75f, 1.0f, 1, 1},
        {"held at 1.1", WM_MOUSEMOVE, MK_LBUTTON, 290, -50, 1, 1.0f, 1.1f, 1, 1},
        {"released", WM_LBUTTONUP, 0, 290, 0, 0, 1.0f, 1.1f, 0, 2},
        {"the far marker taken", WM_LBUTTONDOWN, 0, 290, 5, 1, 1.0f, 1.1f, 2, 2},
        {"below the near one: they swap", WM_MOUSEMOVE, MK_LBUTTON, 290, 300, 1, -0.1f, 1.0f, 2, 2},
        {"a right click puts both back", WM_RBUTTONDOWN, 0, 290, 300, 1, 1.0f, 1.1f, 2, 2},
        {"and its release records nothing", WM_LBUTTONUP, 0, 290, 300, 0, 1.0f, 1.1f, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.consumed, ClipSliderMouseInput(&vp, s.message, s.flags, s.x, s.y));
        EXPECT_FLOAT_EQ(s.nearAfter, vp.nearClipFraction);
        EXPECT_FLOAT_EQ(s.farAfter, vp.farClipFraction);
        // 1 while the near marker is dragged, 2 for the far one. A swap doesn't change it, nor
        // does the right click; only the release sets it to 0.
        EXPECT_EQ(s.drag, vp.clipDragState);
        // A release adds a step even when its press took no marker, but not after a right click
        // has put the limits back.
        EXPECT_EQ(s.undoSteps, vp.viewUndo->undoCount());
    }
    EXPECT_EQ(20936, vp.viewUndo->getUndoNameId());
    // Each change and the right click redrew the viewport.
    EXPECT_EQ(5, neighbours.invalidated);
    EXPECT_EQ(std::vector<int>(5, 2), neighbours.redraws);
    InstallSceneServices(nullptr);
    InstallViewportServices(nullptr);
}

// ShowCursor's calls, for the balance the crosshair keeps.
int g_cursorShows = 0;
int g_cursorHides = 0;
// In screen coordinates, as the system would report them.
POINT g_cursorAt = {};
// Counts and answers 0 without touching the real cursor, which a failed test could otherwise leave
// hidden.
int WINAPI CountShowCursor(BOOL show)
{
    (show ? g_cursorShows : g_cursorHides) += 1;
    return 0;
}
BOOL WINAPI CursorAt(POINT* point)
{
    *point = g_cursorAt;
    return TRUE;
}
HCURSOR WINAPI KeepCursor(HCURSOR cursor)
{
    return cursor;
}

TEST(ViewportOverlaysTest, TheCrossHairFollowsTheCursorInTheActiveViewportAndKeepsTheCursorBalanced)
{
    // WindowFromPoint stays the system's own, so the viewport needs a real window for the cursor
    // to be found over.
    const OverlaySystem system = {CursorAt, WindowFromPoint, CountShowCursor, KeepCursor};
    SetOverlaySystem(&system);
    lumotest::TempDir dir;
    const std::string saved = getCfgMgr()->getIniFile();
    const std::string ini = lumotest::Narrow(dir.File(L"lumo.ini"));
    // Turning the option on writes it to the ini file at once, so the path is moved to a temporary
    // file first.
    getCfgMgr()->setIniFile(ini.c_str());

    OverlayWindowGW gw(300, 200);
    Viewport vp;
    vp.gw = &gw;
    vp.width = 300;
    vp.height = 200;
    vp.active = 1;
    ViewExpAdapter view(&vp);
    SceneDisplayCallback* crossHair = GetCrossHairDisplay();
    RECT area = {};
    crossHair->CallbackGetRect(0, &view, &area);
    EXPECT_TRUE(IsRectEmpty(&area)); // the option is off

    SetCrossHairOption(TRUE);
    char value[8] = "";
    GetPrivateProfileStringA("Performance", "CrossHairCursor", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("1", value);
    crossHair->CallbackGetRect(0, &view, &area);
    const RECT client = {0, 0, 300, 200};
    EXPECT_TRUE(EqualRect(&client, &area));

    // The counts are running totals over all cases, not per case, so the order of the cases
    // matters.
    struct Case {
        POINT at; // client point
        std::vector<std::string> drawn;
        int hides;
        int shows;
    };
    // The second point hides nothing more, because the cursor is already hidden. At x 400 the
    // cursor has left the 300 wide window: it is shown again and the upright line is gone, while y
    // 90 still gives the level one. Coming back hides it a second time.
    const Case cases[] = {
        {{120, 80}, {"colour 0", "line 0 80 299 80", "line 120 0 120 199"}, 1, 0},
        {{130, 90}, {"colour 0", "line 0 90 299 90", "line 130 0 130 199"}, 1, 0},
        {{400, 90}, {"colour 0", "line 0 90 299 90"}, 1, 1},
        {{10, 10}, {"colour 0", "line 0 10 299 10", "line 10 0 10 199"}, 2, 1},
    };
    g_cursorShows = g_cursorHides = 0;
    for (const Case& c : cases) {
        gw.calls.clear();
        g_cursorAt = c.at;
        // The cases give client points, but the cursor's place is asked for in screen coordinates.
        ClientToScreen(gw.getHWnd(), &g_cursorAt);
        crossHair->CallbackDisplay(0, &view, 0);
        EXPECT_EQ(c.drawn, gw.Drawn());
        EXPECT_EQ(c.hides, g_cursorHides);
        EXPECT_EQ(c.shows, g_cursorShows);
    }
    // An inactive viewport gives the cursor back once.
    vp.active = 0;
    // Asked twice on purpose: only the first call may show the cursor. ShowCursor keeps a running
    // count, so one show too many or too few would upset the cursor for the whole program.
    crossHair->CallbackGetRect(0, &view, &area);
    crossHair->CallbackGetRect(0, &view, &area);
    EXPECT_TRUE(IsRectEmpty(&area));
    EXPECT_EQ(2, g_cursorShows);
    EXPECT_EQ(2, g_cursorHides);

    // Switched off while the ini path is still the temporary one, since this writes too; the
    // system's own functions come back last.
    SetCrossHairOption(FALSE);
    getCfgMgr()->setIniFile(saved.c_str());
    SetOverlaySystem(nullptr);
}

TEST(ArcRotateGizmoTest, TheCircleOfA300By200ViewportItsHitsAndCursors)
{
    DisplayFrameModes modes;
    OverlayWindowGW gw(300, 200);
    Viewport vp;
    vp.gw = &gw;
    vp.width = 300;
    vp.height = 200;
    vp.active = 1;
    vp.viewType = 2;
    ViewExpAdapter view(&vp);
    SceneDisplayCallback* gizmo = GetArcRotateGizmoDisplay();
    RECT area = {};
    gizmo->CallbackGetRect(0, &view, &area);
    // The circle stands at 150, 100 with radius 66, which puts the handles at x 84 and 216 and at
    // y 34 and 166. The area reaches 6 pixels farther on each side: 78, 28, 222, 172.
    const RECT expected = {78, 28, 222, 172};
    EXPECT_TRUE(EqualRect(&expected, &area));

    struct Hit {
        int x;
        int y;
        int code;
        int cursor;
        int snapCursor;
    };
    // The second point is five pixels off its handle's middle and still counts as a hit. Both side
    // handles give the same code and cursor.
    const Hit hits[] = {
        {84, 100, kArcRotateSideHandle, 204, 1056}, {216, 95, kArcRotateSideHandle, 204, 1056},
        {150, 34, kArcRotateTopHandle, 205, 1057},  {150, 100, kArcRotateInside, 202, 1055},
        {10, 10, kArcRotateOutside, 203, 1058},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
        EXPECT_EQ(h.code, ArcRotateGizmoHitTest(h.x, h.y));
        modes.angleSnap = FALSE;
        EXPECT_EQ(getResMgr()->getCursor(h.cursor), ArcRotateGizmoCursor(h.x, h.y));
        // The same point gets another cursor while angle snap is on, so the mode must be asked for
        // at each call.
        modes.angleSnap = TRUE;
        EXPECT_EQ(getResMgr()->getCursor(h.snapCursor), ArcRotateGizmoCursor(h.x, h.y));
    }

    // Drawn only while enabled, in the active viewport, and not through a
    // camera.
    gizmo->CallbackDisplay(0, &view, 0);
    // Nothing has enabled the gizmo yet, though the viewport is active and of a type that could
    // show it.
    EXPECT_TRUE(gw.calls.empty());
    EnableArcRotateGizmoDisplay(1);
    vp.viewType = 8;
    gizmo->CallbackDisplay(0, &view, 0);
    EXPECT_TRUE(gw.calls.empty());
    vp.viewType = 2;
    // Pair 2 is the top and bottom handles, so the colour changes between the two pairs.
    SetArcRotateGizmoHighlightPair(2);
    gizmo->CallbackDisplay(0, &view, 0);
    const std::vector<std::string> drawn = gw.Drawn();
    // Each handle is drawn as two markers, type 5 and then type 4 over the same point.
    EXPECT_EQ((std::vector<std::string>{"colour 0", "closed 32", "marker 84 100 5", "marker 84 100 4",
                                        "marker 216 100 5", "marker 216 100 4", "colour 0", "marker 150 34 5",
                                        "marker 150 34 4", "marker 150 166 5", "marker 150 166 4"}),
              drawn);
    const auto& circle = gw.Last("polyline")->values;
    EXPECT_FLOAT_EQ(216.0f, circle[2]); // the first point, at angle 0
    EXPECT_FLOAT_EQ(100.0f, circle[3]);
    const Point3 highlight = GetUIColor(11);
    // The last colour set is UI colour 11, the one the highlighted pair is drawn in.
    EXPECT_EQ((std::vector<float>{0, highlight.x, highlight.y, highlight.z}), gw.Last("setColor")->values);
    // The switch and the highlight are kept outside the viewport, so they are put back for later
    // tests.
    EnableArcRotateGizmoDisplay(0);
    SetArcRotateGizmoHighlightPair(0);
}

// ---- what the set answers from the records ----

TEST(DisplayServicesTest, RecordAnswersFollowTheViewport)
{
    PanelServices set;
    Viewport vp;
    vp.width = 400;
    vp.height = 300;
    vp.SetViewportTM(Matrix3());
    // Starts at -1, so a call that wrote nothing could not pass for a result of 0.
    float xy[2] = {-1.0f, -1.0f};
    set.ViewportMapViewToScreen(&vp, Point3(0.0f, 0.0f, -10.0f), xy);
    const Point3 expected = vp.MapViewToScreen(Point3(0.0f, 0.0f, -10.0f));
    EXPECT_FLOAT_EQ(expected.x, xy[0]);
    EXPECT_FLOAT_EQ(expected.y, xy[1]);
    // Without a viewport the result is set to 0 and not left at the last answer.
    set.ViewportMapViewToScreen(nullptr, Point3(1.0f, 2.0f, 3.0f), xy);
    EXPECT_FLOAT_EQ(0.0f, xy[0]);

    set.SetViewportDisplayLevel(&vp, 3);
    EXPECT_EQ(3, vp.displayLevel);
    // The level goes into both fields, the chosen one and the one in effect.
    EXPECT_EQ(3, vp.currentLevel);
    set.SetViewportTransparencyLevel(&vp, 1.0f);
    // The level comes in as a float and is kept as a whole mode, 1.0 as 1 and 0.0 as 0.
    EXPECT_EQ(1, vp.transparencyMode);
    set.SetViewportTransparencyLevel(&vp, 0.0f);
    EXPECT_EQ(0, vp.transparencyMode);
    set.SetViewportSecondRedrawFlag(&vp, 1);
    EXPECT_EQ(1, vp.secondRedraw);

    // A viewport outside a panel has no name.
    EXPECT_STREQ("", set.GetViewportName(&vp));
    EXPECT_FALSE(set.IsFrozenDrawing());
}

// ---- saved track views ----

// Saved track views by name, for a slot that hosts one.
class NamedSavedTrackViews : public NeutralAnimationServices {
  public:
    int GetNumSavedTrackViews() override { return static_cast<int>(names.size()); }
    const char* GetSavedTrackViewName(int i) override { return names[static_cast<size_t>(i)]; }
    // "Curves" is there twice, so the search must show which of the two it takes.
    std::vector<const char*> names{"Curves", "Keys", "Curves"};
};

TEST(DisplayServicesTest, ASavedTrackViewIsFoundByNameTheLaterOfTwo)
{
    NamedSavedTrackViews saved;
    InstallAnimationServices(&saved);
    // The answer counts from 1, which leaves 0 for not found: the later "Curves" has index 2 and
    // gives 3. Case matters, and a null name is simply not found.
    EXPECT_EQ(3, viewwindows::FindTrackViewByName("Curves"));
    EXPECT_EQ(2, viewwindows::FindTrackViewByName("Keys"));
    EXPECT_EQ(0, viewwindows::FindTrackViewByName("keys"));
    EXPECT_EQ(0, viewwindows::FindTrackViewByName(nullptr));
    InstallAnimationServices(nullptr);
}

// ---- help pages in the browser ----

// The registry's ".htm" class and open command, and what the shell and
// WinExec were asked.
struct BrowserWorld {
    // The defaults describe a machine with a working association whose shell does not start the
    // document; each case then sets the three results it needs.
    LONG htmResult = ERROR_SUCCESS;
    std::string openCommand = "\"C:\\Browser\\b.exe\" -page \"%1\"";
    BOOL shellStarts = FALSE;
    // WinExec answers with more than 31 on success, so 33 is a start, while the 31 and 2 used in
    // the cases are failures.
    UINT execResult = 33;
    std::vector<std::string> log;
};
BrowserWorld* g_browser = nullptr;

// Plays two steps: ".htm" names the class "htmlfile", and that class's open command gives the
// command line. *size is taken as the room in the buffer, so a longer text is cut and still
// terminated.
LONG WINAPI FakeQueryValue(HKEY, LPCSTR subKey, LPSTR value, PLONG size)
{
    const std::string key = subKey;
    if (key == ".htm") {
        lstrcpynA(value, "htmlfile", *size);
        return g_browser->htmResult;
    }
    lstrcpynA(value, g_browser->openCommand.c_str(), *size);
    // Any other key is reported as missing, so a lookup under a wrong path shows up as a failure.
    return key == "htmlfile\\shell\\open\\command" ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}
LONG WINAPI FakeOpenKey(HKEY, LPCSTR subKey, PHKEY result)
{
    g_browser->log.push_back(std::string("open ") + subKey);
    *result = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234));
    return ERROR_SUCCESS;
}
LONG WINAPI FakeCloseKey(HKEY)
{
    g_browser->log.push_back("close");
    return ERROR_SUCCESS;
}
// Logs the document and starts nothing; the answer decides whether the open command is tried next.
BOOL WINAPI FakeShellExecute(SHELLEXECUTEINFOA* info)
{
    g_browser->log.push_back(std::string("shell ") + info->lpFile);
    return g_browser->shellStarts;
}
UINT WINAPI FakeWinExec(LPCSTR line, UINT)
{
    g_browser->log.push_back(std::string("exec ") + line);
    return g_browser->execResult;
}

TEST(BrowserHelpTest, TheDocumentOpensThroughTheHtmlAssociationOrSaysWhyNot)
{
    const BrowserSystem system = {FakeQueryValue, FakeOpenKey, FakeCloseKey, FakeShellExecute, FakeWinExec};
    SetBrowserSystem(&system);
    struct Case {
        const char* name;
        const char* document;
        LONG htmResult;
        BOOL shellStarts;
        UINT execResult;
        std::vector<std::string> log;
        const wchar_t* boxText; // null: no box
        const wchar_t* boxCaption;
    };
    // The log fixes the order: the class key is opened, the shell is asked, the key is closed, and
    // only then is the command run. Without an association the work stops before the first log
    // entry. The number in a box's caption is the error: 2 is ERROR_FILE_NOT_FOUND in the case
    // without an association and WinExec's own answer in the run failure.
    const Case cases[] = {
        {"the shell starts it",
         "C:\\help\\a b.htm",
         ERROR_SUCCESS,
         TRUE,
         33,
         {"open htmlfile", "shell C:\\help\\a b.htm", "close"},
         nullptr,
         nullptr},
        {"else the open command, quoted",
         "C:\\help\\a b.htm",
         ERROR_SUCCESS,
         FALSE,
         33,
         {"open htmlfile", "shell C:\\help\\a b.htm", "close",
          "exec \"C:\\Browser\\b.exe\" -page \"C:\\help\\a b.htm\""},
         nullptr,
         nullptr},
        {"no browser to run",
         "x.htm",
         ERROR_SUCCESS,
         FALSE,
         31,
         {"open htmlfile", "shell x.htm", "close", "exec \"C:\\Browser\\b.exe\" -page \"x.htm\""},
         L"You do not have any program associated with HTML files.   Please install a browser.",
         L"Internet Browser Error 31"},
        {"another run failure",
         "x.htm",
         ERROR_SUCCESS,
         FALSE,
         2,
         {"open htmlfile", "shell x.htm", "close", "exec \"C:\\Browser\\b.exe\" -page \"x.htm\""},
         L"An unknown error occurred while trying to launch your browser.",
         L"Internet Browser Error 2"},
        {"no .htm association",
         "x.htm",
         ERROR_FILE_NOT_FOUND,
         FALSE,
         33,
         {},
         L"An unknown error occurred while trying to launch your browser.",
         L"Internet Browser Error 2"},
        {"a quote in the document runs nothing",
         "x.htm\" -evil \"",
         ERROR_SUCCESS,
         FALSE,
         33,
         {"open htmlfile", "shell x.htm\" -evil \"", "close"},
         L"An unknown error occurred while trying to launch your browser.",
         L"Internet Browser Error 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserWorld world;
        world.htmResult = c.htmResult;
        world.shellStarts = c.shellStarts;
        world.execResult = c.execResult;
        g_browser = &world;
        // Queued only where a box is expected, since an answer nobody takes would be left for the
        // next case.
        if (c.boxText)
            Modal::QueueAnswer(IDOK);
        OpenDocumentInBrowser(c.document);
        EXPECT_EQ(c.log, world.log);
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // Also shows that no box came up where none is expected, and guards the asked[0] below.
        ASSERT_EQ(c.boxText ? 1u : 0u, asked.size());
        if (c.boxText) {
            EXPECT_EQ(c.boxText, asked[0].text);
            EXPECT_EQ(c.boxCaption, asked[0].caption);
        }
    }
    g_browser = nullptr;
    SetBrowserSystem(nullptr);

    // The document is quoted where the command has a bare %1 and added at the end, quoted too,
    // where it has none. In the cases above, a %1 already in quotes doesn't get a second pair.
    EXPECT_EQ("b.exe \"d.htm\"", BrowserCommandLine("b.exe %1", "d.htm"));
    EXPECT_EQ("b.exe \"d.htm\"", BrowserCommandLine("b.exe", "d.htm"));
}

} // namespace
