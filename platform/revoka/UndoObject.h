// One undo step as the undo manager keeps it.  The order of the virtual
// operations is an interface shared across modules and never changes:
//   0 destructor, 1 UndoRedo, 2 Size, 3 IsStep, 4 Execute.
#pragma once

#include <revoka/RevokaExport.h>

class REVOKA_API UndoObject {
  public:
    UndoObject() = default;
    UndoObject(const UndoObject&) = delete;
    UndoObject& operator=(const UndoObject&) = delete;

    virtual ~UndoObject();
    // 0 undoes the step, 1 redoes it.
    virtual void UndoRedo(int redo) = 0;
    // Memory the step holds, for the caller's statistics.
    virtual int Size();
    // Whether the object may stand as a step of its own (display records
    // answer 1); the base answers 0.
    virtual int IsStep();
    // The library's own hook; the base does nothing.
    virtual void Execute();
};
