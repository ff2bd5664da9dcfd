// The render commands, the render-busy counter and the renderer entry
// points.
#include <render/RenderCommands.h>

#include <render/RenderDialog.h>
#include <render/RenderDialogWindow.h>
#include <render/RenderEnvironment.h>
#include <render/RenderSession.h>
#include <render/RenderSettings.h>

#include <scene/BaseNode.h>
#include <services/AppShellServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>

#include <lexari/ResourceManager.h>
#include <pixmor/Bitmap.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Resource strings.
constexpr int kProgressYesText = 30355;
// These ids go through the resource manager by way of Res; the two own texts below are read from
// the executable by OwnText.
constexpr int kProgressNoText = 30356;
constexpr int kHandOffQuestion = 10212;
constexpr int kHandOffCaption = 31225;
constexpr int kHandOffUnsupported = 10213;
constexpr int kNoSelectionText = 10346;
constexpr int kNoSelectionCaption = 10347;
constexpr DWORD kLogError = 1;
// The program's own texts (RenderMessages.rc).
constexpr UINT kNoRendererCaption = 64100;
constexpr UINT kNoRendererText = 64101;
constexpr int kMaxOwnText = 512;

// Session render types of the toolbar's render type list, by entry.
constexpr int kToolbarRenderTypes[] = {
    RENDTYPE_NORMAL,     // 0 view
    RENDTYPE_SELECT,     // 1 selected
    RENDTYPE_REGION,     // 2 region
    RENDTYPE_REGIONCROP, // 3 crop
    RENDTYPE_BLOWUP,     // 4 blow-up
    RENDTYPE_NORMAL,     // 5 the render box, which renders itself
    RENDTYPE_REGION,     // 6 region of the selected objects
    RENDTYPE_REGIONCROP, // 7 crop of the selected objects
};
constexpr int kSelectedRegionEntry = 6;
constexpr int kSelectedCropEntry = 7;

constexpr int kBoxMinSide = 1;
constexpr float kBoxPixelAspect = 1.0f;
// A mapped screen point of an orthographic view, at this depth.
constexpr float kBoxCornerDepth = 1.0f;

// A count and not a flag, because a renderer opened through the entry points holds one from its
// successful open until its close, across separate calls.
int s_busy = 0;
// Read when a region is computed, so it has to be set before a session or a renderer open starts.
BOOL s_selected = FALSE;
// Shared by the box dialog, the box render and the region computation; the region fractions stay
// here for a later repeat of the last render.
RenderBoxValues s_box;

// What a render reads of the scene's render environment; without one the
// renderer gets no map, no atmosphere and the default colours.
class SceneEnvironmentAccess : public RenderEnvironmentAccess {
  public:
    // The environment is looked up again on each call, here and in the other overrides, so this
    // one static object holds no pointer that a change of scene could leave behind.
    Texmap* GetUsedEnvironmentMap() override
    {
        RenderEnvironment* env = SceneRenderEnvironment();
        return env && env->GetUseEnvironmentMap() ? env->GetEnvironmentMap() : nullptr;
    }
    int NumAtmospherics() override
    {
        RenderEnvironment* env = SceneRenderEnvironment();
        return env ? env->NumAtmospherics() : 0;
    }
    // The environment is itself the atmosphere; a null one converts to a null result.
    Atmospheric* GetAtmosphere() override { return SceneRenderEnvironment(); }
    RadiosityEffect* GetRadiosity() override
    {
        RenderEnvironment* env = SceneRenderEnvironment();
        return env ? env->GetRadiosity() : nullptr;
    }
    ExposureControl* GetExposureControl() override
    {
        RenderEnvironment* env = SceneRenderEnvironment();
        return env ? env->GetExposureControl() : nullptr;
    }
    Color GetAmbient(TimeValue t) override
    {
        // GetAmbient requires a validity interval, but the caller has no use for it: the colour is
        // asked for again by time.
        Interval valid = FOREVER;
        RenderEnvironment* env = SceneRenderEnvironment();
        return env ? env->GetAmbient(t, valid) : RenderEnvironmentAccess::GetAmbient(t);
    }
    Color GetBackground(TimeValue t) override
    {
        Interval valid = FOREVER;
        RenderEnvironment* env = SceneRenderEnvironment();
        return env ? env->GetBackground(t, valid) : RenderEnvironmentAccess::GetBackground(t);
    }
    Color GetGlobalLightLevel(TimeValue t) override
    {
        Interval valid = FOREVER;
        RenderEnvironment* env = SceneRenderEnvironment();
        // The level scales the tint, so a tint of 0.5 at level 2.0 gives 1.0 in that channel.
        return env ? env->GetTint(t, valid) * env->GetTintLevel(t, valid)
                   : RenderEnvironmentAccess::GetGlobalLightLevel(t);
    }
};
SceneEnvironmentAccess s_environmentAccess;

