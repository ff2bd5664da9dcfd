/*
 * Records user actions as lines of script. Typed arguments are turned into text by ValueText and
 * its helpers. Actions that tend to repeat, such as property changes during a drag, go through
 * SetPending, which holds one line and replaces it while the key stays the same; other actions
 * first flush that line and then write their own. Emit is the common exit: it stores the line for
 * TakeLines and shows it in the listener, or holds it back while a group is open.
 */
#include <quenta/MacroRecorder.h>

#include <quenta/QuentaPrefs.h>

#include "intern/Engine.h"
#include "intern/Listener.h"

#include <orvane/Animatable.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <tessal/Matrix3.h>

#include <cctype>
#include <cstdarg>

// Stays null until InitMacroRecorder runs, so users elsewhere test it first.
MacroRecorder* macroRecorder = nullptr;

namespace {

using quenta::Value;
using quenta::ValueToText;

// Writes a node as script text, falling back to "undefined" when there is no host, no node or no
// text for it.
std::string NodeText(INode* node)
{
    quenta::IScriptHost* host = quenta::Engine::Get().Host();
    if (host == nullptr || node == nullptr) {
        return "undefined";
    }
    const std::string name = host->NodeName(node);
    if (!name.empty()) {
        return ValueToText(Value::NodeOf(name));
    }
    // Not a node: a material or map, which only the application can name.
    const std::string text = host->TargetText(reinterpret_cast<ReferenceTarget*>(node));
    return text.empty() ? "undefined" : text;
}

// Writes a track as its node followed by sub-track indices. These are stored from 0 and written
// from 1, so subs 2 and 0 on a node add "[3][1]".
std::string TrackText(const MacroTrack* track)
{
    if (track == nullptr || track->node == nullptr) {
        return "undefined";
    }
    std::string text = NodeText(track->node);
    // Indices after "undefined" would make no sense in a script, so an unnamed node ends the text
    // here.
    if (text == "undefined") {
        return text;
    }
    for (int sub : track->subs) {
        text += "[" + std::to_string(sub + 1) + "]";
    }
    return text;
}

// A new object of the class the animatable has, by the class's scripting
// word (the class name without the characters a word cannot hold).
std::string CreateText(Animatable* anim)
{
    if (anim == nullptr) {
        return "undefined";
    }
    // The name scripts find the class by is its descriptor's.
    Interface* ip = GetCOREInterface();
    DllDir* dlls = ip != nullptr ? ip->GetDllDir() : nullptr;
    ClassDesc* cd = dlls != nullptr ? dlls->ClassDir().FindClass(anim->SuperClassID(), anim->ClassID()) : nullptr;
    CStr className;
    if (cd != nullptr && cd->ClassName() != nullptr) {
        className = cd->ClassName();
    } else {
        // Without a descriptor, or with one that has no name, the object is asked for its class
        // name instead.
        anim->GetClassName(className);
    }
    std::string word;
    for (const char* c = className.data() != nullptr ? className.data() : ""; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_') {
            word += *c;
        }
    }
    // The word keeps its upper and lower case: a class called "Free Spot" gives "FreeSpot()". A
    // name with no usable character gives "undefined".
    return word.empty() ? "undefined" : word + "()";
}

std::string NameText(const char* name)
{
    if (name == nullptr) {
        return "undefined";
    }
    // A picked node arrives as "$" and its name (the reference coordinate
    // system); it is written as a node, which the "set" command accepts.
    if (name[0] == '$') {
        // A lone "$" stands for the selection and is kept as it is; "$Box" is written as the node
        // named Box.
        return name[1] == 0 ? "$" : ValueToText(Value::NodeOf(name + 1));
    }
    return ValueToText(Value::NameOf(name));
}

