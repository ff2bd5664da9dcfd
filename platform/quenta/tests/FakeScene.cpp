/*
 * Plays the application's side of the script host in memory: calls, properties, array elements and
 * globals requested by a script land on plain fields that a test can inspect. Nodes, material
 * slots and the library name a material by its index in one vector, with a negative index for
 * none, and the code here only appends to that vector, so an index stays good. The INode and
 * ReferenceTarget pointers are really addresses of vector elements, to be compared or cast back
 * but not called through. SameState compares two such scenes, for instance after the same work was
 * done in each by different means.
 */
#include "FakeScene.h"

#include <algorithm>
#include <cmath>

using quenta::CallStatus;
using quenta::Value;
using quenta::ValueType;

namespace {

std::string Lower(std::string s)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Quaternion product a * b (x y z w).
void QuatMul(const float a[4], const float b[4], float out[4])
{
    // The product is built in r first, so out may be the same array as a or b; the rotate call
    // relies on this.
    float r[4] = {
        a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1], a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
        a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3], a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
    std::copy(r, r + 4, out);
}

} // namespace

FakeScene::FakeScene()
{
    // One name holds a blank, so scripts have to write it in the quoted form $'Tea Pot'.
    for (const char* name : {"Box01", "Sphere01", "Tea Pot"}) {
        FakeNode n;
        n.name = name;
        nodes.push_back(n);
    }
}

// Gives the element's address as an opaque handle. Unlike property names, node names match by
// exact case, and an unknown name gives null. The handle holds only until nodes grows or shrinks.
INode* FakeScene::Handle(const std::string& name)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return reinterpret_cast<INode*>(&nodes[i]);
        }
    }
    return nullptr;
}

// The name must exist: the handle is dereferenced without a test.
FakeNode& FakeScene::Node(const std::string& name)
{
    return *reinterpret_cast<FakeNode*>(Handle(name));
}

std::string FakeScene::NodeName(INode* node)
{
    // The pointer is only compared with the addresses of the nodes, never followed, so one from
    // elsewhere gives an empty name.
    for (const FakeNode& n : nodes) {
        if (reinterpret_cast<const INode*>(&n) == node) {
            return n.name;
        }
    }
    return std::string();
}

int FakeScene::AddMaterial(const std::string& cls, const std::string& name)
{
    // The new element copies both strings before push_back can move the vector, so a caller may
    // pass a reference to a string inside materials, as SetElement does.
    materials.push_back(FakeMtl{cls, name});
    return int(materials.size()) - 1;
}

// Turns an index into a script value that carries both the index and a script text for the
// material; a negative index becomes undefined, as for an empty slot.
Value FakeScene::MaterialValue(int index)
{
    return index < 0 ? Value::Undefined()
                     : Value::MaterialOf(index, TargetText(reinterpret_cast<ReferenceTarget*>(MaterialHandle(index))));
}

// Checks the range as well as the type, since a value can carry a number this scene has no
// material for. Callers test for -1 before they use the index.
int FakeScene::MaterialIndex(const Value& value) const
{
    return value.type == ValueType::Material && value.number >= 0 && size_t(value.number) < materials.size()
               ? value.number
               : -1;
}

// Class and name stand for the material instead of its index, so two scenes that created the same
// materials in a different order still compare equal.
std::string FakeScene::Describe(int index) const
{
    return index < 0 ? "-" : materials[size_t(index)].cls + " " + materials[size_t(index)].name;
}

// Finds script text that leads to the material. The first slot holding it wins, so one in slots[0]
// reads "zirodMaterials[1]"; one in no slot is written as a constructor call with its name, such
// as Standard(name:...). A target that is not one of the materials gives an empty string.
std::string FakeScene::TargetText(ReferenceTarget* target)
{
    for (size_t i = 0; i < materials.size(); ++i) {
        if (reinterpret_cast<ReferenceTarget*>(&materials[i]) != target) {
            continue;
        }
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (slots[slot] == int(i)) {
                return "zirodMaterials[" + std::to_string(slot + 1) + "]";
            }
        }
        return materials[i].cls + "(name:" + quenta::ValueToText(Value::String(materials[i].name)) + ")";
    }
    return std::string();
}