int SessionRunner(const RenderSessionRequest& request)
{
    // The extra channels are not an argument of the run below, so the session must receive them
    // first.
    GetRenderSession().SetExtraChannels(static_cast<DWORD>(request.extra));
    return RunRenderSession(request.owner, request.settings, request.renderer, &s_environmentAccess, request.renderType,
                            request.view, request.preview);
}
RenderSessionRunner s_runner = SessionRunner;

// The last render started by the render command, the dialog or the box;
// its viewport is checked against the identity number before use.
struct LastRenderedView {
    bool valid = false;
    int renderType = RENDTYPE_NORMAL;
    Viewport* view = nullptr;
    // Guards against a stale pointer: a new viewport may be created at the address of an old one,
    // but with another number.
    int serial = -1;
    BOOL preview = FALSE;
    BOOL selected = FALSE;
};
LastRenderedView s_last;

// What the interface entry points keep between open, frames and close.
RendParams s_interfaceParams;
// Set by the open calls and read again for each frame's region; null after an open without a view.
Viewport* s_interfaceView = nullptr;

bool s_progressTextsLoaded = false;
const char* s_progressYes = "";
const char* s_progressNo = "";

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

RenderSettings& CurrentSettings()
{
    return GetRenderDialog().GetCurrentRenderSettings();
}

Renderer* CurrentModeRenderer()
{
    RenderDialog& dialog = GetRenderDialog();
    return dialog.GetRenderer(dialog.GetMode());
}

// Takes the settings and the renderer as they are at this moment. The settings go as a pointer,
// which is how the temporary size set by RenderBox reaches the session.
int RunSession(HWND owner, int renderType, Viewport* view, BOOL preview, int extra)
{
    RenderSessionRequest request;
    request.owner = owner;
    request.settings = &CurrentSettings();
    request.renderer = CurrentModeRenderer();
    request.renderType = renderType;
    request.view = view;
    request.preview = preview;
    request.extra = extra;
    return s_runner(request);
}

void RememberLastView(Viewport* view, int renderType, BOOL preview, BOOL selected)
{
    s_last.valid = true;
    s_last.view = view;
    // A null view is recorded with -1, the number that also marks an empty record.
    s_last.serial = view ? view->serial : -1;
    s_last.renderType = renderType;
    s_last.preview = preview;
    s_last.selected = selected;
}

void RememberCurrentView(int renderType, BOOL preview, BOOL selected)
{
    // The callers give their session a null view, so the render view is looked up here to have
    // something to repeat.
    RememberLastView(GetRenderView(), renderType, preview, selected);
}

// The remembered viewport again by its identity number (the layout may have
// changed since), else the current render view.
void RefindLastView()
{
    // First choice is a viewport matching in both pointer and number, then one matching in number
    // alone. The remembered pointer is just compared, not followed, since its viewport may be gone
    // by now.
    for (int i = 0; i < GetNumViewports(); ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (vp && vp == s_last.view && vp->serial == s_last.serial)
            return;
    }
    for (int i = 0; i < GetNumViewports(); ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (vp && vp->serial == s_last.serial) {
            s_last.view = vp;
            return;
        }
    }
    // With no match the render type and the selected flag are kept, and the new number is stored
    // so that the next search finds this view directly.
    s_last.view = GetRenderView();
    s_last.serial = s_last.view ? s_last.view->serial : -1;
}

