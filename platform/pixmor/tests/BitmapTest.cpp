/*
 * Checks the bitmap itself: its storage planes, pixel access, conversion to and from DIBs,
 * resizing copies, G-buffer channels and the window that shows it. The bitmaps come from the
 * global manager through one helper, which hands them out in an owning pointer, so a test that
 * stops early still releases them. Colours are written as 8-bit values widened to 16 bits, which
 * lets deep and shallow storage be compared exactly. The window tests open real windows and read
 * pixels from the screen, and the gamma test changes global display settings that it must put
 * back.
 */
#include <pixmor/BitmapManager.h>

#include <orvane/controls/Gamma.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Bitmaps are released through DeleteThis and not with a plain delete, so the smart pointer needs
// its own deleter.
struct BitmapDeleter {
    void operator()(Bitmap* b) const
    {
        if (b)
            b->DeleteThis();
    }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

// The pointer is empty when the manager refuses the size or type; the refusal cases below count on
// that, and other callers should check before use.
BitmapPtr Make(int w, int h, int type = kBitmapTypeRGBA64, DWORD flags = 0)
{
    BitmapInfo bi;
    bi.SetWidth(w);
    bi.SetHeight(h);
    bi.SetType(type);
    bi.SetFlags(flags);
    return BitmapPtr(TheManager->Create(&bi));
}

// Multiplying by 257 repeats the byte in both halves of the word: 255 becomes 0xFFFF and 10
// becomes 0x0A0A. Storage that keeps only the high byte can then restore the value exactly. Alpha
// is fully opaque.
BMM_Color_64 Rgb8(int r, int g, int b)
{
    return BMM_Color_64{static_cast<WORD>(r * 257), static_cast<WORD>(g * 257), static_cast<WORD>(b * 257), 0xFFFF};
}

// Alpha counts as well, so a picture that comes back with the right colours but lost opacity
// fails.
bool Same(const BMM_Color_64& a, const BMM_Color_64& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The sizes are width times height times bytes per pixel without row padding: 5 x 3 x 6 = 90 for
// 16-bit colour, 30 for its alpha and 45 for 8-bit colour.
TEST(Bitmap, StorageTypesAnswerTheirPlanes)
{
    BitmapPtr deep = Make(5, 3, kBitmapTypeRGBA64, kBitmapFlagAlpha);
    ASSERT_TRUE(deep);
    BitmapStorage* s = deep->Storage();
    EXPECT_EQ(kPlaneRGB48, s->ColorPlaneType());
    EXPECT_EQ(kPlaneAlpha16, s->AlphaPlaneType());
    EXPECT_EQ(5u * 3 * 6, s->ColorPlaneSize());
    EXPECT_EQ(5u * 3 * 2, s->AlphaPlaneSize());
    EXPECT_TRUE(deep->HasAlpha());

    BitmapPtr shallow = Make(5, 3, kBitmapTypeRGBA32);
    ASSERT_TRUE(shallow);
    EXPECT_EQ(kPlaneRGB24, shallow->Storage()->ColorPlaneType());
    EXPECT_EQ(5u * 3 * 3, shallow->Storage()->ColorPlaneSize());
    EXPECT_FALSE(shallow->HasAlpha());

    // Each row has one thing wrong: a zero width, a negative height, a type that is refused, and a
    // size whose 10,000,000,000 pixels overflow a 32-bit count.
    struct Bad {
        int w, h, type;
    } bad[] = {{0, 3, 7}, {3, -1, 7}, {3, 3, 5}, {100000, 100000, 7}};
    for (const Bad& b : bad)
        EXPECT_FALSE(Make(b.w, b.h, b.type)) << b.w << "x" << b.h << " type " << b.type;
}

TEST(Bitmap, PixelLinesRoundTripAndStayInside)
{
    for (int type : {kBitmapTypeRGBA64, kBitmapTypeRGBA32}) {
        SCOPED_TRACE(type);
        BitmapPtr b = Make(4, 2, type);
        ASSERT_TRUE(b);
        // The third pixel has different high and low bytes, so it tells the two depths apart:
        // 0x1234 survives at 16 bits but returns as 0x1212 at 8 bits.
        BMM_Color_64 line[3] = {Rgb8(255, 0, 0), Rgb8(1, 2, 3), {0x1234, 0x5678, 0x9ABC, 0x8000}};
        ASSERT_TRUE(b->PutPixels(1, 1, 3, line));
        BMM_Color_64 back[3];
        ASSERT_TRUE(b->GetPixels(1, 1, 3, back));
        EXPECT_TRUE(Same(line[0], back[0]));
        EXPECT_TRUE(Same(line[1], back[1]));
        if (type == kBitmapTypeRGBA64)
            EXPECT_TRUE(Same(line[2], back[2]));
        else // 8 bits per channel keep the high byte
            EXPECT_TRUE(Same(BMM_Color_64{0x1212, 0x5656, 0x9A9A, 0x8080}, back[2]));

        // The bitmap is 4 by 2. The first case starts inside but would end at column 5, and the
        // last has a negative count at a valid position; a line is refused whole and not clipped.
        struct Outside {
            int x, y, n;
        } outside[] = {{2, 0, 3}, {-1, 0, 1}, {0, 2, 1}, {0, -1, 1}, {0, 0, -1}};
        for (const Outside& o : outside) {
            EXPECT_FALSE(b->PutPixels(o.x, o.y, o.n, line)) << o.x << "," << o.y << " n " << o.n;
            EXPECT_FALSE(b->GetPixels(o.x, o.y, o.n, back));
        }
    }
}

// A packed DIB of 3x2 pixels with the given depth, written by hand.
std::vector<BYTE> MakeDib(int bits, bool topDown, const std::vector<RGBQUAD>& palette,
                          const std::vector<std::vector<BYTE>>& rowsTopFirst)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 3;
    // In a DIB a negative height marks rows stored from the top down; a positive one means the
    // bottom row comes first.
    h.biHeight = topDown ? -2 : 2;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    // Zero for the 24-bit and 32-bit cases, which have no palette, so the pixels follow the header
    // directly.
    h.biClrUsed = static_cast<DWORD>(palette.size());
    std::vector<BYTE> dib(reinterpret_cast<BYTE*>(&h), reinterpret_cast<BYTE*>(&h) + sizeof h);
    for (const RGBQUAD& q : palette)
        dib.insert(dib.end(), reinterpret_cast<const BYTE*>(&q), reinterpret_cast<const BYTE*>(&q) + sizeof q);
    // DIB rows are padded to whole 4-byte units. Three 24-bit pixels take 72 bits, (72 + 31) / 32
    // = 3 units, so 12 bytes; three 1-bit pixels still take 4.
    int stride = ((3 * bits + 31) / 32) * 4;
    for (int r = 0; r < 2; ++r) {
        // Callers list the rows as seen; for a bottom-up DIB row 1 is stored first.
        std::vector<BYTE> row = rowsTopFirst[topDown ? r : 1 - r];
        row.resize(stride, 0);
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

// Each hand-made DIB is read into an 8-bit bitmap, written out at 24 and 32 bits, and read again
// into a 16-bit bitmap. Comparing only the last result covers both directions and both output
// depths.
TEST(Bitmap, DibsOfEveryDepthRoundTrip)
{
    // Expected image, top row first.
    const BMM_Color_64 want[2][3] = {{Rgb8(255, 0, 0), Rgb8(0, 255, 0), Rgb8(0, 0, 255)},
                                     {Rgb8(0, 0, 255), Rgb8(255, 0, 0), Rgb8(10, 20, 30)}};
    // RGBQUAD starts with blue, so index 0 is blue, 1 green, 2 red and 3 is (10, 20, 30). The
    // 8-bit row 2, 1, 0 therefore reads red, green, blue. In the 4-bit case the high half of each
    // byte is the left pixel: 0x21, 0x00 gives 2, 1, 0 and one unused half.
    std::vector<RGBQUAD> pal = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {30, 20, 10, 0}}; // B, G, R
    struct Case {
        const char* what;
        std::vector<BYTE> dib;
        bool twoColours;
    } cases[] = {
        {"8-bit", MakeDib(8, false, pal, {{2, 1, 0}, {0, 2, 3}}), false},
        {"4-bit", MakeDib(4, false, pal, {{0x21, 0x00}, {0x02, 0x30}}), false},
        {"24-bit top-down",
         MakeDib(24, true, {}, {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 0, 0, 0, 0, 255, 30, 20, 10}}), false},
        {"32-bit",
         MakeDib(32, false, {},
                 {{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}, {255, 0, 0, 0, 0, 0, 255, 0, 30, 20, 10, 0}}),
         false},
        {"1-bit", MakeDib(1, false, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {{0x20}, {0xA0}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 1 by 1 on purpose: FromDib must take over the DIB's size, 3 by 2.
        BitmapPtr b = Make(1, 1, kBitmapTypeRGBA32);
        ASSERT_TRUE(b->FromDib(reinterpret_cast<const BITMAPINFOHEADER*>(c.dib.data())));
        ASSERT_EQ(3, b->Width());
        ASSERT_EQ(2, b->Height());
        for (int depth : {24, 32}) {
            SCOPED_TRACE(depth);
            BITMAPINFOHEADER* out = b->ToDib(depth);
            ASSERT_NE(nullptr, out);
            BitmapPtr again = Make(1, 1, kBitmapTypeRGBA64);
            ASSERT_TRUE(again->FromDib(out));
            // The block from ToDib belongs to the caller, and the bitmap read from it must not
            // need it any more.
            BMMFree(out);
            for (int y = 0; y < 2; ++y) {
                BMM_Color_64 line[3];
                ASSERT_TRUE(again->GetPixels(0, y, 3, line));
                for (int x = 0; x < 3; ++x) {
                    BMM_Color_64 expected = want[y][x];
                    if (c.twoColours) // 1-bit: palette 0 red, 1 blue; bits 0 0 1 / 1 0 1
                        expected = ((y == 0 && x == 2) || (y == 1 && x != 1)) ? Rgb8(0, 0, 255) : Rgb8(255, 0, 0);
                    EXPECT_TRUE(Same(expected, line[x])) << x << "," << y;
                }
            }
        }
    }
}

TEST(Bitmap, UnsupportedDibsAreRefusedAndLeaveTheImage)
{
    BitmapPtr b = Make(2, 2, kBitmapTypeRGBA32);
    std::vector<BYTE> dib = MakeDib(24, false, {}, {{0}, {0}});
    // The header is edited in place, with each bad field set back before the next is tried, so
    // that every refusal has a single cause.
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biBitCount = 16;
    EXPECT_FALSE(b->FromDib(h));
    h->biBitCount = 24;
    h->biCompression = BI_RLE8;
    EXPECT_FALSE(b->FromDib(h));
    h->biCompression = BI_RGB;
    h->biWidth = 0;
    EXPECT_FALSE(b->FromDib(h));
    EXPECT_FALSE(b->FromDib(nullptr));
    // The DIBs were 3 wide, so a width of 2 shows that none of the failed reads replaced the
    // image.
    EXPECT_EQ(2, b->Width());
    EXPECT_EQ(nullptr, b->ToDib(16));
}

TEST(Bitmap, ResizingCopiesAverageOrPickAndCarryTheRenderInfo)
{
    BitmapPtr src = Make(4, 2);
    // Both rows are alike, so each half of the picture shrinks to one pixel: (0 + 200 + 0 + 200) /
    // 4 gives red 100 on the left, and the right stays at green 100.
    BMM_Color_64 top[4] = {Rgb8(0, 0, 0), Rgb8(200, 0, 0), Rgb8(0, 100, 0), Rgb8(0, 100, 0)};
    BMM_Color_64 bottom[4] = {Rgb8(0, 0, 0), Rgb8(200, 0, 0), Rgb8(0, 100, 0), Rgb8(0, 100, 0)};
    src->PutPixels(0, 0, 4, top);
    src->PutPixels(0, 1, 4, bottom);
    // The region's third number is its right edge; finding 3 there, and state 77, shows that the
    // copy took more than pixels.
    src->Storage()->AllocRenderInfo()->region = RECT{1, 2, 3, 4};
    src->Storage()->SetState(77);

    BitmapPtr hq = Make(2, 1);
    ASSERT_TRUE(hq->CopyImage(src.get(), kCopyResizeHighQuality));
    BMM_Color_64 line[2];
    hq->GetPixels(0, 0, 2, line);
    EXPECT_TRUE(Same(Rgb8(100, 0, 0), line[0]));
    EXPECT_TRUE(Same(Rgb8(0, 100, 0), line[1]));
    ASSERT_NE(nullptr, hq->Storage()->GetRenderInfo());
    EXPECT_EQ(3, hq->Storage()->GetRenderInfo()->region.right);
    EXPECT_EQ(77u, hq->Storage()->State());

    BitmapPtr lq = Make(2, 1);
    ASSERT_TRUE(lq->CopyImage(src.get(), kCopyResizeLowQuality));
    lq->GetPixels(0, 0, 2, line);
    EXPECT_TRUE(Same(Rgb8(0, 0, 0), line[0])); // a source pixel, not a mix
    EXPECT_TRUE(Same(Rgb8(0, 100, 0), line[1]));

    // Enlarging doubles each side, so column 2 of the last row falls on source column 1, whose red
    // is 200.
    BitmapPtr up = Make(8, 4);
    ASSERT_TRUE(up->CopyImage(src.get(), kCopyResizeHighQuality));
    BMM_Color_64 wide[8];
    up->GetPixels(0, 3, 8, wide);
    EXPECT_TRUE(Same(Rgb8(200, 0, 0), wide[2]));

    EXPECT_FALSE(lq->CopyImage(nullptr, kCopyResizeLowQuality));
    // An unknown copy operation must be refused, not treated as some default.
    EXPECT_FALSE(lq->CopyImage(src.get(), 99));
}

TEST(Bitmap, GBufferChannelsAreCreatedDeletedCopiedAndKept)
{
    BitmapPtr b = Make(4, 3);
    EXPECT_EQ(0u, b->ChannelsPresent());
    ASSERT_TRUE(b->CreateChannels(kGChannelZ | kGChannelNodeId));
    EXPECT_EQ(kGChannelZ | kGChannelNodeId, b->ChannelsPresent());
    ASSERT_NE(nullptr, b->GetChannel(kGChannelZ));
    EXPECT_EQ(nullptr, b->GetChannel(kGChannelUV));
    EXPECT_EQ(nullptr, b->GetChannel(kGChannelZ | kGChannelNodeId)); // one channel at a time
    // A marker value; finding it later shows that the channel's data was kept or copied, not just
    // its presence flag.
    b->GetChannel(kGChannelNodeId)[5] = 9;

    // A frame buffer that is prepared again keeps its channels and data.
    BitmapInfo bi;
    ASSERT_TRUE(b->PrepareGChannels(&bi));
    EXPECT_EQ(kGChannelZ | kGChannelNodeId, b->ChannelsPresent());
    EXPECT_EQ(9, b->GetChannel(kGChannelNodeId)[5]);

    BitmapPtr copy = Make(4, 3);
    ASSERT_TRUE(copy->CopyGBuffer(b.get()));
    EXPECT_EQ(b->ChannelsPresent(), copy->ChannelsPresent());
    EXPECT_EQ(9, copy->GetChannel(kGChannelNodeId)[5]);
    // The channels hold data per pixel, so a copy between 4 by 3 and 2 by 2 is refused and not
    // resized.
    BitmapPtr other = Make(2, 2);
    EXPECT_FALSE(other->CopyGBuffer(b.get()));

    // Deleting takes a mask and must leave the channels outside it alone.
    b->DeleteChannels(kGChannelZ);
    EXPECT_EQ(kGChannelNodeId, b->ChannelsPresent());
    EXPECT_EQ(nullptr, b->GetChannel(kGChannelZ));
}

// The window goes with the bitmap; closed by the user, it goes alone and
// the next Display shows a new one.
TEST(Bitmap, DisplayShowsAWindowThatGoesWithTheBitmapAndComesBackAfterAClose)
{
    BitmapPtr b = Make(32, 16);
    ASSERT_TRUE(b->Display("Frame", 10));
    HWND w = b->GetWindow();
    ASSERT_NE(nullptr, w);
    char title[32];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Frame", title);

    // SendMessage returns only after the window has handled the close, so the checks can follow at
    // once. The bitmap must also forget the handle, or the next Display would use a dead window.
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(nullptr, b->GetWindow());
    ASSERT_TRUE(b->Display("Frame", 10));
    w = b->GetWindow();
    EXPECT_TRUE(IsWindow(w) && IsWindowVisible(w));

    // Releasing the bitmap has to destroy the window that is still open.
    b.reset();
    EXPECT_FALSE(IsWindow(w));
}

// A shown bitmap is drawn through the display gamma table, and drawn anew
// when the display gamma changes.
TEST(Bitmap, TheFrameWindowShowsThePictureThroughTheDisplayGamma)
{
    BitmapPtr b = Make(8, 8);
    // An even grey makes the sampled point unimportant and keeps scaling from changing the value.
    std::vector<BMM_Color_64> grey(8, Rgb8(64, 64, 64));
    for (int y = 0; y < 8; ++y)
        ASSERT_TRUE(b->PutPixels(0, y, 8, grey.data()));
    ASSERT_TRUE(b->Display("Gamma", 0));
    HWND w = b->GetWindow();
    ASSERT_NE(nullptr, w);
    // UpdateWindow makes a pending repaint happen now; without it GetPixel could read the picture
    // from before the gamma change.
    auto shown = [w] {
        UpdateWindow(w);
        HDC dc = GetDC(w);
        const COLORREF colour = GetPixel(dc, 4, 4);
        ReleaseDC(w, dc);
        return static_cast<int>(GetRValue(colour));
    };
    // The gamma settings are shared by the whole process, so they are saved here and restored at
    // the end for the tests that follow.
    const BOOL wasOn = gammaMgr.IsEnabled();
    const float wasGamma = gammaMgr.GetDisplayGamma();
    gammaMgr.Enable(FALSE);
    // The window is told of the change explicitly, after the settings are in place; the same order
    // is used for the second reading.
    TheManager->DisplayGammaChanged();
    EXPECT_EQ(64, shown());
    gammaMgr.SetDisplayGamma(2.2f);
    gammaMgr.Enable(TRUE);
    TheManager->DisplayGammaChanged();
    EXPECT_EQ(gammaMgr.DisplayByte(64), shown());
    // Guards against a table that changes nothing, with which the check above would pass even if
    // gamma were ignored.
    EXPECT_GT(shown(), 64);
    gammaMgr.Enable(wasOn);
    gammaMgr.SetDisplayGamma(wasGamma);
}

} // namespace
