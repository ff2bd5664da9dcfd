/*
 * Lets scripts call functions and properties that interfaces publish, and reach nodes, tracks and
 * controllers. A call finds its interface, converts the script values to FPValue by the declared
 * types, invokes the function and converts the answer back. Two tables last beyond a call: the
 * mixin interfaces and the reference targets that script values name, both of which drop an object
 * when it is deleted. The entry points answer Done, Failed with an error text, or Unknown with the
 * error left alone when the name or target is none they handle.
 */
#include "intern/Published.h"

#include "intern/Engine.h"

#include <orvane/AnimTrack.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/FPStatus.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/Reference.h>
#include <orvane/ids.h>

#include <orvane/builtin/TimeMap.h>
#include <quenta/Quenta.h>

#include <baskel/Tab.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <set>

namespace quenta {

namespace {

// Storage that converted arguments point into; it lives for one call.
struct ArgStorage {
    // Lists, because adding to a std::list leaves its other elements where they are. The FPValues
    // hold raw pointers into these elements, and a growing vector would move them. The storage has
    // to outlive the Dispatch call that reads those pointers.
    std::list<std::string> texts;
    std::list<std::vector<float>> vectors;
    std::list<INodeTab> nodeTables;
};

// The mixin interfaces script values hold.  Each tells the engine when its
// object goes away, so a value kept in a variable past that point fails
// cleanly instead of calling freed memory.
class LiveMixins final : public FPInterfaceCallback {
  public:
    LiveMixins() = default;
    LiveMixins(const LiveMixins&) = delete;
    LiveMixins& operator=(const LiveMixins&) = delete;
    // Mixins that are still alive hold a pointer to this object as their callback, so it is
    // withdrawn before the table goes.
    ~LiveMixins()
    {
        for (FPMixinInterface* mixin : m_live) {
            mixin->UnRegisterNotifyCallback(this);
        }
    }
    void Track(FPMixinInterface* mixin)
    {
        // insert answers true only for a mixin that was not in the set, so a mixin returned to
        // scripts many times is registered once.
        if (m_live.insert(mixin).second) {
            mixin->RegisterNotifyCallback(this);
        }
    }
    // Looks the pointer up by its address and does not follow it, so a pointer to a deleted mixin
    // may be passed. The void pointer must have been made from an FPMixinInterface pointer, as
    // InterfaceValue does; one made from another base of the object could have a different
    // address.
    FPMixinInterface* Alive(void* mixin) const
    {
        auto found = m_live.find(static_cast<FPMixinInterface*>(mixin));
        return found != m_live.end() ? *found : nullptr;
    }
    // Only forgets the mixin. It does not unregister, as the mixin is going away and is the one
    // making this call.
    void InterfaceDeleted(FPMixinInterface* mixin) override { m_live.erase(mixin); }

  private:
    std::set<FPMixinInterface*> m_live;
};

LiveMixins& Mixins()
{
    static LiveMixins mixins;
    return mixins;
}

// The animatables that script values name by handle.  A value may
// outlive its object (a controller replaced, the scene reset): the table
// is no real dependent and forgets a deleted one, which the value then
// names no more.
class ScriptReferences final : public ReferenceMaker {
  public:
    // A handle is an index into m_targets, and a target that is already listed gets its old one.
    // Slots are not reused: with handles 0, 1 and 2 given out and the object of 1 deleted, the
    // next new target gets 3, so an old value cannot come to name a different object. The target
    // must not be null, as null marks an emptied slot.
    int Handle(ReferenceTarget* target)
    {
        auto at = std::find(m_targets.begin(), m_targets.end(), target);
        if (at != m_targets.end()) {
            return static_cast<int>(at - m_targets.begin());
        }
        // The slot has to exist before MakeRefByID, because SetReference ignores an index outside
        // the table. theHold stays suspended just for that call, and the two calls must remain a
        // pair.
        m_targets.push_back(nullptr);
        const int handle = Count() - 1;
        theHold.Suspend();
        MakeRefByID(FOREVER, handle, target);
        theHold.Resume();
        return handle;
    }
    // Null for a handle out of range and for one whose object was deleted, so callers test the
    // answer on each use instead of keeping the pointer.
    ReferenceTarget* Get(int handle) const
    {
        return handle >= 0 && handle < Count() ? m_targets[size_t(handle)] : nullptr;
    }

    SClass_ID SuperClassID() override { return SYSTEM_HOLDER_CLASS_ID; }
    int NumRefs() override { return Count(); }
    RefTargetHandle GetReference(int i) override { return Get(i); }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i >= 0 && i < Count()) {
            m_targets[size_t(i)] = target;
        }
    }
    // UsedByTheScene relies on this answer: a controller held by nothing but a script variable
    // must count as unused.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override
    {
        // The slot is emptied but stays in the table, which keeps the handles after it valid.
        if (message == REFMSG_TARGET_DELETED) {
            std::replace(m_targets.begin(), m_targets.end(), target, static_cast<ReferenceTarget*>(nullptr));
        }
        return REF_SUCCEED;
    }

  private:
    int Count() const { return static_cast<int>(m_targets.size()); }

    std::vector<ReferenceTarget*> m_targets;
};

// Made once and kept for the run: objects may still tell it of their
// deletion while the program ends.
ScriptReferences& References()
{
    static ScriptReferences* s_references = new ScriptReferences;
    return *s_references;
}

// The time passed with each Invoke; 0 while there is no core interface.
TimeValue CurrentTime()
{
    Interface* ip = GetCOREInterface();
    return ip != nullptr ? ip->GetTime() : 0;
}

