/*
 * Holds the engine's variables, attribute definitions and printed output, and runs script text
 * line by line. RunText and RunWithLocals both clear the error and hand over to RunLines, which
 * passes each line to RunLine and turns exceptions into a reported error. Names are lower-cased
 * before lookup, so they ignore case, and local scopes are searched before the globals.
 */
#include "Engine.h"

#include "Listener.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

namespace quenta {

namespace {

// Deepest nesting of script files running script files; deeper means a
// file that runs itself, which would otherwise exhaust the stack.
constexpr int kMaxRunDepth = 32;

int s_runDepth = 0;

// Counts one running script for as long as it lives, so that every way out of RunLines lowers the
// depth again.
class DepthGuard {
  public:
    DepthGuard() { ++s_runDepth; }
    ~DepthGuard() { --s_runDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

Engine& Engine::Get()
{
    static Engine s_engine;
    return s_engine;
}

std::string Engine::Lower(const std::string& text)
{
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

const Value* Engine::FindVariable(const std::string& name) const
{
    std::string key = Lower(name);
    // Innermost scope first. Scopes of outer runs are searched too, so a nested script sees the
    // locals of the one that started it.
    for (auto scope = m_locals.rbegin(); scope != m_locals.rend(); ++scope) {
        auto it = scope->find(key);
        if (it != scope->end()) {
            return &it->second;
        }
    }
    auto it = m_globals.find(key);
    return it == m_globals.end() ? nullptr : &it->second;
}

void Engine::SetVariable(const std::string& name, const Value& value)
{
    std::string key = Lower(name);
    for (auto scope = m_locals.rbegin(); scope != m_locals.rend(); ++scope) {
        auto it = scope->find(key);
        if (it != scope->end()) {
            it->second = value;
            return;
        }
    }
    // Reached when no scope has the name: assigning to an unknown name creates a global, never a
    // local.
    m_globals[key] = value;
}

// Redefining a name replaces its text but keeps its place in the list and its first spelling.
void Engine::DefineAttributes(const std::string& name, const std::string& text)
{
    for (AttributeDef& def : m_attributeDefs) {
        if (Lower(def.name) == Lower(name)) {
            def.text = text;
            return;
        }
    }
    m_attributeDefs.push_back(AttributeDef{name, text});
}

void Engine::DropVariables()
{
    m_globals.clear();
    m_locals.clear();
    m_persistent.clear();
}

void Engine::Print(const std::string& text)
{
    m_output += text;
    m_output += '\n';
    ListenerAppendOutput(text);
    OutputDebugStringA(("Quenta: " + text + "\n").c_str());
}

// Hands over what was printed since the last call and leaves the buffer empty.
std::string Engine::TakeOutput()
{
    std::string out;
    out.swap(m_output);
    return out;
}

bool Engine::RunLines(const std::string& text, const std::string& where, std::string& error)
{
    // Tested before the guard counts this run, so 32 runs may nest and the 33rd is refused.
    if (s_runDepth >= kMaxRunDepth) {
        error = "scripts nested too deeply";
        ReportScriptError(where, error);
        return false;
    }
    DepthGuard depth;
    size_t start = 0;
    int lineNumber = 0;
    // With <=, empty text still runs one empty line, as does the end of a text that closes with a
    // line feed.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ++lineNumber;
        try {
            RunLine(*this, line);
        } catch (const ScriptError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = std::string("internal error: ") + e.what();
        } catch (...) {
            error = "unknown error";
        }
        // The text itself is the sign of failure, so the callers must clear it before the first
        // line runs. The first failing line ends the run.
        if (!error.empty()) {
            ReportScriptError(where + ", line " + std::to_string(lineNumber), error);
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool Engine::RunText(const std::string& text, const std::string& where, std::string& error)
{
    error.clear();
    return RunLines(text, where, error);
}

bool Engine::RunWithLocals(const std::string& text, const std::string& where,
                           const std::map<std::string, Value>& locals, std::string& error, Value* last)
{
    std::map<std::string, Value> scope;
    for (const auto& entry : locals) {
        scope[Lower(entry.first)] = entry.second;
    }
    // Created in this scope so that SetVariable finds it here instead of making a global, and so
    // that it reads as undefined until a line sets it.
    scope[kResultVariable] = Value();
    m_locals.push_back(scope);
    error.clear();
    bool ok = RunLines(text, where, error);
    if (last != nullptr) {
        *last = m_locals.back()[kResultVariable];
    }
    m_locals.pop_back();
    return ok;
}

// Also serves failures outside a run, such as damaged scene data. The message is not added to
// m_output here, unlike printed text.
void ReportScriptError(const std::string& where, const std::string& error)
{
    std::string text = "-- Error in " + where + ": " + error;
    OutputDebugStringA(("Quenta: " + text + "\n").c_str());
    ListenerAppendOutput(text);
    AppendErrorLog(text);
}

} // namespace quenta
