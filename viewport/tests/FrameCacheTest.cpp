// Damage rectangles and the frame cache: what a redraw is told to repaint,
// when a frame may be cached, which buffers are kept, and a real software
// window whose saved frame is written back inside a rectangle.
#include <viewport/FrameCache.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/ViewportServices.h>

#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// At four bytes a pixel a full block is 64 * 48 * 4 = 12288 bytes. The software window tests rely
// on this too when they index pixels as y * kCacheW + x.
constexpr int kCacheW = 64;
constexpr int kCacheH = 48;
constexpr int kLevelSmooth = 1;
constexpr int kLevelWireframe = 6;
constexpr int kTransparencyBlend = 2;

// A recording window with buffers of a chosen size, whose reads fill the
// block with a marker and whose writes and clears are logged.
class BufferGW : public drawsytest::RecordingGW {
  public:
    // Both sizes can be set freely: zero makes getBufferSize fail, and a value that differs from
    // the last save stands for a resized window.
    int colorSize = kCacheW * kCacheH * 4;
    int depthSize = kCacheW * kCacheH * 4;
    RECT cleared{0, 0, 0, 0};
    // Starts at -1 so that the expected 0 can come from nothing but a real clearScreen call.
    int clearedWithBackground = -1;
    std::vector<int> reads;
    std::vector<int> writes;
    RECT lastWrite{0, 0, 0, 0};

    BufferGW()
    {
        // The window size is what a dirty viewport reports as its damage, so the whole-window
        // rectangle in these tests is 0, 0, 64, 48.
        winSizeX = kCacheW;
        winSizeY = kCacheH;
    }
    int getBufferSize(int buffer, int* size) override
    {
        *size = buffer == kGWColorBuffer ? colorSize : depthSize;
        return *size > 0;
    }
    int getBuffer(int buffer, int size, void* block) override
    {
        // The log keeps the order of the reads. The marker fills the whole block, so checking its
        // last byte shows that a save rewrote all of it.
        reads.push_back(buffer);
        std::memset(block, 0x5A, static_cast<size_t>(size));
        return 1;
    }
    int setBuffer(int buffer, int, void*, const RECT* rect, int) override
    {
        // The write is logged before the answer is decided, so a refused block still appears in
        // writes. With refusedBuffer at -1 both buffers are accepted.
        writes.push_back(buffer);
        lastWrite = *rect;
        return buffer != refusedBuffer;
    }
    int refusedBuffer = -1; // the block setBuffer refuses
    void clearScreen(RECT* rect, int useBackground) override
    {
        cleared = *rect;
        clearedWithBackground = useBackground;
    }
};

class CacheSubObjectPanel : public NeutralCmdPanelServices {
  public:
    int level = 0;
    int GetModifyPanelSubObjectLevel() override { return level; }
};

class FrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Both capabilities are switched on here, so each test starts with a viewport that may
        // cache colour and depth and switches off what it wants to miss.
        InstallCmdPanelServices(&cmdPanel);
        vp.gw = &gw;
        gw.support[kGWCapColorBufferReadable] = 1;
        gw.support[kGWCapDepthBufferKeepable] = 1;
    }
    void TearDown() override
    {
        // The window and the panel are members of the fixture, so the viewport and the global
        // services let go of them before the fixture is destroyed.
        vp.gw = nullptr;
        InstallCmdPanelServices(nullptr);
    }

    CacheSubObjectPanel cmdPanel;
    BufferGW gw;
    Viewport vp;
};

RECT Rect(int l, int t, int r, int b)
{
    return RECT{l, t, r, b};
}

