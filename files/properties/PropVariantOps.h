// Copying and clearing the property values the store keeps.  Every value
// lives in task memory; these are the only two calls that allocate or free
// what a value points to, so the whole store agrees on one allocator.
#pragma once

#include <windows.h>
#include <propidl.h>

// A deep copy (strings, vectors of variants and of strings, clipboard
// data); false, `to` left empty, when memory ran out or the type cannot be
// copied.
bool CopyPropValue(const PROPVARIANT& from, PROPVARIANT* to);
// Frees what the value points to and leaves it VT_EMPTY.
void ClearPropValue(PROPVARIANT* value);

// Value builders over task memory; each answers false when memory ran out.
bool MakeStringValue(const char* text, PROPVARIANT* value);
bool MakeStringVectorValue(const char* const* texts, ULONG count, PROPVARIANT* value);
