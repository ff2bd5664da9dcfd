/*
 * Publishes nodes to scripting as the interface "INode" and routes scripted calls to the BaseNode
 * they are meant for. One static descriptor declares the functions, properties and enumerations. A
 * small part per node, made on first request and kept in a table keyed by the node's address,
 * carries the node pointer. A call enters through the part's DispatchFunction and goes on to
 * DispatchNodeInterface, which tries it as a getter first and as a setter or function second. The
 * table does not watch the nodes, so a node's part has to be freed before the node itself goes.
 */
#include <scene/NodeScript.h>

#include <scene/BaseNode.h>

#include <orvane/INode.h>

#include <memory>
#include <unordered_map>

namespace {

// The descriptor's enumerations.
constexpr int kScaleTypeEnum = 0;
// A TYPE_ENUM property names its list by one of these ids, and the list under `enums` opens with
// the same id.
constexpr int kBoneAxisEnum = 1;
constexpr int kVertexColorEnum = 2;

// The descriptor's flag word: published on objects and a core interface.
constexpr USHORT kNodeInterfaceFlags = FP_MIXIN | FP_CORE;

// The id the scripting part answers itself for besides the node interface's.
const Interface_ID kScriptPartId(0, 3);

// Shared by the stretchTM declaration and the getter that loads it, so that the declared and the
// answered type stay the same.
const ParamType2 kMatrixByValue = TYPE_MATRIX3 | TYPE_BY_VAL;

// The constructor's list is read by position up to p_end, so counts must match what follows them:
// setBoneEnable announces 2 parameters and lists onOff and time. A property gives its getter id,
// then its setter id, with FP_NO_FUNCTION making it read-only, as for stretchTM and handle. An
// enumeration gives its id, its count and then pairs of name and value. A new entry also needs a
// case in DispatchGetter or DispatchSetter, or calling it answers FPS_NO_SUCH_FUNCTION.
class NodeInterfaceDesc : public FPInterfaceDesc {
  public:
    // clang-format off
    NodeInterfaceDesc()
        : FPInterfaceDesc(NODE_FP_INTERFACE_ID, "INode", 0, nullptr, kNodeInterfaceFlags,
                          kNodeSetBoneEnable, "setBoneEnable", 0, TYPE_VOID, 0, 2,
                              "onOff", 0, TYPE_BOOL,
                              "time", 0, TYPE_TIMEVALUE,
                          kNodeRealignBoneToChild, "realignBoneToChild", 0, TYPE_VOID, 0, 0,
                          kNodeResetBoneStretch, "resetBoneStretch", 0, TYPE_VOID, 0, 0,
                          properties,
                              kNodeGetBoneEnable, kNodeSetBoneEnableProp, "boneEnable", 0, TYPE_BOOL,
                              kNodeGetPosTaskWeight, kNodeSetPosTaskWeight, "posTaskWeight", 0, TYPE_FLOAT,
                              kNodeGetRotTaskWeight, kNodeSetRotTaskWeight, "rotTaskWeight", 0, TYPE_FLOAT,
                              kNodeGetBoneAutoAlign, kNodeSetBoneAutoAlign, "boneAutoAlign", 0, TYPE_BOOL,
                              kNodeGetBoneFreezeLength, kNodeSetBoneFreezeLength, "boneFreezeLength", 0, TYPE_BOOL,
                              kNodeGetBoneScaleType, kNodeSetBoneScaleType, "boneScaleType", 0, TYPE_ENUM,
                                  kScaleTypeEnum,
                              kNodeGetStretchTM, FP_NO_FUNCTION, "stretchTM", 0, kMatrixByValue,
                              kNodeGetBoneAxis, kNodeSetBoneAxis, "boneAxis", 0, TYPE_ENUM, kBoneAxisEnum,
                              kNodeGetBoneAxisFlip, kNodeSetBoneAxisFlip, "boneAxisFlip", 0, TYPE_BOOL,
                              kNodeGetPrimaryVisibility, kNodeSetPrimaryVisibility, "primaryVisibility", 0, TYPE_BOOL,
                              kNodeGetSecondaryVisibility, kNodeSetSecondaryVisibility, "secondaryVisibility", 0,
                                  TYPE_BOOL,
                              kNodeGetApplyAtmospherics, kNodeSetApplyAtmospherics, "applyAtmospherics", 0, TYPE_BOOL,
                              kNodeGetVertexColorType, kNodeSetVertexColorType, "vertexColorType", 0, TYPE_ENUM,
                                  kVertexColorEnum,
                              kNodeGetShowVertexColors, kNodeSetShowVertexColors, "showVertexColors", 0, TYPE_INT,
                              kNodeGetShadeVertexColors, kNodeSetShadeVertexColors, "shadeVertexColors", 0, TYPE_INT,
                              kNodeGetHandle, FP_NO_FUNCTION, "handle", 0, TYPE_DWORD,
                          enums,
                              kScaleTypeEnum, 3, "scale", 1, "squash", 2, "none", 0,
                              kBoneAxisEnum, 3, "X", 0, "Y", 1, "Z", 2,
                              kVertexColorEnum, 4, "color", 0, "illum", 1, "alpha", 2, "color_plus_illum", 3,
                          p_end)
    {
    }
    // clang-format on
};

// Built at start-up, before any node exists, so that scripts find "INode"
// among the core interfaces from the first line.
NodeInterfaceDesc g_nodeInterfaceDesc;

// A node's scripting part: every call goes to its node.
class NodeScriptPart : public FPMixinInterface {
  public:
    explicit NodeScriptPart(BaseNode* node) : m_node(node) {}
    ~NodeScriptPart() = default;

