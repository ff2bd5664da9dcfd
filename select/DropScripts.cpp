// Drop scripts: macro scripts of the program's macro-script directory that
// take drops themselves.  Their "droppable" handler answers whether they
// may be dropped at a point, their "drop" handler takes the drop.  Both
// get where the drop is ("viewport" or "kiv") as their first argument and
// the node under the point and the point itself as the keywords "node" and
// "point".
#include <select/DragAndDrop.h>

#include <orvane/FunctionPublishing.h>
#include <orvane/INode.h>
#include <quenta/MacroScriptDir.h>

#include <vector>

namespace DragDrop {

namespace {

const char kDroppableHandler[] = "droppable";
const char kDropHandler[] = "drop";

// The drop's parameters as the script engine's values: the place, then
// the node (undefined when there is none) and the point as a 2D point.
void ScriptArguments(FPParams* params, std::vector<quenta::Value>& args, std::vector<quenta::KeywordArg>& keywords)
{
    if (!params || params->Count() < kDropScriptParamCount)
        return;
    args.push_back(quenta::Value::NameOf(params->params[0].AsString()));
    INode* node = params->params[1].n;
    keywords.push_back({"node", node ? quenta::Value::NodeOf(node->GetNodeName()) : quenta::Value::Undefined()});
    const float* point = params->params[2].p3;
    keywords.push_back(
        {"point", point ? quenta::Value::Vector(quenta::ValueType::Point2, point[0], point[1]) : quenta::Value()});
}

} // namespace

void DropScriptParams(FPParams& params, bool overViewport, INode* node, POINT point)
{
    params.params.clear();
    FPValue place;
    place.Load(TYPE_NAME | TYPE_BY_VAL, overViewport ? kDropPlaceViewport : kDropPlaceOutside);
    params.Add(place);
    FPValue nodeValue;
    nodeValue.Load(TYPE_INODE, node);
    params.Add(nodeValue);
    const float at[3] = {static_cast<float>(point.x), static_cast<float>(point.y), 0.0f};
    FPValue pointValue;
    pointValue.Load(TYPE_POINT3 | TYPE_BY_VAL, at);
    params.Add(pointValue);
}

int RunDropScriptHandler(const DropScriptMacro* script, const char* handler, FPParams* params, bool* answer)
{
    if (answer)
        *answer = false;
    MacroScriptDir* macros = GetMacroScriptDir();
    if (!script || !macros)
        return kMacroHandlerError;
    const int id = macros->Find(script->category, script->name);
    if (id < 0)
        return kMacroHandlerError;
    std::vector<quenta::Value> args;
    std::vector<quenta::KeywordArg> keywords;
    ScriptArguments(params, args, keywords);
    quenta::Value result;
    const int status = macros->RunHandler(id, handler, args, keywords, &result);
    if (answer)
        *answer = status == kMacroHandlerRan && result.type == quenta::ValueType::Bool && result.flag;
    return status;
}

bool AskDropScript(void* script, FPParams* params, bool)
{
    bool droppable = false;
    const int status =
        RunDropScriptHandler(static_cast<const DropScriptMacro*>(script), kDroppableHandler, params, &droppable);
    // A script without the question takes every drop.
    return droppable || status == kMacroHandlerMissing;
}

bool RunDropScript(const DropScriptMacro* script, FPParams* params)
{
    bool droppable = false;
    const int status = RunDropScriptHandler(script, kDroppableHandler, params, &droppable);
    if (status == kMacroHandlerMissing || (status == kMacroHandlerRan && droppable))
        RunDropScriptHandler(script, kDropHandler, params, nullptr);
    return status == kMacroHandlerRan;
}

} // namespace DragDrop