void ExpectRect(const RECT& got, const RECT& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST_F(FrameCacheTest, DamageAnswersTheWholeWindowWhileDirtyElseTheUnionOfItsRectangles)
{
    // A new viewport is dirty: the whole window, though nothing was added.
    Box2 out;
    // The two queries differ on purpose: one tells whether rectangles were added, the other what
    // to repaint. A dirty viewport with no added rectangle answers false to the first and the
    // whole window to the second.
    EXPECT_FALSE(HasViewportDamage(vp));
    ASSERT_TRUE(GetViewportDamageRect(vp, out));
    ExpectRect(out, Rect(0, 0, kCacheW, kCacheH));
    ASSERT_TRUE(GetViewportBkgDamageRect(vp, out));
    ExpectRect(out, Rect(0, 0, kCacheW, kCacheH));

    // Foreground and background damage are kept apart, so each has to be cleared before both
    // queries answer that there is nothing to repaint.
    ClearViewportDamage(vp);
    ClearViewportBkgDamage(vp);
    EXPECT_TRUE(IsViewportValid(vp));
    EXPECT_FALSE(GetViewportDamageRect(vp, out));
    EXPECT_FALSE(GetViewportBkgDamageRect(vp, out));

    AddViewportDamageRect(vp, Rect(5, 6, 10, 12));
    AddViewportDamageRect(vp, Rect(20, 2, 30, 8));
    EXPECT_TRUE(HasViewportDamage(vp));
    EXPECT_FALSE(HasViewportBkgDamage(vp));
    ASSERT_TRUE(GetViewportDamageRect(vp, out));
    // The union takes the outermost edges: left min(5, 20) = 5, top min(6, 2) = 2, right max(10,
    // 30) = 30, bottom max(12, 8) = 12. The background gets no share of it.
    ExpectRect(out, Rect(5, 2, 30, 12));

    // Keeping the background dirties only the foreground.
    EXPECT_EQ(InvalidateViewport(vp, 1), 1);
    EXPECT_FALSE(IsViewportValid(vp));
    EXPECT_FALSE(GetViewportBkgDamageRect(vp, out));
    // With 0 the background becomes dirty as well, so its query answers a rectangle again without
    // one having been added.
    InvalidateViewport(vp, 0);
    EXPECT_TRUE(GetViewportBkgDamageRect(vp, out));

    // Clearing drops the dirty state and the two added rectangles together; if the rectangles
    // stayed, the next redraw would repaint their union again.
    ClearViewportDamage(vp);
    EXPECT_FALSE(HasViewportDamage(vp));
    EXPECT_FALSE(GetViewportDamageRect(vp, out));
}

TEST_F(FrameCacheTest, ClearingARectangleReachingOutsideClearsOnlyThePartInside)
{
    Box2 rect;
    // Left -10 becomes 0, right 94 becomes 64 and bottom 49 becomes 48, while top 5 is inside and
    // stays. The rectangle is clipped in place, so the caller sees the part that was really
    // cleared.
    rect = Rect(-10, 5, kCacheW + 30, kCacheH + 1);
    ClearViewportRect(vp, rect);
    ExpectRect(rect, Rect(0, 5, kCacheW, kCacheH));
    ExpectRect(gw.cleared, Rect(0, 5, kCacheW, kCacheH));
    EXPECT_EQ(gw.clearedWithBackground, 0);
}

TEST_F(FrameCacheTest, OnlyAnEnabledOrActiveViewportShowsARectangle)
{
    Box2 rect;
    rect = Rect(1, 2, 3, 4);
    vp.enabled = 0;
    vp.active = 0;
    InvalidateViewportRect(vp, rect);
    EXPECT_EQ(gw.Count("invalidateRect"), 0);
    // Being active is enough even though the viewport stays disabled; the count of one also shows
    // that the earlier call left nothing behind.
    vp.active = 1;
    InvalidateViewportRect(vp, rect);
    ASSERT_EQ(gw.Count("invalidateRect"), 1);
    EXPECT_EQ(gw.Last("invalidateRect")->values, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(FrameCacheTest, CachingFollowsTheCapabilitiesAndTheTransparencyLock)
{
    struct Case {
        const char* name;
        int transparency, level, lock, readBack, keepDepth;
        BOOL frame, depth;
    };
    // The first row has all three conditions that forbid caching: blended transparency, a shaded
    // level and the lock. The next three rows each change one of them and get both buffers back.
    // The last two take away one capability each and lose just the buffer that depends on it.
    const Case cases[] = {
        {"blend, shaded, locked: nothing", kTransparencyBlend, kLevelSmooth, kVPTransparency8, 1, 1, FALSE, FALSE},
        {"blend, shaded, unlocked", kTransparencyBlend, kLevelSmooth, 0, 1, 1, TRUE, TRUE},
        {"blend, wireframe, locked", kTransparencyBlend, kLevelWireframe, kVPTransparency8, 1, 1, TRUE, TRUE},
        {"stipple, shaded, locked", 1, kLevelSmooth, kVPTransparency8, 1, 1, TRUE, TRUE},
        {"no read-back", 0, kLevelSmooth, 0, 0, 1, FALSE, TRUE},
        {"no depth keeping", 0, kLevelSmooth, 0, 1, 0, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vp.transparencyMode = c.transparency;
        // The display level and the current level are set together, so the row holds whichever of
        // the two the check reads.
        vp.displayLevel = vp.currentLevel = c.level;
        vp.transparencyState = c.lock;
        gw.support[kGWCapColorBufferReadable] = c.readBack;
        gw.support[kGWCapDepthBufferKeepable] = c.keepDepth;
        EXPECT_EQ(ViewportCanCacheFrame(vp), c.frame);
        EXPECT_EQ(ViewportCanCacheDepth(vp), c.depth);
        // After a single-pass redraw, only a viewport that can cache needs
        // the two-pass redraw that saves its frame.
        EXPECT_EQ(TestViewportFrameCache(vp), c.frame);
        // A viewport that can't cache counts as current, otherwise it would ask for a two-pass
        // redraw each time and still save nothing. The state is decided anew for each row, so the
        // rows don't depend on their order.
        EXPECT_EQ(IsViewportFrameCacheCurrent(vp), !c.frame);
    }
    // The last row left the cache marked as not current, so this mark has something to change.
    MarkViewportFrameCacheCurrent(vp);
    EXPECT_TRUE(IsViewportFrameCacheCurrent(vp));
}

TEST_F(FrameCacheTest, SavingKeepsTheDepthBufferOnlyWhenTheFrameDrawsWithOne)
{
    struct Case {
        const char* name;
        int level, forceDepth, alwaysDepth, zWire, subObject, shadeSelected;
        bool depth;
    };
    // Each wireframe row that expects depth switches on one reason for it. The last two rows
    // differ just in the sub-object level: shaded selected faces need the depth buffer at level 1
    // and not at level 0.
    const Case cases[] = {
        {"shaded level", kLevelSmooth, 0, 0, 0, 0, 0, true},
        {"wireframe", kLevelWireframe, 0, 0, 0, 0, 0, false},
        {"wireframe, forced depth", kLevelWireframe, 1, 0, 0, 0, 0, true},
        {"wireframe, window always uses depth", kLevelWireframe, 0, 1, 0, 0, 0, true},
        {"wireframe, depth wireframe", kLevelWireframe, 0, 0, 0x20, 0, 0, true},
        {"wireframe, shaded faces at a sub-object level", kLevelWireframe, 0, 0, 0, 1, 0x10000, true},
        {"wireframe, shaded faces at object level", kLevelWireframe, 0, 0, 0, 0, 0x10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case follows a shaded frame, so a depth block is kept.
        vp.displayLevel = kLevelSmooth;
        SaveViewportFrame(vp);
        ASSERT_NE(vp.frameDepthBuffer, nullptr);

        // The switches are set after the shaded save, so a row that expects no depth has to
        // release an existing block and not merely skip making one.
        vp.displayLevel = c.level;
        vp.forceDepthBuffer = c.forceDepth;
        gw.support[kGWCapZBuffered] = c.alwaysDepth;
        vp.zBufferWireframe = c.zWire;
        cmdPanel.level = c.subObject;
        vp.shadeSelectedFaces = c.shadeSelected;
        // Drops the reads of the shaded save above, so the log holds those of the save under test:
        // colour first, then depth if it is kept.
        gw.reads.clear();
        SaveViewportFrame(vp);
        ASSERT_NE(vp.frameColorBuffer, nullptr);
        EXPECT_EQ(vp.frameColorSize, kCacheW * kCacheH * 4);
        EXPECT_EQ(vp.frameDepthBuffer != nullptr, c.depth);
        EXPECT_EQ(vp.frameDepthSize, c.depth ? kCacheW * kCacheH * 4 : 0);
        EXPECT_EQ(gw.reads, c.depth ? (std::vector<int>{0, 1}) : (std::vector<int>{0}));

        // The next row opens with a shaded save and should start it with no switch left over from
        // this one.
        vp.forceDepthBuffer = vp.zBufferWireframe = vp.shadeSelectedFaces = cmdPanel.level = 0;
        gw.support[kGWCapZBuffered] = 0;
    }
}

TEST_F(FrameCacheTest, BlocksAreReusedWhileTheSizeStaysAndRenewedWhenItChanges)
{
    vp.displayLevel = kLevelWireframe;
    SaveViewportFrame(vp);
    ASSERT_NE(vp.frameColorBuffer, nullptr);
    // The kept block is written by every save; only its size is compared.
    std::memset(vp.frameColorBuffer, 0, kCacheW * kCacheH * 4);
    SaveViewportFrame(vp);
    // The block was zeroed just before, so the marker in byte 12287 proves that the second save
    // read the window again up to the end of the block.
    EXPECT_EQ(static_cast<unsigned char*>(vp.frameColorBuffer)[kCacheW * kCacheH * 4 - 1], 0x5A);

    // A smaller window needs 16 * 8 * 4 = 512 bytes, and the recorded size has to follow, since a
    // restore compares it with the window's size.
    gw.colorSize = 16 * 8 * 4;
    SaveViewportFrame(vp);
    EXPECT_EQ(vp.frameColorSize, 16 * 8 * 4);
}

TEST_F(FrameCacheTest, AFailedSizeQueryFreesTheCacheAndStopsForcingTwoPasses)
{
    vp.displayLevel = kLevelSmooth;
    SaveViewportFrame(vp);
    ASSERT_NE(vp.frameDepthBuffer, nullptr);
    // Set to not current by hand, so that the check below shows the failed save itself marking the
    // cache as current. Otherwise the viewport would keep asking for a two-pass redraw that can't
    // save.
    vp.frameCacheCurrent = 0;

    // The colour query alone fails here; the depth query would still answer 12288. The depth block
    // goes all the same, because depth without its colour is no frame.
    gw.colorSize = 0;
    SaveViewportFrame(vp);
    EXPECT_EQ(vp.frameColorBuffer, nullptr);
    EXPECT_EQ(vp.frameDepthBuffer, nullptr);
    EXPECT_EQ(vp.frameColorSize + vp.frameDepthSize, 0);
    EXPECT_TRUE(IsViewportFrameCacheCurrent(vp));

    // Without a kept frame the caller repaints the background itself.
    Box2 rect;
    rect = Rect(0, 0, 4, 4);
    EXPECT_EQ(RestoreViewportFrame(vp, rect), 0);
    EXPECT_TRUE(gw.writes.empty());
}

TEST_F(FrameCacheTest, RestoringWritesTheColourThenTheDepthBlockInsideTheRectangle)
{
    vp.displayLevel = kLevelSmooth;
    SaveViewportFrame(vp);
    Box2 rect;
    rect = Rect(3, 4, 20, 30);
    EXPECT_EQ(RestoreViewportFrame(vp, rect), 1);
    EXPECT_EQ(gw.writes, (std::vector<int>{0, 1}));
    // lastWrite holds the later of the two writes, so this checks the rectangle that came with the
    // depth block.
    ExpectRect(gw.lastWrite, rect);

    FreeViewportFrameBuffers(vp);
    EXPECT_EQ(vp.frameColorBuffer, nullptr);
    EXPECT_EQ(vp.frameColorSize, 0);
}

// The caller repaints the background itself unless the kept frame really
// went back into the window.
TEST_F(FrameCacheTest, AFrameTheWindowDoesNotTakeBackAnswersZero)
{
    // The writes column tells how far the restore gets. A refused colour block ends it before
    // depth is tried. After a resize the window reports 24576 bytes against the 12288 kept, so
    // nothing is written at all.
    const struct {
        const char* name;
        int refused;
        int colourSizeNow;
        std::vector<int> writes;
    } cases[] = {
        {"the colour block refused", kGWColorBuffer, kCacheW * kCacheH * 4, {kGWColorBuffer}},
        {"the depth block refused", kGWDepthBuffer, kCacheW * kCacheH * 4, {kGWColorBuffer, kGWDepthBuffer}},
        {"the window resized since the save", -1, kCacheW * kCacheH * 4 * 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size goes back to normal before each save, since the resize row changes it, and the
        // save has to precede the refusal or the new size.
        gw.colorSize = kCacheW * kCacheH * 4;
        vp.displayLevel = kLevelSmooth;
        SaveViewportFrame(vp);
        ASSERT_NE(vp.frameDepthBuffer, nullptr);
        gw.refusedBuffer = c.refused;
        gw.colorSize = c.colourSizeNow;
        gw.writes.clear();
        Box2 rect;
        rect = Rect(3, 4, 20, 30);
        EXPECT_EQ(RestoreViewportFrame(vp, rect), 0);
        EXPECT_EQ(gw.writes, c.writes);
        gw.refusedBuffer = -1;
    }
    // The frame kept for the old size is dropped.
    EXPECT_EQ(vp.frameColorBuffer, nullptr);
}

// The software window itself: the frame saved before drawing over it comes
// back exactly inside the restored rectangle, and nowhere else.
TEST(FrameCacheDrawsy, ARestoredRectangleShowsTheSavedFrameAndTheRestKeepsTheNewDrawing)
{
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = kCacheW;
    setup.h = kCacheH;
    Viewport vp;
    vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
    ASSERT_NE(vp.gw, nullptr);
    GraphicsWindow& gw = *vp.gw;
    vp.displayLevel = kLevelSmooth;
    // Without this precondition the save below would keep nothing, and the later checks would fail
    // for a reason that has nothing to do with restoring.
    ASSERT_TRUE(ViewportCanCacheFrame(vp));

    // The background: red, with a green line across the middle.
    gw.setColor(kGWColorBackground, 1.0f, 0.0f, 0.0f);
    gw.clearScreen(nullptr, 0);
    // Despite its name the matrix maps pixels to the screen range: x becomes 2x / 64 - 1, so 0
    // gives -1 and 64 gives 1, and y becomes 1 - 2y / 48, so y grows downwards. Points can then be
    // given in pixel coordinates.
    float identity[4][4] = {{2.0f / kCacheW, 0, 0, 0}, {0, -2.0f / kCacheH, 0, 0}, {0, 0, -0.001f, 0}, {-1, 1, 0, 1}};
    Matrix3 view;
    gw.setCameraMatrix(identity, &view, 0, -1000.0f, 1000.0f);
    gw.setTransform(view);
    gw.setColor(kGWColorLine, 0.0f, 1.0f, 0.0f);
    // The half puts the line through the centres of pixel row 24, which lies inside the rectangle
    // restored later, rows 20 to 29.
    Point3 line[2] = {Point3(0.5f, kCacheH / 2 + 0.5f, 0.0f), Point3(kCacheW - 0.5f, kCacheH / 2 + 0.5f, 0.0f)};
    gw.polyline(2, line, nullptr, 0, nullptr);
    SaveViewportFrame(vp);
    ASSERT_NE(vp.frameColorBuffer, nullptr);
    ASSERT_NE(vp.frameDepthBuffer, nullptr);
    // A copy of its own, so the comparison doesn't depend on what the viewport later does with its
    // block.
    const std::vector<DWORD> saved(static_cast<DWORD*>(vp.frameColorBuffer),
                                   static_cast<DWORD*>(vp.frameColorBuffer) + kCacheW * kCacheH);

    // The foreground: everything blue.
    gw.setColor(kGWColorBackground, 0.0f, 0.0f, 1.0f);
    // The saved frame is red and green and this one blue, so a pixel taken from the wrong frame
    // can't match by chance.
    gw.clearScreen(nullptr, 0);
    int size = 0;
    ASSERT_TRUE(gw.getBufferSize(kGWColorBuffer, &size));
    std::vector<DWORD> drawn(size / 4);
    gw.getBuffer(kGWColorBuffer, size, drawn.data());

    Box2 rect;
    rect = Rect(10, 20, 40, 30);
    ASSERT_EQ(RestoreViewportFrame(vp, rect), 1);
    std::vector<DWORD> now(size / 4);
    gw.getBuffer(kGWColorBuffer, size, now.data());
    int greenInside = 0;
    for (int y = 0; y < kCacheH; ++y)
        for (int x = 0; x < kCacheW; ++x) {
            POINT p = {x, y};
            // PtInRect leaves out the right and bottom edges, so the inside is x 10 to 39 and y 20
            // to 29, which is 300 pixels. A restore that is one pixel too wide fails here.
            const bool inside = PtInRect(&rect, p) != 0;
            const DWORD expected = inside ? saved[y * kCacheW + x] : drawn[y * kCacheW + x];
            ASSERT_EQ(now[y * kCacheW + x], expected) << x << "," << y;
            // Green is the middle byte, so the mask works whichever of red and blue comes first.
            // The red background doesn't count, only the line does.
            greenInside += inside && (now[y * kCacheW + x] & 0x00FF00) == 0x00FF00 ? 1 : 0;
        }
    // The saved frame is not blank: its line shows through the rectangle.
    EXPECT_GT(greenInside, 0);
}

// A wireframe frame is kept without its depth, yet a selected object draws
// with the depth buffer: after its move away from the viewer (the depth
// axis of a side view) the object must show again over the restored
// background, not hide behind the depth it left there at its old place.
TEST(FrameCacheDrawsy, AColourOnlyRestoreLeavesNoOldDepthToHideTheNextDrawing)
{
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = kCacheW;
    setup.h = kCacheH;
    Viewport vp;
    vp.SetViewportGraphicsWindow(createGW(nullptr, setup));
    ASSERT_NE(vp.gw, nullptr);
    GraphicsWindow& gw = *vp.gw;
    vp.displayLevel = kLevelWireframe;
    gw.setColor(kGWColorBackground, 1.0f, 0.0f, 0.0f);
    gw.clearScreen(nullptr, 0);
    // The same pixel mapping as in the test above. Depth is scaled by -0.001, so 100 becomes -0.1
    // and -100 becomes 0.1, which keeps the two lines clearly apart in the depth buffer.
    float ortho[4][4] = {{2.0f / kCacheW, 0, 0, 0}, {0, -2.0f / kCacheH, 0, 0}, {0, 0, -0.001f, 0}, {-1, 1, 0, 1}};
    Matrix3 view;
    gw.setCameraMatrix(ortho, &view, 0, -1000.0f, 1000.0f);
    gw.setTransform(view);
    SaveViewportFrame(vp);
    ASSERT_NE(vp.frameColorBuffer, nullptr);
    // The whole test rests on this: with a depth block kept, the restore would simply write the
    // old depth back.
    ASSERT_EQ(vp.frameDepthBuffer, nullptr);

    const float row = kCacheH / 2 + 0.5f;
    auto drawLine = [&](float depth, float green) {
        // The depth flag is added to the window's other limits, so the line is tested against the
        // depth buffer and written to it although the level is wireframe.
        gw.setRndLimits(gw.getRndLimits() | kGWZBuffer);
        gw.setColor(kGWColorLine, 0.0f, green, 1.0f - green);
        Point3 line[2] = {Point3(0.5f, row, depth), Point3(kCacheW - 0.5f, row, depth)};
        gw.polyline(2, line, nullptr, 0, nullptr);
    };
    auto pixelAt = [&](int x, int y) {
        int size = 0;
        gw.getBufferSize(kGWColorBuffer, &size);
        std::vector<DWORD> pixels(size / 4);
        gw.getBuffer(kGWColorBuffer, size, pixels.data());
        // The top byte is masked off, so two pixels compare by colour alone.
        return pixels[y * kCacheW + x] & 0xFFFFFF;
    };
    const int x = kCacheW / 2;
    const int y = kCacheH / 2;
    drawLine(100.0f, 0.0f); // blue, near the viewer
    // The blue is read back and not written as a constant, so the test doesn't depend on the byte
    // order of the buffer.
    const DWORD blue = pixelAt(x, y);
    Box2 rect;
    rect = Rect(0, 0, kCacheW, kCacheH);
    ASSERT_EQ(RestoreViewportFrame(vp, rect), 1);
    ASSERT_NE(pixelAt(x, y), blue);
    // This line covers the same pixels as the blue one but lies behind it. Depth left by the blue
    // line would reject it and the pixel would stay red.
    drawLine(-100.0f, 1.0f); // green, farther away
    EXPECT_EQ(pixelAt(x, y) & 0x00FF00, 0x00FF00u);
}

} // namespace
