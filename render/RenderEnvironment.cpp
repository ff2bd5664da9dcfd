/*
 * Holds a scene's render environment as numbered references: renderers and element managers by
 * mode, the environment map, the colour and level controllers, radiosity, exposure and the
 * atmospherics. The setters go through ReplaceReference to SetReference, where a target's type is
 * checked before its slot takes it. Renderers and element managers are also entered in the one
 * RenderDialog, which several environments may share, so an environment clears there just what it
 * put there itself. Changes to the light values empty the scene light caches, either when a
 * controller is replaced or when NotifyRefChanged reports one. Sub-animatables have a numbering of
 * their own, which SubNumToRefNum translates.
 */
#include <render/RenderEnvironment.h>

#include <render/PluginSelectorPanel.h>
#include <render/RenderDialog.h>
#include <render/RenderElementMgr.h>

#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <services/AppShellServices.h>
#include <services/MtlEditorServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/ParamDimension.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/ids.h>
#include <orvane/services/SceneState.h>

namespace {

const Class_ID kRenderEnvironmentClassID(0xEE448B23, 0);
constexpr SClass_ID kRenderEnvironmentSuperClass = 0x1010;
const Class_ID kRenderEnvironmentDefaultRendererClassID(1, 0);
const Class_ID kMultiMaterialCompatClassID(0xC80, 0);
const char kRenderEnvironmentClassName[] = "RenderEnvironment";

// A reference in the map's dependents of one of these kinds means a
// material or map uses it.
constexpr SClass_ID kMaterialSuperClass = MATERIAL_CLASS_ID;
constexpr SClass_ID kTexmapSuperClass = TEXMAP_CLASS_ID;

// Indexed by sub-animatable number, so the order must follow the kEnvSub constants used in
// SubAnim.
constexpr int kSubAnimNameIds[kEnvSubFirstAtmospheric] = {30366, 30367, 30292, 10241, 10242, 65001, 65002};
// The same index leads to the reference number here; -1 marks the entries that take no controller:
// the map, radiosity and exposure.
constexpr int kSubAnimRefs[kEnvSubFirstAtmospheric] = {
    kEnvRefAmbient, kEnvRefBackground, -1, kEnvRefTint, kEnvRefTintLevel, -1, -1};

// Answer to a parameter dimension query that hands back a dimension.
constexpr RefResult kDimensionGiven = 3;
// The environment map tells its users it is to be shown.
constexpr RefMessage kEnvMapUseMessage = 0xF7;

const Color kDefaultAmbient(0.0f, 0.0f, 0.0f);
const Color kDefaultBackground(0.0f, 0.0f, 0.0f);
const Color kDefaultTint(1.0f, 1.0f, 1.0f);
constexpr float kDefaultTintLevel = 1.0f;

// Renderer references share their numbers with the render modes: SetRendererForMode passes a mode
// as a reference, and SetReference uses the reference as dialog slot and array index. The two sets
// of constants have to stay equal.
bool IsRendererRef(int i)
{
    return i >= kEnvRefProductionRenderer && i <= kEnvRefLiveShadeRenderer;
}

class RenderEnvironmentClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new RenderEnvironment(); }
    const char* ClassName() override { return kRenderEnvironmentClassName; }
    SClass_ID SuperClassID() override { return kRenderEnvironmentSuperClass; }
    Class_ID ClassID() override { return kRenderEnvironmentClassID; }
    const char* Category() override { return ""; }
};

RenderEnvironmentClassDesc s_classDesc;

// Climbs from the target through its dependents, then through theirs. For a map held by a helper
// object that a material holds, the first level meets the helper and the second finds the
// material.
bool UsedByMaterialOrMap(ReferenceTarget* target, int depth = 0)
{
    // Reference chains are short; the bound keeps a damaged graph finite.
    constexpr int kMaxDepth = 64;
    if (depth > kMaxDepth)
        return false;
    DependentIterator it(target);
    while (ReferenceMaker* maker = it.Next()) {
        const SClass_ID sclass = maker->SuperClassID();
        if (sclass == kMaterialSuperClass || sclass == kTexmapSuperClass)
            return true;
        // This class has the general reference target superclass, so the superclass test above
        // doesn't catch it and the class id has to.
        if (sclass == REF_TARGET_CLASS_ID && maker->ClassID() == kMultiMaterialCompatClassID)
            return true;
        // Other makers can't be referenced themselves, so the climb ends at them.
        if (maker->IsRefTarget() && UsedByMaterialOrMap(static_cast<ReferenceTarget*>(maker), depth + 1))
            return true;
    }
    return false;
}

