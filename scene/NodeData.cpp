/*
 * Holds the data side of a scene node: its construction and destruction, its numbered references
 * and sub-animatable tracks, and its name. The core reads and fills the slots through GetReference
 * and SetReference, which check the type of most targets before storing them, while track editing
 * uses a second numbering that SubNumToRefNum translates. Every constructor goes through
 * InitBaseNode, which gives the fields their starting values. Names are stored by SetNodeNameRaw,
 * which keeps the name index informed; SetNodeName adds the look-at target's rename, the macro
 * record and the message to dependents.
 */
#include <scene/BaseNode.h>
#include <scene/NodeLiveCount.h>
#include <scene/NodeNameIndex.h>

#include <scene/NodeProperties.h>
#include <scene/NodeScript.h>
#include <scene/NodeTrajectory.h>
#include <scene/SceneStrings.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/AnimProperty.h>
#include <orvane/Control.h>
#include <orvane/RefKind.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/services/Layer.h>
#include <quenta/MacroRecorder.h>

#include <cstring>

namespace {

constexpr int kNumNodeSubs = 7;

// Sub-animatable numbers.
enum NodeSub {
    // These numbers are separate from the reference numbers, so translate them with SubNumToRefNum
    // before touching a reference.
    SUB_VISIBILITY = 0,
    SUB_SPACE_WARPS = 1,
    SUB_TRANSFORM = 2,
    SUB_OBJECT = 3,
    SUB_MATERIAL = 4,
    SUB_FLOAT_TRACK = 5,
    SUB_ONOFF = 6,
};

// Reference 2 is not a field: it lives in the property list so nodes that
// never have one pay nothing for it.
class Reference2Property : public AnimProperty {
  public:
    DWORD ID() override { return NODE_PROP_REFERENCE2; }
    ReferenceTarget* target = nullptr;
};

Reference2Property* FindReference2(BaseNode* node)
{
    return static_cast<Reference2Property*>(node->GetPropertyList().FindProperty(NODE_PROP_REFERENCE2));
}

void StoreReference2(BaseNode* node, ReferenceTarget* target)
{
    Reference2Property* prop = FindReference2(node);
    // Clearing a reference that was never set adds no record. Once a record exists it stays in the
    // list, and null only empties its target.
    if (!prop) {
        if (!target)
            return;
        prop = new Reference2Property;
        node->GetPropertyList().Append(prop);
    }
    prop->target = target;
}

// True when `name` ends with `suffix`, compared byte for byte at a
// character boundary of a multi-byte name.
bool EndsWithSuffix(const char* name, const char* suffix)
{
    size_t nameLength = std::strlen(name);
    size_t suffixLength = std::strlen(suffix);
    // An empty suffix never matches, so a missing suffix string cannot make every name count as a
    // target's.
    if (suffixLength == 0 || nameLength < suffixLength)
        return false;
    const char* tail = name + nameLength - suffixLength;
    const char* p = name;
    // The walk starts at the front because the second byte of a double-byte character can look
    // like a plain letter. With a 5-byte name and a 2-byte suffix the tail starts at byte 3; if
    // one character fills bytes 2 and 3, the walk goes 0, 1, 2, 4 and misses the tail, so the
    // answer is false. The check of p[1] keeps a lone lead byte from carrying the walk over the
    // terminator.
    while (p < tail)
        p += IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] ? 2 : 1;
    return p == tail && std::strcmp(tail, suffix) == 0;
}

// Counts the nodes among a target's dependents (behind their look-at
// controllers) that aim at it.
class LookatOwnerCounter : public DependentEnumProc {
  public:
    explicit LookatOwnerCounter(INode* target) : m_target(target) {}
    int proc(ReferenceMaker* maker) override
    {
        // Dependents that are not nodes, look-at controllers among them, are walked through to
        // reach the nodes behind them.
        if (maker->SuperClassID() != NODE_CLASS_ID)
            return DEP_ENUM_CONTINUE;
        if (static_cast<INode*>(maker)->GetLookatTarget() == m_target)
            ++count;
        // The walk stops at each node, so whatever depends on that node is not counted.
        return DEP_ENUM_SKIP;
    }
    int count = 0;

  private:
    INode* m_target;
};

Control* AsControl(Animatable* anim)
{
    // The cast is checked, so an animatable that is not a controller gives null; AssignController
    // tells that apart from a null argument.
    return anim ? dynamic_cast<Control*>(anim) : nullptr;
}

