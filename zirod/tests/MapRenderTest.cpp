// Maps rendered flat into bitmaps, the message pumping while they render,
// and the environment map rendered as a viewport background.
#include "ZirodTestSupport.h"

#include <zirod/MapRender.h>

#include <plugins/testrenderer/TestRenderer.h>
#include <services/testing/RecordingRenderServices.h>

#include <orvane/builtin/Shade.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// These tests render a map into 16-bit bitmaps and check pixels, repaint times, how waiting
// messages stop a render, and the background render through a recording renderer. The map's onRow
// callback is the main lever: it runs inside the render, so a test can note the current row or
// post a message at a chosen one. The thread's message queue is shared by all the tests, so the
// fixture empties it before and after each.
constexpr UINT kSlotDrop = 0x4402;
// The bitmap type of 16 bits a channel.
constexpr int kMapBitmapType64 = 7;

// A Bitmap is released through its own DeleteThis, so the smart pointer must not use plain delete.
struct BitmapDeleter {
    void operator()(Bitmap* bitmap) const { bitmap->DeleteThis(); }
};

std::unique_ptr<Bitmap, BitmapDeleter> NewBitmap(int width, int height)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(kMapBitmapType64);
    // The pointer is empty when the manager cannot create the bitmap.
    return std::unique_ptr<Bitmap, BitmapDeleter>(TheManager->Create(&info));
}

class ZirodMapRenderTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        m_own = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Messages left over from creating the window are removed, so that a test finds only what
        // it posts itself.
        DrainQueue();
    }
    void TearDown() override
    {
        // A key left in the queue would stop the next test's render, so the queue is emptied
        // before the window goes.
        DrainQueue();
        DestroyWindow(m_own);
        ZirodTest::TearDown();
    }
    void DrainQueue()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    bool Queued(UINT message)
    {
        MSG msg;
        // The message is only looked at and stays queued, so asking twice gives the same answer.
        return PeekMessageA(&msg, nullptr, message, message, PM_NOREMOVE) != FALSE;
    }

    HWND m_own = nullptr;
    ZirodUVMap m_map;
};

TEST_F(ZirodMapRenderTest, EachPixelTakesTheMapAtItsCentreFromTheTopRowDown)
{
    auto bitmap = NewBitmap(4, 64);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(ZirodRenderTexmapToBitmap(nullptr, &m_map, bitmap.get(), 1.0f, TRUE, FALSE, 0, nullptr, 0.0f, FALSE));
    // Pixel centres give the expected values: x 3 of 4 is 3.5 / 4 = 0.875, and row 0 of 64 is 1 -
    // 0.5 / 64, as v runs upwards while rows run down. Red holds u and green holds v, scaled to
    // 65535, with one unit allowed for rounding.
    const struct {
        int x, y;
        float u, v;
    } pixels[] = {{0, 0, 0.125f, 1.0f - 1.0f / 128}, {3, 0, 0.875f, 1.0f - 1.0f / 128}, {2, 63, 0.625f, 1.0f / 128}};
    for (const auto& p : pixels) {
        BMM_Color_64 pixel{};
        ASSERT_TRUE(bitmap->GetPixels(p.x, p.y, 1, &pixel));
        EXPECT_NEAR(p.u * 65535.0f, pixel.r, 1.0f) << p.x << "," << p.y;
        EXPECT_NEAR(p.v * 65535.0f, pixel.g, 1.0f) << p.x << "," << p.y;
        EXPECT_EQ(0, pixel.b);
        EXPECT_EQ(65535, pixel.a);
    }
}

// The map's row being rendered whenever its display window paints.
int s_renderingRow = -1;
// These are globals because a window procedure has no way to reach the test's own variables.
std::vector<int> s_paintedAtRows;
WNDPROC s_displayProc = nullptr;

LRESULT CALLBACK RecordDisplayPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        s_paintedAtRows.push_back(s_renderingRow);
    return CallWindowProcA(s_displayProc, window, message, wParam, lParam);
}