// The nodes a node value (by name), the selection ($) or an array of
// them stands for; false when the value is of another kind or names a
// node the scene does not hold.
bool CollectNodes(const Value& v, std::vector<INode*>& nodes)
{
    // Nodes are added to the list as they are found, so after a false answer the list may be
    // partly filled and is not to be used. An empty selection or an empty array succeeds with no
    // nodes, and a node named twice in an array is listed twice.
    Interface* ip = GetCOREInterface();
    if (ip == nullptr) {
        return false;
    }
    switch (v.type) {
    case ValueType::Node: {
        INode* node = ip->GetINodeByName(v.text.c_str());
        if (node == nullptr) {
            return false;
        }
        nodes.push_back(node);
        return true;
    }
    case ValueType::Selection:
        for (int i = 0; i < ip->GetSelNodeCount(); ++i) {
            if (INode* node = ip->GetSelNode(i)) {
                nodes.push_back(node);
            }
        }
        return true;
    case ValueType::Array:
        for (const Value& item : v.items) {
            // Arrays do not nest: an array inside the array fails the whole conversion, as does
            // one item that is no node.
            if (item.type == ValueType::Array || !CollectNodes(item, nodes)) {
                return false;
            }
        }
        return true;
    default:
        return false;
    }
}

// A single node argument: a node value, or the selection holding one node.
bool ToNodeValue(const Value& v, ParamType2 declared, FPValue& out)
{
    std::vector<INode*> nodes;
    // An array is refused even when it holds a single node. A selection passes with exactly one
    // node and fails with none or several.
    if (v.type == ValueType::Array || !CollectNodes(v, nodes) || nodes.size() != 1) {
        return false;
    }
    out.Load(declared, nodes.front());
    return true;
}

// A table of nodes, held in the call's storage and passed by its address.
bool ToNodeTable(const Value& v, ParamType2 declared, ArgStorage& store, FPValue& out)
{
    std::vector<INode*> nodes;
    if (!CollectNodes(v, nodes)) {
        return false;
    }
    // The table is made inside the storage first and filled through a reference, so the address
    // loaded below is that of the table that stays alive for the call.
    store.nodeTables.emplace_back();
    INodeTab& table = store.nodeTables.back();
    for (INode* node : nodes) {
        table.Append(1, &node);
    }
    out.Load(declared, &table);
    return true;
}

// A node comes back as its node value, any other object as a reference.
Value NodeResult(ReferenceTarget* target)
{
    // Null becomes undefined. A node is returned by name, and CollectNodes looks that name up
    // again when the value is used. Other objects get a handle in the ScriptReferences table, and
    // the class name goes along as text.
    if (target == nullptr) {
        return Value();
    }
    if (target->SuperClassID() != NODE_CLASS_ID) {
        CStr className;
        target->GetClassName(className);
        return Value::ReferenceOf(References().Handle(target), className.data() != nullptr ? className.data() : "");
    }
    const char* name = static_cast<INode*>(target)->GetNodeName();
    return Value::NodeOf(name != nullptr ? name : "");
}

// The target must not be null. TYPE_MTL parameters pass mapsToo as false, TYPE_REFTARG parameters
// as true.
bool IsMaterialOrMap(ReferenceTarget* target, bool mapsToo)
{
    const SClass_ID superClass = target->SuperClassID();
    return superClass == MATERIAL_CLASS_ID || (mapsToo && superClass == TEXMAP_CLASS_ID);
}

// A material value (named by the application adapter) or a reference value
// as the material or map it holds; undefined is none.  A material
// parameter takes no map.
bool ToMaterialTarget(const Value& v, ParamType2 declared, bool mapsToo, FPValue& out)
{
    // Undefined succeeds with a null target, while a value whose material or object cannot be
    // found fails. The two cases have to stay apart, since only the first means that the script
    // asked for none.
    if (v.type == ValueType::Undefined) {
        out.Load(declared, static_cast<ReferenceTarget*>(nullptr));
        return true;
    }
    IScriptHost* host = Engine::Get().Host();
    ReferenceTarget* target = nullptr;
    if (v.type == ValueType::Material && host != nullptr) {
        target = host->MaterialTarget(v);
    } else if (v.type == ValueType::Reference) {
        target = References().Get(v.number);
    }
    if (target == nullptr || !IsMaterialOrMap(target, mapsToo)) {
        return false;
    }
    out.Load(declared, target);
    return true;
}

// A material or map comes back as the value the application names it by,
// so that the application's own material words take it; without such a
// name, as any other reference target.
Value MaterialResult(ReferenceTarget* target)
{
    IScriptHost* host = Engine::Get().Host();
    Value named = target != nullptr && host != nullptr ? host->MaterialValueOf(target) : Value();
    return named.type == ValueType::Material ? named : NodeResult(target);
}

// Only reference targets can be held by handle; another animatable (a
// bare sub-animatable) comes back undefined.
Value AnimatableResult(Animatable* anim)
{
    auto* target = anim != nullptr ? dynamic_cast<ReferenceTarget*>(anim) : nullptr;
    return NodeResult(target);
}

Value TrackPickResult(const FPTrackPick* pick)
{
    if (pick == nullptr) {
        return Value();
    }
    Value v;
    v.type = ValueType::TrackPick;
    // The order is animatable, client, sub-number. The sub-number is passed on as it is, unlike
    // the numbers in a track value, which count from 1.
    v.items = {AnimatableResult(pick->anim), AnimatableResult(pick->client),
               Value::Int(static_cast<int>(pick->subNum))};
    return v;
}

// The track a track value names: its animatable (null for a parameter
// without a controller), client and sub-number; false when the node or a
// step on the way is gone.  A value of the node alone names the node.
bool ResolveTrack(const Value& track, Animatable*& anim, Animatable*& client, int& subNum)
{
    std::vector<INode*> nodes;
    // The first item is the node and the others are 1-based steps. For $Box01[1][2] the walk
    // starts at the node, takes its sub 0, then sub 1 of that, and ends with client as the
    // animatable from the first step and subNum 1. A null animatable is accepted as the end of the
    // path but fails if another step follows. After a false answer the outputs may hold a
    // half-finished walk.
    if (track.type != ValueType::Track || track.items.empty() || track.items[0].type != ValueType::Node ||
        !CollectNodes(track.items[0], nodes) || nodes.size() != 1) {
        return false;
    }
    anim = nodes[0];
    client = nullptr;
    subNum = -1;
    for (size_t i = 1; i < track.items.size(); ++i) {
        const int n = track.items[i].number - 1;
        if (anim == nullptr || track.items[i].type != ValueType::Int || n < 0 || n >= anim->NumSubs()) {
            return false;
        }
        client = anim;
        subNum = n;
        anim = client->SubAnim(n);
    }
    return true;
}

