// The macro script directory: every ".ks" file of one folder holds one
// macro script, written as
//
//   macroscript <name> category:"<category>"
//   on <handler>
//       <script lines>
//   end
//
// Lines before the first "on" form the "execute" handler.  While a handler
// runs, its positional parameters are visible as arg1, arg2 ... and its
// keyword parameters under their own names; the value of its last
// expression line is its result.
#pragma once

#include <quenta/QuentaExport.h>
#include <quenta/ScriptValue.h>

#include <windows.h>

#include <string>
#include <vector>

namespace quenta {
struct MacroScript;
}

// Status answers of RunHandler.
enum MacroHandlerStatus {
    kMacroHandlerRan = 1,
    kMacroHandlerMissing = -1,
    kMacroHandlerError = 0,
};

class QUENTA_API MacroScriptDir {
  public:
    MacroScriptDir();
    ~MacroScriptDir();
    MacroScriptDir(const MacroScriptDir&) = delete;
    MacroScriptDir& operator=(const MacroScriptDir&) = delete;

    void SetDirectory(const char* path);
    const char* GetDirectory() const { return m_directory.c_str(); }
    // Reads every macro file of the directory, replacing what was loaded;
    // a malformed file is reported and skipped.  Answers the count.
    int LoadMacroScripts();

    int Count() const;
    // Case-insensitive; -1 when absent.
    int Find(const char* category, const char* name) const;
    // Runs the "execute" handler; FALSE for a bad id or a script error.
    BOOL Execute(int id);
    // Runs a named handler: kMacroHandlerRan, kMacroHandlerMissing, or any
    // other value for an error.
    int RunHandler(int id, const char* handler, const std::vector<quenta::Value>& args,
                   const std::vector<quenta::KeywordArg>& keywords, quenta::Value* result);

  private:
    std::string m_directory;
    std::vector<quenta::MacroScript>* m_scripts;
};

QUENTA_API void InitMacroScriptDir();
// Null before InitMacroScriptDir.
QUENTA_API MacroScriptDir* GetMacroScriptDir();
