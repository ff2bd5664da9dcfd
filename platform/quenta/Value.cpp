/*
 * Builds script values, compares them and writes them as script text. Each maker sets the type tag
 * and the fields which that type uses, leaving the others at their defaults; Equals and
 * ValueToText then switch on the tag to decide which fields count. Both recurse through items for
 * nested values. Floating-point parts go through ShortestText, which searches for the shortest
 * text that parses back to the same number.
 */
#include <quenta/ScriptValue.h>

#include "intern/CNumbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quenta {

Value Value::OkValue()
{
    Value v;
    v.type = ValueType::Ok;
    return v;
}

Value Value::Bool(bool b)
{
    Value v;
    v.type = ValueType::Bool;
    v.flag = b;
    return v;
}

Value Value::Int(int i)
{
    Value v;
    v.type = ValueType::Int;
    v.number = i;
    return v;
}

Value Value::Float(double f)
{
    Value v;
    v.type = ValueType::Float;
    v.real = f;
    return v;
}

Value Value::String(const std::string& s)
{
    Value v;
    v.type = ValueType::String;
    v.text = s;
    return v;
}

Value Value::NameOf(const std::string& s)
{
    Value v = String(s);
    v.type = ValueType::Name;
    return v;
}

Value Value::TimeOf(int ticks)
{
    Value v = Int(ticks);
    v.type = ValueType::Time;
    return v;
}

// The kind is not checked and must be one that VectorSize knows. Components beyond its size may be
// passed, but neither Equals nor ValueToText looks at them.
Value Value::Vector(ValueType kind, float a, float b, float c, float d)
{
    Value v;
    v.type = kind;
    v.v[0] = a;
    v.v[1] = b;
    v.v[2] = c;
    v.v[3] = d;
    return v;
}

Value Value::NodeOf(const std::string& name)
{
    Value v = String(name);
    v.type = ValueType::Node;
    return v;
}

Value Value::SelectionValue()
{
    Value v;
    v.type = ValueType::Selection;
    return v;
}

Value Value::InterfaceOf(const std::string& name)
{
    Value v = String(name);
    v.type = ValueType::Interface;
    return v;
}

namespace {

// The number of entries of Value::v that count for a type; 0 for types without components, which
// makes the comparing loop in Equals run no times.
int VectorSize(ValueType type)
{
    switch (type) {
    case ValueType::Point2:
        return 2;
    case ValueType::Point3:
    case ValueType::Color:
        return 3;
    case ValueType::Quat:
    case ValueType::AngAxis:
        return 4;
    default:
        return 0;
    }
}

// Decides whether a node name can follow the $ without quotes: Box01 can, while an empty name,
// 2Box or one with a space cannot.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

std::string Quoted(const std::string& text, char quote)
{
    std::string out(1, quote);
    for (char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Only the quote character in use is escaped, so a double quote inside a single-quoted
            // node name stays as it is.
            if (c == '\\' || c == quote) {
                out += '\\';
            }
            out += c;
            break;
        }
    }
    out += quote;
    return out;
}

// The fewest significant digits that read back to the same value, in
// plain notation while that is no longer than the exponent form.
template <typename T> std::string ShortestText(T value, int maxPrecision, T (*parse)(const std::string&))
{
    std::string text;
    int precision = 1;
    // Tries one digit more each time and stops at the first text that parses back equal. A NaN
    // equals nothing, so it runs through all precisions and keeps the last text.
    for (; precision <= maxPrecision; ++precision) {
        text = FormatCGeneral(double(value), precision);
        if (parse(text) == value) {
            break;
        }
    }
    size_t e = text.find('e');
    // Only large numbers are rewritten; small ones such as 1e-05 keep their exponent. 1200 first
    // matches with two digits as 1.2e+03, and asking for exponent + 1 = 4 digits gives 1200.
    if (e != std::string::npos && text[e + 1] == '+') {
        int exponent = std::atoi(text.c_str() + e + 2);
        std::string plain = FormatCGeneral(double(value), exponent + 1 > precision ? exponent + 1 : precision);
        // Plain text may be up to two characters longer than the exponent form: 1000000 (7
        // characters) replaces 1e+06 (5), but 10000000 (8) does not replace 1e+07.
        if (plain.find('e') == std::string::npos && plain.size() <= text.size() + 2 && parse(plain) == value) {
            text = plain;
        }
    }
    // Marks whole numbers as floats, so that 3 becomes 3.0 and does not read like an integer. The
    // n in the set leaves inf and nan without a suffix.
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

double ParseDouble(const std::string& text)
{
    return ParseCDouble(text);
}

float ParseFloat(const std::string& text)
{
    return ParseCFloat(text);
}

std::string RealText(double d)
{
    // 17 significant digits are enough to tell any two doubles apart.
    return ShortestText<double>(d, 17, ParseDouble);
}

} // namespace

