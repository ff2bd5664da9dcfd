/*
 * Renders one slot's material or map into a caller's 24-bit buffer. ZirodRenderSample picks the
 * path: a flat map picture, the quick sphere, or a full renderer run on the shared sample scene.
 * The flat and full paths draw into a bitmap of 16 bits a channel, which ZirodCopyBitmapToDib24
 * then reduces and flips into the buffer. The sample scene and the one map display material are
 * shared by the renders, so a full render claims the busy state first and takes its material and
 * background out again before it returns. Progress callbacks decide whether waiting input stops a
 * render.
 */
#include <zirod/SlotRender.h>

#include <zirod/MapRender.h>
#include <zirod/MtlEditor.h>
#include <zirod/QuickRender.h>
#include <zirod/Navigation.h>
#include <zirod/SampleScene.h>
#include <zirod/intern/EditorParts.h>

#include <services/AppShellServices.h>
#include <services/RenderServices.h>

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kRequirementForcesSampling = 2;
constexpr int kRendererQuick = 0;
constexpr int kRendererCurrent = 2;
constexpr int kBitmapType64 = 7;
// Slot-material flag bits of the sample.
constexpr int kSampleTypeMax = 3;

// Shows a map on the sample object: its colour at each shading point.
class TexmapDisplayMtl : public ZirodOwnedMtlBase<Mtl> {
  public:
    Class_ID ClassID() override { return Class_ID(0x7A17D001, 0); }
    void GetClassName(CStr& name) override { name = "Mtl"; }
    // The base class updates nothing; this override is needed so that the map is prepared for time
    // t before it is shaded.
    void Update(TimeValue t, Interval& valid) override
    {
        if (map)
            map->Update(t, valid);
    }
    Interval Validity(TimeValue t) override { return map ? map->Validity(t) : FOREVER; }
    void Shade(ShadeContext& sc) override
    {
        if (!map)
            return;
        const AColor colour = map->EvalColor(sc);
        sc.out.c = Color(colour.r, colour.g, colour.b);
        // Zero transmission makes the sample opaque, so the map's alpha has no effect on the
        // picture.
        sc.out.t = Color(0.0f, 0.0f, 0.0f);
    }

    Texmap* map = nullptr;
};

TexmapDisplayMtl& DisplayMtl()
{
    // One instance serves all renders. It is never deleted, so no destructor runs at program exit
    // while something may still point to it.
    static TexmapDisplayMtl* s_mtl = new TexmapDisplayMtl;
    return *s_mtl;
}

// A bitmap of 16 bits a channel for one slot picture; null when none can be
// had.
Bitmap* NewSlotBitmap(int width, int height)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(kBitmapType64);
    info.SetAspect(1.0f);
    return TheManager ? TheManager->Create(&info) : nullptr;
}

// A map drawn flat, as a picture rather than on the sample object.
int RenderMapFlat(Texmap* map, TimeValue t, BYTE* buffer, int width, int height)
{
    Bitmap* bitmap = NewSlotBitmap(width, height);
    // Without a bitmap the answer is still 1, "complete", and the buffer keeps its old picture.
    if (!bitmap)
        return 1;
    MtlEditor* editor = GetTheMtlEditor();
    // The local string keeps the characters behind name.data() alive for the whole render call.
    CStr name = map->GetName();
    const BOOL complete =
        ZirodRenderTexmapToBitmap(editor->MtlEditorGetWindow(), map, bitmap, 2.0f * editor->Options().mapScale3D, TRUE,
                                  FALSE, t, name.data(), 0.0f, FALSE);
    // Copied even when the render reports that it is incomplete, unlike RenderSampleSlot, which
    // drops a stopped picture.
    ZirodCopyBitmapToDib24(bitmap, buffer, width, height);
    bitmap->DeleteThis();
    return complete ? 1 : 0;
}

// Stands between the renderer and the caller's callback and remembers a stop. RenderSampleSlot
// does not look at what Render returns, so `aborted` is how it learns that the picture is
// unfinished. A zero answer from the caller means stop; with no caller the render runs to its end.
class ProgressRelay : public RendProgressCallback {
  public:
    explicit ProgressRelay(RendProgressCallback* caller) : m_caller(caller) {}
    int Progress(int done, int total) override
    {
        if (!m_caller || m_caller->Progress(done, total))
            return RENDPROG_CONTINUE;
        aborted = true;
        return RENDPROG_ABORT;
    }
    bool aborted = false;