// Reads one (type, value) pair's value from the argument list and writes it
// as script text.
std::string ValueText(int type, va_list& args)
{
    switch (type) {
    case mr_int:
        return ValueToText(Value::Int(va_arg(args, int)));
    case mr_string: {
        const char* s = va_arg(args, const char*);
        return ValueToText(Value::String(s != nullptr ? s : ""));
    }
    case mr_bool:
        // Small integer types are widened to int in a variable argument list, so a bool is read
        // back as int.
        return va_arg(args, int) ? "true" : "false";
    case mr_point3: {
        const float* p = va_arg(args, const float*);
        return p == nullptr ? "undefined" : ValueToText(Value::Vector(quenta::ValueType::Point3, p[0], p[1], p[2]));
    }
    case mr_color: {
        // The colour is packed with red in the lowest byte: 0x804020 gives red 32, green 64 and
        // blue 128.
        unsigned int c = va_arg(args, unsigned int);
        return ValueToText(
            Value::Vector(quenta::ValueType::Color, float(c & 0xFF), float((c >> 8) & 0xFF), float((c >> 16) & 0xFF)));
    }
    case mr_angaxis: {
        const float* a = va_arg(args, const float*); // axis x, y, z, angle
        // The recorder's array has the angle last, while the value wants it first, so a[3] moves
        // to the front.
        return a == nullptr ? "undefined"
                            : ValueToText(Value::Vector(quenta::ValueType::AngAxis, a[3], a[0], a[1], a[2]));
    }
    case mr_quat: {
        const float* q = va_arg(args, const float*);
        return q == nullptr ? "undefined" : ValueToText(Value::Vector(quenta::ValueType::Quat, q[0], q[1], q[2], q[3]));
    }
    case mr_time:
        return ValueToText(Value::TimeOf(va_arg(args, int)));
    case mr_reftarg:
        return NodeText(va_arg(args, INode*));
    case mr_copy:
        return "copy(" + NodeText(va_arg(args, INode*)) + ")";
    case mr_track:
        return TrackText(va_arg(args, const MacroTrack*));
    case mr_create:
        return CreateText(va_arg(args, Animatable*));
    // The selection needs no value, so nothing is taken from the list.
    case mr_sel:
        return "$";
    case mr_name:
    case mr_name2:
        return NameText(va_arg(args, const char*));
    case mr_classobj: {
        // The four reads are separate statements because the order of evaluation inside a single
        // expression is not fixed, and the arguments must come off the list in sequence.
        unsigned long a = va_arg(args, unsigned long);
        unsigned long b = va_arg(args, unsigned long);
        unsigned long superClass = va_arg(args, unsigned long);
        int count = va_arg(args, int);
        return "newClassInstance(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(superClass) +
               "," + std::to_string(count) + ")";
    }
    default:
        // An unknown code leaves the rest of the list unreadable; the
        // record is written with what is known so far.
        return std::string();
    }
}

// Lists the codes ValueText can read. Callers check here first, so a code added to one switch must
// be added to the other; otherwise it is refused, or is recorded with empty text.
bool KnownType(int type)
{
    switch (type) {
    case mr_int:
    case mr_string:
    case mr_bool:
    case mr_point3:
    case mr_color:
    case mr_angaxis:
    case mr_quat:
    case mr_time:
    case mr_reftarg:
    case mr_copy:
    case mr_track:
    case mr_create:
    case mr_sel:
    case mr_name:
    case mr_classobj:
    case mr_name2:
        return true;
    default:
        return false;
    }
}

// The class whose creation began last (one recorder per process).
std::string& CreationClassName()
{
    static std::string s_name;
    return s_name;
}

std::string RowText(const Matrix3& tm, int row)
{
    const Point3 p = tm.GetRow(row);
    return ValueToText(Value::Vector(quenta::ValueType::Point3, p.x, p.y, p.z));
}

} // namespace

// May be called repeatedly: the recorder is created once, and each call sets its enabled state
// from the current preferences.
void InitMacroRecorder()
{
    if (macroRecorder == nullptr) {
        macroRecorder = new MacroRecorder();
    }
    macroRecorder->SetEnabled(QuentaCurrentPrefs().enableMacroRecorder != 0);
}

// Takes back one level of disabling. The count stops at zero, so a surplus call does not cancel a
// later disable.
void MacroRecorder::Enable()
{
    if (m_disableCount > 0) {
        --m_disableCount;
    }
}

// Works like Enable, on the separate suspend count.
void MacroRecorder::Resume()
{
    if (m_suspendCount > 0) {
        --m_suspendCount;
    }
}

BOOL MacroRecorder::AbsoluteTransforms() const
{
    return QuentaCurrentPrefs().absoluteTransforms != 0;
}

BOOL MacroRecorder::MainCommands() const
{
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    return Recording() && (prefs.showMenuSelections != 0 || prefs.showToolSelections != 0);
}

