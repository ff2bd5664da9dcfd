/*
 * Renders a single map flat into a bitmap by evaluating it once for each pixel through a minimal
 * shading context, and hands the environment map to the default renderer for a viewport
 * background. The flat render works row by row in the calling thread, so it pumps messages itself
 * between rows to keep its display alive and to notice a key press. Two file-wide switches steer
 * it from outside: the abort request, which stays set until cleared, and the setting of whether a
 * waiting button press ends a round of pumping.
 */
#include <zirod/MapRender.h>

#include <zirod/QuickRender.h>

#include <services/AppShellServices.h>
#include <services/RenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shade.h>
#include <orvane/services/Render.h>
#include <pixmor/Bitmap.h>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kDefaultMapTitle = "Rendered Texture Map";
// The display is refreshed every this many rows, the queue looked at every
// `kPumpRows`.
constexpr int kRefreshRows = 8;
constexpr int kPumpRows = 4;
constexpr float kChannelScale = 65535.0f;
constexpr float kBackgroundHither = 0.1f;
constexpr float kBackgroundYon = 1.0e30f;

bool s_abortRequested = false;
// Outside Render Map a waiting button press does not stop the pumping.
bool s_mouseStopsPumping = true;

// The shading context of a flat map render: the map is seen straight on,
// one pixel at a time, (u, v) running over the bitmap.
class MapShadeContext : public ShadeContext {
  public:
    explicit MapShadeContext(TimeValue t) : m_time(t) {}
    virtual ~MapShadeContext() = default;

    BOOL InMtlEditor() override { return TRUE; }
    int ProjType() override { return 1; }
    TimeValue CurTime() override { return m_time; }
    // At the middle of the map, u and v both 0.5, this is (0, -0.5, 0) and normalizes to (0, -1,
    // 0). The fixed -0.5 also keeps the vector from having zero length.
    Point3 V() override { return Point3(-(m_uvw.x - 0.5f), -0.5f, m_uvw.y - 0.5f).Normalize(); }
    Point3 ReflectVector() override { return Point3(0.0f, 0.0f, 1.0f); }
    Point3 RefractVector(float) override { return Point3(0.0f, 0.0f, 1.0f); }
    // Positions are the map coordinates times the scale, so u and v of 0.5 at scale 100 lie at 50,
    // inside the object box that runs from 0 to 100. The derivative is scaled alike to stay in
    // step.
    Point3 P() override { return m_uvw * m_scale; }
    Point3 DP() override { return m_duvw * m_scale; }
    Box3 ObjectBox() override { return Box3(Point3(0.0f, 0.0f, 0.0f), Point3(m_scale, m_scale, m_scale)); }
    void ScreenUV(Point2& uv, Point2& duv) override
    {
        uv = Point2(m_uvw.x, m_uvw.y);
        duv = Point2(m_duvw.x, m_duvw.y);
    }
    IPoint2 ScreenCoord() override { return m_pixel; }
    Point3 UVW(int) override { return m_uvw; }
    Point3 DUVW(int) override { return m_duvw; }
    void DPdUVW(Point3 dP[3], int) override
    {
        for (int i = 0; i < 3; ++i)
            dP[i] = Point3(0.0f, 0.0f, 0.0f);
    }
    float RayConeAngle() override { return m_duvw.x; }
    AColor EvalEnvironMap(Texmap*, Point3) override { return AColor(0.0f, 0.0f, 0.0f, 1.0f); }

    void SetScale(float scale) { m_scale = scale; }
    void SetDerivative(const Point3& duvw) { m_duvw = duvw; }
    void SetPixel(int x, int y, const Point3& uvw)
    {
        m_pixel = IPoint2(x, y);
        m_uvw = uvw;
    }

  private:
    TimeValue m_time;
    float m_scale = 1.0f;
    IPoint2 m_pixel = IPoint2(0, 0);
    Point3 m_uvw = Point3(0.0f, 0.0f, 0.0f);
    Point3 m_duvw = Point3(0.0f, 0.0f, 0.0f);
};

WORD Channel(float value)
{
    // The clamp comes before the cast, since a value above 1 would not fit a WORD. The fraction is
    // cut off, not rounded: 0.5 gives 32767, and 2.0 gives 65535.
    return static_cast<WORD>(std::max(0.0f, std::min(1.0f, value)) * kChannelScale);
}