// A reference of another class than its slot's is refused: the slot keeps
// what it held, and the core, seeing the slot did not take the target,
// registers no dependent.  A damaged file must not get an arbitrary object
// run as a controller or an atmospheric.
template <class T> bool StoreTyped(T*& slot, RefTargetHandle target)
{
    // Null is a valid target and clears the slot; false is returned just for a target of the wrong
    // class.
    T* typed = target ? dynamic_cast<T*>(target) : nullptr;
    if (target && !typed)
        return false;
    slot = typed;
    return true;
}

// What a controller slot reads from its controller: a colour (a colour or
// point controller) or a float.
enum ControllerValue { kColourValue, kFloatValue };

// The controller must not be null. Colour and point controllers both pass as colours because
// ControllerColour reads either into a Point3.
bool GivesValue(Control* controller, ControllerValue value)
{
    const SClass_ID sclass = controller->SuperClassID();
    if (value == kFloatValue)
        return sclass == CTRL_FLOAT_CLASS_ID;
    return sclass == CTRL_COLOR_CLASS_ID || sclass == CTRL_POINT3_CLASS_ID;
}

// A controller of the wrong value type would write past the value read.
void StoreController(Control*& slot, RefTargetHandle target, ControllerValue value)
{
    Control* controller = target ? dynamic_cast<Control*>(target) : nullptr;
    // Null passes and empties the slot. A refused controller leaves the old one in place, which
    // AssignController detects by reading the reference back.
    if (target && (!controller || !GivesValue(controller, value)))
        return;
    slot = controller;
}

// Without a controller the result is black and valid stays as the caller gave it.
Color ControllerColour(Control* controller, TimeValue t, Interval& valid)
{
    Point3 value(0.0f, 0.0f, 0.0f);
    if (controller)
        controller->GetValue(t, &value, valid, CTRL_ABSOLUTE);
    return Color(value);
}

void SetControllerColour(Control* controller, TimeValue t, const Color& colour)
{
    if (!controller)
        return;
    Point3 value(colour.r, colour.g, colour.b);
    controller->SetValue(t, &value, 1, CTRL_ABSOLUTE);
}

} // namespace

RenderEnvironment::RenderEnvironment()
{
    // The render dialog's state is the program's one (see the header).
    ReplaceReference(kEnvRefElementsMode0, new RenderElementMgr(kRenderModeProduction));
    NotifyStructureChanged();
    // Storing a manager also enters it in the render dialog's settings for that mode, so
    // constructing an environment makes its managers the current ones.
    ReplaceReference(kEnvRefElementsMode1, new RenderElementMgr(kRenderModeDraft));
    NotifyStructureChanged();
    ReplaceDefaultControllers();
}

RenderEnvironment::~RenderEnvironment()
{
    // This renderer is held by a plain pointer and not as a numbered reference, so nothing else
    // releases it. It lets go of its own references before it is deleted.
    if (m_defaultClassRenderer) {
        m_defaultClassRenderer->DeleteAllRefsFromMe();
        m_defaultClassRenderer->DeleteThis();
    }
}

void RenderEnvironment::ReplaceDefaultControllers()
{
    // The controllers go in first, because the setters below write into whatever controller the
    // slot holds and do nothing for an empty one.
    ReplaceReference(kEnvRefAmbient, NewDefaultColorController());
    ReplaceReference(kEnvRefTint, NewDefaultColorController());
    ReplaceReference(kEnvRefTintLevel, NewDefaultFloatController());
    ReplaceReference(kEnvRefBackground, NewDefaultColorController());
    SetAmbient(0, kDefaultAmbient);
    SetBackground(0, kDefaultBackground);
    SetTint(0, kDefaultTint);
    SetTintLevel(0, kDefaultTintLevel);
}

// ---- identity ----

