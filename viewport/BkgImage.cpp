// The background image's settings, its frame at a time and its placement.
// Loading the image lives in BkgImageLoad.cpp.
#include <viewport/BkgImage.h>

#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>

#include <orvane/builtin/Mtl.h>
#include <orvane/services/SceneState.h>
#include <orvane/TimeUnits.h>
#include <pravel/ConfigManager.h>
#include <tessal/IPoint3.h>

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kPerformanceSection = "Performance";
constexpr const char* kEnvFilterKey = "BkgEnvFilter";
constexpr const char* kEnvLowResKey = "BkgEnvLowRes";
// A map whose look depends on the view (its requirement bits).
constexpr ULONG kMapNeedsView = 0x8000;

// Shared by all viewports; StoreEnvSetting changes them and writes them to the configuration.
BOOL s_envFilter = FALSE;
BOOL s_envLowRes = TRUE;

// The viewport must have a background record, since the pointer is followed without a test.
ViewportBackground& Bkg(Viewport& vp)
{
    return *vp.background;
}

void Changed()
{
    SetSaveRequiredFlag(1);
}

// Stores a value that differs and flags a reload.
template <typename T> void StoreAndReload(Viewport& vp, T& field, T value)
{
    // Writing back the present value neither reloads the image nor marks the scene changed.
    if (field == value)
        return;
    field = value;
    Bkg(vp).reload = 1;
    Changed();
}

float EffectiveZoom(const Viewport& vp)
{
    return vp.projWords[2];
}

// Where the world origin lands in the viewport's window, or false without
// a graphics window.
bool ProjectWorldOrigin(Viewport& vp, int* x, int* y)
{
    if (!vp.gw)
        return false;
    // With the identity set, the point is taken as world coordinates; a transform left by earlier
    // drawing would shift it.
    vp.gw->setTransform(Matrix3(TRUE));
    const Point3 origin(0.0f, 0.0f, 0.0f);
    IPoint3 screen;
    vp.gw->wTransPoint(&origin, &screen);
    *x = screen.x;
    *y = screen.y;
    return true;
}

// The offsets that put the image's centre at window point (x, y).
void OffsetsFromPoint(Viewport& vp, int x, int y)
{
    ViewportBackground& b = Bkg(vp);
    // Offsets are fractions of the window counted from its middle: in a width of 800, x 600 gives
    // 0.25 and x 400 gives 0.
    b.offsets[0] = static_cast<float>(x) / static_cast<float>(vp.width) - 0.5f;
    b.offsets[1] = static_cast<float>(y) / static_cast<float>(vp.height) - 0.5f;
}

void OffsetsFromWorldOrigin(Viewport& vp)
{
    int a = 0;
    int c = 0;
    if (ProjectWorldOrigin(vp, &a, &c))
        OffsetsFromPoint(vp, a, c);
}

// Rounds towards zero to a multiple of the step: 17 with step 5 gives 15. Multiples count from
// frame 0, not from the range's first frame, and the step must not be 0.
int Quantise(int frame, int step)
{
    return step == 1 ? frame : frame - frame % step;
}

// Flags every listed viewport for reload, skipping null entries. The scene is not marked changed,
// because the setting goes to the configuration.
void StoreEnvSetting(BOOL on, BOOL& setting, const char* key, Viewport* const* viewports, int count)
{
    if (setting == on)
        return;
    setting = on;
    for (int i = 0; i < count; ++i) {
        if (viewports[i])
            Bkg(*viewports[i]).reload = 1;
    }
    if (ConfigManager* config = getCfgMgr()) {
        config->setSection(kPerformanceSection);
        config->putInt(key, on ? 1 : 0);
    }
}

} // namespace

// ---- settings ----

BOOL SetBkgFileName(Viewport& vp, const char* name)
{
    ViewportBackground& b = Bkg(vp);
    if (!name) {
        b.pixelBlock.clear();
        b.fileName.clear();
        b.shown = 0;
        b.reload = 1;
        b.loadedFrame = -1;
        Changed();
        return TRUE;
    }
    if (lstrcmpiA(b.fileName.c_str(), name) != 0) {
        b.fileName = name;
        b.reload = 1;
        Changed();
    }
    // Reset even for an unchanged name, so an animated background reads its frame again at the
    // next update; a still one waits for the reload flag.
    b.loadedFrame = -1;
    return TRUE;
}