// Stores a target in a slot of its type (and, for a controller, of its
// superclass: a position controller read as a float overruns the float).
// A target of another kind is refused: the slot keeps what it held, so the
// core registers no dependent (one registered for a slot holding null
// would outlive the node).
template <class T> bool StoreTyped(T*& slot, RefTargetHandle target, SClass_ID superClass = 0)
{
    return StoreRefOfKind(slot, target, superClass);
}

int s_liveNodes = 0;

} // namespace

int NodeLiveCount()
{
    return s_liveNodes;
}

BaseNode::BaseNode()
{
    // The constructor that takes a name delegates to this one, so each node is counted once.
    ++s_liveNodes;
    ClearAFlag(A_CORE_RESERVED | NODE_AFLAG_CLEARED_AT_START);
    // These three tables belong to the node and are freed in its destructor.
    m_manipulators.manipulators = new Tab<ReferenceTarget*>;
    m_manipulators.helpers = new Tab<ReferenceTarget*>;
    m_manipulators.interfaces = new Tab<void*>;
    m_manipulators.owner = this;
    InitBaseNode();
}

BaseNode::BaseNode(const char* name) : BaseNode()
{
    SetNodeNameRaw(name);
}

BaseNode::~BaseNode()
{
    --s_liveNodes;
    // The index must let go of the node while it still exists, or a later lookup could find a dead
    // one.
    NameIndexForget(this);
    // The interface entries belong to the manipulators that published them;
    // the manipulators are the node's own.
    delete m_manipulators.interfaces;
    delete m_manipulators.helpers;
    if (Tab<ReferenceTarget*>* manipulators = m_manipulators.manipulators) {
        // The member is emptied before the manipulators are deleted, so code called back from
        // DeleteMe finds no table rather than the one being walked.
        m_manipulators.manipulators = nullptr;
        for (int i = 0; i < manipulators->Count(); ++i)
            if ((*manipulators)[i])
                (*manipulators)[i]->DeleteMe();
        delete manipulators;
    }
    FreeNodeTrajectory(this);
    FreeNodeScriptInterface(this);
    ForgetMapTextures();
}

void BaseNode::InitBaseNode()
{
    // Meant for a freshly constructed node only: the fields are overwritten directly, so a
    // reference held before would not be released and the name index would not hear of the empty
    // name.
    m_name = "";
    m_vertexColorType = 0;
    m_parent = nullptr;
    m_flags = GetBackcullOnCreatePref() ? NODE_BACKCULL : 0;
    m_flags2 = NODE2_DEFAULT;
    m_reserved[0] = 0;
    m_reserved[1] = 0;
    m_layer = nullptr;
    m_tmControl = nullptr;
    m_visControl = nullptr;
    m_onOffTrack = nullptr;
    // The track pointer is nulled first, so SetOnOff cannot meet an uninitialised one.
    SetOnOff(0, TRUE);
    m_floatTrack = nullptr;
    m_nodeTM.IdentityMatrix();
    m_object = nullptr;
    m_cachedRectViewport = nullptr;
    MarkNodeForRedraw(kAllViewports);
    // Zeroed after the redraw request, so a new node ends with no bits set whatever that call did
    // to them.
    m_redrawBits = 0;
    m_wireColour = 0;
    m_material = nullptr;
    m_trajectoryCache = nullptr;
    m_intF = 0;
    m_shortA = 0;
    m_valueD = nullptr;
    m_valueE = 0;
    m_cachedSuperClass = 0;
    m_intC = 0;
    m_handle = 0;
    m_shortB = -1;
}

BaseInterface* BaseNode::GetInterface(Interface_ID id)
{
    // Only the scripting interface is answered here; other ids go to the base class.
    if (id == NODE_FP_INTERFACE_ID)
        return GetNodeScriptInterface(this);
    return INode::GetInterface(id);
}

void BaseNode::GetClassName(CStr& name)
{
    name = "Node";
}

Class_ID BaseNode::ClassID()
{
    return Class_ID(NODE_CLASS_ID, 0);
}

Animatable* BaseNode::SubAnim(int i)
{
    switch (i) {
    case SUB_VISIBILITY:
        return m_visControl;
    case SUB_SPACE_WARPS:
        return GetWSMDerivedObject();
    case SUB_TRANSFORM:
        return m_tmControl;
    case SUB_OBJECT:
        // The space-warp layer is sub-animatable 1 already.
        return GetObjectBelowSpaceWarps();
    case SUB_MATERIAL:
        return m_material;
    case SUB_FLOAT_TRACK:
        return m_floatTrack;
    case SUB_ONOFF:
        return m_onOffTrack;
    default:
        return nullptr;
    }
}

