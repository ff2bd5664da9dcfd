// The engine's own commands: print, assert, the value makers, running a
// script file and the "set" switches.
#pragma once

#include "Engine.h"

namespace quenta {

// True when `fn` is a built-in; its result is then set.  Throws ScriptError.
bool CallBuiltin(Engine& engine, const std::string& fn, const std::vector<Value>& args,
                 const std::vector<KeywordArg>& keywords, Value& result);

// [x, y] or [x, y, z] from evaluated parts.
Value MakePoint(const std::vector<Value>& parts);

// Reads a whole script file; false when it cannot be read.
bool ReadScriptFile(const std::string& path, std::string& text);

} // namespace quenta
