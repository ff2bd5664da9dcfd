/*
 * Answers render service calls by passing them on to the render dialog, the scene's environment
 * and effects, the render session and the render commands. The scene's objects are looked up again
 * on each call and not kept, and a scene without them makes setters do nothing and getters give a
 * neutral value or null. InstallRenderSubsystem makes the one static object known to the rest of
 * the program, and ShutdownRenderSubsystem withdraws it and frees what the services work on.
 */
#include <render/RenderServicesImpl.h>

#include <render/PluginSelectorPanel.h>
#include <render/PreviewMovie.h>
#include <render/RenderCommands.h>
#include <render/RenderDialog.h>
#include <render/RenderDialogWindow.h>
#include <render/RenderEffects.h>
#include <render/RenderEffectsDialog.h>
#include <render/RenderElementMgr.h>
#include <render/RenderEnvironment.h>
#include <render/RenderGlobals.h>
#include <render/RenderSession.h>
#include <render/ScenePluginInterfaces.h>

#include <scene/Scene.h>

#include <orvane/ClassDesc.h>

namespace {

// Static, so the address given to InstallRenderServices stays good until shutdown replaces it with
// null.
RenderServicesImpl s_renderServices;

} // namespace

void RenderServicesImpl::SetCurrentRenderMode(int mode)
{
    RenderDialogSetMode(mode);
}

// Hands out a copy of three fields, so a caller that changes the result does not change the
// dialog's settings.
RenderOutputSettings RenderServicesImpl::GetCurrentRenderSettings()
{
    const RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    RenderOutputSettings output;
    output.width = settings.m_width;
    output.height = settings.m_height;
    output.pixelAspect = settings.m_pixelAspect;
    return output;
}

// ---- environment ----

ReferenceTarget* RenderServicesImpl::NewRenderEnvironment()
{
    // Nothing here keeps the pointer, so the caller has to take charge of the object.
    return new RenderEnvironment();
}

ClassDesc* RenderServicesImpl::GetRenderEnvironmentClassDesc()
{
    return GetRenderEnvironmentClass();
}

void RenderServicesImpl::ShowEnvironmentDialog(HWND)
{
    // The program has no environment dialog: the command does nothing.
}

// Without a scene environment the lights keep their own colour and
// intensity over no ambient light.
Point3 RenderServicesImpl::GetEnvironmentAmbient(TimeValue t, Interval& valid)
{
    // Without an environment `valid` stays as the caller passed it, since the constant does not
    // vary with time.
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? Point3(environment->GetAmbient(t, valid)) : Point3(0.0f, 0.0f, 0.0f);
}

Point3 RenderServicesImpl::GetEnvironmentLightTint(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? Point3(environment->GetTint(t, valid)) : Point3(1.0f, 1.0f, 1.0f);
}

float RenderServicesImpl::GetEnvironmentLightLevel(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetTintLevel(t, valid) : 1.0f;
}

// FALSE means that there is no environment or no exposure control, and `valid` is then untouched.
BOOL RenderServicesImpl::GetEnvironmentExposureValidity(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    ExposureControl* exposure = environment ? environment->GetExposureControl() : nullptr;
    if (!exposure)
        return FALSE;
    // Starts from the full range, so the interval the caller passed in plays no part in the
    // result.
    valid = FOREVER;
    exposure->Update(t, valid);
    return TRUE;
}

void RenderServicesImpl::SetEnvironmentMap(Texmap* map)
{
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->SetEnvironmentMap(map);
}

void RenderServicesImpl::SetUseEnvironmentMap(BOOL on)
{
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->SetUseEnvironmentMap(on);
}

Texmap* RenderServicesImpl::GetEnvironmentMap()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetEnvironmentMap() : nullptr;
}

BOOL RenderServicesImpl::GetUseEnvironmentMap()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetUseEnvironmentMap() : FALSE;
}

void RenderServicesImpl::SetEnvironmentAmbient(TimeValue t, const Point3& colour)
{
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->SetAmbient(t, Color(colour));
}

void RenderServicesImpl::SetEnvironmentBackground(TimeValue t, const Point3& colour)
{
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->SetBackground(t, Color(colour));
}

// A null atmospheric is dropped here and does not reach the environment's list.
void RenderServicesImpl::AddEnvironmentAtmospheric(Atmospheric* atmospheric)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (environment && atmospheric)
        environment->AddAtmospheric(atmospheric);
}

Control* RenderServicesImpl::GetEnvironmentBackgroundController()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetBackgroundController() : nullptr;
}

Control* RenderServicesImpl::GetEnvironmentAmbientController()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetAmbientController() : nullptr;
}

