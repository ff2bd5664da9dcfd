#include <app/ScriptHost.h>

#include <app/Application.h>
#include <app/MainCommandIndexes.h>

#include <modes/TransformMouseProc.h>
#include <scene/Node.h>
#include <scene/NodeClone.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <quenta/Quenta.h>
#include <quenta/ScriptHost.h>

#include <algorithm>
#include <cctype>

namespace {

using quenta::CallStatus;
using quenta::KeywordArg;
using quenta::Value;
using quenta::ValueType;

// The globals with effects the adapter answers (compared in lower case).
const char kSliderTimeGlobal[] = "slidertime";
const char kCoordSysGlobal[] = "coordsys";
const char kSubObjectLevelGlobal[] = "subobjectlevel";
// The current render mode's element manager, as its published interface
// (undefined in a mode without one).  Read-only.
const char kRenderElementMgrGlobal[] = "renderelementmgr";
// Animate mode, as the Animate button sets it ("set animate on").
const char kAnimateGlobal[] = "animate";
// The Hierarchy panel's pivot mode: 0 node and object, 1 pivot only, 2
// object only, 3 hierarchy only.
const char kPivotModeGlobal[] = "pivotmode";
constexpr int kLastPivotMode = 3;
// The one coordinate system scripts transform in (the drag's lines are
// recorded in world axes).
const char kWorldCoordSys[] = "world";

// Undo names of the scripted transforms, as the drags name theirs.
constexpr int kMoveUndoName = 10004;
constexpr int kRotateUndoName = 10005;
constexpr int kScaleUndoName = 10006;

// The undo name of scripted clones.
const char kCloneUndoName[] = "Clone";

// Redraw kind after a scripted change.
constexpr int kRedrawAll = 8;

// A scripted selection change redraws; it respects the selection lock,
// takes closed groups whole and clears the named-selection field.
constexpr int kScriptRedraw = 1;
constexpr int kScriptIgnoreLock = 0;
constexpr int kScriptWholeGroups = 1;
constexpr int kScriptClearNamedField = 1;

INode* FindNodeByName(INode* node, const std::string& name)
{
    if (!node)
        return nullptr;
    const char* own = node->GetNodeName();
    if (!node->IsRootNode() && own && name == own)
        return node;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        if (INode* found = FindNodeByName(node->GetChildNode(i), name))
            return found;
    }
    return nullptr;
}

// The nodes a node or selection value stands for; false when it stands
// for none of either kind.
bool TargetNodes(const Value& value, std::vector<INode*>& nodes)
{
    if (value.type == ValueType::Selection) {
        NodeSelection* selection = GetSelectionSet();
        for (int i = 0; i < NodeSelGetCount(selection); ++i) {
            if (INode* node = NodeSelGetNode(selection, i))
                nodes.push_back(node);
        }
        return true;
    }
    if (value.type != ValueType::Node)
        return false;
    Scene* scene = GetScene();
    INode* node = scene ? FindNodeByName(scene->rootNode, value.text) : nullptr;
    if (node)
        nodes.push_back(node);
    return node != nullptr;
}

// A node that moves with a selected ancestor is not transformed itself,
// as a drag leaves it.
bool FollowsSelectedAncestor(INode* node)
{
    Control* control = node->GetTMController();
    return GetAffectChildren() == 1 && control && control->InheritsParentTransform() &&
           IsAncestorSelected(GetSelectionSet(), node);
}

// The node property the Object Color dialog's lines set, and the redraw
// after it.
constexpr const char* kWireColorProperty = "wirecolor";
constexpr int kWireColorRedraw = 8;

int ColourByte(float channel)
{
    return std::max(0, std::min(255, static_cast<int>(channel + 0.5f)));
}

// Commands the program sends itself carry this as lParam.
constexpr LPARAM kProgramCommandSource = 65535;

// The saver's option word of a whole-scene save (the modified state and
// the undo count are cleared after it).
constexpr int kWholeSceneSave = 1;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The editor's sample slots and the material library as scripts see them.
const char kSlotArray[] = "zirodmaterials";
const char kLibraryArray[] = "currentmateriallibrary";
constexpr int kSlotCount = 24;
const char kMaterialProperty[] = "material";
const char kNameProperty[] = "name";
const char kEffectsChannelProperty[] = "effectschannel";
// The undo name of a scripted material assignment, as the editor's Assign
// names its own.
constexpr int kAssignMtlUndoName = 10265;