// Null has two meanings here: the track does not resolve, or it resolves to a parameter without a
// controller. Code that must tell them apart calls ResolveTrack itself.
Animatable* TrackAnimatable(const Value& track)
{
    Animatable *anim = nullptr, *client = nullptr;
    int subNum = -1;
    return ResolveTrack(track, anim, client, subNum) ? anim : nullptr;
}

// Asks the object for its control interface, so a node or other animatable that has none gives
// null. A null argument is accepted, which lets callers pass a failed lookup straight in.
Control* ControlOf(Animatable* anim)
{
    return anim != nullptr ? static_cast<Control*>(anim->GetInterface(I_CONTROL)) : nullptr;
}

// A sub-animatable's name as a script writes it after '#': letters,
// digits and underscores, in any case.
std::string TrackWord(const char* text)
{
    // Both the sub-animatable's name and the script's word go through this before they are
    // compared, so "X Position" and #xPosition both become "xposition". Null text gives an empty
    // word.
    std::string word;
    for (const char* c = text != nullptr ? text : ""; *c; ++c) {
        // The character functions are undefined for negative values, which a plain char can have
        // for letters beyond ASCII.
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch) || ch == '_') {
            word += static_cast<char>(std::tolower(ch));
        }
    }
    return word;
}

// Whether anything but a script's own handle depends on the target.
bool UsedByTheScene(ReferenceTarget* target)
{
    // Stops at the first dependent that answers TRUE to IsRealDependency. The script table answers
    // FALSE, so a handle alone does not make a controller used.
    DependentIterator dependents(target);
    while (ReferenceMaker* maker = dependents.Next()) {
        if (maker->IsRealDependency(target)) {
            return true;
        }
    }
    return false;
}

// A key offset for moveKeys: every key moves by the same time.
class ScriptOffsetMap final : public TimeMap {
  public:
    explicit ScriptOffsetMap(TimeValue offset) : m_offset(offset) {}
    // With an offset of 800, a key at 1600 goes to 2400; a negative offset moves keys back.
    TimeValue map(TimeValue t) override { return t + m_offset; }

  private:
    TimeValue m_offset;
};

// Limits NewController to controllers. A word that names a class of another kind is answered with
// Unknown there, not with an error.
bool IsControllerSuperClass(ULONG superClass)
{
    switch (superClass) {
    case CTRL_FLOAT_CLASS_ID:
    case CTRL_POINT3_CLASS_ID:
    case CTRL_MATRIX3_CLASS_ID:
    case CTRL_COLOR_CLASS_ID:
    case CTRL_POSITION_CLASS_ID:
    case CTRL_ROTATION_CLASS_ID:
    case CTRL_SCALE_CLASS_ID:
    case CTRL_BOOL_CLASS_ID:
    case CTRL_USERTYPE_CLASS_ID:
        return true;
    default:
        return false;
    }
}

// The animatable a track function works on: a track, a node or a
// controller's reference value.
Animatable* TrackArgument(const Value& v)
{
    // A selection or an array gives null, even with one node in it. A reference is taken for
    // whatever object it names, whether or not that is a controller.
    if (v.type == ValueType::Track) {
        return TrackAnimatable(v);
    }
    if (v.type == ValueType::Reference) {
        return References().Get(v.number);
    }
    std::vector<INode*> nodes;
    return v.type == ValueType::Node && CollectNodes(v, nodes) && nodes.size() == 1 ? nodes[0] : nullptr;
}

// moveKeys(track, offset[, #selection]) and addNewKey(track, time[,
// #select]): what the track view records of its key drags and new keys.
CallStatus RunKeyFunction(const std::string& name, const std::vector<Value>& args, Value& result, std::string& error)
{
    // The name must arrive in lower case, as CallTrackFunction passes it; any name other than
    // "movekeys" is treated as addNewKey.
    const bool move = name == "movekeys";
    const char* const option = move ? "selection" : "select";
    const std::string fn = move ? "moveKeys" : "addNewKey";
    // The option word differs between the two functions: #selection for moveKeys, #select for
    // addNewKey. A third argument that is not the right word leaves this false, and the test below
    // then rejects the call.
    const bool optioned = args.size() == 3 && args[2].type == ValueType::Name && Engine::Lower(args[2].text) == option;
    // The count is tested first, so args[1] is read only when there are two or three arguments.
    if ((args.size() != 2 && !optioned) || !args[1].IsNumber()) {
        error = fn + ": a track, a time and optionally #" + option + " expected";
        return CallStatus::Failed;
    }
    Animatable* anim = TrackArgument(args[0]);
    if (anim == nullptr) {
        error = fn + ": no such track: " + ValueToText(args[0]);
        return CallStatus::Failed;
    }
    // The cast drops any fraction, so 12.7 becomes 12. For moveKeys the number is an offset, for
    // addNewKey a time.
    const TimeValue t = static_cast<TimeValue>(args[1].AsReal());
    if (move) {
        // Lives on the stack and is passed by address, so it has to stay in scope until MapKeys
        // returns.
        ScriptOffsetMap offset(t);
        // The selected keys, as a key drag moved them; else the whole
        // track with its range, as a range bar's drag did.
        anim->MapKeys(&offset, optioned ? MAPKEYS_SELECTED : MAPKEYS_ALL | MAPKEYS_SUBANIMS | MAPKEYS_RANGE);
    } else {
        anim->AddNewKey(t, optioned ? ADDKEY_SELECT | ADDKEY_INTERP : ADDKEY_INTERP);
    }
    result = Value::OkValue();
    return CallStatus::Done;
}