  private:
    RendProgressCallback* m_caller;
};

// Stops a render as soon as the user does something. The message is only peeked, so it stays
// queued for the normal message loop.
class InterruptOnInput : public RendProgressCallback {
  public:
    int Progress(int, int) override { return ZirodInputPending(capture) ? RENDPROG_ABORT : RENDPROG_CONTINUE; }
    bool capture = false;
};

// Lets a render run to its end whatever is typed. The peek's answer is dropped; the call itself
// matters, because Windows treats a thread that has not looked at its queue for some seconds as
// not responding.
class NeverInterrupt : public RendProgressCallback {
  public:
    int Progress(int, int) override
    {
        MSG msg;
        PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP + 3, PM_NOREMOVE);
        return RENDPROG_CONTINUE;
    }
};

// The display gamma table: 13-bit channel values to 8 bits.
const BYTE* DisplayGammaTable()
{
    static BYTE s_table[8192];
    static bool s_made = false;
    if (!s_made) {
        // A straight line with rounding to the nearest value: 0 gives 0, 4095 gives 127, 4096
        // gives 128 and 8191 gives 255. Adding 4095, half the divisor, does the rounding.
        for (int i = 0; i < 8192; ++i)
            s_table[i] = static_cast<BYTE>((i * 255 + 4095) / 8191);
        s_made = true;
    }
    return s_table;
}

// Fills both lights on each call, at distances that grow with the sample size. Whether the second
// one shines is decided later by the light count given to the renderer's Open.
void PlaceLights(SampleScene& scene, bool backlight)
{
    const float s = scene.SampleSize();
    const ZirodOptions& options = GetTheMtlEditor()->Options();
    DefaultLight* lights = scene.Lights();
    lights[0].tm.IdentityMatrix();
    lights[0].tm.SetTrans(Point3(-1000.0f * s, -1000.0f * s, 1000.0f * s));
    lights[0].ls.color = options.lightColor1;
    lights[0].ls.intens = options.lightMult1;
    lights[1].tm.IdentityMatrix();
    lights[1].tm.SetTrans(Point3(1000.0f * s, 800.0f * s, -1000.0f * s));
    lights[1].ls.color = options.lightColor2;
    lights[1].ls.intens = options.lightMult2;
    (void)backlight;
}

