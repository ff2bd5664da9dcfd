/*
 * Turns bitmaps, DIBs and texture maps into textures for the viewports. Each path ends in a 32-bit
 * DIB from DibFromBitmap, scaled and mirrored beforehand where needed, which MakeHandle gives to a
 * handle that owns it from then on. The texture size, the choice to follow the bitmap's size and
 * the shutdown flag are shared by the whole program. The size is read from the configuration on
 * first use, and after the shutdown notice handles free only their memory.
 */
#include <zirod/ViewportTextures.h>

#include <zirod/MapRender.h>

#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/controls/Gamma.h>
#include <orvane/ids.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kTexSizeSection = "Performance";
constexpr const char* kTexSizeKey = "GFXTexSize";
constexpr int kDefaultTexSize = 256;
// The size of a BITMAPINFOHEADER. The pixels follow it directly, as a 32-bit DIB of this kind has
// no colour table.
constexpr int kDibHeaderBytes = 40;
constexpr WORD kOpaqueFrom = 0x8000;
constexpr const char* kTexBitmapName = "viewport texture";

int s_texSize = 0; // 0: not read yet
BOOL s_texFromBitmapSize = FALSE;
bool s_texShutdown = false;
bool s_texNoticeRegistered = false;

void OnTexShutdown(void*, NotifyInfo*)
{
    s_texShutdown = true;
}

// Owns its DIB, which must come from malloc because DeleteThis gives it to free. The private
// destructor leaves DeleteThis as the only way to end a handle.
class ZirodTexHandle final : public ViewportTexHandle {
  public:
    explicit ZirodTexHandle(BITMAPINFO* dib) : m_dib(dib), m_id(CreateViewportTexture(dib)) {}
    DWORD_PTR GetHandle() override { return static_cast<DWORD_PTR>(m_id); }
    void DeleteThis() override
    {
        // While the program shuts down the viewports' windows may be gone.
        if (!s_texShutdown) {
            ReleaseViewportTextures();
            FreeViewportTexture(m_id);
        }
        std::free(m_dib);
        delete this;
    }

  private:
    ~ZirodTexHandle() = default;
    BITMAPINFO* m_dib;
    int m_id;
};

class ZirodTexHandleMaker final : public NodeTexHandleMaker {
  public:
    // Registers once for the whole program; if that fails, the next maker tries again. The
    // callback touches only static state, so it does not depend on any maker staying alive.
    ZirodTexHandleMaker()
    {
        if (!s_texNoticeRegistered)
            s_texNoticeRegistered = RegisterNotification(OnTexShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN) != FALSE;
    }

    // Takes the picture through a temporary bitmap, so that it gets the same scaling as other
    // bitmaps. The new handle holds a DIB of its own; the caller's `dib` is neither kept nor freed
    // here.
    ViewportTexHandle* CreateHandle(BITMAPINFO* dib) override
    {
        if (!dib || !TheManager)
            return nullptr;
        BitmapInfo info;
        info.SetName(kTexBitmapName);
        info.SetType(kBitmapTypeRGBA32);
        info.SetFlags(kBitmapFlagAlpha);
        info.SetWidth(1);
        info.SetHeight(1);
        Bitmap* bitmap = TheManager->Create(&info);
        if (!bitmap)
            return nullptr;
        ViewportTexHandle* handle = bitmap->FromDib(&dib->bmiHeader) ? CreateHandle(bitmap, 0, 0) : nullptr;
        bitmap->DeleteThis();
        return handle;
    }
    ViewportTexHandle* CreateHandle(Bitmap* bitmap, int mirrorFlags, int alphaFlags) override
    {
        BITMAPINFO* dib = BitmapToViewportDib(bitmap, mirrorFlags, alphaFlags, 0, 0);
        return dib ? MakeHandle(dib) : nullptr;
    }
    BITMAPINFO* BitmapToViewportDib(Bitmap* bitmap, int mirrorFlags, int alphaFlags, int forceWidth,
                                    int forceHeight) override;
    // Ownership of `dib` passes to the handle, so the caller must not free it afterwards.
    ViewportTexHandle* MakeHandle(BITMAPINFO* dib) override { return dib ? new ZirodTexHandle(dib) : nullptr; }
    BOOL UseClosestPowerOf2() override { return ZirodViewportTexFromBitmapSize(); }
    int GetViewportTexSize() override { return ZirodViewportTexSize(); }
    ViewportTexHandle* CreateMapHandle(Texmap* map, TimeValue t) override;
};

// The image file of a bitmap map, read; null for another map, a map without
// a file, or a file that cannot be read.
Bitmap* LoadMapImage(Texmap* map)
{
    // The class check is what makes the cast to BitmapTexBase below valid.
    if (!map || !TheManager || !(map->ClassID() == bitmapTexClassID))
        return nullptr;
    const char* file = static_cast<BitmapTexBase*>(map)->GetMapName();
    if (!file || !*file)
        return nullptr;
    BitmapInfo info;
    info.SetName(file);
    // The caller must release the result with DeleteThis.
    return TheManager->Load(&info);
}