CStr BaseNode::SubAnimName(int i)
{
    switch (i) {
    case SUB_VISIBILITY:
        return GetSceneString(IDS_NODE_VISIBILITY);
    case SUB_SPACE_WARPS:
        return GetSceneString(IDS_NODE_SPACE_WARPS);
    case SUB_TRANSFORM:
        return GetSceneString(IDS_NODE_TRANSFORM);
    case SUB_OBJECT: {
        Object* object = GetObjectBelowSpaceWarps();
        // A modified object gets a fixed label. Any other gets its own name in brackets, so an
        // object named Box ends in " (Box)", and a node without an object ends in " ()".
        if (object && object->SuperClassID() == GEN_DERIVOB_CLASS_ID)
            return GetSceneString(IDS_NODE_MODIFIED_OBJECT);
        const CStr objectName = object ? object->GetObjectName() : CStr();
        CStr name = GetSceneString(IDS_NODE_OBJECT);
        name.Append(" (").Append(objectName).Append(")");
        return name;
    }
    case SUB_MATERIAL:
        return m_material ? m_material->GetName() : CStr(GetSceneString(IDS_NODE_MATERIAL_NONE));
    case SUB_FLOAT_TRACK:
        return GetSceneString(IDS_NODE_FLOAT_TRACK);
    case SUB_ONOFF:
        return GetSceneString(IDS_NODE_ONOFF_TRACK);
    default:
        return "error";
    }
}