bool IsOwnWindow(HWND window, HWND own)
{
    return own && window && (window == own || IsChild(own, window));
}

void DispatchOne(MSG& msg)
{
    if (!MainLoopPreTranslate(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool IsButtonMessage(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

class AlwaysContinue : public RendProgressCallback {
  public:
    virtual ~AlwaysContinue() = default;
    void SetTitle(const char*) override {}
    int Progress(int, int) override { return RENDPROG_CONTINUE; }
};

} // namespace

BOOL ZirodRenderTexmapToBitmap(HWND pumpWindow, Texmap* map, Bitmap* bitmap, float scale, BOOL, BOOL display,
                               TimeValue t, const char* title, float w, BOOL mono)
{
    if (!map || !bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0)
        return FALSE;
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    const float du = 1.0f / static_cast<float>(width);
    const float dv = 1.0f / static_cast<float>(height);
    std::vector<BMM_Color_64> line(static_cast<size_t>(width));
    Interval valid = FOREVER;
    map->Update(t, valid);
    MapShadeContext sc(t);
    sc.SetScale(scale);
    sc.SetDerivative(Point3(du, dv, 0.0f));
    if (display)
        bitmap->Display(title && *title ? title : kDefaultMapTitle, 0);
    ZirodMtlTreeLoadMapFiles(t, map);
    // Samples lie at pixel centres. For 4 columns du is 0.25 and u takes 0.125, 0.375, 0.625 and
    // 0.875; for 2 rows v takes 0.75, then 0.25. The row index counts down the bitmap while v
    // falls.
    float v = 1.0f - dv / 2.0f;
    for (int i = 0; i < height; ++i, v -= dv) {
        float u = du / 2.0f;
        for (int j = 0; j < width; ++j, u += du) {
            sc.SetPixel(j, i, Point3(u, v, w));
            AColor c;
            if (mono) {
                const float m = map->EvalMono(sc);
                c = AColor(m, m, m, 1.0f);
            } else {
                c = map->EvalColor(sc);
            }
            line[static_cast<size_t>(j)] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
        }
        bitmap->PutPixels(0, i, width, line.data());
        // Row 0 is left out, and the last row is refreshed whatever its number. With 20 rows the
        // refreshes come after rows 8, 16 and 19, and the abort request is looked at just then.
        // The request is not reset here, so it has to be cleared before the next displayed render.
        if (display && ((i != 0 && i % kRefreshRows == 0) || i == height - 1)) {
            RECT region = {0, i - kRefreshRows, width + 1, i + 1};
            bitmap->RefreshWindow(&region);
            if (HWND window = bitmap->GetWindow())
                UpdateWindow(window);
            if (s_abortRequested)
                return FALSE;
        }
        // Row 0 counts here, so a key already waiting stops the render after one row. pumpWindow
        // merely switches the pumping on: the pump itself looks at the whole thread's queue and at
        // the display window.
        if (pumpWindow && i % kPumpRows == 0 && ZirodPumpWhileRendering(pumpWindow, bitmap->GetWindow()))
            return FALSE;
    }
    return TRUE;
}

bool ZirodPumpWhileRendering(HWND, HWND bitmapWindow)
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        // The quit message was taken off the queue, so it is posted anew for the main loop;
        // otherwise the program would go on running.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return true;
    }
    // Input: a key stops the render and stays for its window; a button
    // stops the pumping while Render Map runs; input for the display goes
    // to it, and the rest is dropped so that nothing else is used
    // meanwhile.  Other posted messages (the editor's drops, say) stay
    // queued for the message loop.
    const UINT inputRanges[][2] = {{WM_KEYFIRST, WM_KEYLAST}, {WM_MOUSEFIRST, WM_MOUSELAST}};
    for (const auto& range : inputRanges) {
        while (PeekMessageA(&msg, nullptr, range[0], range[1], PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN) {
                // The key goes back to the queue and the function leaves at once, since another
                // pass would fetch the same message again. The button press below is put back and
                // left for the same reason.
                PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
                return true;
            }
            if (s_mouseStopsPumping && IsButtonMessage(msg.message)) {
                PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
                return false;
            }
            if (IsOwnWindow(msg.hwnd, bitmapWindow))
                DispatchOne(msg);
        }
    }
    while (bitmapWindow && IsWindow(bitmapWindow) && PeekMessageA(&msg, bitmapWindow, 0, 0, PM_REMOVE))
        DispatchOne(msg);
    // PM_REMOVE does not take a WM_PAINT off the queue; the loop ends because dispatching lets the
    // window validate its area.
    for (UINT paint : {static_cast<UINT>(WM_PAINT), static_cast<UINT>(WM_PAINTICON)}) {
        while (PeekMessageA(&msg, nullptr, paint, paint, PM_REMOVE))
            DispatchOne(msg);
    }
    return false;
}

void ZirodRequestMapRenderAbort()
{
    s_abortRequested = true;
}

bool ZirodMapRenderAbortRequested()
{
    return s_abortRequested;
}

void ZirodClearMapRenderAbort()
{
    s_abortRequested = false;
}

void ZirodSetMouseStopsPumping(bool on)
{
    s_mouseStopsPumping = on;
}

BOOL ZirodHasBackgroundMap()
{
    return GetUseEnvironmentMap() && GetEnvironmentMap() ? TRUE : FALSE;
}

namespace {

// The background is rendered with the caller's value as the renderer's
// first option and the second off; the renderer keeps its own afterwards.
class BackgroundRenderOptions {
  public:
    BackgroundRenderOptions(Renderer& renderer, int value)
        : m_renderer(renderer), m_optionA(renderer.GetOptionA()), m_optionB(renderer.GetOptionB())
    {
        renderer.SetOptionA(value);
        renderer.SetOptionB(0);
    }
    ~BackgroundRenderOptions()
    {
        m_renderer.SetOptionA(m_optionA);
        m_renderer.SetOptionB(m_optionB);
    }
    BackgroundRenderOptions(const BackgroundRenderOptions&) = delete;
    BackgroundRenderOptions& operator=(const BackgroundRenderOptions&) = delete;

  private:
    Renderer& m_renderer;
    const int m_optionA;
    const int m_optionB;
};

} // namespace

BOOL ZirodRenderBackgroundMapToBitmap(TimeValue t, Viewport* vp, Bitmap* bitmap, int value)
{
    Renderer* renderer = GetRenderServices().GetDefaultRenderer();
    if (!renderer || !bitmap)
        return FALSE;
    // Created ahead of the checks that follow, so the destructor puts the options back on each
    // return below, the early one included.
    const BackgroundRenderOptions options(*renderer, value);
    if (!ZirodHasBackgroundMap())
        return FALSE;
    if (!vp)
        vp = GetActiveViewport();
    RendParams params;
    params.envMap = GetEnvironmentMap();
    FrameRendParams frame;
    frame.ambient = Color(0.0f, 0.0f, 0.0f);
    frame.background = Color(0.0f, 0.0f, 0.0f);
    frame.globalLightLevel = Color(1.0f, 1.0f, 1.0f);
    ViewParams view;
    // A viewport looking through a node passes that node and no view parameters; any other
    // viewport is described by its own matrix, field of view and zoom. With no viewport at all the
    // default view parameters go to the renderer.
    INode* camera = vp ? vp->viewNode : nullptr;
    if (vp && !camera) {
        view.hither = kBackgroundHither;
        view.yon = kBackgroundYon;
        view.projType = vp->IsPerspective() ? PROJ_PERSPECTIVE : PROJ_PARALLEL;
        view.fov = vp->GetEffectiveFOV();
        view.zoom = vp->GetEffectiveZoom();
        view.affineTM = vp->worldToView;
        view.prevAffineTM = vp->worldToView;
    }
    HWND main = GetAppShellServices().GetAppMainWindow();
    AlwaysContinue progress;
    BOOL rendered = FALSE;
    if (renderer->Open(nullptr, camera, camera ? nullptr : &view, params, main, nullptr, 0))
        rendered = renderer->Render(t, bitmap, frame, main, &progress, nullptr) ? TRUE : FALSE;
    // Close also runs when Open has failed; rendered is then still FALSE.
    renderer->Close(main);
    return rendered;
}