// Loading starts from the same full reset, including the panel and the render statistics.
void RenderServicesImpl::ResetRenderEnvironmentForLoad()
{
    ResetEnvironmentAndEffects();
}

// Works on the object passed in, which need not be the scene's current environment. The class
// comparison has to come before the cast, as a ReferenceTarget may be of any class.
void RenderServicesImpl::ResetRenderEnvironment(ReferenceTarget* environment)
{
    // Anything but an environment (a damaged scene's reference) is left.
    if (environment && environment->ClassID() == GetRenderEnvironmentClass()->ClassID())
        static_cast<RenderEnvironment*>(environment)->ResetToDefaults();
}

// The panel is closed before the objects are reset. Environment and effects are looked up
// separately, so one that is missing does not keep the other from being reset.
void RenderServicesImpl::ResetEnvironmentAndEffects()
{
    CloseRadiosityPanel();
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->ResetToDefaults();
    if (RenderEffects* effects = SceneRenderEffects())
        effects->ResetEffects();
    GetRenderSession().ResetStatistics();
}

// The narrow form of the reset: environment, panel and statistics stay as they are.
void RenderServicesImpl::ResetRenderEffects()
{
    if (RenderEffects* effects = SceneRenderEffects())
        effects->ResetEffects();
}

// ---- render effects ----

ReferenceTarget* RenderServicesImpl::NewRenderEffects()
{
    return new RenderEffects();
}

ClassDesc* RenderServicesImpl::GetRenderEffectsClassDesc()
{
    return GetRenderEffectsClass();
}

void RenderServicesImpl::AddRenderEffect(ReferenceTarget* effect)
{
    RenderEffects* effects = SceneRenderEffects();
    // The superclass test guards the cast to Effect; null and objects of another kind are ignored.
    if (effects && effect && effect->SuperClassID() == RENDER_EFFECT_CLASS_ID)
        effects->AddEffect(static_cast<Effect*>(effect));
}

ClassDesc* RenderServicesImpl::GetRenderElementMgrClassDesc()
{
    return GetRenderElementMgrClass();
}

// The element manager is reached through the environment, so without either of them the element is
// not added. The element itself is passed on as it came, null included.
void RenderServicesImpl::AddRenderElement(ReferenceTarget* element)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    RenderElementMgr* manager = environment ? environment->GetCurrentRenderElementMgr() : nullptr;
    if (manager)
        manager->AddRenderElementChecked(element);
}

int RenderServicesImpl::RenderEffectsCount()
{
    RenderEffects* effects = SceneRenderEffects();
    return effects ? effects->NumEffects() : 0;
}

Effect* RenderServicesImpl::RenderEffectsGet(int index)
{
    RenderEffects* effects = SceneRenderEffects();
    return effects ? effects->GetEffect(index) : nullptr;
}

// Replaces an existing entry and does not extend the list: with three effects the indices 0 to 2
// are accepted and 3 answers 0. The effect pointer is passed on untested.
int RenderServicesImpl::RenderEffectsSet(int index, Effect* effect)
{
    RenderEffects* effects = SceneRenderEffects();
    if (!effects || index < 0 || index >= effects->NumEffects())
        return 0;
    effects->SetEffect(index, effect);
    return 1;
}

// Answers the number of effects read after the addition. 0 stands for a missing effects object or
// a null effect.
int RenderServicesImpl::RenderEffectsAppend(Effect* effect)
{
    RenderEffects* effects = SceneRenderEffects();
    if (!effects || !effect)
        return 0;
    effects->AddEffect(effect);
    return effects->NumEffects();
}

int RenderServicesImpl::RenderEffectsDelete(int index)
{
    RenderEffects* effects = SceneRenderEffects();
    return effects ? effects->DeleteEffect(index) : 0;
}

void RenderServicesImpl::ShowEffectsDialog(HWND owner)
{
    if (RenderEffects* effects = SceneRenderEffects())
        effects->ShowEffectsDialog(owner);
}

// The argument is the gizmo node the effect is asked to edit.
int RenderServicesImpl::RenderEffectsEdit(Effect* effect, INT_PTR argument)
{
    RenderEffects* effects = SceneRenderEffects();
    if (!effects || !effect)
        return 0;
    // INT_PTR is as wide as a pointer, so the node address passes through it whole. The 1 returned
    // below says that the request was passed on, not that the gizmo was changed.
    effects->EditEffectGizmo(effect, reinterpret_cast<INode*>(argument));
    return 1;
}

void RenderServicesImpl::StartEffectsInteractiveUpdate()
{
    // Used only as a test: the update is not started for a scene that has no effects object.
    if (SceneRenderEffects())
        StartRenderEffectsInteractiveUpdate();
}