// A shown map is painted after rows 8, 16, ..., 56 and the last, 63 of 64:
// each refresh paints at once, between rows.
TEST_F(ZirodMapRenderTest, TheDisplayIsPaintedAfterEveryEighthRowAndTheLast)
{
    auto bitmap = NewBitmap(4, 64);
    s_paintedAtRows.clear();
    m_map.onRow = [&](int row) {
        s_renderingRow = row;
        HWND display = bitmap->GetWindow();
        // The waiting first paint is flushed before the procedure is replaced, so it is not
        // recorded. Testing s_displayProc keeps the replacement from being installed twice, which
        // would make it call itself without end.
        if (row == 0 && display && !s_displayProc) {
            UpdateWindow(display);
            s_displayProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(display, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordDisplayPaint)));
        }
    };
    EXPECT_TRUE(ZirodRenderTexmapToBitmap(nullptr, &m_map, bitmap.get(), 1.0f, TRUE, TRUE, 0, "Map", 0.0f, FALSE));
    ASSERT_TRUE(s_displayProc != nullptr) << "the map is shown while it renders";
    // The original procedure is put back before the display closes, as later messages would
    // otherwise go through a null s_displayProc.
    SetWindowLongPtrA(bitmap->GetWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_displayProc));
    s_displayProc = nullptr;
    bitmap->UnDisplay();
    EXPECT_EQ((std::vector<int>{8, 16, 24, 32, 40, 48, 56, 63}), s_paintedAtRows);
}

TEST_F(ZirodMapRenderTest, AKeyStopsTheRenderAndStaysQueuedWithTheEditorsDrops)
{
    auto bitmap = NewBitmap(8, 16);
    int lastRow = -1;
    m_map.onRow = [&](int row) {
        lastRow = row;
        // Rows are checked in groups ending at 4, 8 and so on, so messages posted in row 5 are
        // noticed after row 8.
        if (row == 5) {
            PostMessageA(m_own, kSlotDrop, 0, 0);
            PostMessageA(m_own, WM_KEYDOWN, 'A', 0);
        }
    };
    EXPECT_FALSE(ZirodRenderTexmapToBitmap(m_own, &m_map, bitmap.get(), 1.0f, TRUE, FALSE, 0, nullptr, 0.0f, FALSE));
    EXPECT_EQ(8, lastRow) << "the render stops after the current group of four rows";
    EXPECT_TRUE(Queued(WM_KEYDOWN)) << "the key is still delivered";
    EXPECT_TRUE(Queued(kSlotDrop)) << "the editor's drop is handled afterwards";
}

TEST_F(ZirodMapRenderTest, TheQuitMessageEndsTheRenderAndStaysQueued)
{
    auto bitmap = NewBitmap(8, 16);
    m_map.onRow = [&](int row) {
        if (row == 1)
            PostQuitMessage(3);
    };
    EXPECT_FALSE(ZirodRenderTexmapToBitmap(m_own, &m_map, bitmap.get(), 1.0f, TRUE, FALSE, 0, nullptr, 0.0f, FALSE));
    MSG msg;
    // The quit message must survive with its exit code, or the program's main loop would never
    // learn that it should end. Taking it out here also keeps it from the next test.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(ZirodMapRenderTest, TheBackgroundRendersOnlyWithAnEnvironmentMapAndLeavesTheRenderersOptions)
{
    RecordingRenderServices render;
    TestRendererReset();
    render.defaultRenderer = TestRendererCreate();
    // The values 5 and 7 differ from the 1 and 0 used during the render, so a missing restore
    // would show.
    render.defaultRenderer->SetOptionA(5);
    render.defaultRenderer->SetOptionB(7);
    auto bitmap = NewBitmap(8, 8);
    const struct {
        bool use;
        bool map;
        BOOL expect;
    } rows[] = {{false, true, FALSE}, {true, false, FALSE}, {true, true, TRUE}};
    for (const auto& row : rows) {
        render.useEnvironmentMap = row.use ? TRUE : FALSE;
        render.environmentMap = row.map ? &m_map : nullptr;
        EXPECT_EQ(row.expect, ZirodHasBackgroundMap());
        EXPECT_EQ(row.expect, ZirodRenderBackgroundMapToBitmap(0, nullptr, bitmap.get(), 1)) << row.use << row.map;
        EXPECT_EQ(5, render.defaultRenderer->GetOptionA()) << "the renderer keeps its own options afterwards";
        EXPECT_EQ(7, render.defaultRenderer->GetOptionB());
    }
    TestRendererControl* control = TestRendererGetControl();
    // Three calls were made but only the last had both the setting and a map, so the refused ones
    // never opened the renderer.
    ASSERT_EQ(1u, control->opens.size());
    EXPECT_EQ(1, control->opens[0].optionA) << "the caller's value, with the second option off, for the render";
    EXPECT_EQ(0, control->opens[0].optionB);
    EXPECT_EQ(&m_map, control->opens[0].received.envMap);
    EXPECT_EQ(nullptr, control->opens[0].scene);
    ASSERT_EQ(1u, control->frames.size());
    EXPECT_EQ(Color(1.0f, 1.0f, 1.0f), control->frames[0].params.globalLightLevel);
}

} // namespace
