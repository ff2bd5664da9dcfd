// The kind of target a reference slot may hold.  A scene file names the
// target of every slot by its reference id, and a damaged one may name an
// object of any class: each class checks what it is offered before keeping
// it, and refuses the rest (the core then leaves the slot as it was).
#pragma once

#include <orvane/Reference.h>

// True when `target` may stand in a slot a class keeps as a T*: null, or of
// that C++ type and, when `superClass` is given, of that superclass (a
// position controller is a Control, yet no rotation slot can hold it).
template <class T> bool RefFitsKind(RefTargetHandle target, SClass_ID superClass = 0)
{
    return !target || (dynamic_cast<T*>(target) && (superClass == 0 || target->SuperClassID() == superClass));
}

// Stores `target` in the slot when it fits (RefFitsKind).  Otherwise the
// slot keeps what it held, so the core refuses the target: a file that
// names an object of another kind in a slot loses that reference, never
// the program.  True when stored.
template <class T> bool StoreRefOfKind(T*& slot, RefTargetHandle target, SClass_ID superClass = 0)
{
    if (!RefFitsKind<T>(target, superClass))
        return false;
    slot = target ? dynamic_cast<T*>(target) : nullptr;
    return true;
}
