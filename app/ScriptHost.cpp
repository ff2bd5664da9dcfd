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
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <quenta/Quenta.h>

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
        if (name == "copy" || name == "instance" || name == "reference")
            return CloneNodes(name, args, keywords, result, error);
        return CallStatus::Unknown;
    }

    // "wireColor" of a node (and, to set, of the selection $): the macro
    // recorder writes it when the Object Color dialog colours nodes.
    CallStatus GetProperty(const Value& target, const std::string& name, Value& result, std::string& error) override
    {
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

  private:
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