void RenderEnvironment::GetClassName(CStr& name)
{
    name = kRenderEnvironmentClassName;
}

Class_ID RenderEnvironment::ClassID()
{
    return kRenderEnvironmentClassID;
}

SClass_ID RenderEnvironment::SuperClassID()
{
    return kRenderEnvironmentSuperClass;
}

void RenderEnvironment::DeleteThis()
{
    delete this;
}

// ---- sub-animatables ----

int RenderEnvironment::NumSubs()
{
    // The atmospherics follow the fixed entries, so atmospheric n has the number
    // kEnvSubFirstAtmospheric + n. References use the same scheme with their own base.
    return kEnvSubFirstAtmospheric + NumAtmospherics();
}

Animatable* RenderEnvironment::SubAnim(int i)
{
    switch (i) {
    case kEnvSubAmbient:
        return m_ambient;
    case kEnvSubBackground:
        return m_background;
    case kEnvSubEnvironmentMap:
        return m_map;
    case kEnvSubTint:
        return m_tint;
    case kEnvSubTintLevel:
        return m_tintLevel;
    case kEnvSubRadiosity:
        return m_radiosity;
    case kEnvSubExposure:
        return m_exposure;
    default:
        return GetAtmospheric(i - kEnvSubFirstAtmospheric);
    }
}

CStr RenderEnvironment::SubAnimName(int i)
{
    if (i >= 0 && i < kEnvSubFirstAtmospheric)
        return CStr(getResMgr()->getString(kSubAnimNameIds[i]));
    Atmospheric* atmospheric = GetAtmospheric(i - kEnvSubFirstAtmospheric);
    return atmospheric ? atmospheric->GetName() : CStr();
}

BOOL RenderEnvironment::AssignController(Animatable* control, int subAnim)
{
    const int ref = SubNumToRefNum(subAnim);
    // Entries without a reference accept the call and change nothing.
    if (ref < 0)
        return TRUE;
    Control* controller = control ? dynamic_cast<Control*>(control) : nullptr;
    if (control && !controller)
        return FALSE;
    // Goes through the setters and not straight to ReplaceReference, so that the light caches are
    // emptied and the viewports redrawn.
    switch (ref) {
    case kEnvRefAmbient:
        SetAmbientController(controller);
        break;
    case kEnvRefBackground:
        SetBackgroundController(controller);
        break;
    case kEnvRefTint:
        SetTintController(controller);
        break;
    // Of the reference numbers in kSubAnimRefs just the tint level is left here.
    default:
        SetTintLevelController(controller);
        break;
    }
    // A controller of another value type is refused by the slot.
    return GetReference(ref) == controller ? TRUE : FALSE;
}

int RenderEnvironment::SubNumToRefNum(int subNum)
{
    return subNum >= 0 && subNum < kEnvSubFirstAtmospheric ? kSubAnimRefs[subNum] : -1;
}

int RenderEnvironment::RenderBegin(TimeValue, ULONG)
{
    return 1;
}

ParamDimension* RenderEnvironment::GetParamDimension(int subAnim)
{
    // The same choice of dimension is made for REFMSG_GET_PARAM_DIM in NotifyRefChanged, by target
    // instead of number; the two have to agree.
    switch (subAnim) {
    case kEnvSubAmbient:
    case kEnvSubBackground:
    case kEnvSubTint:
        return stdColor255Dim;
    default:
        return defaultDim;
    }
}

// ---- references ----

int RenderEnvironment::NumRefs()
{
    return kEnvRefFirstAtmospheric + NumAtmospherics();
}

RefTargetHandle RenderEnvironment::GetReference(int i)
{
    switch (i) {
    case kEnvRefProductionRenderer:
    case kEnvRefDraftRenderer:
    case kEnvRefLiveShadeRenderer:
        return m_renderers[i];
    case kEnvRefElementsMode0:
    case kEnvRefElementsMode1:
        return m_elementManagers[i - kEnvRefElementsMode0];
    case kEnvRefEnvironmentMap:
        return m_map;
    case kEnvRefAmbient:
        return m_ambient;
    case kEnvRefBackground:
        return m_background;
    case kEnvRefTint:
        return m_tint;
    case kEnvRefTintLevel:
        return m_tintLevel;
    case kEnvRefRadiosity:
        return m_radiosity;
    case kEnvRefExposure:
        return m_exposure;
    default:
        return GetAtmospheric(i - kEnvRefFirstAtmospheric);
    }
}

