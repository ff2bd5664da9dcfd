// The render region edit mode: its hit zones and move rules as tables, the
// render frame, the XOR frame, and the mode's enter, exit and procedure on
// real viewport records whose regions the viewport keeps.
#include <modes/RegionEdit.h>

#include "NavTestViews.h"

#include <services/neutral/NeutralAppShellServices.h>
#include <services/testing/RecordingCmdPanelServices.h>
#include <services/testing/RecordingRenderServices.h>
#include <services/testing/RecordingStatusServices.h>
#include <viewport/RenderRegionRects.h>

#include <lexari/ResourceManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using navtest::NavViews;

// RECT has no comparison operator and gtest would print it as raw bytes. As
// "left,top,right,bottom" text, a failed check shows the four numbers of both sides.
std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(RegionHitZone, ZonesOfTheHandlesInsideAndOutside)
{
    // The rectangle is 200 x 100 with its centre at (200, 150), so the edge handles sit at x = 200
    // and y = 150. The corner rows fix the reach of a handle: 3 and 4 pixels outside still hit, as
    // (97, 97) and (304, 204) show, and 5 pixels miss.
    const RECT rect = {100, 100, 300, 200};
    struct Case {
        int x, y, zone;
    } cases[] = {
        {97, 97, kRegionZoneTopLeft}, // 3 pixels outside a corner still hits it
        {95, 95, 0},                  // 5 pixels outside misses
        {303, 97, kRegionZoneTopRight},
        {97, 203, kRegionZoneBottomLeft},
        {304, 204, kRegionZoneBottomRight},
        {200, 100, kRegionZoneTop},
        {200, 200, kRegionZoneBottom},
        {100, 150, kRegionZoneLeft},
        {300, 150, kRegionZoneRight},
        {150, 130, kRegionZoneInside},
        {200, 150, kRegionZoneInside}, // the centre is no handle
        {100, 120, 1},                 // on the left edge away from its handles
        {400, 150, 512},               // level with the middle, outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zone, RegionHitZone(rect, c.x, c.y)) << c.x << "," << c.y;
}

TEST(RegionHitZone, CursorsOfTheZones)
{
    EXPECT_EQ(32642, RegionZoneCursorId(kRegionZoneTopLeft));
    EXPECT_EQ(32643, RegionZoneCursorId(kRegionZoneBottomLeft));
    EXPECT_EQ(32645, RegionZoneCursorId(kRegionZoneBottom));
    EXPECT_EQ(32644, RegionZoneCursorId(kRegionZoneRight));
    EXPECT_EQ(32646, RegionZoneCursorId(kRegionZoneInside));
    // Zone 1 is what RegionHitZone answers on an edge away from its handles. Nothing can be
    // dragged there, so its cursor differs from those of the handles and the inside.
    EXPECT_EQ(32512, RegionZoneCursorId(1));
}

// A 200 x 100 rectangle (aspect 2) dragged from its handles.
TEST(MoveRegionRect, EachZoneWithAndWithoutTheAspectLock)
{
    // With the lock the axis with the larger travel sets the size and the other follows from the
    // aspect. Top left dragged to (80, 95) moves 20 across and 5 up: width 220, height 220 / 2 =
    // 110, top 200 - 110 = 90. Dragged to (95, 80) the height leads: 120 high, 240 wide, left 300
    // - 240 = 60. The corner opposite the handle stays where it was.
    const RECT press = {100, 100, 300, 200};
    // An edge drag under the lock changes the other dimension evenly about the centre: the left
    // edge at 60 makes the width 240 and the height 120, so rows 90 to 210 around 150. An edge
    // pulled past its opposite comes back with the sides swapped, left 300 and right 350, so the
    // result stays ordered.
    struct Case {
        const char* what;
        int zone, px, py, x, y;
        bool lock;
        RECT expected;
    } cases[] = {
        {"corner", kRegionZoneTopLeft, 100, 100, 80, 90, false, {80, 90, 300, 200}},
        {"corner, horizontal leads", kRegionZoneTopLeft, 100, 100, 80, 95, true, {80, 90, 300, 200}},
        {"corner, vertical leads", kRegionZoneTopLeft, 100, 100, 95, 80, true, {60, 80, 300, 200}},
        {"top right, vertical leads", kRegionZoneTopRight, 300, 100, 305, 80, true, {100, 80, 340, 200}},
        {"bottom left, horizontal leads", kRegionZoneBottomLeft, 100, 200, 60, 205, true, {60, 100, 300, 220}},
        {"bottom right, horizontal leads", kRegionZoneBottomRight, 300, 200, 320, 205, true, {100, 100, 320, 210}},
        {"top edge", kRegionZoneTop, 200, 100, 230, 80, false, {100, 80, 300, 200}},
        {"top edge about the centre", kRegionZoneTop, 200, 100, 230, 80, true, {80, 80, 320, 200}},
        {"bottom edge about the centre", kRegionZoneBottom, 200, 200, 200, 220, true, {80, 100, 320, 220}},
        {"left edge about the centre", kRegionZoneLeft, 100, 150, 60, 150, true, {60, 90, 300, 210}},
        {"right edge shrinks about the centre", kRegionZoneRight, 300, 150, 260, 150, true, {100, 110, 260, 190}},
        {"left edge past the right", kRegionZoneLeft, 100, 150, 350, 150, false, {300, 100, 350, 200}},
        {"inside moves", kRegionZoneInside, 150, 150, 170, 140, false, {120, 90, 320, 190}},
        {"no handle", 1, 100, 120, 50, 50, false, {100, 100, 300, 200}},
    };
    for (const Case& c : cases) {
        // The table lists the press point before the current one, but the function takes the
        // current point first. Swapping the pairs would turn each drag around.
        const RECT moved = MoveRegionRect(press, c.zone, c.x, c.y, c.px, c.py, 2.0f, c.lock);
        EXPECT_EQ(RectText(c.expected), RectText(moved)) << c.what;
    }
}

TEST(RenderFrameRect, AspectAndSafeFrame)
{
    // RenderFrameAspect takes no argument and reads the render settings through the services, so
    // assigning render.settings between the calls is what changes its answer.
    RecordingRenderServices render;
    render.settings = {800, 0, 1.0f};
    EXPECT_FLOAT_EQ(1.3333334f, RenderFrameAspect()) << "no render height";
    render.settings = {0, 600, 1.0f};
    EXPECT_FLOAT_EQ(1.3333334f, RenderFrameAspect()) << "no render width";
    // 640 / 480 is 4/3, and times the pixel aspect of 1.5 that makes 2.
    render.settings = {640, 480, 1.5f};
    EXPECT_FLOAT_EQ(2.0f, RenderFrameAspect()) << "the pixel aspect widens the frame";

    // The frame is laid out as equal halves around the middle of the view. At 400 x 300 it reaches
    // 149 rows to either side of row 150, which gives 1 and 299 and not 0 and 300. The same 149
    // around row 100 gives -49 and 249, so the result may lie outside the view. With the safe
    // frame at 400 x 200 it is 133 columns to either side of 200, hence 67 and 333.
    struct Case {
        int width, height;
        float aspect;
        BOOL safeFrame;
        RECT expected;
    } cases[] = {
        {400, 300, 1.3333334f, FALSE, {0, 1, 400, 299}},
        {400, 200, 1.3333334f, FALSE, {0, -49, 400, 249}}, // fitted to the width, taller than the view
        {400, 200, 1.3333334f, TRUE, {67, 0, 333, 200}},   // the safe frame fits the height
        {300, 400, 1.3333334f, TRUE, {0, 88, 300, 312}},   // narrower than the aspect: the width
        {400, 300, 0.0f, FALSE, {0, 1, 400, 299}},         // no aspect: the default one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectText(c.expected), RectText(RenderFrameRectFor(c.width, c.height, c.aspect, c.safeFrame)))
            << c.width << "x" << c.height << " safe frame " << c.safeFrame;
    }
}

TEST(DrawRegionFrame, DrawingTwiceLeavesThePixels)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 80;
    // A negative height makes the bitmap top-down, and at 32 bits a row has no padding, so the
    // pixels can be walked as one array of 80 * 60 values.
    info.bmiHeader.biHeight = -60;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto* pixels = static_cast<DWORD*>(bits);
    // A background that varies from pixel to pixel shows an erase that merely paints one colour.
    // As 80 is no multiple of 7, the pattern also shifts from row to row.
    for (int i = 0; i < 80 * 60; ++i)
        pixels[i] = 0x00406080u + static_cast<DWORD>(i % 7);
    const std::vector<DWORD> before(pixels, pixels + 80 * 60);

    DrawRegionFrameOnDC(dc, 20, 15, 60, 45);
    // GDI may batch its drawing calls. Without the flush the bits read through the pointer could
    // still be the old ones.
    GdiFlush();
    int changed = 0;
    for (int i = 0; i < 80 * 60; ++i)
        changed += pixels[i] != before[i] ? 1 : 0;
    // The dotted frame and the outlines of its eight 10 x 10 handles.
    EXPECT_GT(changed, 150) << "the frame shows";
    // XOR with the same pattern twice gives back the first value, so the same four coordinates
    // must be passed again. The mode relies on this to move its frame without a repaint.
    DrawRegionFrameOnDC(dc, 20, 15, 60, 45);
    GdiFlush();
    EXPECT_EQ(before, std::vector<DWORD>(pixels, pixels + 80 * 60)) << "the second drawing erases it";

    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// Two viewports of 400 x 300 whose regions the viewport keeps, a real slot
// window for the OK button and a real command panel window.
class RegionViews : public NavViews, public NeutralAppShellServices {
  public:
    // The object installs itself as the application shell, so the calls the mode makes for
    // windows, regions, mode changes and rendering arrive in the overrides below. Both windows are
    // real but stay hidden, since WS_VISIBLE is not given.
    RegionViews()
    {
        InstallAppShellServices(this);
        slot = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        panel.panelWindow =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        render.settings = {640, 480, 1.0f};
    }
    ~RegionViews() override
    {
        // The shell is taken out first, so that nothing reaches this object while its windows go
        // away. Destroying the slot also destroys an OK button still in it, as a child window.
        InstallAppShellServices(nullptr);
        DestroyWindow(slot);
        DestroyWindow(panel.panelWindow);
    }
    // Only the active viewport has a slot window; for other indices the answer is null.
    HWND GetViewportWindow(int index) override { return index == active ? slot : nullptr; }
    void GetViewportRenderRegion(Viewport* vp, int blowup, RECT* out) override
    {
        blowup ? ViewportGetBlowupRect(vp, out) : ViewportGetRegionRect(vp, out);
    }
    // The log takes the rectangle exactly as the mode passed it, before the viewport turns it into
    // fractions. A later read can therefore differ by a pixel from the logged text.
    void SetViewportRenderRegion(Viewport* vp, int blowup, const RECT& rect) override
    {
        log.push_back(std::string(blowup ? "store blowup " : "store region ") + RectText(rect));
        blowup ? ViewportSetBlowupRect(vp, rect) : ViewportSetRegionRect(vp, rect);
    }
    void GetRenderFrameRect(RECT* out, Viewport* vp) override { GetRenderFrameRectOf(out, vp); }
    // The pop is only recorded and does not run the mode's exit. Tests that make the mode leave
    // must call RegionEditExit themselves.
    void ModeStackPop() override { log.push_back("pop"); }
    int RenderSceneCommand() override
    {
        log.push_back("render");
        return 1;
    }
    // Matches the start of an entry, so a stored region and a stored blow-up both count.
    bool Stored() const
    {
        for (const std::string& e : log) {
            if (e.rfind("store", 0) == 0)
                return true;
        }
        return false;
    }

    // Parent of the OK button; its 400 x 300 size decides where the button lands.
    HWND slot = nullptr;
    RecordingStatusServices status;
    RecordingCmdPanelServices panel;
    RecordingRenderServices render;
};

class RegionEditTest : public ::testing::Test {
  protected:
    // The second viewport is there for the press that lands outside the edited one.
    void SetUp() override
    {
        views.AddTopView();
        views.AddTopView();
        views.active = 0;
    }
    // The edit procedure is reached through a global getter and would carry its state into the
    // next test. This runs before views is destroyed, so the exit still finds the windows and
    // services it has to undo.
    void TearDown() override
    {
        if (GetRegionEditProc()->GetViewport())
            RegionEditExit();
    }
    // Calls the procedure directly, without a message loop. For MOUSE_POINT, point 0 is the press
    // and 1 the release; for MOUSE_KEYBOARD, flags carries the key code. The answer is 1 while the
    // mode goes on and 0 when it has asked to leave.
    int Send(int msg, int point, int flags, int x, int y, int viewport = 0)
    {
        return GetRegionEditProc()->proc(views.WindowOf(viewport), msg, point, flags, IPoint2(x, y));
    }
    // Reads what the viewport has stored. During a drag this differs from GetRect of the
    // procedure, which follows the mouse.
    RECT Region(int blowup = 0)
    {
        RECT r;
        views.GetViewportRenderRegion(views.views[0], blowup, &r);
        return r;
    }

    RegionViews views;
};

// The 640 x 480 frame fills the 400 x 300 view (rows 1-299): the region
// of 0.1-0.9 is (40, 30)-(359, 269).
TEST_F(RegionEditTest, EnterShowsTheButtonPromptAndDisablesThePanelAndExitUndoesThem)
{
    RegionEditEnter();
    RegionEditMouseProc* edit = GetRegionEditProc();
    EXPECT_EQ(views.views[0], edit->GetViewport());
    EXPECT_EQ("40,30,359,269", RectText(edit->GetRect()));
    EXPECT_TRUE(edit->IsFrameShown());
    ASSERT_FALSE(views.status.calls.empty());
    // The text comes from the same resource lookup the mode uses, so the check does not depend on
    // the language of the resources.
    EXPECT_EQ("StatusPushPrompt(" + std::string(getResMgr()->getString(20468)) + ")", views.status.calls.back());
    HWND ok = edit->GetOkButton();
    ASSERT_TRUE(ok);
    EXPECT_EQ(views.slot, GetParent(ok));
    EXPECT_EQ(1, GetDlgCtrlID(ok));
    char text[16] = {};
    GetWindowTextA(ok, text, sizeof(text));
    EXPECT_STREQ("OK", text);
    RECT placed;
    GetWindowRect(ok, &placed);
    // GetWindowRect answers in screen coordinates. Mapping the RECT as two points brings it into
    // the client area of the slot, where the 40 x 20 button sits flush in the lower right corner.
    MapWindowPoints(nullptr, views.slot, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ("360,280,400,300", RectText(placed));
    EXPECT_FALSE(IsWindowEnabled(views.panel.panelWindow));

    RegionEditExit();
    EXPECT_FALSE(IsWindow(ok));
    EXPECT_EQ("StatusPopPrompt", views.status.calls.back());
    EXPECT_TRUE(IsWindowEnabled(views.panel.panelWindow));
    EXPECT_FALSE(edit->IsFrameShown());
}

TEST_F(RegionEditTest, ADragStoresTheRegionAtTheReleaseAndTheModeStays)
{
    RegionEditEnter();
    EXPECT_EQ(1, Send(MOUSE_POINT, 0, 0, 200, 150)); // inside
    EXPECT_EQ(1, views.suspended);
    Send(MOUSE_MOVE, 0, 0, 220, 160);
    EXPECT_FALSE(views.Stored()) << "nothing is stored before the release";
    // The mouse went 20 right and 10 down, and all four sides went with it: 40 + 20, 30 + 10, 359
    // + 20, 269 + 10.
    EXPECT_EQ("60,40,379,279", RectText(GetRegionEditProc()->GetRect()));
    Send(MOUSE_POINT, 1, 0, 220, 160);
    EXPECT_EQ(0, views.suspended);
    EXPECT_TRUE(views.Logged("store region 60,40,379,279"));
    EXPECT_EQ("60,40,378,278", RectText(Region())) << "kept as fractions, read back truncated";
    EXPECT_FALSE(views.Logged("pop"));
    EXPECT_TRUE(GetRegionEditProc()->IsFrameShown());
}

TEST_F(RegionEditTest, EscapeAbortAndAPressInAnotherViewportLeaveAndStoreNothing)
{
    struct Case {
        const char* what;
        int msg, point, flags, viewport;
    } cases[] = {
        {"escape", MOUSE_KEYBOARD, 0, 27, 0},
        {"right-click", MOUSE_ABORT, 0, 0, 0},
        {"another viewport", MOUSE_POINT, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Without this a "pop" left by the previous case would satisfy the check of the next one.
        views.log.clear();
        RegionEditEnter();
        // Each case interrupts a drag that is already under way, so both the moved rectangle and
        // the playback hold have to be dropped.
        Send(MOUSE_POINT, 0, 0, 200, 150);
        Send(MOUSE_MOVE, 0, 0, 250, 170);
        EXPECT_EQ(0, Send(c.msg, c.point, c.flags, 250, 170, c.viewport)) << c.what;
        EXPECT_TRUE(views.Logged("pop")) << c.what;
        EXPECT_FALSE(views.Stored()) << c.what;
        EXPECT_EQ("40,30,359,269", RectText(Region())) << c.what;
        EXPECT_EQ(0, views.suspended) << c.what << ": the playback hold is given back once";
        EXPECT_FALSE(GetRegionEditProc()->IsFrameShown()) << c.what;
        RegionEditExit();
        // The next case enters on viewport 0 again, whatever the press in the other viewport did
        // to the active index.
        views.active = 0;
    }
}

TEST_F(RegionEditTest, TheEnterKeyRenders)
{
    RegionEditEnter();
    EXPECT_EQ(0, Send(MOUSE_KEYBOARD, 0, 13, 0, 0));
    EXPECT_TRUE(views.Logged("render"));
    EXPECT_FALSE(views.Stored());
    EXPECT_EQ(1, Send(MOUSE_KEYBOARD, 0, 'A', 0, 0)) << "other keys do nothing";
}

// A blow-up keeps the render aspect from the enter on, Ctrl the
// rectangle's own; one without height falls back on the render aspect.
TEST_F(RegionEditTest, TheAspectLocks)
{
    // Type 4 makes the mode edit the blow-up rectangle, as the "store blowup" entry below shows.
    // The lock then holds without Ctrl.
    views.status.renderType = 4;
    RegionEditEnter();
    // right = left + (bottom - top + 1) * 4/3.
    EXPECT_EQ("40,30,360,269", RectText(GetRegionEditProc()->GetRect()));
    // Dragging the left edge from 40 to 0 widens the rectangle from 320 to 360. The height becomes
    // 270 rows, 15 to 284 counted inclusively, around the same middle as 30 to 269.
    Send(MOUSE_POINT, 0, 0, 40, 150); // left edge
    Send(MOUSE_MOVE, 0, 0, 0, 150);
    Send(MOUSE_POINT, 1, 0, 0, 150);
    EXPECT_EQ("0,15,360,284", RectText(GetRegionEditProc()->GetRect())) << "height 360 * 3/4 about the centre";
    EXPECT_TRUE(views.Logged("store blowup 0,15,360,284"));
    RegionEditExit();

    // Both settings lead to 4/3, the first from 640 / 480 and the second from the default used
    // without a render width. One expected rectangle therefore serves both.
    struct Case {
        const char* what;
        RenderOutputSettings settings;
    } degenerate[] = {{"render aspect", {640, 480, 1.0f}}, {"no render width", {0, 480, 1.0f}}};
    for (const Case& c : degenerate) {
        // Back to a plain region, where only Ctrl locks the aspect. The rectangle's own aspect
        // would be a division by its zero height, which is why the render aspect steps in.
        views.status.renderType = 0;
        views.render.settings = c.settings;
        Viewport& vp = *views.views[0];
        // A region without height: top and bottom both at 0.5.
        vp.renderRegion[0] = vp.renderRegion[2] = 0.5f;
        RegionEditEnter();
        const RECT flat = GetRegionEditProc()->GetRect();
        ASSERT_EQ(flat.top, flat.bottom) << c.what;
        Send(MOUSE_POINT, 0, MOUSE_CTRL, flat.left, flat.top); // top-left corner
        // The travel is 5 across and 40 up, so the height leads: 40 * 4 / 3 is 53.3, cut to 53.
        Send(MOUSE_MOVE, 0, MOUSE_CTRL, flat.left - 5, flat.top - 40);
        const RECT r = GetRegionEditProc()->GetRect();
        // Vertical leads: left = right - 4/3 * 40.
        EXPECT_EQ(RectText(RECT{flat.right - 53, flat.top - 40, flat.right, flat.top}), RectText(r)) << c.what;
        Send(MOUSE_ABORT, 0, 0, 0, 0);
        RegionEditExit();
    }
}

} // namespace
