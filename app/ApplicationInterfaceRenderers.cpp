// The application interface's renderer positions: plug-ins open, drive and
// close the current renderer or one of their own, read and assign the
// renderers of the render modes, set up renderer parameters and ask whether
// the render under way should stop.
#include <app/ApplicationInterface.h>

#include <render/RendParams.h>
#include <render/RenderCommands.h>
#include <render/RenderDialog.h>
#include <render/RenderElementMgr.h>
#include <render/RenderEnvironment.h>
#include <render/RenderRegions.h>
#include <render/RenderSession.h>
#include <render/RenderSettings.h>
#include <services/ViewExpAdapter.h>

namespace {

// A frame a plug-in renders lasts one frame, with no sub-frames.
constexpr float kInterfaceFrameDuration = 1.0f;
constexpr float kInterfaceSubFrameDuration = 1.0f;
// The mode number that the draft flag stands for; ChangeRenderModeFlag and IsDraftRenderMode must
// agree on it.
constexpr int kDraftRenderMode = 1;

// Plug-ins hold a ViewExp while the render code takes a Viewport. A null view stays null and is
// never handed to the conversion, so callers here can pass their view on untested.
Viewport* ViewportOf(ViewExp* view)
{
    return view ? ViewportOfViewExp(view) : nullptr;
}

} // namespace

// ---- 297-305: opening, rendering and closing ----

int ApplicationInterface::OpenCurRendererNoView(ViewParams* viewParams, int renderType, int width, int height)
{
    // Takes the view from the caller's parameters, so no camera node or viewport is involved,
    // unlike OpenCurRenderer below.
    return RenderDlgOpenCurrentRendererNoView(viewParams, renderType, width, height);
}

int ApplicationInterface::OpenCurRenderer(INode* camera, ViewExp* view, int renderType, int width, int height)
{
    return RenderDlgOpenCurrentRenderer(camera, ViewportOf(view), renderType, width, height);
}

void ApplicationInterface::CloseCurRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // The renderer is looked up again at closing, not remembered from the opening, so the current
    // renderer must stay the same between OpenCurRenderer and this call. Without an environment
    // the session is closed with a null renderer.
    CloseRendererSession(environment ? environment->GetCurrentRenderer() : nullptr);
}

// The render entry points make the frame's parameters from the session
// they opened, so the caller's frame record and window are not read.
int ApplicationInterface::CurRendererRenderFrame(TimeValue t, Bitmap* bitmap, FrameRendParams&, HWND,
                                                 RendProgressCallback* progress, ViewParams* viewParams)
{
    // Follows one of the two OpenCurRenderer calls. Both durations are 1.0, and the last argument,
    // which the interface has no parameter for, is passed as null.
    return RenderDlgCurrentRendererFrame(t, bitmap, progress, kInterfaceFrameDuration, viewParams,
                                         kInterfaceSubFrameDuration, nullptr);
}

Renderer* ApplicationInterface::NewDefaultRenderer()
{
    // The new renderer is handed to the caller and not put in the environment; it becomes a mode's
    // renderer through one of the Assign calls.
    return CreateDefaultRenderer();
}

int ApplicationInterface::OpenRendererNoViewNode(Renderer* renderer, ViewParams* viewParams, int renderType, int width,
                                                 int height)
{
    return OpenRendererNoView(renderer, viewParams, renderType, width, height);
}

int ApplicationInterface::OpenRenderer(Renderer* renderer, INode* camera, ViewExp* view, int renderType, int width,
                                       int height)
{
    return OpenRendererForView(renderer, camera, ViewportOf(view), renderType, width, height);
}

int ApplicationInterface::RendererRenderFrame(Renderer* renderer, TimeValue t, Bitmap* bitmap, FrameRendParams&, HWND,
                                              RendProgressCallback* progress, ViewParams* viewParams)
{
    // Does for a renderer the caller names what CurRendererRenderFrame does for the current one,
    // with the same durations. It belongs between an opening and CloseRenderer for that same
    // renderer.
    return RendererRenderOneFrame(renderer, t, bitmap, progress, kInterfaceFrameDuration, viewParams,
                                  kInterfaceSubFrameDuration, nullptr);
}

void ApplicationInterface::CloseRenderer(Renderer* renderer)
{
    CloseRendererSession(renderer);
}

// ---- 306-317: the renderers of the render modes ----