// Puts a target into the slot of reference i; null clears it. Returning early means a refusal or
// nothing to do. Cases with a copy in the render dialog update that copy before their own slot,
// because the comparison needs the old value.
void RenderEnvironment::SetReference(int i, RefTargetHandle target)
{
    if (IsRendererRef(i)) {
        Renderer* renderer = target ? dynamic_cast<Renderer*>(target) : nullptr;
        if (target && !renderer)
            return;
        // Nothing to clear: the state is not made for it (a scene going
        // away at shutdown, after the state is freed).
        if (!renderer && !m_renderers[i])
            return;
        RenderDialog& dialog = GetRenderDialog();
        // Clear the dialog's slot only while it still holds what this
        // environment put there: another environment may own it by now.
        if (renderer || dialog.GetRenderer(i) == m_renderers[i])
            dialog.SetRendererSlot(i, renderer);
        m_renderers[i] = renderer;
        return;
    }
    switch (i) {
    case kEnvRefElementsMode0:
    case kEnvRefElementsMode1: {
        // The class id is compared before the static cast, so an object of another class is
        // refused below.
        RenderElementMgr* manager =
            target && target->ClassID() == kRenderElementMgrClassID ? static_cast<RenderElementMgr*>(target) : nullptr;
        if (target && !manager)
            return;
        const int mode = i - kEnvRefElementsMode0;
        RenderElementMgr*& slot = m_elementManagers[mode];
        // As with the renderers, there is nothing to clear, and GetRenderDialog isn't called
        // needlessly.
        if (!manager && !slot)
            return;
        RenderSettings& settings = GetRenderDialog().GetSettings(mode);
        // As with the renderers: clear the settings' pointer only while it is
        // still this environment's manager.
        if (manager || settings.GetElementManager() == slot)
            settings.SetElementManager(manager);
        slot = manager;
        return;
    }
    case kEnvRefEnvironmentMap: {
        if (!StoreTyped(m_map, target))
            return;
        // The slot type is set on the map itself. A map that a material or another map uses keeps
        // its own setting, since the change would show there too.
        if (m_map && !UsedByMaterialOrMap(m_map))
            m_map->RecursInitSlotType(MAPSLOT_ENVIRON);
        return;
    }
    case kEnvRefAmbient:
        StoreController(m_ambient, target, kColourValue);
        return;
    case kEnvRefBackground:
        StoreController(m_background, target, kColourValue);
        return;
    case kEnvRefTint:
        StoreController(m_tint, target, kColourValue);
        return;
    case kEnvRefTintLevel:
        StoreController(m_tintLevel, target, kFloatValue);
        return;
    case kEnvRefRadiosity: {
        // The old plug-in is kept so that the panel hears of real changes alone: a refused target
        // or the same plug-in again leaves it untouched.
        RadiosityEffect* before = m_radiosity;
        StoreTyped(m_radiosity, target);
        // The panel shows the scene's radiosity; another environment only
        // takes back the plug-in the panel shows (it goes with that
        // environment).
        PluginSelectorPanel& panel = GetRadiosityPanel();
        if (m_radiosity != before && (this == SceneRenderEnvironment() || (before && panel.Shown() == before)))
            panel.SetPlugin(m_radiosity);
        return;
    }
    case kEnvRefExposure:
        StoreTyped(m_exposure, target);
        return;
    default: {
        const int index = i - kEnvRefFirstAtmospheric;
        // The list isn't extended here: an atmospheric needs its entry before its reference is
        // set, and a number beyond the end is ignored.
        if (index >= 0 && index < NumAtmospherics())
            StoreTyped(m_atmospherics[static_cast<size_t>(index)], target);
        return;
    }
    }
}