// Answers 0 when the renderers are busy or the caller stopped the render, otherwise 1, even if no
// bitmap or renderer could be had. The buffer is written only after a finished render, so in the
// other cases the old picture stays.
int RenderSampleSlot(Renderer* renderer, MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width,
                     int height, int sampling, RendProgressCallback* progress)
{
    RenderServices& render = GetRenderServices();
    if (render.IsRenderBusy())
        return 0;
    // From here to LeaveRenderBusy there must be no early return, or later slot renders would find
    // the renderers busy.
    render.EnterRenderBusy();
    MtlEditor* editor = GetTheMtlEditor();
    SampleScene& scene = GetSampleScene();
    // The options come from the slot's top material, not from `mtl`, so a map inside it is shown
    // with the same object, tiling and background. Without a slot material all flags are 0: object
    // type 0, tiling 1, no background.
    const ULONG flags = slotMtl ? slotMtl->GetMtlFlags() : 0;
    const bool backlight = (flags & MTL_BACKLIGHT) != 0;
    PlaceLights(scene, backlight);

    RendParams& params = scene.Params();
    params.optionA = (flags & MTL_OPTION_A) ? 1 : 0;
    params.globalWord2 = 0;
    // The field holds the tiling less one: 0 gives 1.0 and 3 gives 4.0.
    const float tiling = slotMtl ? static_cast<float>(((flags & MTL_UV_TILING_MASK) >> MTL_UV_TILING_SHIFT) + 1) : 1.0f;
    // Copies the float's bit pattern unchanged; a plain assignment could convert the number
    // instead.
    std::memcpy(&params.unused[1], &tiling, sizeof(float));
    // A material can demand sampling through its requirements even when the caller passes 0.
    const bool forced = (mtl->Requirements(0) & kRequirementForcesSampling) != 0;
    params.unused[2] = sampling || forced ? 1 : 0;
    params.globalWord0 = render.GetRenderGlobalsWord0();
    params.optionE = 1;
    // Lives on this stack frame while the scene's shared params point to it, which is why envMap
    // is cleared after the render.
    ZirodSampleBackgroundMap background;
    if (editor->Options().useCustomBackground)
        background.bitmap = ZirodCustomBackground(editor->Options().customBackground);
    params.envMap = (flags & MTL_BACKGROUND) ? &background : nullptr;

    const int type =
        std::min<int>(static_cast<int>((flags & MTL_SAMPLE_OBJECT_MASK) >> MTL_SAMPLE_OBJECT_SHIFT), kSampleTypeMax);
    scene.BuildSampleObject(type, slotMtl ? slotMtl->GetSampleRotation() : Quat());
    scene.FitSampleZoom(width, height);

    FrameRendParams& frame = scene.Frame();
    frame.ambient = editor->MtlEditorGetSampleAmbient();
    const float g = editor->MtlEditorGetBackgroundLevel();
    frame.background = Color(g, g, g);
    frame.globalLightLevel = Color(1.0f, 1.0f, 1.0f);
    frame.frameDuration = 1.0f;
    frame.relSubFrameDuration = 1.0f;

    // Both guards go up before the sample gets its material and come down only after it is taken
    // off, so the two assignments fall inside them.
    editor->SetSampleAssigning(true);
    ZirodSuppressBrowserNotifications(TRUE);
    INode* geometry = scene.FindSampleGeometry();
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID) {
        geometry->SetNodeMaterial(static_cast<Mtl*>(mtl));
    } else {
        // A map cannot be assigned to a node, so it goes through the display material. Whatever is
        // not a material is cast to Texmap here, so `mtl` must be one of the two.
        geometry->SetNodeMaterial(ZirodMapDisplayMtl(static_cast<Texmap*>(mtl)));
    }

    Bitmap* bitmap = NewSlotBitmap(width, height);
    HWND main = GetAppShellServices().GetAppMainWindow();
    ProgressRelay relay(progress);
    bool drawn = false;
    if (bitmap) {
        // A renderer that cannot open leaves the old picture; the render
        // counts as complete, so no retry loop follows.
        // A custom sample scene with lights of its own is lit by them alone.
        const int defaultLights = scene.SampleHasLights() ? 0 : (backlight ? 2 : 1);
        if (renderer->Open(scene.SampleSceneRoot(), scene.FindSampleCamera(), &scene.View(), params, main,
                           scene.Lights(), defaultLights)) {
            renderer->Render(t, bitmap, frame, main, &relay, nullptr);
            drawn = true;
        }
        // Close runs whether or not Open succeeded.
        renderer->Close(main);
    }
    // The scene outlives this call: it must not keep pointers to the local background, to the
    // caller's material or, through the display material, to the map.
    params.envMap = nullptr;
    geometry->SetNodeMaterial(nullptr);
    ZirodMapDisplayMtl(nullptr);
    ZirodSuppressBrowserNotifications(FALSE);
    editor->SetSampleAssigning(false);
    if (bitmap) {
        if (drawn && !relay.aborted)
            ZirodCopyBitmapToDib24(bitmap, buffer, width, height);
        bitmap->DeleteThis();
    }
    render.LeaveRenderBusy();
    return relay.aborted ? 0 : 1;
}

} // namespace

// Grey, red, green, blue and black, each channel 128/255 or 0.
constexpr int kBackgroundColours = 5;
constexpr int kBackgroundCells = 8;
constexpr float kBackgroundHalf = 128.0f / 255.0f;
const Color kBackgroundPattern[kBackgroundColours] = {
    Color(kBackgroundHalf, kBackgroundHalf, kBackgroundHalf), Color(kBackgroundHalf, 0.0f, 0.0f),
    Color(0.0f, kBackgroundHalf, 0.0f), Color(0.0f, 0.0f, kBackgroundHalf), Color(0.0f, 0.0f, 0.0f)};

