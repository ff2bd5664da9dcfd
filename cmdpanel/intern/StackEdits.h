// Changes to a derived object's modifiers that undo can take back.  The
// derived object adds and deletes its modifiers with the hold suspended, so
// each change the Modify task makes puts its own record: the undo of an
// added modifier takes it out again, that of a deleted one puts it back at
// its place with a copy of its context.
#pragma once

#include <windows.h>

class DerivedObject;
class ModContext;
class Modifier;

// Adds `modifier` at `index` (0 the top); the derived object owns `context`
// (deleted here when the add is refused).  FALSE when refused.
BOOL AddStackModifier(DerivedObject* derived, Modifier* modifier, ModContext* context, int index);
// Deletes modifier `index`; FALSE when there is none.
BOOL DeleteStackModifier(DerivedObject* derived, int index);
// Records a modifier something else already added at `index`.
void RecordStackModifierAdded(DerivedObject* derived, int index);
// Swaps modifier `index` for `replacement` in place, keeping its context.
BOOL ReplaceStackModifier(DerivedObject* derived, int index, Modifier* replacement);
