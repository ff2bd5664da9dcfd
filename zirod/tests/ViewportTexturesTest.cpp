// Map textures for the viewports: the texture size and its ini key, the
// closest powers of two, the DIB's pixels by alpha flag, the mirrored
// halves, and what a handle asks of the viewports.
#include "ZirodTestSupport.h"

#include <zirod/ViewportTextures.h>

#include <services/neutral/NeutralViewportServices.h>

#include <orvane/builtin/Mtl.h>
#include <orvane/controls/Gamma.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>

#include <testsupport/BmpImage.h>
#include <testsupport/LumoTest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the DIBs and texture handles made from bitmaps and maps by comparing sizes, texels and
// the calls that reach the viewports. The pixel tests convert a bitmap and read the DIB directly,
// while the handle tests go on to a recording viewport service that keeps the last texture and the
// order of calls. The texture size, the closest-power switch, gamma, the ini file and the shutdown
// flag live outside the fixture, so it settles them around each test. Bitmaps end with DeleteThis
// and DIBs with free, hence the two owning pointer types.
struct TexBitmapDeleter {
    void operator()(Bitmap* bitmap) const { bitmap->DeleteThis(); }
};
using TexBitmap = std::unique_ptr<Bitmap, TexBitmapDeleter>;

// Sixteen bits per channel with alpha, so the tests can place values just below and at 0x8000 and
// see them treated differently.
TexBitmap NewTexBitmap(int width, int height)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(kBitmapFlagAlpha);
    return TexBitmap(TheManager->Create(&info));
}

struct DibDeleter {
    void operator()(BITMAPINFO* dib) const { std::free(dib); }
};
using Dib = std::unique_ptr<BITMAPINFO, DibDeleter>;

// The pixels follow the 40-byte header directly, with no colour table between, as 32-bit texels.
// The pointer is good only while the Dib lives.
const DWORD* DibPixels(const Dib& dib)
{
    return reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(dib.get()) + 40);
}

// The viewports as the handles see them.
class TextureViewports : public NeutralViewportServices {
  public:
    // Copies the texels instead of keeping the pointer, so a test can read them whatever becomes
    // of the DIB after the call. The size is taken as width times height, so the height has to be
    // positive. The fixed id 17 is what a handle must report and later free; a null DIB gets 0 and
    // leaves the last texture as it was.
    int CreateViewportTexture(BITMAPINFO* dib) override
    {
        calls.push_back("create");
        if (dib) {
            width = dib->bmiHeader.biWidth;
            height = dib->bmiHeader.biHeight;
            const DWORD* first = reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(dib) + 40);
            texels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
        }
        return dib ? 17 : 0;
    }
    // The last texture made.
    LONG width = 0, height = 0;
    std::vector<DWORD> texels;
    void ReleaseViewportTextures() override { calls.push_back("reset"); }
    void FreeViewportTexture(int handle) override { calls.push_back("free " + std::to_string(handle)); }
    std::vector<std::string> calls;
};

class ZirodTexturesTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        // The ini path is set before the remembered size is dropped, so the next size query reads
        // this test's own file, which does not exist until a test writes a key.
        m_ini = lumotest::Narrow(m_temp.File(L"textures.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
        ZirodForgetViewportTexSize();
        ZirodSetViewportTexFromBitmapSize(0);
        // Gamma is off so that the expected texels are plain channel values; the former state is
        // kept for TearDown.
        m_gammaWas = gammaMgr.IsEnabled();
        gammaMgr.Enable(FALSE);
        InstallViewportServices(&viewports);
        m_maker.reset(ZirodMakeTexHandleMaker());
    }
    void TearDown() override
    {
        // The viewports are a member of the fixture, so they have to be uninstalled before it is
        // destroyed.
        InstallViewportServices(nullptr);
        gammaMgr.Enable(m_gammaWas);
        getCfgMgr()->setIniFile(nullptr);
        ZirodForgetViewportTexSize();
        ZirodSetViewportTexFromBitmapSize(0);
        // The handle test leaves this flag set; without clearing it, later handles would be
        // deleted without resetting the viewports or freeing their ids.
        ZirodSetTexturesShuttingDown(false);
        ZirodTest::TearDown();
    }

    lumotest::TempDir m_temp;
    std::string m_ini;
    BOOL m_gammaWas = FALSE;
    TextureViewports viewports;
    std::unique_ptr<NodeTexHandleMaker> m_maker;
};