// Inside a group the line is only queued; EndGroup sends it through here again once the outermost
// group closes.
void MacroRecorder::Emit(const std::string& line)
{
    if (m_groupDepth > 0) {
        m_groupLines.push_back(line);
        return;
    }
    m_lines += line;
    m_lines += '\n';
    quenta::ListenerAppendMacro(line);
}

// Writes out the pending line, if there is one, and clears its key and handle, so that the next
// pending line gets a new handle.
void MacroRecorder::EmitPending()
{
    if (m_pendingLine.empty()) {
        return;
    }
    std::string line;
    // The state is emptied before Emit runs, so the line cannot be written twice.
    line.swap(m_pendingLine);
    m_pendingKey.clear();
    m_pendingHandle = 0;
    Emit(line);
}

// Drops the pending line without writing it.
void MacroRecorder::Cancel()
{
    m_pendingLine.clear();
    m_pendingKey.clear();
    m_pendingHandle = 0;
}

// Holds a line back in case the same action repeats. Setting a radius to 5 and then to 6 on one
// object uses the same key, so only the 6 is written; a different key first writes out the line
// that was waiting. The returned handle stays the same while the line is being replaced.
int MacroRecorder::SetPending(const std::string& key, const std::string& line)
{
    if (!m_pendingLine.empty() && key != m_pendingKey) {
        EmitPending();
    }
    // Zero means that no line is pending. EmitPending and Cancel both reset the handle to it.
    if (m_pendingHandle == 0) {
        m_pendingHandle = m_nextHandle++;
    }
    m_pendingKey = key;
    m_pendingLine = line;
    return m_pendingHandle;
}

void MacroRecorder::RecordMainCommand(int index)
{
    if (!Recording()) {
        return;
    }
    // The pending action happened earlier, so it has to be written before this one.
    EmitPending();
    Emit("executeMainCommand(" + std::to_string(index) + ")");
}

// Records a function call from a variable list. Positional arguments come first as pairs of type
// and value; each keyword argument puts its name before such a pair. The result is the pending
// line's handle, or 0 when nothing was recorded.
int MacroRecorder::FunctionCall(const char* name, int argCount, int keywordCount, ...)
{
    if (!Recording() || name == nullptr || argCount < 0 || keywordCount < 0) {
        return 0;
    }
    va_list args;
    va_start(args, keywordCount);
    std::string line = std::string(name) + "(";
    std::string firstArg;
    bool readable = true;
    for (int i = 0; i < argCount + keywordCount && readable; ++i) {
        std::string keyword;
        if (i >= argCount) {
            const char* kw = va_arg(args, const char*);
            keyword = kw != nullptr ? kw : "";
        }
        int type = va_arg(args, int);
        // The size of an unknown argument cannot be told, so reading on would misinterpret the
        // rest. The loop ends after writing "undefined" in its place, and the call is still
        // recorded.
        readable = KnownType(type);
        std::string text = readable ? ValueText(type, args) : "undefined";
        if (i == 0) {
            firstArg = text;
        }
        line += (i ? ", " : "") + (keyword.empty() ? text : keyword + ":" + text);
    }
    va_end(args);
    line += ")";
    // The key holds the function name and the first argument, so repeated calls on the same object
    // replace one another even when their other arguments differ.
    return SetPending("call " + std::string(name) + " " + firstArg, line);
}

// Records "target.prop = value". The meaning of the target pointer depends on targetType, and it
// is ignored when the target is the selection. An unknown target type records nothing and returns
// 0.
int MacroRecorder::PropertyAssignment(int targetType, const void* target, const char* prop, int type, ...)
{
    if (!Recording() || prop == nullptr || !KnownType(type)) {
        return 0;
    }
    std::string targetText;
    switch (targetType) {
    case mr_target_node:
        targetText = NodeText(static_cast<INode*>(const_cast<void*>(target)));
        break;
    case mr_target_selection:
        targetText = "$";
        break;
    case mr_target_text:
        targetText = target != nullptr ? static_cast<const char*>(target) : "undefined";
        break;
    case mr_target_track:
        targetText = TrackText(static_cast<const MacroTrack*>(target));
        break;
    default:
        return 0;
    }
    va_list args;
    va_start(args, type);
    std::string value = ValueText(type, args);
    va_end(args);
    std::string lhs = targetText + "." + prop;
    // The value is left out of the key, so successive values of one property collapse into the
    // last.
    return SetPending("prop " + lhs, lhs + " = " + value);
}

