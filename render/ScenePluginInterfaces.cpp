/*
 * Publishes the scene's exposure control and radiosity to scripts and plug-ins. Both are kept by
 * the render environment, and the two interfaces reach them through the same getters and setters
 * as C++ callers, so a script's change to the exposure control runs the callbacks too. The
 * callbacks share one table: while they run, an entry is only marked as removed, and the outermost
 * change erases the marked ones when its pass ends. RegisterScenePluginInterfaces builds and
 * registers the interfaces.
 */
#include <render/ScenePluginInterfaces.h>

#include <render/PluginSelectorPanel.h>
#include <render/RenderEnvironment.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/FPStatus.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Interface.h>

#include <algorithm>
#include <vector>

namespace {

const Interface_ID kSceneExposureControlId(0x1563269c, 0x7ec41d84);
const Interface_ID kSceneRadiosityId(0x06711e7a, 0x5b504baa);

// Ties each member in the descriptions below to its case in DispatchFunction. Both interfaces use
// these ids; the exposure control needs just 3 and 4.
enum ScenePluginFunction {
    kShowPanelFunction = 0,
    kClosePanelFunction = 1,
    kMinimizePanelFunction = 2,
    kGetPluginFunction = 3,
    kSetPluginFunction = 4,
};

// Descriptions of the interfaces and their members, and the refusals.
constexpr int kRadiosityPropertyText = 65001;
constexpr int kExposurePropertyText = 65002;
constexpr int kShowPanelText = 65008;
constexpr int kClosePanelText = 65009;
constexpr int kMinimizePanelText = 65010;
constexpr int kNotAnExposureControl = 65011;
constexpr int kNotARadiosity = 65012;
constexpr int kExposureInterfaceText = 65018;
constexpr int kRadiosityInterfaceText = 65019;

// One registration, identified by proc and param together, so one procedure may be registered with
// several parameters. A removed entry keeps its slot but is skipped.
struct ExposureCallback {
    ExposureControlChangedProc proc;
    void* param;
    bool removed;
};

// While busy is set, entries must not be erased, because a running pass walks the table by index
// and would miss or repeat one.
struct ExposureCallbacks {
    std::vector<ExposureCallback> table;
    bool busy = false;
};

// The table is built on the first call, so registering also works during another file's static
// initialisation.
ExposureCallbacks& Callbacks()
{
    static ExposureCallbacks s_callbacks;
    return s_callbacks;
}

// Null passes, as having no plug-in is a valid setting.
bool OfSuperClass(ReferenceTarget* target, SClass_ID superClass)
{
    return !target || target->SuperClassID() == superClass;
}

// Reads the pointer only when the type says the value holds a reference target or a node; any
// other type counts as none.
ReferenceTarget* TargetOf(const FPValue& value)
{
    return BaseParamType(value.type) == TYPE_REFTARG || BaseParamType(value.type) == TYPE_INODE ? value.r : nullptr;
}

// Refuses a value that is neither none nor a plug-in of its super class,
// with the owner's text.
class SuperClassValidator : public FPValidator {
  public:
    SuperClassValidator(SClass_ID superClass, int refusal) : m_superClass(superClass), m_refusal(refusal) {}
    bool Validate(FPInterface*, FunctionID, int, FPValue& value, CStr& message) override
    {
        if (OfSuperClass(TargetOf(value), m_superClass))
            return true;
        // The text is looked up at the moment of refusal; the validator itself holds only its
        // string id.
        message = getResMgr()->getString(m_refusal);
        return false;
    }