// Only the four tracks the node sets through its own setters take a new
// controller; the others are refused rather than silently ignored.
BOOL BaseNode::AssignController(Animatable* control, int subAnim)
{
    if (!CanAssignController(subAnim))
        return FALSE;
    Control* c = AsControl(control);
    // Null is a valid argument and is passed to the setter as no controller; only a non-null
    // object that is not a controller is refused.
    if (control && !c)
        return FALSE;
    switch (subAnim) {
    case SUB_VISIBILITY:
        SetVisibilityController(c);
        break;
    case SUB_TRANSFORM:
        SetNodeTMController(c);
        break;
    case SUB_FLOAT_TRACK:
        SetFloatTrackController(c);
        break;
    case SUB_ONOFF:
        SetOnOffController(c);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL BaseNode::CanAssignController(int subAnim)
{
    return subAnim == SUB_VISIBILITY || subAnim == SUB_TRANSFORM || subAnim == SUB_FLOAT_TRACK || subAnim == SUB_ONOFF;
}

BOOL BaseNode::CanDeleteSubAnim(int subAnim)
{
    // The transform can be replaced but not deleted, unlike the other three assignable tracks.
    return subAnim == SUB_VISIBILITY || subAnim == SUB_FLOAT_TRACK || subAnim == SUB_ONOFF;
}

void BaseNode::DeleteSubAnim(int subAnim)
{
    // This check also guarantees that SubNumToRefNum below gives a real reference number and not
    // -1.
    if (!CanDeleteSubAnim(subAnim))
        return;
    DeleteReference(SubNumToRefNum(subAnim));
    // Dependents hear that the track list has changed only after the reference is gone, so what
    // they read back is the new structure.
    NotifyDependents(FOREVER, PART_NONE, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    InvalidateNodeRect(CmdGetTime(), TRUE, kAllViewports);
}

int BaseNode::SubNumToRefNum(int subNum)
{
    switch (subNum) {
    case SUB_VISIBILITY:
        return NODE_REF_VISIBILITY;
    case SUB_TRANSFORM:
        return NODE_REF_TM;
    case SUB_OBJECT:
        return NODE_REF_OBJECT;
    case SUB_FLOAT_TRACK:
        return NODE_REF_FLOAT_TRACK;
    case SUB_ONOFF:
        return NODE_REF_ONOFF;
    default:
        // Space warps and the material end up here too: they are shown as sub-animatables but have
        // no reference number through this route.
        return -1;
    }
}

const char* BaseNode::NodeName()
{
    return m_name.data();
}

RefTargetHandle BaseNode::GetReference(int i)
{
    switch (i) {
    case NODE_REF_TM:
        return m_tmControl;
    case NODE_REF_OBJECT:
        return m_object;
    // Reading does not create the record; a node without one simply answers null.
    case NODE_REF_PROPERTY: {
        Reference2Property* prop = FindReference2(this);
        return prop ? prop->target : nullptr;
    }
    case NODE_REF_MATERIAL:
        return m_material;
    case NODE_REF_VISIBILITY:
        return m_visControl;
    case NODE_REF_FLOAT_TRACK:
        return m_floatTrack;
    case NODE_REF_LAYER:
        return m_layer;
    case NODE_REF_ONOFF:
        return m_onOffTrack;
    default:
        return nullptr;
    }
}

void BaseNode::SetReference(int i, RefTargetHandle target)
{
    switch (i) {
    case NODE_REF_TM:
        StoreTyped(m_tmControl, target, CTRL_MATRIX3_CLASS_ID);
        break;
    case NODE_REF_OBJECT:
        // The cached world state was computed from the old object, so it is dropped when a new one
        // is stored. A refused target leaves both the object and its cache as they were.
        if (!StoreTyped(m_object, target))
            break;
        m_worldStateValid.SetEmpty();
        m_worldState = ObjectState();
        break;
    case NODE_REF_PROPERTY:
        StoreReference2(this, target);
        break;
    case NODE_REF_MATERIAL:
        StoreTyped(m_material, target);
        // The textures were prepared for the previous material and must not outlive it.
        ForgetMapTextures();
        break;
    case NODE_REF_VISIBILITY:
        StoreTyped(m_visControl, target, CTRL_FLOAT_CLASS_ID);
        break;
    case NODE_REF_FLOAT_TRACK:
        StoreTyped(m_floatTrack, target, CTRL_FLOAT_CLASS_ID);
        break;
    case NODE_REF_LAYER:
        // The slot keeps the plain target pointer, so the kind is tested separately instead of
        // through StoreTyped.
        if (RefFitsKind<LayerInterface>(target))
            m_layer = target;
        break;
    case NODE_REF_ONOFF:
        StoreTyped(m_onOffTrack, target, CTRL_FLOAT_CLASS_ID);
        break;
    default:
        break;
    }
}

const char* BaseNode::GetNodeName()
{
    return m_name.data();
}

void BaseNode::SetNodeNameRaw(const char* name)
{
    if (!name)
        name = "";
    // Called while m_name still holds the old name, so the index can find the entry it has to
    // move.
    NameIndexRenaming(this, name);
    m_name = name;
}

const char* BaseNode::GetMergeSourceName()
{
    // An empty string means no source name, so callers see null for both a cleared and a never-set
    // one.
    return m_mergeSourceName.Length() > 0 ? m_mergeSourceName.data() : nullptr;
}

void BaseNode::ClearMergeSourceName()
{
    m_mergeSourceName = "";
}

void BaseNode::SetMergeSourceName(const char* name)
{
    m_mergeSourceName = name ? name : "";
}

// The macro record of one text property change of a node.
static void RecordNodeProperty(BaseNode* node, const char* property, const char* value)
{
    if (macroRecorder)
        macroRecorder->PropertyAssignment(mr_target_node, static_cast<INode*>(node), property, mr_string, value);
}

void BaseNode::SetNodeName(const char* name)
{
    if (!name)
        name = "";
    // The target is renamed first because the test compares its name with the node's old one;
    // after SetNodeNameRaw the match would fail.
    RenameLookatTarget(name);
    RecordNodeProperty(this, "name", name);
    SetNodeNameRaw(name);
    // Sent last, so dependents that ask for the name get the new one.
    NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_NAMECHANGE);
}

void BaseNode::RenameLookatTarget(const char* newName)
{
    INode* target = GetLookatTarget();
    if (!target)
        return;
    LookatOwnerCounter owners(target);
    target->EnumDependents(&owners);
    // A target that several nodes aim at keeps its name, since it does not belong to this node
    // alone.
    if (owners.count != 1)
        return;
    const char* suffix = GetSceneString(IDS_NODE_TARGET_SUFFIX);
    const char* targetName = target->GetNodeName();
    size_t ownLength = m_name.Length();
    // Only a target still named after the node follows it, so a name the user chose stays. With a
    // suffix of ".Target", renaming "Cam01" to "Cam02" turns "Cam01.Target" into "Cam02.Target".
    if (std::strncmp(targetName, m_name.data(), ownLength) != 0 || !EndsWithSuffix(targetName, suffix))
        return;
    CStr renamed(newName);
    renamed.Append(suffix);
    // The raw setter updates the name index but sends no rename message and writes no macro record
    // for the target.
    target->SetNodeNameRaw(renamed.data());
}