void RenderEnvironment::RescaleWorldUnits(float factor)
{
    // The flag marks this object as done, so reaching it by a second path doesn't scale twice; a
    // factor of 2 would otherwise become 4. It isn't cleared here, so it must be down before the
    // next rescale begins.
    if (TestAFlag(A_WORK1))
        return;
    SetAFlag(A_WORK1);
    for (Renderer* renderer : m_renderers)
        if (renderer)
            renderer->RescaleWorldUnits(factor);
    for (Atmospheric* atmospheric : m_atmospherics)
        if (atmospheric)
            atmospheric->RescaleWorldUnits(factor);
}

RefResult RenderEnvironment::NotifyRefChanged(Interval, RefTargetHandle target, PartID& partID, RefMessage message)
{
    switch (message) {
    case REFMSG_CHANGE:
        // Covers a controller whose value was edited in place, where no reference is replaced. A
        // target that isn't one of the light values is ignored there.
        EmptyLightCacheOf(target);
        if (target && target == m_radiosity && this == SceneRenderEnvironment())
            GetRadiosityPanel().UpdateChecks();
        return REF_SUCCEED;
    case kEnvMapUseMessage:
        if (target && target == m_map)
            m_useMap = TRUE;
        return REF_SUCCEED;
    case REFMSG_GET_PARAM_DIM: {
        // For this message partID carries the address of the caller's dimension pointer, and the
        // answer is written through it. Its width is that of a pointer, hence the cast through
        // ULONG_PTR.
        ParamDimension** dim = reinterpret_cast<ParamDimension**>(static_cast<ULONG_PTR>(partID));
        const bool colour = target && (target == m_ambient || target == m_background || target == m_tint);
        if (dim)
            *dim = colour ? stdColor255Dim : defaultDim;
        return kDimensionGiven;
    }
    case REFMSG_RENDER_ENVIRONMENT:
        RefreshSceneEffectList();
        return REF_SUCCEED;
    default:
        return REF_SUCCEED;
    }
}

// ---- special effect ----

CStr RenderEnvironment::GetName()
{
    return CStr();
}

BOOL RenderEnvironment::Active(TimeValue)
{
    return !TestAFlag(kEffectDisabledFlag);
}

// ---- own operations ----