CallStatus FakeScene::GetElement(const std::string& array, const Value& key, Value& result, std::string& error)
{
    if (Lower(array) == "zirodmaterials") {
        if (key.type != ValueType::Int || key.number < 1 || key.number > int(slots.size())) {
            error = "zirodMaterials: an index from 1 to 24 expected";
            return CallStatus::Failed;
        }
        // Script indices start at 1, so key 1 reads slots[0].
        result = MaterialValue(slots[size_t(key.number - 1)]);
        return CallStatus::Done;
    }
    if (Lower(array) == "currentmateriallibrary") {
        auto found = library.find(key.text);
        // A missing name is no error: it reads as undefined, and so does a key that is not a
        // string.
        result =
            key.type == ValueType::String && found != library.end() ? MaterialValue(found->second) : Value::Undefined();
        return CallStatus::Done;
    }
    return CallStatus::Unknown;
}

CallStatus FakeScene::SetElement(const std::string& array, const Value& key, const Value& value, std::string& error)
{
    const int mtl = MaterialIndex(value);
    if (Lower(array) == "zirodmaterials") {
        if (key.type != ValueType::Int || key.number < 1 || key.number > int(slots.size()) || mtl < 0) {
            error = "zirodMaterials: an index from 1 to 24 and a material expected";
            return CallStatus::Failed;
        }
        slots[size_t(key.number - 1)] = mtl;
        return CallStatus::Done;
    }
    if (Lower(array) == "currentmateriallibrary") {
        if (key.type != ValueType::String || mtl < 0) {
            error = "currentMaterialLibrary: a name and a material expected";
            return CallStatus::Failed;
        }
        // Storing renames the material itself and puts a separate copy in the library, so a later
        // rename of the original does not reach the library entry.
        materials[size_t(mtl)].name = key.text;
        library[key.text] = AddMaterial(materials[size_t(mtl)].cls, key.text);
        return CallStatus::Done;
    }
    return CallStatus::Unknown;
}