bool IsMaterialOrMap(ReferenceTarget* target)
{
    return target && (target->SuperClassID() == MATERIAL_CLASS_ID || target->SuperClassID() == TEXMAP_CLASS_ID);
}

// The materials script values name, by handle.  A script value may outlive
// the material (a slot replaced, the scene reset): the table is no real
// dependent and forgets a deleted one, which the value then names no more.
class ScriptMaterials : public ReferenceMaker {
  public:
    int Handle(MtlBase* mtl)
    {
        auto at = std::find(m_mtls.begin(), m_mtls.end(), mtl);
        if (at != m_mtls.end())
            return static_cast<int>(at - m_mtls.begin());
        m_mtls.push_back(nullptr);
        const int handle = Count() - 1;
        theHold.Suspend();
        MakeRefByID(FOREVER, handle, mtl);
        theHold.Resume();
        return handle;
    }
    MtlBase* Get(int handle) const { return handle >= 0 && handle < Count() ? m_mtls[size_t(handle)] : nullptr; }

    SClass_ID SuperClassID() override { return SYSTEM_HOLDER_CLASS_ID; }
    int NumRefs() override { return Count(); }
    RefTargetHandle GetReference(int i) override { return Get(i); }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i >= 0 && i < Count())
            m_mtls[size_t(i)] = static_cast<MtlBase*>(target);
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override
    {
        if (message == REFMSG_TARGET_DELETED)
            std::replace(m_mtls.begin(), m_mtls.end(), static_cast<MtlBase*>(target), static_cast<MtlBase*>(nullptr));
        return REF_SUCCEED;
    }

  private:
    int Count() const { return static_cast<int>(m_mtls.size()); }

    std::vector<MtlBase*> m_mtls;
};

// Made once and kept for the run: materials may still tell it of their
// deletion while the program ends.
ScriptMaterials& Materials()
{
    static ScriptMaterials* s_materials = new ScriptMaterials;
    return *s_materials;
}

// The script word that makes an object of this one's class: its class
// name without the characters a name cannot hold ("Test Material" is
// TestMaterial).
std::string ClassWord(ReferenceTarget* target)
{
    CStr name;
    target->GetClassName(name);
    std::string word;
    for (const char* c = name.data(); c && *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_')
            word += *c;
    }
    return word;
}

// The script text of a material or map: the slot that holds it, else a
// new one of its class under its name.
std::string MaterialText(MtlBase* mtl)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (MtlEditorGetSlotMtl(slot) == mtl)
            return "zirodMaterials[" + std::to_string(slot + 1) + "]";
    }
    return ClassWord(mtl) + "(name:" + quenta::ValueToText(Value::String(mtl->GetName().data())) + ")";
}

Value MaterialValue(MtlBase* mtl)
{
    return mtl ? Value::MaterialOf(Materials().Handle(mtl), MaterialText(mtl)) : Value::Undefined();
}

MtlBase* ValueMaterial(const Value& value)
{
    return value.type == ValueType::Material ? Materials().Get(value.number) : nullptr;
}

class AppScriptHost : public quenta::IScriptHost {
  public:
    bool HasInterface(const std::string& name) override { return FindCOREInterfaceByName(name.c_str()) != nullptr; }

    CallStatus Call(const std::string& iface, const std::string& fn, const std::vector<Value>& args,
                    const std::vector<KeywordArg>& keywords, Value& result, std::string& error) override
    {
        // Published interfaces are the engine's own business; only the
        // scene commands reach here.
        if (!iface.empty())
            return CallStatus::Unknown;
        const std::string name = Lower(fn);
        if (name == "executemaincommand")
            return ExecuteMainCommand(args, result, error);
        if (name == "delete")
            return DeleteSelected(args, result, error);
        if (name == "savekivfile")
            return SaveSceneFile(args, result, error);
        if (name == "savenodes")
            return SaveNodes(args, result, error);
        if (name == "selectmore" || name == "select" || name == "deselect")
            return ChangeSelection(name, args, result, error);
        if (name == "clearselection") {
            ClearSelection(kScriptRedraw, kScriptIgnoreLock, kScriptClearNamedField);
            result = Value::OkValue();
            return CallStatus::Done;
        }
        if (name == "move" || name == "rotate" || name == "scale")
            return Transform(name, args, result, error);
        if (name == "copy" && args.size() == 1 && args[0].type == ValueType::Material)
            return CopyMaterial(args[0], result, error);
        if (name == "copy" || name == "instance" || name == "reference")
            return CloneNodes(name, args, keywords, result, error);
        if (name == "newclassinstance")
            return NewClassInstance(args, result, error);
        return NewMaterial(fn, args, keywords, result, error);
    }