// Tries the map's image file first, in which case `t` plays no part. If there is no readable
// image, or no handle could be made from it, the map is rendered at time t instead.
ViewportTexHandle* ZirodTexHandleMaker::CreateMapHandle(Texmap* map, TimeValue t)
{
    if (!map || !TheManager)
        return nullptr;
    if (Bitmap* image = LoadMapImage(map)) {
        ViewportTexHandle* handle = CreateHandle(image, 0, 0);
        image->DeleteThis();
        if (handle)
            return handle;
    }
    // Rendered at the texture's own size, the picture needs no scaling.
    BitmapInfo info;
    info.SetName(kTexBitmapName);
    info.SetType(kBitmapTypeRGBA64);
    info.SetWidth(ZirodViewportTexSize());
    info.SetHeight(ZirodViewportTexSize());
    Bitmap* flat = TheManager->Create(&info);
    if (!flat)
        return nullptr;
    const BOOL rendered = ZirodRenderTexmapToBitmap(nullptr, map, flat, 1.0f, FALSE, FALSE, t, nullptr, 0.0f, FALSE);
    // An unfinished render is thrown away rather than shown as a texture.
    BITMAPINFO* dib = rendered ? DibFromBitmap(flat, 0) : nullptr;
    flat->DeleteThis();
    return dib ? MakeHandle(dib) : nullptr;
}

// Settles the size in steps: the square texture size, then the powers of two closest to the
// bitmap's sides if that option is on, then the forced sides, each on its own. With the default
// 256 and only forceWidth = 64 the result is 64 x 256. The caller owns the returned DIB.
BITMAPINFO* ZirodTexHandleMaker::BitmapToViewportDib(Bitmap* bitmap, int mirrorFlags, int alphaFlags, int forceWidth,
                                                     int forceHeight)
{
    if (!bitmap)
        return nullptr;
    int width = ZirodViewportTexSize();
    int height = width;
    if (ZirodViewportTexFromBitmapSize()) {
        width = GWClosestPowerOf2(bitmap->Width());
        height = GWClosestPowerOf2(bitmap->Height());
    }
    if (forceWidth)
        width = forceWidth;
    if (forceHeight)
        height = forceHeight;
    const bool mirrored = (mirrorFlags & (kTexMirrorU | kTexMirrorV)) != 0;
    // A bitmap that already fits is converted directly. A mirrored one needs the copy below even
    // at the right size, because the mirror functions change the bitmap they are given.
    if (width == bitmap->Width() && height == bitmap->Height() && !mirrored)
        return DibFromBitmap(bitmap, alphaFlags);
    if (!TheManager || width <= 0 || height <= 0)
        return nullptr;
    BitmapInfo info;
    info.SetName(kTexBitmapName);
    info.SetType(kBitmapTypeRGBA32);
    info.SetFlags(bitmap->HasAlpha() ? static_cast<DWORD>(kBitmapFlagAlpha) : 0u);
    info.SetWidth(width);
    info.SetHeight(height);
    Bitmap* sized = TheManager->Create(&info);
    if (!sized)
        return nullptr;
    sized->CopyImage(bitmap, kCopyResizeHighQuality);
    if (mirrorFlags & kTexMirrorU)
        MirrorBitmapU(sized);
    if (mirrorFlags & kTexMirrorV)
        MirrorBitmapV(sized);
    BITMAPINFO* dib = DibFromBitmap(sized, alphaFlags);
    sized->DeleteThis();
    return dib;
}

// The order of the flags matters: opaque overrides the mean alpha, and showing alpha as colour
// uses whatever alpha results and shuts out premultiplying.
DWORD TexelFromColor(const BMM_Color_64& c, int alphaFlags)
{
    DWORD r = c.r;
    DWORD g = c.g;
    DWORD b = c.b;
    DWORD a = c.a;
    if (alphaFlags & kTexAlphaFromMean)
        a = (r + g + b) / 3;
    if (alphaFlags & kTexAlphaOpaque)
        a = 0xFFFF;
    if (alphaFlags & kTexAlphaAsColor) {
        r = g = b = a;
    } else if (alphaFlags & kTexAlphaPremultiply) {
        // The largest product, 0xFFFF times 0xFFFF, still fits in 32 bits. Half alpha, 0x8000,
        // turns 0xFFFF into 0x7FFF.
        r = (a * r) >> 16;
        g = (a * g) >> 16;
        b = (a * b) >> 16;
    }
    // Blue goes in the lowest byte, then green and red, which is the pixel layout of a 32-bit
    // BI_RGB DIB.
    DWORD texel = static_cast<DWORD>(gammaMgr.DisplayByte16(static_cast<WORD>(r))) << 16 |
                  static_cast<DWORD>(gammaMgr.DisplayByte16(static_cast<WORD>(g))) << 8 |
                  gammaMgr.DisplayByte16(static_cast<WORD>(b));
    // Alpha becomes all or nothing: 0x8000 gives 255, 0x7FFF gives 0.
    if (a >= kOpaqueFrom)
        texel |= 0xFF000000;
    return texel;
}

} // namespace

