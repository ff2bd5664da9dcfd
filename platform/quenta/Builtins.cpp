/*
 * Implements the functions built into the script language, together with the point constructor and
 * the script file reader they share. CallBuiltin lowercases the function name, compares it with
 * the known names in turn, checks the arguments and fills in a result. Wrong arguments and failed
 * operations leave as ScriptError, while an unrecognised name is reported by returning false. Two
 * of the functions reach outside: "set" goes to the connected host, and "filein" reads a file and
 * runs it on the same engine.
 */
#include "intern/Builtins.h"

#include <windows.h>

#include <cmath>

namespace quenta {

namespace {

// Longest script file the engine reads; anything larger is refused rather
// than loaded whole into memory.
constexpr DWORD kMaxScriptFileBytes = 16u << 20;

// Fetches one argument as a float. The index counts from 0 but the message counts from 1, so a bad
// args[2] is reported as argument 3. A missing argument gives the same error as one of the wrong
// type, so callers need no separate size check.
float NumberArg(const std::vector<Value>& args, size_t i, const char* fn)
{
    if (i >= args.size() || !args[i].IsNumber()) {
        throw ScriptError(std::string(fn) + ": number expected as argument " + std::to_string(i + 1));
    }
    return float(args[i].AsReal());
}

void ExpectCount(const std::vector<Value>& args, size_t count, const char* fn)
{
    if (args.size() != count) {
        throw ScriptError(std::string(fn) + ": " + std::to_string(count) + " arguments expected");
    }
}

// Truth test used by assert: a true Bool or a nonzero Int passes, and a value of any other type
// counts as false.
bool IsTrue(const Value& v)
{
    return (v.type == ValueType::Bool && v.flag) || (v.type == ValueType::Int && v.number != 0);
}

Value SetSwitch(Engine& engine, const std::vector<Value>& args)
{
    // set animate on|off ; set coordsys world|parent|local|grid|$node
    if (args.size() != 2 || args[0].type != ValueType::Name) {
        throw ScriptError("set: a switch name and a value expected");
    }
    Value value = args[1];
    // The switch name is matched without regard to case, and the host receives it in lower case.
    std::string sw = Engine::Lower(args[0].text);
    if (sw == "animate" && value.type == ValueType::Name) {
        std::string onOff = Engine::Lower(value.text);
        if (onOff != "on" && onOff != "off") {
            throw ScriptError("set animate: on or off expected");
        }
        // The words on and off become a Bool, so the host gets "set animate on" as true. An
        // animate value that is not a name goes through unchanged.
        value = Value::Bool(onOff == "on");
    }
    if (engine.Host() == nullptr) {
        throw ScriptError("no application is connected");
    }
    std::string error;
    CallStatus status = engine.Host()->SetGlobal(sw, value, error);
    if (status == CallStatus::Unknown) {
        // The error quotes the name as the script spelled it, not the lowercased copy.
        throw ScriptError("set: unknown switch " + args[0].text);
    }
    if (status == CallStatus::Failed) {
        throw ScriptError(error);
    }
    return Value::OkValue();
}

} // namespace

Value MakePoint(const std::vector<Value>& parts)
{
    if (parts.size() == 2) {
        return Value::Vector(ValueType::Point2, NumberArg(parts, 0, "point"), NumberArg(parts, 1, "point"));
    }
    if (parts.size() == 3) {
        return Value::Vector(ValueType::Point3, NumberArg(parts, 0, "point"), NumberArg(parts, 1, "point"),
                             NumberArg(parts, 2, "point"));
    }
    throw ScriptError("a point has 2 or 3 components");
}

// Loads a whole file into text and returns true on success. After a failed read text may already
// have been resized, so use it only when the result is true.
bool ReadScriptFile(const std::string& path, std::string& text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD size = GetFileSize(file, nullptr);
    // A file of exactly 16,777,216 bytes is still accepted; one byte more is refused.
    bool ok = size != INVALID_FILE_SIZE && size <= kMaxScriptFileBytes;
    if (ok) {
        text.assign(size, '\0');
        DWORD read = 0;
        // An empty file succeeds without a read. For other sizes a read that delivers fewer bytes
        // than expected counts as a failure, so a cut-off script is not run.
        ok = size == 0 || (ReadFile(file, &text[0], size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
}

// Returns false with result untouched when the name is not a builtin; true means result has been
// set.
bool CallBuiltin(Engine& engine, const std::string& fn, const std::vector<Value>& args,
                 const std::vector<KeywordArg>& keywords, Value& result)
{
    std::string name = Engine::Lower(fn);
    if (name == "print") {
        ExpectCount(args, 1, "print");
        // A string is printed as its bare text, other values in the form ValueToText gives them.
        // The argument is also the result, so print can stand inside an expression.
        engine.Print(args[0].type == ValueType::String ? args[0].text : ValueToText(args[0]));
        result = args[0];
        return true;
    }
    if (name == "assert") {
        if (args.empty() || args.size() > 2) {
            throw ScriptError("assert: a value and an optional message expected");
        }
        if (!IsTrue(args[0])) {
            std::string message = args.size() == 2 ? ValueToText(args[1]) : std::string();
            // A string message is likewise taken bare instead of in its script form.
            if (args.size() == 2 && args[1].type == ValueType::String) {
                message = args[1].text;
            }
            throw ScriptError("assertion failed" + (message.empty() ? std::string() : ": " + message));
        }
        result = Value::OkValue();
        return true;
    }
    if (name == "quat") {
        ExpectCount(args, 4, "quat");
        result = Value::Vector(ValueType::Quat, NumberArg(args, 0, "quat"), NumberArg(args, 1, "quat"),
                               NumberArg(args, 2, "quat"), NumberArg(args, 3, "quat"));
        return true;
    }
    if (name == "angleaxis") {
        ExpectCount(args, 2, "angleaxis");
        if (args[1].type != ValueType::Point3) {
            throw ScriptError("angleaxis: axis point expected");
        }
        // Scripts pass the angle first and the axis as a Point3; the value keeps that order, with
        // the angle in front of the three axis components.
        result = Value::Vector(ValueType::AngAxis, NumberArg(args, 0, "angleaxis"), args[1].v[0], args[1].v[1],
                               args[1].v[2]);
        return true;
    }
    if (name == "color") {
        ExpectCount(args, 3, "color");
        result = Value::Vector(ValueType::Color, NumberArg(args, 0, "color"), NumberArg(args, 1, "color"),
                               NumberArg(args, 2, "color"));
        return true;
    }
    if (name == "filein") {
        if (args.size() != 1 || args[0].type != ValueType::String) {
            throw ScriptError("filein: a file name expected");
        }
        std::string text;
        if (!ReadScriptFile(args[0].text, text)) {
            throw ScriptError("cannot read script file: " + args[0].text);
        }
        std::string error;
        // RunText reports failure by its return value; throwing its message on makes the failure
        // an error of the calling script as well.
        if (!engine.RunText(text, args[0].text, error)) {
            throw ScriptError(error);
        }
        result = Value::OkValue();
        return true;
    }
    if (name == "set") {
        result = SetSwitch(engine, args);
        return true;
    }
    (void)keywords;
    return false;
}

} // namespace quenta