    // "wireColor" of a node (and, to set, of the selection $): the macro
    // recorder writes it when the Object Color dialog colours nodes.
    CallStatus GetProperty(const Value& target, const std::string& name, Value& result, std::string& error) override
    {
        if (target.type == ValueType::Material || Lower(name) == kMaterialProperty)
            return GetMaterialProperty(target, name, result, error);
        if (Lower(name) != kWireColorProperty)
            return CallStatus::Unknown;
        std::vector<INode*> nodes;
        if (target.type != ValueType::Node || !TargetNodes(target, nodes)) {
            error = "wireColor: a node expected";
            return CallStatus::Failed;
        }
        const DWORD colour = nodes[0]->GetWireColour();
        result = Value::Vector(ValueType::Color, float(GetRValue(colour)), float(GetGValue(colour)),
                               float(GetBValue(colour)));
        return CallStatus::Done;
    }
    CallStatus SetProperty(const Value& target, const std::string& name, const Value& value,
                           std::string& error) override
    {
        if (target.type == ValueType::Material || Lower(name) == kMaterialProperty)
            return SetMaterialProperty(target, name, value, error);
        if (Lower(name) != kWireColorProperty)
            return CallStatus::Unknown;
        std::vector<INode*> nodes;
        if (!TargetNodes(target, nodes) || value.type != ValueType::Color) {
            error = "wireColor: a node or the selection ($) and a color expected";
            return CallStatus::Failed;
        }
        const COLORREF colour = RGB(ColourByte(value.v[0]), ColourByte(value.v[1]), ColourByte(value.v[2]));
        for (INode* node : nodes)
            node->SetWireColour(colour);
        RedrawViews(CmdGetTime(), kWireColorRedraw);
        return CallStatus::Done;
    }
    // "sliderTime" is the current time: the macro recorder writes it for
    // time slider drags and frame steps, so the lines it writes run back.
    CallStatus GetGlobal(const std::string& name, Value& result) override
    {
        if (Lower(name) == kCoordSysGlobal) {
            result = Value::NameOf(kWorldCoordSys);
            return CallStatus::Done;
        }
        if (Lower(name) == kSubObjectLevelGlobal) {
            result = Value::Int(GetModifyPanelSubObjectLevel());
            return CallStatus::Done;
        }
        if (Lower(name) == kAnimateGlobal) {
            result = Value::Bool(GetAnimateMode() != 0);
            return CallStatus::Done;
        }
        if (Lower(name) == kPivotModeGlobal) {
            result = Value::Int(GetPivotMode());
            return CallStatus::Done;
        }
        if (Lower(name) == kRenderElementMgrGlobal) {
            Interface* ip = GetCOREInterface();
            result = quenta::PublishedInterfaceValue(ip ? ip->GetCurRenderElementMgr() : nullptr);
            return CallStatus::Done;
        }
        if (Lower(name) != kSliderTimeGlobal)
            return CallStatus::Unknown;
        result = Value::TimeOf(CmdGetTime());
        return CallStatus::Done;
    }
    CallStatus SetGlobal(const std::string& name, const Value& value, std::string& error) override
    {
        if (Lower(name) == kCoordSysGlobal) {
            if ((value.type != ValueType::Name && value.type != ValueType::String) ||
                Lower(value.text) != kWorldCoordSys) {
                error = "coordsys: only #world is known";
                return CallStatus::Failed;
            }
            return CallStatus::Done;
        }
        // "subobjectLevel" is the Modify task's sub-object level, which the
        // macro recorder writes on every level change.
        if (Lower(name) == kSubObjectLevelGlobal) {
            if (value.type != ValueType::Int && value.type != ValueType::Float) {
                error = "subobjectLevel: a level number expected";
                return CallStatus::Failed;
            }
            TaskSetSubObjectLevel(static_cast<int>(value.AsReal()), FALSE);
            return CallStatus::Done;
        }
        if (Lower(name) == kAnimateGlobal) {
            if (value.type != ValueType::Bool) {
                error = "animate: on or off expected";
                return CallStatus::Failed;
            }
            SetAnimateMode(value.flag ? 1 : 0);
            return CallStatus::Done;
        }
        if (Lower(name) == kPivotModeGlobal) {
            if (value.type != ValueType::Int || value.number < 0 || value.number > kLastPivotMode) {
                error = "pivotMode: 0 to 3 expected";
                return CallStatus::Failed;
            }
            SetPivotMode(value.number);
            return CallStatus::Done;
        }
        if (Lower(name) == kRenderElementMgrGlobal) {
            error = "renderElementMgr is read-only";
            return CallStatus::Failed;
        }
        if (Lower(name) != kSliderTimeGlobal)
            return CallStatus::Unknown;
        if (!value.IsNumber()) {
            error = "sliderTime: a time expected";
            return CallStatus::Failed;
        }
        CmdSetTime(static_cast<TimeValue>(value.AsReal()), 0, 1);
        return CallStatus::Done;
    }