int MacroRecorder::Assign(const char* var, int type, ...)
{
    if (!Recording() || var == nullptr || !KnownType(type)) {
        return 0;
    }
    va_list args;
    va_start(args, type);
    std::string value = ValueText(type, args);
    va_end(args);
    // The key ignores case, so assignments to Size and size replace each other, while the written
    // line keeps the caller's spelling.
    return SetPending("assign " + quenta::Engine::Lower(var), std::string(var) + " = " + value);
}

void MacroRecorder::LiteralLine(const char* text)
{
    if (!Recording() || text == nullptr) {
        return;
    }
    EmitPending();
    Emit(text);
}

void MacroRecorder::Select(INode* node)
{
    if (!Recording() || node == nullptr) {
        return;
    }
    EmitPending();
    Emit("selectMore(" + NodeText(node) + ")");
}

void MacroRecorder::Deselect(INode* node)
{
    if (!Recording() || node == nullptr) {
        return;
    }
    EmitPending();
    Emit("deselect(" + NodeText(node) + ")");
}

// Hands over the written lines and empties the store. A pending line and the lines of an open
// group are not included; they arrive with a later call.
std::string MacroRecorder::TakeLines()
{
    std::string out;
    out.swap(m_lines);
    return out;
}

// A created object is one line, written when its creation is complete:
// the class and its place, the last of the drag's transforms.
void MacroRecorder::CreationStart(ClassDesc* cd, int)
{
    // The name is kept for the NodeTransform calls that follow; a missing name is stored as empty.
    CreationClassName() = cd != nullptr && cd->ClassName() != nullptr ? cd->ClassName() : "";
}

void MacroRecorder::CreationEnd()
{
    // The key test makes sure that an unrelated pending line is neither written nor, in
    // CreationCancel, thrown away.
    if (m_pendingKey == "create") {
        EmitPending();
    }
}

void MacroRecorder::CreationCancel()
{
    if (m_pendingKey == "create") {
        Cancel();
    }
}

// Replaces the pending creation line with the object's latest transform. A drag may call this many
// times, yet CreationEnd writes one line.
void MacroRecorder::NodeTransform(INode*, const Matrix3& tm)
{
    if (!Recording() || CreationClassName().empty()) {
        return;
    }
    std::string line = "createObject " + ValueToText(Value::String(CreationClassName())) + " transform:(matrix3";
    for (int row = 0; row < 4; ++row) {
        line += " " + RowText(tm, row);
    }
    SetPending("create", line + ")");
}

// Groups nest; each call needs its own EndGroup before any line comes out.
void MacroRecorder::BeginGroup()
{
    ++m_groupDepth;
}

void MacroRecorder::EndGroup()
{
    if (m_groupDepth == 0) {
        return;
    }
    // This must happen while the depth is still 1, so that Emit queues the line behind the group's
    // other lines. After the decrement it would be written ahead of them.
    if (m_groupDepth == 1) {
        // The group's last line may still be pending: it belongs to it.
        EmitPending();
    }
    if (--m_groupDepth > 0) {
        return;
    }
    std::vector<std::string> lines;
    // The depth is now 0, so Emit writes the lines out instead of queueing them again, and the
    // swap leaves the queue empty for the next group.
    lines.swap(m_groupLines);
    for (const std::string& line : lines) {
        Emit(line);
    }
}

// Writes an array element at once, so a repeated assignment gives a line each time. The index goes
// into the text as passed, and the result is 0 because no pending line is left to refer to.
int MacroRecorder::ElementAssign(const char* array, int index1, int type, ...)
{
    if (!Recording() || array == nullptr || !KnownType(type)) {
        return 0;
    }
    va_list args;
    va_start(args, type);
    const std::string value = ValueText(type, args);
    va_end(args);
    EmitPending();
    Emit(std::string(array) + "[" + std::to_string(index1) + "] = " + value);
    return 0;
}

// Like ElementAssign, but indexed by a string: ValueToText writes the key as a script string
// inside the brackets.
int MacroRecorder::KeyedStore(const char* var, const char* key, int type, ...)
{
    if (!Recording() || var == nullptr || key == nullptr || !KnownType(type)) {
        return 0;
    }
    va_list args;
    va_start(args, type);
    const std::string value = ValueText(type, args);
    va_end(args);
    EmitPending();
    Emit(std::string(var) + "[" + ValueToText(Value::String(key)) + "] = " + value);
    return 0;
}