Renderer* ApplicationInterface::GetCurrentRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // Null here can mean that the scene has no render environment, so callers must test the result
    // before using it.
    return environment ? environment->GetCurrentRenderer() : nullptr;
}

Renderer* ApplicationInterface::GetProductionRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetProductionRenderer() : nullptr;
}

Renderer* ApplicationInterface::GetDraftRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetDraftRenderer() : nullptr;
}

Renderer* ApplicationInterface::GetRendererByMode(int mode)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetRendererForMode(mode) : nullptr;
}

int ApplicationInterface::AssignCurRenderer(Renderer* renderer)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // 0 tells the caller that there was no environment and that nothing was assigned.
    if (!environment)
        return 0;
    environment->SetCurrentRenderer(renderer);
    // 1 says that the environment was given the renderer. The pointer is passed on untested, null
    // included, and the setter's own outcome is not reported.
    return 1;
}

int ApplicationInterface::AssignProductionRenderer(Renderer* renderer)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetProductionRenderer(renderer);
    return 1;
}

int ApplicationInterface::AssignDraftRenderer(Renderer* renderer)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetDraftRenderer(renderer);
    return 1;
}

int ApplicationInterface::AssignRendererByMode(int mode, Renderer* renderer)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetRendererForMode(mode, renderer);
    return 1;
}

int ApplicationInterface::ChangeRenderModeFlag(BOOL draft)
{
    // Any nonzero flag becomes mode 1 and FALSE becomes mode 0, so a caller's odd BOOL value, such
    // as 5, never reaches the environment as a mode number.
    return ChangeRenderMode(draft ? kDraftRenderMode : 0);
}

BOOL ApplicationInterface::IsDraftRenderMode()
{
    // An exact comparison: a mode of 2 is not draft. Without an environment GetRenderMode gives 0,
    // so the answer is then FALSE.
    return GetRenderMode() == kDraftRenderMode;
}

int ApplicationInterface::ChangeRenderMode(int mode)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    // The number is handed on without a range test here; ChangeRenderModeFlag passes just 0 or 1,
    // but direct callers may pass others.
    environment->SetRenderMode(mode);
    return 1;
}

int ApplicationInterface::GetRenderMode()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // 0 is both a real mode and the answer without an environment, so it does not prove that an
    // environment exists.
    return environment ? environment->GetRenderMode() : 0;
}

// ---- 318, 319: render element managers ----

namespace {

// What callers get is the manager's published interface, not the manager.
BaseInterface* ElementMgrInterface(RenderElementMgr* manager)
{
    // The casts go up through FPMixinInterface so that the compiler adjusts the pointer to that
    // base, which may lie at another address within the manager. A reinterpret_cast would skip the
    // adjustment and could give callers a wrong interface pointer.
    return manager ? static_cast<BaseInterface*>(static_cast<FPMixinInterface*>(manager)) : nullptr;
}

} // namespace

BaseInterface* ApplicationInterface::GetCurRenderElementMgr()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // Null covers two cases alike: no environment, or an environment with no manager to give.
    return environment ? ElementMgrInterface(environment->GetCurrentRenderElementMgr()) : nullptr;
}

BaseInterface* ApplicationInterface::GetRenderElementMgr(int mode)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? ElementMgrInterface(environment->GetRenderElementMgrForMode(mode)) : nullptr;
}

// ---- 320-322: parameters and the abort test ----

void ApplicationInterface::SetupRendererParams(RendParams& params, ViewExp* view, int renderType)
{
    // The parameters are made from the dialog's current settings, so values stored earlier through
    // the interface's render setters count here. A null view is allowed through as a null
    // viewport.
    SetupRendParams(params, ViewportOf(view), renderType, GetRenderDialog().GetCurrentRenderSettings(), FALSE, nullptr);
}

void ApplicationInterface::GetViewParamsOfNode(INode* node, ViewParams& params, TimeValue t)
{
    GetViewParamsFromNode(node, params, t);
}

// Outside a session nothing is asked; a session's progress answer of 0
// means the user asked it to stop.
BOOL ApplicationInterface::CheckForRenderAbort()
{
    // This test must come first, so that the session is fetched and asked for progress only while
    // one is running.
    if (!IsRenderSessionRunning())
        return FALSE;
    // The sense is turned round: an answer of 0 returns TRUE, abort, and an answer of 1 returns
    // FALSE, carry on.
    return GetRenderSession().Progress(0, 0) == 0;
}