AColor ZirodSampleBackgroundMap::EvalColor(ShadeContext& sc)
{
    Point2 uv, duv;
    sc.ScreenUV(uv, duv);
    if (bitmap && bitmap->Width() > 0 && bitmap->Height() > 0) {
        // At a width of 160, u = 0.5 reads column 80; u = 1.0 would give 160 and is clamped to
        // 159.
        const int x = std::clamp(static_cast<int>(uv.x * bitmap->Width()), 0, bitmap->Width() - 1);
        // Screen v grows upwards while bitmap rows count from the top, hence the flip: v = 1 reads
        // row 0.
        const int y = std::clamp(static_cast<int>((1.0f - uv.y) * bitmap->Height()), 0, bitmap->Height() - 1);
        BMM_Color_64 pixel{};
        bitmap->GetPixels(x, y, 1, &pixel);
        return AColor(pixel.r / 65536.0f, pixel.g / 65536.0f, pixel.b / 65536.0f, pixel.a / 65536.0f);
    }
    // The sum moves on by one colour for each cell right or up, so equal colours lie on diagonals.
    // For uv (0.3, 0.6) the cells are 2 and 4, the sum 6, and 6 modulo 5 picks colour 1, red.
    // PositiveModulo keeps the index in range for negative coordinates.
    const int cell = static_cast<int>(kBackgroundCells * uv.x) + static_cast<int>(kBackgroundCells * uv.y);
    const Color& c = kBackgroundPattern[PositiveModulo(cell, kBackgroundColours)];
    return AColor(c.r, c.g, c.b, 0.0f);
}

float ZirodSampleBackgroundMap::EvalMono(ShadeContext& sc)
{
    const AColor c = EvalColor(sc);
    return (c.r + c.g + c.b) / 3.0f;
}

namespace {

// The custom background's side and bitmap type.
constexpr int kCustomBackgroundSide = 160;
constexpr int kCustomBackgroundType = 6;

// The one kept picture. `tried` tells a file not yet asked for from one that failed, so a bad file
// is not loaded again for each render.
struct CustomBackground {
    std::string file;
    Bitmap* bitmap = nullptr;
    bool tried = false;
};

CustomBackground& TheCustomBackground()
{
    static CustomBackground s_background;
    return s_background;
}

} // namespace

// The cache owns the returned bitmap: it lives until another name is asked for or
// ZirodFreeCustomBackground is called, and callers must not delete it.
Bitmap* ZirodCustomBackground(const std::string& file)
{
    CustomBackground& kept = TheCustomBackground();
    // Compares the name only, so a file changed on disk under the same name is not read again
    // until the cache is freed.
    if (kept.tried && kept.file == file)
        return kept.bitmap;
    ZirodFreeCustomBackground();
    kept.file = file;
    kept.tried = true;
    if (file.empty())
        return nullptr;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    BitmapInfo info;
    info.SetName(file.c_str());
    Bitmap* loaded = TheManager->Load(&info);
    SetCursor(previous);
    if (!loaded)
        return nullptr;
    // Only a copy of fixed size is kept; the loaded picture, whatever its size, is released below.
    BitmapInfo size;
    size.SetWidth(kCustomBackgroundSide);
    size.SetHeight(kCustomBackgroundSide);
    size.SetType(kCustomBackgroundType);
    kept.bitmap = TheManager->Create(&size);
    if (kept.bitmap)
        kept.bitmap->CopyImage(loaded, kCopyResizeHighQuality);
    loaded->DeleteThis();
    return kept.bitmap;
}

void ZirodFreeCustomBackground()
{
    CustomBackground& kept = TheCustomBackground();
    if (kept.bitmap)
        kept.bitmap->DeleteThis();
    // Also clears `tried`, so the next request loads the file again even under the same name.
    kept = CustomBackground();
}

void ZirodSlotImageSize(const RECT& box, int* width, int* height)
{
    *width = std::abs(static_cast<int>(box.right - box.left - 2)) + 1;
    *height = std::abs(static_cast<int>(box.bottom - box.top - 2)) + 1;
}

