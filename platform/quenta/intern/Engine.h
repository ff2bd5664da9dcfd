// The engine's process state: variables, persistent globals, scripted
// attribute definitions, the installed application adapter and the text
// that scripts printed.  Main thread only.
#pragma once

#include <quenta/ScriptHost.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenta {

// The engine's own error: anything that stops a script line.  It never
// leaves the engine's entry points.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& text) : std::runtime_error(text) {}
};

// Holds the value of the last expression line run.
constexpr const char* kResultVariable = "__result";

struct AttributeDef {
    std::string name;
    std::string text;
};

class Engine {
  public:
    static Engine& Get();

    // Runs every line of `text`, stopping at the first error, which is
    // reported and returned in `error`.  `where` names the source in the
    // report ("listener", a file name ...).
    bool RunText(const std::string& text, const std::string& where, std::string& error);

    // Runs `text` with extra variables visible by name (handler parameters).
    // `last` receives the value of the last expression line run.
    bool RunWithLocals(const std::string& text, const std::string& where, const std::map<std::string, Value>& locals,
                       std::string& error, Value* last);

    // Variables.  Names are case-insensitive.
    const Value* FindVariable(const std::string& name) const;
    void SetVariable(const std::string& name, const Value& value);
    void MakePersistent(const std::string& name) { m_persistent[Lower(name)] = name; }
    void DefineAttributes(const std::string& name, const std::string& text);

    const std::map<std::string, std::string>& PersistentNames() const { return m_persistent; }
    const std::vector<AttributeDef>& AttributeDefs() const { return m_attributeDefs; }
    void ClearPersistent() { m_persistent.clear(); }
    void ClearAttributeDefs() { m_attributeDefs.clear(); }

    // Forgets every variable (scene references included).
    void DropVariables();

    IScriptHost* Host() const { return m_host; }
    void SetHost(IScriptHost* host) { m_host = host; }

    void Print(const std::string& text);
    std::string TakeOutput();

    static std::string Lower(const std::string& text);

  private:
    bool RunLines(const std::string& text, const std::string& where, std::string& error);

    IScriptHost* m_host = nullptr;
    std::map<std::string, Value> m_globals;
    std::vector<std::map<std::string, Value>> m_locals;
    std::map<std::string, std::string> m_persistent; // lower-case name -> name as written
    std::vector<AttributeDef> m_attributeDefs;
    std::string m_output;
};

// Reads a value written by ValueToText, allowing literals only.
bool ParseLiteral(const std::string& text, Value& out);

// Evaluates one line; throws ScriptError.
void RunLine(Engine& engine, const std::string& line);

// Writes a diagnostic through the debug channel and the listener.
void ReportScriptError(const std::string& where, const std::string& error);

} // namespace quenta
