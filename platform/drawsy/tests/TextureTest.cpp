// Textured triangles: the texture store shared by every window, texel and
// filtered lookup, perspective-correct coordinates, and what draws plain.
#include "DrawsyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace drawsytest;

namespace drawsytexturetest {
namespace {

constexpr int kSide = 64;
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kWhite = 0xFFFFFF;

// A 32-bit image block of `texels` (rows top first, in memory top first
// whatever the sign of the height).
struct Image {
    std::vector<BYTE> bytes;

    Image(int width, int height, const std::vector<DWORD>& texels, bool bottomUpHeader = true)
        : bytes(sizeof(BITMAPINFOHEADER) + texels.size() * 4)
    {
        BITMAPINFOHEADER header = {};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = bottomUpHeader ? height : -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        std::memcpy(bytes.data(), &header, sizeof header);
        for (size_t i = 0; i < texels.size(); ++i)
            std::memcpy(bytes.data() + sizeof header + 4 * i, &texels[i], 4);
    }
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    BITMAPINFOHEADER& Header() { return Info()->bmiHeader; }
};

// A top view 40 units across the whole window, unlit, showing textures.
GWPtr TopWindow(DWORD extraLimits = 0)
{
    GWPtr gw = MakeBatchWindow(kSide, kSide);
    UseCamera(*gw, OrthoCamera(0.1f, kSide, kSide));
    gw->setRndLimits(kGWTextures | extraLimits);
    gw->setColor(kGWColorLine, 0.5f, 0.5f, 0.5f);
    return gw;
}

void ShowTexture(GraphicsWindow& gw, int handle)
{
    Material m;
    m.texture.handle = handle;
    gw.setMaterial(m);
}

// The square filling the top view, u and v from 0 at its lower left corner
// to 1 at its upper right.
void DrawSquare(GraphicsWindow& gw)
{
    Point3 a[3] = {Point3(-20, -20, 0), Point3(20, -20, 0), Point3(20, 20, 0)};
    Point3 ta[3] = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0)};
    Point3 b[3] = {Point3(-20, -20, 0), Point3(20, 20, 0), Point3(-20, 20, 0)};
    Point3 tb[3] = {Point3(0, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)};
    gw.texTriangle(a, nullptr, ta);
    gw.texTriangle(b, nullptr, tb);
}

DWORD At(const std::vector<DWORD>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * kSide + x] & 0xFFFFFF;
}

TEST(DrawsyTexture, EachQuarterOfTheSquareShowsItsTexelAndTheTopRowIsUp)
{
    for (bool bottomUpHeader : {true, false}) {
        SCOPED_TRACE(bottomUpHeader);
        GWPtr gw = TopWindow();
        Image image(2, 2, {kRed, kGreen, kBlue, kWhite}, bottomUpHeader);
        const int handle = gw->setTexture(0, image.Info());
        ASSERT_NE(0, handle);
        ShowTexture(*gw, handle);
        DrawSquare(*gw);
        const std::vector<DWORD> pixels = ReadPixels(*gw);
        EXPECT_EQ(kRed, At(pixels, 16, 16));
        EXPECT_EQ(kGreen, At(pixels, 48, 16));
        EXPECT_EQ(kBlue, At(pixels, 16, 48));
        EXPECT_EQ(kWhite, At(pixels, 48, 48));
        gw->freeTexture(handle);
    }
}

