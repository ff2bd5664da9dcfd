// The macro recorder: turns user actions into script lines that run the
// action again.  It only builds text; it never changes the scene.
//
// Three separate states decide whether it records: the user's switch
// (Enabled / SetEnabled), and two nesting counters for turning it off
// around an operation (Disable / Enable and Suspend / Resume).  Enable
// undoes one Disable and never touches the user's switch.
//
// A record made by FunctionCall, PropertyAssignment or Assign is pending:
// a new pending record for the same target replaces it (a drag records
// every step), EmitPending writes it out, Cancel drops it.  Any other
// record first writes out a pending one, so lines keep their order.
#pragma once

#include <quenta/QuentaExport.h>

#include <windows.h>

#include <string>
#include <vector>

class Animatable;
class INode;
class ClassDesc;
class Matrix3;

// Value type codes of the record calls.
enum MacroValueType {
    mr_int = 0,
    mr_string = 2,
    mr_bool = 3,
    mr_point3 = 4,    // const Point3*
    mr_color = 5,     // COLORREF
    mr_angaxis = 6,   // const AngAxis* (axis x, y, z, then angle)
    mr_quat = 7,      // const Quat*
    mr_time = 8,      // ticks
    mr_reftarg = 9,   // INode*, or a material or map, as the application names it
    mr_sel = 20,      // the current selection; no value
    mr_name = 22,     // const char*, written as a name literal
    mr_classobj = 23, // class id A, class id B, superclass id, creation argument count
    mr_name2 = 28,    // const char*, also a name literal
    mr_copy = 30,     // as mr_reftarg, written as a copy of it: copy(zirodMaterials[2])
    mr_track = 31,    // const MacroTrack*: $Box01[1][2]
    mr_create = 32,   // Animatable*, written as a new one of its class: LinearPosition()
};

// Targets of PropertyAssignment.
enum MacroTarget {
    mr_target_node = 0,      // target: INode*
    mr_target_selection = 1, // target ignored: the current selection ($)
    mr_target_text = 2,      // target: const char*, a script expression ("getEffect(1)")
    mr_target_track = 3,     // target: const MacroTrack*
};

// A track as scripts name it: the node it belongs to and the 0-based
// numbers of the sub-animatables walked from the node down to it (written
// 1-based: $Box01[1][2]).  Without a node it is written undefined.
struct MacroTrack {
    INode* node = nullptr;
    std::vector<int> subs;
};

class QUENTA_API MacroRecorder {
  public:
    MacroRecorder() = default;
    MacroRecorder(const MacroRecorder&) = delete;
    MacroRecorder& operator=(const MacroRecorder&) = delete;

    // The user's switch.
    BOOL Enabled() const { return m_enabled; }
    void SetEnabled(BOOL onOff) { m_enabled = onOff; }

    // Temporary off around an operation; nests.
    void Disable() { ++m_disableCount; }
    void Enable();
    void Suspend() { ++m_suspendCount; }
    void Resume();
    BOOL IsSuspended() const { return m_suspendCount > 0; }

    // Enabled and neither counter above zero.
    BOOL Recording() const { return m_enabled && m_disableCount == 0 && m_suspendCount == 0; }
    BOOL AbsoluteTransforms() const;
    // Recording, and main-window commands are recorded by index.
    BOOL MainCommands() const;

    void RecordMainCommand(int index);
    // name, argCount x (type, value), keywordCount x (keyword, type, value).
    // Answers a handle of the pending record, 0 when not recording.
    int FunctionCall(const char* name, int argCount, int keywordCount, ...);
    int PropertyAssignment(int targetType, const void* target, const char* prop, int type, ...);
    int Assign(const char* var, int type, ...);
    void LiteralLine(const char* text);
    void Select(INode* node);
    void Deselect(INode* node);

    void EmitPending();
    void Cancel();

    // Lines recorded between BeginGroup and EndGroup are written together
    // when the outermost group ends (nested groups flatten into it).
    void BeginGroup();
    void EndGroup();

    // Object creation: one line when the creation is complete.
    void CreationStart(ClassDesc* cd, int flags);
    void CreationEnd();
    void CreationCancel();
    void NodeTransform(INode* node, const Matrix3& tm);
    // "array[index1] = value" and "var[\"key\"] = value", written at once
    // (the material editor's slots and the material library).
    int ElementAssign(const char* array, int index1, int type, ...);
    int KeyedStore(const char* var, const char* key, int type, ...);

    // Hands out and forgets the lines written since the last call.
    std::string TakeLines();

  private:
    void Emit(const std::string& line);
    int SetPending(const std::string& key, const std::string& line);

    BOOL m_enabled = FALSE;
    int m_disableCount = 0;
    int m_suspendCount = 0;
    std::string m_pendingKey;
    std::string m_pendingLine;
    int m_nextHandle = 1;
    int m_pendingHandle = 0;
    std::string m_lines;
    int m_groupDepth = 0;
    std::vector<std::string> m_groupLines;
};

// Created by InitMacroRecorder; null before.
extern QUENTA_API MacroRecorder* macroRecorder;

QUENTA_API void InitMacroRecorder();
