// Assign Controller: the dialog (118 of resource module 3) that lists the
// public classes of one controller superclass and sets the superclass's
// default class, and the restore record that brackets each assignment with
// the Motion task's end and begin of editing.  The operation itself is the
// track view's (TVWindow::AssignControllerToSelection).
#pragma once

#include <orvane/Hold.h>
#include <orvane/ids.h>

#include <baskel/CStr.h>

#include <vector>

#include <windows.h>

class ClassDesc;
class ClassEntry;
class SubClassList;

constexpr ULONG kNoControllerClass = 0xFFFFFFFF;

struct AssignControllerDialogData {
    // Null until OK with a line selected.
    ClassDesc* chosen = nullptr;
    SClass_ID superClass = 0;
    CStr currentName;
    ULONG currentId[2] = {kNoControllerClass, kNoControllerClass};
    // Sorted by class name; a list line's index is its entry's index.
    std::vector<ClassEntry*> classes;
};

// The name of a controller superclass (the "unknown" text for others).
const char* GetControllerTypeName(SClass_ID superClass);
// The ini key, in the default controllers' section, that keeps the
// superclass's default class; null for a superclass that keeps none.
const char* GetDefaultControllerKey(SClass_ID superClass);
// The public classes of data.superClass in `list` (the core's class
// directory when null), sorted by name.
void BuildAssignControllerClassList(AssignControllerDialogData& data, SubClassList* list = nullptr);
INT_PTR CALLBACK AssignControllerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Put before (flag 0) and after (flag 1) a controller assignment: undo and
// redo both end the Motion task's editing before the controllers change
// back and begin it after.
class MotionTaskEditingRestore : public RestoreObj {
  public:
    explicit MotionTaskEditingRestore(int flag) : m_flag(flag) {}
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override { text = "Assign Controller"; }
    int Flag() const { return m_flag; }

  private:
    int m_flag;
};