// Made through one window, a texture is drawn by every window; once freed,
// or without textures in the render limits, or after the window drops its
// texture, the square draws in the window's plain colour.
TEST(DrawsyTexture, WindowsShareTexturesUntilFreedAndDrawPlainWithout)
{
    GWPtr maker = TopWindow();
    Image image(1, 1, {kGreen});
    const int handle = maker->setTexture(0, image.Info());
    ASSERT_NE(0, handle);
    const DWORD plain = 0x808080;
    struct Case {
        const char* name;
        DWORD limits;
        bool dropped;
        bool freed;
        DWORD centre;
    } cases[] = {
        {"another window draws it", kGWTextures, false, false, kGreen},
        {"no textures in the limits", 0, false, false, plain},
        {"the window dropped it", kGWTextures, true, false, plain},
        {"freed", kGWTextures, false, true, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GWPtr gw = TopWindow();
        gw->setRndLimits(c.limits);
        ShowTexture(*gw, handle);
        if (c.dropped) {
            EXPECT_EQ(0, gw->setTexture(0, nullptr));
        }
        if (c.freed)
            maker->freeTexture(handle);
        DrawSquare(*gw);
        EXPECT_EQ(c.centre, At(ReadPixels(*gw), 32, 32));
    }
}

TEST(DrawsyTexture, ImagesItCannotTakeGiveNoHandle)
{
    GWPtr gw = TopWindow();
    Image good(1, 1, {kRed});
    const int first = gw->setTexture(0, good.Info());
    const int second = gw->setTexture(0, good.Info());
    EXPECT_NE(0, first);
    EXPECT_NE(first, second);
    struct Case {
        const char* name;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"24 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 24; }},
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
        {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"too wide", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; }},
        {"too tall", [](BITMAPINFOHEADER& h) { h.biHeight = -(1 << 20); }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image bad(1, 1, {kRed});
        c.spoil(bad.Header());
        EXPECT_EQ(0, gw->setTexture(0, bad.Info()));
    }
    gw->freeTexture(first);
    gw->freeTexture(second);
}

// Across a texture of a black and a white texel, texel lookup gives only
// the two; filtered lookup (texture correction) blends them between their
// centres.
TEST(DrawsyTexture, TextureCorrectionFiltersBetweenTheNearestTexels)
{
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        GWPtr gw = TopWindow(filtered ? DWORD(kGWTextureCorrection) : 0);
        Image image(2, 1, {0x000000, kWhite});
        const int handle = gw->setTexture(0, image.Info());
        ShowTexture(*gw, handle);
        DrawSquare(*gw);
        const std::vector<DWORD> pixels = ReadPixels(*gw);
        int greys = 0;
        for (int x = 0; x < kSide; ++x) {
            const DWORD p = At(pixels, x, 32);
            greys += p != 0 && p != kWhite ? 1 : 0;
        }
        if (filtered)
            EXPECT_GT(greys, kSide / 4);
        else
            EXPECT_EQ(0, greys);
        // Left of the first texel's centre the texture repeats: the blend
        // there comes from the white texel across the seam.
        EXPECT_EQ(filtered, At(pixels, 0, 32) != 0);
        gw->freeTexture(handle);
    }
}

// A floor going away from the eye, its near half blue and its far half
// red: the colours meet where the floor's middle is seen, well above the
// middle of its picture (a flat interpolation would put them there).
TEST(DrawsyTexture, CoordinatesArePerspectiveCorrect)
{
    GWPtr gw = MakeBatchWindow(kSide, kSide);
    UseCamera(*gw, PerspectiveCamera(1.2f, kSide, kSide));
    gw->setRndLimits(kGWTextures);
    Image image(1, 2, {kRed, kBlue});
    const int handle = gw->setTexture(0, image.Info());
    ShowTexture(*gw, handle);
    Point3 a[3] = {Point3(-1, -1, -2), Point3(1, -1, -2), Point3(1, -1, -12)};
    Point3 ta[3] = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0)};
    Point3 b[3] = {Point3(-1, -1, -2), Point3(1, -1, -12), Point3(-1, -1, -12)};
    Point3 tb[3] = {Point3(0, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)};
    gw->texTriangle(a, nullptr, ta);
    gw->texTriangle(b, nullptr, tb);
    const std::vector<DWORD> pixels = ReadPixels(*gw);
    int top = -1, bottom = -1, firstBlue = -1;
    for (int y = 0; y < kSide; ++y) {
        const DWORD p = At(pixels, kSide / 2, y);
        if (p == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        if (p == kBlue && firstBlue < 0)
            firstBlue = y;
    }
    ASSERT_GE(top, 0);
    IPoint3 middle;
    Point3 floorMiddle(0, -1, -7);
    gw->setTransform(Matrix3());
    gw->hTransPoint(&floorMiddle, &middle);
    EXPECT_LE(std::abs(firstBlue - middle.y), 1) << top << " " << bottom;
    EXPECT_LT(firstBlue, (top + bottom) / 2 - 3);
    gw->freeTexture(handle);
}

} // namespace
} // namespace drawsytexturetest