    // The recorder hands over whatever reference target a caller recorded
    // (the material editor records materials so); only a node has a name
    // here, anything else is written as undefined.
    std::string NodeName(INode* node) override
    {
        auto* target = reinterpret_cast<ReferenceTarget*>(node);
        if (!target || target->SuperClassID() != NODE_CLASS_ID)
            return "";
        const char* name = node->GetNodeName();
        return name ? name : "";
    }

    std::string TargetText(ReferenceTarget* target) override
    {
        return IsMaterialOrMap(target) ? MaterialText(static_cast<MtlBase*>(target)) : std::string();
    }
    ReferenceTarget* MaterialTarget(const Value& value) override { return ValueMaterial(value); }
    Value MaterialValueOf(ReferenceTarget* target) override
    {
        return IsMaterialOrMap(target) ? MaterialValue(static_cast<MtlBase*>(target)) : Value::Undefined();
    }

    // "zirodMaterials[1]" to "[24]", the editor's sample slots, and
    // currentMaterialLibrary["name"], the library's materials by name.
    CallStatus GetElement(const std::string& array, const Value& key, Value& result, std::string& error) override
    {
        if (Lower(array) == kSlotArray) {
            if (!SlotIndex(key, error))
                return CallStatus::Failed;
            result = MaterialValue(MtlEditorGetSlotMtl(key.number - 1));
            return CallStatus::Done;
        }
        if (Lower(array) != kLibraryArray)
            return CallStatus::Unknown;
        MtlBaseLib* library = GetMaterialLibrary();
        const int at = library && key.type == ValueType::String ? library->FindMtlByName(key.text.c_str()) : -1;
        result = at >= 0 ? MaterialValue((*library)[at]) : Value::Undefined();
        return CallStatus::Done;
    }
    CallStatus SetElement(const std::string& array, const Value& key, const Value& value, std::string& error) override
    {
        MtlBase* mtl = ValueMaterial(value);
        if (Lower(array) == kSlotArray) {
            if (!SlotIndex(key, error))
                return CallStatus::Failed;
            if (!mtl) {
                error = "zirodMaterials: a material or map expected";
                return CallStatus::Failed;
            }
            MtlEditorPutMtlToSlot(key.number - 1, mtl);
            return CallStatus::Done;
        }
        if (Lower(array) != kLibraryArray)
            return CallStatus::Unknown;
        MtlBaseLib* library = GetMaterialLibrary();
        if (!library || key.type != ValueType::String || !mtl) {
            error = "currentMaterialLibrary: a name and a material or map expected";
            return CallStatus::Failed;
        }
        // As Put to Library stores it: the material takes the name, and a
        // copy of it goes in place of one already so named.
        mtl->SetName(key.text.c_str());
        const int existing = library->FindMtlByName(key.text.c_str());
        if (existing >= 0)
            library->Remove((*library)[existing]);
        auto* copy = static_cast<MtlBase*>(CloneRefHierarchy(mtl));
        if (!copy) {
            error = "currentMaterialLibrary: the material cannot be copied";
            return CallStatus::Failed;
        }
        copy->SetName(key.text.c_str());
        library->Add(copy);
        return CallStatus::Done;
    }

