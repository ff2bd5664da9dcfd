#include <app/ScriptHost.h>

#include <app/Application.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <quenta/Quenta.h>

#include <algorithm>
#include <cctype>

namespace {

using quenta::CallStatus;
using quenta::KeywordArg;
using quenta::Value;
using quenta::ValueType;

// The global with effects the adapter answers (compared in lower case).
const char kSliderTimeGlobal[] = "slidertime";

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

// FIXME: the main command index table is not in the program yet, so no
// script index names a command.
int MainCommandIdFromIndex(int)
{
    static bool s_reported = false;
    if (!s_reported) {
        s_reported = true;
        DebugPrint("FIXME: MainCommandIdFromIndex is neutral\n");
    }
    return -1;
}

class AppScriptHost : public quenta::IScriptHost {
  public:
    bool HasInterface(const std::string& name) override { return FindCOREInterfaceByName(name.c_str()) != nullptr; }

    CallStatus Call(const std::string& iface, const std::string& fn, const std::vector<Value>& args,
                    const std::vector<KeywordArg>&, Value& result, std::string& error) override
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
        return CallStatus::Unknown;
    }

    CallStatus GetProperty(const Value&, const std::string&, Value&, std::string&) override
    {
        return CallStatus::Unknown;
    }
    CallStatus SetProperty(const Value&, const std::string&, const Value&, std::string&) override
    {
        return CallStatus::Unknown;
    }
    // "sliderTime" is the current time: the macro recorder writes it for
    // time slider drags and frame steps, so the lines it writes run back.
    CallStatus GetGlobal(const std::string& name, Value& result) override
    {
        if (Lower(name) != kSliderTimeGlobal)
            return CallStatus::Unknown;
        result = Value::TimeOf(CmdGetTime());
        return CallStatus::Done;
    }
    CallStatus SetGlobal(const std::string& name, const Value& value, std::string& error) override
    {
        if (Lower(name) != kSliderTimeGlobal)
            return CallStatus::Unknown;
        if (!value.IsNumber()) {
            error = "sliderTime: a time expected";
            return CallStatus::Failed;
        }
        CmdSetTime(static_cast<TimeValue>(value.AsReal()), 0, 1);
        return CallStatus::Done;
    }

    std::string NodeName(INode* node) override
    {
        const char* name = node ? node->GetNodeName() : nullptr;
        return name ? name : "";
    }

  private:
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