void SetBkgUseEnvironment(Viewport& vp, BOOL on)
{
    ViewportBackground& b = Bkg(vp);
    const int value = on ? 1 : 0;
    if (b.useEnvironment == value)
        return;
    b.useEnvironment = value;
    b.reload = 1;
    // What was loaded last was a rendering of the environment, so no frame of the file counts as
    // loaded.
    if (!value)
        b.loadedFrame = -1;
    Changed();
}

void SetBkgDeviceFlag(Viewport& vp, BOOL on)
{
    ViewportBackground& b = Bkg(vp);
    const int value = on ? 1 : 0;
    if (b.device != value)
        Changed();
    // No reload is asked for; the flag is read at the next file load, where it decides whether the
    // name is passed as a device or as a file.
    b.device = value;
}

void SetBkgDeviceData(Viewport& vp, int length, const void* data)
{
    ViewportBackground& b = Bkg(vp);
    // The bytes are copied, so the caller keeps its buffer. Null data or a length below 1 leaves
    // the record empty.
    b.deviceData.clear();
    if (length > 0 && data) {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        b.deviceData.assign(bytes, bytes + length);
    }
}

void SetBkgAspect(Viewport& vp, int mode)
{
    // Relies on the aspect modes being consecutive between these two; other values leave the
    // setting alone.
    if (mode < kBkgAspectViewport || mode > kBkgAspectRenderOutput)
        return;
    StoreAndReload(vp, Bkg(vp).aspect, mode);
}

void SetBkgFrameRange(Viewport& vp, int first, int last, int step)
{
    // A step of 0 would divide by zero when the frame is quantised, and a
    // range ending before it starts would loop for ever: refuse both.
    if (step < 1 || last < first)
        return;
    ViewportBackground& b = Bkg(vp);
    if (b.first == first && b.last == last && b.step == step)
        return;
    b.first = first;
    b.last = last;
    b.step = step;
    // No reload is needed: the range only alters the frame GetBkgFrameAtTime picks, and an
    // animated background loads whenever that frame differs.
    Changed();
}

// Index 0 rules the time before the start, index 1 the time after the range. After the end, a mode
// that is neither blank nor hold repeats the range.
void SetBkgOutOfRange(Viewport& vp, int which, int mode)
{
    if (which != 0 && which != 1)
        return;
    StoreAndReload(vp, Bkg(vp).outOfRange[which], mode);
}

void SetBkgStartTime(Viewport& vp, TimeValue t)
{
    StoreAndReload(vp, Bkg(vp).startTime, t);
}

void SetBkgSyncFrame(Viewport& vp, int frame)
{
    StoreAndReload(vp, Bkg(vp).syncFrame, frame);
}

void SetBkgGamma(Viewport& vp, float gamma)
{
    StoreAndReload(vp, Bkg(vp).gamma, gamma);
}

void SetBkgBitmapFlags(Viewport& vp, int flags)
{
    StoreAndReload(vp, Bkg(vp).bitmapFlags, flags);
}

void SetBkgAnimate(Viewport& vp, BOOL on)
{
    ViewportBackground& b = Bkg(vp);
    const int value = on ? 1 : 0;
    if (b.animate == value)
        return;
    b.animate = value;
    b.reload = 1;
    b.loadedFrame = -1;
    Changed();
}

BOOL SetBkgDisplay(Viewport& vp, BOOL on)
{
    ViewportBackground& b = Bkg(vp);
    const int value = on ? 1 : 0;
    if (b.shown != value) {
        b.shown = value;
        // UpdateBkgImage returns early while the background is hidden, so changes to the map or
        // view went unnoticed and the environment is rendered afresh.
        if (value && b.useEnvironment)
            b.reload = 1;
    }
    // UpdateBkgImage itself calls this function with FALSE when an image is refused; the recursion
    // ends there because shown is already 0.
    UpdateBkgImage(vp, GetBkgFrameAtTime(vp, CmdGetTime()));
    Changed();
    // A load that failed hid the background again.
    return value && !b.shown ? FALSE : TRUE;
}

