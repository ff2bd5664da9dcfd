// The engine's window on the application.  Everything a script does to the
// scene, to published interfaces and to the globals with effects goes
// through one object of this kind, installed with QuentaSetHost.  The
// program's adapter forwards to the scene core's function-publishing
// registry; tests install a small fake scene.
#pragma once

#include <quenta/ScriptValue.h>

#include <string>
#include <vector>

class BaseInterface;
class INode;
class ReferenceTarget;

namespace quenta {

enum class CallStatus {
    Done,    // the call ran; its result is set
    Unknown, // no such function, property or global
    Failed,  // the call ran and failed; the error text says why
};

class IScriptHost {
  public:
    virtual ~IScriptHost() = default;

    // Whether a published interface exists under this internal name
    // (case-insensitive).
    virtual bool HasInterface(const std::string& name) = 0;

    // Calls function `fn` of the published interface `iface`, or, with an
    // empty `iface`, one of the scene commands (select, delete, move,
    // executeMainCommand, saveKivFile ...).  May throw KivException.
    virtual CallStatus Call(const std::string& iface, const std::string& fn, const std::vector<Value>& args,
                            const std::vector<KeywordArg>& keywords, Value& result, std::string& error) = 0;

    // Properties of an interface, a node or the selection.
    virtual CallStatus GetProperty(const Value& target, const std::string& prop, Value& result, std::string& error) = 0;
    virtual CallStatus SetProperty(const Value& target, const std::string& prop, const Value& value,
                                   std::string& error) = 0;

    // Globals with effects: "sliderTime", "subobjectLevel", "animate",
    // "coordsys".  Unknown means the engine keeps the name as a variable.
    virtual CallStatus GetGlobal(const std::string& name, Value& result) = 0;
    virtual CallStatus SetGlobal(const std::string& name, const Value& value, std::string& error) = 0;

    // The name under which the recorder writes a node.
    virtual std::string NodeName(INode* node) = 0;

    // Elements of the arrays the application publishes ("zirodMaterials",
    // "currentMaterialLibrary"), by a 1-based index or a key.  Unknown
    // means no such array.
    virtual CallStatus GetElement(const std::string& /*array*/, const Value& /*key*/, Value& /*result*/,
                                  std::string& /*error*/)
    {
        return CallStatus::Unknown;
    }
    virtual CallStatus SetElement(const std::string& /*array*/, const Value& /*key*/, const Value& /*value*/,
                                  std::string& /*error*/)
    {
        return CallStatus::Unknown;
    }

    // The script text under which the recorder writes a reference target
    // that is no node (a material or map); empty when the application
    // cannot name it.
    virtual std::string TargetText(ReferenceTarget* /*target*/) { return std::string(); }

    // Materials and maps as arguments and results of published functions:
    // the object a material value names (null once it is gone), and the
    // value that names an object (undefined when the application cannot
    // name it).
    virtual ReferenceTarget* MaterialTarget(const Value& /*value*/) { return nullptr; }
    virtual Value MaterialValueOf(ReferenceTarget* /*target*/) { return Value(); }
};

// The script value of an interface an application function hands out: a
// core interface by its name, the mixin interface an object publishes as a
// value scripts call until the object goes; undefined for anything else.
QUENTA_API Value PublishedInterfaceValue(BaseInterface* bi);

} // namespace quenta