TEST_F(ZirodTexturesTest, TheSizeComesFromTheIniOrTheClosestPowersOfTheBitmap)
{
    EXPECT_EQ(256, m_maker->GetViewportTexSize()) << "no key";
    ZirodForgetViewportTexSize();
    WritePrivateProfileStringA("Performance", "GFXTexSize", "128", m_ini.c_str());
    EXPECT_EQ(128, m_maker->GetViewportTexSize());
    // The key changes but the remembered size is not forgotten, so 128 stays in force here and in
    // the cases below.
    WritePrivateProfileStringA("Performance", "GFXTexSize", "512", m_ini.c_str());
    EXPECT_EQ(128, m_maker->GetViewportTexSize()) << "read once";

    TexBitmap bitmap = NewTexBitmap(300, 100);
    // A forced side wins on its own axis only, and a zero leaves that side to the switch. With the
    // switch on, 300 goes to 256 (44 away, against 212 for 512) and 100 goes to 128 (28 away,
    // against 36 for 64). So {1, 64, 0} gives 64 x 128, while {0, 0, 32} takes its width of 128
    // from the ini.
    const struct {
        int fromBitmap;
        int forceWidth, forceHeight;
        LONG width, height;
    } cases[] = {{0, 0, 0, 128, 128}, {1, 0, 0, 256, 128}, {1, 64, 0, 64, 128}, {0, 0, 32, 128, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        ZirodSetViewportTexFromBitmapSize(c.fromBitmap);
        EXPECT_EQ(c.fromBitmap, m_maker->UseClosestPowerOf2());
        Dib dib(m_maker->BitmapToViewportDib(bitmap.get(), 0, 0, c.forceWidth, c.forceHeight));
        ASSERT_TRUE(dib);
        EXPECT_EQ(c.width, dib->bmiHeader.biWidth);
        EXPECT_EQ(c.height, dib->bmiHeader.biHeight);
        EXPECT_EQ(32, dib->bmiHeader.biBitCount);
        // Four bytes a texel and no row padding: 256 x 128 gives 131072 bytes.
        EXPECT_EQ(static_cast<DWORD>(4 * c.width * c.height), dib->bmiHeader.biSizeImage);
    }
    EXPECT_EQ(nullptr, m_maker->BitmapToViewportDib(nullptr, 0, 0, 0, 0));
}

TEST_F(ZirodTexturesTest, AlphaFlagsDecideTheTexelsAlphaAndColour)
{
    // Texels read 0xAARRGGBB, each colour cut from 16 bits to 8, so 0x8000 becomes 0x80. Alpha
    // ends as all or nothing with the threshold at 0x8000: 0x7FFF gives 00. From the mean, (0xFFFF
    // + 0xFFFF + 0) / 3 = 0xAAAA gives FF, but (0x8000 + 0x4000 + 0x2000) / 3 = 0x4AAA gives 00.
    // Premultiplying by 0x4000 quarters the colour, 80 40 20 to 20 10 08, yet alpha used as colour
    // is not scaled again. Opaque replaces the stored alpha before the multiply, or the last case
    // would be black.
    const struct {
        BMM_Color_64 colour;
        int flags;
        DWORD texel;
    } cases[] = {
        {{0x8000, 0x4000, 0x2000, 0x4000}, 0, 0x00804020},
        {{0x8000, 0x4000, 0x2000, 0x8000}, 0, 0xFF804020},
        {{0x8000, 0x4000, 0x2000, 0x7FFF}, 0, 0x00804020},
        {{0xFFFF, 0xFFFF, 0x0000, 0x0000}, kTexAlphaFromMean, 0xFFFFFF00},
        {{0x8000, 0x4000, 0x2000, 0x0000}, kTexAlphaFromMean, 0x00804020},
        {{0x8000, 0x4000, 0x2000, 0x0000}, kTexAlphaOpaque, 0xFF804020},
        {{0x8000, 0x4000, 0x2000, 0x4000}, kTexAlphaAsColor, 0x00404040},
        {{0x8000, 0x4000, 0x2000, 0x4000}, kTexAlphaPremultiply, 0x00201008},
        {{0x8000, 0x4000, 0x2000, 0x4000}, kTexAlphaAsColor | kTexAlphaPremultiply, 0x00404040},
        {{0x8000, 0x4000, 0x2000, 0x0000}, kTexAlphaOpaque | kTexAlphaPremultiply, 0xFF7F4020},
    };
    TexBitmap bitmap = NewTexBitmap(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        bitmap->PutPixels(0, 0, 1, &c.colour);
        Dib dib(DibFromBitmap(bitmap.get(), c.flags));
        ASSERT_TRUE(dib);
        EXPECT_EQ(40u, dib->bmiHeader.biSize);
        EXPECT_EQ(c.texel, DibPixels(dib)[0]);
    }
    EXPECT_EQ(nullptr, DibFromBitmap(nullptr, 0));
}

// Each texel keeps the column and row it came from in red and green.
TEST_F(ZirodTexturesTest, MirroringSqueezesThePictureIntoOneHalfAndMirrorsItIntoTheOther)
{
    TexBitmap bitmap = NewTexBitmap(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The index goes into the top four bits of its channel: column 2 is stored as 0x2000,
            // becomes 0x20 in the texel and comes back as 2 after the shift by 4 below.
            const BMM_Color_64 c = {static_cast<WORD>(x << 12), static_cast<WORD>(y << 12), 0, 0xFFFF};
            bitmap->PutPixels(x, y, 1, &c);
        }
    }
    // Squeezing four lines into two keeps every second one. Columns start from 0, so 0 and 2 are
    // kept and mirrored to 0220; rows start from the far end, so 3 and 1 are kept and mirrored to
    // 3113. The two axes are therefore not interchangeable.
    const struct {
        int flags;
        const char* columns;
        const char* rows;
    } cases[] = {
        {0, "0123", "0123"},
        {kTexMirrorU, "0220", "0123"},
        {kTexMirrorV, "0123", "3113"},
        {kTexMirrorU | kTexMirrorV, "0220", "3113"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Both sides are forced to 4, or the picture would be scaled to the texture size and the
        // digits would no longer match single lines.
        Dib dib(m_maker->BitmapToViewportDib(bitmap.get(), c.flags, 0, 4, 4));
        ASSERT_TRUE(dib);
        std::string columns;
        std::string rows;
        // Columns are read from red along the first DIB row, rows from green down the first DIB
        // column.
        for (int i = 0; i < 4; ++i) {
            columns += static_cast<char>('0' + ((DibPixels(dib)[i] >> 16 & 0xFF) >> 4));
            rows += static_cast<char>('0' + ((DibPixels(dib)[i * 4] >> 8 & 0xFF) >> 4));
        }
        EXPECT_EQ(c.columns, columns);
        EXPECT_EQ(c.rows, rows);
    }
}

TEST_F(ZirodTexturesTest, ADeletedHandleResetsTheViewportsAndFreesItsIdExceptAtShutdown)
{
    TexBitmap bitmap = NewTexBitmap(8, 8);
    ViewportTexHandle* handle = m_maker->CreateHandle(bitmap.get(), 0, 0);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(17u, handle->GetHandle());
    handle->DeleteThis();
    // The order matters: the viewports let go of their textures before the id is freed.
    EXPECT_EQ((std::vector<std::string>{"create", "reset", "free 17"}), viewports.calls);

    // From a DIB: made a bitmap first, then a texture at the texture size.
    viewports.calls.clear();
    Dib dib(DibFromBitmap(bitmap.get(), 0));
    handle = m_maker->CreateHandle(dib.get());
    ASSERT_NE(nullptr, handle);
    // From here on, deleting the handle must reach the viewports neither for the reset nor for the
    // free, so only the creation is recorded.
    ZirodSetTexturesShuttingDown(true);
    handle->DeleteThis();
    EXPECT_EQ((std::vector<std::string>{"create"}), viewports.calls);

    // The casts choose between the bitmap and DIB overloads, which a bare nullptr could not.
    EXPECT_EQ(nullptr, m_maker->CreateHandle(static_cast<Bitmap*>(nullptr), 0, 0));
    EXPECT_EQ(nullptr, m_maker->CreateHandle(static_cast<BITMAPINFO*>(nullptr)));
}

// The test library's display map holds a 300 x 100 bitmap (red across,
// green down): its texture with the closest powers of two is 256 x 128,
// still red across and, with DIB row r from bitmap row r, green up the DIB.
TEST_F(ZirodTexturesTest, TheTestLibrarysDisplayMapBecomesA256By128Texture)
{
    LoadTestPlugins();
    ClassDesc* cd = m_dir.ClassDir().FindClass(TEXMAP_CLASS_ID, Class_ID(0x7E570064, 0));
    ASSERT_NE(nullptr, cd);
    auto* map = static_cast<Texmap*>(static_cast<ReferenceTarget*>(cd->Create(FALSE)));
    EXPECT_TRUE(map->SupportTexDisplay());
    // The export is looked up in a module that is already loaded, so LoadTestPlugins has to come
    // first; a missing module or name gives null and stops the test below.
    auto bitmapOf = reinterpret_cast<Bitmap*(__cdecl*)(ReferenceTarget*)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("TestPlugins.dlo"), "test_display_map_bitmap")));
    ASSERT_NE(nullptr, bitmapOf);
    // Borrowed, not wrapped in a TexBitmap, and used only before the map is deleted.
    Bitmap* bitmap = bitmapOf(map);
    ASSERT_NE(nullptr, bitmap);
    ASSERT_EQ(300, bitmap->Width());
    ZirodSetViewportTexFromBitmapSize(1);
    // The opaque flag sets the top byte to FF whatever alpha the bitmap holds, which the last
    // check relies on.
    Dib dib(m_maker->BitmapToViewportDib(bitmap, 0, kTexAlphaOpaque, 0, 0));
    ASSERT_TRUE(dib);
    EXPECT_EQ(256, dib->bmiHeader.biWidth);
    EXPECT_EQ(128, dib->bmiHeader.biHeight);
    const DWORD* texels = DibPixels(dib);
    const auto red = [&](int x, int y) { return static_cast<int>(texels[y * 256 + x] >> 16 & 0xFF); };
    const auto green = [&](int x, int y) { return static_cast<int>(texels[y * 256 + x] >> 8 & 0xFF); };
    // Each ramp is sampled midway along the other axis, and the ends may be off by 2 because 300 x
    // 100 is resampled to 256 x 128.
    EXPECT_LE(red(0, 64), 2);
    EXPECT_GE(red(255, 64), 253);
    EXPECT_LE(green(128, 0), 2);
    EXPECT_GE(green(128, 127), 253);
    EXPECT_EQ(0xFF000000u, texels[0] & 0xFF000000u);
    map->DeleteThis();
}