// The hand-off path of settings that carry the hand-off flag: after its
// question it says that hand-off is not supported.
void RunHandOff(const RenderSettings& settings)
{
    // The question comes up just for a time range that is not being saved to a file; in the other
    // cases the message is logged straight away. Any answer but Yes ends without a log entry.
    if (!settings.m_saveFile && settings.m_timeType != kTimeTypeSingleFrame &&
        ModalMessageBoxA(MainWindow(), Res(kHandOffQuestion), Res(kHandOffCaption), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return;
    AppLogEntry(kLogError, FALSE, Res(kHandOffCaption), Res(kHandOffUnsupported));
}

std::string OwnText(UINT id)
{
    // Starts empty, so a text that cannot be loaded comes back as an empty string; a longer one is
    // cut to fit the buffer.
    char text[kMaxOwnText] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

// Steps every command starts with: a renderer for the current mode.  A
// program without one says so, or a click on Render would do nothing at
// all.
bool PrepareRenderer()
{
    // Creation is tried first and the result checked afterwards, because EnsureRenderer reports no
    // failure itself.
    EnsureRendererForMode();
    if (CurrentModeHasRenderer())
        return true;
    const std::string caption = OwnText(kNoRendererCaption);
    const std::string text = OwnText(kNoRendererText);
    AppLogEntry(kLogError, FALSE, caption.c_str(), text.c_str());
    ModalMessageBoxA(MainWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void LoadProgressTexts()
{
    if (s_progressTextsLoaded)
        return;
    s_progressTextsLoaded = true;
    s_progressYes = Res(kProgressYesText);
    s_progressNo = Res(kProgressNoText);
}

// Leaves an existing renderer of the mode alone. If none can be created the slot stays empty,
// which callers find out through CurrentModeHasRenderer.
void EnsureRenderer(int mode)
{
    LoadProgressTexts();
    if (GetRenderDialog().GetRenderer(mode))
        return;
    Renderer* renderer = CreateDefaultRenderer();
    if (!renderer)
        return;
    // With a scene environment the new renderer is handed over through it; the dialog's slot is
    // set directly just when there is none.
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (environment)
        environment->SetRendererForMode(mode, renderer);
    else
        GetRenderDialog().SetRendererSlot(mode, renderer);
}

// The box's region fractions (top, left, bottom, right) from the
// selection's screen box.
void ComputeBoxRegion(Viewport* view, const float box[4], RenderBoxValues& values)
{
    float* f = values.region;
    // The view centre is the origin here and y grows upward, hence the minus for top and bottom.
    // With a width of 400 and a 2:1 output, h is 200; a corner at (-100, 50) gives left (200 -
    // 100) / 400 = 0.25 and top (100 - 50) / 200 = 0.25. The output height must not be zero.
    if (!view->IsPerspective()) {
        const Point3 p1 = view->MapFloatScreenToView(box[0], box[1], kBoxCornerDepth);
        const Point3 p2 = view->MapFloatScreenToView(box[2], box[3], kBoxCornerDepth);
        const float w = view->zoom * kOrthoUnitsPerZoom;
        const float h = w / (static_cast<float>(values.width) / static_cast<float>(values.height));
        f[1] = (w / 2.0f + p1.x) / w;
        f[3] = (p2.x + w / 2.0f) / w;
        f[0] = (h / 2.0f - p1.y) / h;
        f[2] = (h / 2.0f - p2.y) / h;
        return;
    }
    // In perspective the fractions are measured in screen pixels against the safe frame. Both
    // sides are held to at least 1, so a collapsed frame cannot cause a division by zero.
    RECT frame;
    GetSafeFrameRect(&frame, view, values.aspect);
    const float fw = static_cast<float>(std::max<LONG>(frame.right - frame.left, 1));
    const float fh = static_cast<float>(std::max<LONG>(frame.bottom - frame.top, 1));
    f[1] = (box[0] - frame.left) / fw;
    f[3] = (box[2] - frame.left) / fw;
    f[0] = (box[1] - frame.top) / fh;
    f[2] = (box[3] - frame.top) / fh;
}

// The interface record for the current settings with the caller's size.
void FillInterfaceParams(Viewport* view, int renderType, int width, int height)
{
    RenderSettings& settings = CurrentSettings();
    const int savedWidth = settings.m_width;
    const int savedHeight = settings.m_height;
    // SetupRendParams reads the size from the settings, so the caller's size is put there for the
    // call and the user's own is restored afterwards.
    settings.m_width = width;
    settings.m_height = height;
    // Reset first, because SetupRendParams leaves the fields it does not fill untouched and values
    // of an earlier open would remain.
    s_interfaceParams = RendParams();
    SetupRendParams(s_interfaceParams, view, renderType, settings, FALSE, &s_environmentAccess);
    settings.m_width = savedWidth;
    settings.m_height = savedHeight;
}

} // namespace

// ---- render-busy counter ----

void EnterRenderBusy()
{
    ++s_busy;
}

void LeaveRenderBusy()
{
    // A surplus leave is ignored; a negative count would read as busy.
    if (s_busy > 0)
        --s_busy;
}

int GetRenderBusyCount()
{
    return s_busy;
}

BOOL IsRenderBusy()
{
    if (s_busy != 0)
        return TRUE;
    // A live shade window that is rendering counts as busy although it does not raise the counter
    // here.
    LiveShadeWindow* liveShade = GetLiveShadeWindow();
    return liveShade && LiveShadeIsRendering(liveShade);
}

// ---- main toolbar render type ----

int GetToolbarRenderType(int entry)
{
    const int count = static_cast<int>(sizeof(kToolbarRenderTypes) / sizeof(kToolbarRenderTypes[0]));
    // An entry outside the list renders the plain view.
    return entry >= 0 && entry < count ? kToolbarRenderTypes[entry] : RENDTYPE_NORMAL;
}

BOOL IsSelectedRenderTypeEntry(int entry)
{
    // Entry 1 gives false: its selection is already expressed by RENDTYPE_SELECT, while 6 and 7
    // share their types with the ordinary region and crop.
    return entry == kSelectedRegionEntry || entry == kSelectedCropEntry;
}

// ---- session ----

RenderSessionRunner SetRenderSessionRunner(RenderSessionRunner runner)
{
    // The previous runner is returned so that a caller can put it back later; null restores the
    // built-in one.
    const RenderSessionRunner previous = s_runner;
    s_runner = runner ? runner : SessionRunner;
    return previous;
}

BOOL GetRenderSelectedFlag()
{
    return s_selected;
}

void SetRenderSelectedFlag(BOOL on)
{
    s_selected = on ? TRUE : FALSE;
}

RenderBoxValues& GetRenderBoxValues()
{
    return s_box;
}

// ---- commands ----

int RunRenderScene(HWND owner, BOOL preview, int extra)
{
    // The dialog is committed before anything reads the settings, and a failed commit stops the
    // command before a renderer is created.
    if (!CommitRenderDialog() || !PrepareRenderer())
        return 0;
    const int entry = MainToolbarGetRenderType();
    // Leaves before the busy check and the counter, since RenderBox handles both itself; counting
    // here as well would make it refuse to render.
    if (entry == kRenderBoxEntry)
        return RenderBoxSelected();
    // A preview ignores the hand-off flag and renders here.
    if (CurrentSettings().m_handOff && !preview) {
        RunHandOff(CurrentSettings());
        return 0;
    }
    if (IsRenderBusy())
        return 0;
    const int renderType = GetToolbarRenderType(entry);
    const BOOL selected = IsSelectedRenderTypeEntry(entry);
    EnterRenderBusy();
    // Must precede the session, whose region computation can read the flag. It keeps its value
    // after the render.
    SetRenderSelectedFlag(selected);
    const int result = RunSession(owner, renderType, nullptr, preview, extra);
    RememberCurrentView(renderType, preview, selected);
    LeaveRenderBusy();
    return result;
}

int RunRenderLastView(HWND owner)
{
    if (!PrepareRenderer() || IsRenderBusy())
        return 0;
    // With nothing rendered yet, the toolbar's current choice is recorded as if it had been the
    // last render.
    if (!s_last.valid) {
        const int entry = MainToolbarGetRenderType();
        RememberCurrentView(GetToolbarRenderType(entry), FALSE, IsSelectedRenderTypeEntry(entry));
    }
    RefindLastView();
    // Blow-up together with the selected flag marks a box render. It repeats with the stored box
    // size and region, without the dialog and without measuring the selection again; an ordinary
    // blow-up from the toolbar has the flag off and goes on below.
    if (s_last.renderType == RENDTYPE_BLOWUP && s_last.selected)
        return RenderBox(s_last.view);
    if (!s_last.view)
        return 0;
    EnterRenderBusy();
    SetRenderSelectedFlag(s_last.selected);
    const int result = RunSession(owner, s_last.renderType, s_last.view, FALSE, 0);
    LeaveRenderBusy();
    return result;
}

void RunCurrentHandOff()
{
    RunHandOff(CurrentSettings());
}

// Neither commits the dialog nor prepares a renderer, unlike RunRenderScene, so both are up to the
// caller. The render box entry is not treated specially either: its table value makes it a normal
// render.
void RenderFromDialog(HWND owner)
{
    if (IsRenderBusy())
        return;
    const int entry = MainToolbarGetRenderType();
    const int renderType = GetToolbarRenderType(entry);
    const BOOL selected = IsSelectedRenderTypeEntry(entry);
    EnterRenderBusy();
    SetRenderSelectedFlag(selected);
    RunSession(owner, renderType, nullptr, FALSE, 0);
    LeaveRenderBusy();
    RememberCurrentView(renderType, FALSE, selected);
}

int RenderBoxSelected()
{
    Viewport* view = GetRenderView();
    if (!view || NodeSelGetCount(GetSelectionSet()) <= 0) {
        ModalMessageBoxA(MainWindow(), Res(kNoSelectionText), Res(kNoSelectionCaption), MB_OK | MB_TASKMODAL);
        return 0;
    }
    float box[4];
    // The four values are left, top, right and bottom in screen pixels. A selection without extent
    // in either direction ends here, before the division below.
    if (!SelectionScreenBox(view, box))
        return 0;
    const float boxWidth = box[2] - box[0];
    const float boxHeight = box[3] - box[1];
    if (boxWidth <= 0.0f || boxHeight <= 0.0f)
        return 0;
    RenderBoxValues& values = GetRenderBoxValues();
    values.aspect = boxWidth / boxHeight;
    // The locked width follows the shape of the selection: a 200 x 100 box has aspect 2, so a
    // height of 240 gives a width of 480. The minimum keeps a very narrow selection from giving
    // zero.
    if (values.aspectLock)
        values.width = std::max(kBoxMinSide, static_cast<int>(values.aspect * values.height + 0.5f));
    if (!RunRenderBoxDialog(MainWindow(), values))
        return 0;
    // Done after the dialog, because the orthographic case uses the width and height the user may
    // just have changed.
    ComputeBoxRegion(view, box, values);
    const int result = RenderBox(view);
    RememberLastView(view, RENDTYPE_BLOWUP, FALSE, TRUE);
    return result;
}

int RenderBox(Viewport* view)
{
    // Checked before the settings are touched, so a refused render has nothing to restore.
    if (IsRenderBusy())
        return 0;
    RenderSettings& settings = CurrentSettings();
    const int width = settings.m_width;
    const int height = settings.m_height;
    const float pixelAspect = settings.m_pixelAspect;
    // The session reads the shared settings, so the box size and square pixels are put there for
    // its duration. The user's three values are written back below, once the session has returned.
    settings.m_width = GetRenderBoxValues().width;
    settings.m_height = GetRenderBoxValues().height;
    settings.m_pixelAspect = kBoxPixelAspect;
    SetRenderSelectedFlag(TRUE);
    EnterRenderBusy();
    const int result = RunSession(MainWindow(), RENDTYPE_BLOWUP, view, FALSE, 0);
    LeaveRenderBusy();
    RememberLastView(view, RENDTYPE_BLOWUP, FALSE, TRUE);
    // Cleared so that a later region computation does not take the box for its own; the remembered
    // view above keeps its own copy of the flag.
    SetRenderSelectedFlag(FALSE);
    settings.m_width = width;
    settings.m_height = height;
    settings.m_pixelAspect = pixelAspect;
    return result;
}

void GetSafeFrameRect(RECT* rect, Viewport* view, float aspect)
{
    const float w = view->width / 2.0f;
    const float h = view->height / 2.0f;
    // An aspect of zero or less is treated as square, which also protects the division.
    const float a = aspect > 0.0f ? aspect : 1.0f;
    float halfWidth = w;
    float halfHeight = w / a;
    // Full width is the starting point; with the safe frame on, a view wider than the output uses
    // full height instead. An 800 x 600 view with aspect 1 then gives left 100, right 700, top 1
    // and bottom 601. With the safe frame off the same view keeps its full width, and the top
    // comes out at -99, outside the view.
    if (view->safeFrameOn && w / (h + 1.0f) > a) {
        halfHeight = h;
        halfWidth = h * a;
    }
    const float cx = w;
    const float cy = h + 1.0f;
    rect->left = static_cast<LONG>(cx - halfWidth);
    rect->right = static_cast<LONG>(cx + halfWidth);
    rect->top = static_cast<LONG>(cy - halfHeight);
    rect->bottom = static_cast<LONG>(cy + halfHeight);
}

// ---- renderers of the modes ----

void EnsureRendererForMode()
{
    switch (GetRenderDialog().GetMode()) {
    case kRenderModeDraft:
        EnsureDraftRenderer();
        break;
    case kRenderModeLiveShade:
        EnsureLiveShadeRenderer();
        break;
    // A mode other than the two above is served by the production renderer.
    default:
        EnsureProductionRenderer();
        break;
    }
}

void EnsureProductionRenderer()
{
    EnsureRenderer(kRenderModeProduction);
}

void EnsureDraftRenderer()
{
    EnsureRenderer(kRenderModeDraft);
}

void EnsureLiveShadeRenderer()
{
    EnsureRenderer(kRenderModeLiveShade);
}

BOOL CurrentModeHasRenderer()
{
    return CurrentModeRenderer() != nullptr;
}

Renderer* GetDefaultRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->FindDefaultClassRenderer() : nullptr;
}

// ---- renderer entry points ----

int OpenRendererForView(Renderer* renderer, INode* node, Viewport* view, int renderType, int width, int height)
{
    // Something to look through is required: a node or a viewport. When both are given the node is
    // used and the view parameters keep their initial values.
    if (!renderer || (!node && !view))
        return 0;
    s_interfaceView = view;
    // Types 5 and 6 are the region and crop of the selected objects.
    BOOL selected = FALSE;
    // In this numbering 5 and 6 stand for region and crop with the selected flag, so they are
    // translated before the type goes into the record.
    if (renderType == 5) {
        renderType = RENDTYPE_REGION;
        selected = TRUE;
    } else if (renderType == 6) {
        renderType = RENDTYPE_REGIONCROP;
        selected = TRUE;
    }
    SetRenderSelectedFlag(selected);
    FillInterfaceParams(view, renderType, width, height);
    ViewParams viewParams;
    if (!node)
        SetupViewParamsFromView(viewParams, view);
    Interface* ip = GetCOREInterface();
    EnterRenderBusy();
    DefaultLight lights[2];
    GetDefaultLights(lights, view);
    // Two lights unless the view asks for one; a node without a view gets one.
    const int lightCount = view && !view->oneDefaultLight ? 2 : 1;
    const int result = renderer->Open(ip ? ip->GetRootNode() : nullptr, node, &viewParams, s_interfaceParams,
                                      MainWindow(), lights, lightCount);
    // A failed open gives its busy count back at once. After a successful one the count stays
    // until CloseRendererSession, so the caller has to close exactly once.
    if (!result)
        LeaveRenderBusy();
    return result;
}

int OpenRendererNoView(Renderer* renderer, ViewParams* viewParams, int renderType, int width, int height)
{
    if (!renderer)
        return 0;
    // Clears the view of an earlier open, which the frame calls would otherwise use for their
    // region. The caller's view parameters go to the renderer as they are.
    s_interfaceView = nullptr;
    BOOL selected = FALSE;
    if (renderType == 5) {
        renderType = RENDTYPE_REGION;
        selected = TRUE;
    } else if (renderType == 6) {
        renderType = RENDTYPE_REGIONCROP;
        selected = TRUE;
    }
    SetRenderSelectedFlag(selected);
    FillInterfaceParams(nullptr, renderType, width, height);
    Interface* ip = GetCOREInterface();
    EnterRenderBusy();
    DefaultLight lights[2];
    GetDefaultLights(lights, nullptr);
    const int result = renderer->Open(ip ? ip->GetRootNode() : nullptr, nullptr, viewParams, s_interfaceParams,
                                      MainWindow(), lights, 2);
    if (!result)
        LeaveRenderBusy();
    return result;
}

// Relies on an earlier open: the render type, the size and the view come from what that call
// stored. A second open in between replaces them for both renderers.
int RendererRenderOneFrame(Renderer* renderer, TimeValue t, Bitmap* bitmap, RendProgressCallback* progress,
                           float frameDuration, ViewParams* viewOverride, float subFrameDuration, RECT* region)
{
    if (!renderer)
        return 0;
    FrameRendParams frame;
    frame.rendType = s_interfaceParams.rendType;
    frame.frameDuration = frameDuration;
    frame.relSubFrameDuration = subFrameDuration;
    // Without an environment the frame keeps the colours it was constructed with.
    if (RenderEnvironment* environment = SceneRenderEnvironment()) {
        Interval valid = FOREVER;
        frame.background = environment->GetBackground(t, valid);
        frame.ambient = environment->GetAmbient(t, valid);
        frame.globalLightLevel = environment->GetTint(t, valid) * environment->GetTintLevel(t, valid);
    }
    // Has to run before the render, which receives the region in the frame record.
    RenderDlgComputeRegion(frame, s_interfaceParams, s_interfaceView, region);
    const int result = renderer->Render(t, bitmap, frame, MainWindow(), progress, viewOverride);
    if (bitmap) {
        if (RenderInfo* info = bitmap->Storage()->GetRenderInfo()) {
            // Emptied first, so that a bitmap used again does not keep the region of an earlier
            // frame; just the plain region type records its bounds, not crop or blow-up.
            info->region = RECT{0, 0, 0, 0};
            if (frame.rendType == RENDTYPE_REGION)
                info->region = RECT{frame.regxmin, frame.regymin, frame.regxmax, frame.regymax};
        }
    }
    return result;
}

void CloseRendererSession(Renderer* renderer)
{
    if (renderer)
        renderer->Close(MainWindow());
    // Runs for a null renderer too, so a call without a successful open before it would release a
    // count that belongs to another render.
    LeaveRenderBusy();
}

namespace {
// Looked up afresh for each open, frame and close, so the environment's current renderer must not
// change between an open and its close.
Renderer* EnvironmentRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetCurrentRenderer() : nullptr;
}
} // namespace

int RenderDlgOpenCurrentRenderer(INode* node, Viewport* view, int renderType, int width, int height)
{
    return OpenRendererForView(EnvironmentRenderer(), node, view, renderType, width, height);
}

int RenderDlgOpenCurrentRendererNoView(ViewParams* viewParams, int renderType, int width, int height)
{
    return OpenRendererNoView(EnvironmentRenderer(), viewParams, renderType, width, height);
}

int RenderDlgCurrentRendererFrame(TimeValue t, Bitmap* bitmap, RendProgressCallback* progress, float frameDuration,
                                  ViewParams* viewOverride, float, RECT* region)
{
    // The caller's sub-frame duration is not used; 1.0 is passed in its place.
    return RendererRenderOneFrame(EnvironmentRenderer(), t, bitmap, progress, frameDuration, viewOverride, 1.0f,
                                  region);
}

void RenderDlgCloseCurrentRenderer()
{
    Renderer* renderer = EnvironmentRenderer();
    // Without a renderer the busy count is left alone, matching an open that returned 0 before
    // raising it.
    if (renderer)
        CloseRendererSession(renderer);
}

// Adds the selected flag and the box values of this moment to the caller's record, so both must be
// set beforehand.
void RenderDlgComputeRegion(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect)
{
    ComputeRenderRegion(frame, rend, view, rect, GetRenderSelectedFlag(), GetRenderBoxValues());
}