// ---- the frame at a time ----

int GetBkgFrameAtTime(const Viewport& vp, TimeValue t)
{
    const ViewportBackground& b = *vp.background;
    const bool environment = b.useEnvironment != 0;
    // A still background shows the sync frame at any time, except that an environment follows the
    // time while the mode stack is busy.
    if (!b.animate && !(environment && IsModeStackBusy()))
        return b.syncFrame;
    const int tpf = GetTicksPerFrame();
    // An environment ignores start time, range and step.
    if (environment)
        return t / tpf;
    if (t < b.startTime)
        return b.outOfRange[0] != kBkgRangeBlank ? b.syncFrame : -1;
    const int step = b.step < 1 ? 1 : b.step;
    // In 64 bits: a far start time or sync frame must not wrap.
    const long long rangeEnd = static_cast<long long>(b.startTime) +
                               static_cast<long long>(tpf) * (static_cast<long long>(b.last) - b.syncFrame);
    // The count starts from the sync frame at the start time. With start 0, sync frame 10, last
    // frame 20 and 160 ticks per frame, the range ends at tick 1600, and tick 800 gives frame 15
    // at step 1.
    if (t <= rangeEnd)
        return Quantise((t - b.startTime) / tpf + b.syncFrame, step);
    if (b.outOfRange[1] == kBkgRangeBlank)
        return -1;
    // The last frame is returned as it is, even when it is no multiple of the step.
    if (b.outOfRange[1] == kBkgRangeHold)
        return b.last;
    int frame = (t - b.startTime) / tpf + b.syncFrame;
    const int length = b.last - b.first + 1;
    // Takes off whole range lengths, rounded up, to land back in the range: for frames 0 to 9,
    // frame 25 loses 20 and becomes 5, and frame 10 becomes 0.
    if (length > 0 && frame > b.last)
        frame -= ((frame - b.last + length - 1) / length) * length;
    return Quantise(frame, step);
}

// ---- placement ----

BOOL UpdateBkgPosition(Viewport& vp)
{
    ViewportBackground& b = Bkg(vp);
    const int mode = b.useEnvironment ? kBkgAspectRenderOutput : b.aspect;
    if (vp.perspective || vp.safeFrameOn || mode == kBkgAspectViewport)
        return FALSE;
    int a = 0;
    int c = 0;
    if (!ProjectWorldOrigin(vp, &a, &c))
        return FALSE;
    // While unlocked, the offsets just follow the world origin, ready for SetBkgLock. FALSE is
    // returned because the graphics window was told nothing.
    if (!b.locked || b.useEnvironment) {
        OffsetsFromPoint(vp, a, c);
        return FALSE;
    }
    // For a locked image the offsets hold the gap from image centre to world origin. In a width of
    // 800, 0.25 gives 199, so an origin at x 600 puts the image at 401.
    const int d = static_cast<int>(static_cast<float>(vp.width) * b.offsets[0] - 0.5f);
    const int g = static_cast<int>(static_cast<float>(vp.height) * b.offsets[1] - 0.5f);
    // A pending reload sends the offset again even if nothing moved; UpdateBkgImage therefore
    // clears the flag only after calling here.
    if (a == d + b.pixelX && c == g + b.pixelY && !b.reload)
        return FALSE;
    b.pixelX = a - d;
    b.pixelY = c - g;
    vp.gw->setBkgOffset(b.pixelX - vp.width / 2, b.pixelY - vp.height / 2);
    return TRUE;
}

