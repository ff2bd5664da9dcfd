// Listing an object pipeline as text lines, for the program's debug
// window: a receiver of lines that also says which extra details it wants,
// the description of a cached object state, and the listing of a derived
// object's stack.
#pragma once

#include <orvane/Export.h>
#include <orvane/Interval.h>

class DerivedObject;
class ObjectState;

class PipeListProc {
  public:
    // One line of the listing.
    virtual void proc(const char* line) = 0;
    // Whether each modifier's line says what its result holds and for how
    // long ("Channels Used"), and whether the object's lines say what the
    // modifiers changed ("Channels Changed").
    virtual int ShowChannelsUsed() = 0;
    virtual int ShowChannelsChanged() = 0;

  protected:
    ~PipeListProc() = default;
};

// Writes a one-line description of `os` into text (at most size - 1
// characters and the terminator).
ORVANE_API void prOState(const ObjectState& os, char* text, int size, TimeValue t);
// Lists the derived object's stack from the top: each modifier, then the
// object at the bottom, one line each.
ORVANE_API void DispPipeList(DerivedObject* derived, PipeListProc* lister, TimeValue t);