// A map's texture: a bitmap map's own image file, at the texture size; any
// other map, or a bitmap map whose file cannot be read, rendered flat over u
// and v at the texture size, v up the picture (its top row first).
TEST_F(ZirodTexturesTest, AMapsTextureIsItsImageFileOrItsPictureRenderedAtTheTextureSize)
{
    const std::wstring file = m_temp.File(L"yellow.bmp");
    ASSERT_TRUE(lumotest::WriteFileBytes(file, lumotest::FlatBmp(300, 100, 255, 255, 0)));
    auto* bitmapMap = static_cast<BitmapTexBase*>(NewDefaultBitmapTex());
    bitmapMap->SetMapName(lumotest::Narrow(file).c_str());
    ViewportTexHandle* handle = m_maker->CreateMapHandle(bitmapMap, 0);
    ASSERT_NE(nullptr, handle);
    // The file is 300 x 100 but the closest-power switch is off and no ini key is set, so the
    // texture is the default 256 square.
    EXPECT_EQ(256, viewports.width);
    EXPECT_EQ(256, viewports.height);
    // The centre texel, with its alpha masked away.
    EXPECT_EQ(0xFFFF00u, viewports.texels[128 * 256 + 128] & 0xFFFFFF);
    handle->DeleteThis();

    bitmapMap->SetMapName(lumotest::Narrow(m_temp.File(L"missing.bmp")).c_str());
    handle = m_maker->CreateMapHandle(bitmapMap, 0);
    ASSERT_NE(nullptr, handle);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(128, static_cast<int>(viewports.texels[0] >> shift & 0xFF), 1) << "the map's own grey";
    handle->DeleteThis();
    bitmapMap->DeleteThis();

    ZirodUVMap uv;
    handle = m_maker->CreateMapHandle(&uv, 0);
    ASSERT_NE(nullptr, handle);
    // The lookup below steps 256 texels a row, so a different width must stop the test here.
    ASSERT_EQ(256, viewports.width);
    const auto at = [&](int x, int y) { return viewports.texels[static_cast<size_t>(y) * 256 + x] & 0xFFFFFF; };
    // Only the top four bits of each channel are compared, since a texel sampled just inside the
    // edge falls slightly short of 0 or 1; 0xFE and 0x01 still pass as F0 and 00.
    EXPECT_EQ(0x00F000u, at(0, 0) & 0xF0F0F0) << "v = 1 at the top, u = 0 at the left";
    EXPECT_EQ(0xF00000u, at(255, 255) & 0xF0F0F0) << "u = 1 at the right, v = 0 at the bottom";
    handle->DeleteThis();
    EXPECT_EQ(nullptr, m_maker->CreateMapHandle(nullptr, 0));
}

} // namespace