int ZirodRenderSample(MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width, int height, int sampling,
                      RendProgressCallback* progress, int mapsAs2D)
{
    // Nothing to draw counts as complete, and the buffer is left alone.
    if (!mtl)
        return 1;
    if (mtl->SuperClassID() == TEXMAP_CLASS_ID && mapsAs2D)
        return RenderMapFlat(static_cast<Texmap*>(mtl), t, buffer, width, height);
    const int kind = GetTheMtlEditor()->MtlEditorGetSampleRendererKind();
    if (kind == kRendererQuick)
        return ZirodRenderSampleSphere(mtl, slotMtl, t, buffer, width, height, progress, GetSampleScene().SampleSize())
                   ? 1
                   : 0;
    RenderServices& render = GetRenderServices();
    Renderer* renderer = nullptr;
    if (kind == kRendererCurrent)
        renderer = render.GetSceneCurrentRenderer();
    // Reached for any kind but the quick one: the default renderer stands in when the scene's
    // current one is not wanted or not there.
    if (!renderer)
        renderer = render.GetDefaultRenderer();
    if (!renderer)
        return mtl->SuperClassID() == TEXMAP_CLASS_ID ? 1 : 0;
    return RenderSampleSlot(renderer, mtl, slotMtl, t, buffer, width, height, sampling, progress);
}

// Each call redirects the single shared material, so only one map can be shown at a time. The
// returned pointer must not be deleted.
Mtl* ZirodMapDisplayMtl(Texmap* map)
{
    DisplayMtl().map = map;
    return &DisplayMtl();
}

void ZirodCopyBitmapToDib24(Bitmap* bitmap, BYTE* buffer, int width, int height)
{
    if (!bitmap || !buffer || width <= 0 || height <= 0)
        return;
    const BYTE* gamma = DisplayGammaTable();
    const int rowBytes = ZirodDibRowBytes(width);
    std::vector<BMM_Color_64> line(width);
    for (int i = 0; i < height; ++i) {
        BYTE* out = buffer + static_cast<size_t>(i) * rowBytes;
        // The buffer's first row is the picture's bottom row: at height 3, i = 0 reads bitmap row
        // 2. A row that cannot be read leaves the buffer's old bytes.
        if (!bitmap->GetPixels(0, height - 1 - i, width, line.data()))
            continue;
        for (int x = 0; x < width; ++x) {
            // Dropping 3 of 16 bits gives the table's 13-bit index: 65535 becomes 8191 and then
            // 255, 32768 becomes 4096 and then 128.
            out[x * 3 + 0] = gamma[line[x].b >> 3];
            out[x * 3 + 1] = gamma[line[x].g >> 3];
            out[x * 3 + 2] = gamma[line[x].r >> 3];
        }
    }
}

void ZirodDrawSlotMarks(HDC dc, const RECT& box, int mark, int zoomLevel)
{
    if (!mark)
        return;
    const int x0 = box.left + 1;
    const int y0 = box.top + 1;
    const int x1 = box.right - 1;
    const int y1 = box.bottom - 1;
    // The marks shrink as the zoom level rises: legs of 8 at level 0, 5 at level 3. The two lower
    // triangles get one pixel more.
    const int d = 8 - zoomLevel;
    const bool white = (mark & 2) != 0;
    HPEN pen = static_cast<HPEN>(GetStockObject(white ? WHITE_PEN : BLACK_PEN));
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(white ? WHITE_BRUSH : GRAY_BRUSH));
    // Only white marks are outlined; grey ones are filled with no pen. These are stock objects, so
    // nothing is deleted after the old ones are put back.
    HGDIOBJ oldPen = SelectObject(dc, white ? pen : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const POINT triangles[4][3] = {
        {{x0, y0}, {x0, y0 + d}, {x0 + d, y0}},
        {{x1 - d, y0}, {x1, y0 + d}, {x1, y0}},
        {{x0, y1 - d - 1}, {x0, y1}, {x0 + d + 1, y1}},
        {{x1 - d - 1, y1}, {x1, y1}, {x1, y1 - d - 1}},
    };
    for (const auto& triangle : triangles)
        Polygon(dc, triangle, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// Looks only at the calling thread's queue, so it must run on the thread that receives the input.
// Of the buttons, just the left one's press and release count.
bool ZirodInputPending(bool capture)
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP + 3, PM_NOREMOVE))
        return true;
    if (PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_NOREMOVE))
        return true;
    return capture && GetCapture() && PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
}

// The callback is a shared static object; callers must not delete it.
RendProgressCallback* ZirodInterruptOnInput()
{
    static InterruptOnInput s_callback;
    return &s_callback;
}

RendProgressCallback* ZirodNeverInterrupt()
{
    static NeverInterrupt s_callback;
    return &s_callback;
}