// Adds a phrase to why for each difference instead of stopping at the first, and returns true when
// none was added. Numbers are compared exactly. The status panel flag, the rollup threshold and
// the last keywords are not part of the comparison.
bool FakeScene::SameState(const FakeScene& o, std::string& why) const
{
    why.clear();
    // Stops at the shorter list, so neither is read past its end; a difference in length is
    // reported separately below.
    for (size_t i = 0; i < nodes.size() && i < o.nodes.size(); ++i) {
        const FakeNode& a = nodes[i];
        const FakeNode& b = o.nodes[i];
        bool same = a.name == b.name && a.hidden == b.hidden && std::equal(a.pos, a.pos + 3, b.pos) &&
                    std::equal(a.rot, a.rot + 4, b.rot) && std::equal(a.scale, a.scale + 3, b.scale);
        if (!same) {
            why += "node " + a.name + " differs; ";
        }
    }
    if (nodes.size() != o.nodes.size()) {
        why += "node count; ";
    }
    if (selection != o.selection) {
        why += "selection; ";
    }
    if (sliderTime != o.sliderTime || subobjectLevel != o.subobjectLevel || animate != o.animate ||
        coordsys != o.coordsys) {
        why += "globals; ";
    }
    if (mainCommands != o.mainCommands || savedFiles != o.savedFiles) {
        why += "commands; ";
    }
    for (size_t i = 0; i < nodes.size() && i < o.nodes.size(); ++i) {
        if (Describe(nodes[i].material) != o.Describe(o.nodes[i].material)) {
            why += "material of " + nodes[i].name + "; ";
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (Describe(slots[i]) != o.Describe(o.slots[i])) {
            why += "slot " + std::to_string(i + 1) + " " + Describe(slots[i]) + " against " + o.Describe(o.slots[i]) +
                   "; ";
        }
    }
    // The library is compared by the class and name of its entries, not by their indices, which
    // may differ between the scenes.
    std::string names, otherNames;
    for (const auto& entry : library) {
        names += Describe(entry.second) + ";";
    }
    for (const auto& entry : o.library) {
        otherNames += Describe(entry.second) + ";";
    }
    if (names != otherNames) {
        why += "library " + names + " against " + otherNames + "; ";
    }
    return why.empty();
}

// The names listed here must be kept in step with the interfaces that Call handles.
bool FakeScene::HasInterface(const std::string& name)
{
    std::string n = Lower(name);
    return n == "statuspanel" || n == "cmdpanel";
}

// Yields the selected nodes for a selection value and the nodes of the given name for a node
// value, in scene order. Other types give an empty list. The pointers lead into nodes and must not
// be kept once it changes size.
std::vector<FakeNode*> FakeScene::Targets(const Value& target)
{
    std::vector<FakeNode*> out;
    for (FakeNode& n : nodes) {
        bool wanted = target.type == ValueType::Selection ? selection.count(n.name) != 0
                                                          : target.type == ValueType::Node && n.name == target.text;
        if (wanted) {
            out.push_back(&n);
        }
    }
    return out;
}

// An empty interface name means a plain function. Material constructors and the copying of a
// material are tried first, and the remaining plain functions go to SceneCall; named interfaces
// follow. A name or argument list that fits none of the interface branches gives Unknown.
CallStatus FakeScene::Call(const std::string& iface, const std::string& fn, const std::vector<Value>& args,
                           const std::vector<quenta::KeywordArg>& keywords, Value& result, std::string& error)
{
    std::string i = Lower(iface);
    std::string f = Lower(fn);
    if (i.empty() && (f == "standard" || f == "testmaterial")) {
        std::string name;
        for (const quenta::KeywordArg& kw : keywords) {
            if (Lower(kw.name) == "name") {
                name = kw.value.text;
            }
        }
        // The class is stored as the script spelled it, not in lower case, because it shows up
        // again in Describe and TargetText.
        result = MaterialValue(AddMaterial(fn, name));
        return CallStatus::Done;
    }
    if (i.empty() && f == "copy" && args.size() == 1 && args[0].type == ValueType::Material) {
        const int source = MaterialIndex(args[0]);
        if (source < 0) {
            error = "copy: no such material";
            return CallStatus::Failed;
        }
        // Taken by value, so it stays valid when AddMaterial makes the vector grow.
        const FakeMtl copy = materials[size_t(source)];
        result = MaterialValue(AddMaterial(copy.cls, copy.name));
        return CallStatus::Done;
    }
    if (i.empty()) {
        // Keeps only the latest scene call's keywords, as "name=value" texts. A Bool has to be
        // spelled out from its flag; the other types are recorded by their text field.
        lastKeywords.clear();
        for (const quenta::KeywordArg& kw : keywords) {
            const bool isBool = kw.value.type == ValueType::Bool;
            lastKeywords.push_back(kw.name + "=" + (isBool ? (kw.value.flag ? "true" : "false") : kw.value.text));
        }
        return SceneCall(f, args, error);
    }
    if (i == "statuspanel" && f == "setvisible" && args.size() == 1 && args[0].type == ValueType::Bool) {
        statusPanelVisible = args[0].flag;
        result = Value::OkValue();
        return CallStatus::Done;
    }
    if (i == "statuspanel" && f == "isvisible") {
        result = Value::Bool(statusPanelVisible);
        return CallStatus::Done;
    }
    if (i == "cmdpanel" && f == "getrollupthreshold") {
        result = Value::Int(rollupThreshold);
        return CallStatus::Done;
    }
    if (i == "cmdpanel" && f == "setrollupthreshold" && args.size() == 1 && args[0].type == ValueType::Int) {
        if (args[0].number < 0) {
            // Thrown before the store, so the old threshold stays in force.
            throw KivException("threshold must not be negative", 0);
        }
        rollupThreshold = args[0].number;
        result = Value::OkValue();
        return CallStatus::Done;
    }
    return CallStatus::Unknown;
}

CallStatus FakeScene::SceneCall(const std::string& f, const std::vector<Value>& args, std::string& error)
{
    // Sets the error text when the count is wrong. In the branches that join it with &&, the call
    // then falls through the rest to the last return, which turns a set error into Failed. For
    // example, clearSelection with one argument matches no later branch and ends there.
    auto needArgs = [&](size_t n) {
        if (args.size() != n) {
            error = f + ": wrong number of arguments";
            return false;
        }
        return true;
    };
    if (f == "clearselection" && needArgs(0)) {
        selection.clear();
        return CallStatus::Done;
    }
    if ((f == "selectmore" || f == "deselect") && needArgs(1)) {
        for (FakeNode* n : Targets(args[0])) {
            if (f == "selectmore") {
                selection.insert(n->name);
            } else {
                selection.erase(n->name);
            }
        }
        return CallStatus::Done;
    }
    if (f == "delete" && needArgs(1)) {
        for (FakeNode* n : Targets(args[0])) {
            selection.erase(n->name);
            // The node stays in the vector under a new name, so the addresses and positions of the
            // others do not shift.
            n->name = "<deleted>";
        }
        return CallStatus::Done;
    }
    if (f == "move" || f == "scale") {
        if (!needArgs(2) || args[1].type != ValueType::Point3) {
            return CallStatus::Failed;
        }
        for (FakeNode* n : Targets(args[0])) {
            for (int k = 0; k < 3; ++k) {
                // Moving adds to the position, while scaling multiplies: a scale of 2 followed by
                // one of 3 leaves 6.
                if (f == "move") {
                    n->pos[k] += args[1].v[k];
                } else {
                    n->scale[k] *= args[1].v[k];
                }
            }
        }
        return CallStatus::Done;
    }
    if (f == "rotate") {
        if (!needArgs(2) || args[1].type != ValueType::AngAxis) {
            return CallStatus::Failed;
        }
        // The value holds the angle in radians first, then the axis. A quaternion takes half the
        // angle: half a turn about z gives sin 1 and cos 0, so q is (0, 0, 1, 0). The axis is
        // expected to have length 1, as nothing here normalises it.
        float half = args[1].v[0] / 2;
        float q[4] = {args[1].v[1] * std::sin(half), args[1].v[2] * std::sin(half), args[1].v[3] * std::sin(half),
                      std::cos(half)};
        for (FakeNode* n : Targets(args[0])) {
            QuatMul(n->rot, q, n->rot);
        }
        return CallStatus::Done;
    }
    if (f == "unhide" && needArgs(1)) {
        // The argument is only counted, not looked at: every node is shown.
        for (FakeNode& n : nodes) {
            n.hidden = false;
        }
        return CallStatus::Done;
    }
    if (f == "executemaincommand" && needArgs(1)) {
        mainCommands.push_back(args[0].number);
        return CallStatus::Done;
    }
    if (f == "savekivfile" && needArgs(1)) {
        savedFiles.push_back(args[0].text);
        return CallStatus::Done;
    }
    // Unknown is for a name that matched no branch; this relies on error being empty when the call
    // came in.
    return error.empty() ? CallStatus::Unknown : CallStatus::Failed;
}

CallStatus FakeScene::GetProperty(const Value& target, const std::string& prop, Value& result, std::string& error)
{
    if (target.type == ValueType::Material) {
        const int mtl = MaterialIndex(target);
        if (mtl < 0 || Lower(prop) != "name") {
            return CallStatus::Unknown;
        }
        result = Value::String(materials[size_t(mtl)].name);
        return CallStatus::Done;
    }
    std::vector<FakeNode*> t = Targets(target);
    // A read needs exactly one node, so a selection of two fails here, before the property's name
    // is even considered.
    if (t.size() != 1) {
        error = "one node expected";
        return CallStatus::Failed;
    }
    std::string p = Lower(prop);
    if (p == "material") {
        result = MaterialValue(t[0]->material);
    } else if (p == "name") {
        result = Value::String(t[0]->name);
    } else if (p == "pos") {
        result = Value::Vector(ValueType::Point3, t[0]->pos[0], t[0]->pos[1], t[0]->pos[2]);
    } else {
        return CallStatus::Unknown;
    }
    return CallStatus::Done;
}

// Writes to each target in turn. Whether a branch fits depends only on the property and the
// value's type, never on the node, so an Unknown comes at the first node and leaves none changed.
CallStatus FakeScene::SetProperty(const Value& target, const std::string& prop, const Value& value, std::string& error)
{
    if (target.type == ValueType::Material) {
        const int mtl = MaterialIndex(target);
        if (mtl < 0 || Lower(prop) != "name" || value.type != ValueType::String) {
            return CallStatus::Unknown;
        }
        materials[size_t(mtl)].name = value.text;
        return CallStatus::Done;
    }
    std::vector<FakeNode*> t = Targets(target);
    if (t.empty()) {
        error = "no such node";
        return CallStatus::Failed;
    }
    std::string p = Lower(prop);
    for (FakeNode* n : t) {
        if (p == "name" && value.type == ValueType::String) {
            // The selection is kept by name, so a selected node's entry is swapped for the new
            // name; an unselected node stays unselected.
            selection.erase(n->name) != 0 ? (void)selection.insert(value.text) : (void)0;
            n->name = value.text;
        } else if (p == "material" && value.type == ValueType::Material) {
            n->material = MaterialIndex(value);
        } else if (p == "pos" && value.type == ValueType::Point3) {
            std::copy(value.v, value.v + 3, n->pos);
        } else if (p == "scale" && value.type == ValueType::Point3) {
            std::copy(value.v, value.v + 3, n->scale);
        } else if (p == "rotation" && value.type == ValueType::Quat) {
            std::copy(value.v, value.v + 4, n->rot);
        } else {
            return CallStatus::Unknown;
        }
    }
    return CallStatus::Done;
}

// Only the slider time and the subobject level can be read; animate and coordsys can be set but
// give Unknown here.
CallStatus FakeScene::GetGlobal(const std::string& name, Value& result)
{
    std::string n = Lower(name);
    if (n == "slidertime") {
        result = Value::TimeOf(sliderTime);
    } else if (n == "subobjectlevel") {
        result = Value::Int(subobjectLevel);
    } else {
        return CallStatus::Unknown;
    }
    return CallStatus::Done;
}

CallStatus FakeScene::SetGlobal(const std::string& name, const Value& value, std::string& error)
{
    std::string n = Lower(name);
    if (n == "slidertime" && value.IsNumber()) {
        // A real number is cut to a whole one, so 12.7 becomes 12.
        sliderTime = int(value.AsReal());
    } else if (n == "subobjectlevel" && value.type == ValueType::Int) {
        subobjectLevel = value.number;
    } else if (n == "animate" && value.type == ValueType::Bool) {
        animate = value.flag;
    } else if (n == "coordsys" && (value.type == ValueType::Name || value.type == ValueType::Node)) {
        // The dollar sign keeps a node apart from a plain name: node Box01 is stored as "$Box01",
        // the name local as "local".
        coordsys = (value.type == ValueType::Node ? "$" : "") + value.text;
    } else if (n == "slidertime" || n == "subobjectlevel" || n == "animate" || n == "coordsys") {
        error = "bad value for " + name;
        return CallStatus::Failed;
    } else {
        return CallStatus::Unknown;
    }
    return CallStatus::Done;
}