  private:
    static bool SlotIndex(const Value& key, std::string& error)
    {
        if (key.type == ValueType::Int && key.number >= 1 && key.number <= kSlotCount)
            return true;
        error = "zirodMaterials: an index from 1 to 24 expected";
        return false;
    }

    // A material or map of the class a script word names:
    // TestMaterial(name:"Glass").
    static CallStatus NewMaterial(const std::string& word, const std::vector<Value>& args,
                                  const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
    {
        ULONG superClass = 0, a = 0, b = 0;
        if (!QuentaFindClassByName(word.c_str(), &superClass, &a, &b) ||
            (superClass != MATERIAL_CLASS_ID && superClass != TEXMAP_CLASS_ID))
            return CallStatus::Unknown;
        if (!args.empty()) {
            error = word + ": only the keyword name: is known";
            return CallStatus::Failed;
        }
        auto* mtl = static_cast<MtlBase*>(GetCOREInterface()->CreateInstance(superClass, Class_ID(a, b)));
        if (!mtl) {
            error = word + ": the class makes no object";
            return CallStatus::Failed;
        }
        for (const KeywordArg& keyword : keywords) {
            if (Lower(keyword.name) == kNameProperty && keyword.value.type == ValueType::String)
                mtl->SetName(keyword.value.text.c_str());
        }
        result = MaterialValue(mtl);
        return CallStatus::Done;
    }

    // What the recorder writes for a new object of a class: class id A and
    // B, superclass, and the count of creation arguments (none known).
    static CallStatus NewClassInstance(const std::vector<Value>& args, Value& result, std::string& error)
    {
        const bool ints = args.size() == 4 && std::all_of(args.begin(), args.end(),
                                                          [](const Value& v) { return v.type == ValueType::Int; });
        const ULONG superClass = ints ? static_cast<ULONG>(args[2].number) : 0;
        if (!ints || args[3].number != 0 || (superClass != MATERIAL_CLASS_ID && superClass != TEXMAP_CLASS_ID)) {
            error = "newClassInstance: a material or map class without creation arguments expected";
            return CallStatus::Failed;
        }
        auto* mtl = static_cast<MtlBase*>(GetCOREInterface()->CreateInstance(
            superClass, Class_ID(static_cast<ULONG>(args[0].number), static_cast<ULONG>(args[1].number))));
        if (!mtl) {
            error = "newClassInstance: no such class";
            return CallStatus::Failed;
        }
        result = MaterialValue(mtl);
        return CallStatus::Done;
    }

    static CallStatus CopyMaterial(const Value& source, Value& result, std::string& error)
    {
        MtlBase* mtl = ValueMaterial(source);
        auto* copy = mtl ? static_cast<MtlBase*>(CloneRefHierarchy(mtl)) : nullptr;
        if (!copy) {
            error = "copy: the material no longer exists";
            return CallStatus::Failed;
        }
        result = MaterialValue(copy);
        return CallStatus::Done;
    }

    // "name" of a material or map; "material" of a node or the selection.
    static CallStatus GetMaterialProperty(const Value& target, const std::string& name, Value& result,
                                          std::string& error)
    {
        if (target.type == ValueType::Material) {
            MtlBase* mtl = ValueMaterial(target);
            const std::string property = Lower(name);
            if (property != kNameProperty && property != kEffectsChannelProperty)
                return CallStatus::Unknown;
            if (!mtl) {
                error = name + ": the material no longer exists";
                return CallStatus::Failed;
            }
            result = property == kNameProperty ? Value::String(mtl->GetName().data()) : Value::Int(mtl->GetGBufID());
            return CallStatus::Done;
        }
        std::vector<INode*> nodes;
        if (!TargetNodes(target, nodes) || nodes.empty()) {
            error = "material: a node expected";
            return CallStatus::Failed;
        }
        result = MaterialValue(nodes[0]->GetNodeMaterial());
        return CallStatus::Done;
    }
    static CallStatus SetMaterialProperty(const Value& target, const std::string& name, const Value& value,
                                          std::string& error)
    {
        if (target.type == ValueType::Material) {
            MtlBase* mtl = ValueMaterial(target);
            const std::string property = Lower(name);
            if (property == kEffectsChannelProperty) {
                if (!mtl || value.type != ValueType::Int || value.number < 0) {
                    error = "effectsChannel: a material and a channel number expected";
                    return CallStatus::Failed;
                }
                mtl->SetGBufID(value.number);
                return CallStatus::Done;
            }
            if (property != kNameProperty)
                return CallStatus::Unknown;
            if (!mtl || value.type != ValueType::String) {
                error = "name: a material and a string expected";
                return CallStatus::Failed;
            }
            mtl->SetName(value.text.c_str());
            return CallStatus::Done;
        }
        std::vector<INode*> nodes;
        MtlBase* mtl = ValueMaterial(value);
        if (!TargetNodes(target, nodes) || (value.type != ValueType::Undefined && !mtl) ||
            (mtl && mtl->SuperClassID() != MATERIAL_CLASS_ID)) {
            error = "material: a node or the selection ($) and a material expected";
            return CallStatus::Failed;
        }
        theHold.Begin();
        for (INode* node : nodes)
            node->SetNodeMaterial(static_cast<Mtl*>(mtl));
        theHold.Accept(kAssignMtlUndoName);
        RedrawViews(CmdGetTime(), kRedrawAll);
        return CallStatus::Done;
    }

    static CallStatus ChangeSelection(const std::string& name, const std::vector<Value>& args, Value& result,
                                      std::string& error)
    {
        std::vector<INode*> nodes;
        if (args.size() != 1 || !TargetNodes(args[0], nodes)) {
            error = name + ": a node or the selection ($) expected";
            return CallStatus::Failed;
        }
        if (name == "select")
            ClearSelection(0, kScriptIgnoreLock, kScriptClearNamedField);
        for (INode* node : nodes) {
            if (name == "deselect")
                DeselectNode(node, kScriptRedraw, kScriptIgnoreLock, kScriptWholeGroups);
            else
                SelectNode(node, kScriptRedraw, kScriptIgnoreLock, kScriptWholeGroups);
        }
        result = Value::OkValue();
        return CallStatus::Done;
    }

    // move, rotate and scale of nodes or the selection, in world axes, each
    // about the node's own pivot, as one undo step.
    static CallStatus Transform(const std::string& name, const std::vector<Value>& args, Value& result,
                                std::string& error)
    {
        const ValueType want = name == "rotate" ? ValueType::AngAxis : ValueType::Point3;
        std::vector<INode*> nodes;
        if (args.size() != 2 || !TargetNodes(args[0], nodes) || args[1].type != want) {
            error = name +
                    (want == ValueType::AngAxis ? ": nodes and an angleaxis expected" : ": nodes and a point expected");
            return CallStatus::Failed;
        }
        const float* v = args[1].v;
        const TimeValue t = CmdGetTime();
        const Matrix3 world;
        theHold.Begin();
        for (INode* node : nodes) {
            if (FollowsSelectedAncestor(node))
                continue;
            if (name == "move")
                node->Move(t, world, Point3(v[0], v[1], v[2]), FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
            else if (name == "rotate")
                node->RotateAngAxis(t, world, AngAxis(Point3(v[1], v[2], v[3]), v[0]), TRUE, GetAffectChildren(),
                                    GetPivotMode(), FALSE);
            else
                node->Scale(t, world, Point3(v[0], v[1], v[2]), TRUE, GetAffectChildren(), GetPivotMode(), FALSE);
        }
        theHold.Accept(name == "move" ? kMoveUndoName : (name == "rotate" ? kRotateUndoName : kScaleUndoName));
        RedrawViews(t, kRedrawAll);
        result = Value::OkValue();
        return CallStatus::Done;
    }

    // copy, instance and reference of a node or the selection, beside the
    // originals under the next free names, as one undo step; answers the
    // last clone made.  As the Clone command records them: "name:" names
    // the first clone, "isSelected:true" makes the clones the selection.
    static CallStatus CloneNodes(const std::string& name, const std::vector<Value>& args,
                                 const std::vector<KeywordArg>& keywords, Value& result, std::string& error)
    {
        std::vector<INode*> nodes;
        if (args.size() != 1 || !TargetNodes(args[0], nodes)) {
            error = name + ": a node or the selection ($) expected";
            return CallStatus::Failed;
        }
        std::vector<Node*> originals;
        for (INode* node : nodes) {
            if (Node* own = dynamic_cast<Node*>(AsBaseNode(node)))
                originals.push_back(own);
        }
        const int cloneType = name == "copy" ? kCloneCopy : (name == "instance" ? kCloneInstance : kCloneReference);
        theHold.Begin();
        const std::vector<Node*> clones = CloneNodesInScene(originals, cloneType);
        for (const KeywordArg& keyword : keywords) {
            const std::string key = Lower(keyword.name);
            if (key == "name" && keyword.value.type == ValueType::String && !clones.empty()) {
                clones.front()->SetNodeName(keyword.value.text.c_str());
            } else if (key == "isselected" && keyword.value.type == ValueType::Bool && keyword.value.flag) {
                ClearSelection(0, kScriptIgnoreLock, kScriptClearNamedField);
                for (Node* clone : clones)
                    SelectNode(clone, 0, kScriptIgnoreLock, kScriptWholeGroups);
            }
        }
        theHold.Accept(kCloneUndoName);
        RedrawViews(CmdGetTime(), kRedrawAll);
        result = clones.empty() ? Value::Undefined() : Value::NodeOf(clones.back()->GetNodeName());
        return CallStatus::Done;
    }

    static CallStatus ExecuteMainCommand(const std::vector<Value>& args, Value& result, std::string& error)
    {
        if (args.size() != 1 || args[0].type != ValueType::Int) {
            error = "executeMainCommand: one command index expected";
            return CallStatus::Failed;
        }
        const int command = MainCommandIdFromIndex(args[0].number);
        if (command < 0) {
            error = "executeMainCommand: no main command has index " + std::to_string(args[0].number);
            return CallStatus::Failed;
        }
        SendMessageA(GetAppWindow(), WM_COMMAND, static_cast<WPARAM>(command), kProgramCommandSource);
        result = Value::OkValue();
        return CallStatus::Done;
    }

    // Only the selection as a whole can be deleted here; single nodes come
    // with the node scripting interface.
    static CallStatus DeleteSelected(const std::vector<Value>& args, Value& result, std::string& error)
    {
        if (args.size() != 1 || args[0].type != ValueType::Selection) {
            error = "delete: only the selection ($) can be deleted";
            return CallStatus::Failed;
        }
        DeleteSelection(1, 1);
        result = Value::OkValue();
        return CallStatus::Done;
    }

    // The macro recorder writes these two for every save, so that a
    // recorded save runs back; each answers whether the file was written.
    static CallStatus SaveSceneFile(const std::vector<Value>& args, Value& result, std::string& error)
    {
        if (args.size() != 1 || args[0].type != ValueType::String) {
            error = "saveKivFile: one file name expected";
            return CallStatus::Failed;
        }
        result = Value::Bool(SaveSceneThroughSaver(args[0].text.c_str(), kWholeSceneSave, 0, 0) != FALSE);
        return CallStatus::Done;
    }

    // Only the selection can be saved here; arrays of nodes come with the
    // node scripting interface.
    static CallStatus SaveNodes(const std::vector<Value>& args, Value& result, std::string& error)
    {
        if (args.size() != 2 || args[0].type != ValueType::Selection || args[1].type != ValueType::String) {
            error = "saveNodes: the selection ($) and a file name expected";
            return CallStatus::Failed;
        }
        result = Value::Bool(SaveSelectedToFile(args[1].text.c_str()) != 0);
        return CallStatus::Done;
    }
};

AppScriptHost s_scriptHost;

} // namespace

void InstallScriptHost()
{
    quenta::QuentaSetHost(&s_scriptHost);
}

quenta::IScriptHost* GetAppScriptHost()
{
    return &s_scriptHost;
}