NodeTexHandleMaker* ZirodMakeTexHandleMaker()
{
    return new ZirodTexHandleMaker();
}

int ZirodViewportTexSize()
{
    if (s_texSize == 0) {
        // The default goes in first, so a missing or non-positive setting leaves 256 and the
        // configuration is not asked again.
        s_texSize = kDefaultTexSize;
        if (ConfigManager* ini = getCfgMgr()) {
            ini->setSection(kTexSizeSection);
            int size = 0;
            if (ini->getInt(kTexSizeKey, &size) && size > 0)
                s_texSize = size;
        }
    }
    return s_texSize;
}

void ZirodSetViewportTexSize(int size)
{
    // Zero must not get in, since it marks the size as not read yet. The new size is not written
    // to the configuration.
    if (size > 0)
        s_texSize = size;
}

BOOL ZirodViewportTexFromBitmapSize()
{
    return s_texFromBitmapSize;
}

void ZirodSetViewportTexFromBitmapSize(int on)
{
    s_texFromBitmapSize = on ? TRUE : FALSE;
}

void ZirodForgetViewportTexSize()
{
    // The next query reads the configuration again; a size given to ZirodSetViewportTexSize is
    // lost.
    s_texSize = 0;
}

void ZirodSetTexturesShuttingDown(bool on)
{
    s_texShutdown = on;
}

// Answers a single malloc block, header and pixels together, that the caller must free or pass to
// MakeHandle. Null for an empty bitmap or when memory runs out.
BITMAPINFO* DibFromBitmap(Bitmap* bitmap, int alphaFlags)
{
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0)
        return nullptr;
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    // Multiplied as size_t, so the product is not formed in int. Rows need no padding, as four
    // bytes a pixel already end on a multiple of 4.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* dib = static_cast<BITMAPINFO*>(std::malloc(kDibHeaderBytes + 4 * pixels));
    if (!dib)
        return nullptr;
    std::memset(dib, 0, kDibHeaderBytes);
    BITMAPINFOHEADER& header = dib->bmiHeader;
    header.biSize = kDibHeaderBytes;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(4 * pixels);
    DWORD* out = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(dib) + kDibHeaderBytes);
    std::vector<BMM_Color_64> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // A row that cannot be read is zeroed; otherwise it would repeat the row before it.
        if (!bitmap->GetPixels(0, y, width, row.data()))
            std::memset(row.data(), 0, row.size() * sizeof row[0]);
        for (int x = 0; x < width; ++x)
            *out++ = TexelFromColor(row[static_cast<size_t>(x)], alphaFlags);
    }
    return dib;
}

// Squeezes each row to half by taking every second pixel, then lays it out forwards on the left
// and backwards on the right. A row 0 to 7 becomes 0 2 4 6 6 4 2 0, so the two edges match when
// the texture repeats.
void MirrorBitmapU(Bitmap* bitmap)
{
    if (!bitmap)
        return;
    const int width = bitmap->Width();
    std::vector<BMM_Color_64> source(static_cast<size_t>(width));
    std::vector<BMM_Color_64> row(static_cast<size_t>(width));
    for (int y = 0; y < bitmap->Height(); ++y) {
        if (!bitmap->GetPixels(0, y, width, source.data()))
            continue;
        // The pixels are read from an untouched copy, because the right half is overwritten before
        // it has all been read. Copying the full row also gives the middle pixel of an odd width a
        // value.
        row = source;
        for (int j = 0; j < width / 2; ++j) {
            row[static_cast<size_t>(j)] = source[static_cast<size_t>(2 * j)];
            row[static_cast<size_t>(width - 1 - j)] = source[static_cast<size_t>(2 * j)];
        }
        bitmap->PutPixels(0, y, width, row.data());
    }
}

// The same in the other direction, in place and starting from the last row: rows 0 to 7 become 7 5
// 3 1 1 3 5 7.
void MirrorBitmapV(Bitmap* bitmap)
{
    if (!bitmap)
        return;
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    std::vector<BMM_Color_64> row(static_cast<size_t>(width));
    // The lower half first, from the bottom up, so each source row is read
    // before anything overwrites it.
    for (int i = 0; i < height / 2; ++i) {
        if (bitmap->GetPixels(0, height - 2 * i - 1, width, row.data()))
            bitmap->PutPixels(0, height - 1 - i, width, row.data());
    }
    // Reflects the finished lower half upwards, so it must run after the first loop.
    for (int j = 0; j < height / 2; ++j) {
        if (bitmap->GetPixels(0, height - 1 - j, width, row.data()))
            bitmap->PutPixels(0, j, width, row.data());
    }
}
