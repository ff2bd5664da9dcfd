// The class icon table: "ClassIcons.dat" in the UI directory gives classes,
// named as scripts name them, an icon file and the icon's place in it.  The
// file is read once, on the first lookup; editing it needs a restart.
#pragma once

#include <orvane/BaseTypes.h>

#include <windows.h>

#include <string>

class ClassEntry;

struct ClassIconEntry {
    ULONG classIdA = 0xFFFFFFFF;
    ULONG classIdB = 0xFFFFFFFF;
    SClass_ID superClass = 0;
    ClassEntry* classEntry = nullptr; // the class directory's entry, or null
    int iconIndex = -1;               // from 0; -1 for none
    std::string iconFile;             // as the file writes it; empty for none
};

// One line of the file, as read: the scripting name, the icon file and the
// icon's number counted from 1.
struct ClassIconLine {
    std::string name;
    std::string file;
    int number = 0;
};
// False for a blank or comment line and for a line missing a field.
bool ParseClassIconLine(const char* line, ClassIconLine* out);

// Resolves a scripting name to its class: TRUE with the superclass and the
// two halves of the class id.
using ClassNameResolver = BOOL (*)(const char* name, ULONG* superClass, ULONG* classIdA, ULONG* classIdB);

// The entry of the class; a class the file does not name gets an entry
// without an icon, the same one at every later lookup.
const ClassIconEntry& FindClassIcon(SClass_ID superClass, Class_ID classId);

// Forgets the table; the next lookup reads the file of `directory` (null:
// the UI directory) resolving names with `resolver` (null: the scripting
// engine).  For tests.
void ResetClassIcons(const char* directory = nullptr, ClassNameResolver resolver = nullptr);
