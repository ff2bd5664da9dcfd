/*
 * Publishes a set of application functions to scripts and runs them when they are called.
 * ConstructKivOpsInterface fills one static ApplicationInterface with the descriptor that names
 * the functions, their parameters and their results. A call enters through DispatchFunction;
 * DispatchKivOpsFunction then checks the parameter count and tries first the functions that give a
 * value, then those that give none. Parameters are read by position, so the descriptor,
 * KivRequiredParams and the two dispatch switches have to change together.
 */
#include <app/KivOps.h>

#include <app/ApplicationInterface.h>
#include <app/MainWindowOps.h>

#include <services/ModeServices.h>

#include <baskel/Assert.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/services/SceneState.h>
#include <pixmor/BitmapManager.h>
#include <tessal/Point3.h>

namespace {

// Enumeration ids of the descriptor.
constexpr int kKivCloneTypeEnum = 3;
constexpr int kKivSelectionMethodEnum = 4;

// The one function that runs as an action.
constexpr DWORD kKivActionFunction = FP_ACTION;

const FPValue& KivParam(FPParams* params, int i)
{
    return FPParamsGetValue(params, i);
}

// The parameters each function reads, in order; a call with fewer is
// refused before any is read.
int KivRequiredParams(FunctionID fid)
{
    // Each count is one more than the highest index the function reads: CloneNodes reads
    // parameters 0 to 5 and so needs 6. Functions without parameters and unknown ids both answer
    // 0; the unknown ones are turned away later by the dispatchers.
    switch (fid) {
    case kKivCanImportBitmap:
    case kKivSetTransparencyDisplay:
    case kKivLoadCUIFile:
    case kKivGetNodeByHandle:
    case kKivActivateSetKeyMode:
        return 1;
    case kKivCollapseNode:
    case kKivSetSelectionType:
        return 2;
    case kKivCollapseNodeTo:
        return 3;
    case kKivCloneNodes:
        return 6;
    default:
        return 0;
    }
}

Point3 KivPointParam(FPParams* params, int i)
{
    // A null point pointer counts as a zero offset; otherwise three floats are read from it.
    const float* p = KivParam(params, i).p3;
    return p ? Point3(p[0], p[1], p[2]) : Point3(0.0f, 0.0f, 0.0f);
}

// A table passed by reference; an out table the script did not give is
// filled into `spare` and dropped.
INodeTab& KivTableParam(FPParams* params, int i, INodeTab& spare)
{
    // The pointer is cast unchecked, so use this only for parameters the descriptor declares as
    // node tables. The answer may refer to `spare`, which therefore has to outlive its use.
    auto* table = static_cast<INodeTab*>(KivParam(params, i).ptr);
    return table ? *table : spare;
}

BOOL CloneNodesForKivOps(FPParams* params)
{
    // The clone goes through the registered core interface, not the `ip` the dispatcher was given,
    // and answers FALSE when there is none.
    Interface* registered = GetCOREInterface();
    if (!registered)
        return FALSE;
    // One spare for each table parameter, so that missing tables never share storage and an output
    // cannot overwrite the input list.
    INodeTab noNodes, noActual, noNew;
    return registered->CloneNodes(KivTableParam(params, 0, noNodes), KivPointParam(params, 1),
                                  KivParam(params, 2).b ? 1 : 0, KivParam(params, 3).AsInt(),
                                  KivTableParam(params, 4, noActual), KivTableParam(params, 5, noNew));
}

// The set-key buffers: the program's handler stack once one is registered,
// else the modes' own commit and revert.
void ActivateSetKeyModeForKivOps(BOOL on)
{
    if (SetKeyHandlerStack* stack = GetSetKeyHandlerStack())
        stack->ActivateSetKeyMode(on);
}

void CommitSetKeysForKivOps()
{
    if (SetKeyHandlerStack* stack = GetSetKeyHandlerStack())
        stack->AllTracksCommitSetKeyBuffer();
    else
        CommitSetKeys();
}

void RevertSetKeysForKivOps()
{
    if (SetKeyHandlerStack* stack = GetSetKeyHandlerStack())
        stack->AllTracksRevertSetKeyBuffer();
    else
        RevertSetKeys();
}

BOOL SetKeyBufferPresentForKivOps()
{
    // Without a handler stack the answer is FALSE.
    SetKeyHandlerStack* stack = GetSetKeyHandlerStack();
    return stack ? stack->AllTracksSetKeyBufferPresent() : FALSE;
}

void LoadKivBool(FPValue& result, BOOL value)
{
    result.Load(TYPE_BOOL, static_cast<int>(value));
}

// The functions that give a value; false for an id it does not know.
bool DispatchKivValueFunction(Interface& ip, FunctionID fid, FPValue& result, FPParams* params)
{
    // Ids handled here must stay out of DispatchKivVoidFunction, which is tried only after this
    // one answers false.
    switch (fid) {
    case kKivCanImportBitmap:
        LoadKivBool(result, ip.canImportBitmap(KivParam(params, 0).AsString()));
        return true;
    case kKivSetTransparencyDisplay:
        // Scripts pass the level as an integer, while the interface takes a float.
        LoadKivBool(result, ip.setActiveViewportTransparencyDisplay(static_cast<float>(KivParam(params, 0).AsInt())));
        return true;
    case kKivLoadCUIFile:
        LoadKivBool(result, LoadCUILayoutFile(KivParam(params, 0).AsString()));
        return true;
    case kKivCollapseNodeTo:
        LoadKivBool(result,
                    ip.CollapseNodeTo(KivParam(params, 0).n, KivParam(params, 1).AsInt(), KivParam(params, 2).AsInt()));
        return true;
    case kKivCloneNodes:
        // Loaded as TYPE_bool, the result type the descriptor declares for CloneNodes, unlike the
        // TYPE_BOOL results around it.
        result.Load(TYPE_bool, CloneNodesForKivOps(params) ? 1 : 0);
        return true;
    case kKivSetSelectionType:
        LoadKivBool(result, ip.setSelectionType(KivParam(params, 0).AsInt(), KivParam(params, 1).AsInt()));
        return true;
    case kKivGetNodeByHandle:
        // The cast to the base class comes before loading, so that the stored pointer really is
        // the ReferenceTarget that TYPE_REFTARG announces. A null node stays null.
        result.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(ip.getNodeByHandle(KivParam(params, 0).d)));
        return true;
    // The plain function and the getter of the trackbar property share one answer.
    case kKivGetTrackBar:
    case kKivTrackBarProperty:
        result.Load(TYPE_INTERFACE, ip.getTrackBar());
        return true;
    case kKivSetKeyBufferPresent:
        LoadKivBool(result, SetKeyBufferPresentForKivOps());
        return true;
    default:
        return false;
    }
}

