// The values a script line works with, as the engine hands them to the
// application adapter and back.
#pragma once

#include <quenta/QuentaExport.h>

#include <string>
#include <vector>

namespace quenta {

enum class ValueType {
    Undefined,
    Ok,
    Bool,
    Int,
    Float,
    String,
    Name,
    Time, // integer ticks
    Point2,
    Point3,
    Quat,    // x, y, z, w
    AngAxis, // angle (radians), then the axis x, y, z
    Color,   // r, g, b in 0..255
    Node,    // a scene node, by name
    Selection,
    Interface, // a published interface, by internal name (and address, for a mixin)
    Array,
    // A material or map: `number` is the application adapter's handle of
    // it, `text` the script text that names it.
    Material,
    // An animatable that is no node (a controller, a modifier): `number`
    // is the engine's handle of it, `text` its class name.
    Reference,
    // A track a track view picked: `items` holds the animatable, its
    // client (each a reference, a node or undefined) and the sub-number.
    TrackPick,
    // A track of a node, written $Box01[1][2]: `items` holds the node
    // value, then the 1-based numbers (ints) of the sub-animatables walked
    // from it down to the track.
    Track,
};

struct QUENTA_API Value {
    ValueType type = ValueType::Undefined;
    bool flag = false;         // Bool
    int number = 0;            // Int, Time
    double real = 0.0;         // Float
    float v[4] = {0, 0, 0, 0}; // Point2, Point3, Quat, AngAxis, Color
    std::string text;          // String, Name, Node, Interface
    std::vector<Value> items;  // Array
    // Interface: the mixin interface an object publishes (null for a core
    // interface, found by its name).  The engine calls it only while the
    // object that publishes it lives.
    void* mixin = nullptr;

    static Value Undefined() { return Value(); }
    static Value OkValue();
    static Value Bool(bool b);
    static Value Int(int i);
    static Value Float(double f);
    static Value String(const std::string& s);
    static Value NameOf(const std::string& s);
    static Value TimeOf(int ticks);
    static Value Vector(ValueType kind, float a, float b, float c = 0.0f, float d = 0.0f);
    static Value NodeOf(const std::string& name);
    static Value SelectionValue();
    static Value InterfaceOf(const std::string& name);
    static Value MaterialOf(int handle, const std::string& text);
    static Value ReferenceOf(int handle, const std::string& className);

    bool IsNumber() const { return type == ValueType::Int || type == ValueType::Float || type == ValueType::Time; }
    double AsReal() const { return type == ValueType::Float ? real : double(number); }
    bool Equals(const Value& other) const;
};

// The value as script text that reads back to an equal value (strings
// quoted and escaped, floats in their shortest exact form).
QUENTA_API std::string ValueToText(const Value& value);

// The shortest decimal text that reads back to exactly `f`.
QUENTA_API std::string ShortestFloatText(float f);

struct KeywordArg {
    std::string name;
    Value value;
};

} // namespace quenta
