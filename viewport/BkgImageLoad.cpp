// Loading a viewport's background image: the file, image device or
// environment map is read (or rendered) into a bitmap, sized for the view,
// and packed into the pixel block the graphics window draws.
#include <viewport/BkgImage.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/Gamma.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLargeImageQuestionString = 20912;
constexpr int kImageSizePromptString = 20558;
// Load request flags: bits the file's own load leaves to the background,
// and the environment rendering's.
constexpr DWORD kFileLoadClearedFlags = 0x11;
constexpr DWORD kEnvironmentSetFlags = 0x1;
constexpr DWORD kEnvironmentClearedFlags = 0x10;
// The widest side a background takes: beyond it nothing can be made.
constexpr long long kLargestSide = 65536;

// The image's aspect, kept across loads for a rescale that loads nothing.
float s_lastImageAspect = 1.0f;

struct BitmapDeleter {
    void operator()(Bitmap* bitmap) const
    {
        if (bitmap)
            bitmap->DeleteThis();
    }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

float RenderAspect()
{
    const RenderOutputSettings settings = GetCurrentRenderSettings();
    if (settings.height == 0)
        return kBkgDefaultRenderAspect;
    return static_cast<float>(settings.width) * settings.pixelAspect / static_cast<float>(settings.height);
}

// The image could not be read: it is hidden, and its name stays so that a
// save keeps it and the user can fix the file.
void HideUnreadable(Viewport& vp)
{
    ViewportBackground& b = *vp.background;
    DebugPrint("viewport background: \"%s\" could not be loaded; the background is hidden\n", b.fileName.c_str());
    b.shown = 0;
    b.pixelBlock.clear();
    b.loadedFrame = -1;
    if (vp.gw)
        vp.gw->setBackgroundImage(nullptr, 0, 0);
}

BitmapPtr RenderEnvironment(Viewport& vp, SIZE target)
{
    ViewportBackground& b = *vp.background;
    BitmapInfo info;
    info.SetType(kBitmapTypeRGBA32);
    info.SetGamma(1.0f);
    info.SetFlags((info.Flags() | kEnvironmentSetFlags) & ~kEnvironmentClearedFlags);
    const bool lowRes = GetBkgEnvLowResSetting() != FALSE;
    info.SetWidth(lowRes ? (target.cx + 1) / 2 : target.cx);
    info.SetHeight(lowRes ? (target.cy + 1) / 2 : target.cy);
    BitmapPtr bitmap(TheManager->Create(&info));
    if (!bitmap)
        return nullptr;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    b.envTime = CmdGetTime();
    const BOOL rendered = RenderBackgroundMapToBitmap(b.envTime, &vp, bitmap.get(), GetBkgEnvFilterSetting());
    SetCursor(previous ? previous : LoadCursor(nullptr, IDC_ARROW));
    if (!rendered)
        return nullptr;
    b.envViewTM = vp.worldToView;
    return bitmap;
}

BitmapPtr LoadFile(const ViewportBackground& b, int frame)
{
    BitmapInfo info;
    if (b.device)
        info.SetDevice(b.fileName.c_str());
    else
        info.SetName(b.fileName.c_str());
    if (b.animate)
        info.SetCurrentFrame(frame);
    info.SetGamma(b.gamma == 0.0f ? 1.0f : b.gamma);
    info.SetFlags((info.Flags() & ~kFileLoadClearedFlags) | static_cast<DWORD>(b.bitmapFlags));
    if (!b.deviceData.empty()) {
        if (void* data = info.AllocPiData(static_cast<DWORD>(b.deviceData.size())))
            memcpy(data, b.deviceData.data(), b.deviceData.size());
    }
    return BitmapPtr(TheManager->Load(&info));
}

// Whether the user lets a background of that many pixels be made; a batch
// run has nobody to ask and says no.
bool AgreeToLargeImage(long long width, long long height)
{
    AbortViewNavigationDrags();
    if (IsAppBatchMode())
        return false;
    char text[512];
    const double megabytes = static_cast<double>(width) * static_cast<double>(height) * 4.0 / 1048576.0;
    snprintf(text, sizeof text, getResMgr()->getString(kLargeImageQuestionString), megabytes);
    return ModalMessageBoxA(GetAppMainWindow(), text, GetAppTitleText(), MB_ICONWARNING | MB_YESNO) == IDYES;
}

// A side of the sized image, in whole pixels: 1 to INT_MAX.
double ImageSide(double pixels)
{
    if (!(pixels >= 1.0))
        return 1.0;
    return pixels < static_cast<double>(INT_MAX) ? pixels : static_cast<double>(INT_MAX);
}

} // namespace

void PackBkgPixels(Bitmap& bitmap, int width, int height, std::vector<BYTE>& block)
{
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    block.assign(kBkgPixelHeaderSize + pixels * 4, 0);
    BITMAPINFOHEADER header = {};
    header.biSize = kBkgPixelHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(pixels * 4);
    memcpy(block.data(), &header, sizeof header);
    std::vector<BMM_Color_64> row(static_cast<size_t>(width));
    DWORD* out = reinterpret_cast<DWORD*>(block.data() + kBkgPixelHeaderSize);
    for (int y = 0; y < height; ++y) {
        if (!bitmap.GetPixels(0, y, width, row.data()))
            row.assign(row.size(), BMM_Color_64{0, 0, 0, 0});
        for (int x = 0; x < width; ++x) {
            const BMM_Color_64& c = row[static_cast<size_t>(x)];
            const DWORD r = gammaMgr.disp_gamtab8[c.r >> 3];
            const DWORD g = gammaMgr.disp_gamtab8[c.g >> 3];
            const DWORD bl = gammaMgr.disp_gamtab8[c.b >> 3];
            *out++ = 0xFF000000u | r << 16 | g << 8 | bl;
        }
    }
}

