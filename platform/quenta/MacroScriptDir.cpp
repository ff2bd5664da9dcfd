/*
 * Reads macro script files into a list of parsed scripts and runs their handlers through the
 * script engine. LoadMacroScripts finds the files, ParseMacroFile splits the text of one into
 * handler bodies, and RunHandler hands a body and its parameters to the engine. A script's id is
 * its index in the list, so an id from Find holds until the next LoadMacroScripts. SetDirectory
 * has to come before the load, and InitMacroScriptDir before GetMacroScriptDir has an object to
 * give.
 */
#include <quenta/MacroScriptDir.h>

#include "intern/Builtins.h"
#include "intern/Engine.h"
#include "intern/Lexer.h"

#include <map>

namespace quenta {

struct MacroScript {
    std::string name;
    std::string category;
    std::string file;
    std::map<std::string, std::string> handlers; // lower-case name -> body
};

} // namespace quenta

namespace {

using quenta::Engine;
using quenta::MacroScript;

constexpr char kMacroPattern[] = "*.ks";
constexpr char kExecuteHandler[] = "execute";

MacroScriptDir* s_macroScriptDir = nullptr;

std::string Trimmed(const std::string& line)
{
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return std::string();
    }
    size_t e = line.find_last_not_of(" \t\r");
    return line.substr(b, e - b + 1);
}

// Expects a line that is already trimmed. The two fixed words match in any case, while name and
// category are kept as written.
bool ParseHeader(const std::string& line, MacroScript& script, std::string& error)
{
    std::vector<quenta::Token> toks;
    if (!quenta::Tokenize(line, toks, error)) {
        return false;
    }
    // macroscript NAME category : "TEXT"
    bool ok = toks.size() == 6 && toks[0].kind == quenta::Tok::Ident && Engine::Lower(toks[0].text) == "macroscript" &&
              toks[1].kind == quenta::Tok::Ident && toks[2].kind == quenta::Tok::Ident &&
              Engine::Lower(toks[2].text) == "category" && toks[3].text == ":" && toks[4].kind == quenta::Tok::String;
    if (!ok) {
        error = "expected: macroscript <name> category:\"<category>\"";
        return false;
    }
    script.name = toks[1].text;
    script.category = toks[4].text;
    return true;
}

bool ParseMacroFile(const std::string& text, MacroScript& script, std::string& error)
{
    bool haveHeader = false;
    std::string handler = kExecuteHandler;
    bool inHandler = false;
    size_t start = 0;
    // The test allows start to equal the size. For "a\n" the second pass starts at 2, finds an
    // empty line and sets start to 3, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::string t = Trimmed(line);
        if (t.empty() || t.compare(0, 2, quenta::kCommentMark) == 0) {
            continue;
        }
        if (!haveHeader) {
            if (!ParseHeader(t, script, error)) {
                return false;
            }
            haveHeader = true;
            continue;
        }
        std::string lower = Engine::Lower(t);
        if (!inHandler && lower.compare(0, 3, "on ") == 0) {
            handler = Engine::Lower(Trimmed(t.substr(3)));
            // Loose lines above have already made an "execute" entry, so a later "on execute"
            // counts as repeated.
            if (handler.empty() || script.handlers.count(handler) != 0) {
                error = "bad or repeated handler name";
                return false;
            }
            // Makes an empty entry, so that a handler without lines can still be found by
            // RunHandler and a second one of the same name is caught.
            script.handlers[handler];
            inHandler = true;
            continue;
        }
        if (inHandler && lower == "end") {
            inHandler = false;
            continue;
        }
        // After "end" the variable still holds the name of the closed handler. Unless that is
        // "execute", a further loose line is refused here.
        if (!inHandler && script.handlers.count(handler) != 0 && handler != kExecuteHandler) {
            error = "script line outside a handler";
            return false;
        }
        script.handlers[handler] += t + "\n";
    }
    if (!haveHeader || inHandler) {
        error = haveHeader ? "handler without end" : "empty macro script file";
        return false;
    }
    return true;
}

} // namespace

// The header only forward-declares MacroScript, so the list is held by pointer and is made and
// deleted here, where the type is complete.
MacroScriptDir::MacroScriptDir() : m_scripts(new std::vector<MacroScript>()) {}

MacroScriptDir::~MacroScriptDir()
{
    delete m_scripts;
}

void MacroScriptDir::SetDirectory(const char* path)
{
    m_directory = path != nullptr ? path : "";
}

int MacroScriptDir::LoadMacroScripts()
{
    // Cleared before the directory is looked at, so a search that finds nothing leaves no old
    // scripts behind.
    m_scripts->clear();
    if (m_directory.empty()) {
        return 0;
    }
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((m_directory + "\\" + kMacroPattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return 0;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // In a do-while, continue goes on to the FindNextFileA test, so a skipped folder does
            // not stall the search.
            continue;
        }
        std::string path = m_directory + "\\" + found.cFileName;
        std::string text;
        std::string error;
        MacroScript script;
        script.file = path;
        if (!quenta::ReadScriptFile(path, text)) {
            quenta::ReportScriptError(path, "cannot read the macro script");
        } else if (!ParseMacroFile(text, script, error)) {
            quenta::ReportScriptError(path, error);
        } else {
            m_scripts->push_back(script);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return Count();
}

int MacroScriptDir::Count() const
{
    return int(m_scripts->size());
}

int MacroScriptDir::Find(const char* category, const char* name) const
{
    if (category == nullptr || name == nullptr) {
        return -1;
    }
    // The first match wins when two files carry the same category and name.
    for (size_t i = 0; i < m_scripts->size(); ++i) {
        const MacroScript& s = (*m_scripts)[i];
        if (Engine::Lower(s.category) == Engine::Lower(category) && Engine::Lower(s.name) == Engine::Lower(name)) {
            return int(i);
        }
    }
    return -1;
}

BOOL MacroScriptDir::Execute(int id)
{
    // A script without an "execute" handler answers FALSE too, since kMacroHandlerMissing is not
    // kMacroHandlerRan.
    return RunHandler(id, kExecuteHandler, {}, {}, nullptr) == kMacroHandlerRan;
}

int MacroScriptDir::RunHandler(int id, const char* handler, const std::vector<quenta::Value>& args,
                               const std::vector<quenta::KeywordArg>& keywords, quenta::Value* result)
{
    if (id < 0 || id >= Count() || handler == nullptr) {
        return kMacroHandlerError;
    }
    const MacroScript& script = (*m_scripts)[size_t(id)];
    auto it = script.handlers.find(Engine::Lower(handler));
    if (it == script.handlers.end()) {
        return kMacroHandlerMissing;
    }
    std::map<std::string, quenta::Value> locals;
    for (size_t i = 0; i < args.size(); ++i) {
        locals["arg" + std::to_string(i + 1)] = args[i];
    }
    // Set after the positional parameters, so a keyword named arg1 replaces the first positional
    // value.
    for (const quenta::KeywordArg& kw : keywords) {
        locals[kw.name] = kw.value;
    }
    std::string error;
    quenta::Value last;
    bool ok = Engine::Get().RunWithLocals(it->second, script.file + " (" + it->first + ")", locals, error, &last);
    // Written after a failed run as well, so the status has to be looked at before the result.
    if (result != nullptr) {
        *result = last;
    }
    return ok ? kMacroHandlerRan : kMacroHandlerError;
}

void InitMacroScriptDir()
{
    if (s_macroScriptDir == nullptr) {
        s_macroScriptDir = new MacroScriptDir();
    }
}

MacroScriptDir* GetMacroScriptDir()
{
    return s_macroScriptDir;
}