// The program has no environment dialog; the effects dialog closes.
void RenderServicesImpl::CloseEnvironmentAndEffectsDialogs()
{
    CloseRenderEffectsDialog();
}

// Shows the same radiosity panel that CloseRadiosityPanel takes down on a reset and at shutdown.
void RenderServicesImpl::ShowPluginPanel(HWND owner)
{
    GetRadiosityPanel().Show(owner);
}

HWND RenderServicesImpl::GetRenderEnvironmentWindow()
{
    return nullptr;
}

IOResult RenderServicesImpl::SaveRenderGlobals(ISave* isave)
{
    return SaveRenderGlobalsChunks(isave);
}

IOResult RenderServicesImpl::LoadRenderGlobals(ILoad* iload)
{
    return LoadRenderGlobalsChunks(iload);
}

// Resets the dialog's live settings through a reference, whereas GetCurrentRenderSettings of this
// class hands out a copy.
void RenderServicesImpl::ResetCurrentRenderSettings()
{
    GetRenderDialog().GetCurrentRenderSettings().FullReset();
}

// ---- commands ----

int RenderServicesImpl::RenderScene(HWND window, int preview, int extra)
{
    return RunRenderScene(window, preview, extra);
}

void RenderServicesImpl::RenderLastView(HWND owner)
{
    RunRenderLastView(owner);
}

// Commands 40026 and 60010 open the render dialog; 40049, the one of the
// three with no menu item of its own, opens its viewport render variant,
// which nothing else would open.
void RenderServicesImpl::OpenRenderDialog(HWND owner, int command)
{
    constexpr int kViewportRenderDialogCommand = 40049;
    // Any command other than 40049, known or not, opens the ordinary dialog.
    OpenRenderDialogWindow(owner, command == kViewportRenderDialogCommand);
}

void RenderServicesImpl::RefreshRenderDialog()
{
    RefreshRenderDialogWindow();
}

void RenderServicesImpl::CloseRenderDialog()
{
    CloseRenderDialogWindow();
}

void RenderServicesImpl::UpdateRenderDialogTimeRange()
{
    UpdateRenderDialogWindowTimeRange();
}

BOOL RenderServicesImpl::IsRenderBusy()
{
    // The leading :: picks the free function. Without it the name would find this method first,
    // and the call would recurse without end. The same holds for the other calls here that are
    // written this way.
    return ::IsRenderBusy();
}

void RenderServicesImpl::EnterRenderBusy()
{
    ::EnterRenderBusy();
}

void RenderServicesImpl::LeaveRenderBusy()
{
    ::LeaveRenderBusy();
}

Renderer* RenderServicesImpl::GetDefaultRenderer()
{
    return ::GetDefaultRenderer();
}

// Null when the scene has no environment. There is no fallback to GetDefaultRenderer, so a caller
// that needs a renderer must choose one itself.
Renderer* RenderServicesImpl::GetSceneCurrentRenderer()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetCurrentRenderer() : nullptr;
}

// The same renderer under its base type, null included.
ReferenceTarget* RenderServicesImpl::RenderEnvGetCurrentRenderer()
{
    return GetSceneCurrentRenderer();
}

int RenderServicesImpl::ConfirmOutputFile(const char* path)
{
    return ::ConfirmOutputFile(path);
}

int RenderServicesImpl::GetRenderGlobalsWord0()
{
    return GetRenderGlobals().word0;
}

// Puts the service object in place first, then registers the abort check and scene plugin
// interfaces.
void InstallRenderSubsystem()
{
    InstallRenderServices(&s_renderServices);
    RegisterCheckAbortInterface();
    RegisterScenePluginInterfaces();
}

// The order matters. The windows close while the services are still installed, so anything they
// call on the way out finds them. The services are then withdrawn before the render dialog is
// freed, because several of their methods reach into it through GetRenderDialog.
void ShutdownRenderSubsystem()
{
    CloseRenderEffectsDialog();
    CloseRadiosityPanel();
    ClearExposureControlCallbacks();
    InstallRenderServices(nullptr);
    FreeRenderDialog();
    FreePreviewCodecConfig();
}

// ---- session ----

void RenderServicesImpl::ShowRenderFrameBuffer()
{
    GetRenderSession().ShowFrameBuffer();
}

// Only looks at the pointer; it neither creates nor shows a frame buffer.
BOOL RenderServicesImpl::HasRenderFrameBuffer()
{
    return GetRenderSession().GetFrameBuffer() != nullptr;
}

void RenderServicesImpl::FreeRenderFrameBuffer()
{
    GetRenderSession().FreeFrameBuffer();
}