// A new controller of a class named by its scripting word.
CallStatus NewController(const std::string& word, const std::vector<Value>& args,
                         const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
{
    ULONG superClass = 0, a = 0, b = 0;
    // This test comes before the look at the arguments, so a word that names no controller class
    // is Unknown whatever follows it, and complaints about arguments are kept for real controller
    // words.
    if (!QuentaFindClassByName(word.c_str(), &superClass, &a, &b) || !IsControllerSuperClass(superClass)) {
        return CallStatus::Unknown;
    }
    if (!args.empty() || !keywords.empty()) {
        error = word + ": no arguments expected";
        return CallStatus::Failed;
    }
    Interface* ip = GetCOREInterface();
    DllDir* dlls = ip != nullptr ? ip->GetDllDir() : nullptr;
    ClassDesc* cd = dlls != nullptr ? dlls->ClassDir().FindClass(superClass, Class_ID(a, b)) : nullptr;
    auto* made = cd != nullptr ? static_cast<ReferenceTarget*>(cd->Create(FALSE)) : nullptr;
    if (made == nullptr) {
        error = word + ": the class makes no controller";
        return CallStatus::Failed;
    }
    // NodeResult enters the new controller in the reference table. Until something in the scene
    // takes it, that table is no real dependent, and SetTrackProperty uses this to recognise a
    // fresh controller.
    result = NodeResult(made);
    return CallStatus::Done;
}

// Accepts a null descriptor, as ToAnyValue has none to pass. An enumeration cannot be converted
// without one.
const FPEnum* EnumOf(FPInterfaceDesc* desc, int enumID)
{
    return desc != nullptr ? desc->GetEnum(enumID) : nullptr;
}

// Declared ahead because ToAnyValue and ToFPValue call each other. The recursion ends since
// ToAnyValue passes on concrete types and not TYPE_FPVALUE.
bool ToFPValue(const Value& v, ParamType2 declared, int enumID, FPInterfaceDesc* desc, ArgStorage& store, FPValue& out);

// Any value (a parameter of type 41, or an argument of a function of
// variable arguments): loaded with the type its kind has, which the
// function reads back.
bool ToAnyValue(const Value& v, ArgStorage& store, FPValue& out)
{
    switch (v.type) {
    case ValueType::Undefined:
        out.Load(TYPE_VOID);
        return true;
    case ValueType::Bool:
        out.Load(TYPE_BOOL, v.flag ? 1 : 0);
        return true;
    case ValueType::Int:
        out.Load(TYPE_INT, v.number);
        return true;
    case ValueType::Time:
        out.Load(TYPE_TIMEVALUE, v.number);
        return true;
    case ValueType::Float:
        out.Load(TYPE_FLOAT, v.real);
        return true;
    case ValueType::String:
    case ValueType::Name:
        store.texts.push_back(v.text);
        out.Load(v.type == ValueType::Name ? TYPE_NAME : TYPE_STRING, store.texts.back().c_str());
        return true;
    case ValueType::Node:
        return ToNodeValue(v, TYPE_INODE, out);
    case ValueType::Reference:
    case ValueType::Interface:
        return ToFPValue(v, v.type == ValueType::Reference ? TYPE_REFTARG : TYPE_INTERFACE, -1, nullptr, store, out);
    case ValueType::Point3:
        return ToFPValue(v, TYPE_POINT3, -1, nullptr, store, out);
    // Arrays, selections, tracks and materials are among the kinds refused here; they pass only
    // where a parameter declares a type that takes them.
    default:
        return false;
    }
}

bool ToFPValue(const Value& v, ParamType2 declared, int enumID, FPInterfaceDesc* desc, ArgStorage& store, FPValue& out)
{
    // The order of tests matters: a parameter that takes any value is handled first, then tables,
    // then single values by base type. The value is loaded with the declared type, not the base
    // type, so its flags are kept. Nothing is guessed: a kind that does not fit makes the answer
    // false, and the caller words the error.
    ParamType2 base = BaseParamType(declared);
    if (base == TYPE_FPVALUE) {
        return ToAnyValue(v, store, out);
    }
    if ((declared & TYPE_TAB) != 0) {
        // Tables of other values come with the interfaces that take them.
        return base == TYPE_INODE && ToNodeTable(v, declared, store, out);
    }
    switch (base) {
    case TYPE_INODE:
        return ToNodeValue(v, declared, out);
    case TYPE_MTL:
        return ToMaterialTarget(v, declared, false, out);
    case TYPE_REFTARG:
        // Undefined is none; materials and maps come as material values.
        if (v.type == ValueType::Undefined || v.type == ValueType::Material) {
            return ToMaterialTarget(v, declared, true, out);
        }
        if (v.type == ValueType::Reference) {
            ReferenceTarget* target = References().Get(v.number);
            if (target == nullptr) {
                return false; // its object went
            }
            out.Load(declared, target);
            return true;
        }
        if (v.type == ValueType::Track) {
            // A track stands for the object at its end: the node itself or a controller. A
            // parameter without a controller has none, so it fails instead of passing null.
            ReferenceTarget* target = dynamic_cast<ReferenceTarget*>(TrackAnimatable(v));
            if (target == nullptr) {
                return false;
            }
            out.Load(declared, target);
            return true;
        }
        // What remains must be a node, or a selection holding one node; other kinds are refused by
        // ToNodeValue.
        return ToNodeValue(v, declared, out);
    case TYPE_FLOAT:
        if (!v.IsNumber()) {
            return false;
        }
        out.Load(declared, v.AsReal());
        return true;
    case TYPE_INT:
    case TYPE_TIMEVALUE:
    case TYPE_DWORD:
        // Whole numbers and times stand in for each other, but a float is refused, even one such
        // as 2.0.
        if (v.type != ValueType::Int && v.type != ValueType::Time) {
            return false;
        }
        out.Load(declared, v.number);
        return true;
    case TYPE_INDEX:
        // Scripts count from 1 and functions from 0, so 1 is passed as 0, and 0 or less is
        // refused. FromFPValue adds the 1 back for results.
        if (v.type != ValueType::Int || v.number < 1) {
            return false;
        }
        out.Load(declared, v.number - 1);
        return true;
    case TYPE_BOOL:
    case TYPE_bool:
        // Numbers are not taken as truth values, so a 0 or 1 from a script fails here.
        if (v.type != ValueType::Bool) {
            return false;
        }
        out.Load(declared, v.flag ? 1 : 0);
        return true;
    case TYPE_ENUM: {
        const FPEnum* e = EnumOf(desc, enumID);
        if (e == nullptr) {
            return false;
        }
        for (const auto& entry : e->enumeration) {
            // A name matches in any case, and a number matches when it is one of the listed
            // values. A number outside the enumeration is refused, so the function sees only
            // values its descriptor lists.
            bool match = (v.type == ValueType::Name && Engine::Lower(entry.first) == Engine::Lower(v.text)) ||
                         (v.type == ValueType::Int && entry.second == v.number);
            if (match) {
                out.Load(declared, entry.second);
                return true;
            }
        }
        return false;
    }
    case TYPE_STRING:
    case TYPE_FILENAME:
    case TYPE_TSTR_BV:
    case TYPE_NAME:
        if (v.type != ValueType::String && v.type != ValueType::Name) {
            return false;
        }
        // The text is copied into the storage first and the pointer taken from the copy, so it
        // does not depend on how long the script value lives.
        store.texts.push_back(v.text);
        out.Load(declared, store.texts.back().c_str());
        return true;
    case TYPE_POINT3:
        if (v.type != ValueType::Point3) {
            return false;
        }
        store.vectors.push_back(std::vector<float>(v.v, v.v + 3));
        out.Load(declared, store.vectors.back().data());
        return true;
    case TYPE_INTERFACE: {
        BaseInterface* fpi = nullptr;
        if (v.type == ValueType::Interface) {
            // A value without a mixin pointer names a core interface and is looked up by name
            // again on each use. One with a mixin has to be found in the live table before its
            // pointer is used.
            fpi = v.mixin != nullptr ? Mixins().Alive(v.mixin) : FindCOREInterfaceByName(v.text.c_str());
        }
        if (fpi == nullptr) {
            return false;
        }
        out.Load(declared, fpi);
        return true;
    }
    default:
        return false; // matrices: with their interfaces
    }
}

// A core interface comes back as the global of its internal name, a mixin
// interface an object publishes as a value holding it; anything else is
// undefined.
Value InterfaceValue(BaseInterface* bi)
{
    FPInterfaceDesc* desc = bi != nullptr ? bi->GetDescriptor() : nullptr;
    if (desc == nullptr) {
        return Value();
    }
    FPInterface* registered = FindCOREInterfaceByName(desc->internal_name.c_str());
    // An equal name is not enough, since an object's mixin could carry the name of a core
    // interface. Both sides are compared as BaseInterface pointers, so the same base part is
    // compared.
    if (registered != nullptr && static_cast<BaseInterface*>(registered) == bi) {
        return Value::InterfaceOf(desc->internal_name);
    }
    BaseInterface* mixinPart = (desc->flags & FP_MIXIN) != 0 ? bi->GetInterface(FPMIXININTERFACE_ID) : nullptr;
    if (mixinPart == nullptr) {
        return Value();
    }
    auto* mixin = static_cast<FPMixinInterface*>(mixinPart);
    // Tracked before the value is handed out. Alive answers null for a mixin that is not in the
    // table, so without this the value would fail on its first use.
    Mixins().Track(mixin);
    Value v = Value::InterfaceOf(desc->internal_name);
    v.mixin = mixin;
    return v;
}

// A matrix comes back as its four rows (three axes, then the
// translation), each a point.
Value MatrixRows(const float* m)
{
    Value rows;
    rows.type = ValueType::Array;
    for (int row = 0; row < 4; ++row) {
        // Reads twelve floats, three to a row: row 0 from m[0] to m[2], and row 3, the
        // translation, from m[9] to m[11].
        rows.items.push_back(Value::Vector(ValueType::Point3, m[3 * row], m[3 * row + 1], m[3 * row + 2]));
    }
    return rows;
}

// Declared ahead because FromFPValue hands tables to it.
Value TableResult(const FPValue& fp);

Value FromFPValue(const FPValue& fp, int enumID, FPInterfaceDesc* desc)
{
    // A value the function never loaded is undefined, not a float 0.
    if (fp.IsUnset()) {
        return Value();
    }
    // Tables are sorted out before the switch, because the switch looks at the base type alone and
    // would read a table as a single value.
    if ((fp.type & TYPE_TAB) != 0) {
        return TableResult(fp);
    }
    switch (BaseParamType(fp.type)) {
    case TYPE_FLOAT:
        return Value::Float(fp.f);
    case TYPE_INT:
    case TYPE_DWORD:
        return Value::Int(fp.i);
    case TYPE_TIMEVALUE:
        return Value::TimeOf(fp.i);
    case TYPE_INDEX:
        return Value::Int(fp.i + 1);
    case TYPE_BOOL:
        return Value::Bool(fp.i != 0);
    case TYPE_bool:
        return Value::Bool(fp.b);
    case TYPE_ENUM:
        // The first entry with this number gives the name. A number the descriptor does not list,
        // or a missing descriptor, gives the plain integer, so the result is not lost.
        if (const FPEnum* e = EnumOf(desc, enumID)) {
            for (const auto& entry : e->enumeration) {
                if (entry.second == fp.i) {
                    return Value::NameOf(entry.first);
                }
            }
        }
        return Value::Int(fp.i);
    case TYPE_STRING:
    case TYPE_FILENAME:
    case TYPE_TSTR_BV:
        return Value::String(fp.AsString());
    case TYPE_NAME:
        return Value::NameOf(fp.AsString());
    case TYPE_POINT3:
        // The three numbers are copied out of the function's memory, so the script value does not
        // depend on it afterwards. A null pointer gives undefined.
        return fp.p3 != nullptr ? Value::Vector(ValueType::Point3, fp.p3[0], fp.p3[1], fp.p3[2]) : Value();
    case TYPE_MATRIX3:
        return fp.p3 != nullptr ? MatrixRows(fp.p3) : Value();
    case TYPE_VOID:
        return Value::OkValue();
    case TYPE_INTERFACE:
        return InterfaceValue(fp.fpi);
    case TYPE_INODE:
        return NodeResult(fp.n);
    case TYPE_MTL:
        return MaterialResult(fp.r);
    case TYPE_REFTARG:
        // Null has to be tested first, because IsMaterialOrMap reads the target. Materials and
        // maps go back under the application's name for them, other objects as a node or a
        // reference.
        return fp.r != nullptr && IsMaterialOrMap(fp.r, true) ? MaterialResult(fp.r) : NodeResult(fp.r);
    case TYPE_VALUE:
        return TrackPickResult(static_cast<const FPTrackPick*>(fp.ptr));
    case TYPE_FPVALUE:
        // A value returned as a value: whatever it holds, converted by its
        // own type.
        return fp.ptr != nullptr ? FromFPValue(*static_cast<const FPValue*>(fp.ptr), enumID, desc) : Value();
    default:
        return Value();
    }
}

// Tables of interfaces and of engine values come back as arrays; tables
// of other kinds come with the interfaces that hand them out.
Value TableResult(const FPValue& fp)
{
    // A missing table is undefined, while an empty one is an empty array. The casts below must
    // match the element type that the function filled in, as nothing in the table itself tells it.
    if (fp.ptr == nullptr) {
        return Value();
    }
    Value rows;
    rows.type = ValueType::Array;
    switch (BaseParamType(fp.type)) {
    case TYPE_INTERFACE: {
        const auto& table = *static_cast<const Tab<BaseInterface*>*>(fp.ptr);
        for (int i = 0; i < table.Count(); ++i) {
            rows.items.push_back(InterfaceValue(table[i]));
        }
        return rows;
    }
    case TYPE_VALUE: {
        // The elements are the track picks themselves, not pointers to them, so each is passed on
        // by its address in the table.
        const auto& table = *static_cast<const Tab<FPTrackPick>*>(fp.ptr);
        for (int i = 0; i < table.Count(); ++i) {
            rows.items.push_back(TrackPickResult(&table[i]));
        }
        return rows;
    }
    default:
        return Value();
    }
}

FPInterface* Find(const std::string& name)
{
    return FindCOREInterfaceByName(name.c_str());
}

// The interface an interface value stands for: Done with it, Unknown for a
// name no core interface has, Failed for a mixin whose object is gone.
CallStatus Resolve(const Value& iface, FPInterface*& fpi, std::string& error)
{
    // A value without a mixin pointer is a core interface by name. For a mixin the text is just
    // for messages; the pointer decides.
    if (iface.mixin == nullptr) {
        fpi = Find(iface.text);
        return fpi != nullptr ? CallStatus::Done : CallStatus::Unknown;
    }
    fpi = Mixins().Alive(iface.mixin);
    if (fpi == nullptr || fpi->GetDescriptor() == nullptr) {
        error = iface.text + ": the object that published it is gone";
        return CallStatus::Failed;
    }
    return CallStatus::Done;
}

CallStatus Dispatch(BaseInterface* fpi, FunctionID fid, FPParams& params, FPValue& result, std::string& error)
{
    int status = fpi->Invoke(fid, CurrentTime(), result, &params);
    // Two status codes are turned into failures, and any other counts as done. These error texts
    // do not name the function, as the name is not passed in here.
    if (status == FPS_NO_SUCH_FUNCTION) {
        error = "no such function";
        return CallStatus::Failed;
    }
    if (status == FPS_REFUSED) {
        error = "value refused";
        return CallStatus::Failed;
    }
    return CallStatus::Done;
}

// A function of variable arguments takes the script's arguments as they
// come, each with the type of its kind.
CallStatus CallWithVarArgs(BaseInterface* fpi, FPFunctionDef* def, const std::string& fn,
                           const std::vector<Value>& args, const std::vector<KeywordArg>& keywords, Value& result,
                           std::string& error)
{
    // Without declared parameters there is no name to match a keyword against, so the first one is
    // reported.
    if (!keywords.empty()) {
        error = fn + ": unknown keyword argument " + keywords.front().name;
        return CallStatus::Failed;
    }
    // Declared before the call and kept until the result is converted, since the parameters, and
    // perhaps a returned text, point into it.
    ArgStorage store;
    FPParams params;
    for (size_t i = 0; i < args.size(); ++i) {
        FPValue fp;
        if (!ToAnyValue(args[i], store, fp)) {
            error = fn + ": cannot convert argument " + std::to_string(i + 1);
            return CallStatus::Failed;
        }
        params.Add(fp);
    }
    FPValue fpResult;
    CallStatus status = Dispatch(fpi, def->ID, params, fpResult, error);
    if (status == CallStatus::Done) {
        result =
            def->result_type == TYPE_VOID ? Value::OkValue() : FromFPValue(fpResult, def->enumID, fpi->GetDescriptor());
    }
    return status;
}

// The function `def` of `fpi` with the script's arguments converted by the
// declared types.
CallStatus CallFunction(BaseInterface* fpi, FPFunctionDef* def, const std::string& fn, const std::vector<Value>& args,
                        const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
{
    if ((def->flags & FP_VAR_ARGS) != 0) {
        return CallWithVarArgs(fpi, def, fn, args, keywords, result, error);
    }
    FPInterfaceDesc* desc = fpi->GetDescriptor();
    ArgStorage store;
    FPParams params;
    size_t positional = 0;
    std::vector<bool> keywordUsed(keywords.size(), false);
    // Parameters are added in declared order, whatever the order in the script. With two
    // positional parameters and a keyword parameter c whose default is 5, the arguments 1 2 c:7
    // give 1, 2, 7 and the arguments 1 2 give 1, 2, 5.
    for (const FPParamDef& p : def->params) {
        FPValue fp;
        if ((p.flags & FPP_KEYARG) == 0) {
            if (positional >= args.size()) {
                error = fn + ": too few arguments";
                return CallStatus::Failed;
            }
            if (!ToFPValue(args[positional], p.type, p.enumID, desc, store, fp)) {
                error = fn + ": cannot convert argument " + std::to_string(positional + 1);
                return CallStatus::Failed;
            }
            ++positional;
            params.Add(fp);
            continue;
        }
        // The default goes in first and a matching keyword overwrites it, so the function gets a
        // value for each declared parameter. If the script repeats a keyword, the last one counts.
        fp = p.defaultValue;
        for (size_t k = 0; k < keywords.size(); ++k) {
            if (Engine::Lower(keywords[k].name) == Engine::Lower(p.internal_name)) {
                keywordUsed[k] = true;
                if (!ToFPValue(keywords[k].value, p.type, p.enumID, desc, store, fp)) {
                    error = fn + ": cannot convert keyword argument " + keywords[k].name;
                    return CallStatus::Failed;
                }
            }
        }
        params.Add(fp);
    }
    // Checked before Dispatch, like the keywords below, so a call with surplus arguments is
    // refused before the function has changed anything.
    if (positional != args.size()) {
        error = fn + ": too many arguments";
        return CallStatus::Failed;
    }
    for (size_t k = 0; k < keywords.size(); ++k) {
        // A keyword that no parameter claimed is most likely misspelt, and without this check it
        // would be dropped silently and the default used.
        if (!keywordUsed[k]) {
            error = fn + ": unknown keyword argument " + keywords[k].name;
            return CallStatus::Failed;
        }
    }
    FPValue fpResult;
    CallStatus status = Dispatch(fpi, def->ID, params, fpResult, error);
    if (status == CallStatus::Done) {
        // A function declared void gives the ok value without a look at fpResult, which it may
        // have left unset.
        result = def->result_type == TYPE_VOID ? Value::OkValue() : FromFPValue(fpResult, def->enumID, desc);
    }
    return status;
}

CallStatus GetProperty(BaseInterface* fpi, FPPropDef* def, Value& result, std::string& error)
{
    FPParams params;
    FPValue fpResult;
    CallStatus status = Dispatch(fpi, def->getter_ID, params, fpResult, error);
    if (status == CallStatus::Done) {
        // The property's enumID goes along, so an enumeration comes back as a name that
        // SetProperty accepts again.
        result = FromFPValue(fpResult, def->enumID, fpi->GetDescriptor());
    }
    return status;
}

CallStatus SetProperty(BaseInterface* fpi, FPPropDef* def, const Value& value, std::string& error)
{
    const std::string& prop = def->internal_name;
    // A property without a setter is read-only. This is tested before the conversion, so the
    // script hears that and not a complaint about its value.
    if (def->setter_ID == FP_NO_FUNCTION) {
        error = "read-only property: " + prop;
        return CallStatus::Failed;
    }
    ArgStorage store;
    FPValue fp;
    if (!ToFPValue(value, def->prop_type, def->enumID, fpi->GetDescriptor(), store, fp)) {
        error = prop + ": cannot convert the value";
        return CallStatus::Failed;
    }
    FPParams params;
    params.Add(fp);
    // Invoke needs a place for a result even though a setter's answer is not used.
    FPValue ignored;
    return Dispatch(fpi, def->setter_ID, params, ignored, error);
}

// The "INode" interface of each node a node value or the selection stands
// for; false when the target is of another kind, names no node or a node
// publishes no such interface.
bool NodeInterfaces(const Value& target, std::vector<BaseInterface*>& out)
{
    std::vector<INode*> nodes;
    // An empty selection counts as no target, so the node entry points answer Unknown for it and
    // do not report success for doing nothing.
    if ((target.type != ValueType::Node && target.type != ValueType::Selection) || !CollectNodes(target, nodes) ||
        nodes.empty()) {
        return false;
    }
    for (INode* node : nodes) {
        BaseInterface* fpi = node->GetInterface(NODE_FP_INTERFACE_ID);
        // The descriptor is checked here for each node, which is why the callers use
        // GetDescriptor() without a test of their own.
        if (fpi == nullptr || fpi->GetDescriptor() == nullptr) {
            return false;
        }
        out.push_back(fpi);
    }
    return true;
}

} // namespace

Value PublishedInterfaceValue(BaseInterface* bi)
{
    return InterfaceValue(bi);
}

bool IsPublishedInterface(const std::string& name)
{
    return Find(name) != nullptr;
}

CallStatus CallPublished(const Value& iface, const std::string& fn, const std::vector<Value>& args,
                         const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
{
    FPInterface* fpi = nullptr;
    // Unknown and Failed both go back to the caller unchanged; beyond this point fpi is set.
    const CallStatus found = Resolve(iface, fpi, error);
    if (found != CallStatus::Done) {
        return found;
    }
    FPInterfaceDesc* desc = fpi->GetDescriptor();
    FPFunctionDef* def = desc != nullptr ? desc->GetFnDef(fn.c_str()) : nullptr;
    if (def == nullptr) {
        error = "no such function: " + iface.text + "." + fn;
        return CallStatus::Failed;
    }
    return CallFunction(fpi, def, fn, args, keywords, result, error);
}

CallStatus GetPublishedProperty(const Value& iface, const std::string& prop, Value& result, std::string& error)
{
    FPInterface* fpi = nullptr;
    const CallStatus found = Resolve(iface, fpi, error);
    if (found != CallStatus::Done) {
        return found;
    }
    FPInterfaceDesc* desc = fpi->GetDescriptor();
    FPPropDef* def = desc != nullptr ? desc->GetPropDef(prop.c_str()) : nullptr;
    if (def == nullptr) {
        error = "no such property: " + prop;
        return CallStatus::Failed;
    }
    return GetProperty(fpi, def, result, error);
}

CallStatus SetPublishedProperty(const Value& iface, const std::string& prop, const Value& value, std::string& error)
{
    FPInterface* fpi = nullptr;
    const CallStatus found = Resolve(iface, fpi, error);
    if (found != CallStatus::Done) {
        return found;
    }
    FPInterfaceDesc* desc = fpi->GetDescriptor();
    FPPropDef* def = desc != nullptr ? desc->GetPropDef(prop.c_str()) : nullptr;
    if (def == nullptr) {
        error = "no such property: " + prop;
        return CallStatus::Failed;
    }
    return SetProperty(fpi, def, value, error);
}

CallStatus CallNodeFunction(const Value& target, const std::string& fn, const std::vector<Value>& args,
                            const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
{
    std::vector<BaseInterface*> interfaces;
    if (!NodeInterfaces(target, interfaces)) {
        return CallStatus::Unknown;
    }
    // Runs the function on each node in turn and converts the arguments anew for each. With
    // several nodes the result is that of the last one. The first failure ends the loop, and nodes
    // before it keep what the call did to them.
    for (BaseInterface* fpi : interfaces) {
        FPFunctionDef* def = fpi->GetDescriptor()->GetFnDef(fn.c_str());
        if (def == nullptr) {
            return CallStatus::Unknown;
        }
        CallStatus status = CallFunction(fpi, def, fn, args, keywords, result, error);
        if (status != CallStatus::Done) {
            return status;
        }
    }
    return CallStatus::Done;
}

CallStatus GetNodeProperty(const Value& target, const std::string& prop, Value& result, std::string& error)
{
    std::vector<BaseInterface*> interfaces;
    // Reading needs exactly one node, since several could hold different values. Writing, in
    // SetNodeProperty, goes to all the nodes of a selection.
    if (!NodeInterfaces(target, interfaces) || interfaces.size() != 1) {
        return CallStatus::Unknown;
    }
    FPPropDef* def = interfaces[0]->GetDescriptor()->GetPropDef(prop.c_str());
    return def != nullptr ? GetProperty(interfaces[0], def, result, error) : CallStatus::Unknown;
}

CallStatus SetNodeProperty(const Value& target, const std::string& prop, const Value& value, std::string& error)
{
    std::vector<BaseInterface*> interfaces;
    if (!NodeInterfaces(target, interfaces)) {
        return CallStatus::Unknown;
    }
    // As with function calls, nodes that come before a failing one keep their new value.
    for (BaseInterface* fpi : interfaces) {
        FPPropDef* def = fpi->GetDescriptor()->GetPropDef(prop.c_str());
        if (def == nullptr) {
            return CallStatus::Unknown;
        }
        CallStatus status = SetProperty(fpi, def, value, error);
        if (status != CallStatus::Done) {
            return status;
        }
    }
    return CallStatus::Done;
}

CallStatus TrackElement(const Value& base, const Value& key, Value& result, std::string& error)
{
    if (base.type != ValueType::Node && base.type != ValueType::Track) {
        return CallStatus::Unknown;
    }
    Value track = base;
    if (base.type == ValueType::Node) {
        // A node is turned into a track of no steps, so the first index and later ones go through
        // the same code: $Box01[1] gives the items node and 1, and a further [2] appends 2.
        track = Value();
        track.type = ValueType::Track;
        track.items = {base};
    }
    Animatable *anim = nullptr, *client = nullptr;
    int subNum = -1;
    // A parameter without a controller resolves, but it has no sub-animatables to step into, so it
    // is refused here as well.
    if (!ResolveTrack(track, anim, client, subNum) || anim == nullptr) {
        error = "no such track: " + ValueToText(track);
        return CallStatus::Failed;
    }
    int n = -1;
    if (key.type == ValueType::Int) {
        n = key.number - 1;
    } else if (key.type == ValueType::Name) {
        // The search by name stops at the first sub-animatable that matches, as n is then no
        // longer negative. A key that is neither a number nor a name leaves n at -1 and ends in
        // the error below.
        for (int i = 0; i < anim->NumSubs() && n < 0; ++i) {
            if (TrackWord(anim->SubAnimName(i).data()) == TrackWord(key.text.c_str())) {
                n = i;
            }
        }
    }
    if (n < 0 || n >= anim->NumSubs()) {
        error = "no sub-animatable " + ValueToText(key) + " in " + ValueToText(base);
        return CallStatus::Failed;
    }
    // Stored 1-based even when the key was a name, because ResolveTrack subtracts 1 on each step.
    track.items.push_back(Value::Int(n + 1));
    result = track;
    return CallStatus::Done;
}

CallStatus GetTrackProperty(const Value& target, const std::string& prop, Value& result, std::string& error)
{
    if (target.type != ValueType::Track || Engine::Lower(prop) != "controller") {
        return CallStatus::Unknown;
    }
    Animatable *anim = nullptr, *client = nullptr;
    int subNum = -1;
    if (!ResolveTrack(target, anim, client, subNum)) {
        error = "no such track: " + ValueToText(target);
        return CallStatus::Failed;
    }
    Control* control = ControlOf(anim);
    // A track that exists but has no controller is no error: the result is undefined and the
    // status Done.
    result = control != nullptr ? NodeResult(control) : Value();
    return CallStatus::Done;
}

CallStatus SetTrackProperty(const Value& target, const std::string& prop, const Value& value, std::string& error)
{
    if (target.type != ValueType::Track || Engine::Lower(prop) != "controller") {
        return CallStatus::Unknown;
    }
    Animatable *anim = nullptr, *client = nullptr;
    int subNum = -1;
    // A null client means that the value names the node alone. There is then no parent on which a
    // controller could be assigned.
    if (!ResolveTrack(target, anim, client, subNum) || client == nullptr) {
        error = "controller: no such track: " + ValueToText(target);
        return CallStatus::Failed;
    }
    ReferenceTarget* given = value.type == ValueType::Reference ? References().Get(value.number) : nullptr;
    // An undefined value, a reference whose object is gone and a reference to something other than
    // a controller all end up as null here and share one error.
    Control* control = ControlOf(given);
    if (control == nullptr) {
        error = "controller: a controller expected";
        return CallStatus::Failed;
    }
    // A controller nothing uses yet takes over the track's animation, as
    // one chosen in Assign Controller does; a shared one is instanced.
    Control* old = ControlOf(anim);
    // Has to be decided before AssignController. Once the track holds the controller, it would
    // count as used and the old animation would not be copied. Assigning a track its own
    // controller skips the copy.
    if (old != nullptr && old != control && !UsedByTheScene(control)) {
        control->Copy(old);
    }
    // The client has the last word and may turn the controller down, for instance when it does not
    // suit the parameter.
    if (!client->AssignController(control, subNum)) {
        error = "controller: " + ValueToText(target) + " takes no such controller";
        return CallStatus::Failed;
    }
    return CallStatus::Done;
}

CallStatus CallTrackFunction(const std::string& fn, const std::vector<Value>& args, Value& result, std::string& error)
{
    // Lowered here once, since RunKeyFunction compares against lower-case names; scripts may write
    // moveKeys in any case.
    const std::string name = Engine::Lower(fn);
    return name == "movekeys" || name == "addnewkey" ? RunKeyFunction(name, args, result, error) : CallStatus::Unknown;
}

CallStatus NewControllerOfClass(const std::string& word, const std::vector<Value>& args,
                                const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
{
    return NewController(word, args, keywords, result, error);
}

} // namespace quenta