// The functions that give nothing; false for an id it does not know.
bool DispatchKivVoidFunction(Interface& ip, FunctionID fid, FPParams* params)
{
    // These cases leave the caller's result untouched, since this function is not even given it.
    switch (fid) {
    case kKivDisplayCameraMultiPass:
        ip.displayActiveCameraViewWithMultiPassEffect();
        return true;
    case kKivCollapseNode:
        ip.CollapseNode(KivParam(params, 0).n, KivParam(params, 1).AsInt());
        return true;
    case kKivActivateSetKeyMode:
        ActivateSetKeyModeForKivOps(KivParam(params, 0).AsInt());
        return true;
    case kKivCommitSetKeyBuffer:
        CommitSetKeysForKivOps();
        return true;
    case kKivRevertSetKeyBuffer:
        RevertSetKeysForKivOps();
        return true;
    default:
        return false;
    }
}

// clang-format off
void LoadKivOpsDescriptor(ApplicationInterface& kivOps)
{
    // Static, so that the address passed as the default offset stays valid after this function
    // returns.
    static const float kNoOffset[3] = {0.0f, 0.0f, 0.0f};
    const ParamType2 nodeTable = TYPE_INODE | TYPE_TAB | TYPE_BY_REF;
    // The list is read by position and the compiler cannot check it. Each function gives its id,
    // name, result type, flags and parameter count, followed by exactly that many parameters.
    // Enumerations work alike: the clone type announces 3 and lists copy, instance and reference.
    // The selection method announces 4 names for only two values, window and rightToLeft being 0,
    // crossing and leftToRight 1.
    kivOps.load_descriptor(kKivOpsInterfaceId, "kivOps", 0, nullptr, FP_CORE,
        kKivCanImportBitmap, "canImportBitmap", 0, TYPE_BOOL, 0, 1,
            "fileName", 0, TYPE_STRING,
        kKivDisplayCameraMultiPass, "displayActiveCameraViewWithMultiPassEffect", 0, TYPE_VOID, kKivActionFunction, 0,
        kKivSetTransparencyDisplay, "setActiveViewportTransparencyDisplay", 0, TYPE_VOID, 0, 1,
            "transparencyLevel", 0, TYPE_INT,
        kKivLoadCUIFile, "loadCUIFile", 0, TYPE_BOOL, 0, 1,
            "fileName", 0, TYPE_STRING,
        kKivCollapseNode, "CollapseNode", 0, TYPE_VOID, 0, 2,
            "node", 0, TYPE_INODE,
            "noWarning", 0, TYPE_BOOL,
        kKivCollapseNodeTo, "CollapseNodeTo", 0, TYPE_BOOL, 0, 3,
            "node", 0, TYPE_INODE,
            "modIndex", 0, TYPE_INDEX,
            "noWarning", 0, TYPE_BOOL,
        kKivCloneNodes, "CloneNodes", 0, TYPE_bool, 0, 6,
            "nodes", 0, nodeTable, f_inOut, FPP_IN_PARAM,
            "offset", 0, TYPE_POINT3 | TYPE_BY_VAL, f_keyArgDefault, kNoOffset,
            "expandHierarchy", 0, TYPE_bool, f_keyArgDefault, 0,
            "cloneType", 0, TYPE_ENUM, kKivCloneTypeEnum, f_keyArgDefault, 0,
            "actualNodeList", 0, nodeTable, f_inOut, FPP_OUT_PARAM, f_keyArgDefault, nullptr,
            "newNodes", 0, nodeTable, f_inOut, FPP_OUT_PARAM, f_keyArgDefault, nullptr,
        kKivSetSelectionType, "setSelectionType", 0, TYPE_BOOL, 0, 2,
            "auto", 0, TYPE_BOOL,
            "method", 0, TYPE_ENUM, kKivSelectionMethodEnum,
        kKivGetNodeByHandle, "getNodeByHandle", 0, TYPE_REFTARG, 0, 1,
            "handle", 0, TYPE_DWORD,
        kKivGetTrackBar, "getTrackBar", 0, TYPE_INTERFACE, 0, 0,
        kKivActivateSetKeyMode, "activateSetKeyMode", 0, TYPE_VOID, 0, 1,
            "onOff", 0, TYPE_BOOL,
        kKivCommitSetKeyBuffer, "allTracksCommitSetKeyBuffer", 0, TYPE_VOID, 0, 0,
        kKivRevertSetKeyBuffer, "allTracksRevertSetKeyBuffer", 0, TYPE_VOID, 0, 0,
        kKivSetKeyBufferPresent, "allTracksSetKeyBufferPresent", 0, TYPE_BOOL, 0, 0,
        properties,
            kKivTrackBarProperty, FP_NO_FUNCTION, "trackbar", 0, TYPE_INTERFACE,
        enums,
            kKivCloneTypeEnum, 3, "copy", 0, "instance", 1, "reference", 2,
            kKivSelectionMethodEnum, 4, "window", 0, "crossing", 1, "leftToRight", 1, "rightToLeft", 0,
        p_end);
}
// clang-format on

} // namespace