  private:
    SClass_ID m_superClass;
    int m_refusal;
};

// The interface descriptions keep the addresses of these two, so they must live as long as the
// interfaces do.
SuperClassValidator s_exposureValidator(EXPOSURE_CONTROL_CLASS_ID, kNotAnExposureControl);
SuperClassValidator s_radiosityValidator(RADIOSITY_CLASS_ID, kNotARadiosity);

class SceneExposureControlInterface : public FPInterfaceDesc {
  public:
    // clang-format off
    SceneExposureControlInterface()
        : FPInterfaceDesc(kSceneExposureControlId, "SceneExposureControl", kExposureInterfaceText, nullptr, FP_CORE,
                          properties,
                              kGetPluginFunction, kSetPluginFunction, "exposureControl", kExposurePropertyText,
                                  TYPE_REFTARG, f_validator, &s_exposureValidator,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        switch (fid) {
        case kGetPluginFunction:
            result.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(GetSceneExposureControl()));
            return FPS_OK;
        case kSetPluginFunction: {
            ReferenceTarget* target = TargetOf(FPParamsGetValue(params, 0));
            // The static_cast does no check of its own, so the super class is tested here even
            // though the property has a validator.
            if (OfSuperClass(target, EXPOSURE_CONTROL_CLASS_ID))
                SetSceneExposureControl(static_cast<ExposureControl*>(target));
            return FPS_OK;
        }
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
};

// Besides the radiosity property, this publishes three functions without parameters that drive the
// radiosity panel.
class SceneRadiosityInterface : public FPInterfaceDesc {
  public:
    // clang-format off
    SceneRadiosityInterface()
        : FPInterfaceDesc(kSceneRadiosityId, "SceneRadiosity", kRadiosityInterfaceText, nullptr, FP_CORE,
                          kShowPanelFunction, "showPanel", kShowPanelText, TYPE_VOID, 0, 0,
                          kClosePanelFunction, "closePanel", kClosePanelText, TYPE_VOID, 0, 0,
                          kMinimizePanelFunction, "minimizePanel", kMinimizePanelText, TYPE_VOID, 0, 0,
                          properties,
                              kGetPluginFunction, kSetPluginFunction, "radiosity", kRadiosityPropertyText,
                                  TYPE_REFTARG, f_validator, &s_radiosityValidator,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        switch (fid) {
        case kShowPanelFunction: {
            // Without a core interface the panel is shown with no parent window.
            Interface* core = GetCOREInterface();
            GetRadiosityPanel().Show(core ? core->GetMainWindow() : nullptr);
            return FPS_OK;
        }
        case kClosePanelFunction:
            GetRadiosityPanel().Close();
            return FPS_OK;
        case kMinimizePanelFunction:
            GetRadiosityPanel().Minimize();
            return FPS_OK;
        case kGetPluginFunction:
            result.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(GetSceneRadiosity()));
            return FPS_OK;
        case kSetPluginFunction: {
            ReferenceTarget* target = TargetOf(FPParamsGetValue(params, 0));
            // Same guard as for the exposure control: the cast is valid only for null or a target
            // of the radiosity super class.
            if (OfSuperClass(target, RADIOSITY_CLASS_ID))
                SetSceneRadiosity(static_cast<RadiosityEffect*>(target));
            return FPS_OK;
        }
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
};

} // namespace

ExposureControl* GetSceneExposureControl()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetExposureControl() : nullptr;
}

void SetSceneExposureControl(ExposureControl* exposure)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // With no environment nothing changes, so no callback is told.
    if (!environment)
        return;
    // Must be read before the set, which replaces it. The two are not compared, so setting the
    // same control again still runs the callbacks.
    ExposureControl* before = environment->GetExposureControl();
    environment->SetExposureControl(exposure);
    ExposureCallbacks& callbacks = Callbacks();
    // A nested change (a callback setting another control) calls everyone
    // again but leaves the clean-up to the outer one.
    const bool outer = !callbacks.busy;
    callbacks.busy = true;
    // Counts down by index, since a callback may register another and make the vector reallocate.
    // With 3 entries i runs 2, 1, 0; one added meanwhile lands at 3 and this pass does not reach
    // it.
    for (size_t i = callbacks.table.size(); i-- > 0;) {
        if (i >= callbacks.table.size() || callbacks.table[i].removed)
            continue;
        // A copy, because a reference into the table would dangle if the callback's own
        // registration moved the vector's storage.
        const ExposureCallback call = callbacks.table[i];
        call.proc(exposure, before, call.param);
    }
    if (!outer)
        return;
    // Entries marked during this pass or a nested one go now, when no loop is using their indexes
    // any more.
    callbacks.table.erase(std::remove_if(callbacks.table.begin(), callbacks.table.end(),
                                         [](const ExposureCallback& entry) { return entry.removed; }),
                          callbacks.table.end());
    callbacks.busy = false;
}

void RegisterExposureControlCallback(ExposureControlChangedProc proc, void* param)
{
    ExposureCallbacks& callbacks = Callbacks();
    if (!proc)
        return;
    // Marked entries are searched too, so a revived pair keeps its old place in the calling order.
    for (ExposureCallback& entry : callbacks.table) {
        if (entry.proc == proc && entry.param == param) {
            // Registered again while its removal waits for the calls to end.
            entry.removed = false;
            return;
        }
    }
    callbacks.table.push_back({proc, param, false});
}

void UnRegisterExposureControlCallback(ExposureControlChangedProc proc, void* param)
{
    ExposureCallbacks& callbacks = Callbacks();
    for (size_t i = 0; i < callbacks.table.size(); ++i) {
        ExposureCallback& entry = callbacks.table[i];
        if (entry.proc != proc || entry.param != param || entry.removed)
            continue;
        // During a pass the entry is only marked; otherwise it is erased at once, and the return
        // below keeps the loop from using the invalidated reference.
        if (callbacks.busy)
            entry.removed = true;
        else
            callbacks.table.erase(callbacks.table.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

RadiosityEffect* GetSceneRadiosity()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetRadiosity() : nullptr;
}

void SetSceneRadiosity(RadiosityEffect* radiosity)
{
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->SetRadiosity(radiosity);
}

void RegisterScenePluginInterfaces()
{
    // The interfaces are built on the first call and last until the program ends. Calling again is
    // harmless, as one already found under its id is not registered twice.
    static SceneExposureControlInterface s_exposure;
    static SceneRadiosityInterface s_radiosity;
    if (GetCOREInterface(kSceneExposureControlId) != &s_exposure)
        RegisterCOREInterface(&s_exposure);
    if (GetCOREInterface(kSceneRadiosityId) != &s_radiosity)
        RegisterCOREInterface(&s_radiosity);
}

void ClearExposureControlCallbacks()
{
    ExposureCallbacks& callbacks = Callbacks();
    // When called from inside a callback, the table must keep its size; marking every entry stops
    // the remaining calls, and the outermost change then erases them.
    if (callbacks.busy) {
        for (ExposureCallback& entry : callbacks.table)
            entry.removed = true;
        return;
    }
    callbacks.table.clear();
}