    // Answers its own id with itself and leaves the others, the node interface's among them, to
    // the base class.
    BaseInterface* GetInterface(Interface_ID id) override
    {
        if (id == kScriptPartId)
            return this;
        return FPMixinInterface::GetInterface(id);
    }
    FPInterfaceDesc* GetDescriptor() override
    {
        // Looked up by id among the core interfaces, so the part keeps no pointer to the
        // descriptor; null when nothing is registered under the id.
        FPInterface* registered = ::GetCOREInterface(NODE_FP_INTERFACE_ID);
        return registered ? registered->GetDescriptor() : nullptr;
    }
    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override
    {
        return DispatchNodeInterface(m_node, fid, t, result, params);
    }

  private:
    // Not owned. It must outlive the part, which FreeNodeScriptInterface ends.
    BaseNode* m_node;
};

// Never destroyed: nodes that outlive static destruction still free their
// parts through it.
std::unordered_map<BaseNode*, std::unique_ptr<NodeScriptPart>>& ScriptParts()
{
    // Built on the first call, so it is ready even when another file's static initialisation asks
    // for a part.
    static auto* parts = new std::unordered_map<BaseNode*, std::unique_ptr<NodeScriptPart>>;
    return *parts;
}

// Like the two readers below, takes the first argument, so it may be used just for ids that
// declare one. Any non-zero integer counts as TRUE: 5 gives TRUE, 0 gives FALSE.
BOOL BoolParam(FPParams* params)
{
    return FPParamsGetValue(params, 0).AsInt() != 0 ? TRUE : FALSE;
}

int IntParam(FPParams* params)
{
    return FPParamsGetValue(params, 0).AsInt();
}

float FloatParam(FPParams* params)
{
    return FPParamsGetValue(params, 0).AsFloat();
}

// Runs a setter or function; FPS_NO_SUCH_FUNCTION when `fid` is not one.
int DispatchSetter(BaseNode* node, FunctionID fid, TimeValue t, FPParams* params)
{
    switch (fid) {
    case kNodeSetBoneEnable:
    // The function passes two arguments and the property one; both have the switch value first, so
    // one case serves both.
    case kNodeSetBoneEnableProp:
        // The function's "time" argument is declared and not used: the
        // bone switches at the call time.
        node->SetBoneNodeOnOff(BoolParam(params), t);
        break;
    case kNodeRealignBoneToChild:
        node->RealignBoneToChild(t);
        break;
    case kNodeResetBoneStretch:
        node->ResetBoneStretch(t);
        break;
    case kNodeSetPosTaskWeight:
        node->SetPosTaskWeight(FloatParam(params));
        break;
    case kNodeSetRotTaskWeight:
        node->SetRotTaskWeight(FloatParam(params));
        break;
    case kNodeSetBoneAutoAlign:
        node->SetBoneAutoAlign(BoolParam(params));
        break;
    case kNodeSetBoneFreezeLength:
        node->SetBoneFreezeLen(BoolParam(params));
        break;
    case kNodeSetBoneScaleType:
        // An enumeration arrives as the integer its list pairs with the name: "squash" comes in as
        // 2.
        node->SetBoneScaleType(IntParam(params));
        break;
    case kNodeSetBoneAxis:
        node->SetBoneAxis(IntParam(params));
        break;
    case kNodeSetBoneAxisFlip:
        node->SetBoneAxisFlip(BoolParam(params));
        break;
    case kNodeSetPrimaryVisibility:
        node->SetPrimaryVisibility(BoolParam(params));
        break;
    case kNodeSetSecondaryVisibility:
        node->SetSecondaryVisibility(BoolParam(params));
        break;
    case kNodeSetApplyAtmospherics:
        node->SetApplyAtmospherics(BoolParam(params));
        break;
    case kNodeSetVertexColorType:
        node->SetVertexColorType(IntParam(params));
        break;
    case kNodeSetShowVertexColors:
        // The descriptor declares this property and the next as integers, but they are set as
        // switches: a script's 3 is passed on as TRUE.
        node->SetShowVertexColors(BoolParam(params));
        break;
    case kNodeSetShadeVertexColors:
        node->SetShadeVertexColors(BoolParam(params));
        break;
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
    // Says that the id was known and the call was made; no outcome is taken from the node.
    return FPS_OK;
}

// Answers a getter; FPS_NO_SUCH_FUNCTION when `fid` is not one.
int DispatchGetter(BaseNode* node, FunctionID fid, TimeValue t, FPValue& result)
{
    // An unknown id leaves `result` untouched and calls nothing on the node, which lets
    // DispatchNodeInterface go on to the setters with the same arguments.
    switch (fid) {
    case kNodeGetBoneEnable:
        result.Load(TYPE_BOOL, node->GetBoneNodeOnOff());
        break;
    case kNodeGetPosTaskWeight:
        // Widened to double, the form a float takes in a variable argument list; the type tag
        // still says TYPE_FLOAT.
        result.Load(TYPE_FLOAT, static_cast<double>(node->GetPosTaskWeight()));
        break;
    case kNodeGetRotTaskWeight:
        result.Load(TYPE_FLOAT, static_cast<double>(node->GetRotTaskWeight()));
        break;
    case kNodeGetBoneAutoAlign:
        result.Load(TYPE_BOOL, node->GetBoneAutoAlign());
        break;
    case kNodeGetBoneFreezeLength:
        result.Load(TYPE_BOOL, node->GetBoneFreezeLen());
        break;
    case kNodeGetBoneScaleType:
        result.Load(TYPE_ENUM, node->GetBoneScaleType());
        break;
    case kNodeGetStretchTM: {
        // Held in a local because Load is given its address. This is the one getter whose answer
        // depends on the call time.
        const Matrix3 stretch = node->GetStretchTM(t);
        result.Load(kMatrixByValue, &stretch);
        break;
    }
    case kNodeGetBoneAxis:
        result.Load(TYPE_ENUM, node->GetBoneAxis());
        break;
    case kNodeGetBoneAxisFlip:
        result.Load(TYPE_BOOL, node->GetBoneAxisFlip());
        break;
    case kNodeGetPrimaryVisibility:
        result.Load(TYPE_BOOL, node->GetPrimaryVisibility());
        break;
    case kNodeGetSecondaryVisibility:
        result.Load(TYPE_BOOL, node->GetSecondaryVisibility());
        break;
    case kNodeGetApplyAtmospherics:
        result.Load(TYPE_BOOL, node->GetApplyAtmospherics());
        break;
    case kNodeGetVertexColorType:
        result.Load(TYPE_ENUM, node->GetVertexColorType());
        break;
    case kNodeGetShowVertexColors:
        result.Load(TYPE_INT, node->GetShowVertexColors());
        break;
    case kNodeGetShadeVertexColors:
        result.Load(TYPE_INT, node->GetShadeVertexColors());
        break;
    case kNodeGetHandle:
        // Cast to the exact type the descriptor declares for the handle.
        result.Load(TYPE_DWORD, static_cast<DWORD>(node->GetNodeHandle()));
        break;
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
    return FPS_OK;
}

} // namespace

// Answers the same part for a node until it is freed. The caller gets a borrowed pointer, since
// the table owns the part; null for a null node.
BaseInterface* GetNodeScriptInterface(BaseNode* node)
{
    if (!node)
        return nullptr;
    // Indexing adds an empty entry for a node not seen before, and the test below fills it. The
    // part lives on the heap, so its address holds when the table grows.
    std::unique_ptr<NodeScriptPart>& part = ScriptParts()[node];
    if (!part)
        part.reset(new NodeScriptPart(node));
    return part.get();
}

// Does nothing for a node that scripting never asked about, so it can be called for any node, and
// twice.
void FreeNodeScriptInterface(BaseNode* node)
{
    auto& parts = ScriptParts();
    auto found = parts.find(node);
    if (found == parts.end())
        return;
    // Out of the table first: a listener told of the deletion may look the
    // node up again.
    std::unique_ptr<NodeScriptPart> part = std::move(found->second);
    // Removes the emptied entry; the part itself is destroyed on return, when the table no longer
    // knows the node.
    parts.erase(found);
}

// A null node gets the same answer as an unknown id. Setting boneAxis, for example, falls to the
// default of the getter switch, then matches kNodeSetBoneAxis in the setter switch; an id in
// neither comes back as FPS_NO_SUCH_FUNCTION.
int DispatchNodeInterface(BaseNode* node, FunctionID fid, TimeValue t, FPValue& result, FPParams* params)
{
    if (!node)
        return FPS_NO_SUCH_FUNCTION;
    if (DispatchGetter(node, fid, t, result) == FPS_OK)
        return FPS_OK;
    return DispatchSetter(node, fid, t, params);
}