BOOL UpdateBkgImage(Viewport& vp, int frame)
{
    ViewportBackground& b = *vp.background;
    if (b.updateSuspended || !b.shown)
        return FALSE;
    const bool environment = b.useEnvironment != 0;
    const int mode = environment ? kBkgAspectRenderOutput : b.aspect;
    const float zoomKey = vp.projWords[2] * b.scalePerZoom;
    const bool orthographic = !vp.perspective;
    if (IsModeStackBusy())
        CheckBkgEnvironment(vp);
    if (!environment && b.fileName.empty())
        return UpdateBkgPosition(vp);
    if (!b.reload && (!b.animate || frame == b.loadedFrame) &&
        (!orthographic || environment || !b.locked || mode == kBkgAspectViewport || vp.safeFrameOn ||
         zoomKey == b.lastZoomKey))
        return UpdateBkgPosition(vp);

    b.loadedFrame = frame;
    if (frame == -1) {
        // Nothing to show at this time: the window drops what it had.
        b.reload = 0;
        if (vp.gw)
            vp.gw->setBackgroundImage(nullptr, 0, 0);
        return TRUE;
    }
    if (!vp.gw)
        return FALSE;
    const bool safeFrame = vp.safeFrameOn != 0;
    const bool scaleOnly = zoomKey != b.lastZoomKey && !safeFrame && mode != kBkgAspectViewport && !environment &&
                           b.locked && orthographic && vp.gw->querySupport(kGWCapBackgroundTexture);

    const float renderAspect = RenderAspect();
    const SIZE target = BkgTargetSize(vp.width, vp.height, safeFrame, renderAspect);

    BitmapPtr loaded;
    if (!scaleOnly) {
        if (environment) {
            loaded = RenderEnvironment(vp, target);
            if (!loaded) {
                b.loadedFrame = -1;
                return FALSE;
            }
        } else {
            loaded = LoadFile(b, frame);
            if (!loaded) {
                HideUnreadable(vp);
                return FALSE;
            }
        }
    }

    // The size, in 64 bits: a tiny zoom key makes a huge image, whose area
    // must not wrap before it is checked.
    double width = target.cx;
    double height = target.cy;
    if (orthographic && mode != kBkgAspectViewport && !safeFrame) {
        b.lastZoomKey = zoomKey;
        if (zoomKey > 0.0f) {
            width /= zoomKey;
            height /= zoomKey;
        }
    }
    if (mode != kBkgAspectViewport) {
        float aspect = renderAspect;
        if (mode == kBkgAspectBitmap) {
            if (!scaleOnly && loaded->Height() > 0)
                s_lastImageAspect = static_cast<float>(loaded->Width()) / static_cast<float>(loaded->Height());
            aspect = s_lastImageAspect;
        }
        if (aspect > 0.0f)
            height = width / aspect;
    }
    // Each side is held to an int before the cast, so that neither the cast
    // nor the area below can overflow (NaN becomes the smallest side).
    long long sizeX = static_cast<long long>(ImageSide(width));
    long long sizeY = static_cast<long long>(ImageSide(height));

    if (!scaleOnly) {
        if (vp.gw->querySupport(kGWCapBackgroundTexture)) {
            sizeX = vp.gw->getClosestPowerOf2(loaded->Width());
            sizeY = vp.gw->getClosestPowerOf2(loaded->Height());
        }
        if (sizeX * sizeY > kBkgLargeImagePixels && !AgreeToLargeImage(sizeX, sizeY)) {
            SetBkgDisplay(vp, FALSE);
            return FALSE;
        }
        BitmapPtr sized;
        if (sizeX <= kLargestSide && sizeY <= kLargestSide) {
            BitmapInfo info;
            info.SetWidth(static_cast<int>(sizeX));
            info.SetHeight(static_cast<int>(sizeY));
            info.SetType(kBitmapTypeRGBA64);
            sized.reset(TheManager->Create(&info));
        }
        if (!sized || !sized->CopyImage(loaded.get(), kCopyResizeHighQuality)) {
            // No memory for it: as if the user had said no.
            DebugPrint("viewport background: no room for a %lld x %lld image\n", sizeX, sizeY);
            SetBkgDisplay(vp, FALSE);
            return FALSE;
        }
        if (!vp.gw->querySupport(kGWCapBackgroundTexture)) {
            char prompt[256];
            snprintf(prompt, sizeof prompt, getResMgr()->getString(kImageSizePromptString), static_cast<int>(sizeX),
                     static_cast<int>(sizeY));
            StatusReplacePrompt(prompt);
        }
        PackBkgPixels(*sized, static_cast<int>(sizeX), static_cast<int>(sizeY), b.pixelBlock);
        vp.gw->setBackgroundImage(reinterpret_cast<BITMAPINFO*>(b.pixelBlock.data()), static_cast<int>(sizeX),
                                  static_cast<int>(sizeY));
    } else {
        if (sizeX > INT_MAX || sizeY > INT_MAX)
            return FALSE;
        vp.gw->setBackgroundImage(reinterpret_cast<BITMAPINFO*>(-1), static_cast<int>(sizeX), static_cast<int>(sizeY));
    }
    UpdateBkgPosition(vp);
    b.reload = 0;
    return TRUE;
}