Interface* ConstructKivOpsInterface()
{
    static ApplicationInterface s_kivOps;
    // The comma expression loads the descriptor while the static is initialised, so it happens
    // once, on the first call and after s_kivOps is constructed. Later calls just answer the same
    // object.
    static const bool s_loaded = (LoadKivOpsDescriptor(s_kivOps), true);
    (void)s_loaded;
    return &s_kivOps;
}

int DispatchKivOpsFunction(Interface& ip, FunctionID fid, FPValue& result, FPParams* params)
{
    // Only the low 16 bits pick the function, so a wider id whose low half is 10 would run
    // CollapseNode.
    const FunctionID id = static_cast<short>(fid);
    const int required = KivRequiredParams(id);
    // A null `params` is accepted only for functions that need none. Extra parameters are let
    // through and ignored.
    if (required > 0 && (!params || params->Count() < required)) {
        DbgAssert(!"a published function was called without its parameters");
        return FPS_NO_SUCH_FUNCTION;
    }
    // The second dispatcher runs only when the first does not know the id, so one call never runs
    // two functions.
    if (DispatchKivValueFunction(ip, id, result, params) || DispatchKivVoidFunction(ip, id, params))
        return FPS_OK;
    return FPS_NO_SUCH_FUNCTION;
}

// Passes itself as the interface, so the functions run on the object the script called. The time
// is not used.
int ApplicationInterface::DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params)
{
    return DispatchKivOpsFunction(*this, fid, result, params);
}

BOOL ApplicationInterface::canImportBitmap(const char* name)
{
    // A missing bitmap manager or a null name answers FALSE before CanImport is reached.
    return TheManager && name && TheManager->CanImport(name);
}