void RenderEnvironment::NotifyStructureChanged()
{
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

void RenderEnvironment::ShowEnvironmentDialog(HWND)
{
    // The program has no environment dialog.
}

void RenderEnvironment::SetCurrentRenderer(Renderer* renderer)
{
    SetRendererForMode(GetRenderMode(), renderer);
}

void RenderEnvironment::SetProductionRenderer(Renderer* renderer)
{
    SetRendererForMode(kRenderModeProduction, renderer);
}

void RenderEnvironment::SetDraftRenderer(Renderer* renderer)
{
    SetRendererForMode(kRenderModeDraft, renderer);
}

void RenderEnvironment::SetRendererForMode(int mode, Renderer* renderer)
{
    // The mode serves directly as the reference number.
    if (IsRendererRef(mode))
        ReplaceReference(mode, renderer);
    NotifyStructureChanged();
}

Renderer* RenderEnvironment::GetCurrentRenderer()
{
    return GetRendererForMode(GetRenderMode());
}

Renderer* RenderEnvironment::GetProductionRenderer()
{
    return GetRendererForMode(kRenderModeProduction);
}

Renderer* RenderEnvironment::GetDraftRenderer()
{
    return GetRendererForMode(kRenderModeDraft);
}

Renderer* RenderEnvironment::GetRendererForMode(int mode)
{
    // A mode outside the renderer range is answered with the production renderer, which also keeps
    // the index below within the array.
    if (!IsRendererRef(mode))
        mode = kRenderModeProduction;
    // A mode without a renderer gets one of the default class when the
    // class is there.
    if (!m_renderers[mode]) {
        // So a getter may change the references and send a structure notification. When no default
        // renderer can be made, the slot stays empty and the result is null.
        if (Renderer* renderer = CreateDefaultRenderer())
            SetRendererForMode(mode, renderer);
    }
    // Read from the slot and not from the new renderer, because SetReference decides what is
    // stored.
    return m_renderers[mode];
}

Renderer* RenderEnvironment::FindDefaultClassRenderer()
{
    if (m_defaultClassRenderer)
        return m_defaultClassRenderer;
    // Asking for a mode's renderer fills an empty mode with a default one, which may then be the
    // match. A renderer found here belongs to its slot and isn't remembered in
    // m_defaultClassRenderer.
    for (int mode = kRenderModeProduction; mode < kRenderModeCount; ++mode) {
        Renderer* renderer = GetRendererForMode(mode);
        if (renderer && renderer->ClassID() == kRenderEnvironmentDefaultRendererClassID)
            return renderer;
    }
    // Reached when no mode holds the default class. The new renderer is kept for later calls and
    // freed by the destructor; if it is null, the next call searches again.
    m_defaultClassRenderer = CreateDefaultRenderer();
    return m_defaultClassRenderer;
}

void RenderEnvironment::SetRenderMode(int mode)
{
    RenderDialogSetMode(mode);
}

int RenderEnvironment::GetRenderMode()
{
    return GetRenderDialog().GetMode();
}

RenderElementMgr* RenderEnvironment::GetCurrentRenderElementMgr()
{
    return GetRenderElementMgrForMode(GetRenderMode());
}

int RenderEnvironment::SetRenderElementMgrForMode(int mode, RenderElementMgr* manager)
{
    // Live shading has no element manager, so the request is refused with 0 and no notification
    // goes out.
    if (mode == kRenderModeLiveShade)
        return 0;
    // The mode is the offset from kEnvRefElementsMode0 here and the index into m_elementManagers
    // in the getter, so production and draft must keep the order of the two references.
    if (mode == kRenderModeProduction || mode == kRenderModeDraft)
        ReplaceReference(kEnvRefElementsMode0 + mode, manager);
    NotifyStructureChanged();
    return 1;
}

RenderElementMgr* RenderEnvironment::GetRenderElementMgrForMode(int mode)
{
    if (mode != kRenderModeProduction && mode != kRenderModeDraft)
        return nullptr;
    return m_elementManagers[mode];
}

Texmap* RenderEnvironment::GetEnvironmentMap()
{
    return m_map;
}

void RenderEnvironment::SetEnvironmentMap(Texmap* map)
{
    ReplaceReference(kEnvRefEnvironmentMap, map);
    // Setting a map also turns its use on. Clearing it leaves m_useMap alone, which is why
    // ResetToDefaults switches that off itself.
    if (map)
        m_useMap = TRUE;
    NotifyStructureChanged();
    SetSaveRequiredFlag(1);
    if (map) {
        // The map is entered in the scene's material library as well, provided that the scene
        // materials are such a library.
        if (MtlBaseLib* library = dynamic_cast<MtlBaseLib*>(GetSceneMaterials()))
            library->Add(map);
    }
}

Color RenderEnvironment::GetAmbient(TimeValue t, Interval& valid)
{
    return ControllerColour(m_ambient, t, valid);
}

void RenderEnvironment::SetAmbient(TimeValue t, const Color& colour)
{
    SetControllerColour(m_ambient, t, colour);
}

Color RenderEnvironment::GetTint(TimeValue t, Interval& valid)
{
    return ControllerColour(m_tint, t, valid);
}

void RenderEnvironment::SetTint(TimeValue t, const Color& colour)
{
    SetControllerColour(m_tint, t, colour);
}

float RenderEnvironment::GetTintLevel(TimeValue t, Interval& valid)
{
    // Used when there is no controller, and then valid isn't narrowed either.
    float level = kDefaultTintLevel;
    if (m_tintLevel)
        m_tintLevel->GetValue(t, &level, valid, CTRL_ABSOLUTE);
    return level;
}

void RenderEnvironment::SetTintLevel(TimeValue t, float level)
{
    if (m_tintLevel)
        m_tintLevel->SetValue(t, &level, 1, CTRL_ABSOLUTE);
}

Color RenderEnvironment::GetBackground(TimeValue t, Interval& valid)
{
    return ControllerColour(m_background, t, valid);
}

void RenderEnvironment::SetBackground(TimeValue t, const Color& colour)
{
    SetControllerColour(m_background, t, colour);
}

float RenderEnvironment::GetApertureWidth()
{
    // The aperture lives in the render dialog's state and not in this object, so environments
    // share one value. The output format, image aspect and locks below are read from there in the
    // same way.
    return GetRenderDialog().m_workAperture;
}

void RenderEnvironment::SetApertureWidth(float width)
{
    GetRenderDialog().m_workAperture = width;
}

void RenderEnvironment::ReplaceLightController(int ref, Control* controller)
{
    ReplaceReference(ref, controller);
    NotifyStructureChanged();
    // Runs after the replacement, so the controller is found in its slot if the slot took it. A
    // refused controller matches nothing and causes no redraw; neither does the background, which
    // no light cache depends on.
    if (EmptyLightCacheOf(controller))
        GetAppShellServices().RedrawAllViewports();
}

// The scene light list caches what the ambient, tint, level and exposure
// give; a change to one of them empties its cache.  True when one was.
bool RenderEnvironment::EmptyLightCacheOf(ReferenceTarget* target)
{
    // Without this test a null target would match an empty slot and empty a cache for nothing.
    if (!target)
        return false;
    if (target == m_ambient) {
        InvalidateAmbientLightCache();
        return true;
    }
    if (target == m_tint || target == m_tintLevel) {
        InvalidateLightTintCache();
        return true;
    }
    if (target == m_exposure) {
        InvalidateLightLevelCache();
        return true;
    }
    return false;
}

void RenderEnvironment::SetAmbientController(Control* controller)
{
    ReplaceLightController(kEnvRefAmbient, controller);
}

void RenderEnvironment::SetTintController(Control* controller)
{
    ReplaceLightController(kEnvRefTint, controller);
}

void RenderEnvironment::SetTintLevelController(Control* controller)
{
    ReplaceLightController(kEnvRefTintLevel, controller);
}

void RenderEnvironment::SetBackgroundController(Control* controller)
{
    ReplaceLightController(kEnvRefBackground, controller);
}

int RenderEnvironment::GetOutputFormatIndex()
{
    return GetRenderDialog().m_workOutputFormat;
}

float RenderEnvironment::GetImageAspect()
{
    return GetRenderDialog().m_workImageAspect;
}

int RenderEnvironment::GetImageAspectLock()
{
    return GetRenderDialog().m_imageAspectLock;
}

int RenderEnvironment::GetPixelAspectLock()
{
    return GetRenderDialog().m_pixelAspectLock;
}

void RenderEnvironment::SetRadiosity(RadiosityEffect* plugin)
{
    // The radiosity panel isn't told here; SetReference does that when the plug-in changes.
    ReplaceReference(kEnvRefRadiosity, plugin);
}

void RenderEnvironment::SetExposureControl(ExposureControl* plugin)
{
    ReplaceReference(kEnvRefExposure, plugin);
    // Emptied directly, which also covers taking the exposure control away: EmptyLightCacheOf
    // gives false for null.
    InvalidateLightLevelCache();
}

void RenderEnvironment::ResetToDefaults()
{
    SetEnvironmentMap(nullptr);
    m_useMap = FALSE;
    ReplaceDefaultControllers();
    // Removing the first entry moves the rest down, so the same reference number serves in every
    // round; 3 atmospherics take 3 rounds. The reference is dropped while its entry still exists,
    // because SetReference ignores numbers past the end of the list.
    while (!m_atmospherics.empty()) {
        DeleteReference(kEnvRefFirstAtmospheric);
        m_atmospherics.erase(m_atmospherics.begin());
    }
    if (m_radiosity)
        DeleteReference(kEnvRefRadiosity);
    if (m_exposure)
        DeleteReference(kEnvRefExposure);
    // The render dialog keeps its own state outside the references, so it is reset separately.
    ResetRenderDialog();
    NotifyStructureChanged();
}

ClassDesc* GetRenderEnvironmentClass()
{
    return &s_classDesc;
}

RenderEnvironment* SceneRenderEnvironment()
{
    Scene* scene = GetScene();
    ReferenceTarget* target = scene ? scene->refs[SCENE_REF_RENDER_ENVIRONMENT] : nullptr;
    // The class id is checked before the cast. With no scene or another object in the slot the
    // result is null, so a comparison with this, as in SetReference, is simply false.
    if (!target || target->ClassID() != kRenderEnvironmentClassID)
        return nullptr;
    return static_cast<RenderEnvironment*>(target);
}