std::string ShortestFloatText(float f)
{
    // Nine digits are enough for any float. Comparing as float matters: 0.1f gives 0.1 here, but
    // widened to double it would need 0.10000000149011612.
    return ShortestText<float>(f, 9, ParseFloat);
}

// The handle alone decides equality; the text is what ValueToText writes, with an empty one
// written as undefined.
Value Value::MaterialOf(int handle, const std::string& text)
{
    Value v = String(text);
    v.type = ValueType::Material;
    v.number = handle;
    return v;
}

Value Value::ReferenceOf(int handle, const std::string& className)
{
    Value v = String(className);
    v.type = ValueType::Reference;
    v.number = handle;
    return v;
}

bool Value::Equals(const Value& other) const
{
    // Numbers compare across types by their value, so the integer 5, the float 5.0 and a time of 5
    // ticks are equal. This must come before the type check, which would refuse them.
    if (IsNumber() && other.IsNumber()) {
        return AsReal() == other.AsReal();
    }
    if (type != other.type) {
        return false;
    }
    switch (type) {
    case ValueType::Bool:
        return flag == other.flag;
    case ValueType::Material:
    case ValueType::Reference:
        return number == other.number;
    case ValueType::String:
        return text == other.text;
    case ValueType::Name:
    case ValueType::Node:
    case ValueType::Interface: {
        // Names, nodes and interfaces ignore case, unlike strings, but two interfaces with the
        // same name differ when their mixin pointers do.
        if (mixin != other.mixin) {
            return false;
        }
        if (text.size() != other.text.size()) {
            return false;
        }
        for (size_t i = 0; i < text.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) !=
                std::tolower(static_cast<unsigned char>(other.text[i]))) {
                return false;
            }
        }
        return true;
    }
    case ValueType::Array:
    case ValueType::TrackPick:
    case ValueType::Track:
        if (items.size() != other.items.size()) {
            return false;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].Equals(other.items[i])) {
                return false;
            }
        }
        return true;
    default:
        break;
    }
    // Vector kinds compare component by component, exactly and without a tolerance. Undefined, Ok
    // and Selection have no components, so two of the same type are equal.
    for (int i = 0; i < VectorSize(type); ++i) {
        if (v[i] != other.v[i]) {
            return false;
        }
    }
    return true;
}

std::string ValueToText(const Value& value)
{
    auto comp = [&value](int i) { return ShortestFloatText(value.v[i]); };
    switch (value.type) {
    case ValueType::Undefined:
        return "undefined";
    case ValueType::Ok:
        return "ok";
    case ValueType::Bool:
        return value.flag ? "true" : "false";
    case ValueType::Int:
        return std::to_string(value.number);
    case ValueType::Float:
        return RealText(value.real);
    case ValueType::String:
        return Quoted(value.text, '"');
    case ValueType::Name:
        return "#" + value.text;
    case ValueType::Time:
        return std::to_string(value.number) + "t";
    case ValueType::Point2:
        return "[" + comp(0) + "," + comp(1) + "]";
    case ValueType::Point3:
        return "[" + comp(0) + "," + comp(1) + "," + comp(2) + "]";
    case ValueType::Quat:
        return "quat(" + comp(0) + "," + comp(1) + "," + comp(2) + "," + comp(3) + ")";
    case ValueType::AngAxis:
        return "angleaxis(" + comp(0) + ",[" + comp(1) + "," + comp(2) + "," + comp(3) + "])";
    case ValueType::Color:
        return "color(" + comp(0) + "," + comp(1) + "," + comp(2) + ")";
    case ValueType::Node:
        return IsPlainName(value.text) ? "$" + value.text : "$" + Quoted(value.text, '\'');
    case ValueType::Selection:
        return "$";
    case ValueType::Interface:
        return value.text;
    case ValueType::Material:
        return value.text.empty() ? "undefined" : value.text;
    case ValueType::Reference:
    case ValueType::TrackPick:
        // No script text names them; what reads the text back (persistent
        // globals) gets nothing rather than a line it cannot parse.
        return "undefined";
    case ValueType::Track: {
        // The first item is the node and the rest are indices, so a node Box01 followed by 1 and 2
        // gives $Box01[1][2].
        std::string out = value.items.empty() ? "undefined" : ValueToText(value.items[0]);
        for (size_t i = 1; i < value.items.size(); ++i) {
            out += "[" + ValueToText(value.items[i]) + "]";
        }
        return out;
    }
    case ValueType::Array: {
        std::string out = "#(";
        for (size_t i = 0; i < value.items.size(); ++i) {
            out += (i ? ", " : "") + ValueToText(value.items[i]);
        }
        return out + ")";
    }
    }
    return "undefined";
}

} // namespace quenta