void SetBkgLock(Viewport& vp, BOOL on)
{
    ViewportBackground& b = Bkg(vp);
    const int value = on ? 1 : 0;
    if (b.locked == value)
        return;
    b.locked = value;
    const float width = static_cast<float>(vp.width);
    const float height = static_cast<float>(vp.height);
    if (value) {
        // Ties the image size to the zoom, which must not be 0. Scale 1 at zoom 4 stores 0.25; at
        // zoom 8 the key is then 2 and UpdateBkgImage halves the image.
        b.scalePerZoom = b.imageScale / EffectiveZoom(vp);
        // A position still unset, as after ResetBkgPlacement, is taken as the window's middle.
        if (b.pixelX < kBkgPixelUnsetLimit || b.pixelY < kBkgPixelUnsetLimit) {
            b.pixelX = vp.width / 2;
            b.pixelY = vp.height / 2;
        }
        // The offsets held the origin's place; taking off the image's place leaves the gap between
        // them that UpdateBkgPosition preserves.
        b.offsets[0] -= static_cast<float>(b.pixelX) / width - 0.5f;
        b.offsets[1] -= static_cast<float>(b.pixelY) / height - 0.5f;
    } else {
        // The reverse of locking: the scale is recovered from the present zoom, and the offsets
        // become the image's own place again.
        b.imageScale = EffectiveZoom(vp) * b.scalePerZoom;
        b.offsets[0] = static_cast<float>(b.pixelX) / width - 0.5f;
        b.offsets[1] = static_cast<float>(b.pixelY) / height - 0.5f;
    }
}

void ResetBkgPlacement(Viewport& vp)
{
    ViewportBackground& b = Bkg(vp);
    b.offsets[0] = b.offsets[1] = b.offsets[2] = 0.0f;
    b.pixelX = b.pixelY = kBkgPixelUnset;
    b.lastZoomKey = 1.0f;
    b.imageScale = 1.0f;
    b.locked = 0;
    // Makes the zoom key about 1 at the present zoom, so the image counts as unscaled here.
    b.scalePerZoom = 1.0f / EffectiveZoom(vp);
    if (vp.gw)
        vp.gw->setBkgOffset(0, 0);
}

void FitBkgImage(Viewport& vp)
{
    ViewportBackground& b = Bkg(vp);
    b.imageScale = 1.0f;
    b.reload = 1;
    // For a locked image this means centring: a gap equal to the origin's distance from the middle
    // brings UpdateBkgPosition back to the middle.
    OffsetsFromWorldOrigin(vp);
    b.scalePerZoom = 1.0f / EffectiveZoom(vp);
}

void CheckBkgEnvironment(Viewport& vp)
{
    ViewportBackground& b = Bkg(vp);
    if (!b.useEnvironment || !GetUseEnvironmentMap())
        return;
    Texmap* map = GetEnvironmentMap();
    if (!map)
        return;
    const TimeValue now = CmdGetTime();
    // The map is asked how long its look at the last rendered time holds; if that interval
    // includes the present, the rendering is still good.
    if (now != b.envTime && !map->Validity(b.envTime).InInterval(now))
        b.reload = 1;
    // The view matters only to maps that say they depend on it; envViewTM is the view of the last
    // rendering.
    if ((map->Requirements(-1) & kMapNeedsView) && !(vp.worldToView == b.envViewTM))
        b.reload = 1;
}

SIZE BkgTargetSize(int width, int height, BOOL safeFrame, float renderAspect)
{
    SIZE size = {width, height};
    if (!safeFrame)
        return size;
    // The side that limits the rectangle loses one pixel and the other follows from the aspect:
    // 1000 by 600 at 1.5 gives 898 by 599, and 600 by 600 gives 599 by 399.
    if (static_cast<float>(width) / static_cast<float>(height) > renderAspect) {
        size.cy = height - 1;
        size.cx = static_cast<LONG>(static_cast<float>(size.cy) * renderAspect);
    } else {
        size.cx = width - 1;
        size.cy = static_cast<LONG>(static_cast<float>(size.cx) / renderAspect);
    }
    return size;
}

// ---- environment backgrounds ----

void SetBkgEnvFilterSetting(BOOL on, Viewport* const* viewports, int count)
{
    // Made exactly TRUE or FALSE first, or two different nonzero values would look like a change.
    StoreEnvSetting(on ? TRUE : FALSE, s_envFilter, kEnvFilterKey, viewports, count);
}

void SetBkgEnvLowResSetting(BOOL on, Viewport* const* viewports, int count)
{
    StoreEnvSetting(on ? TRUE : FALSE, s_envLowRes, kEnvLowResKey, viewports, count);
}

BOOL GetBkgEnvFilterSetting()
{
    return s_envFilter;
}

// While on, the environment is rendered at half the target's width and height, rounded up.
BOOL GetBkgEnvLowResSetting()
{
    return s_envLowRes;
}
